// The patterned skins: rainbows, argyle, plaid, confetti, paisley, dots,
// snowflakes, hearts, ribbons of light, leaves, racing stripes, water drops
// and clouds.
#include "skin_kit.h"
#include "skins.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace resgen::skin {

// Paints whole skin faces of w by h onto a cairo context, back to front: a ground colour or
// gradient, then motifs over it, with vignette and glassGloss as the last two layers of every
// skin. The static helpers and leaf draw one ground or motif for the skins to reuse. The context
// is the only state passed between calls, so a line width, dash, cap or source set in one step
// stays in force until something replaces or restores it. Scattered skins build a local Rng from a
// constant, so adding, removing or reordering a draw changes everything drawn after it.
static void rainbowBands(cairo_t* cr, double w, double h) {
    paintLinear(cr, 0, 0, w * 0.35, h * 1.3,
                {{0.00, rgb255(230, 30, 50)},
                 {0.15, rgb255(250, 110, 20)},
                 {0.30, rgb255(255, 210, 30)},
                 {0.46, rgb255(60, 200, 70)},
                 {0.62, rgb255(30, 150, 230)},
                 {0.80, rgb255(80, 60, 200)},
                 {1.00, rgb255(160, 50, 190)}});
}

void rainbowSkin(cairo_t* cr, double w, double h) {
    rainbowBands(cr, w, h);
    // Soft arcs across the bands, like light through a prism.
    for (int i = 0; i < 5; ++i) {
        // The centre lies below the face, so just the upper part of each circle can show. Radii
        // run from 0.9h to 1.78h, which puts the tops at 0.7h, 0.48h, 0.26h, 0.04h and -0.18h; the
        // last one crosses the face only with its sides.
        circle(cr, w * 0.5, h * 1.6, h * (0.9 + i * 0.22));
        cairo_set_line_width(cr, 6);
        // Alpha climbs from 0.06 on the innermost arc to 0.12 on the outermost.
        setColor(cr, rgb(1, 1, 1, 0.06 + 0.015 * i));
        cairo_stroke(cr);
    }
    diagonalLines(cr, w, h, 3.2, rgb(1, 1, 1, 0.05));
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h);
}

void rainbowStarsSkin(cairo_t* cr, double w, double h) {
    rainbowBands(cr, w, h);
    Rng rng(11);
    for (int i = 0; i < 26; ++i) {
        // Declarators run left to right, so each star takes its draws in the order x, y, radius,
        // rotation.
        double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(3, 13), rot = rng.range(-0.5, 0.5);
        glow(cr, x, y, r * 1.8, rgb(1, 1, 0.85, 0.35));
        star5(cr, x, y, r, rot);
        // The gradient starts from a point 0.3r up and left of the centre and ends on the circle
        // of radius r around it. That start lies inside the end circle, so the whole star is
        // covered and the white spot looks lit from the upper left.
        cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, 0, x, y, r);
        addStops(p, {{0, rgb(1, 1, 1)}, {1, rgb255(255, 235, 140)}});
        // Cairo takes its own reference to the source, so the destroy after the fill only gives up
        // this function's reference.
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    for (int i = 0; i < 30; ++i) sparkle(cr, rng.range(0, w), rng.range(0, h), rng.range(1.5, 4), rgb(1, 1, 1, 0.9));
    vignette(cr, w, h, 0.3);
    glassGloss(cr, w, h);
}

