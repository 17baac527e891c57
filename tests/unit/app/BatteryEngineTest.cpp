// The battery engine: the level shown while unplugged, the charging estimate
// and its countdown, the two charge stages, full-cycle charges and the
// refresh that ties them together, on a virtual clock.
#include "ControllerFixture.h"

#include "app/SettingsKeys.h"
#include "platform/foundation/DateFormatter.h"

using namespace zvp;
using zvp::testing::ControllerFixture;

namespace {

constexpr double kDay = 86400;

// The drawn number is read back through the name of the image file, so a wrong digit, a dash and a
// blank each fail differently.
std::string imageOf(const std::shared_ptr<ImageView>& view) { return view->image().name; }

// Looks through the whole list for an exact title, so it holds wherever the alert stands in the
// queue; frontAlert() is used where the order matters.
bool shows(const std::vector<std::string>& titles, const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

}  // namespace

// Checks the add-on as a plain function of its draw first, then how long a launched controller
// holds on to the estimate it made.
TEST_F(ControllerFixture, TheUnpluggedEstimateAddsAFewPercentAndHoldsForTenMinutes) {
    // The draws sit on both sides of each band's edge: 49 still adds 1 and 50 adds 2, 70 still
    // adds 2 and 71 adds nothing.
    for (auto [draw, addOn] : {std::pair{0, 1}, {49, 1}, {50, 2}, {70, 2}, {71, 0}, {99, 0}})
        EXPECT_EQ(unpluggedEstimateAddOn(draw), addOn) << draw;

    auto& c = launch(phone(), {0.85f, BatteryState::Unplugged});
    const int first = c.batteryLevel;
    // The draw differs from run to run, so the expected level is built from the add-on the
    // controller kept, not from a fixed number.
    EXPECT_EQ(first, 85 + c.nonChargingBatteryLevelEstimateAddOn);
    // The shown number must be in the store, because the relaunch below can only repeat what was
    // saved.
    EXPECT_EQ(store->integerForKey(key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted1), first);
    const double drawn = c.lastTimeAppOpenedWhileNotChargingUnixTime;

    // A restart 599 seconds later at the same level shows the same number,
    // and the estimate is not renewed.
    wait(599);
    // From this second launch on, the checks read through `controller`; `c` was bound to the first
    // launch.
    EXPECT_EQ(launch(phone(), {0.85f, BatteryState::Unplugged}).batteryLevel, first);
    // The stamp has to come back exactly. If the restart renewed it, the ten minutes would start
    // over at each launch and the estimate could be held without end.
    EXPECT_EQ(controller->lastTimeAppOpenedWhileNotChargingUnixTime, drawn);
    // 601 seconds after its draw it is replaced, even at the same level.
    wait(2);
    controller->loadScreen();
    // The new draw may give the same add-on as the old one, so the later stamp, not the level, is
    // the proof of a renewal.
    EXPECT_GT(controller->lastTimeAppOpenedWhileNotChargingUnixTime, drawn);
    // A draw stamped in the future (the clock was set back) holds nothing.
    controller->lastTimeAppOpenedWhileNotChargingUnixTime = clock().wallSeconds() + 100;
    // The stamp's age is now -100 s, which a bare "younger than 600 seconds" test would take for
    // fresh; the reload has to stamp the present instead.
    controller->loadScreen();
    EXPECT_EQ(controller->lastTimeAppOpenedWhileNotChargingUnixTime, clock().wallSeconds());
}

// Within the first minute a level change only redraws the number with a new add-on; after it, the
// same kind of change runs a full refresh. The two halves of the test stand at 30 and 61 ticks.
TEST_F(ControllerFixture, AnEarlyLevelChangeShowsANudgedEstimateWithoutARefresh) {
    struct Case {
        int addOn, level, shown;
    };
    // Sums that would reach 85 or 86 are pulled back to 84: 82 with an add-on of 4 shows 84, so
    // the nudged add-on is 2. 80 with 3 or 4 stays below 85 and is left as it is.
    for (const Case& k : {Case{3, 80, 83}, Case{4, 81, 84}, Case{3, 82, 84}, Case{4, 82, 84}, Case{4, 80, 84}})
        EXPECT_EQ(k.level + nudgedEarlyAddOn(k.addOn, k.level), k.shown) << k.addOn << " on " << k.level;

    auto& c = launchAndSettle(phone(), {0.85f, BatteryState::Unplugged});
    dismissAlerts();
    const int refreshed = c.batteryLevel;
    ticks(30);
    setBattery(0.80f, BatteryState::Unplugged);
    EXPECT_EQ(c.batteryLevel, refreshed);  // no refresh ran
    // The number drawn is the kept batteryLevel plus the new add-on, not the platform's 80 plus
    // it. With 86 kept and an add-on of 2 it is 88, and the ones image is "8_right_white_2.png".
    const int shown = refreshed + c.nonChargingBatteryLevelEstimateAddOn;
    EXPECT_GE(c.nonChargingBatteryLevelEstimateAddOn, 1);
    EXPECT_EQ(imageOf(c.batteryPercentageSingleView[2]), std::to_string(shown % 10) + "_right_white_2.png");
    // This early estimate goes under a key of its own, ending in 2; the estimate of a launch is
    // saved under the one ending in 1.
    EXPECT_EQ(store->integerForKey(key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted2), shown);
    // After the first minute a change refreshes, with a new draw for 80.
    ticks(31);
    // 30 and 31 ticks make 61, just past the first minute.
    setBattery(0.75f, BatteryState::Unplugged);
    // The add-on is 0, 1 or 2 by draw, so only the range 75 to 77 can be checked.
    EXPECT_GE(c.batteryLevel, 75);
    EXPECT_LE(c.batteryLevel, 77);
}

TEST_F(ControllerFixture, ThePlatformLevelIsSnappedToAWholePercentBeforeTruncating) {
    auto& c = launch();
    struct Case {
        float fraction;
        int percent;
    };
    // 0.53f, 0.29f and 0.57f are stored slightly below their decimal values, so scaling and
    // truncating alone could give 52, 28 and 56. Plain rounding would not do either: 0.999 must
    // stay 99 and not claim a full battery. The unknown level -1 comes out as -100, the value the
    // other tests use for "no level".
    for (const Case& k : {Case{0.53f, 53}, Case{0.29f, 29}, Case{0.57f, 57}, Case{0.999f, 99}, Case{0.994f, 99},
                          Case{1.0f, 100}, Case{0.0f, 0}, Case{-1.0f, -100}}) {
        setBattery(k.fraction, BatteryState::Unplugged);
        EXPECT_EQ(c.platformWholePercent(), k.percent) << k.fraction;
    }
}

// Each case plugs in at one level and checks that everything depending on tracking agrees: the
// flag, the two dash views, the charge type and the idle timer. Untracked cases go on to full and
// to unplugging.
TEST_F(ControllerFixture, PluggingInSwitchesToTheChargeScreenAndTracksOnlyFrom95PercentDown) {
    struct Case {
        float level;
        bool tracked;
    };
    // 95 and 96 are the two sides of the limit. The unknown level needs its own case: -100 lies
    // below 95, so an upper limit alone would track it.
    for (const Case& k : {Case{0.40f, true}, Case{0.95f, true}, Case{0.96f, false}, Case{0.97f, false},
                          Case{-1.0f, false}}) {
        SCOPED_TRACE(k.level);
        // A fresh launch for each case keeps the stage, alerts and page texts of the one before
        // out of it.
        auto& c = launchAndSettle(phone(), {0.9f, BatteryState::Unplugged});
        dismissAlerts();
        EXPECT_TRUE(c.mainScreenActive());
        setBattery(k.level, BatteryState::Charging);
        EXPECT_TRUE(c.chargeScreenActive());
        EXPECT_EQ(c.deviceIsCharging, k.tracked);
        EXPECT_EQ(c.rechargingDashView->isHidden(), !k.tracked);
        EXPECT_EQ(c.rechargingDashNotPluggedInView->isHidden(), k.tracked);
        EXPECT_EQ(c.chargeTypeStatusTextView->text(), k.tracked ? "Normal" : "NA");
        // The screen is kept awake only for a charge that is being tracked.
        EXPECT_EQ(idleTimer->isIdleTimerDisabled(), k.tracked);
        if (k.level < 0) {
            // An unknown level shows "--%" and no times, never a 0 that reads as empty.
            EXPECT_EQ(imageOf(c.batteryPercentageView[2]), "dash_left_white_2.png");
            EXPECT_EQ(imageOf(c.batteryPercentageSingleView[2]), "dash_right_white_2.png");
            EXPECT_EQ(c.activitiesTimes[2], "--");
            EXPECT_EQ(c.batteryPercentageNightViewText->text(), "--%");
        }
        // Tracked cases end here; the rest is for 96, 97 and the unknown level.
        if (k.tracked) continue;
        // The page without a tracked charge says what the battery does: never "plug in".
        EXPECT_EQ(c.chargePageTitleTextView->text(), k.level < 0 ? "Plugged In" : "Charging");
        EXPECT_EQ(c.chargePagePictureView->image().name, "charge_page_plugged_in.png");
        // An untracked charge never reaches a stage.
        dismissAlerts();
        setBattery(1.0f, BatteryState::Charging);
        EXPECT_EQ(c.chargePageTitleTextView->text(), "Fully Charged");
        setBattery(1.0f, BatteryState::Full);
        // Longer than the topping countdown of 180 seconds, so a countdown started by mistake
        // would have ended and left its alert.
        ticks(200);
        EXPECT_EQ(c.chargingStageCompleted, 0);
        EXPECT_FALSE(shows(alertTitles(), "Rapid Charging to 100% Completed"));
        EXPECT_FALSE(shows(alertTitles(), "Topping Charge Completed"));
        EXPECT_EQ(c.chargeTypeStatusTextView->text(), "NA");
        EXPECT_EQ(c.chargePageTitleTextView->text(), "Fully Charged");
        setBattery(1.0f, BatteryState::Unplugged);
        tap(238, 455);
        EXPECT_EQ(c.chargePageTitleTextView->text(), "Not Charging");
        EXPECT_EQ(c.chargePageLineTextView->text(), "Plug in your device to start charging");
        EXPECT_EQ(c.chargePagePictureView->image().name, "charge_page_unplugged.png");
    }
}

// Each second takes one from the countdown, but a countdown that has sunk to its floor gets time
// back, so it cannot run out ahead of the battery.
TEST_F(ControllerFixture, TheCountdownKeepsAFloorUnderTheRapidCharge) {
    struct Case {
        float platform;
        int level, before, after;
    };
    // Phone: 72 s a percent. At 42 the floor is 72 x 50 + 2760 = 6360.
    for (const Case& k : {Case{0.42f, 42, 6360, 6575}, Case{0.42f, 42, 6361, 6360}, Case{0.53f, 53, 5640, 5855},
                          Case{0.97f, 97, 1, 216}, Case{0.97f, 97, 10, 9}}) {
        SCOPED_TRACE(k.before);
        // The level and the countdown are set by hand after the launch, which leaves the launch's
        // own estimate out of the sums. The floor counts from the next multiple of five: 42 goes
        // to 45, leaving 50 percent up to 95, and 53 goes to 55, leaving 40, so 72 x 40 + 2760 =
        // 5640.
        auto& c = launch(phone(), {k.platform, BatteryState::Charging});
        c.batteryLevel = k.level;
        c.secondsRemaining = k.before;
        c.chargingUpdateOfOneSecond();
        // At the floor the countdown gains 216 s (3 x 72) and loses the second that passed: 6360 +
        // 216 - 1 = 6575. One second above it only the second goes, 6361 to 6360. At 97, 1 becomes
        // 216 while 10 simply becomes 9.
        EXPECT_EQ(c.secondsRemaining, k.after);
        // Whole seconds, rounded down: 72 s a percent gives 7 a tenth. From 95 on, 2760 s for five
        // percent are 552 a percent, which gives 55.
        EXPECT_EQ(c.secondsToChargeOneTenthPercent, k.platform < 0.95f ? 7 : 55);
    }
    // From 50 there are 45 percent at 72 s up to 95, 3240 s, and 2760 s after that: 6000. At 100
    // the result is still 2400, not 0.
    for (auto [fraction, seconds] : {std::pair{0.5f, 6000}, {0.95f, 2760}, {1.0f, 2400}}) {
        launch(phone(), {fraction, BatteryState::Charging});
        EXPECT_EQ(controller->getRemainingChargeSecondsPreToppingCharge(), seconds) << fraction;
    }
    // The same full battery on another device gives another time, so the figure belongs to the
    // device and not to the level alone.
    launch({"iPad", "iPad1,1", "4.2"}, {1.0f, BatteryState::Charging});
    EXPECT_EQ(controller->getRemainingChargeSecondsPreToppingCharge(), 1710);
}

// Calls setBatteryPercentageIsCharging() directly with chosen seconds, so each step of the tenths
// and the rollover is checked without running the clock.
TEST_F(ControllerFixture, TheTenthsCountUpAndThePercentRollsOverWithinItsFiveStep) {
    auto& c = launch(phone(), {0.5f, BatteryState::Charging});
    c.secondsToChargeOneTenthPercent = 7;
    struct Case {
        int seconds, tenths;
    };
    // With 7 s a tenth the results follow (seconds - 1) / 7 in whole numbers: 7 gives 0, 8 gives
    // 1, 15 gives 2, and 69 gives 9, the last tenth before the rollover.
    for (const Case& k : {Case{0, 0}, Case{7, 0}, Case{8, 1}, Case{14, 1}, Case{15, 2}, Case{64, 9}, Case{69, 9}}) {
        c.batteryLevel = 52;
        c.secondsInThisOnePercentCharging = k.seconds;
        c.setBatteryPercentageIsCharging();
        EXPECT_EQ(c.tenthsPercentCharging, k.tenths) << k.seconds;
        EXPECT_EQ(c.batteryLevel, 52);
    }
    // At 70 seconds, not 72: 52.9 becomes 53.0. A level ending in 4 stays.
    for (auto [level, next] : {std::pair{52, 53}, {54, 54}, {99, 99}}) {
        // Ten tenths of 7 s make the 70. 54 and 99 are the last levels of their five-steps, and
        // counting alone never carries the level into the next one. The seconds start again from 0
        // in either case.
        c.batteryLevel = level;
        c.secondsInThisOnePercentCharging = 70;
        c.setBatteryPercentageIsCharging();
        EXPECT_EQ(c.batteryLevel, next);
        EXPECT_EQ(c.secondsInThisOnePercentCharging, 0);
    }
    // The position is saved when the tenths move.
    c.batteryLevel = 57;
    // 22 is the first second of tenth 3, (22 - 1) / 7 = 3, so the tenths move and the save
    // happens.
    c.secondsInThisOnePercentCharging = 22;
    c.setBatteryPercentageIsCharging();
    // The level is saved in two parts, 57 as 55 and 2, which lets a later launch compare the
    // five-step with the platform's reading.
    EXPECT_EQ(store->integerForKey(key::lastTimeAppOpenedWhileChargingBatteryLevel5Percent), 55);
    EXPECT_EQ(store->integerForKey(key::lastTimeAppOpenedWhileChargingBatteryLevel1Percent), 2);
    EXPECT_EQ(store->integerForKey(key::lastTimeAppOpenedWhileChargingSecondsInThisOnePercent), 22);

    // A device without a charging rate neither rolls over every tick nor
    // counts below zero.
    auto& unknown = launchAndSettle({"Toaster", "T1,1", "4.2"}, {0.5f, BatteryState::Charging});
    // Without a tracked charge the level would stand still anyway, and the checks below would
    // prove nothing.
    ASSERT_TRUE(unknown.deviceIsCharging);
    const int level = unknown.batteryLevel;
    // At a phone's 70 s a percent, a rollover would have shown long before this.
    ticks(3000);
    EXPECT_EQ(unknown.batteryLevel, level);
    EXPECT_EQ(unknown.secondsRemaining, 0);
    EXPECT_EQ(unknown.chargingTimeSec, 0);
}

TEST_F(ControllerFixture, TheDashboardDrawsTheLevelAndTheCountdownAsDigits) {
    auto& c = launch(phone(), {0.5f, BatteryState::Charging});
    struct Level {
        int level, tenths;
        const char *hundreds, *tens, *ones, *tenth, *night;
    };
    // Below 100 the hundreds are blank but the tens keep their zero, so 7.3 reads "07.3%". At 100
    // a tenth left over from before is dropped: 4 is drawn as 0, and the night text has no
    // decimal.
    for (const Level& k : {Level{7, 3, "charging_blank.png", "charging_0.png", "charging_7.png", "charging_3.png", "07.3%"},
                           Level{57, 9, "charging_blank.png", "charging_5.png", "charging_7.png", "charging_9.png", "57.9%"},
                           Level{100, 4, "charging_1.png", "charging_0.png", "charging_0.png", "charging_0.png", "100%"}}) {
        c.batteryLevel = k.level;
        c.tenthsPercentCharging = k.tenths;
        c.drawChargingLevel();
        EXPECT_EQ(imageOf(c.batteryPercentageChargingHundredView), k.hundreds);
        EXPECT_EQ(imageOf(c.batteryPercentageChargingTensView), k.tens);
        EXPECT_EQ(imageOf(c.batteryPercentageChargingSingleView), k.ones);
        EXPECT_EQ(imageOf(c.batteryPercentageChargingTenthsView), k.tenth);
        EXPECT_EQ(c.batteryPercentageNightViewText->text(), k.night);
    }
    struct Time {
        int seconds;
        const char* shown;
    };
    // 3725 s are 1 h 2 min 5 s and 4000 s are 1 h 6 min 40 s. A negative time is drawn as zero.
    for (const Time& k : {Time{3725, "010205"}, Time{4000, "010640"}, Time{5, "000005"}, Time{-3, "000000"}}) {
        c.setChargingTimeRemaining(k.seconds);
        // The views are taken from hour tens to second ones, and each gives the character after
        // the nine of "charging_". A dash or a blank would add a letter and fail the comparison.
        std::string shown;
        for (const auto& view : {c.batteryChargingTimeHourTensView, c.batteryChargingTimeHourOnesView,
                                 c.batteryChargingTimeMinTensView, c.batteryChargingTimeMinOnesView,
                                 c.batteryChargingTimeSecTensView, c.batteryChargingTimeSecOnesView})
            shown += imageOf(view).substr(9, 1);  // "charging_N.png"
        EXPECT_EQ(shown, k.shown) << k.seconds;
    }
    // A reading without a level in the middle of a charge: dashes, no time.
    c.batteryLevel = -100;
    c.drawChargingLevel();
    // 3725 is a time that was drawn properly above; the dashes come from the unknown batteryLevel,
    // which setChargingTimeRemaining() also heeds.
    c.setChargingTimeRemaining(3725);
    EXPECT_EQ(imageOf(c.batteryPercentageChargingHundredView), "charging_blank.png");
    for (const auto& view : {c.batteryPercentageChargingTensView, c.batteryPercentageChargingSingleView,
                             c.batteryPercentageChargingTenthsView, c.batteryChargingTimeHourTensView,
                             c.batteryChargingTimeMinOnesView, c.batteryChargingTimeSecOnesView})
        EXPECT_EQ(imageOf(view), "charging_dash.png") << view->debugName();
    EXPECT_EQ(c.batteryPercentageNightViewText->text(), "--%");
}

// Follows one charge from 90 % to the end: 100 % while still charging ends stage 1 and starts the
// topping countdown, and its last second ends stage 2.
TEST_F(ControllerFixture, AChargeGoesThroughBothStagesWithTheToppingCountdownOf180Seconds) {
    auto& c = launchAndSettle(phone(), {0.9f, BatteryState::Charging});
    dismissAlerts();
    ASSERT_TRUE(c.deviceIsCharging);
    EXPECT_EQ(c.pickerSelectRow, 7);  // "Recharge Time" on a phone
    EXPECT_EQ(c.pickerView->selectedRowInComponent(0), 7);
    EXPECT_TRUE(idleTimer->isIdleTimerDisabled());

    // The state stays Charging here. A report of Full would go straight to stage 2.
    setBattery(1.0f, BatteryState::Charging);
    EXPECT_EQ(c.chargingStageCompleted, 1);
    EXPECT_EQ(c.batteryLevel, 100);
    EXPECT_EQ(c.secondsRemaining, 180);
    EXPECT_EQ(frontAlert(), "Rapid Charging to 100% Completed");
    EXPECT_EQ(c.startLevel1ChargingLabelTextView->textColor(), Color::gray());
    EXPECT_EQ(c.startLevel2ChargingLabelTextView->textColor(), Color::black());
    pressFrontAlert();

    // A wobble to 99 % keeps the topping countdown.
    ticks(100);
    setBattery(0.99f, BatteryState::Charging);
    // 180 - 100 = 80: neither the drop to 99 nor the reading itself changes the countdown.
    EXPECT_EQ(c.secondsRemaining, 80);
    setBattery(1.0f, BatteryState::Charging);
    // Stops one second short, so the next single tick shows that the stage ends on the 180th and
    // not before.
    ticks(79);
    EXPECT_EQ(c.chargingStageCompleted, 1);
    EXPECT_EQ(c.secondsRemaining, 1);
    ticks(1);
    EXPECT_EQ(c.chargingStageCompleted, 2);
    EXPECT_EQ(frontAlert(), "Topping Charge Completed");
    // The cable is still in; the flag says that a charge is being tracked, and this one is done.
    EXPECT_FALSE(c.deviceIsCharging);
    EXPECT_EQ(c.startLevel1ChargingLabelTextView->textColor(), Color::black());
    EXPECT_EQ(imageOf(c.batteryChargingTimeSecOnesView), "charging_0.png");
    // The type stays until the platform reports Full, which turns it to "NA" below.
    EXPECT_EQ(c.chargeTypeStatusTextView->text(), "Normal");
    // Left plugged in and full, the machine may sleep again.
    EXPECT_FALSE(idleTimer->isIdleTimerDisabled());
    pressFrontAlert();
    setBattery(1.0f, BatteryState::Full);
    EXPECT_EQ(c.chargeTypeStatusTextView->text(), "NA");
    // Stage 2 was already reached by the countdown, so the report of Full must not announce it
    // again.
    EXPECT_FALSE(shows(alertTitles(), "Topping Charge Completed"));
}

TEST_F(ControllerFixture, ReportedFullStraightFromTheRapidChargeSkipsItsNotice) {
    auto& c = launchAndSettle(phone(), {0.9f, BatteryState::Charging});
    dismissAlerts();
    // No reading of 100 % while charging came first, so stage 1 is passed over and only the
    // closing notice may appear.
    setBattery(1.0f, BatteryState::Full);
    EXPECT_EQ(c.chargingStageCompleted, 2);
    EXPECT_TRUE(shows(alertTitles(), "Topping Charge Completed"));
    EXPECT_FALSE(shows(alertTitles(), "Rapid Charging to 100% Completed"));
}

// The second pass of the loop is the real check: it needs stage 0 and both notices again, with no
// new launch to reset anything.
TEST_F(ControllerFixture, ASecondChargeInOneRunGoesThroughBothStagesAgain) {
    auto& c = launchAndSettle(phone(), {0.5f, BatteryState::Charging});
    for (int charge = 1; charge <= 2; ++charge) {
        SCOPED_TRACE(charge);
        dismissAlerts();
        EXPECT_EQ(c.chargingStageCompleted, 0);
        setBattery(1.0f, BatteryState::Charging);
        EXPECT_EQ(frontAlert(), "Rapid Charging to 100% Completed");
        dismissAlerts();
        ticks(181);
        EXPECT_EQ(frontAlert(), "Topping Charge Completed");
        dismissAlerts();
        setBattery(1.0f, BatteryState::Unplugged);  // unplugged
        ticks(600);
        // The level falls while unplugged, so the next plug-in is at 50, below the tracking limit
        // of 95.
        setBattery(0.5f, BatteryState::Unplugged);
        setBattery(0.5f, BatteryState::Charging);  // and plugged in again
        EXPECT_TRUE(c.deviceIsCharging);
        // Left true by the first charge, this flag would describe a countdown that the new charge
        // has not begun.
        EXPECT_FALSE(c.toppingChargeTimerDone);
    }
}

TEST_F(ControllerFixture, AChargingPositionSavedLessThanTenMinutesAgoIsResumed) {
    start();
    struct Case {
        double age;
        float platform;
        bool resumed;
    };
    // The age must be from 0 to under 600 seconds: 599 resumes, 600 does not, nor does a stamp 10
    // s in the future. The last case is fresh enough, but the platform's 55 is not the saved
    // five-step of 50.
    for (const Case& k : {Case{300, 0.50f, true}, Case{599, 0.50f, true}, Case{600, 0.50f, false},
                          Case{-10, 0.50f, false}, Case{300, 0.55f, false}}) {
        SCOPED_TRACE(k.age);
        store->setInteger(int64_t(clock().wallSeconds() - k.age), key::lastTimeAppOpenedWhileChargingUnixTime);
        store->setInteger(50, key::lastTimeAppOpenedWhileChargingBatteryLevel5Percent);
        store->setInteger(2, key::lastTimeAppOpenedWhileChargingBatteryLevel1Percent);
        store->setInteger(33, key::lastTimeAppOpenedWhileChargingSecondsInThisOnePercent);
        ASSERT_TRUE(store->synchronize());
        auto& c = launch(phone(), {k.platform, BatteryState::Charging});
        if (k.resumed) {
            // 50 + 2: the saved position wins over the platform's plain 50.
            EXPECT_EQ(c.batteryLevel, 52);
            EXPECT_EQ(c.secondsInThisOnePercentCharging, 33);
        } else {
            EXPECT_EQ(c.secondsInThisOnePercentCharging, 0);
            // In the first minute the level is the unplugged estimate.
            EXPECT_GE(c.batteryLevel, c.platformWholePercent());
            EXPECT_LE(c.batteryLevel, c.platformWholePercent() + 2);
        }
    }
}

// In a run's own order (the state report the init posts arrives after the
// first screen has resumed the position), the report changes nothing: the
// tenths go on from the saved seconds.
TEST_F(ControllerFixture, AResumedChargeKeepsItsSecondsThroughTheLaunchStateReport) {
    start();
    store->setInteger(int64_t(clock().wallSeconds() - 300), key::lastTimeAppOpenedWhileChargingUnixTime);
    store->setInteger(50, key::lastTimeAppOpenedWhileChargingBatteryLevel5Percent);
    store->setInteger(2, key::lastTimeAppOpenedWhileChargingBatteryLevel1Percent);
    store->setInteger(33, key::lastTimeAppOpenedWhileChargingSecondsInThisOnePercent);
    ASSERT_TRUE(store->synchronize());
    auto& c = launchProgram(phone(), {0.50f, BatteryState::Charging});
    // Shows that the launch's state report has been handled; otherwise the two checks after it
    // could pass simply because nothing had arrived yet.
    EXPECT_TRUE(c.deviceStateHasBeenCheckedOnce);
    EXPECT_EQ(c.batteryLevel, 52);
    EXPECT_EQ(c.secondsInThisOnePercentCharging, 33);
    wait(2.5);  // the opening animation: the tick starts
    ticks(1);
    EXPECT_EQ(c.secondsInThisOnePercentCharging, 34);
    EXPECT_EQ(imageOf(c.batteryPercentageChargingTenthsView), "charging_4.png");  // 34 s of 72: .4
}

// Checks in turn which plug-ins count as a full cycle, what recording one leaves behind, and when
// the next is due.
TEST_F(ControllerFixture, AFullCycleStartsLowStaysAliveThreeDaysAndIsRecordedOnce) {
    struct Case {
        float plugIn;
        double lastSeenAgo;  // 0: no cycle seen before
        const char* type;
    };
    // 35 and 36 are the two sides of the starting limit. At 70 only a cycle seen within the last
    // three days carries on; one second more is too old, and a stamp in the future does not count.
    for (const Case& k : {Case{0.35f, 0, "Full Cycle"}, Case{0.36f, 0, "Normal"}, Case{0.70f, 2 * kDay, "Full Cycle"},
                          Case{0.70f, 3 * kDay + 1, "Normal"}, Case{0.70f, -kDay, "Normal"}}) {
        SCOPED_TRACE(std::to_string(k.plugIn) + " " + std::to_string(k.lastSeenAgo));
        wipeStore();
        start();
        // The cycle was last seen this long before the plug-in, a minute on.
        if (k.lastSeenAgo != 0)
            store->setInteger(int64_t(clock().wallSeconds() + 62.5 - k.lastSeenAgo), key::fullChargeCycleProgressUnixTime);
        ASSERT_TRUE(store->synchronize());
        // The 2.5 s of the opening animation and the 60 ticks make up the 62.5 s added to the
        // stamp, so lastSeenAgo is measured to the plug-in itself.
        launchAndSettle(phone(), {0.9f, BatteryState::Unplugged});
        ticks(60);  // after the first minute the level is the battery's own
        setBattery(k.plugIn, BatteryState::Charging);
        EXPECT_EQ(controller->chargeTypeStatusTextView->text(), k.type);
    }

    wipeStore();
    auto& c = launchAndSettle(phone(), {0.2f, BatteryState::Charging});
    dismissAlerts();
    EXPECT_TRUE(c.startedFullChargeCycle);
    EXPECT_FALSE(c.customizeBadgeExclamationView->isHidden());  // never recorded: due
    setBattery(1.0f, BatteryState::Charging);
    const DateFormatter dates("MM/dd/yy");
    // The virtual clock has not moved since the reading of 100 %, so this is the moment of the
    // record and the dates can be compared exactly.
    const double recorded = clock().wallSeconds();
    EXPECT_TRUE(shows(alertTitles(), "Full Cycle Charge Completed\nNext Full Cycle Due On"));
    EXPECT_EQ(ui->alerts.front()->message(), dates.stringFromDate(recorded + 30 * kDay));
    // Recording clears the progress stamp, which keeps the same cycle from being recorded a second
    // time.
    EXPECT_EQ(store->integerForKey(key::fullChargeCycleProgressUnixTime), 0);
    EXPECT_EQ(c.lastChargeFullCycleStatusTextView->text(), dates.stringFromDate(recorded));
    EXPECT_EQ(c.nextChargeFullCycleStatusTextViewNotPluggedIn->text(), dates.stringFromDate(recorded + 30 * kDay));
    EXPECT_TRUE(c.customizeBadgeExclamationView->isHidden());
    dismissAlerts();
    // A level change after the record does not bring the cycle back to life,
    // and unplugging at 100 % records nothing more.
    setBattery(0.99f, BatteryState::Charging);
    EXPECT_EQ(c.fullChargeCycleProgressUnixTime, 0);
    setBattery(1.0f, BatteryState::Unplugged);
    EXPECT_TRUE(alertTitles().empty());

    // The badge: hidden up to 30 days after the record, shown from then on
    // and for a record dated in the future.
    for (auto [age, due] : {std::pair{29 * kDay + 23 * 3600, false}, {30 * kDay, true}, {-kDay, true}}) {
        c.fullChargeLastCompletedUnixTime = clock().wallSeconds() - age;
        // Called for its effect on the badge: the record's date is set by hand, and this brings
        // the view up to date.
        c.isFullChargeDue();
        EXPECT_EQ(c.customizeBadgeExclamationView->isHidden(), !due) << age;
    }
}

// No charge is seen in this run at all. The stamp from a day ago and a level of 100 at launch are
// enough, even unplugged.
TEST_F(ControllerFixture, OpeningAtFullWithinThreeDaysOfACycleRecordsIt) {
    start();
    store->setInteger(int64_t(clock().wallSeconds() - kDay), key::fullChargeCycleProgressUnixTime);
    ASSERT_TRUE(store->synchronize());
    launch(phone(), {1.0f, BatteryState::Unplugged});
    EXPECT_TRUE(shows(alertTitles(), "Full Cycle Charge Completed\nNext Full Cycle Due On"));
    EXPECT_NE(store->integerForKey(key::fullChargeLastCompletedUnix), 0);
}

TEST_F(ControllerFixture, ALevelChangeLeavesAnOpenPickerAndAStateChangeClosesIt) {
    launchAndSettle(phone(), {0.8f, BatteryState::Unplugged});
    dismissAlerts();
    ui->modals.present(std::make_shared<View>(Rect{0, 0, 320, 480}), "songPicker", false);
    // Past the first minute, so the level change below does run a refresh; earlier it would run
    // none, and the picker would stay open for that reason alone.
    ticks(61);
    setBattery(0.79f, BatteryState::Unplugged);
    EXPECT_EQ(ui->modals.presentedName(), "songPicker");  // the user's pick goes on
    // The level stays at 79, so the picker can only have been closed by the change of state.
    setBattery(0.79f, BatteryState::Charging);
    EXPECT_EQ(ui->modals.presentedName(), "");
}
