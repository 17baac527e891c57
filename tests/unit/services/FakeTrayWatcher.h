// A tray's watcher of a test's own (org.kde.StatusNotifierWatcher) on a
// private bus (FakeSystemBus): it records the items that register and says a
// host is registered. One that does not answer takes the calls and sends
// nothing back. For the tests of the tray icon and the benchmark of the
// program in the tray.
#pragma once

#include "unit/device/FakeSystemBus.h"

#include <systemd/sd-bus.h>

#include <mutex>
#include <string>
#include <vector>

namespace zvp::testing {

class FakeTrayWatcher {
public:
    static constexpr const char* kName = "org.kde.StatusNotifierWatcher";
    static constexpr const char* kPath = "/StatusNotifierWatcher";
    static constexpr const char* kInterface = "org.kde.StatusNotifierWatcher";

    explicit FakeTrayWatcher(FakeSystemBus& bus, bool answers = true) : bus_(bus), answers_(answers) {}

    // The panel starts: the watcher takes its name on the bus (again).
    bool arrive() {
        bool ok = false;
        bus_.call([this, &ok](sd_bus* b) {
            // The object once (floating: the connection keeps it), the name each time.
            if (!served_ && sd_bus_add_object_vtable(b, nullptr, kPath, kInterface, kVtable, this) < 0) return;
            served_ = true;
            ok = sd_bus_request_name(b, kName, 0) >= 0;
        });
        return ok;
    }
    // The panel goes: its watcher leaves the bus.
    bool leave() {
        bool ok = false;
        bus_.call([&ok](sd_bus* b) { ok = sd_bus_release_name(b, kName) >= 0; });
        return ok;
    }

    size_t registrations() {
        std::lock_guard lock(mutex_);
        return registered_.size();
    }
    std::string lastRegistered() {
        std::lock_guard lock(mutex_);
        return registered_.empty() ? "" : registered_.back();
    }

private:
    static int onRegister(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<FakeTrayWatcher*>(userdata);
        const char* service = nullptr;
        if (const int r = sd_bus_message_read(m, "s", &service); r < 0) return r;
        {
            std::lock_guard lock(self->mutex_);
            self->registered_.push_back(service);
        }
        return self->answers_ ? sd_bus_reply_method_return(m, "") : 1;
    }
    static int hostRegistered(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                              sd_bus_error*) {
        return sd_bus_message_append(reply, "b", 1);
    }

    static constexpr sd_bus_vtable kVtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", &FakeTrayWatcher::onRegister, 0),
        SD_BUS_PROPERTY("IsStatusNotifierHostRegistered", "b", &FakeTrayWatcher::hostRegistered, 0, 0),
        SD_BUS_SIGNAL("StatusNotifierHostRegistered", "", 0),
        SD_BUS_VTABLE_END};

    FakeSystemBus& bus_;
    const bool answers_;
    bool served_ = false;  // the service thread's
    std::mutex mutex_;
    std::vector<std::string> registered_;  // guarded
};

}  // namespace zvp::testing