// Builds the argyle from two interlocking sets of diamonds, one per row parity, which together
// tile the plane. The ground colour is left to show through only at their softened seams.
void argylePinkSkin(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(240, 130, 175));
    const double dw = 34, dh = 48;
    // Rows are half a diamond apart, 24 units for a height of 48, so each row fits into the
    // notches of the one before. Starting at -1 and running past the far edges leaves no bare
    // border.
    for (int row = -1; row * dh / 2 < h + dh; ++row)
        for (int col = -1; col * dw < w + dw; ++col) {
            // Odd rows shift sideways by half a diamond, 17 units. For row -1 the remainder is -1,
            // which still counts as true, so that row shifts like the other odd ones.
            double cx = col * dw + (row % 2 ? dw / 2 : 0), cy = row * dh / 2;
            cairo_move_to(cr, cx, cy - dh / 2);
            cairo_line_to(cr, cx + dw / 2, cy);
            cairo_line_to(cr, cx, cy + dh / 2);
            cairo_line_to(cr, cx - dw / 2, cy);
            cairo_close_path(cr);
            // In C++ the remainder of -1 by 2 is -1; adding 2 and taking the remainder again gives
            // 1, so row -1 is pale like every other odd row.
            bool dark = ((row % 2) + 2) % 2 == 0;
            fillColor(cr, dark ? rgb255(200, 60, 120) : rgb255(250, 175, 205));
        }
    // The thin crossing lines of an argyle, dashed like stitching.
    double dashes[] = {3, 2};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_width(cr, 1);
    // 48 / 34 is about 1.41, the same slope as the diamond edges (24 over 17), so the stitching
    // runs parallel to them.
    double slope = dh / dw;
    // A line drifts h / slope sideways on its way down, about 101 units for h = 143. The sweep
    // therefore starts and ends well outside the face, so that slanted lines reach both corners.
    for (double x = -w * 2; x < w * 2; x += dw) {
        cairo_move_to(cr, x + dw / 4, 0);
        cairo_line_to(cr, x + dw / 4 + h / slope, h);
        cairo_move_to(cr, x + dw / 4, 0);
        cairo_line_to(cr, x + dw / 4 - h / slope, h);
    }
    // All the lines sit in one path and are stroked once, so the translucent white does not build
    // up where they cross.
    setColor(cr, rgb(1, 1, 1, 0.85));
    cairo_stroke(cr);
    // A dash count of zero turns dashing off; otherwise later strokes on this context would be
    // dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    diagonalLines(cr, w, h, 2, rgb(0, 0, 0, 0.04));
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h, 0.3);
}

// A camel check: black bands with white and red pin lines, both ways.
void plaidSkin(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(196, 160, 112));
    // One stripe of the check: where it starts within the repeat, how thick it is, and a colour
    // whose alpha lets the stripes beneath show through.
    struct Band {
        double offset, width;
        Color color;
    };
    const double repeat = 68;
    const std::array<Band, 5> bands{{{0, 14, rgb255(25, 22, 20, 0.82)},
                                     {20, 3, rgb255(250, 250, 245, 0.85)},
                                     {-6, 3, rgb255(250, 250, 245, 0.85)},
                                     {34, 2.5, rgb255(200, 30, 35, 0.9)},
                                     {48, 1.2, rgb255(25, 22, 20, 0.6)}}};
    // Horizontal stripes go down first and vertical ones over them. Both are translucent, so the
    // crossings come out darker, as in woven cloth.
    for (int vertical = 0; vertical < 2; ++vertical)
        for (double base = -repeat; base < w + repeat; base += repeat)
            for (const Band& b : bands) {
                // With base 0 the verticals fall at 10 to 24 for the wide black, 4 to 7 and 30 to
                // 33 for the white pins beside it, 44 to 46.5 for red and 58 to 59.2 for the thin
                // black. The horizontals use the same layout moved up by 20.
                double at = base + b.offset + 10;
                if (vertical) cairo_rectangle(cr, at, 0, b.width, h);
                else cairo_rectangle(cr, 0, at - 20, w, b.width);
                // Works on a copy because the table is reused for each repeat. Verticals keep
                // three quarters of their alpha, so the wide black drops from 0.82 to 0.615 and
                // the horizontals stay visible under it.
                Color c = b.color;
                c.a *= vertical ? 0.75 : 1;
                fillColor(cr, c);
            }
    diagonalLines(cr, w, h, 2, rgb(0, 0, 0, 0.07), 0.7);
    diagonalLines(cr, w + 1, h, 2, rgb(1, 1, 1, 0.05), 0.5);
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.28);
}

