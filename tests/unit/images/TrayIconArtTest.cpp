/*
 * Draws icons with drawTrayIcon and judges them by their finished pixels, so no reference pictures
 * are needed. One test runs a table of looks at three sizes and checks the body colour at one
 * spot, then counts pixels to tell whether digits, bolt and badge are there. The other compares
 * whole pixel buffers of neighbouring levels.
 */
#include "platform/images/TrayIconArt.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

using namespace zvp;

namespace {

using Charge = TrayIconLook::Charge;
using Rgb = std::array<int, 3>;

Rgb at(const Pixmap& p, int x, int y) {
    // Four bytes a pixel and no padding between rows: at width 22, the pixel x 1, y 2 is number 45
    // and begins at byte 180. Nothing checks the range, so x and y must lie inside the picture.
    const uint8_t* px = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
    return {px[0], px[1], px[2]};
}

// Pixels of a colour (within a few steps, for the smoothed edges' inner parts).
int count(const Pixmap& p, Rgb colour) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Rgb c = at(p, x, y);
            const uint8_t alpha = p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4 + 3];
            if (alpha == 255 && std::abs(c[0] - colour[0]) <= 3 && std::abs(c[1] - colour[1]) <= 3 &&
                std::abs(c[2] - colour[2]) <= 3)
                ++n;
        }
    return n;
}

constexpr Rgb kWhite{255, 255, 255}, kBolt{255, 213, 79}, kBadge{229, 57, 53};

}  // namespace

TEST(TrayIconArt, TheColourSaysTheStateAndTheMarksShowOnlyWhenTheyApply) {
    struct Case {
        TrayIconLook look;
        Rgb body;
    };
    // Unplugged, the level picks the colour: 20 is orange, 10 is red. Charging overrides that, so
    // the same 10 turns green, while an unknown level (-1) stays grey even on the charger.
    const Case cases[] = {
        {{87, Charge::Unplugged, false}, {55, 71, 79}},
        {{20, Charge::Unplugged, true}, {230, 126, 34}},
        {{10, Charge::Unplugged, false}, {211, 47, 47}},
        {{10, Charge::Charging, true}, {46, 158, 68}},
        {{100, Charge::Full, true}, {46, 158, 68}},
        {{-1, Charge::Charging, false}, {120, 120, 120}},
    };
    for (const Case& c : cases)
        for (int size : {22, 32, 48}) {
            SCOPED_TRACE(std::to_string(c.look.percent) + " at " + std::to_string(size));
            const Pixmap p = drawTrayIcon(c.look, size);
            ASSERT_EQ(p.width, size);
            ASSERT_EQ(p.height, size);
            ASSERT_EQ(p.rgba.size(), size_t(size) * size_t(size) * 4);
            EXPECT_LT(p.rgba[3], 128) << "the corners are rounded off";
            EXPECT_EQ(at(p, size / 2, size - 2), c.body);
            EXPECT_GE(count(p, kWhite), 9) << "the digits, or the \"?\"";
            // Comparing two truths checks both ways: the mark must be there when it applies and
            // absent otherwise.
            EXPECT_EQ(count(p, kBolt) > 0, c.look.charge == Charge::Charging) << "the bolt";
            EXPECT_EQ(count(p, kBadge) > 0, c.look.fullCycleDue) << "the badge";
            // Every digit keeps inside the picture, "100" at 22 px too.
            for (int y = 0; y < size; ++y)
                for (int x : {0, size - 1}) EXPECT_NE(at(p, x, y), kWhite) << x << "," << y;
        }
}

TEST(TrayIconArt, EveryLevelHasAPictureOfItsOwn) {
    for (int size : {22, 48}) {
        std::vector<Pixmap> pictures;
        for (int percent = 0; percent <= 100; ++percent)
            pictures.push_back(drawTrayIcon({percent, Charge::Unplugged, false}, size));
        // Same colour band, other digits: the pictures differ in their white.
        for (int percent = 22; percent < 100; ++percent)
            EXPECT_NE(pictures[size_t(percent)].rgba, pictures[size_t(percent + 1)].rgba) << percent << " at " << size;
    }
}
