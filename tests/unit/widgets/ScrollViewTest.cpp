/*
 * Checks a scroll view with pages: how far swipes, notches, arrow keys and the program's own
 * scrolls move it, and when the delegate hears that it has come to rest. The fixture starts on
 * page 1 so that there is a page to turn to on either side. Tests act, read the offset while the
 * content may still be moving, then settle and read it again. The delegate's count separates what
 * the user did from what the program did, for only the former is reported.
 */
#include "platform/ui/ScrollView.h"

#include "WidgetTestSupport.h"

#include <functional>
#include <vector>

using namespace zvp;
using namespace zvp::test;

namespace {

// Counts the reports, so a test sees a doubled one as well as a missing one.
struct Ends : ScrollViewDelegate {
    int count = 0;
    void scrollViewDidEndDecelerating(ScrollView&) override { ++count; }
};

// The tips slide show's shape: 21 pages of 320 x 357, resting on page 1.
struct Pages : WidgetFixture {
    static constexpr float kPage = 320;
    Ends ends;
    std::shared_ptr<ScrollView> scroll = onScreen(std::make_shared<ScrollView>(Rect{0, 49, 320, 357}));

    void SetUp() override {
        scroll->setPagingEnabled(true);
        scroll->setBounces(true);
        scroll->setDelegate(&ends);
        // Has to come before the offset below, which is held within the content: with no size yet,
        // page 1 could not be reached.
        scroll->setContentSize({21 * kPage, 357});
        for (int page = 0; page < 21; ++page) scroll->addSubview(std::make_shared<View>(Rect{page * kPage, 0, kPage, 357}));
        scroll->setContentOffset({kPage, 0}, false);
    }
    float offsetX() const { return scroll->contentOffset().x; }
};

}  // namespace

TEST_F(Pages, SwipeTurnsOnePageAndReportsOnceAtRest) {
    struct Case {
        float dx;       // finger movement
        float restsAt;  // page the swipe comes to rest on
    };
    // From offset 320, a drag of -100 gives 420, which is nearer to page 1, yet the swipe still
    // turns to page 2. A drag of -200 gives 520, or 1.6 pages, and rounds to 2; one of -20 is too
    // small and falls back.
    const std::vector<Case> cases = {
        {-100, 2},   // a short swipe left turns forwards
        {+100, 0},   // right turns back
        {-200, 2},   // past half a page: the nearest page
        {-20, 1},    // too short to turn: springs back, still a swipe
        {+400, 0},   // beyond the first page: bounces back onto it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // Back to page 1 without animation, and the count cleared, so no case depends on the one
        // before.
        scroll->setContentOffset({kPage, 0}, false);
        ends.count = 0;
        Finger(*scroll).drag({160, 200}, {160 + c.dx, 200});
        EXPECT_EQ(ends.count, 0) << "reported before the content came to rest";
        settle();
        EXPECT_FLOAT_EQ(offsetX(), c.restsAt * kPage);
        EXPECT_EQ(ends.count, 1);
    }
}

