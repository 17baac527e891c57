// The battery picture of the main screen and every digit image.
//
// Index of this file
//   [SECTION] Glyph measurement   unhinted Pango layouts, so 1x and 2x share one layout
//   [SECTION] Percentage digits   one layout per size; left and right images are cut from it
//   [SECTION] Battery             the body (shell and terminal) and the empty-part filler
//   [SECTION] Charging digits     seven-segment LCD digits, dot, colon, percent, bullet
//   [SECTION] Registration
#include "draw_kit.h"
#include "resgen.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

namespace resgen {
namespace {

using kit::Color;
using kit::Rect;
using kit::rgb;
using kit::rgb255;

//-----------------------------------------------------------------------------
// [SECTION] Glyph measurement
//-----------------------------------------------------------------------------

// The digit face: wide bold digits read best at the small size and fill the
// inner place without gaps that look accidental.
constexpr const char* kDigitFamily = "DejaVu Sans";

// A layout with hinting and glyph-position rounding switched off. Metrics then
// scale linearly with the font size and do not depend on the device scale, so
// an image rendered at 2x has exactly the layout of its 1x version.
PangoLayout* unhintedLayout(cairo_t* cr, const std::string& text, double size) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoContext* context = pango_layout_get_context(layout);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);

    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, kDigitFamily);
    pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.c_str(), -1);
    pango_layout_context_changed(layout);
    return layout;
}

// Extents of one glyph run, in points, relative to its pen position on the
// baseline (x grows right, y grows down; ink above the baseline is negative).
struct GlyphBox {
    double advance = 0;
    double inkLeft = 0, inkRight = 0;
    double inkTop = 0, inkBottom = 0;
};

GlyphBox measureGlyphs(const std::string& text, double size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = unhintedLayout(cr, text, size);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    double baseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    GlyphBox box;
    box.advance = double(logical.width) / PANGO_SCALE;
    box.inkLeft = double(ink.x) / PANGO_SCALE;
    box.inkRight = double(ink.x + ink.width) / PANGO_SCALE;
    box.inkTop = double(ink.y) / PANGO_SCALE - baseline;
    box.inkBottom = double(ink.y + ink.height) / PANGO_SCALE - baseline;
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return box;
}

