// The battery's state as the device reports it. The numbers are the ones the
// headless script takes and the trace prints (`battery 0.5 2`, `trace battery
// state 2`): scripts read them, so they never change.
#pragma once

#include <optional>
#include <string>

namespace zvp {

enum class BatteryState { Unknown = 0, Unplugged = 1, Charging = 2, Full = 3 };

// Charging or full: the machine is on its charger.
constexpr bool isPluggedIn(BatteryState state) {
    return state == BatteryState::Charging || state == BatteryState::Full;
}

// 0..3, as the trace and the headless `device` command print the state.
constexpr int batteryStateNumber(BatteryState state) { return static_cast<int>(state); }

// "unknown", "unplugged", "charging" or "full".
const char* batteryStateName(BatteryState state);

// A state as typed on the command line or in a script: 0..3, or unknown,
// unplugged, charging, full; none for anything else.
std::optional<BatteryState> parseBatteryState(const std::string& text);

}  // namespace zvp
