// The profile of this computer: chosen when the battery reports its
// capacity, its rows and countdown made of what the battery measures, read
// through the real sysfs source from a battery folder on the virtual clock.
#include "BatteryFolderFixture.h"

#include "app/StatusReport.h"
#include "app/ThisComputer.h"
#include "platform/device/SysfsBatterySource.h"

#include <cmath>
#include <limits>

using namespace zvp;
using zvp::testing::Attributes;
using zvp::testing::BatteryFolderFixture;
using zvp::testing::DeviceTexts;
using zvp::testing::FakePowerSupply;

namespace {

// A battery of 50 Wh (60 new) at 30 Wh, drawing 9.5 W, as a laptop's driver shows it.
Attributes laptopBattery(const std::string& status = "Discharging") {
    return {{"type", "Battery"},           {"status", status},           {"capacity", "60"},
            {"energy_now", "30000000"},    {"energy_full", "50000000"},  {"energy_full_design", "60000000"},
            {"power_now", "9500000"},      {"cycle_count", "312"},       {"voltage_now", "11400000"}};
}

Attributes with(Attributes base, const Attributes& more) {
    for (const auto& [k, v] : more) base[k] = v;
    return base;
}

Attributes without(Attributes base, std::initializer_list<const char*> names) {
    for (const char* name : names) base.erase(name);
    return base;
}

class ThisComputerFixture : public BatteryFolderFixture {
protected:
    // The tablet's texts (the default) with no model chosen, and the name of the machine.
    static DeviceTexts laptop(std::string name = "Dell XPS 13") {
        DeviceTexts texts{"iPad", "iPad2,1", "12"};
        texts.computerName = std::move(name);
        return texts;
    }
};

}  // namespace

TEST_F(ThisComputerFixture, EachBatteryFolderGivesItsFactsCountdownAndCurrentUse) {
    const struct {
        const char* what;
        Attributes battery;
        const char* health;
        const char* cycles;
        const char* capacity;
        const char* currentUse;
        int countdown;  // while charging; 0: unplugged
    } cases[] = {
        {"energies, power and cycles", laptopBattery(), "83% normal", "312", "50.0 Wh", "3hr 09min", 0},
        {"charges through the design voltage, current as power",
         {{"type", "Battery"}, {"status", "Discharging"}, {"charge_now", "2000000"}, {"charge_full", "4000000"},
          {"charge_full_design", "4000000"}, {"voltage_min_design", "11000000"}, {"current_now", "-2000000"}},
         "100% good", "Not known", "44.0 Wh", "1hr 00min", 0},
        {"no power: still measuring", without(laptopBattery(), {"power_now"}), "83% normal", "312", "50.0 Wh",
         "Measuring\u2026", 0},
        {"no design capacity, a driver's cycle count of -1",
         with(without(laptopBattery(), {"energy_full_design"}), {{"cycle_count", "-1"}}), "Not known", "Not known",
         "50.0 Wh", "3hr 09min", 0},
        {"a health above 150 %", with(laptopBattery(), {{"energy_full_design", "20000000"}}), "Not known", "312",
         "50.0 Wh", "3hr 09min", 0},
        {"charging: the battery's own estimate", with(laptopBattery("Charging"), {{"time_to_full_now", "3000"}}), "83% normal",
         "312", "50.0 Wh", "Measuring\u2026", 3000},
        {"charging: the energy missing over the rate", with(laptopBattery("Charging"), {{"power_now", "25000000"}}),
         "83% normal", "312", "50.0 Wh", "Measuring\u2026", 2880},
        {"charging to an 80 % limit: the energy missing up to it over the rate, not the battery's own estimate",
         with(laptopBattery("Charging"),
              {{"power_now", "25000000"}, {"time_to_full_now", "3000"}, {"charge_control_end_threshold", "80"}}),
         "83% normal", "312", "50.0 Wh", "Measuring\u2026", 1440},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setBattery(c.battery);
        auto& computer = launch(laptop());
        ASSERT_TRUE(computer.isThisComputer);
        EXPECT_EQ(valueOf(computer, "Your Device"), "Dell XPS 13");
        EXPECT_EQ(valueOf(computer, "Battery Health"), c.health);
        EXPECT_EQ(valueOf(computer, "Charge Cycles"), c.cycles);
        EXPECT_EQ(valueOf(computer, "Battery Capacity"), c.capacity);
        EXPECT_EQ(valueOf(computer, "At Current Use"), c.currentUse);
        EXPECT_EQ(valueOf(computer, "Kindle App"), "<none>");
        EXPECT_EQ(valueOf(computer, "iBooks App"), "<none>");
        if (c.countdown) {
            EXPECT_EQ(computer.secondsRemaining, c.countdown);
            EXPECT_EQ(computer.pickerSelectRow, 9);  // the recharge row
            EXPECT_EQ(computer.activitiesLables[9], "Recharge Time");
        }
    }

    // A model chosen keeps the tablet's profile, and its figures, on the same battery.
    DeviceTexts tablet = laptop();
    tablet.modelChosen = true;
    auto& configured = launch(tablet);
    EXPECT_FALSE(configured.isThisComputer);
    EXPECT_EQ(valueOf(configured, "Your Device"), "iPad 2nd Gen");
    EXPECT_EQ(int(configured.activitiesLables.size()), 22);
    EXPECT_EQ(configured.secondsToCharge1Percent, 210);
}