// Adds the outline of text to the current path, its pen at (x, baseline),
// stretched horizontally by squeeze and scaled as a whole by scale.
void glyphPath(cairo_t* cr, const std::string& text, double size, double x, double baseline,
               double squeeze, double scale = 1) {
    PangoLayout* layout = unhintedLayout(cr, text, size);
    double layoutBaseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    cairo_save(cr);
    cairo_translate(cr, x, baseline);
    cairo_scale(cr, squeeze * scale, scale);
    cairo_move_to(cr, 0, -layoutBaseline);
    pango_cairo_layout_path(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

//-----------------------------------------------------------------------------
// [SECTION] Percentage digits
//-----------------------------------------------------------------------------
//
// Each size shows a number as two images: the outer (left) image carries the
// tens digit and the percent sign and leaves the inner view's place empty; the
// inner (right) image carries the units digit. Both are cut from one layout of
// the whole number, so that composited they read as one run of text: same
// baseline, same glyph size, and the same ink gap between tens and units as
// between units and "%".

enum class DigitColor { White, Black };

// What stands in a digit's place for a level the battery cannot say.
const std::string kDash = "\u2013";

struct PercentGeometry {
    int width, height;       // outer image
    int innerX, innerWidth;  // inner image's place in the outer one
};

constexpr std::array<PercentGeometry, 3> kPercentGeometry{{
    {72, 22, 29, 20},
    {144, 43, 60, 34},
    {216, 66, 89, 54},
}};

struct PercentLayout {
    PercentGeometry geometry{};
    double fontSize = 0;
    double squeeze = 1;     // horizontal scale of the glyphs (1: natural width)
    double baseline = 0;    // in the outer image
    double unitsPen = 0;    // pen x of the units digit
    double step = 0;        // pen distance from one digit place to the next
    double gap = 0;         // ink gap between neighbouring glyphs
    double percentScale = 0.8;  // the percent sign is set a little smaller, on the same baseline
    double percentPen = 0;
    double effectPad = 0;   // how far outline and shadow reach beyond the ink
    std::array<GlyphBox, 10> digits{};  // at fontSize, before squeeze
    GlyphBox percent{};
};

// Lays out one size. Everything scales with the font size; the font size is
// chosen so that the digits fill most of the height.
PercentLayout computePercentLayout(const PercentGeometry& g) {
    PercentLayout L;
    L.geometry = g;
    const double nominal = 100;
    GlyphBox all = measureGlyphs("0123456789", nominal);
    double inkHeight = all.inkBottom - all.inkTop;
    L.fontSize = nominal * (0.80 * g.height) / inkHeight;
    L.effectPad = 0.045 * L.fontSize;

    double minLeft = 1e9, maxRight = -1e9, advance = 0;
    for (int d = 0; d < 10; ++d) {
        GlyphBox b = measureGlyphs(std::to_string(d), L.fontSize);
        L.digits[size_t(d)] = b;
        minLeft = std::min(minLeft, b.inkLeft);
        maxRight = std::max(maxRight, b.inkRight);
        advance = std::max(advance, b.advance);
    }
    L.percent = measureGlyphs("%", L.fontSize);

    // Narrow the glyphs only if the widest digit with its outline would not
    // fit the inner place.
    double available = g.innerWidth - 2 * L.effectPad;
    L.squeeze = std::min(1.0, available / (maxRight - minLeft));

    // The units digit's advance box is centred in the inner place.
    L.unitsPen = g.innerX + (g.innerWidth - advance * L.squeeze) / 2;
    double unitsInkLeft = L.unitsPen + minLeft * L.squeeze;
    double unitsInkRight = L.unitsPen + maxRight * L.squeeze;
    // The tens digit's ink and effects end just left of the inner place.
    double tensInkRight = g.innerX - L.effectPad;
    L.step = L.unitsPen + maxRight * L.squeeze - tensInkRight;
    L.gap = unitsInkLeft - tensInkRight;

    // The percent sign follows at the same ink gap; if it would run past the
    // right edge it is set smaller.
    double room = g.width - L.effectPad - (unitsInkRight + L.gap);
    double percentInk = (L.percent.inkRight - L.percent.inkLeft) * L.squeeze;
    L.percentScale = std::min(L.percentScale, room / percentInk);
    L.percentPen = unitsInkRight + L.gap - L.percent.inkLeft * L.squeeze * L.percentScale;

    // Centre the digits' ink vertically, nudged up by half the drop shadow.
    double k = L.fontSize / nominal;
    L.baseline = g.height / 2.0 - k * (all.inkTop + all.inkBottom) / 2 - 0.012 * L.fontSize;
    return L;
}

const PercentLayout& percentLayout(int size) {
    assert(size >= 1 && size <= 3 && "percentage digits come in sizes 1 to 3");
    // Computed once; function-local statics are initialised thread-safely.
    static const std::array<PercentLayout, 3> layouts{
        computePercentLayout(kPercentGeometry[0]),
        computePercentLayout(kPercentGeometry[1]),
        computePercentLayout(kPercentGeometry[2]),
    };
    return layouts[size_t(size - 1)];
}

// One glyph of the number: its text, pen x and scale.
struct PlacedGlyph {
    std::string text;
    double pen;
    double scale;
};

// The glyphs an outer image shows: the tens glyph (a digit, or the dash of
// an unknown level) and "%", or "100%".
std::vector<PlacedGlyph> outerGlyphs(const PercentLayout& L, const std::string& tens, bool hundred) {
    std::vector<PlacedGlyph> glyphs;
    glyphs.push_back({"%", L.percentPen, L.percentScale});
    if (!hundred) {
        glyphs.push_back({tens, L.unitsPen - L.step, 1});
        return glyphs;
    }
    // "100%": the zeros sit in the units and tens places, so the percent sign
    // and the last digits stay where they are for 99 %, and the "1" follows
    // at the same ink gap.
    glyphs.push_back({"0", L.unitsPen, 1});
    double tensPen = L.unitsPen - L.step;
    glyphs.push_back({"0", tensPen, 1});
    const GlyphBox& zero = L.digits[0];
    const GlyphBox& one = L.digits[1];
    double oneInkRight = tensPen + zero.inkLeft * L.squeeze - L.gap;
    glyphs.push_back({"1", oneInkRight - one.inkRight * L.squeeze, 1});
    // Where the "1" would reach past the left edge, the run moves right into
    // the room the percent sign leaves.
    double oneInkLeft = glyphs.back().pen + one.inkLeft * L.squeeze;
    double percentInkRight = L.percentPen + L.percent.inkRight * L.squeeze * L.percentScale;
    double shift = std::max(0.0, L.effectPad - oneInkLeft);
    shift = std::min(shift, L.geometry.width - L.effectPad - percentInkRight);
    for (PlacedGlyph& g : glyphs) g.pen += shift;
    return glyphs;
}

void drawPercentGlyphs(cairo_t* cr, const PercentLayout& L, const std::vector<PlacedGlyph>& glyphs,
                       DigitColor color) {
    const double em = L.fontSize;
    auto path = [&](double dx, double dy) {
        cairo_new_path(cr);
        for (const PlacedGlyph& g : glyphs)
            glyphPath(cr, g.text, L.fontSize, g.pen + dx, L.baseline + dy, L.squeeze, g.scale);
    };
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    double inkTop = L.baseline + L.digits[0].inkTop;
    double inkBottom = L.baseline + L.digits[0].inkBottom;
    if (color == DigitColor::White) {
        // A soft dark halo and a drop shadow keep white digits readable over
        // bright skins.
        path(0, 0.025 * em);
        kit::setColor(cr, rgb(0, 0, 0, 0.30));
        cairo_set_line_width(cr, 0.07 * em);
        cairo_stroke_preserve(cr);
        kit::setColor(cr, rgb(0, 0, 0, 0.35));
        cairo_fill(cr);
        path(0, 0);
        kit::setColor(cr, rgb(0.05, 0.07, 0.10, 0.65));
        cairo_set_line_width(cr, 0.035 * em);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* fill = cairo_pattern_create_linear(0, inkTop, 0, inkBottom);
        cairo_pattern_add_color_stop_rgb(fill, 0.0, 1.0, 1.0, 1.0);
        cairo_pattern_add_color_stop_rgb(fill, 0.5, 0.97, 0.98, 1.0);
        cairo_pattern_add_color_stop_rgb(fill, 0.52, 0.88, 0.90, 0.94);
        cairo_pattern_add_color_stop_rgb(fill, 1.0, 0.80, 0.83, 0.88);
        cairo_set_source(cr, fill);
        cairo_fill(cr);
        cairo_pattern_destroy(fill);
    } else {
        // A light edge, stronger below, lifts near-black digits off dark skins
        // like an engraving catching the light.
        path(0, 0.02 * em);
        kit::setColor(cr, rgb(1, 1, 1, 0.35));
        cairo_set_line_width(cr, 0.05 * em);
        cairo_stroke(cr);
        path(0, 0);
        kit::setColor(cr, rgb(1, 1, 1, 0.30));
        cairo_set_line_width(cr, 0.03 * em);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* fill = cairo_pattern_create_linear(0, inkTop, 0, inkBottom);
        cairo_pattern_add_color_stop_rgb(fill, 0.0, 0.22, 0.24, 0.28);
        cairo_pattern_add_color_stop_rgb(fill, 0.5, 0.12, 0.13, 0.16);
        cairo_pattern_add_color_stop_rgb(fill, 0.52, 0.05, 0.05, 0.07);
        cairo_pattern_add_color_stop_rgb(fill, 1.0, 0.02, 0.02, 0.03);
        cairo_set_source(cr, fill);
        cairo_fill(cr);
        cairo_pattern_destroy(fill);
    }
    cairo_restore(cr);
}

// Outer image: everything but the inner place, which stays transparent.
void drawPercentOuter(cairo_t* cr, int size, DigitColor color, const std::string& tens, bool hundred) {
    const PercentLayout& L = percentLayout(size);
    const PercentGeometry& g = L.geometry;
    cairo_save(cr);
    if (!hundred) {
        cairo_rectangle(cr, 0, 0, g.innerX, g.height);
        cairo_rectangle(cr, g.innerX + g.innerWidth, 0, g.width - g.innerX - g.innerWidth, g.height);
        cairo_clip(cr);
    }
    drawPercentGlyphs(cr, L, outerGlyphs(L, tens, hundred), color);
    cairo_restore(cr);
}

// Inner image: the units digit, in the coordinates of the outer layout.
void drawPercentInner(cairo_t* cr, int size, DigitColor color, const std::string& units) {
    const PercentLayout& L = percentLayout(size);
    cairo_save(cr);
    cairo_translate(cr, -L.geometry.innerX, 0);
    drawPercentGlyphs(cr, L, {{units, L.unitsPen, 1}}, color);
    cairo_restore(cr);
}

//-----------------------------------------------------------------------------
// [SECTION] Battery
//-----------------------------------------------------------------------------
//
// The main screen stacks the body (at screen x 1), the skin over its face, and
// the filler over the skin. In body image coordinates the face is
// (19, 9, 272, 143); below y 158 the skin's reflection is drawn, so the body
// stays transparent there.

constexpr Rect kFace{19, 9, 272, 143};
constexpr Rect kShell{10, 1, 290, 158};
constexpr double kShellRadius = 17;
constexpr double kFaceRadius = 3;

void addStop(cairo_pattern_t* p, double offset, Color c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

Rect inset(Rect r, double d) { return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; }

// The positive terminal: a short chrome cylinder seen from the side.
void drawTerminal(cairo_t* cr) {
    const Rect nub{kShell.x + kShell.w - 6, kFace.y + kFace.h / 2 - 24, 21, 48};
    cairo_pattern_t* metal = cairo_pattern_create_linear(0, nub.y, 0, nub.y + nub.h);
    addStop(metal, 0.00, rgb255(120, 128, 142));
    addStop(metal, 0.18, rgb255(225, 230, 238));
    addStop(metal, 0.40, rgb255(110, 118, 132));
    addStop(metal, 0.75, rgb255(40, 44, 54));
    addStop(metal, 1.00, rgb255(96, 104, 118));
    kit::roundedRect(cr, nub, 6);
    cairo_set_source(cr, metal);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
    // A darker end cap gives the nub its depth.
    cairo_pattern_t* cap = cairo_pattern_create_linear(nub.x + nub.w - 6, 0, nub.x + nub.w, 0);
    addStop(cap, 0, rgb(0, 0, 0, 0));
    addStop(cap, 1, rgb(0, 0, 0, 0.35));
    kit::roundedRect(cr, nub, 6);
    cairo_set_source(cr, cap);
    cairo_fill(cr);
    cairo_pattern_destroy(cap);
    kit::roundedRect(cr, inset(nub, 0.5), 5.5);
    kit::setColor(cr, rgb(1, 1, 1, 0.25));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void drawBatteryBody(cairo_t* cr, double, double) {
    drawTerminal(cr);

    // Chrome rim: bright at the top, dark at the waist, lit again below.
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, kShell.y, 0, kShell.y + kShell.h);
    addStop(rim, 0.00, rgb255(236, 240, 246));
    addStop(rim, 0.20, rgb255(150, 158, 172));
    addStop(rim, 0.55, rgb255(58, 64, 76));
    addStop(rim, 1.00, rgb255(140, 148, 162));
    kit::roundedRect(cr, kShell, kShellRadius);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);

    // Black glass casing inside the rim.
    const Rect casing = inset(kShell, 1.6);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, casing.y, 0, casing.y + casing.h);
    addStop(glass, 0.00, rgb255(70, 78, 92));
    addStop(glass, 0.10, rgb255(38, 43, 53));
    addStop(glass, 0.55, rgb255(16, 18, 24));
    addStop(glass, 1.00, rgb255(30, 34, 42));
    kit::roundedRect(cr, casing, kShellRadius - 1.6);
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);

    // The recess that holds the face: a dark lip with a faint light line
    // outside it, so the skin looks set into the casing.
    kit::roundedRect(cr, inset(kFace, -3.2), kFaceRadius + 3);
    kit::setColor(cr, rgb(1, 1, 1, 0.10));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    kit::fillRoundedRect(cr, inset(kFace, -2.4), kFaceRadius + 2, rgb255(4, 5, 8));

    // Gloss over the upper half of the casing (the face is covered by the
    // skin, so it shows on the rim band and the upper sides).
    cairo_save(cr);
    kit::roundedRect(cr, casing, kShellRadius - 1.6);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, casing.x, casing.y);
    cairo_line_to(cr, casing.x + casing.w, casing.y);
    cairo_line_to(cr, casing.x + casing.w, casing.y + casing.h * 0.42);
    cairo_curve_to(cr, casing.x + casing.w * 0.7, casing.y + casing.h * 0.30, casing.x + casing.w * 0.3,
                   casing.y + casing.h * 0.30, casing.x, casing.y + casing.h * 0.46);
    cairo_close_path(cr);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, casing.y, 0, casing.y + casing.h * 0.46);
    addStop(gloss, 0, rgb(1, 1, 1, 0.38));
    addStop(gloss, 0.25, rgb(1, 1, 1, 0.12));
    addStop(gloss, 1, rgb(1, 1, 1, 0));
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    cairo_restore(cr);

    // A crisp specular line along the top of the rim.
    cairo_new_path(cr);
    cairo_move_to(cr, kShell.x + kShellRadius, kShell.y + 1.2);
    cairo_line_to(cr, kShell.x + kShell.w - kShellRadius, kShell.y + 1.2);
    kit::setColor(cr, rgb(1, 1, 1, 0.7));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);

    // The face itself stays dark under the skin.
    kit::fillRoundedRect(cr, kFace, kFaceRadius, rgb255(8, 9, 12));
}

