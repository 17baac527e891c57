#include "platform/ui/PixelDrawing.h"

#include "platform/foundation/Log.h"
#include "platform/images/ImageDecoder.h"
#include "platform/ui/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zvp {

namespace {

// Copies an RGBA32 surface drawn by blending (its colours multiplied by
// their alpha) into a pixmap of straight alpha.
std::shared_ptr<Pixmap> unpremultipliedPixmap(const SDL_Surface* rgba) {
    auto out = std::make_shared<Pixmap>();
    out->width = rgba->w;
    out->height = rgba->h;
    out->rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out->rgba[size_t(y) * size_t(rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
    for (size_t i = 0; i < out->rgba.size(); i += 4) {
        const unsigned a = out->rgba[i + 3];
        if (a == 0 || a == 255) continue;
        for (size_t k = 0; k < 3; ++k)
            out->rgba[i + k] = uint8_t(std::min(255u, (out->rgba[i + k] * 255u + a / 2) / a));
    }
    return out;
}

// The pixels per point a placement draws at: text and images are made at
// that density so that they come out crisp.
float densityOf(const AffineTransform& t) {
    const float density = std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
    return density > 0 ? density : 1;
}

}  // namespace

PixelDrawing::PixelDrawing(std::filesystem::path resources, Fonts& fonts)
    : resources_(std::move(resources)), fonts_(fonts) {}

std::shared_ptr<Pixmap> PixelDrawing::drawView(const View& view, int width, int height,
                                               const AffineTransform& placement) const {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    std::shared_ptr<Pixmap> pixels;
    if (sdl) {
        {
            Renderer renderer(sdl, resources_, fonts_, densityOf(placement));
            renderer.drawViewAlone(view, placement);
        }
        SDL_RenderFlush(sdl);
        // Blending onto transparent pixels leaves their colours multiplied by alpha.
        pixels = unpremultipliedPixmap(target);
        SDL_DestroyRenderer(sdl);
    } else {
        consoleLog("image: cannot draw " + view.debugName() + " into pixels: " + SDL_GetError());
    }
    if (target) SDL_FreeSurface(target);
    return pixels;
}

std::shared_ptr<Pixmap> PixelDrawing::imagePixels(const ImageSource& image) const {
    std::filesystem::path file;  // a resource's file, or one from outside
    switch (image.kind) {
        case ImageSource::Kind::None: return nullptr;
        case ImageSource::Kind::Pixels:
            return image.pixels ? std::make_shared<Pixmap>(*image.pixels) : nullptr;
        case ImageSource::Kind::Resource:
            if (image.name.empty()) return nullptr;
            file = resources_ / image.name;
            break;
        case ImageSource::Kind::File: file = image.name; break;
    }
    // Either goes through the guarded reader, as the screen shows it; a
    // missing image has no pixels, as it shows none.
    ImageResult read = readImageFile(file);
    return read.ok() ? std::make_shared<Pixmap>(std::move(read.image)) : nullptr;
}

}  // namespace zvp
