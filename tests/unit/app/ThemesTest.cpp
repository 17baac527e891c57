// The theme screen: the skin catalogue on the wheel, previews, saving and
// leaving; custom themes imported, listed at the next start, deleted and
// mailed; and the pictures and files from outside that must not get in.
#include "ControllerFixture.h"

#include "unit/TraceCapture.h"
#include "unit/images/ImageTestSupport.h"
#include "unit/services/ServicesTestSupport.h"

#include "app/SettingsKeys.h"
#include "app/ThemeMail.h"
#include "platform/images/ImageDecoder.h"
#include "platform/ui/UiContext.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using namespace zvp;
using zvp::testing::ControllerFixture;
namespace fs = std::filesystem;

namespace {

// One finger at one point, in the coordinates of the screen.
TouchSet at(float x, float y) { return {Touch{{x, y}}}; }

// A picture with something to see: a sky over a sea, a sun in the corner.
Pixmap scene(int w, int h) {
    return test::paint(w, h, [&](int x, int y) -> test::Rgba {
        if (x < w / 5 && y < h / 5) return {250, 220, 40, 255};
        return y < h / 2 ? test::Rgba{90, 160, 230, 255} : test::Rgba{20, 70, 140, 255};
    });
}

// Drives the theme screen as a user would, by taps at fixed points, and reads the outcome from the
// views, the store and the Documents folder.
class ThemesTest : public ControllerFixture {
protected:
    fs::path pictures() const { return home / "Pictures"; }
    // The name an imported theme gets: four digits with leading zeros, so theme(1) is
    // IMAGE_0001.PNG and 9999 is the last number that fits.
    fs::path theme(int n) const {
        char name[32];
        std::snprintf(name, sizeof name, "IMAGE_%04d.PNG", n);
        return paths.documents / name;
    }

    void SetUp() override {
        // The base class comes first: it sets up the home directory in which the pictures are
        // placed.
        ControllerFixture::SetUp();
        fs::create_directories(pictures());
        test::writeBytes(pictures() / "beach.png", test::pngBytes(scene(2000, 1000)));
    }

    void tap(float x, float y) {
        controller->touchesBegan(at(x, y));
        controller->touchesEnded(at(x, y));
        // Runs what the touch has queued, so the next line of a test sees its effect.
        loop().runPending();
    }
    void openThemeScreen() {
        tap(80, 455);
        // Gives the change of screens time to end before the next tap.
        wait(0.5);
        ASSERT_TRUE(controller->themeScreenActive());
    }
    // Import, then the picture chosen and framed as it comes.
    void importPicture(const fs::path& file) {
        tap(250, 190);
        ASSERT_TRUE(controller->imagePicker && controller->imagePicker->isPresented());
        controller->imagePicker->chooseFile(file);
        // The file is loaded from the loop, so the step changes to Editing only after this. If the
        // picture was refused, the alert says why in the failure message.
        loop().runPending();
        ASSERT_EQ(controller->imagePicker->step(), ImagePicker::Step::Editing) << frontAlert();
        controller->imagePicker->choose();
        loop().runPending();
        wait(0.5);
    }
    // The user turns the wheel to row; the choice counts once the turn ends.
    void pickRow(int row) {
        // The wheel counts as still turning after this call; the wait lets it come to rest.
        controller->pickerView->userSelectRow(row);
        wait(1);
    }
    // Never a real value, so a key that was not written cannot be mistaken for one that was.
    std::string stored(const char* key) const { return store->stringForKey(key).value_or("(absent)"); }
    std::string skinShown() const { return controller->imageViewSkin->image().name; }
    bool shown(const std::shared_ptr<ImageView>& button) const { return !button->isHidden(); }
    // Everything in Documents, hidden names too.
    std::vector<std::string> documents() const {
        // The names come in the order of the file system, so a test may compare the list with a
        // single name or count it, but not rely on its order.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(paths.documents)) names.push_back(entry.path().filename());
        return names;
    }
};

}  // namespace

