// The skins of one glossy colour.
#include "skin_kit.h"
#include "skins.h"

#include <cmath>
#include <cstdint>

namespace resgen::skin {

// A rich glossy colour: lit from the top left, fine diagonal sheen lines,
// a little grain, darker edges and the shared glass highlight.
static void solidSkin(cairo_t* cr, double w, double h, Color base, uint64_t seed) {
    paintVertical(cr, h, {{0, mix(base, white, 0.28)}, {0.5, base}, {1, mix(base, black, 0.5)}});
    glow(cr, w * 0.28, h * 0.22, w * 0.55, rgb(1, 1, 1, 0.22));
    glow(cr, w * 0.85, h * 0.95, w * 0.35, Color{base.r, base.g, base.b, 0.5});
    diagonalLines(cr, w, h, 3.2, rgb(1, 1, 1, 0.05));
    diagonalLines(cr, w + 1.6, h, 3.2, rgb(0, 0, 0, 0.05));
    grain(cr, w, h, seed, 500, 0.06);
    vignette(cr, w, h, 0.45);
    glassGloss(cr, w, h);
}

DrawFunction solid(Color base, uint64_t seed) {
    return [base, seed](cairo_t* cr, double w, double h) { solidSkin(cr, w, h, base, seed); };
}

// Also the low-battery warning face: a hot, bright centre over deep red.
void redSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(255, 70, 60)}, {0.5, rgb255(225, 10, 10)}, {1, rgb255(110, 0, 0)}});
    glow(cr, w * 0.5, h * 0.55, w * 0.5, rgb255(255, 120, 60, 0.55));
    glow(cr, w * 0.5, h * 0.55, w * 0.2, rgb255(255, 200, 120, 0.25));
    diagonalLines(cr, w, h, 3.2, rgb(1, 1, 1, 0.05));
    grain(cr, w, h, 8, 500, 0.06);
    vignette(cr, w, h, 0.6);
    glassGloss(cr, w, h, 0.36);
}

// The bright electric lime, glowing from within.
void neonGreenSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(160, 255, 90)}, {0.5, rgb255(70, 235, 20)}, {1, rgb255(20, 120, 10)}});
    glow(cr, w * 0.5, h * 0.5, w * 0.55, rgb255(210, 255, 120, 0.45));
    for (int i = 0; i < 6; ++i) {
        double y = h * (0.15 + i * 0.15);
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, w * 0.3, y - 14, w * 0.7, y + 14, w, y);
    }
    cairo_set_line_width(cr, 1.2);
    setColor(cr, rgb(0.9, 1, 0.8, 0.22));
    cairo_stroke(cr);
    grain(cr, w, h, 4, 500, 0.06);
    vignette(cr, w, h, 0.45);
    glassGloss(cr, w, h, 0.34);
}

// The classic lime green with a faint honeycomb.
void originalGreenSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(170, 225, 80)}, {0.5, rgb255(105, 180, 30)}, {1, rgb255(40, 95, 10)}});
    glow(cr, w * 0.3, h * 0.25, w * 0.5, rgb(1, 1, 0.8, 0.2));
    const double r = 7;
    int row = 0;
    for (double y = 0; y < h + r; y += r * 1.5, ++row)
        for (double x = (row % 2) * r * 0.866; x < w + r; x += r * 1.732) {
            cairo_new_sub_path(cr);
            for (int k = 0; k < 6; ++k) {
                double a = M_PI / 6 + k * M_PI / 3;
                cairo_line_to(cr, x + r * 0.92 * std::cos(a), y + r * 0.92 * std::sin(a));
            }
            cairo_close_path(cr);
        }
    cairo_set_line_width(cr, 0.8);
    setColor(cr, rgb(0, 0.15, 0, 0.22));
    cairo_stroke_preserve(cr);
    setColor(cr, rgb(1, 1, 0.8, 0.05));
    cairo_fill(cr);
    vignette(cr, w, h, 0.45);
    glassGloss(cr, w, h);
}

}  // namespace resgen::skin
