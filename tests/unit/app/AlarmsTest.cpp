// The charge alarms: their modes and status text, how long they sound, what
// they play and what stops them, the stage-done notices in the window and on
// the desktop, and the alerts answered by which alert they are.
#include "ControllerFixture.h"
#include "TestSongs.h"

#include "app/SettingsKeys.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/SoundPlayer.h"
#include "platform/ui/Slider.h"

#include <cstring>
#include <fstream>

using namespace zvp;
using zvp::testing::ControllerFixture;
using zvp::testing::writeSong;

namespace {

constexpr const char* kRapidDone = "Rapid Charging to 100% Completed";
constexpr const char* kToppingDone = "Topping Charge Completed";
constexpr const char* kTip = "Quick Tip - How to Start a Full Cycle Charge";

}  // namespace

TEST_F(ControllerFixture, TheModesCycleAndTheStatusLineNamesWhatIsEnabled) {
    auto& c = launch(phone(), {0.5f, BatteryState::Charging});  // the dashboard is up
    EXPECT_EQ(c.chargeAlarmsStatusTextView->text(), "Full Enabled");  // a first run: rapid off, full on
    c.settingsRapidAlertOffOnRepeat = std::make_shared<ImageView>();
    struct Step {
        int mode;
        const char *image, *status;
    };
    for (const Step& k : {Step{1, "btn_alarm_on.png", "Both Enabled"}, Step{2, "btn_alarm_repeat.png", "Both Enabled"},
                          Step{0, "btn_alarm_off.png", "Full Enabled"}}) {
        c.rapidChargeAlertToggle();
        EXPECT_EQ(c.rapidChargeAlertOffOnRepeat, k.mode);
        EXPECT_EQ(c.settingsRapidAlertOffOnRepeat->image().name, k.image);
        EXPECT_EQ(c.chargeAlarmsStatusTextView->text(), k.status);
        EXPECT_EQ(store->integerForKey(key::rapidChargeAlarmOffOnRepeat), k.mode);
    }
    c.fullChargeAlertToggle();  // 1 -> 2
    c.fullChargeAlertToggle();  // 2 -> 0
    EXPECT_EQ(c.chargeAlarmsStatusTextView->text(), "Both Disabled");
    c.rapidChargeAlertToggle();
    EXPECT_EQ(c.chargeAlarmsStatusTextView->text(), "Rapid Enabled");
    // A mode outside 0..2 (set here, since a stored one reads as its first
    // value) is not advanced and leaves the text as it was.
    c.fullChargeAlertOffOnRepeat = -1;
    c.fullChargeAlertToggle();
    EXPECT_EQ(c.fullChargeAlertOffOnRepeat, -1);
    EXPECT_EQ(c.chargeAlarmsStatusTextView->text(), "Rapid Enabled");
}

TEST_F(ControllerFixture, AnAlarmOnSounds21TicksAndOneOnRepeatUntilANoticeIsDismissed) {
    struct Case {
        int rapidMode, fullMode;
    };
    for (const Case& k : {Case{1, 1}, Case{2, 2}}) {
        SCOPED_TRACE(k.rapidMode);
        start();
        store->setInteger(k.rapidMode, key::rapidChargeAlarmOffOnRepeat);
        store->setInteger(k.fullMode, key::fullChargeAlarmOffOnRepeat);
        ASSERT_TRUE(store->synchronize());
        auto& c = launchAndSettle(phone(), {0.5f, BatteryState::Charging});
        dismissAlerts();
        setBattery(1.0f, BatteryState::Charging);  // stage 1: its alarm starts
        EXPECT_TRUE(c.chargedUpAlarmPlaying);
        EXPECT_EQ(c.soundingAlarm, AlarmSound::BuiltIn);
        EXPECT_EQ(c.currentAlarmAlertOffOnRepeat, k.rapidMode);
        ticks(20);
        EXPECT_TRUE(c.chargedUpAlarmPlaying);
        ticks(1);
        EXPECT_EQ(c.chargedUpAlarmPlaying, k.rapidMode == 2);  // "on" stops on its 21st tick
        int elapsed = 21;
        if (k.rapidMode == 2) {
            ticks(100);
            EXPECT_TRUE(c.chargedUpAlarmPlaying);
            pressFrontAlert();  // the notice
            ticks(1);
            EXPECT_FALSE(c.chargedUpAlarmPlaying);
            elapsed += 101;
        }
        EXPECT_EQ(c.soundingAlarm, AlarmSound::None);
        dismissAlerts();
        ticks(180 - elapsed);  // the topping charge ends: the full-charge alarm counts from 0
        EXPECT_EQ(frontAlert(), kToppingDone);
        EXPECT_TRUE(c.chargedUpAlarmPlaying);
        // Started inside a tick, the alarm counts that tick as its first.
        ticks(19);
        EXPECT_TRUE(c.chargedUpAlarmPlaying);
        ticks(1);
        EXPECT_EQ(c.chargedUpAlarmPlaying, k.fullMode == 2);
    }
}

