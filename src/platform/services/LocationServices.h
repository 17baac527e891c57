// Whether the system offers location services: the GeoClue service on the
// system bus.
#pragma once

namespace zvp {

// True when org.freedesktop.GeoClue2 is running or activatable on the system
// bus and, when running, does not report its accuracy as "none" (location
// switched off). False without a system bus. Blocks for at most about a
// second; main thread or any other.
bool locationServicesEnabled();

}  // namespace zvp
