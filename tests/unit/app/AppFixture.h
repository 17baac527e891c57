// A controller on a virtual clock with a scripted battery, a store in a
// temporary home and no window: enough for the start-up steps. The rating
// prompt keeps its counts in a store of its own here, so that its launch
// check (on its thread) never touches the store a test reads.
#pragma once

#include "app/AppServices.h"
#include "app/AppStoreLinks.h"
#include "app/PromotionSettings.h"
#include "app/ZelvoraProViewController.h"
#include "platform/device/Device.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/images/PhotoLibrary.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MusicLibrary.h"
#include "platform/media/SystemSounds.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/IdleTimer.h"
#include "platform/services/LocationServices.h"
#include "platform/services/MailHandoff.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/RatingPrompt.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/UiContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace zvp::testing {

struct DeviceTexts {
    std::string model = "iPhone";
    std::string machine = "iPhone2,1";
    std::string systemVersion = "4.2";
    std::string identifier = "ID";  // the app-specific device identifier; empty: the machine has none
};

class AppFixture : public ::testing::Test {
protected:
    std::filesystem::path home;
    AppPaths paths;
    Config config;
    VirtualClock clock{1'766'000'000.0};
    RunLoop loop{clock};
    NotificationCenter center{loop};
    std::unique_ptr<UserDefaults> store;
    std::unique_ptr<Device> device;
    ScriptBatterySource* battery = nullptr;
    Random random{42};
    AudioOutput audio{loop, false};
    std::unique_ptr<SystemSounds> sounds;
    AudioSession audioSession{"/nonexistent"};
    LocationServices location{loop, true};  // never the host's bus
    IdleTimer idleTimer;
    PromotionSettings promotion;  // nothing configured: no report goes out
    UrlOpener urlOpener{UrlOpener::Mode::TraceOnly, {kStoreScheme}};
    NetworkReachability network{false};  // never the host's network
    std::unique_ptr<UserDefaults> ratingStore;
    std::unique_ptr<MusicLibrary> music;
    DesktopNotifications notifications{loop, DesktopNotifications::Mode::TraceOnly};
    // A mail program that takes every message (saved and traced); None: the
    // desktop has none.
    MailHandoff::HandOff mailHandOff = MailHandoff::HandOff::TraceOnly;
    std::unique_ptr<MailHandoff> mail;
    PhotoLibrary photoLibrary;  // home/Pictures, read at once
    std::unique_ptr<UiContext> ui;
    std::unique_ptr<RatingPrompt> ratingPrompt;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<ZelvoraProViewController> controller;
    // Runs in start() between opening the store and the controller's init.
    std::function<void()> afterStoreOpens;

    void SetUp() override {
        char pattern[] = "/tmp/zvp-app-XXXXXX";
        home = mkdtemp(pattern);
        paths = AppPaths::resolve(home, std::filesystem::path(ZVP_TEST_RESOURCES));
        paths.createFolders();
        photoLibrary = {home / "Pictures", PictureLoader::Mode::Inline};
        deviceIsCharging = false;
        deviceStateHasBeenCheckedOnce = false;
    }

    void TearDown() override {
        stop();
        std::filesystem::remove_all(home);
    }

    // Ends the "process": the controller, its services (the alerts it left
    // up among them) and the store connection.
    void stop() {
        controller.reset();
        services.reset();
        mail.reset();
        ratingPrompt.reset();
        ratingStore.reset();
        ui.reset();
        device.reset();
        store.reset();
    }

    void wipeStore() {
        stop();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(paths.storeFile.string() + suffix);
    }

    // Builds the services and the controller and runs its init, as a start would.
    ZelvoraProViewController& start(const DeviceTexts& texts = {}, BatteryReading reading = {0.5f, 1}) {
        stop();
        // A new process: the program-wide flags start again.
        deviceIsCharging = false;
        deviceStateHasBeenCheckedOnce = false;
        store = UserDefaults::open(paths.storeFile);
        if (afterStoreOpens) afterStoreOpens();
        auto source = std::make_unique<ScriptBatterySource>(reading);
        battery = source.get();
        device = std::make_unique<Device>(loop, center, std::move(source),
                                          DeviceInfo{texts.model, texts.systemVersion, texts.machine, texts.identifier});
        sounds = std::make_unique<SystemSounds>(audio, paths.resources);
        ui = std::make_unique<UiContext>(loop, paths.resources);
        ratingStore = UserDefaults::open(home / "rating-prompt.sqlite");
        ratingPrompt = std::make_unique<RatingPrompt>(loop, *ratingStore, *ui, urlOpener, network,
                                                      RatingPromptOptions{"Zelvora Elite", "5.6", std::nullopt});
        music = std::make_unique<MusicLibrary>(loop, home / "Music");
        music->scan();
        music->finishScan();
        mail = std::make_unique<MailHandoff>(clock, paths.home, mailHandOff);
        services.reset(new AppServices{loop, center, *store, *device, paths, config, random, audioSession, *sounds,
                                       *ui, location, idleTimer, *ratingPrompt, promotion, audio, *music,
                                       notifications, *mail, photoLibrary, urlOpener});
        controller = std::make_unique<ZelvoraProViewController>(*services);
        controller->init();
        loop.runPending();
        return *controller;
    }
};

}  // namespace zvp::testing
