// Decoding one of the program's own image files (a resource): it is read as
// every file is, only when it is a regular file and only up to a cap, so that
// a FIFO put in its place cannot block SDL_image's open for good. Pictures
// from outside the program go through readImageFile (images/ImageDecoder.h),
// which also checks their format and size before decoding.
// Main thread or any, as SDL_image allows.
#pragma once

#include "platform/images/ImageHeader.h"

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace zvp {

// The decoded image, to be freed with SDL_FreeSurface; nullptr when the file
// cannot be read or decoded, with the reason (naming the file) in *error.
SDL_Surface* decodeImageFile(const std::filesystem::path& file, std::string* error);

}  // namespace zvp
