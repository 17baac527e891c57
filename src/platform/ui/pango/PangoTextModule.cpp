// The text module (see TextModule.h) over Pango and PangoCairo. Pango
// shapes with HarfBuzz, orders bidirectional text with FriBidi and asks
// fontconfig for a font for each character the first face lacks; cairo
// draws the glyphs, colour ones in their colours.
//
// The lines are placed here rather than by Pango: Pango aligns a
// right-to-left paragraph to the right when asked for the left, while a
// view's alignment holds whatever the script.
#include "platform/ui/TextModule.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Text Pango can take: valid UTF-8, and on one line no line breaks; control
// characters (a tab, a carriage return in a tag) as blanks.
std::string cleaned(const char* text, bool oneLine) {
    gchar* valid = g_utf8_make_valid(text, -1);
    std::string out(valid);
    g_free(valid);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && !(u == '\n' && !oneLine)) c = ' ';
    }
    return out;
}

struct Line {
    PangoLayoutLine* line;  // the layout's
    PangoRectangle ink, logical;  // from the line's origin on its baseline
    int top, height, baseline;    // in the layout
};

// One font map and context for the process, over a fontconfig configuration
// of their own: the system's fonts and the font files that styles name.
class Shaper {
public:
    Shaper()
        : config_(FcInitLoadConfigAndFonts()), fontMap_(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT)) {
        if (fontMap_ && config_) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);
        context_ = fontMap_ ? pango_font_map_create_context(fontMap_) : nullptr;
        if (!context_) return;
        // Grey antialiasing and light hinting on whole-pixel advances: sharp
        // like the program's own text, without colour fringes.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
    }

    bool usable() const { return context_ != nullptr; }

    // A layout of text in style (the caller unrefs it), or null.
    PangoLayout* layout(const std::string& text, const ZvpTextStyle& style) {
        PangoLayout* layout = pango_layout_new(context_);
        if (!layout) return nullptr;
        PangoFontDescription* description = pango_font_description_copy(face(style.fontFile));
        pango_font_description_set_absolute_size(description, std::max(1, style.pixelSize) * double(PANGO_SCALE));
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
        if (style.wrapWidth > 0) {
            pango_layout_set_width(layout, style.wrapWidth * PANGO_SCALE);
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        }
        pango_layout_set_text(layout, text.c_str(), int(text.size()));
        return layout;
    }

private:
    // The description of the face in a font file; the system's sans for none.
    const PangoFontDescription* face(const char* file) {
        const std::string key = file ? file : "";
        auto it = faces_.find(key);
        if (it != faces_.end()) return it->second;
        PangoFontDescription* description = nullptr;
        int count = 0;
        const auto* name = reinterpret_cast<const FcChar8*>(key.c_str());
        if (!key.empty()) {
            if (FcPattern* pattern = FcFreeTypeQuery(name, 0, nullptr, &count)) {
                description = pango_fc_font_description_from_pattern(pattern, FALSE);
                FcPatternDestroy(pattern);
                // The file itself joins the fonts, so that its face is found
                // where the system does not have it installed.
                if (config_ && FcConfigAppFontAddFile(config_, name))
                    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
            }
        }
        if (!description) description = pango_font_description_from_string("Sans");
        return faces_.emplace(key, description).first->second;
    }

    FcConfig* config_;
    PangoFontMap* fontMap_;
    PangoContext* context_ = nullptr;
    std::map<std::string, PangoFontDescription*> faces_;
};

// Made on first use and kept: the module is never unloaded.
Shaper* shaper() {
    static Shaper* shared = new Shaper;
    return shared->usable() ? shared : nullptr;
}

// The lines of a layout, those whose top is maxHeight pixels down or more
// left out (maxHeight 0: none); the first line always counts.
std::vector<Line> linesOf(PangoLayout* layout, int maxHeight) {
    std::vector<Line> lines;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoRectangle box;
        pango_layout_iter_get_line_extents(iter, nullptr, &box);
        if (maxHeight > 0 && !lines.empty() && box.y >= maxHeight * PANGO_SCALE) break;
        Line line{pango_layout_iter_get_line_readonly(iter), {}, {}, box.y, box.height,
                  pango_layout_iter_get_baseline(iter)};
        pango_layout_line_get_extents(line.line, &line.ink, &line.logical);
        lines.push_back(line);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return lines;
}

int widestLine(const std::vector<Line>& lines) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.logical.width);
    return widest;
}

ZvpTextExtent extentOf(PangoLayout* layout, const std::vector<Line>& lines) {
    ZvpTextExtent extent{};
    extent.width = PANGO_PIXELS_CEIL(widestLine(lines));
    extent.height = PANGO_PIXELS_CEIL(lines.back().top + lines.back().height - lines.front().top);
    extent.baseline = PANGO_PIXELS(lines.front().baseline - lines.front().top);
    extent.lines = int(lines.size());
    extent.unknownGlyphs = pango_layout_get_unknown_glyphs_count(layout);
    return extent;
}

// Where a line's logical box starts across, in the widest line's box.
int lineLeft(const Line& line, int widest, int alignment) {
    if (alignment == 1) return (widest - line.logical.width) / 2;
    if (alignment == 2) return widest - line.logical.width;
    return 0;
}

// Cairo keeps premultiplied colours; the program's textures take straight ones.
void unpremultiply(unsigned char* data, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            if (a == 0 || a == 255) continue;
            auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            row[x] = a << 24 | straight(p >> 16 & 255) << 16 | straight(p >> 8 & 255) << 8 | straight(p & 255);
        }
    }
}

