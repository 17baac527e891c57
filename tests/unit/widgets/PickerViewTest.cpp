/*
 * Checks the turning wheel of rows: where it comes to rest after drags, flings, taps, mouse-wheel
 * notches, arrow keys and calls by the program, and which of these the delegate hears of. Rows
 * acts as data source and delegate at once, and tests measure its row views on the canvas to see
 * where the wheel really stands. Two rules run through the tests: a change is reported only when
 * the wheel has come to rest, and only when the user caused it. Most actions therefore run in two
 * stages, one check before settle and the rest after it.
 */
#include "platform/ui/PickerView.h"

#include "WidgetTestSupport.h"

#include <functional>
#include <string>
#include <vector>

using namespace zvp;
using namespace zvp::test;

namespace {

// Serves prepared row views, as the program does, and records the choices.
struct Rows : PickerViewDataSource, PickerViewDelegate {
    // Shared with the picker, so a test can ask a row view for its place even while it sits inside
    // the wheel.
    std::vector<std::shared_ptr<View>> views;
    std::vector<int> chosen;

    explicit Rows(int count, const std::string& prefix = "row") { make(count, prefix); }
    // Replaces the views here only; the picker shows them once it is told to reload.
    void make(int count, const std::string& prefix) {
        views.clear();
        for (int i = 0; i < count; ++i) {
            views.push_back(std::make_shared<View>(Rect{0, 0, 292, 42}));
            views.back()->setDebugName(prefix + std::to_string(i));
        }
    }
    int numberOfComponentsInPickerView(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override { return int(views.size()); }
    std::shared_ptr<View> viewForRow(PickerView&, int row, int) override { return views[size_t(row)]; }
    void didSelectRow(PickerView&, int row, int component) override {
        // There is just one component, so any other index would be a mistake in the picker.
        EXPECT_EQ(component, 0);
        chosen.push_back(row);
    }
};

struct Picker : WidgetFixture {
    Rows rows{10};
    // A width and height of zero ask for the standard size, 320 x 216, which reaches from 264 down
    // to the screen's lower edge at 480.
    std::shared_ptr<PickerView> picker = onScreen(std::make_shared<PickerView>(Rect{0, 264, 0, 0}));
    // The middle of the wheel on the canvas, where the selected row rests.
    const float middleY = 264 + 108;

    void SetUp() override {
        picker->setDataSource(&rows);
        picker->setDelegate(&rows);
        picker->setShowsSelectionIndicator(true);
    }
    // Measures the view itself and not the picker's own account of its selection, so the two can
    // be checked against each other.
    float rowCentreY(int row) const { return centreOnCanvas(*rows.views[size_t(row)]).y; }

    // What an action from a resting row comes to rest on, and what it reports
    // (only on arrival).
    struct Turn {
        const char* what;
        std::function<void(Picker&)> act;
        int selected;
        std::vector<int> reported;
    };
    // Every turn starts afresh from the same row. The selected row, the report and the position on
    // the canvas are all checked, as one could be right while another is not.
    void expectTurns(int from, const std::vector<Turn>& turns) {
        for (const Turn& turn : turns) {
            SCOPED_TRACE(turn.what);
            // Placed without animation, so the wheel is at rest before the action begins; the list
            // is cleared afterwards so that it holds only what the action caused.
            picker->selectRow(from, 0, false);
            rows.chosen.clear();
            turn.act(*this);
            EXPECT_TRUE(rows.chosen.empty()) << "reported before the wheel came to rest";
            settle();
            EXPECT_EQ(picker->selectedRowInComponent(0), turn.selected);
            EXPECT_EQ(rows.chosen, turn.reported);
            EXPECT_NEAR(rowCentreY(turn.selected), middleY, 0.01);
        }
    }
};

}  // namespace

TEST_F(Picker, ZeroSizeGivesTheStandardWheelAndTheSelectedRowRestsInTheMiddle) {
    EXPECT_EQ(picker->frame(), (Rect{0, 264, 320, 216}));
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 10);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_NEAR(rowCentreY(0), middleY, 0.01);
    EXPECT_NEAR(rowCentreY(1), middleY + 42, 6);  // the drum bends it a little

