// The idle timer: whether the display may dim and sleep after a while
// without input. Disabling it keeps the display awake (the charging screen
// does so while a charge is tracked) through SDL's screen saver calls, once
// a window has started SDL video; a headless run has no display and only
// traces. Every change is traced: "idle-timer disabled", "idle-timer
// enabled"; setting the value it already has does nothing. Main thread only.
#pragma once

namespace zvp {

class IdleTimer {
public:
    void setIdleTimerDisabled(bool disabled);
    bool isIdleTimerDisabled() const { return disabled_; }
    // A window started SDL video again (shown after being hidden, which let
    // the display sleep): a display kept awake is kept awake again.
    void videoRestarted();

private:
    bool disabled_ = false;  // the display may sleep: the desktop's own setting holds
};

}  // namespace zvp
