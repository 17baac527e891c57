#include "platform/images/TrayIconArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace zvp {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kPluggedIn{46, 158, 68};
constexpr Rgb kLow{230, 126, 34};
constexpr Rgb kCritical{211, 47, 47};
constexpr Rgb kUnplugged{55, 71, 79};
constexpr Rgb kUnknown{120, 120, 120};
constexpr Rgb kBolt{255, 213, 79};
constexpr Rgb kBadge{229, 57, 53};

constexpr int kGlyphRows = 7;
// Smoothed shapes are sampled on a 4 x 4 grid in each pixel.
constexpr int kSamples = 4;

// The digit face, one string a row, '#' lit. Every glyph is 5 columns wide
// but the "1", whose 3 keep "100" as narrow as it can be.
struct Glyph {
    char character;
    std::array<const char*, kGlyphRows> rows;
};
constexpr Glyph kGlyphs[] = {
    {'0', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
};

const Glyph& glyphOf(char c) {
    for (const Glyph& glyph : kGlyphs)
        if (glyph.character == c) return glyph;
    return kGlyphs[std::size(kGlyphs) - 1];
}

int glyphWidth(const Glyph& glyph) { return int(std::char_traits<char>::length(glyph.rows[0])); }

class Canvas {
public:
    explicit Canvas(int size) : size_(size) {
        pixmap_.width = pixmap_.height = size;
        pixmap_.rgba.assign(size_t(size) * size_t(size) * 4, 0);
    }

    int size() const { return size_; }
    Pixmap take() { return std::move(pixmap_); }

    // Paints colour over the pixel with the given share of it covered
    // (source over, straight alpha).
    void blend(int x, int y, Rgb colour, float coverage) {
        if (x < 0 || y < 0 || x >= size_ || y >= size_ || coverage <= 0) return;
        uint8_t* p = &pixmap_.rgba[(size_t(y) * size_t(size_) + size_t(x)) * 4];
        const float a = std::min(coverage, 1.0f);
        const float below = p[3] / 255.0f;
        const float out = a + below * (1 - a);
        auto mix = [&](uint8_t top, uint8_t under) {
            return uint8_t(std::lround((top * a + under * below * (1 - a)) / out));
        };
        p[0] = mix(colour.r, p[0]);
        p[1] = mix(colour.g, p[1]);
        p[2] = mix(colour.b, p[2]);
        p[3] = uint8_t(std::lround(out * 255));
    }

    // Paints a smoothed shape within the box [x0, x1) x [y0, y1) of pixels;
    // inside(x, y) says whether a point (in pixels) is in the shape.
    template <typename Inside>
    void fill(Rgb colour, float x0, float y0, float x1, float y1, Inside inside) {
        const int left = std::max(0, int(std::floor(x0))), top = std::max(0, int(std::floor(y0)));
        const int right = std::min(size_, int(std::ceil(x1))), bottom = std::min(size_, int(std::ceil(y1)));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        hits += inside(float(x) + (float(sx) + 0.5f) / kSamples,
                                       float(y) + (float(sy) + 0.5f) / kSamples);
                blend(x, y, colour, float(hits) / (kSamples * kSamples));
            }
    }

private:
    int size_;
    Pixmap pixmap_;
};

Rgb bodyColour(const TrayIconLook& look) {
    if (look.percent < 0) return kUnknown;
    if (look.charge != TrayIconLook::Charge::Unplugged) return kPluggedIn;
    if (look.percent <= 10) return kCritical;
    if (look.percent <= 20) return kLow;
    return kUnplugged;
}

void drawBody(Canvas& canvas, Rgb colour) {
    const float n = float(canvas.size());
    const float r = n * 0.18f;
    canvas.fill(colour, 0, 0, n, n, [n, r](float x, float y) {
        // The distance past the nearest corner's centre, in each direction.
        const float dx = std::max({r - x, x - (n - r), 0.0f});
        const float dy = std::max({r - y, y - (n - r), 0.0f});
        return dx * dx + dy * dy <= r * r;
    });
}

