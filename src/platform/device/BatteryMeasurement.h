// What a battery source reads of the battery besides its level and state:
// how much energy it holds and can hold, the power flowing, the voltage,
// the charge cycles and the battery's own estimates. A phone's platform
// never told these; a laptop's battery does, and the profile of this
// computer is made of them. Every figure of the battery's condition that a
// source learns belongs here, beside the others.
#pragma once

#include "platform/device/BatteryTime.h"

#include <optional>

namespace zvp {

struct BatteryMeasurement {
    // Energies in watt-hours, each only when the battery gives it, finite
    // and above 0: what it holds when full now (its capacity), what it held
    // new, and what it holds now.
    std::optional<double> energyFullWh;
    std::optional<double> energyFullDesignWh;
    std::optional<double> energyNowWh;
    // The power it gives (unplugged) or takes in (charging), in watts, as the
    // battery reports it; which rates are believable is the meter's rule.
    std::optional<double> rateW;
    std::optional<double> voltageV;
    // Charge cycles, when the battery counts them (0 or more).
    std::optional<int> cycleCount;
    // The level finer than a whole percent, where the source has one (0..100).
    std::optional<double> levelPercent;
    // The battery's own estimates, never worked out here from the figures above.
    BatteryTime ownTime;

    // The battery reports how much it holds: the profile of this computer applies.
    bool hasCapacity() const { return energyFullWh.has_value(); }

    bool operator==(const BatteryMeasurement&) const = default;
};

}  // namespace zvp
