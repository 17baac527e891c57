// Controller themes: the skin catalogue on the theme screen, custom themes
// made of the user's pictures, and a custom theme mailed to a friend.
//
// The theme screen is the main screen with the percentage hidden: the
// battery shows the skin previewed, the shared wheel lists the catalogue,
// and Save, Import, Delete and E-mail sit between them. A preview becomes
// the skin in use when the screen is left or saved. Custom themes are the
// IMAGE_nnnn.PNG files of Documents, written and removed only through the
// guarded theme folder (images/ThemeFolder.h).
//
// Index of this file
//   [SECTION] Catalogue       loadSkinFiles, loadSkinLables, rowOfSkin
//   [SECTION] Theme visit     customizeScreen, saveTheme, showThemeButtons, touchedThemeScreen
//   [SECTION] Custom themes   pickImageToImport, fileDroppedOnWindow, imagePickerDidFinishPicking,
//                             imagePickerDidCancel, deleteCustomSkin
//   [SECTION] Mail            emailTheme, showMailSavedAlert, openMailSavedFolder
#include "app/ZelvoraProViewController.h"

#include "app/PromotionSettings.h"
#include "app/SettingsKeys.h"
#include "app/SkinCatalogue.h"
#include "app/SkinReference.h"
#include "app/ThemeMail.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/images/PhotoLibrary.h"
#include "platform/images/ThemeFolder.h"
#include "platform/images/ThemeImage.h"
#include "platform/services/MailHandoff.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/UiContext.h"

#include <algorithm>
#include <filesystem>
#include <span>