TEST_F(ThemesTest, TheWheelListsTheCatalogueAndPreviewsEachSkinWithoutStoringIt) {
    auto& c = launchAndSettle();
    openThemeScreen();
    ASSERT_EQ(c.pickerView->numberOfRowsInComponent(0), 92);
    // The wheel opens on the skin in use, here the first-launch one at index 3.
    EXPECT_EQ(c.pickerView->selectedRowInComponent(0), 3) << "no custom themes: Neon Green";
    EXPECT_EQ(c.skinsTitles[0], "   Blue");
    EXPECT_EQ(c.skinsTitles[83], "   Original Green 'OG'");
    EXPECT_EQ(c.skinsTitles[91], "   Worldcup Ball");
    // Built-in skins are listed by bare file name and found in the resources; a custom theme is
    // listed by its full path.
    for (const std::string& file : c.skinsFiles) EXPECT_TRUE(fs::exists(paths.resources / file)) << file;
    EXPECT_TRUE(c.batteryPercentageView[2]->isHidden());
    EXPECT_TRUE(shown(c.btnSaveView) && shown(c.btnImportView));
    // Deleting and mailing are offered for custom themes only.
    EXPECT_FALSE(shown(c.btnDeleteView) || shown(c.btnEmailThemeView));

    // The first row, one from the middle and the last of the 92.
    for (int row : {0, 40, 91}) {
        pickRow(row);
        EXPECT_EQ(skinShown(), c.skinsFiles[size_t(row)]);
        EXPECT_EQ(c.reflectionView->image().kind, ImageSource::Kind::Pixels);
    }
    // Three previews later the store still holds the skin from before the screen was opened.
    EXPECT_EQ(stored(key::skinFileInUse), "neon_green_skin.png");
    EXPECT_EQ(stored(key::skinRowSelected), "3");
}

TEST_F(ThemesTest, LeavingOrSavingMakesThePreviewTheSkinInUseAndStoresItsRow) {
    auto& c = launchAndSettle();
    openThemeScreen();
    pickRow(20);
    // Going to another screen stores the preview just as Save does.
    tap(132, 455);  // to Settings
    EXPECT_EQ(stored(key::skinFileInUse), "confetti_skin.png");
    EXPECT_EQ(stored(key::skinRowSelected), "20");
    EXPECT_FALSE(shown(c.btnSaveView) || shown(c.btnImportView));

    openThemeScreen();
    EXPECT_EQ(c.pickerView->selectedRowInComponent(0), 20);
    pickRow(30);
    tap(60, 190);  // Save
    EXPECT_TRUE(c.mainScreenActive());
    EXPECT_EQ(stored(key::skinFileInUse), "snow_leopard_skin.png");
    EXPECT_EQ(stored(key::skinRowSelected), "30");
    EXPECT_EQ(skinShown(), "snow_leopard_skin.png");
    // The activities and the skins share one wheel, so closing the theme screen has to put back
    // both the rows and the selection of the main screen.
    EXPECT_EQ(c.pickerView->selectedRowInComponent(0), c.activitiesRowLast) << "back on the activity row";

    // The next start shows it, and the theme screen opens on its row.
    auto& again = launchAndSettle();
    EXPECT_EQ(skinShown(), "snow_leopard_skin.png");
    openThemeScreen();
    EXPECT_EQ(again.pickerView->selectedRowInComponent(0), 30);
}

TEST_F(ThemesTest, AtLowBatteryTheMainScreenShowsRedWhileTheThemeScreenStillPreviews) {
    // 15 % is low enough for the red skin, which is only shown: the skin in use stays the stored
    // one, and the theme screen brings it back to view.
    launchAndSettle(phone(), {0.15f, BatteryState::Unplugged});
    EXPECT_EQ(skinShown(), "red_skin.png");
    openThemeScreen();
    EXPECT_EQ(skinShown(), "neon_green_skin.png");
    pickRow(0);
    EXPECT_EQ(skinShown(), "blue_skin.png");
    // Closing the screen stores blue, yet shows red again, since the battery is still low.
    tap(26, 455);
    EXPECT_EQ(skinShown(), "red_skin.png");
    EXPECT_EQ(stored(key::skinFileInUse), "blue_skin.png");
}

