/*
 * Starts the controller with the texts of one device after another and checks the profile it
 * builds from them: class flags, names, activity multipliers and charging rate. A table holds the
 * expected profile for each class, and two further tests cover the tablet and phone columns and
 * the iPod whose name depends on its disk size. Each start replaces the profile under test, so
 * values are checked before the next device is started.
 */
#include "AppFixture.h"

#include "app/SlowDevice.h"

using namespace zvp;
using zvp::testing::AppFixture;
using zvp::testing::DeviceTexts;

namespace {

// Rows fill this by position. The eight flags share one type and so do the five rates, so two
// swapped values still compile; a new field needs its place in every row.
struct ProfileCase {
    DeviceTexts texts;
    const char* shortName;
    const char* name;
    const char* longName;
    bool isIphone, isIphone1stgen, isIphone3GS, isIphone4, isIpod4, isIpad, ipod1stGen, slow;
    float talk3G, video, audio, photos, standby;
    int secondsPerPercent;
};

// One row per class of device, with the multipliers that tell the classes apart.
const ProfileCase kCases[] = {
    {{"iPhone", "iPhone2,1"}, "3GS", "iPhone 3GS", "   Your Device         iPhone 3GS",
     true, false, true, false, false, false, false, false, 3.0f, 6.0f, 18.0f, 1.4f, 180.0f, 72},
    {{"iPhone", "iPhone1,2"}, "3G", "iPhone 3G", "   Your Device           iPhone 3G",
     true, false, false, false, false, false, false, true, 3.0f, 4.209f, 14.4f, 1.2f, 180.0f, 72},
    {{"iPhone", "iPhone1,1"}, "2G", "iPhone 2G", "   Your Device           iPhone 2G",
     true, true, false, false, false, false, false, true, 0.0f, 4.209f, 14.4f, 0.9f, 150.0f, 72},
    {{"iPhone", "iPhone3,1"}, "4G", "iPhone 4", "   Your Device             iPhone 4",
     true, false, false, true, false, false, false, false, 4.35f, 6.0f, 24.0f, 1.4f, 180.0f, 72},
    {{"iPhone", "iPhone4,1"}, "4G", "iPhone 4", "   Your Device             iPhone 4",
     true, false, false, true, false, false, false, false, 4.35f, 6.0f, 24.0f, 1.4f, 180.0f, 72},
    {{"iPod touch", "iPod1,1"}, "IPOD", "iPod 1st Gen", "   Your Device       iPod 1st Gen",
     false, false, false, false, false, false, true, true, 0.0f, 3.6f, 18.0f, 0.0f, 180.0f, 72},
    {{"iPod touch", "iPod3,1"}, "IPOD", "iPod 3rd Gen", "   Your Device      iPod 3rd Gen",
     false, false, false, false, false, false, false, false, 0.0f, 3.6f, 18.0f, 0.0f, 180.0f, 72},
    {{"iPod touch", "iPod4,1"}, "IPOD", "iPod 4th Gen", "   Your Device      iPod 4th Gen",
     false, false, false, false, true, false, false, false, 0.0f, 4.209f, 24.0f, 1.4f, 180.0f, 72},
    {{"iPod touch", "iPod9,9"}, "IPOD", "iPod 5th Gen", "   Your Device      iPod 5th Gen",
     false, false, false, false, true, false, false, false, 0.0f, 4.209f, 24.0f, 1.4f, 180.0f, 72},
    {{"iPad", "iPad1,1"}, "IPAD", "iPad 1st Gen", "   Your Device       iPad 1st Gen",
     false, false, false, false, false, true, false, false, 0.0f, 7.1f, 25.0f, 0.0f, 432.0f, 210},
    {{"iPad", "iPad2,1"}, "IPAD", "iPad 2nd Gen", "   Your Device      iPad 2nd Gen",
     false, false, false, false, false, true, false, false, 0.0f, 7.1f, 25.0f, 0.0f, 432.0f, 210},
    {{"iPhone Simulator", "x86_64"}, "", "", "",
     false, false, false, false, false, false, false, false, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0},
};

}  // namespace

