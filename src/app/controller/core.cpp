// Controller core: start-up, the settings store and the device profile.
//
// Index of this file
//   [SECTION] Construction and lifecycle   ZelvoraProViewController, init, shouldAutorotate..., didReceiveMemoryWarning
//   [SECTION] Start-up steps               setUpAudioSession, measureDisk, scanCustomThemes, registerBatteryObservers
//   [SECTION] Settings store               writeFirstLaunchSettings, loadSettings, bringStoredValuesIntoRange
//   [SECTION] Device profile               buildDeviceProfile
#include "app/ZelvoraProViewController.h"

#include "app/DeviceProfile.h"
#include "app/SettingsKeys.h"
#include "app/SkinReference.h"
#include "app/UIDevice+machine.h"

#include "platform/device/Device.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Timer.h"
#include "platform/images/ThemeFolder.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/SoundPlayer.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/LocationServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/UiContext.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace zvp {

namespace {
// The layout of the settings this version writes; any other means a reset.
constexpr const char* kLayoutVersion = "5.5";
// Built-in skins of the full catalogue, once the theme screen has listed them all.
constexpr int kBuiltInSkinCount = 92;
}  // namespace

float leadingFloat(const std::string& text) {
    errno = 0;
    float value = std::strtof(text.c_str(), nullptr);
    return errno == ERANGE ? 0.0f : value;
}

// ============================================================================
// [SECTION] Construction and lifecycle
// ============================================================================

ZelvoraProViewController::ZelvoraProViewController(AppServices& s)
    : ViewController(s.ui), services(s), defaults(s.defaults) {}

ZelvoraProViewController::~ZelvoraProViewController() {
    // Only at process end; observers would otherwise call into a dead controller.
    services.notificationCenter.removeObserver(levelObserver_);
    services.notificationCenter.removeObserver(stateObserver_);
    services.notifications.setDismissHandler({});
    if (oneSecondTimer) oneSecondTimer->invalidate();
    // The views the controller is the delegate of may outlive it: alerts
    // stay up in the UI context until they are answered, the song and photo
    // pickers in its modal host, a wheel or the slides in an animation that
    // holds them. None may call back into a controller that is gone.
    services.ui.alerts.forgetDelegate(this);
    for (PickerView* wheel : {pickerView.get(), soundsPickerView.get()}) {
        if (!wheel) continue;
        wheel->setDelegate(nullptr);
        wheel->setDataSource(nullptr);
    }
    if (sv) sv->setDelegate(nullptr);
    if (songPicker) songPicker->setDelegate(nullptr);
    if (imagePicker) imagePicker->setDelegate(nullptr);
}

ZelvoraProViewController::StoredSettings ZelvoraProViewController::init() {
    // The flags and counters start with their start-up values from their
    // declarations; init only does the steps that need the platform.
    setUpAudioSession();

    batteryAlert = services.systemSounds.create(services.paths.resources / "zelvora_sound.wav");

    // The status bar: a desktop window has none to hide.

    measureDisk();
    // The bus can be slow to answer: the flag is set when the answer comes,
    // on the main loop, and stays false until then.
    locationCheck_ = services.locationServices.checkEnabled([this](bool enabled) {
        if (enabled == areLocationServicesEnabled) return;
        areLocationServicesEnabled = enabled;
        reloadActivityRows();  // the "Location Services" row shows the answer
    });

    skinsTitles.clear();
    skinsFiles.clear();
    scanCustomThemes();
    appendSkin("   Blue", "blue_skin.png");
    appendSkin("   Green", "green_skin.png");
    appendSkin("   Navy", "navy_skin.png");
    appendSkin("   Neon Green", "neon_green_skin.png");

    const std::optional<std::string> storedVersion = defaults.stringForKey(key::zvpVersion);
    zvpVersion = storedVersion.value_or("");

    skinRowSelected = 3;
    activitiesRowLast = 2;
    skinFileInUse = skinsFiles[3];

    Device& device = services.device;
    deviceType = device.model();
    systemVersionStr = device.systemVersion();
    systemVersionFloat = leadingFloat(systemVersionStr);
    deviceVersion = machine(device);

    if (systemVersionFloat < 3.0f) {
        auto alert = std::make_shared<AlertView>(services.ui, "Software 3.0 Update Required",
                                                 "Zelvora requires that your device be updated to OS 3.0 or later",
                                                 nullptr, std::vector<std::string>{"OK"});
        alert->show();
    }

    buildDeviceProfile();
    secondsToCharge1Percent = secondsToCharge1PercentOf(secondsToCharge5Percent);
    secondsToChargeOneTenthPercent = secondsToCharge1Percent / 10;

    registerBatteryObservers();
    // A stage-done notice dismissed on the desktop is answered here too.
    services.notifications.setDismissHandler(
        [this](const std::string& title) { notificationDismissedOnDesktop(title); });

    if (!storedVersion || *storedVersion != kLayoutVersion) {
        writeFirstLaunchSettings();
        return StoredSettings::FirstLaunch;
    }
    loadSettings();
    return StoredSettings::Loaded;
}

