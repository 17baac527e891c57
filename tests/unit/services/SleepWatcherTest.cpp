// The machine about to sleep, as logind says it: a fake logind on a private
// system bus hands out delay locks (the read end of a pipe tells when one is
// let go) and sends PrepareForSleep.
#include "unit/TraceCapture.h"
#include "unit/device/FakeSystemBus.h"

#include "platform/foundation/RunLoop.h"
#include "platform/services/SleepWatcher.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

using namespace zvp;
using zvp::testing::FakeSystemBus;
using zvp::testing::runLoopUntil;
using zvp::testing::tracedLines;

namespace {

constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";

// logind's manager as far as the watcher uses it. Its calls run on the bus's
// service thread.
struct FakeLogind {
    std::mutex mutex;
    std::vector<int> lockEnds;        // our end of each lock handed out
    std::vector<std::string> modes;   // the mode each lock was asked for
    std::atomic<int> locks{0};

    ~FakeLogind() {
        for (int fd : lockEnds) ::close(fd);
    }
    int lockEnd(size_t k) {
        std::lock_guard lock(mutex);
        return lockEnds.at(k);
    }

    static int inhibit(sd_bus_message* m, void* data, sd_bus_error*) {
        auto* fake = static_cast<FakeLogind*>(data);
        const char *what = nullptr, *who = nullptr, *why = nullptr, *mode = nullptr;
        if (int r = sd_bus_message_read(m, "ssss", &what, &who, &why, &mode); r < 0) return r;
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) < 0) return -errno;
        {
            std::lock_guard lock(fake->mutex);
            fake->lockEnds.push_back(ends[0]);
            fake->modes.push_back(std::string(what) + " " + mode);
        }
        const int r = sd_bus_reply_method_return(m, "h", ends[1]);
        ::close(ends[1]);  // the reply took a copy
        ++fake->locks;
        return r;
    }
};

const sd_bus_vtable kManagerVtable[] = {SD_BUS_VTABLE_START(0),
                                        SD_BUS_METHOD("Inhibit", "ssss", "h", FakeLogind::inhibit, 0),
                                        SD_BUS_SIGNAL("PrepareForSleep", "b", 0), SD_BUS_VTABLE_END};

// Whether the other end of a lock has been let go (waits for it at most a while).
bool letGo(int end, int waitMs) {
    pollfd fd{end, POLLIN, 0};
    return ::poll(&fd, 1, waitMs) == 1 && (fd.revents & POLLHUP);
}

}  // namespace

TEST(SleepWatcherTest, HoldsADelayLockAndLetsItGoOnceTheWorkBeforeTheSleepHasRun) {
    FakeSystemBus bus;
    ASSERT_TRUE(bus.ok()) << "no dbus-daemon to stand in for the system bus";
    FakeLogind logind;
    bus.call([&](sd_bus* b) {
        sd_bus_add_object_vtable(b, nullptr, kPath, kManager, kManagerVtable, &logind);
        sd_bus_request_name(b, "org.freedesktop.login1", 0);
    });
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop(clock);
    SleepWatcher watcher(loop);
    int ran = 0;
    bool heldWhileWorking = false;
    watcher.setHandler([&] {
        ++ran;
        heldWhileWorking = !letGo(logind.lockEnd(0), 0);
    });
    watcher.start();
    runLoopUntil(loop, [&] { return logind.locks == 1; });
    ASSERT_EQ(logind.locks, 1);
    EXPECT_EQ(logind.modes.at(0), "sleep delay");

    const std::vector<std::string> traced = tracedLines([&] {
        bus.call([](sd_bus* b) { sd_bus_emit_signal(b, kPath, kManager, "PrepareForSleep", "b", 1); });
        runLoopUntil(loop, [&] { return ran == 1; });
    });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(traced, std::vector<std::string>{"sleep prepare"});
    EXPECT_TRUE(heldWhileWorking) << "logind was let go before the work ran";
    EXPECT_TRUE(letGo(logind.lockEnd(0), 10'000)) << "the lock was kept after the work";

    // Awake again: a new lock for the next sleep.
    bus.call([](sd_bus* b) { sd_bus_emit_signal(b, kPath, kManager, "PrepareForSleep", "b", 0); });
    runLoopUntil(loop, [&] { return logind.locks == 2; });
    EXPECT_EQ(logind.locks, 2);
    EXPECT_EQ(ran, 1);
}
