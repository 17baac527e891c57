// A controller on a virtual clock with a scripted battery, a store in a
// temporary home and no window: enough for the start-up steps. The rating
// prompt keeps its counts in a store of its own here, so that its launch
// check (on its thread) never touches the store a test reads.
#pragma once

#include "app/AppServices.h"
#include "app/ProgramServices.h"
#include "app/ZelvoraProViewController.h"
#include "platform/device/Device.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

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
    std::string computerName = "";  // the name this computer goes by (DMI)
    bool modelChosen = false;       // --model given: no profile of this computer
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
    // When set, start() gives the device this source in place of the scripted battery (battery is then null).
    std::function<std::unique_ptr<BatterySource>()> batterySource;
    std::unique_ptr<UserDefaults> ratingStore;
    // A mail program that takes every message (saved and traced); None: the
    // desktop has none.
    MailHandoff::HandOff mailHandOff = MailHandoff::HandOff::TraceOnly;
    std::unique_ptr<ProgramServices> program;
    // What the program made, for the tests to look at (set by start()).
    UiContext* ui = nullptr;
    SystemSounds* sounds = nullptr;
    IdleTimer* idleTimer = nullptr;
    RatingPrompt* ratingPrompt = nullptr;
    std::unique_ptr<ZelvoraProViewController> controller;
    // Runs in start() between opening the store and the controller's init.
    std::function<void()> afterStoreOpens;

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
        program.reset();
        ui = nullptr;
        sounds = nullptr;
        idleTimer = nullptr;
        ratingPrompt = nullptr;
        ratingStore.reset();
        device.reset();
        store.reset();
    }

    void wipeStore() {
        stop();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(paths.storeFile.string() + suffix);
    }

    // Builds the services and the controller and runs its init, as a start would.
    ZelvoraProViewController& start(const DeviceTexts& texts = {},
                                    BatteryReading reading = {0.5f, BatteryState::Unplugged}) {
        stop();
        // A new process: the program-wide flags start again.
        deviceIsCharging = false;
        deviceStateHasBeenCheckedOnce = false;
        store = UserDefaults::open(paths.storeFile);
        if (afterStoreOpens) afterStoreOpens();
        std::unique_ptr<BatterySource> source;
        if (batterySource) {
            source = batterySource();
            battery = nullptr;
        } else {
            auto script = std::make_unique<ScriptBatterySource>(reading);
            battery = script.get();
            source = std::move(script);
        }
        device = std::make_unique<Device>(loop, center, std::move(source),
                                          DeviceInfo{texts.model, texts.systemVersion, texts.machine, texts.identifier,
                                                     texts.computerName, texts.modelChosen});
        ratingStore = UserDefaults::open(home / "rating-prompt.sqlite");
        ServiceChoices choices;
        choices.seed = 42;
        choices.musicFolder = home / "Music";
        choices.picturesFolder = home / "Pictures";
        choices.networkUp = false;         // never the host's network
        choices.locationServicesOn = true;  // the fixed answer, never the host's bus
        choices.mail = mailHandOff;
        choices.asoundFolder = "/nonexistent";
        choices.ratingStore = ratingStore.get();
        program = std::make_unique<ProgramServices>(loop, center, *store, *device, paths, config, choices);
        ui = &program->ui();
        sounds = &program->systemSounds();
        idleTimer = &program->idleTimer();
        ratingPrompt = &program->ratingPrompt();
        controller = std::make_unique<ZelvoraProViewController>(program->services());
        controller->init();
        loop.runPending();
        return *controller;
    }
};

}  // namespace zvp::testing
