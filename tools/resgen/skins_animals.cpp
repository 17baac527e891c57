// The animal prints, and the reef with its fish.
#include "skin_kit.h"
#include "skins.h"

#include <array>
#include <cmath>
#include <vector>

namespace resgen::skin {

// Leathery scales: rounded Voronoi tiles, each raised in the middle.
void alligatorSkin(cairo_t* cr, double w, double h) {
    // This ground is never covered again as a whole, so whatever the tiles leave bare stays as the
    // dark seams between the scales.
    paint(cr, rgb255(20, 30, 12));
    // One sequence feeds first the sites and then the shades. An extra draw anywhere shifts every
    // value after it and changes the whole picture.
    Rng rng(101);
    auto sites = jitteredGrid(rng, {0, 0, w, h}, 19, 0.3);
    // The cells are bounded 30 points outside the canvas on each side, so the outermost tiles run
    // off the face instead of ending in a straight cut along its edge.
    auto cells = voronoi(sites, {-30, -30, w + 60, h + 60});
    for (size_t i = 0; i < cells.size(); ++i) {
        // A cell with fewer than three corners encloses no area, so it has no centre to shade
        // from. It is skipped before its shade is drawn.
        if (cells[i].size() < 3) continue;
        Pt c = centroid(cells[i]);
        double shade = rng.range(0, 1);
        Color base = mix(rgb255(70, 90, 35), rgb255(110, 120, 50), shade);
        roundedPoly(cr, cells[i], 0.86, 0.6);
        // The highlight sits 3 left of and 4 above the centroid, which lights the scales from the
        // upper left. The radius is a fixed 16 points, tuned to the grid spacing of 19, so
        // changing one calls for changing the other.
        fillRadial(cr, c.x - 3, c.y - 4, 16, {{0, mix(base, white, 0.3)}, {0.6, base}, {1, mix(base, black, 0.5)}});
    }
    // The finish goes on in this order so that the vignette darkens the grain along with the
    // scales, while the gloss, drawn last, keeps its full brightness.
    grain(cr, w, h, 102, 700, 0.08);
    vignette(cr, w, h, 0.5);
    glassGloss(cr, w, h, 0.3);
}

void cheetahSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(240, 195, 110)}, {0.6, rgb255(215, 160, 70)}, {1, rgb255(160, 105, 40)}});
    glow(cr, w * 0.4, h * 0.4, w * 0.5, rgb255(255, 230, 170, 0.35));
    Rng rng(111);
    auto sites = jitteredGrid(rng, {0, 0, w, h}, 17, 0.3);
    for (const Pt& s : sites) {
        double r = rng.range(3.2, 5.8);
        blob(cr, rng, s.x, s.y, r, r * rng.range(0.7, 1.0), rng.range(0, M_PI), 0.28);
        fillColor(cr, rgb255(30, 20, 12, 0.92));
    }
    grain(cr, w, h, 112, 900, 0.07);
    vignette(cr, w, h, 0.45);
    glassGloss(cr, w, h, 0.28);
}

