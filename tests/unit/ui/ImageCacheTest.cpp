// The decoded images the renderer keeps: what a frame draws stays, of the
// rest only the most recent within the budget, and an image nothing of
// which can show (a slide beside the one in view) is never decoded.
#include "UiFixture.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"

#include <SDL.h>

using namespace zvp;
using namespace zvp::test;

namespace {

constexpr size_t kScreenBytes = 320 * 480 * 4;

// A software renderer drawing into a surface of the canvas's size.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

}  // namespace

struct ImageCacheTest : UiFixture {
    Target target;
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
        for (int i = 0; i < 8; ++i)
            writeSolidPng(dir / "res" / ("screen" + std::to_string(i) + ".png"), 320, 480,
                          {uint8_t(i * 30), 90, 200, 255});
    }
    static ImageSource screen(int i) { return ImageSource::resource("screen" + std::to_string(i) + ".png"); }
};

TEST_F(ImageCacheTest, WhatAFrameDrawsStaysAndOfTheRestOnlyTheNewestWithinTheBudget) {
    ImageCache cache(target.renderer, dir / "res", 1);
    static_assert(ImageCache::kSpareBytes >= kScreenBytes && ImageCache::kSpareBytes < 6 * kScreenBytes,
                  "the budget keeps a screen or more, never all eight");
    // One screen a frame: the ones drawn longest ago go.
    std::vector<uint64_t> serials;
    for (int i = 0; i < 8; ++i) {
        cache.beginFrame();
        serials.push_back(cache.lookup(screen(i))->serial);
        EXPECT_LE(cache.bytesHeld(), ImageCache::kSpareBytes + 2 * kScreenBytes);
    }
    cache.beginFrame();
    EXPECT_EQ(cache.lookup(screen(7))->serial, serials[7]) << "the newest are kept";
    EXPECT_EQ(cache.lookup(screen(6))->serial, serials[6]);
    EXPECT_NE(cache.lookup(screen(0))->serial, serials[0]) << "the oldest was let go, and is decoded again";

    // All eight in one frame: all held while they are drawn, then down to
    // the budget once frames draw only one of them.
    cache.beginFrame();
    for (int i = 0; i < 8; ++i) ASSERT_NE(cache.lookup(screen(i)), nullptr);
    EXPECT_EQ(cache.bytesHeld(), 8 * kScreenBytes);
    for (int frame = 0; frame < 2; ++frame) {
        cache.beginFrame();
        ASSERT_NE(cache.lookup(screen(3)), nullptr);
    }
    EXPECT_LE(cache.bytesHeld(), ImageCache::kSpareBytes + kScreenBytes);
}

TEST_F(ImageCacheTest, OnlyTheSlidesInViewAreDecoded) {
    for (int i = 0; i < 21; ++i)
        writeSolidPng(dir / "res" / ("slide" + std::to_string(i) + ".png"), 320, 357, {200, uint8_t(i * 10), 40, 255});
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto slides = std::make_shared<ScrollView>(Rect{0, 49, 320, 357});
    slides->setContentSize({21 * 320, 357});
    slides->setPagingEnabled(true);
    for (int i = 0; i < 21; ++i) {
        auto slide = std::make_shared<ImageView>(Rect{float(i) * 320, 0, 320, 357});
        slide->setImageNamed("slide" + std::to_string(i) + ".png");
        slides->addSubview(slide);
    }
    root->addSubview(slides);

    Fonts fonts(dir / "res");
    Renderer renderer(target.renderer, dir / "res", fonts, 1);
    constexpr size_t kSlideBytes = 320 * 357 * 4;
    renderer.drawScene({root.get()});
    EXPECT_EQ(renderer.imageBytesHeld(), kSlideBytes) << "the first slide alone";
    // Half way between the third and the fourth slide: both show.
    slides->setContentOffset({2.5f * 320, 0}, false);
    renderer.drawChanges({root.get()});
    EXPECT_EQ(renderer.imageBytesHeld(), 3 * kSlideBytes) << "the two in view, and the first within the budget";
    // Through all of them: never more than the two in view and the budget.
    for (int page = 0; page < 21; ++page) {
        slides->setContentOffset({float(page) * 320, 0}, false);
        renderer.drawChanges({root.get()});
        EXPECT_LE(renderer.imageBytesHeld(), kSlideBytes + ImageCache::kSpareBytes);
    }
}
