// The flag skins. Flags are drawn stretched to the face (most are close to
// its 1.9 : 1) but circles and stars keep their shape. Each gets cloth folds
// and the gloss.
#include "skin_kit.h"
#include "skins.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace resgen::skin {

// Bands of relative sizes. Each band runs on to the far edge and the next
// one covers the rest, so antialiased seams never let the background through.
static void hBands(cairo_t* cr, double w, double h, std::initializer_list<std::pair<double, Color>> bands) {
    // The sizes are only relative, but must not add up to zero. For Colombia's 2, 1, 1 on a height
    // of 143 the bands begin at 0, 71.5 and 107.25, and the rectangles are 143, 71.5 and 35.75
    // tall.
    double total = 0;
    for (const auto& b : bands) total += b.first;
    double y = 0;
    for (const auto& b : bands) {
        double bh = h * b.first / total;
        cairo_rectangle(cr, 0, y, w, h - y);
        fillColor(cr, b.second);
        y += bh;
    }
}

// The same scheme as hBands, run from left to right: each rectangle reaches the right edge and the
// next is painted over it, so the order of the list is the order on the flag.
static void vBands(cairo_t* cr, double w, double h, std::initializer_list<std::pair<double, Color>> bands) {
    double total = 0;
    for (const auto& b : bands) total += b.first;
    double x = 0;
    for (const auto& b : bands) {
        double bw = w * b.first / total;
        cairo_rectangle(cr, x, 0, w - x, h);
        fillColor(cr, b.second);
        x += bw;
    }
}

// The union flag in the rectangle (x, y, w, h).
static void unionFlag(cairo_t* cr, double x, double y, double w, double h) {
    const Color blue = rgb255(1, 33, 105), red = rgb255(200, 16, 46);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The clip cuts off the diagonal strokes where they run past the corners. That matters when
    // the flag is only a canton, as on the Australian one.
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    // From here on the flag is 60 x 30 units whatever its target size. Stroke widths stretch with
    // it: on a 272 x 143 face one unit is 4.53 points across and 4.77 down.
    cairo_scale(cr, w / 60, h / 30);
    cairo_rectangle(cr, 0, 0, 60, 30);
    fillColor(cr, blue);
    // A stroke uses up the path, so the two diagonals are laid afresh for the white pass and for
    // the red one.
    auto diagonals = [&] {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 60, 30);
        cairo_move_to(cr, 60, 0);
        cairo_line_to(cr, 0, 30);
    };
    diagonals();
    cairo_set_line_width(cr, 6);
    setColor(cr, white);
    cairo_stroke(cr);
    // The red saltire is offset (counterchanged): clip to one triangle per quarter.
    cairo_save(cr);
    // Each triangle lies on one side of its diagonal, and the side alternates from quarter to
    // quarter like a pinwheel. Of the red stroke's 4 units only 2 survive, next to 3 units of
    // white on the far side and 1 on the near side.
    cairo_move_to(cr, 30, 15);
    cairo_line_to(cr, 60, 15);
    cairo_line_to(cr, 60, 30);
    cairo_close_path(cr);
    cairo_move_to(cr, 30, 15);
    cairo_line_to(cr, 30, 30);
    cairo_line_to(cr, 0, 30);
    cairo_close_path(cr);
    cairo_move_to(cr, 30, 15);
    cairo_line_to(cr, 0, 15);
    cairo_line_to(cr, 0, 0);
    cairo_close_path(cr);
    cairo_move_to(cr, 30, 15);
    cairo_line_to(cr, 30, 0);
    cairo_line_to(cr, 60, 0);
    cairo_close_path(cr);
    cairo_clip(cr);
    diagonals();
    cairo_set_line_width(cr, 4);
    setColor(cr, red);
    cairo_stroke(cr);
    // This drops the triangles but keeps the outer rectangle clip, since the upright cross has to
    // run the full length of the flag.
    cairo_restore(cr);
    cairo_move_to(cr, 30, 0);
    cairo_line_to(cr, 30, 30);
    cairo_move_to(cr, 0, 15);
    cairo_line_to(cr, 60, 15);
    cairo_set_line_width(cr, 10);
    setColor(cr, white);
    // Preserving the path lets the red cross reuse it. White 10 wide under red 6 wide leaves a
    // white edge of 2 units on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 6);
    setColor(cr, red);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A Nordic cross; positions as fractions of the width and height.
static void nordicCross(cairo_t* cr, double w, double h, double cx, double cy, double thick, Color c) {
    // The thickness is in points and the same for both arms, so the cross keeps even bars on a
    // stretched flag. Both rectangles go into one fill.
    cairo_rectangle(cr, cx * w - thick / 2, 0, thick, h);
    cairo_rectangle(cr, 0, cy * h - thick / 2, w, thick);
    fillColor(cr, c);
}

