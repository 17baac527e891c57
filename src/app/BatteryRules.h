// The battery engine's rules that need nothing of the controller: what a
// platform reading means as a level, when a remembered estimate still
// holds, and the charging countdown's starting figure. The controller and
// the status report from the shell (--status) both go by them.
#pragma once

#include "platform/device/BatteryState.h"

#include <optional>

namespace zvp {

// The platform level: the battery fraction × 100 in single precision. A
// reading that is no number reads as -100, an unknown level. A whole percent
// that single precision puts just below itself (0.53f × 100 is 52.999996)
// reads as that whole percent, or it would show one low and never equal the
// battery's reading.
float platformLevelOf(float fraction);
// The platform whole percent: the platform level truncated toward zero.
int platformWholePercentOf(float platformLevel);

// Whether then lies at most `seconds` before now: a time in the future never
// counts as recent (the clock may have been set back).
bool isWithinSecondsBefore(double now, double then, double seconds);
// The same with the bound left out: strictly less than `seconds` before.
bool isLessThanSecondsBefore(double now, double then, double seconds);

// Whether an unplugged estimate drawn at drawnAt, when the platform whole
// percent was drawnAtPercent, still holds: for ten minutes from its draw, at
// the same platform level.
bool unpluggedEstimateHolds(double now, double drawnAt, int drawnAtPercent, float platformLevel);
// Unplugged at this level the main screen shows 100 rather than an estimate.
bool showsFullWhileUnplugged(float platformLevel);

// Where the level the main screen shows comes from.
enum class ShownLevelRule {
    ResumedCharge,    // the platform whole percent plus the percents saved above its 5 % step
    PlatformPercent,  // the platform whole percent
    Full,             // 100
    Estimate,         // the unplugged estimate: the remembered one while it holds, else a new one
};

// What the level shown depends on besides the stored records.
struct ShownLevelSituation {
    float platformLevel = -100.0f;
    bool chargeTracked = false;    // a charge whose tenths and countdown are estimated
    bool resumeApplies = false;    // chargingResumeApplies for the saved charge position
    bool pastFirstMinute = false;  // the program has run for more than a minute
    bool heldAtChargeLimit = false;  // isHeldAtChargeLimit
};

// The one rule of the level the main screen shows, for the screen refresh
// and for the status report:
//  - held at a charge limit: the platform whole percent, the battery's own
//    level (80, never the 100 of a full battery);
//  - in a tracked charge: the resumed charge when its saved position
//    applies, else the platform whole percent past the first minute, else
//    the estimate;
//  - otherwise (unplugged, or plugged in and not tracked): 100 from 99 % up,
//    else the estimate.
ShownLevelRule shownLevelRule(const ShownLevelSituation& situation);

// Whether a charge plugged in at this platform level is tracked (its tenths
// and countdown estimated): at 95 % or less, never at an unknown level.
bool isTrackedChargeLevel(float platformLevel);

// Whether the machine holds its charge at a charge limit (chargeLimit: the
// battery's, none without one): plugged in with the limit on, and either no
// longer charging (its "not charging", reported as full) or charging at the
// limit already. A charge held there is finished: no topping charge follows.
bool isHeldAtChargeLimit(BatteryState state, float platformLevel, std::optional<int> chargeLimit);
// Whether plugging in at this state and level starts a tracked charge: at a
// tracked level, and not held at a charge limit.
bool startsTrackedCharge(BatteryState state, float platformLevel, std::optional<int> chargeLimit);
// Whether a charge position saved at savedAt, in the 5 % step
// saved5Percent, is resumed: saved less than ten minutes ago, with the
// platform level at that step.
bool chargingResumeApplies(double now, double savedAt, int saved5Percent, float platformLevel);
// A stored charge position as the program uses it: a 5 % step from 0 to 100,
// 0 to 4 percents above it (its key's range), and up to 600 seconds spent in
// a percent (550 at the slowest rate). Each figure out of its range reads as
// its key's first-launch value, 0.
void bringResumeRecordIntoRange(int& level5Percent, int& level1Percents, int& secondsInPercent);

// Seconds to reach 100 % from this platform level at the device's rate: the
// percents up to 95 at secondsToCharge1Percent each, then a fixed budget
// for the slower last 5 %. The countdown starts from it.
int remainingChargeSecondsPreToppingCharge(int secondsToCharge1Percent, float platformLevel);
// The fixed budget of the last 5 % up to full.
inline constexpr int kLastFivePercentSeconds = 2760;
// The countdown's starting figure: to 100 % as above without a charge
// limit; with one, to the limit, each percent up to 95 at
// secondsToCharge1Percent and each above it at a fifth of the last 5 %'s budget.
int remainingChargeSeconds(std::optional<int> chargeLimit, int secondsToCharge1Percent, float platformLevel);
// The topping charge after 100 %, in seconds, on every device.
inline constexpr int kSecondsInToppingCharge = 180;

// Whether a full-cycle charge is due, the last one recorded at
// lastCompleted (0: never): 30 days on, or at once when that lies in the
// future (the clock was set back).
bool isFullCycleDue(double now, double lastCompleted);
// How long after a full cycle the next one is due.
inline constexpr double kFullCycleIntervalSeconds = 2592000;  // 30 days

}  // namespace zvp
