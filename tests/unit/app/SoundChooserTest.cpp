// The alarm sound chooser: the sounds panel previews the sound its wheel
// shows and stops it when another is chosen or the panel closes; the song
// picker stores the title picked and plays a sample that ends on the ninth
// tick; the sound rows and the nav strip wait while it plays.
#include "ControllerFixture.h"
#include "TestSongs.h"

#include "app/SettingsKeys.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/SoundPlayer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiContext.h"
#include "unit/TraceCapture.h"

#include <algorithm>

using namespace zvp;
using zvp::testing::ControllerFixture;
using zvp::testing::tracedLines;
using zvp::testing::writeSong;

namespace {

constexpr Point kCurrentChoice{90, 265}, kSoundsButton{180, 265}, kSongsButton{244, 265}, kSave{160, 222};

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}


}  // namespace

class SoundChooserTest : public ControllerFixture {
protected:
    ZelvoraProViewController& openSettings() {
        auto& c = launchAndSettle();
        dismissAlerts();
        tap(132, 455);
        dismissAlerts();
        return c;
    }
    void tapAt(Point p) { tap(p.x, p.y); }
};

TEST_F(SoundChooserTest, ThePanelPreviewsTheSoundItShowsAndStopsItOnAnotherChoiceOrOnClosing) {
    auto& c = openSettings();
    int buzzes = 0;
    sounds->setVibrationHook([&buzzes] { ++buzzes; });
    auto traced = tracedLines([&] { tapAt(kSoundsButton); });
    EXPECT_TRUE(has(traced, "sound play saxophone_cool_riff_1.mp3"));
    EXPECT_TRUE(c.showingAlarmSoundsPicker);
    EXPECT_FALSE(c.soundsPickerView->isHidden() || c.viewSoundsPanelView->isHidden());
    EXPECT_TRUE(c.alertVolSlider->isHidden() && c.navDashView->isHidden());
    EXPECT_EQ(c.soundsPickerView->numberOfRowsInComponent(0), 16);
    EXPECT_EQ(c.soundsPickerView->selectedRowInComponent(0), 0);

    // "Vibrate Only": the saxophone stops and the buzz comes once a second.
    traced = tracedLines([&] {
        c.soundsPickerView->userSelectRow(15);
        wait(0.7);  // the wheel turns there
    });
    EXPECT_TRUE(has(traced, "sound stop saxophone_cool_riff_1.mp3"));
    EXPECT_TRUE(c.vibrateAlarmOn);
    ticks(3);
    EXPECT_EQ(buzzes, 3);
    traced = tracedLines([&] {
        c.soundsPickerView->userSelectRow(3);
        wait(0.7);
    });
    EXPECT_FALSE(c.vibrateAlarmOn);
    EXPECT_TRUE(has(traced, "sound play whales_surf.mp3"));
    EXPECT_EQ(store->integerForKey(key::alarmSoundNumber), 3);
    EXPECT_EQ(c.settingsDashView_selectedsound_btn_View->image().name, "alarm_sound_3.png");

    // While it is open only its save control answers, anywhere in its column:
    // no toggle, no hidden nav button.
    tap(247, 61);
    tap(291, 455);
    EXPECT_EQ(store->integerForKey(key::percentageIsColorWhite), 1);
    EXPECT_TRUE(c.showingAlarmSoundsPicker);
    EXPECT_EQ(c.buttonPushedWas, 3);
    traced = tracedLines([&] { tapAt(kSave); });
    EXPECT_TRUE(has(traced, "sound stop whales_surf.mp3"));
    EXPECT_FALSE(c.showingAlarmSoundsPicker);
    EXPECT_TRUE(c.soundsPickerView->isHidden() && c.viewSoundsPanelView->isHidden());
    EXPECT_FALSE(c.alertVolSlider->isHidden() || c.navDashView->isHidden());

    // Opened again on the choice, with its rows built anew.
    const auto firstRow = c.soundSlotView[0];
    tapAt(kCurrentChoice);
    EXPECT_EQ(c.soundsPickerView->selectedRowInComponent(0), 3);
    EXPECT_NE(c.soundSlotView[0], firstRow);
    EXPECT_EQ(c.thisSoundSlot, 16);
    // Plugging in switches to the charge screen: the panel closes on the way.
    setBattery(0.5f, BatteryState::Charging);
    EXPECT_TRUE(c.chargeScreenActive());
    EXPECT_FALSE(c.showingAlarmSoundsPicker);
    EXPECT_FALSE(c.navDashView->isHidden());
}

