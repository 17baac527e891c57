/*
 * Runs a thread that listens on the system bus for logind's sleep signal and holds a delay lock
 * until the work before a suspend is done. start() makes a Watch and its thread; Watch::run()
 * alternates between handling bus messages, taking the lock when one is wanted, and sleeping in
 * poll(). On the signal, the lock moves into a task posted to the loop, which calls
 * prepareForSleep() there. The destructor raises stopping, writes the eventfd and joins, so the
 * Watch outlives its thread.
 */
#include "platform/services/SleepWatcher.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/LoopLink.h"

#include <systemd/sd-bus.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace zvp {

namespace {

constexpr const char* kLogin = "org.freedesktop.login1";
constexpr const char* kLoginPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
// Caps how long a blocking call such as Inhibit can hold the thread, and with it a destructor
// waiting in join().
constexpr uint64_t kCallTimeoutUsec = 1'000'000;

// Prefers the bus error's own name and message; without one, the negative errno that sd-bus
// returned is turned round for strerror().
std::string errorText(int negativeErrno, const sd_bus_error* error = nullptr) {
    if (error && sd_bus_error_is_set(error))
        return std::string(error->name) + (error->message ? std::string(": ") + error->message : "");
    return std::strerror(-negativeErrno);
}

// The clock sd_bus_get_timeout() counts in, so the two can be subtracted. 2 s and 500,000 ns give
// 2,000,500.
uint64_t monotonicUsec() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1'000'000 + uint64_t(now.tv_nsec) / 1000;
}

// logind's delay lock: sleep waits while the descriptor is open.
struct DelayLock {
    explicit DelayLock(int descriptor) : fd(descriptor) {}
    ~DelayLock() { ::close(fd); }
    DelayLock(const DelayLock&) = delete;
    DelayLock& operator=(const DelayLock&) = delete;
    int fd;
};

}  // namespace

// Everything the thread touches. The loop's thread only sets stopping and
// writes wakeFd; the rest is the thread's while it runs.
struct SleepWatcher::Watch {
    SleepWatcher* owner = nullptr;
    LoopLink* link = nullptr;
    int wakeFd = -1;                 // eventfd: stop
    std::atomic<bool> stopping{false};
    std::shared_ptr<DelayLock> lock;  // held while the machine is awake
    bool wantLock = true;             // take a lock at the next chance
    bool told = false;                // a problem was said

    ~Watch() {
        if (wakeFd >= 0) ::close(wakeFd);
    }

    // Only the first problem is logged; later ones are dropped for the life of the watch.
    void say(const std::string& problem) {
        if (!told) consoleLog("sleep: " + problem + "; the charge's progress is not made durable before a suspend");
        told = true;
    }

    static int onPrepareForSleep(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* watch = static_cast<Watch*>(userdata);
        int starting = 0;
        if (sd_bus_message_read(m, "b", &starting) < 0) return 0;
        if (!starting) {
            watch->wantLock = true;  // awake again
            return 0;
        }
        // The lock goes with the task, once the work before the sleep has run
        // (or the watcher has gone and the task with it).
        std::shared_ptr<DelayLock> held = std::move(watch->lock);
        // Copied out so that the task captures the owner and the lock, but not the Watch.
        SleepWatcher* owner = watch->owner;
        watch->link->post([owner, held] { owner->prepareForSleep(); });
        return 0;
    }

    void takeLock(sd_bus* bus) {
        // Cleared before the attempt, so a refusal is not retried on every pass: the next try
        // comes after the next wake-up signal.
        wantLock = false;
        if (lock) return;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        int r = sd_bus_call_method(bus, kLogin, kLoginPath, kManager, "Inhibit", &error, &reply, "ssss", "sleep",
                                   "Zelvora Pro", "Saving the charge's progress", "delay");
        int fd = -1;
        if (r >= 0) r = sd_bus_message_read(reply, "h", &fd);
        if (r >= 0) {
            // The descriptor belongs to the reply: a copy of our own is kept.
            const int own = fcntl(fd, F_DUPFD_CLOEXEC, 3);
            if (own >= 0)
                lock = std::make_shared<DelayLock>(own);
            else
                say(std::string("no copy of logind's delay lock (") + std::strerror(errno) + ")");
        } else {
            say("no delay lock from logind (" + errorText(r, &error) + ")");
        }
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
    }

