// The texture record both caches hand to the canvas, and its bookkeeping:
// serial numbers tell textures apart in frame stamps, since SDL may hand a
// freed texture's address to the next one.
#include "platform/ui/Texture.h"

#include <SDL.h>

namespace zvp {

uint64_t nextTextureSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

void destroy(Texture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
}

}  // namespace zvp