TEST_F(ControllerFixture, BothModesOffStillShowBothNotices) {
    start();
    store->setInteger(0, key::fullChargeAlarmOffOnRepeat);
    ASSERT_TRUE(store->synchronize());
    auto& c = launchAndSettle(phone(), {0.5f, BatteryState::Charging});
    dismissAlerts();
    setBattery(1.0f, BatteryState::Charging);
    EXPECT_EQ(frontAlert(), kRapidDone);
    ticks(181);
    EXPECT_EQ(frontAlert(), kToppingDone);
    EXPECT_FALSE(c.chargedUpAlarmPlaying);
    EXPECT_EQ(c.soundingAlarm, AlarmSound::None);
}

TEST_F(ControllerFixture, StoppingAnAlarmStopsWhatItStartedNotTheChoiceMadeSince) {
    auto& c = launchAndSettle(phone(), {0.5f, BatteryState::Unplugged});
    int buzzes = 0;
    sounds->setVibrationHook([&buzzes] { ++buzzes; });
    c.alarmSoundNum = 15;  // "Vibrate Only"
    c.startChargeAlarm(1);
    EXPECT_TRUE(c.vibrateAlarmOn);
    ticks(5);
    EXPECT_EQ(buzzes, 5);  // one a second, charging or not
    c.alarmSoundNum = 3;  // the user picks a sound while it buzzes
    ticks(16);
    EXPECT_FALSE(c.vibrateAlarmOn);  // the vibration that sounded is what stopped
    EXPECT_EQ(buzzes, 21);           // the 21st tick buzzes, then stops it
    ticks(5);
    EXPECT_EQ(buzzes, 21);

    c.startChargeAlarm(2);
    EXPECT_EQ(c.soundingAlarm, AlarmSound::BuiltIn);
    EXPECT_EQ(c.soundingAlarmSoundNum, 3);
    EXPECT_EQ(c.audioPlayerAlarmSound[3]->name(), "whales_surf.mp3");
    EXPECT_EQ(c.audioPlayerAlarmSound[3]->numberOfLoops(), -1);
    EXPECT_FLOAT_EQ(c.audioPlayerAlarmSound[3]->volume(), 0.5f);
    c.alarmSoundNum = 15;
    c.stopAlarmChargeDoneNoise();
    EXPECT_EQ(c.soundingAlarm, AlarmSound::None);
    EXPECT_FALSE(c.vibrateAlarmOn);
}

TEST_F(ControllerFixture, ASongAlarmPlaysTheSongOfThatTitleOrElseTheBuiltInSound) {
    writeSong(home / "Music" / "Morning Song.wav");
    auto& c = launchAndSettle(phone(), {0.5f, BatteryState::Unplugged});
    c.alarmUsesSound = 0;
    c.alarmSongTitle = "Morning Song";
    c.alarmVol = 7;
    c.startChargeAlarm(1);
    EXPECT_EQ(c.soundingAlarm, AlarmSound::Song);
    EXPECT_EQ(c.musicPlayer->file().filename(), "Morning Song.wav");
    EXPECT_FLOAT_EQ(c.musicPlayer->volume(), 0.7f);
    EXPECT_EQ(c.musicPlayer->numberOfLoops(), -1);  // the queue repeats until the alarm stops
    c.stopAlarmChargeDoneNoise();
    // A title the library no longer has: the built-in sound of the choice.
    c.alarmSongTitle = "Morning Song (old)";
    c.alarmSoundNum = 8;
    c.startChargeAlarm(1);
    EXPECT_EQ(c.soundingAlarm, AlarmSound::BuiltIn);
    EXPECT_EQ(c.soundingAlarmSoundNum, 8);
}

