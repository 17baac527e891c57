/*
 * Turns an image file into an SDL surface by way of a Pixmap, copying the decoded pixels over;
 * every failure is passed back as text and a null surface.
 */
#include "platform/ui/ImageFile.h"

#include "platform/images/ImageDecoder.h"

#include <SDL.h>

#include <cstring>

namespace zvp {

SDL_Surface* decodeImageFile(const std::filesystem::path& file, std::string* error) {
    ImageResult read = readImageFile(file);
    if (!read.ok()) {
        *error = file.string() + ": " + read.error.message;
        return nullptr;
    }
    const Pixmap& image = read.image;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        *error = file.string() + ": " + SDL_GetError();
        return nullptr;
    }
    const size_t rowBytes = size_t(image.width) * 4;
    // Copied row by row because SDL may pad the surface's rows: pitch can be larger than rowBytes.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                    &image.rgba[size_t(y) * rowBytes], rowBytes);
    return surface;
}

}  // namespace zvp
