/*
 * Paces an action by the loop's clock, running it at once or through a one-shot timer whose handle
 * also marks a run as owed.
 */
#include "platform/foundation/Throttle.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

namespace zvp {

Throttle::Throttle(RunLoop& loop, double intervalSeconds, std::function<void()> action)
    : loop_(loop), interval_(intervalSeconds), action_(std::move(action)) {}

Throttle::~Throttle() { cancel(); }

void Throttle::request() {
    if (putOff_) return;  // the run at the end of the interval will see this too
    const double now = loop_.clock().monotonicSeconds();
    if (!lastRun_ || now - *lastRun_ >= interval_) {
        run();
        return;
    }
    putOff_ = Timer::scheduled(loop_, *lastRun_ + interval_ - now, TimerRepeat::Once, [this](Timer&) {
        // Cleared before the run, so that a request made inside the action can arm a new timer.
        putOff_.reset();
        run();
    });
}

void Throttle::cancel() {
    if (putOff_) putOff_->invalidate();
    putOff_.reset();
}

void Throttle::run() {
    // Stamped before the action, so that with a positive interval a request from inside it waits
    // instead of recursing.
    lastRun_ = loop_.clock().monotonicSeconds();
    action_();
}

}  // namespace zvp
