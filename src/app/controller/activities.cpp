// Controller battery engine: the activity list. Beside the percentage the
// main screen's wheel lists how long the charge lasts for the device's
// activities, how long a recharge takes, and facts about the device; every
// refresh rebuilds the list and its row views from the level.
//
// Index of this file
//   [SECTION] The rows          activityRows (the table), activityRowCount
//   [SECTION] Rebuild           rebuildActivityList, reloadActivityRows
#include "app/ZelvoraProViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zvp {

namespace {

// One row of the list: the icon mode's three texts, the plain mode's text.
struct ActivityRow {
    std::string label;
    std::string value;
    std::string icon;
    std::string plain;
    int hours = 0;       // a time row's hours and minutes
    int minutes = 0;
    std::string spacer;  // a time row's blanks before one-digit hours (plain mode)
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
std::shared_ptr<TextView> rowText(Rect frame, const char* font, TextAlignment alignment, const std::string& text) {
    auto view = std::make_shared<TextView>(frame);
    view->setBackgroundColor(Color::clear());
    view->setEditable(false);
    view->setTextColor(Color::black());
    view->setFont(font, 19);
    view->setAlignment(alignment);
    view->setText(text);
    return view;
}

}  // namespace

// ============================================================================
// [SECTION] The rows
// ============================================================================

namespace {

// The rows for a level (negative: unknown), in order, each only on the
// devices it applies to.
std::vector<ActivityRow> activityRows(const ZelvoraProViewController& c, int level) {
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
    add(textRow("Location Services", c.areLocationServicesEnabled ? "ON" : "OFF", "location_services.png",
                c.areLocationServicesEnabled ? "   Location Services             ON"
                                             : "   Location Services           OFF"));
    add(textRow("Disk Capacity", format("%1.1f GB", c.diskSize), "disk_capacity.png",
                format("   Disk Capacity            %1.1f GB", c.diskSize)));
    add(textRow("Avail Disk Space", format("%1.1f GB", c.diskAvail), "available_disk_space.png",
                format("   Avail Disk Space       %1.1f GB", c.diskAvail)));
    add(textRow("Song Capacity Avail", format("%1.0f", c.songCapacityRemaining), "song_capacity_avail.png",
                format("   Song Capacity Avail       %1.0f", c.songCapacityRemaining)));
    return rows;
}

}  // namespace

int ZelvoraProViewController::activityRowCount() const { return int(activityRows(*this, 0).size()); }

// ============================================================================
// [SECTION] Rebuild
// ============================================================================

void ZelvoraProViewController::rebuildActivityList() {
    activitiesLables.clear();
    activitiesTimes.clear();
    activitiesIcons.clear();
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
        } else if (thisActivityLabel < kActivityRowSlots) {
            auto label = std::make_shared<Label>(Rect{0, 0, 319, 42});
            label->setBackgroundColor(Color::clear());
            label->setFont("Arial-BoldMT", 20);
            label->setText(row.plain);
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
        auto slot = std::make_shared<ImageView>(Rect{0, 0, 292, 42});
        slot->setImageNamed("scroll_view_slot.png");

        activitySlotTitleView = rowText({35, 0, 257, 35}, "Arial-BoldMT", TextAlignment::Left, activitiesLables[i]);
        // Right-aligned, it ends clear of the slot's rounded rim.
        activitySlotTimeView = rowText({37, 0, 257, 35}, "Arial", TextAlignment::Right, activitiesTimes[i]);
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
