// The program as a headless start makes it (app/Program.h), on a virtual
// clock with a scripted battery and a store in a temporary home, and a
// controller of the test's own over its services with no window: enough
// for the start-up steps. launchProgram() launches the program itself
// instead, through its delegate and off-screen window, as a run does. The
// rating prompt keeps its counts in a store of its own here, so that its
// launch check (on its thread) never touches the store a test reads.
//
// A new start is a new program, as a new process is: its clock takes up the
// wall time where the last one left it.
#pragma once

#include "app/Program.h"
#include "app/ZelvoraProAppDelegate.h"
#include "app/ZelvoraProViewController.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cassert>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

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
    static constexpr double kFirstStartTime = 1'766'000'000.0;

    std::filesystem::path home;
    AppPaths paths;
    Config config;
    // A mail program that takes every message (saved and traced); None: the
    // desktop has none.
    MailHandoff::HandOff mailHandOff = MailHandoff::HandOff::TraceOnly;
    // Runs in start() between opening the store and making the program.
    std::function<void()> afterStoreOpens;
    // When set, a start gives the device this source in place of the
    // scripted battery (battery is then null).
    std::function<std::unique_ptr<BatterySource>()> batterySource;

    // Links and folders traced only; Launch: opened with xdg-open on PATH.
    UrlOpener::Mode links = UrlOpener::Mode::TraceOnly;
    std::unique_ptr<UserDefaults> ratingStore;
    std::unique_ptr<Program> program;
    // What the program made, for the tests to look at (set by a start).
    UserDefaults* store = nullptr;
    ScriptBatterySource* battery = nullptr;
    UiContext* ui = nullptr;
    SystemSounds* sounds = nullptr;
    IdleTimer* idleTimer = nullptr;
    RatingPrompt* ratingPrompt = nullptr;
    ZelvoraProViewController* controller = nullptr;
    // What the controller's init found in the store (set by start()).
    std::optional<ZelvoraProViewController::StoredSettings> settingsFoundAtStart;

    void SetUp() override {
        char pattern[] = "/tmp/zvp-app-XXXXXX";
        home = mkdtemp(pattern);
        paths = AppPaths::resolve(home, std::filesystem::path(ZVP_TEST_RESOURCES));
        paths.createFolders();
    }

    void TearDown() override {
        stop();
        std::filesystem::remove_all(home);
    }

    // The clock and loop of the program started last.
    Clock& clock() {
        assert(program && "no program has started");
        return program->clock();
    }
    RunLoop& loop() {
        assert(program && "no program has started");
        return program->loop();
    }

    // Time between two starts: only the wall clock moves.
    void passTimeWhileStopped(double seconds) {
        assert(!program && "the program runs: its loop moves the time");
        nextStartTime_ += seconds;
    }

    // Ends the "process": the controller, the program (the alerts left up
    // among its services) and the store connection.
    void stop() {
        if (program) nextStartTime_ = program->clock().wallSeconds();
        ownController_.reset();
        controller = nullptr;
        program.reset();
        store = nullptr;
        battery = nullptr;
        ui = nullptr;
        sounds = nullptr;
        idleTimer = nullptr;
        ratingPrompt = nullptr;
        ratingStore.reset();
    }

    void wipeStore() {
        stop();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(paths.storeFile.string() + suffix);
    }

    // A new program, not launched: its services and the store it opened.
    Program& makeProgram(const DeviceTexts& texts = {}, BatteryReading reading = {0.5f, BatteryState::Unplugged}) {
        stop();
        std::unique_ptr<UserDefaults> opened = UserDefaults::open(paths.storeFile);
        store = opened.get();
        if (afterStoreOpens) afterStoreOpens();
        std::unique_ptr<BatterySource> source;
        if (batterySource) {
            source = batterySource();
        } else {
            auto script = std::make_unique<ScriptBatterySource>(reading);
            battery = script.get();
            source = std::move(script);
        }
        ratingStore = UserDefaults::open(home / "rating-prompt.sqlite");
        ProgramSetup setup;
        setup.headless = true;
        setup.startTime = nextStartTime_;
        setup.battery = std::move(source);
        setup.device = {texts.model,        texts.systemVersion, texts.machine, texts.identifier,
                        texts.computerName, texts.modelChosen};
        setup.services.seed = 42;
        setup.services.musicFolder = home / "Music";
        setup.services.picturesFolder = home / "Pictures";
        setup.services.networkUp = false;          // never the host's network
        setup.services.locationServicesOn = true;  // the fixed answer, never the host's bus
        setup.services.mail = mailHandOff;
        setup.services.links = links;
        setup.services.asoundFolder = "/nonexistent";
        setup.services.ratingStore = ratingStore.get();
        program = std::make_unique<Program>(paths, config, std::move(opened), std::move(setup));
        ui = &program->services().ui();
        sounds = &program->services().systemSounds();
        idleTimer = &program->services().idleTimer();
        ratingPrompt = &program->services().ratingPrompt();
        return *program;
    }

    // A new program and a controller of the test's own over its services,
    // whose init runs as a start's would.
    ZelvoraProViewController& start(const DeviceTexts& texts = {}, BatteryReading reading = {0.5f, BatteryState::Unplugged}) {
        Program& p = makeProgram(texts, reading);
        ownController_ = std::make_unique<ZelvoraProViewController>(p.services().services());
        controller = ownController_.get();
        settingsFoundAtStart = controller->init();
        p.services().startMusicScan();
        loop().runPending();
        return *controller;
    }

    // A new program launched as a run launches it: the window, the
    // controller's init and its first screen in the delegate's order.
    ZelvoraProViewController& launchProgram(const DeviceTexts& texts = {}, BatteryReading reading = {0.5f, BatteryState::Unplugged}) {
        Program& p = makeProgram(texts, reading);
        EXPECT_TRUE(p.launch());
        controller = p.delegate().viewController();
        return *controller;
    }

    // The controller start() made goes, and the program stays: as at the
    // end of a run, when the UI context outlives the controller.
    void destroyController() {
        assert(ownController_ && "only start()'s controller is the test's own");
        ownController_.reset();
        controller = nullptr;
    }

private:
    double nextStartTime_ = kFirstStartTime;
    std::unique_ptr<ZelvoraProViewController> ownController_;  // start()'s, destroyed before the program
};

}  // namespace zvp::testing
