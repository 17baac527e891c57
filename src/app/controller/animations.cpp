// Controller animation sequencing. Every named animation reports its end to
// one dispatcher, which chains them: the glow of the skin while charging,
// the pulse of the song-sample badge, the colour of the nav highlight after
// a move, and, after the opening battery animation, the late loading that
// starts the one-second tick.
//
// Index of this file
//   [SECTION] Dispatcher      animationHasFinished, sendCompletionToDispatcher
//   [SECTION] Battery         growBattery, batteryFadeIn, batteryFadeOut, fadeBattery
//   [SECTION] Badge pulse     playingShortSongSampleBadgeFadeIn, playingShortSongSampleBadgeFadeOut,
//                             pulseSongSampleBadge
//   [SECTION] Late loading    batteryGrowEnded, startLateLoadingDeadline, lateLoading
#include "app/ZelvoraProViewController.h"

#include "platform/foundation/FreeMemory.h"
#include "platform/foundation/Timer.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/SoundPlayer.h"
#include "platform/ui/UiContext.h"

namespace zvp {

namespace {

// The opening battery animation lasts 2 s and the late loading follows it.
// A battery that changes faster than that (a charger that flaps, a fast
// simulator) restarts the animation before it ends, so the late loading
// also comes at this time after the view is built, however often it was
// cut off: a tick, a nav strip and alarms that wait for a battery to keep
// still would never come.
constexpr double kLateLoadingDeadlineSeconds = 3.0;

// The built-in alarm sounds: display name and resource base name. The last
// names no file: it means vibration.
constexpr const char* kAlarmSounds[ZelvoraProViewController::kAlarmSoundCount][2] = {
    {"Cool Saxophone", "saxophone_cool_riff_1"},
    {"Morning On The Farm", "farm_birds_loon_sheep"},
    {"Thunder Clouds", "loud_thunder_close_thunder_crack"},
    {"Ocean Surf", "whales_surf"},
    {"Piano Playing", "piano_loop_110_bpm_1"},
    {"Cable Car", "san_franciso_cable_car_bell"},
    {"Classic Motorcycle", "motorcycle_harley_davidson_drive_by_center_03"},
    {"Barking Hound Dog", "hound_dog_barking"},
    {"Large Church Bell", "church_bell_1"},
    {"Old Telephone Ringer", "old_telephone_ringing_bell_type"},
    {"Cell Phone Ringing", "cell_phone_4_ring_6"},
    {"Digital Whirly Bird", "digital_alarm"},
    {"Classic Digital", "alarm_clock_electric_2"},
    {"Sharp Digital", "alarm_clock_electric_1"},
    {"Slow Digital", "digital_alarm_clock_alarm_tone"},
    {"Vibrate Only", "vibrate_only"},
};

}  // namespace

// ============================================================================
// [SECTION] Dispatcher
// ============================================================================

void ZelvoraProViewController::sendCompletionToDispatcher() {
    std::weak_ptr<int> alive = lifetime_;
    services.ui.animator.setCompletion([this, alive](const std::string& name, bool finished) {
        if (alive.lock()) animationHasFinished(name, finished);
    });
}

void ZelvoraProViewController::animationHasFinished(const std::string& animationID, bool finished) {
    if (!finished) {
        // A glow step cut short (a stage completing shrinks its bullet at
        // once) would leave the skin faded and the loop marked as running:
        // show the skin whole and let the next battery grow start it again.
        if (animationID == "BatteryFadeIn" || animationID == "BatteryFadeOut") {
            batteryGlowing = false;
            imageViewSkin->setAlpha(1.0f);
            reflectionView->setAlpha(1.0f);
        }
        return;
    }
    if (animationID == "MoveNavButton") {
        const char* image = appsScreenActive()       ? "nav_color_apps.png"
                            : mainScreenActive()     ? "nav_color_main.png"
                            : themeScreenActive()    ? "nav_color_theme.png"
                            : settingsScreenActive() ? "nav_color_settings.png"
                            : tipsScreenActive()     ? "nav_color_tips.png"
                            : chargeScreenActive()   ? "nav_color_charging.png"
                                                     : nullptr;
        if (image) navDashActiveButtonView->setImageNamed(image);
    } else if (animationID == "BatteryFadeOut") {
        batteryFadeIn();
    } else if (animationID == "BatteryFadeIn") {
        if (deviceIsCharging && windowOnScreen) {
            batteryGlowing = true;
            batteryFadeOut();
        } else {
            batteryGlowing = false;
        }
    } else if (animationID == "PlayingShortSongSampleBadgeFadeOut") {
        playingShortSongSampleBadgeFadeIn();
    } else if (animationID == "PlayingShortSongSampleBadgeFadeIn") {
        if (playSongSampleNow) playingShortSongSampleBadgeFadeOut();
    } else if (animationID == "ShowDimScreen") {
        pickerView->setHidden(true);
    } else if (animationID == "ShowBatteryGrow") {
        batteryGrowEnded();
    }
}

// ============================================================================
// [SECTION] Battery
// ============================================================================

void ZelvoraProViewController::growBattery(float scale) {
    // Low battery shows the red skin, except while the user picks a skin;
    // during a theme visit the battery keeps showing the preview.
    const float level = platformLevel();
    if (level >= 0 && level <= 20.0f && !themeScreenActive())
        imageViewSkin->setImageNamed("red_skin.png");
    else
        showSkin(customizingSkins ? skinFileToShow : skinFileInUse);
    updateReflection();
    // The filler jumps back to full width, then shrinks to the level.
    imageSliceView->setTransform(AffineTransform::identity());
    services.ui.animator.beginAnimations("ShowBatteryGrow", 2.0);
    sendCompletionToDispatcher();
    imageSliceView->setTransform(AffineTransform::scale(scale, 1.0f));
    services.ui.animator.commitAnimations();
}

void ZelvoraProViewController::batteryFadeOut() { fadeBattery("BatteryFadeOut", 0.0f, false); }

void ZelvoraProViewController::batteryFadeIn() { fadeBattery("BatteryFadeIn", 1.0f, true); }

void ZelvoraProViewController::fadeBattery(const char* name, float alpha, bool bulletLarge) {
    services.ui.animator.beginAnimations(name, 0.8);
    sendCompletionToDispatcher();
    imageViewSkin->setAlpha(alpha);
    reflectionView->setAlpha(alpha);
    setStageBulletLarge(chargingStageCompleted < 1 ? 1 : 2, bulletLarge);
    services.ui.animator.commitAnimations();
}

// ============================================================================
// [SECTION] Badge pulse
// ============================================================================

// Only the size changes, whatever the names say.
void ZelvoraProViewController::playingShortSongSampleBadgeFadeOut() {
    pulseSongSampleBadge("PlayingShortSongSampleBadgeFadeOut", 0.5, 0.9090909f);  // the float nearest 1 / 1.1
}

void ZelvoraProViewController::playingShortSongSampleBadgeFadeIn() {
    pulseSongSampleBadge("PlayingShortSongSampleBadgeFadeIn", 0.8, 1.1f);
}

void ZelvoraProViewController::pulseSongSampleBadge(const char* name, double duration, float factor) {
    services.ui.animator.beginAnimations(name, duration);
    sendCompletionToDispatcher();
    ca3DplayingShortSongSampleImageTrans = ca3DplayingShortSongSampleImageTrans.scaled(factor, factor, 1.0f);
    playingShortSongSampleView->setLayerTransform(ca3DplayingShortSongSampleImageTrans);
    services.ui.animator.commitAnimations();
}

// ============================================================================
// [SECTION] Late loading
// ============================================================================

void ZelvoraProViewController::batteryGrowEnded() {
    if (deviceIsCharging && !batteryGlowing && windowOnScreen) batteryFadeIn();  // the glow starts
    if (!lateLoadingDone) lateLoading();
}

void ZelvoraProViewController::startLateLoadingDeadline() {
    std::weak_ptr<int> alive = lifetime_;
    lateLoadingDeadlineTimer =
        Timer::scheduled(services.loop, kLateLoadingDeadlineSeconds, TimerRepeat::Once, [this, alive](Timer&) {
            // Still not loaded: the opening animation never got to its end.
            if (alive.lock() && !lateLoadingDone) batteryGrowEnded();
        });
}

void ZelvoraProViewController::lateLoading() {
    if (lateLoadingDeadlineTimer) lateLoadingDeadlineTimer->invalidate();
    lateLoadingDeadlineTimer.reset();

    // Five click players, so that quick clicks overlap
    pushButtonSoundFile = (services.paths.resources / "button_push.mp3").string();
    for (buttonPushSoundIdx = 0; buttonPushSoundIdx <= 4; ++buttonPushSoundIdx) {
        auto player =
            std::make_unique<SoundPlayer>(services.audioOutput, services.paths.resources, "button_push.mp3");
        player->setVolume(0.5f);
        player->setNumberOfLoops(0);
        audioPlayerPushButtonSound[size_t(buttonPushSoundIdx)] = std::move(player);
    }
    buttonPushSoundIdx = -1;  // the first click plays slot 0

    // The built-in alarm sounds
    alarmSoundNames.clear();
    alarmSoundFiles.clear();
    for (int i = 0; i < kAlarmSoundCount; ++i) {
        alarmSoundNames.push_back(kAlarmSounds[i][0]);
        alarmSoundFiles.push_back(kAlarmSounds[i][1]);
        alarmSoundLoaded[size_t(i)] = 0;
    }

    // The night view's slide sound
    for (auto* player : {&audioPlayerDismissScreen, &audioPlayerShowScreen}) {
        *player = std::make_unique<SoundPlayer>(services.audioOutput, services.paths.resources, "screen_up_down.mp3");
        (*player)->setVolume(1.0f);
        (*player)->setNumberOfLoops(0);
    }

    // The settings overlays and the volume slider are built once, with
    // the settings screen on its first visit (loadSettingsDash).

    // The music player: no shuffle, the queue repeats
    musicPlayer = std::make_unique<MusicPlayer>(services.audioOutput);
    musicPlayer->setNumberOfLoops(-1);

    // The nav strip answers from now on; the tick starts.
    lateLoadingDone = true;
    isFullChargeDue();
    startOneSecondTimer();
    // The start is over: what it freed (decoding the sounds, building the
    // screen) goes back rather than staying resident between what it kept.
    returnFreeMemory();
}

}  // namespace zvp
