// Ordered dithering from 10 bits a channel down to 8.
//
// A dark gradient spread over hundreds of pixels moves by less than one 8-bit
// step every few rows, so it shows as flat bands; in a dark room they are
// plain to see. The generator therefore draws such images a second time on a
// 10-bit surface and lets an 8 x 8 Bayer pattern choose, pixel by pixel,
// between the two 8-bit values around each 10-bit one. The pattern is tied to
// device pixel coordinates, so the result is the same on every build, and two
// images that show the same picture at the same place dither it alike.
#include "resgen.h"

#include <cmath>
#include <cstdint>

namespace resgen {

namespace {

// The classic recursive Bayer matrix: every threshold 0..63 once.
constexpr uint8_t kBayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21},
};

uint8_t toEightBits(uint32_t tenBits, double threshold) {
    const double exact = tenBits * 255.0 / 1023.0;
    // A 10-bit value that is just an 8-bit colour seen at 10 bits stays that
    // colour: flat areas stay flat, only the steps in between are dithered.
    // Pixman widens an 8-bit value either by repeating its top bits (images,
    // solid colours) or by scaling and rounding (float gradients): both count.
    const uint32_t nearest = uint32_t(std::lround(exact));
    const uint32_t repeated = nearest << 2 | nearest >> 6, scaled = uint32_t(std::lround(nearest * 1023.0 / 255.0));
    if (tenBits == repeated || tenBits == scaled) return uint8_t(nearest);
    const long dithered = long(std::floor(exact + threshold));
    return uint8_t(dithered > 255 ? 255 : dithered);
}

}  // namespace

void ditherOpaquePixels(cairo_surface_t* image, cairo_surface_t* deep) {
    cairo_surface_flush(image);
    cairo_surface_flush(deep);
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    unsigned char* out = cairo_image_surface_get_data(image);
    const unsigned char* in = cairo_image_surface_get_data(deep);
    const int outStride = cairo_image_surface_get_stride(image), inStride = cairo_image_surface_get_stride(deep);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out + y * outStride);
        const auto* deepRow = reinterpret_cast<const uint32_t*>(in + y * inStride);
        for (int x = 0; x < width; ++x) {
            // Only fully opaque pixels: elsewhere the 10-bit picture, drawn
            // over black, does not know the colour behind the image.
            if ((row[x] >> 24) != 0xFF) continue;
            const uint32_t v = deepRow[x];  // x2r10g10b10
            const double threshold = (kBayer8[y % 8][x % 8] + 0.5) / 64.0;
            const uint32_t r = toEightBits((v >> 20) & 0x3FF, threshold);
            const uint32_t g = toEightBits((v >> 10) & 0x3FF, threshold);
            const uint32_t b = toEightBits(v & 0x3FF, threshold);
            row[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    cairo_surface_mark_dirty(image);
}

}  // namespace resgen
