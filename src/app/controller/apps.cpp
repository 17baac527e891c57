// Controller apps screen: one full-screen picture of other applications,
// built on the first visit and shown and hidden by the screen switch.
//
// Index of this file
//   [SECTION] Building   loadAppsScreen
#include "app/ZelvoraProViewController.h"

namespace zvp {

// ============================================================================
// [SECTION] Building
// ============================================================================

void ZelvoraProViewController::loadAppsScreen() {
    appScreenView = std::make_shared<ImageView>(Rect{0, 0, 320, 480});
    appScreenView->setImageNamed(isIphone4 ? "apps_screen_iphone_4.png" : "apps_screen.png");
    appScreenView->setHidden(true);
    // Above every view there is now, nav dash included; it takes no touches,
    // so the nav strip answers through it.
    view()->addSubview(ZVP_NAMED(appScreenView));
}

}  // namespace zvp
