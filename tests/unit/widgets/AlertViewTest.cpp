/*
 * Checks the alert box and the stack of alerts behind it: which alert is in front, where its parts
 * lie, what a touch presses and what the delegate hears. The fixture gives the alert centre a
 * plain view as host, so shown alerts can be inspected as that view's subviews. Tests build alerts
 * through make, show them, then press buttons directly or through a simulated finger. One
 * recording delegate serves them all, so a test that reuses it in a loop has to clear its list
 * between rounds.
 */
#include "platform/foundation/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextView.h"

#include "WidgetTestSupport.h"

#include <string>
#include <vector>

using namespace zvp;
using namespace zvp::test;

namespace {

// Records each press together with the state of the stack at that moment. The front alert has to
// be noted inside the callback, because afterwards a test could no longer tell whether removal
// came before or after the call.
struct Clicks : AlertViewDelegate {
    struct Click {
        AlertView* alert;
        int index;
        AlertView* frontWhenHeard;
    };
    std::vector<Click> heard;
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override {
        // Stores raw pointers for comparing identity only; the tests keep the alerts alive through
        // their own shared pointers.
        heard.push_back({&alert, index, alerts->front().get()});
    }
    AlertCenter* alerts = nullptr;
};

// The text or label view showing text, found in the alert's tree.
const TextView* viewWithText(const View& v, const std::string& text) {
    // A view is tested before its children, so the search is depth-first and returns the first
    // match. Two views with the same text in one alert would give the outer or earlier one.
    if (auto* shown = dynamic_cast<const TextView*>(&v); shown && shown->text() == text) return shown;
    for (const auto& child : v.subviews())
        if (const TextView* found = viewWithText(*child, text)) return found;
    return nullptr;
}

// Where a text view's text runs, on the canvas: inside its inset.
Rect textArea(const TextView& v) {
    // The inset is taken off twice in each dimension, once for either edge, while the origin moves
    // by it only once.
    const Point top = toCanvas(v, {TextView::kTextInset, TextView::kTextInset});
    return {top.x, top.y, v.bounds().width - 2 * TextView::kTextInset, v.bounds().height - 2 * TextView::kTextInset};
}

struct Alerts : WidgetFixture {
    std::shared_ptr<View> layer = makeLayer();
    Clicks clicks;

    void SetUp() override {
        // The host has to be set before an alert is shown for the layer to hold it; the last test
        // covers the other order.
        ui.alerts.setHost(layer);
        clicks.alerts = &ui.alerts;
    }

    std::shared_ptr<AlertView> make(std::string title, std::vector<std::string> buttons, std::string message = "") {
        // The message is last here so that it can default to empty, whereas AlertView takes it
        // before the buttons.
        return std::make_shared<AlertView>(ui, std::move(title), std::move(message), &clicks, std::move(buttons));
    }
    Point buttonCentre(const AlertView& alert, const std::string& label) {
        const TextView* found = viewWithText(alert, label);
        // A missing label fails the test but does not end it, hence the fallback to the zero point
        // instead of following a null pointer.
        EXPECT_NE(found, nullptr) << label;
        return found ? centreOnCanvas(*found) : Point{};
    }
};

}  // namespace

