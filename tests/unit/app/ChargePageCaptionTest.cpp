// The caption of the charge page without a tracked charge follows the
// battery's state: it asks to plug in only a machine that is not plugged in.
#include "app/ChargePageCaption.h"

#include <gtest/gtest.h>

using namespace zvp;

// Each row is one battery reading with the whole caption expected for it. The level matters as
// well as the state: under Charging, 100 reads as full, 95.5 as above 95%, exactly 95 still as an
// untimed charge, and -100 as a battery that gives no level.
TEST(ChargePageCaption, SaysWhatTheBatteryDoesAndAsksToPlugInOnlyWhenItIsNot) {
    const struct {
        BatteryState state;
        float level;
        const char* title;
        const char* line;
        bool pluggedIn;
    } cases[] = {
        {BatteryState::Unplugged, 60, "Not Charging", "Plug in your device to start charging", false},
        {BatteryState::Unknown, 60, "Not Charging", "Plug in your device to start charging", false},
        {BatteryState::Full, 99, "Fully Charged", "Your device is full and can stay plugged in", true},
        {BatteryState::Charging, 100, "Fully Charged", "Your device is full and can stay plugged in", true},
        {BatteryState::Charging, 95.5f, "Charging", "Above 95% the last few percent are not timed", true},
        {BatteryState::Charging, 95, "Charging", "This charge is not timed", true},
        {BatteryState::Charging, -100, "Plugged In", "The battery does not say how full it is", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(batteryStateName(c.state)) + " " + std::to_string(c.level));
        // With no limit in the reading, the "Held at" caption cannot arise, so state and level
        // alone decide the result.
        const ChargePageCaption caption =
            chargePageCaption({.state = c.state, .platformLevel = c.level, .chargeLimit = std::nullopt});
        EXPECT_EQ(caption.title, c.title);
        EXPECT_EQ(caption.line, c.line);
        EXPECT_EQ(caption.pluggedIn, c.pluggedIn);
        // The picture has no column in the table because it must follow pluggedIn: a full battery
        // on the charger still shows the plugged-in picture.
        EXPECT_EQ(caption.picture, c.pluggedIn ? "charge_page_plugged_in.png" : "charge_page_unplugged.png");
    }
}
