// Controller battery engine: the two battery notifications, the level shown
// while unplugged, and the one screen refresh that every change ends in.
//
// Index of this file
//   [SECTION] Readings and rules          platformLevel, platformWholePercent, chargeLimit, heldAtChargeLimit,
//                                         unpluggedEstimateAddOn, nudgedEarlyAddOn, transformSizeForLevel
//   [SECTION] Battery notifications       batteryStateDidChange, handleHeldBatteryChanges, batteryLevelDidChange,
//                                         batteryMeasurementDidChange
//   [SECTION] Unplugged estimate          calculateOrGetBatteryLevelInit
//   [SECTION] Screen refresh              settleBatteryLevel, loadScreen
#include "app/ZelvoraProViewController.h"

#include "app/SettingsKeys.h"
#include "app/ThisComputer.h"

#include "platform/device/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/SystemSounds.h"
#include "platform/services/IdleTimer.h"
#include "platform/ui/UiContext.h"

#include <algorithm>
#include <cmath>

namespace zvp {

namespace {
// How long a full cycle stays alive.
constexpr double kFullCycleWindowSeconds = 259200;  // three days
}  // namespace

// ============================================================================
// [SECTION] Readings and rules
// ============================================================================

float ZelvoraProViewController::platformLevel() const { return platformLevelOf(services.device.batteryLevel()); }

int ZelvoraProViewController::platformWholePercent() const { return platformWholePercentOf(platformLevel()); }

std::optional<int> ZelvoraProViewController::chargeLimit() const {
    return services.device.batteryMeter().latest().chargeLimitPercent;
}

bool ZelvoraProViewController::heldAtChargeLimit() const {
    return isHeldAtChargeLimit(services.device.batteryState(), platformLevel(), chargeLimit());
}

int unpluggedEstimateAddOn(int randNum) { return randNum <= 49 ? 1 : randNum <= 70 ? 2 : 0; }

int nudgedEarlyAddOn(int addOn, int shownLevel) {
    // Away from a level ending in 0 or 5 (or 1 or 6): those look like the
    // battery's own coarse steps.
    const int remainder = (addOn + shownLevel) % 5;
    if (remainder == 0) return addOn - 1;
    if (remainder == 1) return addOn - 2;
    return addOn;
}

float transformSizeForLevel(int level) {
    // The filler covers the empty part of the battery: the fuller, the smaller.
    struct Step {
        int from;
        float scale;
    };
    static constexpr Step kSteps[] = {{100, 0.001f}, {95, 0.04f}, {90, 0.08f}, {85, 0.13f}, {80, 0.2f},
                                      {75, 0.26f},   {70, 0.3f},  {65, 0.36f}, {60, 0.4f},  {55, 0.45f},
                                      {50, 0.51f},   {45, 0.58f}, {40, 0.65f}, {35, 0.7f},  {30, 0.75f},
                                      {25, 0.8f},    {20, 0.85f}, {15, 0.9f},  {10, 0.95f}};
    for (const Step& step : kSteps)
        if (level >= step.from) return step.scale;
    return 1.0f;
}

// ============================================================================
// [SECTION] Battery notifications
// ============================================================================

void ZelvoraProViewController::batteryStateDidChange() {
    // Every reading counts for the history and the alarm at a chosen level,
    // whatever screen is up; an unplug (not the initial report) ends a
    // stretch of charging worth keeping.
    addHistorySample();
    if (deviceStateHasBeenCheckedOnce && !isPluggedIn(services.device.batteryState())) flushHistorySamples();
    checkChargeLevelAlarm();
    if (!deviceStateHasBeenCheckedOnce && !pickingSkins) {
        // The first state notification is the initial report after
        // monitoring starts: nothing changed, so a charge position resumed
        // at launch keeps its seconds.
        deviceStateHasBeenCheckedOnce = true;
        return;
    }
    secondsInThisOnePercentCharging = 0;  // the current percent starts again
    if (pickingSkins) {
        // Handled when the theme screen closes, so that a charge begun
        // while the user picks a skin is still tracked.
        batteryStateChangeHeld = true;
        return;
    }
    // Until the view is built there is no screen to switch: its building
    // ends in a refresh that reads the battery as it is then.
    if (!isViewLoaded()) return;
    consoleLog("batteryStateDidChange->TRUE");
    services.ui.modals.dismiss(false);
    if (isPluggedIn(services.device.batteryState())) {
        secondsRemaining = getRemainingChargeSecondsPreToppingCharge();
        initChargeCycle();
        navButtonPushed(5, 0);
    }
    loadScreen();
    saveDefaults();  // a plug-in or an unplug: the charge's progress is made durable
}

void ZelvoraProViewController::handleHeldBatteryChanges() {
    const bool state = batteryStateChangeHeld, level = batteryLevelChangeHeld;
    batteryStateChangeHeld = batteryLevelChangeHeld = false;
    if (state)
        batteryStateDidChange();  // which ends in a refresh
    else if (level)
        batteryLevelDidChange();
}

void ZelvoraProViewController::batteryLevelDidChange() {
    // Each reading of a charge is kept; unplugged, the tick's samples suffice.
    if (isPluggedIn(services.device.batteryState())) addHistorySample();
    checkChargeLevelAlarm();
    if (!isViewLoaded()) return;
    if (pickingSkins) {
        batteryLevelChangeHeld = true;  // handled when the theme screen closes
        return;
    }
    // A level change leaves an open picker or composer alone: here the level
    // moves in 1 % steps every few minutes, under the user's hands.
    const double now = services.loop.clock().wallSeconds();
    // A recorded cycle (progress time 0) is not brought back to life.
    if (startedFullChargeCycle && fullChargeCycleProgressUnixTime != 0) {
        fullChargeCycleProgressUnixTime = now;
        defaults.setInteger(int64_t(fullChargeCycleProgressUnixTime), key::fullChargeCycleProgressUnixTime);
        saveChargeProgress();
    }
    if (deviceIsCharging) {
        secondsInThisOnePercentCharging = 0;
        batteryLevel = platformWholePercent();
        // Only the rapid charge counts down to 100 %: a wobble from 100 to 99
        // during the topping charge keeps its 180 s countdown.
        if (batteryLevel < 100 && chargingStageCompleted == 0)
            secondsRemaining = getRemainingChargeSecondsPreToppingCharge();
        loadScreen();
        return;
    }
    if (secondsSinceAppLaunch > 59) {
        loadScreen();
        return;
    }
    // The charge page without a tracked charge follows the level (full, or not).
    showChargePageCaption();
    // Within the first minute: a nudged estimate on top of the level shown,
    // remembered like the one of the refresh.
    if (unpluggedEstimateHolds(now, lastTimeAppOpenedWhileNotChargingUnixTime,
                               lastTimeAppOpenedWhileNotChargingBatteryLevel_2, platformLevel())) {
        setBatteryPercentageNotCharging(lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_2);
        return;
    }
    const int addOn = nudgedEarlyAddOn(services.random.next32() % 50 <= 24 ? 3 : 4, batteryLevel);
    nonChargingBatteryLevelEstimateAddOn = addOn;
    setBatteryPercentageNotCharging(batteryLevel + addOn);
    lastTimeAppOpenedWhileNotChargingBatteryLevel_2 = platformWholePercent();
    lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_2 = batteryLevel + addOn;
    defaults.setInteger(lastTimeAppOpenedWhileNotChargingBatteryLevel_2,
                        key::lastTimeAppOpenedWhileNotChargingBatteryLevel2);
    defaults.setInteger(lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_2,
                        key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted2);
    saveDefaults();
}

void ZelvoraProViewController::batteryMeasurementDidChange() {
    const Device& device = services.device;
    if (thisComputerProfileApplies(device.batteryMeter().latest(), device.isModelChosen()) != isThisComputer) {
        // A battery that starts or stops reporting its capacity (a pack
        // swapped, a driver come or gone): the other profile from this
        // reading on, with its rows, and a stored row past them brought into range.
        buildDeviceProfile();
        activitiesRowLast = int(usableNumber(key::activitiesRowLast, activitiesRowLast, activityRowCount() - 1));
        if (deviceIsCharging && chargingStageCompleted == 0)
            secondsRemaining = getRemainingChargeSecondsPreToppingCharge();
        if (!isViewLoaded()) return;
        if (pickingSkins) {
            batteryLevelChangeHeld = true;  // refreshed when the theme screen closes
            return;
        }
        loadScreen();
        return;
    }
    if (chargeLimit() != chargeLimitSeen) {
        // A charge limit turned on or off: what the dashboard says, the
        // level shown and where the charge ends change with it.
        chargeLimitSeen = chargeLimit();
        showChargeLimitTexts();
        if (isViewLoaded() && !pickingSkins) loadScreen();  // which takes the limit in
    }
    if (!isThisComputer) return;
    takeMeasuredChargingPace();
    if (!isViewLoaded()) return;
    if (deviceIsCharging && chargingStageCompleted == 0) followMeasuredCharge();
    reloadActivityRows();
}

// ============================================================================
// [SECTION] Unplugged estimate
// ============================================================================

void ZelvoraProViewController::calculateOrGetBatteryLevelInit() {
    const double now = services.loop.clock().wallSeconds();
    const float level = platformLevel();
    if (unpluggedEstimateHolds(now, lastTimeAppOpenedWhileNotChargingUnixTime,
                               lastTimeAppOpenedWhileNotChargingBatteryLevel_1, level)) {
        batteryLevel = lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_1;
        return;
    }
    myRandNum = int(services.random.next32() % 100);
    nonChargingBatteryLevelEstimateAddOn = unpluggedEstimateAddOn(myRandNum);
    batteryLevel = int(std::trunc(level + float(nonChargingBatteryLevelEstimateAddOn)));
    lastTimeAppOpenedWhileNotChargingUnixTime = now;
    lastTimeAppOpenedWhileNotChargingBatteryLevel_1 = platformWholePercent();
    lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_1 = batteryLevel;
    defaults.setInteger(lastTimeAppOpenedWhileNotChargingBatteryLevel_1,
                        key::lastTimeAppOpenedWhileNotChargingBatteryLevel1);
    defaults.setInteger(lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_1,
                        key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted1);
    defaults.setInteger(int64_t(lastTimeAppOpenedWhileNotChargingUnixTime),
                        key::lastTimeAppOpenedWhileNotChargingUnixTime);
    saveDefaults();
}

// ============================================================================
// [SECTION] Screen refresh
// ============================================================================

void ZelvoraProViewController::settleBatteryLevel() {
    const double now = services.loop.clock().wallSeconds();
    const float level = platformLevel();
    const bool resumes = chargingResumeApplies(now, lastTimeAppOpenedWhileChargingUnixTime,
                                               lastTimeAppOpenedWhileChargingBatteryLevel5Percent, level);
    const ShownLevelRule rule = shownLevelRule({.platformLevel = level,
                                                .chargeTracked = deviceIsCharging,
                                                .resumeApplies = resumes,
                                                .pastFirstMinute = secondsSinceAppLaunch > 59,
                                                .heldAtChargeLimit = heldAtChargeLimit()});
    // A tracked charge goes on in the percent it was saved in, or starts the percent again.
    if (deviceIsCharging)
        secondsInThisOnePercentCharging =
            rule == ShownLevelRule::ResumedCharge ? secondsInThisOnePercentChargingSaved : 0;
    switch (rule) {
    case ShownLevelRule::ResumedCharge:
        batteryLevel = platformWholePercent() + lastTimeAppOpenedWhileChargingBatteryLevel1Percents;
        break;
    case ShownLevelRule::PlatformPercent: batteryLevel = platformWholePercent(); break;
    case ShownLevelRule::Full: batteryLevel = 100; break;
    case ShownLevelRule::Estimate: calculateOrGetBatteryLevelInit(); break;
    }
}

void ZelvoraProViewController::loadScreen() {
    // Resets. While the theme screen is up its wheel stays the skin
    // wheel: a refresh there (the topping charge ending on a tick) must not
    // turn it into the activity wheel under the user's finger.
    if (!themeScreenActive()) pickingSkins = false;
    batteryLevel = 0;
    hoursAvail = 0;
    minutesAvail = 0;

    const BatteryState state = services.device.batteryState();
    const bool pluggedIn = isPluggedIn(state);
    const double now = services.loop.clock().wallSeconds();

    // The first screen, and the level
    if (pluggedIn) {
        if (buttonPushedWas == 0) {
            initChargeCycle();
            navButtonPushed(5, 0);
        }
    } else {
        deviceIsCharging = false;
        if (buttonPushedWas == 0) navButtonPushed(1, 0);
    }
    settleBatteryLevel();

    // The stages of a tracked charge
    const std::optional<int> limit = chargeLimit();
    chargeLimitSeen = limit;
    if (deviceIsCharging) {
        // Start or continue a full cycle: from a low level, or within three
        // days of the last sign of one (an unknown level starts none). A
        // charge limit keeps the charge from ever reaching 100 %: no full
        // cycle can complete, so none starts (the dashboard says why).
        if (!limit && ((batteryLevel >= 0 && batteryLevel <= 35) ||
                       isWithinSecondsBefore(now, fullChargeCycleProgressUnixTime, kFullCycleWindowSeconds))) {
            startedFullChargeCycle = true;
            fullChargeCycleProgressUnixTime = now;
            defaults.setInteger(int64_t(fullChargeCycleProgressUnixTime), key::fullChargeCycleProgressUnixTime);
            saveChargeProgress();
        }
        if (limit) startedFullChargeCycle = false;  // a limit turned on during a full cycle ends it
        services.idleTimer.setIdleTimerDisabled(true);
        // The "Recharge Time" row of the activity list: 7 on a phone, 5 on a
        // first-generation one, 4 on the other classes.
        pickerSelectRow = rechargeTimeRow();
        // The rapid charge ends at 100 %, or where a charge limit holds the charge.
        const bool rapidChargeEnds =
            limit ? heldAtChargeLimit() : state != BatteryState::Full && batteryLevel > 99;
        if (rapidChargeEnds && chargingStageCompleted < 1) {
            chargingStageCompleted = 1;
            stageOneChargeDoneBeep = true;
            if (limit) {
                // No topping charge follows: the limit holds the charge at the
                // battery's level, and the tracked charge is over.
                chargingStageCompleted = 2;
                deviceIsCharging = false;
                services.idleTimer.setIdleTimerDisabled(false);
            } else {
                batteryLevel = 100;
                secondsRemaining = secondsInToppingCharge;
            }
            if (bulletLargeStage1) setStageBulletLarge(1, false);
        }
        if ((state == BatteryState::Full || toppingChargeTimerDone) && chargingStageCompleted < 2)
            toppingChargeCompleted();
    } else {
        // No tracked charge
        startedFullChargeCycle = false;
        services.idleTimer.setIdleTimerDisabled(false);
        pickerSelectRow = activitiesRowLast;
        // A cycle that reached full while the program was closed, or was
        // unplugged at 100 % before the stage check saw it.
        if (platformLevel() >= 100.0f &&
            isWithinSecondsBefore(now, fullChargeCycleProgressUnixTime, kFullCycleWindowSeconds))
            recordFullCycleCharge();
    }

    // The battery picture and the wheel
    secondsToChargeForMovie = 0;
    transformSize = transformSizeForLevel(batteryLevel);
    if (themeScreenActive() || chargeScreenActive()) transformSize = 0.001f;
    growBattery(transformSize);
    rebuildActivityList();
    if (!pickingSkins) {
        pickerView->reloadAllComponents();
        pickerView->selectRow(pickerSelectRow, 0, true);
    }

    // The start-up sound, on the first refresh only
    if (beepOnLoad) {
        // Opening the sound device takes a while: the screen comes first.
        if (soundFxOn == 1) {
            std::weak_ptr<int> alive = lifetime_;
            services.ui.runAfterFirstFrame([this, alive] {
                if (alive.lock()) services.systemSounds.play(batteryAlert);
            });
        }
        beepOnLoad = false;
    }

    // The rapid charge completed
    if (stageOneChargeDoneBeep) {
        stageOneChargeDoneBeep = false;
        commitWhatWaits();  // a stage end
        setStepLineColours(Color::gray(), Color::black());
        showRapidChargingDoneAlert();
        if (rapidChargeAlertOffOnRepeat > 0) startChargeAlarm(rapidChargeAlertOffOnRepeat);
        if (startedFullChargeCycle) recordFullCycleCharge();
    }

    // The dashboard page that fits
    if (chargeScreenActive()) showRechargeDash();

    // The charge type; the topping charge completed
    std::string chargeType = "NA";
    if (deviceIsCharging) {
        chargeType = startedFullChargeCycle ? "Full Cycle" : "Normal";
        if (stageTwoChargeDoneBeep) {
            showRechargeDash();
            stageTwoChargeDoneBeep = false;
            commitWhatWaits();  // a stage end
            setStepLineColours(Color::black(), Color::black());
            showToppingChargeDoneAlert();
            if (fullChargeAlertOffOnRepeat > 0) startChargeAlarm(fullChargeAlertOffOnRepeat);
            deviceIsCharging = false;
            // The tracked charge ends here: a machine left plugged in and
            // full may sleep again.
            services.idleTimer.setIdleTimerDisabled(false);
        }
    }
    if (chargeTypeStatusTextView) chargeTypeStatusTextView->setText(chargeType);

    // The level, on the main screen and in the night view
    setBatteryPercentageNotCharging(batteryLevel);
    batteryPercentageNightViewTextStr =
        batteryLevel < 0 ? "--%" : std::to_string(std::min(batteryLevel, 100)) + "%";  // unknown: no number
    batteryPercentageNightViewText->setText(batteryPercentageNightViewTextStr);
    showSimulatedBatteryCaption();
}

}  // namespace zvp
