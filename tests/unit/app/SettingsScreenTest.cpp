// The settings screen: each tap row changes its setting, stores it at once
// and clicks as it should; the overlays show the stored settings; the volume
// slider reaches the players; a chosen song gone from the library is said once.
#include "ControllerFixture.h"

#include "app/SettingsKeys.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/SoundPlayer.h"
#include "platform/ui/Slider.h"
#include "unit/TraceCapture.h"

#include <algorithm>
#include <map>

using namespace zvp;
using zvp::testing::ControllerFixture;
using zvp::testing::tracedLines;

namespace {

constexpr const char* kClick = "sound play button_push.mp3";

int clicksIn(const std::vector<std::string>& lines) { return int(std::count(lines.begin(), lines.end(), kClick)); }

std::map<std::string, UserDefaults::Value> storedSettings(const UserDefaults& store) {
    std::map<std::string, UserDefaults::Value> settings;
    for (const auto& entry : store.entries()) settings.emplace(entry.key, entry.value);
    return settings;
}

}  // namespace

class SettingsScreenTest : public ControllerFixture {
protected:
    ZelvoraProViewController& openSettings() {
        auto& c = launchAndSettle();
        dismissAlerts();
        tap(132, 455);
        EXPECT_TRUE(c.settingsScreenActive());
        dismissAlerts();
        return c;
    }
};

