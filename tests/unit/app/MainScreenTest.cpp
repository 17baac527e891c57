// The main screen: the percentage digits, its three sizes and its drag, the
// battery filler's scale, the reflection, the wheel's rows as drawn, and the
// nav strip's switches.
#include "ControllerFixture.h"

#include "app/SettingsKeys.h"
#include "platform/ui/UiContext.h"
#include "unit/RenderTarget.h"

#include <algorithm>
#include <cmath>

using namespace zvp;
using zvp::testing::ControllerFixture;
using zvp::testing::RenderTarget;

namespace {

std::string imageOf(const ImageView& view) { return view.image().name; }

// Builds the touch set of one finger at a screen point, which the tests below pass to the
// controller's touch handlers.
TouchSet at(float x, float y) { return {Touch{{x, y}}}; }

}  // namespace

TEST_F(ControllerFixture, TheDigitsOfEverySizeFollowTheLevelAndTheColour) {
    auto& c = launch();
    struct Case {
        int level, white;
        const char *outer, *inner;
    };
    for (const Case& k : {Case{0, 1, "0_left_white_", "0_right_white_"}, Case{7, 1, "0_left_white_", "7_right_white_"},
                          Case{10, 1, "1_left_white_", "0_right_white_"}, Case{99, 1, "9_left_white_", "9_right_white_"},
                          Case{100, 1, "100_left_white_", "blank_right_white_"},
                          Case{150, 1, "100_left_white_", "blank_right_white_"},
                          Case{57, 0, "5_left_black_", "7_right_black_"}, Case{57, 2, "5_left_black_", "7_right_black_"},
                          // An unknown level: "--%", never a 0 that reads as empty.
                          Case{-100, 1, "dash_left_white_", "dash_right_white_"},
                          Case{-1, 0, "dash_left_black_", "dash_right_black_"}}) {
        SCOPED_TRACE(k.level);
        c.percentageIsColorWhite = k.white;
        c.setBatteryPercentageNotCharging(k.level);
        for (int s = 1; s <= 3; ++s) {
            EXPECT_EQ(imageOf(*c.batteryPercentageView[size_t(s)]), k.outer + std::to_string(s) + ".png");
            EXPECT_EQ(imageOf(*c.batteryPercentageSingleView[size_t(s)]), k.inner + std::to_string(s) + ".png");
        }
    }
}

TEST_F(ControllerFixture, OnlyTheChosenSizeShowsAroundTheStoredCentre) {
    auto& c = launch();
    // The frame is laid out around the default centre (150, 85): 78 + 144 / 2 = 150 and 63.5 + 43
    // / 2 = 85.
    EXPECT_EQ(c.batteryPercentageView[2]->frame(), (Rect{78, 63.5f, 144, 43}));
    for (int size = 1; size <= 3; ++size) {
        c.percentFontSize = size;
        c.showCorrectPercentageFontSize();
        for (int s = 1; s <= 3; ++s) EXPECT_EQ(c.batteryPercentageView[size_t(s)]->isHidden(), s != size);
    }
    c.hideMainPercentageBatteryLevel();
    for (int s = 1; s <= 3; ++s) EXPECT_TRUE(c.batteryPercentageView[size_t(s)]->isHidden());
}

