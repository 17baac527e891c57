// A push button: a picture for its face (a resource, stretched to the
// button) with a title drawn over it, darkened while the finger is on it.
// The action runs when a touch that began on the button ends on it; the
// finger may leave and come back in between. Main thread only.
#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <string>

namespace zvp {

class Button : public View {
public:
    Button(Rect frame, std::string faceImage, std::string title);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    void setTitleSize(float points);
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    // A disabled button is drawn faded and takes no presses.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // What a tap does: the action, when the button is enabled.
    void press();

    std::string typeName() const override { return "button"; }
    void describe(Json& object) const override;
    void drawContent(Canvas& canvas) const override;

    bool takesTouches() const override { return true; }
    void touchBegan(Point p) override;
    void touchMoved(Point p) override;
    void touchEnded(Point p) override;
    void touchCancelled() override;

private:
    void setHighlighted(bool highlighted);

    std::string face_;
    std::string title_;
    float titleSize_ = 15;
    std::function<void()> action_;
    bool enabled_ = true;
    bool tracking_ = false;     // a touch began on the button
    bool highlighted_ = false;  // the finger is on it
};

}  // namespace zvp
