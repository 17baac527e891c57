// zelvora-pro: options, the platform services, the application delegate,
// then the main run loop (or, headless, the script that drives it).
#include "app/CommandLine.h"
#include "app/DefaultDeviceTexts.h"
#include "app/StoreTool.h"
#include "app/ZelvoraProAppDelegate.h"
#include "app/ZelvoraProViewController.h"
#include "platform/automation/CoreCommands.h"
#include "platform/automation/ScreenCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceIdentifier.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/device/SimulatedBatterySource.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MusicFolder.h"
#include "platform/media/MusicLibrary.h"
#include "platform/media/SystemSounds.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/IdleTimer.h"
#include "platform/services/LocationServices.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#ifndef ZVP_VERSION
#define ZVP_VERSION "5.6"
#endif

using namespace zvp;

namespace {

int runStoreTool(const CommandLine& cl, const AppPaths& paths) {
    auto store = UserDefaults::open(paths.storeFile);
    for (const std::string& assignment : cl.setDefaults) {
        std::string error;
        if (!setDefaultFromText(*store, assignment, &error)) {
            std::fprintf(stderr, "zelvora-pro: %s\n", error.c_str());
            return 2;
        }
    }
    if (cl.printDefaults) std::printf("%s\n", defaultsAsJson(*store).c_str());
    return 0;
}

int runScript(const CommandLine& cl, ScriptRunner& runner) {
    if (!cl.script || *cl.script == "-") return runner.run(std::cin, "<stdin>");
    std::ifstream file(*cl.script);
    if (!file) {
        std::fprintf(stderr, "zelvora-pro: cannot read script %s\n", cl.script->c_str());
        return 2;
    }
    return runner.run(file, *cl.script);
}

}  // namespace

int main(int argc, char** argv) {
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
    paths.createFolders();
    if (cl.printDefaults || !cl.setDefaults.empty()) return runStoreTool(cl, paths);

    Config config = Config::load(paths.configFile);
    trace::setEnabled(cl.trace);

    RealClock realClock;
    VirtualClock virtualClock(cl.now.value_or(realClock.wallSeconds()));
    Clock& clock = cl.headless ? static_cast<Clock&>(virtualClock) : realClock;
    RunLoop loop(clock);
    NotificationCenter notificationCenter(loop);
    std::unique_ptr<UserDefaults> defaults = UserDefaults::open(paths.storeFile);

    std::unique_ptr<BatterySource> source = makeBatterySource(cl.battery, &error);
    if (!source) {
        std::fprintf(stderr, "zelvora-pro: %s\n", error.c_str());
        return 2;
    }
    auto* scriptBattery = dynamic_cast<ScriptBatterySource*>(source.get());
    auto* simulatedBattery = dynamic_cast<SimulatedBatterySource*>(source.get());
    DeviceInfo info{cl.model.value_or(config.get("model", kDefaultModel)),
                    cl.osVersion.value_or(config.get("os_version", systemVersionText())),
                    cl.machine.value_or(config.get("machine", kDefaultMachine)), appSpecificDeviceIdentifier()};
    Device device(loop, notificationCenter, std::move(source), info);

    Random random(cl.seed);
    AudioOutput audioOutput(loop, !cl.headless);
    SystemSounds systemSounds(audioOutput, paths.resources);
    AudioSession audioSession;
    // The views' animator, alerts and modal screens: owned here, outliving
    // the window and the controller that use them.
    UiContext ui(loop, paths.resources);
    // Headless runs never ask the host's bus: location services read as off.
    LocationServices locationServices(loop, cl.headless ? std::optional<bool>(false) : std::nullopt);
    IdleTimer idleTimer;
    // The songs an alarm may play, read off the main thread; a headless run
    // waits for them so that its script sees the same library every time.
    MusicLibrary musicLibrary(loop, cl.music ? std::filesystem::path(*cl.music) : defaultMusicFolder());
    musicLibrary.scan();
    if (cl.headless) musicLibrary.finishScan();
    DesktopNotifications notifications(loop, cl.headless ? DesktopNotifications::Mode::TraceOnly
                                                         : DesktopNotifications::Mode::Bus);

    AppServices services{loop,         notificationCenter, *defaults,      device,     paths,
                         config,       random,             audioSession,   systemSounds, ui,
                         locationServices, idleTimer,      audioOutput,    musicLibrary, notifications};
    ZelvoraProAppDelegate delegate(services, [&] {
        WindowOptions options;
        options.headless = cl.headless;
        options.scale = cl.scale;
        return std::make_unique<Window>(ui, options);
    });
    // Shutdown order: battery monitoring goes off first, so that the sources'
    // threads have stopped posting to the loop before the delegate takes the
    // controller and the window (the loop's waiter) down.
    struct MonitoringOffFirst {
        Device& device;
        ~MonitoringOffFirst() { device.setBatteryMonitoringEnabled(false); }
    } monitoringOffFirst{device};
    if (!delegate.applicationDidFinishLaunching()) return 1;

    delegate.window()->setKeyHandler([simulatedBattery](char32_t key) {
        if (key == U'p' && simulatedBattery) simulatedBattery->togglePlugged();
    });

    int status = 0;
    if (cl.headless) {
        ScriptRunner runner;
        registerCoreCommands(runner, loop, scriptBattery);
        registerScreenCommands(runner, *delegate.window(), loop);
        loop.runPending();
        status = runScript(cl, runner);
    } else {
        loop.run();
    }
    defaults->synchronize();
    return status;
}