// The filler's view covers screen x 33..293 and y 3..218; the face rows are
// its rows 6..149. It is scaled towards its right edge by the level, so its
// left edge is the boundary between the charged skin and the empty part.
constexpr Rect kFillerFace{0, 6, 259, 143};

void drawBatteryFiller(cairo_t* cr, double, double) {
    const Rect f = kFillerFace;
    cairo_save(cr);
    cairo_rectangle(cr, f.x, f.y, f.w, f.h);
    cairo_clip(cr);

    // Dark glass, faintly lighter at the top and the bottom.
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, f.y, 0, f.y + f.h);
    addStop(glass, 0.00, rgb255(40, 44, 54));
    addStop(glass, 0.45, rgb255(20, 22, 28));
    addStop(glass, 0.80, rgb255(13, 14, 18));
    addStop(glass, 1.00, rgb255(24, 27, 34));
    cairo_rectangle(cr, f.x, f.y, f.w, f.h);
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);

    // A soft highlight band across the upper part.
    cairo_pattern_t* band = cairo_pattern_create_linear(0, f.y, 0, f.y + f.h * 0.5);
    addStop(band, 0.00, rgb(1, 1, 1, 0.16));
    addStop(band, 0.12, rgb(1, 1, 1, 0.10));
    addStop(band, 0.60, rgb(1, 1, 1, 0.04));
    addStop(band, 1.00, rgb(1, 1, 1, 0.0));
    cairo_rectangle(cr, f.x, f.y, f.w, f.h * 0.5);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);

    // A faint lower reflection, as on a curved glass tube.
    cairo_pattern_t* low = cairo_pattern_create_linear(0, f.y + f.h * 0.72, 0, f.y + f.h);
    addStop(low, 0.0, rgb(1, 1, 1, 0.0));
    addStop(low, 0.7, rgb(1, 1, 1, 0.05));
    addStop(low, 1.0, rgb(1, 1, 1, 0.0));
    cairo_rectangle(cr, f.x, f.y + f.h * 0.72, f.w, f.h * 0.28);
    cairo_set_source(cr, low);
    cairo_fill(cr);
    cairo_pattern_destroy(low);

    // The left edge: a thin lit meniscus on the charged side, then a soft
    // shadow into the empty part.
    cairo_pattern_t* shade = cairo_pattern_create_linear(f.x + 2, 0, f.x + 22, 0);
    addStop(shade, 0, rgb(0, 0, 0, 0.55));
    addStop(shade, 1, rgb(0, 0, 0, 0));
    cairo_rectangle(cr, f.x + 2, f.y, 20, f.h);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, f.y, 0, f.y + f.h);
    addStop(edge, 0.0, rgb(1, 1, 1, 0.55));
    addStop(edge, 0.5, rgb(1, 1, 1, 0.28));
    addStop(edge, 1.0, rgb(1, 1, 1, 0.40));
    cairo_rectangle(cr, f.x, f.y, 2, f.h);
    cairo_set_source(cr, edge);
    cairo_fill(cr);
    cairo_pattern_destroy(edge);
    cairo_pattern_destroy(shade);

    // The right end sits in the casing's recess.
    cairo_pattern_t* end = cairo_pattern_create_linear(f.x + f.w - 8, 0, f.x + f.w, 0);
    addStop(end, 0, rgb(0, 0, 0, 0));
    addStop(end, 1, rgb(0, 0, 0, 0.4));
    cairo_rectangle(cr, f.x + f.w - 8, f.y, 8, f.h);
    cairo_set_source(cr, end);
    cairo_fill(cr);
    cairo_pattern_destroy(end);
    cairo_restore(cr);
}

