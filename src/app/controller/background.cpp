// Controller and the program in the background: what the tray icon shows of
// the battery, what the program needs while its window is closed, and the
// settings of running in the background. The window being shown or not
// changes nothing here: the views exist either way, and every field is the
// same as with the window open.
//
// Index of this file
//   [SECTION] The tray's battery    trayBattery, tellBackground
//   [SECTION] While hidden          needsTickWhileHidden, windowShownChanged, chargeNeedsWatching,
//                                   stopSoundingAlarm
//   [SECTION] Settings              runInBackgroundToggle, rememberRunInBackgroundTold
#include "app/ZelvoraProViewController.h"

#include "app/BatteryRules.h"
#include "app/SettingsKeys.h"

#include "platform/device/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace zvp {

// ============================================================================
// [SECTION] The tray's battery
// ============================================================================

TrayBattery ZelvoraProViewController::trayBattery() const {
    TrayBattery battery;
    const BatteryState state = services.device.batteryState();
    if (state == BatteryState::Full)
        battery.charge = TrayIconLook::Charge::Full;
    else if (isPluggedIn(state))
        battery.charge = TrayIconLook::Charge::Charging;
    // The level the window shows: the charging dashboard's while a charge is
    // tracked, the main screen's digits otherwise.
    if (services.device.batteryLevel() >= 0)
        battery.percent = std::clamp(deviceIsCharging ? batteryLevel : percentageShown, 0, 100);
    // The badge the window shows, checked now rather than on the tick's
    // minute, so that a due cycle shows in the tray without the tick.
    battery.fullCycleDue = isFullCycleDue(services.loop.clock().wallSeconds(), fullChargeLastCompletedUnixTime);
    if (deviceIsCharging && chargingStageCompleted < 2)
        battery.secondsToFull = std::max(secondsRemaining, 0);
    if (battery.charge == TrayIconLook::Charge::Unplugged && battery.percent >= 0 && wifiMultiplier > 0)
        battery.secondsToEmpty = int(std::trunc(float(battery.percent) * wifiMultiplier)) * 60;
    return battery;
}

void ZelvoraProViewController::tellBackground() {
    if (backgroundStateChanged) backgroundStateChanged();
}

// ============================================================================
// [SECTION] While hidden
// ============================================================================

bool ZelvoraProViewController::needsTickWhileHidden() const {
    return deviceIsCharging || chargedUpAlarmPlaying || vibrateAlarmOn;
}

void ZelvoraProViewController::windowShownChanged(bool shown) {
    if (shown == windowOnScreen) return;
    windowOnScreen = shown;
    if (!isViewLoaded()) return;
    if (!shown) {
        // The glow has nobody to show to: its fades stop (the skin shown
        // whole ends them) and it starts again with the window.
        imageViewSkin->setAlpha(1.0f);
        reflectionView->setAlpha(1.0f);
    } else if (deviceIsCharging && !batteryGlowing) {
        batteryFadeIn();
    }
}

bool ZelvoraProViewController::chargeNeedsWatching() const {
    return deviceIsCharging || chargedUpAlarmPlaying || desktopNoticeId != 0;
}

void ZelvoraProViewController::stopSoundingAlarm() {
    if (!chargedUpAlarmPlaying) return;
    chargedUpAlertDismissed = false;
    chargedUpAlarmPlayingTicks = 0;
    chargedUpAlarmPlaying = false;
    stopAlarmChargeDoneNoise();
}

// ============================================================================
// [SECTION] Settings
// ============================================================================

void ZelvoraProViewController::runInBackgroundToggle() {
    runInBackground = runInBackground == 1 ? 0 : 1;
    defaults.setInteger(runInBackground, key::runInBackground);
    saveDefaults();
}

void ZelvoraProViewController::rememberRunInBackgroundTold() {
    runInBackgroundTold = 1;
    defaults.setInteger(runInBackgroundTold, key::runInBackgroundTold);
    saveDefaults();
}

}  // namespace zvp
