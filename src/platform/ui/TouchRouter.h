// Where the window's one touch, its mouse wheel and its keys go.
//
// A touch that starts on the deepest visible, interaction-enabled view that
// takesTouches() belongs to that view for its whole life, in that view's
// bounds space; every other touch goes to the root view controller's touch
// callbacks in root-view points. The alert layer comes first, then the modal
// layer, then the root view; while an alert or a modal screen is up, a touch
// that no widget in its layer takes reaches nothing below it. Points are
// kept on the 320 x 480 canvas. A new touch while one is in progress ends the
// old one first, as a cancel. The wheel and the arrow keys go to the widget
// under the pointer (the arrows, failing that, to the screen's first widget
// that answers them), a key with a character to the root view controller;
// neither reaches below an alert or a modal screen.
//
// The router keeps only the touch in progress; the window hands it what a
// touch can reach at each call. Main thread only.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace zvp {

class ViewController;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// What a touch can reach, front to back; any of them may be missing.
struct TouchTargets {
    View* alertLayer = nullptr;
    View* modalLayer = nullptr;
    View* rootView = nullptr;
    ViewController* rootController = nullptr;  // gets the touches no widget takes
};

class TouchRouter {
public:
    // One phase of the touch, at a point of the canvas.
    void route(TouchPhase phase, Point p, const TouchTargets& targets);
    // Turns the wheel at a point of the canvas: the deepest view under it
    // that uses the wheel (View::wheelTurned) gets it.
    void routeWheel(Point p, float notches, const TouchTargets& targets) const;
    // An arrow key: the deepest view under the pointer (when it is over the
    // canvas) that answers it (View::arrowKeyPressed), else the first
    // widget of the front layer, front to back, that does.
    void routeArrowKey(std::optional<Point> pointer, ArrowKey key, const TouchTargets& targets) const;
    // A key with a character (a digit, a lower-case letter) for the root
    // view controller (ViewController::keyPressed).
    void routeKey(char32_t key, const TouchTargets& targets) const;
    // Where the touch was last seen (on the canvas): a touch cancelled from
    // outside ends there.
    Point lastPoint() const { return lastPoint_; }

private:
    enum class Owner { None, Widget, Controller, Swallowed };
    static void sendToController(TouchPhase phase, Point p, const TouchTargets& targets);

    Owner owner_ = Owner::None;
    std::weak_ptr<View> view_;  // the widget that owns the touch
    Point lastPoint_;
};

}  // namespace zvp
