// Saving a surface as a PNG file where a failed write is seen: the image is
// encoded in memory with libpng and written with every error checked.
#pragma once

#include <string>

struct SDL_Surface;

namespace zvp {

// False with the reason in *error when the image could not be encoded or written.
bool savePng(SDL_Surface* surface, const std::string& path, std::string* error);

// The PNG file of surface, in memory. False with the reason in *error.
bool encodePng(SDL_Surface* surface, std::string* bytes, std::string* error);

}  // namespace zvp
