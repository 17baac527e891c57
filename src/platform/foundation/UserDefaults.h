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
// A store file SQLite cannot open or read is moved aside under a new name
// and the store starts empty, with one line in the console log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace zvp {

class UserDefaults {
public:
    using Value = std::variant<int64_t, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    // Opens or creates the store. Never fails: a broken file is set aside and,
    // when even a new file cannot be made, the store lives in memory only.
    static std::unique_ptr<UserDefaults> open(const std::filesystem::path& file);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // An absent key reads as 0; a text value reads as its leading whole number.
    int64_t integerForKey(const std::string& key) const;
    // An absent key reads as none; an integer value reads as its decimal text.
    std::optional<std::string> stringForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const;

    void setInteger(int64_t value, const std::string& key);
    void setObject(const std::string& value, const std::string& key);

    // Writes every change since the last call in one durable transaction.
    // Returns false when the disk refused it (the changes stay pending).
    bool synchronize();

    // Every stored key and value, in the order the keys were first written.
    std::vector<Entry> entries() const;

    // Where the data lives; empty when the store is in memory only.
    const std::filesystem::path& file() const { return file_; }
    // The name the broken file was moved to when open() had to set one aside.
    const std::optional<std::filesystem::path>& setAside() const { return setAside_; }

private:
    UserDefaults() = default;
    bool attach(const std::filesystem::path& file);
    void write(const std::string& key, Value value);

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::optional<std::filesystem::path> setAside_;
    std::vector<std::string> order_;            // first-write order of the keys
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;
    bool failureLogged_ = false;
};

}  // namespace zvp
