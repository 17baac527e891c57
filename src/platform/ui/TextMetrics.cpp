/*
 * Measures text in two ways: text from outside that needs shaping goes to the shaper, other text
 * to SDL2_ttf over the shared fonts. The methods that take an origin let outsideStyle choose, and
 * an empty answer sends them on to the font. When the shaper has no result, width and line count
 * take fixed values, while fittedLine goes on with the program's own measuring.
 */
#include "platform/ui/TextMetrics.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/TextShaper.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zvp {

TextMetrics::TextMetrics(std::filesystem::path resources) : fonts_(std::make_unique<Fonts>(std::move(resources))) {}

TextMetrics::~TextMetrics() = default;

TTF_Font* TextMetrics::font(const std::string& name, float size) {
    // The pixel size the canvas opens the font at, at one pixel per point.
    return fonts_->font(name, std::max(1, int(std::lround(size))));
}

float TextMetrics::lineHeight(const std::string& fontName, float fontSize) {
    TTF_Font* f = font(fontName, fontSize);
    return f ? float(TTF_FontLineSkip(f)) : std::ceil(fontSize * 1.2f);
}

std::optional<ShapedStyle> TextMetrics::outsideStyle(const std::string& text, TextOrigin origin,
                                                     const std::string& fontName, float fontSize) {
    // The shaper is asked for last because get() loads the module: plain ASCII is turned away
    // before that.
    if (origin != TextOrigin::Outside || !needsShaping(text) || !TextShaper::get()) return std::nullopt;
    ShapedStyle style;
    style.fontFile = fonts_->file(fontName);
    style.pixelSize = std::max(1, int(std::lround(fontSize)));
    return style;
}

float TextMetrics::lineWidth(const std::string& text, const std::string& fontName, float fontSize, TextOrigin origin) {
    if (text.empty()) return 0;
    if (const auto style = outsideStyle(text, origin, fontName, fontSize)) {
        const auto extent = TextShaper::get()->measure(text, *style);
        return extent ? float(extent->width) : 0;
    }
    TTF_Font* f = font(fontName, fontSize);
    if (!f) return 0;
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    int w = 0;
    TTF_SizeUTF8(f, line.c_str(), &w, nullptr);
    return float(w);
}

int TextMetrics::lineCount(const std::string& text, const std::string& fontName, float fontSize, float width,
                           TextOrigin origin) {
    if (text.empty()) return 0;
    // Rounded down, 99.7 to 99, so as not to allow more than the width; but at least 1, since a
    // wrapWidth of 0 means a single line to the shaper.
    const int pixels = std::max(1, int(std::floor(width)));
    if (auto style = outsideStyle(text, origin, fontName, fontSize)) {
        style->wrapWidth = pixels;
        const auto extent = TextShaper::get()->measure(text, *style);
        return extent ? extent->lines : 1;
    }
    if (TTF_Font* f = font(fontName, fontSize)) return int(wrapLines(f, text, pixels).size());
    return int(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::string TextMetrics::fittedLine(const std::string& text, const std::string& fontName, float fontSize,
                                    float width, TextOrigin origin) {
    if (const auto style = outsideStyle(text, origin, fontName, fontSize))
        if (auto fitted = TextShaper::get()->fit(text, *style, int(std::floor(width)))) return *fitted;
    if (lineWidth(text, fontName, fontSize) <= width) return text;
    static const std::string kEllipsis = "\u2026";
    // The places a cut may go: between UTF-8 characters.
    std::vector<size_t> cuts;
    // A byte of the form 10xxxxxx continues a character, so no cut goes before it: "aéb" is 61 C3
    // A9 62 and gives the cuts 1 and 3.
    for (size_t i = 1; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) cuts.push_back(i);
    // The longest start that fits with the ellipsis, by halving.
    size_t lo = 0, hi = cuts.size();
    // lo counts the characters kept. mid is rounded up, or lo 0 and hi 1 would give mid 0, for
    // which there is no cut.
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (lineWidth(text.substr(0, cuts[mid - 1]) + kEllipsis, fontName, fontSize) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // With lo 0 no character fits and the ellipsis stands alone, even where it is itself wider
    // than width.
    std::string start = lo == 0 ? std::string() : text.substr(0, cuts[lo - 1]);
    while (!start.empty() && start.back() == ' ') start.pop_back();
    return start + kEllipsis;
}

}  // namespace zvp
