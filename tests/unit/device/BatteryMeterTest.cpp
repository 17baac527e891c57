// The meter's rules for a battery that reports its capacity: which rates
// count, when readings are not trusted, how rates are smoothed, and the
// standby draw measured over a suspend.
#include "platform/device/BatteryMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zvp;

namespace {

struct Meter : ::testing::Test {
    BatteryMeter meter;
    double monotonic = 1000;
    double wall = 1'700'000'000;

    static BatterySample sample(BatteryState state, std::optional<double> watts, double energyWh) {
        BatterySample s;
        s.reading = {float(energyWh / 50), state};
        s.measurement.energyFullWh = 50;
        s.measurement.energyNowWh = energyWh;
        s.measurement.rateW = watts;
        return s;
    }
    // A reading `seconds` after the last, the machine awake all along.
    void read(double seconds, BatteryState state, std::optional<double> watts, double energyWh = 30) {
        monotonic += seconds;
        wall += seconds;
        meter.take(sample(state, watts, energyWh), monotonic, wall);
    }
    // The machine sleeps for `slept` seconds, then reads at once.
    void resumeAndRead(double slept, BatteryState state, double energyWh) {
        wall += slept;
        meter.take(sample(state, 10, energyWh), monotonic, wall);
    }
};

constexpr auto kUnplugged = BatteryState::Unplugged;
constexpr auto kCharging = BatteryState::Charging;

}  // namespace

TEST_F(Meter, OnlyRatesFromATenthOfAWattToThreeHundredWattsCount) {
    const struct {
        std::optional<double> watts;
        std::optional<double> counted;
    } cases[] = {
        {0.1, 0.1},
        {300, 300},
        {0.09, std::nullopt},
        {300.5, std::nullopt},
        {-5, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.watts ? *c.watts : -1);
        meter.reset();
        read(10, kUnplugged, c.watts);
        EXPECT_EQ(meter.drawWatts(), c.counted);
        EXPECT_EQ(meter.chargeWatts(), std::nullopt);
    }
}

TEST_F(Meter, ReadingsInTheTenSecondsAfterAPlugAnUnplugOrAResumeAreNotTrusted) {
    read(10, kUnplugged, 10);
    EXPECT_TRUE(meter.isTrusted());
    EXPECT_EQ(meter.drawWatts(), 10);

    read(10, kCharging, 45);  // plugged in
    EXPECT_FALSE(meter.isTrusted());
    read(9.9, kCharging, 45);
    EXPECT_EQ(meter.chargeWatts(), std::nullopt);
    EXPECT_EQ(meter.drawWatts(), 10);  // the draw before the plug stays
    read(0.1, kCharging, 40);
    EXPECT_TRUE(meter.isTrusted());
    EXPECT_EQ(meter.chargeWatts(), 40);

    read(30, kUnplugged, 60);  // unplugged
    read(5, kUnplugged, 60);
    EXPECT_EQ(meter.drawWatts(), 10);
    EXPECT_EQ(meter.chargeWatts(), 40);

    read(10, kUnplugged, 12);
    resumeAndRead(3600, kUnplugged, 29.5);
    EXPECT_FALSE(meter.isTrusted());
    // A wall clock set a few seconds on by NTP is no resume.
    read(10, kUnplugged, 12);
    wall += 30;
    read(10, kUnplugged, 12);
    EXPECT_TRUE(meter.isTrusted());
}

TEST_F(Meter, OneSpikeLeavesTheSmoothedRateAndALastingChangeWins) {
    read(10, kUnplugged, 10);
    read(10, kUnplugged, 60);  // a spike among the first readings
    EXPECT_EQ(meter.drawWatts(), 10);
    for (int i = 0; i < 30; ++i) read(10, kUnplugged, 10);
    read(10, kUnplugged, 60);
    read(10, kUnplugged, 2);
    EXPECT_EQ(meter.drawWatts(), 10);
    for (int i = 0; i < 13; ++i) read(10, kUnplugged, 20);  // two minutes
    EXPECT_EQ(meter.drawWatts(), 10);
    for (int i = 0; i < 3; ++i) read(10, kUnplugged, 20);
    EXPECT_EQ(meter.drawWatts(), 20);
    // After a long pause the old rates say nothing.
    read(3600, kUnplugged, 5);
    EXPECT_EQ(meter.drawWatts(), 5);
}

TEST_F(Meter, StandbyIsTheEnergyLostOverASuspendSeenUnplugged) {
    const struct {
        const char* what;
        double slept;
        BatteryState after;
        double energyAfter;
        std::optional<double> standby;
    } cases[] = {
        {"an hour asleep, half a watt-hour lost", 3600, kUnplugged, 39.5, 0.5},
        {"plugged in meanwhile", 3600, kCharging, 45, std::nullopt},
        {"no energy lost", 7200, kUnplugged, 40, std::nullopt},
        {"five minutes: within the gauge's steps", 300, kUnplugged, 39.99, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        meter.reset();
        read(10, kUnplugged, std::nullopt, 40);
        EXPECT_EQ(meter.standbyWatts(), std::nullopt);
        resumeAndRead(c.slept, c.after, c.energyAfter);
        EXPECT_EQ(meter.standbyWatts(), c.standby);
    }
}

TEST_F(Meter, ABatteryThatStopsReportingItsCapacityTakesItsRatesAlong) {
    read(10, kUnplugged, 10, 40);
    resumeAndRead(3600, kUnplugged, 39);
    ASSERT_TRUE(meter.drawWatts() && meter.standbyWatts());
    monotonic += 10;
    meter.take({{0.5f, kUnplugged}, {}, {}}, monotonic, wall);
    EXPECT_FALSE(meter.latest().hasCapacity());
    EXPECT_EQ(meter.drawWatts(), std::nullopt);
    EXPECT_EQ(meter.standbyWatts(), std::nullopt);
}
