// Which device classes count as slow, for the settings a first launch
// writes outside the controller (--set-default on an empty home): the
// classes the device profile's table marks slow.
#pragma once

#include <string>

namespace zvp {

// model: "iPhone", "iPod touch", ...; machine: the hardware model text, "iPhone1,2".
bool isSlowDevice(const std::string& model, const std::string& machine);

}  // namespace zvp