// Seven red stripes are painted on white, which leaves the six white ones standing. The canton is
// 7/13 of the height, so its lower edge falls exactly on a stripe boundary.
void flagUS(cairo_t* cr, double w, double h) {
    const Color red = rgb255(178, 34, 52), blue = rgb255(60, 59, 110);
    paint(cr, white);
    for (int i = 0; i < 13; i += 2) cairo_rectangle(cr, 0, i * h / 13, w, h / 13);
    fillColor(cr, red);
    double cw = w * 0.4, ch = h * 7 / 13;
    cairo_rectangle(cr, 0, 0, cw, ch);
    fillColor(cr, blue);
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 11; ++col)
            if ((row + col) % 2 == 0) star5(cr, cw * (col + 1) / 12, ch * (row + 1) / 10, h * 0.031);
    fillColor(cr, white);
    // The finish has to come last, as anything drawn after it would lie on top of the folds and
    // the gloss.
    flagFinish(cr, w, h);
}

void flagUK(cairo_t* cr, double w, double h) {
    unionFlag(cr, 0, 0, w, h);
    flagFinish(cr, w, h);
}

// A sun with straight and flaming rays, as on the flags of the south.
static void sunEmblem(cairo_t* cr, double cx, double cy, double r, int rays, Color gold, Color edge) {
    // Even rays are straight and odd ones wavy. An even count keeps them alternating all the way
    // round, while an odd one would put two straight rays side by side where the circle closes.
    // Argentina's 32 gives 16 of each.
    for (int i = 0; i < rays; ++i) {
        double a = 2 * M_PI * i / rays;
        bool wavy = i % 2;
        double len = wavy ? r * 1.75 : r * 1.9, half = wavy ? 0.07 : 0.12;
        // The rays start at 0.8 of the radius, inside the disc, which is painted later and hides
        // their roots.
        cairo_move_to(cr, cx + r * 0.8 * std::cos(a - half), cy + r * 0.8 * std::sin(a - half));
        if (wavy) {
            double m = r * 1.3;
            // The two control points lie on opposite sides of the ray's axis, so this edge swings
            // across it in an S. The other edge returns in a straight line.
            cairo_curve_to(cr, cx + m * std::cos(a + 0.12), cy + m * std::sin(a + 0.12), cx + m * std::cos(a - 0.12),
                           cy + m * std::sin(a - 0.12), cx + len * std::cos(a), cy + len * std::sin(a));
        } else {
            cairo_line_to(cr, cx + len * std::cos(a), cy + len * std::sin(a));
        }
        cairo_line_to(cr, cx + r * 0.8 * std::cos(a + half), cy + r * 0.8 * std::sin(a + half));
        cairo_close_path(cr);
    }
    setColor(cr, gold);
    // The path is kept so that the same rays can be outlined after the fill.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.5);
    setColor(cr, edge);
    cairo_stroke(cr);
    circle(cr, cx, cy, r);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.2, {{0, mix(gold, white, 0.4)}, {1, gold}});
    circle(cr, cx, cy, r);
    cairo_set_line_width(cr, 0.8);
    setColor(cr, edge);
    cairo_stroke(cr);
}

void flagArgentina(cairo_t* cr, double w, double h) {
    const Color sky = rgb255(116, 172, 223);
    hBands(cr, w, h, {{1, sky}, {1, white}, {1, sky}});
    sunEmblem(cr, w / 2, h / 2, h * 0.085, 32, rgb255(246, 180, 14), rgb255(133, 52, 10));
    flagFinish(cr, w, h);
}

// The union flag takes the upper left quarter, with a seven-pointed star centred below it. Star
// positions scale with the width and height, but their radii scale with the height alone, so the
// stars are not stretched.
void flagAustralia(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(1, 33, 105));
    unionFlag(cr, 0, 0, w / 2, h / 2);
    starPath(cr, w / 4, h * 0.75, h * 0.15, h * 0.065, 7);
    fillColor(cr, white);
    // Each entry is x as a fraction of the width, then y and the outer radius as fractions of the
    // height. The inner radius is 0.44 of the outer one. The fifth, smaller star has five points
    // and is added separately.
    const std::array<std::array<double, 3>, 4> crux{{{0.75, 0.83, 0.07}, {0.63, 0.42, 0.07}, {0.75, 0.17, 0.07},
                                                     {0.87, 0.37, 0.07}}};
    for (const auto& s : crux) starPath(cr, s[0] * w, s[1] * h, s[2] * h, s[2] * h * 0.44, 7);
    star5(cr, 0.81 * w, 0.56 * h, 0.042 * h);
    fillColor(cr, white);
    flagFinish(cr, w, h);
}

