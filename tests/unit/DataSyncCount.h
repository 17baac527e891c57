// Counts the disk flushes SQLite makes (an fdatasync at every durable
// commit) in the binary of the one file that includes this: its fdatasync
// takes the place of the C library's for the code linked into it, counts,
// and flushes as the C library does.
#pragma once

#include <dlfcn.h>

#include <atomic>

namespace zvp::testing {
inline std::atomic<int> dataSyncs{0};
}  // namespace zvp::testing

extern "C" int fdatasync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    ++zvp::testing::dataSyncs;
    return real(fd);
}
