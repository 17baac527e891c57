// Controller charge alarms: the two alarm modes and their status text, the
// stage-done notices (an alert box and a desktop notification each), the
// start of an alarm, and how an alarm sounds: a built-in sound looped, a
// song of the music library, or a buzz every second.
//
// Index of this file
//   [SECTION] Modes and status      rapidChargeAlertToggle, fullChargeAlertToggle, setChargeAlarmsStatusText
//   [SECTION] Stage-done notices    showRapidChargingDoneAlert, showToppingChargeDoneAlert,
//                                   showStageDoneNotice, notificationDismissedOnDesktop, desktopNoticeAnswered,
//                                   toppingChargeCompleted
//   [SECTION] Alarm sound           startChargeAlarm, loadSingleAlarmSound, playAlarmChargeDoneNoise,
//                                   stopAlarmChargeDoneNoise, playAlarmMusic, sliderVolValueChanged,
//                                   setAlarmSoundImage
#include "app/ZelvoraProViewController.h"

#include "app/SettingsKeys.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/media/MusicLibrary.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/SoundPlayer.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiContext.h"

#include <algorithm>
#include <cmath>

namespace zvp {

namespace {

const char* modeImage(int mode) {
    switch (mode) {
        case 0: return "btn_alarm_off.png";
        case 1: return "btn_alarm_on.png";
        case 2: return "btn_alarm_repeat.png";
        default: return nullptr;
    }
}

// Off, on, repeat, off; a mode outside them stays as it is.
void advanceMode(int& mode, ImageView* button) {
    if (mode < 0 || mode > 2) return;
    mode = (mode + 1) % 3;
    if (button) button->setImageNamed(modeImage(mode));
}

constexpr const char* kVibrateOnly = "vibrate_only";

}  // namespace

// ============================================================================
// [SECTION] Modes and status
// ============================================================================

void ZelvoraProViewController::rapidChargeAlertToggle() {
    advanceMode(rapidChargeAlertOffOnRepeat, settingsRapidAlertOffOnRepeat.get());
    defaults.setInteger(rapidChargeAlertOffOnRepeat, key::rapidChargeAlarmOffOnRepeat);
    saveDefaults();
    setChargeAlarmsStatusText();
    tellBackground();  // the tray menu names the mode
}

void ZelvoraProViewController::fullChargeAlertToggle() {
    advanceMode(fullChargeAlertOffOnRepeat, settingsFullAlertOffOnRepeat.get());
    defaults.setInteger(fullChargeAlertOffOnRepeat, key::fullChargeAlarmOffOnRepeat);
    saveDefaults();
    setChargeAlarmsStatusText();
    tellBackground();
}

void ZelvoraProViewController::setChargeAlarmsStatusText() {
    if (!chargeAlarmsStatusTextView) return;
    const int rapid = rapidChargeAlertOffOnRepeat, full = fullChargeAlertOffOnRepeat;
    if (rapid > 0 && full > 0) chargeAlarmsStatusTextView->setText("Both Enabled");
    else if (rapid > 0 && full == 0) chargeAlarmsStatusTextView->setText("Rapid Enabled");
    else if (rapid == 0 && full == 0) chargeAlarmsStatusTextView->setText("Both Disabled");
    else if (rapid == 0 && full > 0) chargeAlarmsStatusTextView->setText("Full Enabled");
}

// ============================================================================
// [SECTION] Stage-done notices
// ============================================================================

void ZelvoraProViewController::showRapidChargingDoneAlert() {
    rapidChargingDoneAlert = showStageDoneNotice("Rapid Charging to 100% Completed",
                                                 "Your device will now be Topping-Charged for Full Saturation");
}

void ZelvoraProViewController::showToppingChargeDoneAlert() {
    toppingChargeDoneAlert =
        showStageDoneNotice("Topping Charge Completed", "Your device has been Topping-Charged to Full Saturation");
}

std::shared_ptr<AlertView> ZelvoraProViewController::showStageDoneNotice(const std::string& title,
                                                                         const std::string& message) {
    // The notice of the stage before is out of date: it goes unanswered, as
    // its desktop notification is replaced below.
    for (auto* earlier : {&rapidChargingDoneAlert, &toppingChargeDoneAlert}) {
        if (*earlier) (*earlier)->dismiss();
        earlier->reset();
    }
    auto notice = std::make_shared<AlertView>(services.ui, title, message, this, std::vector<std::string>{"OK"});
    notice->show();
    // The same notice on the desktop, where the user may be working in
    // another window (or the program's is closed); it replaces the one
    // showing there. "Open" shows the window with the notice in it.
    desktopNoticeId = services.notifications.show(title, message, {"Dismiss", "Open"});
    return notice;
}

void ZelvoraProViewController::notificationDismissedOnDesktop(uint64_t noticeId) {
    // A notification replaced or answered in the window meanwhile belongs
    // to a notice that is gone.
    if (noticeId == 0 || noticeId != desktopNoticeId) return;
    desktopNoticeId = 0;
    // Dismissed on the desktop, answered in the window: the alert box goes
    // as if its "OK" were pressed, wherever it waits among the alerts, which
    // counts as dismissing the notice.
    for (const auto& notice : {toppingChargeDoneAlert, rapidChargingDoneAlert})
        if (notice && notice->isVisible()) {
            notice->pressButton(0);
            return;
        }
    chargedUpAlertDismissed = true;
}

void ZelvoraProViewController::desktopNoticeAnswered(uint64_t noticeId, const std::string& action) {
    if (noticeId == 0 || noticeId != desktopNoticeId) return;  // not the notice of a stage up now
    if (action == "Dismiss")
        notificationDismissedOnDesktop(noticeId);
    else
        desktopNoticeId = 0;  // opened: the alert in the window waits for its answer
}

void ZelvoraProViewController::toppingChargeCompleted() {
    chargingStageCompleted = 2;
    stageTwoChargeDoneBeep = true;
    if (bulletLargeStage2) setStageBulletLarge(2, false);
}

// ============================================================================
// [SECTION] Alarm sound
// ============================================================================

void ZelvoraProViewController::startChargeAlarm(int mode) {
    currentAlarmAlertOffOnRepeat = mode;
    chargedUpAlarmPlaying = true;
    chargedUpAlertDismissed = false;
    chargedUpAlarmPlayingTicks = 0;  // each alarm counts its own 21 ticks
    stopAlarmChargeDoneNoise();
    playAlarmChargeDoneNoise();
    tellBackground();
}

bool ZelvoraProViewController::alarmSoundIsVibration(int n) const {
    return deviceIsiPod1stGen || alarmSoundFiles[size_t(n)] == kVibrateOnly;
}

void ZelvoraProViewController::loadSingleAlarmSound(int n) {
    // The table exists from the late loading on; before it nothing sounds.
    if (n < 0 || n >= int(alarmSoundFiles.size())) return;
    if (alarmSoundFiles[size_t(n)] == kVibrateOnly || alarmSoundLoaded[size_t(n)] != 0) return;
    auto player = std::make_unique<SoundPlayer>(services.audioOutput, services.paths.resources,
                                                alarmSoundFiles[size_t(n)] + ".mp3");
    player->setVolume(float(alarmVol * 0.1));
    player->setNumberOfLoops(0);
    audioPlayerAlarmSound[size_t(n)] = std::move(player);
    alarmSoundLoaded[size_t(n)] = 1;
}

void ZelvoraProViewController::playAlarmChargeDoneNoise() {
    if (alarmUsesSound < 1 && musicPlayer && !services.musicLibrary.songsTitled(alarmSongTitle).empty()) {
        musicPlayer->setVolume(float(alarmVol * 0.1));
        playAlarmMusic();
        soundingAlarm = AlarmSound::Song;
        return;
    }
    // A built-in sound, also when the chosen song is no longer in the library.
    if (alarmSoundNum < 0 || alarmSoundNum >= int(alarmSoundFiles.size())) return;
    if (alarmSoundIsVibration(alarmSoundNum)) {
        vibrateAlarmOn = true;
        soundingAlarm = AlarmSound::Vibration;
        return;
    }
    loadSingleAlarmSound(alarmSoundNum);
    SoundPlayer& player = *audioPlayerAlarmSound[size_t(alarmSoundNum)];
    player.setNumberOfLoops(-1);
    player.setVolume(float(alarmVol * 0.1));
    player.play();
    soundingAlarm = AlarmSound::BuiltIn;
    soundingAlarmSoundNum = alarmSoundNum;
}

void ZelvoraProViewController::stopAlarmChargeDoneNoise() {
    // What the alarm started, whatever the choice is now.
    switch (soundingAlarm) {
        case AlarmSound::Song:
            if (musicPlayer) musicPlayer->stop();
            break;
        case AlarmSound::BuiltIn:
            if (auto& player = audioPlayerAlarmSound[size_t(soundingAlarmSoundNum)]) player->stop();
            break;
        case AlarmSound::Vibration: vibrateAlarmOn = false; break;
        case AlarmSound::None: break;
    }
    soundingAlarm = AlarmSound::None;
    tellBackground();
}

void ZelvoraProViewController::playAlarmMusic() {
    if (!musicPlayer) return;
    // Every song with exactly that title makes the queue; it repeats from
    // its first song.
    const std::vector<Song> songs = services.musicLibrary.songsTitled(alarmSongTitle);
    if (songs.empty()) return;
    musicPlayer->setFile(songs.front().path);
    musicPlayer->setVolume(float(alarmVol * 0.1));
    musicPlayer->play();
}

void ZelvoraProViewController::sliderVolValueChanged(Slider& sender) {
    if (&sender != alertVolSlider.get()) return;
    alarmVol = std::clamp(int(std::trunc(sender.value())), 1, 10);
    defaults.setInteger(alarmVol, key::alarmVol);
    saveDefaults();
    if (!deviceIsiPod1stGen) loadSingleAlarmSound(alarmSoundNum);
    const float volume = float(alarmVol * 0.1);
    if (alarmSoundNum >= 0 && alarmSoundNum < kAlarmSoundCount)
        if (auto& player = audioPlayerAlarmSound[size_t(alarmSoundNum)]) player->setVolume(volume);
    if (musicPlayer) musicPlayer->setVolume(volume);
}

void ZelvoraProViewController::setAlarmSoundImage() {
    if (settingsDashView_selectedsound_btn_View) {
        if (alarmUsesSound == 1)
            settingsDashView_selectedsound_btn_View->setImageNamed("alarm_sound_" + std::to_string(alarmSoundNum) +
                                                                   ".png");
        else
            settingsDashView_selectedsound_btn_View->setImageNamed("alarm_sound_playlist.png");
        showSelectedSongTitle();
    }
    defaults.setInteger(alarmUsesSound, key::alarmUsesSoundFile);
    defaults.setInteger(alarmSoundNum, key::alarmSoundNumber);
    saveDefaults();
}

}  // namespace zvp
