// One-shot and repeating timers on a run loop. A timer stays scheduled until
// it fires (one-shot) or is invalidated; the loop keeps it alive meanwhile.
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

    // Schedules a timer that first fires interval seconds from now.
    static std::shared_ptr<Timer> scheduled(RunLoop& loop, double interval, TimerRepeat repeat,
                                            Handler handler);

    // Stops the timer; its handler never runs again. Safe inside the handler.
    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    double fireTime() const { return fireTime_; }

    Timer(RunLoop& loop, double interval, TimerRepeat repeat, Handler handler);

private:
    friend class RunLoop;
    void fire();

    RunLoop& loop_;
    double interval_;
    TimerRepeat repeat_;
    Handler handler_;
    double fireTime_ = 0;
    uint64_t sequence_ = 0;  // ties between equal fire times go to the older timer
    bool valid_ = true;
};

}  // namespace zvp
