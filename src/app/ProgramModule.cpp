// The program module's entry (app/ProgramModule.h): the window or the
// headless run that main loads the module for, made from its options.
//
// The environment is written only while the process has one thread: by
// Window::open, which sets what SDL and Xlib read when video starts, before
// anything else starts a thread. Every thread starts later: the battery
// watchers and the location check in the controller's init, the launch
// reports and the advertising network's request after it, the rating
// prompt's check with the first screen, the music scan once the window is
// open. getenv and setenv are not safe together, and libcurl reads its proxy
// settings from the environment on the report threads. What must change
// later goes through SDL's hints instead (the audio session's stream role).
#include "app/ProgramModule.h"

#include "app/CommandLine.h"
#include "app/DefaultDeviceTexts.h"
#include "app/DeviceIdentifier.h"
#include "app/Program.h"
#include "app/PromotionSettings.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/device/BatterySources.h"
#include "platform/foundation/BoundedRead.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/InstanceLock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/QuitSignals.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/images/PictureFolder.h"
#include "platform/media/MusicFolder.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ProcessLauncher.h"

#include <cstdio>
#include <iostream>
#include <type_traits>

namespace zvp {

namespace {

int runScript(const CommandLine& cl, ScriptRunner& runner) {
    if (!cl.script || *cl.script == "-") return runner.run(std::cin, "<stdin>");
    std::string error;
    std::unique_ptr<InputFile> file = InputFile::open(*cl.script, &error);
    if (!file) {
        std::fprintf(stderr, "zelvora-pro: cannot read script %s\n", error.c_str());
        return 2;
    }
    int status = runner.run(file->stream(), *cl.script);
    if (status == 0 && !file->readError().empty()) {
        std::fprintf(stderr, "zelvora-pro: cannot read script %s: %s\n", cl.script->c_str(),
                     file->readError().c_str());
        status = 2;
    }
    return status;
}

// A second window on a home that already has one: the first is asked to
// come to the front and this start ends, saying so. A lock held by another
// program is an error that names it: no window of ours will come.
int leaveToTheRunningWindow(const InstanceLock& lock, const AppPaths& paths) {
    std::string why;
    if (!lock.holderRunsThisProgram(&why)) {
        std::fprintf(stderr, "zelvora-pro: %s is held by %s, not by this program: %s; no window can start on %s\n",
                     lock.file().c_str(), lock.holderName().c_str(), why.c_str(), paths.home.c_str());
        return 1;
    }
    const std::string running = "zelvora-pro is already running on " + paths.home.string() + " (process " +
                                std::to_string(lock.holder()) + ")";
    if (lock.askHolderToComeForward(&why))
        std::fprintf(stderr, "%s; its window was asked to come to the front\n", running.c_str());
    else
        std::fprintf(stderr, "%s; its window cannot be brought to the front: %s\n", running.c_str(), why.c_str());
    return 0;
}

// What "Start at login" runs: this program in the background, on the same
// home when one was named. By name when that name on PATH is this program,
// as the menu entry has it; else by its whole path (a build tree, say).
std::vector<std::string> autostartCommand(const CommandLine& cl, const AppPaths& paths) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string program = ec ? "zelvora-pro" : self.string();
    if (const auto onPath = ProcessLauncher::findProgram("zelvora-pro");
        onPath && std::filesystem::equivalent(*onPath, "/proc/self/exe", ec))
        program = "zelvora-pro";
    std::vector<std::string> command = {program, "--background"};
    if (cl.home) command.insert(command.end(), {"--home", paths.home.string()});
    return command;
}

int runProgram(const CommandLine& cl, const AppPaths& paths, const Config& config) {
    // libcurl is loaded and set up only when a service is configured, here
    // on the main thread before any other thread exists; it outlives the
    // program, whose delegate joins the report threads.
    const bool sendsRequests = PromotionSettings::read(config).sendsRequests();
    std::optional<HttpLibrary> httpLibrary;
    if (sendsRequests) httpLibrary.emplace();

    ProgramSetup setup;
    setup.headless = cl.headless;
    setup.startHidden = cl.background;
    setup.startTime = cl.now;
    // One window per home; headless runs keep to their own scripts and take no lock.
    if (!cl.headless) {
        setup.instanceLock = InstanceLock::acquire(paths.home);
        if (setup.instanceLock->status() == InstanceLock::Status::HeldElsewhere)
            return leaveToTheRunningWindow(*setup.instanceLock, paths);
        if (setup.instanceLock->status() == InstanceLock::Status::Unavailable)
            consoleLog(setup.instanceLock->problem() + "; a second window on this home would not be noticed");
    }
    std::unique_ptr<UserDefaults> defaults = UserDefaults::open(paths.storeFile);
    if (defaults->condition() == StoreCondition::Locked) return 1;  // the store said why

    std::string error;
    setup.battery = makeBatterySource(cl.battery, &error);
    if (!setup.battery) {
        std::fprintf(stderr, "zelvora-pro: %s\n", error.c_str());
        return 2;
    }
    // Only a report or the advertising network sends the identifier, and
    // deriving it loads libcrypto: without one of them there is none.
    const std::string identifier =
        sendsRequests ? appSpecificDeviceIdentifier(config.get("machine_id_file", kMachineIdFile), paths.deviceIdFile)
                      : "";
    setup.device = {modelText(cl, config), cl.osVersion.value_or(config.get("os_version", systemVersionText())),
                    machineText(cl, config), identifier, computerNameText(cl, config),
                    isModelChosen(cl, config)};
    setup.services.seed = cl.seed;
    setup.services.musicFolder = cl.music ? std::filesystem::path(*cl.music) : defaultMusicFolder();
    setup.services.picturesFolder = cl.pictures ? std::filesystem::path(*cl.pictures) : defaultPicturesFolder();
    setup.services.networkUp = cl.networkUp.value_or(true);  // headless runs never ask the host: --network says
    setup.services.trayHostPresent = cl.trayHostPresent.value_or(true);  // likewise --tray
    setup.services.autostartCommand = autostartCommand(cl, paths);
    setup.windowScale = cl.scale;
    Program program(paths, config, std::move(defaults), std::move(setup));
    if (!program.launch()) return 1;
    // SIGTERM and SIGINT quit a window as Escape does. The window has told
    // SDL to keep out of signals, so the handlers can come once it is open,
    // with their thread, after the environment has been written.
    std::optional<QuitSignals> quitSignals;
    if (!cl.headless) quitSignals.emplace(program.loop());

    int status = 0;
    if (cl.headless) {
        ScriptRunner runner;
        program.registerScriptCommands(runner);
        status = runScript(cl, runner);
    } else {
        program.loop().run();
    }
    // At quit there is nothing left to do about a commit that fails: the
    // store has said why once, when it first could not keep the settings.
    (void)program.store().synchronize();
    return status;
}

}  // namespace

}  // namespace zvp

extern "C" __attribute__((visibility("default"))) int zvp_run_program(const ZvpProgramStart* start) {
    return zvp::runProgram(*start->commandLine, *start->paths, *start->config);
}
static_assert(std::is_same_v<decltype(&zvp_run_program), ZvpRunProgram>, "the entry has the type main calls");
