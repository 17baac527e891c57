// What the tray icon says of the battery: the picture it shows, how the
// trace names that picture, and its tooltip, all from what the controller
// shows (ZelvoraProViewController::trayBattery).
#pragma once

#include "platform/images/TrayIconArt.h"

#include <optional>
#include <string>

namespace zvp {

struct TrayBattery {
    int percent = -1;  // the whole percent the window shows; -1: unknown
    TrayIconLook::Charge charge = TrayIconLook::Charge::Unplugged;
    bool fullCycleDue = false;
    // A tracked charge's countdown, as the charging dashboard shows it.
    std::optional<int> secondsToFull;
    // While unplugged, how long the charge lasts in use (the activity list's
    // Wi-Fi Internet figure); none without one.
    std::optional<int> secondsToEmpty;

    bool operator==(const TrayBattery&) const = default;
};

TrayIconLook trayIconLook(const TrayBattery& battery);

// "87 unplugged", "42 charging", "100 full"; "unknown unplugged" without a level.
std::string trayIconTraceText(const TrayIconLook& look);

// One line: "87 %, unplugged, empty in about 4:05", "42 %, charging, full in
// 1:23", "100 %, full", "battery level unknown", with ", full-cycle charge
// due" while one is. Whole minutes, so that it changes once a minute at most.
std::string trayToolTip(const TrayBattery& battery);

}  // namespace zvp
