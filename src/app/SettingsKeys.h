// The keys of the settings store with their kinds, first-launch values and
// the values the program uses, in the order a first launch writes them.
// Used by the command-line store tools.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zvp {

enum class SettingKind { Integer, Text };

// The whole numbers a key holds, both ends included.
struct ValueRange {
    int64_t min, max;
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

// The first-launch value of "show_icons" depends on the device: the wheel
// has no icons on a slow one.
inline constexpr const char* kShowIconsKey = "show_icons";
inline constexpr const char* kShowIconsOnASlowDevice = "0";

}  // namespace zvp
