#include "platform/foundation/UserDefaults.h"

#include "unit/ProgramRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace zvp;
using zvp::testing::runProgram;

namespace {

// Binary mode and stream buffer iterators keep every byte, NULs and line ends included. A file
// that cannot be opened gives an empty string.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes of a database file SQLite makes from sql (no journal left beside it).
std::string databaseWith(const std::string& sql) {
    // The process id in the name keeps test processes that run side by side from sharing the
    // scratch file.
    const fs::path scratch = fs::temp_directory_path() / ("zvp-scratch-" + std::to_string(getpid()) + ".sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closed before the file is read, so that the bytes are those of a finished database with no
    // connection still at work on it.
    sqlite3_close(db);
    std::string bytes = fileBytes(scratch);
    fs::remove(scratch);
    return bytes;
}

// A store whose rows can still be read one by one, but one of whose pages
// has a damaged cell index: only the quick check sees it.
std::string pageFailingTheQuickCheck() {
    std::string sql = "CREATE TABLE defaults (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL);";
    // 300 rows of 40 characters and more come to over 12000 bytes, so the data cannot fit in one
    // 4096-byte page and the file has several.
    for (int i = 0; i < 300; ++i)
        sql += "INSERT INTO defaults VALUES ('key" + std::to_string(i) + "', 'text', '" + std::string(40, 'x') + "');";
    std::string bytes = databaseWith(sql);
    // With 4096-byte pages, offset 8192 is the start of the third page; the damage covers 200
    // bytes from 100 bytes into it. As many bytes go in as come out, so the later pages stay where
    // they are and the file header is untouched.
    bytes.replace(2 * 4096 + 100, 200, std::string(200, '\xff'));
    return bytes;
}

// A second process with its own connection, which holds a lock on the store
// until release() (or the end of the test).
class LockHolder {
public:
    // sql runs in the other process and ends holding the lock it took.
    LockHolder(const fs::path& file, const std::string& sql) {
        // ready carries the child's verdict to the test, release carries the word to let go back
        // to the child.
        int ready[2], release[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(release), 0);
        child_ = fork();
        if (child_ == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            const char verdict = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? 'k' : 'x';
            (void)!write(ready[1], &verdict, 1);
            // The lock lasts as long as this read blocks; the byte written by release() ends the
            // wait.
            char byte;
            (void)!read(release[0], &byte, 1);
            // Rows inserted by sql become permanent here, and later steps of a test may rely on
            // them. Without the COMMIT, closing the connection would roll them back.
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            // _exit leaves out the exit handlers and destructors the child inherited from the test
            // program, so it cannot report results or delete the fixture's folder.
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        char verdict = 0;
        // Waits until the child has run its sql, so when the constructor returns, the lock is
        // already held.
        EXPECT_EQ(read(ready[0], &verdict, 1), 1);
        EXPECT_EQ(verdict, 'k') << "the other process could not take its lock";
        close(ready[0]);
        releaseFd_ = release[1];
    }
    ~LockHolder() { release(); }
    void release() {
        // Makes a second call harmless: a test may release early, and the destructor calls this
        // again. It also covers a fork that failed.
        if (child_ <= 0) return;
        (void)!write(releaseFd_, "r", 1);
        close(releaseFd_);
        // Waiting for the child's end means that its commit and close are done when release()
        // returns, so the caller can write at once.
        waitpid(child_, nullptr, 0);
        child_ = -1;
    }

private:
    pid_t child_ = -1;
    int releaseFd_ = -1;
};

// file is only a path at first; it exists once a test writes it or opens a store there.
struct StoreFolder : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        char pattern[] = "/tmp/zvp-defaults-XXXXXX";
        dir = mkdtemp(pattern);
        file = dir / "settings.sqlite";
    }
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST_F(StoreFolder, ValuesAreVisibleAtOnceAndSurviveAReopenAfterSynchronize) {
    {
        auto store = UserDefaults::open(file);
        store->setObject("5.5", "zvp_version");
        store->setInteger(150, "battery_percentage_center_x");
        EXPECT_EQ(store->integerForKey("battery_percentage_center_x"), 150);
        EXPECT_EQ(store->stringForKey("zvp_version"), "5.5");
        store->setObject("3", "skin_row_selected");
        ASSERT_TRUE(store->synchronize());
        store->setInteger(7, "never_synchronized");
    }
    auto store = UserDefaults::open(file);
    EXPECT_EQ(store->stringForKey("zvp_version"), "5.5");
    EXPECT_EQ(store->integerForKey("battery_percentage_center_x"), 150);
    EXPECT_FALSE(store->hasKey("never_synchronized"));
    // First-write order is kept across the reopen.
    auto entries = store->entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "zvp_version");
    EXPECT_EQ(entries[2].key, "skin_row_selected");
}

TEST_F(StoreFolder, ReadsConvertBetweenKindsAndAbsentKeysReadAsNothing) {
    auto store = UserDefaults::open(file);
    store->setObject("12abc", "text_number");
    store->setObject("abc", "text_word");
    store->setInteger(-42, "integer");
    // Leading digits count and the rest is dropped, so "12abc" reads as 12 and "abc" as 0. An
    // absent key reads as 0 too; hasKey or stringForKey tells the two apart.
    EXPECT_EQ(store->integerForKey("text_number"), 12);
    EXPECT_EQ(store->integerForKey("text_word"), 0);
    EXPECT_EQ(store->stringForKey("integer"), "-42");
    EXPECT_EQ(store->integerForKey("absent"), 0);
    EXPECT_EQ(store->stringForKey("absent"), std::nullopt);
}

TEST_F(StoreFolder, AValueSynchronizedBeforeAKillSurvivesIt) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = UserDefaults::open(file);
        store->setInteger(1'734'500'000, "full_charge_last_completed_unix");
        store->setObject("12/18/26", "full_charge_last_completed_string");
        if (!store->synchronize()) _exit(1);  // the parent then finds the values missing
        (void)!write(ready[1], "k", 1);
        for (;;) pause();  // killed here, with the connection still open
    }
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = UserDefaults::open(file);
    EXPECT_EQ(store->integerForKey("full_charge_last_completed_unix"), 1'734'500'000);
    EXPECT_EQ(store->stringForKey("full_charge_last_completed_string"), "12/18/26");
}

TEST_F(StoreFolder, TwoThreadsWritingAtOnceLoseNothing) {
    {
        auto store = UserDefaults::open(file);
        auto writer = [&](const std::string& prefix) {
            for (int i = 0; i < 200; ++i) {
                store->setInteger(i, prefix + std::to_string(i));
                EXPECT_TRUE(store->synchronize());
            }
        };
        std::thread a(writer, "a"), b(writer, "b");
        a.join();
        b.join();
    }
    auto store = UserDefaults::open(file);
    EXPECT_EQ(store->entries().size(), 400u);
    EXPECT_EQ(store->integerForKey("a199"), 199);
    EXPECT_EQ(store->integerForKey("b150"), 150);
}

TEST_F(StoreFolder, AnUnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string content;
    };
    // The cases get further and further into the opening: no SQLite header, a proper 16-byte
    // header with rubbish behind it, a database that opens but has a damaged page, and a sound
    // database whose table lacks the expected columns. The explicit length 16 keeps the NUL that
    // belongs to the header.
    for (const Case& c : {Case{"not a database", "this is not a database, just text\n"},
                          Case{"damaged database", std::string("SQLite format 3\0", 16) + std::string(4000, '\x7f')},
                          Case{"a page that fails the quick check", pageFailingTheQuickCheck()},
                          Case{"a settings table of another shape", databaseWith("CREATE TABLE defaults (name TEXT)")}}) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary) << c.content;
        auto store = UserDefaults::open(file);
        ASSERT_TRUE(store->setAside().has_value());
        EXPECT_TRUE(fs::exists(*store->setAside()));
        EXPECT_TRUE(store->entries().empty());
        // Setting a file aside must leave a working store at the old path, one that saves and can
        // be reopened.
        store->setInteger(1, "soundfx");
        EXPECT_TRUE(store->synchronize());
        EXPECT_EQ(UserDefaults::open(file)->integerForKey("soundfx"), 1);
        // Clears the path for the next case. -wal and -shm are the files SQLite keeps beside a
        // database in WAL mode; left behind, they could be taken to belong to the next case's
        // file.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    }
}

