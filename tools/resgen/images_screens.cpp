// Full-screen pages and the small controls laid over them: the charging
// dashboards, the settings dashboard and its overlays, the alarm sounds panel
// and wheel rows, the navigation bar and its highlights, badges, the night
// view and the theme screen buttons.
//
// Index of this file
//   [SECTION] Shared pieces: page background, cards, wells, shadows
//   [SECTION] Icons (Cairo paths, painted through a mask)
//   [SECTION] Charging pages
//   [SECTION] Settings page and its overlays
//   [SECTION] Alarm sounds panel and wheel rows
//   [SECTION] Navigation bar and highlights
//   [SECTION] Badges and night view
//   [SECTION] Theme screen buttons
//   [SECTION] Registration
//
// The program writes text and lays images over these pages at fixed places;
// every page leaves those places free of drawn text and puts the right kind
// of backing under them (light cards under black text, dark glass under the
// bright digits, a groove under the slider).
#include "draw_kit.h"
#include "page_kit.h"
#include "resgen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace resgen {

namespace {

using namespace kit;

const Font kTitleFont{"DejaVu Sans", 20, true};
const Font kLabelFont{"Liberation Sans", 14, true};
const Font kHintFont{"DejaVu Sans", 8.5, false};
const Font kCaptionFont{"DejaVu Sans", 8, true};

const Color kWhite = rgb(1, 1, 1);
const Color kBlack = rgb(0, 0, 0);

// The navigation bar covers the bottom 48 points of every page.
constexpr double kNavTop = 432;

//-----------------------------------------------------------------------------
// [SECTION] Shared pieces: page background, cards, wells, shadows
//-----------------------------------------------------------------------------

Rect inset(Rect r, double d) { return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; }

void strokeRoundedRect(cairo_t* cr, Rect r, double radius, Color c, double width) {
    roundedRect(cr, r, radius);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A blurred drop shadow made of a few stacked, growing rounded rectangles.
void softShadow(cairo_t* cr, Rect r, double radius, double spread, double alpha, double dy = 2) {
    const int steps = 6;
    for (int i = steps; i >= 1; --i) {
        double grow = spread * i / steps;
        fillRoundedRect(cr, {r.x - grow, r.y - grow + dy, r.w + 2 * grow, r.h + 2 * grow}, radius + grow,
                        rgb(0, 0, 0, alpha / steps));
    }
}

// A horizontal line that fades out towards both ends.
void fadedLine(cairo_t* cr, double x0, double x1, double y, Color c, double width = 1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.25, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.75, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_rectangle(cr, x0, y - width / 2, x1 - x0, width);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// An engraved separator: a dark line with a faint light line under it.
void groove(cairo_t* cr, double x0, double x1, double y) {
    fadedLine(cr, x0, x1, y, rgb(0, 0, 0, 0.55));
    fadedLine(cr, x0, x1, y + 1, rgb(1, 1, 1, 0.07));
}

// The dark page every screen shares: a blue-black gradient with a soft cyan
// glow at the top, a faint dot texture, and a plain strip under the nav bar
// (unless the page covers the nav bar).
void pageBackground(cairo_t* cr, double w, double h, bool underNavBar = true) {
    fillVertical(cr, {0, 0, w, h}, 0, rgb255(30, 36, 48), rgb255(10, 11, 15));
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, -40, 10, w / 2, -40, 260);
    cairo_pattern_add_color_stop_rgba(glow, 0, palette::accent.r, palette::accent.g, palette::accent.b, 0.16);
    cairo_pattern_add_color_stop_rgba(glow, 1, palette::accent.r, palette::accent.g, palette::accent.b, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    if (!underNavBar) {
        dots(cr, {4, 4, w - 8, h - 8}, 6, 0.45, rgb(1, 1, 1, 0.025));
        return;
    }
    dots(cr, {4, 4, w - 8, kNavTop - 8}, 6, 0.45, rgb(1, 1, 1, 0.025));
    cairo_rectangle(cr, 0, kNavTop, w, h - kNavTop);
    setColor(cr, palette::background);
    cairo_fill(cr);
}

// The page title with a glowing accent rule under it.
void pageTitle(cairo_t* cr, const std::string& title, double w, double y, Color glowColor = palette::accent) {
    drawTextShadowed(cr, title, {0, y, w, 26}, kTitleFont, palette::text, Align::Center);
    fadedLine(cr, 60, w - 60, y + 30, mix(glowColor, kWhite, 0.2), 1);
    fadedLine(cr, 40, w - 40, y + 30, rgb(glowColor.r, glowColor.g, glowColor.b, 0.25), 4);
}

// A raised dark panel for groups of rows. Large panels get a sheen that
// fades out smoothly instead of the hard-edged gloss band of small buttons.
void darkGroup(cairo_t* cr, Rect r, double radius = 12) {
    softShadow(cr, r, radius, 6, 0.45, 3);
    fillVertical(cr, r, radius, mix(palette::panel, kWhite, 0.12), mix(palette::panel, kBlack, 0.3));
    cairo_save(cr);
    roundedRect(cr, r, radius);
    cairo_clip(cr);
    double sheen = std::min(r.h * 0.5, 40.0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, r.y, 0, r.y + sheen);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.14);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_rectangle(cr, r.x, r.y, r.w, sheen);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    strokeRoundedRect(cr, inset(r, 0.5), radius - 0.5, rgb(0, 0, 0, 0.6), 1);
    // Inner rim lit from above, fading down the sides.
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, r.y, 0, r.y + std::min(r.h, 60.0));
    cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.2);
    cairo_pattern_add_color_stop_rgba(rim, 1, 1, 1, 1, 0);
    roundedRect(cr, inset(r, 1.5), radius - 1.5);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
}

// A light card that carries the program's black text.
void lightCard(cairo_t* cr, Rect r, double radius = 10) {
    softShadow(cr, r, radius, 7, 0.6, 3);
    fillVertical(cr, r, radius, rgb255(252, 253, 255), mix(palette::lightPanel, rgb255(196, 202, 212), 0.5));
    glossHighlight(cr, r, radius, 0.55);
    strokeRoundedRect(cr, inset(r, 0.5), radius - 0.5, rgb(0, 0, 0, 0.45), 1);
    strokeRoundedRect(cr, inset(r, 1.5), radius - 1.5, rgb(1, 1, 1, 0.8), 1);
}

// A recessed slot: dark, with an inner shadow at the top and a light lip below.
void well(cairo_t* cr, Rect r, double radius, Color base = rgb255(10, 12, 16)) {
    fillRoundedRect(cr, {r.x, r.y + 1, r.w, r.h}, radius, rgb(1, 1, 1, 0.08));
    fillVertical(cr, r, radius, mix(base, kBlack, 0.5), mix(base, kWhite, 0.04));
    cairo_save(cr);
    roundedRect(cr, r, radius);
    cairo_clip(cr);
    strokeRoundedRect(cr, {r.x - 1, r.y, r.w + 2, r.h + 3}, radius + 1, rgb(0, 0, 0, 0.6), 2);
    cairo_restore(cr);
    strokeRoundedRect(cr, inset(r, 0.5), radius - 0.5, rgb(0, 0, 0, 0.7), 1);
}

// A glossy button face: gradient body, shine, crisp edge.
void glossyButton(cairo_t* cr, Rect r, double radius, Color base, double shine = 0.45) {
    fillVertical(cr, r, radius, mix(base, kWhite, 0.28), mix(base, kBlack, 0.32));
    glossHighlight(cr, r, radius, shine);
    strokeRoundedRect(cr, inset(r, 0.5), radius - 0.5, mix(base, kBlack, 0.6), 1);
    // A faint inner rim catches the light along the top edge.
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h / 2);
    cairo_clip(cr);
    strokeRoundedRect(cr, inset(r, 1.5), radius - 1.5, rgb(1, 1, 1, 0.35), 1);
    cairo_restore(cr);
}

