// Text from outside the program (TextOrigin::Outside) laid out and drawn by
// the text module (TextModule.h): Pango, with font fallback, bidirectional
// order and colour emoji. The module is loaded the first time such a text
// is measured or drawn, and stays: a run that never shows one never maps
// Pango. The text drawing (TextCache) and the text measurement
// (TextMetrics) both go through here, so that what is measured is drawn.
// Main thread only.
#pragma once

#include "platform/ui/TextModule.h"
#include "platform/ui/TextView.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zvp {

struct ShapedStyle {
    std::filesystem::path fontFile;  // the view's font, tried first; empty: the system's sans
    int pixelSize = 17;
    uint8_t red = 0, green = 0, blue = 0;  // colour emoji keep their own
    TextAlignment alignment = TextAlignment::Left;  // of each line within the widest
    int wrapWidth = 0;  // pixels the lines are broken within; 0: one line, line breaks read as blanks
    int maxHeight = 0;  // when drawn: lines whose top is this far down or more are left out; 0: none
};

// Sizes in pixels: the widest line's advance, the lines' height, the first
// baseline from the top, the number of lines, and the characters no font of
// the system has (drawn as boxes).
using ShapedExtent = ZvpTextExtent;
// The drawn text as straight-alpha ARGB8888 pixels, valid while the call
// that hands it over runs; (originX, originY) is the top left of the
// extent's box in it.
using ShapedImage = ZvpTextImage;

// Whether a text from outside needs the shaper: any character past plain
// ASCII but the ellipsis lines are cut with, or a control character other
// than a line break. Plain ASCII is measured and drawn as the program's own
// text: the view's font has every character and they run left to right, so
// the common titles and names never load Pango.
bool needsShaping(const std::string& text);

class TextShaper {
public:
    // The shaper, loading the module on the first call; null when it cannot
    // be loaded (said once on the console, and text from outside is then
    // drawn like the program's own).
    static const TextShaper* get();

    // Nothing when the text cannot be laid out.
    std::optional<ShapedExtent> measure(const std::string& text, const ShapedStyle& style) const;
    // The text as it fits on one line of width pixels: whole, or cut between
    // the characters a user sees and ended with an ellipsis ("…" alone when
    // nothing more fits). Nothing when it cannot be laid out.
    std::optional<std::string> fit(const std::string& text, const ShapedStyle& style, int width) const;
    // Draws the text and hands the image to drawn; false when nothing was
    // drawn (no text, no memory).
    bool draw(const std::string& text, const ShapedStyle& style,
              const std::function<void(const ShapedImage&)>& drawn) const;

private:
    explicit TextShaper(const ZvpTextFunctions& functions) : functions_(functions) {}

    const ZvpTextFunctions& functions_;
};

}  // namespace zvp