    // Any other size keeps the selected row in its own middle.
    auto small = std::make_shared<PickerView>(Rect{0, 0, 320, 180});
    // A view has one parent at a time, so the shared row views now sit in the small wheel and
    // rowCentreY measures there. Its middle is 180 / 2 = 90.
    small->setDataSource(&rows);
    small->setDelegate(&rows);
    small->selectRow(3, 0, false);
    EXPECT_NEAR(rowCentreY(3), 90, 0.01);
}

TEST_F(Picker, DragComesToRestOnTheNearestRowAndReportsItOnArrival) {
    Finger finger(*picker);
    // A row is 42 points high, so 100 points make 2.4 rows and row 2 is the nearest.
    finger.drag({160, middleY}, {160, middleY - 100});  // 2.4 rows up
    EXPECT_TRUE(rows.chosen.empty()) << "reported before the wheel came to rest";
    // The selection, too, changes on arrival and not while the wheel is under way.
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);

    settle();
    EXPECT_EQ(rows.chosen, std::vector<int>{2});
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_NEAR(rowCentreY(2), middleY, 0.01);
    // The wheel bends its own holders; the program's row views are untouched.
    for (const auto& view : rows.views) EXPECT_TRUE(view->layerTransform().isIdentity()) << view->debugName();
}

TEST_F(Picker, FlingCoastsPastTheRowUnderTheFingerAtRelease) {
    Finger finger(*picker);
    finger.down({160, 450});
    // Four equal moves of 30 points keep the finger fast up to the release, which is what makes
    // this a fling and not a drag.
    for (float y = 420; y >= 330; y -= 30) finger.moveTo({160, y});
    finger.up();  // released 120 points up, about row 3, still moving fast
    settle();
    ASSERT_EQ(rows.chosen.size(), 1u);
    EXPECT_GT(rows.chosen[0], 3);
    EXPECT_NEAR(rowCentreY(rows.chosen[0]), middleY, 0.01);
}

TEST_F(Picker, OnlyTheUsersChangesAreReported) {
    expectTurns(0, {
        {"program, at once", [](Picker& t) { t.picker->selectRow(4, 0, false); }, 4, {}},
        {"program, animated", [](Picker& t) { t.picker->selectRow(4, 0, true); }, 4, {}},
        {"drag away and back", [](Picker& t) {
             Finger f(*t.picker);
             f.down({160, t.middleY});
             // Goes 90 points up, a little over two rows, and returns, so the wheel passes other
             // rows without resting on them.
             for (float dy = 0; dy <= 90; dy += 5) f.moveTo({160, t.middleY - dy});
             for (float dy = 90; dy >= 0; dy -= 5) f.moveTo({160, t.middleY - dy});
             // Repeats the last point so that the finger has stopped before it lifts and the
             // release adds no fling.
             for (int i = 0; i < 4; ++i) f.moveTo({160, t.middleY});
             f.up();
         }, 0, {}},
        {"tap on the middle row", [](Picker& t) { Finger(*t.picker).tap({160, t.middleY}); }, 0, {}},
        {"tap on the row below", [](Picker& t) { Finger(*t.picker).tap({160, t.middleY + 42}); }, 1, {1}},
        {"user turns to another row", [](Picker& t) { t.picker->userSelectRow(5); }, 5, {5}},
        {"user turns to the selected row", [](Picker& t) { t.picker->userSelectRow(0); }, 0, {}},
    });
}

