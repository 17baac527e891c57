// A controller on a virtual clock with a scripted battery, a store in a
// temporary home and no window: enough for the start-up steps.
#pragma once

#include "app/AppServices.h"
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
#include "platform/media/AudioOutput.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MusicLibrary.h"
#include "platform/media/SystemSounds.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/IdleTimer.h"
#include "platform/services/LocationServices.h"
#include "platform/ui/UiContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace zvp::testing {

struct DeviceTexts {
    std::string model = "iPhone";
    std::string machine = "iPhone2,1";
    std::string systemVersion = "4.2";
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
    std::unique_ptr<MusicLibrary> music;
    DesktopNotifications notifications{loop, DesktopNotifications::Mode::TraceOnly};
    std::unique_ptr<UiContext> ui;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<ZelvoraProViewController> controller;

    void SetUp() override {
        char pattern[] = "/tmp/zvp-app-XXXXXX";
        home = mkdtemp(pattern);
        paths = AppPaths::resolve(home, std::filesystem::path(ZVP_TEST_RESOURCES));
        paths.createFolders();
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
        auto source = std::make_unique<ScriptBatterySource>(reading);
        battery = source.get();
        device = std::make_unique<Device>(loop, center, std::move(source),
                                          DeviceInfo{texts.model, texts.systemVersion, texts.machine, "ID"});
        sounds = std::make_unique<SystemSounds>(audio, paths.resources);
        ui = std::make_unique<UiContext>(loop, paths.resources);
        music = std::make_unique<MusicLibrary>(loop, home / "Music");
        music->scan();
        music->finishScan();
        services.reset(new AppServices{loop, center, *store, *device, paths, config, random, audioSession, *sounds,
                                       *ui, location, idleTimer, audio, *music, notifications});
        controller = std::make_unique<ZelvoraProViewController>(*services);
        controller->init();
        loop.runPending();
        return *controller;
    }
};

}  // namespace zvp::testing
