// Controller navigation and touch dispatch. Six screens share the root view:
// Main, Theme, Settings, Tips, Charge and Apps. Every touch no widget takes
// arrives here and is tested against fixed regions of the 320 x 480 screen;
// every change of screen goes through navButtonPushed, which hides the
// panels, builds a screen on its first visit and slides the nav highlight.
//
// Index of this file
//   [SECTION] Touches, keys    touchesBegan, touchesMoved, touchesEnded, touchesCancelled, keyPressed,
//                              navStripButtonPushed, visiblePercentageView, dispatchTouchEvent,
//                              dispatchTouchEndEvent
//   [SECTION] Screen switch    navButtonPushed, moveNavButton, hideAllPanels, setBatteryPictureHidden
//   [SECTION] Percentage drag  animateFirstTouchAtPoint, animateView
#include "app/ZelvoraProViewController.h"

#include "app/SettingsKeys.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiContext.h"

#include <algorithm>

namespace zvp {

namespace {

// The nav strip: y above 430, six buttons 53 points apart; the highlight
// moves 52 points a button.
constexpr float kNavStripTop = 430;
constexpr float kNavButtonWidth = 53;
constexpr int kHighlightStep = 52;
constexpr const char* kNavLogLines[7] = {"",
                                         "NAV--Pushed-->Main",
                                         "NAV--Pushed-->Theme",
                                         "NAV--Pushed-->Settings",
                                         "NAV--Pushed-->Tips",
                                         "NAV--Pushed-->Charge",
                                         "NAV--Pushed-->Apps"};

// The screen whose button holds x (bounds exclusive), or 0.
int navButtonAt(float x) {
    for (int screen = 1; screen <= 6; ++screen) {
        const float left = kNavButtonWidth * float(screen - 1), right = kNavButtonWidth * float(screen);
        if (x > left && x < right) return screen;
    }
    return 0;
}

}  // namespace

// ============================================================================
// [SECTION] Touches, keys
// ============================================================================

void ZelvoraProViewController::touchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    const Point p = touches.front().location;

    if (p.y > kNavStripTop)
        if (const int screen = navButtonAt(p.x)) navStripButtonPushed(screen);

    // Then the rows of the screen now in use, tried in the order Main,
    // Settings, Charge, Theme, Apps (the Tips screen has none).
    if (mainScreenActive()) {
        ImageView* percentage = visiblePercentageView();
        if (percentage && percentage->frame().containsStrictly(p)) animateFirstTouchAtPoint(p, *percentage);
    } else if (settingsScreenActive()) {
        settingsTouchBegan(p);
    } else if (chargeScreenActive()) {
        // Any touch lowers the night view; the moon raises it while a charge is tracked.
        if (dimScreenUp)
            dismissDimScreen();
        else if (p.x > 37 && p.x < 78 && p.y > 374 && p.y < 414 && deviceIsCharging)
            showDimScreen();
    } else if (themeScreenActive()) {
        touchedThemeScreen(p);
    } else if (appsScreenActive()) {
        appsTouchBegan(p);
    }
}

void ZelvoraProViewController::keyPressed(char32_t key) {
    if (key >= U'1' && key <= U'6') navStripButtonPushed(int(key - U'0'));
}

void ZelvoraProViewController::navStripButtonPushed(int screen) {
    // Once start-up has finished and while no song sample plays. The sounds
    // panel hides the strip: it answers again once the panel is closed, so
    // that no screen is left with the panel still open.
    if (!lateLoadingDone || playSongSampleNow || showingAlarmSoundsPicker) return;
    consoleLog(kNavLogLines[screen]);
    navButtonPushed(screen, 1);
}

void ZelvoraProViewController::touchesMoved(const TouchSet& touches) {
    if (!mainScreenActive()) return;
    for (const Touch& touch : touches) dispatchTouchEvent(visiblePercentageView(), touch.location);
}

void ZelvoraProViewController::touchesEnded(const TouchSet& touches) {
    if (!mainScreenActive()) return;
    for (const Touch& touch : touches) dispatchTouchEndEvent(visiblePercentageView(), touch.location);
}

void ZelvoraProViewController::touchesCancelled(const TouchSet& touches) { touchesEnded(touches); }

ImageView* ZelvoraProViewController::visiblePercentageView() const {
    if (percentFontSize < 1 || percentFontSize > 3) return nullptr;
    return batteryPercentageView[size_t(percentFontSize)].get();
}

void ZelvoraProViewController::dispatchTouchEvent(View* view, Point position) {
    // The percentage follows the finger while it stays on it, above y = 200.
    if (view && view->frame().containsStrictly(position) && position.y < 200) view->setCenter(position);
}

void ZelvoraProViewController::dispatchTouchEndEvent(View* view, Point position) {
    if (!view || !view->frame().containsStrictly(position)) return;
    // Never a place off the screen, whatever reported the touch.
    const Point place{std::clamp(position.x, 0.0f, bounds.width), std::clamp(position.y, 0.0f, bounds.height)};
    batteryPercentageCenterX = place.x;
    batteryPercentageCenterY = place.y;
    defaults.setInteger(int64_t(batteryPercentageCenterX), key::batteryPercentageCenterX);
    defaults.setInteger(int64_t(batteryPercentageCenterY), key::batteryPercentageCenterY);
    saveDefaults();
    for (int s = 1; s <= 3; ++s) animateView(*batteryPercentageView[size_t(s)], place);
}

