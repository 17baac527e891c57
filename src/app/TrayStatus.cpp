/*
 * Turns one TrayBattery into the icon's look, the trace's name for that look and the tooltip, by
 * plain functions that keep no state.
 */
#include "app/TrayStatus.h"

#include <cstdio>

namespace zvp {

namespace {

const char* chargeName(TrayIconLook::Charge charge) {
    switch (charge) {
        case TrayIconLook::Charge::Charging: return "charging";
        case TrayIconLook::Charge::Full: return "full";
        // Unplugged leaves the switch and shares the final return, which also gives every path a
        // result.
        case TrayIconLook::Charge::Unplugged: break;
    }
    return "unplugged";
}

// Hours and whole minutes, "H:MM".
std::string hoursAndMinutes(int seconds) {
    char text[32];
    // 14700 seconds give 4 hours and 245 % 60 = 5 minutes, "4:05"; leftover seconds are dropped,
    // so 59 seconds read "0:00".
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 3600, seconds / 60 % 60);
    return text;
}

}  // namespace

TrayIconLook trayIconLook(const TrayBattery& battery) {
    return {battery.percent, battery.charge, battery.fullCycleDue};
}

std::string trayIconTraceText(const TrayIconLook& look) {
    return (look.percent < 0 ? std::string("unknown") : std::to_string(look.percent)) + " " + chargeName(look.charge);
}

std::string trayToolTip(const TrayBattery& battery) {
    std::string text;
    // Without a level the charge state and times are left out, but the full-cycle notice below
    // still follows.
    if (battery.percent < 0) {
        text = "battery level unknown";
    } else {
        text = std::to_string(battery.percent) + " %, " + chargeName(battery.charge);
        if (battery.charge == TrayIconLook::Charge::Charging && battery.secondsToFull)
            text += ", full in " + hoursAndMinutes(*battery.secondsToFull);
        else if (battery.charge == TrayIconLook::Charge::Unplugged && battery.secondsToEmpty)
            text += ", empty in about " + hoursAndMinutes(*battery.secondsToEmpty);
    }
    if (battery.fullCycleDue) text += ", full-cycle charge due";
    return text;
}

}  // namespace zvp
