// The per-application key-value store on SQLite: integer and text values
// under text keys. A write is visible to reads at once; synchronize() makes
// every write since the last one durable in one transaction (WAL journal,
// synchronous FULL), so a value written before it returns survives a kill
// and a restart.
//
// Thread-safe: one connection behind one lock, writes in BEGIN IMMEDIATE
// transactions. (Two connections of one process writing a WAL database at
// once is what corrupts it on the SQLite of Debian 12, so there is only one.)
//
// Opening never throws a healthy file away:
// - Only a file SQLite calls no database or corrupt (or that fails its quick
//   check, or whose settings table cannot be used) is moved aside under a new
//   name; the store then starts empty on a new file.
// - A file whose schema would run code of its own on the settings table (a
//   trigger on it, or a view in its place) is moved aside too; the values
//   its table holds are read (reading runs none of that code) and carried
//   into the new file.
// - A store that is not a regular file (a folder, a symbolic link, a FIFO, a
//   socket, a device) is never opened: the store is MemoryOnly. The file is
//   opened without following a link, so nothing outside its folder is
//   reached (links in the folder's own path are followed).
// - Every statement gets a second of work (StatementBudget); one that needs
//   more is interrupted and the file treated as one that cannot be used.
//   SQLite runs defensively: no trigger, no view, no schema function.
// - A file another process keeps locked is waited for (a busy timeout, then a
//   few more tries) and then left alone: the store is Locked and reads nothing.
// - A file that cannot be written (read-only file or folder, full disk, I/O
//   error) is kept as it is and read when it can be: ReadOnly, else MemoryOnly.
// Whatever is wrong is said once, in one line of the console log.
#pragma once

#include "platform/foundation/StatementBudget.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zvp {

struct StoreOptions {
    // ReadOnly never creates or changes the file (printing the settings).
    enum class Access { ReadWrite, ReadOnly };
    Access access = Access::ReadWrite;
    // How long one statement waits for another process's lock, and how many
    // times opening and a first-launch write try again after such a wait.
    int busyTimeoutMs = 2000;
    int busyAttempts = 3;

    // For a report from the shell: only reading, and not waiting long for a
    // store another process keeps locked (it says so; it then reads as empty).
    static StoreOptions forReport() {
        StoreOptions options;
        options.access = Access::ReadOnly;
        options.busyTimeoutMs = 200;
        options.busyAttempts = 1;
        return options;
    }
};

enum class StoreCondition {
    Durable,     // changes reach the disk at synchronize()
    ReadOnly,    // the stored values were read; changes stay in memory
    MemoryOnly,  // nothing could be read; the store starts empty and keeps nothing
    Locked,      // another process held the file past every wait; nothing was read
};

