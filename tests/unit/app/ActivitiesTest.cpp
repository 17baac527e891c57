// The activity list of the wheel: which rows each device class has, their
// times (truncated, never rounded), their texts in both modes.
#include "ControllerFixture.h"

using namespace zvp;
using zvp::testing::ControllerFixture;
using zvp::testing::DeviceTexts;

TEST_F(ControllerFixture, EachDeviceClassListsItsRowsWithRechargeTimeWhereTheChargeTurnsTheWheel) {
    struct Case {
        DeviceTexts texts;
        // Zero-based index into activitiesLables, so 7 means the eighth row.
        int rows, rechargeRow;
    };
    // The last case is a device of no known class: it still gets a list, with the same 20 rows and
    // recharge row 4 as iPod3,1.
    for (const Case& k : {Case{{"iPhone", "iPhone2,1"}, 26, 7}, Case{{"iPhone", "iPhone3,1"}, 26, 7},
                          Case{{"iPhone", "iPhone1,2"}, 25, 7}, Case{{"iPhone", "iPhone1,1"}, 23, 5},
                          Case{{"iPod touch", "iPod4,1"}, 22, 4}, Case{{"iPod touch", "iPod3,1"}, 20, 4},
                          Case{{"iPad", "iPad2,1"}, 22, 4}, Case{{"Toaster", "T1,1"}, 20, 4}}) {
        // The cases share the same assertions, so the machine text tells which one failed.
        SCOPED_TRACE(k.texts.machine);
        // The charging state matters here: it is what makes pickerSelectRow come out as the
        // recharge row checked below.
        auto& c = launch(k.texts, {0.5f, BatteryState::Charging});
        EXPECT_EQ(int(c.activitiesLables.size()), k.rows);
        EXPECT_EQ(c.pickerView->numberOfRowsInComponent(0), k.rows);
        EXPECT_EQ(c.activitiesLables[size_t(k.rechargeRow)], "Recharge Time");
        EXPECT_EQ(c.pickerSelectRow, k.rechargeRow);
        EXPECT_EQ(c.activitiesLables[2], "3D Game Play");  // the first-launch row
    }
}

TEST_F(ControllerFixture, TimesAreTheLevelTimesTheDeviceFigureTruncated) {
    auto& c = launch({"iPhone", "iPhone2,1"});
    struct Case {
        int level;
        const char* label;
        const char* value;
    };
    // At 33 %, 237.6 minutes must read 3hr 57min; rounding would give 3hr 58min. Standby at 80 %
    // is 240 hours, which is 3 hours for each percent.
    for (const Case& k : {Case{80, "Standby Time", "240hr 00min"}, Case{80, "Talk Time 3G", "4hr 00min"},
                          Case{80, "Video Playback", "8hr 00min"}, Case{80, "3D Game Play", "1hr 20min"},
                          Case{33, "Kindle App", "3hr 57min"},  // 237.6 minutes
                          Case{42, "Recharge Time", "1hr 49min"}, Case{100, "Recharge Time", "0hr 40min"},
                          Case{80, "Movie Recharge", "0hr 00min"}, Case{80, "Your Device", "iPhone 3GS"},
                          Case{80, "Your OS Version", "4.2"}, Case{80, "Location Services", "ON"},
                          // A level the battery cannot say: no times, facts as they are.
                          Case{-100, "Standby Time", "--"}, Case{-100, "Recharge Time", "--"},
                          Case{-100, "Your Device", "iPhone 3GS"}}) {
        // The level is a whole percentage here, not the 0 to 1 fraction given to launch, and the
        // rows take it up only when the list is rebuilt.
        c.batteryLevel = k.level;
        c.rebuildActivityList();
        EXPECT_EQ(valueOf(c, k.label), k.value) << k.label << " at " << k.level;
    }
    // The loop left the level at -100, so these rows must show their figures even while the times
    // read "--".
    c.diskSize = 7.46f;
    c.diskAvail = 7.5f;
    c.songCapacityRemaining = 820.3125f;
    c.rebuildActivityList();
    EXPECT_EQ(valueOf(c, "Disk Capacity"), "7.5 GB");
    EXPECT_EQ(valueOf(c, "Song Capacity Avail"), "820");

    // A model the profile does not know: every rate 0.
    auto& unknown = launch({"Toaster", "T1,1"});
    // A valid level is needed: a negative one would give "--" and hide that a zero rate yields a
    // zero time.
    unknown.batteryLevel = 80;
    unknown.rebuildActivityList();
    EXPECT_EQ(valueOf(unknown, "Standby Time"), "0hr 00min");
    // The recharge estimate does not fall to zero with the other rates: 2760 / 60 is 46 minutes.
    EXPECT_EQ(valueOf(unknown, "Recharge Time"), "0hr 46min");  // 2760 seconds
}

