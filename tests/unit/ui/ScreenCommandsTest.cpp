/*
 * Runs one-line scripts through a ScriptRunner against a headless window and checks what reaches
 * the controller, the views and the output. The fixture builds one small screen, hands its
 * controller to the window and registers the commands on the runner. Each script then goes from
 * text to command to window, and its effects come back through the Recorder, which acts as
 * controller, picker data source and delegate, and alert delegate at once. Time is the fixture's
 * virtual clock, so drags and waits can be checked by exact durations. The last test needs no
 * window and covers the macro that gives views the names scripts use.
 */
#include "UiFixture.h"

#include "platform/automation/CoreCommands.h"
#include "platform/automation/ScreenCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <sstream>
#include <vector>

using namespace zvp;
using namespace zvp::test;

namespace {

struct Recorder : ViewController, PickerViewDataSource, PickerViewDelegate, AlertViewDelegate {
    using ViewController::ViewController;
    std::vector<std::string> touches;  // "began 50 60"
    std::vector<double> moveTimes;
    std::vector<float> moveXs;
    std::vector<int> picked, pressed;
    // Must be set before any touch moves, since touchesMoved dereferences it; SetUp does so first.
    const Clock* clock = nullptr;

    // Formats the first touch only, with the stream's default number style, so whole coordinates
    // print without decimals: "began 50 60", but "began 1.5 470".
    void note(const char* phase, const TouchSet& t) {
        std::ostringstream s;
        s << phase << ' ' << t.at(0).location.x << ' ' << t.at(0).location.y;
        touches.push_back(s.str());
    }
    void touchesBegan(const TouchSet& t) override { note("began", t); }
    // Moves are kept apart from `touches`, so a test can compare the began and ended lines exactly
    // without knowing how many steps a drag takes. Each move adds one entry to both vectors, so
    // equal indexes belong together.
    void touchesMoved(const TouchSet& t) override {
        moveTimes.push_back(clock->monotonicSeconds());
        moveXs.push_back(t.at(0).location.x);
    }
    void touchesEnded(const TouchSet& t) override { note("ended", t); }
    void keyPressed(char32_t key) override { keys.push_back(key); }
    std::vector<char32_t> keys;

    int numberOfComponentsInPickerView(PickerView&) override { return 1; }
    // Valid rows are 0 to 4, which is why selecting row 5 counts as a bad argument below.
    int numberOfRowsInComponent(PickerView&, int) override { return 5; }
    std::shared_ptr<View> viewForRow(PickerView&, int, int) override {
        return std::make_shared<View>(Rect{0, 0, 280, 42});
    }
    void didSelectRow(PickerView&, int row, int) override { picked.push_back(row); }
    void alertViewClickedButtonAtIndex(AlertView&, int index) override { pressed.push_back(index); }
};

struct ScreenCommandsTest : UiFixture {
    // Declared before the window, so it is destroyed after the window that was given its address
    // as root controller.
    Recorder recorder{ui};
    std::unique_ptr<Window> window;
    // Named after these fields, as the controller names its views.
    std::shared_ptr<PickerView> pickerView;
    std::shared_ptr<ImageView> badgeView;
    std::shared_ptr<Label> levelLabels[2];
    std::shared_ptr<View> box;
    ScriptRunner runner;

    void SetUp() override {
        UiFixture::SetUp();
        recorder.clock = &clock;
        pickerView = std::make_shared<PickerView>(Rect{0, 200, 0, 0});
        pickerView->setDataSource(&recorder);
        pickerView->setDelegate(&recorder);
        badgeView = std::make_shared<ImageView>(Rect{10, 20, 30, 40});
        badgeView->setImageNamed("badge.png");
        // Scaling acts about the centre: x runs from 10 to 40 with its middle at 25, so doubling
        // the width to 60 gives -5 to 55. The views test expects that frame, [-5, 20, 60, 40].
        badgeView->setTransform(AffineTransform::scale(2, 1));
        box = std::make_shared<View>(Rect{100, 50, 100, 100});
        for (int size = 0; size < 2; ++size) {
            levelLabels[size] = std::make_shared<Label>(Rect{5, 6, 7, 8});
            levelLabels[size]->setText("42%");
            levelLabels[size]->setFont("Verdana-Bold", 12);
            // The index is passed separately so that its value enters the name, giving
            // "levelLabels[0]" and "levelLabels[1]".
            box->addSubview(ZVP_NAMED(levelLabels, size));
        }
        recorder.view()->addSubview(ZVP_NAMED(badgeView));
        recorder.view()->addSubview(ZVP_NAMED(box));
        // The `this->` does not become part of the name: scripts and the dump find this view as
        // "pickerView".
        recorder.view()->addSubview(ZVP_NAMED(this->pickerView));
        window = openWindow();
        window->setRootViewController(&recorder);
        registerCoreCommands(runner, loop, nullptr);
        // Needs the opened window, so it comes after openWindow.
        registerScreenCommands(runner, *window, loop);
    }
    // Returns the runner's status: 0 when the script ran through, also when Escape ended it early,
    // and nonzero when a command failed.
    int run(const std::string& script) {
        std::istringstream in(script);
        return runner.run(in, "test");
    }
};

}  // namespace