// A day gecko: bright green bead scales, each lit from above, with
// orange-red patches made of the same beads.
void geckoSkin(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(20, 70, 25));
    Rng rng(121);
    std::vector<std::array<double, 3>> spots;
    // The entries of a braced list are evaluated left to right, so the draws are taken as x, y and
    // radius in that order.
    for (int i = 0; i < 18; ++i) spots.push_back({rng.range(0, w), rng.range(0, h), rng.range(5, 11)});
    const double step = 5.6;
    int row = 0;
    // Rows lie 0.87 of a step apart, close to the 0.866 of hexagonal packing, and odd rows start
    // half a step in. With a step of 5.6 that is 4.87 down and 2.8 across, so each bead nests
    // between two of the row above.
    for (double y = 0; y < h + step; y += step * 0.87, ++row)
        for (double x = (row % 2) * step / 2; x < w + step; x += step) {
            // Radii run from 2.35 to 2.91 points at a spacing of 5.6, so the largest neighbours
            // just touch or overlap while smaller ones let the dark green ground through.
            double r = step * rng.range(0.42, 0.52);
            // The blend follows the height: 0 to 0.2 in the top row, 0.4 to 0.6 halfway down. The
            // random part keeps the rows from showing as even bands.
            Color base = mix(rgb255(140, 230, 60), rgb255(40, 150, 50), y / h * 0.8 + rng.range(0, 0.2));
            for (const auto& spot : spots) {
                // Distance as a fraction of the patch's radius: below 1 the bead's centre is
                // inside. The whole bead takes the patch colour, so a patch's outline follows the
                // beads. Where patches overlap, the last one in the list wins.
                double d = std::hypot(x - spot[0], y - spot[1]) / spot[2];
                if (d < 1) base = mix(rgb255(250, 80, 30), rgb255(250, 160, 40), d * 0.7 + rng.range(0, 0.3));
            }
            circle(cr, x, y, r);
            fillRadial(cr, x - r * 0.35, y - r * 0.45, r * 1.4,
                       {{0, mix(base, white, 0.45)}, {0.5, base}, {1, mix(base, black, 0.45)}});
        }
    vignette(cr, w, h, 0.45);
    glassGloss(cr, w, h, 0.3);
}

// Brown Voronoi patches on a cream ground, built like the alligator's scales but on a grid of 36
// rather than 19. The ground left between the patches forms the pale net, so it has to be painted
// first.
void giraffeSkin(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(245, 232, 200));
    Rng rng(131);
    auto sites = jitteredGrid(rng, {0, 0, w, h}, 36, 0.28);
    auto cells = voronoi(sites, {-40, -40, w + 80, h + 80});
    for (const Poly& cell : cells) {
        if (cell.size() < 3) continue;
        Pt c = centroid(cell);
        Color base = mix(rgb255(165, 85, 30), rgb255(200, 120, 45), rng.next());
        roundedPoly(cr, cell, 0.8, 0.45);
        // The gradient is centred on the patch, unlike the alligator's, so the patch looks flat
        // and merely darkens towards its rim.
        fillRadial(cr, c.x, c.y, 26, {{0, mix(base, rgb255(220, 150, 70), 0.4)}, {1, mix(base, black, 0.2)}});
    }
    grain(cr, w, h, 132, 800, 0.07);
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.28);
}

// Smoky grey fur with open rosettes made of broken dark arcs.
void snowLeopardSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(240, 238, 230)}, {0.6, rgb255(210, 207, 196)}, {1, rgb255(160, 156, 146)}});
    Rng rng(141);
    auto sites = jitteredGrid(rng, {0, 0, w, h}, 36, 0.22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const Pt& s : sites) {
        double r = rng.range(8, 12), squash = rng.range(0.75, 1.0), turn = rng.range(0, M_PI);
        cairo_save(cr);
        cairo_translate(cr, s.x, s.y);
        cairo_rotate(cr, turn);
        // The squash applies only while the path is built. Cairo stores path points already
        // transformed, and a restore does not discard the path, so the fill below still sees the
        // ellipse.
        cairo_scale(cr, 1, squash);
        circle(cr, 0, 0, r * 0.8);
        cairo_restore(cr);
        fillColor(cr, rgb255(175, 170, 160, 0.55));
        // Three or four arcs per rosette, each a full share of the circle less the gap. With three
        // parts and a gap of 0.5 an arc spans 2.09 - 0.5 = 1.59 radians. The start wobbles by up
        // to 0.15, so the openings differ in size.
        int parts = 3 + rng.below(2);
        double gap = rng.range(0.35, 0.6);
        for (int k = 0; k < parts; ++k) {
            double a0 = 2 * M_PI * k / parts + rng.range(-0.15, 0.15);
            double a1 = a0 + 2 * M_PI / parts - gap;
            cairo_save(cr);
            cairo_translate(cr, s.x, s.y);
            cairo_rotate(cr, turn);
            cairo_scale(cr, 1, squash);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, r, a0, a1);
            // Restoring before the stroke matters: Cairo shapes the pen by the transform in force
            // when stroking, so under the squash the line would come out thinner in one direction.
            cairo_restore(cr);
            cairo_set_line_width(cr, r * rng.range(0.3, 0.42));
            setColor(cr, rgb255(60, 60, 64, 0.88));
            cairo_stroke(cr);
        }
    }
    for (int i = 0; i < 40; ++i) {
        double r = rng.range(1.4, 3);
        blob(cr, rng, rng.range(0, w), rng.range(0, h), r, r * 0.8, 0, 0.25, 5);
    }
    // All forty flecks are one path filled once, so each pixel gets the translucent colour a
    // single time.
    fillColor(cr, rgb255(60, 60, 64, 0.8));
    grain(cr, w, h, 142, 900, 0.06);
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.28);
}

