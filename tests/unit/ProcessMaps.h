// What this test process has mapped: for tests that a library loaded for a
// while is really unloaded again.
#pragma once

#include <fstream>
#include <string>

namespace zvp::testing {

// Whether a file whose path contains `part` is mapped into this process.
inline bool isMapped(const std::string& part) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace zvp::testing
