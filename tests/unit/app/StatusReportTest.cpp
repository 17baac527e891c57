// The status from the shell: the level the main screen would show, the time
// left, and the two forms it is printed in.
#include "ControllerFixture.h"

#include "app/StatusReport.h"

using namespace zvp;
using zvp::testing::ControllerFixture;

namespace {

// A fixed "now" in Unix seconds, handed to the functions under test as an argument, so that the
// age of a record is exact and the machine's own clock plays no part.
constexpr double kNow = 1'766'000'000;

// An estimate of 87 drawn at 85 %, and a charge saved at 50 % + 2, both 300 s ago.
StoredBatteryRecords recentRecords() {
    StoredBatteryRecords r;
    r.estimateUnixTime = kNow - 300;
    // The estimate is keyed by the percent the platform reported when it was drawn: a reading of
    // 85 % may show 87, a reading of 80 % may not.
    r.estimatePlatformPercent = 85;
    r.estimateLevel = 87;
    r.resumeUnixTime = kNow - 300;
    // A saved charge is two parts, a step and the single percents above it: 50 + 2 gives the 52
    // expected for a charge read at 50 %.
    r.resumeLevel5Percent = 50;
    r.resumeLevel1Percents = 2;
    return r;
}

}  // namespace

TEST(StatusReport, TheShownLevelFollowsTheRulesOfTheMainScreen) {
    const StoredBatteryRecords recent = recentRecords();
    StoredBatteryRecords old = recent;
    old.estimateUnixTime = old.resumeUnixTime = kNow - 601;
    // The age here is -60 s, which a bare "not older than 600 s" test would accept. Both records
    // must be ignored instead, so the readings of 85 % and 50 % come back unchanged.
    StoredBatteryRecords future = recent;
    future.estimateUnixTime = future.resumeUnixTime = kNow + 60;
    StoredBatteryRecords atTheEdge = recent;  // the estimate holds at 600 s, a saved charge only below
    atTheEdge.estimateUnixTime = atTheEdge.resumeUnixTime = kNow - 600;
    StoredBatteryRecords highEstimate = recent;  // an estimate drawn at 97 % while charging untracked
    // Keyed at 97, because the estimate in `recent` belongs to 85 % and cannot answer a reading of
    // 97 %. The two cases at 97 % differ in nothing but this record: 98 with it, 97 without.
    highEstimate.estimatePlatformPercent = 97;
    highEstimate.estimateLevel = 98;

    const struct {
        const char* what;
        BatteryReading reading;
        // A reference, so the record sets above have to be named locals that outlive the table.
        const StoredBatteryRecords& records;
        std::optional<int> expected;
    } cases[] = {
        {"unplugged at the estimate's level", {0.85f, BatteryState::Unplugged}, recent, 87},
        {"unplugged at another level", {0.80f, BatteryState::Unplugged}, recent, 80},
        {"unplugged, the estimate 601 s old", {0.85f, BatteryState::Unplugged}, old, 85},
        {"unplugged, the estimate 600 s old", {0.85f, BatteryState::Unplugged}, atTheEdge, 87},
        {"unplugged, the estimate stamped in the future", {0.85f, BatteryState::Unplugged}, future, 85},
        {"unplugged at 99 %", {0.99f, BatteryState::Unplugged}, recent, 100},
        {"an unknown state counts as unplugged", {0.85f, BatteryState::Unknown}, recent, 87},
        {"a level between whole percents", {0.855f, BatteryState::Unplugged}, recent, 85},
        {"charging at the saved step", {0.50f, BatteryState::Charging}, recent, 52},
        {"charging at the saved step, saved 600 s ago", {0.50f, BatteryState::Charging}, atTheEdge, 50},
        {"charging at the saved step, saved in the future", {0.50f, BatteryState::Charging}, future, 50},
        {"charging at another step", {0.55f, BatteryState::Charging}, recent, 55},
        {"charging at 95 %: tracked, no estimate", {0.95f, BatteryState::Charging}, recent, 95},
        {"charging above 95 %: untracked, the estimate", {0.97f, BatteryState::Charging}, highEstimate, 98},
        {"charging above 95 %, no estimate", {0.97f, BatteryState::Charging}, recent, 97},
        {"charging at 99 %, untracked", {0.99f, BatteryState::Charging}, recent, 100},
        {"full", {0.96f, BatteryState::Full}, recent, 100},
        {"full at an unknown level", {-1.0f, BatteryState::Full}, recent, 100},
        {"an unknown level", {-1.0f, BatteryState::Unplugged}, recent, std::nullopt},
        {"an unknown level charging", {-1.0f, BatteryState::Charging}, recent, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Near the top the result is rounded up: 0.99 shows 100 whether unplugged or charging, and
        // a full battery shows 100 even when its level reads 0.96 or is unknown. Otherwise a
        // negative level gives no number at all. A fraction of a percent is dropped, so 0.855 is
        // looked up as 85; unplugged in `recent` that would match the estimate, yet 85 is
        // expected, because the estimate holds for exactly 85 % and not for what lies between.
        EXPECT_EQ(shownLevelNow(c.reading, c.records, kNow), c.expected);
    }
}

// The same rules as the controller's, through the store the controller wrote.
TEST_F(ControllerFixture, TheStatusShowsTheLevelTheProgramShows) {
    // Reads the records anew on every call, so it sees what the controller stored last, and takes
    // the time from the fixture's clock, the one that wait() moves.
    auto status = [this](BatteryReading r) {
        return shownLevelNow(r, readStoredBatteryRecords(*store), clock().wallSeconds());
    };
    // The launch draws the estimate and stores it, so the status can be asked only afterwards.
    auto& unplugged = launch(phone(), {0.85f, BatteryState::Unplugged});
    EXPECT_EQ(status({0.85f, BatteryState::Unplugged}), unplugged.batteryLevel);
    // At 600 s the estimate still holds and the relaunch takes it over with its old time stamp. A
    // fresh stamp would keep the status from falling back to 85 one second later.
    wait(600);
    EXPECT_EQ(launch(phone(), {0.85f, BatteryState::Unplugged}).batteryLevel, status({0.85f, BatteryState::Unplugged}));
    wait(1);
    EXPECT_EQ(status({0.85f, BatteryState::Unplugged}), 85) << "the estimate has expired; nothing new is drawn";

    // A tracked charge three percents on (70 s a percent on a phone) and then a
    // restart: the saved position is resumed, and the status says the same.
    launchAndSettle(phone(), {0.50f, BatteryState::Charging});
    dismissAlerts();
    // 215 s at 70 s a percent is three whole percents (210 s) and 5 s to spare.
    ticks(215);
    stop();
    // The time passes while the program is stopped, and stays well below the 600 s after which a
    // saved charge is dropped.
    wait(100);
    auto& resumed = launch(phone(), {0.50f, BatteryState::Charging});
    // Without this check the next one would also hold if both sides had lost the saved charge and
    // fallen back to 50.
    EXPECT_GT(resumed.batteryLevel, 50);
    EXPECT_EQ(status({0.50f, BatteryState::Charging}), resumed.batteryLevel);

    // A reading after the first minute of ticks sets the whole percent (the
    // tick starts when the opening animation ends, two seconds after launch).
    ticks(63);
    ASSERT_GT(resumed.secondsSinceAppLaunch, 59);
    setBattery(0.55f, BatteryState::Charging);
    ticks(10);
    EXPECT_EQ(resumed.batteryLevel, 55);
    EXPECT_EQ(status({0.55f, BatteryState::Charging}), 55);
}

TEST(StatusReport, TheLineAndTheObjectSayLevelTimeAndFullCycles) {
    const int kPhoneRate = 72, kNoRate = 0;  // seconds per percent
    BatteryMeasurement limit80;
    limit80.chargeLimitPercent = 80;
    // A snapshot is the source, then the reading, the battery's own times and, where given, its
    // measurements. Of the two times the first is seconds to empty and the second seconds to full.
    // The battery's own time wins over the rate: 5025 s prints as 1:23:45 although the rate would
    // give 1:49:36. With a charge limit the rate counts to the limit and the 2760 s are left out.
    const struct {
        const char* what;
        BatterySnapshot snapshot;
        int secondsPerPercent;
        const char* line;
    } cases[] = {
        // 72 × (95 − 42) + 2760 seconds
        {"charging at the profile's rate", {"sysfs", {{0.42f, BatteryState::Charging}, {}}}, kPhoneRate,
         "charging 42 %, full in 1:49:36"},
        {"charging, the battery's own time", {"upower", {{0.42f, BatteryState::Charging}, {{}, 5025}}}, kPhoneRate,
         "charging 42 %, full in 1:23:45"},
        {"charging at 100 %: the topping charge", {"sysfs", {{1.0f, BatteryState::Charging}, {}}}, kPhoneRate,
         "charging 100 %, full in 0:03:00"},
        {"charging on a device without a rate", {"sysfs", {{0.42f, BatteryState::Charging}, {}}}, kNoRate,
         "charging 42 %"},
        {"charging at an unknown level", {"sysfs", {{-1.0f, BatteryState::Charging}, {}}}, kPhoneRate, "charging"},
        {"unplugged with a time", {"sysfs", {{0.87f, BatteryState::Unplugged}, {14700, {}}}}, kPhoneRate,
         "unplugged 87 %, empty in 4:05:00"},
        {"unplugged without one", {"sysfs", {{0.87f, BatteryState::Unplugged}, {}}}, kPhoneRate, "unplugged 87 %"},
        {"an unknown state", {"sysfs", {{0.5f, BatteryState::Unknown}, {}}}, kPhoneRate, "unplugged 50 %"},
        {"full", {"upower", {{1.0f, BatteryState::Full}, {}}}, kPhoneRate, "full 100 %"},
        // The battery held at its limit shows its own level, never the 100 % of a full one.
        {"held at an 80 % limit", {"sysfs", {{0.8f, BatteryState::Full}, {}, limit80}}, kPhoneRate,
         "full 80 %, limit 80 %"},
        {"charging to an 80 % limit: 72 × 30 seconds", {"sysfs", {{0.5f, BatteryState::Charging}, {}, limit80}},
         kPhoneRate, "charging 50 %, full in 0:36:00, limit 80 %"},
        {"charging at the limit: held, no time", {"sysfs", {{0.8f, BatteryState::Charging}, {}, limit80}}, kPhoneRate,
         "charging 80 %, limit 80 %"},
        {"no reading", {"upower", {{-1.0f, BatteryState::Unknown}, {}}}, kPhoneRate, "unknown"},
        {"the simulator", {"sim", {{0.64f, BatteryState::Unplugged}, {}}}, kPhoneRate, "unplugged 64 % (simulated)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The records are empty, so no estimate or saved charge can change the percent in the
        // line.
        EXPECT_EQ(statusLine(batteryStatus(c.snapshot, {}, c.secondsPerPercent, kNow)), c.line);
    }

    StoredBatteryRecords recorded;
    // Three days back, matching the first date below; the next cycle is due 30 days after that
    // date, hence "fullCycleDue" is false.
    recorded.fullCycleLastCompletedUnixTime = kNow - 3 * 86400;
    recorded.fullCycleLastCompleted = "12/14/25";
    recorded.fullCycleNextDue = "01/13/26";
    // The whole text is compared, which fixes the order of the keys and that a missing value is
    // written as null, not left out. 6576 is 72 × 53 + 2760, and "profile" says that it came from
    // the rate.
    EXPECT_EQ(statusJson(batteryStatus({"sysfs", {{0.42f, BatteryState::Charging}, {}}}, recorded, kPhoneRate, kNow)),
              R"({"source": "sysfs", "levelFraction": 0.42, "state": "charging", "shownLevel": 42, )"
              R"("secondsToFull": 6576, "secondsToEmpty": null, "timeSource": "profile", )"
              R"("fullCycleLastCompleted": "12/14/25", "fullCycleNextDue": "01/13/26", "fullCycleDue": false, )"
              R"("chargeLimit": null, "chargeAlarmLevel": null, "simulated": false})");
    // Never recorded: no dates (the store's "na"), and a cycle is due.
    StoredBatteryRecords never;
    never.fullCycleLastCompleted = never.fullCycleNextDue = "na";
    // With no reading even the rate of 72 gives no time, so "timeSource" is null too.
    EXPECT_EQ(statusJson(batteryStatus({"upower", {{-1.0f, BatteryState::Unknown}, {}}}, never, kPhoneRate, kNow)),
              R"({"source": "upower", "levelFraction": null, "state": "unknown", "shownLevel": null, )"
              R"("secondsToFull": null, "secondsToEmpty": null, "timeSource": null, )"
              R"("fullCycleLastCompleted": null, "fullCycleNextDue": null, "fullCycleDue": true, )"
              R"("chargeLimit": null, "chargeAlarmLevel": null, "simulated": false})");
    // The closing brace is part of the text searched for: "simulated" has to be the last key.
    EXPECT_NE(statusJson(batteryStatus({"sim", {{0.64f, BatteryState::Charging}, {}}}, never, kPhoneRate, kNow))
                  .find(R"("simulated": true})"),
              std::string::npos);
    // An unplugged battery's own time is passed on unchanged and marked "battery", as opposed to
    // "profile" for a computed one.
    EXPECT_NE(
        statusJson(batteryStatus({"sysfs", {{0.87f, BatteryState::Unplugged}, {14700, {}}}}, never, kPhoneRate, kNow))
            .find(R"("secondsToEmpty": 14700, "timeSource": "battery")"),
        std::string::npos);
}