// A tapering, slightly wavy stripe from an edge towards the middle.
static void taperedStripe(cairo_t* cr, double x, double y0, double length, double width, double bend, double lean) {
    // The sign of length picks the direction: positive grows down from the top edge, negative
    // grows up from the bottom. dir carries that sign to the base.
    double dir = length > 0 ? 1 : -1;
    double y1 = y0 + length;
    cairo_move_to(cr, x - width / 2, y0);
    // Both sides move by +bend near the base and -bend near the tip, which makes the stripe sway
    // in an S without changing its thickness. The control points are a full width apart at 0.35 of
    // the length, 0.4 of it at 0.7, and both sides meet at the tip.
    cairo_curve_to(cr, x - width / 2 + bend + lean * 0.3, y0 + length * 0.35, x - width * 0.2 - bend + lean * 0.7,
                   y0 + length * 0.7, x + lean, y1);
    cairo_curve_to(cr, x + width * 0.2 - bend + lean * 0.7, y0 + length * 0.7, x + width / 2 + bend + lean * 0.3,
                   y0 + length * 0.35, x + width / 2, y0);
    // The base continues 4 points past the edge, so its blunt end stays off the canvas. The
    // function only adds to the path, and the caller fills.
    cairo_line_to(cr, x + width / 2, y0 - dir * 4);
    cairo_line_to(cr, x - width / 2, y0 - dir * 4);
    cairo_close_path(cr);
}

// Stripes hang from the top or rise from the bottom, 18 to 28 points apart, which gives 10 to 16
// main ones on a face 272 wide. Some get a shorter partner from the opposite edge, 6 to 10 points
// to the right. They are all gathered into one path before the fill.
void tigerSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(255, 170, 50)}, {0.5, rgb255(240, 130, 20)}, {1, rgb255(170, 70, 10)}});
    glow(cr, w * 0.5, h * 0.5, w * 0.45, rgb255(255, 220, 150, 0.35));
    Rng rng(151);
    for (double x = 6; x < w + 10; x += rng.range(18, 28)) {
        bool fromTop = rng.next() < 0.55;
        double len = rng.range(h * 0.45, h * 0.85);
        taperedStripe(cr, x, fromTop ? 0 : h, fromTop ? len : -len, rng.range(5, 10), rng.range(-6, 6),
                      rng.range(-14, 14));
        if (rng.next() < 0.6) {
            double len2 = rng.range(h * 0.2, h * 0.45);
            taperedStripe(cr, x + rng.range(6, 10), fromTop ? h : 0, fromTop ? -len2 : len2, rng.range(4, 7),
                          rng.range(-4, 4), rng.range(-8, 8));
        }
    }
    fillColor(cr, rgb255(25, 15, 10, 0.95));
    grain(cr, w, h, 152, 900, 0.07);
    vignette(cr, w, h, 0.45);
    glassGloss(cr, w, h, 0.28);
}

