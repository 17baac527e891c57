// zelvora-pro: options, the platform services, the application delegate,
// then the main run loop (or, headless, the script that drives it).
#include "app/CommandLine.h"
#include "app/DefaultDeviceTexts.h"
#include "app/ProgramServices.h"
#include "app/PromotionSettings.h"
#include "app/StatusReport.h"
#include "app/StoreTool.h"
#include "app/ZelvoraProAppDelegate.h"
#include "app/ZelvoraProViewController.h"
#include "platform/automation/CoreCommands.h"
#include "platform/automation/DeviceCommands.h"
#include "platform/automation/PickerCommands.h"
#include "platform/automation/ScreenCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceIdentifier.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/device/SimulatedBatterySource.h"
#include "platform/foundation/BoundedRead.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/FreeMemory.h"
#include "platform/foundation/InstanceLock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/images/PictureFolder.h"
#include "platform/media/MusicFolder.h"
#include "platform/services/HttpClient.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <iostream>

#ifndef ZVP_VERSION
#define ZVP_VERSION "5.6"
#endif

using namespace zvp;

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
// come to the front and this start ends, saying so.
int leaveToTheRunningWindow(const InstanceLock& lock, const AppPaths& paths) {
    std::string why;
    const std::string running = "zelvora-pro is already running on " + paths.home.string() + " (process " +
                                std::to_string(lock.holder()) + ")";
    if (lock.askHolderToComeForward(&why))
        std::fprintf(stderr, "%s; its window was asked to come to the front\n", running.c_str());
    else
        std::fprintf(stderr, "%s; its window cannot be brought to the front: %s\n", running.c_str(), why.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    shareOneHeap();
    std::string error;
    std::optional<CommandLine> parsed = parseCommandLine(argc, argv, &error);
    if (!parsed) {
        std::fprintf(stderr, "zelvora-pro: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    const CommandLine& cl = *parsed;
    if (cl.help) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (cl.version) {
        std::printf("zelvora-pro %s\n", ZVP_VERSION);
        return 0;
    }

    AppPaths paths = AppPaths::resolve(cl.home ? std::optional<std::filesystem::path>(*cl.home) : std::nullopt,
                                       cl.resources ? std::optional<std::filesystem::path>(*cl.resources)
                                                    : std::nullopt);
    // Before any folder is made: the status writes nothing.
    if (cl.status) return runStatus(cl, paths, Config::load(paths.configFile));
    std::string pathError;
    if (!paths.createFolders(&pathError) || (cl.resources && !paths.checkResources(&pathError))) {
        std::fprintf(stderr, "zelvora-pro: %s\n", pathError.c_str());
        return 2;
    }
    Config config = Config::load(paths.configFile);
    if (cl.printDefaults || !cl.setDefaults.empty()) return runStoreTool(cl, paths, config);
    if (!paths.documentsProblem.empty()) consoleLog(paths.documentsProblem);

    trace::setEnabled(cl.trace);
    // libcurl is loaded and set up only when a service is configured, here
    // on the main thread before any other thread exists; it outlives the
    // delegate, which joins the report threads.
    std::optional<HttpLibrary> httpLibrary;
    if (PromotionSettings::read(config).sendsRequests()) httpLibrary.emplace();

    RealClock realClock;
    VirtualClock virtualClock(cl.now.value_or(realClock.wallSeconds()));
    Clock& clock = cl.headless ? static_cast<Clock&>(virtualClock) : realClock;
    RunLoop loop(clock);
    NotificationCenter notificationCenter(loop);
    // One window per home; headless runs keep to their own scripts and take no lock.
    std::unique_ptr<InstanceLock> instance = cl.headless ? nullptr : InstanceLock::acquire(paths.home);
    if (instance && instance->status() == InstanceLock::Status::HeldElsewhere)
        return leaveToTheRunningWindow(*instance, paths);
    if (instance && instance->status() == InstanceLock::Status::Unavailable)
        consoleLog(instance->problem() + "; a second window on this home would not be noticed");
    std::unique_ptr<UserDefaults> defaults = UserDefaults::open(paths.storeFile);
    if (defaults->condition() == StoreCondition::Locked) return 1;  // the store said why

    std::unique_ptr<BatterySource> source = makeBatterySource(cl.battery, &error);
    if (!source) {
        std::fprintf(stderr, "zelvora-pro: %s\n", error.c_str());
        return 2;
    }
    auto* scriptBattery = dynamic_cast<ScriptBatterySource*>(source.get());
    auto* simulatedBattery = dynamic_cast<SimulatedBatterySource*>(source.get());
    DeviceInfo info{modelText(cl, config), cl.osVersion.value_or(config.get("os_version", systemVersionText())),
                    machineText(cl, config), appSpecificDeviceIdentifier(), computerNameText(cl, config),
                    isModelChosen(cl, config)};
    Device device(loop, notificationCenter, std::move(source), info);

    ServiceChoices choices;
    choices.headless = cl.headless;
    choices.seed = cl.seed;
    choices.musicFolder = cl.music ? std::filesystem::path(*cl.music) : defaultMusicFolder();
    choices.picturesFolder = cl.pictures ? std::filesystem::path(*cl.pictures) : defaultPicturesFolder();
    choices.networkUp = cl.networkUp.value_or(true);  // headless runs never ask the host: --network says
    choices.version = ZVP_VERSION;
    ProgramServices program(loop, notificationCenter, *defaults, device, paths, config, choices);
    AppServices& services = program.services();
    UiContext& ui = program.ui();
    ZelvoraProAppDelegate delegate(services, [&] {
        WindowOptions options;
        options.headless = cl.headless;
        options.scale = cl.scale;
        auto window = std::make_unique<Window>(ui, options);
        window->setIconFile(paths.appIcon);
        return window;
    });
    // Shutdown order: battery monitoring goes off first, so that the sources'
    // threads have stopped posting to the loop before the delegate takes the
    // controller and the window (the loop's waiter) down.
    struct MonitoringOffFirst {
        Device& device;
        ~MonitoringOffFirst() { device.setBatteryMonitoringEnabled(false); }
    } monitoringOffFirst{device};
    if (!delegate.applicationDidFinishLaunching()) return 1;

    if (instance) instance->listen(loop, [&delegate] { delegate.window()->bringToFront(); });
    delegate.window()->setKeyHandler([simulatedBattery](char32_t key) {
        if (key == U'p' && simulatedBattery) simulatedBattery->togglePlugged();
    });

    int status = 0;
    if (cl.headless) {
        ScriptRunner runner;
        registerCoreCommands(runner, loop, scriptBattery);
        registerDeviceCommands(runner, device);
        registerScreenCommands(runner, *delegate.window(), loop);
        registerPickerCommands(runner, *delegate.window(), loop);
        // The launch check ends before the script starts, so that a due
        // prompt is up at its first line on every run.
        program.ratingPrompt().finishCheck();
        loop.runPending();
        status = runScript(cl, runner);
    } else {
        loop.run();
    }
    defaults->synchronize();
    return status;
}
