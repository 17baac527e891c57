// The time a battery has left, as the battery itself estimates it.
#pragma once

#include "platform/device/BatteryState.h"

#include <cstdint>
#include <optional>

namespace zvp {

// In whole seconds, when the battery gives an estimate: to empty while unplugged, to full while charging. Kept apart
// from BatteryReading, whose equality decides when the device announces a
// change: the estimate moves every few seconds while level and state stay.
struct BatteryTime {
    std::optional<int64_t> toEmptySeconds;
    std::optional<int64_t> toFullSeconds;

    bool operator==(const BatteryTime&) const = default;
};

// Estimates as a source found them (seconds, or none) kept only where they
// are believable: the one that fits the state (to empty while unplugged, to
// full while charging), above 0, and within 10 days to empty or 20 hours to
// full. Longer figures come from a rate near zero, not from a battery.
BatteryTime plausibleBatteryTime(BatteryState state, std::optional<double> toEmptySeconds,
                                 std::optional<double> toFullSeconds);

}  // namespace zvp
