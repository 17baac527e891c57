// The desktop's screensaver (org.freedesktop.ScreenSaver) on a private bus
// standing in for the session bus: it records every call and answers an
// Inhibit with a new cookie (7, 8, ...) at once, or holds its answer until
// the test releases it, or for good (a screensaver that never answers).
#pragma once

#include "ServicesTestSupport.h"
#include "unit/device/FakeSystemBus.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zvp::testing {

class FakeScreenSaver {
public:
    enum class Answer { AtOnce, WhenReleased };

    explicit FakeScreenSaver(Answer answer) : answer_(answer) {
        if (!bus_.ok()) return;
        session_.emplace("DBUS_SESSION_BUS_ADDRESS", std::string(std::getenv("DBUS_SYSTEM_BUS_ADDRESS")));
        bus_.call([this](sd_bus* b) {
            ASSERT_GE(sd_bus_add_object_vtable(b, nullptr, "/org/freedesktop/ScreenSaver",
                                               "org.freedesktop.ScreenSaver", vtable(), this),
                      0);
            ASSERT_GE(sd_bus_request_name(b, "org.freedesktop.ScreenSaver", 0), 0);
        });
    }

    ~FakeScreenSaver() {
        if (!bus_.ok()) return;
        bus_.call([this](sd_bus*) {
            for (sd_bus_message* m : held_) sd_bus_message_unref(m);
            held_.clear();
        });
    }

    bool ok() const { return bus_.ok(); }
    // The private bus, which stands in for the system bus as well.
    FakeSystemBus& bus() { return bus_; }

    // What the screensaver was asked, in order: "Inhibit APP: REASON", "UnInhibit COOKIE".
    std::vector<std::string> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    // Answers the Inhibit calls held so far.
    void release() {
        bus_.call([this](sd_bus*) {
            for (sd_bus_message* m : held_) {
                sd_bus_reply_method_return(m, "u", nextCookie_++);
                sd_bus_message_unref(m);
            }
            held_.clear();
        });
    }

private:
    static int onInhibit(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<FakeScreenSaver*>(userdata);
        const char *app = nullptr, *reason = nullptr;
        if (const int r = sd_bus_message_read(m, "ss", &app, &reason); r < 0) return r;
        self->record(std::string("Inhibit ") + app + ": " + reason);
        if (self->answer_ == Answer::AtOnce) return sd_bus_reply_method_return(m, "u", self->nextCookie_++);
        self->held_.push_back(sd_bus_message_ref(m));
        return 1;
    }

    static int onUnInhibit(sd_bus_message* m, void* userdata, sd_bus_error*) {
        uint32_t cookie = 0;
        if (const int r = sd_bus_message_read(m, "u", &cookie); r < 0) return r;
        static_cast<FakeScreenSaver*>(userdata)->record("UnInhibit " + std::to_string(cookie));
        return sd_bus_reply_method_return(m, "");
    }

    void record(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

    static const sd_bus_vtable* vtable() {
        static const sd_bus_vtable table[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("Inhibit", "ss", "u", &FakeScreenSaver::onInhibit, 0),
            SD_BUS_METHOD("UnInhibit", "u", "", &FakeScreenSaver::onUnInhibit, 0),
            SD_BUS_VTABLE_END};
        return table;
    }

    const Answer answer_;
    FakeSystemBus bus_;
    std::optional<ScopedEnv> session_;
    std::mutex mutex_;
    std::vector<std::string> calls_;     // guarded
    std::vector<sd_bus_message*> held_;  // the service thread's: Inhibit calls not yet answered
    uint32_t nextCookie_ = 7;            // the service thread's
};

}  // namespace zvp::testing
