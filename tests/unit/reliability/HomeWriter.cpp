/*
 * Predicts what a headless start writes, from a model of what the store holds before it. The
 * version in the store decides whether the first-launch settings are written, and the rating
 * prompt's tracked version decides whether its launch count goes on or begins again. Keys whose
 * values cannot be predicted are named apart, without values.
 */
#include "HomeWriter.h"

#include "app/RatingPrompt.h"
#include "app/SettingsKeys.h"
#include "platform/foundation/ProgramVersion.h"

#include <cstdlib>

namespace zvp::testing {

Changes firstLaunchSettings() {
    Changes changes;
    for (const SettingKey& k : settingKeys()) {
        // The table holds its values as text, but a stored 1 and a stored "1" differ in type and
        // compare unequal, so integers are converted.
        if (k.kind == SettingKind::Integer)
            changes[k.key] = int64_t(std::strtoll(k.firstLaunch, nullptr, 10));
        else
            changes[k.key] = std::string(k.firstLaunch);
    }
    return changes;
}

bool startsAsFirstLaunch(const SettingsModel& now) {
    // A version the model is unsure of reads as none here, and so counts as a first launch.
    const std::optional<StoredValue> version = now.certain(key::zvpVersion);
    return !version || *version != StoredValue(std::string(findSettingKey(key::zvpVersion)->firstLaunch));
}

bool showsFasterLoadingHint(const SettingsModel& now) {
    return startsAsFirstLaunch(now) || now.certain(key::showHowToFasterLoading) == StoredValue(int64_t(1));
}

std::vector<Changes> headlessStartSteps(const SettingsModel& now) {
    Changes changes;
    // The prompt's counts belong to the program's version; another
    // version's (or none) start again at one launch.
    const StoredValue version = std::string(kProgramVersion);
    const bool sameVersion = now.certain(ratingKey::trackedVersion) == version;
    const auto launches = now.certain(ratingKey::launchCount);
    // With the same version and 4 launches stored, 5 is written; with another version, 1.
    const int64_t counted = sameVersion && launches ? std::get<int64_t>(*launches) : 0;
    changes[ratingKey::trackedVersion] = version;
    changes[ratingKey::launchCount] = counted + 1;
    // Only a different version on record resets these two; with none recorded they are left out of
    // the changes.
    if (!sameVersion && now.certain(ratingKey::trackedVersion)) {
        changes[ratingKey::rated] = int64_t(0);
        changes[ratingKey::declined] = int64_t(0);
    }
    changes[key::showHowToFasterLoading] = int64_t(0);
    // Always two steps, the first empty when no first-launch settings are due. The order matters,
    // as the hint's 0 must replace its first-launch value.
    return {startsAsFirstLaunch(now) ? firstLaunchSettings() : Changes{}, changes};
}

std::set<std::string> headlessStartUnpredictableKeys() {
    return {
        ratingKey::firstUseDate,  // the clock's date of the first launch
        key::lastTimeAppOpenedWhileNotChargingUnixTime,
        key::lastTimeAppOpenedWhileNotChargingBatteryLevel1,
        key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted1,  // the level plus a random add-on
    };
}

}  // namespace zvp::testing
