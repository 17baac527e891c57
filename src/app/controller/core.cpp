// Controller core: start-up, the settings store and the device profile.
//
// Index of this file
//   [SECTION] Construction and lifecycle   ZelvoraProViewController, init, shouldAutorotate..., didReceiveMemoryWarning
//   [SECTION] Start-up steps               setUpAudioSession, measureDisk, scanCustomThemes, registerBatteryObservers
//   [SECTION] Settings store               writeFirstLaunchSettings, loadSettings, readStoredSettings,
//                                          bringStoredValuesIntoRange, saveDefaults, saveChargeProgress, commitWhatWaits,
//                                          systemWillSleep
//   [SECTION] Device profile               buildDeviceProfile
#include "app/ZelvoraProViewController.h"

#include "app/DeviceProfile.h"
#include "app/SettingsKeys.h"
#include "app/SkinCatalogue.h"
#include "app/SkinReference.h"
#include "app/ThisComputer.h"
#include "app/UIDevice+machine.h"

#include "platform/device/Device.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Timer.h"
#include "platform/images/ThemeFolder.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/SoundPlayer.h"
#include "platform/services/LocationServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/UiContext.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>

namespace fs = std::filesystem;

namespace zvp {

namespace {
// The longest the charge's progress waits for a durable commit: a restart
// resumes a charge saved less than ten minutes ago, and each durable commit
// keeps a laptop's disk from sleeping.
constexpr double kChargeProgressDurableSeconds = 300;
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
    : ViewController(s.ui), services(s), defaults(s.defaults), batteryHistory(s.defaults) {}

ZelvoraProViewController::~ZelvoraProViewController() {
    // The quit: what waits for a durable commit goes now.
    commitWhatWaits();
    // Only at process end; observers would otherwise call into a dead controller.
    services.notificationCenter.removeObserver(levelObserver_);
    services.notificationCenter.removeObserver(stateObserver_);
    services.notificationCenter.removeObserver(measurementObserver_);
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
    // declarations; init only does the steps that need the services (sound,
    // disk, location, device, settings store).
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
    for (const BuiltInSkin& skin : std::span(kBuiltInSkins).first(kStartUpSkinCount))
        appendSkin(skin.title, skin.file);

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

    // Monitoring first: the battery's first reading tells whether the
    // profile of this computer applies.
    registerBatteryObservers();
    buildDeviceProfile();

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
    // A theme save killed before its file took a name left a draft behind.
    for (const std::string& draft : removeStaleThemeDrafts(services.paths.documents))
        trace::emit("theme draft removed " + draft);
    for (const fs::path& theme : listThemeFiles(services.paths.documents)) {
        customSkinPath = (services.paths.home / "Documents" / theme.filename()).string();
        appendSkin(kCustomThemeTitle, customSkinPath);
    }
}

void ZelvoraProViewController::registerBatteryObservers() {
    NotificationCenter& center = services.notificationCenter;
    levelObserver_ = center.addObserver(kBatteryLevelDidChangeNotification,
                                        [this](const Notification&) { batteryLevelDidChange(); });
    stateObserver_ = center.addObserver(kBatteryStateDidChangeNotification,
                                        [this](const Notification&) { batteryStateDidChange(); });
    measurementObserver_ = center.addObserver(kBatteryMeasurementDidChangeNotification,
                                              [this](const Notification&) { batteryMeasurementDidChange(); });
    services.device.setBatteryMonitoringEnabled(true);
}

// ============================================================================
// [SECTION] Settings store
// ============================================================================

void ZelvoraProViewController::writeFirstLaunchSettings() {
    // The key table's values go into the store, and from there into the
    // fields as a load would read them; the skin in use stays the one init
    // chose from the skin rows.
    putFirstLaunchSettings(defaults, deviceIsSlow);
    zvpVersion = kLayoutVersion;
    readStoredSettings();
    // Another start on this home (a headless run, --set-default) may have
    // written the settings since init read them: then theirs stay, and are loaded.
    if (defaults.synchronizeUnlessChanged(key::zvpVersion) == UserDefaults::SyncResult::ChangedElsewhere)
        loadSettings();
}

void ZelvoraProViewController::loadSettings() {
    readStoredSettings();
    skinFileInUse = defaults.stringForKey(key::skinFileInUse).value_or("");
    if (!isUsableSkinReference(skinFileInUse, services.paths.documents)) {
        consoleLog("the stored skin \"" + skinFileInUse + "\" is neither a built-in skin nor a theme in " +
                   services.paths.documents.string() + "; showing the first-launch skin");
        skinFileInUse = findSettingKey(key::skinFileInUse)->firstLaunch;
    }
    bringStoredValuesIntoRange();
}

void ZelvoraProViewController::readStoredSettings() {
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
    chargeAlarmLevel = integer(key::chargeAlarmLevel);
    alarmSongTitle = defaults.stringForKey(key::alarmSongTitle).value_or("");
    // Stores written before these keys existed read as the first launch would.
    auto integerOrFirstLaunch = [&](const char* key) {
        return defaults.hasKey(key) ? integer(key) : int(firstLaunchNumber(key));
    };
    runInBackground = integerOrFirstLaunch(key::runInBackground);
    runInBackgroundTold = integerOrFirstLaunch(key::runInBackgroundTold);
}

void ZelvoraProViewController::bringStoredValuesIntoRange() {
    // Values the program uses as indexes, modes, a volume or a position are
    // only ever stored in range by the program itself; a store edited by
    // hand or written by another version may hold anything. Each one outside
    // its key's range, or beyond what the program has (its alarm sounds, the
    // activity rows of this device, the skin catalogue, the screen), reads as
    // its first-launch value; nothing is written back.
    auto keepUsable = [](int& value, const char* key, int highest = INT32_MAX) {
        value = int(usableNumber(key, value, highest));
    };
    keepUsable(percentFontSize, key::percentFontSize);
    keepUsable(alarmSoundNum, key::alarmSoundNumber, kAlarmSoundCount - 1);
    keepUsable(rapidChargeAlertOffOnRepeat, key::rapidChargeAlarmOffOnRepeat);
    keepUsable(fullChargeAlertOffOnRepeat, key::fullChargeAlarmOffOnRepeat);
    keepUsable(alarmVol, key::alarmVol);
    keepUsable(chargeAlarmLevel, key::chargeAlarmLevel);
    keepUsable(activitiesRowLast, key::activitiesRowLast, activityRowCount() - 1);
    keepUsable(runInBackground, key::runInBackground);
    keepUsable(runInBackgroundTold, key::runInBackgroundTold);
    // The row as text ("nan", "1e30", "7.5"): checked as the number it reads
    // as, against the catalogue once the theme screen has appended the rest
    // of the built-in skins.
    const SettingKey& skinRow = *findSettingKey(key::skinRowSelected);
    const float storedRow = leadingFloat(skinRowSelectedStr);
    const int catalogueRows = int(skinsFiles.size()) - kStartUpSkinCount + kBuiltInSkinCount;
    if (!std::isfinite(storedRow) || storedRow < float(skinRow.range->min) || storedRow >= float(catalogueRows)) {
        skinRowSelected = int(firstLaunchNumber(key::skinRowSelected));
        skinRowSelectedStr = skinRow.firstLaunch;
    }
    if (!(batteryPercentageCenterX >= 0 && batteryPercentageCenterX <= bounds.width) ||
        !(batteryPercentageCenterY >= 0 && batteryPercentageCenterY <= bounds.height)) {
        batteryPercentageCenterX = float(firstLaunchNumber(key::batteryPercentageCenterX));
        batteryPercentageCenterY = float(firstLaunchNumber(key::batteryPercentageCenterY));
    }
    bringResumeRecordIntoRange(lastTimeAppOpenedWhileChargingBatteryLevel5Percent,
                               lastTimeAppOpenedWhileChargingBatteryLevel1Percents,
                               secondsInThisOnePercentChargingSaved);
}

void ZelvoraProViewController::saveDefaults() {
    // Whether the commit reached the disk needs no answer here. A store that
    // cannot keep the changes has said why, once, in the log (at open, or at
    // its first refused commit) and keeps them in memory, tried again with
    // the next change; the program goes on with them, as the user set them.
    (void)defaults.synchronize();
    defaultsSavedAt = services.loop.clock().monotonicSeconds();
}

void ZelvoraProViewController::saveChargeProgress() {
    if (services.loop.clock().monotonicSeconds() - defaultsSavedAt >= kChargeProgressDurableSeconds) saveDefaults();
}

void ZelvoraProViewController::commitWhatWaits() {
    flushHistorySamples();
    saveDefaults();
}

void ZelvoraProViewController::systemWillSleep() { commitWhatWaits(); }

// ============================================================================
// [SECTION] Device profile
// ============================================================================

void ZelvoraProViewController::buildDeviceProfile() {
    const Device& device = services.device;
    isThisComputer = thisComputerProfileApplies(device.batteryMeter().latest(), device.isModelChosen());
    // This computer has no class: its times and rates are measured.
    const std::optional<DeviceClass> found =
        isThisComputer ? std::nullopt : deviceClassOf(deviceType, deviceVersion, diskSize);
    // Any other model (a simulator, a later product) keeps every flag off and every rate 0.
    const ActivityRates r = found ? found->rates : ActivityRates{};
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

    // Every flag anew: the profile changes when the battery starts or stops
    // reporting its capacity.
    auto has = [&found](DeviceClass::Flag flag) { return found && found->has(flag); };
    isIphone = has(DeviceClass::Iphone);
    isIphone1stgen = has(DeviceClass::Iphone1stGen);
    isIphone3GS = has(DeviceClass::Iphone3GS);
    isIphone4 = has(DeviceClass::Iphone4);
    isIpod4 = has(DeviceClass::Ipod4);
    isIpad = has(DeviceClass::Ipad);
    deviceIsiPod1stGen = has(DeviceClass::Ipod1stGen);
    deviceIsSlow = has(DeviceClass::Slow);
    if (isThisComputer) {
        nameThisComputer(computerNameShown(device.computerName()));
    } else {
        deviceStrShort = found ? found->names.shortName : "";
        deviceStr = found ? found->names.name : "";
        deviceStrLong = found ? found->names.longName : "";
    }

    // The charging pace: derived from the class's rate, or measured.
    secondsToCharge1Percent = secondsToCharge1PercentOf(secondsToCharge5Percent);
    secondsToChargeOneTenthPercent = secondsToCharge1Percent / 10;
    if (isThisComputer) takeMeasuredChargingPace();
}

}  // namespace zvp
