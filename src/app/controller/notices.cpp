// Controller information alerts and their answers, and the button click.
// Every alert whose delegate is the controller reports its button here, and
// is answered by which alert it is: alerts stack, so a flag saying which one
// was shown last would answer the wrong one.
//
// Index of this file
//   [SECTION] Alert answers         alertViewClickedButtonAtIndex
//   [SECTION] Information alerts    showFasterLoadingMessage, showIconsOnAlert, showIconsOffAlert,
//                                   showFullChargeExplainationMessage
//   [SECTION] Click                 playButtonPushSound
#include "app/ZelvoraProViewController.h"

#include "app/SettingsKeys.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/media/SoundPlayer.h"
#include "platform/media/SystemSounds.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/ui/UiContext.h"

namespace zvp {

// ============================================================================
// [SECTION] Alert answers
// ============================================================================

void ZelvoraProViewController::alertViewClickedButtonAtIndex(AlertView& answered, int buttonIndex) {
    if (&answered == mailSavedAlert.get()) {
        mailSavedAlert.reset();
        if (buttonIndex == 1) openMailSavedFolder();  // "Open Folder"
        return;
    }
    if (&answered == fullChargeExplainationAlert.get()) {
        fullChargeExplainationAlert.reset();
        weAreShowingFullChargeExplainationMessage = false;
        // "OK" and "Remind Me Later" keep the tip for the next visit.
        if (buttonIndex == 0 || buttonIndex == 1) showHowToStartFullCycle = 1;
        else if (buttonIndex == 2) showHowToStartFullCycle = 0;
        defaults.setInteger(showHowToStartFullCycle, key::showHowToStartFullCycle);
        saveDefaults();
        return;
    }
    // Any other alert: a notice was dismissed, which stops an alarm on repeat.
    chargedUpAlertDismissed = true;
    const bool stageDone = &answered == rapidChargingDoneAlert.get() || &answered == toppingChargeDoneAlert.get();
    if (stageDone && desktopNoticeId != 0) {
        // Answered here: the same notice leaves the desktop.
        services.notifications.close();
        desktopNoticeId = 0;
    }
    if (&answered == rapidChargingDoneAlert.get()) rapidChargingDoneAlert.reset();
    else if (&answered == toppingChargeDoneAlert.get()) toppingChargeDoneAlert.reset();
    else if (&answered == fullCycleCompletedAlert.get()) fullCycleCompletedAlert.reset();
    else if (&answered == alert.get()) alert.reset();
}

// ============================================================================
// [SECTION] Information alerts
// ============================================================================

void ZelvoraProViewController::showFasterLoadingMessage() {
    if (showFasterLoadingHowTo != 1) return;
    if (showIcons != 0)
        showIconsOnAlert();
    else
        showIconsOffAlert();
    showFasterLoadingHowTo = 0;
    defaults.setInteger(showFasterLoadingHowTo, key::showHowToFasterLoading);
    saveDefaults();
}

void ZelvoraProViewController::showIconsOnAlert() {
    alert = std::make_shared<AlertView>(
        services.ui, "Faster Loading Available",
        "You can turn off the scroll wheel icons in settings for faster loading at anytime", this,
        std::vector<std::string>{"OK"});
    alert->show();
}

void ZelvoraProViewController::showIconsOffAlert() {
    alert = std::make_shared<AlertView>(services.ui, "Faster Loading Enabled",
                                        "The scroll wheel icons have been turned off for faster loading, you can "
                                        "turn them back on in settings at anytime",
                                        this, std::vector<std::string>{"OK"});
    alert->show();
}

void ZelvoraProViewController::showFullChargeExplainationMessage() {
    if (showHowToStartFullCycle != 1) return;
    // One tip at a time: a second visit while it is still up adds no copy.
    if (fullChargeExplainationAlert && fullChargeExplainationAlert->isVisible()) return;
    weAreShowingFullChargeExplainationMessage = true;
    fullChargeExplainationAlert = std::make_shared<AlertView>(
        services.ui, "Quick Tip - How to Start a Full Cycle Charge",
        "Your battery must be below 25% before you plug it in, to start a Full Cycle Charge.", this,
        std::vector<std::string>{"OK", "Remind Me Later", "Don't Show Again"});
    fullChargeExplainationAlert->show();
}

// ============================================================================
// [SECTION] Click
// ============================================================================

void ZelvoraProViewController::playButtonPushSound() {
    if (soundFxOn != 1) return;
    if (deviceIsiPod1stGen) {
        services.systemSounds.play(kSystemSoundClick);
        return;
    }
    // Five players take turns, so that quick clicks overlap.
    buttonPushSoundIdx += 1;
    if (buttonPushSoundIdx > 4 || buttonPushSoundIdx < 0) buttonPushSoundIdx = 0;
    // Before the late loading made them there is no player to click with.
    if (auto& player = audioPlayerPushButtonSound[size_t(buttonPushSoundIdx)]) player->play();
}

}  // namespace zvp
