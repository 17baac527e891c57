// Controller battery engine: tracked charges and full-cycle charges. A charge
// plugged in at 95 % or less is tracked through its two stages; one seen at
// 35 % or less becomes a full cycle, kept alive across short interruptions
// and recorded when the rapid charge completes. The next is due 30 days on.
//
// Index of this file
//   [SECTION] Tracked charge    initChargeCycle
//   [SECTION] Full cycles       recordFullCycleCharge, isFullChargeDue
#include "app/ZelvoraProViewController.h"

#include "app/SettingsKeys.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UiContext.h"

namespace zvp {

// ============================================================================
// [SECTION] Tracked charge
// ============================================================================

void ZelvoraProViewController::initChargeCycle() {
    const float level = platformLevel();
    // An unknown (negative) level says nothing about the charge: not tracked.
    if (deviceIsCharging || !isTrackedChargeLevel(level)) return;
    deviceIsCharging = true;
    // A new charge goes through both stages again, its notices and alarms
    // included, however many charges this run has seen.
    chargingStageCompleted = 0;
    toppingChargeTimerDone = false;
    stageOneChargeDoneBeep = false;
    stageTwoChargeDoneBeep = false;
    setStageBulletLarge(1, false);
    setStageBulletLarge(2, false);
    setStepLineColours(Color::black(), Color::gray());
}

// ============================================================================
// [SECTION] Full cycles
// ============================================================================

void ZelvoraProViewController::recordFullCycleCharge() {
    customizeBadgeExclamationView->setHidden(true);
    const double now = services.loop.clock().wallSeconds();
    const DateFormatter formatter("MM/dd/yy");
    const std::string completed = formatter.stringFromDate(now);
    const std::string due = formatter.stringFromDate(now + kFullCycleIntervalSeconds);

    fullCycleCompletedAlert = std::make_shared<AlertView>(
        services.ui, "Full Cycle Charge Completed\nNext Full Cycle Due On", due, this, std::vector<std::string>{"OK"});
    fullCycleCompletedAlert->show();

    fullChargeLastCompletedUnixTime = now;
    defaults.setObject(completed, key::fullChargeLastCompletedString);
    defaults.setInteger(int64_t(now), key::fullChargeLastCompletedUnix);
    defaults.setObject(due, key::fullChargeNextDueString);
    // Recorded: no cycle is in progress any more, so none is recorded twice.
    fullChargeCycleProgressUnixTime = 0;
    defaults.setInteger(0, key::fullChargeCycleProgressUnixTime);
    saveDefaults();

    // Both dashboard pages show the dates as stored.
    const std::string lastText = defaults.stringForKey(key::fullChargeLastCompletedString).value_or("");
    const std::string nextText = defaults.stringForKey(key::fullChargeNextDueString).value_or("");
    for (const auto& field : {lastChargeFullCycleStatusTextView, lastChargeFullCycleStatusTextViewNotPluggedIn})
        if (field) field->setText(lastText);
    for (const auto& field : {nextChargeFullCycleStatusTextView, nextChargeFullCycleStatusTextViewNotPluggedIn})
        if (field) field->setText(nextText);
    tellBackground();
}

void ZelvoraProViewController::isFullChargeDue() {
    const bool due = isFullCycleDue(services.loop.clock().wallSeconds(), fullChargeLastCompletedUnixTime);
    customizeBadgeExclamationView->setHidden(!due);
    tellBackground();
}

}  // namespace zvp
