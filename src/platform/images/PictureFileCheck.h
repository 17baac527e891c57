// Whether a picture file from outside can be shown, as the guarded import
// (readImageFile) decides, asked again only when the file has changed: a
// screen refresh can ask every time at the cost of one stat(). A file that
// is not a regular file (a FIFO, a device, a folder) is refused without
// being opened; a replaced, grown or touched file is read again.
//
// Main thread, or one thread per object.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace zvp {

class PictureFileCheck {
public:
    // Empty when file holds a picture the import takes; otherwise why not,
    // as a sentence.
    std::string problemWith(const std::filesystem::path& file);

private:
    struct Version {
        dev_t device;
        ino_t inode;
        off_t size;
        timespec modified;
        bool operator==(const Version& other) const {
            return device == other.device && inode == other.inode && size == other.size &&
                   modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
        }
    };

    std::filesystem::path file_;      // the file last looked at
    std::optional<Version> version_;  // as it was then (none: it could not be looked at)
    std::string problem_;             // the answer then
};

}  // namespace zvp