// Scatters 150 pieces of three kinds: small rectangles, discs and curled streamers. Each is drawn
// around the origin of its own moved and turned coordinates, so the shape code needs no position.
void confettiSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(60, 30, 110)}, {1, rgb255(20, 10, 50)}});
    glow(cr, w * 0.5, h * 0.45, w * 0.6, rgb255(160, 80, 220, 0.4));
    const std::array<Color, 7> colors{rgb255(255, 80, 90),  rgb255(255, 200, 40), rgb255(70, 210, 110),
                                      rgb255(60, 170, 255), rgb255(250, 120, 220), rgb255(255, 140, 40),
                                      rgb255(240, 240, 255)};
    Rng rng(21);
    for (int i = 0; i < 150; ++i) {
        // The 5 unit margin lets pieces be cut by the edge instead of stopping short of it.
        double x = rng.range(-5, w + 5), y = rng.range(-5, h + 5);
        Color c = colors[rng.below(int(colors.size()))];
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Half a turn is enough, since all three outlines look the same when rotated by 180
        // degrees.
        cairo_rotate(cr, rng.range(0, M_PI));
        int kind = rng.below(3);
        if (kind == 0) {
            double s = rng.range(3, 7);
            cairo_rectangle(cr, -s / 2, -s * 0.3, s, s * 0.6);
        } else if (kind == 1) {
            circle(cr, 0, 0, rng.range(1.5, 3));
        } else {
            double s = rng.range(10, 18);
            cairo_move_to(cr, -s / 2, 0);
            cairo_curve_to(cr, -s / 4, -s / 3, s / 4, s / 3, s / 2, 0);
            cairo_set_line_width(cr, 1.6);
            setColor(cr, c);
            cairo_stroke(cr);
            // A streamer is an open curve that is stroked, so it must not reach the shared fill
            // below. Leaving early means this restore has to balance the save made at the top of
            // the loop.
            cairo_restore(cr);
            continue;
        }
        // The ramp is laid in the piece's turned coordinates, so the light side tumbles with it.
        // The tallest rectangle spans -2.1 to 2.1 and so uses only about 24% to 76% of the ramp.
        fillLinear(cr, 0, -4, 0, 4, {{0, mix(c, white, 0.35)}, {1, mix(c, black, 0.25)}});
        cairo_restore(cr);
    }
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h, 0.3);
}

// One paisley (boteh) in unit size, tail curling up to the right.
static void paisleyPath(cairo_t* cr) {
    // Only adds the outline to the current path; the caller picks the transform and then fills or
    // strokes it.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0.62, -1.0);
    cairo_curve_to(cr, 0.1, -0.95, -0.62, -0.45, -0.62, 0.25);
    cairo_curve_to(cr, -0.62, 0.68, -0.3, 0.92, 0, 0.92);
    cairo_curve_to(cr, 0.38, 0.92, 0.62, 0.62, 0.62, 0.28);
    cairo_curve_to(cr, 0.62, -0.08, 0.30, -0.22, 0.30, -0.52);
    cairo_curve_to(cr, 0.30, -0.74, 0.45, -0.90, 0.62, -1.0);
    cairo_close_path(cr);
}

// Layers one motif from the back: body, trimmed edge, smaller inner shape, beads, then flower.
// Everything is in units of size, so one set of numbers serves all sizes.
static void paisleyMotif(cairo_t* cr, double x, double y, double size, double angle, Color body, Color trim,
                         Color inner) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, size, size);
    paisleyPath(cr);
    setColor(cr, body);
    // Preserving the path lets the same outline be stroked in the trim colour.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.07);
    setColor(cr, trim);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.02, 0.18);
    cairo_scale(cr, 0.62, 0.62);
    paisleyPath(cr);
    // Path points are fixed by the transform in force when they are added, so the smaller outline
    // stays put after the restore, and the following details return to the motif's own scale.
    cairo_restore(cr);
    setColor(cr, inner);
    cairo_fill(cr);
    // A string of beads around the edge and a flower in the belly.
    for (int i = 0; i < 14; ++i) {
        // Fourteen beads leave 13 gaps, so the angle runs from 0.15 pi to exactly 1.5 pi. With y
        // pointing down, that goes from the lower right, under the belly and up the left side to
        // the top, leaving the tail's side open.
        double a = M_PI * 0.15 + i * M_PI * 1.35 / 13;
        circle(cr, 0.8 * std::cos(a), 0.3 + 0.8 * std::sin(a) * 0.95, 0.055);
    }
    setColor(cr, trim);
    cairo_fill(cr);
    for (int k = 0; k < 6; ++k) {
        double a = k * M_PI / 3;
        // The petals sit 60 degrees apart and each is turned to its own angle, so its long axis
        // points outwards, reaching from 0.04 to 0.24 from the flower's centre.
        ellipse(cr, 0.02 + 0.14 * std::cos(a), 0.35 + 0.14 * std::sin(a), 0.1, 0.05, a);
    }
    setColor(cr, trim);
    cairo_fill(cr);
    // Drawn last, in the body colour, to cover the inner ends of the petals.
    circle(cr, 0.02, 0.35, 0.06);
    fillColor(cr, body);
    cairo_restore(cr);
}

void paisleySkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(120, 20, 45)}, {1, rgb255(60, 5, 25)}});
    // Tiny background florets.
    kit::dots(cr, {0, 0, w, h}, 12, 0.9, rgb255(230, 170, 90, 0.35));
    const Color gold = rgb255(235, 180, 80), teal = rgb255(30, 120, 130), navy = rgb255(35, 40, 95);
    const Color cream = rgb255(250, 230, 190), rose = rgb255(200, 70, 90);
    // Position is given on a 272 by 143 layout, size in drawing units and angle in radians.
    // Palette picks a colour set, 0 to 2.
    struct Motif {
        double x, y, size, angle;
        int palette;
    };
    const std::array<Motif, 9> motifs{{{30, 40, 30, -0.3, 0},
                                       {98, 100, 32, 2.6, 1},
                                       {150, 30, 26, 0.5, 2},
                                       {215, 95, 34, -0.4, 0},
                                       {265, 25, 24, 2.2, 1},
                                       {40, 128, 22, 1.2, 2},
                                       {160, 140, 20, -1.0, 1},
                                       {270, 140, 22, 0.8, 2},
                                       {-5, 75, 20, 2.8, 1}}};
    for (const Motif& m : motifs) {
        // These three choices must stay in step: 0 is gold with rose trim and navy inside, 1 is
        // teal with cream and gold, and 2 is navy with cream and rose.
        Color body = m.palette == 0 ? gold : m.palette == 1 ? teal : navy;
        Color trim = m.palette == 0 ? rose : cream;
        Color inner = m.palette == 0 ? navy : m.palette == 1 ? gold : rose;
        // Only the centres stretch with the face; sizes do not. At w = 544 the first motif moves
        // from x = 30 to 60 but is still 30 in size, so a larger face shows more ground between
        // motifs.
        paisleyMotif(cr, m.x * w / 272, m.y * h / 143, m.size, m.angle, body, trim, inner);
    }
    grain(cr, w, h, 31, 500, 0.06);
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.28);
}

// Glossy dots with a soft shadow on a coloured ground.
void polkaSkin(cairo_t* cr, double w, double h, Color top, Color bottom, Color dot) {
    paintVertical(cr, h, {{0, top}, {1, bottom}});
    glow(cr, w * 0.3, h * 0.2, w * 0.6, rgb(1, 1, 1, 0.15));
    const double spacing = 40, r = 9;
    int row = 0;
    // Rows are 20 apart and odd ones start 20 further right, so diagonal neighbours are about 28
    // apart and dots of radius 9 stay clear of each other.
    for (double y = 6; y < h + spacing; y += spacing * 0.5, ++row)
        for (double x = (row % 2) ? spacing / 2 : 0; x < w + spacing; x += spacing) {
            // The shadow goes down first, slightly right and below, so the dot hides all but a
            // thin crescent of it.
            circle(cr, x + 1, y + 1.8, r);
            fillColor(cr, rgb(0, 0, 0, 0.22));
            circle(cr, x, y, r);
            cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, 0, x, y, r);
            addStops(p, {{0, mix(dot, white, 0.7)}, {0.7, dot}, {1, mix(dot, black, 0.15)}});
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h);
}

