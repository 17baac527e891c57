// Controller tips screen: 19 battery-saving tips as a slide show in a
// horizontally paging scroll view over a full-screen backdrop, with a row
// of page dots. The one-second tick moves it on every 7 seconds until the
// user swipes. It wraps both ways with two extra pages, a copy of the last
// slide before the first and a copy of the first after the last: resting on
// a copy, it jumps without animation to the slide with the same picture.
//
// Index of this file
//   [SECTION] Building           loadTipSlides
//   [SECTION] Showing            showTipScroller, dismissTipScroller
//   [SECTION] Advance and wrap   tipScrollPage, slideForwardOneTipFrame, prepareCircularScrollForNextSlide,
//                                scrollViewDidEndDecelerating
#include "app/ZelvoraProViewController.h"

#include <cmath>

namespace zvp {

namespace {

constexpr float kPageWidth = 320;
constexpr float kPageHeight = 357;

constexpr const char* kSlides[] = {
    "intro_screen_1.png",
    "bluetooth_screen_2.png",
    "brightness_screen_3.png",
    "wifi_screen_4.png",
    "vibrate_screen_5.png",
    "exit_apps_screen_6.png",
    "disable_location_screen_7.png",
    "networks_wifi_screen_8.png",
    "turn_off_3g_screen_9.png",
    "fetch_data_less_often_screen_10.png",
    "ideal_temperature_screen_11.png",
    "update_software_screen_12.png",
    "decrease_volume_screen_13.png",
    "turn_off_eq_screen_14.png",
    "lock_immediately_screen_15.png",
    "turn_off_notifications_screen_17.png",
    "turn_off_sounds_screen_18.png",
    "turn_off_push_mail_screen_19.png",
    "upgrade_screen_20.png",
};

Rect pageRect(int page) { return {float(page) * kPageWidth, 0, kPageWidth, kPageHeight}; }

}  // namespace

// ============================================================================
// [SECTION] Building
// ============================================================================

void ZelvoraProViewController::loadTipSlides() {
    // The backdrop covers the whole screen, nav dash included; it takes no
    // touches, so the nav strip still answers through it.
    tipsBackDropView = std::make_shared<ImageView>(Rect{0, 0, 320, 480});
    tipsBackDropView->setImageNamed("battery_tips_backdrop.png");
    tipsBackDropView->setHidden(true);
    addBelowNightView(ZVP_NAMED(tipsBackDropView));
    pageIndicatorView = std::make_shared<ImageView>(Rect{0, 406, 320, 18});
    pageIndicatorView->setImageNamed("indicator_page_1.png");
    pageIndicatorView->setHidden(true);
    tipsBackDropView->addSubview(ZVP_NAMED(pageIndicatorView));
    touchedSlideShowScreen = false;
    tipSlideShowing = 0;

    sv = std::make_shared<ScrollView>(Rect{0, 49, kPageWidth, kPageHeight});
    sv->setBounces(true);
    sv->setPagingEnabled(true);
    sv->setDelegate(this);
    sv->setUserInteractionEnabled(true);
    sv->setShowsHorizontalScrollIndicator(false);
    sv->setShowsVerticalScrollIndicator(false);
    sv->setHidden(true);

    slideImages.assign(std::begin(kSlides), std::end(kSlides));
    // The dots by the page being left: page p leaves for slide p + 1, and the
    // two pages past the last slide for slides 1 and 2.
    pageIndicators.clear();
    for (int k = 1; k <= 19; ++k) pageIndicators.push_back("indicator_page_" + std::to_string(k) + ".png");
    pageIndicators.push_back("indicator_page_1.png");
    pageIndicators.push_back("indicator_page_2.png");
    lastPrensentationSlideindexNum = int(pageIndicators.size()) - 3;

    const int n = int(slideImages.size());
    auto addPage = [this](int page, const std::string& picture) {
        slideImageView = std::make_shared<ImageView>(pageRect(page));
        slideImageView->setImageNamed(picture);
        sv->addSubview(ZVP_NAMED(slideImageView));
    };
    addPage(0, slideImages.back());  // the copy of the last slide
    for (int k = 1; k <= n; ++k) addPage(k, slideImages[size_t(k - 1)]);
    addPage(n + 1, slideImages.front());  // the copy of the first

    sv->setContentSize({float(n) * kPageWidth + 2 * kPageWidth, kPageHeight});
    sv->setContentOffset({0, 0}, false);
    addBelowNightView(ZVP_NAMED(sv));
    sv->scrollRectToVisible(pageRect(1), false);
    showingTipsSlideShow = false;
}

// ============================================================================
// [SECTION] Showing
// ============================================================================

void ZelvoraProViewController::showTipScroller() {
    tipsBackDropView->setHidden(false);
    sv->setHidden(false);
    pageIndicatorView->setHidden(false);
    showingTipsSlideShow = true;
    touchedSlideShowScreen = false;
    // secondsThatSlideHasShown keeps its count: the first step after a
    // return can come sooner than 7 seconds.
}

void ZelvoraProViewController::dismissTipScroller() {
    tipsBackDropView->setHidden(true);
    sv->setHidden(true);
    pageIndicatorView->setHidden(true);
    showingTipsSlideShow = false;
    tipSlideShowing = 1;
    sv->setContentOffset({kPageWidth, 0}, false);
    // Back on slide 1: the dots say so when the screen is next shown.
    pageIndicatorView->setImageNamed(pageIndicators.front());
}

// ============================================================================
// [SECTION] Advance and wrap
// ============================================================================

int ZelvoraProViewController::tipScrollPage() const {
    const float x = sv->contentOffset().x;
    const float w = sv->frame().width;
    const float pages = float(slideImages.size() + 2);
    return int(std::floor((x - w / pages) / w) + 1);
}

void ZelvoraProViewController::slideForwardOneTipFrame() {
    tipSlideShowing += 1;
    // Past the last page the scroll view stays where it is.
    sv->scrollRectToVisible(pageRect(tipSlideShowing), true);
    // The scroll has only started: the page found there is the one being left.
    prepareCircularScrollForNextSlide();
    if (tipSlideShowing == 1) {
        // Wrapped to slide 1 (or the first step after building): it shows
        // once and the show moves on to slide 2.
        pageIndicatorView->setImageNamed(pageIndicators[0]);
        slideForwardOneTipFrame();
    }
}

void ZelvoraProViewController::prepareCircularScrollForNextSlide() {
    const int n = int(slideImages.size());
    currentTipScrollPage = tipScrollPage();
    if (!touchedSlideShowScreen && currentTipScrollPage >= 0 && currentTipScrollPage < int(pageIndicators.size()))
        pageIndicatorView->setImageNamed(pageIndicators[size_t(currentTipScrollPage)]);
    if (currentTipScrollPage == 0) {
        tipSlideShowing = n;
        sv->setContentOffset({float(n) * kPageWidth, 0}, false);
    } else if (currentTipScrollPage == n + 1) {
        tipSlideShowing = 1;
        sv->setContentOffset({kPageWidth, 0}, false);
    }
}

void ZelvoraProViewController::scrollViewDidEndDecelerating(ScrollView&) {
    currentTipScrollPage = tipScrollPage();
    const int page = currentTipScrollPage;
    if (page == 0)
        pageIndicatorView->setImageNamed(pageIndicators[size_t(lastPrensentationSlideindexNum)]);
    else if (page >= 1 && page <= int(pageIndicators.size()))
        pageIndicatorView->setImageNamed(pageIndicators[size_t(page - 1)]);
    touchedSlideShowScreen = true;  // the automatic advance stops until the next visit
    prepareCircularScrollForNextSlide();
}

}  // namespace zvp