TEST_F(ControllerFixture, BeforeTheLateLoadingAnAlarmFindsNoSoundAndNoPlayerExists) {
    auto& c = launch(phone(), {0.5f, BatteryState::Unplugged});
    c.startChargeAlarm(1);
    EXPECT_EQ(c.soundingAlarm, AlarmSound::None);
    c.playButtonPushSound();  // no player yet: nothing, and no crash
    c.alertVolSlider = std::make_shared<Slider>(Rect{87, 299, 140, 30});
    c.sliderVolValueChanged(*c.alertVolSlider);
    EXPECT_EQ(c.alarmVol, 1);  // the slider's value, 0, taken into 1..10
}

TEST_F(ControllerFixture, TheVolumeSliderSetsTheStepAndTheChoiceShowsOnItsButton) {
    auto& c = launchAndSettle();
    c.alertVolSlider = std::make_shared<Slider>(Rect{87, 299, 140, 30});
    c.alertVolSlider->setMinimumValue(1);
    c.alertVolSlider->setMaximumValue(10);
    c.alertVolSlider->setValue(7.9f);
    Slider other(Rect{0, 0, 100, 30});
    c.sliderVolValueChanged(other);  // not the volume slider
    EXPECT_EQ(c.alarmVol, 5);
    c.sliderVolValueChanged(*c.alertVolSlider);
    EXPECT_EQ(c.alarmVol, 7);
    EXPECT_EQ(store->integerForKey(key::alarmVol), 7);
    EXPECT_FLOAT_EQ(c.audioPlayerAlarmSound[size_t(c.alarmSoundNum)]->volume(), 0.7f);
    EXPECT_FLOAT_EQ(c.musicPlayer->volume(), 0.7f);

    c.settingsDashView_selectedsound_btn_View = std::make_shared<ImageView>();
    c.alarmSoundNum = 11;
    c.setAlarmSoundImage();
    EXPECT_EQ(c.settingsDashView_selectedsound_btn_View->image().name, "alarm_sound_11.png");
    EXPECT_EQ(store->integerForKey(key::alarmSoundNumber), 11);
    c.alarmUsesSound = 0;
    c.setAlarmSoundImage();
    EXPECT_EQ(c.settingsDashView_selectedsound_btn_View->image().name, "alarm_sound_playlist.png");
    EXPECT_EQ(store->integerForKey(key::alarmUsesSoundFile), 0);
}

TEST_F(ControllerFixture, ClicksTakeTurnsOnFivePlayersAndOnlyWithSoundEffectsOn) {
    auto& c = launchAndSettle();
    EXPECT_EQ(c.buttonPushSoundIdx, -1);
    for (int expected : {0, 1, 2, 3, 4, 0}) {
        c.playButtonPushSound();
        EXPECT_EQ(c.buttonPushSoundIdx, expected);
    }
    EXPECT_FLOAT_EQ(c.audioPlayerPushButtonSound[0]->volume(), 0.5f);
    EXPECT_FALSE(c.audioPlayerPushButtonSound[5]);
    c.soundFxOn = 0;
    c.playButtonPushSound();
    EXPECT_EQ(c.buttonPushSoundIdx, 0);
}

TEST_F(ControllerFixture, EachAlertIsAnsweredByWhichAlertItIs) {
    start();
    store->setInteger(2, key::rapidChargeAlarmOffOnRepeat);
    ASSERT_TRUE(store->synchronize());
    auto& c = launchAndSettle(phone(), {0.5f, BatteryState::Charging});
    ASSERT_EQ(frontAlert(), kTip);
    setBattery(1.0f, BatteryState::Charging);  // the notice stacks in front of the tip
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{kTip, kRapidDone}));
    EXPECT_TRUE(c.chargedUpAlarmPlaying);
    pressFrontAlert(0);  // "OK" on the notice: the repeat alarm stops
    ticks(1);
    EXPECT_FALSE(c.chargedUpAlarmPlaying);
    EXPECT_EQ(c.showHowToStartFullCycle, 1);
    ASSERT_EQ(frontAlert(), kTip);
    pressFrontAlert(2);  // the tip's own answer still reaches the tip
    EXPECT_EQ(c.showHowToStartFullCycle, 0);
    EXPECT_EQ(store->integerForKey(key::showHowToStartFullCycle), 0);
    EXPECT_FALSE(c.chargedUpAlertDismissed);
    // Never shown again on the charging screen; "Remind Me Later" would have kept it.
    c.navButtonPushed(5, 0);
    EXPECT_TRUE(alertTitles().empty());
}

