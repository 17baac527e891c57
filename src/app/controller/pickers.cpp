// Controller picker wheels: the one data source and delegate of every wheel.
// What a wheel lists follows the controller's mode flags, not which wheel
// asks: the sounds panel's sounds, the theme screen's skins, or the
// activities with icons or as plain labels. The rows are views built in
// advance and kept in the controller's fixed arrays.
//
// Index of this file
//   [SECTION] Data source   numberOfComponentsInPickerView, numberOfRowsInComponent, viewForRow
//   [SECTION] Delegate      didSelectRow
#include "app/ZelvoraProViewController.h"

#include "app/SettingsKeys.h"

#include "platform/foundation/UserDefaults.h"

#include <algorithm>

namespace zvp {

namespace {

enum class WheelMode { AlarmSounds, Skins, ActivitiesWithIcons, ActivityLabels };

// A row of a fixed array, or none past what was built.
template <typename Array>
std::shared_ptr<View> rowOf(const Array& rows, int row, int built) {
    if (row < 0 || row >= built || size_t(row) >= rows.size()) return nullptr;
    return rows[size_t(row)];
}

}  // namespace

static WheelMode wheelMode(const ZelvoraProViewController& c) {
    if (c.showingAlarmSoundsPicker) return WheelMode::AlarmSounds;
    if (c.pickingSkins) return WheelMode::Skins;
    if (c.showIcons == 1) return WheelMode::ActivitiesWithIcons;
    return WheelMode::ActivityLabels;
}

// ============================================================================
// [SECTION] Data source
// ============================================================================

int ZelvoraProViewController::numberOfComponentsInPickerView(PickerView&) { return 1; }

int ZelvoraProViewController::numberOfRowsInComponent(PickerView&, int) {
    // Never more rows than row views were built: a count past them would
    // hand the wheel rows that do not exist.
    switch (wheelMode(*this)) {
        case WheelMode::AlarmSounds: return std::clamp(thisSoundSlot, 0, kAlarmSoundCount);
        case WheelMode::Skins: return std::min(int(skinsTitles.size()), thisSkinSlot);
        case WheelMode::ActivitiesWithIcons: return std::min(int(activitiesLables.size()), thisActivitySlot);
        case WheelMode::ActivityLabels: return std::clamp(thisActivityLabel, 0, kActivityRowSlots);
    }
    return 0;
}

std::shared_ptr<View> ZelvoraProViewController::viewForRow(PickerView&, int row, int) {
    switch (wheelMode(*this)) {
        case WheelMode::AlarmSounds: return rowOf(soundSlotView, row, thisSoundSlot);
        case WheelMode::Skins: return rowOf(skinSlotLabel, row, thisSkinSlot);
        case WheelMode::ActivitiesWithIcons: return rowOf(activitySlotView, row, thisActivitySlot);
        case WheelMode::ActivityLabels: return rowOf(activityLabel, row, thisActivityLabel);
    }
    return nullptr;
}

// ============================================================================
// [SECTION] Delegate
// ============================================================================

void ZelvoraProViewController::didSelectRow(PickerView&, int row, int) {
    switch (wheelMode(*this)) {
        case WheelMode::AlarmSounds: {
            if (row < 0 || row >= int(alarmSoundFiles.size())) return;
            // Stop the preview of the previous choice, then preview this one.
            stopAlarmSoundPreview(alarmSoundNum);
            previewAlarmSound(row);
            alarmSoundNum = row;
            setAlarmSoundImage();
            break;
        }
        case WheelMode::Skins:
            // Previewed on the theme screen; stored only when the user saves.
            if (row < 0 || row >= int(skinsFiles.size())) return;
            skinRowSelected = row;
            skinFileToShow = skinsFiles[size_t(row)];
            customizeScreen();
            break;
        case WheelMode::ActivitiesWithIcons:
        case WheelMode::ActivityLabels:
            activitiesRowLast = row;
            defaults.setInteger(activitiesRowLast, key::activitiesRowLast);
            saveDefaults();
            break;
    }
}

}  // namespace zvp