// A six-armed flake with side branches.
static void snowflake(cairo_t* cr, double cx, double cy, double r, double angle, Color c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // Each arm is drawn straight up under its own rotation. Save and restore do not affect the
    // path, so all six arms collect in it and one stroke paints them without brightening the
    // centre.
    for (int arm = 0; arm < 6; ++arm) {
        cairo_save(cr);
        cairo_rotate(cr, arm * M_PI / 3);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -r);
        for (double t : {0.4, 0.68}) {
            // The inner branch pair is longer than the outer. The offsets 0.8 and 0.6 make a unit
            // vector, so len is the true length: for r = 10, the inner pair leaves at 4, is 3.2
            // long and ends at 2.56 sideways and 5.92 up.
            double len = r * (t < 0.5 ? 0.32 : 0.22);
            cairo_move_to(cr, 0, -r * t);
            cairo_line_to(cr, len * 0.8, -r * t - len * 0.6);
            cairo_move_to(cr, 0, -r * t);
            cairo_line_to(cr, -len * 0.8, -r * t - len * 0.6);
        }
        cairo_restore(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The floor takes over below r = 7; a flake of radius 4 would otherwise get a faint line of
    // 0.4.
    cairo_set_line_width(cr, std::max(0.7, r * 0.1));
    setColor(cr, c);
    cairo_stroke(cr);
    circle(cr, 0, 0, r * 0.12);
    fillColor(cr, c);
    cairo_restore(cr);
}

void snowflakesSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(110, 180, 240)}, {0.6, rgb255(40, 100, 190)}, {1, rgb255(20, 50, 120)}});
    Rng rng(41);
    for (int i = 0; i < 14; ++i) glow(cr, rng.range(0, w), rng.range(0, h), rng.range(8, 20), rgb(1, 1, 1, 0.12));
    for (int i = 0; i < 28; ++i) {
        // Drawn ahead of the other values because it also sets the alpha: flakes above 10 are
        // nearly opaque and smaller ones fainter, which reads as depth.
        double r = rng.range(4, 17);
        snowflake(cr, rng.range(0, w), rng.range(0, h), r, rng.range(0, 1), rgb(1, 1, 1, r > 10 ? 0.92 : 0.65));
    }
    for (int i = 0; i < 80; ++i) {
        circle(cr, rng.range(0, w), rng.range(0, h), rng.range(0.5, 1.4));
        fillColor(cr, rgb(1, 1, 1, 0.6));
    }
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h);
}

void valentinesSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(255, 120, 160)}, {0.5, rgb255(225, 40, 90)}, {1, rgb255(130, 10, 50)}});
    glow(cr, w * 0.5, h * 0.4, w * 0.5, rgb255(255, 190, 210, 0.3));
    Rng rng(51);
    for (int i = 0; i < 34; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h), s = rng.range(5, 18), rot = rng.range(-0.45, 0.45);
        bool pale = rng.next() < 0.4;
        Color c = pale ? rgb255(255, 220, 230) : rgb255(210, 10, 50);
        // The same heart, moved right and down, serves as the shadow and so must be painted first.
        heartPath(cr, x + 1, y + 2, s, rot);
        fillColor(cr, rgb(0.3, 0, 0.05, 0.25));
        heartPath(cr, x, y, s, rot);
        // The ramp runs corner to corner over the untilted box around the heart, so the light
        // comes from the upper left however the heart is turned. The highlight below ignores the
        // tilt for the same reason.
        fillLinear(cr, x - s, y - s, x + s, y + s, {{0, mix(c, white, 0.5)}, {0.5, c}, {1, mix(c, black, 0.25)}});
        ellipse(cr, x - s * 0.45, y - s * 0.45, s * 0.22, s * 0.12, -0.6);
        fillColor(cr, rgb(1, 1, 1, 0.55));
    }
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h);
}