TEST_F(AppFixture, EveryClassGetsItsFlagsNamesAndRates) {
    for (const ProfileCase& k : kCases) {
        SCOPED_TRACE(k.texts.model + " " + k.texts.machine);
        // An unknown machine is part of the table too: the simulator row expects empty names, no
        // flags and zero rates.
        auto& c = start(k.texts);
        EXPECT_EQ(c.deviceStrShort, k.shortName);
        EXPECT_EQ(c.deviceStr, k.name);
        EXPECT_EQ(c.deviceStrLong, k.longName);
        EXPECT_EQ(c.isIphone, k.isIphone);
        EXPECT_EQ(c.isIphone1stgen, k.isIphone1stgen);
        EXPECT_EQ(c.isIphone3GS, k.isIphone3GS);
        EXPECT_EQ(c.isIphone4, k.isIphone4);
        EXPECT_EQ(c.isIpod4, k.isIpod4);
        EXPECT_EQ(c.isIpad, k.isIpad);
        EXPECT_EQ(c.deviceIsiPod1stGen, k.ipod1stGen);
        EXPECT_EQ(c.deviceIsSlow, k.slow);
        // The free function judges from the two texts alone, without a controller. Both answers
        // must agree for every row, or the store tool and the app would treat the same device
        // differently.
        EXPECT_EQ(isSlowDevice(k.texts.model, k.texts.machine), k.slow) << "the store tool's view of the class";
        // Exact single-precision values: 4.209 is the float nearest that decimal.
        EXPECT_EQ(c.talk3GMultiplier, k.talk3G);
        EXPECT_EQ(c.videoPlaybackMultiplier, k.video);
        EXPECT_EQ(c.audioPlaybackMultiplier, k.audio);
        EXPECT_EQ(c.takingPhotosMultiplier, k.photos);
        EXPECT_EQ(c.standbyMultiplier, k.standby);
        EXPECT_EQ(c.secondsToCharge1Percent, k.secondsPerPercent);
        // Whole-number division: 72 gives 7, 210 gives 21, and a device without a rate gives 0,
        // which code dividing by it has to expect.
        EXPECT_EQ(c.secondsToChargeOneTenthPercent, k.secondsPerPercent / 10);
    }
}

TEST_F(AppFixture, TheTabletAndPhoneColumnsDifferWhereTheirActivitiesDo) {
    auto& tablet = start({"iPad", "iPad2,1"});
    // Five times the tablet's 210 seconds a percent.
    EXPECT_EQ(tablet.secondsToCharge5Percent, 1050);
    EXPECT_EQ(tablet.iBooksMultiplier, 6.2f);
    EXPECT_EQ(tablet.pandoraMultiplier, 20.0f);
    // Zero marks an activity this class does not have; the phone below has the reverse pair, with
    // no iBooks rate but a Kindle one.
    EXPECT_EQ(tablet.kindleAppMultiplier, 0.0f);
    auto& phone = start({"iPhone", "iPhone2,1"});
    EXPECT_EQ(phone.iBooksMultiplier, 0.0f);
    EXPECT_EQ(phone.kindleAppMultiplier, 7.2f);
    EXPECT_EQ(phone.videoCameraMultiplier, 1.1f);
    EXPECT_EQ(phone.talk2GMultiplier, 7.2f);
}

TEST_F(AppFixture, TheSecondGenerationIpodIsNamedByItsDiskSize) {
    auto& c = start({"iPod touch", "iPod2,1"});
    struct Case {
        float disk;
        const char* name;
    };
    // Only a disk between 6 and 10, such as 7.4, gives the third-generation name. Sizes on either
    // side, and an unknown size of 0, keep the second.
    for (const Case& k : {Case{7.4f, "iPod 3rd Gen"}, Case{14.8f, "iPod 2nd Gen"}, Case{6.0f, "iPod 2nd Gen"},
                          Case{10.0f, "iPod 2nd Gen"}, Case{0.0f, "iPod 2nd Gen"}}) {
        SCOPED_TRACE(k.disk);
        // Starting the device has already set the flag, so it is cleared to prove that the rebuild
        // sets it again.
        c.deviceIsSlow = false;
        c.diskSize = k.disk;
        // The disk size is replaced after the start, so the profile has to be built again by hand
        // for the name to follow it.
        c.buildDeviceProfile();
        EXPECT_EQ(c.deviceStr, k.name);
        // The name changes with the disk but the speed class does not: the device counts as slow
        // under both names.
        EXPECT_TRUE(c.deviceIsSlow);
    }
}
