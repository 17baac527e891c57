#include "platform/services/DesktopNotifications.h"

#include "platform/foundation/Log.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cstdint>
#include <deque>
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
constexpr uint32_t kClosedByUser = 2;  // NotificationClosed reason "dismissed by the user"

// The key an action goes by on the bus: its label in lower case.
std::string actionKey(const std::string& label) {
    std::string key = label;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return key;
}

}  // namespace

struct DesktopNotifications::Command {
    bool show = false;  // false: close
    NoticeId id = 0;
    std::string title;
    std::string message;
    std::vector<std::string> actions;  // labels
};

// The notifications' side of the bus thread: every member runs there.
// Commands are sent one after the other, up to the next Notify: the one
// after it has to know the id that Notify returns.
class DesktopNotifications::Client final : public SessionBusThread::Client {
public:
    // answered(id, action label) runs on the bus thread.
    explicit Client(std::function<void(NoticeId, std::string)> answered) : answered_(std::move(answered)) {}

    void take(Command command) {
        waiting_.push_back(std::move(command));
        carryOn();
    }

    bool connected(sd_bus* bus) override {
        bus_ = bus;
        leaving_ = callPending_ = false;
        closesInFlight_ = 0;
        showingId_ = 0;
        waiting_.clear();
        // Subscribed without waiting for the bus daemon's answer.
        return sd_bus_match_signal_async(bus, nullptr, kService, kPath, kInterface, "ActionInvoked",
                                         &Client::onActionInvoked, nullptr, this) >= 0 &&
               sd_bus_match_signal_async(bus, nullptr, kService, kPath, kInterface, "NotificationClosed",
                                         &Client::onClosed, nullptr, this) >= 0;
    }

    // A notification showing keeps the thread, to hear the user's answer.
    bool idle() const override {
        return !callPending_ && closesInFlight_ == 0 && showingId_ == 0 && waiting_.empty();
    }

    // The notification showing (or being shown by a Notify in flight) is
    // closed. A call is dropped when its connection goes before the bus has
    // routed it, so the thread ends only once the answers are in.
    void leave() override {
        leaving_ = true;
        waiting_.clear();
        carryOn();
    }

private:
    void carryOn() {
        if (!leaving_) {
            sendWaitingCommands();
            return;
        }
        if (callPending_) return;
        if (showingId_ != 0) {
            sendClose(showingId_);
            showingId_ = 0;
        }
    }

    void sendWaitingCommands() {
        while (!callPending_ && !waiting_.empty()) {
            const Command next = std::move(waiting_.front());
            waiting_.pop_front();
            if (next.show) {
                sendNotify(next);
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
        if (r >= 0) r = sd_bus_call_async(bus_, nullptr, call, &Client::onNotifyReply, this, kCallTimeoutUsec);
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
        if (r >= 0) r = sd_bus_call_async(bus_, nullptr, call, &Client::onCloseReply, this, kCallTimeoutUsec);
        if (r >= 0) ++closesInFlight_;
        sd_bus_message_unref(call);
    }

    // The notification now showing is the one that was answered: tell the
    // main loop once and forget it, so that its later NotificationClosed is
    // not a second answer.
    void answerShowing(const std::string& label) {
        const uint32_t id = showingId_;
        showingId_ = 0;
        answered_(showing_.id, label);
        // A server may keep a notification after its action; but a Notify in
        // flight replaces this one under the same id, and that one stays.
        if (!callPending_) sendClose(id);
    }

    static int onNotifyReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Client*>(userdata);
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
        auto* self = static_cast<Client*>(userdata);
        --self->closesInFlight_;
        self->carryOn();
        return 0;
    }

    static int onActionInvoked(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Client*>(userdata);
        uint32_t id = 0;
        const char* action = nullptr;
        if (sd_bus_message_read(m, "us", &id, &action) <= 0 || id == 0 || id != self->showingId_) return 0;
        for (const std::string& label : self->showing_.actions)
            if (actionKey(label) == action) {
                self->answerShowing(label);
                break;
            }
        return 0;
    }

    static int onClosed(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Client*>(userdata);
        uint32_t id = 0;
        uint32_t reason = 0;
        if (sd_bus_message_read(m, "uu", &id, &reason) <= 0 || id == 0 || id != self->showingId_) return 0;
        // Expired or closed by us, it is simply no longer showing.
        self->showingId_ = 0;
        if (reason == kClosedByUser) self->answered_(self->showing_.id, kDismissLabel);
        return 0;
    }

    std::function<void(NoticeId, std::string)> answered_;  // posts to the main loop
    sd_bus* bus_ = nullptr;
    std::deque<Command> waiting_;  // taken, not yet sent
    bool leaving_ = false;         // leave() was called: closing up
    bool callPending_ = false;     // a Notify awaits its reply: later commands wait
    Command pending_;              // what that Notify shows
    int closesInFlight_ = 0;  // CloseNotification calls not yet answered
    uint32_t showingId_ = 0;  // the server's id of the notification showing; 0 none
    Command showing_;         // ours: its id, title and actions
};

DesktopNotifications::DesktopNotifications(RunLoop& loop, Mode mode)
    : link_(loop),
      mode_(mode),
      client_(std::make_unique<Client>([this](NoticeId id, std::string action) {
          link_.post([this, id, action = std::move(action)] {
              if (actionHandler_) actionHandler_(id, action);
          });
      })),
      bus_(std::make_unique<SessionBusThread>(*client_)) {}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::setActionHandler(ActionHandler handler) { actionHandler_ = std::move(handler); }

DesktopNotifications::NoticeId DesktopNotifications::show(const std::string& title, const std::string& message,
                                                          const std::vector<std::string>& actions) {
    trace::emit("notify " + title);
    const NoticeId id = ++lastId_;
    if (mode_ == Mode::Bus) {
        bus_->send([client = client_.get(), command = Command{true, id, title, message, actions}](sd_bus*) {
            client->take(command);
        });
    } else {
        tracedId_ = id;
        tracedActions_ = actions;
    }
    return id;
}

void DesktopNotifications::close() {
    tracedId_ = 0;
    // Without a bus thread, or once it has ended, no notification shows.
    bus_->sendIfRunning([client = client_.get()](sd_bus*) { client->take({false, 0, {}, {}, {}}); });
}

bool DesktopNotifications::invokeAction(const std::string& action) {
    if (mode_ != Mode::TraceOnly || tracedId_ == 0) return false;
    if (std::find(tracedActions_.begin(), tracedActions_.end(), action) == tracedActions_.end()) return false;
    const NoticeId id = std::exchange(tracedId_, 0);
    // On the loop, as an answer from the desktop comes.
    link_.post([this, id, action] {
        if (actionHandler_) actionHandler_(id, action);
    });
    return true;
}

}  // namespace zvp
