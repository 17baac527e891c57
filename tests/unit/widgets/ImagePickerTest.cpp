// The photo picker and its move-and-scale step through the window's input
// path, and the script's pick-image and wheel commands.
#include "platform/automation/PickerCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/images/ThemeImage.h"
#include "platform/ui/CellListView.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/PhotoEditorView.h"
#include "platform/images/PngFile.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "WidgetTestSupport.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>

using namespace zvp;
using namespace zvp::test;
namespace fs = std::filesystem;

namespace {

using Rgba = std::array<uint8_t, 4>;
// Samples are compared with these exactly, so tests read pixels well away from the borders between
// colours, where scaling could mix them.
const Rgba kRed{230, 20, 20, 255}, kBlue{20, 30, 230, 255}, kGreen{20, 210, 40, 255};

// A w x h picture: red left of splitX, blue right of it, green below splitY.
Pixmap picture(int w, int h, int splitX, int splitY) {
    Pixmap p{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Green is decided first and so covers the full width below splitY. A splitY at or
            // beyond the height gives no green at all, as for the 1000 x 500 picture with splitY
            // 1000.
            const Rgba c = y >= splitY ? kGreen : x < splitX ? kRed : kBlue;
            // Rows follow each other without padding, four bytes a pixel: in a picture 300 wide,
            // pixel (3, 1) starts at byte (300 + 3) * 4 = 1212.
            std::copy(c.begin(), c.end(), p.rgba.begin() + (ptrdiff_t(y) * w + x) * 4);
        }
    return p;
}

// Takes the picture by value because the surface needs writable pixels. The ASSERT leaves only
// this function, so the caller carries on after a failure.
void writePng(const fs::path& file, Pixmap p) {
    // The surface borrows the pixels instead of copying them, so p has to outlive it. RGBA32 means
    // the byte order red, green, blue, alpha on any machine, which matches the Pixmap.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), p.width, p.height, 32, p.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    std::string bytes, error;
    ASSERT_TRUE(encodePng(s, &bytes, &error)) << error;
    // Frees the surface alone; the pixels still belong to p.
    SDL_FreeSurface(s);
    std::ofstream(file, std::ios::binary) << bytes;
}

Rgba at(const Pixmap& p, int x, int y) {
    const auto* c = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
    return {c[0], c[1], c[2], c[3]};
}

// Keeps a copy of each pick, because the reference is only promised for the length of the call.
struct Heard : ImagePickerDelegate {
    std::vector<PickedImage> picks;
    int cancels = 0;
    void imagePickerDidFinishPicking(ImagePicker&, const PickedImage& info) override { picks.push_back(info); }
    void imagePickerDidCancel(ImagePicker&) override { ++cancels; }
};

}  // namespace

