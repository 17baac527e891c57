/*
 * Builds paths, paints surface finishes and computes polygons, on a Cairo context the caller owns.
 * Functions such as ellipse, smoothClosed and roundedPoly only append to the current path, while
 * others such as grain and pineTree also paint. For cell prints the results chain: jitteredGrid
 * makes sites, voronoi cuts a rectangle into one polygon per site, and roundedPoly turns a polygon
 * into a path. Randomness comes from a seed or from the caller's Rng, so a picture repeats as long
 * as the order of the draws stays the same.
 */
#include "skin_kit.h"

#include <array>
#include <cmath>

namespace resgen::skin {

// A unit circle is added under a scaled matrix, which is restored before the caller strokes, so
// the pen keeps an even width. Neither radius may be 0: Cairo puts the context into an error state
// for a scale that cannot be inverted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void diagonalLines(cairo_t* cr, double w, double h, double spacing, Color c, double width) {
    // The start at -h is needed for the lower left corner: that line runs from (-h, 0) to (0, h).
    // spacing must be positive or the loop does not end.
    for (double x = -h; x < w + h; x += spacing) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + h, h);
    }
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void grain(cairo_t* cr, double w, double h, uint64_t seed, int count, double alpha) {
    Rng rng(seed);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count / 2; ++i) {
            double x = rng.range(0, w), y = rng.range(0, h);
            cairo_rectangle(cr, x, y, 0.7, 0.7);
        }
        fillColor(cr, pass ? rgb(1, 1, 1, alpha) : rgb(0, 0, 0, alpha * 1.4));
    }
}

void clothShade(cairo_t* cr, double w, double h) {
    // The axis drops by 0.45 h over the width, so the folds lean instead of standing upright.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h * 0.45);
    addStops(p, {{0.00, rgb(0, 0, 0, 0.16)},
                 {0.13, rgb(1, 1, 1, 0.14)},
                 {0.28, rgb(0, 0, 0, 0.20)},
                 {0.44, rgb(1, 1, 1, 0.12)},
                 {0.60, rgb(0, 0, 0, 0.18)},
                 {0.76, rgb(1, 1, 1, 0.14)},
                 {0.90, rgb(0, 0, 0, 0.14)},
                 {1.00, rgb(1, 1, 1, 0.06)}});
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void flagFinish(cairo_t* cr, double w, double h) {
    clothShade(cr, w, h);
    vignette(cr, w, h, 0.3);
    glassGloss(cr, w, h, 0.28);
}

void star5(cairo_t* cr, double cx, double cy, double r, double rotation) {
    starPath(cr, cx, cy, r, r * 0.382, 5, rotation);
}

void heartPath(cairo_t* cr, double cx, double cy, double size, double rotation) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rotation);
    cairo_scale(cr, size, size);
    cairo_new_sub_path(cr);
    // The outline starts at the bottom tip, climbs the left side to the notch at (0, -0.62) and
    // comes back mirrored. With size 10 the heart is 20 wide, its tip 9.5 below the centre.
    cairo_move_to(cr, 0, 0.95);
    cairo_curve_to(cr, -0.35, 0.62, -1.0, 0.22, -1.0, -0.30);
    cairo_curve_to(cr, -1.0, -0.75, -0.55, -0.98, -0.28, -0.95);
    cairo_curve_to(cr, -0.12, -0.93, -0.03, -0.82, 0, -0.62);
    cairo_curve_to(cr, 0.03, -0.82, 0.12, -0.93, 0.28, -0.95);
    cairo_curve_to(cr, 0.55, -0.98, 1.0, -0.75, 1.0, -0.30);
    cairo_curve_to(cr, 1.0, 0.22, 0.35, 0.62, 0, 0.95);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void limbs(cairo_t* cr, double width, const std::vector<std::vector<Pt>>& lines) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    for (const auto& line : lines) {
        cairo_new_sub_path(cr);
        // Without a current point cairo_line_to acts as a move, so the first point starts the
        // limb. The lines share a single stroke, so a translucent source does not darken where
        // they cross.
        for (const Pt& p : line) cairo_line_to(cr, p.x, p.y);
    }
    cairo_stroke(cr);
}

