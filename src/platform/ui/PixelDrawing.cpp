#include "platform/ui/PixelDrawing.h"

#include "platform/foundation/Log.h"
#include "platform/images/ImageDecoder.h"
#include "platform/ui/ImageFile.h"
#include "platform/ui/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zvp {

namespace {

// Copies an RGBA32 surface into a pixmap; with premultiplied set, the
// colours are divided by their alpha first.
std::shared_ptr<Pixmap> toPixmap(const SDL_Surface* rgba, bool premultiplied) {
    auto out = std::make_shared<Pixmap>();
    out->width = rgba->w;
    out->height = rgba->h;
    out->rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out->rgba[size_t(y) * size_t(rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
    if (premultiplied) {
        for (size_t i = 0; i < out->rgba.size(); i += 4) {
            const unsigned a = out->rgba[i + 3];
            if (a == 0 || a == 255) continue;
            for (size_t k = 0; k < 3; ++k)
                out->rgba[i + k] = uint8_t(std::min(255u, (out->rgba[i + k] * 255u + a / 2) / a));
        }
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
        pixels = toPixmap(target, true);
        SDL_DestroyRenderer(sdl);
    } else {
        consoleLog("image: cannot draw " + view.debugName() + " into pixels: " + SDL_GetError());
    }
    if (target) SDL_FreeSurface(target);
    return pixels;
}

std::shared_ptr<Pixmap> PixelDrawing::imagePixels(const ImageSource& image) const {
    std::filesystem::path file;
    switch (image.kind) {
        case ImageSource::Kind::None: return nullptr;
        case ImageSource::Kind::Pixels:
            return image.pixels ? std::make_shared<Pixmap>(*image.pixels) : nullptr;
        case ImageSource::Kind::Resource:
            if (image.name.empty()) return nullptr;
            file = resources_ / image.name;
            break;
        case ImageSource::Kind::File: {
            // A file from outside (a theme, a stored skin) goes through the
            // guarded reader, as the screen shows it.
            ImageResult read = readImageFile(image.name);
            return read.ok() ? std::make_shared<Pixmap>(std::move(read.image)) : nullptr;
        }
    }
    std::string error;
    SDL_Surface* decoded = decodeImageFile(file, &error);
    if (!decoded) return nullptr;  // a missing image has no pixels, as it shows none
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return nullptr;
    auto pixels = toPixmap(rgba, false);
    SDL_FreeSurface(rgba);
    return pixels;
}

}  // namespace zvp