// Translucent ribbons of light over a glassy blue-green.
void aeroSkin(cairo_t* cr, double w, double h) {
    paintLinear(cr, 0, 0, w, h, {{0, rgb255(20, 120, 200)}, {0.55, rgb255(20, 170, 170)}, {1, rgb255(10, 70, 120)}});
    glow(cr, w * 0.7, h * 0.3, w * 0.5, rgb255(160, 255, 230, 0.3));
    for (int i = 0; i < 6; ++i) {
        // Ribbons step down from 0.2h to 0.9h while their swing grows from 30 to 70, so lower ones
        // wave more.
        double y0 = h * (0.2 + i * 0.14), lift = 30 + i * 8;
        cairo_move_to(cr, -10, y0 + 30);
        cairo_curve_to(cr, w * 0.3, y0 - lift, w * 0.6, y0 + lift, w + 10, y0 - 20);
        cairo_line_to(cr, w + 10, y0 - 20 + 6 + i * 2);
        // The lower edge runs back from right to left, so its control points come in reverse
        // order. The ribbon is 10 thick at the left end and 6 + 2i at the right, and both ends lie
        // 10 units off the face.
        cairo_curve_to(cr, w * 0.6, y0 + lift + 10 + i * 3, w * 0.3, y0 - lift + 10, -10, y0 + 30 + 10);
        cairo_close_path(cr);
        // Each ribbon is filled by itself, so overlaps brighten. The peak alpha cycles through
        // 0.10, 0.13 and 0.16.
        fillLinear(cr, 0, 0, w, 0, {{0, rgb(1, 1, 1, 0)}, {0.5, rgb(1, 1, 1, 0.10 + 0.03 * (i % 3))}, {1, rgb(1, 1, 1, 0.02)}});
    }
    for (int i = 0; i < 3; ++i) {
        double y0 = h * (0.35 + i * 0.18);
        cairo_move_to(cr, -10, y0 + 20);
        cairo_curve_to(cr, w * 0.35, y0 - 30, w * 0.65, y0 + 35, w + 10, y0 - 10);
        cairo_set_line_width(cr, 1.2);
        setColor(cr, rgb(1, 1, 1, 0.45));
        cairo_stroke(cr);
    }
    Rng rng(61);
    for (int i = 0; i < 12; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(3, 11);
        circle(cr, x, y, r);
        // Clear in the middle and brightest at the rim, so it reads as a hollow bubble.
        fillRadial(cr, x, y, r, {{0, rgb(1, 1, 1, 0)}, {0.8, rgb(1, 1, 1, 0.08)}, {1, rgb(1, 1, 1, 0.35)}});
        ellipse(cr, x - r * 0.35, y - r * 0.4, r * 0.3, r * 0.16, -0.6);
        fillColor(cr, rgb(1, 1, 1, 0.6));
    }
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h, 0.34);
}

