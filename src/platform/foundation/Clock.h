// Time from one place. Every timer, animation and "now" in the program reads
// the Clock it was given; nothing else asks the system for the time.
#pragma once

#include <cstdint>

namespace zvp {

// The latest wall time the program takes (options, stored times): the end
// of the year 9999, far inside what a double and time_t hold exactly.
inline constexpr int64_t kLatestUnixTime = 253'402'300'799;

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a monotonic scale with an arbitrary origin: timers, animations.
    virtual double monotonicSeconds() const = 0;
    // Wall time as Unix seconds (fraction included): settings, dates.
    virtual double wallSeconds() const = 0;
    // True when time moves only when told (headless runs).
    virtual bool isVirtual() const { return false; }
};

class RealClock final : public Clock {
public:
    double monotonicSeconds() const override;
    double wallSeconds() const override;
};

// Moves only through advanceTo/advanceBy; the run loop steps it from one
// deadline to the next so that timers fire at their exact times.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double wallAtStart, double monotonicAtStart = 1000.0)
        : wallOffset_(wallAtStart - monotonicAtStart), now_(monotonicAtStart) {}

    double monotonicSeconds() const override { return now_; }
    double wallSeconds() const override { return now_ + wallOffset_; }
    bool isVirtual() const override { return true; }

    void advanceTo(double monotonic) {
        if (monotonic > now_) now_ = monotonic;
    }
    void advanceBy(double seconds) { advanceTo(now_ + seconds); }
    // The machine sleeps for seconds: the wall clock moves on, the monotonic
    // one stands still, as CLOCK_MONOTONIC does through a suspend.
    void sleepFor(double seconds) { wallOffset_ += seconds; }

private:
    double wallOffset_;
    double now_;
};

}  // namespace zvp
