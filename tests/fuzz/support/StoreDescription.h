// A settings store someone edited, built from a text that describes it: the
// rows of the settings table and any SQL of its schema (tables of another
// shape, triggers, views). The stored-settings targets write the store from
// their input with it, then let the program open what they wrote.
//
// One line each, in the order they are carried out:
//   KEY<TAB>KIND<TAB>VALUE   a row of the settings table
//     KEY    @N: the N-th key the program reads (every key of the settings
//            table, then the rating prompt's, counted round); null; else the text
//     KIND   null; else the text ("integer", "text", or anything else)
//     VALUE  i:N an SQLite integer (2^63 and more stay text), r:X a real,
//            b:BYTES a blob, null, else a text, in which @FIFO, @ZERO, @HUGE,
//            @DIR, @OUTSIDE and @THEME stand for the full paths of a FIFO, of
//            /dev/zero, a 1 GB file, a folder, a PNG outside Documents and a
//            theme file in Documents
//   sql STATEMENT            any SQL: CREATE TRIGGER, CREATE VIEW, UPDATE, ...
//   schema STATEMENT         makes the settings table instead of the loose
//                            default, which takes any row (the last one counts)
//   set KEY=VALUE            not part of the store: the targets' own lines
//                            (--set-default on the store once it is open)
// The file is built with triggers and views on, as another program would;
// each statement may take a bounded number of SQLite's steps and the file
// at most a few megabytes, so no description makes a slow or large input.
#pragma once

#include "FuzzHome.h"

#include "app/RatingPrompt.h"
#include "app/SettingsKeys.h"
#include "platform/foundation/UserDefaults.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace zvp::fuzzing {

// The smallest PNG: one opaque pixel.
inline const unsigned char kOnePixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53,
    0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00,
    0x00, 0x03, 0x01, 0x01, 0x00, 0xc9, 0xfe, 0x92, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e,
    0x44, 0xae, 0x42, 0x60, 0x82};

inline void writeOnePixelPng(const std::filesystem::path& file) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(kOnePixelPng), sizeof kOnePixelPng);
}

// Every key the program reads from the store: the settings table's, then
// the rating prompt's own.
inline const std::vector<std::string>& storedKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        for (const SettingKey& k : settingKeys()) all.emplace_back(k.key);
        for (const char* k : {ratingKey::trackedVersion, ratingKey::firstUseDate, ratingKey::launchCount,
                              ratingKey::rated, ratingKey::declined})
            all.emplace_back(k);
        return all;
    }();
    return keys;
}

class StoreDescription {
public:
    // A description's SQL may run this many of SQLite's steps per statement
    // (a recursive query that never ends stops here) and make the file at
    // most this many pages.
    static constexpr int kStepsPerStatement = 200'000;
    static constexpr int kMaxPages = 1024;

    // The hostile files that the path tokens name, made once in scratch.
    explicit StoreDescription(FuzzHome& scratch) {
        namespace fs = std::filesystem;
        const fs::path root = scratch.root() / "outside";
        std::error_code ec;
        fs::create_directories(root / "folder", ec);
        mkfifo((root / "fifo").c_str(), 0644);
        fs::create_symlink("/dev/zero", root / "zero", ec);
        { std::ofstream(root / "huge") << "x"; }
        fs::resize_file(root / "huge", 1ull << 30, ec);  // sparse: no memory, no disk
        writeOnePixelPng(root / "skin.png");
        tokens_ = {{"@FIFO", (root / "fifo").string()},       {"@ZERO", (root / "zero").string()},
                   {"@HUGE", (root / "huge").string()},       {"@DIR", (root / "folder").string()},
                   {"@OUTSIDE", (root / "skin.png").string()}};
    }

