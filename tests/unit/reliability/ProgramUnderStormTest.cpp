// The real program (the delegate, the controller and its off-screen window)
// through a battery storm: UPower on a private bus flips between charging
// and unplugged at about a thousand readings a second, while the desktop's
// screensaver takes every Inhibit and never answers. The program's clock
// moves 10 ms at a time, as fast as the real one, and each step's work is
// timed: the longest is the campaign's figure of how long the loop was held
// (never a bound the test asserts). What must hold: the storm's last
// reading is the one the program ends up showing, and the program quits.
#include "Campaign.h"
#include "unit/services/FakeScreenSaver.h"

#include "app/Program.h"
#include "platform/device/UPowerBatterySource.h"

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

// The program as a headless run makes it, with the battery from UPower and
// the screensaver on the bus.
std::unique_ptr<Program> makeProgram(const std::filesystem::path& home) {
    AppPaths paths = AppPaths::resolve(home, std::filesystem::path(ZVP_TEST_RESOURCES));
    paths.createFolders();
    std::unique_ptr<UserDefaults> store = UserDefaults::open(paths.storeFile);
    ProgramSetup setup;
    setup.headless = true;
    setup.battery = std::make_unique<UPowerBatterySource>();
    setup.device = {"iPad", "12", "iPad2,1", "ID"};
    setup.services.seed = 3;
    setup.services.musicFolder = home / "Music";
    setup.services.picturesFolder = home / "Pictures";
    setup.services.idleTimer = IdleTimer::Mode::Bus;
    return std::make_unique<Program>(paths, Config{}, std::move(store), std::move(setup));
}

bool shows(Program& program, BatteryReading reading) {
    return program.device().batteryLevel() == reading.level && program.device().batteryState() == reading.state;
}

}  // namespace

TEST(ProgramUnderStorm, TheLoopKeepsTurningThroughABatteryStormAndAHungScreensaver) {
    StormingBattery battery;  // outlives the bus that serves it
    FakeScreenSaver screensaver(FakeScreenSaver::Answer::WhenReleased);  // the system bus too
    if (!screensaver.ok()) GTEST_SKIP() << "no dbus-daemon to stand in for the buses";
    screensaver.bus().call([&](sd_bus* b) {
        ASSERT_GE(sd_bus_add_object_vtable(b, nullptr, kPath, kInterface, kDisplayDevice, &battery), 0);
        ASSERT_GE(sd_bus_request_name(b, "org.freedesktop.UPower", 0), 0);
    });
    TempFolder home;
    std::unique_ptr<Program> program = makeProgram(home.path());
    ASSERT_TRUE(program->launch());
    int announced = 0;
    for (const char* name : {kBatteryLevelDidChangeNotification, kBatteryStateDidChangeNotification})
        program->notificationCenter().addObserver(name, [&](const Notification&) { ++announced; });

    // About a thousand readings a second, every other one a plug-in, at
    // levels that move (20 to 79 %), for as long as the storm lasts; then the
    // last one. Bursts of an odd number, so that each ends plugged in or out
    // in turn.
    const BatteryReading lastReading{0.85f, BatteryState::Unplugged};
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
            battery.percentage = 85;
            battery.state = 2;  // discharging
            sd_bus_emit_properties_changed(b, kPath, kInterface, "Percentage", "State", nullptr);
        });
    });

    // The loop runs through the storm and until the program shows its last
    // reading (a guard of half a minute more against a hang).
    constexpr double kStep = 0.01;
    const double seconds = campaignSize(1, 20);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    double longestStep = 0;
    for (int step = 1; elapsed() < seconds + 30; ++step) {
        if (elapsed() >= seconds) storming = false;
        if (!storming && shows(*program, lastReading)) break;
        const auto before = std::chrono::steady_clock::now();
        program->loop().advanceBy(kStep);
        longestStep = std::max(
            longestStep, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        std::this_thread::sleep_until(start + std::chrono::duration<double>(step * kStep));
    }
    storming = false;
    storm.join();

    EXPECT_TRUE(shows(*program, lastReading)) << "the last reading of the storm never came";
    EXPECT_FALSE(screensaver.calls().empty()) << "the charging screen never asked the screensaver";

    char held[32];
    std::snprintf(held, sizeof held, "%.1f ms", longestStep * 1000);
    reportFigure("longest 10 ms of the program's loop, in a battery storm with a hung screensaver", held);
    reportFigure("battery readings a second in the storm, announcements a second",
                 std::to_string(long(double(readings) / seconds)) + ", " +
                     std::to_string(long(double(announced) / seconds)));
}
