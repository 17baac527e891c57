// The vocabulary the skins share (skin_kit.cpp): seeded random numbers,
// points and polygons, the frame figures are drawn in, and the shapes and
// finishes more than one group of skins draws with. Gradients and the glass
// finish come from the house kit (draw_kit.h).
#pragma once

#include "draw_kit.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace resgen::skin {

using kit::Color;
using kit::mix;
using kit::Rect;
using kit::rgb;
using kit::rgb255;
using kit::circle;
using kit::starPath;
using kit::roundedRect;
using kit::setColor;
using kit::paint;
using kit::fillColor;
using kit::paintLinear;
using kit::paintVertical;
using kit::fillLinear;
using kit::fillRadial;
using kit::glow;
using kit::addStops;
using kit::vignette;
using kit::glassGloss;

inline const Color white = rgb(1, 1, 1);
inline const Color black = rgb(0, 0, 0);

// splitmix64: small, fast and identical on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    double next() {  // [0, 1)
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return double(z >> 11) / double(1ull << 53);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
    int below(int n) { return int(next() * n) % n; }

private:
    uint64_t state_;
};

struct Pt {
    double x, y;
};

// The frame a figure or an object is drawn in: the origin at (x, y), turned
// by angle, `size` points to every 100 units, mirror -1 to face the other
// way. The drawing state comes back when the frame goes out of scope.
class Frame {
public:
    Frame(cairo_t* cr, double x, double y, double size, double angle = 0, double mirror = 1) : cr_(cr) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        cairo_scale(cr, mirror * size / 100, size / 100);
    }
    ~Frame() { cairo_restore(cr_); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

private:
    cairo_t* cr_;
};

using Poly = std::vector<Pt>;

// Paths (the caller fills or strokes them)
// An ellipse of radii rx and ry around (cx, cy), turned by angle.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);
// A regular five-pointed star (inner radius in the classic ratio).
void star5(cairo_t* cr, double cx, double cy, double r, double rotation = 0);
// A heart whose width is about 2 * size, centred on (cx, cy).
void heartPath(cairo_t* cr, double cx, double cy, double size, double rotation = 0);

// Surfaces
// Fine parallel lines at 45 degrees across the whole canvas.
void diagonalLines(cairo_t* cr, double w, double h, double spacing, Color c, double width = 0.6);
// A grain of tiny dots, light and dark, for a less synthetic surface.
void grain(cairo_t* cr, double w, double h, uint64_t seed, int count, double alpha = 0.08);
// Folds of a flag waving in the wind: soft vertical bands of light and shade.
void clothShade(cairo_t* cr, double w, double h);
// The finish of every flag: cloth folds, darker edges and the gloss.
void flagFinish(cairo_t* cr, double w, double h);

// Figures and prints
// Strokes each polyline, a limb from shoulder to hand or hip to foot, in the
// current source with round caps and joins: the figures' arms and legs.
void limbs(cairo_t* cr, double width, const std::vector<std::vector<Pt>>& lines);
// A closed smooth curve through the given points (Catmull-Rom as Beziers).
void smoothClosed(cairo_t* cr, const std::vector<Pt>& p);
// An irregular rounded blob around (cx, cy), as for spots of an animal print.
void blob(cairo_t* cr, Rng& rng, double cx, double cy, double rx, double ry, double angle, double wobble = 0.3,
          int points = 7);
// Voronoi cells of the sites inside bounds (plain half-plane clipping: the
// prints use at most a few hundred cells).
std::vector<Poly> voronoi(const std::vector<Pt>& sites, Rect bounds);
// Sites on a jittered grid covering bounds with a margin.
std::vector<Pt> jitteredGrid(Rng& rng, Rect bounds, double step, double jitter);
// The mean of the polygon's corners.
Pt centroid(const Poly& poly);
// The polygon shrunk towards its centroid by factor k, with rounded corners.
void roundedPoly(cairo_t* cr, const Poly& poly, double k, double rounding = 0.35);

// Sky and nature
// Small twinkling stars over a night sky.
void starField(cairo_t* cr, double w, double h, uint64_t seed, int count, double maxRadius = 0.9);
// A four-pointed sparkle.
void sparkle(cairo_t* cr, double cx, double cy, double r, Color c);
// A soft cloud made of overlapping puffs, lit from above.
void cloud(cairo_t* cr, double cx, double cy, double width, Color lit, Color shade);
// A conifer of stacked tiers, trunk at (x, baseY).
void pineTree(cairo_t* cr, double x, double baseY, double height, Color dark, Color light, Color snow = {0, 0, 0, 0});

}  // namespace resgen::skin
