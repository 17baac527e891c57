// The skins of scenes and objects: landscapes, sea and space, cities,
// winter sports, beaches, peace signs, anime, kittens and puppies, guitars,
// an owl and football.
#include "skin_kit.h"
#include "skins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace resgen::skin {

// A ridge line across the canvas from seeded random heights, filled down to
// the bottom edge.
static void ridge(cairo_t* cr, double w, double h, Rng& rng, double baseY, double amplitude, int peaks) {
    // There are peaks + 1 points spread evenly from x = 0 to x = w, so peaks counts the segments
    // between them and must be above zero because it divides. Odd points take the full amplitude
    // and even ones 0.45 of it, which makes summits and saddles alternate: with baseY 100 and
    // amplitude 20, an odd point lands between 80 and 96 and an even one between 91 and 98.2.
    std::vector<Pt> pts;
    for (int i = 0; i <= peaks; ++i)
        pts.push_back({w * i / peaks, baseY - rng.range(0.2, 1.0) * amplitude * (i % 2 ? 1 : 0.45)});
    // The outline starts and ends two points outside the canvas, so its vertical sides and bottom
    // edge stay out of sight.
    cairo_move_to(cr, -2, h + 2);
    cairo_line_to(cr, -2, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) {
        // Both control points sit halfway along x, one at the height of each end. The curve
        // therefore leaves and reaches its points horizontally, which joins the segments without a
        // kink and keeps each one between the heights of its two ends.
        Pt a = pts[i - 1], b = pts[i];
        cairo_curve_to(cr, a.x + (b.x - a.x) * 0.5, a.y, a.x + (b.x - a.x) * 0.5, b.y, b.x, b.y);
    }
    cairo_line_to(cr, w + 2, h + 2);
    // Only the path is built here. The caller has to fill it before starting another shape, and it
    // picks the colour, as fallBridgeSkin does right after the call.
    cairo_close_path(cr);
}

// Jagged mountains with snow caps.
static void mountains(cairo_t* cr, double w, double h, Rng& rng, double baseY, double height, Color rock, Color snow,
                      int peaks) {
    // The order of this list matters to the snow loop below: index 0 is the left edge, then a
    // valley and a summit for each peak, then the right edge. Summits therefore have even indices
    // from 2 up; five peaks give twelve points with summits at 2, 4, 6, 8 and 10.
    std::vector<Pt> pts{{-10, baseY}};
    for (int i = 0; i < peaks; ++i) {
        // The canvas is divided into equal slots with one summit near the middle of each, moved by
        // up to 10 points. The valley reuses the moved x and sits half a slot to its left, so the
        // points run from left to right as long as half a slot is wider than 20 points.
        double x = (i + 0.5) * w / peaks + rng.range(-10, 10);
        pts.push_back({x - w / peaks * 0.5, baseY - height * rng.range(0.25, 0.45)});
        pts.push_back({x, baseY - height * rng.range(0.75, 1.0)});
    }
    pts.push_back({w + 10, baseY - height * 0.3});
    cairo_move_to(cr, -10, h + 2);
    for (const Pt& p : pts) cairo_line_to(cr, p.x, p.y);
    cairo_line_to(cr, w + 10, h + 2);
    cairo_close_path(cr);
    fillLinear(cr, 0, baseY - height, 0, baseY, {{0, mix(rock, white, 0.15)}, {1, mix(rock, black, 0.3)}});
    // Snow caps: a jagged cap below each summit, shaded on the right slope.
    for (size_t i = 2; i + 1 < pts.size(); i += 2) {
        // A summit's neighbours in the list are its two valleys, and the cap reaches 35% of the
        // way down to each. With the summit at (50, 10) and the left valley at (30, 50), l becomes
        // (43, 24). Because the cap follows the same straight lines as the rock, its sides lie
        // exactly on the mountain's edge.
        Pt top = pts[i], left = pts[i - 1], right = pts[i + 1];
        double t = 0.35;
        Pt l{top.x + (left.x - top.x) * t, top.y + (left.y - top.y) * t};
        Pt r{top.x + (right.x - top.x) * t, top.y + (right.y - top.y) * t};
        cairo_move_to(cr, top.x, top.y);
        cairo_line_to(cr, r.x, r.y);
        cairo_line_to(cr, (top.x + r.x) / 2 + 2, r.y - 2);
        cairo_line_to(cr, top.x + 1, r.y + 3);
        cairo_line_to(cr, (top.x + l.x) / 2, l.y - 3);
        cairo_line_to(cr, l.x, l.y);
        cairo_close_path(cr);
        // The stops at 0.55 and 0.56 are almost touching, which gives a hard line instead of a
        // blend: lit snow on the left of the summit and bluish shade on the right.
        fillLinear(cr, l.x, 0, r.x, 0, {{0, snow}, {0.55, snow}, {0.56, mix(snow, rgb255(120, 150, 200), 0.35)}, {1, mix(snow, rgb255(120, 150, 200), 0.35)}});
    }
}

// A palm tree: a curved segmented trunk and drooping fronds.
static void palmTree(cairo_t* cr, double x, double baseY, double height, double lean, Color trunk, Color frond,
                     bool silhouette) {
    // Positive lean moves the crown to the right of the foot. The trunk outline goes up its left
    // side, across the top and down the right side, tapering from 0.07 of the height at the foot
    // to 0.03 at the crown, so a tree 100 tall is 7 wide below and 3 wide above.
    Pt top{x + lean, baseY - height};
    cairo_move_to(cr, x - height * 0.035, baseY);
    cairo_curve_to(cr, x - height * 0.03, baseY - height * 0.5, top.x - lean * 0.3 - height * 0.02,
                   top.y + height * 0.25, top.x - height * 0.015, top.y);
    cairo_line_to(cr, top.x + height * 0.015, top.y);
    cairo_curve_to(cr, top.x - lean * 0.3 + height * 0.02, top.y + height * 0.25, x + height * 0.03,
                   baseY - height * 0.5, x + height * 0.035, baseY);
    cairo_close_path(cr);
    if (silhouette) {
        fillColor(cr, trunk);
    } else {
        fillLinear(cr, x - height * 0.04, 0, x + height * 0.04, 0, {{0, mix(trunk, white, 0.25)}, {1, mix(trunk, black, 0.35)}});
        // Eleven rings mark the bark. Their centres move sideways with t squared, so they follow
        // the bend of the trunk: halfway up, a ring has taken only a quarter of the lean. They are
        // gathered in one path and stroked once, which gives them all the same translucent tone.
        for (int i = 1; i < 12; ++i) {
            double t = i / 12.0;
            double cx = x + lean * t * t, cy = baseY - height * t;
            cairo_move_to(cr, cx - height * 0.03, cy);
            cairo_line_to(cr, cx + height * 0.03, cy + 1.5);
        }
        cairo_set_line_width(cr, 0.8);
        setColor(cr, rgb(0, 0, 0, 0.3));
        cairo_stroke(cr);
    }
    // Angles are in radians with y growing downwards, so negative values point up: the fan goes
    // from nearly level on the left, over the top, to slightly below level on the right.
    const std::array<double, 7> angles{-2.9, -2.4, -1.95, -1.2, -0.75, -0.25, 0.2};
    for (size_t i = 0; i < angles.size(); ++i) {
        // Frond lengths cycle through 0.5, 0.58 and 0.66 of the height. The tip is lowered by 0.55
        // of the length while the middle is raised a little, which makes the frond arch and droop.
        // For height 100 and the angle -1.2, the length is 50, the middle lies about 32 above the
        // crown and the tip only about 19.
        double a = angles[i], len = height * (0.5 + 0.08 * (i % 3));
        double ex = top.x + len * std::cos(a), ey = top.y + len * std::sin(a) + len * 0.55;
        double mx = top.x + len * 0.55 * std::cos(a), my = top.y + len * 0.55 * std::sin(a) - len * 0.12;
        cairo_move_to(cr, top.x, top.y);
        cairo_curve_to(cr, mx, my - len * 0.12, ex, ey - len * 0.25, ex, ey);
        cairo_curve_to(cr, ex - (ex - mx) * 0.2, ey - len * 0.05, mx, my + len * 0.1, top.x, top.y + 2);
        cairo_close_path(cr);
        if (silhouette) {
            fillColor(cr, frond);
        } else {
            fillLinear(cr, 0, top.y - len * 0.3, 0, top.y + len * 0.6,
                       {{0, mix(frond, white, 0.25)}, {1, mix(frond, black, 0.35)}});
        }
    }
    if (!silhouette) {
        // The middle nut comes last so that it lies over the other two. The spacing of the nuts is
        // in points while their radius follows the tree's height, so on a very small palm they
        // stand apart instead of forming a bunch.
        for (double dx : {-3.0, 2.0, 0.0}) {
            circle(cr, top.x + dx, top.y + 3 + std::abs(dx), height * 0.035);
            fillColor(cr, rgb255(110, 70, 30));
        }
    }
}

// Builds the sun from the outside in: a faint halo out to four radii, a stronger one to 1.8 radii,
// then the disc, whose rim is mixed towards the halo colour to soften the step between them. The
// alpha of halo is replaced by fixed values for the two glows, so only its hue matters there.
static void sun(cairo_t* cr, double cx, double cy, double r, Color core, Color halo) {
    glow(cr, cx, cy, r * 4, Color{halo.r, halo.g, halo.b, 0.45});
    glow(cr, cx, cy, r * 1.8, Color{halo.r, halo.g, halo.b, 0.7});
    circle(cr, cx, cy, r);
    fillRadial(cr, cx, cy, r, {{0, white}, {0.5, core}, {1, mix(core, halo, 0.6)}});
}

// Horizontal glints on water between y0 and y1.
static void waterGlints(cairo_t* cr, double w, double y0, double y1, uint64_t seed, int count, Color c) {
    // A separate generator with its own seed keeps the glints from using up draws of the caller's
    // sequence, so a change of count leaves the rest of the scene as it was.
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Squaring t crowds the glints towards y0, the far edge of the water: t = 0.5 lands only a
        // quarter of the way to y1. The same t lengthens and thickens them towards the viewer,
        // from 3 by 0.5 points up to about 21 by 1.3, which gives the surface its depth.
        double t = rng.next();
        double y = y0 + (y1 - y0) * t * t;
        double len = 3 + 18 * t * rng.next();
        cairo_rectangle(cr, rng.range(-10, w), y, len, 0.5 + t * 0.8);
    }
    // One fill covers all the rectangles together, so glints that overlap do not add up to
    // brighter patches.
    fillColor(cr, c);
}

// A maple leaf in autumn colour with its veins and a soft shadow, turned by
// angle about (x, y).
static void autumnLeaf(cairo_t* cr, double x, double y, double size, double angle, Color c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The shadow is a second leaf drawn first with a small offset. The offset is applied inside
    // the rotated frame, so it turns with the leaf: at a quarter turn, (1.5, 2.5) falls at (-2.5,
    // 1.5) on the canvas.
    mapleLeaf(cr, 1.5, 2.5, size);
    fillColor(cr, rgb(0.15, 0.05, 0, 0.35));
    mapleLeaf(cr, 0, 0, size);
    fillLinear(cr, -size / 2, -size / 2, size / 2, size / 2, {{0, mix(c, white, 0.3)}, {0.6, c}, {1, mix(c, black, 0.3)}});
    // The veins fan out from a hub slightly below the middle, one straight up and two mirrored
    // pairs at the sides. The stalk added after them starts at the same hub, and a single stroke
    // draws them all, so the translucent lines do not darken where they meet.
    for (double a : {-M_PI / 2, -0.5, -M_PI + 0.5, 0.3, M_PI - 0.3}) {
        cairo_move_to(cr, 0, size * 0.15);
        cairo_line_to(cr, size * 0.38 * std::cos(a), size * 0.15 + size * 0.38 * std::sin(a));
    }
    cairo_move_to(cr, 0, size * 0.15);
    cairo_line_to(cr, 0, size * 0.5);
    // The lower limit of half a point keeps the veins visible on small leaves; it applies below a
    // size of 25.
    cairo_set_line_width(cr, std::max(0.5, size * 0.02));
    setColor(cr, rgb(0.4, 0.15, 0, 0.55));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Paints from back to front: sky, hills, woods, river, bridge and falling leaves, each covering
// part of what came before. A single generator runs through all of it from the hills on, so adding
// or removing one draw changes everything random that follows.
void fallBridgeSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(255, 190, 120)}, {0.45, rgb255(250, 150, 90)}, {0.62, rgb255(200, 120, 110)}});
    sun(cr, w * 0.72, h * 0.28, 9, rgb255(255, 240, 200), rgb255(255, 200, 120));
    Rng rng(201);
    ridge(cr, w, h, rng, h * 0.48, 22, 6);
    fillColor(cr, rgb255(150, 100, 120, 0.7));
    // Autumn woods on both banks, drawn as clusters of round crowns.
    const std::array<Color, 5> autumn{rgb255(230, 90, 30), rgb255(250, 170, 40), rgb255(200, 40, 30),
                                      rgb255(240, 130, 30), rgb255(160, 70, 30)};
    // The three layers come towards the viewer. Each starts 5% of the height lower, has crowns 20%
    // larger than the first layer's per step, and is darkened less (0.25, 0.15, 0.05), so the
    // nearest trees are the largest and brightest. The river painted afterwards cuts off whatever
    // hangs below the bank.
    for (int layer = 0; layer < 3; ++layer)
        for (int i = 0; i < 40; ++i) {
            double x = rng.range(-10, w + 10);
            double y = h * (0.5 + layer * 0.05) + rng.range(-6, 6);
            double r = rng.range(6, 12) * (1 + layer * 0.2);
            Color c = mix(autumn[rng.below(int(autumn.size()))], black, 0.25 - layer * 0.1);
            circle(cr, x, y, r);
            fillRadial(cr, x - r * 0.3, y - r * 0.4, r * 1.3, {{0, mix(c, white, 0.3)}, {1, mix(c, black, 0.3)}});
        }
    // River and its reflection.
    cairo_rectangle(cr, 0, h * 0.66, w, h * 0.34);
    fillLinear(cr, 0, h * 0.66, 0, h, {{0, rgb255(120, 90, 90)}, {0.3, rgb255(60, 80, 110)}, {1, rgb255(30, 40, 70)}});
    // The reflections are short flat dashes in colours from the same palette as the trees, at 35%
    // opacity, so the water looks as if it picks up the woods above it.
    for (int i = 0; i < 60; ++i) {
        double x = rng.range(0, w), y = h * 0.67 + rng.range(0, h * 0.3);
        cairo_rectangle(cr, x, y, rng.range(4, 14), 1.2);
        Color c = autumn[rng.below(int(autumn.size()))];
        fillColor(cr, Color{c.r, c.g, c.b, 0.35});
    }
    // A humpbacked stone bridge with one arch, mirrored in the still river.
    const Color stone = rgb255(110, 80, 65);
    const double water = h * 0.66, cx = w * 0.45, span = w * 0.3;
    // One curve serves for both the deck and the railing, with lift moving it straight up. Its
    // ends lie 10 above the water and its control points 32 above, so the middle reaches 10 * 0.25
    // + 32 * 0.75 = 26.5 above the water.
    auto deckCurve = [&](double lift) {
        cairo_move_to(cr, cx - span, water - 10 - lift);
        cairo_curve_to(cr, cx - span * 0.5, water - 32 - lift, cx + span * 0.5, water - 32 - lift, cx + span,
                       water - 10 - lift);
    };
    for (int mirror = 0; mirror < 2; ++mirror) {
        cairo_save(cr);
        if (mirror) {
            // Together the two transforms turn y into 2 * water - y. The waterline stays where it
            // is and a point 26.5 above it appears 26.5 below, so the reflection joins the bridge
            // at its feet.
            cairo_translate(cr, 0, 2 * water);
            cairo_scale(cr, 1, -1);
        }
        deckCurve(0);
        cairo_line_to(cr, cx + span + 6, water);
        cairo_line_to(cr, cx + span * 0.62, water);
        cairo_save(cr);
        // The arch is half a unit circle stretched to 0.62 of the span and 17 points high. With y
        // growing downwards, the negative direction from 0 to pi passes over the top, so the arc
        // cuts an opening into the outline. At the middle this leaves 26.5 - 17 = 9.5 points of
        // stone. Restoring the transform does not discard the path collected so far.
        cairo_translate(cr, cx, water);
        cairo_scale(cr, span * 0.62, 17);
        cairo_arc_negative(cr, 0, 0, 1, 0, M_PI);
        cairo_restore(cr);
        cairo_line_to(cr, cx - span - 6, water);
        cairo_close_path(cr);
        if (mirror) fillColor(cr, Color{stone.r * 0.6, stone.g * 0.6, stone.b * 0.7, 0.55});
        else fillLinear(cr, 0, water - 32, 0, water, {{0, mix(stone, white, 0.2)}, {1, mix(stone, black, 0.35)}});
        cairo_restore(cr);
    }
    // Voussoir stones around the arch and a railing along the deck.
    cairo_save(cr);
    cairo_translate(cr, cx, water);
    cairo_scale(cr, span * 0.62, 17);
    cairo_arc_negative(cr, 0, 0, 1.12, -0.02, -M_PI + 0.02);
    // The scale has to be undone before the stroke. Otherwise the pen would be stretched with the
    // circle, and the line would be far thicker across the bridge than along its height.
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.4);
    setColor(cr, rgb255(70, 45, 35, 0.8));
    cairo_stroke(cr);
    deckCurve(0);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, rgb255(70, 45, 35));
    cairo_stroke(cr);
    deckCurve(6);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    for (int i = 0; i <= 14; ++i) {
        // Points on the deck's Bezier curve (its ends at water - 10, controls at water - 32).
        double t = i / 14.0, u = 1 - t;
        // This is the cubic Bezier written out for the deck. The controls lie at half the span,
        // which gives the factor 1.5, and since u + t = 1 the two middle terms of y shrink to 3 *
        // u * t. A change to deckCurve has to be repeated here, or the posts leave the deck.
        double x = cx - span * (u * u * u + 1.5 * u * u * t - 1.5 * u * t * t - t * t * t);
        double y = water - 10 * (u * u * u + t * t * t) - 32 * 3 * u * t;
        cairo_move_to(cr, x, y);
        // The posts are 6 points tall, matching the lift of the railing drawn just before, so they
        // end exactly on it.
        cairo_line_to(cr, x, y - 6);
    }
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Leaves drifting down over the river.
    for (int i = 0; i < 7; ++i) {
        // Drawing the values into locals first fixes the order in which they are taken from the
        // generator; only the colour is left to be drawn in the call itself.
        double x = rng.range(0, w), y = rng.range(0, h * 0.5), size = rng.range(8, 14), angle = rng.range(-1, 1);
        autumnLeaf(cr, x, y, size, angle, autumn[rng.below(int(autumn.size()))]);
    }
    // The darkened edges and the gloss go on last because they belong over the finished picture.
    // The other skins end with the same pair, with strengths of their own.
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.25);
}

