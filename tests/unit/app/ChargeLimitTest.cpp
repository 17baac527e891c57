// A charge limit the machine keeps: the rapid charge ends there with its
// notice and alarm, no topping charge follows, the countdown counts to the
// limit, no full cycle starts, and a battery held there shows its own level.
// Read through the real sysfs source from a battery folder on the virtual clock.
#include "BatteryFolderFixture.h"

#include "app/BatteryRules.h"
#include "app/ChargePageCaption.h"
#include "app/SettingsKeys.h"

#include <algorithm>

using namespace zvp;
using zvp::testing::Attributes;
using zvp::testing::BatteryFolderFixture;
using zvp::testing::DeviceTexts;

TEST(ChargeLimitRules, TheCountdownCountsToTheLimitAndAChargeThereIsHeld) {
    const int phone = 72;  // seconds a percent
    EXPECT_EQ(remainingChargeSeconds(std::nullopt, phone, 50), 72 * 45 + kLastFivePercentSeconds) << "as without one";
    EXPECT_EQ(remainingChargeSeconds(80, phone, 50), 72 * 30);
    EXPECT_EQ(remainingChargeSeconds(80, phone, 85), 0);
    EXPECT_EQ(remainingChargeSeconds(98, phone, 90), 72 * 5 + 3 * kLastFivePercentSeconds / 5);

    const struct {
        BatteryState state;
        float level;
        std::optional<int> limit;
        bool held, tracked;
    } cases[] = {
        {BatteryState::Charging, 60, 80, false, true},
        {BatteryState::Charging, 80, 80, true, false},
        {BatteryState::Full, 77, 80, true, false},  // between the thresholds: not charging
        {BatteryState::Charging, 85, 80, true, false},  // plugged in above the limit
        {BatteryState::Full, 80, std::nullopt, false, true},  // no limit: as always
        {BatteryState::Charging, 96, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(batteryStateName(c.state)) + " " + std::to_string(c.level));
        EXPECT_EQ(isHeldAtChargeLimit(c.state, c.level, c.limit), c.held);
        EXPECT_EQ(startsTrackedCharge(c.state, c.level, c.limit), c.tracked);
    }
    const ChargePageCaption held = chargePageCaption({BatteryState::Full, 80, 80});
    EXPECT_EQ(held.title, "Held at 80%");
    EXPECT_EQ(held.line, "The charge limit stops the charge at 80%");
    EXPECT_TRUE(held.pluggedIn);
}

namespace {

Attributes laptopAt(const std::string& capacity, const std::string& status, bool limited) {
    Attributes a{{"type", "Battery"}, {"capacity", capacity}, {"status", status}};
    if (limited) {
        a["charge_control_start_threshold"] = "75";
        a["charge_control_end_threshold"] = "80";
    }
    return a;
}

class ChargeLimitFixture : public BatteryFolderFixture {
protected:
    void SetUp() override {
        BatteryFolderFixture::SetUp();
        supply.add("AC", {{"type", "Mains"}, {"online", "1"}});
    }

    // A tablet's profile (210 s a percent) on a battery that says only its level.
    static DeviceTexts tablet() { return {"iPad", "iPad2,1", "12"}; }
};

}  // namespace

TEST_F(ChargeLimitFixture, ALaptopHeldAt80EndsItsRapidChargeAndAlarmThereAndNeverWaitsFor100) {
    setBattery(laptopAt("30", "Charging", true));
    start(tablet());
    store->setInteger(1, key::rapidChargeAlarmOffOnRepeat);
    ASSERT_TRUE(store->synchronize());
    auto& c = launchAndSettle(tablet());
    dismissAlerts();
    ASSERT_TRUE(c.deviceIsCharging);
    EXPECT_EQ(c.startLevel1ChargingLabelTextView->text(), "1: Rapid Charge to 80%");
    EXPECT_EQ(c.startLevel2ChargingLabelTextView->text(), "2: Limit holds the charge");
    EXPECT_EQ(c.nextChargeFullCycleLabelTextView->text(), "Full cycle needs the limit off");
    EXPECT_TRUE(c.nextChargeFullCycleStatusTextView->isHidden());
    EXPECT_EQ(c.chargeTypeStatusTextView->text(), "Normal") << "a charge from 30 % that can never reach 100 %";
    EXPECT_EQ(c.secondsRemaining, 210 * 50) << "to the limit";

    setBattery(laptopAt("80", "Not charging", true));
    nextReading();
    const std::vector<std::string> alerts = alertTitles();
    EXPECT_NE(std::find(alerts.begin(), alerts.end(), "Rapid Charging to 80% Completed"), alerts.end());
    EXPECT_TRUE(c.chargedUpAlarmPlaying);
    EXPECT_EQ(c.batteryLevel, 80);
    EXPECT_EQ(c.chargingStageCompleted, 2);
    EXPECT_FALSE(c.deviceIsCharging) << "the limit holds the charge: no topping charge";
    EXPECT_EQ(c.chargePageTitleTextView->text(), "Held at 80%");
    dismissAlerts();
    ticks(600);
    EXPECT_EQ(frontAlert(), "") << "no topping notice, no full cycle recorded";
    EXPECT_EQ(c.fullChargeLastCompletedUnixTime, 0);
    EXPECT_EQ(c.batteryPercentageNightViewTextStr, "80%");

    // The limit turned off: everything as before it.
    setBattery(laptopAt("80", "Charging", false));
    nextReading();
    EXPECT_EQ(c.startLevel1ChargingLabelTextView->text(), "1: Rapid Charge to 100%");
    EXPECT_EQ(c.nextChargeFullCycleLabelTextView->text(), "Next Full Cycle Due:");
    EXPECT_FALSE(c.nextChargeFullCycleStatusTextView->isHidden());
}

// Plugged in and held already (between the thresholds, "not charging"):
// no charge is tracked, and the level shown is the battery's own.
TEST_F(ChargeLimitFixture, AMachineHeldAtItsLimitFromTheStartShowsItsOwnLevel) {
    setBattery(laptopAt("78", "Not charging", true));
    auto& c = launchAndSettle(tablet());
    dismissAlerts();
    EXPECT_FALSE(c.deviceIsCharging);
    EXPECT_EQ(c.batteryLevel, 78) << "neither 100 nor an estimate above it";
    EXPECT_EQ(c.chargePageTitleTextView->text(), "Held at 80%");
    EXPECT_EQ(frontAlert(), "");

    // Without a limit the same reading is a full battery, as it always was.
    setBattery(laptopAt("78", "Not charging", false));
    nextReading();
    EXPECT_EQ(c.chargePageTitleTextView->text(), "Fully Charged");
}
