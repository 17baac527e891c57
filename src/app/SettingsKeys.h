// The keys of the settings store with their kinds, first-launch values and
// the values the program uses, in the order a first launch writes them.
// One constant for each key is used wherever a key is written or read; the
// first launch, the checks of a loaded store and the command-line store
// tools all take their values from the table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zvp {

class UserDefaults;

// The layout of the settings this version writes under key::zvpVersion; a
// store with any other is reset to the first-launch values.
inline constexpr const char* kLayoutVersion = "5.5";

// key::alarmVol is "alarm_vol"; each name is the key's words in camel case.
namespace key {
inline constexpr const char* zvpVersion = "zvp_version";
inline constexpr const char* skinFileInUse = "skin_file_in_use";
inline constexpr const char* skinRowSelected = "skin_row_selected";
inline constexpr const char* activitiesRowLast = "activities_row_last";
inline constexpr const char* percentageIsColorWhite = "percentageiscolorwhite";
inline constexpr const char* batteryPercentageCenterX = "battery_percentage_center_x";
inline constexpr const char* batteryPercentageCenterY = "battery_percentage_center_y";
inline constexpr const char* percentFontSize = "percent_font_size";
inline constexpr const char* soundFx = "soundfx";
inline constexpr const char* showIcons = "show_icons";
inline constexpr const char* fullChargeLastCompletedString = "full_charge_last_completed_string";
inline constexpr const char* fullChargeLastCompletedUnix = "full_charge_last_completed_unix";
inline constexpr const char* fullChargeNextDueString = "full_charge_next_due_string";
inline constexpr const char* fullChargeCycleProgressUnixTime = "full_charge_cycle_progress_unix_time";
inline constexpr const char* showHowToFasterLoading = "show_how_to_faster_loading";
inline constexpr const char* showHowToStartFullCycle = "show_howto_start_fullcycle";
inline constexpr const char* lastTimeAppOpenedWhileNotChargingUnixTime =
    "last_time_app_opened_whilenotcharging_unix_time";
inline constexpr const char* lastTimeAppOpenedWhileNotChargingBatteryLevel1 =
    "last_time_app_opened_whilenotcharging_battery_level_1";
inline constexpr const char* lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted1 =
    "last_time_app_opened_whilenotcharging_battery_level_adjusted_1";
inline constexpr const char* lastTimeAppOpenedWhileNotChargingBatteryLevel2 =
    "last_time_app_opened_whilenotcharging_battery_level_2";
inline constexpr const char* lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted2 =
    "last_time_app_opened_whilenotcharging_battery_level_adjusted_2";
inline constexpr const char* lastTimeAppOpenedWhileChargingBatteryLevel5Percent =
    "last_time_app_opened_whilecharging_battery_level_5_percent";
inline constexpr const char* lastTimeAppOpenedWhileChargingBatteryLevel1Percent =
    "last_time_app_opened_whilecharging_battery_level_1_percent";
inline constexpr const char* lastTimeAppOpenedWhileChargingSecondsInThisOnePercent =
    "last_time_app_opened_whilecharging_seconds_in_this_onepercent";
inline constexpr const char* lastTimeAppOpenedWhileChargingUnixTime = "last_time_app_opened_whilecharging_unix_time";
inline constexpr const char* alarmUsesSoundFile = "alarm_uses_sound_file";
inline constexpr const char* alarmSoundNumber = "alarm_sound_number";
inline constexpr const char* alarmSongTitle = "alarm_song_title";
inline constexpr const char* rapidChargeAlarmOffOnRepeat = "rapid_charge_alarm_off_on_repeat";
inline constexpr const char* fullChargeAlarmOffOnRepeat = "full_charge_alarm_off_on_repeat";
inline constexpr const char* alarmVol = "alarm_vol";
inline constexpr const char* runInBackground = "run_in_background";
inline constexpr const char* runInBackgroundTold = "run_in_background_told";
}  // namespace key

enum class SettingKind { Integer, Text };

// The whole numbers a key holds, both ends included.
struct ValueRange {
    int64_t min, max;

    constexpr bool contains(int64_t value) const { return value >= min && value <= max; }
};

struct SettingKey {
    const char* key;
    SettingKind kind;
    const char* firstLaunch;  // the value a first launch writes, as text
    // Whole numbers the key takes (a text key with a range holds a number as
    // text); none: any text.
    std::optional<ValueRange> range;
};

const std::vector<SettingKey>& settingKeys();
// The entry of a key of the table; none for a key the program does not know.
const SettingKey* findSettingKey(const std::string& key);
// The kind of a key of the table; none for a key the program does not know.
std::optional<SettingKind> settingKind(const std::string& key);

// The first-launch value of key::showIcons depends on the device: the wheel
// has no icons on a slow one.
inline constexpr const char* kShowIconsOnASlowDevice = "0";

// The first-launch value of a key of the table that holds a whole number.
int64_t firstLaunchNumber(const char* key);
// A whole number read from the store under a key of the table, as the
// program may use it: the first-launch value when the key's range does not
// hold it or it lies above highest (the rows or sounds there are).
int64_t usableNumber(const char* key, int64_t value, int64_t highest = INT64_MAX);

// Puts every key of the table into the store with its first-launch value, in
// the table's order; the caller synchronizes.
void putFirstLaunchSettings(UserDefaults& store, bool deviceIsSlow);

}  // namespace zvp