int measureText(const char* text, const ZvpTextStyle* style, ZvpTextExtent* extent) {
    Shaper* s = shaper();
    if (!s || !text || !style || !extent) return 0;
    PangoLayout* layout = s->layout(cleaned(text, style->wrapWidth <= 0), *style);
    if (!layout) return 0;
    *extent = extentOf(layout, linesOf(layout, 0));
    g_object_unref(layout);
    return 1;
}

int fitText(const char* text, const ZvpTextStyle* style, int width, const char* ellipsis, ZvpTextFitted fitted,
            void* context) {
    Shaper* s = shaper();
    if (!s || !text || !style || !ellipsis || !fitted) return 0;
    ZvpTextStyle oneLine = *style;
    oneLine.wrapWidth = 0;
    const std::string whole = cleaned(text, true);
    PangoLayout* layout = s->layout(whole, oneLine);
    if (!layout) return 0;
    auto widthOf = [layout] {
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        return logical.width;
    };
    if (widthOf() <= width) {
        g_object_unref(layout);
        fitted(context, whole.c_str());
        return 1;
    }
    // The places a cut may go, in bytes: where the user's cursor can stand.
    int count = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &count);
    std::vector<size_t> cuts;
    const char* at = whole.c_str();
    for (int i = 1; i < count - 1; ++i) {
        at = g_utf8_next_char(at);
        if (attrs[i].is_cursor_position) cuts.push_back(size_t(at - whole.c_str()));
    }
    auto shortened = [&](size_t kept) {
        std::string start = whole.substr(0, kept);
        while (!start.empty() && start.back() == ' ') start.pop_back();
        return start + ellipsis;
    };
    // The longest start that fits with the ellipsis, by halving.
    size_t lo = 0, hi = cuts.size();
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        const std::string candidate = shortened(cuts[mid - 1]);
        pango_layout_set_text(layout, candidate.c_str(), int(candidate.size()));
        if (widthOf() <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    g_object_unref(layout);
    fitted(context, shortened(lo == 0 ? 0 : cuts[lo - 1]).c_str());
    return 1;
}

int drawText(const char* text, const ZvpTextStyle* style, ZvpTextDrawn drawn, void* context) {
    Shaper* s = shaper();
    if (!s || !text || !*text || !style || !drawn) return 0;
    PangoLayout* layout = s->layout(cleaned(text, style->wrapWidth <= 0), *style);
    if (!layout) return 0;
    const std::vector<Line> lines = linesOf(layout, style->maxHeight);
    const int widest = widestLine(lines);

    // The box around every line's box and ink, in Pango units; the top left
    // of the first line's box is (0, 0).
    const int top = lines.front().top;
    int minX = 0, minY = 0, maxX = widest, maxY = lines.back().top + lines.back().height - top;
    for (const Line& line : lines) {
        if (line.ink.width <= 0 || line.ink.height <= 0) continue;
        const int originX = lineLeft(line, widest, style->alignment) - line.logical.x;
        const int baseline = line.baseline - top;
        minX = std::min(minX, originX + line.ink.x);
        maxX = std::max(maxX, originX + line.ink.x + line.ink.width);
        minY = std::min(minY, baseline + line.ink.y);
        maxY = std::max(maxY, baseline + line.ink.y + line.ink.height);
    }
    const int x0 = PANGO_PIXELS_FLOOR(minX), y0 = PANGO_PIXELS_FLOOR(minY);
    const int width = PANGO_PIXELS_CEIL(maxX) - x0, height = PANGO_PIXELS_CEIL(maxY) - y0;
    int done = 0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (width > 0 && height > 0 && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(surface);
        cairo_translate(cr, -x0, -y0);
        cairo_set_source_rgb(cr, style->red / 255.0, style->green / 255.0, style->blue / 255.0);
        for (const Line& line : lines) {
            const int originX = lineLeft(line, widest, style->alignment) - line.logical.x;
            cairo_move_to(cr, double(originX) / PANGO_SCALE, double(line.baseline - top) / PANGO_SCALE);
            pango_cairo_show_layout_line(cr, line.line);
        }
        const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        if (ok) {
            unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            unpremultiply(data, width, height, stride);
            const ZvpTextImage image{reinterpret_cast<const uint32_t*>(data), width, height, stride, -x0, -y0,
                                     extentOf(layout, lines)};
            drawn(context, &image);
            done = 1;
        }
    }
    cairo_surface_destroy(surface);
    g_object_unref(layout);
    return done;
}

// Nothing may leave a C function: a text that cannot be laid out (no
// memory) is one not measured or drawn.
template <typename F>
int guarded(F&& call) {
    try {
        return call();
    } catch (...) {
        return 0;
    }
}

const ZvpTextFunctions kFunctions = {
    [](const char* text, const ZvpTextStyle* style, ZvpTextExtent* extent) {
        return guarded([&] { return measureText(text, style, extent); });
    },
    [](const char* text, const ZvpTextStyle* style, int width, const char* ellipsis, ZvpTextFitted fitted,
       void* context) { return guarded([&] { return fitText(text, style, width, ellipsis, fitted, context); }); },
    [](const char* text, const ZvpTextStyle* style, ZvpTextDrawn drawn, void* context) {
        return guarded([&] { return drawText(text, style, drawn, context); });
    },
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const ZvpTextFunctions* zvp_text_functions(void) {
    return &kFunctions;
}
