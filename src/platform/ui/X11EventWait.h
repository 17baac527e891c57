// Waiting for input on an X11 window without SDL's pump. Each of SDL's
// waits reads the X connection a dozen times over before it sleeps, and a
// program that wakes once a second for its tick pays that on every wake-up;
// this wait sleeps in one poll() on the X connection and a wake-up file
// instead, so a wake-up that brings no event costs no X call at all.
//
// Thread contract: made, asked and waited on from the window's thread;
// wake() from any thread.
#pragma once

#include <memory>

struct SDL_Window;

namespace zvp {

class X11EventWait {
public:
    // None when the window is not on X11 (the caller then waits with SDL).
    static std::unique_ptr<X11EventWait> attach(SDL_Window* window);
    ~X11EventWait();
    X11EventWait(const X11EventWait&) = delete;
    X11EventWait& operator=(const X11EventWait&) = delete;

    // Whether SDL's queue and Xlib's buffer are both empty: only then may
    // the thread sleep on the connection.
    bool nothingPending() const;
    // Sends what Xlib holds back, then sleeps until the connection has
    // input, wake() is called or timeoutMs passes (-1: no limit). False
    // when the time ran out with nothing to read.
    bool wait(int timeoutMs);
    void wake();

private:
    X11EventWait(void* display, int connection, int wakeFd)
        : display_(display), connection_(connection), wakeFd_(wakeFd) {}

    void* display_;   // the window's Display, owned by SDL
    int connection_;  // its socket
    int wakeFd_;      // an eventfd
};

}  // namespace zvp
