/*
 * Writes a file so that its name never shows half-written bytes. The data goes to a temporary file
 * beside the target, is flushed, and only then gets the target's name; the folder is flushed last.
 * When writing or placing fails, the temporary file is removed and the error text is built from
 * the errno of the failed step.
 */
#include "platform/services/AtomicFile.h"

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

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write() may take only part of the bytes, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The rename itself is durable only once the folder is flushed.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes, ExistingFile existing,
                         std::string* error) {
    // The target's own folder, because rename() and link() cannot cross file systems; a bare file
    // name has an empty parent, hence the dot.
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    // Hidden, and unique by mkostemp's six letters.
    std::string temporaryName = target.filename().string();
    temporaryName.insert(0, 1, '.');
    temporaryName.append(".XXXXXX");
    std::string temporary = (folder / temporaryName).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, "cannot create a file in " + folder.string());

    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close() may overwrite errno, and an earlier write or flush error is the one to report.
    const int savedErrno = errno;
    if (::close(fd) != 0 || !written) {
        errno = written ? errno : savedErrno;
        ::unlink(temporary.c_str());
        return fail(error, "cannot write " + target.string());
    }

    // link() refuses an existing name, where rename() would replace it.
    const bool placed = existing == ExistingFile::Replace ? ::rename(temporary.c_str(), target.c_str()) == 0
                                                          : ::link(temporary.c_str(), target.c_str()) == 0;
    const int placeErrno = errno;
    // After link() the file has two names, so the temporary one goes even on success; a successful
    // rename() has already used it up.
    if (existing == ExistingFile::Keep || !placed) ::unlink(temporary.c_str());
    if (!placed) {
        errno = placeErrno;
        return fail(error, "cannot put " + target.string() + " in place");
    }
    syncFolder(folder);
    return true;
}

}  // namespace zvp
