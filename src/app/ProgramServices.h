// The services the delegate and the controller reach besides the run loop,
// the notification centre, the settings store, the device and the paths:
// one part of the Program (app/Program.h), and how a headless run makes them.
//
// Main thread: made, used and destroyed on the thread of the loop.
// Members are made in the order they are declared and destroyed in the
// reverse order; the services reach each other only through earlier members.
// Making them starts no thread.
#pragma once

#include "app/AppServices.h"
#include "app/PromotionSettings.h"
#include "app/RatingPrompt.h"
#include "platform/foundation/Random.h"
#include "platform/images/PhotoLibrary.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MusicLibrary.h"
#include "platform/media/SystemSounds.h"
#include "platform/services/AutostartEntry.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/IdleTimer.h"
#include "platform/services/LocationServices.h"
#include "platform/services/MailHandoff.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/SleepWatcher.h"
#include "platform/services/StatusNotifierItem.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/UiContext.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zvp {

// How the services are made. Headless, nothing reaches the host: no sound
// device, no bus, no program started (links and mail are traced only), and
// every answer a host would give comes from here.
struct ServiceChoices {
    bool headless = true;
    std::optional<uint64_t> seed;               // the random source; none: seeded from the system
    std::filesystem::path musicFolder;          // the songs an alarm may play
    std::filesystem::path picturesFolder;       // the pictures a theme is made of
    bool networkUp = true;                      // headless: whether the network is reachable
    bool locationServicesOn = false;            // headless: whether location services are on
    // How a mailed theme leaves; none: the desktop's mail program when
    // windowed, headless the message is saved (and traced where a mail
    // program exists, else the program says it cannot send).
    std::optional<MailHandoff::HandOff> mail;
    // How links and folders are opened; none: with xdg-open when windowed,
    // traced only headless.
    std::optional<UrlOpener::Mode> links;
    // How the display is kept awake; none: the screensaver on the session
    // bus when windowed, the trace line only when headless.
    std::optional<IdleTimer::Mode> idleTimer;
    std::filesystem::path asoundFolder = "/proc/asound";  // where other programs' sound shows
    // Where the rating prompt keeps its counts; none: the settings store.
    UserDefaults* ratingStore = nullptr;
    bool trayHostPresent = true;  // headless: whether a tray host shows the icon
    // What "Start at login" runs.
    std::vector<std::string> autostartCommand = {"zelvora-pro", "--background"};
};

class ProgramServices {
public:
    ProgramServices(RunLoop& loop, NotificationCenter& center, UserDefaults& store, Device& device,
                    const AppPaths& paths, const Config& config, const ServiceChoices& choices);
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

    AppServices& services() { return services_; }

    // Starts reading the music folder, on a thread of its own: once the
    // window is open (app/ProgramModule.cpp). Headless, it waits for the songs, so
    // that a script sees the same library every time.
    void startMusicScan();
    // Starts following the machine's sleep on the system bus, on a thread
    // of its own, once the window is open; headless, only a script's
    // `suspend` says the machine would sleep.
    void startSleepWatch();

    UiContext& ui() { return ui_; }
    RatingPrompt& ratingPrompt() { return ratingPrompt_; }
    MusicLibrary& musicLibrary() { return musicLibrary_; }
    DesktopNotifications& notifications() { return notifications_; }
    MailHandoff& mail() { return mail_; }
    IdleTimer& idleTimer() { return idleTimer_; }
    SystemSounds& systemSounds() { return systemSounds_; }
    AudioOutput& audioOutput() { return audioOutput_; }
    SleepWatcher& sleepWatcher() { return sleepWatcher_; }
    StatusNotifierItem& tray() { return tray_; }
    AutostartEntry& autostart() { return autostart_; }

private:
    const bool headless_;
    const PromotionSettings promotion_;
    Random random_;
    AudioOutput audioOutput_;
    SystemSounds systemSounds_;
    AudioSession audioSession_;
    // The views' animator, alerts and modal screens: outliving the window
    // and the controller that use them.
    UiContext ui_;
    LocationServices locationServices_;
    IdleTimer idleTimer_;
    UrlOpener urlOpener_;  // web links, and the software centre's pages of the Apps screen
    NetworkReachability network_;
    RatingPrompt ratingPrompt_;
    MusicLibrary musicLibrary_;  // read off the main thread (startMusicScan)
    DesktopNotifications notifications_;
    StatusNotifierItem tray_;  // its bus thread starts with the tray presence (Program::launch)
    AutostartEntry autostart_;
    MailHandoff mail_;
    const PhotoLibrary photoLibrary_;
    SleepWatcher sleepWatcher_;
    AppServices services_;
};

}  // namespace zvp