TEST_F(StoreFolder, AFolderThatCannotHoldAStoreFallsBackToMemory) {
    // A folder the program may not write to; root ignores permissions, but
    // nobody can make a file inside a regular file.
    fs::path where = file;
    if (geteuid() == 0) {
        std::ofstream(dir / "plain") << "x";
        where = dir / "plain" / "settings.sqlite";
    } else {
        chmod(dir.c_str(), 0500);
    }
    auto store = UserDefaults::open(where);
    // Given back after the open and before the checks: the reopening at the end needs a writable
    // folder, and so does TearDown to delete it.
    chmod(dir.c_str(), 0700);
    EXPECT_EQ(store->condition(), StoreCondition::MemoryOnly);
    EXPECT_FALSE(store->setAside()) << "nothing was there to set aside";
    store->setInteger(3, "percent_font_size");
    EXPECT_EQ(store->integerForKey("percent_font_size"), 3);
    EXPECT_FALSE(store->synchronize()) << "nothing reached a disk";
    EXPECT_FALSE(fs::exists(where));
    EXPECT_EQ(UserDefaults::open(file)->integerForKey("percent_font_size"), 0) << "the value reached a disk";
}

// Opening a FIFO would wait for a writer for ever; a link would lead SQLite
// out of the home, into a file it would then change. None of them is opened.
TEST_F(StoreFolder, AStoreThatIsNoRegularFileIsNeverOpenedAndTheStoreRunsInMemory) {
    const fs::path outside = dir / "outside";
    fs::create_directory(outside);
    const std::string healthy = databaseWith(
        "PRAGMA journal_mode=DELETE; CREATE TABLE other (x); INSERT INTO other VALUES (1);");
    std::ofstream(outside / "other.sqlite", std::ios::binary) << healthy;
    const struct {
        const char* what;
        std::function<void()> make;
        const char* said;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "is a named pipe, not a file"},
        {"a socket",
         [&] {
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, file.c_str(), sizeof address.sun_path - 1);
             ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(fd);
         },
         "is a socket, not a file"},
        {"a link to another program's database", [&] { fs::create_symlink(outside / "other.sqlite", file); },
         "is a symbolic link, not a file"},
        {"a dangling link", [&] { fs::create_symlink(outside / "made-through-the-link", file); },
         "is a symbolic link, not a file"},
        {"a folder", [&] { fs::create_directory(file); }, "is a folder, not a file"},
    };
    StoreOptions reading;
    reading.access = StoreOptions::Access::ReadOnly;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        for (const StoreOptions& options : {StoreOptions{}, reading}) {
            auto store = UserDefaults::open(file, options);
            EXPECT_EQ(store->condition(), StoreCondition::MemoryOnly);
            EXPECT_NE(store->problem().find(c.said), std::string::npos) << store->problem();
            EXPECT_FALSE(store->setAside());
            store->setInteger(1, "soundfx");
            EXPECT_FALSE(store->synchronize());
        }
        EXPECT_EQ(fileBytes(outside / "other.sqlite"), healthy);
        const std::vector<fs::path> outsideFiles{fs::directory_iterator(outside), fs::directory_iterator()};
        EXPECT_EQ(outsideFiles, std::vector<fs::path>{outside / "other.sqlite"}) << "nothing is made outside";
        fs::remove(file);
    }
}

