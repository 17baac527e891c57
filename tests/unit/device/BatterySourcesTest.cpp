/*
 * Checks how makeBatterySource turns BatteryOptions into a battery source. An explicit kind gives
 * the source of that name, a kind with a path after a colon also sets its folder, and a kind it
 * doesn't know gives a null source and an error text. With the kind left at its default the choice
 * depends on the machine, so that test supplies a fake power-supply folder and is skipped where a
 * system bus could change the answer.
 */
#include "FakePowerSupply.h"

#include "platform/device/BatterySources.h"
#include "platform/device/SysfsBatterySource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace zvp;
using zvp::testing::FakePowerSupply;

namespace {
// Looks only for signs of a bus, the variable or the usual socket, and never connects, so a bus
// that is down can still count as present.
bool hasSystemBus() {
    return std::getenv("DBUS_SYSTEM_BUS_ADDRESS") || std::filesystem::exists("/run/dbus/system_bus_socket");
}
}  // namespace

TEST(BatterySources, ExplicitKindsMakeTheirSource) {
    const struct {
        const char* kind;
        const char* name;
    } cases[] = {{"upower", "upower"}, {"sysfs", "sysfs"}, {"sim", "sim"}, {"script", "script"}};
    for (const auto& c : cases) {
        BatteryOptions options;
        options.kind = c.kind;
        std::string error;
        auto source = makeBatterySource(options, &error);
        // Has to be an ASSERT: the next line dereferences the source.
        ASSERT_TRUE(source) << c.kind << ": " << error;
        EXPECT_EQ(source->name(), c.name);
    }
}

TEST(BatterySources, SysfsKindCanNameItsFolder) {
    BatteryOptions options;
    options.kind = "sysfs:/tmp/supplies";
    auto source = makeBatterySource(options, nullptr);
    // The name would be "sysfs" for whatever folder, so the cast reaches the one property that
    // differs.
    auto* sysfs = dynamic_cast<SysfsBatterySource*>(source.get());
    ASSERT_TRUE(sysfs);
    EXPECT_EQ(sysfs->folder(), "/tmp/supplies");
}

TEST(BatterySources, ScriptStartsWithTheGivenReading) {
    BatteryOptions options;
    options.kind = "script";
    options.scriptStart = {0.3f, BatteryState::Charging};
    // The source is never started: the given reading must be there from construction on.
    EXPECT_EQ(makeBatterySource(options, nullptr)->current(), (BatteryReading{0.3f, BatteryState::Charging}));
}

TEST(BatterySources, UnknownKindIsAnError) {
    BatteryOptions options;
    options.kind = "acpi";
    std::string error;
    EXPECT_FALSE(makeBatterySource(options, &error));
    EXPECT_NE(error.find("acpi"), std::string::npos) << error;
}

TEST(BatterySources, AutoTakesSysfsWithABatteryElseTheSimulator) {
    if (hasSystemBus()) GTEST_SKIP() << "UPower may answer first on this machine";
    FakePowerSupply fake;
    fake.add("AC", {{"type", "Mains"}, {"online", "1"}});
    BatteryOptions options;
    options.sysfsFolder = fake.folder();
    // A supply of type Mains is no battery, so the folder alone doesn't win.
    EXPECT_EQ(makeBatterySource(options, nullptr)->name(), "sim");

    // The same options now give another answer, so the folder has to be looked at on each call.
    fake.add("BAT0", {{"type", "Battery"}, {"capacity", "50"}});
    EXPECT_EQ(makeBatterySource(options, nullptr)->name(), "sysfs");
}