//-----------------------------------------------------------------------------
// [SECTION] Charging digits
//-----------------------------------------------------------------------------
//
// The charging page places 14-point digit frames 11 to 15 points apart, so the
// digits are 10 points wide, centred, with their baseline at y 19 of the
// frame. The percent sign's frame starts one point higher (y 20 of its own).

constexpr double kLcdWidth = 10;
constexpr double kLcdHeight = 17;
constexpr double kLcdThickness = 2.2;
constexpr double kLcdBaseline = 19;
constexpr double kLcdSlant = 0.07;  // a slight forward lean, as on LCD panels

const Color kLcdLit = kit::palette::charge;
const Color kLcdCore = rgb255(190, 255, 170);

// Segments a..g of a seven-segment digit, as bits 0..6.
constexpr std::array<unsigned, 10> kSegments{
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
    0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111,
};

// Applies the lean about the baseline at x0.
void lean(cairo_t* cr, double baseline) {
    cairo_matrix_t shear;
    cairo_matrix_init(&shear, 1, 0, -kLcdSlant, 1, kLcdSlant * baseline, 0);
    cairo_transform(cr, &shear);
}

// Adds one hexagonal bar from (x0, y0) to (x1, y1) (horizontal or vertical).
void segmentPath(cairo_t* cr, double x0, double y0, double x1, double y1, double t) {
    double h = t / 2;
    if (y0 == y1) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x0 + h, y0 - h);
        cairo_line_to(cr, x1 - h, y0 - h);
        cairo_line_to(cr, x1, y0);
        cairo_line_to(cr, x1 - h, y0 + h);
        cairo_line_to(cr, x0 + h, y0 + h);
    } else {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x0 + h, y0 + h);
        cairo_line_to(cr, x0 + h, y1 - h);
        cairo_line_to(cr, x0, y1);
        cairo_line_to(cr, x0 - h, y1 - h);
        cairo_line_to(cr, x0 - h, y0 + h);
    }
    cairo_close_path(cr);
}