// A carpet of leaves in two passes over a warm diagonal gradient with soft light spots. Each leaf
// brings its own shadow, so later leaves seem to lie on earlier ones, and the starting range
// beyond the canvas edges lets some be cut off so that the pile does not stop at the border.
void fallLeavesSkin(cairo_t* cr, double w, double h) {
    paintLinear(cr, 0, 0, w, h, {{0, rgb255(120, 50, 20)}, {0.5, rgb255(190, 90, 30)}, {1, rgb255(90, 30, 10)}});
    Rng rng(211);
    for (int i = 0; i < 10; ++i) glow(cr, rng.range(0, w), rng.range(0, h), rng.range(15, 35), rgb255(255, 200, 100, 0.25));
    const std::array<Color, 5> autumn{rgb255(230, 70, 20), rgb255(250, 170, 30), rgb255(190, 30, 20),
                                      rgb255(240, 120, 20), rgb255(170, 110, 30)};
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(-10, w + 10), y = rng.range(-10, h + 10), size = rng.range(22, 42);
        Color c = autumn[rng.below(int(autumn.size()))];
        autumnLeaf(cr, x, y, size, rng.range(-0.9, 0.9), c);
    }
    // A few dry, browner leaves on top, turned further.
    for (int i = 0; i < 6; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h), size = rng.range(24, 32), angle = rng.range(-2.2, 2.2);
        // Mixing half of a dull brown into the autumn colour makes these leaves look dry while
        // each still keeps a trace of its own hue.
        Color c = mix(autumn[rng.below(int(autumn.size()))], rgb255(120, 70, 30), 0.5);
        autumnLeaf(cr, x, y, size, angle, c);
    }
    vignette(cr, w, h, 0.45);
    glassGloss(cr, w, h, 0.28);
}

void forestRoadSkin(cairo_t* cr, double w, double h) {
    // The horizon and the centre line vx form the vanishing point. The road, its centre marks and
    // both rows of trees are computed from these two values, so the perspective holds together
    // when either is changed.
    const double horizon = h * 0.45, vx = w * 0.5;
    paintVertical(cr, h, {{0, rgb255(120, 180, 230)}, {0.42, rgb255(220, 235, 240)}, {0.5, rgb255(170, 200, 170)}});
    Rng rng(221);
    ridge(cr, w, h, rng, horizon + 2, 10, 7);
    fillColor(cr, rgb255(120, 160, 140));
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    fillLinear(cr, 0, horizon, 0, h, {{0, rgb255(90, 140, 70)}, {1, rgb255(40, 90, 30)}});
    // The road narrows to the vanishing point.
    cairo_move_to(cr, vx - 2, horizon);
    cairo_line_to(cr, vx + 2, horizon);
    cairo_line_to(cr, w * 0.82, h);
    cairo_line_to(cr, w * 0.18, h);
    cairo_close_path(cr);
    fillLinear(cr, 0, horizon, 0, h, {{0, rgb255(130, 130, 135)}, {1, rgb255(55, 55, 60)}});
    // The marks grow geometrically, as equal distances do when seen in perspective. A mark runs
    // from t to 1.22 t and the next starts at 1.45 t, so mark and gap stay nearly equal while both
    // get longer. From 0.05 this gives nine marks, the last starting at about 0.98 and held at 1,
    // the bottom edge.
    for (double t = 0.05; t < 1; t *= 1.45) {
        double y0 = horizon + (h - horizon) * t, y1 = horizon + (h - horizon) * std::min(1.0, t * 1.22);
        double w0 = 0.4 + 2.5 * t, w1 = 0.4 + 2.5 * std::min(1.0, t * 1.22);
        cairo_move_to(cr, vx - w0, y0);
        cairo_line_to(cr, vx + w0, y0);
        cairo_line_to(cr, vx + w1, y1);
        cairo_line_to(cr, vx - w1, y1);
        cairo_close_path(cr);
    }
    fillColor(cr, rgb255(250, 210, 60));
    // Rows of pines on both sides, growing as they come closer.
    for (int side = -1; side <= 1; side += 2)
        for (int i = 11; i >= 0; --i) {
            double t = std::pow(0.78, i);
            double x = vx + side * (8 + t * w * 0.45);
            double baseY = horizon + (h - horizon) * t * 0.85 + 2;
            double height = 10 + t * 120;
            pineTree(cr, x, baseY, height, rgb255(20, 60, 35), rgb255(50, 110, 60));
            pineTree(cr, x + side * height * 0.35, baseY - 2, height * 0.9, rgb255(15, 50, 30), rgb255(40, 95, 50));
        }
    // Morning haze over the distance.
    cairo_rectangle(cr, 0, horizon - 20, w, 40);
    fillLinear(cr, 0, horizon - 20, 0, horizon + 20, {{0, rgb(1, 1, 1, 0)}, {0.5, rgb(1, 1, 1, 0.35)}, {1, rgb(1, 1, 1, 0)}});
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.25);
}

// A jagged lightning bolt with forks, glowing.
static void lightningBolt(cairo_t* cr, Rng& rng, double x, double y, double length, double angle, double width, int depth) {
    std::vector<Pt> pts{{x, y}};
    int steps = 9;
    for (int i = 1; i <= steps; ++i) {
        // Each step varies around the original angle and not around the previous step. The bolt
        // zigzags but keeps its heading, and it ends at most length away from its start.
        double a = angle + rng.range(-0.6, 0.6);
        Pt last = pts.back();
        pts.push_back({last.x + std::cos(a) * length / steps, last.y + std::sin(a) * length / steps});
    }
    // The same line is stroked four times, from wide and faint to thin and white, which builds the
    // glow. The colour is chosen by comparing the width with multiples of the base: 6 passes the
    // test for 5, 3 the test for 2, 1.6 the test for 1, and 0.7 falls through to white.
    for (double lw : {width * 6, width * 3, width * 1.6, width * 0.7}) {
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (const Pt& p : pts) cairo_line_to(cr, p.x, p.y);
        cairo_set_line_width(cr, lw);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, lw > width * 5 ? rgb(0.6, 0.5, 1, 0.15)
                     : lw > width * 2 ? rgb(0.75, 0.7, 1, 0.35)
                     : lw > width     ? rgb(0.9, 0.9, 1, 0.8)
                                      : white);
        cairo_stroke(cr);
    }
    // Forks leave at points 2 and 5, to either side by about 0.7 radians, with less than half the
    // length and about half the width. Depth falls by one at each level and ends the recursion at
    // zero: a bolt of depth 2 has two forks with two each, seven lines in all.
    if (depth > 0)
        for (int i = 2; i < steps - 1; i += 3) {
            double a = angle + (rng.next() < 0.5 ? -0.7 : 0.7) + rng.range(-0.2, 0.2);
            lightningBolt(cr, rng, pts[i].x, pts[i].y, length * 0.45, a, width * 0.55, depth - 1);
        }
}

// The order hides the ends of the bolts: clouds come before them, and the black ridge is drawn
// afterwards over the lower end of the main bolt, which therefore seems to strike behind the
// hills.
void lightningSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(20, 15, 50)}, {0.6, rgb255(60, 40, 100)}, {1, rgb255(30, 20, 60)}});
    glow(cr, w * 0.52, h * 0.15, w * 0.45, rgb255(170, 150, 255, 0.45));
    cloud(cr, w * 0.2, h * 0.12, 160, rgb255(90, 80, 130), rgb255(35, 30, 60));
    cloud(cr, w * 0.75, h * 0.05, 180, rgb255(100, 90, 140), rgb255(40, 30, 70));
    Rng rng(231);
    // An angle of pi / 2 points straight down because y grows downwards. Adding to it leans a bolt
    // to the left and subtracting leans it to the right, so the two side bolts both turn inwards.
    lightningBolt(cr, rng, w * 0.5, h * 0.12, h * 0.95, M_PI / 2, 1.8, 2);
    lightningBolt(cr, rng, w * 0.82, h * 0.1, h * 0.5, M_PI / 2 + 0.4, 1.0, 1);
    lightningBolt(cr, rng, w * 0.16, h * 0.15, h * 0.45, M_PI / 2 - 0.3, 0.9, 1);
    ridge(cr, w, h, rng, h * 0.92, 12, 9);
    fillColor(cr, rgb255(12, 8, 25));
    vignette(cr, w, h, 0.45);
    glassGloss(cr, w, h, 0.22);
}

// The Earth seen from space: oceans, continents, clouds, a night side and a
// thin blue atmosphere.
static void planetEarth(cairo_t* cr, double cx, double cy, double r, uint64_t seed) {
    glow(cr, cx, cy, r * 1.35, rgb255(90, 160, 255, 0.4));
    cairo_save(cr);
    circle(cr, cx, cy, r);
    // Clipping uses up the path, which is why the same circle is built again for the ocean. Until
    // the restore, continents, clouds and the night shade are cut off at the edge of the globe, so
    // their positions may safely reach past it.
    cairo_clip(cr);
    circle(cr, cx, cy, r);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.4, {{0, rgb255(60, 140, 230)}, {1, rgb255(10, 40, 120)}});
    Rng rng(seed);
    for (int i = 0; i < 6; ++i) {
        blob(cr, rng, cx + rng.range(-r, r) * 0.7, cy + rng.range(-r, r) * 0.7, r * rng.range(0.2, 0.4),
             r * rng.range(0.15, 0.3), rng.range(0, M_PI), 0.45, 9);
        fillColor(cr, i % 2 ? rgb255(70, 140, 60) : rgb255(150, 140, 80));
    }
    for (int i = 0; i < 9; ++i) {
        ellipse(cr, cx + rng.range(-r, r), cy + rng.range(-r, r), r * rng.range(0.2, 0.5), r * 0.06, rng.range(-0.4, 0.4));
        fillColor(cr, rgb(1, 1, 1, 0.7));
    }
    // Night side.
    circle(cr, cx, cy, r);
    // The shade starts a little to the upper left of the centre and deepens towards the lower
    // right, opposite the bright spot of the ocean gradient, so both agree on where the light
    // comes from.
    fillLinear(cr, cx - r * 0.2, cy - r * 0.2, cx + r, cy + r, {{0, rgb(0, 0, 0, 0)}, {0.6, rgb(0, 0, 0.05, 0.75)}, {1, rgb(0, 0, 0.05, 0.9)}});
    cairo_restore(cr);
    // The rim is stroked after the clip is lifted. Inside the clip, the outer half of the line
    // would be cut away.
    circle(cr, cx, cy, r);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, rgb255(150, 200, 255, 0.6));
    cairo_stroke(cr);
}

void lunarEarthSkin(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(3, 4, 12));
    starField(cr, w, h * 0.8, 241, 160);
    planetEarth(cr, w * 0.68, h * 0.36, 34, 242);
    // The lunar surface curving away in the foreground.
    cairo_move_to(cr, -5, h);
    cairo_line_to(cr, -5, h * 0.75);
    cairo_curve_to(cr, w * 0.3, h * 0.62, w * 0.7, h * 0.66, w + 5, h * 0.8);
    cairo_line_to(cr, w + 5, h);
    cairo_close_path(cr);
    fillLinear(cr, 0, h * 0.62, 0, h, {{0, rgb255(175, 175, 170)}, {0.4, rgb255(120, 120, 118)}, {1, rgb255(60, 60, 62)}});
    Rng rng(243);
    for (int i = 0; i < 16; ++i) {
        // Craters are flattened to 0.35 of their width because the ground is seen at a low angle.
        // Scaling by y / h shrinks the more distant ones: at 0.78 of the height a crater keeps 78%
        // of its drawn radius. The dark upper and light lower edge make them read as hollows.
        double x = rng.range(0, w), y = rng.range(h * 0.78, h), r = rng.range(3, 12) * (y / h);
        ellipse(cr, x, y, r, r * 0.35);
        fillLinear(cr, 0, y - r * 0.35, 0, y + r * 0.35, {{0, rgb(0, 0, 0, 0.45)}, {1, rgb(1, 1, 1, 0.2)}});
    }
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.22);
}

// A starfish with rounded arms and a dotted back.
static void starfish(cairo_t* cr, double cx, double cy, double r, double angle, Color c) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    starPath(cr, cx, cy, r, r * 0.45, 5, angle);
    // The outline is stroked in the body colour with round joins, which turns the sharp star into
    // plump arms. Half of the pen lies outside the path, so the arms reach about 0.15 r beyond r.
    cairo_set_line_width(cr, r * 0.3);
    setColor(cr, c);
    cairo_stroke_preserve(cr);
    fillRadial(cr, cx, cy, r, {{0, mix(c, white, 0.3)}, {1, c}});
    for (int i = 0; i < 5; ++i) {
        // The dots take the first arm to point straight up before the turn by angle, with the
        // others following every 72 degrees, and put two dots along each.
        double a = angle - M_PI / 2 + i * 2 * M_PI / 5;
        for (double d : {0.35, 0.62}) circle(cr, cx + r * d * std::cos(a), cy + r * d * std::sin(a), r * 0.07);
    }
    fillColor(cr, mix(c, white, 0.55));
    cairo_restore(cr);
}

// A small red crab seen from above, claws raised.
static void crab(cairo_t* cr, double cx, double cy, double size, double angle) {
    const Color shell = rgb255(220, 70, 40);
    // From here on, coordinates are in the figure's own frame, where 100 units correspond to size
    // and the origin is the crab's centre. The line widths are in these units as well.
    Frame frame(cr, cx, cy, size, angle);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 6);
    setColor(cr, mix(shell, black, 0.2));
    for (int side : {-1, 1}) {
        for (int i = 0; i < 3; ++i) {
            // Legs and arms start inside the area of the shell, which is painted later and hides
            // their inner ends. Multiplying x by side mirrors the whole set.
            cairo_move_to(cr, side * 20, 2 + i * 8);
            cairo_line_to(cr, side * 40, 8 + i * 12);
        }
        cairo_move_to(cr, side * 18, -10);  // arm to the claw
        cairo_line_to(cr, side * 30, -28);
    }
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        ellipse(cr, side * 32, -36, 11, 9, side * 0.4);
        fillColor(cr, shell);
        // A pale line from the middle of the claw to its upper outer edge splits it and makes it
        // look like an open pincer.
        cairo_move_to(cr, side * 30, -36);
        cairo_line_to(cr, side * 40, -46);
        cairo_set_line_width(cr, 3);
        setColor(cr, rgb255(240, 215, 170));
        cairo_stroke(cr);
    }
    ellipse(cr, 0, 4, 26, 18);
    fillRadial(cr, -6, -4, 30, {{0, mix(shell, white, 0.3)}, {1, mix(shell, black, 0.2)}});
    for (int side : {-1, 1}) {
        circle(cr, side * 8, -16, 4);
        fillColor(cr, rgb255(20, 20, 20));
    }
}

// Sky, sea, sand and animals are layered from far to near. The sea is filled down to the bottom
// edge and the glints run to 0.7 of the height; the sand then covers both along a curved shore.
void seashoreSkin(cairo_t* cr, double w, double h) {
    const double horizon = h * 0.42;
    paintVertical(cr, h, {{0, rgb255(60, 140, 220)}, {0.42, rgb255(190, 225, 245)}});
    cloud(cr, w * 0.25, h * 0.2, 70, rgb(1, 1, 1, 0.9), rgb255(200, 215, 235));
    cloud(cr, w * 0.8, h * 0.12, 50, rgb(1, 1, 1, 0.8), rgb255(200, 215, 235));
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    fillLinear(cr, 0, horizon, 0, h * 0.75, {{0, rgb255(20, 90, 160)}, {1, rgb255(40, 170, 190)}});
    waterGlints(cr, w, horizon + 2, h * 0.7, 251, 70, rgb(1, 1, 1, 0.5));
    // Sand with the wet edge and foam where the wave runs up.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, h * 0.72);
    cairo_curve_to(cr, w * 0.3, h * 0.64, w * 0.6, h * 0.8, w, h * 0.68);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fillLinear(cr, 0, h * 0.65, 0, h, {{0, rgb255(200, 180, 140)}, {0.2, rgb255(235, 215, 170)}, {1, rgb255(215, 190, 140)}});
    // The foam repeats the curve of the sand's edge, moved up by 0, 3.5 and 7 points, and gets
    // thinner and fainter with each step. The numbers have to match those of the sand outline, or
    // the first line leaves the shore.
    for (int i = 0; i < 3; ++i) {
        double d = i * 3.5;
        cairo_move_to(cr, 0, h * 0.72 - d);
        cairo_curve_to(cr, w * 0.3, h * 0.64 - d, w * 0.6, h * 0.8 - d, w, h * 0.68 - d);
        cairo_set_line_width(cr, 2.2 - i * 0.5);
        setColor(cr, rgb(1, 1, 1, 0.85 - i * 0.2));
        cairo_stroke(cr);
    }
    Rng rng(253);
    for (int i = 0; i < 300; ++i) {
        cairo_rectangle(cr, rng.range(0, w), rng.range(h * 0.75, h), 0.7, 0.7);
    }
    fillColor(cr, rgb255(150, 120, 80, 0.35));
    scallopShell(cr, w * 0.2, h * 0.88, 17, -0.3, rgb255(245, 180, 160));
    starfish(cr, w * 0.84, h * 0.9, 7, 0.4, rgb255(245, 130, 50));
    crab(cr, w * 0.6, h * 0.9, 16, 0.1);
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h, 0.25);
}

// The sky gradient ends at the horizon, so its brightest colour meets the water there. The sun's
// centre is 6 points above that line with a radius of 16, and the water painted next covers its
// lowest 10 points, which makes it set.
void tropicalSkin(cairo_t* cr, double w, double h) {
    const double horizon = h * 0.62;
    paintVertical(cr, horizon, {{0, rgb255(70, 30, 110)}, {0.45, rgb255(230, 80, 100)}, {1, rgb255(255, 180, 80)}});
    sun(cr, w * 0.55, horizon - 6, 16, rgb255(255, 230, 150), rgb255(255, 150, 60));
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    fillLinear(cr, 0, horizon, 0, h, {{0, rgb255(200, 90, 90)}, {1, rgb255(50, 20, 70)}});
    // The sun's path on the water.
    Rng rng(261);
    // The half-width grows from 4 points at the horizon to 26 at the bottom, so the broken strips
    // spread towards the viewer, centred roughly below the sun. They share one fill and keep an
    // even tone where they overlap.
    for (int i = 0; i < 40; ++i) {
        double t = rng.next(), y = horizon + 2 + t * (h - horizon - 4);
        double half = 4 + t * 22;
        cairo_rectangle(cr, w * 0.55 - half * rng.range(0.3, 1), y, half * rng.range(0.6, 1.6), 1 + t);
    }
    fillColor(cr, rgb255(255, 210, 130, 0.6));
    // An island on the left with palms in silhouette.
    cairo_move_to(cr, -5, horizon + 8);
    cairo_curve_to(cr, w * 0.1, horizon - 8, w * 0.3, horizon - 6, w * 0.42, horizon + 8);
    cairo_close_path(cr);
    fillColor(cr, rgb255(30, 10, 35));
    // The palms on the island take its exact colour, so trunk and ground merge into one
    // silhouette. The larger one on the right has its foot below the canvas edge and leans inwards
    // as a foreground frame.
    palmTree(cr, w * 0.12, horizon + 2, 80, 18, rgb255(30, 10, 35), rgb255(30, 10, 35), true);
    palmTree(cr, w * 0.26, horizon + 2, 58, 12, rgb255(30, 10, 35), rgb255(30, 10, 35), true);
    palmTree(cr, w * 0.95, h + 2, 130, -30, rgb255(25, 8, 30), rgb255(25, 8, 30), true);
    for (int i = 0; i < 3; ++i) {
        double x = w * (0.62 + i * 0.06), y = h * (0.2 + (i % 2) * 0.06);
        // Each bird is two small arcs that meet in a dip at (x, y), drawn as one line from wing
        // tip to wing tip.
        cairo_move_to(cr, x - 5, y);
        cairo_curve_to(cr, x - 2, y - 3, x, y - 2, x, y);
        cairo_curve_to(cr, x, y - 2, x + 2, y - 3, x + 5, y);
        cairo_set_line_width(cr, 1.1);
        setColor(cr, rgb255(40, 15, 45));
        cairo_stroke(cr);
    }
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.22);
}