// Only the store itself must not be a link: a home reached through one is the user's choice.
TEST_F(StoreFolder, AStoreInAFolderReachedThroughALinkIsUsed) {
    fs::create_symlink(dir, dir / "linked-home");
    {
        auto store = UserDefaults::open(dir / "linked-home" / "settings.sqlite");
        EXPECT_EQ(store->condition(), StoreCondition::Durable) << store->problem();
        store->setInteger(4, "alarm_vol");
        EXPECT_TRUE(store->synchronize());
    }
    EXPECT_EQ(UserDefaults::open(file)->integerForKey("alarm_vol"), 4);
}

// A trigger on the settings table would run on every write the program
// makes (slowly, or rewriting the settings); a view would stand in its place.
// Such a file is set aside, and what its table holds goes on in a new store.
TEST_F(StoreFolder, AStoreWhoseSchemaRunsCodeOnTheSettingsIsSetAsideWithItsValuesCarriedOver) {
    const std::string table =
        "CREATE TABLE defaults (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL);"
        "INSERT INTO defaults VALUES ('alarm_vol', 'integer', 7), ('alarm_song_title', 'text', 'Ocean');";
    const struct {
        const char* what;
        std::string sql;
        size_t carried;
    } cases[] = {
        {"a trigger that wipes the settings",
         table + "CREATE TRIGGER wipe AFTER INSERT ON defaults BEGIN DELETE FROM defaults; END;", 2},
        {"a slow trigger on the table under another case",
         table + "CREATE TRIGGER slow BEFORE UPDATE ON DEFAULTS BEGIN SELECT count(*) FROM "
                 "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n); END;",
         2},
        {"a view in the table's place", "CREATE VIEW defaults AS SELECT 'alarm_vol' AS key, 'integer' AS kind, 9 AS value;",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary) << databaseWith(c.sql);
        {
            auto store = UserDefaults::open(file);
            EXPECT_EQ(store->condition(), StoreCondition::Durable) << store->problem();
            ASSERT_TRUE(store->setAside().has_value());
            EXPECT_EQ(fileBytes(*store->setAside()), databaseWith(c.sql)) << "the file set aside is as it was";
            EXPECT_EQ(store->entries().size(), c.carried);
            store->setInteger(3, "soundfx");
            EXPECT_TRUE(store->synchronize());
        }
        auto reopened = UserDefaults::open(file);
        EXPECT_FALSE(reopened->setAside()) << "the new store is kept";
        EXPECT_EQ(reopened->integerForKey("soundfx"), 3);
        EXPECT_EQ(reopened->integerForKey("alarm_vol"), c.carried ? 7 : 0);
        EXPECT_EQ(reopened->stringForKey("alarm_song_title").value_or(""), c.carried ? "Ocean" : "");
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    }
}