TEST_F(ThisComputerFixture, TheActivitiesAreTheMeasuredDrawTimesTheirFactors) {
    setBattery(laptopBattery());  // 30 Wh left at 9.5 W
    auto& c = launchAndSettle(laptop(""));
    EXPECT_EQ(valueOf(c, "Your Device"), "This Computer");
    EXPECT_EQ(valueOf(c, "Idle, Screen On"), "4hr 51min");  // 30 / (9.5 × 0.65) hours
    EXPECT_EQ(valueOf(c, "Web Browsing"), "3hr 09min");
    EXPECT_EQ(valueOf(c, "Video Playback"), "3hr 42min");
    EXPECT_EQ(valueOf(c, "Video Calls"), "1hr 45min");
    EXPECT_EQ(valueOf(c, "Gaming"), "0hr 47min");
    EXPECT_EQ(valueOf(c, "Standby"), "Unmeasured");
    EXPECT_EQ(valueOf(c, "Recharge Time"), "Measuring\u2026");

    // An hour asleep on battery, half a watt-hour gone (less what the 10 s
    // awake since the last reading drew): the standby draw.
    dynamic_cast<VirtualClock&>(clock()).sleepFor(3600);
    setBattery(with(laptopBattery(), {{"energy_now", "29500000"}}));
    nextReading();
    EXPECT_EQ(valueOf(c, "Standby"), "62hr 17min");  // 29.5 Wh at (0.5 - 9.5 × 10 / 3600) W

    // One spike of 60 W leaves the draw the rows take.
    setBattery(with(laptopBattery(), {{"energy_now", "29500000"}, {"power_now", "60000000"}}));
    nextReading();
    setBattery(with(laptopBattery(), {{"energy_now", "29500000"}}));
    nextReading();
    EXPECT_EQ(valueOf(c, "At Current Use"), "3hr 06min");
}

// Plugged in at 60 % of 50 Wh at 25 W, the battery's own estimate 48 minutes.
TEST_F(ThisComputerFixture, AChargeCountsDownWithTheBatteryAndEndsWithItsOwnEstimate) {
    for (const bool ownEstimate : {true, false}) {
        SCOPED_TRACE(ownEstimate ? "the battery's own estimate" : "the energy missing over the rate");
        setBattery(laptopBattery());
        auto& c = launchAndSettle(laptop());
        c.navButtonPushed(5, 0);  // the charging dashboard

        double energy = 30;
        auto charge = [&](double watts) {
            Attributes a = with(laptopBattery(energy < 50 ? "Charging" : "Full"),
                                {{"energy_now", std::to_string(int64_t(energy * 1e6))},
                                 {"capacity", std::to_string(int(energy * 2))},
                                 {"power_now", std::to_string(int64_t(watts * 1e6))}});
            if (ownEstimate && energy < 50)
                a["time_to_full_now"] = std::to_string(int64_t((50 - energy) / 25 * 3600));
            setBattery(a);
        };
        charge(25);
        nextReading();
        // The plug-in's reading and those of the next 10 s are not trusted.
        EXPECT_FALSE(c.chargingTimeKnown);
        EXPECT_EQ(c.batteryChargingTimeHourTensView->image().name, "charging_dash.png");
        nextReading();
        ASSERT_TRUE(c.chargingTimeKnown);
        EXPECT_NEAR(c.secondsRemaining, 2880 - 10, 12);
        EXPECT_EQ(c.batteryLevel, 60);

        // An hour in 10-second readings, until the battery reports full: the
        // countdown then shows less than a minute, and has not stood at zero
        // for longer.
        int shownAtFull = -1, zeroSince = -1, fullAt = -1;
        for (int second = 20; second <= 3600 && fullAt < 0; second += 10) {
            energy = std::min(50.0, 30 + 25.0 * (second - 10) / 3600);
            charge(second == 600 && !ownEstimate ? 60 : 25);  // one spike of the rate
            for (int tick = 0; tick < 10 && fullAt < 0; ++tick) {
                const int shown = c.secondsRemaining;
                wait(1);
                if (c.chargingStageCompleted > 0) {
                    fullAt = second + tick;
                    shownAtFull = shown;
                } else if (c.secondsRemaining == 0 && zeroSince < 0) {
                    zeroSince = second + tick;
                }
            }
            if (second == 610) {
                // The tenths are the battery's own: 30 + 25 W × 600 s = 34.17 Wh, 68.3 %.
                EXPECT_EQ(c.batteryLevel, 68);
                EXPECT_EQ(c.tenthsPercentCharging, 3);
                EXPECT_NEAR(c.secondsRemaining, 2880 - 600, 30);
            }
        }
        EXPECT_NEAR(fullAt, 2890, 10);
        EXPECT_LE(shownAtFull, 60);
        if (zeroSince >= 0) {
            EXPECT_LE(fullAt - zeroSince, 60);
        }
        EXPECT_EQ(c.chargingStageCompleted, 2);  // full at once: no topping charge
    }
}

