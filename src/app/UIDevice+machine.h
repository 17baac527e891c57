// The hardware model text of the device ("iPhone2,1", "iPad2,1"). On Linux it
// comes from --machine or the configuration file, since no such text exists.
#pragma once

#include <string>

namespace zvp {

class Device;

std::string machine(const Device& device);

}  // namespace zvp
