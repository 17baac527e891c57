#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace zvp {

namespace {

// The value column has no declared type, so SQLite applies no conversion and an integer stays an
// integer and a text a text. IF NOT EXISTS leaves a table of another shape as it is, which is why
// attach tests the upsert afterwards.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS defaults ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('integer', 'text')),"
    " value NOT NULL)";
// Rowid order is the order of first insertion, which is how order_ survives a restart.
constexpr const char* kSelectAll = "SELECT key, kind, value FROM defaults ORDER BY rowid";
constexpr const char* kSelectOne = "SELECT key, kind, value FROM defaults WHERE key = ?1";
// An update in place keeps the row's rowid, and so the key's position; INSERT OR REPLACE would
// delete the row and add it again at the end.
constexpr const char* kUpsert =
    "INSERT INTO defaults (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Connections are opened with extended result codes, whose low byte is the basic code:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
int primary(int rc) { return rc & 0xff; }

// Reads the leading whole number of a text, as the phone's store does
// for integerForKey on a text value ("12abc" is 12, "abc" is 0).
int64_t leadingInteger(const std::string& text) {
    // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would
    // turn a good number into 0.
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    // A number outside 64 bits reads as 0, not as the limit strtoll returns.
    return errno == ERANGE ? 0 : value;
}

// A file name as an SQLite URI path: every byte outside the unreserved set
// is percent-encoded, so that '?', '#' or '%' in a folder name cannot be
// read as URI parameters.
std::string uriPath(const fs::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    // The bytes must be unsigned: a UTF-8 byte such as 0xC3 gives the digits 12 and 3, "%C3",
    // while a negative char would index before the hex table.
    for (unsigned char c : file.string()) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (unreserved || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A row of the settings table as the program stores it, or none when the
// row lacks a key, kind or value, or has a kind the program does not know.
std::optional<UserDefaults::Entry> rowEntry(sqlite3_stmt* row) {
    // The length is asked for after the text, so it counts the UTF-8 form, and a text with a zero
    // byte inside keeps its full length.
    auto text = [row](int column) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        return std::string(bytes ? bytes : "", size_t(sqlite3_column_bytes(row, column)));
    };
    // Column types are read before any text is fetched, because sqlite3_column_text may convert
    // the value and the type is undefined after that.
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_TEXT) return {};
    const int valueType = sqlite3_column_type(row, 2);
    if (valueType == SQLITE_NULL) return {};
    UserDefaults::Entry entry{text(0), int64_t(0)};
    const std::string kind = text(1);
    if (kind == "integer" && valueType == SQLITE_INTEGER) {
        // An "integer" row whose value is stored as anything else falls through to the last branch
        // and is skipped.
        entry.value = static_cast<int64_t>(sqlite3_column_int64(row, 2));
    } else if (kind == "text") {
        // A "text" row takes whatever SQLite converts to text, so a stored number 5 reads as "5".
        entry.value = text(2);
    } else {
        return {};
    }
    return entry;
}

// What a store path that is not a regular file is, for the log.
const char* kindOfNonFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something other than a file";
}

// The file in its folder with every link of the folder's path resolved:
// SQLite is asked not to follow links, and would refuse one anywhere in the
// path, where only the file itself must not be one.
fs::path withFolderLinksResolved(const fs::path& file) {
    std::error_code ec;
    const fs::path folder = fs::canonical(file.has_parent_path() ? file.parent_path() : fs::path("."), ec);
    return ec ? file : folder / file.filename();
}

// Connection settings that keep a file made elsewhere from running code of
// its own: the program uses no trigger, no view and no function in its
// schema, so SQLite runs none of them.
int runDefensively(sqlite3* db) {
    int rc = SQLITE_OK;
    for (auto [option, value] : {std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1}, std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                                 std::pair{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0}, std::pair{SQLITE_DBCONFIG_ENABLE_VIEW, 0}})
        if (rc == SQLITE_OK) rc = sqlite3_db_config(db, option, value, nullptr);
    return rc;
}

// The wait grows by 20 ms with each attempt: for process 1000, attempt 1 waits 40 + 12 = 52 ms and
// attempt 2 waits 72 ms.
void pauseBeforeRetry(int attempt) {
    // Staggered by process so that two starts at once do not retry in step.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 * (attempt + 1) + getpid() % 13));
}

}  // namespace

