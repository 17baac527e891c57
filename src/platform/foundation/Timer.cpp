#include "platform/foundation/Timer.h"

#include "platform/foundation/RunLoop.h"

#include <cmath>

namespace zvp {

Timer::Timer(RunLoop& loop, double interval, TimerRepeat repeat, Handler handler)
    : loop_(loop), interval_(interval), repeat_(repeat), handler_(std::move(handler)) {}

std::shared_ptr<Timer> Timer::scheduled(RunLoop& loop, double interval, TimerRepeat repeat,
                                        Handler handler) {
    auto timer = std::make_shared<Timer>(loop, std::max(interval, 0.0), repeat, std::move(handler));
    timer->fireTime_ = loop.clock().monotonicSeconds() + timer->interval_;
    loop.schedule(timer);
    return timer;
}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    loop_.unschedule(this);
}

void Timer::fire() {
    auto self = shared_from_this();  // the handler may drop the last outside reference
    if (repeat_ == TimerRepeat::Once) {
        valid_ = false;
        loop_.unschedule(this);
    } else {
        // Next firing keeps the original phase. On a virtual clock the loop
        // stops at every firing, so none is skipped; on a real clock firings
        // missed while the machine slept are skipped rather than run in a burst.
        const double now = loop_.clock().monotonicSeconds();
        double next = fireTime_ + interval_;
        if (interval_ > 0 && next <= now) next += std::ceil((now - next) / interval_ + 1e-9) * interval_;
        if (interval_ <= 0) next = now + 1e-3;
        fireTime_ = next;
    }
    if (handler_) handler_(*this);
}

}  // namespace zvp
