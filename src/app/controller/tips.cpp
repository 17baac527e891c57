// Controller tips screen: battery-saving tips as a slide show over a
// full-screen backdrop with a row of page dots. Built on the first visit,
// shown and hidden by the screen switch.
//
// Index of this file
//   [SECTION] Building   loadTipSlides
//   [SECTION] Showing    showTipScroller, dismissTipScroller
#include "app/ZelvoraProViewController.h"

namespace zvp {

// ============================================================================
// [SECTION] Building
// ============================================================================

void ZelvoraProViewController::loadTipSlides() {
    // The backdrop covers the whole screen, nav dash included; it takes no
    // touches, so the nav strip still answers through it.
    tipsBackDropView = std::make_shared<ImageView>(Rect{0, 0, 320, 480});
    tipsBackDropView->setImageNamed("battery_tips_backdrop.png");
    tipsBackDropView->setHidden(true);
    view()->addSubview(ZVP_NAMED(tipsBackDropView));
    pageIndicatorView = std::make_shared<ImageView>(Rect{0, 406, 320, 18});
    pageIndicatorView->setImageNamed("indicator_page_1.png");
    pageIndicatorView->setHidden(true);
    tipsBackDropView->addSubview(ZVP_NAMED(pageIndicatorView));
    touchedSlideShowScreen = false;
    showingTipsSlideShow = false;
}

// ============================================================================
// [SECTION] Showing
// ============================================================================

void ZelvoraProViewController::showTipScroller() {
    tipsBackDropView->setHidden(false);
    pageIndicatorView->setHidden(false);
    showingTipsSlideShow = true;
    touchedSlideShowScreen = false;
}

void ZelvoraProViewController::dismissTipScroller() {
    tipsBackDropView->setHidden(true);
    pageIndicatorView->setHidden(true);
    showingTipsSlideShow = false;
}

}  // namespace zvp
