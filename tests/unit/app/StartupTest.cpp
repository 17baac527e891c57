#include "AppFixture.h"

#include "app/SettingsKeys.h"
#include "app/SlowDevice.h"
#include "platform/ui/AlertView.h"

#include "unit/ProgramRun.h"

#include <sqlite3.h>

#include <fstream>
#include <map>
#include <variant>

using namespace zvp;
using zvp::testing::AppFixture;
using zvp::testing::DeviceTexts;
using StoredSettings = ZelvoraProViewController::StoredSettings;

namespace {

std::string text(UserDefaults& store, const char* key) { return store.stringForKey(key).value_or("<none>"); }

// Watches a store file from a connection of its own that only reads:
// SQLite's data version moves with every commit of another connection that
// changes the file.
// (Opened for writing all the same: a read-only connection to a WAL file
// that nobody else has open does not see later commits.)
class CommitCounter {
public:
    explicit CommitCounter(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        start_ = dataVersion();
    }
    ~CommitCounter() { sqlite3_close(db_); }
    bool committedSince() { return dataVersion() != start_; }

private:
    int64_t dataVersion() {
        sqlite3_stmt* statement = nullptr;
        int64_t version = -1;
        if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            version = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return version;
    }
    sqlite3* db_ = nullptr;
    int64_t start_ = -1;
};

}  // namespace

TEST_F(AppFixture, FirstStartWritesEveryKeyWithItsFirstLaunchValue) {
    start();
    EXPECT_EQ(settingsFoundAtStart, StoredSettings::FirstLaunch);
    auto entries = store->entries();
    ASSERT_EQ(entries.size(), settingKeys().size());
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].key, settingKeys()[i].key);
    EXPECT_EQ(text(*store, "zvp_version"), "5.5");
    EXPECT_EQ(text(*store, "skin_file_in_use"), "neon_green_skin.png");
    EXPECT_EQ(text(*store, "skin_row_selected"), "3");
    EXPECT_EQ(text(*store, "full_charge_last_completed_string"), "na");
    EXPECT_EQ(text(*store, "full_charge_next_due_string"), "na");
    EXPECT_EQ(text(*store, "alarm_song_title"), "na");
    EXPECT_EQ(store->integerForKey("battery_percentage_center_x"), 150);
    EXPECT_EQ(store->integerForKey("battery_percentage_center_y"), 85);
    EXPECT_EQ(store->integerForKey("percent_font_size"), 2);
    EXPECT_EQ(store->integerForKey("show_icons"), 1);
    EXPECT_EQ(store->integerForKey("full_charge_alarm_off_on_repeat"), 1);
    EXPECT_EQ(store->integerForKey("rapid_charge_alarm_off_on_repeat"), 0);
    EXPECT_EQ(store->integerForKey("alarm_vol"), 5);
    EXPECT_EQ(store->integerForKey("alarm_uses_sound_file"), 1);
    // The values reached the disk, not only the store's memory.
    EXPECT_EQ(UserDefaults::open(paths.storeFile)->entries().size(), settingKeys().size());
    // The key table's first-launch values, which --set-default writes, are these.
    for (const SettingKey& k : settingKeys()) EXPECT_EQ(text(*store, k.key), k.firstLaunch) << k.key;
}

TEST_F(AppFixture, ASlowDeviceStartsWithoutWheelIcons) {
    struct Case {
        DeviceTexts texts;
        int showIcons;
    };
    for (const Case& c : {Case{{"iPhone", "iPhone1,2"}, 0}, Case{{"iPhone", "iPhone1,1"}, 0},
                          Case{{"iPod touch", "iPod1,1"}, 0}, Case{{"iPod touch", "iPod2,1"}, 0},
                          Case{{"iPhone", "iPhone2,1"}, 1}, Case{{"iPad", "iPad1,1"}, 1}}) {
        SCOPED_TRACE(c.texts.machine);
        wipeStore();
        start(c.texts);
        EXPECT_EQ(store->integerForKey("show_icons"), c.showIcons);
        EXPECT_EQ(isSlowDevice(c.texts.model, c.texts.machine), c.showIcons == 0) << "as --set-default sees it";
    }
}

