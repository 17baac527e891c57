// Small drawing vocabulary shared by every image group of the generator, so
// that all screens share one glossy, dark look.
#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace resgen::kit {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};
inline Color rgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
inline Color rgb255(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
Color mix(Color a, Color b, double t);

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

// The house palette.
namespace palette {
inline const Color background = rgb255(18, 20, 26);    // near-black blue
inline const Color panel = rgb255(34, 38, 48);         // raised panels
inline const Color panelEdge = rgb255(80, 88, 104);    // hairline around panels
inline const Color text = rgb255(236, 240, 246);       // primary text on dark
inline const Color textDim = rgb255(150, 160, 176);    // secondary text on dark
inline const Color accent = rgb255(64, 200, 255);      // cyan accent
inline const Color charge = rgb255(110, 230, 90);      // charging green
inline const Color warning = rgb255(255, 92, 72);      // alarms, badges
inline const Color lightPanel = rgb255(226, 230, 236); // light cards that carry black text
}  // namespace palette

enum class Align { Left, Center, Right };

struct Font {
    std::string family = "Liberation Sans";  // any fontconfig family; "Noto Color Emoji" for pictures
    double size = 12;                          // points
    bool bold = false;
    // Small print that must read at one pixel per point: outlines fitted to
    // the pixel grid and the first baseline on a whole pixel.
    bool hinted = false;
};

void setColor(cairo_t* cr, Color c);
// Paints the whole clip in one colour.
void paint(cairo_t* cr, Color c);
// Fills the current path in one colour and clears the path.
void fillColor(cairo_t* cr, Color c);
void roundedRect(cairo_t* cr, Rect r, double radius);
void fillRoundedRect(cairo_t* cr, Rect r, double radius, Color c);

// Gradients: colour stops, each at a place from 0 to 1 along the gradient.
struct Stop {
    double at;
    Color color;
};
void addStops(cairo_pattern_t* p, std::initializer_list<Stop> stops);
// Fills the current clip with a linear gradient from (x0, y0) to (x1, y1).
void paintLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
// Fills the current clip with a gradient from the top down to h.
void paintVertical(cairo_t* cr, double h, std::initializer_list<Stop> stops);
// Fills the current path with a linear gradient and clears the path.
void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
// Fills the current path with a radial gradient from (cx, cy) out to r and
// clears the path.
void fillRadial(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> stops);
// A soft round light: colour c at the centre fading to nothing at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Color c);
// A vertical gradient from top to bottom colour.
void fillVertical(cairo_t* cr, Rect r, double radius, Color top, Color bottom);

// Gloss and finish.
// A glossy raised panel: gradient body, hairline edge, soft highlight on the top half.
void glossyPanel(cairo_t* cr, Rect r, double radius, Color base);
// A white highlight band over the top part of a shape (call after filling it).
void glossHighlight(cairo_t* cr, Rect r, double radius, double strength = 0.35);
// Darkens the corners and edges of a w x h face so that it reads as a lit,
// curved surface.
void vignette(cairo_t* cr, double w, double h, double strength = 0.4);
// The glass finish every skin shares over its w x h face: a curved highlight
// over the top part, a bright hairline along the top edge and a faint bounce
// light at the bottom.
void glassGloss(cairo_t* cr, double w, double h, double strength = 0.32);

// Text laid out with Pango inside box, vertically centred, one line unless
// wrap is set. Returns the height of the laid-out text in points.
double drawText(cairo_t* cr, const std::string& text, Rect box, const Font& font, Color color,
                Align align = Align::Left, bool wrap = false);
// Text with a dark shadow for readability over pictures.
void drawTextShadowed(cairo_t* cr, const std::string& text, Rect box, const Font& font, Color color,
                      Align align = Align::Center);
// An emoji (or any glyph run) from the colour emoji font, fitted into box.
void drawEmoji(cairo_t* cr, const std::string& emoji, Rect box);

// Paints what `paint` draws (in white unless it sets a colour) with a soft
// drop shadow under it. The painter works on a transparent group, so it may
// punch holes with CAIRO_OPERATOR_CLEAR and the shadow follows those holes.
void withShadow(cairo_t* cr, double dy, double alpha, const std::function<void(cairo_t*)>& paint);

// Shapes (paths only: the caller fills or strokes).
void circle(cairo_t* cr, double cx, double cy, double r);
// A star with n points; rotation 0 puts a point straight up.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5, double rotation = 0);
// The Wi-Fi symbol (three arcs over a dot) in the current source, about
// 35 x 22 points at scale 1, its dot at (cx, cy).
void wifiSymbol(cairo_t* cr, double cx, double cy, double scale);

// Repeating helpers for patterns.
void dots(cairo_t* cr, Rect area, double spacing, double radius, Color c, bool staggered = true);

}  // namespace resgen::kit
