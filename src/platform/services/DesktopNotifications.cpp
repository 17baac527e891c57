#include "platform/services/DesktopNotifications.h"

#include "platform/foundation/Log.h"

#include <systemd/sd-bus.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>

namespace zvp {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kAppName = "Zelvora Pro";
constexpr const char* kAppIcon = "zelvora-pro";  // the installed icon's name
constexpr const char* kDismissAction = "dismiss";
constexpr uint64_t kCallTimeoutUsec = 5'000'000;
constexpr uint64_t kFinalWaitUsec = 250'000;
constexpr uint32_t kClosedByUser = 2;  // NotificationClosed reason "dismissed by the user"

uint64_t monotonicUsec() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1'000'000 + static_cast<uint64_t>(ts.tv_nsec) / 1000;
}

}  // namespace

// The bus thread and its state. The main thread only queues commands and
// sets stopping; everything else belongs to the thread.
class DesktopNotifications::Worker {
public:
    struct Command {
        bool show = false;  // false: close
        std::string title;
        std::string message;
    };

    explicit Worker(std::function<void(std::string)> dismissed) : dismissed_(std::move(dismissed)) {}

    ~Worker() {
        if (bus_) sd_bus_flush_close_unref(bus_);
        if (wakeFd_ >= 0) ::close(wakeFd_);
    }

    bool prepare() {
        wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        return wakeFd_ >= 0;
    }

    // Main thread.
    void queue(Command command) {
        {
            std::lock_guard lock(mutex_);
            if (gone_) return;
            commands_.push_back(std::move(command));
        }
        wake();
    }

    void stop() {
        stopping_ = true;
        wake();
    }

    void run() {
        if (!connect()) {
            std::lock_guard lock(mutex_);
            gone_ = true;
            commands_.clear();
            return;
        }
        while (!stopping_) {
            int r = sd_bus_process(bus_, nullptr);
            if (r < 0) break;  // the connection is gone: nothing more to show
            if (r > 0) continue;
            if (!callPending_) sendNextCommand();
            if (!waitForWork()) break;
        }
        closeBeforeLeaving();
        std::lock_guard lock(mutex_);
        gone_ = true;
        commands_.clear();
    }

private:
    void wake() {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
    }

    bool connect() {
        if (sd_bus_open_user(&bus_) < 0) {
            bus_ = nullptr;
            return false;
        }
        // Subscribed without waiting for the bus daemon's answer.
        return sd_bus_match_signal_async(bus_, nullptr, kService, kPath, kInterface, "ActionInvoked",
                                         &Worker::onActionInvoked, nullptr, this) >= 0 &&
               sd_bus_match_signal_async(bus_, nullptr, kService, kPath, kInterface, "NotificationClosed",
                                         &Worker::onClosed, nullptr, this) >= 0;
    }