class UserDefaults {
public:
    using Value = std::variant<int64_t, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };
    enum class SyncResult { Saved, ChangedElsewhere, NotSaved };

    // Opens or creates the store; see the top of this file for what happens
    // to a file that cannot be used. Never fails: condition() tells how it went.
    static std::unique_ptr<UserDefaults> open(const std::filesystem::path& file, StoreOptions options = {});
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    StoreCondition condition() const { return condition_; }
    // What keeps the store from being Durable, as said in the log; empty when nothing does.
    const std::string& problem() const { return problem_; }

    // An absent key reads as 0; a text value reads as its leading whole number.
    int64_t integerForKey(const std::string& key) const;
    // An absent key reads as none; an integer value reads as its decimal text.
    std::optional<std::string> stringForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const;

    void setInteger(int64_t value, const std::string& key);
    void setObject(const std::string& value, const std::string& key);

    // Writes every change since the last call in one durable transaction.
    // Returns false when the changes did not reach the disk: the store is not
    // Durable, or the disk refused them (then they stay pending for the next
    // call, and the first refusal is logged).
    [[nodiscard]] bool synchronize();

    // synchronize(), but only while the value stored on disk under key is
    // still the one this store last read or wrote there. A first-launch write
    // uses it so that it never overwrites the settings another process (a
    // second start on the same home, --set-default) wrote in the meantime:
    // then the pending changes are dropped, every value is read from disk
    // again, and ChangedElsewhere is returned. A busy store is tried again.
    [[nodiscard]] SyncResult synchronizeUnlessChanged(const std::string& key);

    // Every stored key and value, in the order the keys were first written.
    std::vector<Entry> entries() const;

    // The store's database as the tables kept beside the settings use it
    // (BatteryHistoryStore): the same connection, whose statements run in the
    // same one-second budget and under the same lock as the settings'. Only
    // valid inside withDatabase().
    class Database {
    public:
        int prepare(const char* sql, sqlite3_stmt** statement) { return store_.prepare(sql, statement); }
        int step(sqlite3_stmt* statement) { return store_.step(statement); }
        int exec(const char* sql) { return store_.exec(sql); }
        // Whether changes reach the disk: the store is Durable.
        bool writable() const { return store_.condition_ == StoreCondition::Durable; }
        // Runs writes whose commits need not reach the disk on their own
        // (samples, worth little one by one): in the store's write-ahead log
        // such a commit is kept whole or lost whole at a crash, and the next
        // commit of the settings, which is flushed, flushes the log with it.
        template <typename Writes>
        auto unflushed(Writes writes) {
            store_.exec("PRAGMA synchronous=NORMAL");
            auto result = writes();
            store_.exec("PRAGMA synchronous=FULL");
            return result;
        }
        // SQLite's words for the last failure.
        std::string errorMessage() const;

    private:
        friend class UserDefaults;
        explicit Database(UserDefaults& store) : store_(store) {}
        UserDefaults& store_;
    };
    // Runs work on the database under the store's lock. False, and work not
    // run, when the store has none: MemoryOnly, Locked, or a ReadOnly store
    // of a home where nothing is stored yet.
    bool withDatabase(const std::function<void(Database&)>& work);

    // Where the data lives.
    const std::filesystem::path& file() const { return file_; }
    // The name the broken file was moved to when open() had to set one aside.
    const std::optional<std::filesystem::path>& setAside() const { return setAside_; }

private:
    enum class Outcome;
    struct Attempt;

    UserDefaults(std::filesystem::path file, StoreOptions options);

    void openFile();
    Outcome attach(StoreOptions::Access access, bool immutable, Attempt* attempt);
    // Reads every row of the table; returns SQLite's code, SQLITE_DONE when all were read.
    int readAllRows(std::map<std::string, Value>* values, std::vector<std::string>* order, size_t* skipped);
    // The rows of a settings table that cannot be kept, as far as they can be read.
    std::vector<Entry> readableEntries();
    bool moveAside(const Attempt& damaged);
    // Writes entries of a store that was set aside into this new one, but
    // none over a key another start wrote here meanwhile.
    void carryOver(const std::vector<Entry>& entries);
    void closeDatabase();
    void becomeMemoryOnly(const std::string& problem);
    void becomeLocked(const std::string& reason);

    // SQLite's calls, each within the budget of one statement.
    int prepare(const char* sql, sqlite3_stmt** statement);
    int step(sqlite3_stmt* statement);
    int exec(const char* sql);

    SyncResult commit(const std::optional<std::string>& guardKey);
    std::optional<Value> readStoredValue(const std::string& key, int* rc);
    void reload();
    void write(const std::string& key, Value value);

    const std::filesystem::path file_;
    const std::filesystem::path openedPath_;  // file_ with the links of its folder resolved, for SQLite
    const StoreOptions options_;
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;  // none when MemoryOnly or Locked
    StatementBudget budget_;  // of db_'s statements
    StoreCondition condition_ = StoreCondition::MemoryOnly;
    std::string problem_;
    std::optional<std::filesystem::path> setAside_;

    std::vector<std::string> order_;        // first-write order of the keys
    std::map<std::string, Value> values_;   // what reads see
    std::map<std::string, Value> onDisk_;   // what this store last read from or wrote to the file
    std::set<std::string> dirty_;
    bool failureLogged_ = false;
};

}  // namespace zvp
