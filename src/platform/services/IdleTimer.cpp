#include "platform/services/IdleTimer.h"

#include "platform/foundation/Log.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <string>

namespace zvp {

namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kInterface = "org.freedesktop.ScreenSaver";
constexpr const char* kAppName = "Zelvora Pro";
constexpr const char* kReason = "A charge is being watched";
constexpr uint64_t kCallTimeoutUsec = 2'000'000;

}  // namespace

// The screensaver's side of the bus thread: every member runs there. It
// follows the latest wish, one call at a time: an Inhibit while the display
// is to stay awake and none is held, an UnInhibit with its cookie once it
// may sleep again. The inhibit belongs to the connection, so the thread
// stays while one is held. A screensaver that refuses or does not answer in
// time is not asked again until the wish changes.
class IdleTimer::Inhibitor final : public SessionBusThread::Client {
public:
    void want(bool awake) {
        if (awake != awake_) refused_ = false;
        awake_ = awake;
        carryOn();
    }

    bool connected(sd_bus* bus) override {
        bus_ = bus;
        awake_ = refused_ = leaving_ = callPending_ = false;
        cookie_ = 0;
        return true;
    }

    bool idle() const override { return !callPending_ && cookie_ == 0; }

    void leave() override {
        leaving_ = true;
        carryOn();
    }

private:
    void carryOn() {
        if (callPending_) return;
        if (awake_ && !leaving_ && cookie_ == 0 && !refused_) {
            callPending_ = call("Inhibit", &Inhibitor::onInhibitReply, [](sd_bus_message* m) {
                return sd_bus_message_append(m, "ss", kAppName, kReason);
            });
            refused_ = !callPending_;
        } else if ((!awake_ || leaving_) && cookie_ != 0) {
            const uint32_t cookie = cookie_;
            cookie_ = 0;  // taken back, whatever the answer: the screensaver knows no other
            callPending_ = call("UnInhibit", &Inhibitor::onUnInhibitReply,
                                [cookie](sd_bus_message* m) { return sd_bus_message_append(m, "u", cookie); });
        }
    }

    template <typename Arguments>
    bool call(const char* method, sd_bus_message_handler_t reply, Arguments arguments) {
        sd_bus_message* m = nullptr;
        int r = sd_bus_message_new_method_call(bus_, &m, kService, kPath, kInterface, method);
        if (r >= 0) r = arguments(m);
        if (r >= 0) r = sd_bus_call_async(bus_, nullptr, m, reply, this, kCallTimeoutUsec);
        sd_bus_message_unref(m);
        return r >= 0;
    }

    static int onInhibitReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Inhibitor*>(userdata);
        self->callPending_ = false;
        uint32_t cookie = 0;
        if (sd_bus_message_is_method_error(reply, nullptr) || sd_bus_message_read(reply, "u", &cookie) <= 0) {
            const sd_bus_error* error = sd_bus_message_get_error(reply);
            if (!self->refusalTold_)
                consoleLog(std::string("idle-timer: the display keeps its own sleep setting: the screensaver "
                                       "cannot be inhibited: ") +
                           (error && error->message ? error->message : "no answer"));
            self->refusalTold_ = true;
            self->refused_ = true;
        } else {
            self->cookie_ = cookie;
        }
        self->carryOn();
        return 0;
    }

    static int onUnInhibitReply(sd_bus_message*, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Inhibitor*>(userdata);
        self->callPending_ = false;
        self->carryOn();
        return 0;
    }

    sd_bus* bus_ = nullptr;
    bool awake_ = false;        // the latest wish: the display stays awake
    bool refused_ = false;      // the screensaver would not inhibit for this wish
    bool leaving_ = false;      // the program ends: the inhibit goes
    bool callPending_ = false;  // an Inhibit or UnInhibit awaits its answer
    uint32_t cookie_ = 0;       // the inhibit held; 0 none
    bool refusalTold_ = false;  // said once for the program's life, not at every plug-in
};

IdleTimer::IdleTimer(Mode mode, double finalWaitSeconds)
    : mode_(mode),
      inhibitor_(std::make_unique<Inhibitor>()),
      bus_(std::make_unique<SessionBusThread>(*inhibitor_, finalWaitSeconds)) {}

IdleTimer::~IdleTimer() = default;

void IdleTimer::setIdleTimerDisabled(bool disabled) {
    if (disabled == disabled_) return;
    disabled_ = disabled;
    trace::emit(disabled ? "idle-timer disabled" : "idle-timer enabled");
    sendWish();
}

void IdleTimer::setWindowShown(bool shown) {
    if (shown == windowShown_) return;
    windowShown_ = shown;
    sendWish();
}

void IdleTimer::sendWish() {
    if (mode_ != Mode::Bus) return;
    const bool awake = disabled_ && windowShown_;
    auto want = [inhibitor = inhibitor_.get(), awake](sd_bus*) { inhibitor->want(awake); };
    // Without a thread no inhibit is held: its connection is closed.
    if (awake)
        bus_->send(want);
    else
        bus_->sendIfRunning(want);
}

}  // namespace zvp
