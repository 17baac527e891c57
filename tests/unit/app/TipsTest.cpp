// The tips slide show: an untouched slide stays 7 ticks, the show wraps from
// the last slide to the first (and both ways under the finger), and a swipe
// stops the automatic advance until the screen is opened again.
#include "ControllerFixture.h"

#include "platform/ui/ScrollView.h"

using namespace zvp;
using zvp::testing::ControllerFixture;

class TipsTest : public ControllerFixture {
protected:
    ZelvoraProViewController& openTips() {
        auto& c = launchAndSettle();
        dismissAlerts();
        tap(185, 455);
        EXPECT_TRUE(c.tipsScreenActive());
        return c;
    }
    // The page shown, or the one a scroll under way goes to.
    int page() const { return int(controller->sv->bounds().x / 320); }
    std::string dots() const { return controller->pageIndicatorView->image().name; }
    // The finger moves dx points across the slides and lets go.
    void swipe(float dx) {
        ScrollView& sv = *controller->sv;
        const float x = sv.contentOffset().x + 160;  // touches come in content coordinates
        sv.touchBegan({x, 150});
        sv.touchMoved({x + dx / 2, 150});
        sv.touchMoved({x + dx, 150});
        sv.touchEnded({x + dx, 150});
        wait(0.5);  // it comes to rest
    }
};

TEST_F(TipsTest, AnUntouchedSlideStaysSevenTicksAndTheLastWrapsToTheFirst) {
    auto& c = openTips();
    ASSERT_EQ(c.sv->contentSize().width, 21 * 320);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(dots(), "indicator_page_1.png");
    // The count of ticks began with the screen, half a second ago at most.
    ticks(6 - c.secondsThatSlideHasShown);
    EXPECT_EQ(page(), 1);
    ticks(1);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(dots(), "indicator_page_2.png");
    for (int slide = 3; slide <= 19; ++slide) {
        ticks(7);
        ASSERT_EQ(page(), slide);
        ASSERT_EQ(dots(), "indicator_page_" + std::to_string(slide) + ".png");
    }
    ticks(7);  // onto the copy of slide 1
    EXPECT_EQ(page(), 20);
    EXPECT_EQ(dots(), "indicator_page_1.png");
    ticks(7);  // back to the real slide 1 without a scroll, and on to slide 2
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(dots(), "indicator_page_2.png");
}

TEST_F(TipsTest, ASwipeStopsTheAdvanceUntilTheScreenIsOpenedAgainAndWrapsBothWays) {
    auto& c = openTips();
    swipe(4);  // a tap that does not scroll is no swipe
    EXPECT_FALSE(c.touchedSlideShowScreen);
    swipe(120);  // back from slide 1: the copy of slide 19, then slide 19 itself
    EXPECT_EQ(page(), 19);
    EXPECT_EQ(dots(), "indicator_page_19.png");
    EXPECT_TRUE(c.touchedSlideShowScreen);
    swipe(-120);  // on from slide 19: the copy of slide 1, then slide 1 itself
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(dots(), "indicator_page_1.png");
    swipe(-120);
    EXPECT_EQ(page(), 2);
    ticks(30);
    EXPECT_EQ(page(), 2);  // no automatic step after a swipe

    // Leaving and coming back resumes the advance, from slide 1.
    tap(26, 455);
    dismissAlerts();
    tap(185, 455);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(dots(), "indicator_page_1.png");
    ticks(7);
    EXPECT_EQ(page(), 2);
}
