#include "platform/foundation/QuitSignals.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <thread>

using namespace zvp;

// The loop sleeps with nothing due, as an idle window does; the signal,
// taken on the loop's thread or another, ends run(). After, the handlers
// from before are back.
TEST(QuitSignals, SigtermAndSigintEndARunLoopThatWaitsWithoutLimit) {
    alarm(60);  // a loop that is never woken must not hang the tests
    // As a foreground program starts; a background one is started with SIGINT ignored.
    const sighandler_t interruptBefore = signal(SIGINT, SIG_DFL);
    for (const int signal : {SIGTERM, SIGINT}) {
        for (const bool fromAnotherThread : {false, true}) {
            SCOPED_TRACE(std::to_string(signal) + (fromAnotherThread ? " from another thread" : ""));
            RealClock clock;
            RunLoop loop(clock);
            QuitSignals quitSignals(loop);
            std::thread sender;
            loop.post([&] {
                if (fromAnotherThread)
                    sender = std::thread([signal] { pthread_kill(pthread_self(), signal); });
                else
                    raise(signal);
            });
            loop.run();
            EXPECT_TRUE(loop.quitRequested());
            if (sender.joinable()) sender.join();
        }
    }
    alarm(0);
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    signal(SIGINT, interruptBefore);
}

TEST(QuitSignals, ASignalStartedIgnoredStaysIgnored) {
    const sighandler_t interruptBefore = signal(SIGINT, SIG_IGN);
    RealClock clock;
    RunLoop loop(clock);
    {
        QuitSignals quitSignals(loop);
        raise(SIGINT);
        loop.runPending();
    }
    EXPECT_FALSE(loop.quitRequested());
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    signal(SIGINT, interruptBefore);
}