struct ImagePickerTest : WidgetFixture {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // pictures.
    fs::path pictures = fs::temp_directory_path() /
                        ("zvp-pictures-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Declared before the window, which is given a pointer to it, so that the controller is
    // destroyed after the window.
    ViewController screen{ui};
    std::unique_ptr<Window> window;
    std::shared_ptr<ImagePicker> imagePicker;
    Heard heard;

    void SetUp() override {
        // Clears what an aborted run with the same process id may have left, as extra files would
        // shift the grid's indices.
        fs::remove_all(pictures);
        fs::create_directories(pictures / "holiday");
        writePng(pictures / "wide.png", picture(1000, 500, 500, 1000));
        writePng(pictures / "holiday" / "tall.png", picture(300, 600, 150, 300));
        // Has a picture's extension but not its content, so it is listed in the grid and fails
        // only when chosen.
        std::ofstream(pictures / "notes.png") << "not a picture";
        // Newest first: notes, then tall, then wide.
        const auto now = fs::file_time_type::clock::now();
        // The files are written within moments of each other, so their times are set apart by
        // whole hours to make the order certain. The notes file keeps its own time and stays
        // newest.
        fs::last_write_time(pictures / "wide.png", now - std::chrono::hours(2));
        fs::last_write_time(pictures / "holiday" / "tall.png", now - std::chrono::hours(1));
        window = std::make_unique<Window>(ui, WindowOptions{true, 1});
        std::string error;
        ASSERT_TRUE(window->open(&error)) << error;
        window->setRootViewController(&screen);
        window->makeKeyAndVisible();  // shown, as the delegate shows it
        // With inline loading the outcome of a choice is there as soon as chooseFile or a tap
        // returns, so tests check the step without waiting.
        imagePicker = std::make_shared<ImagePicker>(ui, pictures, PictureLoader::Mode::Inline);
        ZVP_NAMED(imagePicker);
        imagePicker->setDelegate(&heard);
    }
    void TearDown() override {
        // The window goes first, while the controller it points to still exists.
        window.reset();
        fs::remove_all(pictures);
    }
    void tap(Point p) {
        window->injectTouch(TouchPhase::Began, p);
        window->injectTouch(TouchPhase::Ended, p);
    }
    Point cell(int index) {
        // Cells are found through the grid's own layout, so a change of cell size needs no change
        // here. The index counts in the order of files().
        CellListView* grid = firstViewOf<CellListView>(*imagePicker);
        const Rect r = grid->cellRect(index);
        return toCanvas(*grid, {r.midX(), r.midY()});
    }
    // Canvas points of the buttons: the first two belong to the move-and-scale step and lie evenly
    // about the middle, (84 + 236) / 2 = 160; the last is the grid's own Cancel. They have to
    // follow any change of layout.
    static constexpr Point kChoose{236, 431}, kCancel{84, 431}, kGridCancel{279, 22};
};

TEST_F(ImagePickerTest, TheGridListsThePicturesNewestFirstAndATapOpensTheMoveAndScaleStep) {
    imagePicker->present(true);
    // The picker slides in, so the tap has to wait until the cells are where cellRect says.
    settle();
    EXPECT_EQ(ui.modals.presentedName(), "imagePicker");
    ASSERT_EQ(imagePicker->files(), (std::vector<fs::path>{pictures / "notes.png", pictures / "holiday" / "tall.png",
                                                           pictures / "wide.png"}));
    tap(cell(2));
    ASSERT_EQ(imagePicker->step(), ImagePicker::Step::Editing);
    EXPECT_FLOAT_EQ(imagePicker->editor().zoom(), 1);
    // Just covering the frame, centred: the 2:1 picture's middle 272 x 143 part.
    const Rect framed = imagePicker->editor().framedRegion();
    // At zoom 1 the 2:1 picture fills the frame by its height. The part shown is 500 high and 500
    // * 272 / 143, about 951, wide, leaving some 24 pixels cut on either side.
    EXPECT_NEAR(framed.height, 500, 0.5);
    EXPECT_NEAR(framed.x + framed.width / 2, 500, 0.5);

    tap(kChoose);
    ASSERT_EQ(heard.picks.size(), 1u);
    const PickedImage& picked = heard.picks[0];
    EXPECT_EQ(picked.file, pictures / "wide.png");
    ASSERT_EQ(picked.editedImage.width, PhotoEditorView::kEditedWidth);
    ASSERT_EQ(picked.editedImage.height, PhotoEditorView::kEditedHeight);
    EXPECT_EQ(at(picked.editedImage, 100, 143), kRed);
    EXPECT_EQ(at(picked.editedImage, 444, 143), kBlue);
    // The crop of the edited image is the theme: same shape, nothing cut.
    const Pixmap theme = cropImage(picked.editedImage);
    // The theme has half the edited image's coordinates: (100, 143) becomes (50, 71) and (444,
    // 143) becomes (222, 71), so the same spots are compared.
    EXPECT_EQ(at(theme, 50, 71), kRed);
    EXPECT_EQ(at(theme, 222, 71), kBlue);
}

TEST_F(ImagePickerTest, DraggingAndTheWheelMoveAndScaleThePictureWhichAlwaysCoversTheFrame) {
    imagePicker->present(false);
    // At zoom 1 the full width of 300 is framed, and 300 * 143 / 272, about 158, of the 600 rows.
    // The picture can therefore move only up and down until it is enlarged.
    imagePicker->chooseFile(pictures / "holiday" / "tall.png");  // 300 x 600: red | blue over green
    ASSERT_EQ(imagePicker->step(), ImagePicker::Step::Editing);
    PhotoEditorView& editor = imagePicker->editor();

    // A drag far down and right stops where the picture's corner meets the frame's.
    window->injectTouch(TouchPhase::Began, {160, 200});
    window->injectTouch(TouchPhase::Moved, {900, 2000});
    window->injectTouch(TouchPhase::Ended, {900, 2000});
    Rect framed = editor.framedRegion();
    EXPECT_NEAR(framed.x, 0, 1e-3);
    EXPECT_NEAR(framed.y, 0, 1e-3);

    // The wheel scales around the pointer: the picture's point under it stays.
    const Point pointer{60, 170};
    // Turns the pointer into a picture coordinate: its share of the way across the frame, applied
    // to the region the frame shows.
    const float beforeX = framed.x + (pointer.x - PhotoEditorView::kFrame.x) / PhotoEditorView::kFrame.width * framed.width;
    window->injectWheel(pointer, 5);
    // Each notch multiplies the zoom by 1.15, so five give about 2.01.
    EXPECT_NEAR(editor.zoom(), std::pow(1.15f, 5), 1e-3);
    framed = editor.framedRegion();
    const float afterX = framed.x + (pointer.x - PhotoEditorView::kFrame.x) / PhotoEditorView::kFrame.width * framed.width;
    EXPECT_NEAR(afterX, beforeX, 0.01);
    // More notches than either limit needs: the zoom stops at its most, and then at 1, below which
    // the picture would no longer cover the frame.
    window->injectWheel(pointer, 100);
    EXPECT_FLOAT_EQ(editor.zoom(), PhotoEditorView::kMostZoom);
    window->injectWheel(pointer, -200);
    EXPECT_FLOAT_EQ(editor.zoom(), 1);

    // Whatever happens, the frame shows picture only.
    for (Point to : {Point{-2000, -2000}, Point{3000, -500}, Point{160, 3000}}) {
        window->injectTouch(TouchPhase::Began, {160, 200});
        window->injectTouch(TouchPhase::Moved, to);
        window->injectTouch(TouchPhase::Ended, to);
        framed = editor.framedRegion();
        // The small tolerance allows for float rounding at the edges, not for a visible gap.
        EXPECT_GE(framed.x, -1e-3);
        EXPECT_GE(framed.y, -1e-3);
        EXPECT_LE(framed.x + framed.width, 300 + 1e-3);
        EXPECT_LE(framed.y + framed.height, 600 + 1e-3);
    }
    // Dragged down last, the frame shows the top: red on the left. Dragged
    // up, the bottom: the green half.
    EXPECT_EQ(at(editor.editedImage(), 100, 143), kRed);
    // The picture now stops at its lower edge. The frame shows rows from about 442 to 600, all
    // below the split at 300, so even the middle column is green.
    window->injectTouch(TouchPhase::Began, {160, 400});
    window->injectTouch(TouchPhase::Moved, {160, -3000});
    window->injectTouch(TouchPhase::Ended, {160, -3000});
    EXPECT_EQ(at(editor.editedImage(), 272, 143), kGreen);
}

namespace {

// The origin of the text view under view that shows text (none: nullopt).
std::optional<TextOrigin> originOfText(const View& view, const std::string& text) {
    // Looks at the view itself before its children, so the first match in depth-first order
    // decides.
    if (const auto* shown = dynamic_cast<const TextView*>(&view); shown && shown->text() == text)
        return shown->textOrigin();
    for (const auto& child : view.subviews())
        if (auto origin = originOfText(*child, text)) return origin;
    return std::nullopt;
}

}  // namespace

TEST_F(ImagePickerTest, AFileThatIsNoPictureGetsAnAlertAndTheGridStays) {
    // A plain open of a pipe for reading waits until someone writes to it. Nobody does here, so a
    // picker that simply opened the file would hang the test.
    ASSERT_EQ(::mkfifo((pictures / "pipe.jpg").c_str(), 0600), 0);
    imagePicker->present(false);
    // Three different failures: wrong content, something other than a regular file, and a path
    // that does not exist. Each needs its own reason in the message.
    const struct {
        fs::path file;
        const char* says;
    } cases[] = {
        {pictures / "notes.png", "not a PNG, JPEG or WebP"},
        {pictures / "pipe.jpg", "not a regular file"},
        {pictures / "gone.png", "not there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        imagePicker->chooseFile(c.file);
        EXPECT_EQ(imagePicker->step(), ImagePicker::Step::Grid);
        auto alert = ui.alerts.front();
        ASSERT_NE(alert, nullptr);
        // Shows the file's name without its folder, in curly quotation marks.
        EXPECT_EQ(alert->title(), "\u201C" + c.file.filename().string() + "\u201D cannot be used");
        EXPECT_NE(alert->message().find(c.says), std::string::npos) << alert->message();
        // The file's name is drawn as text from outside; the program's message is not.
        EXPECT_EQ(originOfText(*alert, alert->title()), TextOrigin::Outside);
        EXPECT_EQ(originOfText(*alert, alert->message()), TextOrigin::Program);
        // Clears the alert so that front() in the next round can only be that round's own.
        alert->pressButton(0);
    }
    EXPECT_TRUE(heard.picks.empty());
    EXPECT_EQ(heard.cancels, 0);
}

TEST_F(ImagePickerTest, CancelLeavesTheStepThenThePicker) {
    imagePicker->present(false);
    // Row 2 is the wide picture, the oldest of the three.
    imagePicker->userSelectRow(2);
    ASSERT_EQ(imagePicker->step(), ImagePicker::Step::Editing);
    tap(kCancel);
    EXPECT_EQ(imagePicker->step(), ImagePicker::Step::Grid);
    // Cancel in the editing step only goes back to the grid; the delegate hears of it when the
    // grid itself is cancelled.
    EXPECT_EQ(heard.cancels, 0);
    tap(kGridCancel);
    EXPECT_EQ(heard.cancels, 1);
    EXPECT_TRUE(heard.picks.empty());

    imagePicker->dismiss(true);
    // Called before settle, while the animated dismissal may still be running: from the moment of
    // dismiss, a cancel must not be reported a second time.
    imagePicker->cancel();
    settle();
    EXPECT_EQ(heard.cancels, 1) << "not up any more";
}

TEST_F(ImagePickerTest, PickImageGoesToThePickerWhenItIsUpElseToTheWindowsDropHandler) {
    ScriptRunner runner;
    registerPickerCommands(runner, *window, loop);
    // Runs one line as a whole script; a result other than 0 means that the command failed.
    auto run = [&](const std::string& line) {
        std::istringstream script(line + "\n");
        return runner.run(script, "test");
    };
    ::testing::internal::CaptureStderr();
    // Neither a picker nor a drop handler is there yet, so the command has nowhere to send the
    // file and has to say so.
    EXPECT_NE(run("pick-image " + (pictures / "wide.png").string()), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("no photo picker is up"), std::string::npos);

    std::vector<std::string> dropped;
    window->setDropHandler([&](const std::string& path) { dropped.push_back(path); });
    // The space in the name checks that the command takes the rest of the line as one path instead
    // of splitting it.
    fs::copy_file(pictures / "wide.png", pictures / "my photo.png");
    EXPECT_EQ(run("pick-image " + (pictures / "my photo.png").string()), 0);
    EXPECT_EQ(dropped, std::vector<std::string>{(pictures / "my photo.png").string()});

    imagePicker->present(false);
    EXPECT_EQ(run("pick-image " + (pictures / "my photo.png").string()), 0);
    EXPECT_EQ(imagePicker->step(), ImagePicker::Step::Editing);
    // Still one: with the picker up, the file went to it and not to the drop handler as well.
    EXPECT_EQ(dropped.size(), 1u);
    // Three notches at a point inside the frame give 1.15 cubed, about 1.52.
    EXPECT_EQ(run("wheel 160 220 3"), 0);
    EXPECT_NEAR(imagePicker->editor().zoom(), std::pow(1.15f, 3), 1e-3);
}