TEST_F(SoundChooserTest, APickStoresTheSongsTitleAndItsSampleEndsOnTheNinthTick) {
    writeSong(home / "Music" / "Morning Song.wav");
    writeSong(home / "Music" / "Evening Walk.wav");
    auto& c = openSettings();
    tapAt(kSongsButton);
    ASSERT_TRUE(c.songPicker);
    EXPECT_EQ(ui->modals.presentedScreen(), c.songPicker);
    ASSERT_EQ(c.songPicker->songs().size(), 2u);
    EXPECT_EQ(c.songPicker->prompt(), "Please pick a song to play for charge alarm");

    // A cancel changes nothing and plays nothing.
    auto traced = tracedLines([&] {
        c.songPicker->cancel();
        wait(0.5);
    });
    EXPECT_TRUE(traced.empty());
    EXPECT_EQ(store->integerForKey(key::alarmUsesSoundFile), 1);
    EXPECT_EQ(store->stringForKey(key::alarmSongTitle), "na");

    tapAt(kSongsButton);
    wait(0.5);
    traced = tracedLines([&] {
        c.songPicker->userSelectRow(1);  // sorted by title: "Morning Song"
        wait(0.5);
    });
    EXPECT_EQ(store->integerForKey(key::alarmUsesSoundFile), 0);
    EXPECT_EQ(store->stringForKey(key::alarmSongTitle), "Morning Song");
    EXPECT_EQ(c.settingsDashView_selectedsound_btn_View->image().name, "alarm_sound_playlist.png");
    EXPECT_EQ(c.settingsDashView_selectedSongTitleView->text(), "Morning Song");
    EXPECT_TRUE(has(traced, "music play Morning Song.wav"));
    EXPECT_FALSE(c.playingShortSongSampleView->isHidden());
    EXPECT_EQ(ui->modals.presentedScreen(), nullptr);

    // While it plays the sound rows and the nav strip wait.
    tapAt(kSoundsButton);
    tapAt(kSongsButton);
    tap(26, 455);
    EXPECT_FALSE(c.showingAlarmSoundsPicker);
    EXPECT_EQ(ui->modals.presentedScreen(), nullptr);
    EXPECT_TRUE(c.settingsScreenActive());
    ticks(8 - c.playSongSampleSecondsPlayed);  // a tick may have come while the picker slid away
    EXPECT_TRUE(c.playSongSampleNow);
    traced = tracedLines([&] { ticks(1); });
    EXPECT_TRUE(has(traced, "music stop Morning Song.wav"));
    EXPECT_FALSE(c.playSongSampleNow);
    EXPECT_TRUE(c.playingShortSongSampleView->isHidden());

    // With a song chosen, the current-choice button plays a sample again.
    traced = tracedLines([&] { tapAt(kCurrentChoice); });
    EXPECT_TRUE(has(traced, "music play Morning Song.wav"));
    EXPECT_FALSE(c.showingAlarmSoundsPicker);
    // The sounds button makes the built-in sounds the choice at once; the title stays.
    ticks(9);
    tapAt(kSoundsButton);
    EXPECT_EQ(store->integerForKey(key::alarmUsesSoundFile), 1);
    EXPECT_EQ(store->stringForKey(key::alarmSongTitle), "Morning Song");
}
