#include "platform/foundation/InstanceLock.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

using namespace zvp;

// The first process holds the lock and listens; a second finds it, learns
// which process holds it and asks it to come forward; the first hears it.
TEST(InstanceLock, ASecondStartFindsTheHolderAndAsksItToComeForward) {
    char pattern[] = "/tmp/zvp-lock-XXXXXX";
    const std::filesystem::path home = mkdtemp(pattern);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        alarm(30);  // a broken test must not leave it behind
        auto lock = InstanceLock::acquire(home);
        RealClock clock;
        RunLoop loop(clock);
        bool asked = false;
        lock->listen(loop, [&] {
            asked = true;
            loop.quit();
        });
        const char status = lock->status() == InstanceLock::Status::Acquired ? 'a' : 'x';
        (void)!write(ready[1], &status, 1);
        loop.run();
        _exit(asked ? 0 : 1);
    }
    char status = 0;
    ASSERT_EQ(read(ready[0], &status, 1), 1);
    ASSERT_EQ(status, 'a') << "the first process holds the lock";

    {
        auto second = InstanceLock::acquire(home);
        EXPECT_EQ(second->status(), InstanceLock::Status::HeldElsewhere);
        EXPECT_EQ(second->holder(), first);
        std::string why;
        EXPECT_TRUE(second->askHolderToComeForward(&why)) << why;
    }
    int exit = 0;
    waitpid(first, &exit, 0);
    EXPECT_TRUE(WIFEXITED(exit) && WEXITSTATUS(exit) == 0) << "the first process heard the request";

    // The lock ends with its process, however it ends.
    EXPECT_EQ(InstanceLock::acquire(home)->status(), InstanceLock::Status::Acquired);
    std::filesystem::remove_all(home);
}

TEST(InstanceLock, AHomeWhereNoLockCanBeMadeIsNoObstacle) {
    auto lock = InstanceLock::acquire("/nonexistent/home");
    EXPECT_EQ(lock->status(), InstanceLock::Status::Unavailable);
    EXPECT_NE(lock->problem().find("/nonexistent/home/instance.lock"), std::string::npos) << lock->problem();
}
