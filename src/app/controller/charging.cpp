// Controller battery engine: the charging estimate. While a charge is
// tracked the level is shown to a tenth of a percent and the time to full
// counts down, both driven by the one-second tick at the device's fixed rate
// and corrected by every platform reading. On this computer the rate and
// the countdown come from what its battery measures, and each of its
// readings corrects them.
//
// Index of this file
//   [SECTION] Countdown          getRemainingChargeSecondsPreToppingCharge, setChargingTimeRemaining
//   [SECTION] One second         chargingUpdateOfOneSecond, setBatteryPercentageIsCharging
//   [SECTION] This computer      takeMeasuredChargingPace, followMeasuredCharge
//   [SECTION] Resume             storeChargingResumeRecord
#include "app/ZelvoraProViewController.h"

#include "app/SettingsKeys.h"
#include "app/ThisComputer.h"

#include "platform/device/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace zvp {

namespace {
// The last 5 % up to full are charged slower.
constexpr int kSecondsPerTenthAbove95 = 55;
// Longer than a percent of any battery takes to charge.
constexpr int kSecondsInADay = 86400;
}  // namespace

// ============================================================================
// [SECTION] Countdown
// ============================================================================

int ZelvoraProViewController::getRemainingChargeSecondsPreToppingCharge() const {
    if (isThisComputer) {
        const std::optional<MeasuredTime> countdown = countdownToFull(services.device.batteryMeter());
        return countdown ? int(countdown->seconds) : kTimeToFullNotKnown;
    }
    return remainingChargeSeconds(chargeLimit(), secondsToCharge1Percent, platformLevel());
}

void ZelvoraProViewController::setChargingTimeRemaining(int seconds) {
    chargingTimeKnown = seconds != kTimeToFullNotKnown;
    const int n = std::max(seconds, 0);  // the dashboard has no digits for a negative time
    chargingTimeHrs = n / 3600;
    chargingTimeMin = (n - chargingTimeHrs * 3600) / 60;
    chargingTimeSec = n - chargingTimeHrs * 3600 - chargingTimeMin * 60;
    drawChargingTime();
}

// ============================================================================
// [SECTION] One second
// ============================================================================

void ZelvoraProViewController::chargingUpdateOfOneSecond() {
    secondsInThisOnePercentCharging += 1;
    // A time to full not known yet (this computer's) stays so until a reading gives one.
    const bool timeKnown = secondsRemaining != kTimeToFullNotKnown;
    if (timeKnown) secondsRemaining -= 1;
    setBatteryPercentageIsCharging();  // with the rate left by the previous second
    if (chargingStageCompleted == 0 && isThisComputer) {
        // The battery's own figures, corrected at each reading: between them
        // the countdown runs down and holds at zero until the battery says 100 %.
        if (timeKnown) secondsRemaining = std::max(secondsRemaining, 0);
        setChargingTimeRemaining(secondsRemaining);
    } else if (chargingStageCompleted == 0) {
        batteryLevel5PercentToGoLess5 = 90 - (batteryLevel - batteryLevel % 5);
        if (platformLevel() < 95.0f) {
            secondsToChargeOneTenthPercent = secondsToCharge1Percent / 10;
            // The countdown never shows less than the remaining 5 % steps up
            // to 95 % plus the last 5 % (or up to a charge limit): it stalls
            // and jumps back up.
            const std::optional<int> limit = chargeLimit();
            const int floor =
                limit ? remainingChargeSeconds(limit, secondsToCharge1Percent, float(batteryLevel - batteryLevel % 5 + 5))
                      : secondsToCharge1Percent * batteryLevel5PercentToGoLess5 + kLastFivePercentSeconds;
            if (secondsRemaining < floor) secondsRemaining += 3 * secondsToCharge1Percent;
        } else {
            secondsToChargeOneTenthPercent = kSecondsPerTenthAbove95;
            if (secondsRemaining <= 0) secondsRemaining += 3 * secondsToCharge1Percent;
        }
        // A device without a charging rate adds nothing back: hold at zero.
        secondsRemaining = std::max(secondsRemaining, 0);
        setChargingTimeRemaining(secondsRemaining);
    } else if (chargingStageCompleted == 1) {
        if (secondsRemaining <= 0) {
            toppingChargeTimerDone = true;
            loadScreen();  // completes the topping charge
        }
        setChargingTimeRemaining(secondsRemaining);
    }
    // Stage 2: the countdown keeps the last value drawn.
}

