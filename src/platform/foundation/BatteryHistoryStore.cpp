/*
 * Stores battery level samples and one health record per day in the SQLite database behind
 * UserDefaults. Samples gather in pending_ until flush() writes them in one transaction, and
 * samples() merges the stored rows with those still waiting; health records are written at once.
 * Writers create their table when needed and delete expired rows in the same transaction, while
 * readers treat a missing table as empty and skip rows with implausible values. Failures of both
 * kinds share one flag, so an instance logs just the first.
 */
#include "platform/foundation/BatteryHistoryStore.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace zvp {

namespace {

constexpr const char* kSamplesSchema =
    "CREATE TABLE IF NOT EXISTS battery_samples (time REAL NOT NULL, level REAL NOT NULL, state INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS battery_samples_by_time ON battery_samples (time)";
constexpr const char* kHealthSchema =
    "CREATE TABLE IF NOT EXISTS battery_health (day INTEGER PRIMARY KEY NOT NULL, full_wh REAL NOT NULL,"
    " design_wh REAL, cycles INTEGER)";
constexpr const char* kInsertSample = "INSERT INTO battery_samples (time, level, state) VALUES (?1, ?2, ?3)";
constexpr const char* kForgetSamples = "DELETE FROM battery_samples WHERE time < ?1";
constexpr const char* kSelectSamples =
    "SELECT time, level, state FROM battery_samples WHERE time >= ?1 AND time <= ?2 ORDER BY time DESC LIMIT ?3";
// The day is the key, so recording day 20000 twice leaves one row with the later figures; a design
// capacity or cycle count missing the second time replaces the earlier one with NULL.
constexpr const char* kUpsertHealth =
    "INSERT INTO battery_health (day, full_wh, design_wh, cycles) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT(day) DO UPDATE SET full_wh = excluded.full_wh, design_wh = excluded.design_wh,"
    " cycles = excluded.cycles";
constexpr const char* kForgetHealth = "DELETE FROM battery_health WHERE day < ?1";
constexpr const char* kSelectHealth =
    "SELECT day, full_wh, design_wh, cycles FROM battery_health ORDER BY day DESC LIMIT ?1";

// A prepared statement, finalized when it goes.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    // A copy would finalize the same handle twice. Finalizing a null handle, left when prepare was
    // not reached or failed, does nothing.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }
};