// The topping charge ends on a tick while the user turns the skin wheel.
TEST_F(ThemesTest, ARefreshOnTheThemeScreenKeepsTheSkinWheelAndItsPreview) {
    auto& c = launchAndSettle(phone(), {0.5f, BatteryState::Charging});
    ASSERT_TRUE(c.deviceIsCharging);
    // At 100 % the topping charge begins, which is stage 1.
    setBattery(1.0f, BatteryState::Charging);
    ASSERT_EQ(c.chargingStageCompleted, 1);
    openThemeScreen();
    pickRow(10);
    const std::string activityRow = stored(key::activitiesRowLast);
    // The topping charge takes three minutes, so 185 s carry the program past its end, where it
    // refreshes the main screen's contents.
    ticks(185);
    ASSERT_EQ(c.chargingStageCompleted, 2) << "the topping charge ended while the theme screen was up";
    EXPECT_TRUE(c.pickingSkins);
    EXPECT_EQ(c.pickerView->numberOfRowsInComponent(0), 92);
    EXPECT_EQ(c.pickerView->selectedRowInComponent(0), 10);
    EXPECT_EQ(skinShown(), c.skinsFiles[10]);
    // The wheel must still answer as the skin wheel after the refresh, not merely look like it.
    pickRow(2);
    EXPECT_EQ(skinShown(), c.skinsFiles[2]);
    // Had the refresh handed the wheel back to the activities, row 10 or row 2 would have been
    // stored as the activity row.
    EXPECT_EQ(stored(key::activitiesRowLast), activityRow);
}

TEST_F(ThemesTest, APlugInWhileTheThemeScreenIsUpIsTrackedWhenItCloses) {
    auto& c = launchAndSettle(phone(), {0.3f, BatteryState::Unplugged});
    openThemeScreen();
    setBattery(0.3f, BatteryState::Charging);
    EXPECT_TRUE(c.themeScreenActive());
    // The plug-in is noticed but not acted on while the theme screen is up; closing the screen
    // starts the tracking and brings up the charge screen.
    EXPECT_FALSE(c.deviceIsCharging);
    tap(26, 455);  // Main
    EXPECT_TRUE(c.deviceIsCharging);
    EXPECT_TRUE(c.chargeScreenActive());
    EXPECT_TRUE(c.startedFullChargeCycle);
}

