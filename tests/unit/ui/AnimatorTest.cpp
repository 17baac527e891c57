/*
 * Checks how Animator moves view properties over time: a block opened with beginAnimations
 * collects the property changes made until commitAnimations, the model values change at once, and
 * the view's presentation holds the values to draw meanwhile. Completions are delivered through
 * the RunLoop, so a test must advance or run the loop before it looks for them. Most tests use a
 * VirtualClock, on which time jumps from deadline to deadline; the last two use a hand-moved
 * clock, for which the animator also plans frames.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zvp;

namespace {

// One completion as it was heard: the animation's name, whether it ran to its end, and the clock's
// time at that moment.
struct Ended {
    std::string name;
    bool finished;
    double at;
};

// The member order matters: the loop refers to the clock and the context to the loop, so each is
// built after what it uses and destroyed before it.
struct AnimatorTest : ::testing::Test {
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
    UiContext ui{loop, {}};
    Animator& animator = ui.animator;
    std::vector<Ended> ended;

    // A view at the top of a tree of the test's context: its animator hears it.
    std::shared_ptr<View> makeView(Rect frame = {}) {
        auto view = std::make_shared<View>(frame);
        view->setUiContext(&ui);
        return view;
    }

    // The time is read when the completion runs, not when it is made, so "at" tells when the loop
    // delivered it. The callback keeps a pointer to the fixture.
    Animator::Completion record() {
        return [this](const std::string& name, bool finished) {
            ended.push_back({name, finished, clock.monotonicSeconds()});
        };
    }

    // The completion and the alpha change must both come between begin and commit, since they
    // apply to the block that is open at that time.
    void animateAlpha(View& view, const std::string& name, double duration, float to) {
        animator.beginAnimations(name, duration);
        animator.setCompletion(record());
        view.setAlpha(to);
        animator.commitAnimations();
    }

    double now() const { return clock.monotonicSeconds(); }
};

// The value on screen: the presentation's while there is one, otherwise the model's.
float shownAlpha(const View& v) { return v.presentation() ? v.presentation()->alpha : v.alpha(); }

}  // namespace

TEST(Easing, IsSlowAtBothEndsAndSymmetric) {
    EXPECT_DOUBLE_EQ(Animator::easeInOut(0), 0);
    EXPECT_DOUBLE_EQ(Animator::easeInOut(1), 1);
    EXPECT_NEAR(Animator::easeInOut(0.5), 0.5, 1e-9);
    EXPECT_LT(Animator::easeInOut(0.1), 0.1);
    EXPECT_GT(Animator::easeInOut(0.9), 0.9);
    // Symmetry about the middle: the easing at t and at 1 - t must add up to 1.
    EXPECT_NEAR(Animator::easeInOut(0.25) + Animator::easeInOut(0.75), 1, 1e-9);
}

TEST_F(AnimatorTest, ShowsTheMiddleValueHalfwayAndTheModelValueAtTheEnd) {
    auto view = makeView(Rect{0, 0, 100, 100});
    // Set outside a block, so this is simply the starting value and nothing is animated yet.
    view->setAlpha(0);
    const double start = now();
    animator.beginAnimations("Move", 1.0);
    animator.setCompletion(record());
    view->setAlpha(1);
    view->setCenter({150, 50});
    view->setTransform(AffineTransform::scale(3, 3));
    animator.commitAnimations();

    // The model takes the new values at once; only the drawing moves.
    EXPECT_FLOAT_EQ(view->alpha(), 1);
    EXPECT_EQ(view->center(), (Point{150, 50}));
    EXPECT_TRUE(animator.isAnimating());
    EXPECT_EQ(animator.nextDeadline(), start + 1.0);  // no frames in between on a virtual clock

    loop.advanceBy(0.5);
    // No deadline falls at the halfway point on this clock, so the shown values have to be brought
    // up to date by hand.
    animator.updatePresentation();
    ASSERT_TRUE(view->presentation());
    // Halfway through, the eased progress is 0.5. Alpha goes from 0 to 1 and shows 0.5, the centre
    // goes from x 50 to 150 and shows 100, and the scale goes from 1 to 3 and shows 2.
    EXPECT_NEAR(view->presentation()->alpha, 0.5, 1e-5);
    EXPECT_NEAR(view->presentation()->center.x, 100, 1e-3);
    EXPECT_NEAR(view->presentation()->transform.affine().a, 2, 1e-5);
    EXPECT_TRUE(ended.empty());

    // Reaching the deadline ends the animation without a call to updatePresentation: the
    // presentation is dropped, so drawing uses the model again, and the completion is delivered in
    // the same advance.
    loop.advanceBy(0.5);
    EXPECT_FALSE(view->presentation());
    EXPECT_FALSE(animator.isAnimating());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].name, "Move");
    EXPECT_TRUE(ended[0].finished);
    EXPECT_DOUBLE_EQ(ended[0].at, start + 1.0);
    EXPECT_FALSE(animator.nextDeadline());
}

TEST_F(AnimatorTest, CompletionsRunInTheOrderTheAnimationsEnded) {
    auto a = makeView(), b = makeView(), c = makeView();
    const double start = now();
    animateAlpha(*a, "Long", 0.8, 0);
    animateAlpha(*b, "Short", 0.5, 0);
    animateAlpha(*c, "AlsoLong", 0.8, 0);  // ends with "Long": the older one reports first

    // One advance passes all three ends, yet the times recorded are 0.5 and 0.8, not 2: the loop
    // must stop at each deadline on the way.
    loop.advanceBy(2);
    ASSERT_EQ(ended.size(), 3u);
    EXPECT_EQ(ended[0].name, "Short");
    EXPECT_DOUBLE_EQ(ended[0].at, start + 0.5);
    EXPECT_EQ(ended[1].name, "Long");
    EXPECT_EQ(ended[2].name, "AlsoLong");
    EXPECT_DOUBLE_EQ(ended[2].at, start + 0.8);
}

TEST_F(AnimatorTest, CompletionRunsAfterTheServiceNotInsideIt) {
    auto view = makeView();
    animateAlpha(*view, "Fade", 0.5, 0);
    // The clock is moved directly and not through the loop, so that only the explicit service call
    // below can notice that the fade has ended.
    clock.advanceBy(0.5);
    animator.service(now());
    EXPECT_TRUE(ended.empty());  // queued for the loop
    loop.runPending();
    ASSERT_EQ(ended.size(), 1u);
}

TEST_F(AnimatorTest, NewAnimationOfTheSamePropertyCutsTheOldOneShortFromWhereItIs) {
    auto view = makeView();
    const double start = now();
    animateAlpha(*view, "FadeOut", 1.0, 0);
    loop.advanceBy(0.5);
    animator.updatePresentation();
    const float halfway = shownAlpha(*view);
    EXPECT_NEAR(halfway, 0.5, 1e-5);

    // The model alpha is 0 by now but the view shows about 0.5, so the new fade must run from 0.5
    // to 1 to avoid a visible jump.
    animateAlpha(*view, "FadeIn", 1.0, 1);
    // The new one starts from the value shown, not from either model value.
    EXPECT_NEAR(shownAlpha(*view), halfway, 1e-5);
    // The cut-off fade's completion waits in the loop's queue. Running it without moving the clock
    // gives it the time of the interruption, start + 0.5.
    loop.runPending();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].name, "FadeOut");
    EXPECT_FALSE(ended[0].finished);
    EXPECT_DOUBLE_EQ(ended[0].at, start + 0.5);

    loop.advanceBy(1.0);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1].name, "FadeIn");
    EXPECT_TRUE(ended[1].finished);
    // The new fade takes its whole duration from when it was committed: 0.5 + 1.0 = 1.5, although
    // it has only half the distance to cover.
    EXPECT_DOUBLE_EQ(ended[1].at, start + 1.5);
}

TEST_F(AnimatorTest, ChangeOutsideABlockStopsTheAnimationOfThatPropertyOnly) {
    auto view = makeView(Rect{0, 0, 10, 10});
    animator.beginAnimations("Grow", 1.0);
    animator.setCompletion(record());
    view->setTransform(AffineTransform::scale(0.5, 1));
    animator.commitAnimations();
    animateAlpha(*view, "Fade", 1.0, 0);  // another property of the same view: no conflict

    loop.advanceBy(0.25);
    view->setTransform(AffineTransform::identity());  // jumps back at once
    loop.runPending();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].name, "Grow");
    EXPECT_FALSE(ended[0].finished);
    animator.updatePresentation();
    // The presentation is still there because the fade goes on, but its transform must now follow
    // the model and no longer the stopped animation.
    ASSERT_TRUE(view->presentation());
    EXPECT_TRUE(view->presentation()->transform.isIdentity());

    loop.advanceBy(1);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1].name, "Fade");
    EXPECT_TRUE(ended[1].finished);
}

TEST_F(AnimatorTest, AnimationWithoutCompletionReportsNothingAndDoesNotDisturbOthers) {
    auto view = makeView(Rect{0, 0, 10, 10});
    animateAlpha(*view, "Pulse", 0.5, 0.2f);
    animator.beginAnimations("", 0.15);  // like the percentage scale: no name, no completion
    view->setTransform(AffineTransform::scale(1.3f, 1.3f));
    animator.commitAnimations();
    loop.advanceBy(1);
    // The unnamed animation ended first, at 0.15 s, without an entry. The one report is from the
    // fade, which a change of another property must not cut short.
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].name, "Pulse");
    EXPECT_TRUE(ended[0].finished);
    EXPECT_FALSE(view->presentation());
}

TEST_F(AnimatorTest, ZeroDurationAppliesAtOnceAndStillCompletes) {
    auto view = makeView();
    animateAlpha(*view, "Instant", 0, 0.25f);
    // Nothing is left to show right after the commit, but the completion still goes through the
    // loop, so it is looked for only after runPending.
    EXPECT_FALSE(view->presentation());
    EXPECT_FALSE(animator.isAnimating());
    loop.runPending();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended[0].finished);
    EXPECT_DOUBLE_EQ(ended[0].at, now());
}

TEST_F(AnimatorTest, BlockThatChangesNothingCompletesAfterItsDuration) {
    const double start = now();
    animator.beginAnimations("MoveNavButton", 0.3);
    animator.setCompletion(record());
    animator.commitAnimations();
    // With no property to move there is no animation, yet the completion must still wait out the
    // 0.3 s. Code that chains steps on completions can thus rely on the timing even if nothing
    // changed.
    EXPECT_FALSE(animator.isAnimating());
    loop.advanceBy(1);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended[0].finished);
    EXPECT_DOUBLE_EQ(ended[0].at, start + 0.3);
}

TEST_F(AnimatorTest, ChainedAnimationStartedFromACompletionRuns) {
    auto view = makeView();
    int fadeIns = 0;
    animator.beginAnimations("FadeOut", 0.8);
    animator.setCompletion([&](const std::string&, bool finished) {
        // An interrupted fade-out also reports, with finished false, and must not start the next
        // step.
        if (!finished) return;
        animator.beginAnimations("FadeIn", 0.8);
        // The flag is added as 0 or 1, so only a fade-in that ran to its end is counted.
        animator.setCompletion([&](const std::string&, bool f) { fadeIns += f; });
        view->setAlpha(1);
        animator.commitAnimations();
    });
    view->setAlpha(0);
    animator.commitAnimations();
    loop.advanceBy(1.2);
    animator.updatePresentation();
    ASSERT_TRUE(view->presentation());
    // The fade-out ends at 0.8 s and its completion starts the fade-in at that moment. At 1.2 s
    // the fade-in is 0.4 s into its 0.8 s, and as alpha runs from 0 to 1 it equals the eased
    // progress.
    EXPECT_NEAR(view->presentation()->alpha, Animator::easeInOut(0.4 / 0.8), 1e-4);
    // This brings the time to 1.6 s, exactly the two durations of 0.8 s, so a chained start that
    // was late would leave the count at 0.
    loop.advanceBy(0.4);
    EXPECT_EQ(fadeIns, 1);
}

TEST_F(AnimatorTest, DestroyingTheAnimatorReportsNothing) {
    auto view = std::make_shared<View>();
    {
        UiContext local(loop, {});
        view->setUiContext(&local);
        local.animator.beginAnimations("Fade", 1);
        local.animator.setCompletion(record());
        view->setAlpha(0);
        local.animator.commitAnimations();
        // The view outlives the local context, so its pointer to that context is cleared before
        // the scope ends.
        view->setUiContext(nullptr);
    }
    // Goes well past the fade's end at one second, so that a timer left behind in the shared loop
    // would fire here.
    loop.advanceBy(2);
    EXPECT_TRUE(ended.empty());
    EXPECT_FALSE(view->presentation());
}

TEST_F(AnimatorTest, EachContextAnimatesItsOwnViewsOnly) {
    UiContext other(loop, {});
    auto mine = makeView();
    auto theirs = std::make_shared<View>();
    theirs->setUiContext(&other);
    animator.beginAnimations("Mine", 1);
    animator.setCompletion(record());
    mine->setAlpha(0);
    theirs->setAlpha(0);  // not this block's: it just changes
    animator.commitAnimations();
    other.animator.beginAnimations("Theirs", 0.5);
    other.animator.setCompletion(record());
    // Alpha was set to 0 at once above, so this fade runs from 0 to 1.
    theirs->setAlpha(1);
    other.animator.commitAnimations();

    loop.advanceBy(0.25);
    animator.updatePresentation();
    other.animator.updatePresentation();
    ASSERT_TRUE(mine->presentation());
    ASSERT_TRUE(theirs->presentation());
    // A quarter of its one second has passed, and the alpha falls from 1, hence one minus the
    // eased progress.
    EXPECT_NEAR(mine->presentation()->alpha, 1 - Animator::easeInOut(0.25), 1e-5);
    EXPECT_NEAR(theirs->presentation()->alpha, 0.5, 1e-5);  // half of its own 0.5 s
    loop.advanceBy(1);
    ASSERT_EQ(ended.size(), 2u);
    // The context created second reports first because its animation ends at 0.5 s and the other
    // at 1 s.
    EXPECT_EQ(ended[0].name, "Theirs");
    EXPECT_EQ(ended[1].name, "Mine");
    EXPECT_TRUE(ended[0].finished && ended[1].finished);
}

// A clock of the real kind, for which the animator asks for frames, that
// moves only when the test moves it.
struct HandClock final : Clock {
    double now = 5000;
    double monotonicSeconds() const override { return now; }
    // A fixed distance from the monotonic time, so both readings move together when the test sets
    // "now".
    double wallSeconds() const override { return 1'700'000'000.0 + now; }
};

struct AnimatorOnARealClock : ::testing::Test {
    HandClock clock;
    RunLoop loop{clock};
    UiContext ui{loop, {}};
    std::shared_ptr<View> view = std::make_shared<View>(Rect{0, 0, 100, 40});

    AnimatorOnARealClock() { view->setUiContext(&ui); }

    void fade(double duration, float to) {
        ui.animator.beginAnimations("Fade", duration);
        view->setAlpha(to);
        ui.animator.commitAnimations();
    }
    // A frame drawn now, as the window draws one.
    void frameAt(double t) {
        // The clock is set first, so that the time passed to service and the time the animator may
        // read for itself agree.
        clock.now = t;
        ui.animator.service(t);
    }
    // -1 stands for no deadline; it cannot be mistaken for a real one, as this clock starts at
    // 5000.
    double next() const { return ui.animator.nextDeadline().value_or(-1); }
    // Looks at the alpha for another time and then puts the clock back. The presentation keeps the
    // values for that time until the next update. It is read without a check, so an animation must
    // still be running at the time asked for.
    float alphaAt(double t) {
        const double was = clock.now;
        clock.now = t;
        ui.animator.updatePresentation();
        const float alpha = view->presentation()->alpha;
        clock.now = was;
        return alpha;
    }
};

TEST_F(AnimatorOnARealClock, AsksForTheNextFrameWhenTheAlphaHasMovedOneStep) {
    fade(10, 0);
    // Slow at the start: the first step of 1/255 takes a while.
    const double first = next();
    EXPECT_GT(first, 5000 + 1.0 / 30);
    // The deadline must be neither early nor late: at that time the alpha has moved by at least
    // 1/255, about 0.0039, and 10 ms before it has not. The small margin allows for float
    // rounding.
    EXPECT_GE(1 - alphaAt(first), 1.0f / 255 - 1e-6f);
    EXPECT_LT(1 - alphaAt(first - 0.01), 1.0f / 255);
    // In the middle many steps fit in a frame: at most 30 frames a second.
    frameAt(5005);
    EXPECT_DOUBLE_EQ(next(), 5005 + 1.0 / 30);
    // Set outside a block, the view jumps and its animation ends: no deadline is left.
    view->setAlpha(0.5f);
    EXPECT_FALSE(ui.animator.nextDeadline());
}

TEST_F(AnimatorOnARealClock, ChangesTheWindowCannotShowAskForNoFrames) {
    // Forty points in ten seconds, two pixels a point: a frame for every
    // half point of movement.
    ui.animator.setPixelsPerPoint(2);
    ui.animator.beginAnimations("Move", 10);
    view->setCenter({90, 20});
    ui.animator.commitAnimations();
    frameAt(5005);
    const float x = view->presentation()->center.x;
    // The clock is set to the deadline the animator asked for. At two pixels a point, one pixel of
    // movement is half a point, which is the distance expected since the last frame.
    clock.now = next();
    ui.animator.updatePresentation();
    EXPECT_NEAR(view->presentation()->center.x - x, 0.5, 0.01);

    // A fade the window says does not show (the view is under an opaque
    // one): its end is its only deadline, and so for a view that has gone.
    ui.animator.setShowsChange([](const View&, AnimatableProperty p) { return p != AnimatableProperty::Alpha; });
    // Setting the centre outside a block ends the move, so that its frames do not mix with the
    // fade's deadline.
    view->setCenter({90, 20});
    fade(10, 0);
    EXPECT_DOUBLE_EQ(next(), clock.now + 10);
    // An empty function takes the filter away again, so from here only the missing view can keep
    // the next fade from asking for frames.
    ui.animator.setShowsChange({});
    fade(10, 1);
    const double end = clock.now + 10;
    // The test lets go of its view while the fade runs. The end must stay as a deadline, and
    // asking for it must not need the view.
    view.reset();
    EXPECT_DOUBLE_EQ(next(), end);
}
