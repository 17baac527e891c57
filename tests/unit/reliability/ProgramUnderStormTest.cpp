// The real program (the delegate, the controller and its off-screen window,
// on the real clock) through a battery storm: UPower on a private bus flips
// between charging and unplugged at about a thousand readings a second,
// while the desktop's screensaver takes every Inhibit and never answers.
// A probe timer every 10 ms sees how late the loop comes to it: the longest
// is the campaign's figure of how long the loop was held (never a bound the
// test asserts). What must hold: the storm's last reading is the one the
// program ends up showing, and the program quits.
#include "Campaign.h"
#include "unit/services/FakeScreenSaver.h"

#include "app/DefaultDeviceTexts.h"
#include "app/ProgramServices.h"
#include "app/ZelvoraProAppDelegate.h"
#include "platform/device/Device.h"
#include "platform/device/UPowerBatterySource.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace zvp;
using namespace zvp::testing;

namespace {

constexpr const char* kPath = "/org/freedesktop/UPower/devices/DisplayDevice";
constexpr const char* kInterface = "org.freedesktop.UPower.Device";

// The DisplayDevice, whose changes carry their values. Service thread only.
struct StormingBattery {
    double percentage = 50;
    uint32_t state = 2;  // discharging

    static int get(sd_bus*, const char*, const char*, const char* name, sd_bus_message* m, void* data,
                   sd_bus_error*) {
        auto* self = static_cast<StormingBattery*>(data);
        const std::string property = name;
        if (property == "Percentage") return sd_bus_message_append(m, "d", self->percentage);
        if (property == "State") return sd_bus_message_append(m, "u", self->state);
        return sd_bus_message_append(m, "b", 1);
    }
};

const sd_bus_vtable kDisplayDevice[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Percentage", "d", StormingBattery::get, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("State", "u", StormingBattery::get, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("IsPresent", "b", StormingBattery::get, 0, 0), SD_BUS_VTABLE_END};

// The program as main puts a window together, headless but on the real
// clock, with the battery from UPower and the screensaver on the bus.
struct Program {
    RealClock clock;
    RunLoop loop{clock};
    NotificationCenter center{loop};
    AppPaths paths;
    Config config;
    std::unique_ptr<UserDefaults> store;
    std::unique_ptr<Device> device;
    std::unique_ptr<ProgramServices> services;
    std::unique_ptr<ZelvoraProAppDelegate> delegate;

    explicit Program(const std::filesystem::path& home)
        : paths(AppPaths::resolve(home, std::filesystem::path(ZVP_TEST_RESOURCES))) {
        paths.createFolders();
        store = UserDefaults::open(paths.storeFile);
        device = std::make_unique<Device>(loop, center, std::make_unique<UPowerBatterySource>(),
                                          DeviceInfo{"iPad", "12", "iPad2,1", "ID"});
        ServiceChoices choices;
        choices.seed = 3;
        choices.musicFolder = home / "Music";
        choices.picturesFolder = home / "Pictures";
        choices.idleTimer = IdleTimer::Mode::Bus;
        services = std::make_unique<ProgramServices>(loop, center, *store, *device, paths, config, choices);
        delegate = std::make_unique<ZelvoraProAppDelegate>(services->services(), [this] {
            WindowOptions options;
            options.headless = true;
            return std::make_unique<Window>(services->ui(), options);
        });
    }

    // In main's order: battery monitoring goes off before the controller and the window.
    ~Program() {
        device->setBatteryMonitoringEnabled(false);
        delegate.reset();
        services.reset();
    }

    bool shows(BatteryReading reading) const {
        return device->batteryLevel() == reading.level && device->batteryState() == reading.state;
    }
};

}  // namespace

TEST(ProgramUnderStorm, TheLoopKeepsTurningThroughABatteryStormAndAHungScreensaver) {
    FakeScreenSaver screensaver(FakeScreenSaver::Answer::WhenReleased);  // the system bus too
    if (!screensaver.ok()) GTEST_SKIP() << "no dbus-daemon to stand in for the buses";
    StormingBattery battery;
    screensaver.bus().call([&](sd_bus* b) {
        ASSERT_GE(sd_bus_add_object_vtable(b, nullptr, kPath, kInterface, kDisplayDevice, &battery), 0);
        ASSERT_GE(sd_bus_request_name(b, "org.freedesktop.UPower", 0), 0);
    });
    TempFolder home;
    Program program(home.path());
    ASSERT_TRUE(program.delegate->applicationDidFinishLaunching());
    int announced = 0;
    for (const char* name : {kBatteryLevelDidChangeNotification, kBatteryStateDidChangeNotification})
        program.center.addObserver(name, [&](const Notification&) { ++announced; });

    // About a thousand readings a second, every other one a plug-in, at
    // levels that move, for as long as the storm lasts; then the last one.
    // Bursts of an odd number, so that each ends plugged in or out in turn.
    const BatteryReading lastReading{0.77f, BatteryState::Unplugged};
    std::atomic<bool> storming{true};
    std::atomic<long> readings{0};
    std::thread storm([&] {
        while (storming) {
            screensaver.bus().call([&](sd_bus* b) {
                for (int i = 0; i < 25; ++i, ++readings) {
                    battery.state = battery.state == 1 ? 2 : 1;
                    battery.percentage = 20 + double(readings % 60);
                    sd_bus_emit_properties_changed(b, kPath, kInterface, "Percentage", "State", nullptr);
                }
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        screensaver.bus().call([&](sd_bus* b) {
            battery.percentage = 77;
            battery.state = 2;  // discharging
            sd_bus_emit_properties_changed(b, kPath, kInterface, "Percentage", "State", nullptr);
        });
    });

    // The loop runs through the storm and until the program shows its last
    // reading (a guard of half a minute more against a hang).
    const double seconds = campaignSize(1, 20);
    double longestHold = 0;
    double last = program.clock.monotonicSeconds();
    auto probe = Timer::scheduled(program.loop, 0.01, TimerRepeat::Repeating, [&](Timer&) {
        const double now = program.clock.monotonicSeconds();
        longestHold = std::max(longestHold, now - last - 0.01);
        last = now;
        if (!storming && program.shows(lastReading)) program.loop.quit();
    });
    auto calm = Timer::scheduled(program.loop, seconds, TimerRepeat::Once, [&](Timer&) { storming = false; });
    auto guard = Timer::scheduled(program.loop, seconds + 30, TimerRepeat::Once, [&](Timer&) { program.loop.quit(); });
    program.loop.run();
    storming = false;
    storm.join();
    probe->invalidate();
    guard->invalidate();

    EXPECT_TRUE(program.shows(lastReading)) << "the last reading of the storm never came";
    EXPECT_FALSE(screensaver.calls().empty()) << "the charging screen never asked the screensaver";

    char held[32];
    std::snprintf(held, sizeof held, "%.1f ms", longestHold * 1000);
    reportFigure("longest the program's loop was held, in a battery storm with a hung screensaver", held);
    reportFigure("battery readings a second in the storm, announcements a second",
                 std::to_string(long(double(readings) / seconds)) + ", " +
                     std::to_string(long(double(announced) / seconds)));
}
