// The one controller of the program. All its state is plain member fields,
// grouped by subsystem and initialised here with their start-up values; the
// operations live in controller/*.cpp, one file per subsystem:
//   core.cpp       start-up, settings store, device profile
//   battery.cpp    level tracking, refresh, estimates, full-cycle records
//   alarms.cpp     alarm modes, notices, sounds, sound chooser
//   screens.cpp    views, dashboards, navigation, animations, dim screen, tips
//   themes.cpp     skins, custom themes, mail, reflection
//   reporting.cpp  launch reports and rating prompt
#pragma once

#include "app/AppServices.h"
#include "platform/media/SystemSounds.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zvp {

class UserDefaults;

// The tracked-charge flags belong to the whole process, not to the controller.
extern bool deviceIsCharging;               // a charge is being tracked (set only by initChargeCycle)
extern bool deviceStateHasBeenCheckedOnce;  // the first battery-state notification has arrived

class ZelvoraProViewController : public ViewController {
public:
    explicit ZelvoraProViewController(AppServices& services);
    ~ZelvoraProViewController() override;

    // --- Lifecycle (core.cpp) ---
    // Runs the start-up steps that need the platform, in order (every field
    // already holds its start-up value); false when the base could not start.
    bool init();
    bool shouldAutorotateToInterfaceOrientation(int orientation) override;
    void didReceiveMemoryWarning() override;

    // --- Settings store (core.cpp) ---
    void writeFirstLaunchSettings();
    void loadSettings();

    // --- Device profile (core.cpp) ---
    void buildDeviceProfile();

    // --- Battery notifications (battery.cpp) ---
    void batteryLevelDidChange();
    void batteryStateDidChange();

    // ===== State =====

    // --- Platform services (set by the constructor) ---
    AppServices& services;
    // The shared settings store, the controller's one handle to it: every
    // read and write goes through here, and each write ends with synchronize().
    UserDefaults& defaults;

    // --- Start-up and lifecycle: Part of init ---
    Rect bounds{0, 0, 320, 480};  // the screen's application frame (the status bar is hidden)
    SystemSoundID batteryAlert = 0;  // start-up sound from "zelvora_sound.wav"

    // --- Settings store (loaded at start-up, written by their owners) ---
    std::string zvpVersion;                 // "zvp_version"; absent reads as empty
    std::string skinFileInUse;              // "skin_file_in_use": resource name or theme path
    std::string skinRowSelectedStr;         // "skin_row_selected" as text
    int skinRowSelected = 0;                // the same, as a row
    int activitiesRowLast = 0;              // "activities_row_last"
    int percentageIsColorWhite = 0;         // "percentageiscolorwhite": 1 white, else black
    float batteryPercentageCenterX = 0;     // "battery_percentage_center_x"
    float batteryPercentageCenterY = 0;     // "battery_percentage_center_y"
    int percentFontSize = 0;                // "percent_font_size": 1..3
    int soundFxOn = 0;                      // "soundfx"
    int showIcons = 0;                      // "show_icons"
    double fullChargeLastCompletedUnixTime = 0;   // "full_charge_last_completed_unix"
    double fullChargeCycleProgressUnixTime = 0;   // "full_charge_cycle_progress_unix_time"
    int showFasterLoadingHowTo = 0;         // "show_how_to_faster_loading"
    int showHowToStartFullCycle = 0;        // "show_howto_start_fullcycle"
    double lastTimeAppOpenedWhileNotChargingUnixTime = 0;
    int lastTimeAppOpenedWhileNotChargingBatteryLevel_1 = 0;
    int lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_1 = 0;
    int lastTimeAppOpenedWhileNotChargingBatteryLevel_2 = 0;
    int lastTimeAppOpenedWhileNotChargingBatteryLevelAdj_2 = 0;
    double lastTimeAppOpenedWhileChargingUnixTime = 0;
    int lastTimeAppOpenedWhileChargingBatteryLevel5Percent = 0;
    int lastTimeAppOpenedWhileChargingBatteryLevel1Percents = 0;
    int lastTimeAppOpenedWhileChargingSecondsInThisOnePercentCharging = 0;  // written
    int secondsInThisOnePercentChargingSaved = 0;                           // read back at start-up
    int alarmUsesSound = 0;                 // "alarm_uses_sound_file"
    int alarmSoundNum = 0;                  // "alarm_sound_number"
    std::string alarmSongTitle;             // "alarm_song_title"
    int rapidChargeAlertOffOnRepeat = 0;    // "rapid_charge_alarm_off_on_repeat"
    int fullChargeAlertOffOnRepeat = 0;     // "full_charge_alarm_off_on_repeat"
    int alarmVol = 5;                       // "alarm_vol"

