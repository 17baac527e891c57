// The battery's history: the level sampled on the virtual clock and written
// together, the daily health records and their verdict and wear, the panel
// the battery picture opens (with UPower's history where it comes), and the
// listing of --history.
#include "BatteryFolderFixture.h"
#include "unit/TraceCapture.h"

#include "app/BatteryHealth.h"
#include "app/HistoryReport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/LevelGraphView.h"

#include <algorithm>
#include <cstdlib>

using namespace zvp;
using zvp::testing::BatteryFolderFixture;
using zvp::testing::ControllerFixture;
using zvp::testing::tracedLines;

namespace {

constexpr double kHour = 3600, kDay = 86400;

size_t countStarting(const std::vector<std::string>& lines, const std::string& start) {
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}

// A battery that keeps a history of its own, as UPower does: its answer
// comes later on the loop, as the one from UPower's thread would.
class BatteryWithHistory final : public BatterySource {
public:
    explicit BatteryWithHistory(LevelHistoryAnswer answer) : answer_(std::move(answer)) {}
    std::string name() const override { return "upower"; }
    void start(RunLoop& loop, std::function<void(BatteryReading)>) override { loop_ = &loop; }
    void stop() override { loop_ = nullptr; }
    BatteryReading current() const override { return {0.6f, BatteryState::Unplugged}; }
    bool requestLevelHistory(double, double, LevelHistoryDone done) override {
        if (!loop_) return false;
        ++asked;
        loop_->post([done = std::move(done), answer = answer_] { done(answer); });
        return true;
    }
    int asked = 0;

private:
    LevelHistoryAnswer answer_;
    RunLoop* loop_ = nullptr;
};

}  // namespace

// A simulated hour leaves an hour of samples, one every two minutes,
// written together at most every ten minutes and at quit; each reading of
// a charge adds one of its own.
TEST_F(ControllerFixture, AnHourOnTheVirtualClockLeavesAnHourOfSamplesWrittenTogether) {
    auto& c = launchAndSettle();
    const std::vector<std::string> traced = tracedLines([&] { wait(kHour); });
    const size_t writes = countStarting(traced, "history saved ");
    EXPECT_GE(writes, 5u);
    EXPECT_LE(writes, 6u) << "at most one write every ten minutes";
    const double now = clock().wallSeconds();
    EXPECT_NEAR(double(c.batteryHistory.samples(now - kHour, now).size()), 30, 1);
    EXPECT_GT(c.nextHistorySampleDue(), clock().monotonicSeconds());
    EXPECT_LE(c.nextHistorySampleDue(), clock().monotonicSeconds() + c.kHistorySampleSeconds);

    wait(15);
    setBattery(0.52f, BatteryState::Charging);
    wait(15);
    setBattery(0.53f, BatteryState::Charging);
    stop();  // the quit writes what is left

    auto reopened = UserDefaults::open(paths.storeFile);
    const std::vector<LevelSample> kept = BatteryHistoryStore(*reopened).samples(now - kHour, now + kHour);
    EXPECT_NEAR(double(kept.size()), 32, 1);
    for (const float level : {52.0f, 53.0f})
        EXPECT_TRUE(std::any_of(kept.begin(), kept.end(),
                                [&](const LevelSample& s) { return s.percent == level && s.charging(); }))
            << "a sample of the reading of a charge at " << level << " %";
}

// A tap on the battery picture opens the panel over the wheel; a tap on
// its toggle switches between the day and the week; any tap outside it,
// or another screen, closes it.
TEST_F(ControllerFixture, TheBatteryPictureOpensTheHistoryPanelAndATapOutsideClosesIt) {
    auto& c = launchAndSettle();
    dismissAlerts();
    wait(kHour);
    tap(60, 140);  // the battery, beside the percentage
    ASSERT_TRUE(c.batteryHistoryShown());
    EXPECT_TRUE(c.pickerView->isHidden());
    EXPECT_EQ(c.batteryHistorySourceLabel->text(), "Sampled by Zelvora Pro");
    EXPECT_EQ(c.batteryHistoryStartLabel->text(), "24 h ago");
    EXPECT_NEAR(double(c.batteryHistoryLevelGraphView->sampleCount()), 31, 1);
    EXPECT_EQ(c.batteryHistoryLevelGraphView->markedLevel(), std::nullopt) << "no charge limit";

    tap(8 + 270, 218 + 15);  // "7 days"
    EXPECT_TRUE(c.batteryHistoryShowsWeek);
    EXPECT_EQ(c.batteryHistoryStartLabel->text(), "7 days ago");
    EXPECT_EQ(c.batteryHistorySpanView->frame().x, 244);
    tap(160, 300);  // inside the panel: it stays
    EXPECT_TRUE(c.batteryHistoryShown());

    tap(160, 100);  // outside it, on the percentage: closes, and only closes
    EXPECT_FALSE(c.batteryHistoryShown());
    EXPECT_FALSE(c.pickerView->isHidden());
    EXPECT_EQ(c.batteryPercentageView[2]->transform(), AffineTransform::identity());

    tap(60, 140);
    c.navStripButtonPushed(3);  // another screen
    EXPECT_FALSE(c.batteryHistoryShown());
}

