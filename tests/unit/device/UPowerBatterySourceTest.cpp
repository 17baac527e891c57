#include "FakeSystemBus.h"
#include "LoopWaits.h"

#include "platform/device/UPowerBatterySource.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

using namespace zvp;

TEST(UPowerBatterySource, MapsUPowerStatesToBatteryStates) {
    const struct {
        uint32_t upower;
        BatteryState expected;
    } cases[] = {
        {0, BatteryState::Unknown},
        {1, BatteryState::Charging},
        {2, BatteryState::Unplugged},  // discharging
        {3, BatteryState::Unplugged},  // empty
        {4, BatteryState::Full},       // fully charged
        {5, BatteryState::Full},       // pending charge: plugged in, not charging
        {6, BatteryState::Unplugged},  // pending discharge
        {7, BatteryState::Unknown},    // beyond the known values
    };
    for (const auto& c : cases) EXPECT_EQ(UPowerBatterySource::mapState(c.upower), c.expected) << c.upower;
}

TEST(UPowerBatterySource, WithoutASystemBusIsUnavailableAndReadsUnknown) {
    // With a real bus the answer would depend on whether UPower runs on this machine.
    if (std::getenv("DBUS_SYSTEM_BUS_ADDRESS") || std::filesystem::exists("/run/dbus/system_bus_socket"))
        GTEST_SKIP() << "this machine has a system bus";
    EXPECT_FALSE(UPowerBatterySource::available());

    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
    UPowerBatterySource source;
    int calls = 0;
    // Starting without a bus must do no harm: the reading stays the default, and the callback
    // stays silent through five virtual seconds and the stop.
    source.start(loop, [&](BatteryReading) { ++calls; });
    EXPECT_EQ(source.current(), BatteryReading{});
    loop.advanceBy(5);
    source.stop();
    EXPECT_EQ(calls, 0);
}