    // --- Device profile (set once by buildDeviceProfile) ---
    std::string deviceType;        // the model name, e.g. "iPhone"
    std::string deviceVersion;     // the hardware model text, e.g. "iPhone2,1"
    std::string systemVersionStr;  // the system version text, shown in the activity list
    float systemVersionFloat = 0;  // that text read as a number
    float diskSize = 0;            // total disk, gigabytes of 2^30 bytes
    float diskAvail = 0;           // free disk, same unit
    float songCapacityRemaining = 0;
    bool areLocationServicesEnabled = false;
    bool isIphone = false;
    bool isIphone1stgen = false;
    bool isIphone3GS = false;
    bool isIphone4 = false;
    bool isIpod4 = false;
    bool isIpad = false;
    bool deviceIsiPod1stGen = false;
    bool deviceIsSlow = false;
    std::string deviceStrShort;
    std::string deviceStr;
    std::string deviceStrLong;
    float game3DMultiplier = 0;
    float gameMultiplier = 0;
    float talk3GMultiplier = 0;
    float talk2GMultiplier = 0;
    float threeGMultiplier = 0;
    float wifiMultiplier = 0;
    float videoPlaybackMultiplier = 0;
    float audioPlaybackMultiplier = 0;
    float iBooksMultiplier = 0;
    float pagesMultiplier = 0;
    float numbersMultiplier = 0;
    float kindleAppMultiplier = 0;
    float smsTextingMultiplier = 0;
    float emailingMultiplier = 0;
    float aimMultiplier = 0;
    float pandoraMultiplier = 0;
    float faceBookMultiplier = 0;
    float youtubeMultiplier = 0;
    float takingPhotosMultiplier = 0;
    float videoCameraMultiplier = 0;
    float standbyMultiplier = 0;
    int secondsToCharge5Percent = 0;
    int secondsToCharge1Percent = 0;
    int secondsToChargeOneTenthPercent = 0;
    int secondsInToppingCharge = 180;

    // --- Battery engine ---
    int batteryLevel = 0;                       // the level shown and computed with, whole percent
    int nonChargingBatteryLevelEstimateAddOn = 0;
    int myRandNum = 0;
    int chargingStageCompleted = 0;             // 0 rapid charge, 1 topping charge, 2 done
    bool stageOneChargeDoneBeep = false;
    bool stageTwoChargeDoneBeep = false;
    bool toppingChargeTimerDone = false;
    bool startedFullChargeCycle = false;
    bool beepOnLoad = true;                     // the first refresh plays the start-up sound
    int secondsRemaining = 100;                 // charging countdown
    int secondsInThisOnePercentCharging = 0;

    // --- Periodic tasks ---
    int isFullChargeDueticks = 0;
    int secondsSinceAppLaunch = 0;

    // --- Alarms and sounds ---
    int currentAlarmAlertOffOnRepeat = 0;
    bool chargedUpAlarmPlaying = false;
    bool chargedUpAlertDismissed = false;
    bool vibrateAlarmOn = false;
    bool playSongSampleNow = false;
    int playSongSampleSecondsPlayed = 0;
    bool showingAlarmSoundsPicker = false;
    bool showingAlarmPlaylistPicker = false;
    bool songPickerLoaded = false;
    bool soundPickersLoaded = false;

    // --- Screens ---
    bool chargingDashLoaded = false;
    bool appsScreenLoaded = false;
    bool tipSlidesLoaded = false;
    bool skinFilesLoaded = false;
    bool lateLoadingDone = false;
    bool weAreShowingFullChargeExplainationMessage = false;
    bool bulletLargeStage1 = false;
    bool bulletLargeStage2 = false;
    bool bulletSmallStage1 = true;
    bool bulletSmallStage2 = true;
    bool mainScreenActive = false;
    bool themeScreenActive = false;
    bool settingsScreenActive = false;
    bool tipsScreenActive = false;
    bool chargeScreenActive = false;
    bool appsScreenActive = false;
    int buttonPushedWas = 0;
    int thisActivitySlot = 0;
    bool batteryGlowing = false;
    int secondsThatSlideHasShown = 0;
    int rotatingTextColorNum = 0;

    // --- Themes ---
    std::vector<std::string> skinsTitles;   // catalogue rows, titles
    std::vector<std::string> skinsFiles;    // catalogue rows, resource names or theme paths
    std::string customSkinPath;             // path built by the start-up scan
    int thisSkinSlot = 0;
    bool pushedCustomizeButton = false;
    bool customizingSkins = false;
    bool skinPreviewSelected = false;
    bool pickingSkins = false;

private:
    void setUpAudioSession();
    void measureDisk();
    void scanCustomThemes();
    void appendSkin(const std::string& title, const std::string& file);
    void registerBatteryObservers();

    uint64_t levelObserver_ = 0;
    uint64_t stateObserver_ = 0;
    std::shared_ptr<void> locationCheck_;  // kept while the location answer is wanted
};

// Reads a text as the platform reads a number from text: the leading decimal
// number, 0 when there is none ("2.2.1" is 2.2).
float leadingFloat(const std::string& text);

}  // namespace zvp
