#include "platform/device/BatteryMeter.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

void BatteryMeter::RecentRates::add(double rate, double monotonic) {
    rates.emplace_back(monotonic, rate);
    // After a pause the old rates say little of the machine's use now.
    while (rates.size() > kMostRates || rates.front().first < monotonic - kSmoothingSeconds) rates.pop_front();
    std::vector<double> sorted;
    sorted.reserve(rates.size());
    for (const auto& [at, w] : rates) sorted.push_back(w);
    // The lower of the middle two of an even count: of a steady rate and one
    // spike, the steady one.
    std::sort(sorted.begin(), sorted.end());
    watts = sorted[(sorted.size() - 1) / 2];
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
