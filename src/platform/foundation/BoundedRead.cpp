#include "platform/foundation/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace fs = std::filesystem;

namespace zvp {

namespace {

std::string describe(const fs::path& file, const std::string& what) { return file.string() + ": " + what; }

// Why a file of this mode is not read; empty for a regular file.
std::string refusalFor(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (!S_ISREG(mode)) return "is not a regular file";
    return {};
}

// Opens file for reading when it is a regular file. What is plainly not one
// (a FIFO, a device, a folder) is refused by stat() before it is opened at
// all; O_NONBLOCK makes open() return at once for a FIFO put in its place
// meanwhile, and fstat() then refuses it. For a regular file the flag
// changes nothing and is cleared anyway.
int openRegular(const fs::path& file, FileText::Status* status, std::string* error, off_t* size = nullptr) {
    struct stat info {};
    auto refuse = [&](const std::string& why) {
        *status = FileText::Status::Refused;
        *error = describe(file, why);
        return -1;
    };
    if (::stat(file.c_str(), &info) == 0 && !refusalFor(info.st_mode).empty()) return refuse(refusalFor(info.st_mode));
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *status = errno == ENOENT ? FileText::Status::Missing : FileText::Status::Refused;
        *error = describe(file, std::strerror(errno));
        return -1;
    }
    const std::string refusal = fstat(fd, &info) != 0 ? std::strerror(errno) : refusalFor(info.st_mode);
    if (!refusal.empty()) {
        ::close(fd);
        return refuse(refusal);
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size) *size = info.st_size;
    return fd;
}

}  // namespace

FileText readBoundedFile(const fs::path& file, size_t maxBytes) {
    FileText result;
    off_t size = 0;
    const int fd = openRegular(file, &result.status, &result.error, &size);
    if (fd < 0) return result;
    auto tooLarge = [&] {
        result.status = FileText::Status::Refused;
        result.tooLarge = true;
        result.error = describe(file, "is larger than " + std::to_string(maxBytes) + " bytes");
        return result;
    };
    if (size > 0 && uint64_t(size) > maxBytes) {
        ::close(fd);
        return tooLarge();
    }
    // One byte past the cap tells a file that is too large. (The size in
    // fstat is no upper bound: sysfs and procfs files report 4096 or 0, and
    // a file may grow while it is read.) The buffer starts at the size on
    // disk and grows while more comes.
    std::string text;
    size_t got = 0;
    const size_t cap = maxBytes + 1;
    text.resize(std::min(cap, std::max<size_t>(size_t(size) + 1, 4096)));
    for (;;) {
        if (got == text.size()) {
            if (text.size() >= cap) break;
            text.resize(std::min(cap, text.size() * 2));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = FileText::Status::Refused;
            result.error = describe(file, std::strerror(errno));
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (got > maxBytes) return tooLarge();
    text.resize(got);
    result.status = FileText::Status::Read;
    result.text = std::move(text);
    return result;
}

std::unique_ptr<InputFile> InputFile::open(const fs::path& file, std::string* error) {
    FileText::Status status;
    const int fd = openRegular(file, &status, error);
    if (fd < 0) return nullptr;
    return std::unique_ptr<InputFile>(new InputFile(fd));
}

InputFile::InputFile(int fd) : stream_(&buffer_) { buffer_.fd = fd; }

InputFile::~InputFile() {
    if (buffer_.fd >= 0) ::close(buffer_.fd);
}

InputFile::Buffer::int_type InputFile::Buffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        const ssize_t n = ::read(fd, data, sizeof data);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = std::strerror(errno);
        if (n <= 0) return traits_type::eof();
        setg(data, data, data + n);
        return traits_type::to_int_type(*gptr());
    }
}

}  // namespace zvp
