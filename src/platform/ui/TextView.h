// Text in a view. Fonts go by the program's names ("Arial-BoldMT", "Arial",
// "Verdana", "Verdana-Bold"), sizes in points. A text view lays its text out
// from the top with the phone's small inset; a label centres it
// vertically in one line. Neither takes touches nor is editable here.
#pragma once

#include "platform/ui/View.h"

#include <string>

namespace zvp {

enum class TextAlignment { Left, Center, Right };

// Who wrote a text. The program's own texts are drawn in their fonts as
// they always were. A text from outside (a song's title or artist, a file
// name, the computer's name) may be in any script: it is shaped with font
// fallback and in bidirectional order (TextShaper), in the font, size,
// colour and alignment asked for, the font first.
enum class TextOrigin { Program, Outside };

class TextView : public View {
public:
    TextView() { setUserInteractionEnabled(false); }
    explicit TextView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); markSceneChanged(); }
    const std::string& fontName() const { return fontName_; }
    float fontSize() const { return fontSize_; }
    void setFont(std::string name, float size) { fontName_ = std::move(name); fontSize_ = size; markSceneChanged(); }
    Color textColor() const { return textColor_; }
    void setTextColor(Color color) { textColor_ = color; markSceneChanged(); }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; markSceneChanged(); }
    TextOrigin textOrigin() const { return origin_; }
    void setTextOrigin(TextOrigin origin) { origin_ = origin; markSceneChanged(); }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }

    std::string typeName() const override { return "text"; }
    void describe(Json& object) const override;
    // Wrapped within the width, from the top, inside the text view's inset.
    void drawContent(Canvas& canvas) const override;
    // The phone's text view inset on every side, in points.
    static constexpr float kTextInset = 8;

private:
    std::string text_;
    std::string fontName_ = "Arial";
    float fontSize_ = 17;
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    TextOrigin origin_ = TextOrigin::Program;
    bool editable_ = true;
};

class Label : public TextView {
public:
    Label() = default;
    explicit Label(Rect frame) : TextView(frame) {}
    std::string typeName() const override { return "label"; }
    // One line, centred vertically in the bounds, no inset.
    void drawContent(Canvas& canvas) const override;
};

}  // namespace zvp
