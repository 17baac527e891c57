// The keys of the settings store with their kinds, in the order a first
// launch writes them. Used by the command-line store tools.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zvp {

enum class SettingKind { Integer, Text };

struct SettingKey {
    const char* key;
    SettingKind kind;
};

const std::vector<SettingKey>& settingKeys();
// The kind of a key of the table; none for a key the program does not know.
std::optional<SettingKind> settingKind(const std::string& key);

}  // namespace zvp