// The classes decide what openFile does next: Busy is retried, Damaged allows the file to be moved
// aside, and Unwritable leads to a read-only try. An error wrongly classed as Damaged would set a
// good file aside.
enum class UserDefaults::Outcome {
    Ready,       // open and read
    Busy,        // another process holds a lock
    Damaged,     // not a database, corrupt, or its settings table is unusable
    Unwritable,  // anything else: read-only, full disk, I/O error, cannot create
};

// What one try at opening the file found.
struct UserDefaults::Attempt {
    std::string reason;  // SQLite's message or the check that failed
    size_t skippedRows = 0;
    bool unsafeSchema = false;  // Damaged because of what its schema would run
    std::vector<Entry> readable;  // what a file that cannot be kept still gave
    bool identified = false;  // the file examined, so that only that file is moved aside
    dev_t device = 0;
    ino_t inode = 0;
};

// ---------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------

UserDefaults::UserDefaults(fs::path file, StoreOptions options)
    : file_(std::move(file)),
      openedPath_(withFolderLinksResolved(file_)),
      options_(options),
      budget_(std::chrono::milliseconds(options.busyTimeoutMs)) {}

std::unique_ptr<UserDefaults> UserDefaults::open(const fs::path& file, StoreOptions options) {
    // SQLite gives every connection twenty pages of cache at once; the store
    // is a few pages, which SQLite then takes one by one as it reads them.
    // Settable only before SQLite starts, hence once and first.
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0); });
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<UserDefaults> store(new UserDefaults(file, options));
    store->openFile();
    return store;
}

void UserDefaults::openFile() {
    const std::string name = file_.string();
    auto tryAttach = [this](StoreOptions::Access access, Attempt* attempt) {
        Outcome outcome = attach(access, false, attempt);
        for (int k = 1; outcome == Outcome::Busy && k < options_.busyAttempts; ++k) {
            pauseBeforeRetry(k);
            outcome = attach(access, false, attempt);
        }
        // A WAL store in a folder that cannot be written has no shared-memory
        // file to read through; read the file itself, taking it as it stands.
        if (outcome == Outcome::Unwritable && access == StoreOptions::Access::ReadOnly)
            outcome = attach(access, true, attempt);
        return outcome;
    };
    auto reportSkipped = [&](const Attempt& attempt) {
        if (attempt.skippedRows)
            consoleLog("settings store " + name + ": skipped " + std::to_string(attempt.skippedRows) +
                " rows without a key, kind or value, or of a kind other than integer and text");
    };

    // Never handed to SQLite: opening a FIFO would wait for a writer, and a
    // link would lead out of the folder. SQLite could only say it cannot
    // open the file; say what it is.
    if (struct stat found {}; lstat(file_.c_str(), &found) == 0 && !S_ISREG(found.st_mode)) {
        becomeMemoryOnly("settings store " + name + " is " + kindOfNonFile(found.st_mode) +
                         ", not a file; settings are kept in memory for this run only");
        return;
    }

    if (options_.access == StoreOptions::Access::ReadOnly) {
        condition_ = StoreCondition::ReadOnly;
        struct stat info {};
        if (stat(file_.c_str(), &info) != 0 && errno == ENOENT) return;  // nothing stored yet
        Attempt attempt;
        switch (tryAttach(StoreOptions::Access::ReadOnly, &attempt)) {
            case Outcome::Ready: reportSkipped(attempt); return;
            case Outcome::Busy: becomeLocked(attempt.reason); return;
            case Outcome::Damaged:
                becomeMemoryOnly("settings store " + name + " is damaged (" + attempt.reason +
                                 "); it is left as it is");
                return;
            case Outcome::Unwritable:
                becomeMemoryOnly("settings store " + name + " cannot be read (" + attempt.reason + ")");
                return;
        }
    }

    // A damaged file is moved aside only if it is still the one examined; when
    // another start replaced it meanwhile, the new file is opened instead.
    std::string damage;
    std::vector<Entry> carried;  // from a file set aside, for the new one
    for (int round = 0; round < 3; ++round) {
        Attempt attempt;
        const Outcome outcome = tryAttach(StoreOptions::Access::ReadWrite, &attempt);
        if (outcome == Outcome::Ready) {
            condition_ = StoreCondition::Durable;
            reportSkipped(attempt);
            carryOver(carried);
            return;
        }
        if (outcome == Outcome::Busy) {
            becomeLocked(attempt.reason);
            return;
        }
        if (outcome == Outcome::Unwritable) {
            const std::string reason = attempt.reason;
            Attempt reading;
            const Outcome readOutcome = tryAttach(StoreOptions::Access::ReadOnly, &reading);
            if (readOutcome == Outcome::Ready) {
                condition_ = StoreCondition::ReadOnly;
                consoleLog(problem_ = "settings store " + name + " cannot be written (" + reason +
                               "); running on the stored values, changes will not be kept");
                reportSkipped(reading);
            } else if (readOutcome == Outcome::Busy) {
                becomeLocked(reading.reason);
            } else {
                becomeMemoryOnly("settings store " + name + " cannot be used (" + reason +
                                 "); settings are kept in memory for this run only");
            }
            return;
        }
        // Damaged.
        closeDatabase();
        damage = attempt.reason;
        if (!moveAside(attempt)) continue;
        if (attempt.unsafeSchema) {
            carried = std::move(attempt.readable);
            consoleLog("settings store " + name + " is not safe to write (" + damage + "); moved it to " +
                       setAside_->string() + " and carried its " + std::to_string(carried.size()) +
                       " settings into a new store");
        } else {
            consoleLog("settings store " + name + " is unreadable (" + damage + "); moved it to " +
                       setAside_->string() + " and started with empty settings");
        }
    }
    becomeMemoryOnly("settings store " + name + " is unreadable (" + damage +
                     ") and cannot be moved aside; settings are kept in memory for this run only");
}

