// What the program in the background reads of the controller: the level and
// charge the tray shows, its tooltip, and when a hidden program still has a
// charge to watch or needs the tick.
#include "ControllerFixture.h"

#include "app/TrayStatus.h"

using namespace zvp;
using zvp::testing::ControllerFixture;

namespace {
using Charge = TrayIconLook::Charge;
}  // namespace

TEST(TrayStatus, TheTooltipGivesTheLevelTheStateAndTheTimeLeft) {
    const struct {
        TrayBattery battery;
        const char* text;
    } cases[] = {
        {{87, Charge::Unplugged, false, std::nullopt, 4 * 3600 + 5 * 60 + 59}, "87 %, unplugged, empty in about 4:05"},
        {{42, Charge::Charging, true, 3600 + 23 * 60, std::nullopt},
         "42 %, charging, full in 1:23, full-cycle charge due"},
        {{97, Charge::Charging, false, std::nullopt, std::nullopt}, "97 %, charging"},
        {{100, Charge::Full, false, std::nullopt, std::nullopt}, "100 %, full"},
        {{-1, Charge::Unplugged, false, std::nullopt, 600}, "battery level unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(trayToolTip(c.battery), c.text);
    EXPECT_EQ(trayIconTraceText(trayIconLook(cases[1].battery)), "42 charging");
    EXPECT_EQ(trayIconTraceText(trayIconLook(cases[4].battery)), "unknown unplugged");
}

TEST_F(ControllerFixture, TheTrayShowsTheLevelAndChargeTheWindowShows) {
    const struct {
        BatteryReading reading;
        Charge charge;
        bool tracked;
    } cases[] = {
        {{0.5f, BatteryState::Unplugged}, Charge::Unplugged, false},
        {{0.5f, BatteryState::Charging}, Charge::Charging, true},
        {{1.0f, BatteryState::Full}, Charge::Full, false},
        {{-1.0f, BatteryState::Unknown}, Charge::Unplugged, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.reading.state));
        auto& c = launch(phone(), k.reading);
        const TrayBattery tray = c.trayBattery();
        EXPECT_EQ(tray.charge, k.charge);
        // The dashboard's level while a charge is tracked, else the main screen's digits.
        const int shown = k.reading.level < 0 ? -1 : k.tracked ? c.batteryLevel : c.percentageShown;
        EXPECT_EQ(tray.percent, shown);
        EXPECT_EQ(tray.secondsToFull, k.tracked ? std::optional<int>(c.secondsRemaining) : std::nullopt);
        EXPECT_EQ(tray.secondsToEmpty.has_value(), k.charge == Charge::Unplugged && k.reading.level >= 0);
        EXPECT_TRUE(tray.fullCycleDue) << "no full cycle yet";
        EXPECT_EQ(c.needsTickWhileHidden(), k.tracked);
        stop();
    }
}

// A hidden program without a tray waits for all the charge has to say: its
// stages, the alarm that sounds, and the notice on the desktop.
TEST_F(ControllerFixture, AChargeNeedsWatchingUntilItsAlarmHasSoundedAndItsNoticeIsAnswered) {
    auto& c = launchAndSettle(phone(), {0.9f, BatteryState::Charging});
    dismissAlerts();
    EXPECT_TRUE(c.chargeNeedsWatching()) << "a tracked charge";
    setBattery(1.0f, BatteryState::Full);  // the topping charge ends: its notice and the full alarm (on)
    ASSERT_FALSE(c.deviceIsCharging);
    ASSERT_TRUE(c.chargedUpAlarmPlaying);
    EXPECT_TRUE(c.needsTickWhileHidden()) << "the alarm's lifetime";
    ticks(22);
    EXPECT_FALSE(c.chargedUpAlarmPlaying);
    EXPECT_FALSE(c.needsTickWhileHidden());
    EXPECT_TRUE(c.chargeNeedsWatching()) << "its notice is still on the desktop";
    ASSERT_NE(c.desktopNoticeId, 0u);
    c.desktopNoticeAnswered(c.desktopNoticeId + 1, "Dismiss");
    EXPECT_TRUE(c.chargeNeedsWatching()) << "another notification's answer is no answer to the notice";
    c.desktopNoticeAnswered(c.desktopNoticeId, "Dismiss");
    EXPECT_FALSE(c.chargeNeedsWatching());
    for (const std::string& title : alertTitles())
        EXPECT_NE(title, "Topping Charge Completed") << "dismissed on the desktop, answered in the window";

    // Quitting stops an alarm that sounds.
    c.startChargeAlarm(2);
    c.stopSoundingAlarm();
    EXPECT_FALSE(c.chargedUpAlarmPlaying);
    EXPECT_EQ(c.soundingAlarm, AlarmSound::None);
}

// With the window closed, the program wakes for nothing on screen: a tracked
// charge keeps its tick each second, but the glow waits for the window, and
// the tips' slide show does not keep the tick awake.
TEST_F(ControllerFixture, HiddenOnlyTheChargeWakesTheLoopAndTheGlowWaitsForTheWindow) {
    auto& c = launchAndSettle(phone(), {0.5f, BatteryState::Charging});
    dismissAlerts();
    wait(3);  // the battery has grown and glows
    ASSERT_TRUE(c.batteryGlowing);
    c.windowShownChanged(false);
    wait(1);  // the fade cut short reports its end
    EXPECT_FALSE(c.batteryGlowing);
    EXPECT_FLOAT_EQ(c.imageViewSkin->alpha(), 1.0f);
    c.loadScreen();  // a refresh of the hidden screen, as a reading brings
    wait(2.1);       // the battery has grown to its level
    EXPECT_FALSE(c.services.ui.animator.isAnimating()) << "the grow that ends starts no glow while hidden";
    EXPECT_FALSE(c.batteryGlowing);
    EXPECT_EQ(wakeUpsWithin(10), 10) << "the charge's ticks, and no fade";
    c.windowShownChanged(true);
    wait(1);
    EXPECT_TRUE(c.batteryGlowing) << "the glow comes back with the window";

    setBattery(0.5f, BatteryState::Unplugged);
    wait(3);
    c.showingTipsSlideShow = true;
    c.touchedSlideShowScreen = false;
    const uint64_t last = uint64_t(c.secondsSinceAppLaunch);
    EXPECT_EQ(c.nextTickWithWork(), last + 1) << "the slides advance while they show";
    c.windowShownChanged(false);
    EXPECT_GT(c.nextTickWithWork(), last + 1) << "hidden, nobody sees them";
}
