// Decoding an image file, which may come from outside the program (a theme
// a user replaced, a path from an edited store): it is read as every outside
// file is, only when it is a regular file and only up to a cap, so that a
// FIFO cannot block SDL_image's open for good and /dev/zero cannot run on.
// Main thread or any, as SDL_image allows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

struct SDL_Surface;

namespace zvp {

// The largest image file read: a photo of a good camera is well below it.
inline constexpr size_t kMaxImageFileBytes = 64 * 1024 * 1024;

// The decoded image, to be freed with SDL_FreeSurface; nullptr when the file
// cannot be read or decoded, with the reason (naming the file) in *error.
SDL_Surface* decodeImageFile(const std::filesystem::path& file, std::string* error);

}  // namespace zvp