UserDefaults::Outcome UserDefaults::attach(StoreOptions::Access access, bool immutable, Attempt* attempt) {
    closeDatabase();
    const bool writable = access == StoreOptions::Access::ReadWrite;
    auto fail = [&](int rc, const std::string& reason = "") {
        attempt->reason = !reason.empty() ? reason : db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        switch (primary(rc)) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED: return Outcome::Busy;
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT: return Outcome::Damaged;
            default: return Outcome::Unwritable;
        }
    };
    auto damaged = [&](const std::string& reason) {
        attempt->reason = reason;
        struct stat info {};
        attempt->identified = stat(file_.c_str(), &info) == 0;
        attempt->device = info.st_dev;
        attempt->inode = info.st_ino;
        return Outcome::Damaged;
    };

    // Never through a link: a link in the store's place could lead to
    // another program's database, which would get a table and a journal of ours.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW;
    std::string name;
    if (writable) {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        name = openedPath_.string();
    } else {
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = uriPath(openedPath_) + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
    }
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if ((rc = runDefensively(db_)) != SQLITE_OK) return fail(rc);
    budget_.install(db_);

    // quick_check reads every page: a damaged or foreign file fails here
    // rather than later, when a write could lose data.
    sqlite3_stmt* check = nullptr;
    rc = prepare("PRAGMA quick_check", &check);
    if (rc == SQLITE_OK) rc = step(check);
    if (rc == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        const std::string text = verdict ? verdict : "";
        sqlite3_finalize(check);
        if (text != "ok") return damaged("quick check: " + text);
    } else {
        const Outcome outcome = fail(rc);
        sqlite3_finalize(check);
        return outcome == Outcome::Damaged ? damaged(attempt->reason) : outcome;
    }

    if (writable) {
        // Code in the schema that would run on the settings table: a
        // trigger fires on the program's writes, a view stands in its place.
        // Checked before anything is written.
        sqlite3_stmt* code = nullptr;
        rc = prepare("SELECT type, name FROM sqlite_master WHERE (type = 'trigger' AND tbl_name = 'defaults' "
                     "COLLATE NOCASE) OR (type = 'view' AND name = 'defaults' COLLATE NOCASE) LIMIT 1",
                     &code);
        if (rc == SQLITE_OK) rc = step(code);
        if (rc == SQLITE_ROW) {
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(code, 0));
            const auto* object = reinterpret_cast<const char*>(sqlite3_column_text(code, 1));
            const std::string reason = std::string(type ? type : "") == "view"
                                           ? "its settings table is a view"
                                           : "its settings table has a trigger, " + std::string(object ? object : "");
            sqlite3_finalize(code);
            attempt->unsafeSchema = true;
            attempt->readable = readableEntries();
            return damaged(reason);
        }
        sqlite3_finalize(code);
        if (rc != SQLITE_DONE) return fail(rc);

        if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
        // WAL mode stays with the file: only the start that creates it switches.
        sqlite3_stmt* mode = nullptr;
        std::string journal;
        for (const char* sql : {"PRAGMA journal_mode", "PRAGMA journal_mode=WAL"}) {
            rc = prepare(sql, &mode);
            if (rc == SQLITE_OK) rc = step(mode);
            if (rc == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
                journal = text ? text : "";
                rc = SQLITE_OK;
            }
            if (rc != SQLITE_OK) {
                const Outcome outcome = fail(rc);
                sqlite3_finalize(mode);
                return outcome;
            }
            sqlite3_finalize(mode);
            mode = nullptr;
            if (journal == "wal") break;
        }
        if (journal != "wal") return fail(SQLITE_CANTOPEN, "cannot keep a write-ahead journal beside it");
        if ((rc = exec("PRAGMA synchronous=FULL")) != SQLITE_OK || (rc = exec(kSchema)) != SQLITE_OK) return fail(rc);
        // A table of another shape (no such column, no unique key) cannot take writes.
        sqlite3_stmt* upsert = nullptr;
        rc = prepare(kUpsert, &upsert);
        sqlite3_finalize(upsert);
        if (primary(rc) == SQLITE_ERROR) return damaged(std::string("the settings table is unusable: ") + sqlite3_errmsg(db_));
        if (rc != SQLITE_OK) return fail(rc);
    } else {
        sqlite3_stmt* exists = nullptr;
        rc = prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'defaults'", &exists);
        if (rc == SQLITE_OK) rc = step(exists);
        sqlite3_finalize(exists);
        if (rc == SQLITE_DONE) return Outcome::Ready;  // nothing stored yet
        if (rc != SQLITE_ROW) return fail(rc);
    }

    std::map<std::string, Value> values;
    std::vector<std::string> order;
    rc = readAllRows(&values, &order, &attempt->skippedRows);
    if (primary(rc) == SQLITE_ERROR)
        return damaged(std::string("the settings table is unusable: ") + sqlite3_errmsg(db_));
    if (rc != SQLITE_DONE) {
        const Outcome outcome = fail(rc);
        return outcome == Outcome::Damaged ? damaged(attempt->reason) : outcome;
    }
    values_ = values;
    onDisk_ = std::move(values);
    order_ = std::move(order);
    dirty_.clear();
    return Outcome::Ready;
}