    bool waitForWork() {
        const int events = sd_bus_get_events(bus_);
        if (events < 0) return false;
        pollfd fds[2] = {{sd_bus_get_fd(bus_), static_cast<short>(events), 0}, {wakeFd_, POLLIN, 0}};
        uint64_t until = UINT64_MAX;
        sd_bus_get_timeout(bus_, &until);
        int timeoutMs = -1;
        if (until != UINT64_MAX) {
            const uint64_t now = monotonicUsec();
            timeoutMs = until <= now ? 0 : static_cast<int>(std::min<uint64_t>((until - now + 999) / 1000, 60'000));
        }
        if (poll(fds, 2, timeoutMs) < 0 && errno != EINTR) return false;
        uint64_t count = 0;
        [[maybe_unused]] const auto drained = read(wakeFd_, &count, sizeof count);
        return true;
    }

    void sendNextCommand() {
        std::optional<Command> next;
        {
            std::lock_guard lock(mutex_);
            if (commands_.empty()) return;
            next = std::move(commands_.front());
            commands_.pop_front();
        }
        if (next->show) {
            sendNotify(*next);
        } else if (showingId_ != 0) {
            sendClose(showingId_);
            showingId_ = 0;
        }
    }

    void sendNotify(const Command& command) {
        sd_bus_message* call = nullptr;
        int r = sd_bus_message_new_method_call(bus_, &call, kService, kPath, kInterface, "Notify");
        // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
        // a notice stays until the user answers it, so it never expires by itself.
        if (r >= 0)
            r = sd_bus_message_append(call, "susssasa{sv}i", kAppName, showingId_, kAppIcon, command.title.c_str(),
                                      command.message.c_str(), 2, kDismissAction, "Dismiss", 2, "urgency", "y",
                                      uint8_t{1}, "desktop-entry", "s", "zelvora-pro", int32_t{0});
        if (r >= 0) r = sd_bus_call_async(bus_, nullptr, call, &Worker::onNotifyReply, this, kCallTimeoutUsec);
        sd_bus_message_unref(call);
        if (r >= 0) {
            callPending_ = true;
            pendingTitle_ = command.title;
        }
    }

    void sendClose(uint32_t id) {
        sd_bus_message* call = nullptr;
        int r = sd_bus_message_new_method_call(bus_, &call, kService, kPath, kInterface, "CloseNotification");
        if (r >= 0) r = sd_bus_message_append(call, "u", id);
        if (r >= 0) r = sd_bus_call_async(bus_, nullptr, call, &Worker::onCloseReply, this, kCallTimeoutUsec);
        if (r >= 0) ++closesInFlight_;
        sd_bus_message_unref(call);
    }

    // At the end: the notification showing, or being shown by a Notify still
    // in flight, is closed. A call is dropped when its connection goes before
    // the bus has routed it, so this waits for the answers, a quarter of a
    // second at the most in all.
    void closeBeforeLeaving() {
        const uint64_t giveUp = monotonicUsec() + kFinalWaitUsec;
        processUntil([this] { return !callPending_; }, giveUp);
        if (showingId_ != 0) {
            sendClose(showingId_);
            showingId_ = 0;
        }
        processUntil([this] { return closesInFlight_ == 0; }, giveUp);
    }

    template <typename Done>
    void processUntil(Done done, uint64_t giveUp) {
        while (!done()) {
            const int r = sd_bus_process(bus_, nullptr);
            if (r < 0) return;
            if (r > 0) continue;
            const uint64_t now = monotonicUsec();
            if (now >= giveUp || sd_bus_wait(bus_, giveUp - now) < 0) return;
        }
    }

    // The notification now showing is the one that was dismissed: tell the
    // main loop once and forget it, so that its later NotificationClosed is
    // not a second dismissal.
    void dismissShowing() {
        const uint32_t id = showingId_;
        showingId_ = 0;
        dismissed_(showingTitle_);
        sendClose(id);  // a server may keep a notification after its action
    }

    static int onNotifyReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Worker*>(userdata);
        self->callPending_ = false;
        uint32_t id = 0;
        if (!sd_bus_message_is_method_error(reply, nullptr) && sd_bus_message_read(reply, "u", &id) > 0 && id != 0) {
            self->showingId_ = id;
            self->showingTitle_ = self->pendingTitle_;
        }
        return 0;
    }

    static int onCloseReply(sd_bus_message*, void* userdata, sd_bus_error*) {
        --static_cast<Worker*>(userdata)->closesInFlight_;
        return 0;
    }

    static int onActionInvoked(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Worker*>(userdata);
        uint32_t id = 0;
        const char* action = nullptr;
        if (sd_bus_message_read(m, "us", &id, &action) > 0 && id != 0 && id == self->showingId_)
            self->dismissShowing();
        return 0;
    }

    static int onClosed(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Worker*>(userdata);
        uint32_t id = 0;
        uint32_t reason = 0;
        if (sd_bus_message_read(m, "uu", &id, &reason) <= 0 || id == 0 || id != self->showingId_) return 0;
        // Expired or closed by us, it is simply no longer showing.
        self->showingId_ = 0;
        if (reason == kClosedByUser) self->dismissed_(self->showingTitle_);
        return 0;
    }

    std::function<void(std::string)> dismissed_;  // posts to the main loop
    sd_bus* bus_ = nullptr;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};

    std::mutex mutex_;
    std::deque<Command> commands_;  // guarded by mutex_
    bool gone_ = false;             // guarded by mutex_: the thread has ended

    // The bus thread's alone.
    bool callPending_ = false;  // a Notify awaits its reply: later commands wait
    std::string pendingTitle_;
    int closesInFlight_ = 0;  // CloseNotification calls not yet answered
    uint32_t showingId_ = 0;  // the notification showing; 0 none
    std::string showingTitle_;
};

DesktopNotifications::DesktopNotifications(RunLoop& loop, Mode mode) : link_(loop) {
    if (mode == Mode::TraceOnly) return;
    auto worker = std::make_unique<Worker>([this](std::string title) {
        link_.post([this, title = std::move(title)] {
            if (dismissHandler_) dismissHandler_(title);
        });
    });
    if (!worker->prepare()) return;
    try {
        thread_ = std::thread(&Worker::run, worker.get());
    } catch (const std::system_error& e) {
        consoleLog(std::string("notify: cannot start the bus thread: ") + e.what());
        return;
    }
    worker_ = std::move(worker);
}

DesktopNotifications::~DesktopNotifications() {
    if (thread_.joinable()) {
        worker_->stop();
        thread_.join();
    }
}

void DesktopNotifications::setDismissHandler(std::function<void(const std::string&)> handler) {
    dismissHandler_ = std::move(handler);
}

void DesktopNotifications::show(const std::string& title, const std::string& message) {
    trace::emit("notify " + title);
    if (worker_) worker_->queue({true, title, message});
}

void DesktopNotifications::close() {
    if (worker_) worker_->queue({false, {}, {}});
}

}  // namespace zvp
