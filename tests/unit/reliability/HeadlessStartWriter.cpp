// A headless start of the program: on a store of another layout (or none)
// it writes the first-launch settings in one transaction, and otherwise
// only reads them. Its first screen refresh then stores the level it shows
// unplugged (a random add-on, the clock's time) and that the faster-loading
// hint has been shown; every start also counts one launch for the rating
// prompt in the same store. Acknowledged by exit status 0 after its script's quit.
#include "HomeWriter.h"

#include "app/SettingsKeys.h"
#include "platform/services/RatingPrompt.h"

namespace zvp::testing {

namespace {

constexpr const char* kProgramVersion = "5.6";  // the version the rating prompt tracks

class HeadlessStartWriter final : public HomeWriter {
public:
    std::string name() const override { return "headless start"; }

    Attempt plan(const SettingsModel& now, std::mt19937&) override {
        Attempt attempt;
        attempt.args = {"--headless", "--script", "-"};
        attempt.input = "wait 2\nquit\n";
        Changes changes = startsAsFirstLaunch(now) ? firstLaunchSettings() : Changes{};
        // The prompt's counts belong to the program's version; another
        // version's (or none) start again at one launch.
        const StoredValue version = std::string(kProgramVersion);
        const bool sameVersion = now.certain(ratingKey::trackedVersion) == version;
        const auto launches = now.certain(ratingKey::launchCount);
        const int64_t counted = sameVersion && launches ? std::get<int64_t>(*launches) : 0;
        changes[ratingKey::trackedVersion] = version;
        changes[ratingKey::launchCount] = counted + 1;
        if (!sameVersion && now.certain(ratingKey::trackedVersion)) {
            changes[ratingKey::rated] = int64_t(0);
            changes[ratingKey::declined] = int64_t(0);
        }
        changes[key::showHowToFasterLoading] = int64_t(0);
        attempt.steps.push_back(changes);
        attempt.anyValue = {
            ratingKey::firstUseDate,  // the clock's date of the first launch
            key::lastTimeAppOpenedWhileNotChargingUnixTime,
            key::lastTimeAppOpenedWhileNotChargingBatteryLevel1,
            key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted1,  // the level plus a random add-on
        };
        return attempt;
    }
};

const bool registered = registerHomeWriter([] { return std::make_unique<HeadlessStartWriter>(); });

}  // namespace

}  // namespace zvp::testing