TEST_F(ControllerFixture, StoredIndexesOutsideTheirRangeReadAsFirstLaunchValues) {
    start();
    for (auto [key, value] : std::initializer_list<std::pair<const char*, int>>{
             {key::percentFontSize, 7},
             {key::alarmSoundNumber, 16},
             {key::activitiesRowLast, 26},  // the 3GS has rows 0..25
             {key::rapidChargeAlarmOffOnRepeat, 3},
             {key::fullChargeAlarmOffOnRepeat, -1},
             {key::alarmVol, 0},
             {key::batteryPercentageCenterX, -40},
             {key::lastTimeAppOpenedWhileChargingBatteryLevel5Percent, 47},
             {key::lastTimeAppOpenedWhileChargingBatteryLevel1Percent, 5},
             {key::lastTimeAppOpenedWhileChargingSecondsInThisOnePercent, -3}})
        store->setInteger(value, key);
    store->setObject("nan", key::skinRowSelected);
    ASSERT_TRUE(store->synchronize());
    auto& c = launch();
    EXPECT_EQ(c.percentFontSize, 2);
    EXPECT_EQ(c.alarmSoundNum, 0);
    EXPECT_EQ(c.activitiesRowLast, 2);
    EXPECT_EQ(c.rapidChargeAlertOffOnRepeat, 0);
    EXPECT_EQ(c.fullChargeAlertOffOnRepeat, 1);
    EXPECT_EQ(c.alarmVol, 5);
    EXPECT_EQ(c.skinRowSelected, 3);
    EXPECT_FLOAT_EQ(c.batteryPercentageCenterX, 150);
    EXPECT_FLOAT_EQ(c.batteryPercentageCenterY, 85);
    EXPECT_EQ(c.lastTimeAppOpenedWhileChargingBatteryLevel5Percent, 0);
    EXPECT_EQ(c.lastTimeAppOpenedWhileChargingBatteryLevel1Percents, 0);
    EXPECT_EQ(c.secondsInThisOnePercentChargingSaved, 0);
    // Nothing was written back: the store keeps what it holds.
    EXPECT_EQ(store->integerForKey(key::percentFontSize), 7);
}

TEST_F(ControllerFixture, TheFillerScaleFollowsTheLevelAndVanishesOnTheChargeScreen) {
    struct Case {
        int level;
        float scale;
    };
    for (const Case& k : {Case{150, 0.001f}, Case{100, 0.001f}, Case{99, 0.04f}, Case{95, 0.04f}, Case{94, 0.08f},
                          Case{62, 0.4f}, Case{50, 0.51f}, Case{20, 0.85f}, Case{10, 0.95f}, Case{9, 1.0f},
                          Case{-100, 1.0f}})
        EXPECT_FLOAT_EQ(transformSizeForLevel(k.level), k.scale) << k.level;

    auto& c = launch(phone(), {0.62f, BatteryState::Unplugged});
    wait(2.5);
    EXPECT_FLOAT_EQ(c.imageSliceView->transform().a, transformSizeForLevel(c.batteryLevel));
    setBattery(0.62f, BatteryState::Charging);  // plugged in: the charge screen
    wait(2.5);
    EXPECT_TRUE(c.chargeScreenActive());
    EXPECT_FLOAT_EQ(c.imageSliceView->transform().a, 0.001f);
    // Back on the main screen the battery shows the level, not full.
    c.navButtonPushed(1, 1);
    wait(2.5);
    EXPECT_FLOAT_EQ(c.imageSliceView->transform().a, transformSizeForLevel(c.batteryLevel));
    EXPECT_GT(c.imageSliceView->transform().a, 0.3f);
}