// The digits in whole pixels, centred on the point (cx, cy), at most
// maxWidth wide and maxHeight high.
void drawDigits(Canvas& canvas, const std::string& text, float cx, float cy, float maxWidth, float maxHeight) {
    int units = -1;  // one blank column between glyphs
    for (char c : text) units += glyphWidth(glyphOf(c)) + 1;
    const float fit = std::min(maxWidth / float(units), maxHeight / float(kGlyphRows));
    const int scale = std::max(1, int(std::floor(fit)));
    int x = int(std::lround(cx - float(units * scale) / 2));
    const int top = int(std::lround(cy - float(kGlyphRows * scale) / 2));
    for (char c : text) {
        const Glyph& glyph = glyphOf(c);
        for (int row = 0; row < kGlyphRows; ++row)
            for (int column = 0; column < glyphWidth(glyph); ++column) {
                if (glyph.rows[size_t(row)][column] != '#') continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        canvas.blend(x + column * scale + dx, top + row * scale + dy, kWhite, 1);
            }
        x += (glyphWidth(glyph) + 1) * scale;
    }
}

// Whether the point is inside the polygon (even-odd rule).
template <size_t N>
bool insidePolygon(const std::array<float, N * 2>& xy, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = N - 1; i < N; j = i++) {
        const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// A lightning bolt in the box (x0, y0) to (x1, y1).
void drawBolt(Canvas& canvas, float x0, float y0, float x1, float y1) {
    const float w = x1 - x0, h = y1 - y0;
    // Corners of the bolt in shares of its box, clockwise from the top.
    constexpr std::array<float, 12> kShape = {0.62f, 0.0f, 0.12f, 0.58f, 0.46f, 0.58f,
                                              0.36f, 1.0f, 0.88f, 0.40f, 0.54f, 0.40f};
    std::array<float, 12> xy{};
    for (size_t i = 0; i < 6; ++i) {
        xy[2 * i] = x0 + kShape[2 * i] * w;
        xy[2 * i + 1] = y0 + kShape[2 * i + 1] * h;
    }
    canvas.fill(kBolt, x0, y0, x1, y1, [&xy](float x, float y) { return insidePolygon<6>(xy, x, y); });
}

// A red disc with a white "!" centred on (cx, cy).
void drawBadge(Canvas& canvas, float cx, float cy, float r) {
    canvas.fill(kBadge, cx - r, cy - r, cx + r, cy + r,
                [cx, cy, r](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
    const float barHalfWidth = std::max(0.5f, r * 0.16f);
    canvas.fill(kWhite, cx - barHalfWidth, cy - r * 0.62f, cx + barHalfWidth, cy + r * 0.22f,
                [](float, float) { return true; });
    const float dot = barHalfWidth * 1.1f;
    const float dotY = cy + r * 0.5f;
    canvas.fill(kWhite, cx - dot, dotY - dot, cx + dot, dotY + dot,
                [cx, dotY, dot](float x, float y) { return (x - cx) * (x - cx) + (y - dotY) * (y - dotY) <= dot * dot; });
}

}  // namespace

Pixmap drawTrayIcon(const TrayIconLook& look, int size) {
    size = std::clamp(size, 8, 512);
    Canvas canvas(size);
    const float n = float(size);
    drawBody(canvas, bodyColour(look));
    const bool charging = look.charge == TrayIconLook::Charge::Charging;
    const bool marks = charging || look.fullCycleDue;
    const std::string text = look.percent < 0 ? "?" : std::to_string(std::min(look.percent, 100));
    // With a mark the digits keep below the band the marks take at the top.
    const float band = n * 0.42f;
    if (marks)
        drawDigits(canvas, text, n / 2, (band + n - 1) / 2, n - 2, n - 1 - band);
    else
        drawDigits(canvas, text, n / 2, n / 2, n - 2, n * 0.6f);
    if (charging) drawBolt(canvas, n * 0.08f, n * 0.05f, n * 0.34f, n * 0.40f);
    if (look.fullCycleDue) drawBadge(canvas, n * 0.78f, n * 0.22f, n * 0.19f);
    return canvas.take();
}

}  // namespace zvp
