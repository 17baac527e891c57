/*
 * Builds a controller's root view on first request and ties it to the controller's UI context in
 * setView().
 */
#include "platform/ui/ViewController.h"

#include <cassert>

namespace zvp {

std::shared_ptr<View> ViewController::view() {
    if (!view_) {
        loadView();
        assert(view_ && "loadView must set a view");
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    // The replaced view loses its context, so later changes to it no longer reach the window.
    if (view_ && view_ != view) view_->setUiContext(nullptr);
    view_ = std::move(view);
    if (view_) view_->setUiContext(&ui_);
}

void ViewController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    root->setBackgroundColor(Color::black());
    root->setDebugName("view");  // the controller's field that holds it
    setView(std::move(root));
}

}  // namespace zvp