TEST_F(ControllerFixture, TheReflectionMirrorsTheBottomRowsAndFadesDownwards) {
    auto& c = launch();
    // A view whose top half is blue and bottom half red.
    auto source = std::make_shared<View>(Rect{0, 0, 8, 20});
    auto top = std::make_shared<View>(Rect{0, 0, 8, 10});
    top->setBackgroundColor({0, 0, 1, 1});
    auto bottom = std::make_shared<View>(Rect{0, 10, 8, 10});
    bottom->setBackgroundColor({1, 0, 0, 1});
    source->addSubview(top);
    source->addSubview(bottom);

    // A reflection of no height has no pixels to hold, so the result is null rather than an empty
    // image.
    EXPECT_EQ(reflectedImage(*ui, *source, 0), nullptr);
    // Each helper reads the first pixel of a row. Pixels take four bytes in the order red, green,
    // blue, alpha, so row 9 of an image 8 wide starts at byte 9 * 8 * 4 = 288, with its alpha at
    // 291.
    auto red = [](const Pixmap& p, int row) { return p.rgba[size_t(row * p.width) * 4]; };
    auto blue = [](const Pixmap& p, int row) { return p.rgba[size_t(row * p.width) * 4 + 2]; };
    auto alpha = [](const Pixmap& p, int row) { return int(p.rgba[size_t(row * p.width) * 4 + 3]); };

    // A strip of 10 from a view 20 high takes only the view's rows 10 to 19, the red half.
    auto strip = reflectedImage(*ui, *source, 10);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->width, 8);
    EXPECT_EQ(strip->height, 10);
    // Red stays at 255 even in the last row, where alpha is at most 15: the fade lives in alpha
    // alone and the colour is not multiplied by it.
    for (int row = 0; row < 10; ++row) EXPECT_EQ(red(*strip, row), 255) << row;  // only the bottom half
    EXPECT_GE(alpha(*strip, 0), 240);  // opaque where it meets the view
    EXPECT_LE(alpha(*strip, 9), 15);   // almost gone at its end
    for (int row = 1; row < 10; ++row) EXPECT_LT(alpha(*strip, row), alpha(*strip, row - 1));

    // At full height the flip shows: row 0 of the result is row 19 of the view, and row 19 is row
    // 0.
    auto whole = reflectedImage(*ui, *source, 20);
    ASSERT_TRUE(whole);
    EXPECT_EQ(red(*whole, 0), 255);    // the bottom row on top
    EXPECT_EQ(blue(*whole, 19), 255);  // the top row at the bottom

    const GreyImage mask = CreateGradientImage(1, 50);
    ASSERT_EQ(mask.grey.size(), 50u);
    // Even steps from the bottom edge (grey 0) up to the top edge (grey 1).
    for (int row = 1; row < 50; ++row) EXPECT_NEAR(mask.grey[size_t(row - 1)] - mask.grey[size_t(row)], 5.1, 1.0);

    // The main screen's reflection: 272 x 50 under the skin, at alpha 0.85.
    EXPECT_EQ(c.reflectionView->frame().y, 162);
    EXPECT_EQ(c.reflectionHeight, 50u);
    ASSERT_TRUE(c.reflectionView->image().pixels);
    EXPECT_EQ(c.reflectionView->image().pixels->width, 272);
    EXPECT_EQ(c.reflectionView->image().pixels->height, 50);
}