// A leaf pointing along +x, length len, with a central vein.
void leaf(cairo_t* cr, double x, double y, double len, double angle, Color c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The origin is the stalk end, and the two curves mirror each other across the x axis. The
    // path is not cleared here, so callers should arrive with an empty one or their leftover
    // points are filled too.
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.38, len * 0.75, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.38, 0, 0);
    cairo_close_path(cr);
    fillLinear(cr, 0, -len * 0.3, 0, len * 0.3, {{0, mix(c, white, 0.35)}, {1, mix(c, black, 0.3)}});
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.4, -len * 0.03, len * 0.7, -len * 0.02, len * 0.95, 0);
    // Side veins leave in pairs and slant towards the tip: for len = 20 the first pair runs from x
    // = 6 to 8.4, ending 2.4 to either side.
    for (double t : {0.3, 0.5, 0.7}) {
        cairo_move_to(cr, len * t, 0);
        cairo_line_to(cr, len * (t + 0.12), -len * 0.12);
        cairo_move_to(cr, len * t, 0);
        cairo_line_to(cr, len * (t + 0.12), len * 0.12);
    }
    // The floor of 0.5 applies to leaves shorter than 20.
    cairo_set_line_width(cr, std::max(0.5, len * 0.025));
    setColor(cr, rgb(1, 1, 0.85, 0.5));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void renewalSkin(cairo_t* cr, double w, double h) {
    paintLinear(cr, 0, 0, w * 0.3, h, {{0, rgb255(200, 245, 150)}, {0.5, rgb255(90, 190, 70)}, {1, rgb255(20, 100, 50)}});
    glow(cr, w * 0.25, h * 0.2, w * 0.5, rgb(1, 1, 0.85, 0.35));
    // Swirling shoots: spirals unwinding across the face.
    const std::array<std::array<double, 4>, 5> spirals{
        {{60, 95, 34, 1}, {150, 50, 28, -1}, {225, 105, 38, 1}, {20, 20, 20, -1}, {265, 30, 18, 1}}};
    // Each row holds a centre on the 272 by 143 layout, a radius that does not scale with the
    // face, and a direction of 1 or -1.
    for (const auto& s : spirals) {
        double cx = s[0] * w / 272, cy = s[1] * h / 143, r = s[2], dir = s[3];
        cairo_new_path(cr);
        for (double t = 0; t < 3.2 * M_PI; t += 0.1) {
            // Over 1.6 turns the radius shrinks evenly from r to r / 9, so the spiral stops before
            // it closes on its centre.
            double rr = r * (1 - t / (3.6 * M_PI));
            // Negating the angle flips only the sine, which mirrors the spiral and makes it wind
            // the other way.
            double x = cx + rr * std::cos(dir * t), y = cy + rr * std::sin(dir * t);
            // The exact comparison holds because t starts at literal zero and only grows, so just
            // the first point opens the path.
            if (t == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, rgb255(240, 255, 200, 0.55));
        cairo_stroke(cr);
    }
    Rng rng(71);
    const std::array<Color, 4> greens{rgb255(40, 150, 40), rgb255(110, 200, 50), rgb255(20, 110, 60), rgb255(160, 220, 80)};
    // A leaf is placed by its stalk end and may point anywhere, so starts a little beyond the left
    // and top edges still bring some leaves into view.
    for (int i = 0; i < 22; ++i)
        leaf(cr, rng.range(-10, w), rng.range(-5, h), rng.range(16, 34), rng.range(0, 2 * M_PI),
             greens[rng.below(int(greens.size()))]);
    for (int i = 0; i < 12; ++i) sparkle(cr, rng.range(0, w), rng.range(0, h), rng.range(1.5, 3.5), rgb(1, 1, 0.9, 0.8));
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h);
}

// Racing red paint with twin stripes and a chequered fade at the tail.
void enzoSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(255, 60, 40)}, {0.45, rgb255(210, 10, 10)}, {1, rgb255(90, 0, 0)}});
    glow(cr, w * 0.35, h * 0.3, w * 0.5, rgb(1, 0.7, 0.6, 0.25));
    // Chequered flag fading in from the right.
    cairo_save(cr);
    cairo_rectangle(cr, w * 0.55, 0, w * 0.45, h);
    // Confines the chequer to the right 45% of the face, so squares generated from x = 0 are cut
    // away there.
    cairo_clip(cr);
    // The squares are collected in a group so that their alpha can vary across the face; painted
    // directly they would have one uniform strength.
    cairo_push_group(cr);
    const double sq = 9;
    for (int row = 0; row * sq < h; ++row)
        for (int col = 0; col * sq < w; ++col)
            if ((row + col) % 2 == 0) cairo_rectangle(cr, col * sq, row * sq, sq, sq);
    fillColor(cr, rgb(0, 0, 0, 0.5));
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(w * 0.55, 0, w, 0);
    addStops(fade, {{0, rgb(0, 0, 0, 0)}, {1, rgb(0, 0, 0, 1)}});
    // Only the alpha of the fade counts. It multiplies the group's 0.5, giving 0 at 0.55w, 0.25 at
    // 0.775w and 0.5 at the right edge.
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
    // Also drops the clip, which would otherwise cut the stripes off on the left.
    cairo_restore(cr);
    // Two white stripes with gold pinstripes, angled like speed.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, -0.18);
    // With a height of 14 the stripes cover -22 to -8 and 8 to 22, evenly placed around the
    // centre.
    for (double y : {-22.0, 8.0}) {
        // Reaching w to both sides of the centre keeps the ends off the face after the tilt.
        cairo_rectangle(cr, -w, y, 2 * w, 14);
        fillLinear(cr, 0, y, 0, y + 14, {{0, rgb(1, 1, 1)}, {1, rgb(0.85, 0.85, 0.88)}});
        cairo_rectangle(cr, -w, y - 3, 2 * w, 1.4);
        // Both pinstripes stand 1.6 clear of the white: one ends at y - 1.6 and the other starts
        // at y + 15.6, below the stripe's end at y + 14.
        cairo_rectangle(cr, -w, y + 15.6, 2 * w, 1.4);
        fillColor(cr, rgb255(255, 200, 40));
    }
    cairo_restore(cr);
    grain(cr, w, h, 81, 400, 0.05);
    vignette(cr, w, h, 0.45);
    glassGloss(cr, w, h, 0.38);
}

