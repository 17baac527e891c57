/*
 * Sleeps in one poll() on two descriptors, the X connection and an eventfd that wake() writes to.
 * Call nothingPending() before wait(), because poll() sees only bytes still in the socket; reading
 * and dispatching the events is left to the caller.
 */
#include "platform/ui/X11EventWait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace zvp {

std::unique_ptr<X11EventWait> X11EventWait::attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return nullptr;
    const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) return nullptr;
    Display* display = info.info.x11.display;
    return std::unique_ptr<X11EventWait>(new X11EventWait(display, ConnectionNumber(display), wakeFd));
}

// No thread may still call wake() here: its write would hit a closed or reused descriptor.
X11EventWait::~X11EventWait() { ::close(wakeFd_); }

bool X11EventWait::nothingPending() const {
    // Xlib may hold events it read while answering another request (a
    // sync after drawing): the socket would not show them.
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0 &&
           XEventsQueued(static_cast<Display*>(display_), QueuedAlready) == 0;
}

bool X11EventWait::wait(int timeoutMs) {
    XFlush(static_cast<Display*>(display_));
    pollfd fds[2] = {{connection_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeoutMs);
    // One read resets the counter, so three wake() calls end one sleep; left unread, it would make
    // every later poll() return at once.
    if (fds[1].revents & POLLIN) {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
    }
    return ready > 0;
}

// The counter keeps a wake() made before wait(), which then returns without sleeping.
void X11EventWait::wake() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

}  // namespace zvp