void fillCircle(cairo_t* cr, double cx, double cy, double r, Color c) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, c);
    cairo_fill(cr);
}

// A glossy sphere-like round button.
void roundGlossyButton(cairo_t* cr, double cx, double cy, double r, Color base) {
    // Bezel ring.
    cairo_pattern_t* bezel = cairo_pattern_create_linear(0, cy - r - 2, 0, cy + r + 2);
    cairo_pattern_add_color_stop_rgba(bezel, 0, 0, 0, 0, 0.7);
    cairo_pattern_add_color_stop_rgba(bezel, 1, 1, 1, 1, 0.18);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r + 2, 0, 2 * M_PI);
    cairo_set_source(cr, bezel);
    cairo_fill(cr);
    cairo_pattern_destroy(bezel);
    // Body.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx, cy - r * 0.5, r * 0.1, cx, cy, r * 1.05);
    Color hi = mix(base, kWhite, 0.3), lo = mix(base, kBlack, 0.55);
    cairo_pattern_add_color_stop_rgba(body, 0, hi.r, hi.g, hi.b, 1);
    cairo_pattern_add_color_stop_rgba(body, 1, lo.r, lo.g, lo.b, 1);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Shine: an ellipse over the top half.
    cairo_save(cr);
    cairo_translate(cr, cx, cy - r * 0.45);
    cairo_scale(cr, r * 0.78, r * 0.48);
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, -1, 0, 1);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0.04);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
    cairo_restore(cr);
    // Edge.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
    setColor(cr, rgb(0, 0, 0, 0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

//-----------------------------------------------------------------------------
// [SECTION] Icons (Cairo paths, painted through a mask)
//-----------------------------------------------------------------------------

// Every icon is drawn in white into a group and then used as a mask, so an
// icon made of several fills and cut-outs (CAIRO_OPERATOR_CLEAR) still gets
// one drop shadow and one metallic gradient.
using IconShape = void (*)(cairo_t*, Rect);

void paintIcon(cairo_t* cr, Rect box, IconShape shape, Color top, Color bottom, double shadowAlpha = 0.6) {
    cairo_save(cr);
    cairo_rectangle(cr, box.x - 3, box.y - 3, box.w + 6, box.h + 6);
    cairo_clip(cr);
    cairo_push_group(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    shape(cr, box);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    if (shadowAlpha > 0) {
        cairo_save(cr);
        cairo_translate(cr, 0, 1);
        setColor(cr, rgb(0, 0, 0, shadowAlpha));
        cairo_mask(cr, mask);
        cairo_restore(cr);
    }
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, box.y, 0, box.y + box.h);
    cairo_pattern_add_color_stop_rgba(grad, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(grad, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, grad);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(grad);
    cairo_pattern_destroy(mask);
    cairo_restore(cr);
}

void clearMode(cairo_t* cr) { cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR); }
void paintMode(cairo_t* cr) {
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgb(cr, 1, 1, 1);
}

void batteryShape(cairo_t* cr, Rect b) {
    Rect body{b.x + b.w * 0.04, b.y + b.h * 0.24, b.w * 0.84, b.h * 0.52};
    roundedRect(cr, body, b.h * 0.1);
    cairo_fill(cr);
    clearMode(cr);
    roundedRect(cr, inset(body, b.w * 0.075), b.h * 0.05);
    cairo_fill(cr);
    paintMode(cr);
    Rect level = inset(body, b.w * 0.14);
    level.w *= 0.65;
    roundedRect(cr, level, 1);
    cairo_fill(cr);
    roundedRect(cr, {body.x + body.w + b.w * 0.015, b.y + b.h * 0.38, b.w * 0.08, b.h * 0.24}, 1);
    cairo_fill(cr);
}

void paletteShape(cairo_t* cr, Rect b) {
    double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, b.w * 0.48, b.h * 0.42);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    clearMode(cr);
    // Thumb hole and a notch on the lower right.
    cairo_arc(cr, cx + b.w * 0.2, cy + b.h * 0.16, b.w * 0.085, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + b.w * 0.42, cy + b.h * 0.36, b.w * 0.17, 0, 2 * M_PI);
    cairo_fill(cr);
    // Paint wells.
    const double wells[4][2] = {{-0.25, -0.14}, {-0.04, -0.25}, {0.19, -0.17}, {-0.24, 0.13}};
    for (auto& p : wells) {
        cairo_arc(cr, cx + p[0] * b.w, cy + p[1] * b.h, b.w * 0.075, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    paintMode(cr);
}

void gearShape(cairo_t* cr, Rect b) {
    double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    double rOut = std::min(b.w, b.h) * 0.48, rIn = rOut * 0.74;
    const int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        double a = i * 2 * M_PI / teeth;
        double a0 = a - 0.36, a1 = a - 0.2, a2 = a + 0.2, a3 = a + 0.36;
        if (i == 0) cairo_move_to(cr, cx + rIn * std::cos(a0), cy + rIn * std::sin(a0));
        else cairo_line_to(cr, cx + rIn * std::cos(a0), cy + rIn * std::sin(a0));
        cairo_line_to(cr, cx + rOut * std::cos(a1), cy + rOut * std::sin(a1));
        cairo_line_to(cr, cx + rOut * std::cos(a2), cy + rOut * std::sin(a2));
        cairo_line_to(cr, cx + rIn * std::cos(a3), cy + rIn * std::sin(a3));
        cairo_arc(cr, cx, cy, rIn, a3, a + 2 * M_PI / teeth - 0.36);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
    clearMode(cr);
    cairo_arc(cr, cx, cy, rOut * 0.34, 0, 2 * M_PI);
    cairo_fill(cr);
    paintMode(cr);
}

void bulbShape(cairo_t* cr, Rect b) {
    double cx = b.x + b.w / 2;
    double r = b.w * 0.3, cy = b.y + r + b.h * 0.04;
    cairo_arc(cr, cx, cy, r, M_PI * 0.78, M_PI * 2.22);
    cairo_line_to(cr, cx + r * 0.5, b.y + b.h * 0.7);
    cairo_line_to(cr, cx - r * 0.5, b.y + b.h * 0.7);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Screw base: two bands and a tip.
    for (int i = 0; i < 2; ++i)
        roundedRect(cr, {cx - r * 0.5, b.y + b.h * (0.74 + 0.1 * i), r, b.h * 0.07}, 0.8), cairo_fill(cr);
    cairo_arc(cr, cx, b.y + b.h * 0.94, r * 0.28, 0, M_PI);
    cairo_fill(cr);
    // A highlight cut into the glass.
    clearMode(cr);
    cairo_set_line_width(cr, b.w * 0.07);
    cairo_arc(cr, cx, cy, r * 0.62, M_PI * 1.1, M_PI * 1.45);
    cairo_stroke(cr);
    paintMode(cr);
}

void boltPath(cairo_t* cr, Rect b) {
    auto p = [&](double x, double y) { return std::pair{b.x + x * b.w, b.y + y * b.h}; };
    const std::pair<double, double> pts[] = {p(0.62, 0.0), p(0.16, 0.56), p(0.46, 0.56), p(0.36, 1.0),
                                             p(0.84, 0.4), p(0.54, 0.4),  p(0.66, 0.0)};
    cairo_move_to(cr, pts[0].first, pts[0].second);
    for (auto& [x, y] : pts) cairo_line_to(cr, x, y);
    cairo_close_path(cr);
}

void boltShape(cairo_t* cr, Rect b) {
    boltPath(cr, b);
    cairo_fill(cr);
}

void gridShape(cairo_t* cr, Rect b) {
    double cell = std::min(b.w, b.h) / 3, gap = cell * 0.22;
    double x0 = b.x + (b.w - 3 * cell) / 2, y0 = b.y + (b.h - 3 * cell) / 2;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            roundedRect(cr, {x0 + c * cell + gap / 2, y0 + r * cell + gap / 2, cell - gap, cell - gap}, cell * 0.2);
            cairo_fill(cr);
        }
}

void moonShape(cairo_t* cr, Rect b) {
    double r = std::min(b.w, b.h) / 2;
    double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    clearMode(cr);
    cairo_arc(cr, cx + r * 0.5, cy - r * 0.35, r * 0.86, 0, 2 * M_PI);
    cairo_fill(cr);
    paintMode(cr);
}

void starShape(cairo_t* cr, Rect b) {
    kit::starPath(cr, b.x + b.w / 2, b.y + b.h / 2, b.w / 2, b.w / 2 * 0.3, 4);
    cairo_fill(cr);
}

void speakerBody(cairo_t* cr, Rect b) {
    double cy = b.y + b.h / 2;
    cairo_move_to(cr, b.x, cy - b.h * 0.17);
    cairo_line_to(cr, b.x + b.w * 0.22, cy - b.h * 0.17);
    cairo_line_to(cr, b.x + b.w * 0.5, cy - b.h * 0.42);
    cairo_line_to(cr, b.x + b.w * 0.5, cy + b.h * 0.42);
    cairo_line_to(cr, b.x + b.w * 0.22, cy + b.h * 0.17);
    cairo_line_to(cr, b.x, cy + b.h * 0.17);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void speakerQuietShape(cairo_t* cr, Rect b) { speakerBody(cr, b); }

void speakerLoudShape(cairo_t* cr, Rect b) {
    speakerBody(cr, b);
    double cx = b.x + b.w * 0.42, cy = b.y + b.h / 2;
    cairo_set_line_width(cr, b.w * 0.085);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 1; i <= 3; ++i) {
        double r = b.w * (0.12 + 0.16 * i);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, -0.75, 0.75);
        cairo_stroke(cr);
    }
}

void noteShape(cairo_t* cr, Rect b) {
    // Two beamed eighth notes.
    auto head = [&](double x, double y) {
        cairo_save(cr);
        cairo_translate(cr, b.x + x * b.w, b.y + y * b.h);
        cairo_rotate(cr, -0.45);
        cairo_scale(cr, b.w * 0.16, b.h * 0.115);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    };
    head(0.24, 0.82);
    head(0.76, 0.72);
    double stem = b.w * 0.075;
    cairo_rectangle(cr, b.x + b.w * 0.37, b.y + b.h * 0.2, stem, b.h * 0.62);
    cairo_rectangle(cr, b.x + b.w * 0.89, b.y + b.h * 0.1, stem, b.h * 0.62);
    cairo_fill(cr);
    cairo_move_to(cr, b.x + b.w * 0.37, b.y + b.h * 0.2);
    cairo_line_to(cr, b.x + b.w * 0.89 + stem, b.y + b.h * 0.06);
    cairo_line_to(cr, b.x + b.w * 0.89 + stem, b.y + b.h * 0.24);
    cairo_line_to(cr, b.x + b.w * 0.37, b.y + b.h * 0.38);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void bellShape(cairo_t* cr, Rect b) {
    double cx = b.x + b.w / 2;
    cairo_move_to(cr, b.x + b.w * 0.06, b.y + b.h * 0.8);
    cairo_curve_to(cr, b.x + b.w * 0.2, b.y + b.h * 0.66, b.x + b.w * 0.16, b.y + b.h * 0.12, cx, b.y + b.h * 0.12);
    cairo_curve_to(cr, b.x + b.w * 0.84, b.y + b.h * 0.12, b.x + b.w * 0.8, b.y + b.h * 0.66, b.x + b.w * 0.94,
                   b.y + b.h * 0.8);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, cx, b.y + b.h * 0.88, b.w * 0.12, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx, b.y + b.h * 0.1, b.w * 0.08, 0, 2 * M_PI);
    cairo_fill(cr);
}

const Color kIconTop = rgb255(255, 255, 255);
const Color kIconBottom = rgb255(186, 194, 208);

//-----------------------------------------------------------------------------
// [SECTION] Charging pages
//-----------------------------------------------------------------------------

// The dark glass display behind bright digit images.
void lcdPanel(cairo_t* cr, Rect r) {
    softShadow(cr, r, 9, 5, 0.6, 2);
    // Metal bezel.
    fillVertical(cr, {r.x - 3, r.y - 3, r.w + 6, r.h + 6}, 11, rgb255(92, 100, 116), rgb255(26, 29, 36));
    strokeRoundedRect(cr, {r.x - 2.5, r.y - 2.5, r.w + 5, r.h + 5}, 10.5, rgb(0, 0, 0, 0.6), 1);
    // Glass.
    fillVertical(cr, r, 8, rgb255(6, 16, 20), rgb255(2, 6, 8));
    cairo_save(cr);
    roundedRect(cr, r, 8);
    cairo_clip(cr);
    // A faint cyan bloom in the middle, scan lines, inner shadow.
    cairo_pattern_t* bloom =
        cairo_pattern_create_radial(r.x + r.w / 2, r.y + r.h * 0.6, 5, r.x + r.w / 2, r.y + r.h * 0.6, r.w * 0.6);
    cairo_pattern_add_color_stop_rgba(bloom, 0, palette::accent.r, palette::accent.g, palette::accent.b, 0.10);
    cairo_pattern_add_color_stop_rgba(bloom, 1, palette::accent.r, palette::accent.g, palette::accent.b, 0);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_set_source(cr, bloom);
    cairo_fill(cr);
    cairo_pattern_destroy(bloom);
    setColor(cr, rgb(1, 1, 1, 0.025));
    for (double y = r.y + 1; y < r.y + r.h; y += 2) cairo_rectangle(cr, r.x, y, r.w, 0.6);
    cairo_fill(cr);
    strokeRoundedRect(cr, {r.x - 2, r.y - 1, r.w + 4, r.h + 4}, 10, rgb(0, 0, 0, 0.7), 3);
    cairo_restore(cr);
    // Glass reflection on the upper part.
    glossHighlight(cr, r, 8, 0.12);
}

void batteryBolt(cairo_t* cr, Rect b, double alpha) {
    // Battery outline with a bolt inside, glowing in charge green.
    Color green = palette::charge;
    Rect body{b.x, b.y, b.w * 0.9, b.h};
    for (int i = 4; i >= 1; --i)
        strokeRoundedRect(cr, body, b.h * 0.2, rgb(green.r, green.g, green.b, alpha * 0.06), 3 + i * 3);
    fillVertical(cr, inset(body, 2), b.h * 0.18, rgb(green.r, green.g, green.b, alpha * 0.16),
                 rgb(green.r, green.g, green.b, alpha * 0.05));
    strokeRoundedRect(cr, body, b.h * 0.2, rgb(green.r, green.g, green.b, alpha * 0.85), 3);
    fillRoundedRect(cr, {b.x + b.w * 0.92, b.y + b.h * 0.32, b.w * 0.08, b.h * 0.36}, 2.5,
                    rgb(green.r, green.g, green.b, alpha * 0.85));
    Rect bolt{body.x + body.w * 0.36, body.y + b.h * 0.14, body.w * 0.28, b.h * 0.72};
    paintIcon(cr, bolt, boltShape, mix(green, kWhite, 0.6), green, 0.5);
}

void drawChargingDashboard(cairo_t* cr, double w, double h) {
    pageBackground(cr, w, h);
    pageTitle(cr, "Charging", w, 6, palette::charge);
    paintIcon(cr, {90, 9, 12, 20}, boltShape, mix(palette::charge, kWhite, 0.5), palette::charge);

    // Level and countdown display. The digit images go at y 60..83.
    Rect lcd{40, 45, 232, 48};
    lcdPanel(cr, lcd);
    Color caption = mix(palette::accent, palette::textDim, 0.45);
    drawText(cr, "CHARGE LEVEL", {48, 48, 92, 11}, kCaptionFont, caption, Align::Center);
    drawText(cr, "TIME TO FULL", {153, 48, 112, 11}, kCaptionFont, caption, Align::Center);
    cairo_rectangle(cr, 146.5, 51, 1, 38);
    setColor(cr, rgb(palette::accent.r, palette::accent.g, palette::accent.b, 0.18));
    cairo_fill(cr);

    // Light card under the program's step and status lines.
    lightCard(cr, {40, 104, 236, 158});
    cairo_rectangle(cr, 52, 158, 212, 1);
    setColor(cr, rgb(0, 0, 0, 0.14));
    cairo_fill(cr);
    cairo_rectangle(cr, 52, 159, 212, 1);
    setColor(cr, rgb(1, 1, 1, 0.9));
    cairo_fill(cr);

    // Emblem and a one-line reminder between the card and the night view button.
    batteryBolt(cr, {124, 284, 72, 40}, 0.8);
    drawText(cr, "Keep the device plugged in until both", {20, 330, w - 40, 14}, kHintFont, palette::textDim,
             Align::Center);
    drawText(cr, "charge steps are complete", {20, 343, w - 40, 14}, kHintFont, palette::textDim, Align::Center);

    // Night view button. Only 37 < x < 78, 374 < y < 414 answers a tap, so
    // the button is a round one that fills exactly that square; its caption
    // beside it is plain text on the page, with nothing around it that looks
    // like part of the button.
    const double cx = 57.5, cy = 394, r = 17.5;  // the bezel adds 2: 38..77 x 374.5..413.5
    fillCircle(cr, cx, cy + 1, r + 3, rgb(0, 0, 0, 0.35));
    roundGlossyButton(cr, cx, cy, r, rgb255(58, 72, 150));
    paintIcon(cr, {cx - 10, cy - 10, 20, 20}, moonShape, rgb255(255, 246, 200), rgb255(255, 210, 110), 0.5);
    paintIcon(cr, {cx + 5, cy - 12, 5, 5}, starShape, rgb255(255, 250, 220), rgb255(255, 230, 160), 0);
    drawText(cr, "Night View", {88, 377, 190, 18}, {"DejaVu Sans", 13, true}, palette::text);
    drawText(cr, "Tap the moon to dim the screen", {88, 394, 200, 14}, kHintFont, palette::textDim);
}

// The charger's cable, coming in from beyond the left edge of the area to
// (toX, cy).
void chargerCable(cairo_t* cr, Rect area, double cy, double toX) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, area.x - 30, cy + 28);
    cairo_curve_to(cr, area.x + 36, cy + 30, area.x + 40, cy, area.x + 78, cy);
    cairo_line_to(cr, std::max(toX, area.x + 78), cy);
    setColor(cr, rgb(0, 0, 0, 0.5));
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    setColor(cr, rgb255(120, 128, 142));
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    setColor(cr, rgb(1, 1, 1, 0.25));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The plug from px: strain relief and body, 46 points long, and the two
// prongs beyond it when they are not in the socket.
void chargerPlug(cairo_t* cr, double px, double cy, bool prongsShow) {
    glossyButton(cr, {px, cy - 8, 14, 16}, 3, rgb255(150, 158, 172), 0.4);
    glossyButton(cr, {px + 12, cy - 20, 34, 40}, 7, rgb255(206, 212, 222), 0.6);
    if (!prongsShow) return;
    for (double dy : {-10.0, 6.0}) {
        fillVertical(cr, {px + 46, cy + dy, 16, 5}, 1.5, rgb255(250, 226, 150), rgb255(180, 140, 60));
        strokeRoundedRect(cr, {px + 46, cy + dy, 16, 5}, 1.5, rgb(0, 0, 0, 0.4), 0.7);
    }
}