// Broad clouds of colour come first, then stars, then the galaxy and the planet. The many small
// glows alternate between pink and blue at low opacity, so they break up the three large ones
// without hiding them.
void universeSkin(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(5, 3, 18));
    glow(cr, w * 0.3, h * 0.5, w * 0.4, rgb255(150, 40, 160, 0.45));
    glow(cr, w * 0.7, h * 0.35, w * 0.35, rgb255(40, 90, 200, 0.45));
    glow(cr, w * 0.55, h * 0.7, w * 0.3, rgb255(40, 180, 170, 0.25));
    Rng rng(271);
    for (int i = 0; i < 30; ++i)
        glow(cr, rng.range(0, w), rng.range(0, h), rng.range(10, 30),
             i % 2 ? rgb255(220, 90, 200, 0.12) : rgb255(90, 140, 255, 0.12));
    starField(cr, w, h, 272, 260, 1.0);
    // A spiral galaxy: arms of small stars rotating out from a bright core.
    double gx = w * 0.3, gy = h * 0.42;
    cairo_save(cr);
    cairo_translate(cr, gx, gy);
    // Points pass through the rotation first and the flattening second, so the spiral is turned in
    // its own plane and then seen at a slant. The star dots are built under the same transform and
    // are flattened too.
    cairo_scale(cr, 1, 0.45);
    cairo_rotate(cr, -0.4);
    for (int arm = 0; arm < 2; ++arm)
        for (int i = 0; i < 120; ++i) {
            // Two arms start half a turn apart and wind through 1.3 turns while the radius grows
            // from 3 to nearly 45. Random offsets of up to 3 points loosen the line, and the
            // opacity falls from 0.85 at the core to about 0.15 at the ends.
            double t = i / 120.0, a = arm * M_PI + t * 2.6 * M_PI, r = 3 + t * 42;
            circle(cr, r * std::cos(a) + rng.range(-3, 3), r * std::sin(a) + rng.range(-3, 3), rng.range(0.4, 1.4));
            fillColor(cr, rgb(0.85, 0.85, 1, 0.7 * (1 - t) + 0.15));
        }
    cairo_restore(cr);
    // The core's glow is drawn after the restore, in canvas coordinates, so it stays round.
    glow(cr, gx, gy, 16, rgb(1, 0.95, 0.85, 0.85));
    // A ringed planet.
    double px = w * 0.8, py = h * 0.68, pr = 17;
    cairo_save(cr);
    cairo_translate(cr, px, py);
    cairo_rotate(cr, -0.35);
    // The ring has to pass behind the planet and in front of it, so it is drawn in two halves with
    // the globe between them. The first clip keeps the part above the ring's long axis. Its width
    // of 5 pr leaves room for the ring's 4.2 pr and the pen.
    cairo_rectangle(cr, -pr * 2.5, -pr * 2, pr * 5, pr * 2);
    cairo_clip(cr);
    ellipse(cr, 0, 0, pr * 2.1, pr * 0.5);
    cairo_set_line_width(cr, 3);
    setColor(cr, rgb255(220, 190, 140, 0.8));
    cairo_stroke(cr);
    cairo_restore(cr);
    circle(cr, px, py, pr);
    fillRadial(cr, px - pr * 0.4, py - pr * 0.4, pr * 1.5, {{0, rgb255(250, 210, 150)}, {0.6, rgb255(200, 120, 70)}, {1, rgb255(60, 25, 20)}});
    cairo_save(cr);
    cairo_translate(cr, px, py);
    cairo_rotate(cr, -0.35);
    // The second half uses the same translation, rotation and ellipse with the clip on the other
    // side of the axis. Both blocks must stay alike, otherwise the halves no longer meet at the
    // planet's sides. The slightly brighter colour brings this part forward.
    cairo_rectangle(cr, -pr * 2.5, 0, pr * 5, pr * 2);
    cairo_clip(cr);
    ellipse(cr, 0, 0, pr * 2.1, pr * 0.5);
    cairo_set_line_width(cr, 3);
    setColor(cr, rgb255(230, 200, 150, 0.9));
    cairo_stroke(cr);
    cairo_restore(cr);
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.2);
}

// Everything hangs on the sea line: water and submerged ice are painted below it, the tip stands
// on it, and a thin bright strip drawn afterwards hides the seam where the two pieces of ice meet.
void icebergSkin(cairo_t* cr, double w, double h) {
    const double sea = h * 0.5;
    paintVertical(cr, sea, {{0, rgb255(90, 160, 230)}, {1, rgb255(210, 235, 250)}});
    cairo_rectangle(cr, 0, sea, w, h - sea);
    fillLinear(cr, 0, sea, 0, h, {{0, rgb255(30, 110, 170)}, {1, rgb255(5, 30, 70)}});
    // The hidden part of the ice: large, pale and fading with depth.
    cairo_move_to(cr, w * 0.3, sea);
    cairo_curve_to(cr, w * 0.2, sea + 20, w * 0.18, h * 0.85, w * 0.35, h + 5);
    cairo_line_to(cr, w * 0.7, h + 5);
    cairo_curve_to(cr, w * 0.85, h * 0.8, w * 0.8, sea + 15, w * 0.68, sea);
    cairo_close_path(cr);
    // Opacity drops from 0.75 at the surface to 0.25 at the bottom, so the water colour shows
    // through more and more and the ice seems to sink into the deep.
    fillLinear(cr, 0, sea, 0, h, {{0, rgb255(150, 220, 240, 0.75)}, {1, rgb255(60, 150, 200, 0.25)}});
    // The tip above water, in lit and shaded facets.
    const std::array<Pt, 8> tip{{{w * 0.3, sea}, {w * 0.36, sea - 28}, {w * 0.44, sea - 34}, {w * 0.5, sea - 56},
                                 {w * 0.56, sea - 40}, {w * 0.62, sea - 42}, {w * 0.68, sea - 14}, {w * 0.7, sea}}};
    cairo_move_to(cr, tip[0].x, tip[0].y);
    for (const Pt& p : tip) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
    fillLinear(cr, w * 0.3, 0, w * 0.7, 0, {{0, rgb255(255, 255, 255)}, {0.5, rgb255(230, 245, 255)}, {1, rgb255(160, 200, 230)}});
    // The shaded facets use the outline points in pairs, 1 and 2, 3 and 4, 5 and 6, leaving the
    // faces between them lit. Each is drawn from its stretch of the crest down to the sea and ends
    // a little narrower there.
    for (size_t i = 1; i + 1 < tip.size(); i += 2) {
        cairo_move_to(cr, tip[i].x, tip[i].y);
        cairo_line_to(cr, tip[i + 1].x, tip[i + 1].y);
        cairo_line_to(cr, tip[i + 1].x - 4, sea);
        cairo_line_to(cr, tip[i].x + 6, sea);
        cairo_close_path(cr);
        fillColor(cr, rgb255(140, 190, 230, 0.45));
    }
    cairo_rectangle(cr, 0, sea - 0.6, w, 1.4);
    fillColor(cr, rgb(1, 1, 1, 0.7));
    waterGlints(cr, w, sea + 2, h * 0.7, 281, 40, rgb(1, 1, 1, 0.35));
    // Drifting floes.
    for (double x : {w * 0.1, w * 0.85}) {
        ellipse(cr, x, sea + 6, 10, 2.2);
        fillColor(cr, rgb(1, 1, 1, 0.9));
    }
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h, 0.25);
}

// The lower half is built as a mirror of the upper one and then toned down by a translucent wash.
// The horizon lies at half the height, so 2 * horizon is the bottom edge and the mirrored half
// fits exactly.
void calmWaterSkin(cairo_t* cr, double w, double h) {
    const double horizon = h * 0.5;
    // The direction of the gradient follows the order of the arguments. Called with (2 * horizon,
    // horizon) it runs upwards from the bottom edge, which puts the warm end at the horizon in
    // both halves. The clip around each call keeps one half from painting over the other.
    auto sky = [&](double y0, double y1) {
        paintLinear(cr, 0, y0, 0, y1, {{0, rgb255(70, 70, 150)}, {0.6, rgb255(230, 150, 170)}, {1, rgb255(255, 200, 160)}});
    };
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, horizon);
    cairo_clip(cr);
    sky(0, horizon);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    cairo_clip(cr);
    sky(2 * horizon, horizon);
    cairo_restore(cr);
    sun(cr, w * 0.62, horizon - 4, 10, rgb255(255, 240, 210), rgb255(255, 180, 140));
    Rng rng(291);
    // Both generators have the same seed, so the second pass gets the same heights as the first.
    // With a single generator running on, the reflection would show different hills. Each pass
    // must also make the same calls in the same order.
    Rng mirror(291);
    for (int pass = 0; pass < 2; ++pass) {
        Rng& r = pass ? mirror : rng;
        cairo_save(cr);
        if (pass) {
            // This maps y to 2 * horizon - y, turning the hills upside down below the horizon.
            // They are drawn there at about half opacity, so the mirrored sky shows through.
            cairo_translate(cr, 0, 2 * horizon);
            cairo_scale(cr, 1, -1);
        }
        ridge(cr, w, horizon, r, horizon, 26, 5);
        fillColor(cr, rgb255(110, 80, 130, pass ? 0.5 : 1));
        ridge(cr, w, horizon, r, horizon, 12, 8);
        fillColor(cr, rgb255(70, 50, 100, pass ? 0.55 : 1));
        cairo_restore(cr);
    }
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    fillLinear(cr, 0, horizon, 0, h, {{0, rgb255(255, 200, 170, 0.5)}, {0.4, rgb255(200, 140, 170, 0.55)}, {1, rgb255(40, 40, 110, 0.9)}});
    waterGlints(cr, w, horizon + 1, h, 292, 90, rgb(1, 0.95, 0.9, 0.35));
    // The sun's reflection: a column of broken light below it.
    Rng column(293);
    for (int i = 0; i < 26; ++i) {
        double t = column.next(), y = horizon + 2 + t * (h - horizon - 4), half = 3 + t * 14;
        cairo_rectangle(cr, w * 0.62 - half * column.range(0.4, 1), y, half * column.range(0.8, 1.6), 0.8 + t);
    }
    fillColor(cr, rgb255(255, 225, 190, 0.55));
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.22);
}

// A fairy-tale castle in silhouette with lit windows, centred on cx.
static void castleSilhouette(cairo_t* cr, double cx, double baseY, double s, Color body, Color window) {
    // The measures are fractions of the scale s, and x is counted from the castle's centre. With s
    // = 60, the middle tower is 78 points high, its roof adds 30 and the pennant another 6.
    struct Tower {
        double x, width, height, roof;
    };
    const std::array<Tower, 7> towers{{{-0.95, 0.16, 0.55, 0.3},
                                       {-0.6, 0.2, 0.8, 0.35},
                                       {-0.22, 0.18, 1.05, 0.4},
                                       {0.0, 0.24, 1.3, 0.5},
                                       {0.24, 0.18, 0.95, 0.4},
                                       {0.6, 0.2, 0.75, 0.35},
                                       {0.95, 0.16, 0.5, 0.3}}};
    cairo_rectangle(cr, cx - 0.95 * s, baseY - 0.45 * s, 1.9 * s, 0.45 * s);
    // Ten merlons stand at steps of 0.2 s, each 0.1 s wide, so the last one ends exactly at the
    // right end of the wall. They reach 0.01 s down into it, which avoids a hairline gap.
    for (int i = 0; i < 10; ++i) cairo_rectangle(cr, cx - 0.95 * s + i * 0.2 * s, baseY - 0.5 * s, 0.1 * s, 0.06 * s);
    for (const Tower& t : towers) {
        double x = cx + t.x * s, half = t.width * s / 2, top = baseY - t.height * s;
        cairo_rectangle(cr, x - half, top, 2 * half, t.height * s);
        // The roof is 25% wider than its tower, which gives it eaves on both sides. Wall, towers,
        // roofs and pennants all go into one path and are filled together, so no seams show inside
        // the silhouette.
        cairo_move_to(cr, x - half * 1.25, top);
        cairo_line_to(cr, x, top - t.roof * s);
        cairo_line_to(cr, x + half * 1.25, top);
        cairo_close_path(cr);
        cairo_move_to(cr, x, top - t.roof * s);
        cairo_line_to(cr, x, top - t.roof * s - 0.1 * s);
        cairo_line_to(cr, x + 0.08 * s, top - t.roof * s - 0.07 * s);
        cairo_line_to(cr, x, top - t.roof * s - 0.04 * s);
        cairo_close_path(cr);
    }
    fillColor(cr, body);
    for (const Tower& t : towers) {
        double x = cx + t.x * s, top = baseY - t.height * s;
        // Windows start 0.12 s below the tower's top and stop 0.55 s above the ground, just over
        // the battlements. The tower of height 1.3 gets three, at 1.18, 0.96 and 0.74, one of
        // height 0.8 gets one, and the low corner towers get none.
        for (double y = top + 0.12 * s; y < baseY - 0.55 * s; y += 0.22 * s) {
            roundedRect(cr, {x - 0.025 * s, y, 0.05 * s, 0.09 * s}, 0.025 * s);
        }
    }
    roundedRect(cr, {cx - 0.08 * s, baseY - 0.26 * s, 0.16 * s, 0.26 * s}, 0.08 * s);
    fillColor(cr, window);
}

// A warm glow is laid down before the castle so that its dark outline stands out against the sky.
// The front hill comes after it and covers the foot of the walls, which saves drawing a precise
// ground line.
void castleSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(25, 20, 70)}, {0.5, rgb255(120, 60, 140)}, {0.85, rgb255(250, 150, 120)}});
    starField(cr, w, h * 0.5, 301, 70);
    circle(cr, w * 0.83, h * 0.2, 12);
    fillRadial(cr, w * 0.8, h * 0.17, 14, {{0, rgb255(255, 255, 235)}, {1, rgb255(230, 220, 190)}});
    glow(cr, w * 0.83, h * 0.2, 30, rgb255(255, 250, 220, 0.3));
    Rng rng(302);
    ridge(cr, w, h, rng, h * 0.86, 14, 5);
    fillColor(cr, rgb255(70, 40, 90));
    glow(cr, w * 0.45, h * 0.7, 70, rgb255(255, 210, 140, 0.25));
    castleSilhouette(cr, w * 0.45, h * 0.9, 60, rgb255(35, 20, 60), rgb255(255, 210, 110));
    cairo_move_to(cr, -5, h);
    cairo_curve_to(cr, w * 0.3, h * 0.86, w * 0.6, h * 0.86, w + 5, h * 0.93);
    cairo_line_to(cr, w + 5, h);
    cairo_close_path(cr);
    fillColor(cr, rgb255(25, 15, 45));
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.22);
}

// The iron tower: curved legs, an arch between them, three platforms and lattice.
static void eiffelTower(cairo_t* cr, double cx, double baseY, double height, Color iron) {
    double top = baseY - height;
    // The power of 2.6 keeps the upper part slim and lets the legs flare out near the ground. For
    // a height of 100, the half-width is 1.2 at the top, about 6.5 halfway down and 33.2 at the
    // base.
    auto halfWidth = [&](double t) {  // t = 0 at the top, 1 at the base
        return height * (0.012 + 0.32 * std::pow(t, 2.6));
    };
    cairo_save(cr);
    cairo_new_path(cr);
    const int n = 30;
    for (int i = 0; i <= n; ++i) {
        double t = double(i) / n;
        // The outline begins 6% of the height below the top, leaving that space for the spire. It
        // goes down the right side and back up the left through the same 31 levels, which makes
        // the tower symmetrical.
        cairo_line_to(cr, cx + halfWidth(t), top + height * 0.06 + t * height * 0.94);
    }
    for (int i = n; i >= 0; --i) {
        double t = double(i) / n;
        cairo_line_to(cr, cx - halfWidth(t), top + height * 0.06 + t * height * 0.94);
    }
    cairo_close_path(cr);
    // The great arch between the legs.
    cairo_new_sub_path(cr);
    // The control points lie at 0.2 of the height, but a curve with both controls level rises only
    // three quarters of the way to them, so the arch peaks at about 0.15.
    double archTop = baseY - height * 0.2, archHalf = halfWidth(0.99) * 0.62;
    cairo_move_to(cr, cx - archHalf, baseY + 1);
    cairo_curve_to(cr, cx - archHalf * 0.8, archTop, cx + archHalf * 0.8, archTop, cx + archHalf, baseY + 1);
    cairo_close_path(cr);
    // With the even-odd rule the arch, lying inside the tower's outline, becomes a hole. The rule
    // has to be set before the clip, which takes it over, and the preserved path is then filled
    // under the same rule. Sky stays visible between the legs, and the lattice cannot cross it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip_preserve(cr);
    fillLinear(cr, cx - height * 0.3, 0, cx + height * 0.3, 0, {{0, mix(iron, white, 0.15)}, {1, mix(iron, black, 0.3)}});
    // Criss-cross lattice inside the silhouette.
    for (double d = -height; d < height; d += height * 0.035) {
        cairo_move_to(cr, cx + d, top);
        cairo_line_to(cr, cx + d + height * 0.6, baseY);
        cairo_move_to(cr, cx + d, top);
        cairo_line_to(cr, cx + d - height * 0.6, baseY);
    }
    cairo_set_line_width(cr, 0.45);
    setColor(cr, rgb(1, 0.85, 0.6, 0.35));
    cairo_stroke(cr);
    // The clip ends here, because the platforms are meant to stick out beyond the legs and the
    // spire stands above the clipped outline.
    cairo_restore(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Platforms and spire.
    for (double t : {0.27, 0.56, 0.82}) {
        double y = top + height * 0.06 + t * height * 0.94, half = halfWidth(t) * 1.25 + 1.5;
        cairo_rectangle(cr, cx - half, y - 1.5, 2 * half, t > 0.8 ? 4 : 2.5);
    }
    // The spire is 7% of the height long while the tower starts 6% down, so the two overlap by 1%
    // and no gap appears.
    cairo_rectangle(cr, cx - 0.6, top, 1.2, height * 0.07);
    fillColor(cr, mix(iron, black, 0.2));
    glow(cr, cx, top + 1, 4, rgb255(255, 240, 200, 0.9));
}

// The tower is drawn before the roofs, so the houses stand in front of its feet. Sunset and cloud
// come first and show through the open arch.
void eiffelSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(40, 50, 110)}, {0.45, rgb255(200, 110, 140)}, {0.8, rgb255(255, 190, 120)}});
    sun(cr, w * 0.25, h * 0.7, 12, rgb255(255, 235, 190), rgb255(255, 170, 110));
    cloud(cr, w * 0.78, h * 0.25, 60, rgb255(240, 170, 180, 0.5), rgb255(170, 100, 140, 0.5));
    eiffelTower(cr, w * 0.55, h * 0.93, h * 0.88, rgb255(60, 35, 45));
    // Paris rooftops along the bottom, with a few lit windows.
    Rng rng(311);
    double x = -4;
    // The houses are set down from left to right until the width is covered. Each step is one
    // point shorter than the house, so neighbours overlap, and one fill makes the row a single
    // dark mass without slits.
    while (x < w) {
        double bw = rng.range(10, 22), bh = rng.range(8, 20);
        cairo_rectangle(cr, x, h - bh, bw, bh);
        cairo_move_to(cr, x - 1, h - bh);
        cairo_line_to(cr, x + bw / 2, h - bh - 5);
        cairo_line_to(cr, x + bw + 1, h - bh);
        cairo_close_path(cr);
        x += bw - 1;
    }
    fillColor(cr, rgb255(35, 22, 35));
    for (int i = 0; i < 30; ++i) cairo_rectangle(cr, rng.range(0, w), h - rng.range(3, 14), 1.6, 2);
    fillColor(cr, rgb255(255, 210, 120, 0.9));
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.22);
}