// ============================================================================
// [SECTION] Screen switch
// ============================================================================

void ZelvoraProViewController::navButtonPushed(int screen, int click) {
    if (click > 0) playButtonPushSound();
    currentScreen = Screen::None;
    isFullChargeDue();

    // Leaving the previous screen
    switch (buttonPushedWas) {
        case 0: buttonPushedWas = 1; break;  // the first move starts from the Main button
        case 2:
            // Leaving saves the preview, and the wheel lists the activities
            // again, back on the user's row rather than on the skin's.
            saveTheme();
            pickingSkins = false;
            pickerView->reloadAllComponents();
            pickerView->selectRow(activitiesRowLast, 0, false);
            [[fallthrough]];
        case 5:
            // The refreshes of these screens shrank the filler away; shown
            // again, the battery fills to the level instead of looking full.
            transformSize = transformSizeForLevel(batteryLevel);
            growBattery(transformSize);
            break;
        case 3:
            // Plugging in switches to Charge even with the sounds panel open:
            // it closes as its save tap would.
            if (showingAlarmSoundsPicker) closeAlarmSounds();
            break;
        case 4: dismissTipScroller(); break;
        default: break;
    }
    moveNavButton((screen - buttonPushedWas) * kHighlightStep);
    hideAllPanels();
    // The settings, tips, charge and apps pages cover the whole battery
    // picture: hidden there, its glow costs no drawing.
    setBatteryPictureHidden(screen >= 3 && screen <= 6);

    // Entering the new one, built on its first visit
    switch (screen) {
        case 1:
            showFasterLoadingMessage();
            pickingSkins = false;
            pickerView->reloadAllComponents();
            pickerView->setHidden(false);
            currentScreen = Screen::Main;
            customizingSkins = false;
            pushedCustomizeButton = false;
            showCorrectPercentageFontSize();
            break;
        case 2:
            if (!skinFilesLoaded) {
                loadSkinFiles();
                loadSkinLables();
                skinFilesLoaded = true;
            }
            pickingSkins = true;
            currentScreen = Screen::Theme;
            growBattery(0.001f);  // the whole skin shows
            hideMainPercentageBatteryLevel();
            pickerView->reloadAllComponents();
            pickerView->setHidden(false);
            pushedCustomizeButton = true;
            customizingSkins = true;
            customizeScreen();
            break;
        case 3:
            if (!soundPickersLoaded) {
                loadSettingsDash();
                loadSoundPickers();
                soundPickersLoaded = true;
            }
            currentScreen = Screen::Settings;
            settingsDashView->setHidden(false);
            hideMainPercentageBatteryLevel();
            alertVolSlider->setHidden(false);
            sayIfAlarmSongIsMissing();
            break;
        case 4:
            if (!tipSlidesLoaded) {
                loadTipSlides();
                tipSlidesLoaded = true;
            }
            currentScreen = Screen::Tips;
            showTipScroller();
            break;
        case 5:
            if (!chargingDashLoaded) {
                loadChargingDash();
                chargingDashLoaded = true;
            }
            currentScreen = Screen::Charge;
            showFullChargeExplainationMessage();
            showRechargeDash();
            hideMainPercentageBatteryLevel();
            break;
        case 6:
            if (!appsScreenLoaded) {
                loadAppsScreen();
                appsScreenLoaded = true;
            }
            currentScreen = Screen::Apps;
            appScreenView->setHidden(false);
            break;
        default: break;  // no screen: none is active afterwards
    }
    buttonPushedWas = screen;
    showSimulatedBatteryCaption();
    // A plug-in while the skin wheel was up is handled now that it is gone.
    if (!pickingSkins) handleHeldBatteryChanges();
}

void ZelvoraProViewController::moveNavButton(int distance) {
    services.ui.animator.beginAnimations("MoveNavButton", 0.3);
    sendCompletionToDispatcher();
    ca3DnavDashActiveButtonTrans = ca3DnavDashActiveButtonTrans.translated(float(distance), 0, 0);
    navDashActiveButtonView->setLayerTransform(ca3DnavDashActiveButtonTrans);
    services.ui.animator.commitAnimations();
}

void ZelvoraProViewController::setBatteryPictureHidden(bool hidden) {
    for (const auto& view : {imageView, imageViewSkin, reflectionView, imageSliceView}) view->setHidden(hidden);
}

void ZelvoraProViewController::hideAllPanels() {
    rechargingDashNotPluggedInView->setHidden(true);
    pickerView->setHidden(true);
    settingsDashView->setHidden(true);
    rechargingDashView->setHidden(true);
    if (alertVolSlider) alertVolSlider->setHidden(true);
    if (appScreenView) appScreenView->setHidden(true);
    customizeBadgeExclamationView->setHidden(true);
}

// ============================================================================
// [SECTION] Percentage drag
// ============================================================================

void ZelvoraProViewController::animateFirstTouchAtPoint(Point, View& view) {
    services.ui.animator.beginAnimations("", 0.15);
    view.setTransform(AffineTransform::scale(1.3f, 1.3f));
    services.ui.animator.commitAnimations();
}

void ZelvoraProViewController::animateView(View& view, Point position) {
    services.ui.animator.beginAnimations("", 0.15);
    view.setCenter(position);
    view.setTransform(AffineTransform::identity());
    services.ui.animator.commitAnimations();
}

}  // namespace zvp
