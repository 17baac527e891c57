// A decoded image or rendered line of text as the renderer keeps it: the
// SDL texture with its size, a serial number for frame stamps and whether
// it is fully opaque. Shared by the image and text caches and the canvas.
#pragma once

#include <cstdint>

struct SDL_Texture;

namespace zvp {

struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t serial = 0;  // tells textures apart in frame stamps, unlike a reused address
    bool opaque = false;  // every pixel fully opaque: kept without an alpha channel
};

// A number no texture had before.
uint64_t nextTextureSerial();

// Frees the SDL texture; the record then holds none.
void destroy(Texture& t);

}  // namespace zvp
