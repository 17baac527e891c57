// The battery read once, as the command-line options choose the source, for
// a report from the shell: no watching, no thread, no loop.
#pragma once

#include "platform/device/BatterySources.h"

#include <optional>
#include <string>

namespace zvp {

struct BatterySnapshot {
    std::string source;  // "upower", "sysfs", "sim", "script"
    BatterySample sample;
};

// Reads the source the options name. "auto" takes UPower when it has a
// battery, else the sysfs folder when it holds one, and never the simulator:
// a report of a made-up battery would pass for the machine's. Gives none, and
// why in *failure, when the chosen source (every source, for auto) has no
// battery or cannot be asked; an unknown kind says which kinds there are.
// The simulated and scripted batteries give their reading at start.
std::optional<BatterySnapshot> readBatteryOnce(const BatteryOptions& options, std::string* failure);

}  // namespace zvp