void flagBrasil(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(0, 156, 59));
    // The rhombus keeps a margin of 1.7/20 of the width and 1.7/14 of the height, so it stretches
    // with the face while the disc inside stays round.
    double mx = w * 1.7 / 20, my = h * 1.7 / 14;
    cairo_move_to(cr, mx, h / 2);
    cairo_line_to(cr, w / 2, my);
    cairo_line_to(cr, w - mx, h / 2);
    cairo_line_to(cr, w / 2, h - my);
    cairo_close_path(cr);
    fillColor(cr, rgb255(255, 223, 0));
    double r = h * 0.25, cx = w / 2, cy = h / 2;
    circle(cr, cx, cy, r);
    fillColor(cr, rgb255(0, 39, 118));
    cairo_save(cr);
    circle(cr, cx, cy, r);
    cairo_clip(cr);
    // The white band sweeps across the globe in a gentle arc.
    double bandR = r * 2.1;
    // The band is part of a large ring centred below and a little left of the globe. That centre
    // is about 2.05r from the globe's own, and the ring runs from 2.08r to 2.24r, so the band
    // passes just above the middle and is 0.16r thick.
    double bx = cx - r * 0.45, by = cy + r * 2.0;
    cairo_arc(cr, bx, by, bandR + r * 0.14, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    // The inner circle runs the opposite way to the outer one, so under Cairo's default winding
    // rule it cuts a hole. The new sub-path keeps a line from being drawn between the two circles.
    cairo_arc_negative(cr, bx, by, bandR - r * 0.02, 2 * M_PI, 0);
    fillColor(cr, white);
    cairo_set_line_width(cr, 0.7);
    Rng rng(181);
    for (int i = 0; i < 22; ++i) {
        // The square root spreads the stars evenly over the area. Without it they would crowd
        // towards the centre. The factor 0.9 keeps star centres off the rim.
        double a = rng.range(0, 2 * M_PI), d = r * std::sqrt(rng.next()) * 0.9;
        double sx = cx + d * std::cos(a), sy = cy + d * std::sin(a);
        double dist = std::hypot(sx - bx, sy - by);
        // Points nearer the ring's centre than its inner edge, less a small margin, are below the
        // band. The rest are dropped, so 22 is the number of tries and not of stars. A dropped
        // point also draws no size.
        if (dist > bandR - r * 0.1) continue;  // stars sit below the band
        star5(cr, sx, sy, rng.range(0.8, 1.9));
    }
    fillColor(cr, white);
    cairo_restore(cr);
    flagFinish(cr, w, h);
}

// The eleven-pointed maple leaf, 4030 units tall, centred on the origin.
void mapleLeaf(cairo_t* cr, double cx, double cy, double height) {
    // The left half of the outline, from the foot of the stem up to the last notch beside the top
    // point, with y growing downwards. The order matters, since the points are joined as listed.
    static const std::array<Pt, 18> half{{{-90, 2030},  {-45, 1167},   {-156, 1069}, {-1015, 1220}, {-899, 900},
                                          {-919, 827},  {-1860, 65},   {-1648, -34}, {-1614, -113}, {-1800, -685},
                                          {-1258, -570}, {-1185, -608}, {-1080, -855}, {-657, -401},  {-546, -458},
                                          {-750, -1510}, {-423, -1321}, {-332, -1348}}};
    double s = height / 4030;
    cairo_save(cr);
    // The outline runs from y = -2000 to 2030, so its middle is at 15. Shifting by 15 scaled units
    // brings that middle to cy.
    cairo_translate(cr, cx, cy - 15 * s);
    cairo_scale(cr, s, s);
    // With no current point the first line_to acts as a move_to, so the leaf does not get joined
    // to an earlier path.
    cairo_new_sub_path(cr);
    for (const Pt& p : half) cairo_line_to(cr, p.x, p.y);
    cairo_line_to(cr, 0, -2000);
    // Walking the half backwards with x negated mirrors it and brings the outline back to the
    // stem: 18 + 1 + 18 = 37 corners.
    for (auto it = half.rbegin(); it != half.rend(); ++it) cairo_line_to(cr, -it->x, it->y);
    cairo_close_path(cr);
    // Only the scaling is undone. The path survives the restore, and the caller fills or strokes
    // it in its own units.
    cairo_restore(cr);
}

void flagCanada(cairo_t* cr, double w, double h) {
    const Color red = rgb255(216, 6, 33);
    // The 1 : 2 : 1 sizes give the white field half the width, 136 points of 272. mapleLeaf then
    // only lays the path, so the fill after it supplies the colour.
    vBands(cr, w, h, {{1, red}, {2, white}, {1, red}});
    mapleLeaf(cr, w / 2, h / 2, h * 0.78);
    fillColor(cr, red);
    flagFinish(cr, w, h);
}

void flagChina(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(238, 28, 37));
    const Color gold = rgb255(255, 255, 0);
    // Positions use a 30 x 20 grid stretched to the face, but star radii use the vertical unit
    // alone, 3 for the large star and 1 for the small ones.
    double ux = w / 30, uy = h / 20;
    Pt big{5 * ux, 5 * uy};
    star5(cr, big.x, big.y, 3 * uy);
    for (Pt p : {Pt{10, 2}, Pt{12, 4}, Pt{12, 7}, Pt{10, 9}}) {
        double x = p.x * ux, y = p.y * uy;
        // Each small star points one tip at the centre of the large one.
        double rot = std::atan2(big.y - y, big.x - x) + M_PI / 2;
        star5(cr, x, y, uy, rot);
    }
    fillColor(cr, gold);
    flagFinish(cr, w, h);
}