void segmentsPath(cairo_t* cr, unsigned mask, Rect box) {
    const double t = kLcdThickness, h = t / 2, g = 0.55;  // g: gap between bars
    double l = box.x + h, r = box.x + box.w - h;
    double top = box.y + h, mid = box.y + box.h / 2, bot = box.y + box.h - h;
    struct Bar {
        double x0, y0, x1, y1;
    };
    const Bar bars[7] = {
        {l + g, top, r - g, top},  // a
        {r, top + g, r, mid - g},  // b
        {r, mid + g, r, bot - g},  // c
        {l + g, bot, r - g, bot},  // d
        {l, mid + g, l, bot - g},  // e
        {l, top + g, l, mid - g},  // f
        {l + g, mid, r - g, mid},  // g
    };
    for (int i = 0; i < 7; ++i)
        if (mask & (1u << i)) segmentPath(cr, bars[i].x0, bars[i].y0, bars[i].x1, bars[i].y1, t);
}

// Paints the current path as lit LCD ink: a green glow, the green body and a
// pale core highlight on the upper half.
void paintLit(cairo_t* cr, double top, double bottom) {
    kit::setColor(cr, kit::mix(kLcdLit, rgb(0, 0, 0, 0), 0.6));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, top, 0, bottom);
    addStop(body, 0.0, kLcdCore);
    addStop(body, 0.35, kLcdLit);
    addStop(body, 1.0, kit::mix(kLcdLit, rgb(0, 0.25, 0), 0.35));
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
}