TEST_F(ScreenCommandsTest, TapAndTouchPhasesReachTheControllerInScreenPoints) {
    ASSERT_EQ(run("tap 50 60\ndown 1.5 470\nup 2 471\n"), 0);
    EXPECT_EQ(recorder.touches,
              (std::vector<std::string>{"began 50 60", "ended 50 60", "began 1.5 470", "ended 2 471"}));
}

TEST_F(ScreenCommandsTest, DragMovesInStepsWhileTheClockAdvances) {
    const double start = clock.monotonicSeconds();
    ASSERT_EQ(run("drag 10 20 110 20 0.5\n"), 0);
    // The drag takes its duration from the virtual clock, so the test itself does not wait half a
    // second.
    EXPECT_NEAR(clock.monotonicSeconds() - start, 0.5, 1e-9);
    ASSERT_GE(recorder.moveXs.size(), 10u);
    EXPECT_FLOAT_EQ(recorder.moveXs.back(), 110);
    EXPECT_TRUE(std::is_sorted(recorder.moveXs.begin(), recorder.moveXs.end()));
    // Even the first move comes after some time has passed, not at the instant of the press.
    EXPECT_GT(recorder.moveTimes.front(), start);
    // Checked before the second drag, which would add its own began and ended entries.
    EXPECT_EQ(recorder.touches, (std::vector<std::string>{"began 10 20", "ended 110 20"}));
    ASSERT_EQ(run("drag 0 0 0 10\n"), 0);  // default 0.3 s
    // Still measured from the first start: 0.5 s for the first drag plus 0.3 s for this one.
    EXPECT_NEAR(clock.monotonicSeconds() - start, 0.8, 1e-9);
}

TEST_F(ScreenCommandsTest, SelectTurnsTheNamedPickerAsTheUserWould) {
    // The wait gives the wheel time to settle before the selection is read. Only row 3 is
    // reported, not the rows it passes.
    ASSERT_EQ(run("select pickerView 3\nwait 2\n"), 0);
    EXPECT_EQ(pickerView->selectedRowInComponent(0), 3);
    EXPECT_EQ(recorder.picked, (std::vector<int>{3}));
}

TEST_F(ScreenCommandsTest, KeyPressesAKeyByItsSdlNameAndEscapeQuitsAsInAWindow) {
    // Down turns the screen's wheel; with no alert up, Escape ends the script there.
    ASSERT_EQ(run("key Down\nwait 2\nkey 3\nkey Escape\nkey Down\nwait 2\n"), 0);
    // One Down moves from row 0 to row 1. A second entry here would mean that the commands after
    // Escape still ran.
    EXPECT_EQ(recorder.picked, (std::vector<int>{1}));
    EXPECT_EQ(recorder.keys, std::vector<char32_t>{U'3'});
}

TEST_F(ScreenCommandsTest, AlertPressesAButtonOfTheFrontAlert) {
    auto back = std::make_shared<AlertView>(ui, "Back", "", &recorder, std::vector<std::string>{"OK"});
    auto front = std::make_shared<AlertView>(ui, "Rapid Charge\nComplete", "Unplug now", &recorder,
                                             std::vector<std::string>{"Dismiss", "Snooze"});
    // Show order sets the stacking: the alert shown last is in front, while the dump lists them
    // from back to front.
    back->show();
    front->show();
    const std::string dump = window->dumpViews().dump();
    // In these raw strings \n is a backslash and an n, so the line break in the title must appear
    // escaped in the dump.
    EXPECT_NE(dump.find(R"("alerts": [{"title": "Back", "message": "", "buttons": ["OK"]}, )"
                        R"({"title": "Rapid Charge\nComplete", "message": "Unplug now", "buttons": ["Dismiss", "Snooze"]}])"),
              std::string::npos)
        << dump;
    ASSERT_EQ(run("alert 1\n"), 0);
    // Both alerts report to the same recorder, but "Back" has only button 0, so index 1 can only
    // be "Snooze" on the front alert.
    EXPECT_EQ(recorder.pressed, (std::vector<int>{1}));
    EXPECT_EQ(ui.alerts.front(), back);
}

