// The window's SDL event handler: what each event from SDL means to the
// program. Window::wait (Window.cpp) takes the events from SDL.
#include "platform/ui/Window.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/UiContext.h"

#include <SDL.h>

#include <string>

namespace zvp {

void Window::handleEvent(const SDL_Event& e) {
    // Mouse events come in window coordinates; the canvas is in points.
    switch (e.type) {
        case SDL_QUIT: loop_.quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) requestClose();
            // Shown is followed by its exposure, which the frame waits for.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                needsFrame_ = true;
                exposeDeadline_ = -1;
            }
            // A size the window manager chose: the canvas scales to fit it.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resizeCanvasTo(e.window.data1, e.window.data2);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                mouseDown_ = false;
                injectTouch(TouchPhase::Cancelled, touches_.lastPoint());
            }
            // Off the window, the arrow keys go to the screen's own wheel.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.reset();
            break;
        case SDL_KEYDOWN: keyDown(e.key.keysym.sym, e.key.repeat != 0); break;
        // Touch screens arrive here too: SDL turns the first finger into the mouse.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                injectTouch(TouchPhase::Began, toCanvas(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            pointer_ = toCanvas(e.motion.x, e.motion.y);
            if (mouseDown_) injectTouch(TouchPhase::Moved, *pointer_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                injectTouch(TouchPhase::Ended, toCanvas(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            const float notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            if (notches != 0) injectWheel(toCanvas(e.wheel.mouseX, e.wheel.mouseY), notches);
            break;
        }
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
            // SDL hands over the text; only files count as drops.
            if (e.drop.file) {
                const std::string path = e.drop.file;
                SDL_free(e.drop.file);
                if (e.type == SDL_DROPFILE) injectDrop(path);
            }
            break;
        default: break;
    }
}

void Window::keyDown(int32_t key, bool repeat) {
    if (key == SDLK_ESCAPE || key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        if (repeat) return;  // one answer for one press
        if (auto alert = ui_.alerts.front()) {
            alert->pressButton(key == SDLK_ESCAPE ? alert->cancelButtonIndex() : alert->defaultButtonIndex());
            return;
        }
        if (key != SDLK_ESCAPE) return;
        // A picker up takes Escape as its Cancel; with none, Escape quits.
        const auto modal = ui_.modals.presentedScreen();
        if (!modal || !modal->escapeKeyPressed()) loop_.quit();
        return;
    }
    std::optional<ArrowKey> arrow;
    switch (key) {
        case SDLK_UP: arrow = ArrowKey::Up; break;
        case SDLK_DOWN: arrow = ArrowKey::Down; break;
        case SDLK_LEFT: arrow = ArrowKey::Left; break;
        case SDLK_RIGHT: arrow = ArrowKey::Right; break;
        default: break;
    }
    if (arrow) {
        touches_.routeArrowKey(pointer_, *arrow, touchTargets());
        return;
    }
    // A printable key's code is its character; the others carry the scancode flag.
    if (repeat || (key & SDLK_SCANCODE_MASK) != 0) return;
    if (keyHandler_) keyHandler_(char32_t(key));
    touches_.routeKey(char32_t(key), touchTargets());
}

bool Window::injectKey(const std::string& sdlKeyName) {
    const SDL_Keycode key = SDL_GetKeyFromName(sdlKeyName.c_str());
    if (key == SDLK_UNKNOWN) return false;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    handleEvent(e);
    return true;
}

}  // namespace zvp
