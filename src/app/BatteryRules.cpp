/*
 * Rules on battery levels and times that keep no state of their own. platformLevelOf makes the
 * level, on a scale of 0 to 100, that the other rules compare. shownLevelRule then picks the
 * source of the shown level from answers its caller has gathered beforehand, such as those of
 * chargingResumeApplies and isHeldAtChargeLimit. The rest judge the age of saved records, bring a
 * saved charge position into range and work out the countdown.
 */
#include "app/BatteryRules.h"

#include "app/SettingsKeys.h"

#include <algorithm>
#include <cmath>

namespace zvp {

namespace {
// How long an unplugged estimate holds, and how long a saved charge position is resumed.
constexpr double kEstimateSeconds = 600;
constexpr double kResumeSeconds = 600;
// More than a percent ever takes: 550 s at the slowest rate.
constexpr int kLongestSecondsInPercent = 600;
}  // namespace

float platformLevelOf(float fraction) {
    float level = fraction * 100.0f;
    if (!std::isfinite(level)) return -100.0f;  // no level the program can use: unknown
    const float whole = std::round(level);
    // Only rounding noise is snapped: 52.999996 becomes 53, while 52.5 stays. The exact
    // comparisons in unpluggedEstimateHolds and chargingResumeApplies depend on it.
    if (std::fabs(level - whole) < 1e-3f) level = whole;
    return level;
}

int platformWholePercentOf(float platformLevel) { return int(std::trunc(platformLevel)); }

bool isWithinSecondsBefore(double now, double then, double seconds) {
    const double elapsed = now - then;
    return elapsed >= 0 && elapsed <= seconds;
}

bool isLessThanSecondsBefore(double now, double then, double seconds) {
    const double elapsed = now - then;
    return elapsed >= 0 && elapsed < seconds;
}

bool unpluggedEstimateHolds(double now, double drawnAt, int drawnAtPercent, float platformLevel) {
    // Not renewed while it holds: it expires ten minutes after its draw.
    return isWithinSecondsBefore(now, drawnAt, kEstimateSeconds) && float(drawnAtPercent) == platformLevel;
}

bool showsFullWhileUnplugged(float platformLevel) { return platformLevel >= 99.0f; }

ShownLevelRule shownLevelRule(const ShownLevelSituation& s) {
    // Tested before the tracked charge, so a battery held at 80 shows its own level even if
    // chargeTracked is set.
    if (s.heldAtChargeLimit) return ShownLevelRule::PlatformPercent;
    if (s.chargeTracked) {
        if (s.resumeApplies) return ShownLevelRule::ResumedCharge;
        return s.pastFirstMinute ? ShownLevelRule::PlatformPercent : ShownLevelRule::Estimate;
    }
    // An unknown level (-100) is below 99 and so ends at the estimate.
    return showsFullWhileUnplugged(s.platformLevel) ? ShownLevelRule::Full : ShownLevelRule::Estimate;
}

bool isTrackedChargeLevel(float platformLevel) { return platformLevel >= 0 && platformLevel <= 95.0f; }

bool isHeldAtChargeLimit(BatteryState state, float platformLevel, std::optional<int> chargeLimit) {
    // Leaving here without a limit is what makes the dereference below valid.
    if (!chargeLimit || !isPluggedIn(state)) return false;
    return state == BatteryState::Full || platformLevel >= float(*chargeLimit);
}

bool startsTrackedCharge(BatteryState state, float platformLevel, std::optional<int> chargeLimit) {
    return isTrackedChargeLevel(platformLevel) && !isHeldAtChargeLimit(state, platformLevel, chargeLimit);
}

bool chargingResumeApplies(double now, double savedAt, int saved5Percent, float platformLevel) {
    return isLessThanSecondsBefore(now, savedAt, kResumeSeconds) && float(saved5Percent) == platformLevel;
}

void bringResumeRecordIntoRange(int& level5Percent, int& level1Percents, int& secondsInPercent) {
    // Its key holds any whole number; the program stores only 5 % steps.
    const bool isStep = level5Percent >= 0 && level5Percent <= 100 && level5Percent % 5 == 0;
    // A saved 35 is kept; 37 is no step and is replaced.
    if (!isStep) level5Percent = int(firstLaunchNumber(key::lastTimeAppOpenedWhileChargingBatteryLevel5Percent));
    level1Percents = int(usableNumber(key::lastTimeAppOpenedWhileChargingBatteryLevel1Percent, level1Percents));
    secondsInPercent = int(usableNumber(key::lastTimeAppOpenedWhileChargingSecondsInThisOnePercent,
                                        secondsInPercent, kLongestSecondsInPercent));
}

int remainingChargeSecondsPreToppingCharge(int secondsToCharge1Percent, float platformLevel) {
    // At 50 % and 100 s per percent: 45 * 100 + 2760 = 7260 s.
    const float seconds = float(secondsToCharge1Percent) * (95.0f - platformLevel) + float(kLastFivePercentSeconds);
    return int(std::trunc(seconds));
}

int remainingChargeSeconds(std::optional<int> chargeLimit, int secondsToCharge1Percent, float platformLevel) {
    if (!chargeLimit) return remainingChargeSecondsPreToppingCharge(secondsToCharge1Percent, platformLevel);
    const float limit = float(*chargeLimit);
    const float upTo95 = std::max(0.0f, std::min(limit, 95.0f) - platformLevel) * float(secondsToCharge1Percent);
    // Each percent above 95 costs 2760 / 5 = 552 s. From 90 to a limit of 97 at 100 s per percent:
    // 5 * 100 + 2 * 552 = 1604 s. The clamps to 0 drop a part already passed, so a level at or
    // above the limit gives 0.
    const float above95 =
        std::max(0.0f, limit - std::max(platformLevel, 95.0f)) * (float(kLastFivePercentSeconds) / 5.0f);
    return int(std::trunc(upTo95 + above95));
}

bool isFullCycleDue(double now, double lastCompleted) {
    const double elapsed = now - lastCompleted;
    // A lastCompleted of 0 makes elapsed the whole Unix time, far beyond 30 days, so it counts as
    // due.
    return elapsed >= kFullCycleIntervalSeconds || elapsed < 0;
}

}  // namespace zvp
