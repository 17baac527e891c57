#include "app/ProgramServices.h"

#include "app/AppStoreLinks.h"
#include "platform/foundation/ProgramVersion.h"
#include "platform/services/ProcessLauncher.h"

namespace zvp {

namespace {

MailHandoff::HandOff mailHandOff(const ServiceChoices& choices) {
    if (choices.mail) return *choices.mail;
    if (!choices.headless) return MailHandoff::HandOff::XdgEmail;
    // A headless run starts no mail program: it saves and traces the message
    // where one exists, and otherwise says it cannot send, as a desktop
    // without one does.
    return ProcessLauncher::findProgram("xdg-email") ? MailHandoff::HandOff::TraceOnly : MailHandoff::HandOff::None;
}

}  // namespace

ProgramServices::ProgramServices(RunLoop& loop, NotificationCenter& center, UserDefaults& store, Device& device,
                                 const AppPaths& paths, const Config& config, const ServiceChoices& choices)
    : headless_(choices.headless),
      promotion_(PromotionSettings::read(config)),
      random_(choices.seed),
      audioOutput_(loop, !choices.headless),
      systemSounds_(audioOutput_, paths.resources),
      audioSession_(choices.asoundFolder),
      ui_(loop, paths.resources),
      locationServices_(loop, choices.headless ? std::optional<bool>(choices.locationServicesOn) : std::nullopt),
      idleTimer_(choices.idleTimer.value_or(choices.headless ? IdleTimer::Mode::TraceOnly : IdleTimer::Mode::Bus)),
      urlOpener_(choices.links.value_or(choices.headless ? UrlOpener::Mode::TraceOnly : UrlOpener::Mode::Launch),
                 {kStoreScheme}, &loop),
      network_(choices.headless ? std::optional<bool>(choices.networkUp) : std::nullopt),
      ratingPrompt_(loop, choices.ratingStore ? *choices.ratingStore : store, ui_, urlOpener_, network_,
                    {"Zelvora Elite", kProgramVersion, promotion_.reviewPageUrl()}),
      musicLibrary_(loop, choices.musicFolder),
      notifications_(loop, choices.headless ? DesktopNotifications::Mode::TraceOnly : DesktopNotifications::Mode::Bus),
      tray_(loop, choices.headless ? StatusNotifierItem::Mode::TraceOnly : StatusNotifierItem::Mode::Bus,
            choices.trayHostPresent),
      autostart_(paths.autostartEntry, choices.autostartCommand),
      mail_(loop.clock(), paths.home, mailHandOff(choices), &loop),
      photoLibrary_{choices.picturesFolder,
                    choices.headless ? PictureLoader::Mode::Inline : PictureLoader::Mode::Background},
      sleepWatcher_(loop),
      services_{loop,          center,         store,    device,        paths,          config,
                random_,       audioSession_,  systemSounds_, ui_,      locationServices_, idleTimer_,
                ratingPrompt_, promotion_,     audioOutput_,  musicLibrary_, notifications_, mail_,
                photoLibrary_, urlOpener_} {}

void ProgramServices::startMusicScan() {
    musicLibrary_.scan();
    if (headless_) musicLibrary_.finishScan();
}

void ProgramServices::startSleepWatch() {
    if (!headless_) sleepWatcher_.start();
}

}  // namespace zvp
