/*
 * Converts battery states to their names and back; parsing compares the text with the number and
 * name of each state in kStates, so both directions share one spelling.
 */
#include "platform/device/BatteryState.h"

namespace zvp {

namespace {
constexpr BatteryState kStates[] = {BatteryState::Unknown, BatteryState::Unplugged, BatteryState::Charging,
                                    BatteryState::Full};
}  // namespace

const char* batteryStateName(BatteryState state) {
    switch (state) {
    case BatteryState::Unplugged: return "unplugged";
    case BatteryState::Charging: return "charging";
    case BatteryState::Full: return "full";
    case BatteryState::Unknown: break;
    }
    return "unknown";
}

std::optional<BatteryState> parseBatteryState(const std::string& text) {
    // The match is exact: "2" and "charging" give Charging, "Charging" and "02" give none.
    for (const BatteryState state : kStates)
        if (text == std::to_string(batteryStateNumber(state)) || text == batteryStateName(state)) return state;
    return std::nullopt;
}

}  // namespace zvp