TEST_F(Alerts, ShownAlertsStackNewestInFrontAndAPressTellsTheDelegateAfterRemoval) {
    auto first = make("Charged", {"OK", "Cancel"}, "Unplug now.");
    auto second = make("Full\nCycle", {"Yes", "Later", "Never"});
    trace::setEnabled(true);
    ::testing::internal::CaptureStdout();
    first->show();
    second->show();
    second->show();  // already up: nothing changes
    second->pressButton(2);
    const std::string traced = ::testing::internal::GetCapturedStdout();
    // Switched off before the checks: a failing ASSERT leaves the test at once and would otherwise
    // leave tracing on for later tests.
    trace::setEnabled(false);

    // Each trace stays on one line, so the line break in the title appears as a backslash and an
    // n. The second show of the same alert adds no line.
    EXPECT_EQ(traced, "trace alert shown Charged\ntrace alert shown Full\\nCycle\ntrace alert button 2 Never\n");
    ASSERT_EQ(clicks.heard.size(), 1u);
    EXPECT_EQ(clicks.heard[0].alert, second.get());
    EXPECT_EQ(clicks.heard[0].index, 2);
    // With the second alert already gone when the delegate runs, the first one is in front. A
    // delegate may therefore show another alert from its callback without finding the old one in
    // the way.
    EXPECT_EQ(clicks.heard[0].frontWhenHeard, first.get()) << "the delegate ran before the alert went";

    EXPECT_EQ(ui.alerts.visibleAlerts(), std::vector<std::shared_ptr<AlertView>>{first});
    ASSERT_EQ(layer->subviews().size(), 1u);
    EXPECT_EQ(layer->subviews()[0], first);
    EXPECT_EQ(first->frame(), (Rect{0, 0, 320, 480}));
    EXPECT_GT(first->backgroundColor().a, 0) << "the front alert darkens the screen";
}

TEST_F(Alerts, OnlyTheFrontAlertShowsAndTakesTouchesAndTheOneBehindShowsWhenItGoes) {
    auto back = make("Back", {"OK"});
    auto front = make("Front", {"OK"});
    back->show();
    front->show();
    EXPECT_TRUE(back->isHidden()) << "a queued box would show around the edges of the front one";
    EXPECT_FALSE(front->isHidden());
    EXPECT_GT(front->backgroundColor().a, 0);
    EXPECT_EQ(touchTarget(*layer, {10, 10}), front.get()) << "the backdrop takes touches off the box too";
    // Both boxes have the same shape, so this point lies on a button of each; the front alert must
    // win even there.
    EXPECT_EQ(touchTarget(*layer, buttonCentre(*back, "OK")), front.get());
    front->pressButton(0);
    EXPECT_FALSE(back->isHidden());
    EXPECT_GT(back->backgroundColor().a, 0);
}

// Dismissing takes an alert out of the middle of the stack without telling the delegate, and the
// order of the others stays as it was.
TEST_F(Alerts, ADismissedAlertGoesUnansweredFromWhereverItWaits) {
    auto first = make("First", {"OK"});
    auto second = make("Second\nNotice", {"OK"});
    auto third = make("Third", {"OK"});
    for (auto* alert : {&first, &second, &third}) (*alert)->show();
    trace::setEnabled(true);
    ::testing::internal::CaptureStdout();
    second->dismiss();
    second->dismiss();  // no longer up: nothing
    const std::string traced = ::testing::internal::GetCapturedStdout();
    trace::setEnabled(false);
    EXPECT_EQ(traced, "trace alert dismissed Second\\nNotice\n");
    EXPECT_TRUE(clicks.heard.empty());
    EXPECT_EQ(ui.alerts.visibleAlerts(), (std::vector<std::shared_ptr<AlertView>>{first, third}));
    EXPECT_EQ(second->superview(), nullptr);
}

