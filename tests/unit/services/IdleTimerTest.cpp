#include "FakeScreenSaver.h"
#include "ServicesTestSupport.h"
#include "unit/ProcessState.h"

#include "platform/foundation/Log.h"
#include "platform/services/IdleTimer.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zvp;
using namespace zvp::testing;

namespace {

using Calls = std::vector<std::string>;

const std::string kInhibit = "Inhibit Zelvora Pro: A charge is being watched";

bool callsBecome(FakeScreenSaver& screensaver, const Calls& expected) {
    return waitFor([&] { return screensaver.calls() == expected; });
}

}  // namespace

TEST(IdleTimer, TracesEachChangeAndNothingElse) {
    IdleTimer idle(IdleTimer::Mode::TraceOnly);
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

TEST(IdleTimer, TheScreensaverIsInhibitedWhileDisabledAndGivenTheCookieBack) {
    FakeScreenSaver screensaver(FakeScreenSaver::Answer::AtOnce);
    if (!screensaver.ok()) GTEST_SKIP() << "no dbus-daemon to stand in for the session bus";
    {
        IdleTimer headless(IdleTimer::Mode::TraceOnly);
        headless.setIdleTimerDisabled(true);
        headless.setIdleTimerDisabled(false);
    }
    const int before = threadCount();
    // At quit the answer to an Inhibit under way is awaited a quarter of a
    // second; a busy machine may take longer to carry it, so the test waits
    // longer (the end comes as soon as the screensaver has answered).
    std::optional<IdleTimer> idle(std::in_place, IdleTimer::Mode::Bus, 60.0);
    idle->setIdleTimerDisabled(true);
    EXPECT_TRUE(callsBecome(screensaver, {kInhibit})) << "a headless run asks no bus";
    idle->setIdleTimerDisabled(false);
    EXPECT_TRUE(callsBecome(screensaver, {kInhibit, "UnInhibit 7"}));
    // A change of mind while the Inhibit is on its way: its cookie goes back
    // once it comes.
    idle->setIdleTimerDisabled(true);
    idle->setIdleTimerDisabled(false);
    EXPECT_TRUE(callsBecome(screensaver, {kInhibit, "UnInhibit 7", kInhibit, "UnInhibit 8"}));
    EXPECT_TRUE(waitFor([&] { return threadCount() == before; })) << "a thread stayed with nothing held";

    // Quitting with the display kept awake gives the inhibit back.
    idle->setIdleTimerDisabled(true);
    EXPECT_TRUE(callsBecome(screensaver, {kInhibit, "UnInhibit 7", kInhibit, "UnInhibit 8", kInhibit}));
    idle.reset();
    EXPECT_TRUE(
        callsBecome(screensaver, {kInhibit, "UnInhibit 7", kInhibit, "UnInhibit 8", kInhibit, "UnInhibit 9"}));
}

TEST(IdleTimer, AScreensaverThatDoesNotAnswerHoldsNothingUp) {
    FakeScreenSaver screensaver(FakeScreenSaver::Answer::WhenReleased);
    if (!screensaver.ok()) GTEST_SKIP() << "no dbus-daemon to stand in for the session bus";
    IdleTimer idle(IdleTimer::Mode::Bus);
    // Each change returns while the screensaver sits on the first Inhibit (a
    // blocking call would wait here for an answer that never comes), and
    // plugging in and out a thousand times asks nothing more of it meanwhile.
    idle.setIdleTimerDisabled(true);
    ASSERT_TRUE(callsBecome(screensaver, {kInhibit}));
    for (int i = 0; i < 1000; ++i) idle.setIdleTimerDisabled(i % 2 == 0);
    EXPECT_FALSE(idle.isIdleTimerDisabled());
    EXPECT_EQ(screensaver.calls(), Calls{kInhibit});
    // Quitting does not wait for the answer either: this test ends.
}
