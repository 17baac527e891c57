/*
 * Builds the program from its parts, brings it up and connects it to the script driver. The
 * constructor wires the members together around one clock and one run loop; launch() then opens
 * the window through the delegate, starts the services that wait for it and makes the background
 * presence. registerScriptCommands uses that window and presence, so it must follow a successful
 * launch.
 */
#include "app/Program.h"

#include "app/ZelvoraProViewController.h"

#include "platform/automation/BackgroundCommands.h"
#include "platform/automation/CoreCommands.h"
#include "platform/automation/DeviceCommands.h"
#include "platform/automation/PickerCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/ScreenCommands.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/device/SimulatedBatterySource.h"
#include "platform/ui/Window.h"

#include <cassert>

namespace zvp {

namespace {

ServiceChoices servicesFor(ServiceChoices choices, bool headless) {
    choices.headless = headless;
    return choices;
}

}  // namespace

// The clock is chosen before the loop is made on it: a headless program gets the virtual one,
// which starts at startTime or, without it, at the real time. The window factory runs when the
// delegate calls it, so it reads the headless flag and the scale from members and not from setup,
// which is gone once construction ends.
Program::Program(AppPaths paths, Config config, std::unique_ptr<UserDefaults> store, ProgramSetup setup)
    : paths_(std::move(paths)),
      config_(std::move(config)),
      headless_(setup.headless),
      windowScale_(setup.windowScale),
      virtualClock_(setup.startTime.value_or(realClock_.wallSeconds())),
      clock_(headless_ ? static_cast<Clock&>(virtualClock_) : realClock_),
      loop_(clock_),
      center_(loop_),
      instanceLock_(std::move(setup.instanceLock)),
      store_(std::move(store)),
      device_(loop_, center_, std::move(setup.battery), std::move(setup.device)),
      services_(loop_, center_, *store_, device_, paths_, config_, servicesFor(std::move(setup.services), headless_)),
      delegate_(services_.services(), [this] {
          WindowOptions options;
          options.headless = headless_;
          options.scale = windowScale_;
          auto window = std::make_unique<Window>(services_.ui(), options);
          window->setIconFile(paths_.appIcon);
          return window;
      }),
      startHidden_(setup.startHidden) {}

Program::~Program() { device_.setBatteryMonitoringEnabled(false); }

bool Program::launch() {
    using WindowAtLaunch = ZelvoraProAppDelegate::WindowAtLaunch;
    // On failure presence_ stays null.
    if (!delegate_.applicationDidFinishLaunching(startHidden_ ? WindowAtLaunch::Hidden : WindowAtLaunch::Shown))
        return false;
    Window& window = *delegate_.window();
    services_.startMusicScan();
    // What waits for a durable commit reaches the disk before the machine sleeps.
    services_.sleepWatcher().setHandler([this] {
        // The controller is looked up at each sleep, not captured, and may be absent by then.
        if (ZelvoraProViewController* controller = delegate_.viewController()) controller->systemWillSleep();
    });
    // The handler is set before the watch starts, so the first notice finds it.
    services_.startSleepWatch();
    // For any other battery source the cast is null and no key handler is set here.
    if (auto* simulated = dynamic_cast<SimulatedBatterySource*>(&device_.batterySource()))
        window.setKeyHandler([simulated](char32_t key) {
            if (key == U'p') simulated->togglePlugged();
        });
    // presence_ is the last member declared, so it is destroyed first, while the loop, window and
    // services handed to it still exist.
    presence_ = std::make_unique<BackgroundPresence>(BackgroundPresence::Parts{
        loop_, window, *delegate_.viewController(), services_.tray(), services_.notifications(),
        services_.autostart(), services_.idleTimer()});
    presence_->start();
    // Another start on this home shows this program's window, hidden or not.
    if (instanceLock_) instanceLock_->listen(loop_, [this] { presence_->showWindow(); });
    // A due prompt is up before a script's first line, on every run.
    if (headless_) services_.ratingPrompt().finishCheck();
    loop_.runPending();
    return true;
}

void Program::registerScriptCommands(ScriptRunner& runner) {
    Window* window = delegate_.window();
    assert(window && "script commands need a launched program");
    // The battery pointer is null when the source is not a ScriptBatterySource.
    registerCoreCommands(runner, loop_, dynamic_cast<ScriptBatterySource*>(&device_.batterySource()),
                         &services_.sleepWatcher());
    registerDeviceCommands(runner, device_);
    registerScreenCommands(runner, *window, loop_);
    registerPickerCommands(runner, *window, loop_);
    registerBackgroundCommands(runner, *window, loop_, services_.tray(), services_.notifications());
    presence_->setQuitHandler([&runner] { runner.stop(); });
}

}  // namespace zvp
