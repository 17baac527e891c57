// A headless window on a virtual clock with a UI context of its own, a
// scratch resources folder with small PNGs written by SDL, and pixel reading
// of screenshots.
#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/Window.h"
#include "unit/PixelTolerance.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace zvp::test {

// Writes a w x h PNG of one colour (RGBA 0..255).
inline void writeSolidPng(const std::filesystem::path& path, int w, int h, std::array<uint8_t, 4> rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, rgba[0], rgba[1], rgba[2], rgba[3]));
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// A decoded screenshot.
class Shot {
public:
    explicit Shot(const std::filesystem::path& png) {
        SDL_Surface* loaded = IMG_Load(png.c_str());
        if (loaded) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    std::array<int, 4> at(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Luminance-ish brightness of a pixel: the largest channel.
    int brightness(int x, int y) const {
        auto c = at(x, y);
        return std::max({c[0], c[1], c[2]});
    }

private:
    SDL_Surface* surface_ = nullptr;
};

inline ::testing::AssertionResult pixelIs(const Shot& shot, int x, int y, std::array<int, 3> rgb,
                                          int tolerance = kChannelTolerance) {
    auto c = shot.at(x, y);
    for (int k = 0; k < 3; ++k)
        if (std::abs(c[k] - rgb[k]) > tolerance)
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << c[0] << ", " << c[1]
                                                 << ", " << c[2] << "), expected (" << rgb[0] << ", " << rgb[1]
                                                 << ", " << rgb[2] << ") within " << tolerance;
    return ::testing::AssertionSuccess();
}

// The columns and rows of a region whose pixels are brighter than a threshold.
struct Ink {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    long count = 0;
    bool any() const { return count > 0; }
    float midX() const { return (minX + maxX + 1) / 2.0f; }
};

inline Ink inkIn(const Shot& shot, int x0, int y0, int x1, int y1, int threshold = 100) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (shot.brightness(x, y) > threshold) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                ++ink.count;
            }
    return ink;
}

struct UiFixture : ::testing::Test {
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
    // The test's scratch folder; its "res" folder is the context's resources.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("zvp-ui-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    UiContext ui{loop, dir / "res"};
    Animator& animator = ui.animator;

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "res");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::unique_ptr<Window> openWindow(WindowOptions options = {true, 1}) {
        auto window = std::make_unique<Window>(ui, options);
        std::string error;
        EXPECT_TRUE(window->open(&error)) << error;
        // Off screen it is shown at once, as the delegate shows it; a real
        // window's test shows it itself, to see the first frame come.
        if (options.headless) window->makeKeyAndVisible();
        return window;
    }

    std::filesystem::path shoot(Window& window, const std::string& name) {
        auto path = dir / (name + ".png");
        std::string error;
        EXPECT_TRUE(window.screenshot(path.string(), &error)) << error;
        return path;
    }
};

}  // namespace zvp::test
