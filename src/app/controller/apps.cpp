// Controller apps screen: one full-screen picture of four other applications
// of the maker, built on the first visit and shown and hidden by the screen
// switch. A tap on an application opens its link outside the program; only
// a configured link has a "Tap to view" button, and a link that nothing on
// the desktop opened is said so.
//
// Index of this file
//   [SECTION] Building     loadAppsScreen
//   [SECTION] Links        appsTouchBegan, openAppLink, showLinkNotOpenedAlert
#include "app/ZelvoraProViewController.h"

#include "app/AppStoreLinks.h"

#include "platform/services/UrlOpener.h"
#include "platform/ui/UiContext.h"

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

// Each application's "Tap to view" button, where its card leaves room for
// it: the tall cards of the left column, the wide ones of the right.
struct TapHint {
    Rect frame;
    const char* image;
};
constexpr TapHint kTapHints[kAppStoreLinkCount] = {
    {{18, 203, 96, 20}, "apps_tap_to_view_tall.png"},
    {{18, 392, 96, 20}, "apps_tap_to_view_tall.png"},
    {{196, 211, 80, 15}, "apps_tap_to_view_wide.png"},
    {{190, 403, 80, 15}, "apps_tap_to_view_wide.png"},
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
    for (size_t k = 0; k < appsTapToViewView.size(); ++k) {
        appsTapToViewView[k] = std::make_shared<ImageView>(kTapHints[k].frame);
        appsTapToViewView[k]->setImageNamed(kTapHints[k].image);
        appsTapToViewView[k]->setHidden(appStoreLinks[k].empty());
        appScreenView->addSubview(ZVP_NAMED(appsTapToViewView, k));
    }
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
    if (link < 1 || link > kAppStoreLinkCount || appStoreLinks[size_t(link - 1)].empty()) return;
    appStoreUrl = appStoreLinks[size_t(link - 1)];
    // Handed to the desktop and not waited for; when nothing there opens
    // it, the user hears so instead of seeing nothing happen.
    std::weak_ptr<int> alive = lifetime_;
    const std::string url = appStoreUrl;
    const bool started = services.urlOpener.open(url, [this, alive, url](bool opened) {
        if (alive.lock() && !opened) showLinkNotOpenedAlert(url);
    });
    if (!started) showLinkNotOpenedAlert(url);
}

void ZelvoraProViewController::showLinkNotOpenedAlert(const std::string& url) {
    std::make_shared<AlertView>(services.ui, "The Link Cannot Be Opened",
                                "No program on this computer could open " + url + ".", nullptr,
                                std::vector<std::string>{"OK"})
        ->show();
}

}  // namespace zvp
