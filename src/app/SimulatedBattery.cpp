/*
 * Recognises the simulator by its exact source name and words the caption after what pressing P
 * will do next.
 */
#include "app/SimulatedBattery.h"

#include "platform/device/BatterySources.h"

namespace zvp {

bool isSimulatedBattery(const std::string& sourceName) { return sourceName == kSimulatedBatterySourceName; }

std::string simulatedBatteryCaption(BatteryState state) {
    return isPluggedIn(state) ? "Simulated battery — press P to unplug" : "Simulated battery — press P to plug in";
}

}  // namespace zvp
