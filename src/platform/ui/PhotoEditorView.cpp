/*
 * Lets a picture be dragged and scaled behind a fixed frame and cuts out what the frame shows. The
 * state is scale_, in points per picture pixel, and origin_, the picture's top left corner in the
 * view; framedRegion() turns both back into picture pixels for editedImage(). Zooming and dragging
 * end in placePicture(), which keeps the frame covered and moves the image view. Slider and wheel
 * share one zoom, which the slider holds as a logarithm.
 */
#include "platform/ui/PhotoEditorView.h"

#include "platform/images/Resample.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PickerPage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextView.h"

#include <algorithm>
#include <cmath>

namespace zvp {

namespace {

// A notch of the wheel scales by this much.
constexpr float kWheelStep = 1.15f;

// Darkens everything but the frame, and outlines the frame.
class FrameShadeView final : public View {
public:
    // Takes no touches, so that a drag over the shade reaches the editor.
    explicit FrameShadeView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }
    void drawContent(Canvas& canvas) const override {
        const Rect b = bounds(), f = PhotoEditorView::kFrame;
        const Color shade{0, 0, 0, 0.62f};
        // The four strips do not overlap, the side ones being only as high as the frame: where
        // translucent strips overlapped, the shade would be darker.
        canvas.fillRect({b.x, b.y, b.width, f.y - b.y}, shade);
        canvas.fillRect({b.x, f.maxY(), b.width, b.maxY() - f.maxY()}, shade);
        canvas.fillRect({b.x, f.y, f.x - b.x, f.height}, shade);
        canvas.fillRect({f.maxX(), f.y, b.maxX() - f.maxX(), f.height}, shade);
        canvas.strokeRect({f.x - 1, f.y - 1, f.width + 2, f.height + 2}, {1, 1, 1, 0.9f}, 1);
    }
};

std::shared_ptr<Label> label(Rect frame, const std::string& text, const std::string& font, float size, Color colour) {
    auto view = std::make_shared<Label>(frame);
    view->setText(text);
    view->setFont(font, size);
    view->setTextColor(colour);
    view->setAlignment(TextAlignment::Center);
    return view;
}

}  // namespace

PhotoEditorView::PhotoEditorView(Rect frame) : View(frame) {
    setBackgroundColor(Color::black());
    setClipsToBounds(true);
    pictureView_ = std::make_shared<ImageView>(kFrame);
    addSubview(pictureView_);
    // Over the picture, but under the labels and controls added next, which must not be dimmed.
    addSubview(std::make_shared<FrameShadeView>(Rect{0, 0, frame.width, frame.height}));

    addSubview(label({0, 62, 320, 26}, "Move and Scale", "Verdana-Bold", 18, Color::white()));
    addSubview(label({0, 96, 320, 18}, "Drag to move the picture; turn the wheel or slide to scale it.", "Verdana", 10,
                     kPickerDimText));
    addSubview(label({0, 300, 320, 18}, "The battery shows what is in the frame.", "Verdana", 10, kPickerDimText));

    addSubview(label({20, 340, 24, 30}, "\u2212", "Verdana-Bold", 18, Color::white()));
    addSubview(label({276, 340, 24, 30}, "+", "Verdana-Bold", 18, Color::white()));
    slider_ = std::make_shared<Slider>(Rect{48, 341, 224, 28});
    slider_->setThumbImage(ImageSource::resource("slider_round_btn.png"));
    slider_->setAction([this](Slider& s) {
        // Equal travel scales by equal factors: 0 gives zoom 1, 1 gives kMostZoom and the middle
        // its square root.
        setZoom(std::pow(kMostZoom, s.value()), {kFrame.midX(), kFrame.midY()});
    });
    addSubview(slider_);

    cancel_ = std::make_shared<Button>(Rect{24, 410, 120, 42}, "picker_cancel_button.png", "Cancel");
    choose_ = std::make_shared<Button>(Rect{176, 410, 120, 42}, "picker_choose_button.png", "Choose");
    addSubview(cancel_);
    addSubview(choose_);
}

DecodeSize PhotoEditorView::pictureSize() {
    // Asks for enough pixels to cover the frame at the greatest zoom, so that zooming in needs no
    // second decoding.
    return DecodeSize::covering(int(kFrame.width * kMostZoom), int(kFrame.height * kMostZoom), kMostPicturePixels);
}

void PhotoEditorView::setChooseAction(std::function<void()> action) { choose_->setAction(std::move(action)); }

void PhotoEditorView::setCancelAction(std::function<void()> action) { cancel_->setAction(std::move(action)); }

