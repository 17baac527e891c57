/*
 * Turns one fixed table into what a settings store needs: first-launch writes, kind look-ups and
 * range checks. The look-ups walk the table, and the number helpers build on them by parsing an
 * entry's first-launch text when asked. A stored number that is out of range therefore falls back
 * to the very value a first launch would have written. A new setting needs its row here, or the
 * look-ups do not know it.
 */
#include "app/SettingsKeys.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"

#include <cassert>
#include <climits>

namespace zvp {

namespace {
constexpr ValueRange kAnyInteger{INT32_MIN, INT32_MAX};  // the program's integers are 32-bit
constexpr ValueRange kFlag{0, 1};
constexpr ValueRange kMode{0, 2};                        // alarm off, on, repeat
// Left open at the top because the table does not know how many rows there are; callers pass that
// limit to usableNumber as highest.
constexpr ValueRange kRow{0, INT32_MAX};
constexpr ValueRange kCount{0, INT32_MAX};
constexpr ValueRange kUnixTime{0, kLatestUnixTime};
}  // namespace

const std::vector<SettingKey>& settingKeys() {
    using K = SettingKind;
    // Built on the first call and never changed afterwards, so the pointers findSettingKey hands
    // out stay valid while the program runs.
    static const std::vector<SettingKey> keys = {
        {key::zvpVersion, K::Text, kLayoutVersion, {}},
        {key::skinFileInUse, K::Text, "neon_green_skin.png", {}},
        {key::skinRowSelected, K::Text, "3", kRow},
        {key::activitiesRowLast, K::Integer, "2", kRow},
        {key::percentageIsColorWhite, K::Integer, "1", kFlag},
        {key::batteryPercentageCenterX, K::Integer, "150", kAnyInteger},
        {key::batteryPercentageCenterY, K::Integer, "85", kAnyInteger},
        {key::percentFontSize, K::Integer, "2", ValueRange{1, 3}},
        {key::soundFx, K::Integer, "1", kFlag},
        {key::showIcons, K::Integer, "1", kFlag},
        {key::fullChargeLastCompletedString, K::Text, "na", {}},
        {key::fullChargeLastCompletedUnix, K::Integer, "0", kUnixTime},
        {key::fullChargeNextDueString, K::Text, "na", {}},
        {key::fullChargeCycleProgressUnixTime, K::Integer, "0", kUnixTime},
        {key::showHowToFasterLoading, K::Integer, "1", kFlag},
        {key::showHowToStartFullCycle, K::Integer, "1", kFlag},
        {key::lastTimeAppOpenedWhileNotChargingUnixTime, K::Integer, "0", kUnixTime},
        {key::lastTimeAppOpenedWhileNotChargingBatteryLevel1, K::Integer, "0", kAnyInteger},
        {key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted1, K::Integer, "0", kAnyInteger},
        {key::lastTimeAppOpenedWhileNotChargingBatteryLevel2, K::Integer, "0", kAnyInteger},
        {key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted2, K::Integer, "0", kAnyInteger},
        {key::lastTimeAppOpenedWhileChargingBatteryLevel5Percent, K::Integer, "0", kAnyInteger},
        {key::lastTimeAppOpenedWhileChargingBatteryLevel1Percent, K::Integer, "0", ValueRange{0, 4}},
        {key::lastTimeAppOpenedWhileChargingSecondsInThisOnePercent, K::Integer, "0", kCount},
        {key::lastTimeAppOpenedWhileChargingUnixTime, K::Integer, "0", kUnixTime},
        {key::alarmUsesSoundFile, K::Integer, "1", kFlag},
        {key::alarmSoundNumber, K::Integer, "0", kRow},
        {key::alarmSongTitle, K::Text, "na", {}},
        {key::rapidChargeAlarmOffOnRepeat, K::Integer, "0", kMode},
        {key::fullChargeAlarmOffOnRepeat, K::Integer, "1", kMode},
        {key::alarmVol, K::Integer, "5", ValueRange{1, 10}},
        // Closing the window leaves the program in the tray; the first time
        // it does, a notification says so (and the flag is set).
        {key::runInBackground, K::Integer, "1", kFlag},
        {key::runInBackgroundTold, K::Integer, "0", kFlag},
    };
    return keys;
}

// Compares the text, not the pointer, so a key read from a file matches as well as a key::
// constant.
const SettingKey* findSettingKey(const std::string& key) {
    for (const SettingKey& k : settingKeys())
        if (key == k.key) return &k;
    return nullptr;
}

std::optional<SettingKind> settingKind(const std::string& key) {
    const SettingKey* k = findSettingKey(key);
    return k ? std::optional<SettingKind>(k->kind) : std::nullopt;
}

// The parse result is dereferenced unchecked, so each row with a range needs a whole number as its
// first-launch text. That includes text rows: key::skinRowSelected holds "3" and gives 3.
int64_t firstLaunchNumber(const char* key) {
    const SettingKey* k = findSettingKey(key);
    assert(k && k->range && "a key of the table that holds a whole number");
    return *parseWholeNumber(k->firstLaunch);
}

// For key::alarmVol, with range 1 to 10, a stored 7 comes back as 7, while 0 or 11 gives the
// first-launch 5.
int64_t usableNumber(const char* key, int64_t value, int64_t highest) {
    const SettingKey* k = findSettingKey(key);
    assert(k && k->range && "a key of the table that holds a whole number");
    return k->range->contains(value) && value <= highest ? value : firstLaunchNumber(key);
}

void putFirstLaunchSettings(UserDefaults& store, bool deviceIsSlow) {
    for (const SettingKey& k : settingKeys()) {
        // Only the icons row differs by device: its "1" becomes "0" on a slow one.
        const bool slowIcons = deviceIsSlow && std::string(k.key) == key::showIcons;
        const std::string value = slowIcons ? kShowIconsOnASlowDevice : k.firstLaunch;
        // The kind, not the range, picks the stored type: key::skinRowSelected has a range but is
        // written as the text "3".
        if (k.kind == SettingKind::Integer)
            store.setInteger(*parseWholeNumber(value), k.key);
        else
            store.setObject(value, k.key);
    }
}

}  // namespace zvp
