// Controller dim screen, the night view: a dark page that slides up over
// every screen while the battery charges, on which only the level drifts,
// bouncing off the edges and changing colour at each bounce. Its 0.05 s
// drift timer runs only while the view is up, so that the program is back
// to one wake-up a second once it is down.
//
// Index of this file
//   [SECTION] Raising and lowering   showDimScreen, dismissDimScreen
//   [SECTION] The drift              fastTimerTasks, nightViewPercentageHitWall
//   [SECTION] Stacking               addBelowNightView
#include "app/ZelvoraProViewController.h"

#include "platform/foundation/Timer.h"
#include "platform/media/SoundPlayer.h"
#include "platform/ui/UiContext.h"

#include <algorithm>

namespace zvp {

namespace {

constexpr double kDriftInterval = 0.05;
constexpr double kSlideSeconds = 0.75;
constexpr float kScreenHeight = 480;
// The walls the centre of the percentage turns at: half of it goes past the
// left, top and right edges before it turns. At the bottom it turns before
// it covers the "Tap to return" hint at the foot of the page, which starts
// at y 428: the 65-point view comes down to y 425 at the most.
constexpr float kRightWall = 320, kBottomWall = 392;

// The colours of the text, one per bounce, in turn.
constexpr int kNightColours[11][3] = {
    {0, 240, 255}, {204, 255, 0}, {255, 229, 0},   {254, 0, 205}, {255, 8, 32},  {255, 134, 0},
    {255, 255, 255}, {196, 0, 255}, {201, 175, 163}, {0, 197, 255}, {204, 255, 0},
};

}  // namespace

// ============================================================================
// [SECTION] Raising and lowering
// ============================================================================

void ZelvoraProViewController::showDimScreen() {
    dimScreenView->setImageNamed("dim_screen_badge.png");
    batteryPercentageNightView->setImageNamed("batteryPercentageNightViewBlank.png");
    if (fastTimer) fastTimer->invalidate();
    std::weak_ptr<int> alive = lifetime_;
    fastTimer = Timer::scheduled(services.loop, kDriftInterval, TimerRepeat::Repeating, [this, alive](Timer&) {
        if (alive.lock()) fastTimerTasks();
    });
    if (soundFxOn == 1 && audioPlayerShowScreen) audioPlayerShowScreen->play();
    dimScreenUp = true;

    services.ui.animator.beginAnimations("ShowDimScreen", kSlideSeconds);
    sendCompletionToDispatcher();  // the wheel behind it is hidden once it covers the screen
    dimScreenTransform = dimScreenTransform.translated(0, -kScreenHeight);
    dimScreenView->setTransform(dimScreenTransform);
    services.ui.animator.commitAnimations();
}

void ZelvoraProViewController::dismissDimScreen() {
    if (fastTimer) fastTimer->invalidate();
    fastTimer.reset();
    if (soundFxOn == 1 && audioPlayerDismissScreen) audioPlayerDismissScreen->play();
    dimScreenUp = false;

    services.ui.animator.beginAnimations("DismissDimScreen", kSlideSeconds);
    sendCompletionToDispatcher();
    dimScreenTransform = dimScreenTransform.translated(0, kScreenHeight);
    dimScreenView->setTransform(dimScreenTransform);
    services.ui.animator.commitAnimations();
}

// ============================================================================
// [SECTION] The drift
// ============================================================================

void ZelvoraProViewController::fastTimerTasks() {
    if (!dimScreenUp) return;
    // A jump, not an animation: 2 points sideways and 1 up or down, 20 times a second.
    Point centre = batteryPercentageNightView->center();
    centre.x += percentageAnimatePos.x;
    centre.y += percentageAnimatePos.y;
    batteryPercentageNightView->setCenter(centre);
    if (centre.x > kRightWall || centre.x < 0) {
        nightViewPercentageHitWall();
        percentageAnimatePos.x = -percentageAnimatePos.x;
    }
    if (centre.y > kBottomWall || centre.y < 0) {
        nightViewPercentageHitWall();
        percentageAnimatePos.y = -percentageAnimatePos.y;
    }
}

void ZelvoraProViewController::nightViewPercentageHitWall() {
    rotatingTextColorNum += 1;
    if (rotatingTextColorNum > 10 || rotatingTextColorNum < 0) rotatingTextColorNum = 0;
    const int* c = kNightColours[rotatingTextColorNum];
    batteryPercentageNightViewText->setTextColor(Color::rgb255(c[0], c[1], c[2]));
}

// ============================================================================
// [SECTION] Stacking
// ============================================================================

void ZelvoraProViewController::addBelowNightView(const std::shared_ptr<View>& screenView) {
    // The night view covers everything, nav dash included, whichever screen
    // is switched to under it; screens built later go below it.
    const auto& children = view()->subviews();
    const auto at = std::find(children.begin(), children.end(), dimScreenView);
    if (at == children.end())
        view()->addSubview(screenView);
    else
        view()->insertSubview(screenView, size_t(at - children.begin()));
}

}  // namespace zvp
