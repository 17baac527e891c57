// Controller periodic tasks: everything that runs by the clock runs in the
// one-second tick, started by the late loading and never stopped.
//
// Index of this file
//   [SECTION] The tick   oneSecondTimerTasks
#include "app/ZelvoraProViewController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/SystemSounds.h"

namespace zvp {

// ============================================================================
// [SECTION] The tick
// ============================================================================

void ZelvoraProViewController::oneSecondTimerTasks() {
    // Full-cycle due check, every 61st tick
    isFullChargeDueticks += 1;
    if (isFullChargeDueticks > 60) {
        isFullChargeDue();
        isFullChargeDueticks = 0;
    }

    // The program's age, which ends the first minute's level estimates.
    secondsSinceAppLaunch += 1;

    // The charging estimate of one second
    if (deviceIsCharging) chargingUpdateOfOneSecond();

    // A sample of the level for the history, every two minutes
    if (services.loop.clock().monotonicSeconds() >= nextHistorySampleDue()) takeHistorySample();

    // Vibration alarm: one buzz a second
    if (vibrateAlarmOn) {
        if (deviceIsiPod1stGen)
            services.systemSounds.playAlert(kSystemSoundVibrate);
        else
            services.systemSounds.play(kSystemSoundVibrate);
    }

    // A song sample lasts nine ticks
    if (playSongSampleNow) {
        playSongSampleSecondsPlayed += 1;
        if (playSongSampleSecondsPlayed > 8) {
            playSongSampleSecondsPlayed = 0;
            playSongSampleNow = false;
            if (musicPlayer) musicPlayer->stop();
            playingShortSongSampleView->setHidden(true);
        }
    }

    // Alarm lifetime: "on" stops on its 21st tick, "repeat" when a notice
    // is dismissed.
    if (chargedUpAlarmPlaying) {
        if (currentAlarmAlertOffOnRepeat == 1) chargedUpAlarmPlayingTicks += 1;
        if (chargedUpAlertDismissed || chargedUpAlarmPlayingTicks > 20) {
            chargedUpAlertDismissed = false;
            chargedUpAlarmPlayingTicks = 0;
            chargedUpAlarmPlaying = false;
            stopAlarmChargeDoneNoise();
        }
    }

    // Tips slide show: an untouched slide stays 7 ticks
    if (!touchedSlideShowScreen && showingTipsSlideShow) {
        secondsThatSlideHasShown += 1;
        if (secondsThatSlideHasShown > 6) {
            slideForwardOneTipFrame();
            secondsThatSlideHasShown = 0;
        }
    }
}

}  // namespace zvp