// Sky, two rows of buildings, two landmark towers and the river share the waterline at 0.76 of the
// height. One generator runs from the first building to the last streak on the water, so a change
// to the buildings also moves the lights below.
void nycSkylineSkin(cairo_t* cr, double w, double h) {
    const double water = h * 0.76;
    paintVertical(cr, water, {{0, rgb255(10, 15, 45)}, {0.7, rgb255(60, 40, 110)}, {1, rgb255(200, 90, 120)}});
    starField(cr, w, h * 0.4, 321, 60, 0.7);
    circle(cr, w * 0.12, h * 0.16, 7);
    fillColor(cr, rgb255(250, 245, 225));
    Rng rng(322);
    const Color tower = rgb255(15, 15, 35), far = rgb255(45, 35, 80);
    for (int layer = 0; layer < 2; ++layer) {
        double x = -5;
        while (x < w + 5) {
            // The far row may be 20% taller, up to 66 points against 55, so it still shows above
            // the near one. Only the near row is given lit windows.
            double bw = rng.range(9, 20), bh = rng.range(15, 55) * (layer ? 1.0 : 1.2);
            cairo_rectangle(cr, x, water - bh, bw, bh);
            fillColor(cr, layer ? tower : far);
            if (layer)
                for (double wy = water - bh + 3; wy < water - 2; wy += 4)
                    for (double wx = x + 2; wx < x + bw - 2; wx += 3.2)
                        if (rng.next() < 0.4) cairo_rectangle(cr, wx, wy, 1.5, 2);
            fillColor(cr, rgb255(255, 220, 130, 0.85));
            x += bw + rng.range(0, 2);
        }
    }
    // A stepped art-deco tower with its mast, and a crowned one with a spire.
    auto stepped = [&](double cx, double base, double height) {
        // Each tier reaches slightly below the top of the one under it, for example from 0.78 down
        // to 0.58 where the lower block ends at 0.6, so no gaps open between them. The mast goes
        // beyond the nominal height to 1.1 of it.
        cairo_rectangle(cr, cx - 11, base - height * 0.6, 22, height * 0.6);
        cairo_rectangle(cr, cx - 8, base - height * 0.78, 16, height * 0.2);
        cairo_rectangle(cr, cx - 5, base - height * 0.9, 10, height * 0.14);
        cairo_rectangle(cr, cx - 2.5, base - height * 0.97, 5, height * 0.08);
        cairo_rectangle(cr, cx - 0.6, base - height * 1.1, 1.2, height * 0.14);
        fillColor(cr, tower);
        for (double wy = base - height * 0.88; wy < base - 2; wy += 4)
            for (double wx = cx - 9; wx < cx + 9; wx += 3)
                if (std::abs(wx - cx) < (wy < base - height * 0.78 ? 4 : wy < base - height * 0.6 ? 7 : 10) &&
                    rng.next() < 0.45)
                    cairo_rectangle(cr, wx, wy, 1.4, 2);
        fillColor(cr, rgb255(255, 225, 140, 0.9));
        glow(cr, cx, base - height * 1.1, 4, rgb255(255, 80, 80, 0.9));
    };
    stepped(w * 0.62, water, 92);
    double cx = w * 0.3, base = water, height = 80;
    cairo_rectangle(cr, cx - 9, base - height * 0.7, 18, height * 0.7);
    // Four half circles with radii 8, 6, 4 and 2 are stacked at steps of 0.06 of the height, 4.8
    // points here, to form the crown. Angles from pi to 2 pi are the upper half, as y grows
    // downwards. The move to the arc's left end keeps the pieces from being joined by lines.
    for (int i = 0; i < 4; ++i) {
        double y = base - height * (0.7 + i * 0.06), half = 8 - i * 2;
        cairo_move_to(cr, cx - half, y);
        cairo_arc(cr, cx, y, half, M_PI, 2 * M_PI);
    }
    cairo_move_to(cr, cx - 1, base - height * 0.9);
    cairo_line_to(cr, cx, base - height * 1.12);
    cairo_line_to(cr, cx + 1, base - height * 0.9);
    fillColor(cr, tower);
    // The windows repeat the centres and radii of the crown, so both loops must be changed
    // together. Five lights stand in the middle of five equal sectors of each arch, at three
    // quarters of its radius.
    for (int i = 0; i < 4; ++i) {
        double y = base - height * (0.7 + i * 0.06), half = 8 - i * 2;
        for (int k = 0; k < 5; ++k) {
            double a = M_PI + (k + 0.5) * M_PI / 5;
            cairo_rectangle(cr, cx + half * 0.75 * std::cos(a) - 0.6, y + half * 0.75 * std::sin(a) - 0.8, 1.2, 1.6);
        }
    }
    fillColor(cr, rgb255(230, 240, 255, 0.9));
    // The river mirrors the lights in broken streaks.
    cairo_rectangle(cr, 0, water, w, h - water);
    fillLinear(cr, 0, water, 0, h, {{0, rgb255(40, 30, 80)}, {1, rgb255(8, 10, 30)}});
    for (int i = 0; i < 120; ++i) {
        double x = rng.range(0, w), y = water + rng.range(1, h - water);
        cairo_rectangle(cr, x, y, rng.range(1, 5), 0.8);
    }
    fillColor(cr, rgb255(255, 210, 130, 0.45));
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.2);
}

// Snow thrown up behind a rider.
static void snowSpray(cairo_t* cr, Rng& rng, double x, double y, double spread, int count) {
    for (int i = 0; i < count; ++i) {
        // The angles run from about 99 to 198 degrees, to the left and mostly downwards on a
        // canvas where y grows down, so the snow flies behind a rider heading right. Flakes shrink
        // to half their size at the outer limit. Since d is divided by spread, spread must not be
        // zero.
        double a = rng.range(M_PI * 0.55, M_PI * 1.1), d = rng.range(0, spread);
        circle(cr, x + d * std::cos(a), y + d * std::sin(a) * 0.6, rng.range(0.6, 2.4) * (1 - d / spread * 0.5));
    }
    fillColor(cr, rgb(1, 1, 1, 0.9));
}

namespace {
// Picks one of the two sets of joint positions in snowboarderSilhouette. The drawing code tests
// only for Air, so any further value would be drawn in the carving pose until it is handled there.
enum class RiderPose { Air, Carve };
}  // namespace

// A snowboarder in silhouette on a coloured board, drawn as the soccer
// player and the hiker are: the board centred on (x, y), the rider s points
// tall, the whole figure turned by angle. In the air the rider tucks the knees
// and grabs the nose; carving, the rider stands tall with the arms out.
static void snowboarderSilhouette(cairo_t* cr, double x, double y, double s, double angle, RiderPose pose, Color c,
                                  Color board) {
    Frame frame(cr, x, y, s, angle);
    const bool air = pose == RiderPose::Air;
    // The board, with its tips turned up and a light edge along the top.
    cairo_move_to(cr, -50, -7);
    cairo_curve_to(cr, -46, 1, -42, 4, -34, 4);
    cairo_line_to(cr, 34, 4);
    cairo_curve_to(cr, 42, 4, 46, 1, 50, -7);
    cairo_curve_to(cr, 46, -4, 42, -3, 34, -3);
    cairo_line_to(cr, -34, -3);
    cairo_curve_to(cr, -42, -3, -46, -4, -50, -7);
    cairo_close_path(cr);
    fillLinear(cr, 0, -4, 0, 4, {{0, mix(board, white, 0.35)}, {0.5, board}, {1, mix(board, black, 0.4)}});
    // The colour is set after the board, whose gradient replaces the source. Every part of the
    // rider that follows relies on it and sets no colour again.
    setColor(cr, c);
    // Legs from the bindings to the hips.
    const Pt hip = air ? Pt{0, -36} : Pt{-2, -44};
    const Pt backKnee = air ? Pt{-24, -24} : Pt{-16, -26};
    const Pt frontKnee = air ? Pt{22, -26} : Pt{14, -24};
    limbs(cr, 11, {{{-16, -6}, backKnee, hip}, {{16, -6}, frontKnee, hip}});
    // Boots in the bindings.
    for (double bx : {-16.0, 16.0}) {
        roundedRect(cr, {bx - 7, -11, 14, 9}, 3);
        cairo_fill(cr);
    }
    // A padded jacket: a thick torso leaning over the front foot.
    const Pt shoulder = air ? Pt{6, -62} : Pt{6, -70};
    limbs(cr, 19, {{{hip.x, hip.y - 2}, shoulder}});
    // Head with a beanie.
    const Pt head{shoulder.x + 6, shoulder.y - 15};
    circle(cr, head.x, head.y, 8.5);
    cairo_fill(cr);
    ellipse(cr, head.x - 1, head.y - 6, 9, 5.5, -0.2);
    cairo_fill(cr);
    circle(cr, head.x - 3, head.y - 12.5, 2.6);
    cairo_fill(cr);
    // Arms: in the air one hand grabs the board's nose, the other is thrown
    // back; carving, both reach out for balance.
    const Pt front = air ? Pt{30, -10} : Pt{42, -68}, back = air ? Pt{-30, -82} : Pt{-34, -52};
    const Pt frontElbow = air ? Pt{24, -42} : Pt{26, -62}, backElbow = air ? Pt{-18, -66} : Pt{-18, -58};
    limbs(cr, 7.5, {{{shoulder.x + 2, shoulder.y + 2}, frontElbow, front},
                    {{shoulder.x - 4, shoulder.y + (air ? 1 : 2)}, backElbow, back}});
    // Gloves.
    for (Pt g : {front, back}) {
        circle(cr, g.x, g.y, 5);
        cairo_fill(cr);
    }
}

// The snow slope in the lower left is drawn over the mountains, then the spray and finally the
// rider, who covers the spot where the spray begins. The negative angle raises the front end of
// the board.
void snowboarderSkySkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(10, 80, 200)}, {0.7, rgb255(90, 170, 240)}, {1, rgb255(180, 220, 250)}});
    sun(cr, w * 0.82, h * 0.2, 10, rgb255(255, 255, 240), rgb255(255, 250, 210));
    Rng rng(331);
    mountains(cr, w, h, rng, h * 0.95, 40, rgb255(90, 110, 150), rgb(1, 1, 1), 5);
    // A steep kicker slope in the foreground.
    cairo_move_to(cr, -5, h * 0.6);
    cairo_curve_to(cr, w * 0.2, h * 0.65, w * 0.35, h * 0.9, w * 0.5, h + 5);
    cairo_line_to(cr, -5, h + 5);
    cairo_close_path(cr);
    fillLinear(cr, 0, h * 0.6, w * 0.3, h, {{0, rgb(1, 1, 1)}, {1, rgb255(190, 210, 235)}});
    snowSpray(cr, rng, w * 0.47, h * 0.42, 40, 70);
    snowboarderSilhouette(cr, w * 0.6, h * 0.5, 62, -0.3, RiderPose::Air, rgb255(15, 20, 35), rgb255(240, 70, 40));
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h, 0.25);
}

// Depth comes from the order: pale mountains, the slope, small trees near its upper edge, the
// track, four large trees, then the rider. The falling flakes come last and lie over all of it,
// the rider included.
void snowboarderTreesSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(140, 180, 220)}, {0.5, rgb255(220, 235, 245)}});
    Rng rng(341);
    mountains(cr, w, h, rng, h * 0.55, 35, rgb255(130, 145, 175), rgb(1, 1, 1), 4);
    cairo_move_to(cr, -5, h * 0.5);
    cairo_curve_to(cr, w * 0.4, h * 0.42, w * 0.7, h * 0.6, w + 5, h * 0.55);
    cairo_line_to(cr, w + 5, h + 5);
    cairo_line_to(cr, -5, h + 5);
    cairo_close_path(cr);
    fillLinear(cr, 0, h * 0.45, 0, h, {{0, rgb(1, 1, 1)}, {1, rgb255(200, 215, 235)}});
    const Color snow = rgb(1, 1, 1, 0.85);
    for (int i = 0; i < 16; ++i) {
        double x = rng.range(0, w), y = h * rng.range(0.5, 0.62);
        pineTree(cr, x, y, rng.range(18, 28), rgb255(20, 60, 45), rgb255(40, 95, 65), snow);
    }
    // The rider's track carves down through the trees.
    cairo_move_to(cr, w * 0.2, h * 0.55);
    cairo_curve_to(cr, w * 0.4, h * 0.7, w * 0.25, h * 0.85, w * 0.45, h * 0.95);
    cairo_set_line_width(cr, 2);
    setColor(cr, rgb255(170, 190, 220, 0.8));
    cairo_stroke(cr);
    // Two of the large trees have their feet below the canvas edge and are cut off, which places
    // them close to the viewer.
    for (Pt p : {Pt{w * 0.08, h * 1.02}, Pt{w * 0.88, h * 1.04}, Pt{w * 0.98, h * 0.9}})
        pineTree(cr, p.x, p.y, rng.range(60, 80), rgb255(15, 55, 40), rgb255(40, 95, 65), snow);
    pineTree(cr, w * 0.75, h * 0.98, 55, rgb255(15, 55, 40), rgb255(40, 95, 65), snow);
    snowSpray(cr, rng, w * 0.46, h * 0.78, 30, 50);
    snowboarderSilhouette(cr, w * 0.53, h * 0.84, 50, 0.2, RiderPose::Carve, rgb255(15, 20, 35), rgb255(240, 70, 40));
    for (int i = 0; i < 50; ++i) {
        circle(cr, rng.range(0, w), rng.range(0, h), rng.range(0.5, 1.3));
        fillColor(cr, rgb(1, 1, 1, 0.8));
    }
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h, 0.25);
}

// A hiker in silhouette with pack and pole, walking to the right.
static void hikerSilhouette(cairo_t* cr, double x, double footY, double s, Color c) {
    // The origin is the ground under the hiker and y is negative upwards, so the head at -88 with
    // radius 7 ends at -95. Body and legs are gathered as shapes and filled together; arm and pole
    // are thin and are stroked afterwards in the same colour.
    Frame frame(cr, x, footY, s);
    circle(cr, 4, -88, 7);                                   // head
    roundedRect(cr, {-6, -80, 14, 36}, 5);                   // torso
    roundedRect(cr, {-18, -80, 14, 30}, 5);                  // backpack
    cairo_move_to(cr, -4, -48);                              // back leg
    cairo_line_to(cr, -16, -2);
    cairo_line_to(cr, -9, 0);
    cairo_line_to(cr, 4, -44);
    cairo_close_path(cr);
    cairo_move_to(cr, 2, -48);                               // front leg
    cairo_line_to(cr, 16, -24);
    cairo_line_to(cr, 14, 0);
    cairo_line_to(cr, 21, 0);
    cairo_line_to(cr, 23, -26);
    cairo_line_to(cr, 8, -50);
    cairo_close_path(cr);
    fillColor(cr, c);
    cairo_move_to(cr, 6, -72);                               // arm and pole
    cairo_line_to(cr, 18, -56);
    cairo_move_to(cr, 18, -62);
    cairo_line_to(cr, 26, 0);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, c);
    cairo_stroke(cr);
}

// Two ranges are drawn with one generator: the farther one taller with few peaks, the nearer one
// lower, darker and with more peaks, so the second does not hide the first.
void snowHikerSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(60, 110, 190)}, {0.6, rgb255(200, 215, 240)}, {1, rgb255(255, 220, 200)}});
    Rng rng(351);
    mountains(cr, w, h, rng, h * 0.7, 70, rgb255(100, 110, 150), rgb(1, 1, 1), 4);
    mountains(cr, w, h, rng, h * 0.82, 40, rgb255(80, 90, 130), rgb255(240, 245, 255), 6);
    // The snowfield rises to a ridge on the right where the hiker walks.
    cairo_move_to(cr, -5, h * 0.95);
    cairo_curve_to(cr, w * 0.3, h * 0.92, w * 0.6, h * 0.75, w + 5, h * 0.62);
    cairo_line_to(cr, w + 5, h + 5);
    cairo_line_to(cr, -5, h + 5);
    cairo_close_path(cr);
    fillLinear(cr, 0, h * 0.6, 0, h, {{0, rgb(1, 1, 1)}, {1, rgb255(190, 205, 230)}});
    // Nine footprints climb along a parabola that steepens to the right, as the snowfield does.
    // They run from x = 0.12 w to about 0.64 w, leading towards the hiker at 0.75 w. Every second
    // print is shifted by two points, for left and right feet.
    for (int i = 0; i < 9; ++i) {
        double t = i / 9.0;
        double x = w * (0.12 + t * 0.58), y = h * (0.95 - t * t * 0.22) - 1.5;
        ellipse(cr, x + (i % 2) * 2, y + (i % 2) * 2, 1.6, 0.8, -0.3);
    }
    fillColor(cr, rgb255(140, 160, 200, 0.8));
    hikerSilhouette(cr, w * 0.75, h * 0.74, 38, rgb255(40, 35, 60));
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h, 0.25);
}

