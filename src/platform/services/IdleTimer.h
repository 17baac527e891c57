// The idle timer: whether the display may dim and sleep after a while
// without input. Disabling it keeps the display awake (the charging screen
// does so while a charge is tracked) by an inhibit of the desktop's
// screensaver (org.freedesktop.ScreenSaver on the session bus), held until
// the timer is enabled again or the program ends. The calls go out on a
// SessionBusThread, asynchronously and with a short time-out, so a
// screensaver that does not answer never holds up the loop; a desktop
// without one keeps its own settings. A headless run has no display and
// asks no bus. Every change is traced: "idle-timer disabled", "idle-timer
// enabled"; setting the value it already has does nothing.
//
// Thread contract: the main thread; every member returns at once (the
// destructor waits a quarter of a second at the most, or finalWaitSeconds,
// for the screensaver to answer the Inhibit under way and take the end of
// the inhibit).
#pragma once

#include "platform/services/SessionBusThread.h"

#include <memory>

namespace zvp {

class IdleTimer {
public:
    enum class Mode {
        Bus,        // the screensaver on the session bus
        TraceOnly,  // headless runs: the trace line only, no bus
    };

    explicit IdleTimer(Mode mode, double finalWaitSeconds = SessionBusThread::kFinalWaitSeconds);
    ~IdleTimer();
    IdleTimer(const IdleTimer&) = delete;
    IdleTimer& operator=(const IdleTimer&) = delete;

    void setIdleTimerDisabled(bool disabled);
    bool isIdleTimerDisabled() const { return disabled_; }
    // Whether a window shows the program (true at first): with none on the
    // screen there is nothing to keep the display awake for, and the inhibit
    // waits until one shows again.
    void setWindowShown(bool shown);

private:
    class Inhibitor;

    void sendWish();  // to the bus thread: keep the display awake, or not

    Mode mode_;
    bool disabled_ = false;  // the display may sleep: the desktop's own setting holds
    bool windowShown_ = true;
    std::unique_ptr<Inhibitor> inhibitor_;  // the bus thread's side
    std::unique_ptr<SessionBusThread> bus_;  // goes first: its thread uses the inhibitor
};

}  // namespace zvp