bool ZelvoraProViewController::shouldAutorotateToInterfaceOrientation(int orientation) {
    return orientation == 1;  // upright portrait only
}

void ZelvoraProViewController::didReceiveMemoryWarning() { ViewController::didReceiveMemoryWarning(); }

// ============================================================================
// [SECTION] Start-up steps
// ============================================================================

void ZelvoraProViewController::setUpAudioSession() {
    AudioSession& session = services.audioSession;
    session.initialize();
    // Mix with music that is already playing; otherwise take over playback.
    bool otherAudio = session.otherAudioIsPlaying();
    session.setCategory(otherAudio ? AudioSession::Category::Ambient : AudioSession::Category::MediaPlayback);
    session.setActive(true);
}

void ZelvoraProViewController::measureDisk() {
    const std::optional<DiskSpace> disk = diskSpaceOf(services.paths.home);
    if (!disk) {
        diskSize = diskAvail = songCapacityRemaining = 0;
        return;
    }
    const float gigabyte = 1.0f / (1024.0f * 1024.0f * 1024.0f);  // 2^-30
    diskSize = float(disk->totalBytes) * gigabyte;
    diskAvail = float(disk->freeBytes) * gigabyte;
    songCapacityRemaining = diskAvail * 109.375f;
}

void ZelvoraProViewController::appendSkin(const std::string& title, const std::string& file) {
    skinsTitles.push_back(title);
    skinsFiles.push_back(file);
}

void ZelvoraProViewController::scanCustomThemes() {
    // Only theme files: the report markers and anything else in the folder
    // are skipped. Listed by number, so the rows come back in a stable order.
    if (!services.paths.documentsProblem.empty()) return;  // said at start
    for (const fs::path& theme : listThemeFiles(services.paths.documents)) {
        customSkinPath = (services.paths.home / "Documents" / theme.filename()).string();
        appendSkin("   Custom Theme", customSkinPath);
    }
}

void ZelvoraProViewController::registerBatteryObservers() {
    NotificationCenter& center = services.notificationCenter;
    levelObserver_ = center.addObserver(kBatteryLevelDidChangeNotification,
                                        [this](const Notification&) { batteryLevelDidChange(); });
    stateObserver_ = center.addObserver(kBatteryStateDidChangeNotification,
                                        [this](const Notification&) { batteryStateDidChange(); });
    services.device.setBatteryMonitoringEnabled(true);
}

// ============================================================================
// [SECTION] Settings store
// ============================================================================

