/*
 * Turns a touch into at most one run of the action, and draws the button in its current state.
 * touchBegan settles whether the button follows the finger, touchMoved only updates the highlight,
 * and touchEnded decides from the end point whether press runs. Setters mark the scene changed, so
 * the new look is drawn.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Canvas.h"

namespace zvp {

Button::Button(Rect frame, std::string faceImage, std::string title)
    : View(frame), face_(std::move(faceImage)), title_(std::move(title)) {}

void Button::setTitle(std::string title) {
    title_ = std::move(title);
    markSceneChanged();
}

void Button::setTitleSize(float points) {
    titleSize_ = points;
    markSceneChanged();
}

void Button::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) setHighlighted(false);
    markSceneChanged();
}

void Button::press() {
    // Tested here as well as in touchBegan, because the button may be disabled while the finger is
    // down.
    if (enabled_ && action_) action_();
}

void Button::describe(Json& object) const {
    object.set("title", title_);
    object.set("enabled", enabled_);
}

void Button::drawContent(Canvas& canvas) const {
    const Rect b = bounds();
    // On a disabled button the shadow's alpha falls to 0.45 * 0.4 = 0.18.
    const float fade = enabled_ ? 1 : 0.4f;
    canvas.drawImage(ImageSource::resource(face_), b);
    if (!title_.empty()) {
        // A dark shadow one point down keeps the title legible on any face.
        canvas.drawTextLine(title_, {b.x, b.y + 1, b.width, b.height}, "Verdana-Bold", titleSize_, {0, 0, 0, 0.45f * fade},
                            TextAlignment::Center);
        canvas.drawTextLine(title_, b, "Verdana-Bold", titleSize_, {1, 1, 1, fade}, TextAlignment::Center);
    }
    if (highlighted_) canvas.fillRoundedRect(b, 7, {0, 0, 0, 0.3f});
    if (!enabled_) canvas.fillRoundedRect(b, 7, {0, 0, 0, 0.35f});
}

void Button::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    markSceneChanged();
}

void Button::touchBegan(Point p) {
    tracking_ = enabled_;
    setHighlighted(tracking_ && bounds().contains(p));
}

void Button::touchMoved(Point p) {
    if (tracking_) setHighlighted(bounds().contains(p));
}

void Button::touchEnded(Point p) {
    const bool inside = tracking_ && bounds().contains(p);
    tracking_ = false;
    setHighlighted(false);
    // Comes last, so the action finds the touch state already reset.
    if (inside) press();
}

void Button::touchCancelled() {
    tracking_ = false;
    setHighlighted(false);
}

}  // namespace zvp