// Beads of water on blue glass: each drop refracts a darker body with a
// bright crescent, a highlight and a shadow below.
void waterDropsSkin(cairo_t* cr, double w, double h) {
    paintLinear(cr, 0, 0, w * 0.4, h, {{0, rgb255(60, 170, 230)}, {1, rgb255(10, 60, 140)}});
    glow(cr, w * 0.3, h * 0.2, w * 0.6, rgb(1, 1, 1, 0.2));
    Rng rng(91);
    for (int i = 0; i < 46; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(2.5, 11);
        // Height varies from 0.85 to 1.05 of the width, so the drops are not perfect circles.
        double ry = r * rng.range(0.85, 1.05);
        ellipse(cr, x + r * 0.15, y + r * 0.35, r, ry);
        fillColor(cr, rgb(0, 0.05, 0.2, 0.3));
        ellipse(cr, x, y, r, ry);
        // Dark at the top and bright at the bottom, as when a drop gathers light on the side away
        // from its source. The stops are translucent, so the blue ground shows through.
        cairo_pattern_t* p = cairo_pattern_create_linear(x, y - ry, x, y + ry);
        addStops(p, {{0, rgb(0, 0.1, 0.3, 0.35)}, {0.6, rgb(0.3, 0.6, 0.9, 0.25)}, {1, rgb(0.8, 0.95, 1, 0.7)}});
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The highlight sits at the upper left, opposite the bright lower edge.
        ellipse(cr, x - r * 0.35, y - ry * 0.45, r * 0.32, r * 0.2, -0.5);
        fillColor(cr, rgb(1, 1, 1, 0.85));
    }
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h, 0.3);
}

void cloudsSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(40, 120, 220)}, {0.7, rgb255(120, 190, 250)}, {1, rgb255(190, 225, 255)}});
    // The sun's glow goes down before the clouds so that they can cover it.
    glow(cr, w * 0.8, h * 0.15, 60, rgb(1, 1, 0.9, 0.5));
    // Clouds are painted in call order, so a later one covers an earlier one where they meet.
    // Positions follow w and h, but the arguments from 60 to 150 stay fixed. The two nearest the
    // top are the most transparent, which makes them look further away.
    cloud(cr, w * 0.2, h * 0.3, 110, rgb(1, 1, 1, 0.95), rgb255(190, 205, 230));
    cloud(cr, w * 0.72, h * 0.52, 140, rgb(1, 1, 1, 0.97), rgb255(180, 195, 225));
    cloud(cr, w * 0.3, h * 0.88, 150, rgb(1, 1, 1, 0.95), rgb255(200, 215, 235));
    cloud(cr, w * 0.95, h * 0.15, 80, rgb(1, 1, 1, 0.85), rgb255(200, 215, 240));
    cloud(cr, w * 0.55, h * 0.12, 60, rgb(1, 1, 1, 0.7), rgb255(210, 220, 240));
    vignette(cr, w, h, 0.3);
    glassGloss(cr, w, h, 0.28);
}

}  // namespace resgen::skin
