// Controller battery engine: the activity list. Beside the percentage the
// main screen's wheel lists how long the charge lasts for the device's
// activities, how long a recharge takes, and facts about the device; every
// refresh rebuilds the list and its row views from the level. On this
// computer the times come from what its battery measures instead.
//
// Index of this file
//   [SECTION] The rows          activityRows (a phone's or tablet's table, this computer's),
//                               activityRowCount, rechargeTimeRow, nameThisComputer
//   [SECTION] Rebuild           rebuildActivityList, reloadActivityRows
#include "app/ZelvoraProViewController.h"

#include "app/BatteryHealth.h"
#include "app/ThisComputer.h"

#include "platform/device/Device.h"
#include "platform/ui/UiContext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zvp {

namespace {

// The row views: icon mode composes a slot of a title, a value and an
// icon; plain mode has one label a row.
constexpr Rect kSlotFrame{0, 0, 292, 42};
constexpr Rect kTitleFrame{35, 0, 257, 35};
constexpr Rect kValueFrame{37, 0, 257, 35};  // right-aligned, it ends clear of the slot's rounded rim
constexpr float kIconModeTextSize = 19;
constexpr Rect kPlainFrame{0, 0, 319, 42};
constexpr float kPlainTextSize = 20;
// The room a plain row's text has: the label's frame, wider than the wheel's
// drum, stands out over both of its sides; the text starts inside the label's
// inset and must end before the drum's right side does, clear of its rim.
constexpr float kPlainTextRoom = kPlainFrame.width - 2 * TextView::kTextInset - 4;
// Points between a title and its value; the smallest size a value too long
// for its row (a battery's verdict, "replace soon") is set in.
constexpr float kTitleValueGap = 4;
constexpr float kSmallestRowTextSize = 12;

// The size a row's text is set in: its own, or smaller until it fits its room.
float fittingSize(TextMetrics& metrics, const std::string& text, const char* font, float size, float room,
                  TextOrigin origin) {
    while (size > kSmallestRowTextSize && metrics.lineWidth(text, font, size, origin) > room) size -= 1;
    return size;
}

// One row of the list: the icon mode's three texts, the plain mode's text.
struct ActivityRow {
    std::string label;
    std::string value;
    std::string icon;
    std::string plain;
    int hours = 0;       // a time row's hours and minutes
    int minutes = 0;
    std::string spacer;  // a time row's blanks before one-digit hours (plain mode)
    TextOrigin valueOrigin = TextOrigin::Program;  // Outside: the value is a name from outside the program
};

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A row that shows a text or a number.
ActivityRow textRow(std::string label, std::string value, std::string icon, std::string plain) {
    ActivityRow row;
    row.label = std::move(label);
    row.value = std::move(value);
    row.icon = std::move(icon);
    row.plain = std::move(plain);
    return row;
}

std::string hoursAndMinutes(int hours, int minutes) {
    char text[64];
    std::snprintf(text, sizeof text, "%dhr %02dmin", hours, minutes);
    return text;
}

// A time row: its value, and the plain text of its prefix, the spacer and the time.
ActivityRow timeRow(const char* label, const char* icon, const char* plainPrefix, int hours, int minutes) {
    ActivityRow row = textRow(label, hoursAndMinutes(hours, minutes), icon, "");
    row.hours = hours;
    row.minutes = minutes;
    row.spacer = hours < 10 ? "  " : "";
    row.plain = std::string(plainPrefix) + row.spacer + row.value;
    return row;
}

// Minutes per percent times the level, in single precision, truncated.
ActivityRow multiplierRow(const char* label, const char* icon, const char* plainPrefix, int level, float multiplier) {
    const float t = float(level) * multiplier;
    const int hours = int(std::trunc(t / 60.0f));
    const int minutes = int(std::trunc(t - 60.0f * float(hours)));
    return timeRow(label, icon, plainPrefix, hours, minutes);
}

ActivityRow secondsRow(const char* label, const char* icon, const char* plainPrefix, int seconds) {
    const int hours = seconds / 3600;
    return timeRow(label, icon, plainPrefix, hours, seconds / 60 - 60 * hours);
}

// A time row while the battery cannot say its level: a dash, never a time
// of 0 that reads as an empty battery.
ActivityRow unknownTimeRow(const char* label, const char* icon, const char* plainPrefix) {
    return textRow(label, "--", icon, std::string(plainPrefix) + "  --");
}

// A text of an icon row: clear, not editable, black, 19 points.
std::shared_ptr<TextView> rowText(Rect frame, const char* font, TextAlignment alignment, const std::string& text,
                                  TextOrigin origin = TextOrigin::Program) {
    auto view = std::make_shared<TextView>(frame);
    view->setBackgroundColor(Color::clear());
    view->setEditable(false);
    view->setTextColor(Color::black());
    view->setFont(font, kIconModeTextSize);
    view->setAlignment(alignment);
    view->setText(text);
    view->setTextOrigin(origin);
    return view;
}

// A row of one of the battery's facts, or "Not known", lined up as a
// one-digit hour would be.
ActivityRow factRow(const char* label, const char* icon, const char* plainPrefix, std::optional<std::string> value) {
    const std::string text = value.value_or("Not known");
    return textRow(label, text, icon, std::string(plainPrefix) + "  " + text);
}

// A row of this computer whose time may not be known: then it says so in its place.
ActivityRow measuredRow(const char* label, const char* icon, const char* plainPrefix,
                        std::optional<int64_t> seconds, const char* instead) {
    if (seconds) return secondsRow(label, icon, plainPrefix, int(*seconds));
    return factRow(label, icon, plainPrefix, instead);
}

// What a time row of this computer says before the meter has a rate, and
// when its figures give no believable time.
constexpr const char* kMeasuring = "Measuring\u2026";
constexpr const char* kNotKnown = "Not known";
// What the standby row says before the program has seen a suspend it could measure.
constexpr const char* kNotMeasured = "Unmeasured";

}  // namespace

