// The size of a file system and the space on it free to the program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace zvp {

struct DiskSpace {
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;  // free to an unprivileged program (without the root reserve)
};

// The file system that holds path; none when it cannot be read.
std::optional<DiskSpace> diskSpaceOf(const std::filesystem::path& path);

}  // namespace zvp