// A beach umbrella stuck in the sand at (x, baseY): striped canopy, pole
// and its shadow.
static void beachUmbrella(cairo_t* cr, double x, double baseY, double size, double tilt) {
    cairo_save(cr);
    // The shadow is drawn before the frame is tilted, so it stays flat on the sand whatever the
    // lean of the pole.
    ellipse(cr, x + size * 0.15, baseY + size * 0.04, size * 0.42, size * 0.07);
    fillColor(cr, rgb255(150, 110, 60, 0.35));
    cairo_translate(cr, x, baseY);
    cairo_rotate(cr, tilt);
    // From here on, the umbrella is drawn in units of which 100 make up size, with the foot of the
    // pole at the origin.
    cairo_scale(cr, size / 100, size / 100);
    cairo_rectangle(cr, -1.5, -80, 3, 80);
    fillColor(cr, rgb255(240, 240, 235));
    // The canopy: a dome whose gores alternate red and white, each rib
    // bowing out from the top to a scalloped rim.
    auto dome = [cr] {
        cairo_move_to(cr, -50, -66);
        cairo_curve_to(cr, -48, -84, -20, -90, 0, -90);
        cairo_curve_to(cr, 20, -90, 48, -84, 50, -66);
        // The rim is traced back from right to left in six scallops. Their controls lie 4 units
        // below the rim line, so each sags by 3 units at its middle. The path is a function
        // because it is needed twice, once for the white fill and once as the clip.
        for (int i = 5; i >= 0; --i) {
            double x0 = -50 + (i + 1) * 100 / 6.0, x1 = -50 + i * 100 / 6.0;
            cairo_curve_to(cr, x0 - 4, -62, x1 + 4, -62, x1, -66);
        }
        cairo_close_path(cr);
    };
    dome();
    fillColor(cr, rgb255(250, 250, 245));
    cairo_save(cr);
    dome();
    cairo_clip(cr);
    // Only gores 0, 2 and 4 are painted; the white base shows as the others. Their lower corners
    // lie at the same sixths as the points between the scallops, so colours change exactly there.
    // They extend below the rim to -60 and are trimmed by the clip.
    for (int i = 0; i < 6; i += 2) {
        double x0 = -50 + i * 100 / 6.0, x1 = x0 + 100 / 6.0;
        cairo_move_to(cr, 0, -90);
        cairo_curve_to(cr, x0 * 0.8, -88, x0, -76, x0, -60);
        cairo_line_to(cr, x1, -60);
        cairo_curve_to(cr, x1, -76, x1 * 0.8, -88, 0, -90);
        cairo_close_path(cr);
        fillColor(cr, rgb255(230, 50, 50));
    }
    cairo_rectangle(cr, -50, -92, 100, 32);
    fillLinear(cr, -50, 0, 50, 0, {{0, rgb(0, 0, 0, 0.2)}, {0.4, rgb(1, 1, 1, 0.15)}, {1, rgb(0, 0, 0, 0.25)}});
    // This drops the clip but keeps the tilted frame, which the knob on top still needs.
    cairo_restore(cr);
    circle(cr, 0, -91, 2.5);
    fillColor(cr, rgb255(240, 240, 235));
    cairo_restore(cr);
}

// Layers run from the sky to the sand and the objects on it. The far island gets the same palm as
// the foreground, only 16 points tall instead of 110 and 80, and that difference in size gives the
// sense of distance.
void tropicalBeachSkin(cairo_t* cr, double w, double h) {
    const double horizon = h * 0.45;
    paintVertical(cr, horizon, {{0, rgb255(30, 140, 230)}, {1, rgb255(170, 225, 250)}});
    sun(cr, w * 0.15, h * 0.15, 9, rgb255(255, 255, 230), rgb255(255, 240, 180));
    cloud(cr, w * 0.5, h * 0.17, 60, rgb(1, 1, 1, 0.9), rgb255(210, 225, 240));
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    fillLinear(cr, 0, horizon, 0, h * 0.8, {{0, rgb255(0, 120, 190)}, {0.5, rgb255(0, 190, 200)}, {1, rgb255(110, 230, 210)}});
    waterGlints(cr, w, horizon + 1, h * 0.75, 361, 60, rgb(1, 1, 1, 0.45));
    // A far island on the horizon with a single palm.
    ellipse(cr, w * 0.42, horizon, 14, 3.5);
    fillColor(cr, rgb255(225, 205, 150));
    palmTree(cr, w * 0.42 + 2, horizon - 1, 16, -3, rgb255(120, 90, 60), rgb255(40, 130, 60), false);
    cairo_move_to(cr, -5, h);
    cairo_line_to(cr, -5, h * 0.8);
    cairo_curve_to(cr, w * 0.35, h * 0.72, w * 0.7, h * 0.78, w + 5, h * 0.7);
    cairo_line_to(cr, w + 5, h);
    cairo_close_path(cr);
    fillLinear(cr, 0, h * 0.7, 0, h, {{0, rgb255(255, 245, 215)}, {1, rgb255(235, 210, 160)}});
    // The line of foam follows the upper edge of the sand with the same curve. The two sets of
    // points have to be kept alike.
    cairo_move_to(cr, -5, h * 0.8);
    cairo_curve_to(cr, w * 0.35, h * 0.72, w * 0.7, h * 0.78, w + 5, h * 0.7);
    cairo_set_line_width(cr, 1.8);
    setColor(cr, rgb(1, 1, 1, 0.9));
    cairo_stroke(cr);
    palmTree(cr, w * 0.86, h * 0.9, 110, -28, rgb255(150, 100, 60), rgb255(40, 160, 60), false);
    palmTree(cr, w * 0.74, h * 0.86, 80, -12, rgb255(140, 95, 55), rgb255(50, 170, 70), false);
    beachUmbrella(cr, w * 0.22, h * 0.9, 44, -0.12);
    scallopShell(cr, w * 0.45, h * 0.92, 10, 0.3, rgb255(250, 200, 180));
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h, 0.25);
}

// Rays from a centre point in alternating colours.
static void sunburst(cairo_t* cr, double w, double h, double cx, double cy, int rays, Color a, Color b, double twist = 0) {
    paint(cr, a);
    // The diagonal of the canvas is longer than the way from a centre inside it to any corner, so
    // the wedges end outside the picture.
    double r = std::hypot(w, h);
    // The whole canvas already has colour a, and only every second sector is added in b: 28 rays
    // make 14 wedges of about 12.9 degrees. The count must be even, or two sectors of the same
    // colour meet at the end. A single fill lets b be translucent without building up at the
    // centre.
    for (int i = 0; i < rays; i += 2) {
        double a0 = twist + 2 * M_PI * i / rays, a1 = twist + 2 * M_PI * (i + 1) / rays;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
        cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
        cairo_close_path(cr);
    }
    fillColor(cr, b);
}

// The sizes of the face are fractions of its radius r, itself 0.4 of the height, so the face
// scales as a whole. A shadow offset down and to the right is drawn before the ball.
void smileySkin(cairo_t* cr, double w, double h) {
    sunburst(cr, w, h, w / 2, h / 2, 28, rgb255(255, 170, 20), rgb255(255, 200, 40));
    glow(cr, w / 2, h / 2, w * 0.4, rgb255(255, 240, 160, 0.6));
    double cx = w / 2, cy = h / 2, r = h * 0.4;
    circle(cr, cx + 2, cy + 4, r);
    fillColor(cr, rgb(0.4, 0.2, 0, 0.3));
    circle(cr, cx, cy, r);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.35, r * 1.35, {{0, rgb255(255, 250, 150)}, {0.55, rgb255(255, 215, 30)}, {1, rgb255(230, 140, 0)}});
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, cx + side * r * 0.33, cy - r * 0.22, r * 0.1, r * 0.2);
        fillColor(cr, rgb255(60, 35, 10));
        ellipse(cr, cx + side * r * 0.33 - r * 0.03, cy - r * 0.3, r * 0.035, r * 0.06);
        fillColor(cr, rgb(1, 1, 1, 0.8));
    }
    // With y growing downwards, the arc from 0.18 pi to 0.82 pi passes through the lowest point of
    // its circle, which bends the mouth into a smile.
    cairo_arc(cr, cx, cy + r * 0.02, r * 0.58, M_PI * 0.18, M_PI * 0.82);
    cairo_set_line_width(cr, r * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, rgb255(60, 35, 10));
    cairo_stroke(cr);
    // The pale ellipse fades out downwards and looks like light falling on a glossy ball from
    // above.
    ellipse(cr, cx - r * 0.05, cy - r * 0.62, r * 0.55, r * 0.28);
    fillLinear(cr, 0, cy - r * 0.9, 0, cy - r * 0.35, {{0, rgb(1, 1, 1, 0.7)}, {1, rgb(1, 1, 1, 0)}});
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.25);
}

// A bright glow and a ring of very faint discs keep the background quiet; the apple is then drawn
// twice from one outline, first as a shadow and then as the fruit, with stem, leaf and highlights
// on top.
void appleSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(200, 235, 170)}, {1, rgb255(90, 150, 60)}});
    glow(cr, w / 2, h * 0.45, w * 0.45, rgb(1, 1, 0.9, 0.5));
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        circle(cr, w / 2 + 120 * std::cos(a), h / 2 + 120 * std::sin(a) * 0.5, 40);
    }
    fillColor(cr, rgb(1, 1, 1, 0.05));
    double cx = w / 2, cy = h * 0.56, r = h * 0.36;
    // The offset moves the entire outline, so shadow and fruit have the same shape. It starts in
    // the dip at the top, goes round the right side to the two bumps at the bottom and returns up
    // the left with mirrored values; a change on one side has to be made on the other as well.
    auto apple = [&](double dx, double dy) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx + dx, cy + dy - r * 0.72);
        cairo_curve_to(cr, cx + dx + r * 0.5, cy + dy - r * 1.05, cx + dx + r * 1.15, cy + dy - r * 0.75, cx + dx + r * 1.05, cy + dy - r * 0.05);
        cairo_curve_to(cr, cx + dx + r * 1.0, cy + dy + r * 0.6, cx + dx + r * 0.55, cy + dy + r * 1.0, cx + dx + r * 0.25, cy + dy + r * 0.95);
        cairo_curve_to(cr, cx + dx + r * 0.1, cy + dy + r * 0.9, cx + dx - r * 0.1, cy + dy + r * 0.9, cx + dx - r * 0.25, cy + dy + r * 0.95);
        cairo_curve_to(cr, cx + dx - r * 0.55, cy + dy + r * 1.0, cx + dx - r * 1.0, cy + dy + r * 0.6, cx + dx - r * 1.05, cy + dy - r * 0.05);
        cairo_curve_to(cr, cx + dx - r * 1.15, cy + dy - r * 0.75, cx + dx - r * 0.5, cy + dy - r * 1.05, cx + dx, cy + dy - r * 0.72);
        cairo_close_path(cr);
    };
    apple(3, 6);
    fillColor(cr, rgb(0.1, 0.2, 0, 0.35));
    apple(0, 0);
    fillRadial(cr, cx - r * 0.4, cy - r * 0.4, r * 1.6, {{0, rgb255(255, 120, 110)}, {0.35, rgb255(220, 20, 30)}, {1, rgb255(110, 0, 10)}});
    // Stem, leaf and highlights.
    cairo_move_to(cr, cx, cy - r * 0.7);
    cairo_curve_to(cr, cx, cy - r * 0.95, cx + r * 0.08, cy - r * 1.1, cx + r * 0.15, cy - r * 1.2);
    cairo_set_line_width(cr, r * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, rgb255(100, 60, 25));
    cairo_stroke(cr);
    leaf(cr, cx + r * 0.08, cy - r * 0.95, r * 0.7, -0.5, rgb255(60, 170, 40));
    ellipse(cr, cx - r * 0.5, cy - r * 0.35, r * 0.2, r * 0.32, 0.5);
    fillLinear(cr, 0, cy - r * 0.7, 0, cy, {{0, rgb(1, 1, 1, 0.75)}, {1, rgb(1, 1, 1, 0)}});
    ellipse(cr, cx + r * 0.55, cy + r * 0.4, r * 0.1, r * 0.2, -0.5);
    fillColor(cr, rgb(1, 1, 1, 0.18));
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.25);
}

// Adds the circle, the full vertical bar and two arms, 45 degrees below level, that meet the rim.
// It only builds the path: the caller sets pen and colour and strokes it, which lets
// glowingPeaceSkin draw the same sign with several widths. One stroke for all the lines avoids
// darker spots where they cross.
static void peaceSign(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx, cy + r);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * std::cos(M_PI / 4), cy + r * std::sin(M_PI / 4));
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx - r * std::cos(M_PI / 4), cy + r * std::sin(M_PI / 4));
}

// A five-petalled flower.
static void flower(cairo_t* cr, double cx, double cy, double r, double angle, Color petals, Color centre) {
    for (int i = 0; i < 5; ++i) {
        // Petals are 72 degrees apart, each an ellipse turned so that its long axis points
        // outwards. Its centre lies at 0.55 r and its half-length is 0.5 r, so the flower reaches
        // 1.05 r; the inner ends meet under the centre disc.
        double a = angle + i * 2 * M_PI / 5;
        ellipse(cr, cx + r * 0.55 * std::cos(a), cy + r * 0.55 * std::sin(a), r * 0.5, r * 0.33, a);
    }
    fillColor(cr, petals);
    circle(cr, cx, cy, r * 0.28);
    fillColor(cr, centre);
}

void groovyPeaceSkin(cairo_t* cr, double w, double h) {
    const std::array<Color, 6> seventies{rgb255(240, 90, 40), rgb255(250, 170, 40), rgb255(250, 220, 90),
                                         rgb255(120, 180, 70), rgb255(60, 150, 170), rgb255(150, 70, 150)};
    paint(cr, seventies[5]);
    double cx = w * 0.5, cy = h * 0.5;
    // The rings are painted from the largest to the smallest, each leaving only a band of the
    // previous one visible. They grow by 13 points per step and wave by 4. The phase shifts by
    // only 0.8 between neighbours, which keeps them at least about 9.9 apart at equal angles, so
    // they do not cross.
    for (int i = 14; i >= 0; --i) {
        cairo_new_path(cr);
        double base = 14 + i * 13;
        for (int k = 0; k <= 120; ++k) {
            double a = 2 * M_PI * k / 120;
            double rr = base + 4 * std::sin(a * 6 + i * 0.8);
            cairo_line_to(cr, cx + rr * std::cos(a) * 1.3, cy + rr * std::sin(a));
        }
        cairo_close_path(cr);
        fillColor(cr, seventies[i % seventies.size()]);
    }
    Rng rng(371);
    for (int i = 0; i < 12; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h);
        // Flowers too close to the middle are skipped so that the sign stays clear. Fewer than
        // twelve may therefore appear, and a skipped one takes no size or angle from the
        // generator.
        if (std::abs(x - cx) < 50 && std::abs(y - cy) < 50) continue;
        flower(cr, x, y, rng.range(7, 13), rng.range(0, 1), rgb(1, 1, 1, 0.92), rgb255(250, 190, 30));
    }
    double r = h * 0.32;
    peaceSign(cr, cx, cy, r);
    cairo_set_line_width(cr, r * 0.22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    setColor(cr, rgb(0.2, 0.05, 0.1, 0.35));
    cairo_save(cr);
    cairo_translate(cr, 2, 3);
    peaceSign(cr, cx, cy, r);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The width and cap were set before the save and are still valid after the restore; only the
    // colour changes from the shadow to white.
    peaceSign(cr, cx, cy, r);
    setColor(cr, white);
    cairo_stroke(cr);
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.25);
}

// The neon look comes from light added in layers on a dark ground: a wide glow, faint rays, then
// the sign itself, with a few sparkles at the end.
void glowingPeaceSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(20, 10, 50)}, {1, rgb255(5, 5, 20)}});
    double cx = w / 2, cy = h / 2, r = h * 0.33;
    glow(cr, cx, cy, r * 2.2, rgb255(120, 60, 255, 0.45));
    // Light rays behind the sign.
    for (int i = 0; i < 24; ++i) {
        // Twenty-four rays stand 15 degrees apart, each 0.08 radians wide and 300 points long.
        // They are filled together with a gradient that reaches zero opacity at 0.6 of the width,
        // so they fade out instead of ending abruptly.
        double a = i * M_PI / 12;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 300 * std::cos(a - 0.04), cy + 300 * std::sin(a - 0.04));
        cairo_line_to(cr, cx + 300 * std::cos(a + 0.04), cy + 300 * std::sin(a + 0.04));
        cairo_close_path(cr);
    }
    fillRadial(cr, cx, cy, w * 0.6, {{0, rgb255(200, 150, 255, 0.25)}, {1, rgb255(200, 150, 255, 0)}});
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const std::array<std::pair<double, Color>, 5> layers{{{r * 0.75, rgb255(255, 60, 200, 0.08)},
                                                          {r * 0.5, rgb255(255, 80, 220, 0.15)},
                                                          {r * 0.3, rgb255(255, 120, 240, 0.35)},
                                                          {r * 0.16, rgb255(255, 180, 250, 0.8)},
                                                          {r * 0.06, rgb255(255, 250, 255, 1)}}};
    // The sign is stroked five times, from a pen of 0.75 r at 8% opacity to one of 0.06 r that is
    // opaque and nearly white. The order must stay from wide to narrow, or the haze would cover
    // the bright tube. The path is rebuilt each time because a stroke uses it up.
    for (const auto& [width, color] : layers) {
        peaceSign(cr, cx, cy, r);
        cairo_set_line_width(cr, width);
        setColor(cr, color);
        cairo_stroke(cr);
    }
    Rng rng(381);
    for (int i = 0; i < 16; ++i) sparkle(cr, rng.range(0, w), rng.range(0, h), rng.range(1.5, 4), rgb255(230, 200, 255, 0.8));
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.2);
}

// A cherry-blossom twig: a dark branch with clusters of pink flowers.
static void blossomBranch(cairo_t* cr, Rng& rng, Pt from, Pt to, double thickness) {
    double mx = (from.x + to.x) / 2 + rng.range(-15, 15), my = (from.y + to.y) / 2 + rng.range(-10, 10);
    cairo_move_to(cr, from.x, from.y);
    cairo_curve_to(cr, mx, my, mx, my, to.x, to.y);
    cairo_set_line_width(cr, thickness);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, rgb255(80, 40, 60));
    cairo_stroke(cr);
    for (int i = 0; i < 9; ++i) {
        double t = rng.range(0.25, 1);
        // Flowers are placed on a quadratic curve through the same ends and control point. It runs
        // near the drawn twig but bends less: at t = 0.5 the control point weighs 0.5 here and
        // 0.75 there. Together with the jitter of 5 points this scatters the blossoms around the
        // wood. Starting at t = 0.25 leaves the thick end bare.
        double x = (1 - t) * (1 - t) * from.x + 2 * (1 - t) * t * mx + t * t * to.x;
        double y = (1 - t) * (1 - t) * from.y + 2 * (1 - t) * t * my + t * t * to.y;
        flower(cr, x + rng.range(-5, 5), y + rng.range(-5, 5), rng.range(5, 8), rng.range(0, 1),
               rng.next() < 0.5 ? rgb255(255, 190, 215) : rgb255(255, 160, 200), rgb255(230, 80, 130));
    }
}