void flagColombia(cairo_t* cr, double w, double h) {
    hBands(cr, w, h, {{2, rgb255(252, 209, 22)}, {1, rgb255(0, 56, 147)}, {1, rgb255(206, 17, 38)}});
    flagFinish(cr, w, h);
}

void flagFrance(cairo_t* cr, double w, double h) {
    vBands(cr, w, h, {{1, rgb255(0, 85, 164)}, {1, white}, {1, rgb255(239, 65, 53)}});
    flagFinish(cr, w, h);
}

void flagGermany(cairo_t* cr, double w, double h) {
    hBands(cr, w, h, {{1, rgb255(20, 20, 20)}, {1, rgb255(221, 0, 0)}, {1, rgb255(255, 206, 0)}});
    flagFinish(cr, w, h);
}

void flagIndia(cairo_t* cr, double w, double h) {
    hBands(cr, w, h, {{1, rgb255(255, 153, 51)}, {1, white}, {1, rgb255(19, 136, 8)}});
    const Color navy = rgb255(0, 0, 128);
    double cx = w / 2, cy = h / 2, r = h * 0.135;
    circle(cr, cx, cy, r);
    // The rim is centred on r and covers 0.95r to 1.05r, so the spokes, which end at 0.95r, just
    // meet it.
    cairo_set_line_width(cr, r * 0.1);
    setColor(cr, navy);
    cairo_stroke(cr);
    for (int i = 0; i < 24; ++i) {
        // Spokes are 15 degrees apart, and b lies half a step further on, which puts one dot at
        // the rim between each pair of spokes.
        double a = 2 * M_PI * i / 24, b = a + M_PI / 24;
        // Each spoke is a thin triangle with its base at 0.15r. The hub added after the loop has a
        // radius of 0.2r and covers all the bases.
        cairo_move_to(cr, cx + r * 0.15 * std::cos(a - 0.3), cy + r * 0.15 * std::sin(a - 0.3));
        cairo_line_to(cr, cx + r * 0.95 * std::cos(a), cy + r * 0.95 * std::sin(a));
        cairo_line_to(cr, cx + r * 0.15 * std::cos(a + 0.3), cy + r * 0.15 * std::sin(a + 0.3));
        cairo_close_path(cr);
        circle(cr, cx + r * 0.93 * std::cos(b), cy + r * 0.93 * std::sin(b), r * 0.035);
    }
    circle(cr, cx, cy, r * 0.2);
    fillColor(cr, navy);
    flagFinish(cr, w, h);
}

void flagIndonesia(cairo_t* cr, double w, double h) {
    hBands(cr, w, h, {{1, rgb255(206, 17, 38)}, {1, white}});
    flagFinish(cr, w, h);
}

void flagIreland(cairo_t* cr, double w, double h) {
    vBands(cr, w, h, {{1, rgb255(22, 155, 98)}, {1, white}, {1, rgb255(255, 136, 62)}});
    flagFinish(cr, w, h);
}

void flagIsrael(cairo_t* cr, double w, double h) {
    const Color blue = rgb255(0, 56, 184);
    paint(cr, white);
    // Measured in 160ths of the height, the stripes cover 15 to 40 and 120 to 145, so the margins
    // above and below are equal.
    cairo_rectangle(cr, 0, h * 15 / 160, w, h * 25 / 160);
    cairo_rectangle(cr, 0, h * 120 / 160, w, h * 25 / 160);
    fillColor(cr, blue);
    double cx = w / 2, cy = h / 2, r = h * 0.2;
    // One triangle starts from the top and the other, turned by half a circle, from the bottom.
    // They are separate closed sub-paths, stroked together as the six-pointed star.
    for (double rot : {0.0, M_PI}) {
        cairo_new_sub_path(cr);
        for (int k = 0; k < 3; ++k) {
            double a = rot - M_PI / 2 + k * 2 * M_PI / 3;
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
    }
    cairo_set_line_width(cr, h * 0.035);
    // Mitred corners keep the points sharp. At a 60 degree corner the miter reaches one full line
    // width past the vertex, so the star extends to 0.235 of the height from its centre, not 0.2.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    setColor(cr, blue);
    cairo_stroke(cr);
    flagFinish(cr, w, h);
}

void flagItaly(cairo_t* cr, double w, double h) {
    vBands(cr, w, h, {{1, rgb255(0, 146, 70)}, {1, white}, {1, rgb255(206, 43, 55)}});
    flagFinish(cr, w, h);
}

void flagJapan(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(250, 250, 250));
    // The radius depends on the height alone, so the disc stays round and its diameter is 0.6 of
    // the height.
    circle(cr, w / 2, h / 2, h * 0.3);
    fillColor(cr, rgb255(188, 0, 45));
    flagFinish(cr, w, h);
}

