#include "app/ThisComputer.h"

#include <cmath>

namespace zvp {

namespace {
// Longer times come from a rate near zero or a gauge gone wrong, not from a
// battery: a laptop awake lasts hours, asleep days, and charges in hours.
constexpr double kLongestAwakeSeconds = 10 * 24 * 3600.0;
constexpr double kLongestStandbySeconds = 30 * 24 * 3600.0;
constexpr double kLongestChargeSeconds = 20 * 3600.0;
// A battery gains some capacity in its first cycles; more than half again
// its design is a driver's wrong figure.
constexpr double kHighestHealthPercent = 150;

std::optional<int64_t> hoursAsSeconds(double hours, double longestSeconds) {
    const double seconds = hours * 3600.0;
    if (!std::isfinite(seconds) || seconds < 0 || seconds > longestSeconds) return std::nullopt;
    return static_cast<int64_t>(seconds);
}

std::optional<int64_t> energyOverPower(std::optional<double> energyWh, std::optional<double> watts,
                                       double longestSeconds) {
    if (!energyWh || !watts || !(*watts > 0)) return std::nullopt;
    return hoursAsSeconds(*energyWh / *watts, longestSeconds);
}

std::optional<MeasuredTime> fromBattery(std::optional<int64_t> seconds) {
    if (!seconds) return std::nullopt;
    return MeasuredTime{*seconds, MeasuredTime::Origin::Battery};
}

std::optional<MeasuredTime> fromRate(std::optional<int64_t> seconds) {
    if (!seconds) return std::nullopt;
    return MeasuredTime{*seconds, MeasuredTime::Origin::Rate};
}
}  // namespace

bool thisComputerProfileApplies(const BatteryMeasurement& measurement, bool modelChosen) {
    return measurement.hasCapacity() && !modelChosen;
}

std::string computerNameShown(const std::string& name) { return name.empty() ? "This Computer" : name; }

double chargeTargetPercent(const BatteryMeasurement& m) {
    return m.chargeLimitPercent ? double(*m.chargeLimitPercent) : 100.0;
}

std::optional<int64_t> secondsLasting(std::optional<double> energyWh, std::optional<double> watts) {
    return energyOverPower(energyWh, watts, kLongestAwakeSeconds);
}

std::optional<int64_t> standbySeconds(std::optional<double> energyWh, std::optional<double> standbyWatts) {
    return energyOverPower(energyWh, standbyWatts, kLongestStandbySeconds);
}

std::optional<int64_t> rechargeSeconds(const BatteryMeasurement& measurement, std::optional<double> chargeWatts) {
    // A charge limit ends every recharge at the limit.
    if (!measurement.energyFullWh) return std::nullopt;
    return energyOverPower(*measurement.energyFullWh * chargeTargetPercent(measurement) / 100.0, chargeWatts,
                           kLongestChargeSeconds);
}

std::optional<MeasuredTime> timeToFull(const BatteryMeasurement& m, std::optional<double> chargeWatts) {
    // The battery's own estimate is of a charge to full, which a charge
    // limit ends before.
    if (!m.chargeLimitPercent)
        if (auto own = fromBattery(m.ownTime.toFullSeconds)) return own;
    if (!m.energyFullWh || !m.energyNowWh) return std::nullopt;
    const double target = *m.energyFullWh * chargeTargetPercent(m) / 100.0;
    return fromRate(energyOverPower(std::max(0.0, target - *m.energyNowWh), chargeWatts, kLongestChargeSeconds));
}

std::optional<MeasuredTime> timeToEmpty(const BatteryMeasurement& m, std::optional<double> drawWatts) {
    if (auto own = fromBattery(m.ownTime.toEmptySeconds)) return own;
    return fromRate(secondsLasting(m.energyNowWh, drawWatts));
}

std::optional<MeasuredTime> countdownToFull(const BatteryMeter& meter) {
    if (!meter.isTrusted()) return std::nullopt;
    return timeToFull(meter.latest(), meter.chargeWatts());
}

std::optional<double> secondsPerPercentToFull(const BatteryMeter& meter) {
    const std::optional<MeasuredTime> countdown = countdownToFull(meter);
    const std::optional<double> level = meter.latest().levelPercent;
    const double target = chargeTargetPercent(meter.latest());
    if (!countdown || !level || *level >= target) return std::nullopt;
    return double(countdown->seconds) / (target - *level);
}

std::optional<int> batteryHealthPercent(const BatteryMeasurement& m) {
    if (!m.energyFullWh || !m.energyFullDesignWh) return std::nullopt;
    const double percent = *m.energyFullWh / *m.energyFullDesignWh * 100.0;
    if (!std::isfinite(percent) || percent > kHighestHealthPercent) return std::nullopt;
    return static_cast<int>(percent);  // truncated, as the program's whole percents are
}

std::optional<int> chargeCycles(const BatteryMeasurement& m) {
    return m.cycleCount && *m.cycleCount >= 0 ? m.cycleCount : std::nullopt;
}

std::optional<double> batteryCapacityWh(const BatteryMeasurement& m) { return m.energyFullWh; }

}  // namespace zvp
