// A pixmap seen as an SDL surface, for the SDL calls that read pixels
// (converting, encoding, a window icon), without copying them.
#pragma once

#include "platform/images/Pixmap.h"

#include <SDL.h>

namespace zvp {

// A surface over p's pixels: free it with SDL_FreeSurface before p goes or
// changes. Null when p holds fewer pixels than its size says, or SDL refuses
// (SDL_GetError says why).
inline SDL_Surface* surfaceOver(const Pixmap& p) {
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() < size_t(p.width) * size_t(p.height) * 4) {
        SDL_SetError("a pixel buffer smaller than %dx%d", p.width, p.height);
        return nullptr;
    }
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.width, p.height, 32,
                                              p.width * 4, SDL_PIXELFORMAT_RGBA32);
}

}  // namespace zvp
