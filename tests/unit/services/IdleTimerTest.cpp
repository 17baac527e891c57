#include "platform/foundation/Log.h"
#include "platform/services/IdleTimer.h"

#include <gtest/gtest.h>

using namespace zvp;

TEST(IdleTimer, TracesEachChangeAndNothingElse) {
    IdleTimer idle;
    trace::setEnabled(true);
    ::testing::internal::CaptureStdout();
    idle.setIdleTimerDisabled(false);  // as at start: no change
    idle.setIdleTimerDisabled(true);
    idle.setIdleTimerDisabled(true);  // every refresh of a charge asks again
    idle.setIdleTimerDisabled(false);
    trace::setEnabled(false);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "trace idle-timer disabled\ntrace idle-timer enabled\n");
    EXPECT_FALSE(idle.isIdleTimerDisabled());
}