// ============================================================================
// [SECTION] The rows
// ============================================================================

namespace {

// The rows every profile ends with: facts about the device.
void addDeviceFactRows(std::vector<ActivityRow>& rows, const ZelvoraProViewController& c) {
    rows.push_back(textRow("Location Services", c.areLocationServicesEnabled ? "ON" : "OFF", "location_services.png",
                           c.areLocationServicesEnabled ? "   Location Services             ON"
                                                        : "   Location Services           OFF"));
    rows.push_back(textRow("Disk Capacity", format("%1.1f GB", c.diskSize), "disk_capacity.png",
                           format("   Disk Capacity            %1.1f GB", c.diskSize)));
    rows.push_back(textRow("Avail Disk Space", format("%1.1f GB", c.diskAvail), "available_disk_space.png",
                           format("   Avail Disk Space       %1.1f GB", c.diskAvail)));
    rows.push_back(textRow("Song Capacity Avail", format("%1.0f", c.songCapacityRemaining), "song_capacity_avail.png",
                           format("   Song Capacity Avail       %1.0f", c.songCapacityRemaining)));
}

// The rows of a phone or tablet class for a level (negative: unknown), in
// order, each only on the devices it applies to.
std::vector<ActivityRow> classRows(const ZelvoraProViewController& c, int level) {
    std::vector<ActivityRow> rows;
    rows.reserve(29);
    auto add = [&rows](ActivityRow row) { rows.push_back(std::move(row)); };
    auto time = [&](const char* label, const char* icon, const char* plain, float multiplier) {
        add(level < 0 ? unknownTimeRow(label, icon, plain) : multiplierRow(label, icon, plain, level, multiplier));
    };
    add(textRow("Your Device", c.deviceStr, "yourdevice.png", c.deviceStrLong));
    add(textRow("Your OS Version", c.systemVersionStr, "your_os.png",
                "   Your OS Version               " + c.systemVersionStr));
    time("3D Game Play", "3dgameplay.png", "   3D Game Play      ", c.game3DMultiplier);
    time("Game Play", "gameplay.png", "   Game Play           ", c.gameMultiplier);
    if (c.isIphone && !c.isIphone1stgen)
        time("Talk Time 3G", "talktime3g.png", "   Talk Time 3G       ", c.talk3GMultiplier);
    if (c.isIphone) time("Talk Time 2G", "talktime2g.png", "   Talk Time 2G     ", c.talk2GMultiplier);
    if (c.isIphone && !c.isIphone1stgen)
        time("3G Internet", "3g_internet.png", "   3G Internet          ", c.threeGMultiplier);
    if (level < 0)
        add(unknownTimeRow("Recharge Time", "recharge_time.png", "   Recharge Time    "));
    else
        add(secondsRow("Recharge Time", "recharge_time.png", "   Recharge Time    ",
                       (95 - level) * c.secondsToCharge1Percent + 2760));
    time("Wi-Fi Internet", "wifi_time.png", "   Wi-Fi Internet       ", c.wifiMultiplier);
    time("Video Playback", "video_playback.png", "   Video Playback    ", c.videoPlaybackMultiplier);
    time("Audio Playback", "audio_playback.png", "   Audio Playback  ", c.audioPlaybackMultiplier);
    if (c.isIpad) {
        time("iBooks App", "ibooks_app.png", "   iBooks App          ", c.iBooksMultiplier);
        time("Pages App", "pages_app.png", "   Pages App           ", c.pagesMultiplier);
        time("Numbers App", "numbers_app.png", "   Numbers App      ", c.numbersMultiplier);
    } else {
        time("Kindle App", "kindle_app.png", "   Kindle App         ", c.kindleAppMultiplier);
    }
    if (c.isIphone) time("Text Messaging", "text_messaging.png", "   Text Messaging   ", c.smsTextingMultiplier);
    time("Read/Write Email", "readwrite_email.png", "   Read/Write Email ", c.emailingMultiplier);
    time("AOL Messenger", "aol_messenger.png", "   AOL Messenger   ", c.aimMultiplier);
    time("Pandora Radio", "pandora.png", "   Pandora Radio     ", c.pandoraMultiplier);
    time("Facebook", "facebook.png", "   Facebook             ", c.faceBookMultiplier);
    time("YouTube", "youtube.png", "   YouTube              ", c.youtubeMultiplier);
    if (c.isIphone || c.isIpod4)
        time("Take Photos", "take_photos.png", "   Take Photos         ", c.takingPhotosMultiplier);
    if (c.isIphone3GS || c.isIphone4 || c.isIpod4)
        time("Record Video", "record_video.png", "   Record Video       ", c.videoCameraMultiplier);
    time("Standby Time", "standby_time.png", "   Standby Time   ", c.standbyMultiplier);
    add(secondsRow("Movie Recharge", "movie_recharge.png", "   Movie Recharge   ", c.secondsToChargeForMovie));
    addDeviceFactRows(rows, c);
    return rows;
}

// The rows of this computer: how long the energy left lasts at the draw
// measured and at each activity's share of it, in standby, how long a
// recharge takes at the charge rate measured, and the battery's facts.
std::vector<ActivityRow> thisComputerRows(const ZelvoraProViewController& c) {
    const BatteryMeter& meter = c.services.device.batteryMeter();
    const BatteryMeasurement& m = meter.latest();
    std::vector<ActivityRow> rows;
    rows.reserve(17);
    ActivityRow device = textRow("Your Device", c.deviceStr, "yourdevice.png", c.deviceStrLong);
    device.valueOrigin = TextOrigin::Outside;
    rows.push_back(std::move(device));
    rows.push_back(textRow("Your OS Version", c.systemVersionStr, "your_os.png",
                           "   Your OS Version               " + c.systemVersionStr));
    const std::optional<double> draw = meter.drawWatts();
    auto remaining = [&](const char* label, const char* icon, const char* plain, float factor) {
        const std::optional<double> watts = draw ? std::optional<double>(*draw * factor) : std::nullopt;
        rows.push_back(measuredRow(label, icon, plain, secondsLasting(m.energyNowWh, watts), draw ? kNotKnown : kMeasuring));
    };
    remaining("At Current Use", "current_use.png", "   At Current Use     ", 1.0f);
    for (const ComputerActivity& activity : kComputerActivities)
        remaining(activity.label, activity.icon, activity.plainPrefix, activity.factor);
    rows.push_back(measuredRow("Standby", "standby_time.png", "   Standby               ",
                               standbySeconds(m.energyNowWh, meter.standbyWatts()), kNotMeasured));
    rows.push_back(measuredRow("Recharge Time", "recharge_time.png", "   Recharge Time    ",
                               rechargeSeconds(m, meter.chargeWatts()), meter.chargeWatts() ? kNotKnown : kMeasuring));
    const std::optional<int> health = batteryHealthPercent(m);
    rows.push_back(factRow("Battery Health", "battery_health.png", "   Battery Health     ",
                           health ? std::optional(std::to_string(*health) + "% " + healthVerdict(*health))
                                  : std::nullopt));
    const std::optional<int> cycles = chargeCycles(m);
    rows.push_back(factRow("Charge Cycles", "charge_cycles.png", "   Charge Cycles     ",
                           cycles ? std::optional(std::to_string(*cycles)) : std::nullopt));
    const std::optional<double> capacity = batteryCapacityWh(m);
    rows.push_back(factRow("Battery Capacity", "battery_capacity.png", "   Battery Capacity  ",
                           capacity ? std::optional(format("%1.1f Wh", *capacity)) : std::nullopt));
    addDeviceFactRows(rows, c);
    return rows;
}

std::vector<ActivityRow> activityRows(const ZelvoraProViewController& c, int level) {
    return c.isThisComputer ? thisComputerRows(c) : classRows(c, level);
}

}  // namespace

