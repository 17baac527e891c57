// Activity icons (35 x 35 app-style tiles for the activity wheel rows) and the
// alarm sound pictures (82 x 41 plates for the settings page and the sound wheel).
//
// Index of this file:
//   [SECTION] Tile and symbol helpers
//   [SECTION] Activity symbols
//   [SECTION] Seven-segment clock faces
//   [SECTION] Alarm sound plates
//   [SECTION] Registration
#include "draw_kit.h"
#include "resgen.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace resgen {
namespace {

using kit::Color;
using kit::Rect;
using kit::rgb;
using kit::rgb255;
using kit::circle;
using kit::withShadow;
using Painter = std::function<void(cairo_t*)>;

// ---------------------------------------------------------------------------
// [SECTION] Tile and symbol helpers
// ---------------------------------------------------------------------------

const Color white = rgb(1, 1, 1);


// Switches to punching holes into the current group.
void punch(cairo_t* cr) { cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR); }
// Besides restoring normal painting, this resets the source to opaque white, so symbols also call
// it after drawing in a translucent or coloured source. It does not bring back whatever colour was
// set before punch().
void unpunch(cairo_t* cr) {
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgb(cr, 1, 1, 1);
}


// Only adds a closed outline to the current path; the caller fills, strokes or clears it. Several
// polygons and other shapes can therefore be gathered and painted in one go.
void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (auto [x, y] : points) {
        if (first) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

// The stroke takes the whole current path, so fill or stroke any pending shape before calling
// this. Round caps lengthen the line by half its width at each end, and both the width and the cap
// style stay set on the context afterwards. The operator in force is respected, so after punch()
// it cuts a groove instead of drawing.
void line(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

void label(cairo_t* cr, const std::string& text, Rect box, double size) {
    kit::drawText(cr, text, box, kit::Font{"Liberation Sans", size, true}, white, kit::Align::Center);
}

// The classic glossy tile: a rounded square in a vertical gradient of its
// colour, a crisp rim so it stands out on the light row plate, the symbol in
// white with a shadow, and a curved gloss over the top half.
void tile(cairo_t* cr, Color base, const Painter& symbol) {
    // The body leaves room inside the 35 x 35 image for its shadow: shifted down by 1.2, the
    // shadow ends at y = 1 + 1.2 + 32 = 34.2. The body's centre is (17.5, 17), which is what the
    // symbols are laid out around.
    const Rect body{1.5, 1, 32, 32};
    const double radius = 7.5;
    kit::fillRoundedRect(cr, {body.x, body.y + 1.2, body.w, body.h}, radius, rgb(0, 0, 0, 0.28));
    kit::fillVertical(cr, body, radius, kit::mix(base, white, 0.32), kit::mix(base, rgb(0, 0, 0), 0.28));

    // The symbol goes on before the gloss so that the highlight also passes over it, as if both
    // lay under the same glass.
    withShadow(cr, 0.9, 0.38, symbol);

    // Curved gloss: the lower edge of the highlight is a shallow arc.
    cairo_save(cr);
    // The gloss outline below has square top corners, so it is clipped to the rounded body. A clip
    // can only be narrowed further, which is why the surrounding save and restore are needed to
    // lift it before the rims are stroked.
    kit::roundedRect(cr, body, radius);
    cairo_clip(cr);
    cairo_move_to(cr, body.x, body.y);
    cairo_line_to(cr, body.x + body.w, body.y);
    cairo_line_to(cr, body.x + body.w, body.y + body.h * 0.40);
    // The edge starts at 40% of the height on the right (y = 13.8) and ends at 44% on the left (y
    // = 15.08). The control points at 52% pull its middle down to about y = 16.8, still within the
    // gradient, which ends at y = 17.64.
    cairo_curve_to(cr, body.x + body.w * 0.7, body.y + body.h * 0.52, body.x + body.w * 0.3,
                   body.y + body.h * 0.52, body.x, body.y + body.h * 0.44);
    cairo_close_path(cr);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, body.y, 0, body.y + body.h * 0.52);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.42);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.06);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so this only
    // gives up the one obtained at creation.
    cairo_pattern_destroy(gloss);
    cairo_restore(cr);

    // Two thin rims finish the tile: a light one just inside the edge and a dark one just outside
    // it. Each radius changes by the same amount as the inset or outset, which keeps the corners
    // concentric with the body.
    kit::roundedRect(cr, {body.x + 0.5, body.y + 0.5, body.w - 1, body.h - 1}, radius - 0.5);
    kit::setColor(cr, rgb(1, 1, 1, 0.30));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    kit::roundedRect(cr, {body.x - 0.25, body.y - 0.25, body.w + 0.5, body.h + 0.5}, radius + 0.25);
    kit::setColor(cr, kit::mix(base, rgb(0, 0, 0), 0.55));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
}

// ---------------------------------------------------------------------------
// [SECTION] Activity symbols (drawn on the 35 x 35 tile, centre 17.5, 17)
// ---------------------------------------------------------------------------

void boltPath(cairo_t* cr, double x, double y, double s) {
    // A lightning bolt in a 10 x 16 box scaled by s, top-left at (x, y).
    polygon(cr, {{x + 6.5 * s, y}, {x + 0.5 * s, y + 9 * s}, {x + 4.6 * s, y + 9 * s}, {x + 3 * s, y + 16 * s},
                 {x + 9.5 * s, y + 6.5 * s}, {x + 5.4 * s, y + 6.5 * s}, {x + 7.5 * s, y}});
}

