// The program's one window: a 320 x 480 point portrait canvas, either a real
// SDL window ("Zelvora Pro", software renderer, scaled to fit the display)
// or, headless, a software renderer on a surface in memory. When the window
// manager gives the window another size, the canvas is scaled to fit it
// (whole or fractional scale), centred, with black around it; the mouse is
// mapped back through the same scale and offset.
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
//
// Keys: Return and Escape press the front alert's default and cancel
// buttons; with none up, Escape is the Cancel of a picker up (a modal screen
// that takes it, View::escapeKeyPressed), else it quits the loop; closing the window runs
// the close handler (none: it quits too). The arrow keys turn the wheel or
// list under the pointer, else the screen's own (held down, they repeat). A key with a character goes to the
// key handler, and to the root view controller (ViewController::keyPressed)
// unless an alert or a modal screen is up.
//
// The window can be hidden and shown again: hidden, it lets go of all it
// draws with (the SDL window, its renderer, textures and image and text
// caches, and SDL video itself), while its views, the alerts and the modal
// screens stay as they are, to be drawn again when it is shown.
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
#include <cstdint>
#include <memory>
#include <optional>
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
    // Draws the first frame, then shows the window; the frame is sent when
    // the window is exposed (at the latest a quarter of a second later), on
    // the loop.
    void makeKeyAndVisible();
    // Restores the window if it was minimised and asks the window manager to
    // raise it (another start on the same home wants it seen).
    void bringToFront();
    // The title the desktop shows for the window once it is open ("Zelvora
    // Pro" until then); traced as "window title TITLE".
    void setTitle(const std::string& title);

    // Takes the window off the screen and lets go of what it draws with
    // (above); its views stay. Traced "window hidden". Nothing when hidden.
    void hide();
    // Opens the window again (or for the first time) and shows it, its first
    // frame drawn as at start; a window shown already comes to the front.
    // Traced "window shown". False with the reason in *error when it cannot
    // be opened.
    bool show(std::string* error);
    // Whether the window is on the screen (headless: would be): from
    // makeKeyAndVisible or show() until hide().
    bool isShown() const { return shown_; }

    // What closing the window does (its close button, the window manager's
    // close, the headless driver's close-window); none: the loop quits.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }
    // The user closes the window.
    void requestClose();

    // Writes what the window shows now as a PNG, at the window's pixel size.
    bool screenshot(const std::string& pngPath, std::string* error);

    // Feeds a touch in as the mouse would, at a point of the 320 x 480 canvas.
    void injectTouch(TouchPhase phase, Point p);
    // Turns the mouse wheel at a point of the canvas, as the mouse would: the
    // deepest widget under it that uses the wheel (View::wheelTurned) gets it.
    void injectWheel(Point p, float notches);
    // Presses a key as the keyboard would, by SDL's name for it ("Up",
    // "Return", "Escape", "1", "P"); false for a name SDL does not know.
    bool injectKey(const std::string& sdlKeyName);

    // Files dropped on the window go, by path, to the handler the caller
    // installs (none: drops are ignored). The handler decides what a drop
    // means and reads the file through the guarded readers.
    void setDropHandler(std::function<void(const std::string& path)> handler) { dropHandler_ = std::move(handler); }
    // Delivers a path as a drop would; false when no handler takes drops.
    bool injectDrop(const std::string& path);

    // {"views": root view tree, "alerts": [{"title","message","buttons"}...]
    // front last, "modal": presented screen's name or null, "window": "shown"
    // or "hidden"}.
    Json dumpViews() const;

    // Key presses by the character on the key, whatever is up: lower-case
    // letters, digits, punctuation (U'p' for P). Keys without one (arrows,
    // function keys, Return, Escape) and repeats while a key is held are not
    // reported.
    void setKeyHandler(std::function<void(char32_t key)> handler) { keyHandler_ = std::move(handler); }

    View& alertLayer() { return *alertLayer_; }
    View& modalLayer() { return *modalLayer_; }

    // Pixels per point of the canvas (1 unless scaled).
    float pixelScale() const;
    // Monotonic time of the first frame shown since the window was last
    // shown, or a negative number before it.
    double firstFrameTime() const { return firstFrameTime_; }
    // Frames drawn for the screen so far (screenshots not counted).
    uint64_t framesDrawn() const { return framesDrawn_; }

    // Handles one event from SDL as the wait does (WindowEvents.cpp): quit
    // and close, exposure, a new size, focus loss, the pointer leaving, keys,
    // the mouse button, its motion and wheel in window coordinates (mapped to
    // canvas points), and dropped files. A drop's text is SDL's, freed here.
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
    // What a key press means (WindowEvents.cpp); key is SDL's key code.
    void keyDown(int32_t key, bool repeat);
    // Fits the canvas to a window of width x height pixels and makes the
    // drawer for that scale and place.
    void placeCanvas(int width, int height);
    // The window has a new size (headless: the surface is made again at it).
    void resizeCanvasTo(int width, int height);
    // A point of the window, in its coordinates, on the canvas.
    Point toCanvas(int x, int y) const;

    UiContext& ui_;
    RunLoop& loop_;
    WindowOptions options_;
    std::filesystem::path iconFile_;
    std::string title_ = "Zelvora Pro";  // setTitle's; given to every SDL window made
    std::unique_ptr<Impl> impl_;  // SDL objects, once open

    ViewController* rootController_ = nullptr;  // not owned
    std::shared_ptr<View> rootView_;
    std::shared_ptr<View> modalLayer_;
    std::shared_ptr<View> alertLayer_;
    std::function<void(char32_t)> keyHandler_;
    std::function<void(const std::string&)> dropHandler_;
    std::function<void()> closeHandler_;
    bool shown_ = false;            // on the screen, or would be headless (isShown)

    // Input
    TouchRouter touches_;
    bool mouseDown_ = false;        // the left button is down: a touch is in progress
    std::optional<Point> pointer_;  // where the pointer is on the canvas, while it is over the window
    // Where the canvas lies in the window (mouse events come in window coordinates).
    struct Placement {
        float scale = 1;       // window pixels per point
        int x = 0, y = 0;      // the canvas's top left corner
        int width = 0, height = 0;  // the window's size it was fitted to
    } placement_;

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