void ZelvoraProViewController::setBatteryPercentageIsCharging() {
    tenthsPercentChargingWas = tenthsPercentCharging;
    const int s = secondsInThisOnePercentCharging;
    const int t = secondsToChargeOneTenthPercent;
    if (t <= 0) {
        // No charging rate (an unknown device; this computer before its
        // battery has given one): the tenths stay, and the percent does not
        // roll over every tick.
    } else if (s < 10 * t) {
        tenthsPercentCharging = 0;
        for (int k = 9; k >= 1; --k)
            if (s > k * t) {
                tenthsPercentCharging = k;
                break;
            }
    } else {
        tenthsPercentCharging = 0;
        secondsInThisOnePercentCharging = 0;
        // Never into the next 5 % step by itself: only a reading moves it
        // there. A level the battery cannot say stays unknown.
        if (batteryLevel >= 0 && batteryLevel % 5 < 4) batteryLevel += 1;
    }
    if (tenthsPercentCharging != tenthsPercentChargingWas) {
        lastTimeAppOpenedWhileChargingUnixTime = services.loop.clock().wallSeconds();
        lastTimeAppOpenedWhileChargingBatteryLevel5Percent = batteryLevel - batteryLevel % 5;
        lastTimeAppOpenedWhileChargingBatteryLevel1Percents = batteryLevel % 5;
        lastTimeAppOpenedWhileChargingSecondsInThisOnePercentCharging = secondsInThisOnePercentCharging;
        storeChargingResumeRecord();
        saveChargeProgress();
    }
    drawChargingLevel();
}

// ============================================================================
// [SECTION] This computer
// ============================================================================

void ZelvoraProViewController::takeMeasuredChargingPace() {
    // Whole seconds, as a profile's rates are; none (0) holds the tenths still.
    const std::optional<double> perPercent = secondsPerPercentToFull(services.device.batteryMeter());
    secondsToCharge1Percent = perPercent ? int(std::min(*perPercent, double(kSecondsInADay))) : 0;
    secondsToChargeOneTenthPercent = secondsToCharge1Percent / 10;
}

void ZelvoraProViewController::followMeasuredCharge() {
    secondsRemaining = getRemainingChargeSecondsPreToppingCharge();
    // Where the battery tells its level finer than a whole percent, the
    // tenths shown are its own; the estimate runs on from them until the
    // next reading. A finer level of another whole percent than the
    // battery's (a capacity rounded up) says nothing of this one's tenths.
    const std::optional<double> level = services.device.batteryMeter().latest().levelPercent;
    if (level && int(*level) == platformWholePercent() && *level < 100) {
        batteryLevel = platformWholePercent();
        tenthsPercentCharging = std::clamp(int((*level - std::floor(*level)) * 10), 0, 9);
        secondsInThisOnePercentCharging = tenthsPercentCharging * secondsToChargeOneTenthPercent;
        drawChargingLevel();
    }
    setChargingTimeRemaining(secondsRemaining);
}

// ============================================================================
// [SECTION] Resume
// ============================================================================

void ZelvoraProViewController::storeChargingResumeRecord() {
    defaults.setInteger(lastTimeAppOpenedWhileChargingBatteryLevel5Percent,
                        key::lastTimeAppOpenedWhileChargingBatteryLevel5Percent);
    defaults.setInteger(lastTimeAppOpenedWhileChargingBatteryLevel1Percents,
                        key::lastTimeAppOpenedWhileChargingBatteryLevel1Percent);
    defaults.setInteger(lastTimeAppOpenedWhileChargingSecondsInThisOnePercentCharging,
                        key::lastTimeAppOpenedWhileChargingSecondsInThisOnePercent);
    defaults.setInteger(int64_t(lastTimeAppOpenedWhileChargingUnixTime), key::lastTimeAppOpenedWhileChargingUnixTime);
}

}  // namespace zvp
