// How the program says that the battery it shows is the simulator's (a
// machine without a battery of its own, or --battery sim): a caption on
// every screen that shows a level, the window's title and the status line.
// A real battery (UPower, sysfs) and the headless script's never say so.
#pragma once

#include "platform/device/BatteryState.h"

#include <string>

namespace zvp {

// Whether a battery source of that name (BatterySource::name) is the simulator.
bool isSimulatedBattery(const std::string& sourceName);

// "Simulated battery — press P to plug in", or "... to unplug" while plugged in:
// the P key plugs and unplugs the simulated battery.
std::string simulatedBatteryCaption(BatteryState state);

inline constexpr const char* kSimulatedBatteryWindowTitle = "Zelvora Pro — simulated battery";
// What the status line ends with for the simulator.
inline constexpr const char* kSimulatedBatteryStatusMark = " (simulated)";

}  // namespace zvp
