// Controller charging dashboard: the charge screen's two pages. The charging
// page shows the level to a tenth of a percent and the countdown as digit
// images, the two charge steps with their bullets, and five status lines;
// the not-plugged-in page shows what the battery is doing instead (unplugged,
// full, or plugged in but not timed) and the full-cycle dates.
//
// Index of this file
//   [SECTION] Building       loadChargingDash
//   [SECTION] Pages          showRechargeDash, showChargePageCaption
//   [SECTION] Drawing        drawChargingLevel, drawChargingTime, setStepLineColours, setStageBulletLarge
#include "app/ZelvoraProViewController.h"

#include "app/ChargePageCaption.h"
#include "app/SettingsKeys.h"

#include "platform/device/Device.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>

namespace zvp {

namespace {

// Builds the view only and attaches it to nothing. The caller decides when to add it, which lets
// loadChargingDash put the digits on the page after the text lines, so that they draw above them.
std::shared_ptr<ImageView> digitView(Rect frame, const char* image) {
    auto view = std::make_shared<ImageView>(frame);
    view->setImageNamed(image);
    return view;
}

// A text on a dashboard page: not editable, clear, 12 points.
std::shared_ptr<TextView> addText(View& page, Rect frame, const char* font, Color colour, TextAlignment alignment,
                                  const std::string& text) {
    // The page receives the view here, and the caller gets a pointer to the same view, so its text
    // or colour can be changed later without searching the page.
    auto view = std::make_shared<TextView>(frame);
    view->setEditable(false);
    // The clear background matters because boxes overlap: the status lines are 17 points apart but
    // 25 high, and a label and its value share one box. An opaque view would cover the text added
    // before it.
    view->setBackgroundColor(Color::clear());
    view->setFont(font, 12);
    view->setTextColor(colour);
    view->setAlignment(alignment);
    view->setText(text);
    page.addSubview(view);
    return view;
}

// A status line at y: its label on the left, its value on the right, in one box.
std::shared_ptr<TextView> addStatusLabel(View& page, float y, const std::string& text) {
    return addText(page, {49, y, 217, 25}, "Verdana", Color::black(), TextAlignment::Left, text);
}
// The frame is the same as the label's, and only the alignment keeps the two texts apart. A value
// long enough to reach the label would run into it.
std::shared_ptr<TextView> addStatusValue(View& page, float y, const std::string& text) {
    return addText(page, {49, y, 217, 25}, "Verdana-Bold", Color::black(), TextAlignment::Right, text);
}

// The colours of the page's own texts: its quiet blue-grey, the warning red
// and the charging green, lightened for text on the dark panel.
constexpr Color kPageDimText{0.59f, 0.63f, 0.69f, 1.0f};
constexpr Color kUnpluggedTitle{1.0f, 0.52f, 0.46f, 1.0f};
constexpr Color kPluggedInTitle{0.57f, 0.93f, 0.51f, 1.0f};

// The digit that stands for a figure the battery cannot say.
constexpr const char* kUnknownDigit = "charging_dash.png";

// Takes a character cut from a number's text. Without this overload the character would convert to
// int, and '7' would become its code, 55, giving "charging_55.png" instead of "charging_7.png".
std::string digitImage(char digit) { return std::string("charging_") + digit + ".png"; }
// Takes the figure itself and expects 0 to 9. A value of 10 would ask for "charging_10.png", as
// nothing here splits it into two digits.
std::string digitImage(int digit) { return "charging_" + std::to_string(digit) + ".png"; }

}  // namespace

// ============================================================================
// [SECTION] Building
// ============================================================================

void ZelvoraProViewController::loadChargingDash() {
    // The pages
    rechargingDashView->setImageNamed("charging_dashboard.png");
    rechargingDashNotPluggedInView->setImageNamed("charging_dashboard_not_pluggedin.png");

    // The level and the countdown
    batteryPercentageChargingHundredView = digitView({53, 60, 14, 21}, "charging_0.png");
    // The zeros are only starting pictures. drawChargingLevel and drawChargingTime replace them,
    // and both do nothing to these views until they have been created here.
    batteryPercentageChargingTensView = digitView({64, 60, 14, 21}, "charging_0.png");
    batteryPercentageChargingSingleView = digitView({79, 60, 14, 21}, "charging_0.png");
    // The frames in this row overlap on purpose of spacing: the ones digit ends at 79 + 14 = 93
    // while the dot starts at 91, and the dot ends at 102 while the tenths start at 99. Moving one
    // view means checking its neighbours.
    batteryPercentageChargingDotView = digitView({91, 60, 11, 21}, "charging_dot.png");
    batteryPercentageChargingTenthsView = digitView({99, 60, 14, 21}, "charging_0.png");
    batteryPercentageChargingPrecentageView = digitView({115, 59, 19, 23}, "charging_percent.png");
    batteryChargingTimeHourTensView = digitView({160, 60, 14, 21}, "charging_0.png");
    batteryChargingTimeHourOnesView = digitView({175, 60, 14, 21}, "charging_0.png");
    batteryChargingTimeColon_1_View = digitView({187, 60, 14, 21}, "charging_colon.png");
    batteryChargingTimeMinTensView = digitView({196, 60, 14, 21}, "charging_0.png");
    batteryChargingTimeMinOnesView = digitView({211, 60, 14, 21}, "charging_0.png");
    batteryChargingTimeColon_2_View = digitView({222, 60, 14, 21}, "charging_colon.png");
    batteryChargingTimeSecTensView = digitView({231, 60, 14, 21}, "charging_0.png");
    batteryChargingTimeSecOnesView = digitView({246, 60, 14, 21}, "charging_0.png");

    // The stage bullets, at their normal size
    startChargingStep1ImageView = digitView({50, 121, 15, 10}, "bullet_transp.png");
    startChargingStep1ImageView->setLayerTransform(Transform3D::identity());
    // The kept transform is separate from the one on the layer. The layer stays at identity until
    // setStageBulletLarge first changes the size and applies the kept transform to it.
    ca3DstartChargingStep1ImageTrans = identityWithPerspective();
    rechargingDashView->addSubview(ZVP_NAMED(startChargingStep1ImageView));
    startChargingStep2ImageView = digitView({50, 140, 15, 10}, "bullet_transp.png");
    startChargingStep2ImageView->setLayerTransform(Transform3D::identity());
    ca3DstartChargingStep2ImageTrans = identityWithPerspective();
    rechargingDashView->addSubview(ZVP_NAMED(startChargingStep2ImageView));
    // The flags must agree with the kept transforms, which have just started over at normal size.
    // setStageBulletLarge can change both before the page exists, so both are reset together; a
    // stale "large" flag would make its next call shrink a bullet that was never enlarged.
    bulletLargeStage1 = bulletLargeStage2 = false;
    bulletSmallStage1 = bulletSmallStage2 = true;

    // The text lines: the two steps, then the status lines, each a label
    // on the left and its value on the right of one box.
    View& charging = *rechargingDashView;
    View& notPluggedIn = *rechargingDashNotPluggedInView;
    // The colours come from the fields that setStepLineColours fills, so a colour chosen before
    // the page was built shows up here.
    startLevel1ChargingLabelTextView =
        addText(charging, {60, 109, 217, 25}, "Verdana-Bold", stepOneLineColour, TextAlignment::Left,
                "1: Rapid Charge to 100%");
    startLevel2ChargingLabelTextView =
        addText(charging, {60, 129, 217, 25}, "Verdana-Bold", stepTwoLineColour, TextAlignment::Left,
                "2: 100% to Topping-Charge");
    chargeAlarmsLabelTextView = addStatusLabel(charging, 163, "Charge Alarms:");
    chargeAlarmsStatusTextView = addStatusValue(charging, 163, "");
    // Runs after the value's view has been assigned, because that view is created with an empty
    // text.
    setChargeAlarmsStatusText();
    backGroundChargingLabelTextView = addStatusLabel(charging, 180, "Background Charging:");
    backGroundChargingStatusTextView = addStatusValue(charging, 180, "Enabled");
    chargeTypeLabelTextView = addStatusLabel(charging, 197, "Current Charge Type:");
    chargeTypeStatusTextView = addStatusValue(charging, 197, "NA");
    lastChargeFullCycleLabelTextView = addStatusLabel(charging, 214, "Last Full Cycle:");
    lastChargeFullCycleStatusTextView = addStatusValue(charging, 214, "");
    nextChargeFullCycleLabelTextView = addStatusLabel(charging, 231, "Next Full Cycle Due:");
    nextChargeFullCycleStatusTextView = addStatusValue(charging, 231, "");
    // The not-plugged-in page: what the battery is doing, in its hero panel.
    chargePagePictureView = std::make_shared<ImageView>(Rect{20, 48, 280, 140});
    notPluggedIn.addSubview(ZVP_NAMED(chargePagePictureView));
    chargePageTitleTextView = std::make_shared<Label>(Rect{20, 138, 280, 24});
    // No text colour is set for the title here, since showChargePageCaption picks it from the
    // battery's state each time it fills the page.
    chargePageTitleTextView->setFont("Verdana-Bold", 18);
    chargePageTitleTextView->setAlignment(TextAlignment::Center);
    notPluggedIn.addSubview(ZVP_NAMED(chargePageTitleTextView));
    chargePageLineTextView = std::make_shared<Label>(Rect{20, 162, 280, 16});
    chargePageLineTextView->setFont("Verdana", 10);
    chargePageLineTextView->setTextColor(kPageDimText);
    chargePageLineTextView->setAlignment(TextAlignment::Center);
    notPluggedIn.addSubview(ZVP_NAMED(chargePageLineTextView));
    // The two date lines use the same heights, 214 and 231, as on the charging page, so they keep
    // their place when showRechargeDash swaps the pages.
    lastChargeFullCycleLabelTextViewNotPluggedIn = addStatusLabel(notPluggedIn, 214, "Last Full Cycle:");
    lastChargeFullCycleStatusTextViewNotPluggedIn = addStatusValue(notPluggedIn, 214, "");
    nextChargeFullCycleLabelTextViewNotPluggedIn = addStatusLabel(notPluggedIn, 231, "Next Full Cycle Due:");
    nextChargeFullCycleStatusTextViewNotPluggedIn = addStatusValue(notPluggedIn, 231, "");
    // These text views were added to their pages inside addText, where the member they end up in
    // is not known, so ZVP_NAMED is applied to the members afterwards.
    ZVP_NAMED(startLevel1ChargingLabelTextView);
    ZVP_NAMED(startLevel2ChargingLabelTextView);
    ZVP_NAMED(chargeAlarmsLabelTextView);
    ZVP_NAMED(chargeAlarmsStatusTextView);
    ZVP_NAMED(backGroundChargingLabelTextView);
    ZVP_NAMED(backGroundChargingStatusTextView);
    ZVP_NAMED(chargeTypeLabelTextView);
    ZVP_NAMED(chargeTypeStatusTextView);
    ZVP_NAMED(lastChargeFullCycleLabelTextView);
    ZVP_NAMED(lastChargeFullCycleStatusTextView);
    ZVP_NAMED(nextChargeFullCycleLabelTextView);
    ZVP_NAMED(nextChargeFullCycleStatusTextView);
    ZVP_NAMED(lastChargeFullCycleLabelTextViewNotPluggedIn);
    ZVP_NAMED(lastChargeFullCycleStatusTextViewNotPluggedIn);
    ZVP_NAMED(nextChargeFullCycleLabelTextViewNotPluggedIn);
    ZVP_NAMED(nextChargeFullCycleStatusTextViewNotPluggedIn);

    // The full-cycle dates, as stored once a cycle has been recorded
    const bool recorded = fullChargeLastCompletedUnixTime != 0;
    // A stored time of 0 means that no full cycle has been recorded, and then the stored text is
    // not read at all. If the time is set but the text is missing, the line stays blank. The time
    // field must be loaded from the settings before this runs.
    const std::string lastText =
        recorded ? defaults.stringForKey(key::fullChargeLastCompletedString).value_or("") : "Not Available";
    const std::string nextText =
        recorded ? defaults.stringForKey(key::fullChargeNextDueString).value_or("") : "Due Now";
    // Both pages carry their own copies of the two dates. They are filled here only when the
    // dashboard is built, so code that records a new cycle later has to set the views on both
    // pages.
    lastChargeFullCycleStatusTextView->setText(lastText);
    lastChargeFullCycleStatusTextViewNotPluggedIn->setText(lastText);
    nextChargeFullCycleStatusTextView->setText(nextText);
    nextChargeFullCycleStatusTextViewNotPluggedIn->setText(nextText);

    // The digits, above the lines
    for (const auto* field : {&batteryPercentageChargingPrecentageView, &batteryPercentageChargingHundredView,
                              &batteryPercentageChargingTensView, &batteryPercentageChargingSingleView,
                              &batteryPercentageChargingDotView, &batteryPercentageChargingTenthsView,
                              &batteryChargingTimeHourTensView, &batteryChargingTimeHourOnesView,
                              &batteryChargingTimeMinTensView, &batteryChargingTimeMinOnesView,
                              &batteryChargingTimeSecTensView, &batteryChargingTimeSecOnesView,
                              &batteryChargingTimeColon_1_View, &batteryChargingTimeColon_2_View})
        charging.addSubview(*field);
    ZVP_NAMED(batteryPercentageChargingPrecentageView);
    ZVP_NAMED(batteryPercentageChargingHundredView);
    ZVP_NAMED(batteryPercentageChargingTensView);
    ZVP_NAMED(batteryPercentageChargingSingleView);
    ZVP_NAMED(batteryPercentageChargingDotView);
    ZVP_NAMED(batteryPercentageChargingTenthsView);
    ZVP_NAMED(batteryChargingTimeHourTensView);
    ZVP_NAMED(batteryChargingTimeHourOnesView);
    ZVP_NAMED(batteryChargingTimeMinTensView);
    ZVP_NAMED(batteryChargingTimeMinOnesView);
    ZVP_NAMED(batteryChargingTimeSecTensView);
    ZVP_NAMED(batteryChargingTimeSecOnesView);
    ZVP_NAMED(batteryChargingTimeColon_1_View);
    ZVP_NAMED(batteryChargingTimeColon_2_View);
}

// ============================================================================
// [SECTION] Pages
// ============================================================================

void ZelvoraProViewController::showRechargeDash() {
    // The two pages get opposite values from one flag, so exactly one of them is visible after
    // this call.
    rechargingDashNotPluggedInView->setHidden(deviceIsCharging);
    rechargingDashView->setHidden(!deviceIsCharging);
    // The caption is refreshed only when its page is the one shown. On the charging page it may be
    // out of date, which does no harm because the next switch comes through here.
    if (!deviceIsCharging) showChargePageCaption();
}

void ZelvoraProViewController::showChargePageCaption() {
    // The title stands for all three caption views, since loadChargingDash creates them in the
    // same run.
    if (!chargePageTitleTextView) return;  // the dashboard is built on its first visit
    const ChargePageCaption caption =
        chargePageCaption({.state = services.device.batteryState(), .platformLevel = platformLevel()});
    chargePagePictureView->setImageNamed(caption.picture);
    chargePageTitleTextView->setText(caption.title);
    // The colour follows the caption's own pluggedIn value rather than deviceIsCharging: this page
    // also appears for a battery that is plugged in but not charging, and that case gets the green
    // title.
    chargePageTitleTextView->setTextColor(caption.pluggedIn ? kPluggedInTitle : kUnpluggedTitle);
    chargePageLineTextView->setText(caption.line);
}

// ============================================================================
// [SECTION] Drawing
// ============================================================================

void ZelvoraProViewController::drawChargingLevel() {
    // Any negative level means "unknown". It has to be caught before the digits are cut out below,
    // where the minus sign would be taken for a digit.
    if (batteryLevel < 0) {
        // A level the battery cannot say: dashes, never a level of 0.
        batteryPercentageNightViewTextStr = "--%";
        batteryPercentageNightViewText->setText(batteryPercentageNightViewTextStr);
        // The night view's text is set before this check because it does not depend on the
        // dashboard, so it stays current even if the charge screen has never been opened.
        if (!batteryPercentageChargingTenthsView) return;
        // The hundreds place is blanked rather than dashed. The dot and the percent sign are not
        // touched, so the row keeps its shape with three unknown digits.
        batteryPercentageChargingHundredView->setImageNamed("charging_blank.png");
        for (ImageView* digit : {batteryPercentageChargingTensView.get(), batteryPercentageChargingSingleView.get(),
                                 batteryPercentageChargingTenthsView.get()})
            digit->setImageNamed(kUnknownDigit);
        return;
    }
    // Levels above 100 are drawn as 100, so the text below has at most three characters.
    const int level = std::min(batteryLevel, 100);
    const int tenths = tenthsPercentCharging;
    // Used for both displays. With 3 tenths, level 7 gives "07.3%" in the night view and level 47
    // gives "47.3%"; at 100 the tenths are dropped and the text is "100%".
    const std::string digits = std::to_string(level);
    // The night view shows the same level as text.
    if (level >= 100)
        batteryPercentageNightViewTextStr = "100%";
    else
        batteryPercentageNightViewTextStr =
            (level < 10 ? "0" + digits : digits) + "." + std::to_string(tenths) + "%";
    batteryPercentageNightViewText->setText(batteryPercentageNightViewTextStr);
    // Placed before the dashboard check, so it is also called while the charge screen has not been
    // built.
    tellBackground();

    if (!batteryPercentageChargingTenthsView) return;  // the dashboard is built on its first visit
    batteryPercentageChargingTenthsView->setImageNamed(digitImage(tenths));
    // A full battery overrides the tenths drawn just above. With level 100 and 4 tenths left over,
    // the page shows 100.0 and not 100.4.
    if (level >= 100) {
        batteryPercentageChargingHundredView->setImageNamed("charging_1.png");
        batteryPercentageChargingTensView->setImageNamed("charging_0.png");
        batteryPercentageChargingSingleView->setImageNamed("charging_0.png");
        batteryPercentageChargingTenthsView->setImageNamed("charging_0.png");
        return;
    }
    batteryPercentageChargingHundredView->setImageNamed("charging_blank.png");
    // Below 10 the text has a single character, so the tens place gets a fixed zero and the ones
    // place takes character 0: level 7 draws 0 and 7, level 47 draws 4 and 7. Reading character 1
    // for level 7 would give the string's end instead of a digit.
    batteryPercentageChargingTensView->setImageNamed(level < 10 ? "charging_0.png" : digitImage(digits[0]));
    batteryPercentageChargingSingleView->setImageNamed(digitImage(digits[level < 10 ? 0 : 1]));
}

void ZelvoraProViewController::drawChargingTime() {
    if (!batteryChargingTimeHourTensView) return;  // the dashboard is built on its first visit
    // Either condition alone is enough for dashes: a known level can still lack a time, and a time
    // left from earlier is not shown once the level is unknown. The colons stay as they are.
    if (batteryLevel < 0 || !chargingTimeKnown) {
        // Without a level, or before this computer's battery gives a time to
        // full, there is no time to show: dashes.
        for (ImageView* digit : {batteryChargingTimeHourTensView.get(), batteryChargingTimeHourOnesView.get(),
                                 batteryChargingTimeMinTensView.get(), batteryChargingTimeMinOnesView.get(),
                                 batteryChargingTimeSecTensView.get(), batteryChargingTimeSecOnesView.get()})
            digit->setImageNamed(kUnknownDigit);
        return;
    }
    // Expects 0 to 99, because it fills exactly two places: 7 draws 0 and 7, 42 draws 4 and 2. A
    // value of 120 would lose its last digit and appear as 12. Nothing is carried between hours,
    // minutes and seconds here, so the caller's fields must already be split.
    auto draw = [](int value, ImageView& tensView, ImageView& onesView) {
        const std::string text = std::to_string(value);
        if (value < 10) {
            tensView.setImageNamed("charging_0.png");
            onesView.setImageNamed(digitImage(text[0]));
        } else {
            tensView.setImageNamed(digitImage(text[0]));
            onesView.setImageNamed(digitImage(text[1]));
        }
    };
    draw(chargingTimeHrs, *batteryChargingTimeHourTensView, *batteryChargingTimeHourOnesView);
    draw(chargingTimeMin, *batteryChargingTimeMinTensView, *batteryChargingTimeMinOnesView);
    draw(chargingTimeSec, *batteryChargingTimeSecTensView, *batteryChargingTimeSecOnesView);
}

void ZelvoraProViewController::setStepLineColours(Color stepOne, Color stepTwo) {
    // The colours are stored before the views are touched, so the call also counts when the lines
    // do not exist yet: loadChargingDash builds them with the stored colours.
    stepOneLineColour = stepOne;
    stepTwoLineColour = stepTwo;
    if (startLevel1ChargingLabelTextView) startLevel1ChargingLabelTextView->setTextColor(stepOne);
    if (startLevel2ChargingLabelTextView) startLevel2ChargingLabelTextView->setTextColor(stepTwo);
}

void ZelvoraProViewController::setStageBulletLarge(int stage, bool large) {
    // The references pick one stage's flags, transform and bullet, so the rest is written once.
    // Any stage other than 1 is treated as stage 2.
    bool& isLarge = stage == 1 ? bulletLargeStage1 : bulletLargeStage2;
    bool& isSmall = stage == 1 ? bulletSmallStage1 : bulletSmallStage2;
    Transform3D& kept = stage == 1 ? ca3DstartChargingStep1ImageTrans : ca3DstartChargingStep2ImageTrans;
    const std::shared_ptr<ImageView>& bullet = stage == 1 ? startChargingStep1ImageView : startChargingStep2ImageView;
    // The flags let a change through only when the size really differs. The scaling multiplies the
    // kept transform, so a second "large" call without this test would grow the bullet to about
    // 2.3 times its size.
    if (large && isSmall) {
        // A 15 by 10 bullet grows to about 22.7 by 15.2. This factor and the 0.66 below must stay
        // inverses of each other, or the bullet would drift in size with every change.
        kept = kept.scaled(1.5151515f, 1.5151515f, 1.0f);  // the float nearest 1 / 0.66
    } else if (!large && isLarge) {
        kept = kept.scaled(0.66f, 0.66f, 1.0f);
    } else {
        return;
    }
    isLarge = large;
    isSmall = !large;
    // The flags and the transform are updated even when there is no bullet view yet. The layer
    // receives the whole kept transform, not a further step, so it does not depend on what the
    // layer held before.
    if (bullet) bullet->setLayerTransform(kept);
}

}  // namespace zvp