// Lines, sun, hill, branches, petals and sparkles are drawn in that order. The generator is handed
// on to the three branches, so changing the number of speed lines changes the twigs and blossoms
// as well.
void animeSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(120, 140, 240)}, {0.5, rgb255(220, 170, 230)}, {1, rgb255(255, 200, 210)}});
    // Manga speed lines radiating from a bright sun.
    double cx = w * 0.62, cy = h * 0.55;
    Rng rng(391);
    for (int i = 0; i < 60; ++i) {
        // The lines are thin wedges whose points lie 40 points from the centre, clear of the disc
        // of radius 22. They widen outwards by twice the spread, so no two look quite alike.
        double a = rng.range(0, 2 * M_PI), spread = rng.range(0.005, 0.02);
        cairo_move_to(cr, cx + 40 * std::cos(a), cy + 40 * std::sin(a));
        cairo_line_to(cr, cx + 300 * std::cos(a - spread), cy + 300 * std::sin(a - spread));
        cairo_line_to(cr, cx + 300 * std::cos(a + spread), cy + 300 * std::sin(a + spread));
        cairo_close_path(cr);
    }
    fillColor(cr, rgb(1, 1, 1, 0.3));
    glow(cr, cx, cy, 70, rgb255(255, 250, 230, 0.8));
    circle(cr, cx, cy, 22);
    fillRadial(cr, cx, cy, 22, {{0, white}, {1, rgb255(255, 230, 240)}});
    // Hills in flat anime colours.
    cairo_move_to(cr, -5, h);
    cairo_line_to(cr, -5, h * 0.82);
    cairo_curve_to(cr, w * 0.3, h * 0.7, w * 0.6, h * 0.9, w + 5, h * 0.78);
    cairo_line_to(cr, w + 5, h);
    cairo_close_path(cr);
    fillColor(cr, rgb255(120, 90, 170));
    blossomBranch(cr, rng, {-5, h * 0.1}, {w * 0.32, h * 0.32}, 4);
    blossomBranch(cr, rng, {w * 0.1, h * 0.18}, {w * 0.22, h * 0.6}, 2.5);
    blossomBranch(cr, rng, {w + 5, h * 0.05}, {w * 0.8, h * 0.2}, 3);
    for (int i = 0; i < 30; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h);
        ellipse(cr, x, y, rng.range(1.8, 3), 1.3, rng.range(0, M_PI));
        fillColor(cr, rgb255(255, 180, 210, 0.9));
    }
    for (int i = 0; i < 10; ++i) sparkle(cr, rng.range(0, w), rng.range(0, h * 0.8), rng.range(2, 5), rgb(1, 1, 1, 0.9));
    vignette(cr, w, h, 0.3);
    glassGloss(cr, w, h, 0.25);
}

// One lock of hair: a tapering ribbon along a Bezier centre line, with the
// glossy ring highlight crossing it at about a third of its length.
static void hairLock(cairo_t* cr, Pt p0, Pt p1, Pt p2, Pt p3, double width, Color dark, Color light) {
    // Evaluates the cubic Bezier at t, with 0 at the root of the lock and 1 at its tip.
    auto at = [&](double t) {
        double u = 1 - t;
        return Pt{u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                  u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
    };
    // With pointed set, the ribbon swells from nothing and back (a highlight).
    auto ribbon = [&](double t0, double t1, double scale, bool pointed = false) {
        const int n = 24;
        std::vector<Pt> left, right;
        for (int i = 0; i <= n; ++i) {
            double t = t0 + (t1 - t0) * i / n;
            // The direction of the curve is estimated from two points 0.01 to either side. At the
            // ends they are held within 0 and 1, so there the estimate is one-sided. The lower
            // limit on len prevents a division by zero if both points coincide.
            Pt a = at(std::max(0.0, t - 0.01)), b = at(std::min(1.0, t + 0.01)), c = at(t);
            double dx = b.x - a.x, dy = b.y - a.y, len = std::max(1e-6, std::hypot(dx, dy));
            // The width depends on the place along the whole lock, not on the part being drawn, so
            // a highlight narrows together with the hair under it. A lock 30 wide has a half-width
            // of 15 at the root, about 8 in the middle and 0 at the tip.
            double half = width * scale * 0.5 * std::pow(1 - t, 0.9);
            if (pointed) half *= std::sin(M_PI * i / n);
            left.push_back({c.x - dy / len * half, c.y + dx / len * half});
            right.push_back({c.x + dy / len * half, c.y - dx / len * half});
        }
        cairo_new_sub_path(cr);
        for (const Pt& p : left) cairo_line_to(cr, p.x, p.y);
        // One side is followed from root to tip and the other back again, which turns the two rows
        // of points into a closed outline.
        for (auto it = right.rbegin(); it != right.rend(); ++it) cairo_line_to(cr, it->x, it->y);
        cairo_close_path(cr);
    };
    ribbon(0, 1, 1);
    Pt a = at(0), b = at(0.5);
    fillLinear(cr, a.x - width, a.y, a.x + width, b.y, {{0, dark}, {0.55, light}, {1, dark}});
    // The same ribbon is built a second time for the dark contour, since the fill has used up the
    // first path. The contour separates locks that overlap.
    ribbon(0, 1, 1);
    cairo_set_line_width(cr, 0.6);
    setColor(cr, rgb(0.05, 0, 0.15, 0.5));
    cairo_stroke(cr);
    ribbon(0.2, 0.36, 0.6, true);
    fillColor(cr, rgb(1, 1, 1, 0.65));
    ribbon(0.4, 0.46, 0.3, true);
    fillColor(cr, rgb(1, 1, 1, 0.4));
}

void animeHairSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(60, 40, 140)}, {1, rgb255(250, 190, 220)}});
    Rng rng(401);
    const Color deep = rgb255(40, 30, 120), mid = rgb255(80, 100, 230), light = rgb255(150, 210, 255);
    // Thirty locks start between -40 and w + 20. They all sway to the right by 25 to 60 points, so
    // starting beyond the left edge keeps that side covered down to the bottom. The roots lie 12
    // points above the canvas and stay hidden, and each lock overlaps the ones before it.
    for (int i = 0; i < 30; ++i) {
        double x0 = -40 + i * (w + 60) / 29 + rng.range(-6, 6);
        double width = rng.range(22, 34), len = rng.range(h * 0.9, h * 1.3), sway = rng.range(25, 60);
        Pt p0{x0, -12}, p3{x0 + sway, -12 + len};
        Pt p1{x0 + rng.range(-10, 10), h * 0.35}, p2{p3.x - rng.range(10, 25), p3.y - len * 0.3};
        // One random value controls both colours in opposite directions: as it rises, the edges
        // get darker and the middle lighter. Locks thus differ in contrast as well as in tone.
        double shade = rng.next();
        hairLock(cr, p0, p1, p2, p3, width, mix(deep, rgb255(20, 10, 60), shade * 0.5), mix(mid, light, shade * 0.7));
    }
    for (int i = 0; i < 12; ++i) sparkle(cr, rng.range(0, w), rng.range(0, h), rng.range(2, 5), rgb(1, 1, 1, 0.9));
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h, 0.28);
}

// One big anime eye centred on (cx, cy); mirror = -1 for the other side.
static void animeEye(cairo_t* cr, double cx, double cy, double s, double mirror) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The eye is drawn in units of s with x flipped for the other side, highlights included. Pen
    // widths are in these units too: 0.06 at s = 40 is 2.4 points.
    cairo_scale(cr, mirror * s, s);
    // White of the eye.
    cairo_move_to(cr, -1, -0.1);
    cairo_curve_to(cr, -0.7, -0.9, 0.7, -0.95, 1.05, -0.35);
    cairo_curve_to(cr, 1.0, 0.5, 0.5, 0.85, 0, 0.85);
    cairo_curve_to(cr, -0.6, 0.85, -0.95, 0.4, -1, -0.1);
    cairo_close_path(cr);
    fillLinear(cr, 0, -0.9, 0, 0.9, {{0, rgb255(220, 215, 235)}, {0.3, white}});
    // Iris: violet at the top brightening to aqua, with a dark pupil.
    cairo_save(cr);
    // The same outline as the white, used now as a clip so that the upper part of the iris
    // disappears under the lid. Both copies must stay identical, or the iris spills over the edge.
    cairo_move_to(cr, -1, -0.1);
    cairo_curve_to(cr, -0.7, -0.9, 0.7, -0.95, 1.05, -0.35);
    cairo_curve_to(cr, 1.0, 0.5, 0.5, 0.85, 0, 0.85);
    cairo_curve_to(cr, -0.6, 0.85, -0.95, 0.4, -1, -0.1);
    cairo_clip(cr);
    ellipse(cr, 0.05, 0.05, 0.58, 0.78);
    fillLinear(cr, 0, -0.75, 0, 0.8, {{0, rgb255(50, 20, 90)}, {0.45, rgb255(120, 60, 200)}, {1, rgb255(90, 230, 230)}});
    ellipse(cr, 0.05, 0.0, 0.26, 0.4);
    fillColor(cr, rgb255(25, 10, 45));
    ellipse(cr, 0.05, 0.05, 0.58, 0.78);
    cairo_set_line_width(cr, 0.06);
    setColor(cr, rgb255(30, 10, 60));
    cairo_stroke(cr);
    for (int i = 0; i < 10; ++i) {
        // The rays cover only the angles from 0.15 pi to 0.78 pi, the lower half of the iris,
        // where its colour is lightest.
        double a = M_PI * 0.15 + i * M_PI * 0.07;
        cairo_move_to(cr, 0.05 + 0.3 * std::cos(a), 0.05 + 0.45 * std::sin(a));
        cairo_line_to(cr, 0.05 + 0.52 * std::cos(a), 0.05 + 0.7 * std::sin(a));
    }
    cairo_set_line_width(cr, 0.03);
    setColor(cr, rgb(1, 1, 1, 0.35));
    cairo_stroke(cr);
    // The clip ends before the lashes, which extend beyond the white of the eye.
    cairo_restore(cr);
    ellipse(cr, -0.2, -0.3, 0.2, 0.15, -0.4);
    fillColor(cr, white);
    circle(cr, 0.3, 0.35, 0.08);
    fillColor(cr, rgb(1, 1, 1, 0.9));
    // Heavy upper lash line with a flick at the outer corner, light lower lash.
    cairo_move_to(cr, -1.1, 0.0);
    cairo_curve_to(cr, -0.8, -1.0, 0.7, -1.08, 1.25, -0.5);
    cairo_line_to(cr, 1.45, -0.62);
    cairo_line_to(cr, 1.2, -0.3);
    cairo_curve_to(cr, 0.7, -0.86, -0.7, -0.86, -1.0, 0.05);
    cairo_close_path(cr);
    fillColor(cr, rgb255(30, 15, 40));
    cairo_move_to(cr, -0.5, 0.85);
    cairo_curve_to(cr, -0.1, 0.95, 0.4, 0.95, 0.75, 0.7);
    cairo_set_line_width(cr, 0.05);
    setColor(cr, rgb255(90, 50, 80));
    cairo_stroke(cr);
    // Eyebrow.
    cairo_move_to(cr, -0.8, -1.35);
    cairo_curve_to(cr, -0.3, -1.55, 0.5, -1.55, 1.0, -1.3);
    cairo_set_line_width(cr, 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, rgb255(90, 50, 70));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Blush and eyes are placed symmetrically on a skin-coloured ground, and the fringe is drawn
// afterwards so that hair can fall over the upper part of the face.
void animeEyesSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(255, 232, 220)}, {1, rgb255(245, 200, 190)}});
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, w / 2 + side * w * 0.3, h * 0.8, 24, 8);
        fillRadial(cr, w / 2 + side * w * 0.3, h * 0.8, 26, {{0, rgb255(255, 140, 160, 0.5)}, {1, rgb255(255, 140, 160, 0)}});
        for (int k = 0; k < 3; ++k) {
            double x = w / 2 + side * w * 0.3 - 8 + k * 7, y = h * 0.8;
            cairo_move_to(cr, x, y - 3);
            cairo_line_to(cr, x - 3, y + 3);
        }
        cairo_set_line_width(cr, 1);
        setColor(cr, rgb255(240, 110, 130, 0.7));
        cairo_stroke(cr);
    }
    // The eyes are mirror images: the lash flick points outwards on each side.
    animeEye(cr, w * 0.28, h * 0.46, 40, -1);
    animeEye(cr, w * 0.72, h * 0.46, 40, 1);
    // Fringe of hair across the top.
    Rng rng(411);
    cairo_move_to(cr, -5, -5);
    for (int i = 0; i <= 12; ++i) {
        // Odd steps make long points hanging to between 0.12 and 0.22 of the height, even ones
        // short points of at most 0.06. After each point the line returns close to the top edge,
        // which gives the jagged fringe. The gradient below spans 0.22 of the height, the longest
        // possible lock.
        double x = i * w / 12, tip = i % 2 ? h * rng.range(0.12, 0.22) : h * rng.range(0.02, 0.06);
        cairo_line_to(cr, x - w / 24, tip);
        cairo_line_to(cr, x, i % 2 ? 0 : tip * 0.3);
    }
    cairo_line_to(cr, w + 5, -5);
    cairo_close_path(cr);
    fillLinear(cr, 0, 0, 0, h * 0.22, {{0, rgb255(40, 30, 90)}, {1, rgb255(90, 80, 200)}});
    vignette(cr, w, h, 0.3);
    glassGloss(cr, w, h, 0.25);
}

// A large pad with four toes in an arc above it. The toes are centred on the pad at -0.57, -0.19,
// 0.19 and 0.57 of s, with the two inner ones raised by 0.15 s. They share one fill, so the
// translucent colour stays even.
static void pawPrint(cairo_t* cr, double cx, double cy, double s, double angle, Color c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    ellipse(cr, 0, s * 0.35, s * 0.5, s * 0.4);
    for (int i = 0; i < 4; ++i) ellipse(cr, (i - 1.5) * s * 0.38, -s * 0.25 - (i == 1 || i == 2 ? s * 0.15 : 0), s * 0.16, s * 0.21);
    fillColor(cr, c);
    cairo_restore(cr);
}

// Kittens in silhouette, drawn as the other figures are: big heads, round
// ears, a curling tail. Each stands on (x, baseY), s points tall; mirror -1
// turns it to face left.
static void kittenEars(cairo_t* cr, Pt head, double r) {
    for (int side : {-1, 1}) {
        // The ears are measured from the head's centre in multiples of its radius, so they fit
        // heads of different sizes. They are filled with the colour currently set, which the
        // calling figure has to choose first.
        double ex = head.x + side * r * 0.62;
        cairo_move_to(cr, ex - side * r * 0.5, head.y - r * 0.45);
        cairo_line_to(cr, ex + side * r * 0.28, head.y - r * 1.45);
        cairo_line_to(cr, ex + side * r * 0.52, head.y - r * 0.2);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

static void sittingKitten(cairo_t* cr, double x, double baseY, double s, double mirror, Color c) {
    // The figure fills its frame of 100 units: the head's centre at -72 and an ear height of 1.45
    // times the radius 19 put the ear tips at about -99.5. Body, head, ears, tail and paws overlap
    // and use one colour, so they merge into a single silhouette.
    Frame frame(cr, x, baseY, s, 0, mirror);
    setColor(cr, c);
    smoothClosed(cr, {{0, -62}, {14, -50}, {22, -22}, {20, -4}, {0, 0}, {-22, -3}, {-24, -22}, {-14, -48}});
    cairo_fill(cr);
    const Pt head{6, -72};
    circle(cr, head.x, head.y, 19);
    cairo_fill(cr);
    kittenEars(cr, head, 19);
    // Tail curled round the front paws.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7);
    // The tail leaves the back of the body near the ground and curls upwards behind it, ending at
    // (-38, -34).
    cairo_move_to(cr, -18, -6);
    cairo_curve_to(cr, -40, -2, -46, -20, -38, -34);
    cairo_stroke(cr);
    for (double px : {4.0, 15.0}) {
        ellipse(cr, px, -2.5, 6.5, 3.5);
        cairo_fill(cr);
    }
}

// A kitten crouched to pounce, front paw raised, tail up.
static void pouncingKitten(cairo_t* cr, double x, double baseY, double s, double mirror, Color c) {
    Frame frame(cr, x, baseY, s, 0, mirror);
    setColor(cr, c);
    ellipse(cr, -6, -22, 32, 15, -0.12);
    cairo_fill(cr);
    const Pt head{30, -34};
    circle(cr, head.x, head.y, 17);
    cairo_fill(cr);
    kittenEars(cr, head, 17);
    // Hind leg, front leg on the ground, and the raised paw batting.
    limbs(cr, 8, {{{-28, -14}, {-30, -2}}, {{12, -16}, {14, -2}}, {{20, -20}, {36, -14}, {46, -22}}});
    cairo_set_line_width(cr, 6.5);
    cairo_move_to(cr, -34, -28);
    cairo_curve_to(cr, -52, -40, -44, -62, -56, -70);
    cairo_stroke(cr);
}

// A ball of wool with its wound strands and a loose end.
static void yarnBall(cairo_t* cr, double cx, double cy, double r, Color c) {
    circle(cr, cx, cy, r);
    fillRadial(cr, cx - r * 0.35, cy - r * 0.35, r * 1.5, {{0, mix(c, white, 0.35)}, {0.6, c}, {1, mix(c, black, 0.4)}});
    // The strands are wide ellipses whose centres and tilt change step by step. They reach beyond
    // the ball and are cut off at its edge by the clip, which makes them look wound around it.
    cairo_save(cr);
    circle(cr, cx, cy, r);
    cairo_clip(cr);
    cairo_set_line_width(cr, std::max(0.6, r * 0.09));
    setColor(cr, mix(c, black, 0.35));
    for (int i = 0; i < 5; ++i) {
        double a = -0.9 + i * 0.45;
        ellipse(cr, cx + std::cos(a) * r * 0.3, cy + std::sin(a) * r * 0.3, r * 1.05, r * 0.42, a + 1.2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The loose end starts on the ball's lower right and lies outside it, so it has to be drawn
    // after the clip is lifted.
    cairo_move_to(cr, cx + r * 0.7, cy + r * 0.7);
    cairo_curve_to(cr, cx + r * 1.6, cy + r * 1.2, cx + r * 2.2, cy + r * 0.4, cx + r * 3, cy + r * 0.9);
    cairo_set_line_width(cr, std::max(0.6, r * 0.1));
    setColor(cr, c);
    cairo_stroke(cr);
}

// Paw prints and hearts form the background, the cushion lies over the prints, and the kittens and
// wool come last. The kittens differ in size, direction and slightly in tone, so the same sitting
// figure can be used twice.
void kittensSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(235, 215, 250)}, {1, rgb255(190, 160, 230)}});
    Rng rng(421);
    for (int i = 0; i < 16; ++i)
        pawPrint(cr, rng.range(0, w), rng.range(0, h), rng.range(6, 10), rng.range(-0.6, 0.6), rgb255(160, 120, 210, 0.35));
    // A cushion for the kittens to sit on.
    ellipse(cr, w / 2, h * 0.95, w * 0.55, h * 0.22);
    fillLinear(cr, 0, h * 0.75, 0, h, {{0, rgb255(255, 170, 200)}, {1, rgb255(210, 90, 140)}});
    for (int i = 0; i < 6; ++i) {
        heartPath(cr, rng.range(0, w), rng.range(0, h * 0.4), rng.range(3, 5), rng.range(-0.4, 0.4));
        fillColor(cr, rgb255(255, 110, 160, 0.8));
    }
    const Color fur = rgb255(84, 44, 112);
    sittingKitten(cr, w * 0.3, h * 0.84, 86, 1, fur);
    sittingKitten(cr, w * 0.5, h * 0.86, 62, -1, mix(fur, rgb255(190, 160, 230), 0.15));
    pouncingKitten(cr, w * 0.7, h * 0.88, 58, 1, fur);
    yarnBall(cr, w * 0.86, h * 0.8, 9, rgb255(235, 70, 120));
    yarnBall(cr, w * 0.09, h * 0.86, 11, rgb255(90, 150, 230));
    vignette(cr, w, h, 0.3);
    glassGloss(cr, w, h, 0.25);
}