// A phone handset, earpiece up-left, mouthpiece down-right, its handle bowing
// towards the lower left; about 17 points across at s = 1, centred at (cx, cy).
void handset(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // The handset is laid out upright, with its handle bulging to the left, and then turned 45
    // degrees anticlockwise. That sends the top pad to the upper left and the bulge to the lower
    // left.
    cairo_rotate(cr, -M_PI / 4);
    kit::roundedRect(cr, {-3.2, -10.5, 8.6, 5.8}, 2.4);
    cairo_fill(cr);
    kit::roundedRect(cr, {-3.2, 4.7, 8.6, 5.8}, 2.4);
    cairo_fill(cr);
    cairo_set_line_width(cr, 4.6);
    // The handle's ends lie at y = -7.6 and 7.6, inside the two pads, so flat caps stay hidden
    // there. The width is scaled by s as well, because the scale is still active when the stroke
    // is made.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, -0.6, -7.6);
    cairo_curve_to(cr, -5.6, -3.5, -5.6, 3.5, -0.6, 7.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Paints a solid strip and then clears the sprocket holes and two thin separating lines from it.
// It returns in normal white painting, so a caller that wants to cut more out must call punch()
// again.
void filmStrip(cairo_t* cr, Rect r) {
    kit::roundedRect(cr, r, 2);
    cairo_fill(cr);
    punch(cr);
    // The hole count is rounded down and the step is then stretched to fill the width evenly. A
    // strip 24.5 wide gets int(5.83) = 5 holes at a step of 4.9, and the first 2-wide hole starts
    // at r.x + 2.45 - 1.
    int holes = int(r.w / 4.2);
    double step = r.w / holes;
    for (int i = 0; i < holes; ++i) {
        double x = r.x + step * (i + 0.5) - 1;
        cairo_rectangle(cr, x, r.y + 1.2, 2, 2);
        cairo_rectangle(cr, x, r.y + r.h - 3.2, 2, 2);
    }
    cairo_fill(cr);
    cairo_rectangle(cr, r.x + 1.5, r.y + 4.4, r.w - 3, 0.6);
    cairo_rectangle(cr, r.x + 1.5, r.y + r.h - 5, r.w - 3, 0.6);
    cairo_fill(cr);
    unpunch(cr);
}

// The solid shape is the union of the two end ellipses and the rectangle between them, filled as
// one path. All three run in the same direction, so under cairo's default winding rule the
// overlaps stay filled. `top` and `h` include the curved ends, and h must exceed 2 * ry for the
// rectangle to have any height.
void cylinder(cairo_t* cr, double cx, double top, double w, double h, int bands) {
    const double ry = w * 0.2;
    auto ellipse = [&](double y) {
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        cairo_scale(cr, w / 2, ry);
        // Without a new sub-path, cairo would join this ellipse to the previous shape with a
        // straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    ellipse(top + ry);
    ellipse(top + h - ry);
    cairo_rectangle(cr, cx - w / 2, top + ry, w, h - 2 * ry);
    cairo_fill(cr);
    punch(cr);
    cairo_set_line_width(cr, 1.1);
    // This cuts bands + 1 grooves: i = 0 is the front rim of the lid and the rest divide the side
    // evenly. For the disk symbol (top 5.5, w 20, h 23.5, two bands), ry is 4 and the grooves sit
    // at y = 9.5, 14.67 and 19.83. The bottom edge gets none.
    for (int i = 0; i <= bands; ++i) {
        double y = top + ry + (h - 2 * ry) * i / (bands + 1.0);
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        cairo_scale(cr, w / 2, ry);
        cairo_arc(cr, 0, 0, 1, 0, M_PI);
        // The path keeps its elliptical shape after the restore, while the pen goes back to being
        // round. Stroking before it would stretch the groove's thickness along with the ellipse.
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    unpunch(cr);
}

// Angles are in radians clockwise from twelve o'clock, hence sine for x and minus cosine for y,
// with y growing downwards. The hands are independent, so the caller has to pick a pair that makes
// a sensible time.
void clockFace(cairo_t* cr, double cx, double cy, double r, double hourAngle, double minuteAngle) {
    cairo_set_line_width(cr, 2);
    circle(cr, cx, cy, r);
    cairo_stroke(cr);
    line(cr, cx, cy, cx + std::sin(hourAngle) * r * 0.5, cy - std::cos(hourAngle) * r * 0.5, 1.8);
    line(cr, cx, cy, cx + std::sin(minuteAngle) * r * 0.75, cy - std::cos(minuteAngle) * r * 0.75, 1.5);
}

void beamedNotes(cairo_t* cr, double x, double y, double s) {
    // Two eighth notes joined by a beam; (x, y) is the top of the left stem.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    for (double dx : {0.0, 9.0}) {
        cairo_save(cr);
        cairo_translate(cr, dx - 2.6, 13.2);
        cairo_rotate(cr, -0.4);
        cairo_scale(cr, 3.2, 2.3);
        circle(cr, 0, 0, 1);
        cairo_restore(cr);
        cairo_fill(cr);
        // The right stem starts two units higher to meet the rising beam, and both stems end at
        // the same level: 1 + 12.5 = -1 + 14.5 = 13.5, within the note heads. The beam's right
        // edge at 10.5 is the second stem's position plus its 1.5 width.
        cairo_rectangle(cr, dx, dx == 0 ? 1 : -1, 1.5, dx == 0 ? 12.5 : 14.5);
        cairo_fill(cr);
    }
    polygon(cr, {{0, 0.8}, {10.5, -1.6}, {10.5, 1.6}, {0, 4}});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Head and shoulders, 16 * s tall from `top`. The head ends at 7.2 * s and the shoulders start at
// 9 * s, which leaves a gap of 1.8 * s as the neck. The shoulders are the upper half of an ellipse
// closed by a flat base.
void person(cairo_t* cr, double cx, double top, double s) {
    circle(cr, cx, top + 3.6 * s, 3.6 * s);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, top + 16 * s);
    cairo_scale(cr, 6.8 * s, 7 * s);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_fill(cr);
}

// The tail starts one unit inside the body so that no seam shows between the two fills, and it
// reaches 4 units below r. Callers must leave that much room under the rectangle.
void bubble(cairo_t* cr, Rect r, bool tailLeft) {
    kit::roundedRect(cr, r, std::min(r.h / 2, 6.0));
    cairo_fill(cr);
    double ty = r.y + r.h - 1;
    if (tailLeft) polygon(cr, {{r.x + 3, ty}, {r.x + 8.5, ty}, {r.x + 1.5, ty + 5}});
    else polygon(cr, {{r.x + r.w - 3, ty}, {r.x + r.w - 8.5, ty}, {r.x + r.w - 1.5, ty + 5}});
    cairo_fill(cr);
}

void symDevice(cairo_t* cr) {
    kit::roundedRect(cr, {11, 5, 13.5, 24}, 3);
    cairo_fill(cr);
    punch(cr);
    cairo_rectangle(cr, 12.7, 8.3, 10.1, 16);
    circle(cr, 17.75, 26.6, 1.1);
    cairo_fill(cr);
    unpunch(cr);
    // The small app squares are translucent so that they read as dimmer than the body. They can
    // only show because the screen was cleared first: translucent white over opaque white would
    // change nothing.
    kit::setColor(cr, rgb(1, 1, 1, 0.55));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) {
            kit::roundedRect(cr, {14.1 + col * 4.3, 10 + row * 4.6, 3, 3}, 0.8);
            cairo_fill(cr);
        }
    unpunch(cr);
}

// A chip: three pins on each side, with the body filled over their inner ends. Pins and body
// overlap by about half a unit, so the pins look attached.
void symOs(cairo_t* cr) {
    for (int i = 0; i < 3; ++i) {
        double p = 12.5 + i * 4.2;
        cairo_rectangle(cr, p, 6.5, 1.8, 3);
        cairo_rectangle(cr, p, 25.5, 1.8, 3);
        cairo_rectangle(cr, 6.8, p - 0.5, 3, 1.8);
        cairo_rectangle(cr, 25.7, p - 0.5, 3, 1.8);
    }
    cairo_fill(cr);
    kit::roundedRect(cr, {9.3, 9, 16.9, 16.9}, 2.5);
    cairo_fill(cr);
    punch(cr);
    // Drawn while clearing is on, so the letters become holes through which the tile shows. The
    // white passed here has no influence under that operator.
    kit::drawText(cr, "OS", {9.3, 9.2, 16.9, 16.9}, kit::Font{"Liberation Sans", 8.5, true}, white,
                  kit::Align::Center);
    unpunch(cr);
}

// The three visible faces share the centre corner (cx, c) and differ only in opacity (1, 0.78 and
// 0.55), which gives the shading. The outer lower corners are at bottom - (c - mid) = 22.8, so all
// the upright edges have the same length of 10.8.
void symCube(cairo_t* cr) {
    const double cx = 17.75, top = 5.5, mid = 12, c = 18.2, bottom = 29, half = 10;
    polygon(cr, {{cx, top}, {cx + half, mid}, {cx, c}, {cx - half, mid}});
    cairo_fill(cr);
    kit::setColor(cr, rgb(1, 1, 1, 0.78));
    polygon(cr, {{cx - half, mid}, {cx, c}, {cx, bottom}, {cx - half, bottom - (c - mid)}});
    cairo_fill(cr);
    kit::setColor(cr, rgb(1, 1, 1, 0.55));
    polygon(cr, {{cx + half, mid}, {cx, c}, {cx, bottom}, {cx + half, bottom - (c - mid)}});
    cairo_fill(cr);
    unpunch(cr);
}

void symGamepad(cairo_t* cr) {
    // The bar and the two grips go into one path and are filled together, which merges them into a
    // single silhouette.
    kit::roundedRect(cr, {5.5, 11.5, 24.5, 12}, 6);
    circle(cr, 10.2, 21.8, 4.7);
    circle(cr, 25.3, 21.8, 4.7);
    cairo_fill(cr);
    punch(cr);
    // The two bars of the direction pad cross at (11.7, 17.5). The four round buttons form a
    // diamond around (23.6, 18.7), at offsets of 2.9 across and 2.8 down.
    cairo_rectangle(cr, 8.2, 16.3, 7, 2.4);
    cairo_rectangle(cr, 10.5, 14, 2.4, 7);
    circle(cr, 23.6, 15.9, 1.5);
    circle(cr, 26.5, 18.7, 1.5);
    circle(cr, 20.7, 18.7, 1.5);
    circle(cr, 23.6, 21.5, 1.5);
    cairo_fill(cr);
    unpunch(cr);
}

// Returns a painter instead of drawing. The text is captured by value because the painter is kept
// and run after this call has ended. The label goes in the upper right, on the side the handset's
// handle bows away from.
Painter symTalk(const std::string& generation) {
    return [generation](cairo_t* cr) {
        handset(cr, 15.5, 20.5, 1.0);
        label(cr, generation, {17, 4, 16, 12}, 10);
    };
}

void symGlobe3g(cairo_t* cr) {
    const double cx = 15.3, cy = 15.3, r = 9.3;
    cairo_set_line_width(cr, 1.7);
    circle(cr, cx, cy, r);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.2);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A unit circle squeezed sideways makes the curved meridian. The scale is undone before the
    // stroke so that the line keeps an even width of 1.2.
    cairo_scale(cr, r * 0.45, r);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    cairo_stroke(cr);
    line(cr, cx, cy - r, cx, cy + r, 1.2);
    line(cr, cx - r, cy, cx + r, cy, 1.2);
    // These parallels end at 0.85 * r, about 7.9 from the axis. At that height the inner edge of
    // the ring is about 7.2 out and the circle's centre line about 8.2, so the ends are hidden in
    // the ring's own thickness.
    line(cr, cx - r * 0.85, cy - r * 0.48, cx + r * 0.85, cy - r * 0.48, 1.0);
    line(cr, cx - r * 0.85, cy + r * 0.48, cx + r * 0.85, cy + r * 0.48, 1.0);
    kit::roundedRect(cr, {17.5, 19.8, 13.8, 9.5}, 3);
    cairo_fill(cr);
    punch(cr);
    kit::drawText(cr, "3G", {17.5, 20, 13.8, 9.5}, kit::Font{"Liberation Sans", 7.5, true}, white,
                  kit::Align::Center);
    unpunch(cr);
}

void symRecharge(cairo_t* cr) {
    // The hour hand at -60 degrees points to ten and the minute hand to twelve, so the face reads
    // ten o'clock.
    clockFace(cr, 15, 19.5, 8.6, -M_PI / 3, 0);
    cairo_save(cr);
    boltPath(cr, 20.5, 4, 0.95);
    punch(cr);
    cairo_set_line_width(cr, 2.4);
    // Clearing a stroke 2.4 wide removes a margin of 1.2 outside the bolt's outline, which
    // separates it from the clock. The path has to be preserved because the fill below uses the
    // same outline.
    cairo_stroke_preserve(cr);
    unpunch(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}


void symWifi(cairo_t* cr) { kit::wifiSymbol(cr, 17.75, 25.5, 1.0); }

void symVideo(cairo_t* cr) {
    filmStrip(cr, {5.5, 8.5, 24.5, 17.5});
    // filmStrip() ends in normal painting, so clearing must be switched on again for the play
    // triangle. The triangle's middle height, 17.25, is that of the strip.
    punch(cr);
    polygon(cr, {{15, 12.8}, {22, 17.25}, {15, 21.7}});
    cairo_fill(cr);
    unpunch(cr);
}

void symHeadphones(cairo_t* cr) {
    cairo_set_line_width(cr, 2.6);
    cairo_new_sub_path(cr);
    // The upper half circle ends at y = 18.5, below the tops of the ear cups at 17, so the cups
    // cover the band's blunt ends.
    cairo_arc(cr, 17.75, 18.5, 10, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    kit::roundedRect(cr, {6, 17, 6, 11}, 2.5);
    kit::roundedRect(cr, {23.5, 17, 6, 11}, 2.5);
    cairo_fill(cr);
}

void symBook(cairo_t* cr) {
    // Two pages bowing away from the spine.
    cairo_move_to(cr, 17.1, 10);
    cairo_curve_to(cr, 14, 7.6, 9, 7.2, 5.5, 8.5);
    cairo_line_to(cr, 5.5, 26);
    cairo_curve_to(cr, 9, 24.8, 14, 25.3, 17.1, 27.6);
    cairo_close_path(cr);
    // The right page mirrors the left about x = 17.75: matching x values add up to 35.5 (17.1 and
    // 18.4, 5.5 and 30). The text lines below follow the same rule, so a change to one side needs
    // its counterpart on the other.
    cairo_move_to(cr, 18.4, 10);
    cairo_curve_to(cr, 21.5, 7.6, 26.5, 7.2, 30, 8.5);
    cairo_line_to(cr, 30, 26);
    cairo_curve_to(cr, 26.5, 24.8, 21.5, 25.3, 18.4, 27.6);
    cairo_close_path(cr);
    cairo_fill(cr);
    punch(cr);
    cairo_set_line_width(cr, 0.9);
    for (int i = 0; i < 4; ++i) {
        double y = 12.5 + i * 3.4;
        cairo_move_to(cr, 8, y - 0.6);
        cairo_curve_to(cr, 10.5, y - 1.3, 13, y - 0.8, 15, y + 0.4);
        cairo_move_to(cr, 20.5, y + 0.4);
        cairo_curve_to(cr, 22.5, y - 0.8, 25, y - 1.3, 27.5, y - 0.6);
    }
    cairo_stroke(cr);
    unpunch(cr);
}

void symPages(cairo_t* cr) {
    polygon(cr, {{8, 5.5}, {19.5, 5.5}, {24.5, 10.5}, {24.5, 28.5}, {8, 28.5}});
    cairo_fill(cr);
    punch(cr);
    // The folded corner is cleared and then painted again below at 75% opacity. Without the
    // clearing, the translucent fold would vanish against the opaque page.
    polygon(cr, {{19.2, 5.5}, {19.2, 10.8}, {24.5, 10.8}});
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) cairo_rectangle(cr, 10.5, 13.5 + i * 3.3, i == 3 ? 6 : 11, 1.3);
    cairo_fill(cr);
    unpunch(cr);
    kit::setColor(cr, rgb(1, 1, 1, 0.75));
    polygon(cr, {{19.2, 5.5}, {19.2, 10.8}, {24.5, 10.8}});
    cairo_fill(cr);
    // A pen lying across the lower right corner, cut out from the page.
    cairo_save(cr);
    cairo_translate(cr, 24, 21.5);
    cairo_rotate(cr, -M_PI / 4);
    punch(cr);
    // The cleared outline is 1.6 wider than the pen on each side, which leaves a visible gap
    // between pen and page. Both are drawn in the same turned coordinates, with the nib pointing
    // to the lower right.
    kit::roundedRect(cr, {-3.8, -9.5, 7.6, 17}, 1.5);
    cairo_fill(cr);
    unpunch(cr);
    kit::roundedRect(cr, {-2.2, -9, 4.4, 12}, 0.8);
    cairo_fill(cr);
    polygon(cr, {{-2.2, 4}, {2.2, 4}, {0, 8}});
    cairo_fill(cr);
    // This also brings back the 75% white that was set for the fold, so anything added after it
    // needs its own colour or an unpunch().
    cairo_restore(cr);
}

void symBars(cairo_t* cr) {
    const double heights[] = {8, 14, 10.5, 19};
    for (int i = 0; i < 4; ++i) {
        // Bars grow upwards from a shared baseline at y = 26.5, so the top is the baseline minus
        // the height. The axis line sits 0.9 below them.
        kit::roundedRect(cr, {7.6 + i * 5.4, 26.5 - heights[i], 4.2, heights[i]}, 1);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 6, 27.4, 23.5, 1.6);
    cairo_fill(cr);
}

void symReader(cairo_t* cr) {
    kit::roundedRect(cr, {9, 4.5, 17.5, 26}, 2.5);
    cairo_fill(cr);
    punch(cr);
    cairo_rectangle(cr, 11, 7, 13.5, 16.5);
    cairo_fill(cr);
    cairo_rectangle(cr, 14.5, 25.7, 6.5, 1.6);
    cairo_fill(cr);
    unpunch(cr);
    kit::setColor(cr, rgb(1, 1, 1, 0.8));
    // Translucent text lines on the cleared screen; the last one is shorter, like the end of a
    // paragraph.
    for (int i = 0; i < 5; ++i) cairo_rectangle(cr, 12.5, 9 + i * 2.8, i == 4 ? 6 : 10.5, 1.1);
    cairo_fill(cr);
    unpunch(cr);
}

void symMessage(cairo_t* cr) {
    bubble(cr, {5.5, 8, 24.5, 16}, true);
    punch(cr);
    for (int i = 0; i < 3; ++i) circle(cr, 11.8 + i * 6, 16, 1.8);
    cairo_fill(cr);
    unpunch(cr);
}

void symEnvelope(cairo_t* cr) {
    kit::roundedRect(cr, {5.5, 9.5, 24.5, 16.5}, 2);
    cairo_fill(cr);
    punch(cr);
    cairo_set_line_width(cr, 1.6);
    // The flap is one stroke with a corner at (17.75, 19.3), and the round join softens the point
    // where its two halves meet.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 6.5, 10.8);
    cairo_line_to(cr, 17.75, 19.3);
    cairo_line_to(cr, 29, 10.8);
    cairo_stroke(cr);
    line(cr, 6.8, 25, 14, 18, 1.1);
    line(cr, 28.7, 25, 21.5, 18, 1.1);
    unpunch(cr);
}

void symChat(cairo_t* cr) {
    // The bubble behind is dimmed to 70%. bubble() paints in whatever colour is current, so the
    // white has to be restored before the front bubble is drawn.
    kit::setColor(cr, rgb(1, 1, 1, 0.7));
    bubble(cr, {13, 5.5, 17.5, 12}, false);
    unpunch(cr);
    // The front bubble gets a cut-out rim so the two read as separate shapes.
    punch(cr);
    kit::roundedRect(cr, {3.8, 12.3, 20.4, 15.4}, 6.5);
    cairo_fill(cr);
    unpunch(cr);
    bubble(cr, {5, 13.5, 18, 13}, true);
    punch(cr);
    for (int i = 0; i < 3; ++i) circle(cr, 9.5 + i * 4.5, 20, 1.3);
    cairo_fill(cr);
    unpunch(cr);
}

void symRadio(cairo_t* cr) {
    // The aerial's foot at y = 12.5 lies just inside the case, which starts at 12 and is painted
    // afterwards, so no gap shows at the joint.
    line(cr, 10, 12.5, 25.5, 5.5, 1.4);
    circle(cr, 25.5, 5.5, 1.4);
    cairo_fill(cr);
    kit::roundedRect(cr, {5.5, 12, 24.5, 16}, 3);
    cairo_fill(cr);
    punch(cr);
    circle(cr, 12.5, 20, 5);
    cairo_fill(cr);
    unpunch(cr);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) circle(cr, 10.2 + i * 2.3, 17.7 + j * 2.3, 0.75);
    cairo_fill(cr);
    punch(cr);
    cairo_rectangle(cr, 20, 15, 7.5, 3.8);
    circle(cr, 21.5, 23.3, 1.7);
    circle(cr, 26, 23.3, 1.7);
    cairo_fill(cr);
    unpunch(cr);
    cairo_rectangle(cr, 23, 15.4, 0.9, 3);
    cairo_fill(cr);
}

void symPeople(cairo_t* cr) {
    kit::setColor(cr, rgb(1, 1, 1, 0.72));
    person(cr, 22.5, 7, 0.9);
    unpunch(cr);
    punch(cr);
    // An enlarged silhouette of the front person is cleared first (head radius 5.4 against about
    // 3.8), cutting a gap into the dimmer person behind. If the front figure is moved or resized,
    // this outline has to follow it.
    circle(cr, 14, 12.3, 5.4);
    cairo_save(cr);
    cairo_translate(cr, 14, 28);
    cairo_scale(cr, 9.3, 10);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_fill(cr);
    unpunch(cr);
    person(cr, 14, 8.3, 1.06);
    cairo_rectangle(cr, 4, 28, 28, 2);
    punch(cr);
    cairo_fill(cr);
    unpunch(cr);
}

void symPlayButton(cairo_t* cr) {
    circle(cr, 17.75, 17, 10.5);
    cairo_fill(cr);
    punch(cr);
    // The triangle is placed by its visual weight: its centroid is at x = (14.5 + 14.5 + 23.5) / 3
    // = 17.5, close to the disc's centre at 17.75.
    polygon(cr, {{14.5, 11}, {23.5, 17}, {14.5, 23}});
    cairo_fill(cr);
    unpunch(cr);
}

void symCamera(cairo_t* cr) {
    kit::roundedRect(cr, {12, 7.5, 11.5, 5}, 1.5);
    kit::roundedRect(cr, {5.5, 10.5, 24.5, 17}, 3);
    cairo_fill(cr);
    punch(cr);
    // The lens is built from alternating layers: a cleared disc of radius 6.4, a white one of 4.4
    // that leaves a ring 2 wide, and then a small cleared spot as the reflection.
    circle(cr, 17.75, 19, 6.4);
    cairo_fill(cr);
    unpunch(cr);
    circle(cr, 17.75, 19, 4.4);
    cairo_fill(cr);
    punch(cr);
    circle(cr, 16.4, 17.6, 1.3);
    kit::roundedRect(cr, {24, 12.5, 3.6, 2.2}, 0.8);
    cairo_fill(cr);
    unpunch(cr);
}

void symVideoCamera(cairo_t* cr) {
    kit::roundedRect(cr, {4.5, 11, 18, 13}, 3);
    cairo_fill(cr);
    polygon(cr, {{21.5, 15.5}, {30.5, 10.5}, {30.5, 24.5}, {21.5, 19.5}});
    cairo_fill(cr);
    // The recording lamp is red instead of white, so the source must be reset afterwards.
    cairo_set_source_rgb(cr, 1, 0.22, 0.2);
    circle(cr, 8.6, 14.8, 1.7);
    cairo_fill(cr);
    unpunch(cr);
}

void symMoon(cairo_t* cr) {
    circle(cr, 15.5, 18.5, 10);
    cairo_fill(cr);
    punch(cr);
    // The crescent is a disc with a second, offset disc cleared out of it. The letters come
    // afterwards because they partly occupy the cleared area and would otherwise be erased.
    circle(cr, 20.5, 14, 8.6);
    cairo_fill(cr);
    unpunch(cr);
    label(cr, "z", {20.5, 14.5, 9, 10}, 9.5);
    label(cr, "z", {24.5, 6, 8, 9}, 7.5);
}

void symMovieRecharge(cairo_t* cr) {
    filmStrip(cr, {4.5, 8.5, 21, 18});
    cairo_save(cr);
    // The bolt is 1.1 * 9.5 wide from its left point and reaches about x = 28.7, past the strip's
    // right edge at 25.5. The cleared outline of 1.3 keeps the overlapping part legible.
    boltPath(cr, 18.2, 8, 1.1);
    punch(cr);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    unpunch(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void symPin(cairo_t* cr) {
    const double cx = 17.75, cy = 13.5, r = 8;
    const double a = 0.55;  // where the sides leave the circle, below the horizontal
    cairo_new_sub_path(cr);
    // The arc runs over the top from the lower left to the lower right, where it ends at about
    // (24.6, 17.7). The two curves then run down to the tip at (17.75, 29.5) and back up on the
    // mirrored side to where the arc began.
    cairo_arc(cr, cx, cy, r, M_PI - a, 2 * M_PI + a);
    cairo_curve_to(cr, cx + r * std::cos(a) - 1.5, cy + r * std::sin(a) + 3.5, cx + 1, 26.5, cx, 29.5);
    cairo_curve_to(cr, cx - 1, 26.5, cx - r * std::cos(a) + 1.5, cy + r * std::sin(a) + 3.5,
                   cx - r * std::cos(a), cy + r * std::sin(a));
    cairo_close_path(cr);
    cairo_fill(cr);
    punch(cr);
    circle(cr, cx, cy, 3.2);
    cairo_fill(cr);
    unpunch(cr);
}

void symDisk(cairo_t* cr) { cylinder(cr, 17.75, 5.5, 20, 23.5, 2); }

void symDiskFree(cairo_t* cr) {
    cylinder(cr, 17.75, 4.5, 17, 16.5, 1);
    cairo_set_line_width(cr, 1.3);
    kit::roundedRect(cr, {6.5, 23.2, 22.5, 6.2}, 3.1);
    cairo_stroke(cr);
    // The bar inside the outline is inset by 1.9 at the left, top and bottom, and its short length
    // suggests a partly used disk.
    kit::roundedRect(cr, {8.4, 25.1, 9, 2.4}, 1.2);
    cairo_fill(cr);
}

// This computer's rows.

void symGauge(cairo_t* cr) {
    const double cx = 17.75, cy = 22.5, r = 11;
    cairo_set_line_width(cr, 3);
    // Drops any current point, from which cairo_arc would otherwise draw a connecting line to the
    // start of the arc.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    // Ticks at the three inner quarter points of the half circle; the two ends are left out. They
    // run from 4.5 to 2.5 inside the radius, clear of the 3-wide scale, whose inner edge is 1.5
    // inside.
    for (int i = 1; i < 4; ++i) {
        const double a = M_PI + i * M_PI / 4;
        line(cr, cx + (r - 4.5) * std::cos(a), cy + (r - 4.5) * std::sin(a), cx + (r - 2.5) * std::cos(a),
             cy + (r - 2.5) * std::sin(a), 1.4);
    }
    line(cr, cx, cy, cx + (r - 3) * std::cos(-M_PI / 3.2), cy + (r - 3) * std::sin(-M_PI / 3.2), 2.2);
    circle(cr, cx, cy, 2.6);
    cairo_fill(cr);
    label(cr, "W", {cx - 6, cy + 1.5, 12, 8.5}, 7.5);
}

void symLaptopScreenOn(cairo_t* cr) {
    kit::roundedRect(cr, {8, 6.5, 19.5, 15}, 1.8);
    cairo_fill(cr);
    punch(cr);
    cairo_rectangle(cr, 10, 8.5, 15.5, 11);
    // The screen is emptied before it is tinted, because 60% white over the solid lid would stay
    // plain white.
    cairo_fill(cr);
    unpunch(cr);
    kit::setColor(cr, rgb(1, 1, 1, 0.6));  // the lit screen
    cairo_rectangle(cr, 10, 8.5, 15.5, 11);
    cairo_fill(cr);
    unpunch(cr);
    polygon(cr, {{4.5, 27}, {31, 27}, {28.5, 23}, {7, 23}});
    cairo_fill(cr);
}

// A battery lying down, its terminal to the right.
void batteryBody(cairo_t* cr) {
    kit::roundedRect(cr, {5, 10.5, 22, 14}, 2.5);
    cairo_fill(cr);
    kit::roundedRect(cr, {27.2, 14.5, 3, 6}, 1);
    cairo_fill(cr);
}

void symBatteryHealth(cairo_t* cr) {
    batteryBody(cr);
    punch(cr);
    // The cross is centred on the battery's body at (16, 17.5), not on the tile, since the
    // terminal takes up space on the right.
    cairo_rectangle(cr, 14.5, 13, 3, 9);
    cairo_rectangle(cr, 11.5, 16, 9, 3);
    cairo_fill(cr);
    unpunch(cr);
}

void symBatteryCapacity(cairo_t* cr) {
    batteryBody(cr);
    punch(cr);
    kit::drawText(cr, "Wh", {5, 11, 22, 14}, kit::Font{"Liberation Sans", 9, true}, white, kit::Align::Center);
    unpunch(cr);
}

// An arc from `from` to `to` (radians, clockwise) with an arrowhead at its end.
void arcArrow(cairo_t* cr, double cx, double cy, double r, double from, double to) {
    cairo_set_line_width(cr, 2.6);
    cairo_new_path(cr);
    // cairo_arc adds full turns to the end angle while it is smaller than the start, so `to`
    // should be greater than `from` to get the intended sweep.
    cairo_arc(cr, cx, cy, r, from, to);
    cairo_stroke(cr);
    const double ex = cx + r * std::cos(to), ey = cy + r * std::sin(to);
    const double tx = -std::sin(to), ty = std::cos(to);  // along the arc
    const double nx = std::cos(to), ny = std::sin(to);   // across it
    // The tip lies 4.5 beyond the end of the arc along its tangent, and the base is 7.6 wide
    // across it. For to = pi / 2 the end is at the bottom and the tangent is (-1, 0), so the arrow
    // points left, which is clockwise. Callers must leave a free stretch of arc for the head.
    polygon(cr, {{ex + tx * 4.5, ey + ty * 4.5}, {ex + nx * 3.8, ey + ny * 3.8}, {ex - nx * 3.8, ey - ny * 3.8}});
    cairo_fill(cr);
}

void symChargeCycles(cairo_t* cr) {
    // The two arcs are half a turn apart. Each head reaches about 0.14 * pi past its arc, while
    // the gap to the next arc is 0.3 * pi, so the heads do not touch the other arrow.
    arcArrow(cr, 17.75, 17, 10, M_PI * 1.1, M_PI * 1.8);
    arcArrow(cr, 17.75, 17, 10, M_PI * 0.1, M_PI * 0.8);
    boltPath(cr, 13.2, 9.5, 0.85);
    cairo_fill(cr);
}

void symSongs(cairo_t* cr) {
    for (int i = 0; i < 3; ++i) {
        // The lines shorten downwards (10.5, 9, 7.5) to make room for the note heads, which hang
        // to the left of their stems.
        kit::roundedRect(cr, {5.5, 9 + i * 5.5, 10.5 - i * 1.5, 2.4}, 1.2);
        cairo_fill(cr);
    }
    kit::roundedRect(cr, {5.5, 25.5, 24.5, 2.4}, 1.2);
    cairo_fill(cr);
    beamedNotes(cr, 19.2, 6.2, 0.95);
}

// ---------------------------------------------------------------------------
// [SECTION] Seven-segment clock faces
// ---------------------------------------------------------------------------

struct SegmentStyle {
    Color on;
    Color off;          // unlit segments, faintly visible as on a real display
    double thickness;   // of a segment, as a fraction of the digit height
    bool sharp;         // hexagonal segments with pointed ends; otherwise rounded bars
    double slant;       // horizontal shear (italic displays)
    // Adds a wider, translucent pass of the lit segments underneath the solid ones.
    bool glow;
};

// Segment bits a..g for 0..9 (a top, then clockwise, g middle).
constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Adds one segment to the path: a pointed hexagon, or a bare line that the
// caller strokes with round caps.
void segmentPath(cairo_t* cr, double x0, double y0, double x1, double y1, double t, bool sharp) {
    if (!sharp) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        return;
    }
    const double h = t / 2;
    // The hexagon is widened across its direction, so horizontal and vertical segments need
    // different corners. Both forms expect the start to be the left or upper end; swapped ends
    // would put the shoulders outside the points.
    if (std::fabs(y1 - y0) < std::fabs(x1 - x0))
        polygon(cr, {{x0, y0}, {x0 + h, y0 - h}, {x1 - h, y1 - h}, {x1, y1}, {x1 - h, y1 + h}, {x0 + h, y0 + h}});
    else
        polygon(cr, {{x0, y0}, {x0 + h, y0 + h}, {x1 + h, y1 - h}, {x1, y1}, {x1 - h, y1 - h}, {x0 - h, y0 + h}});
}

// Adds either the lit or the unlit segments of one digit to the path without painting. The two
// calls, with lit true and false, split the seven segments between them, so neither colour is laid
// under the other. `value` indexes the table directly and must be 0 to 9.
void digitPath(cairo_t* cr, int value, double x, double y, double w, double h, const SegmentStyle& style,
               bool lit) {
    const double t = h * style.thickness;
    // Rounded bars need the larger gap because their caps add t / 2 at each end: 0.9 * t - 0.5 * t
    // still leaves 0.4 * t to the corner. Pointed ends stop exactly at their end points, so 0.35 *
    // t is enough.
    const double g = style.sharp ? t * 0.35 : t * 0.9;  // keeps neighbouring segments apart
    const double mid = y + h / 2;
    const double segs[7][4] = {
        {x + g, y, x + w - g, y},            // a
        {x + w, y + g, x + w, mid - g},      // b
        {x + w, mid + g, x + w, y + h - g},  // c
        {x + g, y + h, x + w - g, y + h},    // d
        {x, mid + g, x, y + h - g},          // e
        {x, y + g, x, mid - g},              // f
        {x + g, mid, x + w - g, mid},        // g
    };
    for (int i = 0; i < 7; ++i) {
        // Bit i of the table entry belongs to row i of segs, so the rows must stay in the order a
        // to g.
        bool on = (kSegments[value] >> i) & 1;
        if (on == lit) segmentPath(cr, segs[i][0], segs[i][1], segs[i][2], segs[i][3], t, style.sharp);
    }
}

// Draws a time such as "12:00" centred in box, digits as seven-segment glyphs.
void segmentTime(cairo_t* cr, const std::string& time, Rect box, const SegmentStyle& style) {
    const double h = box.h, t = h * style.thickness;
    // All sizes come from the box's height; its width is used only for centring. A text wider than
    // the box is not shrunk but sticks out equally on both sides.
    const double w = h * 0.52, gap = h * 0.26, colon = h * 0.22;
    // Starts at -gap because each character adds a gap and the last one needs none. For "6:30" at
    // height 13, that is 3 * 10.14 + 6.24 - 3.38 = 33.28, so in a box 36 wide the text starts 1.36
    // from the left.
    double total = -gap;
    for (char c : time) total += (c == ':' ? colon + gap : w + gap);
    auto path = [&](bool lit) {
        double x = box.x + (box.w - total) / 2;
        for (char c : time) {
            if (c == ':') {
                // Colons have no unlit state, so they are added only in the lit pass. Anything
                // other than a colon is treated as a digit, so the text may hold only 0 to 9 and
                // ':'.
                if (lit && style.sharp) {
                    circle(cr, x + colon / 2, box.y + h * 0.3, t * 0.55);
                    circle(cr, x + colon / 2, box.y + h * 0.7, t * 0.55);
                }
                x += colon + gap;
                continue;
            }
            digitPath(cr, c - '0', x, box.y, w, h, style, lit);
            x += w + gap;
        }
    };
    // Colons are closed circles, segments are open lines when rounded: a
    // rounded display strokes its segments and fills its colon dots.
    auto paint = [&](bool lit, Color c, double widen) {
        kit::setColor(cr, c);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        path(lit);
        if (style.sharp) {
            // The widening stroke spreads the shape by half of `widen` on each side, and the path
            // is kept so that the fill can cover the inside too.
            if (widen > 0) {
                cairo_set_line_width(cr, widen);
                cairo_stroke_preserve(cr);
            }
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, t + widen);
            cairo_stroke(cr);
        }
    };
    cairo_save(cr);
    // Moving the origin to the box's centre makes the shear lean around the middle, so the text
    // stays centred. With a slant of 0.1 and a height of 13, the top edge moves 0.65 to the right
    // and the bottom edge 0.65 to the left.
    cairo_translate(cr, box.x + box.w / 2, box.y + h / 2);
    cairo_matrix_t shear{1, 0, -style.slant, 1, 0, 0};
    cairo_transform(cr, &shear);
    cairo_translate(cr, -(box.x + box.w / 2), -(box.y + h / 2));
    // The order matters: unlit segments at the bottom, then the glow, then the solid lit segments,
    // which cover the middle of the glow and leave only its 0.8-wide fringe showing.
    paint(false, style.off, 0);
    if (style.glow) paint(true, kit::rgb(style.on.r, style.on.g, style.on.b, 0.28), 1.6);
    paint(true, style.on, 0);
    if (!style.sharp) {
        // The colon dots of a rounded display.
        kit::setColor(cr, style.on);
        // This walk must advance x exactly as path() does, or the dots will drift away from the
        // gap left for them between the digits.
        double x = box.x + (box.w - total) / 2;
        for (char c : time) {
            if (c == ':') {
                circle(cr, x + colon / 2, box.y + h * 0.3, t * 0.55);
                circle(cr, x + colon / 2, box.y + h * 0.7, t * 0.55);
                cairo_fill(cr);
                x += colon + gap;
            } else {
                x += w + gap;
            }
        }
    }
    cairo_restore(cr);
}

// A display window: a dark recessed glass with a faint reflection.
void displayWindow(cairo_t* cr, Rect r, Color glass) {
    // The dark surround extends one unit beyond r on each side, so leave that much space around
    // the window.
    kit::fillRoundedRect(cr, {r.x - 1, r.y - 1, r.w + 2, r.h + 2}, 4, rgb(0, 0, 0, 0.55));
    kit::fillVertical(cr, r, 3, kit::mix(glass, rgb(0, 0, 0), 0.3), glass);
    kit::glossHighlight(cr, r, 3, 0.12);
}

// ---------------------------------------------------------------------------
// [SECTION] Alarm sound plates
// ---------------------------------------------------------------------------

struct AlarmPicture {
    // May be empty, which leaves the caption band blank.
    std::string caption;
    Color plate;
    Painter picture;  // draws inside kPictureDesign
};

// Pictures are drawn in a 74 x 25 design box and fitted into the plate's
// picture area, which keeps a margin under the plate's top edge and stops
// short of the caption band, so picture and caption never touch.
const Rect kPictureDesign{4, 3, 74, 25};
// Centred on the 82-wide plate (9.5 + 63 / 2 = 41). It ends at y = 25.8, which leaves 2.2 above
// the caption band.
const Rect kPictureArea{9.5, 4.5, 63, 21.3};  // the design box at 0.85
constexpr double kCaptionTop = 28;            // the caption band runs from here to the plate's bottom

// The glyphs and the box are captured by value, since the painter outlives this call. The box is
// in design coordinates, which alarmPlate() maps onto the plate.
Painter emoji(std::string glyphs, Rect box = kPictureDesign) {
    return [glyphs = std::move(glyphs), box](cairo_t* cr) { kit::drawEmoji(cr, glyphs, box); };
}

// Two pictures side by side, the second a little smaller, as in a scene.
Painter emojiPair(std::string first, std::string second) {
    return [first = std::move(first), second = std::move(second)](cairo_t* cr) {
        kit::drawEmoji(cr, first, {14, 3, 27, 25});
        kit::drawEmoji(cr, second, {42, 6, 25, 22});
    };
}

// The plate: glossy rounded body in the sound's colour, the picture in its
// area, and the caption on a darker band of its own along the bottom.
void alarmPlate(cairo_t* cr, double w, double h, const AlarmPicture& p) {
    const Rect body{1, 1, w - 2, h - 2};
    const double radius = 8;
    kit::fillRoundedRect(cr, {body.x, body.y + 0.8, body.w, body.h}, radius, rgb(0, 0, 0, 0.35));
    kit::fillVertical(cr, body, radius, kit::mix(p.plate, white, 0.28), kit::mix(p.plate, rgb(0, 0, 0), 0.3));
    // A soft light behind the picture lifts dark pictures off the plate.
    const double glowY = kPictureArea.y + kPictureArea.h / 2;
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, glowY, 2, w / 2, glowY, 28);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.30);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    // The light's radius of 28 is larger than the plate is high, so it is filled through the
    // body's rounded outline to keep it from spilling past the edge.
    kit::roundedRect(cr, body, radius);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);

    cairo_save(cr);
    // The clip keeps oversized pictures out of the caption band and inside the body's sides.
    cairo_rectangle(cr, body.x, body.y, body.w, kCaptionTop - body.y);
    cairo_clip(cr);
    // One factor, 21.3 / 25 = 0.852, is used for both directions so that pictures are not
    // distorted. The steps below map design point (4, 3) to (9.5, 4.5) and the design centre (41,
    // 15.5) to about (41.0, 15.2).
    const double scale = kPictureArea.h / kPictureDesign.h;
    cairo_translate(cr, kPictureArea.x, kPictureArea.y);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -kPictureDesign.x, -kPictureDesign.y);
    // The painter must be set; calling an empty std::function throws.
    p.picture(cr);
    cairo_restore(cr);
    // Laid over the picture but before the caption band, which therefore covers the gloss where
    // they overlap and stays evenly dark.
    kit::glossHighlight(cr, body, radius, 0.30);

    // Caption band: dark enough for white text on every plate colour.
    cairo_save(cr);
    kit::roundedRect(cr, body, radius);
    cairo_clip(cr);
    // On a plate 41 high the band is 1 + 39 - 28 = 12 high. It is a plain rectangle, and the clip
    // above gives it the plate's rounded bottom corners.
    const Rect band{body.x, kCaptionTop, body.w, body.y + body.h - kCaptionTop};
    kit::fillVertical(cr, band, 0, kit::mix(p.plate, rgb(0, 0, 0), 0.62), kit::mix(p.plate, rgb(0, 0, 0), 0.72));
    cairo_rectangle(cr, band.x, band.y, band.w, 0.6);
    kit::setColor(cr, rgb(0, 0, 0, 0.5));
    cairo_fill(cr);
    cairo_restore(cr);
    kit::Font captionFont{"Liberation Sans", 9, true};
    captionFont.hinted = true;
    kit::drawText(cr, p.caption, {band.x + 1, band.y + 0.3, band.w - 2, band.h}, captionFont, white,
                  kit::Align::Center);

    kit::roundedRect(cr, {body.x + 0.5, body.y + 0.5, body.w - 1, body.h - 1}, radius - 0.5);
    kit::setColor(cr, rgb(1, 1, 1, 0.32));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    kit::roundedRect(cr, {body.x - 0.25, body.y - 0.25, body.w + 0.5, body.h + 0.5}, radius + 0.25);
    kit::setColor(cr, kit::mix(p.plate, rgb(0, 0, 0), 0.65));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
}

