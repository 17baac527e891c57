#include "platform/ui/Window.h"

#include "platform/foundation/FreeMemory.h"
#include "platform/foundation/Log.h"
#include "platform/images/ImageDecoder.h"
#include "platform/images/PixmapSurface.h"
#include "platform/images/PngFile.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/ViewTree.h"
#include "platform/ui/X11EventWait.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zvp {

namespace {
constexpr int kPointsWide = 320;
constexpr int kPointsHigh = 480;
constexpr double kFrameInterval = 1.0 / 30.0;
constexpr float kMaxFitScale = 2;  // software drawing cost grows with the pixel count
constexpr double kExposeWaitSeconds = 0.25;
constexpr double kPumpSeconds = 5;

// The largest scale, whole or not, at which the canvas fits a target of
// width x height pixels, and where it then lies, centred on whole pixels.
struct Fit {
    float scale;
    int x, y;
};
Fit fitCanvas(int width, int height) {
    const float scale = std::min(float(width) / kPointsWide, float(height) / kPointsHigh);
    return {scale, int(std::lround((width - kPointsWide * scale) / 2)),
            int(std::lround((height - kPointsHigh * scale) / 2))};
}

std::shared_ptr<View> makeLayer(const char* name, UiContext& ui) {
    auto layer = std::make_shared<View>(Rect{0, 0, kPointsWide, kPointsHigh});
    layer->setDebugName(name);
    layer->setUiContext(&ui);
    return layer;
}

// Whether the calling thread is the only thread of the process.
bool isOnlyThreadOfProcess() {
    std::error_code ec;
    int threads = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec))
        ++threads;
    return !ec && threads == 1;
}
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    // Headless, what the renderer draws into. Windowed, the renderer draws
    // straight into the window's surface (the image the display is sent
    // from), and only its changed parts are sent: a second full-size buffer
    // to copy from would cost as much memory again.
    SDL_Surface* canvas = nullptr;
    SDL_Surface* shown = nullptr;  // the window surface the last frame was drawn into
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Renderer> drawer;
    Uint32 wakeEvent = 0;
    std::unique_ptr<X11EventWait> x11;  // the cheap wait, on X11
    double lastPump = -1;               // when SDL last pumped its events (monotonic)
    bool videoStarted = false;

    ~Impl() {
        drawer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (canvas) SDL_FreeSurface(canvas);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window::Window(UiContext& ui, WindowOptions options)
    : ui_(ui),
      loop_(ui.loop),
      options_(options),
      modalLayer_(makeLayer("modalLayer", ui)),
      alertLayer_(makeLayer("alertLayer", ui)) {
    if (options_.headless) return;
    // Until it is shown nobody draws what animates, and what waits for the
    // first frame (the start-up sound) waits for the window to be shown.
    ui_.animator.setFramesDrawn(false);
    ui_.expectFirstFrame();
}

Window::~Window() {
    if (impl_) {
        loop_.removeSource(this);
        if (!options_.headless) {
            // No thread wakes this window once the waiter is replaced.
            loop_.setWaiter(nullptr);
            loop_.setIdleHook({});
            ui_.animator.setShowsChange({});
        }
        ui_.alerts.setHost(nullptr);
        ui_.modals.setHost(nullptr);
    }
    impl_.reset();
}

bool Window::isOpen() const { return impl_ != nullptr; }

bool Window::open(std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return false;
    };
    if (impl_) return true;
    auto impl = std::make_unique<Impl>();
    if (options_.headless) {
        const float scale = options_.scale > 0 ? options_.scale : 1;
        impl->canvas = SDL_CreateRGBSurfaceWithFormat(0, int(std::lround(kPointsWide * scale)),
                                                      int(std::lround(kPointsHigh * scale)), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
        if (!impl->canvas) return fail("cannot make the drawing surface");
        impl->renderer = SDL_CreateSoftwareRenderer(impl->canvas);
        if (!impl->renderer) return fail("cannot make the software renderer");
    } else {
        // Software drawing presented through the window surface: no GL
        // context, no GL threads, a few megabytes.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // The idle timer decides about the screen saver, not the window:
        // SDL's own inhibit is a blocking bus call on the loop, so SDL is
        // neither left to inhibit at start nor ever asked to.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // SIGINT and SIGTERM are the program's (QuitSignals), not SDL's.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Closing the window is the close handler's to decide, not a quit.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // Two settings below have no SDL hint, only environment variables,
        // which may change only while no other thread can read them (the
        // rule in app/ProgramModule.cpp); a window opened later, as in tests,
        // leaves them.
        const bool mayWriteEnvironment = isOnlyThreadOfProcess();
        const char* composeFile = std::getenv("XCOMPOSEFILE");
        const std::string savedComposeFile = composeFile ? composeFile : "";
        if (mayWriteEnvironment) {
            // Opening the X input method parses the locale's whole compose
            // table, half of the start-up work, for text entry the program
            // never does. An empty table for this one call; the variable is
            // restored at once so that programs started later keep the
            // user's compose keys.
            setenv("XCOMPOSEFILE", "/dev/null", 1);
            // SDL names the window's class (X11) and application id
            // (Wayland) from these, read when video starts and when the
            // window is made; a name the user chose stays.
            setenv("SDL_VIDEO_X11_WMCLASS", kDesktopApplicationId, 0);
            setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopApplicationId, 0);
        }
        const bool videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (mayWriteEnvironment) {
            if (composeFile)
                setenv("XCOMPOSEFILE", savedComposeFile.c_str(), 1);
            else
                unsetenv("XCOMPOSEFILE");
        }
        if (!videoStarted) return fail("cannot start SDL video");
        impl->videoStarted = true;
        // Without a display SDL falls back to drawing off screen, which would
        // leave the user with a program running and nothing to see.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") && !chosen) {
            if (error) *error = "no display to open a window on (set DISPLAY, or use --headless)";
            return false;
        }
        // Text input would start an input method connection: we take no text.
        SDL_StopTextInput();
        float scale = options_.scale;
        if (scale <= 0) {
            scale = 1;
            SDL_Rect usable;
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
                const float fit = std::min(float(usable.w) / kPointsWide, float(usable.h) / kPointsHigh);
                scale = fit >= 1 ? std::min(std::floor(fit), kMaxFitScale) : fit;
            }
        }
        impl->window = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        int(std::lround(kPointsWide * scale)), int(std::lround(kPointsHigh * scale)),
                                        SDL_WINDOW_HIDDEN);
        if (!impl->window) return fail("cannot open the window");
        if (!iconFile_.empty()) {
            const ImageResult icon = readImageFile(iconFile_);
            SDL_Surface* surface = icon.ok() ? surfaceOver(icon.image) : nullptr;
            if (surface) {
                SDL_SetWindowIcon(impl->window, surface);  // SDL keeps a copy
                SDL_FreeSurface(surface);
            } else {
                consoleLog("window: no icon from " + iconFile_.string() + ": " +
                           (icon.ok() ? std::string(SDL_GetError()) : icon.error.message));
            }
        }
        // The software renderer of the window draws into its surface (SDL
        // takes a new one when the window's size changes).
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
        if (!impl->renderer) return fail("cannot make the window's renderer");
        impl->wakeEvent = SDL_RegisterEvents(1);
        if (impl->wakeEvent == Uint32(-1)) return fail("cannot register the wake-up event");
        impl->x11 = X11EventWait::attach(impl->window);
    }
    int pixelsWide = 0, pixelsHigh = 0;
    if (SDL_GetRendererOutputSize(impl->renderer, &pixelsWide, &pixelsHigh) != 0)
        return fail("cannot read the renderer's size");
    impl_ = std::move(impl);
    placeCanvas(pixelsWide, pixelsHigh);

    loop_.addSource(this);
    if (!options_.headless) {
        loop_.setWaiter(this);
        loop_.setIdleHook([this] { drawIfNeeded(); });
        ui_.expectFirstFrame();
        // Animation frames come when the pixels change, as this window draws them.
        ui_.animator.setPixelsPerPoint(impl_->drawer->pixelScale());
        ui_.animator.setShowsChange([this](const View& view, AnimatableProperty property) {
            return changeOfViewShows(view, property);
        });
    }
    ui_.alerts.setHost(alertLayer_);
    ui_.modals.setHost(modalLayer_);
    return true;
}

