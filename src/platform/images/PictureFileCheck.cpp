#include "platform/images/PictureFileCheck.h"

#include "platform/images/ImageDecoder.h"
#include "platform/images/ThemeImage.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace zvp {

std::string PictureFileCheck::problemWith(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        file_ = file;
        version_.reset();
        problem_ = file.string() + " cannot be read: " + std::strerror(errno) + ".";
        return problem_;
    }
    const Version version{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    if (file == file_ && version_ && *version_ == version) return problem_;
    file_ = file;
    version_ = version;
    if (!S_ISREG(info.st_mode)) {
        problem_ = file.string() + " is not a regular file.";
    } else {
        // Decoded as small as a skin shows it: whether the pixels are sound
        // does not depend on the size.
        const ImageResult read = readImageFile(file, DecodeSize::covering(kThemeImageWidth, kThemeImageHeight));
        problem_ = read.ok() ? std::string() : read.error.message;
    }
    return problem_;
}

}  // namespace zvp
