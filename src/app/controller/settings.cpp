// Controller settings screen: a full-screen picture whose places the user
// taps to change a setting, with small views laid over it that show each
// setting's state, and the alarm volume slider. Built once, on the first
// visit to the screen; every change is stored at once.
//
// Index of this file
//   [SECTION] Building        loadSettingsDash, showSelectedSongTitle
//   [SECTION] Toggles         toggleBatteryPercentageColor, batteryPercentageFontSizeToggle,
//                             soundFXtoggle, showIconsToggle, chargeAlarmLevelStep, showChargeAlarmLevel
//   [SECTION] Touch rows      settingsTouchBegan
//   [SECTION] Missing song    sayIfAlarmSongIsMissing
#include "app/ZelvoraProViewController.h"

#include "app/SettingsKeys.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/media/MusicLibrary.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiContext.h"

namespace zvp {

namespace {

// The size button's picture for a digit size; none for a size outside 1..3.
ImageSource fontSizeImage(int size) {
    if (size < 1 || size > 3) return {};
    return ImageSource::resource("bnt_settings_font_size_" + std::to_string(size) + ".png");
}

// An alarm button's picture for its mode; none for a mode outside off, on, repeat.
ImageSource alarmModeImage(int mode) {
    switch (mode) {
        case 0: return ImageSource::resource("btn_alarm_off.png");
        case 1: return ImageSource::resource("btn_alarm_on.png");
        case 2: return ImageSource::resource("btn_alarm_repeat.png");
        default: return {};
    }
}

std::shared_ptr<ImageView> overlay(Rect frame, ImageSource image, bool hidden) {
    auto view = std::make_shared<ImageView>(frame);
    view->setImage(std::move(image));
    view->setHidden(hidden);
    return view;
}

// The caption band of the alarm sound's picture, where a song's title goes,
// in the picture's caption font.
constexpr Rect kSongTitleBand{1, 28, 80, 12};
constexpr float kSongTitleFontSize = 9;
constexpr float kSongTitleMargin = 2;

// The value of the alarm at a chosen level, between the - and + of its
// stepper in the picture, in the picture's button font; dimmed while off.
constexpr Rect kChargeAlarmLevelFrame{222, 207, 32, 24};
constexpr Color kChargeAlarmLevelOn{0.57f, 0.93f, 0.51f, 1.0f};  // the charging green, as on the charge page
constexpr Color kChargeAlarmLevelOff{0.59f, 0.63f, 0.69f, 1.0f};

// Tap regions of the screen, all bounds exclusive.
bool within(Point p, float left, float right, float top, float bottom) {
    return p.x > left && p.x < right && p.y > top && p.y < bottom;
}

}  // namespace

// ============================================================================
// [SECTION] Building
// ============================================================================

// The overlays and the slider are built here alone, on the first visit; the
// late loading does not build a first set of them.
void ZelvoraProViewController::loadSettingsDash() {
    settingsDashView->setImageNamed("settings_dashboard.png");
    View& dash = *settingsDashView;

    settingsDashView_selectedsound_btn_View =
        overlay({49, 245, 82, 41}, ImageSource::resource("alarm_sound_0.png"), false);
    dash.addSubview(ZVP_NAMED(settingsDashView_selectedsound_btn_View));
    // The song's own title in the caption band of the song picture; it may
    // be in any script, so it is drawn as text from outside.
    settingsDashView_selectedSongTitleView = std::make_shared<Label>(kSongTitleBand);
    settingsDashView_selectedSongTitleView->setFont("Arial-BoldMT", kSongTitleFontSize);
    settingsDashView_selectedSongTitleView->setTextColor(Color::white());
    settingsDashView_selectedSongTitleView->setAlignment(TextAlignment::Center);
    settingsDashView_selectedSongTitleView->setTextOrigin(TextOrigin::Outside);
    settingsDashView_selectedSongTitleView->setHidden(true);
    settingsDashView_selectedsound_btn_View->addSubview(ZVP_NAMED(settingsDashView_selectedSongTitleView));
    settingsPercentageColorWhiteOff = overlay({230, 49, 34, 27}, ImageSource::resource("percentageColorBlackOn.png"),
                                              percentageIsColorWhite == 1);
    dash.addSubview(ZVP_NAMED(settingsPercentageColorWhiteOff));
    settingsBatteryPercentageSizeBtn = overlay({231, 84, 34, 27}, fontSizeImage(percentFontSize), false);
    dash.addSubview(ZVP_NAMED(settingsBatteryPercentageSizeBtn));
    settingsSoundFxButtonOff =
        overlay({230, 122, 34, 27}, ImageSource::resource("bnt_settings_off_1.png"), soundFxOn == 1);
    dash.addSubview(ZVP_NAMED(settingsSoundFxButtonOff));
    settingsShowIconsButtonOff =
        overlay({230, 159, 34, 27}, ImageSource::resource("bnt_settings_off_1.png"), showIcons == 1);
    dash.addSubview(ZVP_NAMED(settingsShowIconsButtonOff));
    settingsRapidAlertOffOnRepeat = overlay({173, 337, 95, 25}, alarmModeImage(rapidChargeAlertOffOnRepeat), false);
    dash.addSubview(ZVP_NAMED(settingsRapidAlertOffOnRepeat));
    settingsFullAlertOffOnRepeat = overlay({173, 372, 95, 25}, alarmModeImage(fullChargeAlertOffOnRepeat), false);
    dash.addSubview(ZVP_NAMED(settingsFullAlertOffOnRepeat));
    settingsChargeAlarmLevelView = std::make_shared<Label>(kChargeAlarmLevelFrame);
    settingsChargeAlarmLevelView->setFont("Verdana-Bold", 10);
    settingsChargeAlarmLevelView->setAlignment(TextAlignment::Center);
    dash.addSubview(ZVP_NAMED(settingsChargeAlarmLevelView));
    showChargeAlarmLevel();

    alertVolSlider = std::make_shared<Slider>(Rect{87, 299, 140, 30});
    alertVolSlider->setMinimumValue(1.0f);
    alertVolSlider->setMaximumValue(10.0f);
    alertVolSlider->setContinuous(true);
    alertVolSlider->setValue(float(alarmVol));
    alertVolSlider->setThumbImage(ImageSource::resource("slider_round_btn.png"));
    alertVolSlider->setBackgroundColor(Color::clear());
    std::weak_ptr<int> alive = lifetime_;
    alertVolSlider->setAction([this, alive](Slider& slider) {
        if (alive.lock()) sliderVolValueChanged(slider);
    });
    alertVolSlider->setHidden(true);
    addBelowNightView(ZVP_NAMED(alertVolSlider));

    setAlarmSoundImage();
}

void ZelvoraProViewController::showSelectedSongTitle() {
    if (!settingsDashView_selectedSongTitleView) return;  // built with the settings screen
    const std::string title = alarmSongTitle.empty() ? "Song" : alarmSongTitle;
    settingsDashView_selectedSongTitleView->setText(services.ui.textMetrics.fittedLine(
        title, "Arial-BoldMT", kSongTitleFontSize, kSongTitleBand.width - 2 * kSongTitleMargin, TextOrigin::Outside));
    settingsDashView_selectedSongTitleView->setHidden(alarmUsesSound == 1);
}

// ============================================================================
// [SECTION] Toggles
// ============================================================================

void ZelvoraProViewController::toggleBatteryPercentageColor() {
    if (percentageIsColorWhite != 1) {
        percentageIsColorWhite = 1;
        settingsPercentageColorWhiteOff->setHidden(true);
    } else {
        percentageIsColorWhite = 0;
        settingsPercentageColorWhiteOff->setHidden(false);
    }
    defaults.setInteger(percentageIsColorWhite, key::percentageIsColorWhite);
    saveDefaults();
    setBatteryPercentageNotCharging(batteryLevel);  // the digits change colour at once
}

void ZelvoraProViewController::batteryPercentageFontSizeToggle() {
    // 1, 2, 3, then 1 again; a size outside them is stored again unchanged.
    if (percentFontSize >= 1 && percentFontSize <= 3) {
        percentFontSize = percentFontSize % 3 + 1;
        settingsBatteryPercentageSizeBtn->setImage(fontSizeImage(percentFontSize));
    }
    defaults.setInteger(percentFontSize, key::percentFontSize);
    saveDefaults();
}

void ZelvoraProViewController::soundFXtoggle() {
    if (soundFxOn != 1) {
        soundFxOn = 1;
        settingsSoundFxButtonOff->setHidden(true);
        playButtonPushSound();  // heard now that sound effects are on
    } else {
        soundFxOn = 0;
        settingsSoundFxButtonOff->setHidden(false);
    }
    defaults.setInteger(soundFxOn, key::soundFx);
    saveDefaults();
}

void ZelvoraProViewController::showIconsToggle() {
    if (showIcons == 0) {
        showIcons = 1;
        settingsShowIconsButtonOff->setHidden(true);
    } else {
        showIcons = 0;
        settingsShowIconsButtonOff->setHidden(false);
        playButtonPushSound();
    }
    defaults.setInteger(showIcons, key::showIcons);
    saveDefaults();
    loadScreen();  // the activity rows again, in the chosen form
}

void ZelvoraProViewController::chargeAlarmLevelStep(int direction) {
    // Off, 50, 55 ... 100, off again; down the other way round. A level
    // outside the steps (a store edited by hand) starts again from off.
    const ValueRange& levels = kChargeAlarmLevels;
    int next = 0;
    if (chargeAlarmLevel == 0 || !levels.contains(chargeAlarmLevel)) {
        next = int(direction > 0 ? levels.min : levels.max);
    } else {
        next = chargeAlarmLevel + direction * int(levels.step);
        if (next < levels.min || next > levels.max) next = 0;
    }
    chargeAlarmLevel = next;
    chargeLevelAlarm.setLevel(chargeAlarmLevel);
    defaults.setInteger(chargeAlarmLevel, key::chargeAlarmLevel);
    saveDefaults();
    showChargeAlarmLevel();
}

void ZelvoraProViewController::showChargeAlarmLevel() {
    if (!settingsChargeAlarmLevelView) return;  // built with the settings screen
    const bool on = chargeAlarmLevel > 0;
    settingsChargeAlarmLevelView->setText(on ? std::to_string(chargeAlarmLevel) + "%" : "OFF");
    settingsChargeAlarmLevelView->setTextColor(on ? kChargeAlarmLevelOn : kChargeAlarmLevelOff);
}

// ============================================================================
// [SECTION] Touch rows
// ============================================================================

void ZelvoraProViewController::settingsTouchBegan(Point p) {
    // While the sounds panel is open only its save control answers.
    if (showingAlarmSoundsPicker) {
        if (p.x > 95 && p.x < 222) closeAlarmSounds();
        return;
    }
    if (within(p, 220, 275, 42, 81)) {
        playButtonPushSound();
        toggleBatteryPercentageColor();
    } else if (within(p, 220, 275, 81, 118)) {
        playButtonPushSound();
        batteryPercentageFontSizeToggle();
    } else if (within(p, 220, 275, 118, 156)) {
        soundFXtoggle();  // clicks itself, when it turns sound effects on
    } else if (within(p, 220, 275, 156, 193)) {
        playButtonPushSound();
        showIconsToggle();
    } else if (within(p, 198, 224, 203, 235)) {
        playButtonPushSound();
        chargeAlarmLevelStep(-1);
    } else if (within(p, 252, 278, 203, 235)) {
        playButtonPushSound();
        chargeAlarmLevelStep(+1);
    } else if (within(p, 41, 142, 237, 293)) {
        // The current choice: a built-in sound opens the panel on it, a song plays its sample.
        if (playSongSampleNow) return;
        playButtonPushSound();
        if (alarmUsesSound == 1)
            showAlarmSounds(alarmSoundNum);
        else
            startSongSample();
    } else if (within(p, 150, 214, 237, 293)) {
        if (playSongSampleNow) return;
        playButtonPushSound();
        showAlarmSounds(alarmSoundNum);
    } else if (within(p, 214, 274, 237, 293)) {
        if (playSongSampleNow) return;
        playButtonPushSound();
        loadSongPicker();
        songPicker->present(true);
    } else if (within(p, 166, 274, 333, 367)) {
        playButtonPushSound();
        rapidChargeAlertToggle();
    } else if (within(p, 166, 274, 367, 404)) {
        playButtonPushSound();
        fullChargeAlertToggle();
    }
}

// ============================================================================
// [SECTION] Missing song
// ============================================================================

void ZelvoraProViewController::sayIfAlarmSongIsMissing() {
    // Only once the library has been read: until then every title is missing.
    if (alarmUsesSound == 1 || !services.musicLibrary.scanned()) return;
    if (alarmSongMissingToldFor == alarmSongTitle) return;
    if (!services.musicLibrary.songsTitled(alarmSongTitle).empty()) return;
    alarmSongMissingToldFor = alarmSongTitle;
    const bool known = alarmSoundNum >= 0 && alarmSoundNum < int(alarmSoundNames.size());
    const std::string instead = known ? "“" + alarmSoundNames[size_t(alarmSoundNum)] + "”" : "a built-in sound";
    // Not answered by the alert delegate: dismissing it stops no alarm.
    auto notice = std::make_shared<AlertView>(
        services.ui, "Alarm Song Not Found",
        "“" + alarmSongTitle + "” is no longer in your music library. The charge alarms play " + instead +
            " until you pick another song.",
        nullptr, std::vector<std::string>{"OK"});
    notice->show();
}

}  // namespace zvp
