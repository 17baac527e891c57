#include "app/SettingsKeys.h"

namespace zvp {

const std::vector<SettingKey>& settingKeys() {
    using K = SettingKind;
    static const std::vector<SettingKey> keys = {
        {"zvp_version", K::Text},
        {"skin_file_in_use", K::Text},
        {"skin_row_selected", K::Text},
        {"activities_row_last", K::Integer},
        {"percentageiscolorwhite", K::Integer},
        {"battery_percentage_center_x", K::Integer},
        {"battery_percentage_center_y", K::Integer},
        {"percent_font_size", K::Integer},
        {"soundfx", K::Integer},
        {"show_icons", K::Integer},
        {"full_charge_last_completed_string", K::Text},
        {"full_charge_last_completed_unix", K::Integer},
        {"full_charge_next_due_string", K::Text},
        {"full_charge_cycle_progress_unix_time", K::Integer},
        {"show_how_to_faster_loading", K::Integer},
        {"show_howto_start_fullcycle", K::Integer},
        {"last_time_app_opened_whilenotcharging_unix_time", K::Integer},
        {"last_time_app_opened_whilenotcharging_battery_level_1", K::Integer},
        {"last_time_app_opened_whilenotcharging_battery_level_adjusted_1", K::Integer},
        {"last_time_app_opened_whilenotcharging_battery_level_2", K::Integer},
        {"last_time_app_opened_whilenotcharging_battery_level_adjusted_2", K::Integer},
        {"last_time_app_opened_whilecharging_battery_level_5_percent", K::Integer},
        {"last_time_app_opened_whilecharging_battery_level_1_percent", K::Integer},
        {"last_time_app_opened_whilecharging_seconds_in_this_onepercent", K::Integer},
        {"last_time_app_opened_whilecharging_unix_time", K::Integer},
        {"alarm_uses_sound_file", K::Integer},
        {"alarm_sound_number", K::Integer},
        {"alarm_song_title", K::Text},
        {"rapid_charge_alarm_off_on_repeat", K::Integer},
        {"full_charge_alarm_off_on_repeat", K::Integer},
        {"alarm_vol", K::Integer},
    };
    return keys;
}

std::optional<SettingKind> settingKind(const std::string& key) {
    for (const SettingKey& k : settingKeys())
        if (key == k.key) return k.kind;
    return std::nullopt;
}

}  // namespace zvp