int ZelvoraProViewController::activityRowCount() const { return int(activityRows(*this, 0).size()); }

int ZelvoraProViewController::rechargeTimeRow() const {
    const std::vector<ActivityRow> rows = activityRows(*this, 0);
    const auto found = std::find_if(rows.begin(), rows.end(), [](const ActivityRow& r) { return r.label == "Recharge Time"; });
    return int(found - rows.begin());
}

void ZelvoraProViewController::nameThisComputer(const std::string& name) {
    // The name is the firmware's or the owner's, of any length and script:
    // each mode shows as much of it as fits, ended with an ellipsis. In icon
    // mode the value stands right of the title, in plain mode the line is the label's.
    TextMetrics& metrics = services.ui.textMetrics;
    const float titleRight = kTitleFrame.x + TextView::kTextInset +
                             metrics.lineWidth("Your Device", "Arial-BoldMT", kIconModeTextSize);
    const float valueRight = kValueFrame.x + kValueFrame.width - TextView::kTextInset;
    deviceStrShort = "COMPUTER";
    deviceStr = metrics.fittedLine(name, "Arial", kIconModeTextSize, valueRight - titleRight - kTitleValueGap,
                                   TextOrigin::Outside);
    deviceStrLong = metrics.fittedLine("   Your Device   " + name, "Arial-BoldMT", kPlainTextSize, kPlainTextRoom,
                                       TextOrigin::Outside);
}