// The wall socket at the right of the area; its frame.
Rect wallSocket(cairo_t* cr, Rect area, double cy) {
    const Rect socket{area.x + area.w - 74, cy - 34, 68, 68};
    softShadow(cr, socket, 14, 5, 0.5, 2);
    glossyButton(cr, socket, 14, rgb255(72, 80, 96), 0.35);
    const Rect face = inset(socket, 9);
    well(cr, face, 10, rgb255(30, 34, 42));
    for (double dy : {-10.0, 6.0})
        fillRoundedRect(cr, {face.x + 7, cy + dy, 14, 5}, 2, rgb255(4, 5, 8));
    return socket;
}

// A glowing round mark of that colour at (x, y), with its symbol in white.
void connectionMark(cairo_t* cr, double x, double y, Color colour, const std::function<void(cairo_t*)>& symbol) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 1, x, y, 16);
    cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
    cairo_arc(cr, x, y, 16, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    fillCircle(cr, x, y, 7.5, colour);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, kWhite);
    symbol(cr);
    cairo_stroke(cr);
}

// The unplugged picture: a plug lying apart from its wall socket.
void unpluggedPicture(cairo_t* cr, Rect area) {
    const double cy = area.y + area.h / 2;
    chargerCable(cr, area, cy, area.x + 78);
    const double px = area.x + 76;
    chargerPlug(cr, px, cy, true);
    const Rect socket = wallSocket(cr, area, cy);

    // The gap between them, with a red "disconnected" mark.
    const double gx = (px + 62 + socket.x) / 2;
    cairo_set_line_width(cr, 1.4);
    setColor(cr, rgb(palette::warning.r, palette::warning.g, palette::warning.b, 0.5));
    for (double dy : {-14.0, 14.0}) {
        cairo_move_to(cr, gx - 6, cy + dy * 1.1);
        cairo_line_to(cr, gx + 6, cy + dy * 0.8);
    }
    cairo_stroke(cr);
    connectionMark(cr, gx, cy, palette::warning, [gx, cy](cairo_t* c) {
        cairo_move_to(c, gx - 3, cy - 3);
        cairo_line_to(c, gx + 3, cy + 3);
        cairo_move_to(c, gx + 3, cy - 3);
        cairo_line_to(c, gx - 3, cy + 3);
    });
}

