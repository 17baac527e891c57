// The charge's progress (its resume record) is written to the store at every
// tenth of a percent but made durable at most every five minutes, and at
// once when the machine is about to sleep, at an unplug and at the quit;
// a user's change is durable at once all the same. The disk's flushes are
// counted where SQLite makes them.
#include "ControllerFixture.h"
#include "unit/DataSyncCount.h"

#include "app/SettingsKeys.h"
#include "platform/foundation/UserDefaults.h"

#include <memory>

using namespace zvp;
using zvp::testing::ControllerFixture;
using zvp::testing::dataSyncs;

namespace {

class ChargeProgressTest : public ControllerFixture {
protected:
    // The resume record's time as the disk has it, read by a second reader.
    int64_t recordTimeOnDisk() const {
        StoreOptions reading;
        reading.access = StoreOptions::Access::ReadOnly;
        return UserDefaults::open(paths.storeFile, reading)->integerForKey(key::lastTimeAppOpenedWhileChargingUnixTime);
    }
    int64_t recordTimeHeld() const { return int64_t(controller->lastTimeAppOpenedWhileChargingUnixTime); }
};

}  // namespace

TEST_F(ChargeProgressTest, ASteadyChargeFlushesTheDiskAtMostEveryFiveMinutes) {
    launchProgram(phone(), {0.5f, BatteryState::Charging});
    wait(3);
    dismissAlerts();
    const int before = dataSyncs;
    const int64_t startedAt = recordTimeHeld();
    ticks(3600);  // a tenth of a percent every 7 s on a phone
    EXPECT_GT(recordTimeHeld(), startedAt + 3000) << "the record was not kept up";
    const int syncs = dataSyncs - before;
    EXPECT_GE(syncs, 1);
    EXPECT_LE(syncs, 12) << "more than one flush per five minutes";
    // What the disk holds is at most five minutes (and a tenth) behind.
    EXPECT_GE(recordTimeOnDisk(), recordTimeHeld() - 300 - 8);
}

TEST_F(ChargeProgressTest, SleepUnplugQuitAndAUsersChangeMakeItDurableAtOnce) {
    auto& c = launchProgram(phone(), {0.5f, BatteryState::Charging});
    wait(3);
    dismissAlerts();
    auto behindAfterAMinute = [&] {
        ticks(61);
        return recordTimeOnDisk() < recordTimeHeld();
    };
    // The machine is about to sleep: logind's word, or a script's suspend.
    ASSERT_TRUE(behindAfterAMinute());
    program->services().sleepWatcher().prepareForSleep();
    EXPECT_EQ(recordTimeOnDisk(), recordTimeHeld());
    // A setting the user changes is on disk at once, the record with it.
    ASSERT_TRUE(behindAfterAMinute());
    const int64_t mode = c.rapidChargeAlertOffOnRepeat;
    c.rapidChargeAlertToggle();
    EXPECT_NE(c.rapidChargeAlertOffOnRepeat, mode);
    StoreOptions reading;
    reading.access = StoreOptions::Access::ReadOnly;
    EXPECT_EQ(UserDefaults::open(paths.storeFile, reading)->integerForKey(key::rapidChargeAlarmOffOnRepeat),
              c.rapidChargeAlertOffOnRepeat);
    EXPECT_EQ(recordTimeOnDisk(), recordTimeHeld());
    // Unplugged.
    ASSERT_TRUE(behindAfterAMinute());
    setBattery(0.5f, BatteryState::Unplugged);
    EXPECT_EQ(recordTimeOnDisk(), recordTimeHeld());
    // The quit.
    setBattery(0.5f, BatteryState::Charging);
    dismissAlerts();
    ASSERT_TRUE(behindAfterAMinute());
    const int64_t held = recordTimeHeld();
    stop();
    EXPECT_EQ(recordTimeOnDisk(), held);
}