std::vector<UserDefaults::Entry> UserDefaults::readableEntries() {
    std::map<std::string, Value> values;
    std::vector<std::string> order;
    size_t skipped = 0;
    readAllRows(&values, &order, &skipped);  // as far as it gets
    std::vector<Entry> entries;
    for (std::string& key : order) entries.push_back({key, std::move(values.at(key))});
    return entries;
}

void UserDefaults::carryOver(const std::vector<Entry>& entries) {
    if (entries.empty()) return;
    {
        std::lock_guard lock(mutex_);
        for (const Entry& entry : entries)
            if (!values_.count(entry.key)) {
                order_.push_back(entry.key);
                values_[entry.key] = entry.value;
                dirty_.insert(entry.key);
            }
    }
    (void)synchronize();  // a refusal is logged there, and the values wait for the next
}

// Renames the damaged file to the first free ".unreadable-N" name, N from 1 to 1000. Returns
// false, with nothing moved, when the file under the name is no longer the one examined or cannot
// be renamed.
bool UserDefaults::moveAside(const Attempt& damaged) {
    struct stat info {};
    if (!damaged.identified || stat(file_.c_str(), &info) != 0 || info.st_dev != damaged.device ||
        info.st_ino != damaged.inode)
        return false;
    for (int n = 1; n <= 1000; ++n) {
        const fs::path aside = file_.string() + ".unreadable-" + std::to_string(n);
        // Never over another file of that name, even one made a moment ago.
        int rc = renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
        // A plain rename would replace an existing target, so the name is looked up first; lstat
        // also counts a dangling symbolic link as taken.
        if (rc != 0 && errno == EINVAL) {  // a file system without the flag
            struct stat taken {};
            if (lstat(aside.c_str(), &taken) == 0) continue;
            rc = std::rename(file_.c_str(), aside.c_str());
        }
        if (rc != 0 && errno == EEXIST) continue;
        if (rc != 0) return false;
        // The journal and shared-memory files belong to the moved database, so they go along under
        // matching names. Either may be absent, so the results are ignored.
        for (const char* suffix : {"-wal", "-shm"})
            renameat2(AT_FDCWD, (file_.string() + suffix).c_str(), AT_FDCWD, (aside.string() + suffix).c_str(),
                      RENAME_NOREPLACE);
        setAside_ = aside;
        return true;
    }
    return false;
}