TEST_F(ScreenCommandsTest, ViewsPrintsTheTreeOnOneLine) {
    ui.modals.present(std::make_shared<View>(Rect{0, 0, 320, 480}), "songPicker", false);
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(run("views\n"), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(out.empty());
    // The first line break must also be the last character, which rules out breaks inside the
    // dump.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line";
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(out.rfind(R"({"views": {"name": "view", "type": "view", "frame": [0, 0, 320, 480], )", 0), 0u) << out;
    // Images and transforms as set, a frame in the parent's coordinates, text only on text views.
    for (const char* part : {
             R"("name": "badgeView", "type": "image", "frame": [-5, 20, 60, 40], "hidden": false, "alpha": 1, )"
             R"("transform": [2, 0, 0, 1, 0, 0], "layerTransform": [2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], )"
             R"("image": "badge.png", "text": null)",
             R"("name": "box", "type": "view", "frame": [100, 50, 100, 100], "hidden": false, "alpha": 1, )",
             R"("name": "levelLabels[0]", "type": "label", "frame": [5, 6, 7, 8])",
             R"("name": "levelLabels[1]", "type": "label")",
             R"("text": "42%", "font": "Verdana-Bold", "fontSize": 12, "textColor": [0, 0, 0, 1])",
             R"("name": "pickerView", "type": "picker")",
             R"("alerts": [], "modal": "songPicker", "window": "shown"})",
         })
        EXPECT_NE(out.find(part), std::string::npos) << part << "\nin " << out;
}

TEST_F(ScreenCommandsTest, ScreenshotWritesThePicture) {
    const auto file = dir / "shot.png";
    ASSERT_EQ(run("screenshot " + file.string() + "\n"), 0);
    Shot shot(file);
    ASSERT_TRUE(shot.ok());
    // The fixture opens its window at scale 1, so the picture is as many pixels wide as the canvas
    // has points.
    EXPECT_EQ(shot.width(), 320);
    // The folders in this path do not exist, so the write must fail and the script with it.
    EXPECT_NE(run("screenshot " + (dir / "no" / "such" / "dir.png").string() + "\n"), 0);
}

TEST_F(ScreenCommandsTest, BadArgumentsStopTheScript) {
    // Covers missing, extra, non-numeric and out-of-range arguments, an unknown view, a view that
    // is not a picker, and an alert press while none is up.
    for (const char* line : {"tap 1", "tap x 2", "down 1 2 3", "drag 1 2 3", "drag 1 2 3 4 -1", "select pickerView",
                             "select nowhere 1", "select pickerView 5", "select badgeView 0", "alert 0", "views now",
                             "screenshot", "key", "key NoSuchKey", "key Up Down"}) {
        ::testing::internal::CaptureStderr();
        // Each line runs as its own script, so one failure cannot hide the next.
        EXPECT_NE(run(std::string(line) + "\n"), 0) << line;
        ::testing::internal::GetCapturedStderr();
    }
    auto alert = std::make_shared<AlertView>(ui, "Only", "", &recorder, std::vector<std::string>{"OK"});
    alert->show();
    ::testing::internal::CaptureStderr();
    // Now an alert is up, but its single button has index 0, so 1 is out of range.
    EXPECT_NE(run("alert 1\n"), 0);
    ::testing::internal::GetCapturedStderr();
    // A rejected command must have no partial effect: no button pressed and no touch begun.
    EXPECT_TRUE(recorder.pressed.empty());
    EXPECT_TRUE(recorder.touches.empty());
}

TEST(ViewNames, AnElementPickedByAVariableMustBeNamedWithItsIndex) {
    std::shared_ptr<View> views[2] = {std::make_shared<View>(), std::make_shared<View>()};
    // With a literal index the text of the argument is already the right name.
    EXPECT_EQ(ZVP_NAMED(views[1])->debugName(), "views[1]");
    const int i = 0;
    // With a variable, the two-argument form puts in its value, so the name reads "views[0]" and
    // not "views[i]".
    EXPECT_EQ(ZVP_NAMED(views, i)->debugName(), "views[0]");
    // A programmer's mistake: the tests run with assertions on to catch it.
    EXPECT_DEATH(ZVP_NAMED(views[i]), "ZVP_NAMED\\(array, index\\)");
}