    // Writes the store the description gives into file; theme is the path
    // @THEME stands for.
    void write(const std::filesystem::path& file, const std::string& description,
               const std::filesystem::path& theme) const {
        const std::vector<std::string> lines = split(description, '\n');
        std::string schema = "CREATE TABLE defaults (key PRIMARY KEY, kind, value)";
        for (const std::string& line : lines)
            if (line.rfind("schema ", 0) == 0) schema = line.substr(7);

        sqlite3* db = nullptr;
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
            sqlite3_close(db);
            return;
        }
        // The description reaches this one file: no other database can be
        // attached (nor a copy written elsewhere, which attaches one), and
        // the size stays capped.
        sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
        int steps = 0;
        sqlite3_progress_handler(db, 1000, &StoreDescription::countSteps, &steps);
        auto run = [db, &steps](const std::string& sql) {
            steps = 0;
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        };
        auto prepareInsert = [db] {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO defaults VALUES (?1, ?2, ?3)", -1, &statement, nullptr);
            return statement;
        };
        // One transaction without a journal on disk: the file is the
        // program's input, not a store that has to survive anything.
        for (const char* setting : {"PRAGMA synchronous=OFF", "PRAGMA journal_mode=MEMORY"}) run(setting);
        run("PRAGMA max_page_count=" + std::to_string(kMaxPages));
        sqlite3_set_authorizer(db, &StoreDescription::authorize, nullptr);
        run("BEGIN");
        run(schema);
        sqlite3_stmt* insert = prepareInsert();
        const std::vector<std::string>& keys = storedKeys();
        for (const std::string& line : lines) {
            if (line.empty() || line.rfind("schema ", 0) == 0 || line.rfind("set ", 0) == 0) continue;
            if (line.rfind("sql ", 0) == 0) {
                // The statement may change the table: the insert is made anew.
                sqlite3_finalize(insert);
                run(line.substr(4));
                insert = prepareInsert();
                continue;
            }
            if (!insert) continue;
            std::vector<std::string> fields = split(line, '\t');
            if (!fields.empty() && fields[0].size() > 1 && fields[0][0] == '@') {
                const long n = std::strtol(fields[0].c_str() + 1, nullptr, 10);
                fields[0] = keys[size_t(std::labs(n % long(keys.size())))];
            }
            for (int column = 1; column <= 3; ++column) bind(insert, column, fields, size_t(column - 1), theme);
            steps = 0;
            sqlite3_step(insert);
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
        }
        sqlite3_finalize(insert);
        run("COMMIT");
        sqlite3_close(db);
    }

    // The assignments of the description's "set" lines, in order.
    static std::vector<std::string> assignments(const std::string& description) {
        std::vector<std::string> found;
        for (const std::string& line : split(description, '\n'))
            if (line.rfind("set ", 0) == 0) found.push_back(line.substr(4));
        return found;
    }

private:
    // Ends a statement past its steps (SQLite calls this every 1000).
    static int countSteps(void* counter) { return (*static_cast<int*>(counter) += 1000) > kStepsPerStatement ? 1 : 0; }

    // The description's SQL may not lift the size cap.
    static int authorize(void*, int action, const char* name, const char*, const char*, const char*) {
        const bool sizePragma = action == SQLITE_PRAGMA && name && sqlite3_stricmp(name, "max_page_count") == 0;
        return sizePragma ? SQLITE_DENY : SQLITE_OK;
    }

    static std::vector<std::string> split(const std::string& text, char separator) {
        std::vector<std::string> fields;
        std::string field;
        std::istringstream in(text);
        while (std::getline(in, field, separator)) fields.push_back(field);
        return fields;
    }

    std::string withPaths(std::string text, const std::filesystem::path& theme) const {
        if (text.find('@') == std::string::npos) return text;
        auto replace = [&text](const std::string& token, const std::string& path) {
            for (size_t at; (at = text.find(token)) != std::string::npos;) text.replace(at, token.size(), path);
        };
        for (const auto& [token, path] : tokens_) replace(token, path);
        replace("@THEME", theme.string());
        return text;
    }

    void bind(sqlite3_stmt* insert, int column, const std::vector<std::string>& fields, size_t index,
              const std::filesystem::path& theme) const {
        if (index >= fields.size() || fields[index] == "null") {
            sqlite3_bind_null(insert, column);
            return;
        }
        const std::string& field = fields[index];
        const std::string rest = field.size() > 2 ? field.substr(2) : "";
        if (field.rfind("i:", 0) == 0) {
            errno = 0;
            char* end = nullptr;
            const long long n = std::strtoll(rest.c_str(), &end, 10);
            if (errno == 0 && end && *end == '\0' && !rest.empty()) {
                sqlite3_bind_int64(insert, column, n);
                return;
            }
        } else if (field.rfind("r:", 0) == 0) {
            sqlite3_bind_double(insert, column, std::strtod(rest.c_str(), nullptr));
            return;
        } else if (field.rfind("b:", 0) == 0) {
            sqlite3_bind_blob(insert, column, rest.data(), int(rest.size()), SQLITE_TRANSIENT);
            return;
        }
        const std::string text = withPaths(field, theme);
        sqlite3_bind_text(insert, column, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }

    std::map<std::string, std::string> tokens_;
};

// The homes of one fuzz process's inputs: each input gets a fresh home with
// a theme file in Documents (what @THEME names) and the store its
// description gives, settings.sqlite.
class DescribedHomes {
public:
    static constexpr const char* kStoreFile = "settings.sqlite";

    static DescribedHomes& shared() {
        static DescribedHomes homes;
        return homes;
    }

    std::filesystem::path make(const std::string& description) {
        const std::filesystem::path home = scratch_.freshHome();
        const std::filesystem::path theme = home / "Documents" / "IMAGE_0001.PNG";
        writeOnePixelPng(theme);
        description_.write(home / kStoreFile, description, theme);
        return home;
    }

    // The program never damages a store: the file it leaves in home opens as
    // it is, healthy, unless the program set it aside when it opened it.
    static void checkLeftHealthy(const std::filesystem::path& home) {
        const auto again = UserDefaults::open(home / kStoreFile);
        assert(!again->setAside() && "the program left a store it had opened unreadable");
        assert(again->condition() == StoreCondition::Durable && "the program left a store it cannot open");
    }

private:
    FuzzHome scratch_;
    StoreDescription description_{scratch_};
};

}  // namespace zvp::fuzzing
