// Controller apps screen: one full-screen picture of four other applications
// of the maker, built on the first visit and shown and hidden by the screen
// switch. A tap on an application opens its link outside the program.
//
// Index of this file
//   [SECTION] Building     loadAppsScreen
//   [SECTION] Links        appsTouchBegan, openAppLink
#include "app/ZelvoraProViewController.h"

#include "app/AppStoreLinks.h"

#include "platform/services/UrlOpener.h"

namespace zvp {

namespace {

// The area of each link, bounds exclusive, link 1 first.
struct LinkArea {
    float left, right, top, bottom;
};
constexpr LinkArea kLinkAreas[kAppStoreLinkCount] = {
    {0, 130, 45, 237},
    {0, 130, 248, 426},
    {130, 320, 168, 237},
    {130, 320, 363, 426},
};

}  // namespace

// ============================================================================
// [SECTION] Building
// ============================================================================

void ZelvoraProViewController::loadAppsScreen() {
    appScreenView = std::make_shared<ImageView>(Rect{0, 0, 320, 480});
    appScreenView->setImageNamed(isIphone4 ? "apps_screen_iphone_4.png" : "apps_screen.png");
    appScreenView->setHidden(true);
    // Above every screen there is now, nav dash included (the night view
    // stays on top); it takes no touches, so the nav strip answers through it.
    addBelowNightView(ZVP_NAMED(appScreenView));
    appStoreLinks = readAppStoreLinks(services.config, services.urlOpener);
}

// ============================================================================
// [SECTION] Links
// ============================================================================

void ZelvoraProViewController::appsTouchBegan(Point p) {
    for (int k = 0; k < kAppStoreLinkCount; ++k) {
        const LinkArea& a = kLinkAreas[k];
        if (p.x > a.left && p.x < a.right && p.y > a.top && p.y < a.bottom) {
            openAppLink(k + 1);
            return;
        }
    }
}

void ZelvoraProViewController::openAppLink(int link) {
    if (link < 1 || link > kAppStoreLinkCount) return;
    appStoreUrl = appStoreLinks[size_t(link - 1)];
    // Handed to the desktop, not waited for; the outcome is not the program's.
    services.urlOpener.open(appStoreUrl);
}

}  // namespace zvp
