// The program as a headless run makes it (app/Program.h) on a home: a
// virtual clock, a scripted battery, the home's settings store and
// configuration, the delegate with its off-screen window, and every script
// command; made anew for each input. The device texts come from the home's
// configuration file, as without options.
#pragma once

#include "app/CommandLine.h"
#include "app/DefaultDeviceTexts.h"
#include "app/Program.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"

#include <filesystem>
#include <memory>

namespace zvp::fuzzing {

class HeadlessApp {
public:
    explicit HeadlessApp(const std::filesystem::path& home)
        : program_(makeProgram(AppPaths::resolve(home, std::filesystem::path(ZVP_FUZZ_RESOURCES)))) {}

    // The delegate's launch: the window, the controller's init (which loads
    // or writes the settings) and its first screen. False when it failed.
    bool launch() { return program_->launch(); }

    // The headless driver's commands, bound to this program.
    void registerCommands(ScriptRunner& runner) { program_->registerScriptCommands(runner); }

    Program& program() { return *program_; }
    RunLoop& loop() { return program_->loop(); }
    UserDefaults& store() { return program_->store(); }
    const AppPaths& paths() const { return program_->paths(); }
    Window& window() { return *program_->delegate().window(); }

private:
    static std::unique_ptr<Program> makeProgram(const AppPaths& paths) {
        Config config = Config::load(paths.configFile);
        ProgramSetup setup;
        setup.headless = true;
        setup.startTime = 1'766'000'000.0;
        setup.battery = std::make_unique<ScriptBatterySource>(BatteryReading{0.85f, BatteryState::Unplugged});
        setup.device = {modelText(CommandLine{}, config), config.get("os_version", "4.2"),
                        machineText(CommandLine{}, config), "ID"};
        setup.services.seed = 7;
        setup.services.musicFolder = paths.home / "Music";
        setup.services.picturesFolder = paths.home / "Pictures";
        setup.services.mail = MailHandoff::HandOff::None;  // saved only, as with no mail program
        std::unique_ptr<UserDefaults> store = UserDefaults::open(paths.storeFile);
        return std::make_unique<Program>(paths, std::move(config), std::move(store), std::move(setup));
    }

    std::unique_ptr<Program> program_;
};

}  // namespace zvp::fuzzing
