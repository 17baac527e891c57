/*
 * Turns colours, rectangles and text into cairo and Pango calls on a context the caller hands in.
 * roundedRect only adds to the current path, and the fill helpers then set a source and use that
 * path up, so a shape has to be built before it is filled. The larger finishes stack these steps,
 * later layers covering earlier ones. Several helpers leave their source or line settings behind
 * on the context, so a caller that needs its own must set them again or save and restore.
 */
#include "draw_kit.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace resgen::kit {

// t is not clamped: 0 gives a, 1 gives b, and alpha blends like the rest. A channel of 0.2 taken
// 0.18 towards 1 becomes 0.2 + 0.8 * 0.18 = 0.344.
Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void paint(cairo_t* cr, Color c) {
    setColor(cr, c);
    cairo_paint(cr);
}

void fillColor(cairo_t* cr, Color c) {
    setColor(cr, c);
    cairo_fill(cr);
}

void roundedRect(cairo_t* cr, Rect r, double radius) {
    // A corner may not exceed half the shorter side: a 40 x 10 box asked for radius 8 gets 5,
    // which makes its ends half circles. A zero or negative radius gives a plain rectangle.
    radius = std::min({radius, r.w / 2, r.h / 2});
    if (radius <= 0) {
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        return;
    }
    // Without this the first arc would be joined by a line to any current point. cairo adds the
    // straight sides between the arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.x + r.w - radius, r.y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r.x + r.w - radius, r.y + r.h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, r.x + radius, r.y + r.h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, r.x + radius, r.y + radius, radius, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void fillRoundedRect(cairo_t* cr, Rect r, double radius, Color c) {
    roundedRect(cr, r, radius);
    fillColor(cr, c);
}

void addStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.at, s.color.r, s.color.g, s.color.b, s.color.a);
}

void paintLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // cairo_set_source took its own reference, so the pattern lives on as the context's source
    // after this one is dropped.
    cairo_pattern_destroy(p);
}

void paintVertical(cairo_t* cr, double h, std::initializer_list<Stop> stops) { paintLinear(cr, 0, 0, 0, h, stops); }

void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStops(p, stops);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void glow(cairo_t* cr, double cx, double cy, double r, Color c) {
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Color clear = c;
    clear.a = 0;
    fillRadial(cr, cx, cy, r, {{0, c}, {1, clear}});
}

void fillVertical(cairo_t* cr, Rect r, double radius, Color top, Color bottom) {
    roundedRect(cr, r, radius);
    fillLinear(cr, 0, r.y, 0, r.y + r.h, {{0, top}, {1, bottom}});
}

void glossHighlight(cairo_t* cr, Rect r, double radius, double strength) {
    cairo_save(cr);
    roundedRect(cr, r, radius);
    cairo_clip(cr);
    // The band ends near half the height while its gradient runs to 0.55 of it, so for a height of
    // 100 its lower edge still has about 0.15 of strength.
    roundedRect(cr, {r.x + 1, r.y + 1, r.w - 2, r.h * 0.5}, std::max(0.0, radius - 1));
    fillLinear(cr, 0, r.y, 0, r.y + r.h * 0.55, {{0, rgb(1, 1, 1, strength)}, {1, rgb(1, 1, 1, strength * 0.08)}});
    cairo_restore(cr);
}

void glossyPanel(cairo_t* cr, Rect r, double radius, Color base) {
    Color top = mix(base, rgb(1, 1, 1), 0.18);
    Color bottom = mix(base, rgb(0, 0, 0), 0.35);
    fillVertical(cr, r, radius, top, bottom);
    glossHighlight(cr, r, radius, 0.22);
    // A stroke is centred on its path, so the half-unit inset keeps the 1-wide line just inside
    // the panel's edge.
    roundedRect(cr, {r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1}, radius);
    setColor(cr, rgb(1, 1, 1, 0.18));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void vignette(cairo_t* cr, double w, double h, double strength) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w / 2, h / 2);
    // The face now runs from -1 to 1, with edge middles at distance 1 and corners at 1.41. They
    // get about 0.48 and 0.96 of strength, while the centre stays clear. Neither w nor h may be 0,
    // as cairo rejects such a scale.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0.2, 0, 0, 1.45);
    addStops(p, {{0, rgb(0, 0, 0, 0)}, {0.55, rgb(0, 0, 0, strength * 0.35)}, {1, rgb(0, 0, 0, strength)}});
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void glassGloss(cairo_t* cr, double w, double h, double strength) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h * 0.36);
    // The lower edge sweeps from 0.36 of the height at the right to 0.46 at the left, where the
    // gradient still has 0.28 and 0.17 of strength.
    cairo_curve_to(cr, w * 0.72, h * 0.47, w * 0.34, h * 0.50, 0, h * 0.46);
    cairo_close_path(cr);
    fillLinear(cr, 0, 0, 0, h * 0.5,
               {{0, rgb(1, 1, 1, strength)}, {0.6, rgb(1, 1, 1, strength * 0.35)}, {1, rgb(1, 1, 1, strength * 0.12)}});
    cairo_rectangle(cr, 0, 0, w, 1.2);
    fillColor(cr, rgb(1, 1, 1, strength * 0.9));
    cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2);
    fillLinear(cr, 0, h * 0.8, 0, h, {{0, rgb(1, 1, 1, 0)}, {1, rgb(1, 1, 1, strength * 0.3)}});
}

