#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace zvp;

namespace {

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
        store->synchronize();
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
        store->synchronize();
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
                store->synchronize();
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
                          Case{"damaged database", std::string("SQLite format 3\0", 16) + std::string(4000, '\x7f')}}) {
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
    EXPECT_TRUE(store->file().empty()) << "the store claims a file: " << store->file();
    EXPECT_FALSE(store->setAside()) << "nothing was there to set aside";
    store->setInteger(3, "percent_font_size");
    EXPECT_EQ(store->integerForKey("percent_font_size"), 3);
    EXPECT_TRUE(store->synchronize()) << "a store in memory still commits";
    EXPECT_FALSE(fs::exists(where));
    EXPECT_EQ(UserDefaults::open(file)->integerForKey("percent_font_size"), 0) << "the value reached a disk";
}