// The plugged-in picture: the plug home in its socket, with a green mark.
void pluggedInPicture(cairo_t* cr, Rect area) {
    const double cy = area.y + area.h / 2;
    const Rect socket = wallSocket(cr, area, cy);
    const double px = socket.x - 44;  // the body's end just inside the socket's rim
    chargerCable(cr, area, cy, px + 2);
    chargerPlug(cr, px, cy, false);
    const double mx = (area.x + 78 + px) / 2;
    connectionMark(cr, mx, cy, mix(palette::charge, rgb(0, 0, 0), 0.2), [mx, cy](cairo_t* c) {
        cairo_move_to(c, mx - 3.5, cy + 0.2);
        cairo_line_to(c, mx - 1, cy + 2.8);
        cairo_line_to(c, mx + 3.6, cy - 2.6);
    });
}

// The picture at the top of the charge page without a tracked charge, as
// the program lays it over the page's hero panel (20, 48, 280 x 140): kept
// inside the panel's rounded edge.
void chargePagePicture(cairo_t* cr, void (*picture)(cairo_t*, Rect)) {
    cairo_save(cr);
    roundedRect(cr, {1, 1, 278, 138}, 13);
    cairo_clip(cr);
    picture(cr, {14, 10, 252, 76});
    cairo_restore(cr);
}