// Puppies in silhouette: a sitting one with a floppy ear and a running one
// with its ear flying, each on (x, baseY), s points tall; mirror -1 faces left.
static void puppyHead(cairo_t* cr, Pt head, double r, double earSwing) {
    circle(cr, head.x, head.y, r);
    roundedRect(cr, {head.x + r * 0.3, head.y - r * 0.15, r * 1.15, r * 0.85}, r * 0.4);  // muzzle
    cairo_fill(cr);
    circle(cr, head.x + r * 1.38, head.y - r * 0.02, r * 0.24);  // nose
    cairo_fill(cr);
    // A long soft ear, a shade darker, hanging from the back of the head.
    cairo_save(cr);
    // The head uses whatever colour the caller has set, so the ear asks the context for it. The
    // pattern returned by cairo is only borrowed; the extra reference keeps it valid while other
    // sources are set, and the destroy call at the end gives that reference back.
    cairo_pattern_t* coat = cairo_get_source(cr);
    cairo_pattern_reference(coat);
    cairo_translate(cr, head.x - r * 0.45, head.y - r * 0.5);
    // The origin is now the point where the ear is attached, and the ear hangs below it. The swing
    // turns it around that point: 0.15 leaves it almost hanging, while 1.0 moves its middle back
    // and up, as in a fast run.
    cairo_rotate(cr, earSwing);
    ellipse(cr, -r * 0.05, r * 0.8, r * 0.42, r * 0.9, 0.15);
    cairo_set_source(cr, coat);
    // The ear is filled with the coat colour and then, on the same path, with 30% black. This
    // gives a darker shade of any coat without knowing its colour.
    cairo_fill_preserve(cr);
    setColor(cr, rgb(0, 0, 0, 0.3));
    cairo_fill(cr);
    cairo_pattern_destroy(coat);
    cairo_restore(cr);
}

namespace {
// A puppy's pose: body outline, legs (polylines), the tail's curve and where
// the head sits, in the 100-unit frame of the figure.
struct PuppyPose {
    // A closed outline given as points, through which smoothClosed draws the body.
    std::vector<Pt> body;
    // One list of points per leg, running from inside the body to the paw; the stroke's inner end
    // disappears in the body, which has the same colour.
    std::vector<std::vector<Pt>> legs;
    std::array<Pt, 4> tail;  // start, two control points, tip
    Pt head;
    // The swing is an angle in radians for the ear in puppyHead; larger values throw it further
    // back.
    double headRadius, earSwing;
};
}  // namespace

// The ground is y = 0 and heights are negative. Both poses face right; the mirror argument of
// puppy turns them. Front legs and hind paw end at -3, so the width of their stroke brings them
// down to about the ground.
const PuppyPose kSittingPuppy{
    {{8, -64}, {20, -48}, {22, -24}, {14, -2}, {-8, 0}, {-28, -6}, {-30, -22}, {-16, -44}},
    {{{10, -36}, {12, -3}}, {{19, -36}, {21, -3}}, {{-20, -3}, {-4, -3}}},  // front legs, hind paw
    {{{-28, -14}, {-40, -18}, {-42, -34}, {-36, -44}}},
    {12, -72}, 15, 0.15};

// The paws end between -4 and -16, above the ground line, so the dog is in mid-leap with its legs
// stretched out both ways.
const PuppyPose kRunningPuppy{
    {{30, -36}, {22, -46}, {0, -47}, {-22, -44}, {-30, -32}, {-20, -22}, {0, -21}, {22, -24}},
    {{{20, -30}, {36, -18}, {46, -16}}, {{14, -28}, {26, -10}, {34, -4}},     // front legs reaching forward
     {{-20, -30}, {-36, -18}, {-50, -14}}, {{-14, -28}, {-24, -12}, {-36, -6}}},  // hind legs pushing off
    {{{-28, -40}, {-40, -50}, {-44, -58}, {-40, -66}}},
    {32, -50}, 14, 1.0};

// Draws either pose with the same steps, so a new pose needs only data and no drawing code. The
// coat colour is set once and carries through body, legs and tail to the head, which also derives
// its ear shade from it.
static void puppy(cairo_t* cr, double x, double baseY, double s, double mirror, Color c, const PuppyPose& pose) {
    Frame frame(cr, x, baseY, s, 0, mirror);
    setColor(cr, c);
    smoothClosed(cr, pose.body);
    cairo_fill(cr);
    limbs(cr, 8, pose.legs);
    const auto& t = pose.tail;
    cairo_move_to(cr, t[0].x, t[0].y);
    cairo_curve_to(cr, t[1].x, t[1].y, t[2].x, t[2].y, t[3].x, t[3].y);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    puppyHead(cr, pose.head, pose.headRadius, pose.earSwing);
}

// A dog's bone, centred on (cx, cy), turned by angle.
static void bone(cairo_t* cr, double cx, double cy, double length, double angle, Color c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // The knobs are set in by their own radius, so their outer edges end exactly at half the
    // length on each side. For a length of 24 a knob has a radius of 3.36 and the shaft is about 4
    // thick.
    const double half = length / 2, knob = length * 0.14;
    cairo_rectangle(cr, -half + knob, -knob * 0.6, length - 2 * knob, knob * 1.2);
    for (int side : {-1, 1})
        for (int end : {-1, 1}) circle(cr, end * (half - knob), side * knob * 0.75, knob);
    fillLinear(cr, 0, -knob * 1.8, 0, knob * 1.8, {{0, mix(c, white, 0.4)}, {1, mix(c, black, 0.25)}});
    cairo_restore(cr);
}

// A tennis ball: fuzzy yellow-green with its curving white seam.
static void tennisBall(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.35, r * 1.4,
               {{0, rgb255(240, 255, 140)}, {0.6, rgb255(200, 225, 40)}, {1, rgb255(120, 150, 20)}});
    cairo_save(cr);
    circle(cr, cx, cy, r);
    cairo_clip(cr);
    cairo_set_line_width(cr, r * 0.16);
    setColor(cr, rgb(1, 1, 1, 0.9));
    // Each seam is part of a circle centred outside the ball, coming within 0.3 r of its middle.
    // One radian to either side carries the line to about 1.09 r from the centre, so its ends are
    // cut by the clip and never stop short on the ball.
    cairo_arc(cr, cx - r * 1.25, cy, r * 0.95, -1.0, 1.0);
    cairo_stroke(cr);
    cairo_arc(cr, cx + r * 1.25, cy, r * 0.95, M_PI - 1.0, M_PI + 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Sky, hill, grass and flowers come before the shadows, so the dogs' shade falls on the meadow.
// The two puppies face each other, the right one being mirrored.
void puppyFriendsSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(120, 190, 250)}, {0.6, rgb255(200, 235, 255)}});
    cloud(cr, w * 0.2, h * 0.18, 60, rgb(1, 1, 1, 0.95), rgb255(210, 225, 240));
    cloud(cr, w * 0.8, h * 0.12, 50, rgb(1, 1, 1, 0.9), rgb255(210, 225, 240));
    cairo_move_to(cr, -5, h);
    cairo_line_to(cr, -5, h * 0.62);
    cairo_curve_to(cr, w * 0.3, h * 0.55, w * 0.7, h * 0.68, w + 5, h * 0.58);
    cairo_line_to(cr, w + 5, h);
    cairo_close_path(cr);
    fillLinear(cr, 0, h * 0.55, 0, h, {{0, rgb255(120, 200, 80)}, {1, rgb255(50, 130, 40)}});
    Rng rng(431);
    for (int i = 0; i < 140; ++i) {
        double x = rng.range(0, w), y = rng.range(h * 0.65, h);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.range(-1.5, 1.5), y - rng.range(3, 6));
    }
    cairo_set_line_width(cr, 0.8);
    setColor(cr, rgb255(170, 230, 120, 0.7));
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) flower(cr, rng.range(0, w), rng.range(h * 0.7, h), 3.5, rng.range(0, 1), white, rgb255(250, 200, 40));
    const Color coat = rgb255(74, 46, 28);
    // The sitting puppy's shadow lies at its feet. The running one stands at 0.86 of the height
    // while its shadow is at 0.9, and that gap lifts it off the ground.
    for (Pt shadow : {Pt{w * 0.26, h * 0.88}, Pt{w * 0.66, h * 0.9}}) {
        ellipse(cr, shadow.x, shadow.y, 26, 4);
        fillColor(cr, rgb(0, 0.15, 0, 0.3));
    }
    puppy(cr, w * 0.26, h * 0.88, 76, 1, coat, kSittingPuppy);
    puppy(cr, w * 0.66, h * 0.86, 66, -1, mix(coat, rgb255(150, 100, 60), 0.3), kRunningPuppy);
    bone(cr, w * 0.45, h * 0.9, 24, 0.3, rgb255(250, 244, 225));
    tennisBall(cr, w * 0.88, h * 0.84, 6.5);
    vignette(cr, w, h, 0.3);
    glassGloss(cr, w, h, 0.25);
}

// Licking flames rising from baseY: layers from deep red to yellow-white.
static void flames(cairo_t* cr, Rng& rng, double x0, double x1, double baseY, double height) {
    const std::array<std::array<Color, 2>, 4> layers{{{rgb255(150, 10, 0, 0.9), rgb255(230, 40, 0, 0.9)},
                                                     {rgb255(230, 60, 0, 0.9), rgb255(255, 120, 0, 0.9)},
                                                     {rgb255(255, 140, 0, 0.95), rgb255(255, 200, 40, 0.95)},
                                                     {rgb255(255, 220, 80, 0.95), rgb255(255, 255, 220, 1)}}};
    for (size_t l = 0; l < layers.size(); ++l) {
        // The layers shrink to 1, 0.78, 0.56 and 0.34 of the size while their colours get hotter,
        // so the brightest flames are lowest and in front. The order of the table is therefore
        // also the painting order.
        double scale = 1 - l * 0.22;
        for (double x = x0; x < x1;) {
            double width = rng.range(14, 28) * scale, tall = height * scale * rng.range(0.55, 1.0);
            double lean = rng.range(-10, 10);
            cairo_move_to(cr, x - width / 2, baseY);
            cairo_curve_to(cr, x - width / 2, baseY - tall * 0.4, x + lean - width * 0.3, baseY - tall * 0.6,
                           x + lean, baseY - tall);
            cairo_curve_to(cr, x + lean * 0.3 + width * 0.2, baseY - tall * 0.55, x + width / 2, baseY - tall * 0.4,
                           x + width / 2, baseY);
            cairo_close_path(cr);
            // The next tongue begins after 55% of the width, so neighbours overlap and leave no
            // gaps at the base. The width is at least 14 * 0.34, well above zero, so the loop
            // reaches x1. Narrower layers simply take more tongues.
            x += width * 0.55;
        }
        fillLinear(cr, 0, baseY - height, 0, baseY, {{0, layers[l][0]}, {1, layers[l][1]}});
    }
}

// An electric guitar, `length` points from the bottom of the body to the end
// of the headstock, the body's centre at (cx, cy) and the neck pointing along
// angle. The body shades from `body` at its edge to a bright core, as a
// sunburst finish does.
static void electricGuitar(cairo_t* cr, double cx, double cy, double length, double angle, Color body) {
    Frame frame(cr, cx, cy, length, angle);
    // Neck and headstock first: the body overlaps the neck's heel.
    cairo_rectangle(cr, 0, -2.7, 60, 5.4);
    fillLinear(cr, 0, -2.7, 0, 2.7, {{0, rgb255(150, 95, 50)}, {0.5, rgb255(110, 65, 35)}, {1, rgb255(70, 40, 20)}});
    cairo_set_line_width(cr, 0.5);
    setColor(cr, rgb255(220, 220, 210));
    for (double x = 10; x < 60; x += 4.2 + (60 - x) * 0.03) {
        cairo_move_to(cr, x, -2.7);
        cairo_line_to(cr, x, 2.7);
    }
    cairo_stroke(cr);
    cairo_move_to(cr, 59, -3);
    cairo_curve_to(cr, 63, -5.5, 70, -5.5, 72, -4);
    cairo_line_to(cr, 71, 3);
    cairo_curve_to(cr, 67, 4.5, 62, 4, 59, 3);
    cairo_close_path(cr);
    fillLinear(cr, 0, -5, 0, 4, {{0, rgb255(60, 60, 70)}, {1, rgb255(20, 20, 26)}});
    for (int i = 0; i < 3; ++i) {
        circle(cr, 62.5 + i * 3.6, -5.6, 1.2);
        circle(cr, 62.5 + i * 3.6, 4.8, 1.2);
    }
    fillColor(cr, rgb255(220, 220, 230));
    // The body: a double cutaway with two horns reaching along the neck.
    const std::vector<Pt> outline{{-32, 0},  {-30, -9},  {-25, -16}, {-16, -18}, {-7, -13}, {1, -14},
                                  {8, -17},  {12, -14},  {9, -9},    {4, -4},    {4, 4},    {7, 8},
                                  {8, 12},   {4, 15},    {-3, 13},   {-10, 15},  {-18, 18}, {-27, 15},
                                  {-31, 8}};
    smoothClosed(cr, outline);
    fillRadial(cr, -12, -2, 30, {{0, mix(body, rgb255(255, 230, 120), 0.7)}, {0.55, body}, {1, mix(body, black, 0.55)}});
    smoothClosed(cr, outline);
    cairo_set_line_width(cr, 0.8);
    setColor(cr, rgb(0, 0, 0, 0.6));
    cairo_stroke(cr);
    // Pickguard, pickups, bridge and knobs.
    smoothClosed(cr, {{-21, 8}, {-11, 3}, {-3, -4}, {3, -5}, {3, 5}, {-4, 10}, {-14, 12}});
    fillColor(cr, rgb255(245, 240, 228));
    for (double x : {-15.0, -6.0}) {
        roundedRect(cr, {x - 2, -6, 4, 12}, 1.2);
        fillColor(cr, rgb255(25, 25, 30));
    }
    cairo_rectangle(cr, -23, -5, 2.5, 10);
    fillColor(cr, rgb255(200, 200, 210));
    for (Pt k : {Pt{-24, 9.5}, Pt{-18, 12}, Pt{-12, 13.5}}) {
        circle(cr, k.x, k.y, 1.7);
        fillColor(cr, rgb255(230, 230, 235));
    }
    // Strings from the bridge to the headstock.
    cairo_set_line_width(cr, 0.3);
    setColor(cr, rgb255(240, 240, 240, 0.9));
    for (double y : {-1.8, -0.6, 0.6, 1.8}) {
        // The strings lie 30% further apart at the bridge than at the headstock, so they draw
        // together along the neck.
        cairo_move_to(cr, -22, y * 1.3);
        cairo_line_to(cr, 68, y);
    }
    cairo_stroke(cr);
    // A highlight along the upper edge of the body.
    cairo_save(cr);
    // The clip limits the pale ellipse to the body. Without it the highlight would spill over the
    // upper edge into the background.
    smoothClosed(cr, outline);
    cairo_clip(cr);
    ellipse(cr, -14, -12, 14, 4, -0.15);
    fillColor(cr, rgb(1, 1, 1, 0.3));
    cairo_restore(cr);
}

// The guitar stands between two sets of flames, tall ones behind it and low ones in front, which
// places it inside the fire. The flames start 4 points below the canvas, so their flat feet stay
// hidden.
void flamingGuitarSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(15, 5, 5)}, {0.6, rgb255(70, 10, 5)}, {1, rgb255(150, 30, 0)}});
    glow(cr, w / 2, h, w * 0.6, rgb255(255, 100, 0, 0.5));
    Rng rng(441);
    flames(cr, rng, -10, w + 10, h + 4, h * 0.8);
    for (int i = 0; i < 40; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h * 0.6);
        circle(cr, x, y, rng.range(0.5, 1.5));
        fillColor(cr, rgb255(255, 200, 80, rng.range(0.4, 0.9)));
    }
    glow(cr, w * 0.5, h * 0.5, 70, rgb255(255, 200, 100, 0.3));
    // The guitar's shadow on the smoke, then the guitar rising out of the fire.
    cairo_save(cr);
    // The guitar paints itself in many opaque colours, so it cannot serve directly as a shadow. It
    // is drawn into a separate group, and only the group's opacity is used as a mask for 45%
    // black. That gives one even shadow, even where parts overlap. The pattern returned by the pop
    // belongs to this function and is released after use.
    cairo_push_group(cr);
    electricGuitar(cr, w * 0.4 + 4, h * 0.62 + 5, 190, -0.42, black);
    cairo_pattern_t* shape = cairo_pop_group(cr);
    setColor(cr, rgb(0, 0, 0, 0.45));
    cairo_mask(cr, shape);
    cairo_pattern_destroy(shape);
    cairo_restore(cr);
    electricGuitar(cr, w * 0.4, h * 0.62, 190, -0.42, rgb255(200, 30, 20));
    // Low flames licking up in front of the body.
    flames(cr, rng, -10, w + 10, h + 4, h * 0.3);
    vignette(cr, w, h, 0.45);
    glassGloss(cr, w, h, 0.2);
}

// A rock guitarist in silhouette, feet apart at footY, s points tall, long
// hair flying, the guitar slung low across the body and played: the hands are
// drawn over the guitar.
static void guitaristSilhouette(cairo_t* cr, double x, double footY, double s, Color c, Color guitar) {
    Frame frame(cr, x, footY, s);
    setColor(cr, c);
    // Legs in a wide stance.
    limbs(cr, 10, {{{-5, -46}, {-15, -24}, {-24, -2}}, {{5, -46}, {13, -24}, {24, -2}}});
    for (double fx : {-27.0, 27.0}) {
        ellipse(cr, fx, -2, 7, 3);
        cairo_fill(cr);
    }
    // Torso, head and hair swept to one side.
    cairo_move_to(cr, -13, -79);
    cairo_line_to(cr, 13, -79);
    cairo_line_to(cr, 9, -46);
    cairo_line_to(cr, -9, -46);
    cairo_close_path(cr);
    cairo_fill(cr);
    circle(cr, 1, -89, 8.5);
    cairo_fill(cr);
    cairo_move_to(cr, -7, -96);
    cairo_curve_to(cr, 4, -101, 14, -96, 12, -86);
    cairo_curve_to(cr, 16, -78, 24, -74, 30, -76);
    cairo_curve_to(cr, 22, -68, 12, -70, 8, -78);
    cairo_curve_to(cr, 2, -80, -8, -82, -11, -74);
    cairo_curve_to(cr, -14, -82, -12, -92, -7, -96);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The guitar hangs across the hips, its neck raised to the player's left.
    electricGuitar(cr, -6, -52, 64, -0.5, guitar);
    // Arms: one strums over the body, the other holds the neck.
    setColor(cr, c);
    // The hands depend on the position of the guitar. The neck runs from (-6, -52) at the angle
    // -0.5, and 41 units along it lies about (30, -71.7), where the holding hand is placed. If the
    // guitar is moved or turned, the arms and the two hand circles must follow.
    limbs(cr, 7, {{{-11, -75}, {-20, -58}, {-9, -51}}, {{11, -75}, {22, -64}, {30, -71}}});
    circle(cr, -8, -51, 4.2);
    circle(cr, 30, -71, 4);
    cairo_fill(cr);
}

