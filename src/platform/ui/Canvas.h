// What a view draws its own content with. The renderer sets the current
// transform, clip and opacity before it calls View::drawContent, so views
// draw in their bounds space.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextView.h"

#include <string>

namespace zvp {

class Canvas {
public:
    virtual ~Canvas() = default;
    // How many pixels a point covers: a view that draws detail as fine as
    // the screen's (a graph's columns) draws this many for each point.
    virtual float pixelsPerPoint() const { return 1; }
    virtual void fillRect(Rect rect, Color color) = 0;
    virtual void fillRoundedRect(Rect rect, float radius, Color color) = 0;
    virtual void strokeRect(Rect rect, Color color, float lineWidth) = 0;
    // A vertical gradient, top colour to bottom colour.
    virtual void fillGradient(Rect rect, Color top, Color bottom) = 0;
    virtual void drawImage(const ImageSource& image, Rect rect) = 0;
    // Text wrapped within box.width, lines from the top of box down; "\n"
    // breaks a line. Alignment is horizontal within the box.
    virtual void drawText(const std::string& text, Rect box, const std::string& fontName, float fontSize,
                          Color color, TextAlignment alignment, TextOrigin origin = TextOrigin::Program) = 0;
    // One line without wrapping, centred vertically in box (labels, buttons).
    virtual void drawTextLine(const std::string& text, Rect box, const std::string& fontName, float fontSize,
                              Color color, TextAlignment alignment, TextOrigin origin = TextOrigin::Program) {
        drawText(text, box, fontName, fontSize, color, alignment, origin);
    }
};

}  // namespace zvp
