#include "app/StoreTool.h"

#include "app/SettingsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"

#include <climits>

namespace zvp {

std::string defaultsAsJson(const UserDefaults& store) {
    Json object = Json::object();
    for (const auto& entry : store.entries()) {
        if (auto* i = std::get_if<int64_t>(&entry.value)) {
            object.set(entry.key, *i);
        } else {
            object.set(entry.key, std::get<std::string>(entry.value));
        }
    }
    return object.dump();
}

bool setDefaultFromText(UserDefaults& store, const std::string& assignment, std::string* error) {
    auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) {
        *error = "--set-default needs KEY=VALUE, got \"" + assignment + "\"";
        return false;
    }
    std::string key = assignment.substr(0, eq);
    std::string value = assignment.substr(eq + 1);
    if (settingKind(key) == SettingKind::Integer) {
        // The program keeps these as signed 32-bit whole numbers.
        std::optional<long long> n = parseWholeNumber(value);
        if (!n || *n < INT32_MIN || *n > INT32_MAX) {
            *error = "\"" + key + "\" holds a whole number from " + std::to_string(INT32_MIN) + " to " +
                     std::to_string(INT32_MAX) + ", not \"" + value + "\"";
            return false;
        }
        store.setInteger(*n, key);
    } else {
        store.setObject(value, key);
    }
    if (!store.synchronize()) {
        *error = "the settings store refused the write";
        return false;
    }
    return true;
}

}  // namespace zvp