// A value column that takes a hundredth of a second a row to compute, in a
// table of thousands of rows: reading it would hold the program for half a
// minute. The read is interrupted, the file left as it is.
TEST_F(StoreFolder, AStatementThatRunsPastASecondIsInterrupted) {
    // The column is written into the schema after the rows, which SQLite
    // would otherwise compute as they go in: a computed column takes no room
    // in a row, so the rows stay as they are.
    const std::string bytes = databaseWith(
        "CREATE TABLE defaults (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, seed TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 2000)"
        " INSERT INTO defaults SELECT 'key' || i, 'integer', 'ab' FROM n;"
        "PRAGMA writable_schema=ON;"
        "UPDATE sqlite_master SET sql = 'CREATE TABLE defaults (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL,"
        " seed TEXT, value AS (length(replace(hex(zeroblob(2000000)), ''0'', seed))))' WHERE name = 'defaults';");
    std::ofstream(file, std::ios::binary) << bytes;
    StoreOptions reading;
    reading.access = StoreOptions::Access::ReadOnly;
    auto store = UserDefaults::open(file, reading);
    EXPECT_EQ(store->condition(), StoreCondition::MemoryOnly);
    EXPECT_NE(store->problem().find("interrupted"), std::string::npos) << store->problem();
    EXPECT_EQ(fileBytes(file), bytes);
}

TEST_F(StoreFolder, RowsWithoutAKeyKindOrValueAreSkippedAndTheRestIsKept) {
    // As another program could leave the table: no NOT NULL, no check of the kind.
    std::ofstream(file, std::ios::binary) << databaseWith(
        "CREATE TABLE defaults (key TEXT PRIMARY KEY, kind TEXT, value);"
        "INSERT INTO defaults VALUES ('soundfx', 'integer', 0), (NULL, 'integer', 1), ('alarm_vol', NULL, 2),"
        " ('alarm_song_title', 'text', NULL), ('percent_font_size', 'real', 1.5),"
        " ('activities_row_last', 'integer', 'two'), ('skin_file_in_use', 'text', X'FF00FE');");
    auto store = UserDefaults::open(file);
    EXPECT_EQ(store->condition(), StoreCondition::Durable);
    EXPECT_FALSE(store->setAside().has_value());
    // Two of the seven rows remain. Dropped are the three with a NULL key, kind or value, the one
    // of kind 'real', and the 'integer' whose value is the text 'two'. The blob stored as 'text'
    // stays, with its NUL in the middle.
    ASSERT_EQ(store->entries().size(), 2u);
    EXPECT_EQ(store->integerForKey("soundfx"), 0);
    EXPECT_EQ(store->stringForKey("skin_file_in_use"), std::string("\xFF\0\xFE", 3)) << "every byte of a text";
    EXPECT_FALSE(store->hasKey("alarm_vol"));

    store->setInteger(7, "alarm_vol");  // a skipped row is written over
    EXPECT_TRUE(store->synchronize());
    EXPECT_EQ(UserDefaults::open(file)->integerForKey("alarm_vol"), 7);
}

