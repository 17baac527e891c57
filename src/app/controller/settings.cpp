// Controller settings screen: a full-screen picture whose places the user
// taps to change a setting, with small views laid over it that show each
// setting's state. Built on the first visit to the screen.
//
// Index of this file
//   [SECTION] Building   loadSettingsDash
#include "app/ZelvoraProViewController.h"

namespace zvp {

// ============================================================================
// [SECTION] Building
// ============================================================================

void ZelvoraProViewController::loadSettingsDash() {
    settingsDashView->setImageNamed("settings_dashboard.png");
    setAlarmSoundImage();
    settingsScreenActive = false;
}

}  // namespace zvp
