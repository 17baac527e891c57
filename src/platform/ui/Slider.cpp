/*
 * Keeps a number inside a range and shows it as a thumb on a groove, converting value to position
 * with thumbCentreX and back with valueAtThumbCentre. The program's values go through setValue,
 * which moves the thumb silently; touches go through userSetValue, which also reports. A touch
 * fixes its grab offset and starting value in touchBegan, and the later steps rely on both until
 * finishTouch.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace zvp {

namespace {

constexpr float kTrackHeight = 4;
// The thumb can be caught a little outside its picture.
constexpr float kGrabMargin = 6;

// The thumb: the program's picture, or a plain knob when it gave none.
class ThumbView final : public ImageView {
public:
    using ImageView::ImageView;
    void drawContent(Canvas& canvas) const override {
        if (image().kind != ImageSource::Kind::None) {
            ImageView::drawContent(canvas);
            return;
        }
        const Rect b = bounds();
        // A translucent dark disc with a light one inset by 1 leaves a thin rim around the knob.
        canvas.fillRoundedRect(b, b.width / 2, {0, 0, 0, 0.35f});
        const Rect knob{b.x + 1, b.y + 1, b.width - 2, b.height - 2};
        canvas.fillRoundedRect(knob, knob.width / 2, {0.93f, 0.93f, 0.95f, 1});
    }
};

}  // namespace

Slider::Slider(Rect frame) : View(frame) {
    thumb_ = std::make_shared<ThumbView>(Rect{0, 0, kThumbSize, kThumbSize});
    addSubview(thumb_);
    placeThumb();
}

void Slider::setMinimumValue(float minimum) {
    min_ = minimum;
    // The other end is pushed along so that min_ never exceeds max_, which std::clamp requires: a
    // minimum of 5 on the range 0 to 1 makes both ends 5. The value is then clamped again without
    // calling the action.
    if (max_ < min_) max_ = min_;
    setValue(value_);
}

void Slider::setMaximumValue(float maximum) {
    max_ = maximum;
    if (min_ > max_) min_ = max_;
    setValue(value_);
}

void Slider::setValue(float value) {
    value_ = std::clamp(value, min_, max_);
    placeThumb();
}

void Slider::setThumbImage(ImageSource image) { thumb_->setImage(std::move(image)); }

float Slider::thumbCentreX(float value) const {
    // The centre travels the width less one thumb, so the thumb stays inside the view. At width
    // 228 and range 0 to 10, a value of 2.5 lies at 14 + 0.25 * 200 = 64. An empty range puts it
    // at the left instead of dividing by zero.
    const float span = bounds().width - kThumbSize;
    const float fraction = max_ > min_ ? (value - min_) / (max_ - min_) : 0;
    return bounds().x + kThumbSize / 2 + fraction * std::max(0.0f, span);
}

float Slider::valueAtThumbCentre(float x) const {
    const float span = bounds().width - kThumbSize;
    if (span <= 0) return min_;
    // The inverse of thumbCentreX: 64 gives 2.5 again, and positions beyond either end give that
    // end's value.
    const float fraction = std::clamp((x - bounds().x - kThumbSize / 2) / span, 0.0f, 1.0f);
    return min_ + fraction * (max_ - min_);
}

void Slider::placeThumb() { thumb_->setCenter({thumbCentreX(value_), bounds().y + bounds().height / 2}); }

void Slider::describe(Json& object) const {
    object.set("value", value_);
    object.set("min", min_);
    object.set("max", max_);
}

void Slider::drawContent(Canvas& canvas) const {
    // A faint groove: the screens behind the slider draw their own.
    const Rect b = bounds();
    const float y = b.y + (b.height - kTrackHeight) / 2;
    const float left = b.x + 2, right = b.maxX() - 2, split = thumbCentreX(value_);
    canvas.fillRoundedRect({left, y - 0.5f, right - left, kTrackHeight + 1}, (kTrackHeight + 1) / 2, {0, 0, 0, 0.25f});
    canvas.fillRoundedRect({left, y, split - left, kTrackHeight}, kTrackHeight / 2, {0.25f, 0.45f, 0.85f, 0.55f});
    canvas.fillRoundedRect({split, y, right - split, kTrackHeight}, kTrackHeight / 2, {1, 1, 1, 0.30f});
}

void Slider::userSetValue(float value) {
    value = std::clamp(value, min_, max_);
    // A finger that rests, or pulls on past an end, does not repeat the action.
    if (value == value_) return;
    value_ = value;
    placeThumb();
    if (continuous_ && action_) action_(*this);
}

void Slider::touchBegan(Point p) {
    tracking_ = true;
    // Taken before a tap can move the thumb, so that finishTouch counts the jump as a change.
    valueAtTouchStart_ = value_;
    const float thumbX = thumbCentreX(value_);
    // The reach is 14 + 6 = 20 either side. With the thumb at 64, a touch at 80 holds it with an
    // offset of 16, while one at 100 brings it there.
    if (std::fabs(p.x - thumbX) <= kThumbSize / 2 + kGrabMargin) {
        grabOffset_ = p.x - thumbX;  // the thumb keeps its place under the finger
    } else {
        grabOffset_ = 0;  // a tap on the track brings the thumb to the finger
        userSetValue(valueAtThumbCentre(p.x));
    }
}

void Slider::touchMoved(Point p) {
    if (tracking_) userSetValue(valueAtThumbCentre(p.x - grabOffset_));
}

void Slider::touchEnded(Point p) {
    if (!tracking_) return;
    userSetValue(valueAtThumbCentre(p.x - grabOffset_));
    finishTouch();
}

void Slider::touchCancelled() {
    // Cancelling keeps the value reached and still reports it; the starting value is not restored.
    if (tracking_) finishTouch();
}

void Slider::finishTouch() {
    tracking_ = false;
    // A drag that returns to its starting value reports nothing. Continuous sliders have already
    // reported each step.
    if (!continuous_ && value_ != valueAtTouchStart_ && action_) action_(*this);
}

}  // namespace zvp
