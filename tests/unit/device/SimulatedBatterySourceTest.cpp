/*
 * Runs the simulated battery on a virtual clock and records each reading it reports with the
 * seconds since its start. The tests then compare the whole record, so a report that is missing,
 * extra or late fails as surely as a wrong level. Advancing far past the last expected step shows
 * that nothing follows, and an empty nextDeadline() that no timer is left on the loop.
 */
#include "platform/device/SimulatedBatterySource.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zvp;

namespace {

struct Seen {
    double at;  // seconds since start
    BatteryReading reading;
    // The time is compared exactly, with no tolerance, so a step must fire on its very second.
    bool operator==(const Seen&) const = default;
};

// Found by GoogleTest through the argument's namespace, so it has to stay beside Seen; it makes a
// failed comparison readable.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{" << s.at << "s " << s.reading.level << "/" << batteryStateNumber(s.reading.state) << "}";
}

struct Simulator : ::testing::Test {
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
    double startedAt = 0;
    std::vector<Seen> seen;

    // Starting reports nothing by itself, so `seen` begins with the first change; the initial
    // reading is to be had from current(). The start time is noted just before, so that a step of
    // 90 seconds is recorded as 90.
    std::unique_ptr<SimulatedBatterySource> start(float level, bool plugged, double speed = 1.0) {
        BatteryOptions options;
        options.simLevel = level;
        options.simPlugged = plugged;
        options.simSpeed = speed;
        auto sim = std::make_unique<SimulatedBatterySource>(options);
        startedAt = clock.monotonicSeconds();
        sim->start(loop, [this](BatteryReading r) {
            seen.push_back({clock.monotonicSeconds() - startedAt, r});
        });
        return sim;
    }
};

}  // namespace

TEST_F(Simulator, UnpluggedDrainsOnePercentPer90SecondsDownToEmpty) {
    auto sim = start(0.02f, false);
    EXPECT_EQ(sim->current(), (BatteryReading{0.02f, BatteryState::Unplugged}));
    // Two steps of 90 seconds empty the battery at 180; the remaining 820 must stay silent.
    loop.advanceBy(1000);
    EXPECT_EQ(seen,
              (std::vector<Seen>{{90, {0.01f, BatteryState::Unplugged}}, {180, {0.0f, BatteryState::Unplugged}}}));
    EXPECT_FALSE(loop.nextDeadline()) << "an empty battery leaves no timer behind";
}

TEST_F(Simulator, PluggedChargesTo100ThenReportsFull120SecondsLater) {
    auto sim = start(0.98f, true);
    EXPECT_EQ(sim->current().state, BatteryState::Charging);
    loop.advanceBy(10'000);
    // A percent takes 60 seconds to charge. Reaching 100% is still Charging, and Full follows 120
    // seconds later: 60, 120, then 240.
    EXPECT_EQ(seen, (std::vector<Seen>{{60, {0.99f, BatteryState::Charging}},
                                       {120, {1.0f, BatteryState::Charging}},
                                       {240, {1.0f, BatteryState::Full}}}));
    EXPECT_FALSE(loop.nextDeadline());
}

TEST_F(Simulator, SpeedDividesEveryInterval) {
    auto sim = start(0.99f, true, 10.0);
    loop.advanceBy(100);
    // At ten times the speed a charge step takes 6 seconds and the wait for Full 12, hence 18.
    EXPECT_EQ(seen, (std::vector<Seen>{{6, {1.0f, BatteryState::Charging}}, {18, {1.0f, BatteryState::Full}}}));
}

TEST_F(Simulator, TogglingReportsAtOnceAndRestartsTheStep) {
    auto sim = start(0.5f, false);
    // Half of a drain step, which plugging in throws away: the level is still 0.5 at 45, and the
    // next change comes a full 60 seconds later.
    loop.advanceBy(45);
    sim->togglePlugged();
    EXPECT_TRUE(sim->isPlugged());
    loop.advanceBy(60);
    sim->togglePlugged();
    loop.advanceBy(90);
    EXPECT_EQ(seen, (std::vector<Seen>{
                        {45, {0.5f, BatteryState::Charging}},     // plugged in
                        {105, {0.51f, BatteryState::Charging}},   // a whole charge step after plugging
                        {105, {0.51f, BatteryState::Unplugged}},   // unplugged
                        {195, {0.5f, BatteryState::Unplugged}},    // a whole drain step after unplugging
                    }));
}

TEST_F(Simulator, UnpluggingWhenFullDrainsAgain) {
    auto sim = start(1.0f, true);
    loop.advanceBy(120);
    ASSERT_EQ(sim->current(), (BatteryReading{1.0f, BatteryState::Full}));
    // Clears the record but not the start time, so the times below still count from the start:
    // 120, then 120 + 90 = 210.
    seen.clear();
    sim->togglePlugged();
    loop.advanceBy(90);
    EXPECT_EQ(seen,
              (std::vector<Seen>{{120, {1.0f, BatteryState::Unplugged}}, {210, {0.99f, BatteryState::Unplugged}}}));
}

TEST_F(Simulator, StopEndsTheSteps) {
    auto sim = start(0.5f, false);
    sim->stop();
    loop.advanceBy(1000);
    EXPECT_TRUE(seen.empty());
    // Shows that the timer itself is gone, not just that its reports are ignored.
    EXPECT_FALSE(loop.nextDeadline());
}