void PhotoEditorView::setPicture(std::shared_ptr<const Pixmap> picture) {
    picture_ = std::move(picture);
    pictureView_->setImage(picture_ ? ImageSource::fromPixels(picture_) : ImageSource{});
    choose_->setEnabled(picture_ != nullptr);
    if (!picture_) return;
    // Starts centred at the least scale, which is the slider's 0. The origin is worked out from
    // the scale, so the scale is set first.
    scale_ = leastScale();
    origin_ = {kFrame.midX() - float(picture_->width) * scale_ / 2, kFrame.midY() - float(picture_->height) * scale_ / 2};
    slider_->setValue(0);
    placePicture();
}

float PhotoEditorView::leastScale() const {
    // 1 rather than 0, because zoom() divides by this.
    if (!picture_ || picture_->width <= 0 || picture_->height <= 0) return 1;
    // The larger ratio makes both sides cover the frame. For a frame of 200 x 100 and a picture of
    // 400 x 400 the ratios are 0.5 and 0.25; 0.5 gives 200 x 200, while 0.25 would leave the width
    // half empty.
    return std::max(kFrame.width / float(picture_->width), kFrame.height / float(picture_->height));
}

float PhotoEditorView::zoom() const { return scale_ / leastScale(); }

void PhotoEditorView::setZoom(float zoom, Point around) {
    if (!picture_) return;
    const float scale = leastScale() * std::clamp(zoom, 1.0f, kMostZoom);
    // The picture's point under `around` stays under it.
    const Point at{(around.x - origin_.x) / scale_, (around.y - origin_.y) / scale_};
    // With origin 0, scale 1 and around at 100, a scale of 2 moves the origin to 100 - 200 = -100.
    // scale_ is replaced only afterwards, as the line above needs the old one; placePicture() may
    // still shift the result to keep the frame covered.
    origin_ = {around.x - at.x * scale, around.y - at.y * scale};
    scale_ = scale;
    placePicture();
}

void PhotoEditorView::moveBy(float dx, float dy) {
    origin_ = {origin_.x + dx, origin_.y + dy};
    placePicture();
}

void PhotoEditorView::placePicture() {
    if (!picture_) return;
    // Neither edge of the picture may come inside the frame. With a frame from 100 to 300 and a
    // picture 400 wide, the origin may lie between -100 and 100.
    const float w = float(picture_->width) * scale_, h = float(picture_->height) * scale_;
    // min/max rather than clamp: rounding may make the picture a hair
    // narrower than the frame, and the frame's edge then wins.
    origin_.x = std::min(kFrame.x, std::max(origin_.x, kFrame.maxX() - w));
    origin_.y = std::min(kFrame.y, std::max(origin_.y, kFrame.maxY() - h));
    pictureView_->setFrame({origin_.x, origin_.y, w, h});
}

// Undoes the placement: with the frame at 100, the origin at -100 and a scale of 2, the region
// starts 100 picture pixels in.
Rect PhotoEditorView::framedRegion() const {
    return {(kFrame.x - origin_.x) / scale_, (kFrame.y - origin_.y) / scale_, kFrame.width / scale_,
            kFrame.height / scale_};
}

Pixmap PhotoEditorView::editedImage() const {
    if (!picture_) return {};
    const Rect r = framedRegion();
    // The result has the same size at every zoom; only the region it is resampled from changes.
    return resampleRegion(*picture_, {r.x, r.y, r.width, r.height}, kEditedWidth, kEditedHeight);
}

void PhotoEditorView::describe(Json& object) const {
    object.set("zoom", picture_ ? Json(zoom()) : Json());
    const Rect r = framedRegion();
    object.set("framed", picture_ ? Json(Json::array().push(r.x).push(r.y).push(r.width).push(r.height)) : Json());
}

void PhotoEditorView::touchBegan(Point p) { lastFinger_ = p; }

void PhotoEditorView::touchMoved(Point p) {
    moveBy(p.x - lastFinger_.x, p.y - lastFinger_.y);
    // Follows the finger even while the picture is held at an edge, so that it moves again as soon
    // as the finger turns back.
    lastFinger_ = p;
}

void PhotoEditorView::touchEnded(Point p) { touchMoved(p); }

bool PhotoEditorView::wheelTurned(Point p, float notches) {
    if (!picture_) return false;
    // Notches multiply: two of them scale by 1.15 * 1.15 = 1.3225, within the limits setZoom()
    // sets.
    setZoom(zoom() * std::pow(kWheelStep, notches), p);
    // The inverse of the slider's action, taken from the zoom after clamping, so that the knob
    // stops at its end when the zoom does.
    slider_->setValue(std::log(zoom()) / std::log(kMostZoom));
    return true;
}

}  // namespace zvp