TEST_F(AppFixture, EveryStoredKeyIsLoadedIntoItsField) {
    using C = ZelvoraProViewController;
    using Field = std::variant<std::monostate, int C::*, float C::*, double C::*, std::string C::*>;
    // Each key with the field its value lands in; none for the two date
    // texts, which the charging dashboard and the full-cycle record read
    // from the store each time they show them.
    const std::map<std::string, Field> fieldOf = {
        {key::zvpVersion, &C::zvpVersion},
        {key::skinFileInUse, &C::skinFileInUse},
        {key::skinRowSelected, &C::skinRowSelected},
        {key::activitiesRowLast, &C::activitiesRowLast},
        {key::percentageIsColorWhite, &C::percentageIsColorWhite},
        {key::batteryPercentageCenterX, &C::batteryPercentageCenterX},
        {key::batteryPercentageCenterY, &C::batteryPercentageCenterY},
        {key::percentFontSize, &C::percentFontSize},
        {key::soundFx, &C::soundFxOn},
        {key::showIcons, &C::showIcons},
        {key::fullChargeLastCompletedString, std::monostate{}},
        {key::fullChargeLastCompletedUnix, &C::fullChargeLastCompletedUnixTime},
        {key::fullChargeNextDueString, std::monostate{}},
        {key::fullChargeCycleProgressUnixTime, &C::fullChargeCycleProgressUnixTime},
        {key::showHowToFasterLoading, &C::showFasterLoadingHowTo},
        {key::showHowToStartFullCycle, &C::showHowToStartFullCycle},
        {key::lastTimeAppOpenedWhileNotChargingUnixTime, &C::lastTimeAppOpenedWhileNotChargingUnixTime},
        {key::lastTimeAppOpenedWhileNotChargingBatteryLevel1, &C::lastTimeAppOpenedWhileNotChargingBatteryLevel_1},
        {key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted1,
         &C::lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_1},
        {key::lastTimeAppOpenedWhileNotChargingBatteryLevel2, &C::lastTimeAppOpenedWhileNotChargingBatteryLevel_2},
        {key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted2,
         &C::lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_2},
        {key::lastTimeAppOpenedWhileChargingBatteryLevel5Percent,
         &C::lastTimeAppOpenedWhileChargingBatteryLevel5Percent},
        {key::lastTimeAppOpenedWhileChargingBatteryLevel1Percent,
         &C::lastTimeAppOpenedWhileChargingBatteryLevel1Percents},
        {key::lastTimeAppOpenedWhileChargingSecondsInThisOnePercent, &C::secondsInThisOnePercentChargingSaved},
        {key::lastTimeAppOpenedWhileChargingUnixTime, &C::lastTimeAppOpenedWhileChargingUnixTime},
        {key::alarmUsesSoundFile, &C::alarmUsesSound},
        {key::alarmSoundNumber, &C::alarmSoundNum},
        {key::alarmSongTitle, &C::alarmSongTitle},
        {key::rapidChargeAlarmOffOnRepeat, &C::rapidChargeAlertOffOnRepeat},
        {key::fullChargeAlarmOffOnRepeat, &C::fullChargeAlertOffOnRepeat},
        {key::alarmVol, &C::alarmVol},
        {key::runInBackground, &C::runInBackground},
        {key::runInBackgroundTold, &C::runInBackgroundTold},
    };
    ASSERT_EQ(fieldOf.size(), settingKeys().size()) << "a key without a row here";

    // A value of its own under every key, as decimal text for the text keys
    // (the skin row is read as a number); the layout version that loads.
    // Keys read as indexes, modes, a volume or a place get a value of their
    // own inside their range (outside it they read as first-launch values).
    const std::map<std::string, int> inRange = {
        {key::skinRowSelected, 12},
        {key::activitiesRowLast, 5},
        {key::batteryPercentageCenterX, 160},
        {key::batteryPercentageCenterY, 90},
        {key::percentFontSize, 3},
        {key::lastTimeAppOpenedWhileChargingBatteryLevel5Percent, 45},
        {key::lastTimeAppOpenedWhileChargingBatteryLevel1Percent, 3},
        {key::lastTimeAppOpenedWhileChargingSecondsInThisOnePercent, 33},
        {key::alarmSoundNumber, 7},
        {key::rapidChargeAlarmOffOnRepeat, 2},
        {key::fullChargeAlarmOffOnRepeat, 2},
        {key::alarmVol, 9},
        {key::runInBackground, 0},
        {key::runInBackgroundTold, 1},
    };
    std::map<std::string, int> valueOf;
    {
        auto stored = UserDefaults::open(paths.storeFile);
        for (size_t i = 0; i < settingKeys().size(); ++i) {
            const SettingKey& k = settingKeys()[i];
            ASSERT_TRUE(fieldOf.count(k.key)) << k.key;
            valueOf[k.key] = inRange.count(k.key) ? inRange.at(k.key) : 1001 + int(i);
            if (k.kind == SettingKind::Integer)
                stored->setInteger(valueOf[k.key], k.key);
            else
                stored->setObject(std::to_string(valueOf[k.key]), k.key);
        }
        stored->setObject("5.5", key::zvpVersion);
        ASSERT_TRUE(stored->synchronize());
    }
    auto& c = start();
    for (const auto& [name, field] : fieldOf) {
        SCOPED_TRACE(name);
        const int v = valueOf[name];
        if (auto f = std::get_if<int C::*>(&field)) {
            EXPECT_EQ(c.*(*f), v);
        } else if (auto f = std::get_if<float C::*>(&field)) {
            EXPECT_FLOAT_EQ(c.*(*f), float(v));
        } else if (auto f = std::get_if<double C::*>(&field)) {
            EXPECT_DOUBLE_EQ(c.*(*f), double(v));
        } else if (auto f = std::get_if<std::string C::*>(&field); f && name != key::zvpVersion) {
            EXPECT_EQ(c.*(*f), std::to_string(v));
        }
    }
    EXPECT_EQ(c.zvpVersion, "5.5");
    EXPECT_EQ(c.skinRowSelectedStr, std::to_string(valueOf[key::skinRowSelected]));
}