// A crescent opening to the right with an n-pointed star beside it.
static void crescentAndStar(cairo_t* cr, double cx, double cy, double r, int points, Color c) {
    circle(cr, cx, cy, r);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx + r * 0.28, cy, r * 0.82, 2 * M_PI, 0);
    fillColor(cr, c);
    // The star is centred 1.25r to the right with an outer radius of 0.75r, so it spans 0.5r to 2r
    // from cx. A caller has to leave that much room on the right.
    starPath(cr, cx + r * 1.25, cy, r * 0.75, r * 0.33, points);
    fillColor(cr, c);
}

void flagMalaysia(cairo_t* cr, double w, double h) {
    const Color red = rgb255(204, 0, 1);
    paint(cr, white);
    for (int i = 0; i < 14; i += 2) cairo_rectangle(cr, 0, i * h / 14, w, h / 14);
    fillColor(cr, red);
    // The canton is eight of the fourteen stripes high, so it ends on a stripe boundary. The
    // emblem is centred at 4/14 of the height, its vertical middle.
    cairo_rectangle(cr, 0, 0, w / 2, h * 8 / 14);
    fillColor(cr, rgb255(1, 0, 102));
    crescentAndStar(cr, w * 0.19, h * 4 / 14, h * 0.2, 14, rgb255(255, 204, 0));
    flagFinish(cr, w, h);
}

// The emblem's eagle on its cactus, drawn flat in the flag's manner: the
// cactus pads, the eagle with raised wings, head turned, a snake in its beak.
// size is the emblem's height, centred on (cx, cy).
static void eagleOnCactus(cairo_t* cr, double cx, double cy, double size) {
    Frame frame(cr, cx, cy, size);
    // Cactus: a rock, then stacked pads.
    ellipse(cr, 0, 44, 18, 5);
    fillColor(cr, rgb255(120, 90, 60));
    const Color pad = rgb255(40, 130, 60);
    // Each row holds a pad's centre, its two radii and its tilt. Later pads overlap earlier ones,
    // and the gradient runs from x - rx to x + rx so every pad is lit from its own left side.
    for (auto [x, y, rx, ry, a] : std::array<std::array<double, 5>, 5>{{{0, 30, 9, 13, 0},
                                                                         {-13, 16, 7, 10, -0.5},
                                                                         {13, 16, 7, 10, 0.5},
                                                                         {-4, 8, 6, 9, -0.2},
                                                                         {20, 2, 5, 7, 0.7}}}) {
        ellipse(cr, x, y, rx, ry, a);
        fillLinear(cr, x - rx, 0, x + rx, 0, {{0, mix(pad, white, 0.2)}, {1, mix(pad, black, 0.3)}});
    }
    // Eagle: wings raised behind, body, fanned tail, head in profile.
    const Color brown = rgb255(110, 65, 30), dark = rgb255(70, 40, 20);
    // Multiplying each x by side mirrors the wing. The wings are painted first so that the tail
    // and body cover their inner ends.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, side * 4, -18);
        cairo_curve_to(cr, side * 14, -30, side * 22, -40, side * 30, -44);
        // The lower edge steps inwards through (28, -34), (23, -31), (18, -22) and (13, -19). The
        // uneven drops of 3, 9 and 3 give it the jagged look of feather tips.
        for (int i = 0; i < 4; ++i) cairo_line_to(cr, side * (28 - i * 5), -34 + i * 6 - (i % 2) * 3);
        cairo_line_to(cr, side * 8, -8);
        cairo_close_path(cr);
        fillLinear(cr, 0, -44, 0, -8, {{0, mix(brown, white, 0.15)}, {1, dark}});
    }
    cairo_move_to(cr, -6, 8);
    cairo_line_to(cr, 0, 22);
    cairo_line_to(cr, 8, 8);
    cairo_close_path(cr);
    fillColor(cr, dark);
    ellipse(cr, 1, -6, 10, 15, 0.15);
    fillLinear(cr, -10, 0, 10, 0, {{0, mix(brown, white, 0.2)}, {1, dark}});
    circle(cr, -6, -22, 6);
    fillColor(cr, brown);
    cairo_move_to(cr, -11, -24);
    cairo_curve_to(cr, -16, -24, -18, -20, -16, -17);
    cairo_line_to(cr, -11, -20);
    cairo_close_path(cr);
    fillColor(cr, rgb255(230, 180, 40));
    circle(cr, -7, -24, 1.2);
    fillColor(cr, white);
    // Talons on the pad and the snake hanging from the beak.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Line widths here are in the frame's units, as the coordinates are, so they grow and shrink
    // with the emblem.
    cairo_set_line_width(cr, 2.5);
    setColor(cr, rgb255(230, 180, 40));
    cairo_move_to(cr, -2, 6);
    cairo_line_to(cr, -3, 12);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.6);
    setColor(cr, rgb255(60, 150, 70));
    // The snake starts at the beak's tip, near (-16, -18), so the two have to be moved together.
    cairo_move_to(cr, -16, -18);
    cairo_curve_to(cr, -26, -12, -18, -4, -26, 2);
    cairo_curve_to(cr, -32, 6, -28, 12, -22, 10);
    cairo_stroke(cr);
}

