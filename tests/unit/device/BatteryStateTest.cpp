// The battery state as scripts and the command line type it.
#include "platform/device/BatteryState.h"

#include <gtest/gtest.h>

using namespace zvp;

// Matching is exact: one digit from 0 to 3 or a lower-case name. "02" would pass a plain number
// conversion and "Charging" a comparison that ignores case, yet both give no state.
TEST(BatteryState, ScriptsNameAStateByItsNumberOrItsName) {
    const struct {
        const char* text;
        // No value means the text was refused, which differs from the valid state Unknown that "0"
        // gives.
        std::optional<BatteryState> expected;
    } cases[] = {
        {"0", BatteryState::Unknown},     {"unknown", BatteryState::Unknown},
        {"1", BatteryState::Unplugged},   {"unplugged", BatteryState::Unplugged},
        {"2", BatteryState::Charging},    {"charging", BatteryState::Charging},
        {"3", BatteryState::Full},        {"full", BatteryState::Full},
        {"4", std::nullopt},              {"-1", std::nullopt},
        {"02", std::nullopt},             {"Charging", std::nullopt},
        {"plugged", std::nullopt},        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseBatteryState(c.text), c.expected) << '"' << c.text << '"';
}