// The middle segment alone: the dash of a level or time the battery cannot say.
constexpr unsigned kLcdDash = 0b1000000;

// The lit segments of mask (bit 0 is segment a), the others faint.
void drawLcdSegments(cairo_t* cr, double w, unsigned mask) {
    Rect box{(w - kLcdWidth) / 2, kLcdBaseline - kLcdHeight, kLcdWidth, kLcdHeight};
    cairo_save(cr);
    lean(cr, kLcdBaseline);
    if (mask == kSegments[1]) {
        // One whole bar in the middle of the frame: the segments' right-hand
        // pair would leave a break half-way and a hole on the left, and in
        // the hundreds place, whose frame overlaps the tens', it would touch
        // the next digit.
        const double h = kLcdThickness / 2;
        cairo_new_path(cr);
        segmentPath(cr, w / 2, box.y + h, w / 2, box.y + box.h - h, kLcdThickness);
        paintLit(cr, box.y, box.y + box.h);
        cairo_restore(cr);
        return;
    }
    // Unlit segments show faintly, as on a real panel.
    cairo_new_path(cr);
    segmentsPath(cr, 0b1111111 & ~mask, box);
    kit::setColor(cr, kit::mix(kLcdLit, rgb(0, 0, 0, 0), 0.88));
    cairo_fill(cr);
    cairo_new_path(cr);
    segmentsPath(cr, mask, box);
    paintLit(cr, box.y, box.y + box.h);
    cairo_restore(cr);
}