// Draws two zig-zag lines on each side, 12 and 17 units from cx, each 16 high. The odd points
// swing 2.2 outwards, and multiplying by `side` makes the left half mirror the right.
void vibrationWaves(cairo_t* cr, double cx, double cy) {
    kit::setColor(cr, white);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side : {-1, 1}) {
        for (int i = 0; i < 2; ++i) {
            double x = cx + side * (12 + i * 5);
            cairo_set_line_width(cr, 1.8);
            cairo_move_to(cr, x, cy - 8);
            // A zig-zag buzz line.
            for (int k = 1; k <= 4; ++k) cairo_line_to(cr, x + side * (k % 2 ? 2.2 : 0), cy - 8 + k * 4);
            cairo_stroke(cr);
        }
    }
}

// The position in this list becomes the number in the image's file name, so inserting or
// reordering entries renames the images after them: "Farm", at index 1, is alarm_sound_1.png. The
// display styles are locals, so the painters capture copies of them.
std::vector<AlarmPicture> alarmPictures() {
    const SegmentStyle lcdGreen{rgb255(120, 255, 140), rgb255(60, 140, 80, 0.16), 0.13, false, 0.1, true};
    const SegmentStyle ledRed{rgb255(255, 70, 56), rgb255(140, 30, 30, 0.22), 0.16, true, 0.0, true};
    const SegmentStyle slowBlue{rgb255(130, 205, 255), rgb255(60, 110, 160, 0.14), 0.1, false, 0.0, false};
    const SegmentStyle birdAmber{rgb255(255, 196, 70), rgb255(150, 110, 40, 0.18), 0.14, true, 0.1, true};

    return {
        {"Saxophone", rgb255(176, 120, 30), emoji("🎷")},
        {"Farm", rgb255(90, 150, 50), emojiPair("🐓", "🐑")},
        {"Thunder", rgb255(70, 80, 120), emoji("⛈️")},
        {"Ocean Surf", rgb255(20, 110, 170), emojiPair("🌊", "🐋")},
        {"Piano", rgb255(80, 70, 90), emoji("🎹")},
        {"Cable Car", rgb255(180, 60, 50), emojiPair("🚋", "🔔")},
        {"Motorcycle", rgb255(60, 70, 80), emoji("🏍️")},
        {"Hound Dog", rgb255(150, 100, 60), emoji("🐕")},
        {"Church Bell", rgb255(110, 90, 150), emojiPair("🔔", "⛪")},
        {"Old Phone", rgb255(150, 40, 40), emoji("☎️")},
        {"Cell Phone", rgb255(40, 110, 190), emoji("📱")},
        {"Whirly Bird", rgb255(40, 120, 110),
         [birdAmber](cairo_t* cr) {
             displayWindow(cr, {8, 6, 40, 20}, rgb255(20, 16, 8));
             segmentTime(cr, "6:30", {10, 9.5, 36, 13}, birdAmber);
             kit::drawEmoji(cr, "🐦", {51, 4, 24, 23});
         }},
        {"Classic Digital", rgb255(50, 60, 70),
         [lcdGreen](cairo_t* cr) {
             kit::drawEmoji(cr, "⏰", {5, 4, 22, 22});
             displayWindow(cr, {29, 6, 47, 20}, rgb255(8, 22, 12));
             segmentTime(cr, "12:00", {31, 9.5, 43, 13}, lcdGreen);
         }},
        {"Sharp Digital", rgb255(120, 30, 40),
         [ledRed](cairo_t* cr) {
             displayWindow(cr, {9, 4, 64, 23}, rgb255(14, 4, 4));
             segmentTime(cr, "12:00", {12, 7.5, 58, 16}, ledRed);
         }},
        {"Slow Digital", rgb255(40, 70, 120),
         [slowBlue](cairo_t* cr) {
             displayWindow(cr, {6, 6, 48, 20}, rgb255(8, 14, 26));
             segmentTime(cr, "12:00", {8, 9.5, 44, 13}, slowBlue);
             kit::drawEmoji(cr, "🐌", {56, 7, 21, 19});
         }},
        {"Vibrate Only", rgb255(90, 60, 140),
         [](cairo_t* cr) {
             kit::drawEmoji(cr, "📱", {30, 3, 22, 25});
             vibrationWaves(cr, 41, 15.5);
         }},
    };
}