void smoothClosed(cairo_t* cr, const std::vector<Pt>& p) {
    size_t n = p.size();
    if (n < 3) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i) {
        // Indices wrap round the ends; adding n - 1 avoids an unsigned underflow at i = 0. A sixth
        // of the distance between a point's neighbours sets its handle: for p0 (0, 0), p1 (6, 0)
        // and p2 (12, 6) the first is (8, 1).
        const Pt& p0 = p[(i + n - 1) % n];
        const Pt& p1 = p[i];
        const Pt& p2 = p[(i + 1) % n];
        const Pt& p3 = p[(i + 2) % n];
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

void blob(cairo_t* cr, Rng& rng, double cx, double cy, double rx, double ry, double angle, double wobble,
          int points) {
    std::vector<Pt> pts;
    double ca = std::cos(angle), sa = std::sin(angle);
    for (int i = 0; i < points; ++i) {
        double a = 2 * M_PI * i / points + rng.range(-0.2, 0.2);
        double k = 1 + rng.range(-wobble, wobble);
        double x = rx * k * std::cos(a), y = ry * k * std::sin(a);
        pts.push_back({cx + x * ca - y * sa, cy + x * sa + y * ca});
    }
    smoothClosed(cr, pts);
}

// Keeps the part of poly that is nearer to a than to b.
static Poly clipNearer(const Poly& poly, Pt a, Pt b) {
    Pt m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    Pt d{b.x - a.x, b.y - a.y};
    auto side = [&](Pt p) { return (p.x - m.x) * d.x + (p.y - m.y) * d.y; };
    Poly out;
    for (size_t i = 0; i < poly.size(); ++i) {
        Pt p = poly[i], q = poly[(i + 1) % poly.size()];
        double sp = side(p), sq = side(q);
        if (sp <= 0) out.push_back(p);
        if ((sp <= 0) != (sq <= 0)) {
            // The signs differ here, so the divisor is not zero: sp = -3 and sq = 1 give t = 0.75,
            // the point where the edge crosses the bisector.
            double t = sp / (sp - sq);
            out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
        }
    }
    return out;
}

std::vector<Poly> voronoi(const std::vector<Pt>& sites, Rect bounds) {
    std::vector<Poly> cells;
    for (size_t i = 0; i < sites.size(); ++i) {
        Poly cell{{bounds.x, bounds.y},
                  {bounds.x + bounds.w, bounds.y},
                  {bounds.x + bounds.w, bounds.y + bounds.h},
                  {bounds.x, bounds.y + bounds.h}};
        for (size_t j = 0; j < sites.size() && !cell.empty(); ++j) {
            if (i == j) continue;
            double dx = sites[j].x - sites[i].x, dy = sites[j].y - sites[i].y;
            // A skipped site's bisector lies more than 45 units from this site, so sites must be
            // dense enough for cells to stay within that distance.
            if (dx * dx + dy * dy > 90 * 90) continue;  // far sites cannot bound this cell
            cell = clipNearer(cell, sites[i], sites[j]);
        }
        cells.push_back(cell);
    }
    return cells;
}

std::vector<Pt> jitteredGrid(Rng& rng, Rect bounds, double step, double jitter) {
    std::vector<Pt> sites;
    int row = 0;
    // Rows stand 0.87 steps apart and odd ones are shifted by half a step, close to a triangular
    // lattice. The extra step around bounds gives cells at the edge neighbours outside it.
    for (double y = bounds.y - step; y < bounds.y + bounds.h + step; y += step * 0.87, ++row)
        for (double x = bounds.x - step + (row % 2) * step / 2; x < bounds.x + bounds.w + step; x += step)
            sites.push_back({x + rng.range(-jitter, jitter) * step, y + rng.range(-jitter, jitter) * step});
    return sites;
}

Pt centroid(const Poly& poly) {
    Pt c{0, 0};
    for (const Pt& p : poly) c = {c.x + p.x, c.y + p.y};
    return {c.x / poly.size(), c.y / poly.size()};
}

void roundedPoly(cairo_t* cr, const Poly& poly, double k, double rounding) {
    if (poly.size() < 3) return;
    Pt c = centroid(poly);
    Poly p;
    for (const Pt& v : poly) p.push_back({c.x + (v.x - c.x) * k, c.y + (v.y - c.y) * k});
    size_t n = p.size();
    auto lerp = [](Pt a, Pt b, double t) { return Pt{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        Pt prev = p[(i + n - 1) % n], v = p[i], next = p[(i + 1) % n];
        // The rounding takes half its value from a side at each end: 0.35 leaves about 0.65 of the
        // side straight. The 0.001 keeps a and b off the corner when rounding is 0.
        Pt a = lerp(v, prev, rounding / 2 + 0.001), b = lerp(v, next, rounding / 2 + 0.001);
        if (i == 0) cairo_move_to(cr, a.x, a.y);
        else cairo_line_to(cr, a.x, a.y);
        cairo_curve_to(cr, v.x, v.y, v.x, v.y, b.x, b.y);
    }
    cairo_close_path(cr);
}

void starField(cairo_t* cr, double w, double h, uint64_t seed, int count, double maxRadius) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(0.2, maxRadius);
        circle(cr, x, y, r);
        fillColor(cr, rgb(1, 1, 1, rng.range(0.35, 0.95)));
    }
    // A generator of its own keeps the first bright stars in place when count changes. A count of
    // 100 adds 100 / 25 + 1 = 5 of them, in the upper 70% of the sky.
    Rng bright(seed + 1);
    for (int i = 0; i < count / 25 + 1; ++i) {
        double x = bright.range(0, w), y = bright.range(0, h * 0.7);
        glow(cr, x, y, 4, rgb(0.8, 0.9, 1, 0.5));
        starPath(cr, x, y, 3.5, 0.5, 4);
        fillColor(cr, rgb(1, 1, 1, 0.9));
    }
}

