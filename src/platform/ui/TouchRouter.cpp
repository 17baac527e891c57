/*
 * Decides who gets touches, wheel turns and keys, trying the alert layer, then the modal layer,
 * then the root view. route() picks an owner when a touch begins and keeps it in owner_ and view_
 * until the touch ends or is cancelled, so later phases do no new hit test. The wheel and key
 * methods are const and decide afresh on each call.
 */
#include "platform/ui/TouchRouter.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewTree.h"

#include <algorithm>

namespace zvp {

namespace {
constexpr float kPointsWide = 320;
constexpr float kPointsHigh = 480;

// Looks at direct children only, with the same 0.01 alpha limit as touchTarget: a layer whose one
// child has faded to 0.005 no longer blocks what lies below.
bool hasVisibleChild(const View& layer) {
    for (const auto& child : layer.subviews())
        if (!child->isHidden() && child->alpha() >= 0.01f) return true;
    return false;
}

// Offers the key to the widgets of a tree, front to back, as touches would
// find them, until one uses it.
bool offerToWidgets(View& view, ArrowKey key) {
    if (view.isHidden() || !view.isUserInteractionEnabled() || view.alpha() < 0.01f) return false;
    const auto& children = view.subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (offerToWidgets(**it, key)) return true;
    // Reached only after the children declined, so the deepest widget answers first. Views that
    // take no touches are passed over here, while the walk up from the pointer asks them too.
    return view.takesTouches() && view.arrowKeyPressed(key);
}
}  // namespace

void TouchRouter::route(TouchPhase phase, Point p, const TouchTargets& targets) {
    // A finger or a pointer dragged past the window's edge stays on the canvas.
    p = {std::clamp(p.x, 0.0f, kPointsWide), std::clamp(p.y, 0.0f, kPointsHigh)};
    // A cancel leaves lastPoint_ at the position of the last real phase.
    if (phase != TouchPhase::Cancelled) lastPoint_ = p;
    if (phase == TouchPhase::Began) {
        // A new touch while one is in progress ends the old one first.
        if (owner_ != Owner::None) route(TouchPhase::Cancelled, p, targets);
        owner_ = Owner::Controller;
        view_.reset();
        for (View* layer : {targets.alertLayer, targets.modalLayer, targets.rootView}) {
            if (!layer) continue;
            if (View* target = touchTarget(*layer, p)) {
                owner_ = Owner::Widget;
                // Held weakly, so the touch does not keep a removed widget alive. Once it is gone,
                // the remaining phases are dropped instead of passing to the controller.
                view_ = target->weak_from_this();
                break;
            }
            if (layer != targets.rootView && hasVisibleChild(*layer)) {
                owner_ = Owner::Swallowed;  // an alert or a modal screen is up
                break;
            }
        }
    }
    // The owner is copied before owner_ is cleared, so the last phase still reaches it, while a
    // callback that calls route() again already finds no touch in progress. A phase that no Began
    // preceded goes to the controller.
    const Owner owner = owner_ == Owner::None ? Owner::Controller : owner_;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) owner_ = Owner::None;

    switch (owner) {
        case Owner::Widget: {
            auto view = view_.lock();
            if (!view) return;
            const Point local = convertFromTreeTop(*view, p);
            switch (phase) {
                case TouchPhase::Began: view->touchBegan(local); break;
                case TouchPhase::Moved: view->touchMoved(local); break;
                case TouchPhase::Ended: view->touchEnded(local); break;
                case TouchPhase::Cancelled: view->touchCancelled(); break;
            }
            break;
        }
        case Owner::Controller: sendToController(phase, p, targets); break;
        case Owner::Swallowed:
        case Owner::None: break;
    }
    // Checked again after the callbacks: if one of them began a new touch, owner_ is set and its
    // view_ must stay.
    if (owner_ == Owner::None) view_.reset();
}

void TouchRouter::routeWheel(Point p, float notches, const TouchTargets& targets) const {
    for (View* layer : {targets.alertLayer, targets.modalLayer, targets.rootView}) {
        if (!layer) continue;
        for (View* view = touchTarget(*layer, p); view; view = view->superview())
            if (view->wheelTurned(convertFromTreeTop(*view, p), notches)) return;
        if (layer != targets.rootView && hasVisibleChild(*layer)) return;  // an alert or a modal screen is up
    }
}

void TouchRouter::routeArrowKey(std::optional<Point> pointer, ArrowKey key, const TouchTargets& targets) const {
    // A pointer off the canvas is dropped, not clamped as in route(), so it cannot pick a widget
    // at the edge.
    if (pointer && (pointer->x < 0 || pointer->y < 0 || pointer->x > kPointsWide || pointer->y > kPointsHigh))
        pointer.reset();
    for (View* layer : {targets.alertLayer, targets.modalLayer, targets.rootView}) {
        if (!layer) continue;
        if (pointer)
            for (View* view = touchTarget(*layer, *pointer); view; view = view->superview())
                if (view->arrowKeyPressed(key)) return;
        if (offerToWidgets(*layer, key)) return;
        if (layer != targets.rootView && hasVisibleChild(*layer)) return;  // an alert or a modal screen is up
    }
}

void TouchRouter::routeKey(char32_t key, const TouchTargets& targets) const {
    for (View* layer : {targets.alertLayer, targets.modalLayer})
        if (layer && hasVisibleChild(*layer)) return;
    if (targets.rootController) targets.rootController->keyPressed(key);
}

void TouchRouter::sendToController(TouchPhase phase, Point p, const TouchTargets& targets) {
    if (!targets.rootController) return;
    // Canvas points are the space of the root view's parent. With an untransformed root view at y
    // 20 and a zero bounds origin, canvas y 100 becomes 80.
    const TouchSet touches{Touch{targets.rootView ? targets.rootView->convertFromSuperview(p) : p}};
    switch (phase) {
        case TouchPhase::Began: targets.rootController->touchesBegan(touches); break;
        case TouchPhase::Moved: targets.rootController->touchesMoved(touches); break;
        case TouchPhase::Ended: targets.rootController->touchesEnded(touches); break;
        case TouchPhase::Cancelled: targets.rootController->touchesCancelled(touches); break;
    }
}

}  // namespace zvp
