// The widgets behind the window's own input path: touches injected on the
// canvas, routed and converted by the window.
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "WidgetTestSupport.h"

#include <vector>

using namespace zvp;
using namespace zvp::test;

namespace {

// Keeps the location of the first touch in each set that reaches the controller; an empty list
// means the touches went elsewhere.
struct Screen : ViewController {
    using ViewController::ViewController;
    std::vector<Point> began;
    void touchesBegan(const TouchSet& touches) override { began.push_back(touches.at(0).location); }
};

struct Ends : ScrollViewDelegate {
    int count = 0;
    void scrollViewDidEndDecelerating(ScrollView&) override { ++count; }
};

struct Clicks : AlertViewDelegate {
    std::vector<int> heard;
    void alertViewClickedButtonAtIndex(AlertView&, int index) override { heard.push_back(index); }
};

struct Headless : WidgetFixture {
    Screen screen{ui};
    std::unique_ptr<Window> window;
    std::shared_ptr<ScrollView> slides = std::make_shared<ScrollView>(Rect{0, 49, 320, 357});
    Ends ends;

    void SetUp() override {
        window = std::make_unique<Window>(ui, WindowOptions{true, 1});
        std::string error;
        ASSERT_TRUE(window->open(&error)) << error;
        window->setRootViewController(&screen);
        slides->setPagingEnabled(true);
        slides->setContentSize({21 * 320, 357});
        slides->setDelegate(&ends);
        // The offset follows the content size, since an offset outside the content is not kept.
        slides->setContentOffset({320, 0}, false);
        screen.view()->addSubview(slides);
    }
    void TearDown() override { window.reset(); }
    // Ten even steps, then four moves on the spot, so the finger is at rest when it lifts and the
    // distance alone decides the page, not a fling.
    void swipe(Point from, Point to) {
        window->injectTouch(TouchPhase::Began, from);
        for (int i = 1; i <= 10; ++i)
            window->injectTouch(TouchPhase::Moved, {from.x + (to.x - from.x) * float(i) / 10, from.y + (to.y - from.y) * float(i) / 10});
        for (int i = 0; i < 4; ++i) window->injectTouch(TouchPhase::Moved, to);
        window->injectTouch(TouchPhase::Ended, to);
    }
};

}  // namespace

TEST_F(Headless, SwipesOnTheScrollViewPageItAndNeverReachTheController) {
    // 100 points to the left turns page 1 to page 2, at 2 * 320 = 640.
    swipe({260, 200}, {160, 200});
    loop.advanceBy(1);
    EXPECT_FLOAT_EQ(slides->contentOffset().x, 640);
    swipe({100, 300}, {240, 300});  // now scrolled: the window converts into content space
    loop.advanceBy(1);
    EXPECT_FLOAT_EQ(slides->contentOffset().x, 320);
    EXPECT_EQ(ends.count, 2);
    EXPECT_TRUE(screen.began.empty());

    // The scroll view ends at y 49 + 357 = 406, so a touch at 450 falls below it and goes to the
    // controller.
    window->injectTouch(TouchPhase::Began, {100, 450});
    window->injectTouch(TouchPhase::Ended, {100, 450});
    ASSERT_EQ(screen.began.size(), 1u);
    EXPECT_EQ(screen.began[0], (Point{100, 450}));
}

TEST_F(Headless, AnAlertTakesEveryTouchUntilItsButtonIsPressed) {
    Clicks clicks;
    auto alert = std::make_shared<AlertView>(ui, "Full", "", &clicks, std::vector<std::string>{"OK"});
    alert->show();
    EXPECT_EQ(alert->superview(), &window->alertLayer());
    swipe({260, 200}, {160, 200});  // over the scroll view, under the backdrop
    loop.advanceBy(1);
    EXPECT_FLOAT_EQ(slides->contentOffset().x, 320);
    EXPECT_TRUE(screen.began.empty());

    // Relies on how the alert is built: its first subview is the panel, and the panel's last
    // subview is the button.
    const Point ok = centreOnCanvas(*alert->subviews()[0]->subviews().back());
    window->injectTouch(TouchPhase::Began, ok);
    window->injectTouch(TouchPhase::Ended, ok);
    EXPECT_EQ(clicks.heard, std::vector<int>{0});
    // The clock has not moved since the press, so the controller must get touches again at once.
    // The swipe under the alert left nothing in the list, hence a count of one.
    window->injectTouch(TouchPhase::Began, {100, 450});
    window->injectTouch(TouchPhase::Ended, {100, 450});
    EXPECT_EQ(screen.began.size(), 1u);
}