// Lets a read tell a store that has no such table yet from a failing query. A lookup that cannot
// be prepared counts as no table.
bool hasTable(UserDefaults::Database& db, const char* name) {
    Statement query;
    if (db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", &query.handle) != SQLITE_OK)
        return false;
    // SQLITE_STATIC makes no copy, so name has to outlive the statement; the callers pass
    // literals.
    sqlite3_bind_text(query.handle, 1, name, -1, SQLITE_STATIC);
    return db.step(query.handle) == SQLITE_ROW;
}

// A column that holds a finite number.
std::optional<double> numberAt(sqlite3_stmt* row, int column) {
    // The type is checked first because SQLite converts on request: a NULL or a text without
    // digits would come back as 0. A column's declared type does not rule out text.
    const int type = sqlite3_column_type(row, column);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return std::nullopt;
    const double value = sqlite3_column_double(row, column);
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<LevelSample> sampleAt(sqlite3_stmt* row) {
    const std::optional<double> time = numberAt(row, 0), level = numberAt(row, 1);
    if (!time || !level || *level < 0 || *level > 100 || sqlite3_column_type(row, 2) != SQLITE_INTEGER) return {};
    const int64_t state = sqlite3_column_int64(row, 2);
    // Checked as 64 bits before narrowing, so a huge stored number cannot wrap into a valid state.
    if (state < 0 || state > 3) return {};
    return LevelSample{*time, float(*level), int(state)};
}

std::optional<HealthRecord> healthAt(sqlite3_stmt* row) {
    const std::optional<double> full = numberAt(row, 1);
    if (sqlite3_column_type(row, 0) != SQLITE_INTEGER || !full || *full <= 0) return {};
    // A designWh of 0 stands for unknown. An unusable design or cycle count costs just that field,
    // while a bad day or full capacity drops the row.
    HealthRecord record{sqlite3_column_int64(row, 0), *full, 0, std::nullopt};
    if (const std::optional<double> design = numberAt(row, 2); design && *design > 0) record.designWh = *design;
    if (sqlite3_column_type(row, 3) == SQLITE_INTEGER) {
        const int64_t cycles = sqlite3_column_int64(row, 3);
        if (cycles >= 0 && cycles <= 1'000'000'000) record.cycles = int(cycles);
    }
    return record;
}

// Runs writes in one immediate transaction: all of them, or none when one
// fails. Gives SQLite's words for the failure, empty when all went in.
template <typename Writes>
std::string inTransaction(UserDefaults::Database& db, Writes writes) {
    // Takes the write lock at the start, so another writer is met here and not halfway through the
    // writes.
    int rc = db.exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = writes();
    if (rc == SQLITE_OK) rc = db.exec("COMMIT");
    if (rc == SQLITE_OK) return "";
    // Fetched before ROLLBACK, which would replace the message with its own result. The rollback
    // is needed after a failed COMMIT too, since that can leave the transaction open.
    std::string failure = db.errorMessage();
    db.exec("ROLLBACK");
    return failure.empty() ? "error " + std::to_string(rc) : failure;
}

// Steps a statement that returns no rows, then makes it ready for new values.
int run(UserDefaults::Database& db, sqlite3_stmt* statement) {
    const int rc = db.step(statement);
    // Without the reset the next bind on this statement would be refused. The bound values survive
    // it, so each use must bind all its parameters again.
    sqlite3_reset(statement);
    // SQLITE_DONE becomes SQLITE_OK so that callers can chain every step on a single rc.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

BatteryHistoryStore::BatteryHistoryStore(UserDefaults& store) : store_(store) {}

void BatteryHistoryStore::sayOnce(const std::string& what) {
    if (told_) return;
    told_ = true;
    consoleLog("battery history: " + what);
}

void BatteryHistoryStore::addSample(const LevelSample& sample) {
    // The range test is written positively and then negated so that a NaN percentage fails it as
    // well.
    if (!std::isfinite(sample.unixTime) || !(sample.percent >= 0 && sample.percent <= 100)) return;
    // A sample close after the last waiting one replaces it, time included. Were the spacing 60 s,
    // samples at 0, 40 and 80 would leave just the one at 80, as each is 40 s after its
    // predecessor. A time before the last one, as after a clock change, is appended.
    if (!pending_.empty() && sample.unixTime >= pending_.back().unixTime &&
        sample.unixTime - pending_.back().unixTime < kShortestSampleSpacing)
        pending_.back() = sample;
    else
        pending_.push_back(sample);
}

bool BatteryHistoryStore::flush(double now) {
    // Kept in memory only as long as they would be kept on disk.
    const double oldest = now - kSampleKeepSeconds;
    std::erase_if(pending_, [&](const LevelSample& s) { return s.unixTime < oldest; });
    // Nothing to write counts as success and leaves the database alone, so expired rows stay until
    // a flush that has samples.
    if (pending_.empty()) return true;

    // Starts as NotWritable, so the early return in the callback needs no assignment.
    enum class Outcome { Written, NotWritable, Refused } outcome = Outcome::NotWritable;
    std::string failure;
    store_.withDatabase([&](UserDefaults::Database& db) {
        if (!db.writable()) return;
        failure = db.unflushed([&] { return inTransaction(db, [&] {
            int rc = db.exec(kSamplesSchema);
            Statement insert, forget;
            if (rc == SQLITE_OK) rc = db.prepare(kInsertSample, &insert.handle);
            for (const LevelSample& s : pending_) {
                if (rc != SQLITE_OK) break;
                sqlite3_bind_double(insert.handle, 1, s.unixTime);
                sqlite3_bind_double(insert.handle, 2, double(s.percent));
                sqlite3_bind_int(insert.handle, 3, s.stateNumber);
                rc = run(db, insert.handle);
            }
            // Expired rows go in the same transaction as the inserts; if this fails, the new
            // samples are rolled back too.
            if (rc == SQLITE_OK) rc = db.prepare(kForgetSamples, &forget.handle);
            if (rc == SQLITE_OK) {
                sqlite3_bind_double(forget.handle, 1, oldest);
                rc = run(db, forget.handle);
            }
            return rc;
        }); });
        outcome = failure.empty() ? Outcome::Written : Outcome::Refused;
    });
    // The samples stay in pending_ for a later flush. A refused write instead falls through to the
    // clear below: those samples are dropped and the result is false.
    if (outcome == Outcome::NotWritable) return false;
    if (outcome == Outcome::Refused)
        sayOnce(std::to_string(pending_.size()) + " samples of the battery's level could not be kept (" + failure +
                ")");
    pending_.clear();
    return outcome == Outcome::Written;
}

std::vector<LevelSample> BatteryHistoryStore::samples(double from, double to) {
    std::vector<LevelSample> found;
    const std::string failure = readRows(
        "battery_samples", kSelectSamples,
        [&](sqlite3_stmt* select) {
            sqlite3_bind_double(select, 1, from);
            sqlite3_bind_double(select, 2, to);
            sqlite3_bind_int64(select, 3, int64_t(kMostSamplesRead));
        },
        [&](sqlite3_stmt* row) {
            if (const std::optional<LevelSample> sample = sampleAt(row)) found.push_back(*sample);
        });
    if (!failure.empty()) sayOnce("the stored levels cannot be read (" + failure + ")");
    // flush() empties pending_ once its samples are stored, so none is found twice. These come on
    // top of the row limit, and the stable sort puts stored samples before waiting ones of equal
    // time.
    for (const LevelSample& s : pending_)
        if (s.unixTime >= from && s.unixTime <= to) found.push_back(s);
    // Read newest first, so that a huge table gives its latest.
    std::stable_sort(found.begin(), found.end(),
                     [](const LevelSample& a, const LevelSample& b) { return a.unixTime < b.unixTime; });
    return found;
}

bool BatteryHistoryStore::recordHealth(const HealthRecord& record) {
    // Refused without a message; the negated comparison also catches NaN.
    if (!(record.fullWh > 0) || !std::isfinite(record.fullWh)) return false;
    // Stands as the reason when the callback returns early; otherwise the transaction's result
    // replaces it, empty on success. Nothing is buffered here, so a failed record is kept only if
    // the caller passes it again.
    std::string failure = "the store cannot be written";
    store_.withDatabase([&](UserDefaults::Database& db) {
        if (!db.writable()) return;
        failure = inTransaction(db, [&] {
            int rc = db.exec(kHealthSchema);
            Statement upsert, forget;
            if (rc == SQLITE_OK) rc = db.prepare(kUpsertHealth, &upsert.handle);
            if (rc == SQLITE_OK) {
                sqlite3_bind_int64(upsert.handle, 1, record.day);
                sqlite3_bind_double(upsert.handle, 2, record.fullWh);
                // An unknown design capacity is stored as NULL, which healthAt() reads back as 0.
                if (record.designWh > 0 && std::isfinite(record.designWh))
                    sqlite3_bind_double(upsert.handle, 3, record.designWh);
                else
                    sqlite3_bind_null(upsert.handle, 3);
                if (record.cycles)
                    sqlite3_bind_int(upsert.handle, 4, *record.cycles);
                else
                    sqlite3_bind_null(upsert.handle, 4);
                rc = run(db, upsert.handle);
            }
            if (rc == SQLITE_OK) rc = db.prepare(kForgetHealth, &forget.handle);
            if (rc == SQLITE_OK) {
                // Counted from the record's own day, not the clock. If 365 days were kept, day
                // 20000 would delete those before 19635 and leave up to 366 days, hence the + 1 in
                // the limit healthRecords() binds.
                sqlite3_bind_int64(forget.handle, 1, record.day - kHealthKeepDays);
                rc = run(db, forget.handle);
            }
            return rc;
        });
    });
    if (failure.empty()) return true;
    sayOnce("the battery's health of today could not be kept (" + failure + ")");
    return false;
}

std::vector<HealthRecord> BatteryHistoryStore::healthRecords() {
    std::vector<HealthRecord> records;
    const std::string failure = readRows(
        "battery_health", kSelectHealth,
        [](sqlite3_stmt* select) { sqlite3_bind_int64(select, 1, kHealthKeepDays + 1); },
        [&](sqlite3_stmt* row) {
            if (const std::optional<HealthRecord> record = healthAt(row)) records.push_back(*record);
        });
    if (!failure.empty()) sayOnce("the stored health records cannot be read (" + failure + ")");
    std::reverse(records.begin(), records.end());  // read newest first, so that a huge table gives its latest
    return records;
}

// Runs one query for samples() or healthRecords(): bind sets its parameters, take gets each row.
// Returns SQLite's message on failure and an empty string otherwise, a missing table included.
// Rows taken before a failing step stay with the caller, which then returns a partial result.
template <typename Bind, typename Take>
std::string BatteryHistoryStore::readRows(const char* table, const char* query, Bind bind, Take take) {
    std::string failure;
    store_.withDatabase([&](UserDefaults::Database& db) {
        if (!hasTable(db, table)) return;
        Statement select;
        int rc = db.prepare(query, &select.handle);
        if (rc == SQLITE_OK) {
            bind(select.handle);
            while ((rc = db.step(select.handle)) == SQLITE_ROW) take(select.handle);
        }
        // Catches a failed prepare as well as a failed step, since rc is SQLITE_DONE only after
        // the last row.
        if (rc != SQLITE_DONE) failure = db.errorMessage();
    });
    return failure;
}

}  // namespace zvp
