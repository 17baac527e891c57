/*
 * Free-function form of Device::machine(), to which it passes the call on.
 */
#include "app/UIDevice+machine.h"

#include "platform/device/Device.h"

namespace zvp {

std::string machine(const Device& device) { return device.machine(); }

}  // namespace zvp