void lcdSquare(cairo_t* cr, double cx, double cy) {
    const double s = kLcdThickness + 0.3;
    kit::roundedRect(cr, {cx - s / 2, cy - s / 2, s, s}, 0.6);
}

void drawLcdDot(cairo_t* cr, double w, double) {
    cairo_save(cr);
    lean(cr, kLcdBaseline);
    cairo_new_path(cr);
    lcdSquare(cr, w / 2, kLcdBaseline - (kLcdThickness + 0.3) / 2);
    paintLit(cr, kLcdBaseline - kLcdHeight, kLcdBaseline);
    cairo_restore(cr);
}

void drawLcdColon(cairo_t* cr, double w, double) {
    cairo_save(cr);
    lean(cr, kLcdBaseline);
    cairo_new_path(cr);
    lcdSquare(cr, w / 2, kLcdBaseline - kLcdHeight * 0.28);
    lcdSquare(cr, w / 2, kLcdBaseline - kLcdHeight * 0.72);
    paintLit(cr, kLcdBaseline - kLcdHeight, kLcdBaseline);
    cairo_restore(cr);
}

// The percent sign, built from the same bars: two small rings and a slash.
void drawLcdPercent(cairo_t* cr, double w, double) {
    const double baseline = kLcdBaseline + 1;  // this frame starts a point higher
    const double top = baseline - kLcdHeight;
    const double x0 = (w - 14) / 2;
    cairo_save(cr);
    lean(cr, baseline);
    cairo_new_path(cr);
    const double ring = 5.2, t = 1.7;
    auto ringPath = [&](double x, double y) {
        kit::roundedRect(cr, {x, y, ring, ring + 0.8}, 1.4);
        kit::roundedRect(cr, {x + t, y + t, ring - 2 * t, ring + 0.8 - 2 * t}, 0.3);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    ringPath(x0 + 0.5, top + 0.5);
    ringPath(x0 + 14 - ring - 0.5, baseline - ring - 1.3);
    // The slash as a parallelogram from bottom left to top right.
    const double sw = 2.0;
    cairo_move_to(cr, x0 + 1.5, baseline);
    cairo_line_to(cr, x0 + 1.5 + sw, baseline);
    cairo_line_to(cr, x0 + 14 - 1.5, top);
    cairo_line_to(cr, x0 + 14 - 1.5 - sw, top);
    cairo_close_path(cr);
    paintLit(cr, top, baseline);
    cairo_restore(cr);
}

// A glowing green pill that marks the active charge step.
void drawBullet(cairo_t* cr, double w, double h) {
    const Rect pill{2.5, 2.5, w - 5, h - 5};
    // Glow, widest first.
    for (int i = 3; i >= 1; --i) {
        double d = i * 0.8;
        kit::fillRoundedRect(cr, inset(pill, -d), (pill.h + 2 * d) / 2, kit::mix(kLcdLit, rgb(0, 0, 0, 0), 0.55 + 0.12 * i));
    }
    cairo_pattern_t* body = cairo_pattern_create_linear(0, pill.y, 0, pill.y + pill.h);
    addStop(body, 0.0, kLcdCore);
    addStop(body, 0.5, kLcdLit);
    addStop(body, 1.0, kit::mix(kLcdLit, rgb(0, 0.3, 0), 0.4));
    kit::roundedRect(cr, pill, pill.h / 2);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    kit::glossHighlight(cr, pill, pill.h / 2, 0.6);
}

void drawNothing(cairo_t*, double, double) {}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] Registration
//-----------------------------------------------------------------------------