// ============================================================================
// [SECTION] Rebuild
// ============================================================================

void ZelvoraProViewController::rebuildActivityList() {
    activitiesLables.clear();
    activitiesTimes.clear();
    activitiesIcons.clear();
    activitiesOrigins.clear();
    for (int i = 0; i < thisActivityLabel; ++i) activityLabel[size_t(i)].reset();
    thisActivityLabel = 0;

    // An unknown (negative) level shows no times.
    const int level = batteryLevel < 0 ? -1 : std::min(batteryLevel, 100);
    const bool iconMode = showIcons == 1;
    for (const ActivityRow& row : activityRows(*this, level)) {
        hoursAvail = row.hours;
        minutesAvail = row.minutes;
        hourLessThan10Space = row.spacer;
        if (iconMode) {
            activitiesLables.push_back(row.label);
            activitiesTimes.push_back(row.value);
            activitiesIcons.push_back(row.icon);
            activitiesOrigins.push_back(row.valueOrigin);
        } else if (thisActivityLabel < kActivityRowSlots) {
            auto label = std::make_shared<Label>(kPlainFrame);
            label->setBackgroundColor(Color::clear());
            label->setFont("Arial-BoldMT", fittingSize(services.ui.textMetrics, row.plain, "Arial-BoldMT",
                                                       kPlainTextSize, kPlainTextRoom, row.valueOrigin));
            label->setText(row.plain);
            label->setTextOrigin(row.valueOrigin);
            activityLabel[size_t(thisActivityLabel)] = label;
            ZVP_NAMED(activityLabel, size_t(thisActivityLabel));
            thisActivityLabel += 1;
        }
    }
    if (!iconMode) return;

    // Icon mode: one composed row view per entry, made afresh.
    for (activitySlotRelease = 0; activitySlotRelease < thisActivitySlot; ++activitySlotRelease)
        activitySlotView[size_t(activitySlotRelease)].reset();
    thisActivitySlot = 0;
    for (size_t i = 0; i < activitiesTimes.size() && thisActivitySlot < kActivityRowSlots; ++i) {
        auto slot = std::make_shared<ImageView>(kSlotFrame);
        slot->setImageNamed("scroll_view_slot.png");

        activitySlotTitleView = rowText(kTitleFrame, "Arial-BoldMT", TextAlignment::Left, activitiesLables[i]);
        activitySlotTimeView =
            rowText(kValueFrame, "Arial", TextAlignment::Right, activitiesTimes[i], activitiesOrigins[i]);
        // A value that would run into its title is set smaller, clear of it,
        // and lowered to stand on the title's baseline (Arial's ascent is
        // nine tenths of its size).
        TextMetrics& metrics = services.ui.textMetrics;
        const float titleRight = kTitleFrame.x + TextView::kTextInset +
                                 metrics.lineWidth(activitiesLables[i], "Arial-BoldMT", kIconModeTextSize);
        const float valueRight = kValueFrame.maxX() - TextView::kTextInset;
        const float valueSize = fittingSize(metrics, activitiesTimes[i], "Arial", kIconModeTextSize,
                                            valueRight - titleRight - kTitleValueGap, activitiesOrigins[i]);
        if (valueSize < kIconModeTextSize) {
            activitySlotTimeView->setFont("Arial", valueSize);
            const Point centre = activitySlotTimeView->center();
            activitySlotTimeView->setCenter({centre.x, centre.y + 0.9f * (kIconModeTextSize - valueSize)});
        }
        smallActivityIconView = std::make_shared<ImageView>(Rect{1, 1, 35, 35});
        smallActivityIconView->setImageNamed(activitiesIcons[i]);

        slot->addSubview(ZVP_NAMED(activitySlotTimeView));
        slot->addSubview(ZVP_NAMED(activitySlotTitleView));
        slot->addSubview(ZVP_NAMED(smallActivityIconView));
        activitySlotView[size_t(thisActivitySlot)] = slot;
        ZVP_NAMED(activitySlotView, size_t(thisActivitySlot));
        thisActivitySlot += 1;
    }
}

void ZelvoraProViewController::reloadActivityRows() {
    if (!pickerView || showingAlarmSoundsPicker || pickingSkins) return;
    rebuildActivityList();
    pickerView->reloadAllComponents();
}

}  // namespace zvp
