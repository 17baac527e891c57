// The window's SDL event handler: what each event from SDL means to the
// program. Window::wait (Window.cpp) takes the events from SDL.
#include "platform/ui/Window.h"

#include <SDL.h>

#include <string>

namespace zvp {

void Window::handleEvent(const SDL_Event& e) {
    // Mouse events come in window coordinates; the canvas is in points.
    const float s = windowScale_;
    switch (e.type) {
        case SDL_QUIT: loop_.quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) requestClose();
            // Shown is followed by its exposure, which the frame waits for.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                needsFrame_ = true;
                exposeDeadline_ = -1;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                mouseDown_ = false;
                injectTouch(TouchPhase::Cancelled, touches_.lastPoint());
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE)
                loop_.quit();
            // A printable key's code is its character; the others carry the scancode flag.
            else if (keyHandler_ && !e.key.repeat && (e.key.keysym.sym & SDLK_SCANCODE_MASK) == 0)
                keyHandler_(char32_t(e.key.keysym.sym));
            break;
        // Touch screens arrive here too: SDL turns the first finger into the mouse.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                injectTouch(TouchPhase::Began, {float(e.button.x) / s, float(e.button.y) / s});
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) injectTouch(TouchPhase::Moved, {float(e.motion.x) / s, float(e.motion.y) / s});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                injectTouch(TouchPhase::Ended, {float(e.button.x) / s, float(e.button.y) / s});
            }
            break;
        case SDL_MOUSEWHEEL: {
            const float notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            if (notches != 0) injectWheel({float(e.wheel.mouseX) / s, float(e.wheel.mouseY) / s}, notches);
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

}  // namespace zvp
