#include "platform/foundation/BatteryHistoryStore.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace zvp;

namespace {

constexpr double kNow = 1'800'000'000;
constexpr double kDay = 86400;
constexpr int kUnplugged = 1, kCharging = 2;

struct HistoryFolder : ::testing::Test {
    fs::path dir, file;
    void SetUp() override {
        char pattern[] = "/tmp/zvp-history-XXXXXX";
        dir = mkdtemp(pattern);
        file = dir / "settings.sqlite";
    }
    void TearDown() override { fs::remove_all(dir); }

    // SQL run on the file by a connection of its own, as a hand or another
    // program might have written it.
    void edit(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

}  // namespace

// Samples stay in memory until a flush writes them all; a crash before it
// loses them and nothing else; readings closer than 10 s make one sample.
TEST_F(HistoryFolder, SamplesWaitInMemoryUntilAFlushWritesThemTogether) {
    {
        auto store = UserDefaults::open(file);
        BatteryHistoryStore history(*store);
        history.addSample({kNow - 240, 40, kUnplugged});
        history.addSample({kNow - 120, 41, kCharging});
        history.addSample({kNow, 42, kCharging});
        history.addSample({kNow + 4, 43, kCharging});  // the same sample, later
        EXPECT_EQ(history.unwrittenSamples(), 3u);
        EXPECT_EQ(history.samples(kNow - kDay, kNow + 10).size(), 3u) << "unwritten samples are shown too";
        store->setInteger(5, "alarm_vol");
        ASSERT_TRUE(store->synchronize());
    }  // a crash: nothing was flushed
    {
        auto store = UserDefaults::open(file);
        BatteryHistoryStore history(*store);
        EXPECT_TRUE(history.samples(0, kNow + 10).empty());
        EXPECT_EQ(store->integerForKey("alarm_vol"), 5) << "the settings are the store's own";
        history.addSample({kNow - 240, 40, kUnplugged});
        history.addSample({kNow, 43, kCharging});
        ASSERT_TRUE(history.flush(kNow));
        EXPECT_EQ(history.unwrittenSamples(), 0u);
    }
    auto store = UserDefaults::open(file);
    const std::vector<LevelSample> kept = BatteryHistoryStore(*store).samples(0, kNow + 10);
    EXPECT_EQ(kept, (std::vector<LevelSample>{{kNow - 240, 40, kUnplugged}, {kNow, 43, kCharging}}));
}

TEST_F(HistoryFolder, AFlushForgetsWhatIsMoreThanAWeekOld) {
    auto store = UserDefaults::open(file);
    BatteryHistoryStore history(*store);
    history.addSample({kNow - 9 * kDay, 30, kUnplugged});
    ASSERT_TRUE(history.flush(kNow - 9 * kDay));
    history.addSample({kNow - 8 * kDay, 31, kUnplugged});  // too old by the time it is written
    history.addSample({kNow - 6 * kDay, 60, kUnplugged});
    history.addSample({kNow + kDay, 70, kUnplugged});  // of a clock set back since: kept until its time
    ASSERT_TRUE(history.flush(kNow));
    const std::vector<LevelSample> kept = history.samples(0, kNow + 2 * kDay);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].percent, 60);
    EXPECT_EQ(kept[1].percent, 70);
}

// A table written by someone else: its rows that are no sample are left
// out; one of another shape refuses the samples, said once, and the
// settings go on being kept.
TEST_F(HistoryFolder, RowsThatAreNoSampleAreLeftOutAndATableOfAnotherShapeLosesOnlyTheSamples) {
    edit("CREATE TABLE battery_samples (time, level, state);"
         "INSERT INTO battery_samples VALUES ('abc', 50, 1), (100, 150, 1), (200, 50, 'x'), (300, 50, 7),"
         " (NULL, 50, 1), (400, 55.5, 2)");
    {
        auto store = UserDefaults::open(file);
        EXPECT_EQ(BatteryHistoryStore(*store).samples(0, 1000), (std::vector<LevelSample>{{400, 55.5f, kCharging}}));
    }

    edit("DROP TABLE battery_samples; CREATE TABLE battery_samples (moment TEXT)");
    auto store = UserDefaults::open(file);
    BatteryHistoryStore history(*store);
    ::testing::internal::CaptureStderr();
    history.addSample({kNow, 50, kUnplugged});
    EXPECT_FALSE(history.flush(kNow));
    history.addSample({kNow + 120, 51, kUnplugged});
    EXPECT_FALSE(history.flush(kNow + 120));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("battery history: 1 samples of the battery's level could not be kept"), std::string::npos)
        << said;
    EXPECT_EQ(said.find("battery history", said.find("battery history") + 1), std::string::npos) << "said once";
    EXPECT_EQ(history.unwrittenSamples(), 0u) << "what the file refused is not kept for ever";
    store->setInteger(7, "alarm_vol");
    EXPECT_TRUE(store->synchronize());
}

// A year of daily records, some days written twice, then one more than ten
// years after the last of them: one record a day, ten years at most, oldest first.
TEST_F(HistoryFolder, HealthKeepsOneRecordADayForTenYears) {
    const int64_t first = dayOfUnixTime(kNow);
    {
        auto store = UserDefaults::open(file);
        BatteryHistoryStore history(*store);
        for (int64_t d = 0; d < 365; ++d) {
            ASSERT_TRUE(history.recordHealth({first + d, 60 - 0.01 * double(d), 62, int(d / 2)}));
            if (d % 30 == 0) {
                ASSERT_TRUE(history.recordHealth({first + d, 59 - 0.01 * double(d), 62, int(d / 2)}));
            }
        }
        EXPECT_FALSE(history.recordHealth({first, 0, 62, 0})) << "no capacity is no record";
    }
    auto store = UserDefaults::open(file);
    BatteryHistoryStore history(*store);
    std::vector<HealthRecord> records = history.healthRecords();
    ASSERT_EQ(records.size(), 365u);
    EXPECT_EQ(records.front(), (HealthRecord{first, 59, 62, 0})) << "the day's second record replaced its first";
    EXPECT_EQ(records.back().day, first + 364);

    const int64_t later = first + 364 + BatteryHistoryStore::kHealthKeepDays + 1;
    ASSERT_TRUE(history.recordHealth({later, 40, 0, std::nullopt}));
    records = history.healthRecords();
    ASSERT_EQ(records.size(), 1u) << "records more than ten years older than the newest are forgotten";
    EXPECT_EQ(records[0], (HealthRecord{later, 40, 0, std::nullopt}));
}

// A store that cannot be written keeps the run's samples in memory, and one
// with nothing stored yet reads as no history.
TEST_F(HistoryFolder, WithoutAWritableDatabaseTheSamplesStayInMemory) {
    fs::create_directory(file);  // a folder in the store's place: the store runs in memory
    auto memoryOnly = UserDefaults::open(file);
    ASSERT_EQ(memoryOnly->condition(), StoreCondition::MemoryOnly);
    BatteryHistoryStore history(*memoryOnly);
    history.addSample({kNow, 50, kUnplugged});
    EXPECT_FALSE(history.flush(kNow));
    EXPECT_EQ(history.samples(0, kNow + 1).size(), 1u);

    StoreOptions readOnly;
    readOnly.access = StoreOptions::Access::ReadOnly;
    auto nothingYet = UserDefaults::open(dir / "none.sqlite", readOnly);
    EXPECT_TRUE(BatteryHistoryStore(*nothingYet).samples(0, kNow).empty());
    EXPECT_TRUE(BatteryHistoryStore(*nothingYet).healthRecords().empty());
    EXPECT_FALSE(fs::exists(dir / "none.sqlite"));
}
