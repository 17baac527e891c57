/*
 * Forks real processes to hold the lock on a home folder's instance.lock, because the answers
 * under test depend on which process is the holder. Each child reports through a pipe once it has
 * the lock, and the parent blocks on that pipe before trying the lock itself, so the order is
 * fixed without sleeping. The parent then checks the status, the holder's process id and whether
 * the holder can be asked to come forward. Two cases need no child: a missing home and a symbolic
 * link in the lock's place, which both give Unavailable and a problem text.
 */
#include "platform/foundation/InstanceLock.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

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
        // Sent only after listen(), so the parent's request cannot arrive before there is a
        // listener. An 'x' makes the parent's check fail at once.
        const char status = lock->status() == InstanceLock::Status::Acquired ? 'a' : 'x';
        (void)!write(ready[1], &status, 1);
        loop.run();
        // _exit ends the forked copy without running the test program's exit handlers or the
        // remaining tests. The code tells the parent whether the callback ran.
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
    // Besides fetching the exit code, this makes sure the child is gone before the lock is tried
    // again below.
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

// A link in the lock's place is not followed: a dangling one would make the
// file wherever it points, outside the home.
TEST(InstanceLock, ALinkInPlaceOfTheLockIsNoLockAndIsNotFollowed) {
    char pattern[] = "/tmp/zvp-lock-XXXXXX";
    const std::filesystem::path home = mkdtemp(pattern);
    const std::filesystem::path outside = home / "outside";
    std::filesystem::create_directory(outside);
    std::ofstream(outside / "file") << "kept";
    // The first target does not exist and the second does, so both a dangling link and a link to a
    // real file must be refused.
    for (const std::filesystem::path& target : {outside / "made-through-the-link", outside / "file"}) {
        SCOPED_TRACE(target);
        std::filesystem::create_symlink(target, home / "instance.lock");
        auto lock = InstanceLock::acquire(home);
        EXPECT_EQ(lock->status(), InstanceLock::Status::Unavailable);
        EXPECT_NE(lock->problem().find("instance.lock is a symbolic link"), std::string::npos) << lock->problem();
        // Removes the link and not its target, which frees the name for the next round's
        // create_symlink.
        std::filesystem::remove(home / "instance.lock");
    }
    EXPECT_FALSE(std::filesystem::exists(outside / "made-through-the-link"));
    std::filesystem::remove_all(home);
}

// Another program holding the lock is named, and never sent the signal
// that would end it.
TEST(InstanceLock, AnotherProgramHoldingTheLockIsNamedAndLeftAlone) {
    char pattern[] = "/tmp/zvp-lock-XXXXXX";
    const std::filesystem::path home = mkdtemp(pattern);
    const std::string file = (home / "instance.lock").string();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The pipe becomes the child's standard output, so the script's print reaches the parent.
        dup2(ready[1], 1);
        execlp("python3", "python3", "-c",
               "import fcntl, sys, time\n"
               "f = open(sys.argv[1], 'a+'); fcntl.lockf(f, fcntl.LOCK_EX); print('held', flush=True); time.sleep(60)",
               file.c_str(), nullptr);
        _exit(127);
    }
    // With the parent's write end closed, a child that dies before printing gives end of file here
    // instead of a read that blocks for ever.
    close(ready[1]);
    char held[5] = {};
    ASSERT_EQ(read(ready[0], held, 4), 4) << "python3 is needed to hold the lock";

    auto lock = InstanceLock::acquire(home);
    EXPECT_EQ(lock->status(), InstanceLock::Status::HeldElsewhere);
    EXPECT_EQ(lock->holder(), holder);
    EXPECT_NE(lock->holderName().find("process " + std::to_string(holder) + " (python"), std::string::npos)
        << lock->holderName();
    std::string why;
    EXPECT_FALSE(lock->holderRunsThisProgram(&why));
    EXPECT_NE(why.find("another program file"), std::string::npos) << why;
    EXPECT_FALSE(lock->askHolderToComeForward(&why));
    // With WNOHANG, 0 means the child is still running; had the request ended it, its process id
    // would come back.
    EXPECT_EQ(waitpid(holder, nullptr, WNOHANG), 0) << "the holder was not ended";

    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    std::filesystem::remove_all(home);
}
