#include "platform/device/BatteryMeter.h"

#include <algorithm>
#include <cmath>

namespace zvp {

namespace {
// A suspended laptop draws a few hundredths of a watt at the least; a figure
// below that is a gauge that hardly moved.
constexpr double kLowestStandbyWatts = 0.01;

std::optional<double> believableRate(std::optional<double> rate) {
    if (!rate || !std::isfinite(*rate)) return std::nullopt;
    if (*rate < BatteryMeter::kLowestWatts || *rate > BatteryMeter::kHighestWatts) return std::nullopt;
    return rate;
}
}  // namespace

void BatteryMeter::Average::add(double rate, double monotonic) {
    if (!watts) {
        watts = rate;
    } else {
        // The longer since the last rate, the more the new one counts: after a
        // long pause the old average says little.
        const double weight = 1.0 - std::exp(-std::max(0.0, monotonic - at) / kSmoothingSeconds);
        *watts += weight * (rate - *watts);
    }
    at = monotonic;
}

void BatteryMeter::take(const BatterySample& sample, double monotonic, double wall) {
    const BatteryState state = sample.reading.state;
    const double wallOffset = wall - monotonic;
    if (hasReading_) {
        const double slept = wallOffset - lastWallOffset_;
        const bool resumed = slept >= kShortestSuspendSeconds;
        if (resumed) measureStandby(sample, slept, monotonic - lastMonotonic_);
        if (resumed || isPluggedIn(state) != isPluggedIn(state_)) distrustUntil_ = monotonic + kDistrustSeconds;
    }
    // A battery that no longer reports its capacity (a pack swapped, a
    // driver gone): its rates were another battery's.
    if (!sample.measurement.hasCapacity()) {
        draw_ = {};
        charge_ = {};
        standbyWatts_.reset();
    }
    hasReading_ = true;
    state_ = state;
    latest_ = sample.measurement;
    lastMonotonic_ = monotonic;
    lastWallOffset_ = wallOffset;

    if (!isTrusted() || !latest_.hasCapacity()) return;
    if (const std::optional<double> rate = believableRate(latest_.rateW)) {
        if (state == BatteryState::Unplugged) draw_.add(*rate, monotonic);
        if (state == BatteryState::Charging) charge_.add(*rate, monotonic);
    }
}

void BatteryMeter::measureStandby(const BatterySample& after, double sleptSeconds, double awakeSeconds) {
    const std::optional<double> before = latest_.energyNowWh, now = after.measurement.energyNowWh;
    if (state_ != BatteryState::Unplugged || after.reading.state != BatteryState::Unplugged || !before || !now ||
        sleptSeconds < kShortestMeasuredSuspendSeconds)
        return;
    // The seconds between the last reading and the resume were spent awake:
    // what they drew is no part of the standby.
    const double awakeWh = draw_.watts.value_or(0) * std::max(0.0, awakeSeconds) / 3600.0;
    const double watts = (*before - *now - awakeWh) / (sleptSeconds / 3600.0);
    if (std::isfinite(watts) && watts >= kLowestStandbyWatts && watts <= kHighestWatts) standbyWatts_ = watts;
}

}  // namespace zvp
