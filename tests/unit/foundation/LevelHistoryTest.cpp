#include "platform/foundation/LevelHistory.h"

#include <gtest/gtest.h>

#include <random>

using namespace zvp;

namespace {
constexpr int kUnplugged = 1, kCharging = 2;
}  // namespace

// Columns of ten seconds over a minute: the mean of each column's samples,
// charging when any was; a column without samples holds the last level
// while that is at most the gap (11 s) old, and has none beyond.
TEST(LevelHistory, EachColumnIsTheMeanOfItsSamplesAndHoldsTheLevelAcrossShortGaps) {
    const std::vector<LevelSample> samples = {
        {995, 40, kUnplugged},   // before the time shown: the level the first column holds
        {1012, 50, kUnplugged}, {1018, 54, kCharging},  // column 1
        {1045, 60, kUnplugged},                         // column 4
    };
    const auto columns = levelColumns(samples, 1000, 1060, 6, 11);
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_EQ(columns[0], (LevelColumn{40, false}));  // 5 s after the reading before
    EXPECT_EQ(columns[1], (LevelColumn{52, true}));
    EXPECT_EQ(columns[2], (LevelColumn{54, true}));   // 2 s after the last reading: held, charging
    EXPECT_FALSE(columns[3]) << "more than 11 s after the last reading: nothing is known";
    EXPECT_EQ(columns[4], (LevelColumn{60, false}));
    EXPECT_EQ(columns[5], (LevelColumn{60, false}));
    EXPECT_TRUE(levelColumns(samples, 1060, 1000, 6, 11).empty()) << "a time that ends before it starts";
    EXPECT_TRUE(levelColumns(samples, 1000, 1060, 0, 11).empty());
}

// A million points in no order, some outside the time and some no time at
// all, become at most the points asked for, in order, their means right.
TEST(LevelHistory, AMillionSamplesThinToTheCountAskedForInTimeOrder) {
    std::vector<LevelSample> samples;
    samples.reserve(1'000'010);
    for (int i = 0; i < 1'000'000; ++i)
        samples.push_back({double(i) * 0.6, i % 2 ? 30.0f : 70.0f, i % 100 == 0 ? kCharging : kUnplugged});
    std::shuffle(samples.begin(), samples.end(), std::mt19937(7));
    samples.push_back({-5, 99, kUnplugged});
    samples.push_back({std::nan(""), 99, kUnplugged});

    const std::vector<LevelSample> thinned = thinnedSamples(samples, 0, 600'000, 4096);
    ASSERT_EQ(thinned.size(), 4096u);
    for (size_t i = 1; i < thinned.size(); ++i) EXPECT_LT(thinned[i - 1].unixTime, thinned[i].unixTime);
    for (const LevelSample& s : thinned) {
        EXPECT_NEAR(s.percent, 50, 0.5);
        EXPECT_TRUE(s.charging()) << "a span with a charging sample in it charges";
    }
    EXPECT_TRUE(thinnedSamples(samples, 0, 600'000, 0).empty());
}

TEST(LevelHistory, DaysCountFromTheEpochInUtc) {
    EXPECT_EQ(dayOfUnixTime(0), 0);
    EXPECT_EQ(dayOfUnixTime(86399.9), 0);
    EXPECT_EQ(dayOfUnixTime(86400), 1);
    EXPECT_EQ(dayOfUnixTime(-1), -1);
}
