// A horizontal slider: a subtle track and a round thumb that the user drags,
// or moves by tapping the track. The action hears the user's changes only
// (on every step when continuous, else once when the finger lifts); values
// set by the program are not reported. Main thread only.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace zvp {

class Slider : public View {
public:
    static constexpr float kThumbSize = 28;

    explicit Slider(Rect frame);

    // The value is kept inside the range when either end moves.
    void setMinimumValue(float minimum);
    void setMaximumValue(float maximum);
    float minimumValue() const { return min_; }
    float maximumValue() const { return max_; }
    float value() const { return value_; }
    void setValue(float value);
    void setContinuous(bool continuous) { continuous_ = continuous; }
    bool isContinuous() const { return continuous_; }
    // Shown in the normal and the highlighted state alike; without one a
    // plain white knob is drawn.
    void setThumbImage(ImageSource image);
    void setAction(std::function<void(Slider&)> action) { action_ = std::move(action); }

    std::string typeName() const override { return "slider"; }
    void describe(Json& object) const override;
    void drawContent(Canvas& canvas) const override;

    bool takesTouches() const override { return true; }
    void touchBegan(Point p) override;
    void touchMoved(Point p) override;
    void touchEnded(Point p) override;
    void touchCancelled() override;

private:
    float thumbCentreX(float value) const;
    float valueAtThumbCentre(float x) const;
    void placeThumb();
    // A change by the user: moves the thumb and reports when it should.
    void userSetValue(float value);
    void finishTouch();

    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
    bool continuous_ = true;
    std::function<void(Slider&)> action_;
    std::shared_ptr<ImageView> thumb_;

    // Touch tracking (set by touchBegan, read until touchEnded/Cancelled)
    bool tracking_ = false;
    float grabOffset_ = 0;        // finger x minus thumb centre when the touch began
    float valueAtTouchStart_ = 0;
};

}  // namespace zvp
