// The application delegate: owns the window and the one controller, both for
// the life of the process, and runs the launch sequence.
#pragma once

#include "app/AppServices.h"

#include <functional>
#include <memory>

namespace zvp {

class Window;
class ZelvoraProViewController;

class ZelvoraProAppDelegate {
public:
    // makeWindow creates the (not yet open) window when the launch needs it.
    ZelvoraProAppDelegate(AppServices& services, std::function<std::unique_ptr<Window>()> makeWindow);
    ~ZelvoraProAppDelegate();

    // The launch sequence; false (with a line in the console log) when the
    // window could not be opened or the controller could not start.
    bool applicationDidFinishLaunching();

    Window* window() const { return window_.get(); }
    void setWindow(std::unique_ptr<Window> window);
    ZelvoraProViewController* viewController() const { return viewController_.get(); }
    void setViewController(std::unique_ptr<ZelvoraProViewController> controller);

private:
    AppServices& services_;
    std::function<std::unique_ptr<Window>()> makeWindow_;
    // Destroyed in this order at process end: the controller, then the window.
    std::unique_ptr<Window> window_;
    std::unique_ptr<ZelvoraProViewController> viewController_;
};

}  // namespace zvp