TEST_F(ThisComputerFixture, ABatteryThatLosesItsCapacityFallsBackToTheConfiguredProfile) {
    setBattery(laptopBattery());
    auto& c = launchAndSettle(laptop());
    c.pickerView->userSelectRow(15);  // Avail Disk Space
    wait(1);
    ASSERT_EQ(c.activitiesRowLast, 15);

    setBattery(without(laptopBattery(), {"energy_full", "energy_full_design", "energy_now"}));
    nextReading();
    EXPECT_FALSE(c.isThisComputer);
    EXPECT_EQ(valueOf(c, "Your Device"), "iPad 2nd Gen");
    EXPECT_EQ(c.pickerView->numberOfRowsInComponent(0), 22);
    EXPECT_EQ(c.secondsToCharge1Percent, 210);

    setBattery(laptopBattery());  // a pack that reports its capacity again
    nextReading();
    EXPECT_TRUE(c.isThisComputer);
    EXPECT_EQ(c.pickerView->numberOfRowsInComponent(0), 17);
    EXPECT_LT(c.activitiesRowLast, 17);
}

TEST_F(ThisComputerFixture, ANameOfAnyLengthAndScriptFitsItsRowWithAnEllipsis) {
    setBattery(laptopBattery());
    const std::string name = "\u30c6\u30b9\u30c8 Ultrabook Pro Max Carbon Edition 2026 with a very long model name";
    auto& c = launch(laptop(name));
    EXPECT_EQ(c.deviceStr.substr(c.deviceStr.size() - 3), "\u2026");
    EXPECT_EQ(c.deviceStr.substr(0, 9), name.substr(0, 9));
    const View& row = *c.activitySlotView[0];
    const auto& value = static_cast<const TextView&>(*row.subviews()[0]);
    EXPECT_EQ(value.text(), c.deviceStr);
    EXPECT_EQ(value.textOrigin(), TextOrigin::Outside);
    EXPECT_EQ(static_cast<const TextView&>(*row.subviews()[1]).textOrigin(), TextOrigin::Program);
    EXPECT_EQ(c.deviceStrLong.substr(c.deviceStrLong.size() - 3), "\u2026");
}

// Plain mode sets each row as one line: the longest of this computer's
// values ("Unmeasured", "Measuring…", the verdict, the name) must end inside
// the wheel's drum, which is narrower than the row's label.
TEST_F(ThisComputerFixture, EveryPlainRowEndsInsideTheWheel) {
    setBattery(laptopBattery());
    auto& c = launchAndSettle(laptop("Lenovo ThinkPad X1 Carbon Gen 9"));
    c.showIcons = 0;
    c.rebuildActivityList();
    c.pickerView->reloadAllComponents();
    ASSERT_EQ(c.thisActivityLabel, 17);
    constexpr float kDrumSide = 7;  // the wheel's bezel on either side of its drum
    for (int i = 0; i < c.thisActivityLabel; ++i) {
        const Label& label = *c.activityLabel[size_t(i)];
        const float width =
            c.services.ui.textMetrics.lineWidth(label.text(), label.fontName(), label.fontSize(), label.textOrigin());
        Point end{TextView::kTextInset + width, 0};
        for (const View* v = &label; v && v != c.pickerView.get(); v = v->superview()) end = v->convertToSuperview(end);
        EXPECT_LE(end.x, c.pickerView->frame().width - kDrumSide) << label.text();
    }
}

