/*
 * Multiplies statvfs block counts by the fragment size they are counted in, widened to 64 bits
 * before the multiplication.
 */
#include "platform/foundation/DiskSpace.h"

#include <sys/statvfs.h>

namespace zvp {

std::optional<DiskSpace> diskSpaceOf(const std::filesystem::path& path) {
    struct statvfs info{};
    if (statvfs(path.c_str(), &info) != 0) return std::nullopt;
    return DiskSpace{uint64_t(info.f_blocks) * info.f_frsize, uint64_t(info.f_bavail) * info.f_frsize};
}

}  // namespace zvp
