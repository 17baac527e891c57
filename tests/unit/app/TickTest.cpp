// The one-second tick sleeps through the ticks that only count: the loop
// wakes for the ones with work, and every rule that hangs on a tick's number
// still falls on that tick.
#include "ControllerFixture.h"

#include "platform/foundation/Timer.h"

#include <vector>

using namespace zvp;
using zvp::testing::ControllerFixture;

TEST_F(ControllerFixture, OnTheMainScreenTheLoopWakesOnlyForTicksWithWork) {
    auto& c = launchAndSettle();
    dismissAlerts();
    // The tick that ends the first minute, the due check of every 61st, and
    // the history's sample every two minutes (the first on the first tick).
    std::vector<int> ticksRun;
    const int wakeUps = wakeUpsWithin(200, [&] { ticksRun.push_back(c.secondsSinceAppLaunch); });
    EXPECT_EQ(ticksRun, (std::vector<int>{1, 60, 61, 121, 122, 183}));
    EXPECT_EQ(wakeUps, 6);
}

TEST_F(ControllerFixture, WorkThatComesWhileTheTickSleepsStartsOnTheNextWholeTick) {
    auto& c = launchAndSettle(phone(), {0.5f, BatteryState::Unplugged});
    dismissAlerts();
    ticks(20);
    // Plugged in half way between two ticks: the charging update runs on the
    // next one, which has counted the twenty slept through.
    setBattery(0.5f, BatteryState::Charging);
    ASSERT_TRUE(c.deviceIsCharging);
    const uint64_t before = c.oneSecondTimer->firingCount();
    wait(0.4);
    EXPECT_EQ(c.secondsInThisOnePercentCharging, 0);
    wait(0.2);
    EXPECT_EQ(c.secondsInThisOnePercentCharging, 1);
    EXPECT_EQ(c.oneSecondTimer->firingCount(), before + 1);
    EXPECT_EQ(uint64_t(c.secondsSinceAppLaunch), c.oneSecondTimer->firingCount());
    // A tracked charge has work on every tick; unplugged, the tick sleeps
    // again until the first minute ends.
    ticks(10);
    EXPECT_EQ(uint64_t(c.secondsSinceAppLaunch), before + 11);
    setBattery(0.5f, BatteryState::Unplugged);
    wait(3);  // the battery grows to its level
    ASSERT_LT(c.secondsSinceAppLaunch + 20, 60);
    EXPECT_EQ(c.nextTickWithWork(), 60u);
    EXPECT_EQ(wakeUpsWithin(20), 0);
}
