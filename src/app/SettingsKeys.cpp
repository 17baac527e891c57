#include "app/SettingsKeys.h"

#include "platform/foundation/Clock.h"

#include <climits>

namespace zvp {

namespace {
constexpr ValueRange kAnyInteger{INT32_MIN, INT32_MAX};  // the program's integers are 32-bit
constexpr ValueRange kFlag{0, 1};
constexpr ValueRange kMode{0, 2};                        // alarm off, on, repeat
constexpr ValueRange kRow{0, INT32_MAX};
constexpr ValueRange kCount{0, INT32_MAX};
constexpr ValueRange kUnixTime{0, kLatestUnixTime};
}  // namespace

const std::vector<SettingKey>& settingKeys() {
    using K = SettingKind;
    static const std::vector<SettingKey> keys = {
        {"zvp_version", K::Text, "5.5", {}},
        {"skin_file_in_use", K::Text, "neon_green_skin.png", {}},
        {"skin_row_selected", K::Text, "3", kRow},
        {"activities_row_last", K::Integer, "2", kRow},
        {"percentageiscolorwhite", K::Integer, "1", kFlag},
        {"battery_percentage_center_x", K::Integer, "150", kAnyInteger},
        {"battery_percentage_center_y", K::Integer, "85", kAnyInteger},
        {"percent_font_size", K::Integer, "2", ValueRange{1, 3}},
        {"soundfx", K::Integer, "1", kFlag},
        {kShowIconsKey, K::Integer, "1", kFlag},
        {"full_charge_last_completed_string", K::Text, "na", {}},
        {"full_charge_last_completed_unix", K::Integer, "0", kUnixTime},
        {"full_charge_next_due_string", K::Text, "na", {}},
        {"full_charge_cycle_progress_unix_time", K::Integer, "0", kUnixTime},
        {"show_how_to_faster_loading", K::Integer, "1", kFlag},
        {"show_howto_start_fullcycle", K::Integer, "1", kFlag},
        {"last_time_app_opened_whilenotcharging_unix_time", K::Integer, "0", kUnixTime},
        {"last_time_app_opened_whilenotcharging_battery_level_1", K::Integer, "0", kAnyInteger},
        {"last_time_app_opened_whilenotcharging_battery_level_adjusted_1", K::Integer, "0", kAnyInteger},
        {"last_time_app_opened_whilenotcharging_battery_level_2", K::Integer, "0", kAnyInteger},
        {"last_time_app_opened_whilenotcharging_battery_level_adjusted_2", K::Integer, "0", kAnyInteger},
        {"last_time_app_opened_whilecharging_battery_level_5_percent", K::Integer, "0", kAnyInteger},
        {"last_time_app_opened_whilecharging_battery_level_1_percent", K::Integer, "0", ValueRange{0, 4}},
        {"last_time_app_opened_whilecharging_seconds_in_this_onepercent", K::Integer, "0", kCount},
        {"last_time_app_opened_whilecharging_unix_time", K::Integer, "0", kUnixTime},
        {"alarm_uses_sound_file", K::Integer, "1", kFlag},
        {"alarm_sound_number", K::Integer, "0", kRow},
        {"alarm_song_title", K::Text, "na", {}},
        {"rapid_charge_alarm_off_on_repeat", K::Integer, "0", kMode},
        {"full_charge_alarm_off_on_repeat", K::Integer, "1", kMode},
        {"alarm_vol", K::Integer, "5", ValueRange{1, 10}},
    };
    return keys;
}

const SettingKey* findSettingKey(const std::string& key) {
    for (const SettingKey& k : settingKeys())
        if (key == k.key) return &k;
    return nullptr;
}

std::optional<SettingKind> settingKind(const std::string& key) {
    const SettingKey* k = findSettingKey(key);
    return k ? std::optional<SettingKind>(k->kind) : std::nullopt;
}

}  // namespace zvp