// The rules alone, on figures no battery folder gives.
TEST(ThisComputer, FiguresThatCannotBeBelievedAreNotKnown) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(secondsLasting(30, 10), 3 * 3600);
    EXPECT_EQ(secondsLasting(30, 0), std::nullopt);
    EXPECT_EQ(secondsLasting(30, -10), std::nullopt);
    EXPECT_EQ(secondsLasting(30, nan), std::nullopt);
    EXPECT_EQ(secondsLasting(nan, 10), std::nullopt);
    EXPECT_EQ(secondsLasting(300, 0.1), std::nullopt);  // 3000 hours
    EXPECT_EQ(standbySeconds(30, 0.1), 300 * 3600);
    BatteryMeasurement m;
    m.energyFullWh = 50;
    m.energyFullDesignWh = 0.0001;
    EXPECT_EQ(batteryHealthPercent(m), std::nullopt);
    m.energyFullDesignWh = 60;
    EXPECT_EQ(batteryHealthPercent(m), 83);
    m.cycleCount = -3;
    EXPECT_EQ(chargeCycles(m), std::nullopt);
    EXPECT_EQ(rechargeSeconds(m, 25), 7200);
    EXPECT_EQ(rechargeSeconds(m, std::nullopt), std::nullopt);
    m.chargeLimitPercent = 80;  // a recharge ends at the limit
    EXPECT_EQ(rechargeSeconds(m, 25), 5760);
    m.chargeLimitPercent.reset();
    m.energyNowWh = 55;  // more than full: nothing missing
    EXPECT_EQ(timeToFull(m, 25)->seconds, 0);
    EXPECT_FALSE(thisComputerProfileApplies({}, false));
    EXPECT_FALSE(thisComputerProfileApplies(m, true));
}

TEST(ThisComputer, TheStatusSaysTheProfileNameFactsAndWhereTheTimeCameFrom) {
    BatterySample sample{{0.6f, BatteryState::Unplugged}, {}, {}};
    sample.measurement.energyFullWh = 50;
    sample.measurement.energyFullDesignWh = 60;
    sample.measurement.energyNowWh = 30;
    sample.measurement.rateW = 9.5;
    sample.measurement.cycleCount = 312;
    const BatteryStatus status = thisComputerStatus({"sysfs", sample}, {}, "Dell XPS 13 9310", 1'766'000'000);
    EXPECT_EQ(statusLine(status), "unplugged 60 %, empty in 3:09:28 (Dell XPS 13 9310: 50.0 Wh, health 83 % normal, "
                                  "312 cycles, 9.5 W)");
    const std::string json = statusJson(status);
    EXPECT_NE(json.find(R"("secondsToEmpty": 11368, "timeSource": "rate")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("profile": "this computer", "name": "Dell XPS 13 9310", "healthPercent": 83, )"
                        R"("healthVerdict": "normal", "healthLossPer100Cycles": null, "chargeCycles": 312, )"
                        R"("capacityWh": 50, "drawWatts": 9.5, "chargeWatts": null})"),
              std::string::npos)
        << json;

    sample.reading.state = BatteryState::Charging;
    sample.measurement.rateW = 500;  // no laptop's rate
    sample.measurement.ownTime.toFullSeconds = 2880;
    const BatteryStatus charging = thisComputerStatus({"upower", sample}, {}, "This Computer", 1'766'000'000);
    EXPECT_EQ(statusLine(charging),
              "charging 60 %, full in 0:48:00 (This Computer: 50.0 Wh, health 83 % normal, 312 cycles)");
    EXPECT_NE(statusJson(charging).find(R"("timeSource": "battery")"), std::string::npos);

    // Held at an 80 % limit, the user's alarm at 85 %, and two health records
    // two months apart: the battery's level, the two levels, and the wear.
    sample.reading = {0.8f, BatteryState::Full};
    sample.measurement.chargeLimitPercent = 80;
    StoredBatteryRecords records;
    records.chargeAlarmLevel = 85;
    const std::vector<HealthRecord> health{{20'380, 57, 60, 100}, {20'440, 54, 60, 250}};
    const BatteryStatus held = thisComputerStatus({"sysfs", sample}, records, "This Computer", 1'766'000'000, health);
    EXPECT_EQ(statusLine(held), "full 80 %, limit 80 %, alarm at 85 % (This Computer: 50.0 Wh, health 83 % normal, "
                                "3.3 % lost per 100 cycles, 312 cycles)");
    const std::string heldJson = statusJson(held);
    for (const char* part : {R"("shownLevel": 80)", R"("chargeLimit": 80, "chargeAlarmLevel": 85)",
                             R"("healthLossPer100Cycles": 3.33)"})
        EXPECT_NE(heldJson.find(part), std::string::npos) << part << " in " << heldJson;
}