void registerBatteryAndDigitImages(Registry& registry) {
    registry.image("battery_empty_4.png", 320, 213, drawBatteryBody);
    registry.image("battery_empty_filler.png", 260, 215, drawBatteryFiller);

    for (DigitColor color : {DigitColor::White, DigitColor::Black}) {
        const std::string c = color == DigitColor::White ? "white" : "black";
        for (int s = 1; s <= 3; ++s) {
            const PercentGeometry& g = kPercentGeometry[size_t(s - 1)];
            const std::string suffix = "_" + c + "_" + std::to_string(s) + ".png";
            for (int d = 0; d <= 9; ++d) {
                registry.image(std::to_string(d) + "_left" + suffix, g.width, g.height,
                               [=](cairo_t* cr, double, double) {
                                   drawPercentOuter(cr, s, color, std::to_string(d), false);
                               });
                registry.image(std::to_string(d) + "_right" + suffix, g.innerWidth, g.height,
                               [=](cairo_t* cr, double, double) { drawPercentInner(cr, s, color, std::to_string(d)); });
            }
            registry.image("100_left" + suffix, g.width, g.height,
                           [=](cairo_t* cr, double, double) { drawPercentOuter(cr, s, color, "1", true); });
            // "--%": a level the battery cannot say, an en dash in each digit's place.
            registry.image("dash_left" + suffix, g.width, g.height,
                           [=](cairo_t* cr, double, double) { drawPercentOuter(cr, s, color, kDash, false); });
            registry.image("dash_right" + suffix, g.innerWidth, g.height,
                           [=](cairo_t* cr, double, double) { drawPercentInner(cr, s, color, kDash); });
            registry.image("blank_right" + suffix, g.innerWidth, g.height, drawNothing);
        }
    }

    for (int d = 0; d <= 9; ++d)
        registry.image("charging_" + std::to_string(d) + ".png", 14, 21,
                       [d](cairo_t* cr, double w, double) { drawLcdSegments(cr, w, kSegments[size_t(d)]); });
    registry.image("charging_dash.png", 14, 21, [](cairo_t* cr, double w, double) { drawLcdSegments(cr, w, kLcdDash); });
    registry.image("charging_blank.png", 14, 21, drawNothing);
    registry.image("charging_dot.png", 11, 21, drawLcdDot);
    registry.image("charging_percent.png", 19, 23, drawLcdPercent);
    registry.image("charging_colon.png", 14, 21, drawLcdColon);
    registry.image("bullet_transp.png", 15, 10, drawBullet);
}

}  // namespace resgen
