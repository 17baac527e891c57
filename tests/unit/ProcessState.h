// What this test process holds: the files it has mapped and its threads, for
// tests that a library or a thread is let go once it is no longer needed.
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

// The number of threads of this process.
inline int threadCount() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

}  // namespace zvp::testing
