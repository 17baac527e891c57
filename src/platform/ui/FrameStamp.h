// What the renderer compares between frames to find what changed: each
// view's stamp (a hash folded from every primitive it draws) and the box
// around its pixels, gathered by a Recorder while the canvas measures
// instead of drawing. A view whose stamp and box are unchanged is taken to
// draw the same pixels as before.
#pragma once

#include "platform/images/Pixmap.h"
#include "platform/ui/Damage.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace zvp {

// Folds one value into a frame stamp (the splitmix64 finaliser).
inline uint64_t mix(uint64_t h, uint64_t v) {
    uint64_t z = h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

inline uint64_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

inline uint64_t bits(SDL_Color c) {
    return uint64_t(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 | uint64_t(c.a) << 24;
}

inline uint64_t bits(const SDL_Rect& r) {
    return uint64_t(uint16_t(r.x)) | uint64_t(uint16_t(r.y)) << 16 | uint64_t(uint16_t(r.w)) << 32 |
           uint64_t(uint16_t(r.h)) << 48;
}

inline PixelRect toPixelRect(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }
inline SDL_Rect toSdlRect(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// A primitive the software renderer draws differently when the clip cuts it
// (scaled blits and textured triangles sample from where the clip starts):
// a redrawn area takes it whole. `view` is its view's place in the frame's list.
struct WholePrimitive {
    size_t view = 0;
    PixelRect rect;
};

// What a view drew in the measuring pass: a stamp of every primitive, the
// box around their pixels and the largest area one of them covers with
// fully opaque pixels, within the clip in force.
struct Recorder {
    uint64_t stamp = 0;
    PixelRect bounds;
    PixelRect opaque;
    PixelRect clip;
    size_t view = 0;  // the place in the frame's list of the view being recorded
    std::vector<WholePrimitive> whole;
    std::vector<ImageSource> images;  // the images the view being recorded draws

    void begin(const PixelRect& c, size_t viewIndex) {
        clip = c;
        stamp = mix(0x5eed, bits(toSdlRect(c)));
        bounds = {};
        opaque = {};
        view = viewIndex;
        images.clear();
    }
    // drawnWhole: see WholePrimitive; fullyOpaque: every pixel of it is
    // painted without any transparency (an opaque fill or image, unfaded).
    void add(const PixelRect& pixels, bool drawnWhole, bool fullyOpaque = false) {
        const PixelRect shown = intersect(pixels, clip);
        bounds = unite(bounds, shown);
        if (drawnWhole && !shown.empty()) whole.push_back({view, shown});
        if (fullyOpaque && shown.area() > opaque.area()) opaque = shown;
    }
};

}  // namespace zvp