void drawNotPluggedInDashboard(cairo_t* cr, double w, double h) {
    pageBackground(cr, w, h);
    pageTitle(cr, "Charge", w, 6);

    // The program lays the picture and the caption of the battery's state
    // over this panel.
    Rect hero{20, 48, w - 40, 140};
    darkGroup(cr, hero, 14);

    // Light card under the program's two date lines (y 214..256).
    drawText(cr, "FULL CYCLE CHARGE", {44, 192, 230, 12}, kCaptionFont, mix(palette::accent, palette::textDim, 0.4));
    lightCard(cr, {40, 206, 236, 56});
    cairo_rectangle(cr, 52, 233.5, 212, 1);
    setColor(cr, rgb(0, 0, 0, 0.1));
    cairo_fill(cr);

    // A tip on how a full cycle starts.
    Rect tip{20, 290, w - 40, 76};
    darkGroup(cr, tip, 12);
    fillCircle(cr, 48, 328, 15, rgb(1, 0.85, 0.3, 0.12));
    paintIcon(cr, {38, 313, 20, 30}, bulbShape, rgb255(255, 240, 170), rgb255(240, 190, 70));
    drawText(cr, "Quick Tip", {72, 300, 200, 16}, {"DejaVu Sans", 11, true}, palette::text);
    drawText(cr, "Let the battery drop below 25% before you plug it in to start a Full Cycle Charge.",
             {72, 317, 214, 40}, {"DejaVu Sans", 9, false}, palette::textDim, Align::Left, true);
}

// The history panel over the main screen's wheel (304 x 208 points): a
// raised dark panel with a well for each graph, their captions and the
// level axis. The program draws the graphs into the wells (the level's plot
// is (32, 30, 258, 88), the health's (32, 166, 258, 32)), the span toggle in
// its trough (196, 6, 96, 18) and the lines of text between them.
void drawHistoryPanel(cairo_t* cr, double w, double h) {
    darkGroup(cr, {3, 2, w - 6, h - 8}, 12);
    const Color caption = mix(palette::accent, palette::textDim, 0.4);
    drawText(cr, "BATTERY LEVEL", {14, 9, 120, 12}, kCaptionFont, caption);
    drawText(cr, "BATTERY HEALTH", {14, 149, 120, 12}, kCaptionFont, caption);
    well(cr, {196, 6, 96, 18}, 9);
    well(cr, {30, 28, 262, 92}, 6);
    well(cr, {30, 164, 262, 36}, 6);
    const Font axis{"DejaVu Sans", 6.5, false, true};
    drawText(cr, "100%", {2, 27, 26, 9}, axis, palette::textDim, Align::Right);
    drawText(cr, "50%", {2, 69, 26, 9}, axis, palette::textDim, Align::Right);
    drawText(cr, "0%", {2, 113, 26, 9}, axis, palette::textDim, Align::Right);
    // The health plot runs from 40 % (bottom) to 110 % (top).
    drawText(cr, "100%", {2, 166, 26, 9}, axis, palette::textDim, Align::Right);
    drawText(cr, "70%", {2, 180, 26, 9}, axis, palette::textDim, Align::Right);
}

//-----------------------------------------------------------------------------
// [SECTION] Settings page and its overlays
//-----------------------------------------------------------------------------

// Overlays are drawn one point larger on every side than the control under
// them, so their anti-aliased edges never let the control show through.
constexpr double kBaseInset = 2;
constexpr double kOverlayInset = 1;

// The small square button frame shared by the colour and size controls.
void squareButton(cairo_t* cr, Rect frame, double insetBy) {
    Rect r = inset(frame, insetBy);
    glossyButton(cr, r, 6 - insetBy / 2, rgb255(62, 68, 82), 0.4);
}

void colorSwatchButton(cairo_t* cr, Rect frame, double insetBy, bool white) {
    squareButton(cr, frame, insetBy);
    Rect s = inset(frame, insetBy + 4.5);
    if (white) fillVertical(cr, s, 3, rgb255(255, 255, 255), rgb255(200, 205, 214));
    else fillVertical(cr, s, 3, rgb255(58, 60, 66), rgb255(0, 0, 0));
    glossHighlight(cr, s, 3, white ? 0.6 : 0.3);
    strokeRoundedRect(cr, inset(s, 0.5), 2.5, rgb(0, 0, 0, 0.7), 1);
}

void sizeButton(cairo_t* cr, Rect frame, double insetBy, int size) {
    squareButton(cr, frame, insetBy);
    if (size == 0) return;
    const double points[] = {0, 9, 13, 18};
    Font f{"DejaVu Sans", points[size], true};
    Rect box{frame.x, frame.y + 0.5, frame.w, frame.h};
    drawText(cr, "%", {box.x, box.y + 1, box.w, box.h}, f, rgb(0, 0, 0, 0.6), Align::Center);
    drawText(cr, "%", box, f, palette::text, Align::Center);
}

void onOffSwitch(cairo_t* cr, Rect frame, double insetBy, bool on) {
    Rect r = inset(frame, insetBy);
    double radius = r.h / 2;
    Color base = on ? rgb255(58, 178, 62) : rgb255(92, 98, 110);
    glossyButton(cr, r, radius, base, 0.5);
    Font f{"DejaVu Sans", on ? 10.5 : 9.5, true};
    Color textColor = on ? kWhite : rgb255(218, 222, 230);
    drawText(cr, on ? "ON" : "OFF", {r.x, r.y + 1, r.w, r.h}, f, rgb(0, 0, 0, 0.45), Align::Center);
    drawText(cr, on ? "ON" : "OFF", r, f, textColor, Align::Center);
}

void settingRow(cairo_t* cr, const std::string& label, const std::string& hint, double top, double bottom) {
    double mid = (top + bottom) / 2;
    drawText(cr, label, {34, mid - 15, 180, 18}, kLabelFont, palette::text);
    drawText(cr, hint, {34, mid + 2, 190, 12}, kHintFont, palette::textDim);
}

void drawSettingsDashboard(cairo_t* cr, double w, double h) {
    pageBackground(cr, w, h);
    pageTitle(cr, "Settings", w, 4, rgb255(255, 186, 64));

    // Display settings: four rows 42..193, controls at 220 < x < 275.
    darkGroup(cr, {18, 42, w - 36, 151}, 12);
    for (double y : {81.0, 118.0, 156.0}) groove(cr, 26, w - 26, y);
    settingRow(cr, "Percentage Color", "White or black digits", 42, 81);
    settingRow(cr, "Percentage Size", "Small, medium or large", 81, 118);
    settingRow(cr, "Sound Effects", "Button clicks and slides", 118, 156);
    settingRow(cr, "Wheel Icons", "Turn off for faster loading", 156, 193);
    colorSwatchButton(cr, {230, 49, 34, 27}, kBaseInset, true);
    sizeButton(cr, {231, 84, 34, 27}, kBaseInset, 0);
    onOffSwitch(cr, {230, 122, 34, 27}, kBaseInset, true);
    onOffSwitch(cr, {230, 159, 34, 27}, kBaseInset, true);

    // Alarm group: sound choice, volume, the two alarm modes.
    Rect group{18, 202, w - 36, 208};
    darkGroup(cr, group, 12);
    paintIcon(cr, {32, 210, 14, 15}, bellShape, rgb255(255, 220, 140), rgb255(230, 160, 50));
    drawText(cr, "Alarm Sound", {52, 208, 200, 20}, kLabelFont, palette::text);
    // The alarm at a chosen level: a stepper whose value ("OFF", "85%") the
    // program shows at (222, 207, 32, 24), between its - (x < 222) and + (x > 254).
    drawText(cr, "Charged to", {132, 214, 64, 12}, kHintFont, palette::textDim, Align::Right);
    well(cr, {200, 207, 76, 24}, 12);
    Font stepFont{"DejaVu Sans", 12, true};
    for (const auto& [face, sign] : {std::pair{Rect{202, 209, 20, 20}, "\u2212"}, std::pair{Rect{254, 209, 20, 20}, "+"}}) {
        glossyButton(cr, face, 10, rgb255(62, 68, 82), 0.4);
        drawTextShadowed(cr, sign, {face.x, face.y - 0.5, face.w, face.h}, stepFont, palette::text, Align::Center);
    }

    // Current choice: the program lays its picture at (49, 245, 82, 41).
    well(cr, {43, 240, 94, 51}, 8);
    // Built-in sounds and music library buttons.
    Rect sounds{152, 241, 59, 49}, songs{217, 241, 55, 49};
    glossyButton(cr, sounds, 8, rgb255(40, 110, 170), 0.45);
    glossyButton(cr, songs, 8, rgb255(132, 62, 160), 0.45);
    paintIcon(cr, {sounds.x + sounds.w / 2 - 9, 246, 18, 20}, bellShape, kIconTop, kIconBottom, 0.5);
    paintIcon(cr, {songs.x + songs.w / 2 - 9, 247, 18, 19}, noteShape, kIconTop, kIconBottom, 0.5);
    Font buttonFont{"DejaVu Sans", 9.5, true};
    drawTextShadowed(cr, "Sounds", {sounds.x, 271, sounds.w, 14}, buttonFont, palette::text);
    drawTextShadowed(cr, "Songs", {songs.x, 271, songs.w, 14}, buttonFont, palette::text);

    // Volume: the slider goes at (87, 299, 140, 30); draw its groove.
    groove(cr, 26, w - 26, 296);
    well(cr, {90, 310.5, 134, 7}, 3.5);
    paintIcon(cr, {64, 305, 16, 18}, speakerQuietShape, kIconTop, kIconBottom);
    paintIcon(cr, {232, 304, 22, 20}, speakerLoudShape, kIconTop, kIconBottom);

    // Alarm modes: the mode buttons go at (173, 337, 95, 25) and (173, 372, 95, 25).
    groove(cr, 26, w - 26, 331);
    groove(cr, 26, w - 26, 368);
    drawText(cr, "Rapid Charge Alarm", {34, 336, 140, 16}, {"Liberation Sans", 13, true}, palette::text);
    drawText(cr, "When stage one ends", {34, 351, 140, 12}, kHintFont, palette::textDim);
    drawText(cr, "Full Charge Alarm", {34, 372, 140, 16}, {"Liberation Sans", 13, true}, palette::text);
    drawText(cr, "When fully charged", {34, 387, 140, 12}, kHintFont, palette::textDim);
    well(cr, {171, 335, 99, 29}, 14.5);
    well(cr, {171, 370, 99, 29}, 14.5);
}

