// The one controller of the program. All its state is plain member fields,
// grouped by subsystem and initialised here with their start-up values; the
// operations live in controller/*.cpp, one file per subsystem:
//   core.cpp           start-up, settings store, device profile
//   battery.cpp        battery notifications, the unplugged estimate, the screen refresh
//   activities.cpp     the activity list and its wheel rows
//   charging.cpp       the charging estimate: tenths, rollover, countdown, resume record
//   full_cycle.cpp     tracked charges and full-cycle records, the due badges
//   tick.cpp           the one-second tick
//   history.cpp        the level sampled into the history, the health records, the history panel
//   alarms.cpp         alarm modes, stage notices, the alarm at a chosen level, alarm sounds, desktop notices
//   notices.cpp        information alerts, the alert delegate, the button click
//   screens_main.cpp   the main view and the percentage digits
//   charging_dash.cpp  the charging dashboard
//   navigation.cpp     touches, the screen switch, the nav highlight, the percentage drag
//   animations.cpp     the animation dispatcher, the battery grow, the glow, the late loading
//   pickers.cpp        the wheels' data source and delegate
//   reflection.cpp     the skin's reflection and its gradient mask
//   settings.cpp       the settings screen: its overlays, toggles and touch rows
//   sound_chooser.cpp  the sounds panel, the song picker and the song sample
//   dim_screen.cpp     the night view: raising, lowering, the drift
//   themes.cpp         the skin catalogue, custom themes, a theme mailed to a friend
//   tips.cpp, apps.cpp the other screens
//   background.cpp     what the tray icon shows, what the program needs while its window is closed
// The launch reports and the rating prompt are the application delegate's
// (ZelvoraProAppDelegate+reports.cpp); the controller only tells the prompt
// of a launch.
#pragma once

#include "app/AppServices.h"
#include "app/BatteryRules.h"
#include "app/ChargeLevelAlarm.h"
#include "app/TrayStatus.h"
#include "platform/foundation/BatteryHistoryStore.h"
#include "platform/images/PictureFileCheck.h"
#include "platform/media/SystemSounds.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SongPicker.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zvp {

class UserDefaults;
class LevelGraphView;
struct LevelHistoryAnswer;
class Slider;
class SoundPlayer;
class MusicPlayer;
class Timer;

// What an alarm is sounding now, so that stopping it stops that and not
// whatever the user has chosen since.
enum class AlarmSound { None, BuiltIn, Song, Vibration };

