/*
 * Reports a text view's state as JSON and hands its text to the canvas: a text view as a block
 * inside its inset, a label as one line over its full bounds. Both pass the origin along with the
 * font, colour and alignment.
 */
#include "platform/ui/TextView.h"

#include "platform/ui/Canvas.h"

namespace zvp {

void TextView::describe(Json& object) const {
    object.set("text", text_);
    object.set("font", fontName_);
    object.set("fontSize", fontSize_);
    Json color = Json::array();
    color.push(textColor_.r).push(textColor_.g).push(textColor_.b).push(textColor_.a);
    object.set("textColor", color);
    object.set("alignment", alignment_ == TextAlignment::Left ? "left" : alignment_ == TextAlignment::Center ? "center" : "right");
    if (origin_ == TextOrigin::Outside) object.set("textOrigin", "outside");
}

void TextView::drawContent(Canvas& canvas) const {
    if (text_.empty()) return;
    const Rect b = bounds();
    // The inset comes off both sides: a view 100 points wide leaves 84 for the text.
    canvas.drawText(text_, {b.x + kTextInset, b.y + kTextInset, b.width - 2 * kTextInset, b.height - 2 * kTextInset},
                    fontName_, fontSize_, textColor_, alignment_, origin_);
}

void Label::drawContent(Canvas& canvas) const {
    if (text().empty()) return;
    canvas.drawTextLine(text(), bounds(), fontName(), fontSize(), textColor(), alignment(), textOrigin());
}

}  // namespace zvp