TEST_F(StoreFolder, AStoreLockedByAnotherProcessIsWaitedForAndNeverSetAside) {
    {
        auto store = UserDefaults::open(file);
        store->setInteger(0, "soundfx");
        ASSERT_TRUE(store->synchronize());
    }
    StoreOptions brief;
    brief.busyTimeoutMs = 50;
    brief.busyAttempts = 2;
    {
        // Nothing can even be read while the other process keeps the file to itself.
        LockHolder holder(file, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                "INSERT INTO defaults VALUES ('alarm_vol', 'integer', 9);");
        auto store = UserDefaults::open(file, brief);
        EXPECT_EQ(store->condition(), StoreCondition::Locked);
        EXPECT_NE(store->problem().find("locked"), std::string::npos) << store->problem();
        EXPECT_FALSE(store->setAside().has_value());
        store->setInteger(1, "soundfx");
        EXPECT_FALSE(store->synchronize());
    }
    {
        // A writer in the way: reading goes on, the write waits and then fails,
        // and goes in with the next synchronize once the way is free.
        LockHolder holder(file, "BEGIN IMMEDIATE; INSERT INTO defaults VALUES ('percent_font_size', 'integer', 3);");
        auto store = UserDefaults::open(file, brief);
        EXPECT_EQ(store->condition(), StoreCondition::Durable);
        EXPECT_EQ(store->integerForKey("alarm_vol"), 9);
        store->setInteger(1, "soundfx");
        EXPECT_FALSE(store->synchronize());
        holder.release();
        EXPECT_TRUE(store->synchronize());
    }
    auto store = UserDefaults::open(file);
    EXPECT_EQ(store->integerForKey("soundfx"), 1);
    EXPECT_EQ(store->integerForKey("alarm_vol"), 9);
    EXPECT_EQ(store->integerForKey("percent_font_size"), 3);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find("unreadable"), std::string::npos) << entry.path();
}

TEST_F(StoreFolder, OpeningToReadNeverCreatesOrChangesTheFile) {
    StoreOptions reading;
    reading.access = StoreOptions::Access::ReadOnly;
    {
        auto store = UserDefaults::open(file, reading);
        EXPECT_TRUE(store->entries().empty());
        EXPECT_FALSE(fs::exists(file));
    }
    {
        auto store = UserDefaults::open(file);
        store->setInteger(4, "alarm_vol");
        ASSERT_TRUE(store->synchronize());
    }
    auto store = UserDefaults::open(file, reading);
    EXPECT_EQ(store->condition(), StoreCondition::ReadOnly);
    EXPECT_EQ(store->integerForKey("alarm_vol"), 4);
    store->setInteger(8, "alarm_vol");
    EXPECT_FALSE(store->synchronize());
    EXPECT_EQ(UserDefaults::open(file)->integerForKey("alarm_vol"), 4);
}

// Two starts on a new home at once: the one that writes the first-launch
// settings second must not reset what the first one stored.
TEST_F(StoreFolder, AFirstLaunchWriteLeavesWhatAnotherProcessWroteMeanwhile) {
    // Opened before the other run, so this store's picture of the file is out of date by the time
    // it writes.
    auto store = UserDefaults::open(file);
    ASSERT_EQ(runProgram({"--home", dir.string(), "--set-default", "alarm_vol=9"}), 0);

    store->setObject("5.5", "zvp_version");
    store->setInteger(5, "alarm_vol");
    // The key names the value to compare with the file before saving. On a mismatch nothing is
    // written, and the store gives up its own 5 for the 9 it finds there.
    EXPECT_EQ(store->synchronizeUnlessChanged("zvp_version"), UserDefaults::SyncResult::ChangedElsewhere);
    EXPECT_EQ(store->integerForKey("alarm_vol"), 9) << "the other process's settings are read";
    EXPECT_EQ(UserDefaults::open(file)->integerForKey("alarm_vol"), 9);

    // Nothing changed elsewhere since: the guarded write goes in.
    store->setInteger(6, "alarm_vol");
    // The refused call also brought the store up to date, so the same guard now finds no
    // difference and lets the 6 through.
    EXPECT_EQ(store->synchronizeUnlessChanged("zvp_version"), UserDefaults::SyncResult::Saved);
    EXPECT_EQ(UserDefaults::open(file)->integerForKey("alarm_vol"), 6);
}