void flagMexico(cairo_t* cr, double w, double h) {
    vBands(cr, w, h, {{1, rgb255(0, 104, 71)}, {1, white}, {1, rgb255(206, 17, 38)}});
    double cx = w / 2, cy = h / 2;
    // A wreath of laurel under the eagle.
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 7; ++i) {
            // Since y grows downwards, pi/2 is the bottom of the wreath. The leaves start 0.35
            // radians to either side of it and climb in steps of 0.28 to 2.03, somewhat above the
            // horizontal, which leaves the top open.
            double a = M_PI / 2 + side * (0.35 + i * 0.28);
            double x = cx + h * 0.22 * std::cos(a), y = cy + h * 0.06 + h * 0.2 * std::sin(a);
            // Adding a quarter turn sets each leaf roughly along the curve instead of pointing
            // outwards from the centre.
            ellipse(cr, x, y, h * 0.04, h * 0.018, a + side * M_PI / 2);
            fillColor(cr, i % 2 ? rgb255(40, 120, 50) : rgb255(20, 90, 40));
        }
    // This arc runs from 0.1 to 0.9 of pi, the lower side, and forms the stem. The eagle follows,
    // so it stands in front of the wreath.
    cairo_arc(cr, cx, cy + h * 0.06, h * 0.2, M_PI * 0.1, M_PI * 0.9);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, rgb255(110, 70, 30));
    cairo_stroke(cr);
    eagleOnCactus(cr, cx, cy - h * 0.02, h * 0.42);
    flagFinish(cr, w, h);
}

void flagNicaragua(cairo_t* cr, double w, double h) {
    const Color blue = rgb255(0, 103, 198);
    hBands(cr, w, h, {{1, blue}, {1, white}, {1, blue}});
    double cx = w / 2, cy = h / 2, r = h * 0.15;
    circle(cr, cx, cy, r);
    cairo_set_line_width(cr, r * 0.22);
    setColor(cr, rgb255(200, 160, 40));
    cairo_stroke(cr);
    // The triangle with its rainbow, sky, five volcanoes and sea.
    double tr = r * 0.68;
    // The triangle is laid twice, first as the clip for the scene and then for its outline,
    // because clipping uses up the path.
    auto triangle = [&] {
        cairo_move_to(cr, cx, cy - tr);
        cairo_line_to(cr, cx + tr * 0.95, cy + tr * 0.6);
        cairo_line_to(cr, cx - tr * 0.95, cy + tr * 0.6);
        cairo_close_path(cr);
    };
    cairo_save(cr);
    triangle();
    cairo_clip(cr);
    // The gradient is spread over the full height of the flag, so the small clipped triangle shows
    // only a narrow part from its middle.
    paintVertical(cr, h, {{0, rgb255(120, 200, 240)}, {1, rgb255(60, 140, 210)}});
    const std::array<Color, 5> bow{rgb255(230, 40, 40), rgb255(250, 150, 30), rgb255(250, 230, 50),
                                   rgb255(60, 180, 70), rgb255(50, 90, 200)};
    for (size_t i = 0; i < bow.size(); ++i) {
        // Radii go from 0.72 down to 0.44 of tr in steps of 0.07, the same as the line width, so
        // the five colours meet without gaps. Angles from pi to 2 pi give the upper half of the
        // circle.
        cairo_arc(cr, cx, cy + tr * 0.2, tr * (0.72 - i * 0.07), M_PI, 2 * M_PI);
        cairo_set_line_width(cr, tr * 0.07);
        setColor(cr, bow[i]);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 5; ++i) {
        // Peaks stand 0.35 tr apart while each base is 0.44 tr wide, so neighbours merge into one
        // range.
        double vx = cx - tr * 0.7 + i * tr * 0.35;
        cairo_move_to(cr, vx - tr * 0.22, cy + tr * 0.45);
        cairo_line_to(cr, vx, cy + tr * 0.18);
        cairo_line_to(cr, vx + tr * 0.22, cy + tr * 0.45);
        cairo_close_path(cr);
    }
    fillColor(cr, rgb255(40, 140, 60));
    // The sea starts at 0.42 tr, just above the volcanoes' feet at 0.45, and covers them. Its
    // sides and bottom overrun the triangle and are cut by the clip.
    cairo_rectangle(cr, cx - tr, cy + tr * 0.42, 2 * tr, tr);
    fillColor(cr, rgb255(30, 90, 180));
    cairo_restore(cr);
    // The outline is stroked after the clip is gone, as otherwise only its inner half would show.
    triangle();
    cairo_set_line_width(cr, 0.8);
    setColor(cr, rgb255(200, 160, 40));
    cairo_stroke(cr);
    flagFinish(cr, w, h);
}