TEST_F(SettingsScreenTest, EachRowChangesItsSettingStoresItAtOnceAndClicksAsItShould) {
    struct Case {
        const char* what;
        float x, y;
        const char* key;
        std::vector<int64_t> values;  // stored after each of three taps, from a first launch
        std::vector<int> clicks;      // clicks heard at each tap
    };
    const Case cases[] = {
        {"colour", 247, 61, key::percentageIsColorWhite, {0, 1, 0}, {1, 1, 1}},
        {"size", 247, 100, key::percentFontSize, {3, 1, 2}, {1, 1, 1}},
        // The click of turning sound effects on is heard, none when they go off.
        {"sound effects", 247, 137, key::soundFx, {0, 1, 0}, {0, 1, 0}},
        // The row clicks, and turning icons off clicks once more.
        {"icons", 247, 175, key::showIcons, {0, 1, 0}, {2, 1, 2}},
        {"rapid-charge alarm", 220, 350, key::rapidChargeAlarmOffOnRepeat, {1, 2, 0}, {1, 1, 1}},
        {"full-charge alarm", 220, 385, key::fullChargeAlarmOffOnRepeat, {2, 0, 1}, {1, 1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        wipeStore();
        openSettings();
        for (size_t i = 0; i < k.values.size(); ++i) {
            const auto traced = tracedLines([&] { tap(k.x, k.y); });
            EXPECT_EQ(store->integerForKey(k.key), k.values[i]) << "tap " << i + 1;
            EXPECT_EQ(clicksIn(traced), k.clicks[i]) << "tap " << i + 1;
        }
    }
    // Between the rows nothing is changed.
    auto& c = openSettings();
    const auto before = storedSettings(*store);
    for (const Point p : {Point{247, 42}, Point{219, 61}, Point{275, 100}, Point{247, 210}, Point{165, 350}})
        tap(p.x, p.y);
    EXPECT_EQ(storedSettings(*store), before);
    EXPECT_TRUE(c.settingsScreenActive());
}

TEST_F(SettingsScreenTest, TheOverlaysShowEachSettingAsTheTogglesChangeIt) {
    auto& c = openSettings();  // a first launch: white, size 2, sound effects and icons on, rapid off, full on
    EXPECT_TRUE(c.settingsPercentageColorWhiteOff->isHidden());
    EXPECT_EQ(c.settingsBatteryPercentageSizeBtn->image().name, "bnt_settings_font_size_2.png");
    EXPECT_TRUE(c.settingsSoundFxButtonOff->isHidden());
    EXPECT_TRUE(c.settingsShowIconsButtonOff->isHidden());
    EXPECT_EQ(c.settingsRapidAlertOffOnRepeat->image().name, "btn_alarm_off.png");
    EXPECT_EQ(c.settingsFullAlertOffOnRepeat->image().name, "btn_alarm_on.png");
    EXPECT_EQ(c.settingsDashView_selectedsound_btn_View->image().name, "alarm_sound_0.png");
    EXPECT_FALSE(c.alertVolSlider->isHidden());
    EXPECT_EQ(c.alertVolSlider->value(), 5.0f);

    tap(247, 61);  // black digits, at once
    EXPECT_FALSE(c.settingsPercentageColorWhiteOff->isHidden());
    EXPECT_NE(c.batteryPercentageView[2]->image().name.find("_left_black_2.png"), std::string::npos);
    tap(247, 61);
    EXPECT_TRUE(c.settingsPercentageColorWhiteOff->isHidden());
    EXPECT_NE(c.batteryPercentageView[2]->image().name.find("_left_white_2.png"), std::string::npos);
    for (const char* image : {"bnt_settings_font_size_3.png", "bnt_settings_font_size_1.png",
                              "bnt_settings_font_size_2.png"}) {
        tap(247, 100);
        EXPECT_EQ(c.settingsBatteryPercentageSizeBtn->image().name, image);
    }
    tap(247, 137);
    EXPECT_FALSE(c.settingsSoundFxButtonOff->isHidden());
    // Without icons the wheel's rows are plain labels, rebuilt at once.
    tap(247, 175);
    EXPECT_FALSE(c.settingsShowIconsButtonOff->isHidden());
    EXPECT_GT(c.thisActivityLabel, 0);
    EXPECT_EQ(c.pickerView->numberOfRowsInComponent(0), c.thisActivityLabel);
    tap(220, 350);
    EXPECT_EQ(c.settingsRapidAlertOffOnRepeat->image().name, "btn_alarm_on.png");

    // Built from the stored settings on a later start.
    stop();
    auto& again = openSettings();
    EXPECT_FALSE(again.settingsSoundFxButtonOff->isHidden());
    EXPECT_FALSE(again.settingsShowIconsButtonOff->isHidden());
    EXPECT_EQ(again.settingsRapidAlertOffOnRepeat->image().name, "btn_alarm_on.png");
}

TEST_F(SettingsScreenTest, TheSliderStoresTheVolumeAndThePlayersTakeIt) {
    auto& c = openSettings();
    Slider& slider = *c.alertVolSlider;
    // The track of 140 points less the 28-point thumb maps 1..10: x = 14 + (v - 1) / 9 * 112.
    slider.touchBegan({14 + 7.5f / 9 * 112, 15});  // 8.5, away from the thumb: it jumps there
    slider.touchEnded({14 + 7.5f / 9 * 112, 15});
    EXPECT_EQ(c.alarmVol, 8);
    EXPECT_EQ(store->integerForKey(key::alarmVol), 8);
    ASSERT_TRUE(c.audioPlayerAlarmSound[0]);
    EXPECT_FLOAT_EQ(c.audioPlayerAlarmSound[0]->volume(), 0.8f);
    EXPECT_FLOAT_EQ(c.musicPlayer->volume(), 0.8f);
    // The alarm plays at it.
    c.startChargeAlarm(1);
    EXPECT_FLOAT_EQ(c.audioPlayerAlarmSound[0]->volume(), 0.8f);
}

TEST_F(SettingsScreenTest, AChosenSongGoneFromTheLibraryIsSaidOnceAndTheBuiltInSoundPlays) {
    start();
    store->setInteger(0, key::alarmUsesSoundFile);
    store->setObject("Gone Song", key::alarmSongTitle);
    store->setInteger(8, key::alarmSoundNumber);
    ASSERT_TRUE(store->synchronize());
    auto& c = launchAndSettle();
    dismissAlerts();
    tap(132, 455);
    ASSERT_EQ(frontAlert(), "Alarm Song Not Found");
    EXPECT_EQ(ui->alerts.front()->message(),
              "“Gone Song” is no longer in your music library. The charge alarms play “Large Church Bell” until "
              "you pick another song.");
    c.chargedUpAlertDismissed = false;  // the faster-loading hint set it
    dismissAlerts();
    EXPECT_FALSE(c.chargedUpAlertDismissed);  // not a notice: answering it stops no alarm
    EXPECT_EQ(c.settingsDashView_selectedsound_btn_View->image().name, "alarm_sound_playlist.png");
    EXPECT_EQ(c.settingsDashView_selectedSongTitleView->text(), "Gone Song");
    tap(26, 455);
    tap(132, 455);
    EXPECT_EQ(frontAlert(), "");  // once
    c.startChargeAlarm(1);
    EXPECT_EQ(c.soundingAlarm, AlarmSound::BuiltIn);
    EXPECT_EQ(c.soundingAlarmSoundNum, 8);
}

TEST_F(SettingsScreenTest, TheChosenSongsTitleShowsOnItsPictureCutToFitWithAnEllipsis) {
    start();
    store->setInteger(0, key::alarmUsesSoundFile);
    const std::string title = "夜明けの歌 — A Very Long Song Title That Runs On and On";
    store->setObject(title, key::alarmSongTitle);
    ASSERT_TRUE(store->synchronize());
    auto& c = openSettings();
    const Label& shown = *c.settingsDashView_selectedSongTitleView;
    EXPECT_FALSE(shown.isHidden());
    EXPECT_EQ(shown.textOrigin(), TextOrigin::Outside);
    ASSERT_TRUE(shown.text().ends_with("…")) << shown.text();
    EXPECT_TRUE(title.starts_with(shown.text().substr(0, shown.text().size() - std::string("…").size())));
    EXPECT_LE(ui->textMetrics.lineWidth(shown.text(), shown.fontName(), shown.fontSize(), TextOrigin::Outside),
              shown.frame().width);
    // A built-in sound: its picture has its own caption.
    tap(180, 265);
    EXPECT_TRUE(shown.isHidden());
}
