// Runs an action on the loop at most once per interval, however often it is
// asked for: a burst of requests (a storm of battery readings, songs found
// one after another) costs one run at once and one more at the end of the
// interval, which sees whatever the burst left. Time is the loop's clock,
// so a virtual clock paces it exactly.
//
// Thread contract: the loop's thread only; another thread posts a task that
// calls request().
#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace zvp {

class RunLoop;
class Timer;

class Throttle {
public:
    Throttle(RunLoop& loop, double intervalSeconds, std::function<void()> action);
    ~Throttle();  // a run put off never comes
    Throttle(const Throttle&) = delete;
    Throttle& operator=(const Throttle&) = delete;

    // Runs the action now when it last ran at least the interval ago (or
    // never), else once when the interval since then is over; requests
    // meanwhile are that same run.
    void request();
    // Drops a run put off; the next request is paced as before.
    void cancel();

private:
    void run();

    RunLoop& loop_;
    double interval_;
    std::function<void()> action_;
    std::optional<double> lastRun_;   // monotonic seconds
    std::shared_ptr<Timer> putOff_;   // the run at the end of the interval, if one is due
};

}  // namespace zvp
