#include "FakePowerSupply.h"

#include "platform/device/SysfsBatterySource.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace zvp;
using zvp::testing::Attributes;
using zvp::testing::FakePowerSupply;

namespace {

struct Supply {
    std::string name;
    Attributes attributes;
};

struct Case {
    const char* what;
    std::vector<Supply> supplies;
    BatteryReading expected;
    bool available = true;
};

Attributes battery(const std::string& capacity, const std::string& status) {
    return {{"type", "Battery"}, {"capacity", capacity}, {"status", status}};
}

Attributes with(Attributes base, const Attributes& more) {
    for (const auto& [k, v] : more) base[k] = v;
    return base;
}

Attributes without(Attributes base, const std::string& name) {
    base.erase(name);
    return base;
}

const Attributes kMains = {{"type", "Mains"}, {"online", "1"}};

}  // namespace

TEST(SysfsBatterySource, ReadsAndCombinesTheBatteriesOfTheFolder) {
    const Case cases[] = {
        {"one discharging", {{"BAT0", battery("42", "Discharging")}}, {0.42f, 1}},
        {"mains supply ignored", {{"AC", kMains}, {"BAT0", battery("57", "Charging")}}, {0.57f, 2}},
        {"weighted by energy_full",
         {{"BAT0", with(battery("80", "Charging"), {{"energy_full", "30000000"}})},
          {"BAT1", with(battery("20", "Discharging"), {{"energy_full", "10000000"}})}},
         {0.65f, 2}},
        {"weighted by charge_full",
         {{"BAT0", with(battery("90", "Full"), {{"charge_full", "1000"}})},
          {"BAT1", with(battery("30", "Not charging"), {{"charge_full", "3000"}})}},
         {0.45f, 3}},
        {"equal weights when one lacks energy_full",
         {{"BAT0", with(battery("80", "Full"), {{"energy_full", "30000000"}})},
          {"BAT1", battery("20", "Discharging")}},
         {0.5f, 1}},
        {"full and unknown make unknown",
         {{"BAT0", battery("100", "Full")}, {"BAT1", battery("60", "Unknown")}},
         {0.8f, 0}},
        {"Unknown status", {{"BAT0", battery("33", "Unknown")}}, {0.33f, 0}},
        {"capacity above 100", {{"BAT0", battery("150", "Full")}}, {1.0f, 3}},
        {"empty capacity", {{"BAT0", battery("", "Discharging")}}, {-1.0f, 1}},
        {"non-numeric capacity", {{"BAT0", battery("n/a", "Discharging")}}, {-1.0f, 1}},
        {"capacity from energy_now",
         {{"BAT0", with(without(battery("", "Charging"), "capacity"),
                        {{"energy_now", "5000000"}, {"energy_full", "20000000"}})}},
         {0.25f, 2}},
        {"capacity from charge_now",
         {{"BAT0", with(without(battery("", "Discharging"), "capacity"),
                        {{"charge_now", "2700"}, {"charge_full", "3000"}})}},
         {0.9f, 1}},
        {"battery with only a type", {{"BAT0", {{"type", "Battery"}}}}, {-1.0f, 0}},
        {"unknown level left out of the mix",
         {{"BAT0", battery("70", "Discharging")}, {"BAT1", battery("", "Discharging")}},
         {0.7f, 1}},
        {"a mouse's battery ignored",
         {{"hidpp_battery_0", with(battery("10", "Discharging"), {{"scope", "Device"}})}},
         {-1.0f, 0},
         false},
        {"removed battery ignored", {{"BAT1", with(battery("0", "Unknown"), {{"present", "0"}})}},
         {-1.0f, 0},
         false},
        {"mains only", {{"AC", kMains}}, {-1.0f, 0}, false},
        {"empty folder", {}, {-1.0f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePowerSupply fake;
        for (const Supply& s : c.supplies) fake.add(s.name, s.attributes);
        const BatteryReading r = SysfsBatterySource::read(fake.folder());
        EXPECT_NEAR(r.level, c.expected.level, 1e-6);
        EXPECT_EQ(r.state, c.expected.state);
        EXPECT_EQ(SysfsBatterySource::available(fake.folder()), c.available);
    }
}

TEST(SysfsBatterySource, MissingFolderIsNoBattery) {
    EXPECT_EQ(SysfsBatterySource::read("/nonexistent/power_supply"), BatteryReading{});
    EXPECT_FALSE(SysfsBatterySource::available("/nonexistent/power_supply"));
}

// The slow timer catches capacity changes that came without a uevent; the
// reading is taken on the watcher thread and arrives through the loop.
TEST(SysfsBatterySource, FallbackTimerPicksUpChangesUntilStopped) {
    FakePowerSupply fake;
    fake.add("BAT0", battery("80", "Discharging"));
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
    SysfsBatterySource source(fake.folder());
    std::vector<BatteryReading> readings;
    source.start(loop, [&](BatteryReading r) { readings.push_back(r); });
    EXPECT_EQ(source.current(), (BatteryReading{0.8f, 1}));

    auto runUntil = [&](auto done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            loop.runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };

    fake.set("BAT0", "capacity", "79");
    loop.advanceBy(SysfsBatterySource::kFallbackIntervalSeconds);
    runUntil([&] { return !readings.empty(); });
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0], (BatteryReading{0.79f, 1}));
    EXPECT_EQ(source.current(), readings[0]);

    // A read already queued on the loop must not arrive after stop(). (On a
    // busy machine the read may instead arrive while advanceBy still runs the
    // loop, before stop: what counts is that nothing comes after it.)
    fake.set("BAT0", "capacity", "78");
    loop.advanceBy(SysfsBatterySource::kFallbackIntervalSeconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t deliveredBeforeStop = readings.size();
    source.stop();
    loop.advanceBy(3 * SysfsBatterySource::kFallbackIntervalSeconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    loop.runPending();
    EXPECT_EQ(readings.size(), deliveredBeforeStop);
}