void sparkle(cairo_t* cr, double cx, double cy, double r, Color c) {
    glow(cr, cx, cy, r * 0.9, Color{c.r, c.g, c.b, c.a * 0.5});
    starPath(cr, cx, cy, r, r * 0.18, 4);
    fillColor(cr, c);
}

void cloud(cairo_t* cr, double cx, double cy, double width, Color lit, Color shade) {
    const std::array<std::array<double, 3>, 7> puffs{{{-0.36, 0.05, 0.18},
                                                     {-0.18, -0.10, 0.24},
                                                     {0.05, -0.20, 0.28},
                                                     {0.27, -0.06, 0.22},
                                                     {0.42, 0.07, 0.15},
                                                     {0.10, 0.08, 0.22},
                                                     {-0.10, 0.10, 0.20}}};
    // The puffs share one gradient fill, so the shade follows the whole cloud. They reach past
    // width: for 100, from 54 left of cx to 57 right.
    for (const auto& puff : puffs) circle(cr, cx + puff[0] * width, cy + puff[1] * width, puff[2] * width);
    fillLinear(cr, 0, cy - width * 0.45, 0, cy + width * 0.3, {{0, lit}, {0.55, lit}, {1, shade}});
}

void pineTree(cairo_t* cr, double x, double baseY, double height, Color dark, Color light, Color snow) {
    double width = height * 0.42;
    cairo_rectangle(cr, x - height * 0.03, baseY - height * 0.12, height * 0.06, height * 0.12);
    fillColor(cr, rgb255(70, 45, 30));
    // Tiers are drawn from the top down, each wider than the one above and over its foot. For
    // height 100, tier 0 spans 100 to 46 above baseY with half width 14.7, and tier 3 spans 40 to
    // 10 with 42.4.
    for (int tier = 0; tier < 4; ++tier) {
        double top = baseY - height + tier * height * 0.2;
        double bottom = baseY - height * 0.1 - (3 - tier) * height * 0.12;
        double half = width * (0.35 + tier * 0.22);
        cairo_move_to(cr, x, top);
        cairo_curve_to(cr, x + half * 0.4, top + (bottom - top) * 0.5, x + half * 0.8, bottom - 2, x + half, bottom);
        cairo_line_to(cr, x - half, bottom);
        cairo_curve_to(cr, x - half * 0.8, bottom - 2, x - half * 0.4, top + (bottom - top) * 0.5, x, top);
        cairo_close_path(cr);
        fillLinear(cr, x - half, 0, x + half, 0, {{0, light}, {0.5, mix(light, dark, 0.5)}, {1, dark}});
        if (snow.a > 0) {
            cairo_move_to(cr, x, top);
            cairo_curve_to(cr, x + half * 0.3, top + (bottom - top) * 0.4, x + half * 0.5, bottom - 3, x + half * 0.7,
                           bottom - 1);
            cairo_line_to(cr, x + half * 0.2, bottom - (bottom - top) * 0.3);
            cairo_line_to(cr, x - half * 0.3, bottom - 1);
            cairo_curve_to(cr, x - half * 0.5, bottom - 3, x - half * 0.3, top + (bottom - top) * 0.4, x, top);
            cairo_close_path(cr);
            fillColor(cr, snow);
        }
    }
}

}  // namespace resgen::skin
