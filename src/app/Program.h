// The program put together: its clock, run loop, notification centre,
// settings store, device, platform services and application delegate, and
// the commands that drive it headless. main makes one from its options; the
// tests, the fuzz targets and the benchmarks make their own, so that how the
// program is composed is written once.
//
// A headless program is the same program on a virtual clock, with an
// off-screen window and services that never reach the host (ServiceChoices).
//
// Threads: making a Program starts none; launch() opens the window before
// anything starts one (the rule of the environment, in app/ProgramModule.cpp).
//
// Main thread: made, used and destroyed on the thread of its loop. Members
// are made in the order they are declared and destroyed in the reverse
// order, once battery monitoring has gone off.
#pragma once

#include "app/BackgroundPresence.h"
#include "app/ProgramServices.h"
#include "app/ZelvoraProAppDelegate.h"
#include "platform/device/Device.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/InstanceLock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <memory>
#include <optional>

namespace zvp {

class ScriptRunner;

// What a start is made of besides its home, configuration and store.
struct ProgramSetup {
    bool headless = true;
    // Headless: the wall clock at start (Unix seconds); none: the real one's now.
    std::optional<double> startTime;
    std::unique_ptr<BatterySource> battery;  // required
    DeviceInfo device;
    ServiceChoices services;  // its headless flag follows the one above
    float windowScale = 0;    // pixels per point; 0: fit the display (headless: 1)
    // Windowed: the home's lock, which answers a second start once the window is up.
    std::unique_ptr<InstanceLock> instanceLock;
    bool startHidden = false;  // in the background: the tray icon only (--background)
};

class Program {
public:
    Program(AppPaths paths, Config config, std::unique_ptr<UserDefaults> store, ProgramSetup setup);
    // Battery monitoring goes off first, so that the sources' threads have
    // stopped posting to the loop before the delegate takes the controller
    // and the window (the loop's waiter) down.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The delegate's launch (the window, the controller and its first
    // screen), then what waits for the window: the music scan, the key that
    // plugs a simulated battery in and out, the tray icon, the answer to a
    // second start (the window shows).
    // Headless, the scan and the rating prompt's launch check are waited
    // for, so that a script sees the same program on every run. False (said
    // in the console log) when the launch failed.
    bool launch();

    // Every command of the headless driver, bound to this program: battery,
    // wait, quit, device, the touches, select, alert, screenshot, views,
    // pick-image, wheel, close-window, tray and notification. After a
    // successful launch; the program's own quits (the tray's) end the script.
    void registerScriptCommands(ScriptRunner& runner);

    const AppPaths& paths() const { return paths_; }
    const Config& config() const { return config_; }
    Clock& clock() { return clock_; }
    RunLoop& loop() { return loop_; }
    NotificationCenter& notificationCenter() { return center_; }
    UserDefaults& store() { return *store_; }
    Device& device() { return device_; }
    ProgramServices& services() { return services_; }
    ZelvoraProAppDelegate& delegate() { return delegate_; }
    BackgroundPresence& presence() { return *presence_; }  // after a successful launch

private:
    const AppPaths paths_;
    const Config config_;
    const bool headless_;
    const float windowScale_;
    RealClock realClock_;
    VirtualClock virtualClock_;
    Clock& clock_;
    RunLoop loop_;
    NotificationCenter center_;
    std::unique_ptr<InstanceLock> instanceLock_;  // its listener posts to the loop
    std::unique_ptr<UserDefaults> store_;
    Device device_;
    ProgramServices services_;
    ZelvoraProAppDelegate delegate_;
    const bool startHidden_;
    std::unique_ptr<BackgroundPresence> presence_;  // made by launch()
};

}  // namespace zvp