void flagNorway(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(186, 12, 47));
    // The two crosses share a centre at 8/22 of the width. The white one is 4/16 of the height
    // thick and the blue one 2/16, which leaves a white border of 1/16 on each side.
    nordicCross(cr, w, h, 8.0 / 22, 0.5, h * 4 / 16, white);
    nordicCross(cr, w, h, 8.0 / 22, 0.5, h * 2 / 16, rgb255(0, 32, 91));
    flagFinish(cr, w, h);
}

void flagPhilippines(cairo_t* cr, double w, double h) {
    hBands(cr, w, h, {{1, rgb255(0, 56, 168)}, {1, rgb255(206, 17, 38)}});
    // The factor 0.866 is half the square root of 3, so the triangle is equilateral with the whole
    // left edge as one side, however wide the face is.
    double tw = h * 0.866;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, tw, h / 2);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillColor(cr, white);
    const Color gold = rgb255(252, 209, 22);
    // A third of the way from the base to the tip is the triangle's centroid, so the sun sits at
    // its middle.
    double cx = tw / 3, cy = h / 2, r = h * 0.08;
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        for (double spread : {-0.16, 0.0, 0.16}) {
            // Each of the eight rays is three spikes, the middle one 2.3r long and the outer ones
            // 1.9r. The test against 0 is exact because spread comes straight from the list. All
            // spikes start at 1.15r, leaving a thin ring of white around the disc.
            double b = a + spread, len = spread == 0 ? r * 2.3 : r * 1.9;
            cairo_move_to(cr, cx + r * 1.15 * std::cos(b - 0.05), cy + r * 1.15 * std::sin(b - 0.05));
            cairo_line_to(cr, cx + len * std::cos(b), cy + len * std::sin(b));
            cairo_line_to(cr, cx + r * 1.15 * std::cos(b + 0.05), cy + r * 1.15 * std::sin(b + 0.05));
            cairo_close_path(cr);
        }
    }
    circle(cr, cx, cy, r);
    fillColor(cr, gold);
    for (Pt p : {Pt{h * 0.09, h * 0.1}, Pt{h * 0.09, h * 0.9}, Pt{tw - h * 0.11, h / 2}}) star5(cr, p.x, p.y, h * 0.05);
    fillColor(cr, gold);
    flagFinish(cr, w, h);
}

void flagPuertoRico(cairo_t* cr, double w, double h) {
    const Color red = rgb255(237, 0, 0);
    paint(cr, white);
    // Stripes 0, 2 and 4 are red, and the white ground shows as the other two.
    for (int i = 0; i < 5; i += 2) cairo_rectangle(cr, 0, i * h / 5, w, h / 5);
    fillColor(cr, red);
    double tw = h * 0.866;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, tw, h / 2);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillColor(cr, rgb255(0, 80, 240));
    // The centroid is about 0.29 of the height from each side of the triangle, so a star of radius
    // 0.15 fits with room to spare.
    star5(cr, tw / 3, h / 2, h * 0.15);
    fillColor(cr, white);
    flagFinish(cr, w, h);
}

void flagRussia(cairo_t* cr, double w, double h) {
    hBands(cr, w, h, {{1, white}, {1, rgb255(0, 57, 166)}, {1, rgb255(213, 43, 30)}});
    flagFinish(cr, w, h);
}

// Green with the creed in white above a sword.
void flagSaudiArabia(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(0, 108, 53));
    // The text is centred in a box from 0.22 to 0.56 of the height, which keeps it clear of the
    // sword at 0.7.
    kit::drawText(cr, "لا إله إلا الله محمد رسول الله", {w * 0.04, h * 0.22, w * 0.92, h * 0.34},
                  kit::Font{"DejaVu Sans", h * 0.1, true}, white, kit::Align::Center);
    // The sword's length follows the width of the face, but its thickness and hilt are fixed point
    // sizes, so they would look thin on a much larger canvas.
    double y = h * 0.7, x0 = w * 0.2, x1 = w * 0.78;
    cairo_move_to(cr, x0, y - 2.5);
    cairo_curve_to(cr, (x0 + x1) / 2, y - 3.5, x1 - 20, y - 3, x1, y - 6);
    cairo_line_to(cr, x1 - 6, y + 1.5);
    cairo_line_to(cr, x0, y + 1.5);
    cairo_close_path(cr);
    fillColor(cr, white);
    cairo_rectangle(cr, x1 - 4, y - 9, 2.5, 16);  // cross guard
    // The grip starts 2 points left of the blade's end and runs to x1 + 12, and the pommel is
    // centred at x1 + 13, so the parts overlap and read as one piece.
    cairo_rectangle(cr, x1 - 2, y - 2, 14, 3.5);  // grip
    fillColor(cr, white);
    circle(cr, x1 + 13, y - 0.3, 2.6);
    fillColor(cr, white);
    flagFinish(cr, w, h);
}

