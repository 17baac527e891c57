// The guarded way into the program for a picture from outside: a file the
// user picked or dropped, a stored skin path, a theme file. The file is
// opened without blocking and read only when it is a regular file of at
// most 64 MB (a FIFO, a device, a folder are refused unread); the format is
// told by its magic bytes; the size its header declares is checked against
// the limits before any pixel is decoded; a truncated or damaged file is an
// error value, never a crash; the EXIF orientation is applied.
//
// Pure functions of their arguments and the file they read; any thread
// (SDL_image decodes each picture with a decoder of its own).
#pragma once

#include "platform/images/ImageHeader.h"
#include "platform/images/Pixmap.h"

#include <filesystem>
#include <string_view>

namespace zvp {

struct ImageResult {
    Pixmap image;      // upright RGBA when ok()
    ImageError error;  // what went wrong otherwise
    bool ok() const { return error.problem == ImageProblem::None; }
};

// Decodes the bytes of a PNG, JPEG or WebP file.
ImageResult decodeImage(std::string_view bytes);

// Reads and decodes a picture file, refusing what is not a regular file or
// is over the size limit before reading it.
ImageResult readImageFile(const std::filesystem::path& file);

}  // namespace zvp