int UserDefaults::prepare(const char* sql, sqlite3_stmt** statement) {
    budget_.start();  // preparing may read the schema
    return sqlite3_prepare_v2(db_, sql, -1, statement, nullptr);
}

int UserDefaults::step(sqlite3_stmt* statement) {
    // A statement's second runs from its first step to its last row.
    if (!sqlite3_stmt_busy(statement)) budget_.start();
    return sqlite3_step(statement);
}

int UserDefaults::exec(const char* sql) {
    budget_.start();
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

// Statements must be finalized first, because sqlite3_close refuses to close a connection that
// still has some.
void UserDefaults::closeDatabase() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Drops whatever was loaded and closes the connection. commit tests condition_ before it uses db_,
// so the null handle is not reached from there.
void UserDefaults::becomeMemoryOnly(const std::string& problem) {
    closeDatabase();
    values_.clear();
    onDisk_.clear();
    order_.clear();
    dirty_.clear();
    condition_ = StoreCondition::MemoryOnly;
    problem_ = problem;
    consoleLog(problem_);
}

void UserDefaults::becomeLocked(const std::string& reason) {
    becomeMemoryOnly("settings store " + file_.string() + " stays locked by another process (" + reason +
                     "); nothing was read or changed");
    // Must follow becomeMemoryOnly, which sets condition_ to MemoryOnly.
    condition_ = StoreCondition::Locked;
}

// Pending changes are not written here; whatever was not synchronized is lost.
UserDefaults::~UserDefaults() { closeDatabase(); }

// ---------------------------------------------------------------------------
// Reads and writes
// ---------------------------------------------------------------------------

int64_t UserDefaults::integerForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (auto* i = std::get_if<int64_t>(&it->second)) return *i;
    // The value is one of two types, so what is not an integer is a text, and std::get cannot
    // throw.
    return leadingInteger(std::get<std::string>(it->second));
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::to_string(std::get<int64_t>(it->second));
}

bool UserDefaults::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) > 0;
}

void UserDefaults::setInteger(int64_t value, const std::string& key) { write(key, value); }

void UserDefaults::setObject(const std::string& value, const std::string& key) { write(key, value); }

// Changes memory only. A new key is added to order_ once and keeps that place on later writes; the
// key becomes dirty even when the value is the same as before.
void UserDefaults::write(const std::string& key, Value value) {
    std::lock_guard lock(mutex_);
    if (!values_.count(key)) order_.push_back(key);
    values_[key] = std::move(value);
    dirty_.insert(key);
}

// The public calls take the lock and commit does not: mutex_ is not recursive, so locking again
// inside would deadlock.
bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    return commit(std::nullopt) == SyncResult::Saved;
}

UserDefaults::SyncResult UserDefaults::synchronizeUnlessChanged(const std::string& key) {
    std::lock_guard lock(mutex_);
    return commit(key);
}