TEST_F(ThemesTest, AnImportedPhotoIsTheFirstRowKeptAcrossAStartAndDeletedByItsPath) {
    auto& c = launchAndSettle();
    openThemeScreen();
    importPicture(pictures() / "beach.png");
    ASSERT_EQ(documents(), std::vector<std::string>{"IMAGE_0001.PNG"});
    const ImageResult written = readImageFile(theme(1));
    ASSERT_TRUE(written.ok());
    // The picture of 2000 x 1000 is cut and scaled to the size of a skin before it is written.
    EXPECT_EQ(written.image.width, 272);
    EXPECT_EQ(written.image.height, 143);
    EXPECT_FALSE(c.imagePicker->isPresented());
    EXPECT_EQ(c.skinsTitles[0], "   Custom Theme");
    EXPECT_EQ(c.skinsFiles[0], theme(1).string());
    EXPECT_EQ(c.pickerView->numberOfRowsInComponent(0), 93);
    EXPECT_EQ(c.pickerView->selectedRowInComponent(0), 0);
    EXPECT_EQ(skinShown(), theme(1).string());
    EXPECT_TRUE(shown(c.btnDeleteView) && shown(c.btnEmailThemeView));
    EXPECT_EQ(stored(key::skinFileInUse), "neon_green_skin.png") << "nothing is stored at import";
    tap(26, 455);
    // A custom theme is stored by its full path, so that a later start can tell it from a built-in
    // skin.
    EXPECT_EQ(stored(key::skinFileInUse), theme(1).string());
    EXPECT_EQ(stored(key::skinRowSelected), "0");

    // A second theme goes in front; then a start lists both by number.
    openThemeScreen();
    importPicture(pictures() / "beach.png");
    // In the running program the newest theme is row 0; the start below sorts by number instead,
    // which puts the same theme at row 1.
    EXPECT_EQ(c.skinsFiles[0], theme(2).string());
    tap(26, 455);
    auto& again = launchAndSettle();
    // Until the theme screen is opened the list is short: the two themes and four built-in skins.
    // Opening it loads the whole catalogue.
    ASSERT_EQ(again.skinsFiles.size(), 6u);
    EXPECT_EQ(again.skinsFiles[0], theme(1).string());
    EXPECT_EQ(again.skinsFiles[1], theme(2).string());
    EXPECT_EQ(skinShown(), theme(2).string());
    // The stored row 0 now holds the other theme: the file decides.
    openThemeScreen();
    // The stored row is 0, but the stored file is that of theme 2, now at index 1. Trusting the
    // row would select theme 1, and the Delete below would remove the wrong file.
    EXPECT_EQ(again.pickerView->selectedRowInComponent(0), 1);
    tap(160, 190);  // Delete
    EXPECT_EQ(documents(), std::vector<std::string>{"IMAGE_0001.PNG"});
    // The row that moves up into the deleted one's place becomes the preview, here the first
    // built-in skin.
    EXPECT_EQ(again.skinsFiles[1], "blue_skin.png");
    EXPECT_EQ(skinShown(), "blue_skin.png");
    EXPECT_FALSE(shown(again.btnDeleteView) || shown(again.btnEmailThemeView));
    tap(160, 190);  // Delete is not offered for a built-in skin
    // 92 built-in skins and the one theme left: the second tap removed nothing.
    EXPECT_EQ(again.skinsFiles.size(), 93u);
    tap(26, 455);
    EXPECT_EQ(stored(key::skinFileInUse), "blue_skin.png");
}

TEST_F(ThemesTest, AFirstLaunchShowsTheFourthSkinRowUntilTheStoredSkinIsLoaded) {
    // A theme lists before the built-in skins, so the fourth row is the navy
    // skin; the store gets the first-launch skin, which the next start shows.
    test::writeBytes(theme(1), test::pngBytes(scene(272, 143)));
    auto& first = launch();
    // With one theme in front every built-in skin moves down by one, so index 3 holds what was
    // index 2, the navy skin, instead of neon green.
    EXPECT_EQ(first.skinFileInUse, "navy_skin.png");
    EXPECT_EQ(stored(key::skinFileInUse), "neon_green_skin.png");
    stop();
    EXPECT_EQ(launch().skinFileInUse, "neon_green_skin.png");
}

TEST_F(ThemesTest, NineteenThemesAndMoreAllGetAWheelRow) {
    const std::string bytes = test::pngBytes(scene(272, 143));
    for (int n = 1; n <= 19; ++n) test::writeBytes(theme(n), bytes);
    auto& c = launchAndSettle();
    openThemeScreen();
    importPicture(pictures() / "beach.png");
    // Nineteen listed at the start and one imported make twenty.
    ASSERT_EQ(c.pickerView->numberOfRowsInComponent(0), 92 + 20);
    EXPECT_EQ(c.skinsFiles[0], theme(20).string());
    // Index 111, the last row, must have a view of its own.
    EXPECT_NE(c.viewForRow(*c.pickerView, 92 + 19, 0), nullptr);
    pickRow(19);
    // The new theme 20 took row 0 and pushed the others down by one, so theme n is now at row n.
    EXPECT_EQ(skinShown(), theme(19).string());
}