namespace zvp {

namespace {

// One alert with an OK button, answered by nobody.
void showProblem(UiContext& ui, const std::string& title, const std::string& message) {
    std::make_shared<AlertView>(ui, title, message, nullptr, std::vector<std::string>{"OK"})->show();
}

}  // namespace

// ============================================================================
// [SECTION] Catalogue
// ============================================================================

void ZelvoraProViewController::loadSkinFiles() {
    for (const BuiltInSkin& skin : std::span(kBuiltInSkins).subspan(kStartUpSkinCount))
        appendSkin(skin.title, skin.file);
}

void ZelvoraProViewController::loadSkinLables() {
    for (skinSlotRelease = 0; skinSlotRelease < thisSkinSlot; ++skinSlotRelease)
        skinSlotLabel[size_t(skinSlotRelease)].reset();
    thisSkinSlot = 0;
    skinSlotLabel.resize(skinsTitles.size());
    for (const std::string& title : skinsTitles) {
        auto label = std::make_shared<Label>(Rect{0, 0, 319, 42});
        label->setText(title);
        label->setBackgroundColor(Color::clear());
        label->setFont("Arial-BoldMT", 20);
        skinSlotLabel[size_t(thisSkinSlot)] = label;
        ZVP_NAMED(skinSlotLabel, size_t(thisSkinSlot));
        thisSkinSlot += 1;
    }
}

int ZelvoraProViewController::rowOfSkin(const std::string& skin) const {
    const auto found = std::find(skinsFiles.begin(), skinsFiles.end(), skin);
    return found == skinsFiles.end() ? -1 : int(found - skinsFiles.begin());
}

// ============================================================================
// [SECTION] Theme visit
// ============================================================================

void ZelvoraProViewController::customizeScreen() {
    if (pushedCustomizeButton && !skinsFiles.empty()) {
        // The visit opens on the row of the skin in use: the stored row
        // names another skin once custom themes came or went since it was
        // saved. A skin in use that is in no row (its theme file went) gives
        // way to the stored row's skin.
        const int row = rowOfSkin(skinFileInUse);
        skinRowSelected = row >= 0 ? row : std::clamp(skinRowSelected, 0, int(skinsFiles.size()) - 1);
    }
    pickerSelectRow = skinRowSelected;
    editingCustomSkin = false;
    if (pushedCustomizeButton) {
        pickerView->reloadAllComponents();
        pickerView->selectRow(pickerSelectRow, 0, true);
        imageView->setImageNamed("battery_empty_4.png");
        if (skinRowSelected >= 0 && size_t(skinRowSelected) < skinsFiles.size())
            skinFileToShow = skinsFiles[size_t(skinRowSelected)];
        else
            skinFileToShow = skinFileInUse;
        pushedCustomizeButton = false;
    }
    showSkin(skinFileToShow);
    if (isThemePath(skinFileToShow)) editingCustomSkin = true;
    updateReflection();
    showThemeButtons(true, editingCustomSkin);
}

void ZelvoraProViewController::saveTheme() {
    skinFileInUse = skinFileToShow;
    skinRowSelectedStr = std::to_string(skinRowSelected);
    defaults.setObject(skinRowSelectedStr, key::skinRowSelected);
    defaults.setObject(skinFileInUse, key::skinFileInUse);
    saveDefaults();
    showThemeButtons(false, false);
    customizingSkins = false;
}

void ZelvoraProViewController::showThemeButtons(bool saveAndImport, bool deleteAndEmail) {
    btnSaveView->setHidden(!saveAndImport);
    btnImportView->setHidden(!saveAndImport);
    btnDeleteView->setHidden(!deleteAndEmail);
    btnEmailThemeView->setHidden(!deleteAndEmail);
}

void ZelvoraProViewController::touchedThemeScreen(Point p) {
    // Every row of the theme screen lies in 150 < y < 214.
    if (p.y <= 150 || p.y >= 214) return;
    const bool buttonRow = p.y > 172;
    if (buttonRow && p.x < 116) {
        navButtonPushed(1, 1);
        saveTheme();
    } else if (buttonRow && p.x > 127 && p.x < 193) {
        if (editingCustomSkin) deleteCustomSkin();
    } else if (buttonRow && p.x > 203) {
        pickImageToImport();
    } else if (!buttonRow && p.y < 172 && p.x > 97 && p.x < 224) {
        // Offered only while a custom theme is previewed: a built-in skin
        // has no picture file to mail.
        if (editingCustomSkin) emailTheme(skinFileToShow);
    }
}

// ============================================================================
// [SECTION] Custom themes
// ============================================================================

void ZelvoraProViewController::pickImageToImport() {
    if (!imagePicker) {
        imagePicker = std::make_shared<ImagePicker>(services.ui, services.photoLibrary.folder,
                                                    services.photoLibrary.loading);
        ZVP_NAMED(imagePicker);
        imagePicker->setDelegate(this);
    }
    if (!imagePicker->isPresented()) imagePicker->present(true);
}

void ZelvoraProViewController::fileDroppedOnWindow(const std::string& path) {
    if (!themeScreenActive() || !customizingSkins) {
        consoleLog("a file dropped on the window counts only on the theme screen; " + path + " is left alone");
        return;
    }
    // The picture goes through the picker's move-and-scale step, as a
    // picture of the grid does; the picker reads it through the guarded
    // import and says itself when it cannot be used.
    pickImageToImport();
    imagePicker->chooseFile(path);
}

void ZelvoraProViewController::imagePickerDidFinishPicking(ImagePicker& picker, const PickedImage& info) {
    consoleLog("imagePickerController >");
    const Pixmap cropped = cropImage(info.editedImage);
    picker.dismiss(true);

    if (!services.paths.documentsProblem.empty()) {
        showProblem(services.ui, "The theme cannot be saved",
                    "Custom themes cannot be kept: " + services.paths.documentsProblem + ".");
        return;
    }
    // A row is added only once its file is whole on disk.
    const ThemeSave saved = saveThemeImage(services.paths.documents, cropped);
    if (!saved.ok()) {
        consoleLog("theme import: " + saved.error);
        showProblem(services.ui, "The theme cannot be saved", saved.error);
        return;
    }
    importedImageSavedPath = saved.file.string();
    showSkin(importedImageSavedPath);
    skinsTitles.insert(skinsTitles.begin(), kCustomThemeTitle);
    skinsFiles.insert(skinsFiles.begin(), importedImageSavedPath);
    loadSkinLables();
    skinRowSelected = 0;
    skinFileToShow = importedImageSavedPath;
    pickerView->reloadAllComponents();
    pickerView->selectRow(0, 0, true);
    updateReflection();
    showThemeButtons(true, true);
    editingCustomSkin = true;
}

void ZelvoraProViewController::imagePickerDidCancel(ImagePicker& picker) { picker.dismiss(true); }

void ZelvoraProViewController::deleteCustomSkin() {
    consoleLog("pressed delete");
    // The row is the one of the file previewed, wherever it now is.
    const int row = rowOfSkin(skinFileToShow);
    if (row < 0 || !isThemePath(skinFileToShow)) return;
    const ThemeDelete removed = deleteThemeFile(services.paths.documents, skinFileToShow);
    std::error_code ec;
    const bool gone = removed.ok() || !std::filesystem::exists(std::filesystem::symlink_status(skinFileToShow, ec));
    if (!gone) {
        // Still there: the row stays, so that the theme is not shown as deleted.
        consoleLog("delete: " + removed.error);
        showProblem(services.ui, "The theme cannot be deleted", removed.error + ".");
        return;
    }
    skinsTitles.erase(skinsTitles.begin() + row);
    skinsFiles.erase(skinsFiles.begin() + row);
    loadSkinLables();
    // The row now holds the one that followed: a built-in skin follows every custom theme.
    skinRowSelected = std::min(row, int(skinsFiles.size()) - 1);
    pickerView->reloadAllComponents();
    pickerView->selectRow(skinRowSelected, 0, true);
    skinFileToShow = skinsFiles[size_t(skinRowSelected)];
    customizeScreen();
}

// ============================================================================
// [SECTION] Mail
// ============================================================================

void ZelvoraProViewController::emailTheme(const std::string& themeFile) {
    // Only a theme file of Documents holding a picture is attached: never a
    // link to somewhere else, never whatever took its name.
    const std::string problem = isThemeFile(services.paths.documents, themeFile)
                                    ? skinPictureCheck_.problemWith(themeFile)
                                    : themeFile + " is not a theme file.";
    if (!problem.empty()) {
        showProblem(services.ui, "The theme cannot be mailed", problem);
        return;
    }
    emailBody = themeMailBody(services.promotion.storePageUrl);
    // A mail program that gives up on the message (xdg-email with none set
    // up) is told of later; the message is kept all the same.
    std::weak_ptr<int> alive = lifetime_;
    const MailHandoff::Result sent =
        services.mail.send({kThemeMailSubject, emailBody, themeFile, kThemeAttachmentName, kThemeAttachmentType},
                           [this, alive](const std::filesystem::path& messageFile) {
                               if (alive.lock()) showMailSavedAlert(messageFile.parent_path());
                           });
    if (!sent.saved()) {
        showProblem(services.ui, "The theme cannot be mailed", sent.error + ".");
        return;
    }
    // The desktop's mail program has the message now; without one, it is
    // kept where the user can find it.
    if (!sent.handedOff) showMailSavedAlert(sent.messageFile.parent_path());
}

void ZelvoraProViewController::showMailSavedAlert(const std::filesystem::path& folder) {
    mailSavedFolder = folder;
    mailSavedAlert = std::make_shared<AlertView>(
        services.ui, "Your device is not currently configured to send out email.",
        "The message and the theme picture were saved in " + folder.string() + ".", this,
        std::vector<std::string>{"OK", "Open Folder"});
    mailSavedAlert->show();
}

void ZelvoraProViewController::openMailSavedFolder() {
    std::weak_ptr<int> alive = lifetime_;
    const std::filesystem::path folder = mailSavedFolder;
    auto notOpened = [this, folder] {
        showProblem(services.ui, "The Folder Cannot Be Opened",
                    "No file manager on this computer could open " + folder.string() + ".");
    };
    const bool started = services.urlOpener.openFolder(folder, [alive, notOpened](bool opened) {
        if (alive.lock() && !opened) notOpened();
    });
    if (!started) notOpened();
}

}  // namespace zvp
