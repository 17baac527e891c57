#include "HomeWriter.h"

#include "app/SettingsKeys.h"

#include <cstdlib>

namespace zvp::testing {

Changes firstLaunchSettings() {
    Changes changes;
    for (const SettingKey& k : settingKeys()) {
        if (k.kind == SettingKind::Integer)
            changes[k.key] = int64_t(std::strtoll(k.firstLaunch, nullptr, 10));
        else
            changes[k.key] = std::string(k.firstLaunch);
    }
    return changes;
}

bool startsAsFirstLaunch(const SettingsModel& now) {
    const std::optional<StoredValue> version = now.certain(key::zvpVersion);
    return !version || *version != StoredValue(std::string(findSettingKey(key::zvpVersion)->firstLaunch));
}

}  // namespace zvp::testing
