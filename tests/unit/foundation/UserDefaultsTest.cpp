#include "platform/foundation/UserDefaults.h"

#include "unit/ProgramRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace zvp;
using zvp::testing::runProgram;

namespace {

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes of a database file SQLite makes from sql (no journal left beside it).
std::string databaseWith(const std::string& sql) {
    const fs::path scratch = fs::temp_directory_path() / ("zvp-scratch-" + std::to_string(getpid()) + ".sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    std::string bytes = fileBytes(scratch);
    fs::remove(scratch);
    return bytes;
}

// A store whose rows can still be read one by one, but one of whose pages
// has a damaged cell index: only the quick check sees it.
std::string pageFailingTheQuickCheck() {
    std::string sql = "CREATE TABLE defaults (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL);";
    for (int i = 0; i < 300; ++i)
        sql += "INSERT INTO defaults VALUES ('key" + std::to_string(i) + "', 'text', '" + std::string(40, 'x') + "');";
    std::string bytes = databaseWith(sql);
    bytes.replace(2 * 4096 + 100, 200, std::string(200, '\xff'));
    return bytes;
}

// A second process with its own connection, which holds a lock on the store
// until release() (or the end of the test).
class LockHolder {
public:
    // sql runs in the other process and ends holding the lock it took.
    LockHolder(const fs::path& file, const std::string& sql) {
        int ready[2], release[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(release), 0);
        child_ = fork();
        if (child_ == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            const char verdict = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? 'k' : 'x';
            (void)!write(ready[1], &verdict, 1);
            char byte;
            (void)!read(release[0], &byte, 1);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        char verdict = 0;
        EXPECT_EQ(read(ready[0], &verdict, 1), 1);
        EXPECT_EQ(verdict, 'k') << "the other process could not take its lock";
        close(ready[0]);
        releaseFd_ = release[1];
    }
    ~LockHolder() { release(); }
    void release() {
        if (child_ <= 0) return;
        (void)!write(releaseFd_, "r", 1);
        close(releaseFd_);
        waitpid(child_, nullptr, 0);
        child_ = -1;
    }

private:
    pid_t child_ = -1;
    int releaseFd_ = -1;
};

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
        store->setInteger(1, "soundfx");
        EXPECT_TRUE(store->synchronize());
        EXPECT_EQ(UserDefaults::open(file)->integerForKey("soundfx"), 1);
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
    chmod(dir.c_str(), 0700);
    EXPECT_EQ(store->condition(), StoreCondition::MemoryOnly);
    EXPECT_FALSE(store->setAside()) << "nothing was there to set aside";
    store->setInteger(3, "percent_font_size");
    EXPECT_EQ(store->integerForKey("percent_font_size"), 3);
    EXPECT_FALSE(store->synchronize()) << "nothing reached a disk";
    EXPECT_FALSE(fs::exists(where));
    EXPECT_EQ(UserDefaults::open(file)->integerForKey("percent_font_size"), 0) << "the value reached a disk";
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
    auto store = UserDefaults::open(file);
    ASSERT_EQ(runProgram({"--home", dir.string(), "--set-default", "alarm_vol=9"}), 0);

    store->setObject("5.5", "zvp_version");
    store->setInteger(5, "alarm_vol");
    EXPECT_EQ(store->synchronizeUnlessChanged("zvp_version"), UserDefaults::SyncResult::ChangedElsewhere);
    EXPECT_EQ(store->integerForKey("alarm_vol"), 9) << "the other process's settings are read";
    EXPECT_EQ(UserDefaults::open(file)->integerForKey("alarm_vol"), 9);

    // Nothing changed elsewhere since: the guarded write goes in.
    store->setInteger(6, "alarm_vol");
    EXPECT_EQ(store->synchronizeUnlessChanged("zvp_version"), UserDefaults::SyncResult::Saved);
    EXPECT_EQ(UserDefaults::open(file)->integerForKey("alarm_vol"), 6);
}