void ZelvoraProViewController::writeFirstLaunchSettings() {
    // Assigned from std::string values: GCC 12 warns falsely (-Wrestrict) on
    // short literal assignments to strings here.
    zvpVersion = std::string(kLayoutVersion);
    skinRowSelectedStr = std::string("3");
    activitiesRowLast = 2;
    percentageIsColorWhite = 1;
    batteryPercentageCenterX = 150;
    batteryPercentageCenterY = 85;
    percentFontSize = 2;
    soundFxOn = 1;
    showIcons = deviceIsSlow ? 0 : 1;
    fullChargeLastCompletedUnixTime = 0;
    fullChargeCycleProgressUnixTime = 0;
    showFasterLoadingHowTo = 1;
    showHowToStartFullCycle = 1;
    lastTimeAppOpenedWhileNotChargingUnixTime = 0;
    lastTimeAppOpenedWhileNotChargingBatteryLevel_1 = 0;
    lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_1 = 0;
    lastTimeAppOpenedWhileNotChargingBatteryLevel_2 = 0;
    lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_2 = 0;
    lastTimeAppOpenedWhileChargingBatteryLevel5Percent = 0;
    lastTimeAppOpenedWhileChargingBatteryLevel1Percents = 0;
    lastTimeAppOpenedWhileChargingSecondsInThisOnePercentCharging = 0;
    lastTimeAppOpenedWhileChargingUnixTime = 0;
    alarmUsesSound = 1;
    alarmSoundNum = 0;
    alarmSongTitle = std::string("na");
    rapidChargeAlertOffOnRepeat = 0;
    fullChargeAlertOffOnRepeat = 1;
    alarmVol = 5;

    defaults.setObject(zvpVersion, key::zvpVersion);
    defaults.setObject("neon_green_skin.png", key::skinFileInUse);
    defaults.setObject(skinRowSelectedStr, key::skinRowSelected);
    defaults.setInteger(activitiesRowLast, key::activitiesRowLast);
    defaults.setInteger(percentageIsColorWhite, key::percentageIsColorWhite);
    defaults.setInteger(int64_t(batteryPercentageCenterX), key::batteryPercentageCenterX);
    defaults.setInteger(int64_t(batteryPercentageCenterY), key::batteryPercentageCenterY);
    defaults.setInteger(percentFontSize, key::percentFontSize);
    defaults.setInteger(soundFxOn, key::soundFx);
    defaults.setInteger(showIcons, key::showIcons);
    defaults.setObject("na", key::fullChargeLastCompletedString);
    defaults.setInteger(int64_t(fullChargeLastCompletedUnixTime), key::fullChargeLastCompletedUnix);
    defaults.setObject("na", key::fullChargeNextDueString);
    defaults.setInteger(int64_t(fullChargeCycleProgressUnixTime), key::fullChargeCycleProgressUnixTime);
    defaults.setInteger(showFasterLoadingHowTo, key::showHowToFasterLoading);
    defaults.setInteger(showHowToStartFullCycle, key::showHowToStartFullCycle);
    defaults.setInteger(int64_t(lastTimeAppOpenedWhileNotChargingUnixTime),
                        key::lastTimeAppOpenedWhileNotChargingUnixTime);
    defaults.setInteger(lastTimeAppOpenedWhileNotChargingBatteryLevel_1,
                        key::lastTimeAppOpenedWhileNotChargingBatteryLevel1);
    defaults.setInteger(lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_1,
                        key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted1);
    defaults.setInteger(lastTimeAppOpenedWhileNotChargingBatteryLevel_2,
                        key::lastTimeAppOpenedWhileNotChargingBatteryLevel2);
    defaults.setInteger(lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_2,
                        key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted2);
    storeChargingResumeRecord();
    defaults.setInteger(alarmUsesSound, key::alarmUsesSoundFile);
    defaults.setInteger(alarmSoundNum, key::alarmSoundNumber);
    defaults.setObject(alarmSongTitle, key::alarmSongTitle);
    defaults.setInteger(rapidChargeAlertOffOnRepeat, key::rapidChargeAlarmOffOnRepeat);
    defaults.setInteger(fullChargeAlertOffOnRepeat, key::fullChargeAlarmOffOnRepeat);
    defaults.setInteger(alarmVol, key::alarmVol);
    // Another start on this home (a headless run, --set-default) may have
    // written the settings since init read them: then theirs stay, and are loaded.
    if (defaults.synchronizeUnlessChanged(key::zvpVersion) == UserDefaults::SyncResult::ChangedElsewhere)
        loadSettings();
}