TEST_F(Picker, TheWheelAndTheArrowKeysTurnARowAtATimeAndReportOnArrival) {
    // Starts from row 2, which leaves room to turn either way. A negative notch leads to higher
    // rows.
    expectTurns(2, {
        {"a notch towards the user", [](Picker& t) { t.picker->wheelTurned({}, -1); }, 3, {3}},
        {"a notch away", [](Picker& t) { t.picker->wheelTurned({}, 1); }, 1, {1}},
        {"notches in quick succession add up", [](Picker& t) {
             for (int i = 0; i < 3; ++i) t.picker->wheelTurned({}, -1);
         }, 5, {5}},
        {"half notches of a touchpad", [](Picker& t) {
             // Parts of a notch add up: 0.5 + 0.6 = 1.1 makes one whole notch, so the wheel turns
             // a single row.
             t.picker->wheelTurned({}, -0.5f);
             t.picker->wheelTurned({}, -0.6f);
         }, 3, {3}},
        {"a part of a notch one way leaves the other whole", [](Picker& t) {
             // If the two were simply added, 1 - 0.5 would leave half a notch and no turn. A
             // change of direction therefore drops the part collected so far.
             t.picker->wheelTurned({}, -0.5f);
             t.picker->wheelTurned({}, 1);
         }, 1, {1}},
        {"past the last row", [](Picker& t) { t.picker->wheelTurned({}, -20); }, 9, {9}},
        {"there and back", [](Picker& t) {
             // The wheel ends on the row it started from, so there is no change to report.
             t.picker->wheelTurned({}, -1);
             t.picker->wheelTurned({}, 1);
         }, 2, {}},
        {"Down", [](Picker& t) { EXPECT_TRUE(t.picker->arrowKeyPressed(ArrowKey::Down)); }, 3, {3}},
        {"Up twice", [](Picker& t) {
             t.picker->arrowKeyPressed(ArrowKey::Up);
             t.picker->arrowKeyPressed(ArrowKey::Up);
         }, 0, {0}},
        {"Left and Right are not the wheel's", [](Picker& t) {
             // False tells the caller that the key was not used.
             EXPECT_FALSE(t.picker->arrowKeyPressed(ArrowKey::Left));
             EXPECT_FALSE(t.picker->arrowKeyPressed(ArrowKey::Right));
         }, 2, {}},
    });
    // While a finger holds the wheel, the mouse wheel and the keys leave it there.
    Finger finger(*picker);
    finger.down({160, middleY});
    // The notch is accepted although it moves nothing; a finger on the wheel takes precedence.
    EXPECT_TRUE(picker->wheelTurned({}, -1));
    picker->arrowKeyPressed(ArrowKey::Down);
    finger.up();
    settle();
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
}

TEST_F(Picker, ATouchDuringATurnStopsItWhereItIs) {
    picker->userSelectRow(8);
    // Long enough for the wheel to have left row 0, short enough that row 8 is not reached.
    loop.advanceBy(0.3);  // part-way
    Finger(*picker).tap({160, middleY});
    settle();
    // The stopped turn never arrives; the tap settles on the row it caught.
    const int row = picker->selectedRowInComponent(0);
    EXPECT_GT(row, 0);
    EXPECT_LT(row, 8);
    // One report, for the row that was caught; the interrupted turn to row 8 must not send its
    // own.
    EXPECT_EQ(rows.chosen, std::vector<int>{row});
    EXPECT_NEAR(rowCentreY(row), middleY, 0.01);
}

TEST_F(Picker, ReloadShowsTheRowsTheDataSourceGivesNow) {
    // Holds the old views so that they can still be asked, after the reload, whether they have
    // left the picker.
    const auto old = rows.views;
    picker->selectRow(4, 0, false);
    rows.make(6, "new");
    picker->reloadAllComponents();

    EXPECT_EQ(picker->numberOfRowsInComponent(0), 6);
    // Row 4 still exists among six rows, so the selection is kept.
    EXPECT_EQ(picker->selectedRowInComponent(0), 4);
    for (const auto& view : rows.views) EXPECT_TRUE(view->isDescendantOf(*picker)) << view->debugName();
    for (const auto& view : old) EXPECT_FALSE(view->isDescendantOf(*picker)) << view->debugName();
    EXPECT_NEAR(rowCentreY(4), middleY, 0.01);

    // Fewer rows than the selection: the last row is selected, unreported.
    rows.make(2, "few");
    picker->reloadAllComponents();
    // Row 4 is beyond the two rows left, so the selection falls back to the last one, index 1.
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    EXPECT_NEAR(rowCentreY(1), middleY, 0.01);
    EXPECT_TRUE(rows.chosen.empty());

    Json dump = Json::object();
    picker->describe(dump);
    EXPECT_EQ(dump.dump(), Json::object().set("rows", 2).set("selected", 1).dump());
}