// Where the battery's service keeps a history of its own (UPower), the
// panel shows it once it comes; one that cannot be had leaves the
// program's samples, said once.
TEST_F(ControllerFixture, ThePanelShowsUPowersHistoryWhenItComesAndTheProgramsOtherwise) {
    const double then = kFirstStartTime - 2 * kHour;
    BatteryWithHistory* source = nullptr;
    LevelHistoryAnswer answer{std::vector<LevelSample>{{then, 90, 1}, {then + kHour, 70, 1}}, ""};
    batterySource = [&] {
        auto made = std::make_unique<BatteryWithHistory>(answer);
        source = made.get();
        return made;
    };
    auto& c = launchAndSettle();
    dismissAlerts();
    tap(60, 140);
    EXPECT_EQ(source->asked, 1);
    EXPECT_EQ(c.batteryHistoryLevelGraphView->sampleCount(), 2u);
    EXPECT_EQ(c.batteryHistorySourceLabel->text(), "UPower's history");
    tap(160, 100);

    answer = {std::nullopt, "GetHistory failed (timed out)"};
    auto& again = launchAndSettle();
    dismissAlerts();
    ::testing::internal::CaptureStderr();
    tap(60, 140);
    tap(160, 100);
    tap(60, 140);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(again.batteryHistorySourceLabel->text(), "Sampled by Zelvora Pro");
    EXPECT_NE(said.find("UPower's history cannot be used (GetHistory failed (timed out))"), std::string::npos) << said;
    EXPECT_EQ(said.find("history:", said.find("history:") + 1), std::string::npos) << "said once";
}

// What a health percent says, and the wear once two records lie a month apart.
TEST(BatteryHealth, TheVerdictAndTheWearFollowTheRecords) {
    const struct {
        int percent;
        const char* verdict;
    } verdicts[] = {{100, "good"}, {90, "good"}, {89, "normal"}, {80, "normal"},
                    {79, "worn"},  {70, "worn"}, {69, "replace soon"}, {0, "replace soon"}};
    for (const auto& v : verdicts) EXPECT_STREQ(healthVerdict(v.percent), v.verdict) << v.percent;

    const HealthRecord first{20'000, 57, 60, 100};  // 95 % at 100 cycles
    EXPECT_FALSE(healthLossPer100Cycles({first}));
    EXPECT_FALSE(healthLossPer100Cycles({first, {20'029, 54, 60, 250}})) << "less than a month apart";
    EXPECT_DOUBLE_EQ(*healthLossPer100Cycles({first, {20'030, 54, 60, 250}}), 5.0 / 150 * 100);
    EXPECT_FALSE(healthLossPer100Cycles({first, {20'100, 54, 60, 100}})) << "no cycles between them";
    EXPECT_FALSE(healthLossPer100Cycles({first, {20'100, 54, 0, 250}})) << "no design capacity";
    EXPECT_FALSE(healthLossPer100Cycles({{20'000, 57, 60, std::nullopt}, {20'100, 54, 60, 250}}));
}

// The health of a battery that reports its capacity: one record a day, and
// the verdict beside the percent on its row.
TEST_F(BatteryFolderFixture, ABatteryThatReportsItsCapacityIsRecordedOnceADay) {
    setBattery({{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "60"}, {"energy_now", "30000000"},
                {"energy_full", "50000000"}, {"energy_full_design", "60000000"}, {"cycle_count", "312"}});
    auto& c = launchAndSettle({"iPad", "iPad2,1", "12"});
    // The first start is late in its day: six hours run into the next one.
    ASSERT_NE(dayOfUnixTime(kFirstStartTime), dayOfUnixTime(kFirstStartTime + 6 * kHour));
    const std::vector<std::string> traced = tracedLines([&] { wait(6 * kHour); });
    EXPECT_LE(countStarting(traced, "history health recorded"), 2u);
    const std::vector<HealthRecord> records = c.batteryHistory.healthRecords();
    ASSERT_EQ(records.size(), 2u) << "one a day, not one a sample";
    EXPECT_EQ(records.back(), (HealthRecord{dayOfUnixTime(clock().wallSeconds()), 50, 60, 312}));
    // A recorded full cycle writes the day's record again: its capacity is the truest.
    EXPECT_EQ(countStarting(tracedLines([&] { c.recordFullCycleCharge(); }), "history health recorded"), 1u);
    EXPECT_EQ(valueOf(c, "Battery Health"), "83% normal");
}

TEST(HistoryReport, ListsTheSamplesAsTextCsvAndJson) {
    const char* saved = std::getenv("TZ");
    const std::string savedZone = saved ? saved : "";
    setenv("TZ", "UTC", 1);
    const std::vector<LevelSample> samples{{1'800'000'000, 42, 2}, {1'800'000'120.5, 42.25f, 1}};
    EXPECT_EQ(historyText(samples), "2027-01-15 08:00:00   42.0 %  charging\n2027-01-15 08:02:00   42.2 %  unplugged\n");
    EXPECT_EQ(historyText({}), "no samples\n");
    EXPECT_EQ(historyCsv(samples), "time,level,state\n1800000000,42.0,charging\n1800000120,42.2,unplugged\n");
    EXPECT_EQ(historyJson(samples, 1'799'913'600, 1'800'000'200),
              R"({"from": 1799913600, "to": 1800000200, "samples": [{"time": 1800000000, "level": 42, "state": )"
              R"("charging"}, {"time": 1800000120, "level": 42.3, "state": "unplugged"}]})"
              "\n");
    if (saved)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
}