void ZelvoraProViewController::loadSettings() {
    auto integer = [this](const char* key) { return int(defaults.integerForKey(key)); };
    showFasterLoadingHowTo = integer(key::showHowToFasterLoading);
    showHowToStartFullCycle = integer(key::showHowToStartFullCycle);
    alarmSoundNum = integer(key::alarmSoundNumber);
    percentFontSize = integer(key::percentFontSize);
    activitiesRowLast = integer(key::activitiesRowLast);
    rapidChargeAlertOffOnRepeat = integer(key::rapidChargeAlarmOffOnRepeat);
    fullChargeAlertOffOnRepeat = integer(key::fullChargeAlarmOffOnRepeat);
    soundFxOn = integer(key::soundFx);
    showIcons = integer(key::showIcons);
    percentageIsColorWhite = integer(key::percentageIsColorWhite);
    skinFileInUse = defaults.stringForKey(key::skinFileInUse).value_or("");
    if (!isUsableSkinReference(skinFileInUse, services.paths.documents)) {
        consoleLog("the stored skin \"" + skinFileInUse + "\" is neither a built-in skin nor a theme in " +
                   services.paths.documents.string() + "; showing the first-launch skin");
        skinFileInUse = findSettingKey(key::skinFileInUse)->firstLaunch;
    }
    skinRowSelectedStr = defaults.stringForKey(key::skinRowSelected).value_or("");
    // A text that is no number in range ("nan", "1e30") must not reach the
    // int; bringStoredValuesIntoRange checks the row against the catalogue.
    skinRowSelected = truncateToInt(leadingFloat(skinRowSelectedStr)).value_or(-1);
    batteryPercentageCenterX = float(defaults.integerForKey(key::batteryPercentageCenterX));
    batteryPercentageCenterY = float(defaults.integerForKey(key::batteryPercentageCenterY));
    fullChargeLastCompletedUnixTime = double(defaults.integerForKey(key::fullChargeLastCompletedUnix));
    fullChargeCycleProgressUnixTime = double(defaults.integerForKey(key::fullChargeCycleProgressUnixTime));
    lastTimeAppOpenedWhileNotChargingUnixTime =
        double(defaults.integerForKey(key::lastTimeAppOpenedWhileNotChargingUnixTime));
    lastTimeAppOpenedWhileNotChargingBatteryLevel_1 = integer(key::lastTimeAppOpenedWhileNotChargingBatteryLevel1);
    lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_1 =
        integer(key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted1);
    lastTimeAppOpenedWhileNotChargingBatteryLevel_2 = integer(key::lastTimeAppOpenedWhileNotChargingBatteryLevel2);
    lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_2 =
        integer(key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted2);
    lastTimeAppOpenedWhileChargingUnixTime =
        double(defaults.integerForKey(key::lastTimeAppOpenedWhileChargingUnixTime));
    lastTimeAppOpenedWhileChargingBatteryLevel5Percent =
        integer(key::lastTimeAppOpenedWhileChargingBatteryLevel5Percent);
    lastTimeAppOpenedWhileChargingBatteryLevel1Percents =
        integer(key::lastTimeAppOpenedWhileChargingBatteryLevel1Percent);
    secondsInThisOnePercentChargingSaved = integer(key::lastTimeAppOpenedWhileChargingSecondsInThisOnePercent);
    alarmUsesSound = integer(key::alarmUsesSoundFile);
    alarmSoundNum = integer(key::alarmSoundNumber);
    alarmVol = integer(key::alarmVol);
    alarmSongTitle = defaults.stringForKey(key::alarmSongTitle).value_or("");
    bringStoredValuesIntoRange();
}

void ZelvoraProViewController::bringStoredValuesIntoRange() {
    // Values the program uses as indexes, modes, a volume or a position are
    // only ever stored in range by the program itself; a store edited by
    // hand or written by another version may hold anything. Each one out of
    // its range reads as its first-launch value, nothing is written back.
    auto inRange = [](int value, int low, int high) { return value >= low && value <= high; };
    if (!inRange(percentFontSize, 1, 3)) percentFontSize = 2;
    if (!inRange(alarmSoundNum, 0, kAlarmSoundCount - 1)) alarmSoundNum = 0;
    if (!inRange(rapidChargeAlertOffOnRepeat, 0, 2)) rapidChargeAlertOffOnRepeat = 0;
    if (!inRange(fullChargeAlertOffOnRepeat, 0, 2)) fullChargeAlertOffOnRepeat = 1;
    if (!inRange(alarmVol, 1, 10)) alarmVol = 5;
    // The activity rows of this device; the catalogue once the theme screen
    // has appended the rest of the built-in skins.
    if (!inRange(activitiesRowLast, 0, activityRowCount() - 1)) activitiesRowLast = 2;
    const float storedRow = leadingFloat(skinRowSelectedStr);
    const int catalogueRows = int(skinsFiles.size()) - 4 + kBuiltInSkinCount;
    if (!std::isfinite(storedRow) || storedRow < 0 || storedRow >= float(catalogueRows)) {
        skinRowSelected = 3;
        skinRowSelectedStr = std::string("3");
    }
    if (!(batteryPercentageCenterX >= 0 && batteryPercentageCenterX <= bounds.width) ||
        !(batteryPercentageCenterY >= 0 && batteryPercentageCenterY <= bounds.height)) {
        batteryPercentageCenterX = 150;
        batteryPercentageCenterY = 85;
    }
    bringResumeRecordIntoRange(lastTimeAppOpenedWhileChargingBatteryLevel5Percent,
                               lastTimeAppOpenedWhileChargingBatteryLevel1Percents,
                               secondsInThisOnePercentChargingSaved);
}

