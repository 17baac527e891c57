#include "platform/services/IdleTimer.h"

#include "platform/foundation/Log.h"

#include <SDL.h>

namespace zvp {

void IdleTimer::setIdleTimerDisabled(bool disabled) {
    if (disabled == disabled_) return;
    disabled_ = disabled;
    trace::emit(disabled ? "idle-timer disabled" : "idle-timer enabled");
    // Without video there is no display to keep awake (and SDL would start
    // video to be asked).
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (disabled)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void IdleTimer::videoRestarted() {
    if (disabled_ && SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_DisableScreenSaver();
}

}  // namespace zvp