UserDefaults::SyncResult UserDefaults::commit(const std::optional<std::string>& guardKey) {
    if (dirty_.empty()) return SyncResult::Saved;
    if (condition_ != StoreCondition::Durable) return SyncResult::NotSaved;  // said at open
    auto failed = [this](int rc) {
        const std::string reason = sqlite3_errmsg(db_) ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        exec("ROLLBACK");
        if (!failureLogged_) {
            consoleLog("settings could not be saved to " + file_.string() + " (" + reason +
                "); they are kept in memory and tried again at the next change");
            failureLogged_ = true;
        }
        return SyncResult::NotSaved;
    };

    const int attempts = guardKey ? options_.busyAttempts : 1;
    int rc = exec("BEGIN IMMEDIATE");
    for (int k = 1; primary(rc) == SQLITE_BUSY && k < attempts; ++k) {
        pauseBeforeRetry(k);
        rc = exec("BEGIN IMMEDIATE");
    }
    if (rc != SQLITE_OK) return failed(rc);

    if (guardKey) {
        std::optional<Value> stored = readStoredValue(*guardKey, &rc);
        if (rc != SQLITE_OK) return failed(rc);
        auto known = onDisk_.find(*guardKey);
        const std::optional<Value> base =
            known == onDisk_.end() ? std::nullopt : std::optional<Value>(known->second);
        if (stored != base) {
            exec("ROLLBACK");
            reload();
            return SyncResult::ChangedElsewhere;
        }
    }

    sqlite3_stmt* upsert = nullptr;
    rc = prepare(kUpsert, &upsert);
    // Keys go in first-write order so that a new store keeps that order.
    for (const std::string& key : order_) {
        if (rc != SQLITE_OK) break;
        if (!dirty_.count(key)) continue;
        const Value& value = values_.at(key);
        sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (auto* i = std::get_if<int64_t>(&value)) {
            sqlite3_bind_text(upsert, 2, "integer", -1, SQLITE_STATIC);
            sqlite3_bind_int64(upsert, 3, *i);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(upsert, 2, "text", -1, SQLITE_STATIC);
            sqlite3_bind_text(upsert, 3, text.data(), int(text.size()), SQLITE_TRANSIENT);
        }
        rc = step(upsert);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    if (rc == SQLITE_OK) rc = exec("COMMIT");
    if (rc != SQLITE_OK) return failed(rc);
    for (const std::string& key : dirty_) onDisk_[key] = values_.at(key);
    dirty_.clear();
    return SyncResult::Saved;
}

std::optional<UserDefaults::Value> UserDefaults::readStoredValue(const std::string& key, int* rc) {
    sqlite3_stmt* select = nullptr;
    *rc = prepare(kSelectOne, &select);
    std::optional<Value> value;
    if (*rc == SQLITE_OK) {
        sqlite3_bind_text(select, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        *rc = step(select);
        if (*rc == SQLITE_ROW) {
            if (std::optional<Entry> entry = rowEntry(select)) value = std::move(entry->value);
            *rc = SQLITE_OK;
        } else if (*rc == SQLITE_DONE) {
            *rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(select);
    return value;
}

// Needs mutex_ held and an open connection. The maps are swapped only after a full read, so a
// failed one leaves them as they were.
void UserDefaults::reload() {
    dirty_.clear();
    std::map<std::string, Value> values;
    std::vector<std::string> order;
    size_t skipped = 0;
    if (readAllRows(&values, &order, &skipped) != SQLITE_DONE) {
        consoleLog("settings store " + file_.string() + " could not be read again (" + sqlite3_errmsg(db_) + ")");
        return;
    }
    values_ = values;
    onDisk_ = std::move(values);
    order_ = std::move(order);
}

int UserDefaults::readAllRows(std::map<std::string, Value>* values, std::vector<std::string>* order,
                              size_t* skipped) {
    sqlite3_stmt* select = nullptr;
    int rc = prepare(kSelectAll, &select);
    if (rc != SQLITE_OK) return rc;
    while ((rc = step(select)) == SQLITE_ROW) {
        std::optional<Entry> entry = rowEntry(select);
        if (!entry) {
            ++*skipped;
            continue;
        }
        if (!values->count(entry->key)) order->push_back(entry->key);
        (*values)[entry->key] = std::move(entry->value);
    }
    sqlite3_finalize(select);
    return rc;
}

std::string UserDefaults::Database::errorMessage() const {
    const char* message = store_.db_ ? sqlite3_errmsg(store_.db_) : nullptr;
    return message ? message : "no database";
}

bool UserDefaults::withDatabase(const std::function<void(Database&)>& work) {
    std::lock_guard lock(mutex_);
    if (!db_) return false;
    Database database(*this);
    work(database);
    return true;
}

std::vector<UserDefaults::Entry> UserDefaults::entries() const {
    std::lock_guard lock(mutex_);
    std::vector<Entry> result;
    // order_ and values_ hold the same keys, so at() finds each one. The caller gets copies and
    // can use them without the lock.
    for (const std::string& key : order_) result.push_back({key, values_.at(key)});
    return result;
}

}  // namespace zvp
