#include "platform/services/DesktopNotifications.h"

#include "platform/foundation/Log.h"

#include <systemd/sd-bus.h>
#include <systemd/sd-event.h>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

namespace zvp {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kAppName = "Zelvora Pro";
constexpr const char* kAppIcon = "zelvora-pro";  // the installed icon's name
constexpr const char* kDismissLabel = "Dismiss";
constexpr uint64_t kCallTimeoutUsec = 5'000'000;
constexpr uint64_t kFinalWaitUsec = 250'000;
constexpr uint32_t kClosedByUser = 2;  // NotificationClosed reason "dismissed by the user"

}  // namespace

struct DesktopNotifications::Command {
    bool show = false;  // false: close
    std::string title;
    std::string message;
    std::vector<std::string> actions;  // labels
};

namespace {

// The key an action goes by on the bus: its label in lower case.
std::string actionKey(const std::string& label) {
    std::string key = label;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return key;
}

}  // namespace

// The bus thread and its state. The main thread only queues commands and
// sets stopping; everything else belongs to the thread. The thread ends by
// itself once no notification shows, no call awaits its answer and no
// command waits (retired): commands then go to a new thread.
class DesktopNotifications::Worker {
public:

    // answered(title, action label) runs on this thread.
    explicit Worker(std::function<void(std::string, std::string)> answered) : answered_(std::move(answered)) {}

    ~Worker() {
        if (bus_) sd_bus_flush_close_unref(bus_);
        if (wakeFd_ >= 0) ::close(wakeFd_);
    }

    bool prepare() {
        wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        return wakeFd_ >= 0;
    }

    // Main thread. False when the thread has ended or is ending: the command
    // was not taken.
    bool queue(const Command& command) {
        {
            std::lock_guard lock(mutex_);
            if (gone_) return false;
            commands_.push_back(command);
        }
        wake();
        return true;
    }

    void stop() {
        stopping_ = true;
        wake();
    }

