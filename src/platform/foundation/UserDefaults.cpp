#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>

namespace fs = std::filesystem;

namespace zvp {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS defaults ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('integer', 'text')),"
    " value NOT NULL)";

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Reads the leading whole number of a text, as the platform's store does
// for integerForKey on a text value ("12abc" is 12, "abc" is 0).
int64_t leadingInteger(const std::string& text) {
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : value;
}

// The first free name "<file>.unreadable-N" for a broken store.
fs::path setAsideName(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path candidate = file.string() + ".unreadable-" + std::to_string(n);
        if (!fs::exists(candidate)) return candidate;
    }
}

}  // namespace

std::unique_ptr<UserDefaults> UserDefaults::open(const fs::path& file) {
    std::unique_ptr<UserDefaults> store(new UserDefaults());
    if (store->attach(file)) return store;

    // The file is not a store we can use: keep it (and its journal) aside for
    // the user and start again on a new file.
    std::string reason = store->db_ ? sqlite3_errmsg(store->db_) : "cannot open";
    if (store->db_) sqlite3_close(store->db_);
    store->db_ = nullptr;
    std::error_code ec;
    fs::path aside = setAsideName(file);
    fs::rename(file, aside, ec);
    if (!ec) {
        for (const char* suffix : {"-wal", "-shm"}) {
            std::error_code ignored;
            if (fs::exists(file.string() + suffix)) fs::rename(file.string() + suffix, aside.string() + suffix, ignored);
        }
        store->setAside_ = aside;
        consoleLog("settings store " + file.string() + " is unreadable (" + reason + "); moved it to " +
                   aside.string() + " and started with empty settings");
        if (store->attach(file)) return store;
    }
    consoleLog("settings store " + file.string() + " cannot be used (" + reason +
               "); settings are kept in memory for this run only");
    store->attach(":memory:");
    store->file_.clear();
    return store;
}

bool UserDefaults::attach(const fs::path& file) {
    file_ = file;
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, 5000);
    // quick_check reads every page: a damaged or foreign file fails here
    // rather than later, when a write could lose data.
    sqlite3_stmt* check = nullptr;
    bool healthy = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                   sqlite3_step(check) == SQLITE_ROW &&
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!healthy) return false;
    if (!exec(db_, "PRAGMA journal_mode=WAL") || !exec(db_, "PRAGMA synchronous=FULL") || !exec(db_, kSchema))
        return false;

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM defaults ORDER BY rowid", -1, &select, nullptr) !=
        SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        Value value;
        if (kind == "integer") {
            value = static_cast<int64_t>(sqlite3_column_int64(select, 2));
        } else {
            const unsigned char* text = sqlite3_column_text(select, 2);
            value = std::string(text ? reinterpret_cast<const char*>(text) : "");
        }
        if (!values_.count(key)) order_.push_back(key);
        values_[key] = std::move(value);
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

UserDefaults::~UserDefaults() {
    if (db_) sqlite3_close(db_);
}

int64_t UserDefaults::integerForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (auto* i = std::get_if<int64_t>(&it->second)) return *i;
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

void UserDefaults::write(const std::string& key, Value value) {
    std::lock_guard lock(mutex_);
    if (!values_.count(key)) order_.push_back(key);
    values_[key] = std::move(value);
    dirty_.insert(key);
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    if (dirty_.empty()) return true;
    bool ok = exec(db_, "BEGIN IMMEDIATE");
    sqlite3_stmt* upsert = nullptr;
    ok = ok && sqlite3_prepare_v2(db_,
                                  "INSERT INTO defaults (key, kind, value) VALUES (?1, ?2, ?3) "
                                  "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                                  -1, &upsert, nullptr) == SQLITE_OK;
    // Keys go in first-write order so that a new store keeps that order.
    for (const std::string& key : order_) {
        if (!ok) break;
        if (!dirty_.count(key)) continue;
        const Value& value = values_.at(key);
        sqlite3_bind_text(upsert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (auto* i = std::get_if<int64_t>(&value)) {
            sqlite3_bind_text(upsert, 2, "integer", -1, SQLITE_STATIC);
            sqlite3_bind_int64(upsert, 3, *i);
        } else {
            sqlite3_bind_text(upsert, 2, "text", -1, SQLITE_STATIC);
            sqlite3_bind_text(upsert, 3, std::get<std::string>(value).c_str(), -1, SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    ok = ok && exec(db_, "COMMIT");
    if (!ok) {
        if (!failureLogged_) {
            consoleLog(std::string("settings could not be saved: ") + sqlite3_errmsg(db_));
            failureLogged_ = true;
        }
        exec(db_, "ROLLBACK");
        return false;
    }
    dirty_.clear();
    return true;
}

std::vector<UserDefaults::Entry> UserDefaults::entries() const {
    std::lock_guard lock(mutex_);
    std::vector<Entry> result;
    for (const std::string& key : order_) result.push_back({key, values_.at(key)});
    return result;
}

}  // namespace zvp
