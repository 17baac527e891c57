// The battery's health over time: what a health percent says of the
// battery, the day's record of it, and how fast it wears, from the records
// the program keeps (BatteryHistoryStore). The dashboard's health row and
// the status report (--status) go by these.
#pragma once

#include "platform/device/BatteryMeasurement.h"
#include "platform/foundation/LevelHistory.h"

#include <optional>
#include <vector>

namespace zvp {

// "good" from 90 %, "normal" from 80 %, "worn" from 70 %, "replace soon" below.
const char* healthVerdict(int healthPercent);

// The record of the day of `now` for what the battery measures; none when
// it does not report its capacity.
std::optional<HealthRecord> healthRecordOf(const BatteryMeasurement& measurement, double now);

// The wear: the health lost (percent of the design capacity) per 100 charge
// cycles, from the first record to the last, when they lie at least
// kShortestTrendDays apart, both know the design capacity and the cycles,
// and the cycles grew. Negative when the capacity grew. None otherwise.
inline constexpr int64_t kShortestTrendDays = 30;
std::optional<double> healthLossPer100Cycles(const std::vector<HealthRecord>& records);

}  // namespace zvp
