#include "AppFixture.h"

#include "app/SettingsKeys.h"
#include "app/SlowDevice.h"
#include "platform/ui/AlertView.h"

#include "unit/ProgramRun.h"

#include <fstream>

using namespace zvp;
using zvp::testing::AppFixture;
using zvp::testing::DeviceTexts;

namespace {

std::string text(UserDefaults& store, const char* key) { return store.stringForKey(key).value_or("<none>"); }

}  // namespace

TEST_F(AppFixture, FirstStartWritesEveryKeyWithItsFirstLaunchValue) {
    start();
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

TEST_F(AppFixture, AnOlderLayoutIsResetAndTheCurrentOneIsLoadedWithoutWrites) {
    {
        auto old = UserDefaults::open(paths.storeFile);
        old->setObject("5.4", "zvp_version");
        old->setObject("01/02/26", "full_charge_last_completed_string");
        old->setInteger(1'700'000'000, "full_charge_last_completed_unix");
        old->setInteger(3, "percent_font_size");
        old->synchronize();
    }
    start();
    EXPECT_EQ(text(*store, "zvp_version"), "5.5");
    EXPECT_EQ(text(*store, "full_charge_last_completed_string"), "na");
    EXPECT_EQ(store->integerForKey("full_charge_last_completed_unix"), 0);
    EXPECT_EQ(controller->percentFontSize, 2);

    // A layout of this version is loaded as it stands.
    store->setInteger(3, "percent_font_size");
    store->setObject("12", "skin_row_selected");
    store->setObject("/home/u/.local/share/zelvora-pro/Documents/IMAGE_0001.PNG", "skin_file_in_use");
    store->setInteger(160, "battery_percentage_center_x");
    store->setInteger(1'765'999'000, "last_time_app_opened_whilecharging_unix_time");
    store->setObject("Ocean Song", "alarm_song_title");
    store->synchronize();
    stop();
    auto before = std::filesystem::last_write_time(paths.storeFile);
    auto& c = start();
    EXPECT_EQ(c.percentFontSize, 3);
    EXPECT_EQ(c.skinRowSelected, 12);
    EXPECT_EQ(c.skinFileInUse, "/home/u/.local/share/zelvora-pro/Documents/IMAGE_0001.PNG");
    EXPECT_FLOAT_EQ(c.batteryPercentageCenterX, 160.0f);
    EXPECT_DOUBLE_EQ(c.lastTimeAppOpenedWhileChargingUnixTime, 1'765'999'000.0);
    EXPECT_EQ(c.alarmSongTitle, "Ocean Song");
    EXPECT_EQ(std::filesystem::last_write_time(paths.storeFile), before);
}

TEST_F(AppFixture, MissingKeysAfterTheLayoutCheckReadAsZeroOrNothing) {
    {
        auto s = UserDefaults::open(paths.storeFile);
        s->setObject("5.5", "zvp_version");
        s->setObject("not a number", "skin_row_selected");
        s->synchronize();
    }
    auto& c = start();
    EXPECT_EQ(c.skinRowSelected, 0);
    EXPECT_EQ(c.skinFileInUse, "");
    EXPECT_EQ(c.percentFontSize, 0);
    EXPECT_EQ(c.alarmSongTitle, "");
}

TEST_F(AppFixture, ASkinRowThatIsNoWholeNumberOfRowsReadsAsRowZero) {
    for (const char* text : {"nan", "inf", "-inf", "1e30", "-3e9"}) {
        SCOPED_TRACE(text);
        wipeStore();
        {
            auto s = UserDefaults::open(paths.storeFile);
            s->setObject("5.5", "zvp_version");
            s->setObject(text, "skin_row_selected");
            s->synchronize();
        }
        EXPECT_EQ(start().skinRowSelected, 0);
    }
}

TEST_F(AppFixture, TheStartUpScanListsOnlyThemeFilesBeforeTheBuiltInSkins) {
    auto& first = start();
    EXPECT_EQ(first.skinFileInUse, "neon_green_skin.png");
    ASSERT_EQ(first.skinsTitles.size(), 4u);

    for (const char* name : {"IMAGE_0002.PNG", "IMAGE_0001.PNG", "appredeem_app_installed", "admob_app_open",
                             "IMAGE_1.PNG", "image_0003.png", "IMAGE_0000.PNG", "IMAGE_10000.PNG"})
        std::ofstream(paths.documents / name) << "x";
    wipeStore();  // a first launch keeps the skin that start-up picked
    auto& c = start();
    ASSERT_EQ(c.skinsFiles.size(), 7u);
    EXPECT_EQ(c.skinsTitles[0], "   Custom Theme");
    EXPECT_EQ(c.skinsFiles[0], (home / "Documents" / "IMAGE_0001.PNG").string());
    EXPECT_EQ(c.skinsFiles[2], (home / "Documents" / "IMAGE_10000.PNG").string());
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
        AlertCenter::shared().removeAll();
        auto& controller = start(texts);
        EXPECT_FLOAT_EQ(controller.systemVersionFloat, c.value);
        auto front = AlertCenter::shared().front();
        EXPECT_EQ(front != nullptr, c.alert);
        if (front) {
            EXPECT_EQ(front->title(), "Software 3.0 Update Required");
        }
        EXPECT_EQ(controller.secondsToCharge1Percent, 72);  // start-up went on
    }
}

TEST_F(AppFixture, TheFirstStateNotificationIsOnlyTheInitialReport) {
    auto& c = start();
    EXPECT_TRUE(deviceStateHasBeenCheckedOnce);  // the report after monitoring was switched on
    c.secondsInThisOnePercentCharging = 12;
    battery->set({0.5f, 2});
    loop.runPending();
    EXPECT_EQ(c.secondsInThisOnePercentCharging, 0);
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
