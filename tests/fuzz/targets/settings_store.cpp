// The stored-settings reader alone: the bytes describe an SQLite file
// (StoreDescription.h: rows under every key the program reads, the rating
// prompt's included, tables of other shapes, triggers and views). Its "set"
// lines go through --set-default first. Then the store opens as at start,
// the controller's init loads it (the layout check, the load sequence and
// the range checks of every loaded value), the rating prompt makes its
// launch check, and the status report and --print-defaults read it. No
// window, no views: many times faster than stored_settings.cpp, which runs
// the same stores through the whole program.
//
// What must hold whatever the file holds: every value the controller uses
// is in its range, the rating prompt's count stays within its bounds, a
// value --set-default stored is one its key takes, the printed settings
// and status are valid JSON, and the file is left healthy (or was set
// aside at open).
#include "FuzzHome.h"
#include "HeadlessApp.h"
#include "JsonCheck.h"
#include "StoreDescription.h"

#include "app/RatingPrompt.h"
#include "app/SettingsKeys.h"
#include "app/SkinReference.h"
#include "app/StatusReport.h"
#include "app/StoreTool.h"
#include "app/ZelvoraProViewController.h"

#include <cassert>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using zvp::ZelvoraProViewController;

// --set-default with each assignment, as separate runs of the tool would.
void setDefaults(const fs::path& file, const std::string& description) {
    const auto assignments = zvp::fuzzing::StoreDescription::assignments(description);
    if (assignments.empty()) return;
    const auto store = zvp::UserDefaults::open(file);
    for (const std::string& assignment : assignments) {
        std::string error;
        if (zvp::setDefaultFromText(*store, assignment, false, &error) != zvp::SetDefaultResult::Stored) continue;
        // The key with the blanks around it taken off, as the tool takes them (isspace's).
        std::string key = assignment.substr(0, assignment.find('='));
        key.erase(0, key.find_first_not_of(" \t\n\r\f\v"));
        key.erase(key.find_last_not_of(" \t\n\r\f\v") + 1);
        const zvp::SettingKey* setting = zvp::findSettingKey(key);
        assert(setting && "--set-default stored a key the program does not know");
        if (setting->kind == zvp::SettingKind::Integer && setting->range)
            assert(setting->range->contains(store->integerForKey(key)) && "--set-default stored a value out of range");
    }
}

void checkLoadedValues(const ZelvoraProViewController& c, const fs::path& documents) {
    assert(c.percentFontSize >= 1 && c.percentFontSize <= 3 && "a font size outside 1..3 was loaded");
    assert(c.alarmVol >= 1 && c.alarmVol <= 10 && "an alarm volume outside 1..10 was loaded");
    assert(c.alarmSoundNum >= 0 && c.alarmSoundNum < ZelvoraProViewController::kAlarmSoundCount &&
           "an alarm sound the program does not have was loaded");
    for (int mode : {c.rapidChargeAlertOffOnRepeat, c.fullChargeAlertOffOnRepeat})
        assert(mode >= 0 && mode <= 2 && "an alarm mode other than off, on, repeat was loaded");
    assert(c.activitiesRowLast >= 0 && "a negative activity row was loaded");
    assert(c.skinRowSelected >= 0 && "a negative skin row was loaded");
    assert(c.batteryPercentageCenterX >= 0 && c.batteryPercentageCenterX <= c.bounds.width &&
           c.batteryPercentageCenterY >= 0 && c.batteryPercentageCenterY <= c.bounds.height &&
           "the percentage was placed off the screen");
    assert(c.lastTimeAppOpenedWhileChargingBatteryLevel1Percents >= 0 &&
           c.lastTimeAppOpenedWhileChargingBatteryLevel1Percents <= 4 &&
           "a resumed charge more than 4 % past its 5 % step was loaded");
    assert(c.secondsInThisOnePercentChargingSaved >= 0 && "a negative time into the percent was loaded");
    assert(zvp::isUsableSkinReference(c.skinFileInUse, documents) && "a skin outside the program's files was loaded");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string description(reinterpret_cast<const char*>(data), size);
    const fs::path home = zvp::fuzzing::DescribedHomes::shared().make(description);
    const fs::path file = home / zvp::fuzzing::DescribedHomes::kStoreFile;
    // With a review page the rating prompt can come due.
    std::ofstream(home / "zelvora-pro.conf") << "review_page_url = https://reviews.example\nstore_app_id = 7\n";
    setDefaults(file, description);

    bool setAsideAtStart = false;
    {
        zvp::fuzzing::HeadlessApp app(home);
        zvp::UserDefaults& store = app.store();
        setAsideAtStart = store.setAside().has_value();
        {
            ZelvoraProViewController controller(app.program().services().services());
            if (controller.init() == ZelvoraProViewController::StoredSettings::Loaded)
                checkLoadedValues(controller, app.paths().documents);
        }
        zvp::RatingPrompt& prompt = app.program().services().ratingPrompt();
        // Whether a prompt is due is decided in the check; showing one is
        // the alert boxes' work, not the reader's, and is left undone.
        prompt.appLaunched();
        prompt.finishCheck();
        const int64_t launches = store.integerForKey(zvp::ratingKey::launchCount);
        assert(launches >= 0 && launches <= zvp::RatingPrompt::kMostLaunchesCounted &&
               "the rating prompt counted launches past its bounds");

        const zvp::StoredBatteryRecords records = zvp::readStoredBatteryRecords(store);
        for (zvp::BatteryState state : {zvp::BatteryState::Unplugged, zvp::BatteryState::Charging}) {
            const zvp::BatterySnapshot snapshot{"script", {{0.5f, state}, {}}};
            const zvp::BatteryStatus status = zvp::batteryStatus(snapshot, records, 72, app.loop().clock().wallSeconds());
            assert(zvp::fuzzing::JsonCheck::isValid(zvp::statusJson(status)) && "--status --json is not JSON");
        }
        assert(zvp::fuzzing::JsonCheck::isValid(zvp::defaultsAsJson(store)) && "--print-defaults is not JSON");
    }
    if (!setAsideAtStart) zvp::fuzzing::DescribedHomes::checkLeftHealthy(home);
    return 0;
}
