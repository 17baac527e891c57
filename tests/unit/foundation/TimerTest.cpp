/*
 * Pins down when timers on a run loop fire, how often and in what order, with time moved by hand.
 * A test schedules timers on the fixture's loop, then calls advanceBy, which runs the handlers
 * that fall due within that span. Handlers record the clock reading, a letter or the firing count
 * in locals captured by reference, and the test compares those records afterwards.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zvp;

namespace {

struct VirtualLoop : ::testing::Test {
    // Must stay declared before loop: members are initialised in declaration order, and loop is
    // built from this clock.
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
};

}  // namespace

TEST_F(VirtualLoop, RepeatingTimerFiresOncePerIntervalInTheAdvancedSpan) {
    std::vector<double> firedAt;
    auto timer = Timer::scheduled(loop, 1.0, TimerRepeat::Repeating,
                                  [&](Timer&) { firedAt.push_back(clock.monotonicSeconds()); });
    // Firings fall due at 1, 2 and 3 seconds; the fourth, at 4, lies outside the span.
    loop.advanceBy(3.5);
    ASSERT_EQ(firedAt.size(), 3u);
    EXPECT_DOUBLE_EQ(firedAt[1] - firedAt[0], 1.0);
    EXPECT_DOUBLE_EQ(firedAt[2] - firedAt[1], 1.0);
    timer->invalidate();
    loop.advanceBy(10);
    EXPECT_EQ(firedAt.size(), 3u);
}

TEST_F(VirtualLoop, TimersFireInTimeOrderAcrossTimers) {
    std::string order;
    auto slow = Timer::scheduled(loop, 0.75, TimerRepeat::Repeating, [&](Timer&) { order += 'S'; });
    auto fast = Timer::scheduled(loop, 0.5, TimerRepeat::Repeating, [&](Timer&) { order += 'f'; });
    auto once = Timer::scheduled(loop, 1.2, TimerRepeat::Once, [&](Timer&) { order += '1'; });
    loop.advanceBy(1.6);
    // f 0.5, S 0.75, f 1.0, 1 1.2, S 1.5, f 1.5 (the older timer first on a tie)
    EXPECT_EQ(order, "fSf1Sf");
    // A one-shot timer becomes invalid by firing, with no call to invalidate.
    EXPECT_FALSE(once->isValid());
}

TEST_F(VirtualLoop, HandlerMayInvalidateItselfAndScheduleOthers) {
    int fired = 0;
    // Declared outside the handler so that the new timer's pointer outlives the call that creates
    // it.
    std::shared_ptr<Timer> chained;
    auto timer = Timer::scheduled(loop, 1.0, TimerRepeat::Repeating, [&](Timer& t) {
        ++fired;
        t.invalidate();
        chained = Timer::scheduled(loop, 0.5, TimerRepeat::Once, [&](Timer&) { fired += 10; });
    });
    // The first firing at 1.0 adds 1 and the chained one at 1.5 adds 10; a repeat at 2.0 would
    // make 12.
    loop.advanceBy(2.0);
    EXPECT_EQ(fired, 11);
}

TEST_F(VirtualLoop, PostedTasksRunBeforeTheClockMovesOn) {
    std::vector<std::string> log;
    auto timer = Timer::scheduled(loop, 1.0, TimerRepeat::Once, [&](Timer&) {
        log.push_back("timer");
        loop.post([&] { log.push_back("posted by timer"); });
    });
    auto later = Timer::scheduled(loop, 1.5, TimerRepeat::Once, [&](Timer&) { log.push_back("later"); });
    // The task posted at 1.0 has to run before the clock reaches 1.5, though one call covers both.
    loop.advanceBy(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "posted by timer", "later"}));
}

TEST_F(VirtualLoop, ATimerSleepsThroughFiringsItsOwnerHasNoWorkForAndCountsThem) {
    // Work on every fifth firing; the loop's deadline is the next of those.
    std::vector<uint64_t> ran;
    std::vector<double> ranAt;
    auto timer = Timer::scheduled(loop, 1.0, TimerRepeat::Repeating, [&](Timer& t) {
        ran.push_back(t.firingCount());
        ranAt.push_back(clock.monotonicSeconds());
    });
    const double start = clock.monotonicSeconds();
    // Returns an absolute firing number, not a distance: count 0 gives 5, and integer division
    // turns count 5 into 10.
    timer->setNextFiringWithWork([&] { return (timer->firingCount() / 5 + 1) * 5; });
    ASSERT_TRUE(loop.nextDeadline());
    EXPECT_DOUBLE_EQ(*loop.nextDeadline(), start + 5);
    // A plain timer beside it keeps the phase both share.
    std::vector<double> plainAt;
    auto plain = Timer::scheduled(loop, 1.0, TimerRepeat::Repeating,
                                  [&](Timer&) { plainAt.push_back(clock.monotonicSeconds()); });
    loop.advanceBy(16);
    EXPECT_EQ(ran, (std::vector<uint64_t>{5, 10, 15}));
    ASSERT_EQ(plainAt.size(), 16u);
    // Index 4 is the fifth plain firing. The comparison is exact, so sleeping may not shift the
    // phase at all.
    EXPECT_EQ(ranAt, (std::vector<double>{plainAt[4], plainAt[9], plainAt[14]}));
    // Firings without work count too: 16, though the handler ran three times.
    EXPECT_EQ(timer->firingCount(), 16u);
}

TEST_F(VirtualLoop, AFiringPassedOverStaysPassedOverWhenWorkComesAfterItsTime) {
    bool working = false;
    std::vector<uint64_t> ran;
    auto timer = Timer::scheduled(loop, 1.0, TimerRepeat::Repeating, [&](Timer& t) { ran.push_back(t.firingCount()); });
    // Without work the answer stays 100 firings ahead; 0 is a number already reached, so the next
    // firing runs.
    timer->setNextFiringWithWork([&]() -> uint64_t { return working ? 0 : timer->firingCount() + 100; });
    loop.advanceBy(3.5);
    EXPECT_TRUE(ran.empty());
    // Work from now on: firings 1 to 3 came without it and never run; the
    // fourth, at its time, does.
    working = true;
    // Stops at 3.9, just short of the fourth firing; the next step reaches 4.1.
    loop.advanceBy(0.4);
    EXPECT_TRUE(ran.empty());
    loop.advanceBy(0.2);
    EXPECT_EQ(ran, (std::vector<uint64_t>{4}));
}