namespace {

// The DisplayDevice as UPower publishes it, served on the fake bus. Read and
// written on the bus's service thread only.
struct FakeDisplayDevice {
    double percentage = 42.0;
    uint32_t state = 2;  // discharging
    int present = 1;
    const char* nativePath = "BAT0";  // a property the source does not read
    int64_t timeToEmpty = 0;          // seconds; 0 is UPower's "unknown"
    int64_t timeToFull = 0;
    double energy = 0, energyFull = 0, energyRate = 0;  // Wh, W; 0 is "unknown"
};

const sd_bus_vtable kDisplayDeviceVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NativePath", "s", nullptr, offsetof(FakeDisplayDevice, nativePath), 0),
    SD_BUS_PROPERTY("Percentage", "d", nullptr, offsetof(FakeDisplayDevice, percentage),
                    SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("State", "u", nullptr, offsetof(FakeDisplayDevice, state),
                    SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    // Announced without its value, so the source has to ask again.
    SD_BUS_PROPERTY("IsPresent", "b", nullptr, offsetof(FakeDisplayDevice, present),
                    SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION),
    SD_BUS_PROPERTY("TimeToEmpty", "x", nullptr, offsetof(FakeDisplayDevice, timeToEmpty),
                    SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("TimeToFull", "x", nullptr, offsetof(FakeDisplayDevice, timeToFull),
                    SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("Energy", "d", nullptr, offsetof(FakeDisplayDevice, energy), SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("EnergyFull", "d", nullptr, offsetof(FakeDisplayDevice, energyFull),
                    SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("EnergyRate", "d", nullptr, offsetof(FakeDisplayDevice, energyRate),
                    SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_VTABLE_END};

// Used both to register the object and to emit its signals; sd-bus has to find the object under
// the same path and interface.
constexpr const char* kPath = "/org/freedesktop/UPower/devices/DisplayDevice";
constexpr const char* kInterface = "org.freedesktop.UPower.Device";

struct UPowerOnFakeBus : ::testing::Test {
    zvp::testing::FakeSystemBus bus;
    FakeDisplayDevice fake;
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};

    void SetUp() override {
        if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon to stand in for the system bus";
        publishUPower();
    }

    // The fake's DisplayDevice and UPower's name on the bus.
    void publishUPower() {
        bus.call([this](sd_bus* b) {
            ASSERT_GE(sd_bus_add_object_vtable(b, nullptr, kPath, kInterface, kDisplayDeviceVtable, &fake), 0);
            ASSERT_GE(sd_bus_request_name(b, "org.freedesktop.UPower", 0), 0);
        });
    }
};

}  // namespace

TEST_F(UPowerOnFakeBus, ReadsTheDisplayDeviceAndFollowsItsChanges) {
    EXPECT_TRUE(UPowerBatterySource::available());

    UPowerBatterySource source;
    std::vector<BatteryReading> readings;
    source.start(loop, [&](BatteryReading r) { readings.push_back(r); });
    EXPECT_EQ(source.current(), (BatteryReading{0.42f, BatteryState::Unplugged}));

    bus.call([this](sd_bus* b) {
        fake.percentage = 43.0;
        fake.state = 1;  // charging
        sd_bus_emit_properties_changed(b, kPath, kInterface, "Percentage", "State", nullptr);
    });
    zvp::testing::runLoopUntil(loop, [&] { return !readings.empty(); });
    ASSERT_FALSE(readings.empty());
    EXPECT_EQ(readings.back(), (BatteryReading{0.43f, BatteryState::Charging}));
    EXPECT_EQ(source.current(), readings.back());

    bus.call([this](sd_bus* b) {
        fake.present = 0;
        sd_bus_emit_properties_changed(b, kPath, kInterface, "IsPresent", nullptr);
    });
    zvp::testing::runLoopUntil(loop, [&] { return readings.back() == BatteryReading{}; });
    EXPECT_EQ(readings.back(), BatteryReading{});
    EXPECT_FALSE(UPowerBatterySource::available());

    // A reading the watcher has posted, not yet delivered when the source
    // stops, never arrives.
    zvp::testing::LoopPosts posts(loop);
    const size_t count = readings.size();
    const int posted = posts.count();
    bus.call([this](sd_bus* b) {
        fake.present = 1;
        sd_bus_emit_properties_changed(b, kPath, kInterface, "IsPresent", nullptr);
    });
    ASSERT_TRUE(posts.waitBeyond(posted)) << "the battery's return was not posted";
    // Nothing is pending on the bus now, so the watcher waits without a time
    // limit: this returns only because stop() wakes it (a stop that waited
    // for the watcher to notice by itself would hang here until CTest's
    // time-out).
    source.stop();
    loop.runPending();
    EXPECT_EQ(readings.size(), count);
}

// UPower that starts after the program, and restarts later with a battery
// that has changed meanwhile (a new daemon announces no changes of its own):
// each time it takes its name, the source reads it afresh. Nothing but the
// bus wakes the source meanwhile.
TEST_F(UPowerOnFakeBus, FollowsUPowerThatStartsLateAndReadsItAfreshWhenItRestarts) {
    bus.call([](sd_bus* b) { sd_bus_release_name(b, "org.freedesktop.UPower"); });
    UPowerBatterySource source;
    std::vector<BatteryReading> readings;
    source.start(loop, [&](BatteryReading r) { readings.push_back(r); });
    EXPECT_EQ(source.current(), BatteryReading{});
    EXPECT_FALSE(loop.nextDeadline()) << "a timer runs although the bus is there";

    bus.call([](sd_bus* b) { sd_bus_request_name(b, "org.freedesktop.UPower", 0); });
    zvp::testing::runLoopUntil(loop, [&] { return source.current() == BatteryReading{0.42f, BatteryState::Unplugged}; });
    EXPECT_EQ(source.current(), (BatteryReading{0.42f, BatteryState::Unplugged}));

    bus.call([this](sd_bus* b) {
        sd_bus_release_name(b, "org.freedesktop.UPower");
        fake.percentage = 55.0;
        fake.state = 1;  // charging
        sd_bus_request_name(b, "org.freedesktop.UPower", 0);
    });
    zvp::testing::runLoopUntil(loop, [&] { return source.current() == BatteryReading{0.55f, BatteryState::Charging}; });
    EXPECT_EQ(source.current(), (BatteryReading{0.55f, BatteryState::Charging}));
    EXPECT_FALSE(loop.nextDeadline());
    source.stop();
}

// The system bus restarts: the connection is lost (the reading is unknown),
// and the source connects again on the reconnection timer, then follows the
// new bus's UPower. The timer runs only while the connection is lost.
TEST_F(UPowerOnFakeBus, ConnectsAgainWhenTheBusComesBack) {
    UPowerBatterySource source;
    std::vector<BatteryReading> readings;
    source.start(loop, [&](BatteryReading r) { readings.push_back(r); });
    ASSERT_EQ(source.current(), (BatteryReading{0.42f, BatteryState::Unplugged}));
    EXPECT_FALSE(loop.nextDeadline());

    ASSERT_TRUE(bus.restart());
    zvp::testing::runLoopUntil(loop, [&] { return !readings.empty(); });
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0], BatteryReading{});
    EXPECT_TRUE(loop.nextDeadline()) << "nothing will try to connect again";

    bus.call([this](sd_bus*) {
        fake.percentage = 60.0;
        fake.state = 1;  // charging
    });
    publishUPower();
    loop.advanceBy(UPowerBatterySource::kReconnectIntervalSeconds);
    zvp::testing::runLoopUntil(loop, [&] { return source.current() == BatteryReading{0.6f, BatteryState::Charging}; });
    EXPECT_EQ(source.current(), (BatteryReading{0.6f, BatteryState::Charging}));
    EXPECT_FALSE(loop.nextDeadline()) << "the reconnection timer runs on with the bus back";

    bus.call([this](sd_bus* b) {
        fake.percentage = 61.0;
        sd_bus_emit_properties_changed(b, kPath, kInterface, "Percentage", nullptr);
    });
    zvp::testing::runLoopUntil(loop, [&] { return source.current() == BatteryReading{0.61f, BatteryState::Charging}; });
    EXPECT_EQ(source.current(), (BatteryReading{0.61f, BatteryState::Charging}));
    source.stop();
}

// Only the time that belongs to the state is passed on: a charging battery drops the 7200 s to
// empty and keeps the 1800 s to full. Zero and negative times give none.
TEST_F(UPowerOnFakeBus, ReadOnceGivesTheTimeThatFitsTheState) {
    const struct {
        const char* what;
        uint32_t state;
        int64_t toEmpty, toFull;
        BatteryTime expected;
    } cases[] = {
        {"discharging", 2, 7200, 0, {7200, {}}},
        {"charging", 1, 0, 1800, {{}, 1800}},
        {"charging with a stale time to empty", 1, 7200, 1800, {{}, 1800}},
        {"UPower does not know yet", 2, 0, 0, {}},
        {"a negative time", 2, -5, 0, {}},
        {"fully charged", 4, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No signal is emitted: readOnce() asks the bus afresh on each call.
        bus.call([&](sd_bus*) {
            fake.state = c.state;
            fake.timeToEmpty = c.toEmpty;
            fake.timeToFull = c.toFull;
        });
        std::string failure;
        const std::optional<BatterySample> sample = UPowerBatterySource::readOnce(&failure);
        // Has to stop the test on failure, since the lines below dereference the sample; the
        // message tells why the read failed.
        ASSERT_TRUE(sample) << failure;
        EXPECT_EQ(sample->reading.level, 0.42f);
        EXPECT_EQ(sample->time, c.expected);
    }

    // An absent battery gives no sample at all, and the reason is written to the string passed in.
    bus.call([this](sd_bus*) { fake.present = 0; });
    std::string failure;
    EXPECT_FALSE(UPowerBatterySource::readOnce(&failure));
    EXPECT_EQ(failure, "UPower reports no battery");
}

// The time moves every few seconds while the level stays: the sample that
// carries it comes with the same reading (the device announces no change).
TEST_F(UPowerOnFakeBus, AChangeOfTheTimeAloneComesWithTheSameReading) {
    UPowerBatterySource source;
    std::vector<BatteryReading> readings;
    source.start(loop, [&](BatteryReading r) { readings.push_back(r); });
    bus.call([this](sd_bus* b) {
        fake.timeToEmpty = 7000;
        sd_bus_emit_properties_changed(b, kPath, kInterface, "TimeToEmpty", nullptr);
    });
    zvp::testing::runLoopUntil(loop, [&] { return source.currentSample().time.toEmptySeconds == 7000; });
    source.stop();
    EXPECT_EQ(source.currentSample().time.toEmptySeconds, 7000);
    for (const BatteryReading& r : readings) EXPECT_EQ(r, (BatteryReading{0.42f, BatteryState::Unplugged}));
}

TEST_F(UPowerOnFakeBus, MissingServiceIsUnavailable) {
    // The object stays on the connection, but without an owner of the name a client cannot reach
    // it.
    bus.call([](sd_bus* b) { sd_bus_release_name(b, "org.freedesktop.UPower"); });
    EXPECT_FALSE(UPowerBatterySource::available());
    std::string failure;
    EXPECT_FALSE(UPowerBatterySource::readOnce(&failure));
    // The reason differs from the one for an absent battery, so a caller can tell a missing
    // service from a missing battery.
    EXPECT_NE(failure.find("cannot be read"), std::string::npos) << failure;
}

namespace {

// A battery device of UPower's and the daemon's list of devices.
struct FakeBattery {
    uint32_t type = 2;  // battery
    int powerSupply = 1;
    int present = 0;
    double energyFullDesign = 0;
    int32_t chargeCycles = -1;  // UPower's "unknown"
};

const sd_bus_vtable kBatteryVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Type", "u", nullptr, offsetof(FakeBattery, type), 0),
    SD_BUS_PROPERTY("PowerSupply", "b", nullptr, offsetof(FakeBattery, powerSupply), 0),
    SD_BUS_PROPERTY("IsPresent", "b", nullptr, offsetof(FakeBattery, present), 0),
    SD_BUS_PROPERTY("EnergyFullDesign", "d", nullptr, offsetof(FakeBattery, energyFullDesign), 0),
    SD_BUS_PROPERTY("ChargeCycles", "i", nullptr, offsetof(FakeBattery, chargeCycles), 0),
    SD_BUS_VTABLE_END};

constexpr const char* kBatteryPath = "/org/freedesktop/UPower/devices/battery_BAT0";

// Answers with an array of two object paths: the 2 is the element count that sd-bus expects ahead
// of them. The list also holds the DisplayDevice, which has no Type property here.
int enumerateDevices(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "ao", 2, kBatteryPath, kPath);
}

const sd_bus_vtable kDaemonVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("EnumerateDevices", "", "ao", enumerateDevices, 0),
    SD_BUS_VTABLE_END};

}  // namespace

// Readings the DisplayDevice gives but that say nothing true about a battery.
TEST_F(UPowerOnFakeBus, AReadingThatIsNoBatteryLevelIsUnknown) {
    FakeBattery battery;
    bus.call([&](sd_bus* b) {
        ASSERT_GE(sd_bus_add_object_vtable(b, nullptr, kBatteryPath, kInterface, kBatteryVtable, &battery), 0);
        ASSERT_GE(sd_bus_add_object_vtable(b, nullptr, "/org/freedesktop/UPower", "org.freedesktop.UPower",
                                           kDaemonVtable, nullptr),
                  0);
    });
    const struct {
        const char* what;
        double percentage;
        uint32_t state;
        int batteryPresent;
        BatteryReading expected;
    } cases[] = {
        {"a percentage that is not a number", std::nan(""), 1, 1, {-1.0f, BatteryState::Charging}},
        {"an infinite percentage", HUGE_VAL, 2, 1, {-1.0f, BatteryState::Unplugged}},
        {"0 % charging with every battery absent", 0.0, 1, 0, {-1.0f, BatteryState::Unknown}},
        {"0 % charging with the battery present", 0.0, 1, 1, {0.0f, BatteryState::Charging}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bus.call([&](sd_bus*) {
            fake.percentage = c.percentage;
            fake.state = c.state;
            battery.present = c.batteryPresent;
        });
        UPowerBatterySource source;
        source.start(loop, [](BatteryReading) {});
        EXPECT_EQ(source.current(), c.expected);
        source.stop();
    }
}

// What UPower knows of the battery's condition: the DisplayDevice's
// energies and rate, the design capacity and cycles of the battery behind
// it; nothing while it does not know the capacity.
TEST_F(UPowerOnFakeBus, ReadOnceMeasuresTheBatteryWhileUPowerKnowsItsCapacity) {
    FakeBattery battery;
    battery.present = 1;
    battery.energyFullDesign = 60;
    battery.chargeCycles = 312;
    bus.call([&](sd_bus* b) {
        ASSERT_GE(sd_bus_add_object_vtable(b, nullptr, kBatteryPath, kInterface, kBatteryVtable, &battery), 0);
        ASSERT_GE(sd_bus_add_object_vtable(b, nullptr, "/org/freedesktop/UPower", "org.freedesktop.UPower",
                                           kDaemonVtable, nullptr),
                  0);
    });
    std::string failure;
    std::optional<BatterySample> sample = UPowerBatterySource::readOnce(&failure);
    ASSERT_TRUE(sample) << failure;
    EXPECT_FALSE(sample->measurement.hasCapacity()) << "no EnergyFull yet";

    bus.call([this](sd_bus*) {
        fake.percentage = 60.5;
        fake.energy = 30.25;
        fake.energyFull = 50;
        fake.energyRate = 9.5;
        fake.timeToEmpty = 11400;
    });
    sample = UPowerBatterySource::readOnce(&failure);
    ASSERT_TRUE(sample) << failure;
    const BatteryMeasurement& m = sample->measurement;
    EXPECT_EQ(m.energyFullWh, 50);
    EXPECT_EQ(m.energyNowWh, 30.25);
    EXPECT_EQ(m.rateW, 9.5);
    EXPECT_EQ(m.energyFullDesignWh, 60);
    EXPECT_EQ(m.cycleCount, 312);
    EXPECT_EQ(m.levelPercent, 60.5);
    EXPECT_EQ(m.ownTime.toEmptySeconds, 11400);
}