class ZelvoraProViewController : public ViewController,
                                 public PickerViewDataSource,
                                 public PickerViewDelegate,
                                 public AlertViewDelegate,
                                 public ImagePickerDelegate,
                                 public ScrollViewDelegate,
                                 public SongPickerDelegate {
public:
    explicit ZelvoraProViewController(AppServices& services);
    ~ZelvoraProViewController() override;

    // --- Lifecycle (core.cpp) ---
    // What init found in the settings store: settings of this layout, which
    // it loaded, or none (a new home, another layout version), so that it
    // wrote the first-launch values.
    enum class StoredSettings { Loaded, FirstLaunch };
    // Runs the start-up steps that need the services, in order (every field
    // already holds its start-up value). Nothing in them stops the start.
    StoredSettings init();
    bool shouldAutorotateToInterfaceOrientation(int orientation) override;
    void didReceiveMemoryWarning() override;

    // --- Settings store (core.cpp) ---
    void writeFirstLaunchSettings();
    void loadSettings();
    // Every stored setting into its field but the skin in use, unchecked.
    void readStoredSettings();
    // Ends every write of the settings: one durable commit of the changes.
    void saveDefaults();
    // Ends a write of the charge's progress (the resume record, the full
    // cycle's last sign): a hint for a restart, so its durable commit waits
    // up to five minutes, or for the next saveDefaults (a user's change, a
    // stage end, an unplug, the machine going to sleep, the quit).
    void saveChargeProgress();
    // A stage end, the quit, a sleep: what waits for a durable commit (the
    // charge's progress, the history's samples) is made durable now.
    void commitWhatWaits();
    // The machine is about to sleep (logind's PrepareForSleep).
    void systemWillSleep();

    // --- Device profile (core.cpp) ---
    void buildDeviceProfile();

    // --- Battery notifications, estimate and refresh (battery.cpp) ---
    void batteryLevelDidChange();
    void batteryStateDidChange();
    // What the battery measured changed (this computer's): the profile may
    // change with it, and the countdown, the tenths and the rows follow it.
    void batteryMeasurementDidChange();
    void calculateOrGetBatteryLevelInit();
    // The level of the refresh, by the rule the status report shares.
    void settleBatteryLevel();
    void loadScreen();
    // The device's battery level × 100 in single precision, snapped to a whole
    // number within 1e-3 of it; and that truncated toward zero.
    float platformLevel() const;
    int platformWholePercent() const;
    // The charge limit the machine keeps (the battery's end threshold), while one is on.
    std::optional<int> chargeLimit() const;
    // The battery is held at its charge limit (isHeldAtChargeLimit).
    bool heldAtChargeLimit() const;

    // --- Activity list (activities.cpp) ---
    void rebuildActivityList();

    // --- Charging estimate (charging.cpp) ---
    int getRemainingChargeSecondsPreToppingCharge() const;
    void chargingUpdateOfOneSecond();
    void setBatteryPercentageIsCharging();
    void setChargingTimeRemaining(int seconds);
    // Writes the four keys of the resume record (the caller saves).
    void storeChargingResumeRecord();

    // --- Full-cycle charges (full_cycle.cpp) ---
    void initChargeCycle();
    void recordFullCycleCharge();
    void isFullChargeDue();

    // --- One-second tick (tick.cpp) ---
    // Starts the repeating one-second timer, which runs the tick only on
    // the ticks that do more than count (nextTickWithWork).
    void startOneSecondTimer();
    void oneSecondTimerTasks();
    // The number of the next tick (counted from 1 since the timer started)
    // that does more than count the due check and the program's age; the
    // loop sleeps through the ones before it, and the tick that runs counts
    // them. Reads only the controller's state.
    uint64_t nextTickWithWork() const;

    // --- History (history.cpp) ---
    // When the next sample of the level is due, in the clock's monotonic
    // seconds: the tick takes one then (every kHistorySampleSeconds), and
    // with it the day's health record (once a day). Nothing else of the
    // history runs by the clock: the samples are written as they are added.
    double nextHistorySampleDue() const;
    void takeHistorySample();
    // A sample of the battery's reading now, kept in memory (a storm of
    // readings makes one sample per BatteryHistoryStore::kShortestSampleSpacing);
    // the samples kept are written once the oldest is kHistoryFlushSeconds old.
    void addHistorySample();
    // Writes the samples kept in memory, in one transaction: when the oldest
    // is kHistoryFlushSeconds old, at an unplug, at a stage's end and at quit.
    void flushHistorySamples();
    // The day's record of the battery's health, when none has been written
    // today by this run and the battery reports its capacity; a recorded
    // full cycle writes it in any case (force).
    void recordHealthOfToday(bool force);
    // The history panel over the main screen, opened by a tap on the battery
    // picture and closed by any tap outside it.
    void showBatteryHistory();
    void dismissBatteryHistory();
    void batteryHistoryTouchBegan(Point p);
    // UPower's own history came (or could not be had).
    void batteryHistoryReceived(const LevelHistoryAnswer& answer);
    bool batteryHistoryShown() const;

    // --- Alarms (alarms.cpp) ---
    void rapidChargeAlertToggle();
    void fullChargeAlertToggle();
    void setChargeAlarmsStatusText();
    void showRapidChargingDoneAlert();
    void showToppingChargeDoneAlert();
    // The alarm at a chosen level: looked at with every battery reading;
    // it sounds the alarm sound as an "on" alarm, with its notice.
    void checkChargeLevelAlarm();
    void showChargeLevelAlarmAlert();
    void toppingChargeCompleted();
    void startChargeAlarm(int mode);
    void loadSingleAlarmSound(int n);
    void playAlarmChargeDoneNoise();
    void stopAlarmChargeDoneNoise();
    void playAlarmMusic();
    void sliderVolValueChanged(Slider& sender);
    void setAlarmSoundImage();
    // The user dismissed a desktop notification (by its id) of a stage-done notice.
    void notificationDismissedOnDesktop(uint64_t noticeId);
    // The user answered a desktop notification with one of its actions
    // ("Dismiss", "Open", ...): a stage-done notice's dismissal counts as
    // dismissing it; any answer takes it off the desktop.
    void desktopNoticeAnswered(uint64_t noticeId, const std::string& action);

    // --- Information alerts, alert answers, click (notices.cpp) ---
    void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) override;
    void showFasterLoadingMessage();
    void showIconsOnAlert();
    void showIconsOffAlert();
    void showFullChargeExplainationMessage();
    void playButtonPushSound();

    // --- Main view (screens_main.cpp) ---
    void loadView() override;
    void setBatteryPercentageNotCharging(int level);
    void showCorrectPercentageFontSize();
    void hideMainPercentageBatteryLevel();
    // The simulated battery's caption for the screen in use and the
    // battery's state; nothing for a real battery.
    void showSimulatedBatteryCaption();

    // --- Charging dashboard (charging_dash.cpp) ---
    void loadChargingDash();
    void showRechargeDash();
    // The not-plugged-in page's picture, title and line for the battery's state.
    void showChargePageCaption();
    void drawChargingLevel();
    void drawChargingTime();
    void setStepLineColours(Color stepOne, Color stepTwo);
    // The step lines' texts and the full-cycle lines for the charge limit:
    // the rapid charge to 100 % or to the limit, the topping charge or the
    // limit that holds the charge, and a full cycle that needs the limit off.
    void showChargeLimitTexts();

    // --- Navigation and touches (navigation.cpp) ---
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;
    // The keys 1 to 6: the nav strip's screens, as its buttons.
    void keyPressed(char32_t key) override;
    // A button of the nav strip, tapped or chosen by its key: it answers once
    // start-up has finished and while nothing locks the strip.
    void navStripButtonPushed(int screen);
    // The outer percentage view of the chosen size: the one that is dragged.
    ImageView* visiblePercentageView() const;
    void dispatchTouchEvent(View* view, Point position);
    void dispatchTouchEndEvent(View* view, Point position);
    void navButtonPushed(int screen, int click);
    void moveNavButton(int distance);
    void hideAllPanels();
    void animateFirstTouchAtPoint(Point point, View& view);
    void animateView(View& view, Point position);

    // --- Animation sequencing (animations.cpp) ---
    void animationHasFinished(const std::string& animationID, bool finished);
    void growBattery(float scale);
    void batteryFadeIn();
    void batteryFadeOut();
    void playingShortSongSampleBadgeFadeIn();
    void playingShortSongSampleBadgeFadeOut();
    // What follows a finished battery grow: the glow while charging, and the
    // late loading the first time.
    void batteryGrowEnded();
    // Makes sure the late loading comes a fixed time after the view is
    // built, even when every opening animation is cut off.
    void startLateLoadingDeadline();
    void lateLoading();

    // --- Picker wheels (pickers.cpp) ---
    int numberOfComponentsInPickerView(PickerView& picker) override;
    int numberOfRowsInComponent(PickerView& picker, int component) override;
    std::shared_ptr<View> viewForRow(PickerView& picker, int row, int component) override;
    void didSelectRow(PickerView& picker, int row, int component) override;

    // --- Settings screen (settings.cpp) ---
    void loadSettingsDash();
    void toggleBatteryPercentageColor();
    void batteryPercentageFontSizeToggle();
    void soundFXtoggle();
    void showIconsToggle();
    // The level of the alarm at a chosen level one step up (+1) or down
    // (-1): off, 50, 55, ... 100, off again.
    void chargeAlarmLevelStep(int direction);
    void showChargeAlarmLevel();
    // The Settings rows of the touch dispatch.
    void settingsTouchBegan(Point p);
    // Says once per title that the song chosen for the alarm is no longer in
    // the music library, so the alarm plays the built-in sound instead.
    void sayIfAlarmSongIsMissing();
    // The chosen song's title on the alarm sound's picture, shown while the
    // alarm plays a song.
    void showSelectedSongTitle();

    // --- Alarm sound chooser (sound_chooser.cpp) ---
    void loadSoundPickers();
    void showAlarmSounds(int soundNum);
    // Closes the sounds panel (its save tap); the choice is already stored.
    void closeAlarmSounds();
    void loadSongPicker();
    void mediaPickerDidPickMediaItems(SongPicker& picker, const std::vector<Song>& items) override;
    void mediaPickerDidCancel(SongPicker& picker) override;
    // Plays about nine seconds of the chosen song with its badge pulsing.
    void startSongSample();
    // The preview of a sound-table entry: started on its player (or the
    // buzz, for vibration), and stopped and rewound.
    void previewAlarmSound(int n);
    void stopAlarmSoundPreview(int n);

    // --- Dim screen (dim_screen.cpp) ---
    void showDimScreen();
    void dismissDimScreen();
    void fastTimerTasks();
    void nightViewPercentageHitWall();
    // Adds a full-screen view of a screen built later to the root view,
    // below the night view, which covers every screen while it is up.
    void addBelowNightView(const std::shared_ptr<View>& screenView);

    // --- Tips slide show (tips.cpp) ---
    void loadTipSlides();
    void showTipScroller();
    void dismissTipScroller();
    void slideForwardOneTipFrame();
    void prepareCircularScrollForNextSlide();
    void scrollViewDidEndDecelerating(ScrollView& scrollView) override;
    // The page of the slide show's scroll position.
    int tipScrollPage() const;

    // --- Apps screen (apps.cpp) ---
    void loadAppsScreen();
    // The Apps rows of the touch dispatch: a tap on an application opens its link.
    void appsTouchBegan(Point p);
    void openAppLink(int link);
    // Says that nothing on the desktop opened the link.
    void showLinkNotOpenedAlert(const std::string& url);

    // --- Themes (themes.cpp) ---
    void loadSkinFiles();
    void loadSkinLables();
    void customizeScreen();
    void saveTheme();
    void pickImageToImport();
    void imagePickerDidFinishPicking(ImagePicker& picker, const PickedImage& info) override;
    void imagePickerDidCancel(ImagePicker& picker) override;
    // The Delete button: removes the custom theme previewed, found by its path.
    void deleteCustomSkin();
    void emailTheme(const std::string& themeFile);
    // Says where a theme's message was saved when no mail program took it,
    // with a button that opens that folder (openMailSavedFolder).
    void showMailSavedAlert(const std::filesystem::path& folder);
    void openMailSavedFolder();
    // A file dropped on the window: a picture for a theme while the theme
    // screen is up, ignored otherwise.
    void fileDroppedOnWindow(const std::string& path);

    // --- The program in the background (background.cpp) ---
    // What the tray icon shows: the level and charge as the window shows them.
    TrayBattery trayBattery() const;
    // Whether the one-second tick has work while the window is hidden: only
    // while a charge is tracked (its countdown, stage ends and alarms) or an
    // alarm sounds (its lifetime, the vibration). Hidden, the program needs
    // the tick for nothing else: no view is on screen to animate.
    bool needsTickWhileHidden() const;
    // The window was hidden or shown again: the tick and the glow follow.
    void windowShownChanged(bool shown);
    // Whether the charge still has something to say: a tracked charge's
    // stages to end, an alarm that sounds, a stage-done notice on the
    // desktop not yet answered.
    bool chargeNeedsWatching() const;
    // Stops an alarm that sounds, as the lifetime rule would (quitting).
    void stopSoundingAlarm();
    // The tray menu's switch of run_in_background, stored at once.
    void runInBackgroundToggle();
    // The first close into the tray has been explained: stored.
    void rememberRunInBackgroundTold();

    // ===== State =====

    // --- Platform services (set by the constructor) ---
    AppServices& services;
    // The shared settings store, the controller's one handle to it: every
    // read and write goes through here, and each write ends with saveDefaults()
    // (saveChargeProgress() for the charge's progress).
    UserDefaults& defaults;
    double defaultsSavedAt = -1e300;  // when saveDefaults() ran last (monotonic seconds)

    // --- Start-up and lifecycle (set by init) ---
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
    int runInBackground = 1;                // "run_in_background": closing the window leaves the tray icon
    int runInBackgroundTold = 0;            // "run_in_background_told": the first such close was explained
    int chargeAlarmLevel = 0;               // "charge_alarm_level": 0 off, else 50..100

    // --- Device profile (set by buildDeviceProfile: once, and again when the
    //     battery starts or stops reporting its capacity) ---
    bool isThisComputer = false;   // the profile of this computer: its battery reports its capacity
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
    int secondsInToppingCharge = kSecondsInToppingCharge;

    // --- Battery engine: level and refresh (set by the handlers and loadScreen) ---
    int batteryLevel = 0;                       // the level shown and computed with, whole percent
    std::optional<int> chargeLimitSeen;         // the charge limit the last refresh went by
    bool deviceIsCharging = false;              // a charge is being tracked (set only by initChargeCycle)
    bool deviceStateHasBeenCheckedOnce = false; // the first battery-state notification has arrived
    int nonChargingBatteryLevelEstimateAddOn = 0;
    int myRandNum = 0;                          // the draw of calculateOrGetBatteryLevelInit, 0..99
    int chargingStageCompleted = 0;             // 0 rapid charge, 1 topping charge, 2 done
    bool stageOneChargeDoneBeep = false;        // the rapid-charge event is still to run in this refresh
    bool stageTwoChargeDoneBeep = false;        // the topping-charge event is still to run (toppingChargeCompleted)
    bool toppingChargeTimerDone = false;        // the topping countdown reached 0 (set by the tick)
    bool startedFullChargeCycle = false;        // the tracked charge counts as a full cycle
    bool beepOnLoad = true;                     // the first refresh plays the start-up sound
    float transformSize = 1;                    // scale of the battery filler for the level (loadScreen)
    int pickerSelectRow = 0;                    // the activity row the refresh turns the wheel to
    std::string batteryPercentageNightViewTextStr;  // the level as the night view shows it

    // --- Activity list: rows of the wheel (rebuilt by every refresh) ---
    static constexpr int kActivityRowSlots = 50;
    std::vector<std::string> activitiesLables;  // icon mode: the short label of each row
    std::vector<std::string> activitiesTimes;   // icon mode: the value of each row
    std::vector<std::string> activitiesIcons;   // icon mode: the icon image of each row
    std::vector<TextOrigin> activitiesOrigins;  // icon mode: who wrote each row's value (a computer's name: outside)
    std::array<std::shared_ptr<Label>, kActivityRowSlots> activityLabel{};       // plain mode rows
    int thisActivityLabel = 0;                  // plain mode: rows built by the last refresh
    std::array<std::shared_ptr<ImageView>, kActivityRowSlots> activitySlotView{};  // icon mode rows
    int thisActivitySlot = 0;                   // icon mode: rows built by the last refresh
    int activitySlotRelease = 0;                // loop counter while the old rows are dropped
    std::shared_ptr<TextView> activitySlotTitleView;  // parts of the row being composed
    std::shared_ptr<TextView> activitySlotTimeView;
    std::shared_ptr<ImageView> smallActivityIconView;
    int hoursAvail = 0;                         // the row being built
    int minutesAvail = 0;
    std::string hourLessThan10Space;            // plain mode: blanks before one-digit hours
    int secondsToChargeForMovie = 0;            // the "Movie Recharge" row; every refresh sets it to 0

    // --- Charging estimate (the tick's charging update and the handlers) ---
    // The countdown of this computer before its battery gives a time to full.
    static constexpr int kTimeToFullNotKnown = std::numeric_limits<int>::min();
    int secondsRemaining = 100;                 // the countdown: to 100 % in stage 0, the topping charge in stage 1
    int secondsInThisOnePercentCharging = 0;
    int tenthsPercentCharging = 0;              // the tenths digit shown while charging
    int tenthsPercentChargingWas = 0;
    int batteryLevel5PercentToGoLess5 = 0;      // percents from the top of this 5 % step up to 95
    int chargingTimeHrs = 0;                    // the countdown last drawn, split
    int chargingTimeMin = 0;
    int chargingTimeSec = 0;
    bool chargingTimeKnown = true;              // the countdown last drawn was a time, not --:--:--

    // --- History (history.cpp) ---
    static constexpr double kHistorySampleSeconds = 120;
    static constexpr double kHistoryFlushSeconds = 600;
    // Own samples further apart than this were not taken: the program was not running.
    static constexpr double kHistorySampleGapSeconds = 2.5 * kHistorySampleSeconds;
    BatteryHistoryStore batteryHistory;         // the samples and health records in the store's file
    double historySampleDue = 0;                // monotonic; the tick's next sample (0: at the first tick)
    double historyUnwrittenSince = 0;           // monotonic; when the oldest sample not yet written was taken
    int64_t healthRecordedDay = -1;             // the day whose health record this run wrote
    // UPower keeps its own history of the level, with a point at each change:
    // the level holds between its points for this long at most.
    static constexpr double kUPowerHistoryGapSeconds = 6 * 3600;
    // The history panel (built on its first opening): its picture, the span
    // toggle (24 h or 7 days), the two graphs and their lines of text.
    std::shared_ptr<ImageView> batteryHistoryView;
    std::shared_ptr<ImageView> batteryHistorySpanView;        // the toggle's lit half
    std::shared_ptr<Label> batteryHistoryDayLabel;            // "24 h"
    std::shared_ptr<Label> batteryHistoryWeekLabel;           // "7 days"
    std::shared_ptr<LevelGraphView> batteryHistoryLevelGraphView;
    std::shared_ptr<Label> batteryHistoryStartLabel;          // "24 h ago", "7 days ago"
    std::shared_ptr<Label> batteryHistoryEndLabel;            // "now"
    std::shared_ptr<Label> batteryHistoryChargingLegendLabel;
    std::shared_ptr<Label> batteryHistoryLimitLegendLabel;    // shown while a charge limit is on
    std::shared_ptr<Label> batteryHistorySourceLabel;         // whose samples the graph shows
    std::shared_ptr<Label> batteryHistoryHealthLabel;         // "83% normal, 2.1% lost per 100 cycles"
    std::shared_ptr<LevelGraphView> batteryHistoryHealthGraphView;
    bool batteryHistoryShowsWeek = false;       // the span shown: the last 7 days, else the last 24 hours
    bool batteryHistoryFromUPower = false;      // the level graph shows UPower's history, not the program's samples
    std::vector<LevelSample> batteryHistoryUPowerSamples;  // that history, as it came
    bool upowerHistoryProblemTold = false;      // why UPower's history could not be used was said

    // --- Periodic tasks ---
    std::shared_ptr<Timer> oneSecondTimer;      // the tick; started by the late loading, never stopped
    std::shared_ptr<Timer> lateLoadingDeadlineTimer;  // the late loading at the latest (loadView to lateLoading)
    // Both count the ticks: brought up to the timer's count whenever a tick
    // runs. Ticks with nothing to do are slept through, never the 60th, so
    // the first minute's tests (secondsSinceAppLaunch > 59) read it right.
    int isFullChargeDueticks = 0;
    int secondsSinceAppLaunch = 0;

    // --- Alarm modes and notices ---
    int currentAlarmAlertOffOnRepeat = 0;       // mode of the alarm started last
    bool chargedUpAlarmPlaying = false;
    bool chargedUpAlertDismissed = false;       // a notice was dismissed; the tick consumes it
    int chargedUpAlarmPlayingTicks = 0;
    // The alerts shown, held so that an answer is told apart by which alert it is.
    std::shared_ptr<AlertView> alert;           // the information alert shown last
    // One stage-done notice at a time, as on the desktop: a newer one replaces it.
    std::shared_ptr<AlertView> rapidChargingDoneAlert;
    std::shared_ptr<AlertView> toppingChargeDoneAlert;
    std::shared_ptr<AlertView> fullCycleCompletedAlert;
    std::shared_ptr<AlertView> fullChargeExplainationAlert;
    std::shared_ptr<AlertView> chargeLevelAlarmAlert;  // "Charged to 85 %"
    // The alarm at a chosen level: armed, sounded, armed again (set from
    // chargeAlarmLevel; fed by the battery handlers).
    ChargeLevelAlarm chargeLevelAlarm;
    uint64_t desktopNoticeId = 0;               // the desktop notification of the stage-done notice up; 0 none

    // --- Alarm sounds ---
    static constexpr int kAlarmSoundCount = 16;
    std::vector<std::string> alarmSoundNames;   // the sound table, filled by the late loading
    std::vector<std::string> alarmSoundFiles;
    std::array<std::unique_ptr<SoundPlayer>, kAlarmSoundCount> audioPlayerAlarmSound;  // made on first use
    std::array<int, kAlarmSoundCount> alarmSoundLoaded{};  // 1 once that entry's player exists
    std::unique_ptr<MusicPlayer> musicPlayer;   // library songs; made by the late loading
    bool vibrateAlarmOn = false;                // the tick vibrates once a second
    bool playSongSampleNow = false;
    int playSongSampleSecondsPlayed = 0;
    AlarmSound soundingAlarm = AlarmSound::None;  // what playAlarmChargeDoneNoise started
    int soundingAlarmSoundNum = 0;              // its table entry, for a built-in sound

    // --- Alarm sound chooser (built with the settings screen, on its first visit) ---
    std::shared_ptr<ImageView> viewSoundsPanelView;  // the sounds panel over the wheel
    std::shared_ptr<PickerView> soundsPickerView;    // the wheel of sounds
    bool showingAlarmSoundsPicker = false;      // the sounds panel is open: the wheels list the sounds
    std::array<std::shared_ptr<ImageView>, kAlarmSoundCount> soundSlotView{};  // its rows, rebuilt at each opening
    int thisSoundSlot = 0;                      // the rows built
    std::shared_ptr<TextView> soundSlotTitleView;    // parts of the row being built
    std::shared_ptr<ImageView> smallSoundIconView;
    std::shared_ptr<SongPicker> songPicker;     // made on first use
    bool songPickerLoaded = false;
    bool soundPickersLoaded = false;
    std::optional<std::string> alarmSongMissingToldFor;  // the missing song the settings screen told of

    // --- Settings screen (built by loadSettingsDash on the first visit) ---
    std::shared_ptr<ImageView> settingsDashView_selectedsound_btn_View;  // the current alarm sound
    std::shared_ptr<Label> settingsDashView_selectedSongTitleView;       // on it: the chosen song's title
    std::shared_ptr<ImageView> settingsPercentageColorWhiteOff;  // shown while the digits are black
    std::shared_ptr<ImageView> settingsBatteryPercentageSizeBtn;
    std::shared_ptr<ImageView> settingsSoundFxButtonOff;         // shown while sound effects are off
    std::shared_ptr<ImageView> settingsShowIconsButtonOff;       // shown while the wheel has no icons
    std::shared_ptr<ImageView> settingsRapidAlertOffOnRepeat;
    std::shared_ptr<ImageView> settingsFullAlertOffOnRepeat;
    std::shared_ptr<Label> settingsChargeAlarmLevelView;        // "OFF" or "85%", between its − and +
    std::shared_ptr<Slider> alertVolSlider;     // child of the root view, shown with the screen

    // --- The program in the background (set by the program's tray presence) ---
    // Called whenever what trayBattery() or chargeNeedsWatching() reads may
    // have changed: a level or charge drawn, the due badge, an alarm started
    // or stopped, an alarm mode. None without a tray presence.
    std::function<void()> backgroundStateChanged;

    // --- Button clicks ---
    static constexpr int kPushButtonSoundSlots = 10;
    std::array<std::unique_ptr<SoundPlayer>, kPushButtonSoundSlots> audioPlayerPushButtonSound;  // slots 0..4
    int buttonPushSoundIdx = 0;                 // the slot played last
    std::string pushButtonSoundFile;
    std::unique_ptr<SoundPlayer> audioPlayerShowScreen;     // the dim screen's slide sound
    std::unique_ptr<SoundPlayer> audioPlayerDismissScreen;

    // --- Main view (built by loadView) ---
    std::shared_ptr<ImageView> imageView;        // the battery picture
    std::shared_ptr<ImageView> imageViewSkin;    // the skin on its face
    std::shared_ptr<ImageView> reflectionView;   // the skin's reflection below it
    Rect reflectionRect;
    uint32_t reflectionHeight = 0;
    std::shared_ptr<ImageView> imageSliceView;   // the empty part of the battery, scaled to the level
    std::shared_ptr<ImageView> customizeBadgeExclamationView;
    std::shared_ptr<ImageView> rechargingDashView;
    std::shared_ptr<ImageView> rechargingDashNotPluggedInView;
    std::shared_ptr<ImageView> settingsDashView;
    std::shared_ptr<ImageView> playingShortSongSampleView;
    std::shared_ptr<PickerView> pickerView;      // the shared wheel
    std::array<std::shared_ptr<ImageView>, 4> batteryPercentageView{};        // outer digits, slots 1..3
    std::array<std::shared_ptr<ImageView>, 4> batteryPercentageSingleView{};  // inner digits, slots 1..3
    std::shared_ptr<ImageView> btnSaveView;
    std::shared_ptr<ImageView> btnDeleteView;
    std::shared_ptr<ImageView> btnEmailThemeView;
    std::shared_ptr<ImageView> btnImportView;
    std::shared_ptr<ImageView> navDashView;
    std::shared_ptr<ImageView> navDashActiveButtonView;
    std::shared_ptr<ImageView> dimScreenView;
    std::shared_ptr<ImageView> batteryPercentageNightView;
    std::shared_ptr<TextView> batteryPercentageNightViewText;
    // Only for the simulated battery: its caption on the main and charge
    // screens, and in the night view.
    std::shared_ptr<Label> simulatedBatteryCaptionView;
    std::shared_ptr<Label> simulatedBatteryNightCaptionView;
    Transform3D ca3DplayingShortSongSampleImageTrans;
    Transform3D ca3DnavDashActiveButtonTrans;   // the highlight's accumulated transform
    bool dimScreenUp = false;                   // the night view is up or on its way up
    AffineTransform dimScreenTransform;         // its accumulated slide
    Point percentageAnimatePos{2.0f, 1.0f};     // the drift step of the night view's percentage
    std::shared_ptr<Timer> fastTimer;           // the 0.05 s drift timer, only while the night view is up
    int rotatingTextColorNum = 0;               // the night view's colour, an index of its table
    int percentageShown = 0;                    // the whole percent the main screen's digits show
    // Working values of the digit update
    std::string percentageFontColor;
    std::string batteryLevelStr;
    std::string batteryLevelStrFirstDigitStr;
    std::string batteryLevelStrSecondDigitStr;
    int thisBatteryPercentageView = 0;

    // --- Charging dashboard (built by loadChargingDash) ---
    std::shared_ptr<ImageView> batteryPercentageChargingHundredView;
    std::shared_ptr<ImageView> batteryPercentageChargingTensView;
    std::shared_ptr<ImageView> batteryPercentageChargingSingleView;
    std::shared_ptr<ImageView> batteryPercentageChargingDotView;
    std::shared_ptr<ImageView> batteryPercentageChargingTenthsView;
    std::shared_ptr<ImageView> batteryPercentageChargingPrecentageView;
    std::shared_ptr<ImageView> batteryChargingTimeHourTensView;
    std::shared_ptr<ImageView> batteryChargingTimeHourOnesView;
    std::shared_ptr<ImageView> batteryChargingTimeColon_1_View;
    std::shared_ptr<ImageView> batteryChargingTimeMinTensView;
    std::shared_ptr<ImageView> batteryChargingTimeMinOnesView;
    std::shared_ptr<ImageView> batteryChargingTimeColon_2_View;
    std::shared_ptr<ImageView> batteryChargingTimeSecTensView;
    std::shared_ptr<ImageView> batteryChargingTimeSecOnesView;
    std::shared_ptr<ImageView> startChargingStep1ImageView;
    std::shared_ptr<ImageView> startChargingStep2ImageView;
    std::shared_ptr<TextView> startLevel1ChargingLabelTextView;
    std::shared_ptr<TextView> startLevel2ChargingLabelTextView;
    std::shared_ptr<TextView> chargeAlarmsLabelTextView;
    std::shared_ptr<TextView> chargeAlarmsStatusTextView;
    std::shared_ptr<TextView> backGroundChargingLabelTextView;
    std::shared_ptr<TextView> backGroundChargingStatusTextView;
    std::shared_ptr<TextView> chargeTypeLabelTextView;
    std::shared_ptr<TextView> chargeTypeStatusTextView;
    std::shared_ptr<TextView> lastChargeFullCycleLabelTextView;
    std::shared_ptr<TextView> lastChargeFullCycleStatusTextView;
    std::shared_ptr<TextView> nextChargeFullCycleLabelTextView;
    std::shared_ptr<TextView> nextChargeFullCycleStatusTextView;
    std::shared_ptr<TextView> lastChargeFullCycleLabelTextViewNotPluggedIn;
    std::shared_ptr<TextView> lastChargeFullCycleStatusTextViewNotPluggedIn;
    std::shared_ptr<TextView> nextChargeFullCycleLabelTextViewNotPluggedIn;
    std::shared_ptr<TextView> nextChargeFullCycleStatusTextViewNotPluggedIn;
    std::shared_ptr<ImageView> chargePagePictureView;  // not plugged in: the plug apart or in its socket
    std::shared_ptr<Label> chargePageTitleTextView;    // "Not Charging", "Fully Charged", ...
    std::shared_ptr<Label> chargePageLineTextView;     // the line under it
    // The stage bullets: accumulated transforms (applied to each bullet's
    // layer transform) and whether each is enlarged.
    Transform3D ca3DstartChargingStep1ImageTrans;
    Transform3D ca3DstartChargingStep2ImageTrans;
    bool bulletLargeStage1 = false;
    bool bulletLargeStage2 = false;
    bool bulletSmallStage1 = true;
    bool bulletSmallStage2 = true;
    // What the two step lines show, kept for the dashboard built later.
    Color stepOneLineColour = Color::black();
    Color stepTwoLineColour = Color::gray();

    // --- Screens and navigation ---
    bool chargingDashLoaded = false;
    bool appsScreenLoaded = false;
    bool tipSlidesLoaded = false;
    bool skinFilesLoaded = false;
    bool lateLoadingDone = false;               // the nav strip answers only once this is set
    bool weAreShowingFullChargeExplainationMessage = false;
    // The screen in use, numbered as the nav buttons; None before the first
    // switch and while navButtonPushed, its only writer, changes screens.
    enum class Screen { None, Main, Theme, Settings, Tips, Charge, Apps };
    Screen currentScreen = Screen::None;
    bool mainScreenActive() const { return currentScreen == Screen::Main; }
    bool themeScreenActive() const { return currentScreen == Screen::Theme; }
    bool settingsScreenActive() const { return currentScreen == Screen::Settings; }
    bool tipsScreenActive() const { return currentScreen == Screen::Tips; }
    bool chargeScreenActive() const { return currentScreen == Screen::Charge; }
    bool appsScreenActive() const { return currentScreen == Screen::Apps; }
    int buttonPushedWas = 0;                    // the nav button pushed last; 0 before the first switch
    bool batteryGlowing = false;                // the glow loop runs
    bool windowOnScreen = true;                 // the window is shown (windowShownChanged): the glow may run

    // --- Tips slide show (built by loadTipSlides on the first visit) ---
    std::shared_ptr<ImageView> tipsBackDropView;
    std::shared_ptr<ImageView> pageIndicatorView;  // the page dots
    std::shared_ptr<ScrollView> sv;             // the slides, one page each, with a copy at each end
    std::shared_ptr<ImageView> slideImageView;  // the page being built
    std::vector<std::string> slideImages;       // the pictures of the slides, in order
    std::vector<std::string> pageIndicators;    // the dots, by the page being left
    int lastPrensentationSlideindexNum = 0;     // the last slide's dots in pageIndicators
    int tipSlideShowing = 0;                    // the page the automatic advance moved to last
    int currentTipScrollPage = 0;               // the page computed last from the scroll position
    bool showingTipsSlideShow = false;          // the screen is up: the automatic advance runs
    bool touchedSlideShowScreen = false;        // the user swiped: no automatic advance until the next visit
    int secondsThatSlideHasShown = 0;           // ticks towards the next automatic step

    // --- Apps screen (built by loadAppsScreen on the first visit) ---
    std::shared_ptr<ImageView> appScreenView;
    std::array<std::string, 4> appStoreLinks;   // its four links, from the configuration; empty: not set
    std::array<std::shared_ptr<ImageView>, 4> appsTapToViewView{};  // each link's button, shown when it is set
    std::string appStoreUrl;                    // the link opened last

    // --- Themes: the catalogue, the theme visit, custom themes, mail ---
    std::vector<std::string> skinsTitles;   // catalogue rows, titles
    std::vector<std::string> skinsFiles;    // catalogue rows, resource names or theme paths
    std::string customSkinPath;             // path built by the start-up scan
    // One wheel row per catalogue row (loadSkinLables); as many as there are
    // rows, however many custom themes there are.
    std::vector<std::shared_ptr<Label>> skinSlotLabel;
    int thisSkinSlot = 0;                   // labels built
    int skinSlotRelease = 0;
    std::string skinFileToShow;             // the skin previewed on the theme screen
    bool editingCustomSkin = false;         // the preview is a custom theme: Delete and E-mail are offered
    bool pushedCustomizeButton = false;     // the theme screen has just opened: customizeScreen starts a visit
    bool customizingSkins = false;          // a theme visit is open (until saveTheme)
    bool skinPreviewSelected = false;
    bool pickingSkins = false;              // the wheel lists the skins
    std::shared_ptr<ImagePicker> imagePicker;  // the photo picker, made on the first Import
    std::string importedImageSavedPath;     // the theme file written last
    std::string emailBody;                  // the message of the theme being mailed
    std::shared_ptr<AlertView> mailSavedAlert;  // where the message was saved, when no mail program took it
    std::filesystem::path mailSavedFolder;      // that folder
    // Battery notifications that arrived while the skin wheel was up: handled
    // when the theme screen closes, so that a plug-in is still tracked.
    bool batteryStateChangeHeld = false;
    bool batteryLevelChangeHeld = false;

