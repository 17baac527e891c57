// The program's one window: a 320 x 480 point portrait canvas, either a real
// SDL window ("Zelvora Pro", software renderer, scaled to fit the display)
// or, headless, a software renderer on a surface in memory.
//
// Layers, back to front: the root view controller's view, the modal layer
// (modal screens) and the alert layer (alert boxes). The two layers are
// full-screen containers; while one holds a visible view it keeps touches
// that no widget in it takes from reaching the layers below.
//
// Touches: one source, the left mouse button (SDL turns the first finger of
// a touch screen into it), with points kept on the canvas; a touch still
// down when the window loses the focus is cancelled at its last point. The
// touch router (TouchRouter.h) sends each touch to the widget it started on
// or to the root view controller's touch callbacks.
//
// Windowed, the window is the run loop's event waiter (it blocks in SDL's
// event wait until the next deadline and handles input there) and draws in
// the loop's idle hook only when the scene changed or an animation runs, at
// most 30 frames a second; it redraws and sends to the display only the
// parts of the canvas that changed (everything after an exposure). It tells
// the animator which animated changes it would show, so that the loop wakes
// only for frames that differ from the last.
// Headless, it draws only for screenshots. Screenshots always draw the
// whole scene.
// Escape and closing the window quit the loop.
//
// The window keeps a reference to its UI context (and through it the loop
// and the animator), and a non-owning pointer to the root view controller.
// Main thread only, except that wake() may be called from any thread.
#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Damage.h"
#include "platform/ui/TouchRouter.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace zvp {

class UiContext;

struct WindowOptions {
    bool headless = false;
    float scale = 0;  // pixels per point; 0: the largest whole scale that fits the display (at most 2)
};

// The name the desktop knows the program by: the X11 window class and the
// Wayland application id, which match its menu entry "zelvora-pro.desktop".
inline constexpr const char* kDesktopApplicationId = "zelvora-pro";

class Window : public RunLoop::EventWaiter, public RunLoop::DeadlineSource {
public:
    // The window shows the views of ui's trees, with ui's resources.
    Window(UiContext& ui, WindowOptions options);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts SDL video (or, headless, a renderer in memory), installs the
    // window in the loop and hands the two layers to the context's alert
    // centre and modal host. On failure returns false with the reason in *error.
    // A real window is best opened before any other thread starts: only
    // then does it set the environment it needs (its desktop class).
    bool open(std::string* error);
    bool isOpen() const;
    // The PNG the window manager and the dock show for the window, set when
    // it opens; none by default.
    void setIconFile(std::filesystem::path png) { iconFile_ = std::move(png); }

    UiContext& uiContext() const { return ui_; }

    // Puts controller->view() in the window (loading it on first use). The
    // controller's views belong to the window's UI context.
    void setRootViewController(ViewController* controller);
    ViewController* rootViewController() const { return rootController_; }
    // Shows the window; its first frame is drawn when the window is exposed
    // (at the latest a quarter of a second later), on the loop.
    void makeKeyAndVisible();
    // Restores the window if it was minimised and asks the window manager to
    // raise it (another start on the same home wants it seen).
    void bringToFront();
    // The title the desktop shows for the window once it is open ("Zelvora
    // Pro" until then); traced as "window title TITLE".
    void setTitle(const std::string& title);

    // Writes what the window shows now as a PNG, at the window's pixel size.
    bool screenshot(const std::string& pngPath, std::string* error);

    // Feeds a touch in as the mouse would, at a point of the 320 x 480 canvas.
    void injectTouch(TouchPhase phase, Point p);
    // Turns the mouse wheel at a point of the canvas, as the mouse would: the
    // deepest widget under it that uses the wheel (View::wheelTurned) gets it.
    void injectWheel(Point p, float notches);

    // Files dropped on the window go, by path, to the handler the caller
    // installs (none: drops are ignored). The handler decides what a drop
    // means and reads the file through the guarded readers.
    void setDropHandler(std::function<void(const std::string& path)> handler) { dropHandler_ = std::move(handler); }
    // Delivers a path as a drop would; false when no handler takes drops.
    bool injectDrop(const std::string& path);

    // {"views": root view tree, "alerts": [{"title","message","buttons"}...]
    // front last, "modal": presented screen's name or null}.
    Json dumpViews() const;

    // Key presses other than Escape, by the character on the key: lower-case
    // letters, digits, punctuation (U'p' for P). Keys without one (arrows,
    // function keys) and repeats while a key is held are not reported.
    void setKeyHandler(std::function<void(char32_t key)> handler) { keyHandler_ = std::move(handler); }

    View& alertLayer() { return *alertLayer_; }
    View& modalLayer() { return *modalLayer_; }

    // Pixels per point of the canvas (1 unless scaled).
    float pixelScale() const;
    // Monotonic time of the first frame shown, or a negative number before it.
    double firstFrameTime() const { return firstFrameTime_; }
    // Frames drawn for the screen so far (screenshots not counted).
    uint64_t framesDrawn() const { return framesDrawn_; }

    // Handles one event from SDL as the wait does (WindowEvents.cpp): quit
    // and close, exposure, focus loss, keys, the mouse button, its motion and
    // wheel in window coordinates (divided by the window's scale into canvas
    // points), and dropped files. A drop's text is SDL's, freed here.
    void handleEvent(const SDL_Event& event);

    // RunLoop::EventWaiter
    void wait(double timeoutSeconds) override;
    void wake() override;
    // RunLoop::DeadlineSource: a frame held back by the 30-a-second limit.
    std::optional<double> nextDeadline() const override { return pendingFrame_; }
    void service(double now) override;

private:
    struct Impl;
    void drawIfNeeded();
    void drawScene();
    // Copies the canvas to the window: the rectangles given, or all of it.
    // False when the display did not take it (SDL's window surface can go
    // with a resize): the caller draws the next frame whole.
    bool present(const std::vector<PixelRect>& rects, bool everything);
    std::vector<const View*> layers() const;
    // Whether an animated change of this property of the view can show in
    // the next frame, going by the last one.
    bool changeOfViewShows(const View& view, AnimatableProperty property) const;

    // What a touch can reach now, for the router.
    TouchTargets touchTargets() const;

    UiContext& ui_;
    RunLoop& loop_;
    WindowOptions options_;
    std::filesystem::path iconFile_;
    std::unique_ptr<Impl> impl_;  // SDL objects, once open

    ViewController* rootController_ = nullptr;  // not owned
    std::shared_ptr<View> rootView_;
    std::shared_ptr<View> modalLayer_;
    std::shared_ptr<View> alertLayer_;
    std::function<void(char32_t)> keyHandler_;
    std::function<void(const std::string&)> dropHandler_;

    // Input
    TouchRouter touches_;
    bool mouseDown_ = false;        // the left button is down: a touch is in progress
    float windowScale_ = 1;         // window coordinates per point (mouse events come in these)

    // Drawing (windowed only)
    bool visible_ = false;
    bool needsFrame_ = true;        // set by exposure: draw even if no view changed
    double exposeDeadline_ = -1;    // the first frame waits for the window's exposure until then
    bool firstFrameDrawn_ = false;  // the canvas holds the first frame, not yet sent
    uint64_t drawnGeneration_ = 0;  // the context's scene generation of the last frame
    uint64_t drawnAnimationFrame_ = 0;  // the animator's frame count at the last frame

    double lastFrame_ = -1;
    std::optional<double> pendingFrame_;
    bool presentFailing_ = false;   // the last frame did not reach the display
    double firstFrameTime_ = -1;
    uint64_t framesDrawn_ = 0;
};

}  // namespace zvp