TEST_F(ControllerFixture, TheWheelsRightAlignedValuesEndInsideTheirSlots) {
    auto& c = launchAndSettle({"iPad", "iPad2,1", "4.2"});  // its value "iPad 2nd Gen" runs widest
    dismissAlerts();
    c.pickerView->selectRow(0, 0, false);
    RenderTarget target(paths.resources, 1);
    ui->animator.updatePresentation();
    target.renderer->drawScene({c.view().get()});
    target.flush();
    // The middle row of the wheel, y 322 on the screen: its slot spans x 14
    // to 306, with its rim a point and a half inside that.
    const auto* pixels = static_cast<const uint32_t*>(target.surface->pixels);
    const int stride = target.surface->pitch / 4;
    int rightmostInk = -1;
    for (int y = 308; y < 336; ++y)
        for (int x = 160; x < 306; ++x) {
            const uint32_t p = pixels[y * stride + x];
            if (std::max({(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff}) < 60) rightmostInk = std::max(rightmostInk, x);
        }
    EXPECT_GT(rightmostInk, 250) << "no value drawn";
    EXPECT_LE(rightmostInk, 301) << "the value runs into the slot's rim";
}

TEST_F(ControllerFixture, TheNavStripAnswersInsideItsButtonsOnceStartUpHasFinished) {
    auto& c = launch();
    dismissAlerts();
    c.touchesBegan(at(185, 455));  // Tips, before the opening animation has ended
    c.keyPressed(U'4');            // nor by its key
    EXPECT_TRUE(c.mainScreenActive());
    wait(2.5);

    struct Case {
        float x, y;
        int screen;  // 0: the touch chooses nothing
    };
    for (const Case& k : {Case{52.9f, 431, 1}, Case{53, 431, 0}, Case{80, 455, 2}, Case{132, 455, 3},
                          Case{185, 455, 4}, Case{238, 455, 5}, Case{291, 455, 6}, Case{318, 455, 0},
                          Case{200, 430, 0}}) {
        SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
        c.navButtonPushed(1, 0);  // from Main each time
        c.touchesBegan(at(k.x, k.y));
        c.touchesEnded(at(k.x, k.y));
        EXPECT_EQ(c.buttonPushedWas, k.screen == 0 ? 1 : k.screen);
        dismissAlerts();
    }
    // The keys 1 to 6 choose the same screens, with the click and the log
    // line of a tap; other keys choose nothing.
    for (const char32_t key : {U'1', U'2', U'3', U'4', U'5', U'6', U'0', U'7', U'p'}) {
        c.navButtonPushed(1, 0);
        const int clicked = c.buttonPushSoundIdx;
        c.keyPressed(key);
        const bool nav = key >= U'1' && key <= U'6';
        EXPECT_EQ(c.buttonPushedWas, nav ? int(key - U'0') : 1) << char(key);
        EXPECT_EQ(c.buttonPushSoundIdx != clicked, nav) << char(key);
        dismissAlerts();
    }
    // While a song sample plays the strip is locked, for its keys too.
    c.playSongSampleNow = true;
    c.keyPressed(U'4');
    EXPECT_EQ(c.buttonPushedWas, 1);
}

TEST_F(ControllerFixture, ReadingsFasterThanTheOpeningAnimationStillEndTheStartInThreeSeconds) {
    // In a tracked charge every reading refreshes the screen, and every
    // refresh starts the 2-second battery grow again.
    auto& c = launch(phone(), {0.5f, BatteryState::Charging});
    for (int i = 1; i <= 5; ++i) {
        wait(0.5);
        setBattery(0.5f + 0.01f * float(i), BatteryState::Charging);
    }
    wait(0.4);
    EXPECT_FALSE(c.lateLoadingDone) << "2.9 s: no grow has ended yet";
    wait(0.1);
    ASSERT_TRUE(c.lateLoadingDone);
    ASSERT_TRUE(c.oneSecondTimer);
    ticks(1);
    EXPECT_EQ(c.batteryPercentageChargingTensView->image().name, "charging_5.png") << "the tick draws the level";
}

TEST_F(ControllerFixture, EveryScreenIsBuiltOnItsFirstVisitAndTheHighlightFollows) {
    auto& c = launchAndSettle();
    dismissAlerts();
    // Element (4, 1) of the layer transform is the horizontal shift. Moves are measured from this
    // starting value, 52 points for each button, so screen 4 lies 3 * 52 = 156 to the right.
    const float start = c.navDashActiveButtonView->layerTransform().at(4, 1);
    struct Case {
        int screen;
        const char* highlight;
        // A member pointer rather than a view, since a page may not exist until its screen is
        // first visited. It is followed only after navButtonPushed() has run.
        std::shared_ptr<ImageView> ZelvoraProViewController::*page;
        const char* pageImage;
    };
    using C = ZelvoraProViewController;
    // Main comes last so that the way back is checked too, and so that the repeated push after the
    // loop starts from Main. A null pageImage skips the check of the image name.
    for (const Case& k : {Case{2, "nav_color_theme.png", &C::imageViewSkin, nullptr},
                          Case{3, "nav_color_settings.png", &C::settingsDashView, "settings_dashboard.png"},
                          Case{4, "nav_color_tips.png", &C::tipsBackDropView, "battery_tips_backdrop.png"},
                          Case{5, "nav_color_charging.png", &C::rechargingDashNotPluggedInView,
                               "charging_dashboard_not_pluggedin.png"},
                          Case{6, "nav_color_apps.png", &C::appScreenView, "apps_screen.png"},
                          Case{1, "nav_color_main.png", &C::imageViewSkin, nullptr}}) {
        SCOPED_TRACE(k.screen);
        c.navButtonPushed(k.screen, 1);
        dismissAlerts();
        wait(0.4);  // the highlight's move
        EXPECT_EQ(imageOf(*c.navDashActiveButtonView), k.highlight);
        EXPECT_FLOAT_EQ(c.navDashActiveButtonView->layerTransform().at(4, 1) - start, 52.0f * float(k.screen - 1));
        // Element (3, 4) is the perspective term, which must survive the move: replacing the whole
        // transform with a plain shift would lose it.
        EXPECT_FLOAT_EQ(c.navDashActiveButtonView->layerTransform().at(3, 4), -0.002f);
        const ImageView& page = *(c.*k.page);
        EXPECT_FALSE(page.isHidden());
        if (k.pageImage) {
            EXPECT_EQ(imageOf(page), k.pageImage);
        }
        // The percentage shows on the main screen only; the wheel on Main and Theme.
        EXPECT_EQ(c.batteryPercentageView[2]->isHidden(), k.screen != 1);
        EXPECT_EQ(c.pickerView->isHidden(), k.screen != 1 && k.screen != 2);
    }
    // Checked after the return to Main: a screen that has been built stays marked as loaded when
    // it is left.
    EXPECT_TRUE(c.skinFilesLoaded && c.soundPickersLoaded && c.tipSlidesLoaded && c.chargingDashLoaded &&
                c.appsScreenLoaded);
    // The same button again runs the switch again; the highlight stays.
    c.navButtonPushed(1, 1);
    wait(0.4);
    EXPECT_FLOAT_EQ(c.navDashActiveButtonView->layerTransform().at(4, 1), start);
}

TEST_F(ControllerFixture, ThePercentageIsDraggedAboveTheWheelAndItsNewPlaceStored) {
    auto& c = launchAndSettle();
    dismissAlerts();
    ImageView& medium = *c.batteryPercentageView[2];
    // The touch lands on the percentage's default centre, which picks it up and enlarges it to
    // 1.3.
    c.touchesBegan(at(150, 85));
    wait(0.2);
    EXPECT_FLOAT_EQ(medium.transform().a, 1.3f);
    c.touchesMoved(at(160.7f, 100.2f));
    EXPECT_EQ(medium.center(), (Point{160.7f, 100.2f}));
    c.touchesMoved(at(160, 205));  // below y = 200: it stops following
    EXPECT_EQ(medium.center(), (Point{160.7f, 100.2f}));
    // The release has to lie on the percentage for the drag to count as finished. Only then is the
    // place stored and the size restored.
    c.touchesEnded(at(160.7f, 100.2f));
    wait(0.2);
    // The store keeps whole numbers with the fraction cut off, 160.7 as 160 and 100.2 as 100,
    // while the views keep the exact point.
    EXPECT_EQ(store->integerForKey(key::batteryPercentageCenterX), 160);
    EXPECT_EQ(store->integerForKey(key::batteryPercentageCenterY), 100);
    // Only the medium size was dragged, yet all three take the new centre, so a later change of
    // size does not make the percentage jump.
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(c.batteryPercentageView[size_t(s)]->center(), (Point{160.7f, 100.2f}));
        EXPECT_TRUE(c.batteryPercentageView[size_t(s)]->transform().isIdentity());
    }
    // A drag that ends off the percentage stores nothing and leaves it enlarged.
    c.touchesBegan(at(160, 100));
    c.touchesEnded(at(10, 300));
    wait(0.2);
    EXPECT_EQ(store->integerForKey(key::batteryPercentageCenterX), 160);
    EXPECT_FLOAT_EQ(medium.transform().a, 1.3f);
    // Not on the other screens.
    c.navButtonPushed(3, 0);
    c.touchesBegan(at(160, 100));
    c.touchesEnded(at(160, 100));
    EXPECT_EQ(store->integerForKey(key::batteryPercentageCenterY), 100);
}

TEST_F(ControllerFixture, AnIdleTickOnTheMainScreenChangesNothingTheWindowWouldRedraw) {
    launchAndSettle(phone(), {0.62f, BatteryState::Unplugged});
    dismissAlerts();
    wait(3);  // the opening animation and its completions are over
    const uint64_t before = ui->sceneGeneration();
    ticks(70);  // the full-cycle due check of every 61st tick among them
    EXPECT_EQ(ui->sceneGeneration(), before);
    EXPECT_FALSE(ui->animator.isAnimating());
}
