#include "platform/foundation/Timer.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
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

uint64_t Timer::idleFiringsAhead() const {
    if (!nextFiringWithWork_ || repeat_ != TimerRepeat::Repeating || interval_ <= 0) return 0;
    const uint64_t next = nextFiringWithWork_();
    return next > firings_ + 1 ? std::min(next - firings_ - 1, kLongestSleep) : 0;
}

double Timer::nextRunTime() const {
    // Step by step, as the firings themselves step: the time is the one
    // the timer would have reached firing at each of them.
    double time = fireTime_;
    for (uint64_t k = idleFiringsAhead(); k > 0; --k) time = followingFireTime(time);
    return time;
}

uint64_t Timer::firingAtOrAfter(double monotonicSeconds) const {
    uint64_t firing = firings_ + 1;
    if (repeat_ != TimerRepeat::Repeating || interval_ <= 0) return firing;
    for (double time = fireTime_; time < monotonicSeconds && firing - firings_ <= kLongestSleep; ++firing)
        time = followingFireTime(time);
    return firing;
}

void Timer::passOverIdleFirings(double now) {
    auto passOverDue = [this, now] {
        while (firings_ < idleThrough_ && fireTime_ <= now) {
            ++firings_;
            fireTime_ = followingFireTime(fireTime_);
        }
    };
    // What the owner said before the events since: those firings came and
    // went without work, whatever the events changed afterwards.
    passOverDue();
    idleThrough_ = firings_ + idleFiringsAhead();
    // What it says now, for firings already due that it has no work for.
    passOverDue();
}

void Timer::fire() {
    auto self = shared_from_this();  // the handler may drop the last outside reference
    ++firings_;
    uint64_t missed = 0;
    if (repeat_ == TimerRepeat::Once) {
        valid_ = false;
        loop_.unschedule(this);
    } else {
        // Next firing keeps the original phase. On a virtual clock the loop
        // stops at every firing, so none is skipped; on a real clock firings
        // missed while the loop was held up are skipped rather than run in a
        // burst, and counted once the handler has run.
        const double now = loop_.clock().monotonicSeconds();
        double next = followingFireTime(fireTime_);
        if (interval_ > 0 && next <= now) {
            const double behind = std::ceil((now - next) / interval_ + 1e-9);
            next += behind * interval_;
            missed = uint64_t(behind);
        }
        if (interval_ <= 0) next = now + 1e-3;
        fireTime_ = next;
    }
    if (handler_) handler_(*this);
    firings_ += missed;
}

}  // namespace zvp
