// Settings read back from a store someone edited: the bytes describe the
// rows of the settings table of an SQLite file, which a headless program
// then opens and launches on (its load or first-launch sequence and first
// screen), runs for a while, prints as --print-defaults does, and closes.
// Whatever the rows hold, the program must neither crash nor damage the
// file: opened again, it is the same healthy store.
//
// Input, one row a line, fields separated by tabs: KEY KIND VALUE.
//   KEY    @N: the N-th key of the program's table (0-30); null; else the text
//   KIND   null; else the text ("integer", "text", or anything else)
//   VALUE  i:N an SQLite integer (2^63 and more stay text), r:X a real,
//          b:BYTES a blob, null, else a text, in which @FIFO, @ZERO, @HUGE,
//          @DIR, @OUTSIDE and @THEME stand for the full paths of a FIFO, of
//          /dev/zero, a 1 GB file, a folder, a PNG outside Documents and a
//          theme file in Documents
// A line "schema SQL" creates the table with SQL instead of the loose
// default, which takes any row.
#include "FuzzHome.h"
#include "HeadlessApp.h"

#include "app/SettingsKeys.h"
#include "app/StoreTool.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The smallest PNG: one opaque pixel.
const unsigned char kOnePixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53,
    0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00,
    0x00, 0x03, 0x01, 0x01, 0x00, 0xc9, 0xfe, 0x92, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e,
    0x44, 0xae, 0x42, 0x60, 0x82};

void writePng(const fs::path& file) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(kOnePixelPng), sizeof kOnePixelPng);
}

// The hostile files the path tokens name, made once beside the homes.
struct Fixtures {
    zvp::fuzzing::FuzzHome scratch;
    std::map<std::string, std::string> tokens;

    Fixtures() {
        const fs::path root = scratch.root() / "outside";
        std::error_code ec;
        fs::create_directories(root / "folder", ec);
        mkfifo((root / "fifo").c_str(), 0644);
        fs::create_symlink("/dev/zero", root / "zero", ec);
        { std::ofstream(root / "huge") << "x"; }
        fs::resize_file(root / "huge", 1ull << 30, ec);  // sparse: no memory, no disk
        writePng(root / "skin.png");
        tokens = {{"@FIFO", (root / "fifo").string()},       {"@ZERO", (root / "zero").string()},
                  {"@HUGE", (root / "huge").string()},       {"@DIR", (root / "folder").string()},
                  {"@OUTSIDE", (root / "skin.png").string()}};
    }
};

Fixtures& fixtures() {
    static Fixtures f;
    return f;
}

std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) fields.push_back(field);
    return fields;
}

std::string withPaths(std::string text, const fs::path& theme) {
    std::map<std::string, std::string> tokens = fixtures().tokens;
    tokens["@THEME"] = theme.string();
    for (const auto& [token, path] : tokens)
        for (size_t at; (at = text.find(token)) != std::string::npos;) text.replace(at, token.size(), path);
    return text;
}

void bindField(sqlite3_stmt* insert, int column, const std::vector<std::string>& fields, size_t index,
               const fs::path& theme) {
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

void writeStore(const fs::path& file, const std::string& description, const fs::path& theme) {
    std::vector<std::string> lines = split(description, '\n');
    std::string schema = "CREATE TABLE defaults (key PRIMARY KEY, kind, value)";
    for (const std::string& line : lines)
        if (line.rfind("schema ", 0) == 0) schema = line.substr(7);

    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO defaults VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    const auto& keys = zvp::settingKeys();
    for (const std::string& line : lines) {
        if (!insert || line.empty() || line.rfind("schema ", 0) == 0) continue;
        std::vector<std::string> fields = split(line, '\t');
        if (!fields.empty() && fields[0].size() > 1 && fields[0][0] == '@') {
            const long n = std::strtol(fields[0].c_str() + 1, nullptr, 10);
            fields[0] = keys[size_t(std::labs(n % long(keys.size())))].key;
        }
        for (int column = 1; column <= 3; ++column) bindField(insert, column, fields, size_t(column - 1), theme);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path home = fixtures().scratch.freshHome();
    const fs::path theme = home / "Documents" / "IMAGE_0001.PNG";
    writePng(theme);
    writeStore(home / "settings.sqlite", std::string(reinterpret_cast<const char*>(data), size), theme);

    bool setAsideAtStart = false;
    {
        zvp::fuzzing::HeadlessApp app(home);
        setAsideAtStart = app.store().setAside().has_value();
        app.launch();
        app.loop().advanceBy(30);
        zvp::defaultsAsJson(app.store());
    }
    // The program never damages a store: the file it leaves opens as it is.
    if (!setAsideAtStart) {
        const auto again = zvp::UserDefaults::open(home / "settings.sqlite");
        assert(!again->setAside() && "the program left a store it had opened unreadable");
        assert(again->condition() == zvp::StoreCondition::Durable && "the program left a store it cannot open");
    }
    return 0;
}
