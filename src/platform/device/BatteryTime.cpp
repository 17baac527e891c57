#include "platform/device/BatteryTime.h"

#include <cmath>

namespace zvp {

namespace {
// Beyond these the rate the estimate divides by is next to nothing: a
// battery at rest, or a gauge that has not measured yet.
constexpr double kLongestToEmptySeconds = 10 * 24 * 3600.0;
constexpr double kLongestToFullSeconds = 20 * 3600.0;

std::optional<int64_t> plausibleSeconds(std::optional<double> seconds, double longest) {
    if (!seconds || !std::isfinite(*seconds) || *seconds < 1 || *seconds > longest) return std::nullopt;
    return static_cast<int64_t>(*seconds);
}
}  // namespace

BatteryTime plausibleBatteryTime(BatteryState state, std::optional<double> toEmptySeconds,
                                 std::optional<double> toFullSeconds) {
    BatteryTime time;
    if (state == BatteryState::Unplugged)
        time.toEmptySeconds = plausibleSeconds(toEmptySeconds, kLongestToEmptySeconds);
    if (state == BatteryState::Charging) time.toFullSeconds = plausibleSeconds(toFullSeconds, kLongestToFullSeconds);
    return time;
}

}  // namespace zvp