    void run() {
        sd_bus* bus = nullptr;
        int r = sd_bus_open_system(&bus);
        if (r < 0) {
            say("no system bus (" + errorText(r) + ")");
            return;
        }
        sd_bus_set_method_call_timeout(bus, kCallTimeoutUsec);
        r = sd_bus_match_signal(bus, nullptr, kLogin, kLoginPath, kManager, "PrepareForSleep",
                                &Watch::onPrepareForSleep, this);
        if (r < 0) say("cannot follow logind (" + errorText(r) + ")");
        while (r >= 0 && !stopping) {
            // Handles everything already received before waiting again. It leaves r at 0 when
            // nothing is left, or negative on failure.
            while ((r = sd_bus_process(bus, nullptr)) > 0) {
            }
            if (r < 0) {
                say("the system bus went away (" + errorText(r) + ")");
                break;
            }
            // True on the first pass and again after each wake-up, so this is the one place that
            // takes the lock.
            if (wantLock) takeLock(bus);
            const int events = sd_bus_get_events(bus);
            if (events < 0) break;
            pollfd fds[2] = {{sd_bus_get_fd(bus), short(events), 0}, {wakeFd, POLLIN, 0}};
            uint64_t until = UINT64_MAX;
            sd_bus_get_timeout(bus, &until);
            int timeoutMs = -1;
            if (until != UINT64_MAX) {
                const uint64_t now = monotonicUsec();
                // Rounded up, since rounding down would wake before the deadline and spin: 1,500
                // µs left gives 2 ms. A deadline already past gives 0, and a long wait is cut to a
                // minute, after which the loop simply asks again.
                timeoutMs = until <= now ? 0 : int(std::min<uint64_t>((until - now + 999) / 1000, 60'000));
            }
            // An interrupted poll just goes round again. The eventfd is never read: once written,
            // the next check of stopping ends the loop.
            if (poll(fds, 2, timeoutMs) < 0 && errno != EINTR) break;
        }
        // Drops the thread's own hold; a task already posted keeps the lock it took.
        lock.reset();
        sd_bus_flush_close_unref(bus);
    }
};

SleepWatcher::SleepWatcher(RunLoop& loop) : link_(std::make_unique<LoopLink>(loop)) {}

SleepWatcher::~SleepWatcher() {
    if (thread_.joinable()) {
        // Set before the write, so that the woken thread finds it.
        watch_->stopping = true;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(watch_->wakeFd, &one, sizeof one);
        thread_.join();
    }
}

void SleepWatcher::start() {
    // A watch whose thread ended by itself still counts as started.
    if (watch_) return;
    auto watch = std::make_unique<Watch>();
    watch->owner = this;
    watch->link = link_.get();
    watch->wakeFd = eventfd(0, EFD_CLOEXEC);
    if (watch->wakeFd < 0) {
        consoleLog(std::string("sleep: no eventfd for the watch: ") + std::strerror(errno));
        return;
    }
    try {
        thread_ = std::thread(&Watch::run, watch.get());
    } catch (const std::system_error& e) {
        consoleLog(std::string("sleep: cannot start the watch: ") + e.what());
        return;
    }
    // Stored only once the thread runs, so a failed start leaves watch_ empty and can be tried
    // again. The thread's pointer stays good, as the move does not move the Watch itself.
    watch_ = std::move(watch);
}

void SleepWatcher::prepareForSleep() {
    trace::emit("sleep prepare");
    if (beforeSleep_) beforeSleep_();
}

}  // namespace zvp