// ============================================================================
// [SECTION] Device profile
// ============================================================================

namespace {

struct ClassNames {
    const char* shortName;
    const char* name;
    const char* longName;
};

}  // namespace

void ZelvoraProViewController::buildDeviceProfile() {
    auto setRates = [this](const ActivityRates& r) {
        game3DMultiplier = r.game3D;
        gameMultiplier = r.game;
        talk3GMultiplier = r.talk3G;
        talk2GMultiplier = r.talk2G;
        threeGMultiplier = r.threeG;
        wifiMultiplier = r.wifi;
        videoPlaybackMultiplier = r.videoPlayback;
        audioPlaybackMultiplier = r.audioPlayback;
        iBooksMultiplier = r.iBooks;
        pagesMultiplier = r.pages;
        numbersMultiplier = r.numbers;
        kindleAppMultiplier = r.kindleApp;
        smsTextingMultiplier = r.smsTexting;
        emailingMultiplier = r.emailing;
        aimMultiplier = r.aim;
        pandoraMultiplier = r.pandora;
        faceBookMultiplier = r.faceBook;
        youtubeMultiplier = r.youtube;
        takingPhotosMultiplier = r.takingPhotos;
        videoCameraMultiplier = r.videoCamera;
        standbyMultiplier = r.standby;
        secondsToCharge5Percent = r.secondsToCharge5Percent;
    };
    auto setNames = [this](const ClassNames& n) {
        deviceStrShort = n.shortName;
        deviceStr = n.name;
        deviceStrLong = n.longName;
    };
    // Any other model (a simulator, a later product) keeps every rate 0.
    setRates(activityRatesOf(deviceType, deviceVersion));

    if (deviceType == "iPhone") {
        isIphone1stgen = false;
        if (deviceVersion == "iPhone2,1") {
            isIphone3GS = true;
            setNames({"3GS", "iPhone 3GS", "   Your Device         iPhone 3GS"});
        } else if (deviceVersion == "iPhone1,2") {
            deviceIsSlow = true;
            setNames({"3G", "iPhone 3G", "   Your Device           iPhone 3G"});
        } else if (deviceVersion == "iPhone1,1") {
            deviceIsSlow = true;
            isIphone1stgen = true;
            setNames({"2G", "iPhone 2G", "   Your Device           iPhone 2G"});
        } else {
            isIphone4 = true;
            setNames({"4G", "iPhone 4", "   Your Device             iPhone 4"});
        }
        isIphone = true;
    } else if (deviceType == "iPod touch") {
        if (deviceVersion == "iPod2,1") {
            // The 8 GB model of this hardware was sold as the third generation.
            if (diskSize > 6 && diskSize < 10) {
                setNames({"IPOD", "iPod 3rd Gen", "   Your Device      iPod 3rd Gen"});
            } else {
                setNames({"IPOD", "iPod 2nd Gen", "   Your Device     iPod 2nd Gen"});
            }
            deviceIsSlow = true;
        } else if (deviceVersion == "iPod1,1") {
            deviceIsSlow = true;
            deviceIsiPod1stGen = true;
            setNames({"IPOD", "iPod 1st Gen", "   Your Device       iPod 1st Gen"});
        } else if (deviceVersion == "iPod3,1") {
            setNames({"IPOD", "iPod 3rd Gen", "   Your Device      iPod 3rd Gen"});
        } else if (deviceVersion == "iPod4,1") {
            isIpod4 = true;
            setNames({"IPOD", "iPod 4th Gen", "   Your Device      iPod 4th Gen"});
        } else {
            isIpod4 = true;
            setNames({"IPOD", "iPod 5th Gen", "   Your Device      iPod 5th Gen"});
        }
        isIphone = false;
    } else if (deviceType == "iPad") {
        isIphone = false;
        isIpad = true;
        if (deviceVersion == "iPad1,1") {
            setNames({"IPAD", "iPad 1st Gen", "   Your Device       iPad 1st Gen"});
        } else {
            setNames({"IPAD", "iPad 2nd Gen", "   Your Device      iPad 2nd Gen"});
        }
    }
    // Any other model keeps every flag off.
}

}  // namespace zvp