TEST_F(ThemesTest, AFullThemeFolderIsAnAlertAndAddsNoRow) {
    auto& c = launchAndSettle();
    dismissAlerts();
    // Empty files are enough, since a number counts as taken by its name. They are made after the
    // launch so that the running program has not listed them, which keeps the rows at 92.
    for (int n = 1; n <= 9999; ++n) std::ofstream{theme(n)};  // taken since the start-up listing
    openThemeScreen();
    importPicture(pictures() / "beach.png");
    EXPECT_EQ(frontAlert(), "The theme cannot be saved");
    EXPECT_NE(ui->alerts.front()->message().find("full"), std::string::npos) << ui->alerts.front()->message();
    EXPECT_EQ(c.skinsFiles.size(), 92u);
    EXPECT_EQ(skinShown(), "neon_green_skin.png");
    EXPECT_FALSE(shown(c.btnDeleteView));
    // A temporary file left behind would make it 10000.
    EXPECT_EQ(documents().size(), 9999u) << "nothing written, not even a temporary file";
}

// Pictures dropped on the theme screen that must not become themes: each
// gets an alert from the picker, and nothing is written or listed.
TEST_F(ThemesTest, PicturesThatCannotBeUsedGetAnAlertAndLeaveNoThemeBehind) {
    const std::string png = test::pngBytes(scene(64, 32));
    const std::string jpeg = test::jpegBytes(scene(64, 32), home / "scratch.jpg");
    // A whole PNG whose header claims 30000 x 30000.
    std::string huge = png;
    // 30000 is 0x7530, stored with the high byte first. The length is given because the text
    // begins with zero bytes, where a plain C string would end.
    const std::string side("\0\0\x75\x30", 4);
    // In a PNG the width is at byte 16 and the height at byte 20, behind the 8-byte signature and
    // the length and type of the first chunk. Sizes that large have to be refused from the header,
    // before memory for the pixels is asked for.
    huge.replace(16, 4, side).replace(20, 4, side);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"cut.png", png.substr(0, png.size() / 2)},
        {"cut.jpg", jpeg.substr(0, jpeg.size() / 2)},
        {"tall.png", test::pngBytes(test::paint(1, 100000, [](int, int) { return test::Rgba{0, 0, 0, 255}; }))},
        {"huge.png", huge},
        {"empty.png", ""},
        {"notes.png", "shopping: bread, milk\n"},
    };
    std::vector<fs::path> dropped;
    for (const auto& f : files) {
        test::writeBytes(pictures() / f.name, f.bytes);
        dropped.push_back(pictures() / f.name);
    }
    // Opening a FIFO for reading waits for a writer, and none ever comes here: a picker that
    // simply opened the file would hang the test.
    ASSERT_EQ(::mkfifo((pictures() / "fifo.png").c_str(), 0600), 0);
    fs::create_directory(pictures() / "folder.png");
    for (const char* other : {"fifo.png", "folder.png"}) dropped.push_back(pictures() / other);
    // A device that never reaches an end, so reading it whole would not stop either.
    dropped.push_back("/dev/zero");

    auto& c = launchAndSettle();
    dismissAlerts();
    openThemeScreen();
    for (const fs::path& file : dropped) {
        SCOPED_TRACE(file.string());
        // The drop itself brings up the picker; no tap on Import is needed.
        c.fileDroppedOnWindow(file);
        loop().runPending();
        EXPECT_EQ(frontAlert(), "\u201C" + file.filename().string() + "\u201D cannot be used");
        dismissAlerts();
        // After the alert the picker is back at its grid, ready for another picture, and the next
        // drop goes to the same picker.
        EXPECT_EQ(c.imagePicker->step(), ImagePicker::Step::Grid);
        EXPECT_TRUE(documents().empty());
    }
    EXPECT_EQ(c.skinsFiles.size(), 92u);

    // A good picture dropped off the theme screen is left alone.
    c.imagePicker->cancel();
    wait(0.5);
    tap(26, 455);
    c.fileDroppedOnWindow(pictures() / "beach.png");
    loop().runPending();
    EXPECT_FALSE(c.imagePicker->isPresented());
}

