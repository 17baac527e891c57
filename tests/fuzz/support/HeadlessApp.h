// The program as a headless run puts it together (src/main.cpp): a virtual
// clock, a scripted battery, the settings store of a home, the delegate with
// its off-screen window, and the script commands; made anew for each input.
// The device texts come from the home's configuration file, as without options.
// Members are in main's order so that they are torn down in its order.
#pragma once

#include "app/AppServices.h"
#include "app/CommandLine.h"
#include "app/DefaultDeviceTexts.h"
#include "app/ProgramServices.h"
#include "app/ZelvoraProAppDelegate.h"
#include "platform/automation/CoreCommands.h"
#include "platform/automation/DeviceCommands.h"
#include "platform/automation/ScreenCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/device/Device.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"

#include <filesystem>
#include <memory>

namespace zvp::fuzzing {

class HeadlessApp {
public:
    explicit HeadlessApp(const std::filesystem::path& home)
        : paths_(AppPaths::resolve(home, std::filesystem::path(ZVP_FUZZ_RESOURCES))),
          config_(Config::load(paths_.configFile)),
          store_(UserDefaults::open(paths_.storeFile)),
          device_(loop_, center_, makeBattery(),
                  {modelText(CommandLine{}, config_), config_.get("os_version", "4.2"),
                   machineText(CommandLine{}, config_), "ID"}) {}

    ~HeadlessApp() {
        // Battery monitoring goes off before the controller and window go.
        device_.setBatteryMonitoringEnabled(false);
    }

    // The delegate's launch: the window, the controller's init (which loads
    // or writes the settings) and its first screen. False when it failed.
    bool launch() {
        if (!delegate_.applicationDidFinishLaunching()) return false;
        loop_.runPending();
        return true;
    }

    // The headless driver's commands, bound to this program.
    void registerCommands(ScriptRunner& runner) {
        registerCoreCommands(runner, loop_, battery_);
        registerDeviceCommands(runner, device_);
        registerScreenCommands(runner, *delegate_.window(), loop_);
    }

    RunLoop& loop() { return loop_; }
    UserDefaults& store() { return *store_; }
    const AppPaths& paths() const { return paths_; }
    Window& window() { return *delegate_.window(); }

private:
    ServiceChoices choices() const {
        ServiceChoices c;
        c.seed = 7;
        c.musicFolder = paths_.home / "Music";
        c.picturesFolder = paths_.home / "Pictures";
        c.mail = MailHandoff::HandOff::None;  // saved only, as with no mail program
        return c;
    }

    std::unique_ptr<BatterySource> makeBattery() {
        auto source = std::make_unique<ScriptBatterySource>(BatteryReading{0.85f, BatteryState::Unplugged});
        battery_ = source.get();
        return source;
    }

    AppPaths paths_;
    Config config_;
    VirtualClock clock_{1'766'000'000.0};
    RunLoop loop_{clock_};
    NotificationCenter center_{loop_};
    std::unique_ptr<UserDefaults> store_;
    ScriptBatterySource* battery_ = nullptr;
    Device device_;
    ProgramServices program_{loop_, center_, *store_, device_, paths_, config_, choices()};
    ZelvoraProAppDelegate delegate_{program_.services(), [this] {
        WindowOptions options;
        options.headless = true;
        return std::make_unique<Window>(program_.ui(), options);
    }};
};

}  // namespace zvp::fuzzing
