// Controller periodic tasks: everything that runs by the clock runs in the
// one-second tick, started by the late loading and never stopped. Most ticks
// only count (the due check's ticks and the program's age): the loop sleeps
// through those, and the next tick that runs counts them.
//
// Index of this file
//   [SECTION] The timer  startOneSecondTimer, nextTickWithWork
//   [SECTION] The tick   oneSecondTimerTasks
#include "app/ZelvoraProViewController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/SystemSounds.h"

#include <algorithm>

namespace zvp {

namespace {
// The due check runs on the tick that takes its count past this.
constexpr int kTicksBetweenDueChecks = 60;
// The first minute's level estimates end once the age passes this.
constexpr int kFirstMinuteTicks = 59;
}  // namespace

// ============================================================================
// [SECTION] The timer
// ============================================================================

void ZelvoraProViewController::startOneSecondTimer() {
    std::weak_ptr<int> alive = lifetime_;
    oneSecondTimer = Timer::scheduled(services.loop, 1.0, TimerRepeat::Repeating, [this, alive](Timer& timer) {
        if (!alive.lock()) return;
        // The ticks slept through only counted; this one is the timer's latest.
        const int slept = int(timer.firingCount()) - 1 - secondsSinceAppLaunch;
        if (slept > 0) {
            isFullChargeDueticks += slept;
            secondsSinceAppLaunch += slept;
        }
        oneSecondTimerTasks();
    });
    oneSecondTimer->setNextFiringWithWork([this, alive]() -> uint64_t {
        return alive.lock() ? nextTickWithWork() : 0;
    });
}

uint64_t ZelvoraProViewController::nextTickWithWork() const {
    // The last tick that ran; every count below is as it left them.
    const uint64_t last = uint64_t(std::max(secondsSinceAppLaunch, 0));
    // Something that acts on each tick, or may end on any: the next one.
    // With the window closed only the charge and the alarm count: the tips
    // and a song sample have nobody to show to.
    if (needsTickWhileHidden()) return last + 1;
    const bool slideShowRuns = showingTipsSlideShow && !touchedSlideShowScreen;
    if (windowOnScreen && (playSongSampleNow || slideShowRuns)) return last + 1;
    uint64_t next = last + uint64_t(std::max(kTicksBetweenDueChecks + 1 - isFullChargeDueticks, 1));
    if (secondsSinceAppLaunch <= kFirstMinuteTicks) next = std::min(next, uint64_t(kFirstMinuteTicks + 1));
    // The history's next sample falls due at a time, not at a count.
    if (oneSecondTimer) next = std::min(next, oneSecondTimer->firingAtOrAfter(nextHistorySampleDue()));
    return next;
}

// ============================================================================
// [SECTION] The tick
// ============================================================================

void ZelvoraProViewController::oneSecondTimerTasks() {
    // Full-cycle due check, every 61st tick
    isFullChargeDueticks += 1;
    if (isFullChargeDueticks > kTicksBetweenDueChecks) {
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