void zebraSkin(cairo_t* cr, double w, double h) {
    paint(cr, rgb255(248, 248, 244));
    Rng rng(161);
    // The bottom of a stripe lies 10 to 30 points right of its top, so the row starts 30 points
    // off the left edge to fill the lower left corner too.
    double x = -30;
    while (x < w + 30) {
        double width = rng.range(7, 13), gap = rng.range(7, 12);
        double a1 = rng.range(-14, 14), a2 = rng.range(-14, 14), lean = rng.range(10, 30);
        // The foot is 0.5 to 0.9 of the top width, so stripes narrow downwards. Top and foot
        // overshoot the canvas by 2 points to hide their ends.
        double lw = width * rng.range(0.5, 0.9);
        cairo_move_to(cr, x, -2);
        cairo_curve_to(cr, x + a1, h * 0.33, x + lean + a2, h * 0.66, x + lean, h + 2);
        cairo_line_to(cr, x + lean + lw, h + 2);
        cairo_curve_to(cr, x + lean + a2 + lw, h * 0.66, x + a1 + width, h * 0.33, x + width, -2);
        cairo_close_path(cr);
        x += width + gap;
    }
    fillColor(cr, rgb255(18, 18, 20));
    // A few forks pointing in from the edges, as real stripes split.
    for (int i = 0; i < 9; ++i) {
        double fx = rng.range(0, w), fy = rng.next() < 0.5 ? 0 : h;
        // Comparing fy with 0 is exact here, because it was set to either literal 0 or h. The sign
        // then sends the fork inwards from whichever edge it starts on.
        taperedStripe(cr, fx, fy, fy == 0 ? rng.range(20, 45) : -rng.range(20, 45), 6, 2, rng.range(-6, 6));
    }
    fillColor(cr, rgb255(18, 18, 20));
    grain(cr, w, h, 162, 900, 0.06);
    vignette(cr, w, h, 0.4);
    glassGloss(cr, w, h, 0.3);
}

// A butterflyfish, `length` points from snout to tail, facing right (mirror
// -1 faces left): a tall yellow disc with a black band through the eye, fine
// dark stripes, a false eye-spot near the tail and clear fins.
static void butterflyfish(cairo_t* cr, double cx, double cy, double length, double mirror) {
    Frame frame(cr, cx, cy, length, 0, mirror);
    // Tail fin, pale and see-through.
    cairo_move_to(cr, -30, 0);
    // The tail is drawn before the body, which reaches back to x = -35 and so covers the root of
    // the fin at -30.
    cairo_curve_to(cr, -40, -6, -46, -16, -50, -18);
    cairo_curve_to(cr, -47, -6, -47, 6, -50, 18);
    cairo_curve_to(cr, -46, 16, -40, 6, -30, 0);
    cairo_close_path(cr);
    fillColor(cr, rgb255(255, 240, 170, 0.75));
    const std::vector<Pt> body{{50, 2},   {40, -10},  {24, -30}, {2, -42}, {-16, -40}, {-30, -24},
                               {-35, -4}, {-34, 10},  {-26, 26}, {-8, 37}, {14, 32},   {34, 15}};
    smoothClosed(cr, body);
    fillLinear(cr, 0, -36, 0, 32, {{0, rgb255(255, 236, 90)}, {0.55, rgb255(250, 200, 30)}, {1, rgb255(225, 150, 20)}});
    cairo_save(cr);
    // Filling used up the outline, so it is laid again as a clip. Stripes, band and rim can then
    // overrun the body freely.
    smoothClosed(cr, body);
    cairo_clip(cr);
    // Fine diagonal stripes, then the band through the eye and a dark rim
    // along the back fin.
    cairo_set_line_width(cr, 1.4);
    setColor(cr, rgb255(150, 90, 20, 0.35));
    for (double x = -44; x < 30; x += 9) {
        cairo_move_to(cr, x, -44);
        cairo_line_to(cr, x + 24, 44);
    }
    cairo_stroke(cr);
    cairo_move_to(cr, 23, -44);
    // At the eye's height, y = -4, the slanted band reaches from about 24.8 to 35.3. The eye drawn
    // later spans 27.8 to 34.2 and so lies wholly inside it. Move them together.
    cairo_line_to(cr, 33, -44);
    cairo_line_to(cr, 38, 44);
    cairo_line_to(cr, 27, 44);
    cairo_close_path(cr);
    fillColor(cr, rgb255(20, 16, 24));
    smoothClosed(cr, body);
    // The clip hides the outer half of this stroke, leaving a rim 2.5 units wide inside the
    // outline.
    cairo_set_line_width(cr, 5);
    setColor(cr, rgb255(30, 24, 30, 0.7));
    cairo_stroke(cr);
    cairo_restore(cr);
    // The false eye-spot that draws a predator's bite to the wrong end.
    circle(cr, -20, -14, 6.5);
    fillColor(cr, rgb255(255, 255, 240));
    circle(cr, -20, -14, 4.8);
    fillColor(cr, rgb255(20, 16, 24));
    // The real eye, hidden in the band but for its glint, and the snout.
    circle(cr, 31, -4, 3.2);
    fillColor(cr, rgb255(60, 50, 50));
    circle(cr, 31.8, -5, 1);
    fillColor(cr, rgb(1, 1, 1, 0.9));
    // Belly fin.
    cairo_move_to(cr, 10, 24);
    cairo_curve_to(cr, 8, 34, 2, 40, -2, 42);
    cairo_curve_to(cr, 2, 34, 4, 28, 4, 26);
    cairo_close_path(cr);
    fillColor(cr, rgb255(255, 230, 120, 0.8));
}

