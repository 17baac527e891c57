// Controller alarm sound chooser: the sounds panel with its wheel of the
// built-in sounds, each previewed when it is turned to; the song picker over
// the music library; and the short sample of the chosen song. The wheel's
// selection itself arrives through the picker delegate (pickers.cpp).
//
// Index of this file
//   [SECTION] Sounds panel    loadSoundPickers, showAlarmSounds, closeAlarmSounds
//   [SECTION] Previews        previewAlarmSound, stopAlarmSoundPreview
//   [SECTION] Song picker     loadSongPicker, mediaPickerDidPickMediaItems, mediaPickerDidCancel
//   [SECTION] Song sample     startSongSample
#include "app/ZelvoraProViewController.h"

#include "app/SettingsKeys.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/media/MusicLibrary.h"
#include "platform/media/SoundPlayer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiContext.h"

namespace zvp {

// ============================================================================
// [SECTION] Sounds panel
// ============================================================================

void ZelvoraProViewController::loadSoundPickers() {
    // A zero size: the wheel takes the standard size.
    soundsPickerView = std::make_shared<PickerView>(Rect{0, 264, 0, 0});
    soundsPickerView->setShowsSelectionIndicator(true);
    soundsPickerView->setDelegate(this);
    soundsPickerView->setDataSource(this);
    soundsPickerView->selectRow(alarmSoundNum, 0, true);
    soundsPickerView->setHidden(true);
    addBelowNightView(ZVP_NAMED(soundsPickerView));

    // Above the wheel: a frame open where the wheel turns.
    viewSoundsPanelView = std::make_shared<ImageView>(Rect{0, 0, 320, 480});
    viewSoundsPanelView->setImageNamed("alarm_sounds_panel.png");
    viewSoundsPanelView->setHidden(true);
    addBelowNightView(ZVP_NAMED(viewSoundsPanelView));
}

void ZelvoraProViewController::showAlarmSounds(int soundNum) {
    // Opening the panel makes the built-in sounds the choice at once; the
    // song's title stays stored for a later return to it.
    alarmUsesSound = 1;
    alarmSoundNum = soundNum;
    setAlarmSoundImage();
    showingAlarmSoundsPicker = true;

    for (auto& row : soundSlotView) row.reset();
    for (thisSoundSlot = 0; thisSoundSlot < kAlarmSoundCount; ++thisSoundSlot) {
        const size_t n = size_t(thisSoundSlot);
        soundSlotView[n] = std::make_shared<ImageView>(Rect{0, 0, 292, 42});
        soundSlotView[n]->setImageNamed("alarm_event_slot.png");
        soundSlotTitleView = std::make_shared<TextView>(Rect{-1, 0, 300, 35});
        soundSlotTitleView->setText(n < alarmSoundNames.size() ? alarmSoundNames[n] : std::string());
        soundSlotTitleView->setBackgroundColor(Color::clear());
        soundSlotTitleView->setEditable(false);
        soundSlotTitleView->setFont("Verdana-Bold", 15);
        soundSlotTitleView->setAlignment(TextAlignment::Left);
        soundSlotTitleView->setTextColor(Color::rgb255(62, 105, 179));
        soundSlotView[n]->addSubview(soundSlotTitleView);
        smallSoundIconView = std::make_shared<ImageView>(Rect{203, 1, 82, 41});
        smallSoundIconView->setImageNamed("alarm_sound_" + std::to_string(thisSoundSlot) + ".png");
        soundSlotView[n]->addSubview(smallSoundIconView);
        ZVP_NAMED(soundSlotView, n);
    }

    soundsPickerView->reloadAllComponents();
    soundsPickerView->selectRow(soundNum, 0, true);
    soundsPickerView->setHidden(false);
    viewSoundsPanelView->setHidden(false);
    alertVolSlider->setHidden(true);
    navDashView->setHidden(true);

    previewAlarmSound(soundNum);
}

void ZelvoraProViewController::closeAlarmSounds() {
    stopAlarmSoundPreview(alarmSoundNum);
    soundsPickerView->setHidden(true);
    viewSoundsPanelView->setHidden(true);
    alertVolSlider->setHidden(false);
    showingAlarmSoundsPicker = false;
    navDashView->setHidden(false);
}

// ============================================================================
// [SECTION] Previews
// ============================================================================

void ZelvoraProViewController::previewAlarmSound(int n) {
    if (n < 0 || n >= int(alarmSoundFiles.size())) return;  // no table before the late loading
    if (alarmSoundIsVibration(n)) {
        vibrateAlarmOn = true;
        return;
    }
    loadSingleAlarmSound(n);
    SoundPlayer& player = *audioPlayerAlarmSound[size_t(n)];
    player.setVolume(float(alarmVol * 0.1));
    player.play();  // from the start
}

void ZelvoraProViewController::stopAlarmSoundPreview(int n) {
    if (n < 0 || n >= int(alarmSoundFiles.size())) return;
    if (alarmSoundIsVibration(n))
        vibrateAlarmOn = false;
    else if (auto& player = audioPlayerAlarmSound[size_t(n)])
        player->stop();  // the next play starts from the beginning
}

// ============================================================================
// [SECTION] Song picker
// ============================================================================

void ZelvoraProViewController::loadSongPicker() {
    MusicLibrary& library = services.musicLibrary;
    if (!songPicker) {
        songPicker = std::make_shared<SongPicker>(services.ui);
        ZVP_NAMED(songPicker);
        songPicker->setPrompt("Please pick a song to play for charge alarm");
        songPicker->setDelegate(this);
        songPicker->setMusicFolder(library.folder());
    }
    songPickerLoaded = true;
    // The list follows the library: the songs found so far while the folder
    // is still read, more as they come.
    auto showSongs = [this, alive = std::weak_ptr<int>(lifetime_)] {
        if (!alive.lock() || !songPicker) return;
        const MusicLibrary& songs = services.musicLibrary;
        songPicker->setSongs(songs.songs(),
                             songs.scanned() ? SongPicker::Listing::Complete : SongPicker::Listing::SoFar);
    };
    library.setChangeHandler(showSongs);
    if (!library.scanned() && !library.scanning()) library.scan();
    showSongs();
}

void ZelvoraProViewController::mediaPickerDidPickMediaItems(SongPicker& picker, const std::vector<Song>& items) {
    for (const Song& item : items) alarmSongTitle = item.title;  // the last one counts
    picker.dismiss(true);
    if (!items.empty()) {
        alarmUsesSound = 0;
        defaults.setInteger(alarmUsesSound, key::alarmUsesSoundFile);
        defaults.setObject(alarmSongTitle, key::alarmSongTitle);
        saveDefaults();
    }
    setAlarmSoundImage();
    startSongSample();
}

void ZelvoraProViewController::mediaPickerDidCancel(SongPicker& picker) { picker.dismiss(true); }

// ============================================================================
// [SECTION] Song sample
// ============================================================================

void ZelvoraProViewController::startSongSample() {
    // The ninth tick ends it (oneSecondTimerTasks).
    playSongSampleNow = true;
    playingShortSongSampleView->setHidden(false);
    playingShortSongSampleBadgeFadeOut();
    playAlarmMusic();
}

}  // namespace zvp
