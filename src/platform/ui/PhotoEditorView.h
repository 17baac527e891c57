// The move-and-scale step of the photo picker: the chosen picture behind a
// frame of the battery skin's shape (272 x 143), the rest of the screen
// dimmed. A drag moves the picture; the mouse wheel scales it around the
// pointer and the slider around the frame's middle, from just covering the
// frame to kMostZoom times that. The picture always covers the frame, so
// what the frame shows is what the skin will be. Choose and Cancel run the
// actions the photo picker sets. Main thread only.
#pragma once

#include "platform/images/ImageDecoder.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace zvp {

class Button;
class Slider;

class PhotoEditorView : public View {
public:
    static constexpr Rect kFrame{24, 150, 272, 143};
    static constexpr float kMostZoom = 8;
    // The framed part comes out at twice the frame's size, enough for a
    // sharp skin at any window scale the program draws at.
    static constexpr int kEditedWidth = 544, kEditedHeight = 286;

    // The picture given to the step is never larger than this.
    static constexpr uint64_t kMostPicturePixels = 4'000'000;

    explicit PhotoEditorView(Rect frame);

    // How large the picture to edit needs to be: at the most zoom the frame
    // still shows a picture pixel for each pixel of the theme made of it
    // (one a point of the frame), within kMostPicturePixels. Only a
    // panorama or a tall picture reaches that limit.
    static DecodeSize pictureSize();

    // Shows picture (upright) just covering the frame, centred on it.
    void setPicture(std::shared_ptr<const Pixmap> picture);
    bool hasPicture() const { return picture_ != nullptr; }
    // The part of the picture in the frame, kEditedWidth x kEditedHeight.
    Pixmap editedImage() const;

    // 1 (just covering the frame) to kMostZoom.
    float zoom() const;
    // Scales the picture to zoom, keeping the point `around` (in this view)
    // where it is, as far as the picture still covers the frame.
    void setZoom(float zoom, Point around);
    // Moves the picture by (dx, dy) points, as far as it still covers the frame.
    void moveBy(float dx, float dy);
    // The part of the picture the frame shows, in the picture's pixels.
    Rect framedRegion() const;

    void setChooseAction(std::function<void()> action);
    void setCancelAction(std::function<void()> action);

    std::string typeName() const override { return "photoEditor"; }
    void describe(Json& object) const override;

    bool takesTouches() const override { return true; }
    void touchBegan(Point p) override;
    void touchMoved(Point p) override;
    void touchEnded(Point p) override;
    void touchCancelled() override {}
    bool wheelTurned(Point p, float notches) override;

private:
    float leastScale() const;
    // Keeps the picture over the whole frame and shows it where it now is.
    void placePicture();

    std::shared_ptr<const Pixmap> picture_;
    float scale_ = 1;   // points per picture pixel
    Point origin_;      // where the picture's top-left corner is, in this view
    Point lastFinger_;

    std::shared_ptr<ImageView> pictureView_;
    std::shared_ptr<Slider> slider_;
    std::shared_ptr<Button> choose_;
    std::shared_ptr<Button> cancel_;
};

}  // namespace zvp
