// A renderer drawing on a surface in memory of its own, the way the window
// draws: for tests of what a frame redraws and of the pixels it gives.
#pragma once

#include "platform/ui/Fonts.h"
#include "platform/ui/Renderer.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace zvp::testing {

struct RenderTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    Fonts fonts;
    std::unique_ptr<Renderer> renderer;

    RenderTarget(const std::filesystem::path& resources, float scale) : fonts(resources) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, int(std::lround(320 * scale)), int(std::lround(480 * scale)), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<Renderer>(sdl, resources, fonts, scale);
    }
    ~RenderTarget() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    void flush() { SDL_RenderFlush(sdl); }
};

}  // namespace zvp::testing