float Window::pixelScale() const { return impl_ ? impl_->drawer->pixelScale() : 1; }

void Window::placeCanvas(int width, int height) {
    const Fit fit = fitCanvas(width, height);
    placement_ = {fit.scale, fit.x, fit.y, width, height};
    // The drawer's images and texts are made for its scale: a new one.
    impl_->drawer.reset();
    impl_->drawer = std::make_unique<Renderer>(impl_->renderer, ui_.resources, ui_.textMetrics.fonts(), fit.scale,
                                               fit.x, fit.y);
    needsFrame_ = true;
}

void Window::resizeCanvasTo(int width, int height) {
    if (!impl_ || width <= 0 || height <= 0) return;
    if (width == placement_.width && height == placement_.height) return;
    if (options_.headless) {
        // Headless, the window is the surface in memory: one of the new size.
        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
        if (!renderer) {
            consoleLog(std::string("window: cannot draw at the new size: ") + SDL_GetError());
            if (canvas) SDL_FreeSurface(canvas);
            return;
        }
        impl_->drawer.reset();  // its textures belong to the old renderer
        SDL_DestroyRenderer(impl_->renderer);
        SDL_FreeSurface(impl_->canvas);
        impl_->canvas = canvas;
        impl_->renderer = renderer;
    }
    placeCanvas(width, height);
    ui_.markSceneChanged();
}

