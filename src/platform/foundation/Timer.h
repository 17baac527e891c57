// One-shot and repeating timers on a run loop. A timer stays scheduled until
// it fires (one-shot) or is invalidated; the loop keeps it alive meanwhile.
//
// A repeating timer whose owner has nothing to do at most firings can say
// which firing is the next one with work (setNextFiringWithWork): the loop
// then sleeps through the ones before it. Those firings still happen, at
// their times, for the count: firingCount() numbers every firing since the
// timer was scheduled, so an owner tells from it how many went by.
//
// Thread contract: the loop's thread only. Timers are made, fired and
// invalidated there; another thread that needs one posts a task to the loop
// (RunLoop::post) that makes or stops it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace zvp {

class RunLoop;

enum class TimerRepeat { Once, Repeating };

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Handler = std::function<void(Timer&)>;
    // The number of the next firing whose handler has work (firings count
    // from 1); one at or before the coming firing means that one.
    using NextFiringWithWork = std::function<uint64_t()>;

    // Schedules a timer that first fires interval seconds from now.
    static std::shared_ptr<Timer> scheduled(RunLoop& loop, double interval, TimerRepeat repeat,
                                            Handler handler);

    // Stops the timer; its handler never runs again. Safe inside the handler.
    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }

    // Repeating timers: the handler runs only at the firing this names; the
    // loop asks it whenever it looks for its next deadline (before it
    // sleeps, and after every event), so the answer may follow the owner's
    // state, and must only read it. A firing passed over stays passed over
    // when the state changes after its time.
    void setNextFiringWithWork(NextFiringWithWork next) { nextFiringWithWork_ = std::move(next); }
    // Firings so far, those passed over and those missed while the loop was
    // late included: inside the handler, the number of this firing.
    uint64_t firingCount() const { return firings_; }
    // The number of the first firing at or after a time of the loop's clock
    // (the coming one at the earliest), for an owner whose work falls due
    // at a time rather than at a count.
    uint64_t firingAtOrAfter(double monotonicSeconds) const;

    Timer(RunLoop& loop, double interval, TimerRepeat repeat, Handler handler);

private:
    friend class RunLoop;
    void fire();
    // When the handler next runs: the coming firing, or the one the owner
    // names, at most kLongestSleep firings on.
    double nextRunTime() const;
    // Counts the firings due by now that the owner had no work for, as it
    // said when the loop last looked, then asks it again (and counts those
    // its new answer passes over too).
    void passOverIdleFirings(double now);
    // How many of the coming firings the owner has no work for.
    uint64_t idleFiringsAhead() const;
    // The time of the firing after the one at `time`.
    double followingFireTime(double time) const { return time + interval_; }

    // A long sleep is cut into parts: the handler runs at least this many
    // firings apart, which keeps finding a far firing's time cheap.
    static constexpr uint64_t kLongestSleep = 3600;

    RunLoop& loop_;
    double interval_;
    TimerRepeat repeat_;
    Handler handler_;
    NextFiringWithWork nextFiringWithWork_;
    double fireTime_ = 0;       // the coming firing, number firings_ + 1
    uint64_t firings_ = 0;
    uint64_t idleThrough_ = 0;  // the firings up to this one have no work, as the owner said last
    uint64_t sequence_ = 0;     // ties between equal fire times go to the older timer
    bool valid_ = true;
};

}  // namespace zvp
