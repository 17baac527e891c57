// Turns the readings of a battery that reports its capacity into figures
// that can be believed, by UPower's rules: a rate below 0.1 W or above 300 W
// is no rate, and the readings in the 10 s after a plug, an unplug or a
// resume are not trusted while the gauge settles. The rates that pass are
// smoothed over a few minutes, as the median of the last five minutes' rates,
// so that one spike does not swing what is shown. A resume is a jump of the wall clock past the monotonic one (which
// stands still while the machine sleeps), and the energy lost across it
// gives the draw in standby.
//
// Fed by the device object with each reading the source delivers: no timer,
// no file read of its own. Main thread.
#pragma once

#include "platform/device/BatterySource.h"

#include <deque>
#include <optional>

namespace zvp {

class BatteryMeter {
public:
    static constexpr double kLowestWatts = 0.1;       // less: a battery at rest, or a gauge not measuring
    static constexpr double kHighestWatts = 300;      // more: no laptop's battery, a driver's junk
    static constexpr double kDistrustSeconds = 10;    // after a plug, an unplug or a resume
    static constexpr double kSmoothingSeconds = 300;  // the rates of this long are smoothed together
    // A smaller jump of the wall clock is its adjustment (NTP), not a sleep.
    static constexpr double kShortestSuspendSeconds = 60;
    // Over a shorter sleep the energy lost is within the gauge's resolution.
    static constexpr double kShortestMeasuredSuspendSeconds = 600;

    // Forgets every reading (monitoring switched off).
    void reset() { *this = BatteryMeter(); }
    // One reading, taken at `monotonic` seconds with the wall clock at `wall`.
    void take(const BatterySample& sample, double monotonic, double wall);

    // The last reading's measurement.
    const BatteryMeasurement& latest() const { return latest_; }
    // Whether the last reading came 10 s or more after the last plug, unplug
    // or resume (the battery's own estimates then count too).
    bool isTrusted() const { return hasReading_ && lastMonotonic_ >= distrustUntil_; }
    // The smoothed power drawn while unplugged (kept while plugged in: the
    // battery then shows only what it takes in), and taken in while
    // charging; none until a trustworthy rate was read, and none once the
    // battery stops reporting its capacity.
    std::optional<double> drawWatts() const { return draw_.watts; }
    std::optional<double> chargeWatts() const { return charge_.watts; }
    // The power drawn over the last suspend seen, unplugged, long enough and
    // with energy lost; none before.
    std::optional<double> standbyWatts() const { return standbyWatts_; }

    // All the meter's figures, to tell whether a reading changed any.
    struct Figures {
        BatteryMeasurement latest;
        bool trusted = false;
        std::optional<double> draw, charge, standby;
        bool operator==(const Figures&) const = default;
    };
    // (A battery without a capacity is never trusted: nothing is measured of it.)
    Figures figures() const {
        return {latest_, isTrusted() && latest_.hasCapacity(), drawWatts(), chargeWatts(), standbyWatts()};
    }

private:
    // The rates of the last kSmoothingSeconds (at most kMostRates of them) and their median.
    struct RecentRates {
        static constexpr size_t kMostRates = 64;
        std::deque<std::pair<double, double>> rates;  // (monotonic time, watts), oldest first
        std::optional<double> watts;                  // the median
        void add(double rate, double monotonic);
    };

    void measureStandby(const BatterySample& after, double sleptSeconds, double awakeSeconds);

    bool hasReading_ = false;
    BatteryState state_ = BatteryState::Unknown;  // of the last reading
    BatteryMeasurement latest_;
    double lastMonotonic_ = 0;
    double lastWallOffset_ = 0;   // wall minus monotonic at the last reading
    double distrustUntil_ = 0;    // monotonic; readings before it are not trusted
    RecentRates draw_, charge_;
    std::optional<double> standbyWatts_;
};

}  // namespace zvp