Point Window::toCanvas(int x, int y) const {
    return {(float(x) - float(placement_.x)) / placement_.scale, (float(y) - float(placement_.y)) / placement_.scale};
}

void Window::setRootViewController(ViewController* controller) {
    assert((!controller || &controller->uiContext() == &ui_) && "the controller's views belong to another window");
    rootController_ = controller;
    rootView_ = controller ? controller->view() : nullptr;
    ui_.markSceneChanged();
}

void Window::makeKeyAndVisible() {
    if (!impl_) return;
    shown_ = true;
    if (options_.headless) return;
    ui_.animator.setFramesDrawn(true);
    // The first frame is drawn while the window is still hidden, so that
    // the window, once mapped, waits for nothing but its exposure: drawn
    // after, the window would stand empty on the screen while it is drawn.
    // It goes to the display with the exposure that mapping the window
    // brings (sent to a window not yet mapped it would be lost, and sent
    // before the exposure it would be sent a second time when the exposure
    // arrives); without an exposure soon, it is sent all the same.
    drawScene();
    impl_->shown = SDL_GetWindowSurface(impl_->window);
    drawnGeneration_ = ui_.sceneGeneration();
    firstFrameDrawn_ = true;
    SDL_ShowWindow(impl_->window);
    SDL_RaiseWindow(impl_->window);
    visible_ = true;
    needsFrame_ = true;
    exposeDeadline_ = loop_.clock().monotonicSeconds() + kExposeWaitSeconds;
    pendingFrame_ = exposeDeadline_;
}

void Window::bringToFront() {
    if (!impl_ || options_.headless || !visible_) return;
    SDL_RestoreWindow(impl_->window);
    SDL_RaiseWindow(impl_->window);
}

