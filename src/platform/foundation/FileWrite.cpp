/*
 * Truncates the file in place and writes until every byte is out, so a failure after the open
 * leaves the old content lost and perhaps only part of the new.
 */
#include "platform/foundation/FileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zvp {

bool writeWholeFile(const std::filesystem::path& file, const std::string& bytes, std::string* error) {
    auto fail = [&](int code) {
        if (error) *error = "cannot write " + file.string() + ": " + std::strerror(code);
        return false;
    };
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) return fail(errno);
    const int flags = fcntl(fd, F_GETFL);
    // Writes should wait rather than fail with EAGAIN, as they could on a FIFO that has a reader.
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk.
            const int code = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail(code);
        }
        done += size_t(n);
    }
    // Some file systems report a full disk only when the file is closed.
    if (::close(fd) != 0) return fail(errno);
    return true;
}

}  // namespace zvp