TEST_F(ControllerFixture, PlainRowsLineUpTheHoursAndEitherModeIsRebuiltFromScratch) {
    auto& c = launch({"iPhone", "iPhone3,1"}, {0.8f, BatteryState::Unplugged});
    c.showIcons = 0;
    c.batteryLevel = 80;
    c.rebuildActivityList();
    c.pickerView->reloadAllComponents();
    EXPECT_EQ(c.thisActivityLabel, 26);
    EXPECT_EQ(c.pickerView->numberOfRowsInComponent(0), 26);
    // Spacing is part of the expected text. Both this title and "Standby Time" have 12 characters,
    // yet 1hr follows eight spaces and 240hr three: the gap allows for glyph widths, not for a
    // character count.
    EXPECT_EQ(c.activityLabel[2]->text(), "   3D Game Play        1hr 20min");
    EXPECT_EQ(c.activityLabel[20]->text(), "   Standby Time   240hr 00min");
    EXPECT_EQ(c.activityLabel[21]->text().substr(0, 20), "   Movie Recharge   ");
    EXPECT_EQ(c.activityLabel[0]->text(), "   Your Device             iPhone 4");
    EXPECT_EQ(c.activityLabel[0]->fontName(), "Arial-BoldMT");
    // The icon rows' list from launch must be emptied, or rows of both modes would exist together.
    EXPECT_EQ(c.activitiesLables.size(), 0u);

    // Going back on the same controller shows that the plain labels are released and their count
    // returns to 0, rather than the 26 slots being added to them.
    c.showIcons = 1;
    c.rebuildActivityList();
    c.pickerView->reloadAllComponents();
    EXPECT_EQ(c.thisActivityLabel, 0);
    EXPECT_EQ(c.thisActivitySlot, 26);
    EXPECT_FALSE(c.activityLabel[0]);
    const View& row = *c.activitySlotView[7];
    // This is an ASSERT because the lines below index the subviews and cast them unchecked, so
    // both the count and the order must hold.
    ASSERT_EQ(row.subviews().size(), 3u);  // the value, the title, the icon, in that order
    EXPECT_EQ(static_cast<const TextView&>(*row.subviews()[0]).alignment(), TextAlignment::Right);
    EXPECT_EQ(static_cast<const TextView&>(*row.subviews()[1]).text(), "Recharge Time");
    EXPECT_EQ(static_cast<const ImageView&>(*row.subviews()[2]).image().name, "recharge_time.png");
    EXPECT_EQ(row.debugName(), "activitySlotView[7]");
}

TEST_F(ControllerFixture, ChoosingAnActivityRowStoresItAndTheUnpluggedRefreshReturnsToIt) {
    auto& c = launchAndSettle({"iPhone", "iPhone2,1"}, {0.8f, BatteryState::Unplugged});
    c.pickerView->userSelectRow(12);
    wait(1);
    EXPECT_EQ(c.activitiesRowLast, 12);
    EXPECT_EQ(store->integerForKey("activities_row_last"), 12);
    // This moves the wheel from code, not as the user does, so 12 must remain the remembered row.
    // Starting from 3 proves that loadScreen moves the wheel back instead of finding it already
    // there.
    c.pickerView->selectRow(3, 0, false);
    c.loadScreen();
    EXPECT_EQ(c.pickerView->selectedRowInComponent(0), 12);
}
