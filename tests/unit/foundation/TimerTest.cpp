/*
 * Drives timers and posted tasks on a virtual clock, so that seconds pass without waiting. A test
 * schedules its timers, moves time on with advanceBy(), and then checks what the handlers left in
 * its local variables. The order and the times of the firings are therefore exact and can be
 * compared with literals.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zvp;

namespace {

struct VirtualLoop : ::testing::Test {
    // Declared before the loop, which is built on it, and so destroyed after it.
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
};

}  // namespace

TEST_F(VirtualLoop, RepeatingTimerFiresOncePerIntervalInTheAdvancedSpan) {
    std::vector<double> firedAt;
    auto timer = Timer::scheduled(loop, 1.0, TimerRepeat::Repeating,
                                  [&](Timer&) { firedAt.push_back(clock.monotonicSeconds()); });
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
    // Made before the fast timer, which decides the tie at 1.5: S must precede f. 0.75 and 0.5 are
    // exact in binary, so both timers really meet there.
    auto slow = Timer::scheduled(loop, 0.75, TimerRepeat::Repeating, [&](Timer&) { order += 'S'; });
    auto fast = Timer::scheduled(loop, 0.5, TimerRepeat::Repeating, [&](Timer&) { order += 'f'; });
    auto once = Timer::scheduled(loop, 1.2, TimerRepeat::Once, [&](Timer&) { order += '1'; });
    loop.advanceBy(1.6);
    // f 0.5, S 0.75, f 1.0, 1 1.2, S 1.5, f 1.5 (the older timer first on a tie)
    EXPECT_EQ(order, "fSf1Sf");
    EXPECT_FALSE(once->isValid());
}

TEST_F(VirtualLoop, HandlerMayInvalidateItselfAndScheduleOthers) {
    int fired = 0;
    std::shared_ptr<Timer> chained;
    auto timer = Timer::scheduled(loop, 1.0, TimerRepeat::Repeating, [&](Timer& t) {
        ++fired;
        t.invalidate();
        chained = Timer::scheduled(loop, 0.5, TimerRepeat::Once, [&](Timer&) { fired += 10; });
    });
    loop.advanceBy(2.0);
    // 1 from the firing at 1.0 and 10 from the chained timer at 1.5. Had the repeating timer
    // survived its own invalidate(), its firing at 2.0 would add another 1.
    EXPECT_EQ(fired, 11);
}

TEST_F(VirtualLoop, PostedTasksRunBeforeTheClockMovesOn) {
    std::vector<std::string> log;
    auto timer = Timer::scheduled(loop, 1.0, TimerRepeat::Once, [&](Timer&) {
        log.push_back("timer");
        // One advanceBy covers both 1.0 and 1.5, so the task must run between the two timers, not
        // after the whole span.
        loop.post([&] { log.push_back("posted by timer"); });
    });
    auto later = Timer::scheduled(loop, 1.5, TimerRepeat::Once, [&](Timer&) { log.push_back("later"); });
    loop.advanceBy(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "posted by timer", "later"}));
}