// A branching coral growing up from (x, baseY): each branch forks into two
// thinner ones.
static void coralBranch(cairo_t* cr, Rng& rng, double x, double y, double length, double angle, double width, int depth) {
    double ex = x + length * std::cos(angle), ey = y + length * std::sin(angle);
    // The stroke uses whatever colour and line cap the caller has set. Each segment is stroked on
    // its own because the width changes at every fork.
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, ex, ey);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // Depth counts the forks still to come. Starting at 3 gives 1 + 2 + 4 + 8 = 15 segments.
    if (depth == 0) return;
    for (double turn : {-0.45, 0.4}) {
        // The wobble of 0.15 is smaller than either turn, so one child always bends left of its
        // parent and the other right.
        double a = angle + turn + rng.range(-0.15, 0.15), l = length * rng.range(0.6, 0.8);
        coralBranch(cr, rng, ex, ey, l, a, width * 0.72, depth - 1);
    }
}

// Draws the coral twice, a wider dark copy and then a narrower one in its own colour, shifted 1
// point left and up, so that the dark copy shows as a shadow along one side.
static void coral(cairo_t* cr, Rng& rng, double x, double baseY, double height, Color c) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, mix(c, black, 0.3));
    // The copy must be taken before the first call advances rng. rng itself moves on, so the next
    // coral grows differently.
    Rng shade = rng;  // the lit copy grows the same branches, a little higher
    coralBranch(cr, rng, x + 1, baseY, height * 0.42, -M_PI / 2, height * 0.12, 3);
    setColor(cr, c);
    coralBranch(cr, shade, x, baseY - 1, height * 0.42, -M_PI / 2, height * 0.09, 3);
    cairo_restore(cr);
}

// A scallop shell: a fan of ribs from its hinge, hinge at the bottom before
// the turn by angle.
void scallopShell(cairo_t* cr, double cx, double cy, double size, double angle, Color c) {
    Frame frame(cr, cx, cy, size, angle);
    cairo_move_to(cr, -12, 40);
    cairo_line_to(cr, -50, -6);
    cairo_curve_to(cr, -44, -44, 44, -44, 50, -6);
    cairo_line_to(cr, 12, 40);
    cairo_close_path(cr);
    fillLinear(cr, 0, -40, 0, 40, {{0, mix(c, white, 0.45)}, {1, mix(c, black, 0.15)}});
    cairo_set_line_width(cr, 4);
    setColor(cr, mix(c, black, 0.3));
    // Seven ribs, 0.2 radians apart, fan out from (0, 36). The middle one ends at (0, -34), the
    // outer ones near (±27.7, -21.8). The hinge plate is drawn afterwards and covers the point
    // where they meet.
    for (int i = -3; i <= 3; ++i) {
        double a = -M_PI / 2 + i * 0.2;
        cairo_move_to(cr, 0, 36);
        cairo_line_to(cr, 70 * std::cos(a) * 0.7, 36 + 70 * std::sin(a));
    }
    cairo_stroke(cr);
    roundedRect(cr, {-16, 32, 32, 12}, 4);
    fillColor(cr, mix(c, black, 0.1));
}