// What the store or Documents may hold that is no theme picture: the
// battery shows the first-launch skin, at start and on every refresh.
TEST_F(ThemesTest, ASkinFileThatIsNoPictureShowsTheFirstLaunchSkinAndNeverHangs) {
    const std::string good = test::pngBytes(scene(272, 143));
    test::writeBytes(theme(1), good);
    ASSERT_EQ(::mkfifo(theme(3).c_str(), 0600), 0);
    fs::create_directory(theme(4));
    // The link points to a file that exists and can be read but holds no picture.
    fs::create_symlink("/etc/passwd", theme(2));
    {
        std::ofstream big(theme(5), std::ios::binary);
        // Moving past the end and writing one byte gives the file its length without filling the
        // disk.
        big.seekp(65 * 1024 * 1024);
        big << 'x';  // sparse: over the 64 MB an image file may have
    }
    for (int n : {2, 3, 4, 5}) {
        SCOPED_TRACE(theme(n).string());
        // A start just to get at the store. The name is written behind the program's back and
        // synchronized, so that the launch after it reads it like any stored skin.
        start();
        store->setObject(theme(n).string(), key::skinFileInUse);
        ASSERT_TRUE(store->synchronize());
        auto& c = launchAndSettle();
        EXPECT_EQ(skinShown(), "neon_green_skin.png");
        // Listed are the regular files with a theme's name: the huge one too,
        // which shows the first-launch skin as well.
        EXPECT_EQ(c.skinsFiles.size(), 6u);
    }

    // A theme in use replaced behind the program's back: the next refresh sees it.
    start();
    store->setObject(theme(1).string(), key::skinFileInUse);
    ASSERT_TRUE(store->synchronize());
    auto& c = launchAndSettle();
    ticks(61);  // from now on every level change is a refresh
    EXPECT_EQ(skinShown(), theme(1).string());
    fs::rename(theme(1), paths.documents / "kept.png");
    // The FIFO now has the name of the skin in use, so a refresh that opened it without a look at
    // its type would hang.
    fs::rename(theme(3), theme(1));
    setBattery(0.49f, BatteryState::Unplugged);
    EXPECT_EQ(skinShown(), "neon_green_skin.png");
    fs::remove(theme(1));
    fs::rename(paths.documents / "kept.png", theme(1));
    // A second change of level, for a second refresh. The picture is back at its path and must be
    // shown: the failure before it is not remembered.
    setBattery(0.48f, BatteryState::Unplugged);
    EXPECT_EQ(skinShown(), theme(1).string());
    EXPECT_TRUE(fs::exists(theme(2)) && fs::is_symlink(theme(2))) << "a link is never removed";
    // While the first-launch skin stood in, the choice of skin was kept.
    EXPECT_EQ(c.skinFileInUse, theme(1).string());
}

TEST_F(ThemesTest, MailingACustomThemeSavesTheMessageAndSaysWhereWithoutAMailProgram) {
    mailHandOff = MailHandoff::HandOff::None;
    auto& c = launchAndSettle();
    dismissAlerts();
    openThemeScreen();
    tap(160, 160);  // E-mail: not offered for a built-in skin
    // The tap on the hidden button wrote no message.
    EXPECT_FALSE(fs::exists(home / "Outbox"));
    importPicture(pictures() / "beach.png");
    tap(160, 160);
    ASSERT_EQ(frontAlert(), "Your device is not currently configured to send out email.");
    std::vector<fs::path> saved;
    for (const auto& entry : fs::recursive_directory_iterator(home / "Outbox"))
        if (entry.is_regular_file()) saved.push_back(entry.path());
    // The message and the theme picture, together in one folder.
    ASSERT_EQ(saved.size(), 2u);
    const fs::path folder = saved[0].parent_path();
    EXPECT_NE(ui->alerts.front()->message().find(folder.string()), std::string::npos) << ui->alerts.front()->message();
    // The picture goes out byte for byte as it is stored.
    EXPECT_EQ(test::readAll(folder / "mytheme.jpg"), test::readAll(theme(1)));
    const std::string message = test::readAll(folder / "message.eml");
    EXPECT_NE(message.find("Subject: My Custom Zelvora Pro Theme!"), std::string::npos);
    // Without a store link the body is the plain one.
    EXPECT_EQ(c.emailBody, themeMailBody(std::nullopt));
    dismissAlerts();
    EXPECT_TRUE(c.themeScreenActive()) << "the theme screen stays as it was";
    EXPECT_TRUE(shown(c.btnEmailThemeView));
}

