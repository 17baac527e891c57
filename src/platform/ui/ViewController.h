// The owner of a screen's root view and the receiver of the touches no
// widget takes. The window holds a non-owning pointer to its root view
// controller; the controller owns its view, whose tree belongs to the UI
// context the controller was made with. Main thread only.
#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace zvp {

class UiContext;

struct Touch {
    Point location;  // in points of the 320 x 480 root view
};
using TouchSet = std::vector<Touch>;

class ViewController {
public:
    // ui: the context of the views (not owned; it outlives the controller).
    explicit ViewController(UiContext& ui) : ui_(ui) {}
    virtual ~ViewController() = default;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    UiContext& uiContext() const { return ui_; }

    // The root view; the first call runs loadView() when no view was set.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // The view becomes a top of the controller's UI context.
    void setView(std::shared_ptr<View> view);

    // Builds the root view. The default is a plain 320 x 480 view with a
    // black background; an override calls setView().
    virtual void loadView();

    virtual void touchesBegan(const TouchSet&) {}
    virtual void touchesMoved(const TouchSet&) {}
    virtual void touchesEnded(const TouchSet&) {}
    virtual void touchesCancelled(const TouchSet&) {}
    // A key with a character (a digit, a lower-case letter), pressed while
    // no alert or modal screen is up.
    virtual void keyPressed(char32_t) {}
    // The program only runs upright: 1 is portrait.
    virtual bool shouldAutorotateToInterfaceOrientation(int orientation) { return orientation == 1; }
    virtual void didReceiveMemoryWarning() {}

private:
    UiContext& ui_;
    std::shared_ptr<View> view_;
};

}  // namespace zvp