double drawText(cairo_t* cr, const std::string& text, Rect box, const Font& font, Color color,
                Align align, bool wrap) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    if (font.hinted) {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
        cairo_font_options_destroy(options);
        pango_layout_context_changed(layout);
    }
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, font.family.c_str());
    pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Points here are canvas units: set the size in device-independent units.
    pango_font_description_set_absolute_size(desc, font.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.c_str(), -1);
    pango_layout_set_width(layout, int(box.w * PANGO_SCALE));
    if (wrap) {
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    } else {
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    }
    pango_layout_set_alignment(layout, align == Align::Left    ? PANGO_ALIGN_LEFT
                                       : align == Align::Right ? PANGO_ALIGN_RIGHT
                                                               : PANGO_ALIGN_CENTER);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    (void)w;
    // x stays at the box's left edge for each alignment, because Pango aligns within the width set
    // above. Text taller than the box sticks out equally above and below.
    double x = box.x, y = box.y + (box.h - h) / 2.0;
    if (font.hinted) {
        // Move the first baseline to the nearest whole device pixel.
        double baseline = y + pango_layout_get_baseline(layout) / double(PANGO_SCALE);
        double dx = x, dy = baseline;
        // At scale 2 a baseline of 10.3 is device 20.6, rounds to 21 and comes back as 10.5, so
        // the text moves down 0.2.
        cairo_user_to_device(cr, &dx, &dy);
        double snapped = std::round(dy);
        cairo_device_to_user(cr, &dx, &snapped);
        y += snapped - baseline;
    }
    cairo_save(cr);
    cairo_move_to(cr, x, y);
    setColor(cr, color);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
    return h;
}

void drawTextShadowed(cairo_t* cr, const std::string& text, Rect box, const Font& font, Color color,
                      Align align) {
    // Three black copies at 0.45 build up to 1 - 0.55^3, about 0.83, where they overlap, and stay
    // lighter at the rim.
    for (auto [dx, dy] : {std::pair{1.0, 1.5}, std::pair{0.0, 1.0}, std::pair{1.5, 0.5}})
        drawText(cr, text, {box.x + dx, box.y + dy, box.w, box.h}, font, rgb(0, 0, 0, 0.45), align);
    drawText(cr, text, box, font, color, align);
}

void drawEmoji(cairo_t* cr, const std::string& emoji, Rect box) {
    // Lay the glyph out at a nominal size, measure it, then scale it into the box.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string("Noto Color Emoji 64px");
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, emoji.c_str(), -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Blank text has no ink; skipping it also avoids dividing by zero.
    if (ink.width > 0 && ink.height > 0) {
        double s = std::min(box.w / ink.width, box.h / ink.height);
        cairo_save(cr);
        // Transforms apply from the last to the first: the ink's corner goes to the origin, is
        // scaled, then centred. Ink of 64 x 80 in a 32 x 32 box gets s = 0.4 and side margins of
        // 3.2.
        cairo_translate(cr, box.x + (box.w - ink.width * s) / 2, box.y + (box.h - ink.height * s) / 2);
        cairo_scale(cr, s, s);
        cairo_translate(cr, -ink.x, -ink.y);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
    }
    g_object_unref(layout);
}

void withShadow(cairo_t* cr, double dy, double alpha, const std::function<void(cairo_t*)>& paint) {
    cairo_push_group(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    paint(cr);
    cairo_pattern_t* group = cairo_pop_group(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, dy);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    // Only the group's alpha counts here, so its colours do not tint the shadow. The restore
    // undoes the shift before the picture itself is painted.
    cairo_mask(cr, group);
    cairo_restore(cr);
    cairo_set_source(cr, group);
    cairo_paint(cr);
    cairo_pattern_destroy(group);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2) ? inner : outer;
        // Points and notches alternate half a step apart: 5 points make ten corners, 36 degrees
        // from one to the next. The quarter turn back puts the first at the top.
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void wifiSymbol(cairo_t* cr, double cx, double cy, double scale) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.8 * scale);
    for (double r : {5.8, 11.0, 16.2}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r * scale, -M_PI * 0.75, -M_PI * 0.25);
        cairo_stroke(cr);
    }
    circle(cr, cx, cy, 2.2 * scale);
    cairo_fill(cr);
}

void dots(cairo_t* cr, Rect area, double spacing, double radius, Color c, bool staggered) {
    setColor(cr, c);
    int row = 0;
    // Both loops step by spacing, so it must be above 0. They run past the far edges: an area 20
    // wide with spacing 8 gets dots at 0, 8, 16 and 24, so clip if they must stay inside.
    for (double y = area.y; y < area.y + area.h + spacing; y += spacing, ++row) {
        double offset = (staggered && row % 2) ? spacing / 2 : 0;
        for (double x = area.x + offset; x < area.x + area.w + spacing; x += spacing) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
        }
    }
    // One fill for the whole pattern, so overlapping dots of a translucent colour do not darken
    // each other.
    cairo_fill(cr);
}

}  // namespace resgen::kit