TEST_F(ThemesTest, AMailProgramThatGivesUpGetsTheSameAlertWhoseButtonOpensTheFolder) {
    zvp::testing::FakePrograms programs;
    programs.add("xdg-email", 3);  // xdg-email with no mail program set up
    programs.add("xdg-open");
    mailHandOff = MailHandoff::HandOff::XdgEmail;
    links = UrlOpener::Mode::Launch;
    launchAndSettle();
    dismissAlerts();
    openThemeScreen();
    importPicture(pictures() / "beach.png");
    // The trace is taken over the tap and the wait for the alert, because the line about the
    // failure is written in between. An ASSERT that fails in here leaves just the lambda, so the
    // alert is checked again below.
    const auto traced = zvp::testing::tracedLines([&] {
        tap(160, 160);
        ASSERT_TRUE(zvp::testing::pumpUntil(loop(), [&] { return !frontAlert().empty(); }));
    });
    ASSERT_EQ(programs.calls("xdg-email").size(), 1u);
    ASSERT_EQ(frontAlert(), "Your device is not currently configured to send out email.");
    fs::path folder;
    for (const auto& entry : fs::directory_iterator(home / "Outbox")) folder = entry.path();
    EXPECT_TRUE(fs::exists(folder / "message.eml")) << "the message is kept";
    // The trace names the message file and the exit status, which the alert does not tell the
    // user.
    EXPECT_NE(std::find(traced.begin(), traced.end(),
                        "mail failed " + (folder / "message.eml").string() + ": xdg-email exited with 3"),
              traced.end());
    EXPECT_EQ(ui->alerts.front()->message(), "The message and the theme picture were saved in " + folder.string() + ".");
    EXPECT_EQ(ui->alerts.front()->buttons(), (std::vector<std::string>{"OK", "Open Folder"}));
    // Index 1 is "Open Folder".
    pressFrontAlert(1);
    // The opener is a program of its own, and its call is recorded some time after the press.
    ASSERT_TRUE(zvp::testing::waitFor([&] { return programs.calls("xdg-open").size() == 1; }));
    EXPECT_EQ(programs.calls("xdg-open")[0], std::vector<std::string>{folder.string()});
    EXPECT_EQ(frontAlert(), "");
}

// The link text is placed in an attribute in single quotes, so a quote in the address would end
// the attribute early. It becomes &#39;, as & becomes &amp; and < becomes &lt;. Addresses that are
// not http or https, or that hold a blank, give no link.
TEST(ThemeMail, TheBodyEscapesTheStoreLinkAndLinksOnlyAWebUrl) {
    const struct {
        std::optional<std::string> url;
        const char* link;  // expected in the body; nullptr: no link at all
    } cases[] = {
        {std::nullopt, nullptr},
        {"https://store.example/app?id=1&x=2", "<a href='https://store.example/app?id=1&amp;x=2'>"},
        {"https://store.example/a'onmouseover='x", "<a href='https://store.example/a&#39;onmouseover=&#39;x'>"},
        {"http://store.example/<script>", "<a href='http://store.example/&lt;script&gt;'>"},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"https://store example/", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.url.value_or("(none)"));
        const std::string body = themeMailBody(k.url);
        // Found at position 0, which means that the body begins with this text.
        EXPECT_EQ(body.rfind("Hi<br><br>I made this theme for you", 0), 0u);
        EXPECT_NE(body.find("Download Zelvora Pro from the App Store."), std::string::npos);
        if (k.link) {
            // The anchor has to enclose the sentence exactly, with nothing between the tag and the
            // words.
            EXPECT_NE(body.find(std::string(k.link) + "Download Zelvora Pro from the App Store.</a>"),
                      std::string::npos)
                << body;
        } else {
            // The sentence stays in the body as plain text when there is no usable link.
            EXPECT_EQ(body.find("<a"), std::string::npos) << body;
        }
    }
}