TEST_F(Alerts, ButtonsSitSideBySideForTwoAndStackedForThree) {
    auto two = make("Two", {"A", "B"});
    two->show();
    const Point a = buttonCentre(*two, "A"), b = buttonCentre(*two, "B");
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_LT(a.x, b.x);
    // Takes the first alert away so that the three-button one is measured alone.
    two->pressButton(0);

    const std::string message = "A message long enough to wrap over more than one line of the box.";
    auto three = make("Three\nLines\nHigh", {"A", "B", "C"}, message);
    three->show();
    const Point c1 = buttonCentre(*three, "A"), c2 = buttonCentre(*three, "B"), c3 = buttonCentre(*three, "C");
    // Stacked buttons are centred on the 320-point-wide screen, hence 160.
    EXPECT_FLOAT_EQ(c1.x, 160);
    EXPECT_FLOAT_EQ(c2.x, 160);
    EXPECT_LT(c1.y, c2.y);
    EXPECT_LT(c2.y, c3.y);
    // Title, message and buttons follow each other inside the box, with
    // room for the title's three lines and the message's two.
    const Rect title = textArea(*viewWithText(*three, "Three\nLines\nHigh"));
    const Rect text = textArea(*viewWithText(*three, message));
    const Rect box = three->subviews()[0]->frame();
    EXPECT_GE(title.y, box.y);
    // Three title lines at no less than 17 points each need 51 points; two message lines at 16
    // need 32.
    EXPECT_GE(title.height, 3 * 17);
    EXPECT_GE(text.y, title.maxY());
    EXPECT_GE(text.height, 2 * 16);
    // Half of 43 is 21.5, which turns a button's centre into its top edge here and its bottom edge
    // below.
    EXPECT_GE(c1.y - 43 / 2.0f, text.maxY());
    EXPECT_LE(c3.y + 43 / 2.0f, box.maxY());
}

TEST_F(Alerts, ATapPressesTheButtonUnderIt) {
    struct Case {
        std::vector<std::string> buttons;
        std::string tapped;
        int index;
    };
    const std::vector<Case> cases = {
        {{"OK"}, "OK", 0},
        {{"Cancel", "Send"}, "Send", 1},
        {{"Rate", "Remind", "No"}, "Remind", 1},
        {{"Rate", "Remind", "No"}, "No", 2},
    };
    for (const auto& c : cases) {
        // Names the button in any failure, since all cases run through the same lines.
        SCOPED_TRACE(c.tapped);
        clicks.heard.clear();
        auto alert = make("Tap", c.buttons);
        alert->show();
        Finger(*alert).tap(buttonCentre(*alert, c.tapped));
        ASSERT_EQ(clicks.heard.size(), 1u);
        EXPECT_EQ(clicks.heard[0].index, c.index);
        // A tap both reports and removes the alert, so the next case starts with nothing in front.
        EXPECT_FALSE(alert->isVisible());
    }
}

TEST_F(Alerts, TouchesThatDoNotEndOnTheirButtonPressNothing) {
    auto alert = make("Stay", {"OK", "Cancel"});
    alert->show();
    Finger(*alert).tap({10, 10});  // on the backdrop
    Finger slide(*alert);
    slide.down(buttonCentre(*alert, "OK"));
    slide.moveTo(buttonCentre(*alert, "Cancel"));
    // A press needs the touch to begin and end on the same button, so sliding across to another
    // one counts for neither.
    slide.up();  // began on OK, ended on Cancel
    // With two buttons the valid indices are 0 and 1; anything outside is ignored and the alert
    // stays up.
    alert->pressButton(2);
    alert->pressButton(-1);
    EXPECT_TRUE(clicks.heard.empty());
    EXPECT_TRUE(alert->isVisible());

    alert->pressButton(1);
    // A second press on an alert that has gone must not reach the delegate again, so the count
    // stays at one.
    alert->pressButton(1);  // no longer showing
    EXPECT_EQ(clicks.heard.size(), 1u);
}

TEST_F(Alerts, AnAlertWithoutDelegateStillGoesAndAHostSetLaterReceivesTheStack) {
    // Undoes the host set by SetUp. The stack works without one: the alert counts as front, and it
    // is attached when a host arrives.
    ui.alerts.setHost(nullptr);
    auto alert = std::make_shared<AlertView>(ui, "No delegate", "", nullptr, std::vector<std::string>{"OK"});
    alert->show();
    EXPECT_EQ(ui.alerts.front(), alert);
    ui.alerts.setHost(layer);
    EXPECT_EQ(alert->superview(), layer.get());
    alert->pressButton(0);
    EXPECT_EQ(ui.alerts.front(), nullptr);
    EXPECT_TRUE(layer->subviews().empty());
}