TEST_F(ControllerFixture, AStageNoticeReplacesTheOneBeforeInTheWindowAsOnTheDesktop) {
    start();
    store->setInteger(2, key::rapidChargeAlarmOffOnRepeat);
    store->setInteger(0, key::fullChargeAlarmOffOnRepeat);  // the rapid alarm sounds on alone
    ASSERT_TRUE(store->synchronize());
    auto& c = launchAndSettle(phone(), {0.5f, BatteryState::Charging});
    dismissAlerts();
    setBattery(1.0f, BatteryState::Charging);  // stage 1: its notice is left unanswered
    c.showIconsOnAlert();                      // an alert of another kind, in front of it
    ASSERT_EQ(alertTitles(), (std::vector<std::string>{kRapidDone, "Faster Loading Available"}));
    ticks(180);  // the topping charge ends
    // The rapid-charge notice went without an answer; the other alert stays.
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Faster Loading Available", kToppingDone}));
    EXPECT_FALSE(c.rapidChargingDoneAlert);
    ticks(1);
    EXPECT_TRUE(c.chargedUpAlarmPlaying) << "a notice replaced is no dismissal";
}

TEST_F(ControllerFixture, ADesktopDismissalAnswersItsOwnNoticeWhereverItWaits) {
    start();
    store->setInteger(2, key::rapidChargeAlarmOffOnRepeat);
    store->setInteger(2, key::fullChargeAlarmOffOnRepeat);
    ASSERT_TRUE(store->synchronize());
    auto& c = launchAndSettle(phone(), {0.5f, BatteryState::Charging});
    dismissAlerts();
    setBattery(1.0f, BatteryState::Charging);
    const uint64_t rapidNotice = c.desktopNoticeId;
    ASSERT_NE(rapidNotice, 0u);
    c.showIconsOnAlert();  // in front of the notice
    c.notificationDismissedOnDesktop(rapidNotice);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"Faster Loading Available"});
    ticks(1);
    EXPECT_FALSE(c.chargedUpAlarmPlaying);
    dismissAlerts();

    ticks(180);  // the topping notice, its alarm on repeat
    ASSERT_EQ(frontAlert(), kToppingDone);
    EXPECT_NE(c.desktopNoticeId, rapidNotice);
    c.notificationDismissedOnDesktop(rapidNotice);  // late news of a notice that is gone
    ticks(1);
    EXPECT_EQ(frontAlert(), kToppingDone);
    EXPECT_TRUE(c.chargedUpAlarmPlaying);
    // Answered in the window, the notice leaves the desktop.
    pressFrontAlert();
    EXPECT_EQ(c.desktopNoticeId, 0u);
}

TEST_F(ControllerFixture, TheTickEndsASongSampleOnItsNinthTickAndChecksTheDueBadge) {
    auto& c = launchAndSettle();
    dismissAlerts();
    c.playSongSampleNow = true;
    c.playingShortSongSampleView->setHidden(false);
    ticks(8);
    EXPECT_TRUE(c.playSongSampleNow);
    ticks(1);
    EXPECT_FALSE(c.playSongSampleNow);
    EXPECT_TRUE(c.playingShortSongSampleView->isHidden());

    c.fullChargeLastCompletedUnixTime = clock().wallSeconds();  // recorded just now: not due
    c.customizeBadgeExclamationView->setHidden(false);
    const int dueTicks = c.isFullChargeDueticks;
    ticks(61 - dueTicks - 1);
    EXPECT_FALSE(c.customizeBadgeExclamationView->isHidden());
    ticks(1);
    EXPECT_TRUE(c.customizeBadgeExclamationView->isHidden());
}
