/*
 * Checks the setting of one stored value from KEY=VALUE text and the printing of a store as JSON.
 * The tool and the program work on the same store file: a test opens it through UserDefaults, lets
 * setDefaultFromText judge and write an assignment, and then looks at the entries or starts the
 * program on the result. An assignment is stored, refused with a message that names the accepted
 * values, or reported as not saved when the store cannot take it. The tool has to be closed before
 * the program is started on its file.
 */
#include "AppFixture.h"

#include "app/SettingsKeys.h"
#include "app/StoreTool.h"

using namespace zvp;
using zvp::testing::AppFixture;

namespace {
// The marker keeps a missing key apart from one stored with an empty value.
std::string stored(UserDefaults& store, const char* key) { return store.stringForKey(key).value_or("<none>"); }
}  // namespace

TEST_F(AppFixture, SetDefaultRefusesWhatTheProgramDoesNotUse) {
    std::unique_ptr<UserDefaults> tool = UserDefaults::open(paths.storeFile);
    const struct {
        const char* assignment;
        // A part of the message is enough; it is searched for, not compared.
        const char* message;
    } cases[] = {
        {"no_such_key=1", "unknown setting \"no_such_key\"; the settings are zvp_version, skin_file_in_use"},
        {"percent_font_size=4", "\"percent_font_size\" takes a whole number from 1 to 3, not \"4\""},
        {"percent_font_size=0", "from 1 to 3"},
        {"alarm_vol=11", "from 1 to 10"},
        {"alarm_vol=0", "from 1 to 10"},
        {"soundfx=2", "from 0 to 1"},
        {"rapid_charge_alarm_off_on_repeat=3", "from 0 to 2"},
        {"full_charge_alarm_off_on_repeat=-1", "from 0 to 2"},
        {"activities_row_last=-1", "from 0 to"},
        {"skin_row_selected=-2", "from 0 to"},
        {"skin_row_selected=three", "from 0 to"},
        {"battery_percentage_center_x=2147483648", "from -2147483648 to 2147483647"},
        {"alarm_vol=5x", "not \"5x\""},
        {"charge_alarm_level=45", "\"charge_alarm_level\" takes a whole number from 50 to 100 in steps of 5, or 0 (off)"},
        {"charge_alarm_level=87", "in steps of 5"},
        {"charge_alarm_level=105", "in steps of 5"},
        {"alarm_vol", "--set-default needs KEY=VALUE"},
        {"=5", "--set-default needs KEY=VALUE"},
    };
    // The cases sit just outside each range, such as 0 and 11 for 1 to 10. 87 lies between 50 and
    // 100 and is refused for its step alone; 2147483648 is one more than a 32-bit integer holds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        std::string error;
        EXPECT_EQ(setDefaultFromText(*tool, c.assignment, false, &error), SetDefaultResult::Refused);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    EXPECT_TRUE(tool->entries().empty()) << "nothing refused was stored";
}

TEST_F(AppFixture, SetDefaultOnAnEmptyHomeWritesTheFirstLaunchSettingsAndKeepsTheValue) {
    std::unique_ptr<UserDefaults> tool = UserDefaults::open(paths.storeFile);
    std::string error;
    // Blanks and tabs around the key and the value are dropped, but those within a value stay, as
    // in "Ocean Song".
    ASSERT_EQ(setDefaultFromText(*tool, "  alarm_vol = 9\t", false, &error), SetDefaultResult::Stored) << error;
    // A leading zero does not make the number octal: "012" is twelve and is stored as "12".
    ASSERT_EQ(setDefaultFromText(*tool, "skin_row_selected= 012 ", false, &error), SetDefaultResult::Stored) << error;
    ASSERT_EQ(setDefaultFromText(*tool, "alarm_song_title=  Ocean Song ", false, &error), SetDefaultResult::Stored);
    ASSERT_EQ(setDefaultFromText(*tool, "charge_alarm_level=85", false, &error), SetDefaultResult::Stored) << error;
    tool.reset();

    // The first start finds this version's layout and loads it: nothing is reset.
    auto& c = start();
    EXPECT_EQ(c.alarmVol, 9);
    EXPECT_EQ(c.skinRowSelected, 12);
    EXPECT_EQ(stored(*store, "skin_row_selected"), "12");
    EXPECT_EQ(c.alarmSongTitle, "Ocean Song");
    EXPECT_EQ(c.chargeAlarmLevel, 85);
    // Four assignments filled in every setting the program knows, with no key missing and none
    // added.
    EXPECT_EQ(store->entries().size(), settingKeys().size());
    EXPECT_EQ(stored(*store, "full_charge_last_completed_string"), "na");
}

TEST_F(AppFixture, SetDefaultOnASlowDeviceWritesItsFirstLaunchIcons) {
    std::unique_ptr<UserDefaults> tool = UserDefaults::open(paths.storeFile);
    std::string error;
    // The third argument marks the slow device, whose first-launch settings have the icons off.
    ASSERT_EQ(setDefaultFromText(*tool, "alarm_vol=3", true, &error), SetDefaultResult::Stored);
    EXPECT_EQ(tool->integerForKey("show_icons"), 0);
}

TEST_F(AppFixture, SetDefaultOnAStoreThatCannotBeWrittenIsNotStored) {
    StoreOptions reading;
    reading.access = StoreOptions::Access::ReadOnly;
    std::unique_ptr<UserDefaults> tool = UserDefaults::open(paths.storeFile, reading);
    std::string error;
    // The assignment itself is valid, so the result is NotSaved and not Refused.
    EXPECT_EQ(setDefaultFromText(*tool, "alarm_vol=3", false, &error), SetDefaultResult::NotSaved);
    EXPECT_NE(error.find("alarm_vol was not stored"), std::string::npos) << error;
}

// A store of 100,000 rows prints whole and in order: the writer is linear
// (it took seconds when each key was looked for among those before it).
TEST_F(AppFixture, PrintingTheSettingsOfALargeStoreGivesEveryRowInOrder) {
    constexpr int kRows = 100'000;
    std::string expected = "{";
    {
        auto writing = UserDefaults::open(paths.storeFile);
        for (int n = 0; n < kRows; ++n) {
            const std::string key = "key" + std::to_string(n);
            // Numbers and strings alternate, to cover both forms: key1 prints as a bare 1, while
            // the value of key0 holds a quote and needs a backslash before it. The order expected
            // is that of writing, so key10 follows key9.
            if (n % 2) {
                writing->setInteger(n, key);
                expected += "\"" + key + "\": " + std::to_string(n);
            } else {
                writing->setObject("v\"" + std::to_string(n), key);
                expected += "\"" + key + "\": \"v\\\"" + std::to_string(n) + "\"";
            }
            expected += n + 1 < kRows ? ", " : "}";
        }
        // The rows must be in the file before it is opened again for reading.
        ASSERT_TRUE(writing->synchronize());
    }
    StoreOptions reading;
    reading.access = StoreOptions::Access::ReadOnly;
    std::unique_ptr<UserDefaults> read = UserDefaults::open(paths.storeFile, reading);
    EXPECT_EQ(read->entries().size(), size_t(kRows));
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both texts, megabytes of them, on
    // a failure.
    EXPECT_TRUE(defaultsAsJson(*read) == expected) << "the JSON differs from the rows";
}