private:
    void setUpAudioSession();
    void measureDisk();
    void scanCustomThemes();
    void appendSkin(const std::string& title, const std::string& file);
    void registerBatteryObservers();
    void bringStoredValuesIntoRange();
    // How many rows the activity list has on this device, and which is "Recharge Time".
    int activityRowCount() const;
    int rechargeTimeRow() const;
    // The names of this computer's profile, fitted to the "Your Device" rows.
    void nameThisComputer(const std::string& name);
    // This computer's pace of charging from what its battery measured: the
    // seconds of a percent and of a tenth.
    void takeMeasuredChargingPace();
    // This computer's countdown and tenths corrected to its battery's reading.
    void followMeasuredCharge();
    // The wheel's rows again, after something they show changed outside a refresh.
    void reloadActivityRows();
    // The alert of a stage-done notice with its desktop notification, in
    // place of the stage-done notice up.
    std::shared_ptr<AlertView> showStageDoneNotice(const std::string& title, const std::string& message);
    // Whether entry n of the sound table buzzes instead of playing a file.
    bool alarmSoundIsVibration(int n) const;
    // Makes the open animation block report its end to animationHasFinished.
    void sendCompletionToDispatcher();
    // One half of the glow: the skin and reflection to alpha, the bullet of
    // the stage in progress to its large or small size.
    void fadeBattery(const char* name, float alpha, bool bulletLarge);
    // One step of the badge pulse: its transform scaled by factor.
    void pulseSongSampleBadge(const char* name, double duration, float factor);
    // Hides or shows the battery, its skin, reflection and filler.
    void setBatteryPictureHidden(bool hidden);
    // Enlarges (by 1/0.66) or shrinks (by 0.66) the bullet of stage 1 or 2
    // and marks it so; a bullet already of that size is left as it is.
    void setStageBulletLarge(int stage, bool large);
    // The skin the battery shows and its reflection. A theme file is shown
    // only while it is a theme file of Documents holding a usable picture;
    // otherwise the first-launch skin shows in its place.
    void showSkin(const std::string& skin);
    void updateReflection();
    // The catalogue row of a skin, or -1.
    int rowOfSkin(const std::string& skin) const;
    // The theme screen's buttons: Save and Import, Delete and E-mail.
    void showThemeButtons(bool saveAndImport, bool deleteAndEmail);
    // The Theme rows of the touch dispatch.
    void touchedThemeScreen(Point p);
    // The battery notifications held while the skin wheel was up.
    void handleHeldBatteryChanges();
    // Tells the tray presence that what it shows may have changed.
    void tellBackground();
    // The history panel's views, made on its first opening.
    void loadBatteryHistory();
    // What the panel shows, from the samples and records there are now.
    void showBatteryHistoryContent();

    // Held by the controller alone: timers and animation completions that
    // outlive it find it gone and do nothing.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    uint64_t levelObserver_ = 0;
    uint64_t stateObserver_ = 0;
    uint64_t measurementObserver_ = 0;
    std::shared_ptr<void> locationCheck_;  // kept while the location answer is wanted
    // The last reflection made and the skin it was made from: a new one is
    // drawn only when the skin changes.
    ImageSource reflectedSkin_;
    int64_t reflectedSkinStamp_ = 0;
    std::shared_ptr<const Pixmap> reflection_;
    // The theme file shown last, looked at on every refresh.
    PictureFileCheck skinPictureCheck_;
    std::string skinPictureProblem_;  // said once per problem
};

// Reads a text as the phone reads a number from text: the leading decimal
// number, 0 when there is none ("2.2.1" is 2.2).
float leadingFloat(const std::string& text);

// The add-on of an unplugged estimate for a draw of 0..99: 1 (50 %), 2 (21 %) or 0.
int unpluggedEstimateAddOn(int randNum);
// An early level notification's add-on (3 or 4 drawn) nudged for the level shown.
int nudgedEarlyAddOn(int addOn, int shownLevel);
// The identity with the phone's perspective term m34 = -0.002, the start
// of the 3-D transforms the program scales and moves.
Transform3D identityWithPerspective();
// The horizontal scale of the battery filler for a whole-percent level.
float transformSizeForLevel(int level);

// The skin's reflection (reflection.cpp): the bottom `height` pixels of the
// view mirrored top to bottom and faded out downwards; none for height 0.
std::shared_ptr<Pixmap> reflectedImage(const UiContext& ui, const View& view, uint32_t height);
// A transparent RGBA bitmap of that size in pixels.
std::shared_ptr<Pixmap> MyCreateBitmapContext(int width, int height);
// A grey ramp image, one value a pixel, rows top first.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> grey;
};
GreyImage CreateGradientImage(int width, int height);

}  // namespace zvp