// ---------------------------------------------------------------------------
// [SECTION] Registration
// ---------------------------------------------------------------------------

struct Icon {
    // Points at a string literal, so it needs no owner and stays valid for the whole run.
    const char* name;
    Color base;
    Painter symbol;
};

// Pairs each file name with its tile colour and its symbol. Most symbols are plain functions,
// while symTalk() is called here to build a painter for each label.
std::vector<Icon> activityIcons() {
    return {
        {"yourdevice.png", rgb255(84, 104, 136), symDevice},
        {"your_os.png", rgb255(76, 86, 200), symOs},
        {"3dgameplay.png", rgb255(146, 70, 204), symCube},
        {"gameplay.png", rgb255(204, 58, 150), symGamepad},
        {"talktime3g.png", rgb255(46, 170, 76), symTalk("3G")},
        {"talktime2g.png", rgb255(24, 146, 128), symTalk("2G")},
        {"3g_internet.png", rgb255(36, 118, 222), symGlobe3g},
        {"recharge_time.png", rgb255(112, 184, 36), symRecharge},
        {"wifi_time.png", rgb255(20, 164, 222), symWifi},
        {"video_playback.png", rgb255(226, 92, 40), symVideo},
        {"audio_playback.png", rgb255(232, 60, 96), symHeadphones},
        {"ibooks_app.png", rgb255(226, 116, 36), symBook},
        {"pages_app.png", rgb255(228, 168, 28), symPages},
        {"numbers_app.png", rgb255(58, 168, 70), symBars},
        {"kindle_app.png", rgb255(56, 66, 88), symReader},
        {"text_messaging.png", rgb255(70, 198, 84), symMessage},
        {"readwrite_email.png", rgb255(40, 132, 240), symEnvelope},
        {"aol_messenger.png", rgb255(232, 184, 30), symChat},
        {"pandora.png", rgb255(32, 74, 156), symRadio},
        {"facebook.png", rgb255(62, 94, 184), symPeople},
        {"youtube.png", rgb255(222, 38, 38), symPlayButton},
        {"take_photos.png", rgb255(104, 116, 130), symCamera},
        {"record_video.png", rgb255(30, 124, 144), symVideoCamera},
        {"standby_time.png", rgb255(62, 52, 146), symMoon},
        {"movie_recharge.png", rgb255(208, 78, 52), symMovieRecharge},
        {"location_services.png", rgb255(28, 150, 232), symPin},
        {"disk_capacity.png", rgb255(82, 100, 132), symDisk},
        {"available_disk_space.png", rgb255(36, 150, 128), symDiskFree},
        {"song_capacity_avail.png", rgb255(178, 62, 200), symSongs},
        {"current_use.png", rgb255(226, 142, 28), symGauge},
        {"idle_screen_on.png", rgb255(70, 108, 172), symLaptopScreenOn},
        {"battery_health.png", rgb255(52, 164, 84), symBatteryHealth},
        {"charge_cycles.png", rgb255(36, 136, 204), symChargeCycles},
        {"battery_capacity.png", rgb255(90, 102, 124), symBatteryCapacity},
    };
}

}  // namespace

