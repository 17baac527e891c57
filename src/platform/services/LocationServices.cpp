/*
 * Finds out over the system bus whether GeoClue can be used and delivers the answer through the
 * run loop. checkEnabled() posts the fixed answer if there is one; otherwise it starts a thread
 * that runs locationServicesEnabled() and posts the outcome. Either way the ticket is looked at
 * when the posted task runs, not when it is queued. An object has at most one check thread, since
 * a new check and the destructor both join the earlier one.
 */
#include "platform/services/LocationServices.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstring>
#include <system_error>

namespace zvp {

namespace {

constexpr const char* kGeoClueService = "org.freedesktop.GeoClue2";
// In microseconds, so 0.3 s a call. A check makes two calls at the most, which bounds the wait for
// their replies at 0.6 s.
constexpr uint64_t kCallTimeoutUsec = 300'000;

// Asks the bus daemon; false on any failure.
bool nameHasOwner(sd_bus* bus, const char* name) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // An int and not a bool, because sd-bus writes a "b" value as an int.
    int owned = 0;
    int r = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "NameHasOwner", &error, &reply, "s", name);
    if (r >= 0) r = sd_bus_message_read(reply, "b", &owned);
    // Reached on failure too: both clean-up calls accept a reply or an error that was never filled
    // in.
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return r >= 0 && owned;
}

bool nameIsActivatable(sd_bus* bus, const char* name) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    bool found = false;
    int r = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "ListActivatableNames", &error, &reply, "");
    if (r >= 0 && sd_bus_message_enter_container(reply, 'a', "s") > 0) {
        // Points into the reply, so the comparison has to happen before the reply is released.
        const char* each = nullptr;
        while (!found && sd_bus_message_read(reply, "s", &each) > 0) found = std::strcmp(each, name) == 0;
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return found;
}

// GeoClue reports the best accuracy it may give; 0 means location is off.
// When the property cannot be read the running service still counts.
bool runningServiceAllowsLocation(sd_bus* bus) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // Must be 32 bits wide to match the 'u' type asked for.
    uint32_t accuracy = 0;
    const int r = sd_bus_get_property_trivial(bus, kGeoClueService, "/org/freedesktop/GeoClue2/Manager",
                                              "org.freedesktop.GeoClue2.Manager",
                                              "AvailableAccuracyLevel", &error, 'u', &accuracy);
    sd_bus_error_free(&error);
    return r < 0 || accuracy > 0;
}

}  // namespace

// Opens a connection for this call alone and closes it before returning, so threads asking at once
// share no bus object.
bool locationServicesEnabled() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0) return false;
    sd_bus_set_method_call_timeout(bus, kCallTimeoutUsec);
    bool enabled = false;
    if (nameHasOwner(bus, kGeoClueService)) {
        enabled = runningServiceAllowsLocation(bus);
    } else {
        // Not running yet: starting it just to ask would be slow, and an
        // activatable service is one the system offers.
        enabled = nameIsActivatable(bus, kGeoClueService);
    }
    sd_bus_flush_close_unref(bus);
    return enabled;
}

LocationServices::LocationServices(RunLoop& loop, std::optional<bool> fixedAnswer)
    : loop_(loop), fixedAnswer_(fixedAnswer) {}

LocationServices::~LocationServices() {
    // The thread uses loop_ through this, so it must end before the members go; destroying a
    // joinable std::thread would also terminate the program.
    if (check_.joinable()) check_.join();
}

std::shared_ptr<void> LocationServices::checkEnabled(std::function<void(bool enabled)> answer) {
    auto ticket = std::make_shared<std::function<void(bool)>>(std::move(answer));
    // The answer holds the ticket weakly: whoever dropped it hears nothing.
    auto deliver = [weak = std::weak_ptr(ticket)](bool enabled) {
        // The locked pointer keeps the callback alive while it runs, even if the callback itself
        // drops the ticket.
        if (auto wanted = weak.lock()) (*wanted)(enabled);
    };
    if (fixedAnswer_) {
        // Posted rather than called, so the caller holds its ticket before the answer comes, just
        // as with a real check.
        loop_.post([deliver, enabled = *fixedAnswer_] { deliver(enabled); });
        return ticket;
    }
    // Needed even when the earlier check has finished: assigning to a joinable std::thread
    // terminates the program. While that check still runs, this blocks the caller.
    if (check_.joinable()) check_.join();
    try {
        check_ = std::thread([this, deliver] {
            const bool enabled = locationServicesEnabled();
            loop_.post([deliver, enabled] { deliver(enabled); });
        });
    } catch (const std::system_error& e) {
        consoleLog(std::string("location: cannot start the check: ") + e.what());
        // Without a thread the answer is "disabled", so a caller waiting for one is not left
        // hanging.
        loop_.post([deliver] { deliver(false); });
    }
    return ticket;
}

}  // namespace zvp