// The stage is built from the back: light beams, floor, flames at both sides, the player, and the
// dark crowd in front. Flames and crowd share one generator, so changing the flames rearranges the
// audience.
void guitarFlamePlayerSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(20, 5, 40)}, {1, rgb255(60, 10, 30)}});
    // Coloured spotlights sweeping down on the stage.
    const std::array<std::pair<double, Color>, 4> spots{{{0.15, rgb255(80, 120, 255, 0.35)},
                                                         {0.4, rgb255(255, 60, 200, 0.3)},
                                                         {0.65, rgb255(255, 220, 120, 0.35)},
                                                         {0.9, rgb255(80, 200, 255, 0.3)}}};
    for (const auto& [at, color] : spots) {
        double x = at * w;
        cairo_move_to(cr, x - 3, 0);
        cairo_line_to(cr, x + 3, 0);
        // A beam is 6 points wide at the lamp and 70 at the floor. Its foot keeps only 30% of the
        // lamp's distance from the middle, so the lamp at 0.15 w shines on 0.395 w, and the beams
        // converge on the player.
        cairo_line_to(cr, w * 0.5 + (x - w * 0.5) * 0.3 + 35, h * 0.8);
        cairo_line_to(cr, w * 0.5 + (x - w * 0.5) * 0.3 - 35, h * 0.8);
        cairo_close_path(cr);
        // Fading to the same hue at almost no opacity keeps the colour of the beam all the way
        // down.
        Color clear = color;
        clear.a = 0.02;
        fillLinear(cr, 0, 0, 0, h * 0.8, {{0, color}, {1, clear}});
        glow(cr, x, 0, 10, rgb(1, 1, 1, 0.8));
    }
    Rng rng(451);
    cairo_rectangle(cr, 0, h * 0.72, w, h * 0.1);
    fillLinear(cr, 0, h * 0.72, 0, h * 0.82, {{0, rgb255(70, 40, 60)}, {1, rgb255(30, 15, 30)}});
    flames(cr, rng, -5, w * 0.22, h * 0.74, 60);
    flames(cr, rng, w * 0.78, w + 5, h * 0.74, 60);
    glow(cr, w * 0.5, h * 0.45, 60, rgb255(255, 240, 200, 0.35));
    guitaristSilhouette(cr, w * 0.5, h * 0.76, 80, rgb255(12, 4, 20), rgb255(210, 40, 30));
    // The crowd: heads and raised hands in silhouette.
    for (int i = 0; i < 36; ++i) {
        double x = i * w / 35 + rng.range(-3, 3), y = h * 0.9 + rng.range(-3, 4);
        circle(cr, x, y, rng.range(5, 7));
        // About a third of the heads get a raised arm. An arm is a bare line without area, so the
        // fill below leaves it out and only the stroke, 3 points wide, makes it visible. The path
        // is therefore preserved between the two, and the stroke also enlarges the heads a little.
        if (rng.next() < 0.35) {
            cairo_move_to(cr, x + 3, y);
            cairo_line_to(cr, x + rng.range(4, 9), y - rng.range(14, 20));
        }
    }
    cairo_rectangle(cr, 0, h * 0.93, w, h * 0.1);
    setColor(cr, rgb255(8, 3, 12));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    vignette(cr, w, h, 0.45);
    glassGloss(cr, w, h, 0.2);
}

// Plumage covers the whole canvas and the two eyes are then built over it, ring by ring from the
// outside in. The beak comes last, so it lies over the inner edges of both facial discs.
void owlEyesSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(120, 85, 55)}, {1, rgb255(60, 40, 25)}});
    // Rows of soft feathers: small scallops, lighter at their tips.
    Rng rng(461);
    int row = 0;
    for (double y = -4; y < h + 6; y += 5.5, ++row)
        for (double x = (row % 2) * 4; x < w + 8; x += 8) {
            cairo_move_to(cr, x - 4.5, y);
            cairo_curve_to(cr, x - 4.5, y + 5, x + 4.5, y + 5, x + 4.5, y);
            Color c = mix(rgb255(150, 110, 70), rgb255(200, 170, 130), rng.next() * 0.7);
            setColor(cr, Color{c.r, c.g, c.b, 0.55});
            cairo_set_line_width(cr, 1.1);
            cairo_stroke(cr);
        }
    for (int side = -1; side <= 1; side += 2) {
        double cx = w / 2 + side * w * 0.21, cy = h * 0.5, r = h * 0.36;
        // The facial disc: a pale ring of radiating feathers.
        for (int i = 0; i < 60; ++i) {
            // The outer end of each line is turned by 0.05 radians against the inner one, which
            // gives the ring of feathers a slight swirl. The dark disc drawn next covers the inner
            // ends.
            double a = 2 * M_PI * i / 60;
            cairo_move_to(cr, cx + r * 0.6 * std::cos(a), cy + r * 0.6 * std::sin(a));
            cairo_line_to(cr, cx + r * 1.12 * std::cos(a + 0.05), cy + r * 1.12 * std::sin(a + 0.05));
        }
        cairo_set_line_width(cr, 2);
        setColor(cr, rgb255(235, 215, 180, 0.6));
        cairo_stroke(cr);
        circle(cr, cx, cy, r * 0.72);
        fillColor(cr, rgb255(30, 20, 12));
        circle(cr, cx, cy, r * 0.66);
        fillRadial(cr, cx, cy, r * 0.66, {{0, rgb255(255, 240, 120)}, {0.5, rgb255(255, 190, 20)}, {1, rgb255(200, 100, 0)}});
        for (int i = 0; i < 30; ++i) {
            double a = 2 * M_PI * i / 30;
            cairo_move_to(cr, cx + r * 0.32 * std::cos(a), cy + r * 0.32 * std::sin(a));
            cairo_line_to(cr, cx + r * 0.6 * std::cos(a), cy + r * 0.6 * std::sin(a));
        }
        cairo_set_line_width(cr, 0.7);
        setColor(cr, rgb255(180, 90, 0, 0.5));
        cairo_stroke(cr);
        // The pupil is moved two points outwards on both sides by means of side. The two
        // highlights that follow do not use side: they fall on the same spot in both eyes, as
        // light from one source does.
        circle(cr, cx + side * 2, cy, r * 0.3);
        fillColor(cr, rgb255(10, 5, 5));
        ellipse(cr, cx - r * 0.18, cy - r * 0.2, r * 0.12, r * 0.08, -0.5);
        fillColor(cr, rgb(1, 1, 1, 0.9));
        circle(cr, cx + r * 0.22, cy + r * 0.2, r * 0.04);
        fillColor(cr, rgb(1, 1, 1, 0.7));
        // Brow feathers slanting down towards the beak.
        cairo_move_to(cr, cx - side * r * 0.05, cy - r * 0.95);
        cairo_curve_to(cr, cx - side * r * 0.5, cy - r * 0.85, cx - side * r * 0.9, cy - r * 0.5, cx - side * r * 1.05,
                       cy - r * 0.2);
        cairo_set_line_width(cr, 3);
        setColor(cr, rgb255(240, 225, 200, 0.7));
        cairo_stroke(cr);
    }
    cairo_move_to(cr, w / 2 - 7, h * 0.55);
    cairo_line_to(cr, w / 2 + 7, h * 0.55);
    cairo_curve_to(cr, w / 2 + 5, h * 0.68, w / 2 + 1, h * 0.75, w / 2, h * 0.78);
    cairo_curve_to(cr, w / 2 - 1, h * 0.75, w / 2 - 5, h * 0.68, w / 2 - 7, h * 0.55);
    cairo_close_path(cr);
    fillLinear(cr, w / 2 - 7, 0, w / 2 + 7, 0, {{0, rgb255(250, 200, 80)}, {1, rgb255(170, 110, 20)}});
    vignette(cr, w, h, 0.45);
    glassGloss(cr, w, h, 0.22);
}

// A classic ball: a white sphere with a central pentagon, its five
// neighbours foreshortened towards the rim, and the seams between them.
static void soccerBall(cairo_t* cr, double cx, double cy, double r, double angle, Color panel = rgb255(25, 25, 30)) {
    circle(cr, cx + r * 0.08, cy + r * 0.12, r);
    fillColor(cr, rgb(0, 0, 0, 0.3));
    cairo_save(cr);
    circle(cr, cx, cy, r);
    cairo_clip(cr);
    circle(cr, cx, cy, r);
    fillColor(cr, rgb255(248, 248, 248));
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // Adds a pentagon to the current path with its own placement, turn and narrowing. The restore
    // removes the transform but not the path, so all six panels collect and are filled at once.
    auto pentagon = [&](double px, double py, double pr, double rot, double squash) {
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, rot);
        cairo_scale(cr, squash, 1);
        cairo_new_sub_path(cr);
        for (int k = 0; k < 5; ++k) {
            double a = -M_PI / 2 + k * 2 * M_PI / 5;
            cairo_line_to(cr, pr * std::cos(a), pr * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_restore(cr);
    };
    pentagon(0, 0, r * 0.3, 0, 1);
    for (int k = 0; k < 5; ++k) {
        // The middle pentagon has a corner pointing up, so its edges face the directions from pi /
        // 2 on in steps of 72 degrees. The neighbours lie in those directions, at 0.86 r, and are
        // partly cut off by the rim.
        double a = M_PI / 2 + k * 2 * M_PI / 5;
        pentagon(r * 0.86 * std::cos(a), r * 0.86 * std::sin(a), r * 0.3, a + M_PI / 2, 0.55);
    }
    fillColor(cr, panel);
    for (int k = 0; k < 5; ++k) {
        // Seams leave the corners of the middle panel. Each runs to 0.62 r, sends a branch to
        // either side at 0.72 r, and continues to 1.05 r, past the rim, where the clip ends it.
        double a = -M_PI / 2 + k * 2 * M_PI / 5;
        cairo_move_to(cr, r * 0.3 * std::cos(a), r * 0.3 * std::sin(a));
        cairo_line_to(cr, r * 0.62 * std::cos(a), r * 0.62 * std::sin(a));
        cairo_line_to(cr, r * 0.72 * std::cos(a - 0.42), r * 0.72 * std::sin(a - 0.42));
        cairo_move_to(cr, r * 0.62 * std::cos(a), r * 0.62 * std::sin(a));
        cairo_line_to(cr, r * 0.72 * std::cos(a + 0.42), r * 0.72 * std::sin(a + 0.42));
        cairo_move_to(cr, r * 0.62 * std::cos(a), r * 0.62 * std::sin(a));
        cairo_line_to(cr, r * 1.05 * std::cos(a), r * 1.05 * std::sin(a));
    }
    cairo_set_line_width(cr, std::max(0.5, r * 0.025));
    setColor(cr, rgb255(120, 120, 130));
    cairo_stroke(cr);
    cairo_restore(cr);
    // The shading comes after the restore and so ignores the ball's turn: the light stays at the
    // upper left however the panels are rotated.
    circle(cr, cx, cy, r);
    fillRadial(cr, cx - r * 0.35, cy - r * 0.4, r * 1.5, {{0, rgb(1, 1, 1, 0.3)}, {0.5, rgb(0, 0, 0, 0)}, {1, rgb(0, 0, 0.1, 0.55)}});
    ellipse(cr, cx - r * 0.35, cy - r * 0.5, r * 0.35, r * 0.18, -0.4);
    fillColor(cr, rgb(1, 1, 1, 0.45));
}

// A floodlit pitch with mown stripes seen in perspective.
static void pitch(cairo_t* cr, double w, double h, double top) {
    for (int i = 0; i < 10; ++i) {
        double x0 = w * (i / 10.0), x1 = w * ((i + 1) / 10.0);
        double spread = 1.6;
        // Stripe edges are scaled about the middle of the canvas, by 0.6 at the far end and 1.6 at
        // the near one. The lines therefore spread towards the viewer, and the outermost run off
        // the canvas at the sides.
        cairo_move_to(cr, w / 2 + (x0 - w / 2) * 0.6, top);
        cairo_line_to(cr, w / 2 + (x1 - w / 2) * 0.6, top);
        cairo_line_to(cr, w / 2 + (x1 - w / 2) * spread, h);
        cairo_line_to(cr, w / 2 + (x0 - w / 2) * spread, h);
        cairo_close_path(cr);
        fillColor(cr, i % 2 ? rgb255(40, 150, 50) : rgb255(55, 170, 60));
    }
    // A shade that is strongest at the far end and gone at the bottom adds depth to the flat
    // stripes.
    cairo_rectangle(cr, 0, top, w, h - top);
    fillLinear(cr, 0, top, 0, h, {{0, rgb(0, 0, 0, 0.3)}, {1, rgb(0, 0, 0, 0)}});
}

// The shared setting for the player and the large ball: night sky, a stand 22 points high full of
// light specks, two floodlights and the pitch. The seed decides the pattern of the crowd, so each
// skin gets its own. The pitch is painted last and closes off the lower edge of the stand.
static void stadiumBackground(cairo_t* cr, double w, double h, double pitchTop, uint64_t seed) {
    paintVertical(cr, pitchTop, {{0, rgb255(10, 15, 40)}, {1, rgb255(40, 50, 90)}});
    Rng rng(seed);
    cairo_rectangle(cr, 0, pitchTop - 22, w, 22);
    fillColor(cr, rgb255(30, 30, 50));
    for (int i = 0; i < 400; ++i) cairo_rectangle(cr, rng.range(0, w), rng.range(pitchTop - 21, pitchTop - 1), 1.2, 1.2);
    fillColor(cr, rgb(1, 1, 1, 0.35));
    for (double x : {w * 0.08, w * 0.92}) {
        glow(cr, x, h * 0.1, 40, rgb255(230, 240, 255, 0.45));
        roundedRect(cr, {x - 10, h * 0.06, 20, 8}, 2);
        fillColor(cr, rgb255(250, 250, 240));
    }
    pitch(cr, w, h, pitchTop);
}

void soccer2010Skin(cairo_t* cr, double w, double h) {
    // Bold bands in the colours of the 2010 host, with a woven zig-zag trim.
    const std::array<Color, 6> bands{rgb255(0, 122, 77), rgb255(255, 184, 28), rgb255(222, 56, 49),
                                     rgb255(0, 35, 149), rgb255(20, 20, 20), rgb255(255, 255, 255)};
    paint(cr, bands[0]);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, -0.35);
    for (int i = -8; i < 8; ++i) {
        cairo_rectangle(cr, -w, i * 16, 2 * w, 16);
        // Adding 16 keeps the index positive, as i starts at -8; the first band gets 8 % 6 = 2. A
        // negative value would be converted to a huge unsigned one by the division with size().
        fillColor(cr, bands[(i + 16) % bands.size()]);
        for (double x = -w; x < w; x += 8) {
            // The trim is a row of triangles 8 wide and 4 high along the lower edge of the band.
            // They stay inside their own band, so the next one does not paint over them.
            cairo_move_to(cr, x, i * 16 + 16);
            cairo_line_to(cr, x + 4, i * 16 + 12);
            cairo_line_to(cr, x + 8, i * 16 + 16);
        }
        fillColor(cr, rgb(1, 1, 1, 0.25));
    }
    cairo_restore(cr);
    glow(cr, w * 0.5, h * 0.5, 80, rgb(1, 1, 1, 0.35));
    Rng rng(471);
    for (int i = 0; i < 14; ++i) {
        star5(cr, rng.range(0, w), rng.range(0, h), rng.range(2, 5), rng.range(0, 1));
        fillColor(cr, rgb(1, 1, 1, 0.8));
    }
    soccerBall(cr, w * 0.5, h * 0.5, h * 0.34, 0.2);
    vignette(cr, w, h, 0.45);
    glassGloss(cr, w, h, 0.25);
}

// A player in silhouette striking the ball, leaning back from the kick.
static void playerSilhouette(cairo_t* cr, double x, double footY, double s, Color c) {
    Frame frame(cr, x, footY, s);
    circle(cr, -6, -90, 8);
    cairo_move_to(cr, -16, -80);  // torso
    cairo_line_to(cr, 2, -78);
    cairo_line_to(cr, 4, -46);
    cairo_line_to(cr, -14, -44);
    cairo_close_path(cr);
    fillColor(cr, c);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 9);
    setColor(cr, c);
    // The legs are lines with round ends and joints, both in one stroke. The kicking leg swings
    // forward and ends at (36, -28), well off the ground, and the arms are drawn afterwards with a
    // thinner pen in the same colour.
    cairo_move_to(cr, -10, -46);  // standing leg
    cairo_line_to(cr, -14, -22);
    cairo_line_to(cr, -20, 0);
    cairo_move_to(cr, -2, -46);  // kicking leg
    cairo_line_to(cr, 18, -34);
    cairo_line_to(cr, 36, -28);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, -14, -76);  // arms out for balance
    cairo_line_to(cr, -34, -66);
    cairo_line_to(cr, -44, -74);
    cairo_move_to(cr, 0, -76);
    cairo_line_to(cr, 18, -86);
    cairo_line_to(cr, 28, -80);
    cairo_stroke(cr);
}

void soccerPlayerSkin(cairo_t* cr, double w, double h) {
    stadiumBackground(cr, w, h, h * 0.45, 481);
    // Shadow and player use the same ground line, so they stay together if it is moved.
    double foot = h * 0.92;
    ellipse(cr, w * 0.42, foot, 30, 5);
    fillColor(cr, rgb(0, 0, 0, 0.3));
    playerSilhouette(cr, w * 0.42, foot, 86, rgb255(15, 20, 35));
    // Motion streaks behind the struck ball.
    for (int i = 0; i < 4; ++i) {
        // The four streaks are parallel and 4 points apart. Extended by the same slope, the lowest
        // one meets x = 0.78 w at about 0.47 of the height, where the ball is drawn, so it seems
        // to have travelled along them.
        cairo_move_to(cr, w * 0.56, h * 0.66 - i * 4);
        cairo_line_to(cr, w * 0.72, h * 0.52 - i * 4);
    }
    cairo_set_line_width(cr, 1.5);
    setColor(cr, rgb(1, 1, 1, 0.5));
    cairo_stroke(cr);
    soccerBall(cr, w * 0.78, h * 0.47, 13, 0.6);
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.22);
}

void worldcupBallSkin(cairo_t* cr, double w, double h) {
    stadiumBackground(cr, w, h, h * 0.5, 491);
    // The first colour is fully transparent, so painting the canvas with it leaves the stadium
    // visible, and only the 18 pale golden wedges are added.
    sunburst(cr, w, h, w / 2, h * 0.5, 36, rgb(0, 0, 0, 0), rgb255(255, 215, 90, 0.12), 0.05);
    glow(cr, w / 2, h * 0.5, 90, rgb255(255, 230, 150, 0.4));
    ellipse(cr, w / 2, h * 0.93, 50, 7);
    fillColor(cr, rgb(0, 0, 0, 0.35));
    // The ball is drawn over rays, glow and ground shadow, and with a radius of 0.4 of the height
    // it reaches down to 0.92, just above the middle of its shadow at 0.93.
    soccerBall(cr, w / 2, h * 0.52, h * 0.4, -0.3, rgb255(20, 40, 120));
    Rng rng(492);
    for (int i = 0; i < 14; ++i) sparkle(cr, rng.range(0, w), rng.range(0, h * 0.5), rng.range(1.5, 4), rgb(1, 1, 1, 0.9));
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.22);
}

}  // namespace resgen::skin
