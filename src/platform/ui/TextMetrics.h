// Sizes of text as the text views draw it: the same fonts and the same line
// breaking (Fonts), and for text from outside the same shaper
// (TextShaper), measured at one pixel per point. The alert box sizes
// itself with it, as can any view that must fit its text. Without a font
// for a name nothing draws the program's text either; a line then counts
// the usual 1.2 times the font size and has no width. Main thread only.
#pragma once

#include "platform/ui/TextShaper.h"
#include "platform/ui/TextView.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace zvp {

class Fonts;

class TextMetrics {
public:
    explicit TextMetrics(std::filesystem::path resources);
    ~TextMetrics();
    TextMetrics(const TextMetrics&) = delete;
    TextMetrics& operator=(const TextMetrics&) = delete;

    // Points from the top of one line to the top of the next.
    float lineHeight(const std::string& fontName, float fontSize);
    // Points that text takes set on one line, line breaks read as blanks.
    float lineWidth(const std::string& text, const std::string& fontName, float fontSize,
                    TextOrigin origin = TextOrigin::Program);
    // The lines text breaks into within width points, as a text view breaks
    // it (at blanks, inside a word too wide, at every "\n"); 0 for no text.
    int lineCount(const std::string& text, const std::string& fontName, float fontSize, float width,
                  TextOrigin origin = TextOrigin::Program);
    // text as it fits on one line of width points: whole, or cut at a
    // character (for text from outside, between the characters a user
    // sees) and ended with an ellipsis.
    std::string fittedLine(const std::string& text, const std::string& fontName, float fontSize, float width,
                           TextOrigin origin = TextOrigin::Program);

    // The context's fonts, which the renderers draw text with too: each font
    // is opened once for measuring and drawing.
    Fonts& fonts() { return *fonts_; }

private:
    TTF_Font* font(const std::string& name, float size);
    // The shaper's style for text of that origin in that font; nothing for
    // text measured as the program's own (its own, plain ASCII, all text
    // when there is no shaper).
    std::optional<ShapedStyle> outsideStyle(const std::string& text, TextOrigin origin, const std::string& fontName,
                                            float fontSize);

    std::unique_ptr<Fonts> fonts_;
};

}  // namespace zvp