void alarmModeButton(cairo_t* cr, double w, double h, const std::string& text, Color base) {
    Rect r{0.5, 0.5, w - 1, h - 1};
    glossyButton(cr, r, r.h / 2, base, 0.5);
    Font f{"DejaVu Sans", 11, true};
    drawText(cr, text, {r.x, r.y + 1, r.w, r.h}, f, rgb(0, 0, 0, 0.45), Align::Center);
    drawText(cr, text, r, f, kWhite, Align::Center);
}

void drawSliderThumb(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2, r = w / 2 - 2;
    // Soft shadow under the knob.
    cairo_pattern_t* shadow = cairo_pattern_create_radial(cx, cy + 1.5, r * 0.7, cx, cy + 1.5, r + 2);
    cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
    cairo_arc(cr, cx, cy + 1.5, r + 2, 0, 2 * M_PI);
    cairo_set_source(cr, shadow);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
    // Silver body.
    cairo_pattern_t* body = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.98, 0.98, 1.0);
    cairo_pattern_add_color_stop_rgb(body, 0.5, 0.80, 0.83, 0.88);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.55, 0.58, 0.64);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Top shine and edge.
    cairo_save(cr);
    cairo_translate(cr, cx, cy - r * 0.42);
    cairo_scale(cr, r * 0.72, r * 0.45);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, rgb(1, 1, 1, 0.6));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
    setColor(cr, rgb(0, 0, 0, 0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Accent dimple in the middle.
    cairo_pattern_t* dimple = cairo_pattern_create_radial(cx, cy - 1, 0.5, cx, cy, r * 0.32);
    cairo_pattern_add_color_stop_rgba(dimple, 0, 0.7, 0.95, 1, 1);
    cairo_pattern_add_color_stop_rgba(dimple, 1, palette::accent.r * 0.7, palette::accent.g * 0.7,
                                      palette::accent.b * 0.8, 1);
    cairo_arc(cr, cx, cy, r * 0.3, 0, 2 * M_PI);
    cairo_set_source(cr, dimple);
    cairo_fill(cr);
    cairo_pattern_destroy(dimple);
}

//-----------------------------------------------------------------------------
// [SECTION] Alarm sounds panel and wheel rows
//-----------------------------------------------------------------------------

void drawAlarmSoundsPanel(cairo_t* cr, double w, double) {
    // Only the top 264 points are painted: the sound wheel shows through below.
    const double bottom = 264;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, bottom);
    cairo_clip(cr);
    pageBackground(cr, w, kNavTop);
    pageTitle(cr, "Alarm Sounds", w, 6, rgb255(255, 186, 64));

    Rect info{18, 48, w - 36, 136};
    darkGroup(cr, info, 14);
    fillCircle(cr, w / 2, 88, 26, rgb(1, 0.8, 0.3, 0.1));
    roundGlossyButton(cr, w / 2, 88, 22, rgb255(200, 140, 40));
    paintIcon(cr, {w / 2 - 12, 75, 24, 26}, bellShape, kIconTop, rgb255(255, 236, 190), 0.5);
    drawText(cr, "Turn the wheel to preview a sound", {24, 120, w - 48, 18}, {"DejaVu Sans", 11.5, true},
             palette::text, Align::Center);
    drawText(cr, "The sound you stop on plays for your charge alarms", {24, 140, w - 48, 14}, kHintFont,
             palette::textDim, Align::Center);
    // A small arrow pointing down to the wheel.
    cairo_move_to(cr, w / 2 - 7, 160);
    cairo_line_to(cr, w / 2 + 7, 160);
    cairo_line_to(cr, w / 2, 168);
    cairo_close_path(cr);
    setColor(cr, rgb(palette::accent.r, palette::accent.g, palette::accent.b, 0.7));
    cairo_fill(cr);

    // Save: taps in 95 < x < 222 close the panel.
    Rect save{100, 198, 118, 50};
    softShadow(cr, save, 12, 5, 0.55, 3);
    glossyButton(cr, save, 12, rgb255(46, 160, 70), 0.55);
    Font saveFont{"DejaVu Sans", 20, true};
    drawText(cr, "Save", {save.x, save.y + 1.5, save.w, save.h}, saveFont, rgb(0, 0, 0, 0.45), Align::Center);
    drawText(cr, "Save", save, saveFont, kWhite, Align::Center);

    // A bevelled lip along the wheel's top edge.
    fillVertical(cr, {0, bottom - 6, w, 6}, 0, rgb(0, 0, 0, 0), rgb(0, 0, 0, 0.5));
    cairo_rectangle(cr, 0, bottom - 1, w, 1);
    setColor(cr, rgb(1, 1, 1, 0.2));
    cairo_fill(cr);
    cairo_restore(cr);
}

// A light row plate of the picker wheels; dark text goes on it.
void wheelSlot(cairo_t* cr, double w, double h, Color tint) {
    Rect r{1, 1.5, w - 2, h - 3};
    fillVertical(cr, r, 7, mix(rgb255(255, 255, 255), tint, 0.05), mix(rgb255(214, 219, 228), tint, 0.12));
    glossHighlight(cr, r, 7, 0.5);
    strokeRoundedRect(cr, inset(r, 0.5), 6.5, rgb255(150, 158, 172), 1);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h / 2);
    cairo_clip(cr);
    strokeRoundedRect(cr, inset(r, 1.5), 5.5, rgb(1, 1, 1, 0.9), 1);
    cairo_restore(cr);
}

//-----------------------------------------------------------------------------
// [SECTION] Navigation bar and highlights
//-----------------------------------------------------------------------------

struct NavButton {
    const char* label;
    IconShape icon;
    double iconW, iconH;
};

const NavButton kNavButtons[6] = {
    {"Main", batteryShape, 24, 22},  {"Theme", paletteShape, 22, 20}, {"Settings", gearShape, 20, 20},
    {"Tips", bulbShape, 16, 22},     {"Charge", boltShape, 16, 23},   {"Apps", gridShape, 19, 19},
};