TEST_F(AppFixture, AnOlderLayoutIsResetAndTheCurrentOneIsLoadedWithoutWrites) {
    {
        auto old = UserDefaults::open(paths.storeFile);
        old->setObject("5.4", "zvp_version");
        old->setObject("01/02/26", "full_charge_last_completed_string");
        old->setInteger(1'700'000'000, "full_charge_last_completed_unix");
        old->setInteger(3, "percent_font_size");
        ASSERT_TRUE(old->synchronize());
    }
    start();
    EXPECT_EQ(settingsFoundAtStart, StoredSettings::FirstLaunch);
    EXPECT_EQ(text(*store, "zvp_version"), "5.5");
    EXPECT_EQ(text(*store, "full_charge_last_completed_string"), "na");
    EXPECT_EQ(store->integerForKey("full_charge_last_completed_unix"), 0);
    EXPECT_EQ(controller->percentFontSize, 2);

    // A layout of this version is loaded as it stands.
    store->setInteger(3, "percent_font_size");
    store->setObject("12", "skin_row_selected");
    const std::string theme = (paths.documents / "IMAGE_0001.PNG").string();
    store->setObject(theme, "skin_file_in_use");
    store->setInteger(160, "battery_percentage_center_x");
    store->setInteger(1'765'999'000, "last_time_app_opened_whilecharging_unix_time");
    store->setObject("Ocean Song", "alarm_song_title");
    ASSERT_TRUE(store->synchronize());
    stop();
    CommitCounter commits(paths.storeFile);
    auto& c = start();
    EXPECT_EQ(settingsFoundAtStart, StoredSettings::Loaded);
    // What the program would save when it quits: nothing, if the load wrote nothing.
    ASSERT_TRUE(store->synchronize());
    EXPECT_EQ(c.percentFontSize, 3);
    EXPECT_EQ(c.skinRowSelected, 12);
    EXPECT_EQ(c.skinFileInUse, theme);
    EXPECT_FLOAT_EQ(c.batteryPercentageCenterX, 160.0f);
    EXPECT_DOUBLE_EQ(c.lastTimeAppOpenedWhileChargingUnixTime, 1'765'999'000.0);
    EXPECT_EQ(c.alarmSongTitle, "Ocean Song");
    EXPECT_FALSE(commits.committedSince()) << "loading the settings wrote to the store";
}

TEST_F(AppFixture, MissingKeysAfterTheLayoutCheckReadAsZeroOrNothing) {
    {
        auto s = UserDefaults::open(paths.storeFile);
        s->setObject("5.5", "zvp_version");
        s->setObject("not a number", "skin_row_selected");
        ASSERT_TRUE(s->synchronize());
    }
    auto& c = start();
    EXPECT_EQ(c.skinRowSelected, 0);
    EXPECT_EQ(c.skinFileInUse, "");
    // Read as 0, which is no size: brought into range like any stored index.
    EXPECT_EQ(c.percentFontSize, 2);
    EXPECT_EQ(c.alarmSongTitle, "");
    // Keys younger than the layout, missing from a store written before
    // them, read as their first-launch values: closing leaves the tray icon.
    EXPECT_EQ(c.runInBackground, 1);
    EXPECT_EQ(c.runInBackgroundTold, 0);
}

// A text without a number is row 0; a number that is no row of the
// catalogue ("nan", a huge or negative one) reads as the first-launch row.
TEST_F(AppFixture, AStoredSkinRowOutsideTheCatalogueReadsAsTheFirstLaunchRow) {
    const std::pair<const char*, int> cases[] = {{"abc", 0}, {"nan", 3}, {"inf", 3}, {"-inf", 3}, {"1e30", 3}, {"-3e9", 3}};
    for (const auto& [text, row] : cases) {
        SCOPED_TRACE(text);
        wipeStore();
        {
            auto s = UserDefaults::open(paths.storeFile);
            s->setObject("5.5", "zvp_version");
            s->setObject(text, "skin_row_selected");
            ASSERT_TRUE(s->synchronize());
        }
        EXPECT_EQ(start().skinRowSelected, row);
    }
}

TEST_F(AppFixture, TheStartUpScanListsOnlyThemeFilesBeforeTheBuiltInSkins) {
    auto& first = start();
    EXPECT_EQ(first.skinFileInUse, "neon_green_skin.png");
    ASSERT_EQ(first.skinsTitles.size(), 4u);

    // Past IMAGE_9999.PNG the numbering stops: IMAGE_10000.PNG is no theme.
    for (const char* name : {"IMAGE_0002.PNG", "IMAGE_0001.PNG", "appredeem_app_installed", "admob_app_open",
                             "IMAGE_1.PNG", "image_0003.png", "IMAGE_0000.PNG", "IMAGE_10000.PNG", "IMAGE_0007.PNG"})
        std::ofstream(paths.documents / name) << "x";
    // A link with a theme's name is no theme, wherever it points.
    std::filesystem::create_symlink("/etc/passwd", paths.documents / "IMAGE_0005.PNG");
    wipeStore();  // a first launch keeps the skin that start-up picked
    auto& c = start();
    ASSERT_EQ(c.skinsFiles.size(), 7u);
    EXPECT_EQ(c.skinsTitles[0], "   Custom Theme");
    EXPECT_EQ(c.skinsFiles[0], (home / "Documents" / "IMAGE_0001.PNG").string());
    EXPECT_EQ(c.skinsFiles[2], (home / "Documents" / "IMAGE_0007.PNG").string());
    EXPECT_EQ(c.skinsTitles[3], "   Blue");
    // Entry 3 counts the custom themes first.
    EXPECT_EQ(c.skinFileInUse, "blue_skin.png");
    // A later start takes the stored skin instead.
    EXPECT_EQ(start().skinFileInUse, "neon_green_skin.png");
}

TEST_F(AppFixture, AnOldSystemVersionShowsTheUpdateAlertAndCarriesOn) {
    struct Case {
        const char* version;
        float value;
        bool alert;
    };
    for (const Case& c : {Case{"2.2.1", 2.2f, true}, Case{"3.0", 3.0f, false}, Case{"12", 12.0f, false},
                          Case{"", 0.0f, true}}) {
        SCOPED_TRACE(c.version);
        DeviceTexts texts;
        texts.systemVersion = c.version;
        auto& controller = start(texts);
        EXPECT_FLOAT_EQ(controller.systemVersionFloat, c.value);
        auto front = ui->alerts.front();
        EXPECT_EQ(front != nullptr, c.alert);
        if (front) {
            EXPECT_EQ(front->title(), "Software 3.0 Update Required");
        }
        EXPECT_EQ(controller.secondsToCharge1Percent, 72);  // start-up went on
    }
}

TEST_F(AppFixture, TheFirstStateNotificationIsOnlyTheInitialReport) {
    auto& c = start();
    EXPECT_TRUE(c.deviceStateHasBeenCheckedOnce);  // the report after monitoring was switched on
    c.secondsInThisOnePercentCharging = 12;
    battery->set({0.5f, BatteryState::Charging});
    loop().runPending();
    EXPECT_EQ(c.secondsInThisOnePercentCharging, 0);
}

TEST_F(AppFixture, TheDiskIsMeasuredAndTheLocationAnswerArrivesOnTheLoop) {
    auto& c = start();  // runs the loop once after init
    EXPECT_GT(c.diskSize, 0);
    EXPECT_GT(c.diskSize, c.diskAvail);
    EXPECT_FLOAT_EQ(c.songCapacityRemaining, c.diskAvail * 109.375f);
    EXPECT_TRUE(c.areLocationServicesEnabled);  // the fixture's fixed answer
}

// A second start on the same home (here --set-default) wrote the settings
// after this start read the empty store: its first launch leaves them.
TEST_F(AppFixture, AFirstLaunchKeepsTheSettingsAnotherStartWroteMeanwhile) {
    afterStoreOpens = [this] {
        ASSERT_EQ(zvp::testing::runProgram({"--home", home.string(), "--set-default", "alarm_vol=9"}), 0);
    };
    auto& c = start();
    EXPECT_EQ(c.alarmVol, 9);
    EXPECT_EQ(UserDefaults::open(paths.storeFile)->integerForKey("alarm_vol"), 9);
}

TEST_F(AppFixture, EveryStartTellsTheRatingPromptOfOneLaunch) {
    for (int64_t launches = 1; launches <= 2; ++launches) {
        start().view();  // the main screen's loadView tells the prompt
        ratingPrompt->finishCheck();
        EXPECT_EQ(ratingStore->integerForKey(ratingKey::launchCount), launches);
    }
}
