// Decoding one of the program's own image files (a resource) into an SDL
// surface. It goes through the same guarded reader as pictures from outside
// (images/ImageDecoder.h): read only when it is a regular file and only up to
// a cap, so that a FIFO put in its place cannot block the start for good, and
// decoded by the codec libraries the program links anyway.
// Any thread.
#pragma once

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace zvp {

// The decoded image as an RGBA32 surface, to be freed with SDL_FreeSurface;
// nullptr when the file cannot be read or decoded, with the reason (naming
// the file) in *error.
SDL_Surface* decodeImageFile(const std::filesystem::path& file, std::string* error);

}  // namespace zvp
