// The device identifier this program reports: derived from the machine id
// for this application only, so it cannot be matched with what other
// programs report, and the raw machine id never leaves the machine.
#pragma once

#include <string>

namespace zvp {

// Upper-case 8-4-4-4-12 UUID text; empty when the machine has no id.
std::string appSpecificDeviceIdentifier();

}  // namespace zvp