TEST_F(Pages, TheWheelAndTheSideArrowsTurnWholePagesAsASwipeWould) {
    struct Case {
        const char* what;
        std::function<void(ScrollView&)> act;
        float restsAt;  // page
        int reports;
    };
    const std::vector<Case> cases = {
        {"a notch towards the user", [](ScrollView& s) { EXPECT_TRUE(s.wheelTurned({}, -1)); }, 2, 1},
        {"a notch away", [](ScrollView& s) { s.wheelTurned({}, 1); }, 0, 1},
        {"two notches in quick succession", [](ScrollView& s) {
             // The second notch counts from the page the first one is heading for, so both
             // together reach page 3 in one movement with one report.
             s.wheelTurned({}, -1);
             s.wheelTurned({}, -1);
         }, 3, 1},
        {"less than a notch", [](ScrollView& s) { s.wheelTurned({}, -0.4f); }, 1, 0},
        {"past the first page", [](ScrollView& s) { s.wheelTurned({}, 5); }, 0, 1},
        {"Right", [](ScrollView& s) { EXPECT_TRUE(s.arrowKeyPressed(ArrowKey::Right)); }, 2, 1},
        {"Left", [](ScrollView& s) { s.arrowKeyPressed(ArrowKey::Left); }, 0, 1},
        {"Up and Down: nothing scrolls that way", [](ScrollView& s) {
             // The content is exactly as high as the view, so these keys have nothing to scroll
             // and are refused.
             EXPECT_FALSE(s.arrowKeyPressed(ArrowKey::Up));
             EXPECT_FALSE(s.arrowKeyPressed(ArrowKey::Down));
         }, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scroll->setContentOffset({kPage, 0}, false);
        ends.count = 0;
        c.act(*scroll);
        EXPECT_EQ(ends.count, 0) << "reported before the content came to rest";
        settle();
        EXPECT_FLOAT_EQ(offsetX(), c.restsAt * kPage);
        EXPECT_EQ(ends.count, c.reports);
    }
    // Without paging the wheel and the keys scroll at once and report nothing.
    scroll->setPagingEnabled(false);
    scroll->setContentOffset({kPage, 0}, false);
    scroll->wheelTurned({}, -1);
    EXPECT_GT(offsetX(), kPage);
    scroll->arrowKeyPressed(ArrowKey::Left);
    // One arrow press undoes one notch exactly, so both scroll by the same distance.
    EXPECT_FLOAT_EQ(offsetX(), kPage);
    settle();
    EXPECT_EQ(ends.count, 0);
}

TEST_F(Pages, ContentFollowsTheFingerAndRubberBandsPastTheEdge) {
    Finger finger(*scroll);
    finger.down({200, 200});
    finger.moveTo({150, 200});
    // The content moves against the finger's coordinate: 50 points to the left add 50 to the
    // offset.
    EXPECT_FLOAT_EQ(offsetX(), kPage + 50);
    finger.moveTo({200 + 320 + 60, 200});  // 60 points before the first page
    // The finger is 380 points right of its start, which would give 320 - 380 = -60. Beyond the
    // edge the content follows at half the pace, hence -30.
    EXPECT_FLOAT_EQ(offsetX(), -30);
    finger.up();
    settle();
    EXPECT_FLOAT_EQ(offsetX(), 0);
}

TEST_F(Pages, TapsAndTheProgramsScrollsAreNotSwipes) {
    Finger(*scroll).tap({160, 200});
    Finger finger(*scroll);
    finger.down({160, 200});
    // The 5 points sideways are too few to count as a swipe, however far the finger moves down.
    finger.moveTo({165, 300});  // slips a little sideways, along y that cannot scroll
    finger.up();
    scroll->setContentOffset({5 * kPage, 0}, true);
    // Given without animation, this replaces the animated scroll to page 5 that has just begun, so
    // the content rests on page 2.
    scroll->scrollRectToVisible({2 * kPage, 0, kPage, 357}, false);
    settle();
    EXPECT_EQ(ends.count, 0);
    EXPECT_FLOAT_EQ(offsetX(), 2 * kPage);
}

TEST_F(Pages, AnimatedScrollShowsTheOldOffsetUntilItMoves) {
    scroll->scrollRectToVisible({2 * kPage, 0, kPage, 357}, true);
    EXPECT_FLOAT_EQ(offsetX(), kPage);  // just started
    // Part of the way through the animation, so the offset lies strictly between the two pages.
    loop.advanceBy(0.15);
    EXPECT_GT(offsetX(), kPage);
    EXPECT_LT(offsetX(), 2 * kPage);
    settle();
    EXPECT_FLOAT_EQ(offsetX(), 2 * kPage);
    // The offset is also the origin of the view's bounds, which is what shifts the subviews.
    EXPECT_EQ(scroll->bounds().origin(), (Point{2 * kPage, 0}));

    Json dump = Json::object();
    scroll->describe(dump);
    // Page 2 starts at 2 * 320 = 640 and the 21 pages are 21 * 320 = 6720 wide.
    EXPECT_EQ(dump.dump(), Json::object()
                               .set("contentOffset", Json::array().push(640).push(0))
                               .set("contentSize", Json::array().push(6720).push(357))
                               .dump());
}

TEST_F(Pages, APageBeyondTheContentCannotBeShown) {
    scroll->setContentOffset({20 * kPage, 0}, false);
    // The pages are numbered 0 to 20, so this rectangle starts at 6720, just where the content
    // ends, and the view stays on the last page.
    scroll->scrollRectToVisible({21 * kPage, 0, kPage, 357}, true);  // one past the end
    settle();
    EXPECT_FLOAT_EQ(offsetX(), 20 * kPage);
    scroll->setContentOffset({-kPage, 40}, false);
    // Both parts are brought back into range: -320 becomes 0, and 40 becomes 0 because nothing
    // scrolls vertically. Bouncing applies to the finger, not to offsets set by the program.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
}

TEST_F(Pages, AJumpDuringAnAnimatedScrollWins) {
    // The slide show's wrap: an animated step, then a jump without animation.
    scroll->setContentOffset({2 * kPage, 0}, true);
    // The jump has to end the running animation; otherwise its next step would pull the content
    // back towards page 2.
    scroll->setContentOffset({19 * kPage, 0}, false);
    settle();
    EXPECT_FLOAT_EQ(offsetX(), 19 * kPage);
    EXPECT_EQ(ends.count, 0);
}