// Registers the painters under their file names. The closures hold their own copies of colours,
// symbols and pictures, so nothing refers back to the temporary lists once this function returns.
void registerIconImages(Registry& registry) {
    for (Icon& icon : activityIcons()) {
        // The symbol can be moved out because the list is discarded after the loop. The size
        // arguments are ignored: tile() works in fixed coordinates and fits only a 35 x 35 image.
        registry.image(icon.name, 35, 35, [base = icon.base, symbol = std::move(icon.symbol)](cairo_t* cr, double, double) {
            tile(cr, base, symbol);
        });
    }

    std::vector<AlarmPicture> pictures = alarmPictures();
    for (size_t n = 0; n < pictures.size(); ++n) {
        // Numbers start at 0 and are not padded, giving alarm_sound_0.png, alarm_sound_1.png and
        // so on.
        registry.image("alarm_sound_" + std::to_string(n) + ".png", 82, 41,
                       [picture = pictures[n]](cairo_t* cr, double w, double h) { alarmPlate(cr, w, h, picture); });
    }
    // Uses the same plate as the numbered sounds but lies outside their numbering, so it is
    // unaffected when that list grows.
    registry.image("alarm_sound_playlist.png", 82, 41, [](cairo_t* cr, double w, double h) {
        // No caption: the program writes the chosen song's title in the band.
        AlarmPicture song{"", rgb255(200, 60, 130), [](cairo_t* c) {
                              withShadow(c, 1, 0.4, [](cairo_t* n) {
                                  beamedNotes(n, 30, 6, 1.3);
                                  beamedNotes(n, 52, 10.5, 0.9);
                              });
                          }};
        alarmPlate(cr, w, h, song);
    });
}

}  // namespace resgen