void Window::setTitle(const std::string& title) {
    trace::emit("window title " + title);
    title_ = title;  // a window made again after being hidden takes it too
    if (impl_ && impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}

void Window::hide() {
    if (!impl_) return;
    if (mouseDown_) {
        mouseDown_ = false;
        injectTouch(TouchPhase::Cancelled, touches_.lastPoint());
    }
    loop_.removeSource(this);
    if (!options_.headless) {
        // No thread wakes this window once the waiter is replaced.
        loop_.setWaiter(nullptr);
        loop_.setIdleHook({});
    }
    // The SDL window, renderer, textures and caches, and SDL video with its
    // display connection. The alert and modal layers keep their views.
    impl_.reset();
    ui_.animator.setFramesDrawn(false);
    shown_ = false;
    visible_ = false;
    needsFrame_ = true;
    exposeDeadline_ = -1;
    firstFrameDrawn_ = false;
    drawnGeneration_ = 0;
    lastFrame_ = -1;
    pendingFrame_.reset();
    presentFailing_ = false;
    firstFrameTime_ = -1;
    trace::emit("window hidden");
    // What the drawing held goes back to the system, not to the next frame.
    loop_.post(returnFreeMemory);
}

bool Window::show(std::string* error) {
    if (shown_) {
        bringToFront();
        return true;
    }
    if (!open(error)) return false;
    makeKeyAndVisible();
    trace::emit("window shown");
    return true;
}

void Window::requestClose() {
    if (closeHandler_)
        closeHandler_();
    else
        loop_.quit();
}

std::vector<const View*> Window::layers() const { return {rootView_.get(), modalLayer_.get(), alertLayer_.get()}; }

void Window::drawScene() {
    ui_.animator.updatePresentation();
    impl_->drawer->drawScene(layers());
}

bool Window::present(const std::vector<PixelRect>& rects, bool everything) {
    SDL_RenderFlush(impl_->renderer);  // the window surface holds every drawn pixel before it is sent
    int result = 0;
    if (everything) {
        result = SDL_UpdateWindowSurface(impl_->window);
    } else {
        std::vector<SDL_Rect> parts;
        parts.reserve(rects.size());
        for (const PixelRect& r : rects) parts.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
        if (!parts.empty()) result = SDL_UpdateWindowSurfaceRects(impl_->window, parts.data(), int(parts.size()));
    }
    // One line when frames stop reaching the display, not one a frame.
    if (result != 0 && !presentFailing_) consoleLog(std::string("window: cannot show the frame: ") + SDL_GetError());
    presentFailing_ = result != 0;
    return result == 0;
}

void Window::drawIfNeeded() {
    if (!impl_ || options_.headless || !visible_) return;
    // An animation asks for its frames through its deadlines, only when its
    // pixels would change: a turn woken for anything else draws nothing new.
    const bool animationFrame = ui_.animator.framesMade() != drawnAnimationFrame_;
    if (!needsFrame_ && !animationFrame && ui_.sceneGeneration() == drawnGeneration_) return;
    const double now = loop_.clock().monotonicSeconds();
    if (exposeDeadline_ >= 0 && now < exposeDeadline_) {
        pendingFrame_ = exposeDeadline_;
        return;
    }
    exposeDeadline_ = -1;
    // Held back to 30 frames a second; service() lets the loop wake for it.
    if (lastFrame_ >= 0 && now - lastFrame_ < kFrameInterval - 0.002) {
        pendingFrame_ = lastFrame_ + kFrameInterval;
        return;
    }
    pendingFrame_.reset();
    if (SDL_Surface* target = SDL_GetWindowSurface(impl_->window); target != impl_->shown) {
        // A new window surface (SDL takes one when the window's size
        // changes) holds nothing of the frames drawn before.
        impl_->shown = target;
        needsFrame_ = true;
        firstFrameDrawn_ = false;
    }
    bool shown = true;
    if (needsFrame_ && firstFrameDrawn_ && ui_.sceneGeneration() == drawnGeneration_) {
        // The first frame, drawn while the window was being mapped.
        shown = present({}, true);
    } else if (needsFrame_) {
        // Exposed, shown or resized: the window's pixels are not ours to trust.
        drawScene();
        shown = present({}, true);
    } else {
        ui_.animator.updatePresentation();
        const std::vector<PixelRect> changed = impl_->drawer->drawChanges(layers());
        if (!changed.empty()) shown = present(changed, false);
    }
    drawnGeneration_ = ui_.sceneGeneration();
    drawnAnimationFrame_ = ui_.animator.framesMade();
    // A frame the display did not take is drawn again whole, a frame later.
    needsFrame_ = !shown;
    if (!shown) pendingFrame_ = now + kFrameInterval;
    firstFrameDrawn_ = false;
    lastFrame_ = now;
    ++framesDrawn_;
    if (firstFrameTime_ < 0) {
        firstFrameTime_ = now;
        ui_.firstFrameShown();
        // Start-up is over: what its decoding and parsing freed goes back.
        loop_.post(returnFreeMemory);
        // The benchmark asks when the first frame reached the screen, in wall time.
        if (std::getenv("ZVP_REPORT_FIRST_FRAME"))
            std::fprintf(stderr, "first frame at %.6f\n", loop_.clock().wallSeconds());
    }
}

bool Window::changeOfViewShows(const View& view, AnimatableProperty property) const {
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden()) return false;  // until it is shown, which draws a frame anyway
    // A view under an opaque one shows no change of its alpha; a move may
    // take it out from under.
    return !(property == AnimatableProperty::Alpha && impl_->drawer->wasCovered(view));
}

void Window::service(double now) {
    pendingFrame_.reset();
    // The held-back frame is drawn in the idle hook that follows. The
    // animator counts its next frame from here, so that the two stay in
    // step: otherwise its frames keep arriving early, each one held back,
    // and the loop wakes twice a frame.
    if (ui_.animator.isAnimating()) ui_.animator.service(now);
}

