/*
 * Grades a battery's health percent, turns a measurement into a dated capacity record, and derives
 * the wear rate from the first and last of such records.
 */
#include "app/BatteryHealth.h"

#include <cmath>

namespace zvp {

const char* healthVerdict(int healthPercent) {
    if (healthPercent >= 90) return "good";
    if (healthPercent >= 80) return "normal";
    if (healthPercent >= 70) return "worn";
    return "replace soon";
}

std::optional<HealthRecord> healthRecordOf(const BatteryMeasurement& m, double now) {
    if (!m.energyFullWh) return std::nullopt;
    // A missing design capacity is stored as 0, which healthLossPer100Cycles rejects before
    // dividing.
    return HealthRecord{dayOfUnixTime(now), *m.energyFullWh, m.energyFullDesignWh.value_or(0), m.cycleCount};
}

std::optional<double> healthLossPer100Cycles(const std::vector<HealthRecord>& records) {
    if (records.size() < 2) return std::nullopt;
    const HealthRecord& first = records.front();
    const HealthRecord& last = records.back();
    if (last.day - first.day < kShortestTrendDays || !(first.designWh > 0) || !(last.designWh > 0) ||
        !first.cycles || !last.cycles || *last.cycles <= *first.cycles)
        return std::nullopt;
    const double lost = first.fullWh / first.designWh * 100.0 - last.fullWh / last.designWh * 100.0;
    // From 50 of 50 Wh at 100 cycles to 45 of 50 Wh at 300, lost is 10 and the result is 10 / 200
    // * 100 = 5.
    const double loss = lost / double(*last.cycles - *first.cycles) * 100.0;
    return std::isfinite(loss) ? std::optional<double>(loss) : std::nullopt;
}

}  // namespace zvp