void drawNavDash(cairo_t* cr, double w, double h) {
    fillVertical(cr, {0, 0, w, h}, 0, rgb255(54, 60, 74), rgb255(10, 11, 15));
    glossHighlight(cr, {0, 0, w, h}, 0, 0.16);
    cairo_rectangle(cr, 0, 0, w, 1);
    setColor(cr, rgb(1, 1, 1, 0.35));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 1, w, 1);
    setColor(cr, rgb(0, 0, 0, 0.4));
    cairo_fill(cr);
    // Engraved separators between the buttons.
    for (int k = 1; k < 6; ++k) {
        double x = 53.0 * k;
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 6, 0, h - 4);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0.6);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
        cairo_rectangle(cr, x - 0.5, 6, 1, h - 10);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_rectangle(cr, x + 0.5, 6, 1, h - 10);
        setColor(cr, rgb(1, 1, 1, 0.05));
        cairo_fill(cr);
    }
    const Font labelFont{"DejaVu Sans", 7.5, true};
    for (int k = 0; k < 6; ++k) {
        const NavButton& b = kNavButtons[k];
        double cx = 26.5 + 53.0 * k;
        paintIcon(cr, {cx - b.iconW / 2, 20 - b.iconH / 2 + 1, b.iconW, b.iconH}, b.icon, kIconTop, kIconBottom);
        drawText(cr, b.label, {cx - 26, 33, 52, 11}, labelFont, rgb(0, 0, 0, 0.6), Align::Center);
        drawText(cr, b.label, {cx - 26, 32.5, 52, 11}, labelFont, rgb255(210, 216, 226), Align::Center);
    }
}

// The highlight behind each nav button, in screen order (Main first).
struct NavHighlight {
    const char* file;
    Color color;
};

const NavHighlight kNavHighlights[6] = {
    {"nav_color_main.png", palette::accent},          {"nav_color_theme.png", rgb255(240, 70, 200)},
    {"nav_color_settings.png", rgb255(255, 170, 40)}, {"nav_color_tips.png", rgb255(255, 230, 60)},
    {"nav_color_charging.png", palette::charge},      {"nav_color_apps.png", rgb255(150, 100, 255)},
};

void drawNavHighlight(cairo_t* cr, double w, double h, Color c) {
    Rect r{2.5, 2.5, w - 5, h - 5};
    // Outer glow.
    for (int i = 3; i >= 1; --i) strokeRoundedRect(cr, r, 9, rgb(c.r, c.g, c.b, 0.09), 1 + i * 1.3);
    // Translucent body, lighter at the top, so the icon under it stays visible.
    fillVertical(cr, r, 9, rgb(c.r, c.g, c.b, 0.45), rgb(c.r, c.g, c.b, 0.32));
    glossHighlight(cr, r, 9, 0.22);
    Color rim = mix(c, kWhite, 0.45);
    strokeRoundedRect(cr, inset(r, 0.5), 8.5, rgb(rim.r, rim.g, rim.b, 0.95), 1.2);
}

//-----------------------------------------------------------------------------
// [SECTION] Badges and night view
//-----------------------------------------------------------------------------

void drawExclamationBadge(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2, r = w / 2 - 1.5;
    fillCircle(cr, cx, cy + 0.8, r + 1, rgb(0, 0, 0, 0.45));
    fillCircle(cr, cx, cy, r + 0.8, kWhite);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    Color hi = mix(palette::warning, kWhite, 0.3), lo = mix(palette::warning, kBlack, 0.35);
    cairo_pattern_add_color_stop_rgb(body, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(body, 1, lo.r, lo.g, lo.b);
    cairo_arc(cr, cx, cy, r - 0.6, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    drawText(cr, "!", {0, 0.5, w, h}, {"DejaVu Sans", 15, true}, kWhite, Align::Center);
    cairo_save(cr);
    cairo_translate(cr, cx, cy - r * 0.45);
    cairo_scale(cr, r * 0.75, r * 0.45);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, rgb(1, 1, 1, 0.3));
    cairo_fill(cr);
}

void drawPlayingSongSample(cairo_t* cr, double w, double h) {
    Rect r{4, 3, w - 8, h - 8};
    softShadow(cr, r, 16, 4, 0.6, 2);
    glossyPanel(cr, r, 16, rgb255(44, 50, 66));
    strokeRoundedRect(cr, inset(r, 1.5), 14.5,
                      rgb(palette::accent.r, palette::accent.g, palette::accent.b, 0.35), 1);
    roundGlossyButton(cr, 40, h / 2 - 1, 22, rgb255(132, 62, 160));
    paintIcon(cr, {29, h / 2 - 13, 22, 23}, noteShape, kIconTop, kIconBottom, 0.5);
    drawTextShadowed(cr, "Playing Song Sample", {72, 16, 160, 20}, {"Liberation Sans", 15, true}, palette::text,
                     Align::Left);
    // Equaliser bars under the caption.
    const double bars[] = {0.4, 0.75, 0.55, 1.0, 0.7, 0.45, 0.85, 0.6, 0.35, 0.65, 0.9, 0.5, 0.3, 0.55};
    for (int i = 0; i < 14; ++i) {
        double bh = 4 + bars[i] * 16;
        Rect bar{73 + i * 10.5, 60 - bh, 7, bh};
        fillVertical(cr, bar, 1.5, mix(palette::accent, kWhite, 0.3), mix(palette::accent, kBlack, 0.3));
    }
}

// A small deterministic generator, local to each drawing, for star dust.
struct Lcg {
    uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    }
};

void drawDimScreen(cairo_t* cr, double w, double h) {
    // Very dark and nearly flat, for a dark room; the slight fall-off is
    // dithered (the job draws at 10 bits), so it shows no bands.
    fillVertical(cr, {0, 0, w, h}, 0, rgb255(7, 9, 15), rgb255(3, 3, 5));
    Lcg rng{20240611u};
    for (int i = 0; i < 140; ++i) {
        double x = rng.next() * w, y = rng.next() * (h - 60), s = rng.next();
        fillCircle(cr, x, y, 0.35 + s * 0.65, rgb(0.75, 0.85, 1.0, 0.05 + 0.18 * s * s));
    }
    paintIcon(cr, {w / 2 - 6, h - 52, 12, 12}, moonShape, rgb255(120, 130, 150), rgb255(80, 88, 104), 0);
    drawText(cr, "Tap to return", {0, h - 36, w, 16}, {"DejaVu Sans", 10, false}, rgb255(96, 104, 120),
             Align::Center);
}

void drawNightViewBlank(cairo_t* cr, double w, double h) {
    Rect r{1, 1, w - 2, h - 2};
    fillVertical(cr, r, 14, rgb(1, 1, 1, 0.045), rgb(1, 1, 1, 0.015));
    strokeRoundedRect(cr, inset(r, 0.5), 13.5, rgb(0.6, 0.8, 1.0, 0.08), 1);
}

//-----------------------------------------------------------------------------
// [SECTION] Theme screen buttons
//-----------------------------------------------------------------------------