void flagSpain(cairo_t* cr, double w, double h) {
    const Color red = rgb255(170, 21, 27), gold = rgb255(241, 191, 0);
    hBands(cr, w, h, {{1, red}, {2, gold}, {1, red}});
    // A simplified coat of arms: crowned quartered shield between two pillars.
    double cx = w * 0.32, cy = h * 0.52, sw = h * 0.2, sh = h * 0.26;
    for (int side = -1; side <= 1; side += 2) {
        double px = cx + side * sw * 0.95;
        cairo_rectangle(cr, px - 2.5, cy - sh * 0.5, 5, sh);
        fillLinear(cr, px - 2.5, 0, px + 2.5, 0, {{0, rgb255(200, 200, 200)}, {1, rgb255(140, 140, 150)}});
        cairo_rectangle(cr, px - 4, cy - sh * 0.55, 8, 2.5);
        cairo_rectangle(cr, px - 4, cy + sh * 0.5, 8, 2.5);
        fillColor(cr, rgb255(200, 150, 30));
        circle(cr, px, cy - sh * 0.62, 3);
        fillColor(cr, rgb255(200, 150, 30));
    }
    auto shield = [&] {
        cairo_move_to(cr, cx - sw / 2, cy - sh / 2);
        cairo_line_to(cr, cx + sw / 2, cy - sh / 2);
        cairo_line_to(cr, cx + sw / 2, cy + sh * 0.15);
        cairo_curve_to(cr, cx + sw / 2, cy + sh * 0.45, cx + sw * 0.2, cy + sh / 2, cx, cy + sh / 2);
        cairo_curve_to(cr, cx - sw * 0.2, cy + sh / 2, cx - sw / 2, cy + sh * 0.45, cx - sw / 2, cy + sh * 0.15);
        cairo_close_path(cr);
    };
    cairo_save(cr);
    shield();
    // The clip gives the quarters their rounded foot. The lower ones are drawn a full sh tall and
    // simply run past the outline.
    cairo_clip(cr);
    cairo_rectangle(cr, cx - sw / 2, cy - sh / 2, sw / 2, sh * 0.45);
    fillColor(cr, rgb255(200, 30, 40));
    cairo_rectangle(cr, cx, cy - sh / 2, sw / 2, sh * 0.45);
    fillColor(cr, rgb255(240, 235, 225));
    cairo_rectangle(cr, cx - sw / 2, cy - sh * 0.05, sw / 2, sh);
    fillColor(cr, gold);
    // Four red bars on gold, sw/8 apart and half as wide. The extra 1 point moves the first bar
    // off the shield's edge.
    for (int i = 0; i < 4; ++i) cairo_rectangle(cr, cx - sw / 2 + i * sw / 8 + 1, cy - sh * 0.05, sw / 16, sh);
    fillColor(cr, rgb255(200, 30, 40));
    cairo_rectangle(cr, cx, cy - sh * 0.05, sw / 2, sh);
    fillColor(cr, rgb255(200, 30, 40));
    cairo_rectangle(cr, cx - sw * 0.17, cy - sh * 0.4, sw * 0.12, sh * 0.22);
    fillColor(cr, rgb255(250, 200, 40));
    circle(cr, cx + sw * 0.25, cy - sh * 0.28, sw * 0.08);
    fillColor(cr, rgb255(120, 40, 120));
    cairo_restore(cr);
    shield();
    cairo_set_line_width(cr, 1);
    setColor(cr, rgb255(110, 60, 10));
    cairo_stroke(cr);
    // Crown.
    cairo_move_to(cr, cx - sw * 0.45, cy - sh * 0.55);
    cairo_line_to(cr, cx - sw * 0.5, cy - sh * 0.8);
    cairo_line_to(cr, cx - sw * 0.22, cy - sh * 0.68);
    cairo_line_to(cr, cx, cy - sh * 0.9);
    cairo_line_to(cr, cx + sw * 0.22, cy - sh * 0.68);
    cairo_line_to(cr, cx + sw * 0.5, cy - sh * 0.8);
    cairo_line_to(cr, cx + sw * 0.45, cy - sh * 0.55);
    cairo_close_path(cr);
    fillLinear(cr, 0, cy - sh * 0.9, 0, cy - sh * 0.55, {{0, rgb255(255, 220, 80)}, {1, rgb255(200, 140, 20)}});
    flagFinish(cr, w, h);
}

void flagSweden(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(0, 106, 167));
    // The upright is centred at 6/16 of the width, x = 102 on a face 272 wide, and both bars are a
    // fifth of the height thick.
    nordicCross(cr, w, h, 6.0 / 16, 0.5, h * 2 / 10, rgb255(254, 204, 0));
    flagFinish(cr, w, h);
}

void flagSwitzerland(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(218, 41, 28));
    // arm is measured from the centre, so each bar is 0.62 of the height long and 0.19 thick.
    // Using the height for both keeps the cross's arms equal on a wide face.
    double t = h * 0.19, arm = h * 0.31;
    cairo_rectangle(cr, w / 2 - t / 2, h / 2 - arm, t, 2 * arm);
    cairo_rectangle(cr, w / 2 - arm, h / 2 - t / 2, 2 * arm, t);
    fillColor(cr, white);
    flagFinish(cr, w, h);
}

}  // namespace resgen::skin