    void run() {
        sd_event* event = nullptr;
        const bool ready = connect() && sd_event_new(&event) >= 0 &&
                           sd_bus_attach_event(bus_, event, SD_EVENT_PRIORITY_NORMAL) >= 0 &&
                           sd_event_add_io(event, nullptr, wakeFd_, EPOLLIN, &Worker::onWake, this) >= 0;
        if (ready) {
            event_ = event;
            sd_event_loop(event);
        }
        if (event) sd_event_unref(event);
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

    // New commands, or the end.
    static int onWake(sd_event_source*, int fd, uint32_t, void* userdata) {
        auto* self = static_cast<Worker*>(userdata);
        uint64_t count = 0;
        [[maybe_unused]] const auto drained = read(fd, &count, sizeof count);
        if (self->stopping_ && !self->leaving_) {
            self->leaving_ = true;
            // The answers to the last calls are awaited this long at the most.
            sd_event_add_time_relative(self->event_, nullptr, CLOCK_MONOTONIC, kFinalWaitUsec, 0,
                                       &Worker::onLeavingTimeOut, self);
        }
        self->carryOn();
        return 0;
    }

    static int onLeavingTimeOut(sd_event_source*, uint64_t, void* userdata) {
        return sd_event_exit(static_cast<Worker*>(userdata)->event_, 0);
    }

    // What comes next: the queued commands, or on the way out the close of
    // the notification showing (or being shown by a Notify in flight). A
    // call is dropped when its connection goes before the bus has routed it,
    // so the loop ends only once the answers are in.
    void carryOn() {
        if (!leaving_) {
            sendQueuedCommands();
            retireIfIdle();
            return;
        }
        if (callPending_) return;
        if (showingId_ != 0) {
            sendClose(showingId_);
            showingId_ = 0;
        }
        if (closesInFlight_ == 0) sd_event_exit(event_, 0);
    }

    // Nothing shows and nothing is under way: the thread ends, unless a
    // command came meanwhile (checked under the lock that queue() takes, so
    // that no command is left behind).
    void retireIfIdle() {
        if (callPending_ || closesInFlight_ > 0 || showingId_ != 0) return;
        {
            std::lock_guard lock(mutex_);
            if (!commands_.empty()) return;
            gone_ = true;
        }
        sd_event_exit(event_, 0);
    }

    // Sends what is queued, up to the next Notify: the one after it has to
    // know the id that Notify returns.
    void sendQueuedCommands() {
        while (!callPending_) {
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
    }

    void sendNotify(const Command& command) {
        sd_bus_message* call = nullptr;
        int r = sd_bus_message_new_method_call(bus_, &call, kService, kPath, kInterface, "Notify");
        // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
        // a notice stays until the user answers it, so it never expires by itself.
        if (r >= 0)
            r = sd_bus_message_append(call, "susss", kAppName, showingId_, kAppIcon, command.title.c_str(),
                                      command.message.c_str());
        if (r >= 0) r = sd_bus_message_open_container(call, 'a', "s");
        for (const std::string& label : command.actions)
            if (r >= 0) r = sd_bus_message_append(call, "ss", actionKey(label).c_str(), label.c_str());
        if (r >= 0) r = sd_bus_message_close_container(call);
        if (r >= 0)
            r = sd_bus_message_append(call, "a{sv}i", 2, "urgency", "y", uint8_t{1}, "desktop-entry", "s",
                                      "zelvora-pro", int32_t{0});
        if (r >= 0) r = sd_bus_call_async(bus_, nullptr, call, &Worker::onNotifyReply, this, kCallTimeoutUsec);
        sd_bus_message_unref(call);
        if (r >= 0) {
            callPending_ = true;
            pending_ = command;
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

    // The notification now showing is the one that was answered: tell the
    // main loop once and forget it, so that its later NotificationClosed is
    // not a second answer.
    void answerShowing(const std::string& label) {
        const uint32_t id = showingId_;
        showingId_ = 0;
        answered_(showing_.title, label);
        // A server may keep a notification after its action; but a Notify in
        // flight replaces this one under the same id, and that one stays.
        if (!callPending_) sendClose(id);
    }

    static int onNotifyReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Worker*>(userdata);
        self->callPending_ = false;
        uint32_t id = 0;
        if (!sd_bus_message_is_method_error(reply, nullptr) && sd_bus_message_read(reply, "u", &id) > 0 && id != 0) {
            self->showingId_ = id;
            self->showing_ = std::move(self->pending_);
        }
        self->carryOn();
        return 0;
    }

    static int onCloseReply(sd_bus_message*, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Worker*>(userdata);
        --self->closesInFlight_;
        self->carryOn();
        return 0;
    }

    static int onActionInvoked(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Worker*>(userdata);
        uint32_t id = 0;
        const char* action = nullptr;
        if (sd_bus_message_read(m, "us", &id, &action) <= 0 || id == 0 || id != self->showingId_) return 0;
        for (const std::string& label : self->showing_.actions)
            if (actionKey(label) == action) {
                self->answerShowing(label);
                if (!self->leaving_) self->retireIfIdle();
                break;
            }
        return 0;
    }

    static int onClosed(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Worker*>(userdata);
        uint32_t id = 0;
        uint32_t reason = 0;
        if (sd_bus_message_read(m, "uu", &id, &reason) <= 0 || id == 0 || id != self->showingId_) return 0;
        // Expired or closed by us, it is simply no longer showing.
        self->showingId_ = 0;
        if (reason == kClosedByUser) self->answered_(self->showing_.title, kDismissLabel);
        if (!self->leaving_) self->retireIfIdle();
        return 0;
    }

    std::function<void(std::string, std::string)> answered_;  // posts to the main loop
    sd_bus* bus_ = nullptr;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};

    std::mutex mutex_;
    std::deque<Command> commands_;  // guarded by mutex_
    bool gone_ = false;             // guarded by mutex_: the thread has ended

    // The bus thread's alone.
    sd_event* event_ = nullptr;
    bool leaving_ = false;      // stop() was seen: closing up
    bool callPending_ = false;  // a Notify awaits its reply: later commands wait
    Command pending_;           // what that Notify shows
    int closesInFlight_ = 0;  // CloseNotification calls not yet answered
    uint32_t showingId_ = 0;  // the notification showing; 0 none
    Command showing_;         // its title and actions
};

DesktopNotifications::DesktopNotifications(RunLoop& loop, Mode mode) : link_(loop), mode_(mode) {}

DesktopNotifications::~DesktopNotifications() {
    if (thread_.joinable()) {
        worker_->stop();
        thread_.join();
    }
}

void DesktopNotifications::startWorker() {
    // A thread that retired has ended, or is about to: nothing of it is left to wait for.
    if (thread_.joinable()) thread_.join();
    worker_.reset();
    auto worker = std::make_unique<Worker>([this](std::string title, std::string action) {
        link_.post([this, title = std::move(title), action = std::move(action)] {
            if (actionHandler_) actionHandler_(title, action);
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

void DesktopNotifications::send(const Command& command) {
    if (worker_ && worker_->queue(command)) return;
    startWorker();
    if (worker_) worker_->queue(command);
}

void DesktopNotifications::setActionHandler(ActionHandler handler) { actionHandler_ = std::move(handler); }

void DesktopNotifications::show(const std::string& title, const std::string& message,
                                const std::vector<std::string>& actions) {
    trace::emit("notify " + title);
    if (mode_ == Mode::Bus) {
        send({true, title, message, actions});
        return;
    }
    tracedTitle_ = title;
    tracedActions_ = actions;
}

void DesktopNotifications::close() {
    tracedTitle_.clear();
    // Without a bus thread, or once it has ended, no notification shows.
    if (worker_) worker_->queue({false, {}, {}, {}});
}

bool DesktopNotifications::invokeAction(const std::string& action) {
    if (mode_ != Mode::TraceOnly || tracedTitle_.empty()) return false;
    if (std::find(tracedActions_.begin(), tracedActions_.end(), action) == tracedActions_.end()) return false;
    const std::string title = std::exchange(tracedTitle_, {});
    // On the loop, as an answer from the desktop comes.
    link_.post([this, title, action] {
        if (actionHandler_) actionHandler_(title, action);
    });
    return true;
}

}  // namespace zvp
