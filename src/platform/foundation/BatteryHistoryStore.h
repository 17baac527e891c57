// The battery's history in the settings store's file, in tables of its own
// beside the settings: the level sampled while the program runs (seven days
// of it) and one record of the battery's health a day (ten years of them).
//
// Samples are many and worth little one by one: they are kept in memory and
// written together by flush(), one transaction for all of them, so that
// sampling every few minutes does not cost a durable commit each time; a
// crash loses the samples since the last flush, and nothing else. A health
// record is written at once. The store's own rules hold: one connection,
// its lock, its one-second budget for every statement, defensive SQLite.
//
// Bad data is left out, never fatal: rows of another shape, levels outside
// 0..100, times that are no number. A write the file refuses (a full disk)
// loses what it was to write, said once in the console log; the settings are
// untouched. A store without a database (MemoryOnly, Locked) keeps the
// samples in memory for the run.
//
// Main thread (the store's lock makes it safe beside other users of the store).
#pragma once

#include "platform/foundation/LevelHistory.h"

#include <string>
#include <vector>

namespace zvp {

class UserDefaults;

class BatteryHistoryStore {
public:
    static constexpr double kSampleKeepSeconds = 7 * 86400.0;
    static constexpr int64_t kHealthKeepDays = 3653;  // ten years
    // Readings closer together than this make one sample, the latest: a
    // storm of readings adds no more than one sample in this time.
    static constexpr double kShortestSampleSpacing = 10;

    // The store must outlive this.
    explicit BatteryHistoryStore(UserDefaults& store);

    // Keeps a sample in memory until the next flush; it replaces the one
    // kept last when that is less than kShortestSampleSpacing older.
    void addSample(const LevelSample& sample);
    // The samples kept in memory, not yet written.
    size_t unwrittenSamples() const { return pending_.size(); }

    // Writes the samples kept in memory in one durable transaction, and
    // forgets stored samples older than kSampleKeepSeconds before now (a
    // sample later than now, of a clock set back since, is kept: it is shown
    // once its time comes). True when they were written (or there were none);
    // false when the store has no database to write (they stay in memory,
    // seven days of them) or the file refused them (they are lost).
    bool flush(double now);

    // The samples of [from, to], stored and unwritten, in time order. At
    // most kMostSamplesRead are read from the file, the latest.
    static constexpr size_t kMostSamplesRead = 100'000;
    std::vector<LevelSample> samples(double from, double to);

    // The day's record: it replaces one of the same day, and records more
    // than kHealthKeepDays before it are forgotten. Durable at once; false
    // when it could not be written.
    bool recordHealth(const HealthRecord& record);
    // Every record, oldest first.
    std::vector<HealthRecord> healthRecords();

private:
    // Says once per run that the history could not be written or read, and why.
    void sayOnce(const std::string& what);
    // Runs a query on one of the history's tables, when the file has it:
    // bind gives the query its values, take is handed each row. SQLite's
    // words for a failure, empty when every row was read.
    template <typename Bind, typename Take>
    std::string readRows(const char* table, const char* query, Bind bind, Take take);

    UserDefaults& store_;
    std::vector<LevelSample> pending_;  // in time order, as they came
    bool told_ = false;
};

}  // namespace zvp