bool Window::screenshot(const std::string& pngPath, std::string* error) {
    if (!impl_) {
        if (error) *error = "the window is hidden: nothing is drawn";
        return false;
    }
    drawScene();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot && SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                           shot->pitch) == 0;
    if (!ok && error) *error = std::string("cannot read the picture back: ") + SDL_GetError();
    if (ok) ok = savePng(shot, pngPath, error);
    if (shot) SDL_FreeSurface(shot);
    if (!options_.headless && visible_) {
        // The window shows the same frame as the file.
        if (!present({}, true)) needsFrame_ = true;
        drawnGeneration_ = ui_.sceneGeneration();
        drawnAnimationFrame_ = ui_.animator.framesMade();
    }
    return ok;
}

// --- Input as SDL would deliver it ---

TouchTargets Window::touchTargets() const {
    return {alertLayer_.get(), modalLayer_.get(), rootView_.get(), rootController_};
}

void Window::injectTouch(TouchPhase phase, Point p) {
    pointer_ = p;
    touches_.route(phase, p, touchTargets());
}

void Window::injectWheel(Point p, float notches) {
    pointer_ = p;
    touches_.routeWheel(p, notches, touchTargets());
}

bool Window::injectDrop(const std::string& path) {
    if (!dropHandler_) return false;
    dropHandler_(path);
    return true;
}

// --- Waiting for events ---

void Window::wait(double timeoutSeconds) {
    if (!impl_) return;
    // SDL takes whole milliseconds in an int: a longer wait (over 24.8 days)
    // is cut to the longest it takes, after which the loop waits again.
    const double wanted = std::ceil(timeoutSeconds * 1000);
    const int ms = timeoutSeconds < 0 ? -1 : wanted >= double(INT_MAX) ? INT_MAX : int(wanted);
    SDL_Event event;
    if (impl_->x11) {
        // While SDL holds the screen saver off (the idle timer asks the
        // desktop on the bus instead), SDL's pump keeps that alive, which
        // wants a pump at least every half minute: one every few seconds
        // then. Otherwise only input or a deadline wakes the wait.
        const double now = loop_.clock().monotonicSeconds();
        const bool keepsScreenAwake = !SDL_IsScreenSaverEnabled();
        const bool pumpDue = impl_->lastPump < 0 || (keepsScreenAwake && now - impl_->lastPump >= kPumpSeconds);
        if (!pumpDue && impl_->x11->nothingPending()) {
            int limit = ms;
            if (keepsScreenAwake) {
                const int untilPump = int(std::ceil((impl_->lastPump + kPumpSeconds - now) * 1000));
                limit = ms < 0 ? untilPump : std::min(ms, untilPump);
            }
            if (!impl_->x11->wait(limit)) return;  // nothing came
        }
        impl_->lastPump = loop_.clock().monotonicSeconds();
        while (SDL_PollEvent(&event)) handleEvent(event);
        return;
    }
    if (SDL_WaitEventTimeout(&event, ms)) {
        handleEvent(event);
        while (SDL_PollEvent(&event)) handleEvent(event);
    }
}

void Window::wake() {
    if (!impl_) return;
    if (impl_->x11) {
        impl_->x11->wake();
        return;
    }
    if (!impl_->wakeEvent) return;
    SDL_Event event{};
    event.type = impl_->wakeEvent;
    SDL_PushEvent(&event);
}

// --- Dump ---

Json Window::dumpViews() const {
    Json out = Json::object();
    out.set("views", rootView_ ? dumpView(*rootView_) : Json());
    Json alerts = Json::array();
    for (const auto& alert : ui_.alerts.visibleAlerts()) {
        Json a = Json::object();
        a.set("title", alert->title());
        a.set("message", alert->message());
        Json buttons = Json::array();
        for (const auto& label : alert->buttons()) buttons.push(label);
        a.set("buttons", buttons);
        alerts.push(a);
    }
    out.set("alerts", alerts);
    const std::string modal = ui_.modals.presentedName();
    out.set("modal", modal.empty() ? Json() : Json(modal));
    out.set("window", shown_ ? "shown" : "hidden");
    return out;
}

}  // namespace zvp
