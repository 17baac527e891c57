#include "app/SettingsKeys.h"

namespace zvp {

const std::vector<SettingKey>& settingKeys() {
    using K = SettingKind;
    static const std::vector<SettingKey> keys = {
        {key::zvpVersion, K::Text},
        {key::skinFileInUse, K::Text},
        {key::skinRowSelected, K::Text},
        {key::activitiesRowLast, K::Integer},
        {key::percentageIsColorWhite, K::Integer},
        {key::batteryPercentageCenterX, K::Integer},
        {key::batteryPercentageCenterY, K::Integer},
        {key::percentFontSize, K::Integer},
        {key::soundFx, K::Integer},
        {key::showIcons, K::Integer},
        {key::fullChargeLastCompletedString, K::Text},
        {key::fullChargeLastCompletedUnix, K::Integer},
        {key::fullChargeNextDueString, K::Text},
        {key::fullChargeCycleProgressUnixTime, K::Integer},
        {key::showHowToFasterLoading, K::Integer},
        {key::showHowToStartFullCycle, K::Integer},
        {key::lastTimeAppOpenedWhileNotChargingUnixTime, K::Integer},
        {key::lastTimeAppOpenedWhileNotChargingBatteryLevel1, K::Integer},
        {key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted1, K::Integer},
        {key::lastTimeAppOpenedWhileNotChargingBatteryLevel2, K::Integer},
        {key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted2, K::Integer},
        {key::lastTimeAppOpenedWhileChargingBatteryLevel5Percent, K::Integer},
        {key::lastTimeAppOpenedWhileChargingBatteryLevel1Percent, K::Integer},
        {key::lastTimeAppOpenedWhileChargingSecondsInThisOnePercent, K::Integer},
        {key::lastTimeAppOpenedWhileChargingUnixTime, K::Integer},
        {key::alarmUsesSoundFile, K::Integer},
        {key::alarmSoundNumber, K::Integer},
        {key::alarmSongTitle, K::Text},
        {key::rapidChargeAlarmOffOnRepeat, K::Integer},
        {key::fullChargeAlarmOffOnRepeat, K::Integer},
        {key::alarmVol, K::Integer},
    };
    return keys;
}

std::optional<SettingKind> settingKind(const std::string& key) {
    for (const SettingKey& k : settingKeys())
        if (key == k.key) return k.kind;
    return std::nullopt;
}

}  // namespace zvp
