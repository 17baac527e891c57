// Watches the display for windows being mapped and prints one line per
// top-level window, "mapped UNIX_SECONDS PID" (the wall time it read the
// server's notice; PID from the window's _NET_WM_PID, 0 without one), until
// it is killed. bench/run.sh times the first window of the battery tools,
// which report no first frame of their own, and the program's window
// beside its first frame, by it. Prints "watching" once it listens.
//
//   zvp_bench_map_watch
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <time.h>

#include <cstdio>

namespace {

double wallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

unsigned long windowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &remaining,
                           &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && items == 1)
        pid = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return pid;
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "zvp_bench_map_watch: cannot open the display\n");
        return 1;
    }
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    std::printf("watching\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        // Menus and tooltips (override-redirect) are not a program's window.
        if (event.type != MapNotify || event.xmap.override_redirect) continue;
        const double when = wallSeconds();
        std::printf("mapped %.6f %lu\n", when, windowPid(display, event.xmap.window, pidAtom));
        std::fflush(stdout);
    }
}