// A small far-off fish in the water's own blue.
static void distantFish(cairo_t* cr, double cx, double cy, double length, double mirror, Color c) {
    Frame frame(cr, cx, cy, length, 0, mirror);
    ellipse(cr, 8, 0, 38, 14);
    cairo_move_to(cr, -26, 0);
    cairo_line_to(cr, -48, -14);
    cairo_line_to(cr, -44, 0);
    cairo_line_to(cr, -48, 14);
    cairo_close_path(cr);
    fillColor(cr, c);
}

// A reef: sunlit blue water, coral along the bottom and a few fish.
void butterflyfishSkin(cairo_t* cr, double w, double h) {
    paintVertical(cr, h, {{0, rgb255(60, 190, 240)}, {0.55, rgb255(10, 110, 200)}, {1, rgb255(5, 40, 110)}});
    // Shafts of sunlight from the surface.
    for (int i = 0; i < 5; ++i) {
        // The five shafts start at 0.1 to 0.98 of the width. Each widens from 18 points at the
        // surface to 35 at the bottom, where the gradient has faded it out.
        double x = w * (0.1 + i * 0.22);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 18, 0);
        cairo_line_to(cr, x + 60, h);
        cairo_line_to(cr, x + 25, h);
        cairo_close_path(cr);
    }
    fillLinear(cr, 0, 0, 0, h, {{0, rgb(1, 1, 1, 0.2)}, {1, rgb(1, 1, 1, 0)}});
    Rng rng(171);
    for (int i = 0; i < 18; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h * 0.8), r = rng.range(1, 3);
        circle(cr, x, y, r);
        setColor(cr, rgb(1, 1, 1, 0.5));
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    // Sand and coral.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, h * 0.88);
    cairo_curve_to(cr, w * 0.3, h * 0.8, w * 0.6, h * 0.95, w, h * 0.84);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fillLinear(cr, 0, h * 0.8, 0, h, {{0, rgb255(220, 200, 150)}, {1, rgb255(150, 130, 90)}});
    // Fish in the left half face left and the one on the right faces right, so all of them swim
    // out of the picture.
    for (Pt f : {Pt{w * 0.12, h * 0.2}, Pt{w * 0.2, h * 0.27}, Pt{w * 0.9, h * 0.55}})
        distantFish(cr, f.x, f.y, 14, f.x < w / 2 ? -1 : 1, rgb255(20, 90, 170, 0.7));
    // The three corals share rng by reference, so changing or reordering one reshapes those after
    // it. Their bases lie below the sand's edge, and the large fish come later to pass in front.
    coral(cr, rng, 24, h - 8, 46, rgb255(240, 110, 90));
    coral(cr, rng, w - 30, h - 10, 52, rgb255(230, 80, 120));
    coral(cr, rng, w - 52, h - 6, 30, rgb255(250, 150, 70));
    scallopShell(cr, w * 0.55, h - 9, 13, 0.2, rgb255(250, 200, 180));
    butterflyfish(cr, w * 0.3, h * 0.42, 52, 1);
    butterflyfish(cr, w * 0.74, h * 0.3, 42, -1);
    butterflyfish(cr, w * 0.6, h * 0.68, 30, 1);
    vignette(cr, w, h, 0.35);
    glassGloss(cr, w, h, 0.25);
}

}  // namespace resgen::skin