// Brushed-metal button with dark embossed text.
void chromeButton(cairo_t* cr, double w, double h, const std::string& text) {
    Rect r{0.5, 0.5, w - 1, h - 1};
    cairo_pattern_t* metal = cairo_pattern_create_linear(0, r.y, 0, r.y + r.h);
    cairo_pattern_add_color_stop_rgb(metal, 0, 0.96, 0.97, 0.98);
    cairo_pattern_add_color_stop_rgb(metal, 0.48, 0.80, 0.82, 0.85);
    cairo_pattern_add_color_stop_rgb(metal, 0.52, 0.70, 0.72, 0.76);
    cairo_pattern_add_color_stop_rgb(metal, 1, 0.84, 0.86, 0.89);
    roundedRect(cr, r, 6);
    cairo_set_source(cr, metal);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
    // Brushing: fine horizontal streaks of varying strength.
    cairo_save(cr);
    roundedRect(cr, r, 6);
    cairo_clip(cr);
    Lcg rng{uint32_t(7 + text.size() * 131)};
    for (double y = r.y; y < r.y + r.h; y += 0.5) {
        double a = rng.next();
        setColor(cr, a > 0.5 ? rgb(1, 1, 1, (a - 0.5) * 0.28) : rgb(0, 0, 0, a * 0.12));
        cairo_rectangle(cr, r.x, y, r.w, 0.5);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    strokeRoundedRect(cr, inset(r, 0.5), 5.5, rgb255(44, 48, 56), 1);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h / 2);
    cairo_clip(cr);
    strokeRoundedRect(cr, inset(r, 1.5), 4.5, rgb(1, 1, 1, 0.8), 1);
    cairo_restore(cr);
    Font f{"DejaVu Sans", 10.5, true};
    drawText(cr, text, {r.x, r.y + 1, r.w, r.h}, f, rgb(1, 1, 1, 0.75), Align::Center);
    drawText(cr, text, r, f, rgb255(28, 32, 40), Align::Center);
}

//-----------------------------------------------------------------------------
// [SECTION] Registration
//-----------------------------------------------------------------------------

}  // namespace

void drawNavStrip(cairo_t* cr, double top, int screen) {
    // The dash and the highlight are each drawn on a canvas of their own, as
    // when they are rendered to their files, and the highlight is laid over
    // the dash as the program lays its view over the dash view. The page then
    // gets the finished 8-bit strip: it matches the real bar pixel for pixel,
    // whatever drawing state the page left behind and whatever depth the page
    // is drawn at.
    double scale = 1, unused = 0;
    cairo_user_to_device_distance(cr, &scale, &unused);
    auto render = [scale](int w, int h, const DrawFunction& draw) {
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w * scale), int(h * scale));
        cairo_t* c = cairo_create(image);
        cairo_scale(c, scale, scale);
        draw(c, w, h);
        cairo_destroy(c);
        return image;
    };
    cairo_surface_t* strip = render(320, int(kNavStripHeight), drawNavDash);
    if (screen >= 1 && screen <= 6) {
        const Color color = kNavHighlights[screen - 1].color;
        cairo_surface_t* highlight =
            render(41, 41, [color](cairo_t* c, double w, double h) { drawNavHighlight(c, w, h, color); });
        cairo_t* c = cairo_create(strip);
        cairo_set_source_surface(c, highlight, (kNavHighlightX + kNavHighlightStep * (screen - 1)) * scale,
                                 kNavHighlightY * scale);
        cairo_paint(c);
        cairo_destroy(c);
        cairo_surface_destroy(highlight);
    }
    cairo_save(cr);
    cairo_translate(cr, 0, top);
    cairo_scale(cr, 1 / scale, 1 / scale);
    cairo_set_source_surface(cr, strip, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(strip);
}

void drawPageBackdrop(cairo_t* cr, double w, double h, const std::string& title) {
    pageBackground(cr, w, h, false);
    pageTitle(cr, title, w, 6);
}

void drawRaisedPanel(cairo_t* cr, Rect r, double radius) { darkGroup(cr, r, radius); }

void drawButtonFace(cairo_t* cr, Rect r, double radius, Color base) {
    softShadow(cr, r, radius, 3, 0.5, 2);
    glossyButton(cr, r, radius, base, 0.5);
}

void registerScreenImages(Registry& reg) {
    reg.image("charging_dashboard.png", 320, 480, drawChargingDashboard, Depth::DitheredFromTen);
    reg.image("charging_dashboard_not_pluggedin.png", 320, 480, drawNotPluggedInDashboard, Depth::DitheredFromTen);
    reg.image("charge_page_unplugged.png", 280, 140,
              [](cairo_t* cr, double, double) { chargePagePicture(cr, unpluggedPicture); });
    reg.image("charge_page_plugged_in.png", 280, 140,
              [](cairo_t* cr, double, double) { chargePagePicture(cr, pluggedInPicture); });
    reg.image("settings_dashboard.png", 320, 480, drawSettingsDashboard, Depth::DitheredFromTen);

    // Settings overlays, each exactly over the control the dashboard draws.
    const Rect overlay{0, 0, 34, 27};
    reg.image("percentageColorBlackOn.png", 34, 27,
              [overlay](cairo_t* cr, double, double) { colorSwatchButton(cr, overlay, kOverlayInset, false); });
    for (int size = 1; size <= 3; ++size)
        reg.image("bnt_settings_font_size_" + std::to_string(size) + ".png", 34, 27,
                  [overlay, size](cairo_t* cr, double, double) { sizeButton(cr, overlay, kOverlayInset, size); });
    reg.image("bnt_settings_off_1.png", 34, 27,
              [overlay](cairo_t* cr, double, double) { onOffSwitch(cr, overlay, kOverlayInset, false); });

    reg.image("btn_alarm_off.png", 95, 25,
              [](cairo_t* cr, double w, double h) { alarmModeButton(cr, w, h, "OFF", rgb255(110, 116, 128)); });
    reg.image("btn_alarm_on.png", 95, 25,
              [](cairo_t* cr, double w, double h) { alarmModeButton(cr, w, h, "ON", rgb255(58, 178, 62)); });
    reg.image("btn_alarm_repeat.png", 95, 25,
              [](cairo_t* cr, double w, double h) { alarmModeButton(cr, w, h, "REPEAT", rgb255(240, 136, 30)); });
    reg.image("slider_round_btn.png", 28, 28, drawSliderThumb);

    reg.image("alarm_sounds_panel.png", 320, 480, drawAlarmSoundsPanel, Depth::DitheredFromTen);
    reg.image("alarm_event_slot.png", 292, 42,
              [](cairo_t* cr, double w, double h) { wheelSlot(cr, w, h, rgb255(62, 105, 179)); });
    reg.image("scroll_view_slot.png", 292, 42,
              [](cairo_t* cr, double w, double h) { wheelSlot(cr, w, h, rgb255(120, 128, 140)); });

    reg.image("nav_dash.png", 320, 48, drawNavDash);
    for (const NavHighlight& highlight : kNavHighlights)
        reg.image(highlight.file, 41, 41,
                  [color = highlight.color](cairo_t* cr, double w, double h) { drawNavHighlight(cr, w, h, color); });

    reg.image("exclamation_badge.png", 25, 25, drawExclamationBadge);
    reg.image("history_panel.png", 304, 208, drawHistoryPanel, Depth::DitheredFromTen);
    // The history panel's span toggle: the lit half of its trough.
    reg.image("history_span_selected.png", 48, 18, [](cairo_t* cr, double w, double h) {
        glossyButton(cr, {1, 1, w - 2, h - 2}, (h - 2) / 2, rgb255(40, 110, 170), 0.45);
    });
    reg.image("playing_song_sample.png", 240, 78, drawPlayingSongSample);
    reg.image("dim_screen_badge.png", 320, 480, drawDimScreen, Depth::DitheredFromTen);
    reg.image("batteryPercentageNightViewBlank.png", 210, 65, drawNightViewBlank);

    reg.image("btn_chrome_save.png", 99, 23, [](cairo_t* cr, double w, double h) { chromeButton(cr, w, h, "Save"); });
    reg.image("btn_chrome_delete_skin.png", 65, 23,
              [](cairo_t* cr, double w, double h) { chromeButton(cr, w, h, "Delete"); });
    reg.image("btn_email_theme.png", 110, 23,
              [](cairo_t* cr, double w, double h) { chromeButton(cr, w, h, "E-mail Theme"); });
    reg.image("btn_chrome_import_skin.png", 99, 23,
              [](cairo_t* cr, double w, double h) { chromeButton(cr, w, h, "Import Image"); });
}

}  // namespace resgen
