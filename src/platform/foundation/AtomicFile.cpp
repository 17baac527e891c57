#include "platform/foundation/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zvp {

namespace {

bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

// False with errno set when not every byte went out; a write that takes
// nothing means the disk is full.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A rename or a link is durable only once its folder is flushed.
bool syncFolder(const std::filesystem::path& folder, std::string* error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail(error, "cannot flush the folder " + folder.string());
    const bool synced = ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return synced || fail(error, "cannot flush the folder " + folder.string());
}

}  // namespace

std::unique_ptr<StagedFile> StagedFile::write(const std::filesystem::path& folder, const std::string& hint,
                                              std::string_view bytes, std::string* error) {
    const std::filesystem::path where = folder.empty() ? "." : folder;
    // Hidden, and unique by mkostemp's six letters.
    std::string temporary = (where / ("." + hint + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(error, "cannot create a file in " + where.string());
        return nullptr;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    if (::close(fd) != 0 || !written) {
        errno = written ? errno : savedErrno;
        fail(error, "cannot write " + (where / hint).string());
        ::unlink(temporary.c_str());
        return nullptr;
    }
    return std::unique_ptr<StagedFile>(new StagedFile(where, std::move(temporary)));
}

StagedFile::~StagedFile() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

StagedFile::Placed StagedFile::placeAt(const std::filesystem::path& target, ExistingFile existing,
                                       std::string* error) {
    if (temporary_.empty()) {
        if (error) *error = "the file is already in place";
        return Placed::Failed;
    }
    // link() refuses an existing name, where rename() would replace it.
    if (existing == ExistingFile::Keep) {
        if (::link(temporary_.c_str(), target.c_str()) != 0) {
            if (errno == EEXIST) return Placed::NameTaken;
            fail(error, "cannot put " + target.string() + " in place");
            return Placed::Failed;
        }
        ::unlink(temporary_.c_str());
        temporary_.clear();
    } else {
        if (::rename(temporary_.c_str(), target.c_str()) != 0) {
            fail(error, "cannot put " + target.string() + " in place");
            return Placed::Failed;
        }
        temporary_.clear();
    }
    if (!syncFolder(folder_, error)) {
        // A name that may not survive a crash is not reported as made; a new
        // name can be taken back, a replaced file cannot.
        if (existing == ExistingFile::Keep) ::unlink(target.c_str());
        return Placed::Failed;
    }
    return Placed::Done;
}

bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes, ExistingFile existing,
                         std::string* error) {
    std::unique_ptr<StagedFile> staged =
        StagedFile::write(target.parent_path(), target.filename().string(), bytes, error);
    if (!staged) return false;
    switch (staged->placeAt(target, existing, error)) {
        case StagedFile::Placed::Done: return true;
        case StagedFile::Placed::NameTaken:
            errno = EEXIST;
            return fail(error, "cannot put " + target.string() + " in place");
        case StagedFile::Placed::Failed: return false;
    }
    return false;
}

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    const std::string what = "cannot write " + file.string();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) return fail(error, what);
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!writeAll(fd, bytes)) {
        const int savedErrno = errno;
        ::close(fd);
        errno = savedErrno;
        return fail(error, what);
    }
    // Some file systems report a full disk only when the file is closed.
    if (::close(fd) != 0) return fail(error, what);
    return true;
}

}  // namespace zvp
