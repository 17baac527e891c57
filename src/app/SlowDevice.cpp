/*
 * Looks up the device's class; a device without a known class counts as not slow.
 */
#include "app/SlowDevice.h"

#include "app/DeviceProfile.h"

namespace zvp {

bool isSlowDevice(const std::string& model, const std::string& machine) {
    const std::optional<DeviceClass> found = deviceClassOf(model, machine);
    return found && found->has(DeviceClass::Slow);
}

}  // namespace zvp
