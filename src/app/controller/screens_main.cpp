// Controller main view: the battery picture with the skin and its
// reflection, the percentage in three sizes of digit images, the shared
// wheel, the nav dash, and the hidden containers the other screens fill.
//
// Index of this file
//   [SECTION] Building the view   identityWithPerspective, loadView
//   [SECTION] The simulated battery's caption   showSimulatedBatteryCaption
//   [SECTION] The skin            showSkin
//   [SECTION] The percentage      setBatteryPercentageNotCharging, showCorrectPercentageFontSize,
//                                 hideMainPercentageBatteryLevel
#include "app/ZelvoraProViewController.h"

#include "app/RatingPrompt.h"
#include "app/SettingsKeys.h"
#include "app/SimulatedBattery.h"
#include "app/SkinReference.h"

#include "platform/device/Device.h"
#include "platform/foundation/Log.h"
#include "platform/images/ThemeFolder.h"

#include <algorithm>

namespace zvp {

namespace {

// The three sizes of the percentage: the outer view's size and the inner
// view's frame inside it (slot 0 is not used).
struct PercentageSize {
    Size outer;
    Rect inner;
};
constexpr PercentageSize kPercentageSizes[4] = {
    {}, {{72, 22}, {29, 0, 20, 22}}, {{144, 43}, {60, 0, 34, 43}}, {{216, 66}, {89, 0, 54, 66}}};

std::shared_ptr<ImageView> imageViewWith(Rect frame, const std::string& image, bool hidden = false) {
    auto view = std::make_shared<ImageView>(frame);
    if (!image.empty()) view->setImageNamed(image);
    view->setHidden(hidden);
    return view;
}

}  // namespace

Transform3D identityWithPerspective() {
    Transform3D t;
    t.at(3, 4) = -0.002f;
    return t;
}

// ============================================================================
// [SECTION] Building the view
// ============================================================================

void ZelvoraProViewController::loadView() {
    ViewController::loadView();  // the root view, black, 320 x 480
    View& root = *view();
    const float H = bounds.height;

    imageView = imageViewWith({1, 0, 320, 213}, "battery_empty_4.png");
    root.addSubview(ZVP_NAMED(imageView));

    imageViewSkin = imageViewWith({20, 9, 272, 143}, "");
    showSkin(skinFileInUse);
    root.addSubview(ZVP_NAMED(imageViewSkin));

    // The reflection: the skin's frame, 0.35 of its height, 10 points below it.
    reflectionRect = imageViewSkin->frame();
    reflectionRect.height *= 0.35f;
    reflectionRect.y += imageViewSkin->frame().height + 10;
    reflectionHeight = uint32_t(imageViewSkin->bounds().height * 0.35f);
    reflectionView = imageViewWith(reflectionRect, "");
    reflectionView->setAlpha(0.85f);
    updateReflection();
    root.addSubview(ZVP_NAMED(reflectionView));

    // The empty part of the battery, anchored at its right edge so that a
    // scale shrinks it towards the right and the skin shows to the level.
    imageSliceView = imageViewWith({163, 3, 260, 215}, "battery_empty_filler.png");
    imageSliceView->setAnchorPoint({1.0f, 0.5f});
    root.addSubview(ZVP_NAMED(imageSliceView));

    customizeBadgeExclamationView = imageViewWith({197, 228, 25, 25}, "exclamation_badge.png", true);
    root.addSubview(ZVP_NAMED(customizeBadgeExclamationView));
    rechargingDashView = imageViewWith({0, 0, 320, 480}, "", true);
    root.addSubview(ZVP_NAMED(rechargingDashView));
    rechargingDashNotPluggedInView = imageViewWith({0, 0, 320, 480}, "", true);
    root.addSubview(ZVP_NAMED(rechargingDashNotPluggedInView));
    settingsDashView = imageViewWith({0, 0, 320, 480}, "", true);
    root.addSubview(ZVP_NAMED(settingsDashView));

    playingShortSongSampleView = imageViewWith({37, 219, 240, 78}, "playing_song_sample.png", true);
    playingShortSongSampleView->setLayerTransform(Transform3D::identity());
    ca3DplayingShortSongSampleImageTrans = identityWithPerspective();
    root.addSubview(ZVP_NAMED(playingShortSongSampleView));

    // A zero size: the wheel takes the standard size.
    pickerView = std::make_shared<PickerView>(Rect{0, H - 266, 0, 0});
    pickerView->setDelegate(this);
    pickerView->setDataSource(this);
    pickerView->setShowsSelectionIndicator(true);
    root.addSubview(ZVP_NAMED(pickerView));

    for (int s = 1; s <= 3; ++s) {
        const PercentageSize& size = kPercentageSizes[s];
        const std::string sizeText = std::to_string(s);
        batteryPercentageView[size_t(s)] =
            imageViewWith({0, 104, size.outer.width, size.outer.height}, "0_left_white_" + sizeText + ".png");
        batteryPercentageSingleView[size_t(s)] = imageViewWith(size.inner, "0_right_white_" + sizeText + ".png");
        batteryPercentageView[size_t(s)]->addSubview(ZVP_NAMED(batteryPercentageSingleView, size_t(s)));
        batteryPercentageView[size_t(s)]->setCenter({batteryPercentageCenterX, batteryPercentageCenterY});
        root.addSubview(ZVP_NAMED(batteryPercentageView, size_t(s)));
    }
    showCorrectPercentageFontSize();

    btnSaveView = imageViewWith({20, 178, 99, 23}, "btn_chrome_save.png", true);
    root.addSubview(ZVP_NAMED(btnSaveView));
    btnDeleteView = imageViewWith({129, 178, 65, 23}, "btn_chrome_delete_skin.png", true);
    root.addSubview(ZVP_NAMED(btnDeleteView));
    btnEmailThemeView = imageViewWith({105, 140, 110, 23}, "btn_email_theme.png", true);
    root.addSubview(ZVP_NAMED(btnEmailThemeView));
    btnImportView = imageViewWith({205, 178, 99, 23}, "btn_chrome_import_skin.png", true);
    root.addSubview(ZVP_NAMED(btnImportView));

    navDashView = imageViewWith({0, H - 48, 320, 48}, "nav_dash.png");
    navDashActiveButtonView = imageViewWith({7, 7, 41, 41}, "nav_color_main.png");
    navDashActiveButtonView->setLayerTransform(Transform3D::identity());
    ca3DnavDashActiveButtonTrans = identityWithPerspective();
    navDashView->addSubview(ZVP_NAMED(navDashActiveButtonView));
    root.addSubview(ZVP_NAMED(navDashView));

    // The night view waits below the visible screen.
    dimScreenView = imageViewWith({0, 480, 320, 480}, "");
    batteryPercentageNightView = imageViewWith({45, 100, 210, 65}, "");
    batteryPercentageNightViewText = std::make_shared<TextView>(Rect{0, 0, 210, 65});
    batteryPercentageNightViewText->setBackgroundColor(Color::clear());
    batteryPercentageNightViewText->setTextColor({0.8f, 1.0f, 0.0f, 1.0f});
    batteryPercentageNightViewText->setFont("Verdana-Bold", 50);
    batteryPercentageNightViewText->setAlignment(TextAlignment::Left);
    batteryPercentageNightViewText->setText("05%");
    batteryPercentageNightViewText->setEditable(false);
    batteryPercentageNightView->addSubview(ZVP_NAMED(batteryPercentageNightViewText));
    dimScreenView->addSubview(ZVP_NAMED(batteryPercentageNightView));
    dimScreenUp = false;
    dimScreenTransform = AffineTransform::identity();
    root.addSubview(ZVP_NAMED(dimScreenView));

    // A made-up battery says so on the screens that show a level.
    if (isSimulatedBattery(services.device.batterySource().name())) {
        simulatedBatteryCaptionView = std::make_shared<Label>();
        simulatedBatteryCaptionView->setAlignment(TextAlignment::Center);
        addBelowNightView(ZVP_NAMED(simulatedBatteryCaptionView));
        simulatedBatteryNightCaptionView = std::make_shared<Label>(Rect{0, 14, 320, 16});
        simulatedBatteryNightCaptionView->setFont("Verdana", 10);
        simulatedBatteryNightCaptionView->setTextColor({0.42f, 0.45f, 0.52f, 1.0f});
        simulatedBatteryNightCaptionView->setAlignment(TextAlignment::Center);
        dimScreenView->addSubview(ZVP_NAMED(simulatedBatteryNightCaptionView));
    }

    percentageAnimatePos = {2.0f, 1.0f};
    secondsRemaining = getRemainingChargeSecondsPreToppingCharge();
    services.ratingPrompt.appLaunched();
    startLateLoadingDeadline();
    loadScreen();
}

// ============================================================================
// [SECTION] The simulated battery's caption
// ============================================================================

void ZelvoraProViewController::showSimulatedBatteryCaption() {
    if (!simulatedBatteryCaptionView) return;  // the machine's own battery
    const std::string caption = simulatedBatteryCaption(services.device.batteryState());
    simulatedBatteryNightCaptionView->setText(caption);
    Label& shown = *simulatedBatteryCaptionView;
    shown.setText(caption);
    // Between the battery and the wheel on the main screen, in its white;
    // on the charge pages below their cards, in their quiet blue-grey.
    shown.setHidden(!mainScreenActive() && !chargeScreenActive());
    if (mainScreenActive()) {
        shown.setFrame({0, 194, 320, 16});
        shown.setFont("Arial-BoldMT", 11);
        shown.setTextColor({1.0f, 1.0f, 1.0f, 0.85f});
    } else if (chargeScreenActive()) {
        shown.setFrame({0, 267, 320, 16});
        shown.setFont("Verdana", 10);
        shown.setTextColor({0.60f, 0.66f, 0.76f, 1.0f});
    }
}

// ============================================================================
// [SECTION] The skin
// ============================================================================

void ZelvoraProViewController::showSkin(const std::string& skin) {
    if (!isThemePath(skin)) {
        imageViewSkin->setImageNamed(skin);
        return;
    }
    // Looked at again on every refresh, through the guarded import: the file
    // may have been replaced, by a FIFO, a device, a folder or a huge picture.
    const AppPaths& paths = services.paths;
    const std::string problem = paths.documentsProblem.empty() && isThemeFile(paths.documents, skin)
                                    ? skinPictureCheck_.problemWith(skin)
                                    : skin + " is not a theme file of " + paths.documents.string() + ".";
    if (problem.empty()) {
        imageViewSkin->setImageFile(skin);
        skinPictureProblem_.clear();
        return;
    }
    if (problem != skinPictureProblem_) consoleLog("skin: " + problem + " The first-launch skin shows instead.");
    skinPictureProblem_ = problem;
    imageViewSkin->setImageNamed(findSettingKey(key::skinFileInUse)->firstLaunch);
}

// ============================================================================
// [SECTION] The percentage
// ============================================================================

void ZelvoraProViewController::setBatteryPercentageNotCharging(int level) {
    percentageFontColor = percentageIsColorWhite == 1 ? "white" : "black";
    if (level < 0) {
        // A level the battery cannot say: "--%", never a 0 that reads as empty.
        for (int s = 1; s <= 3; ++s) {
            const std::string suffix = "_" + percentageFontColor + "_" + std::to_string(s) + ".png";
            batteryPercentageView[size_t(s)]->setImageNamed("dash_left" + suffix);
            batteryPercentageSingleView[size_t(s)]->setImageNamed("dash_right" + suffix);
        }
        percentageFontColor.clear();
        return;
    }
    const int shown = std::min(level, 100);
    batteryLevelStr = std::to_string(shown);
    const std::string& c = percentageFontColor;
    if (shown <= 99) {
        batteryLevelStrFirstDigitStr = shown <= 9 ? "0" : batteryLevelStr.substr(0, 1);
        batteryLevelStrSecondDigitStr = shown <= 9 ? batteryLevelStr.substr(0, 1) : batteryLevelStr.substr(1, 1);
    }
    for (thisBatteryPercentageView = 1; thisBatteryPercentageView <= 3; ++thisBatteryPercentageView) {
        const std::string s = std::to_string(thisBatteryPercentageView);
        ImageView& outer = *batteryPercentageView[size_t(thisBatteryPercentageView)];
        ImageView& inner = *batteryPercentageSingleView[size_t(thisBatteryPercentageView)];
        if (shown <= 99) {
            outer.setImageNamed(batteryLevelStrFirstDigitStr + "_left_" + c + "_" + s + ".png");
            inner.setImageNamed(batteryLevelStrSecondDigitStr + "_right_" + c + "_" + s + ".png");
        } else {
            outer.setImageNamed("100_left_" + c + "_" + s + ".png");
            inner.setImageNamed("blank_right_" + c + "_" + s + ".png");
        }
    }
    batteryLevelStr.clear();
    batteryLevelStrFirstDigitStr.clear();
    batteryLevelStrSecondDigitStr.clear();
    percentageFontColor.clear();
    percentageShown = shown;
    tellBackground();
}

void ZelvoraProViewController::showCorrectPercentageFontSize() {
    for (int s = 1; s <= 3; ++s) batteryPercentageView[size_t(s)]->setHidden(true);
    if (percentFontSize >= 1 && percentFontSize <= 3) batteryPercentageView[size_t(percentFontSize)]->setHidden(false);
}

void ZelvoraProViewController::hideMainPercentageBatteryLevel() {
    for (int s = 1; s <= 3; ++s) batteryPercentageView[size_t(s)]->setHidden(true);
}

}  // namespace zvp
