// The night view: raised by the moon on the charge screen and lowered by any
// touch there, the drift of its percentage with a colour at each wall, its
// timer running only while it is up, and the redraws it costs.
#include "ControllerFixture.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/UiContext.h"
#include "unit/RenderTarget.h"
#include "unit/TraceCapture.h"

#include <algorithm>
#include <cmath>

using namespace zvp;
using zvp::testing::ControllerFixture;
using zvp::testing::RenderTarget;
using zvp::testing::tracedLines;

namespace {

constexpr Point kMoon{57, 394};
// Where the night view's "Tap to return" hint begins, at the foot of its page.
constexpr float kHintTop = 428;

// The colours of the text in the order the walls give them.
const Color kColours[11] = {Color::rgb255(0, 240, 255),   Color::rgb255(204, 255, 0),   Color::rgb255(255, 229, 0),
                            Color::rgb255(254, 0, 205),   Color::rgb255(255, 8, 32),    Color::rgb255(255, 134, 0),
                            Color::rgb255(255, 255, 255), Color::rgb255(196, 0, 255),   Color::rgb255(201, 175, 163),
                            Color::rgb255(0, 197, 255),   Color::rgb255(204, 255, 0)};

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

PixelRect pixelsOf(Rect r) {
    const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    return {x0, y0, int(std::ceil(r.maxX())) - x0, int(std::ceil(r.maxY())) - y0};
}

}  // namespace

class DimScreenTest : public ControllerFixture {
protected:
    // Charging from half full, on the charge screen with its tip answered.
    ZelvoraProViewController& launchCharging() {
        auto& c = launchAndSettle(phone(), {0.5f, BatteryState::Charging});
        dismissAlerts();
        EXPECT_TRUE(c.chargeScreenActive() && c.deviceIsCharging);
        return c;
    }
    void raise(ZelvoraProViewController& c) {
        tap(kMoon.x, kMoon.y);
        ASSERT_TRUE(c.dimScreenUp);
        wait(0.8);  // the slide
    }
};

TEST_F(DimScreenTest, TheMoonRaisesItAndOnlyATouchOnTheChargeScreenLowersIt) {
    auto& c = launchCharging();
    tap(100, 394);  // beside the moon
    EXPECT_FALSE(c.dimScreenUp);
    std::vector<std::string> traced = tracedLines([&] { raise(c); });
    EXPECT_TRUE(contains(traced, "sound play screen_up_down.mp3"));
    EXPECT_EQ(c.dimScreenView->frame(), (Rect{0, 0, 320, 480}));  // it covers the screen
    EXPECT_TRUE(c.pickerView->isHidden());

    // Switching screens leaves it up; their rows do not lower it.
    tap(132, 455);
    EXPECT_TRUE(c.settingsScreenActive());
    tap(247, 61);
    EXPECT_TRUE(c.dimScreenUp);
    // The Charge button switches back and lowers it in one touch.
    traced = tracedLines([&] { tap(238, 455); });
    EXPECT_TRUE(c.chargeScreenActive());
    EXPECT_FALSE(c.dimScreenUp);
    EXPECT_TRUE(contains(traced, "sound play screen_up_down.mp3"));
    wait(0.8);
    EXPECT_EQ(c.dimScreenView->frame(), (Rect{0, 480, 320, 480}));

    // Silent with sound effects off; the moon does nothing without a tracked charge.
    c.soundFxOn = 0;
    traced = tracedLines([&] {
        raise(c);
        tap(160, 240);
    });
    EXPECT_FALSE(contains(traced, "sound play screen_up_down.mp3"));
    c.deviceIsCharging = false;
    tap(kMoon.x, kMoon.y);
    EXPECT_FALSE(c.dimScreenUp);
}

TEST_F(DimScreenTest, ThePercentageDriftsTwoAcrossAndOneDownAStepAndTurnsAtTheWalls) {
    auto& c = launchCharging();
    raise(c);  // 16 steps of the drift ran during the slide
    View& night = *c.batteryPercentageNightView;
    // From its first place, centre (150, 132.5), step by step.
    night.setCenter({150, 132.5f});
    c.percentageAnimatePos = {2, 1};
    c.rotatingTextColorNum = 0;
    c.fastTimer->invalidate();  // the steps below are taken one at a time
    struct Case {
        int steps;  // in all, from the first place
        Point centre, step;
        int colour;  // rotatingTextColorNum; before the first wall the text keeps its first colour, that of 1
    };
    // Right wall after 86 steps, left after 248, bottom (above the hint) after 260.
    const Case cases[] = {{85, {320, 217.5f}, {2, 1}, 0},      {86, {322, 218.5f}, {-2, 1}, 1},
                          {247, {0, 379.5f}, {-2, 1}, 1},      {248, {-2, 380.5f}, {2, 1}, 2},
                          {259, {20, 391.5f}, {2, 1}, 2},      {260, {22, 392.5f}, {2, -1}, 3}};
    int taken = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.steps);
        for (; taken < k.steps; ++taken) c.fastTimerTasks();
        EXPECT_EQ(night.center(), k.centre);
        EXPECT_EQ(c.percentageAnimatePos, k.step);
        EXPECT_EQ(c.rotatingTextColorNum, k.colour);
        EXPECT_EQ(c.batteryPercentageNightViewText->textColor(), kColours[std::max(k.colour, 1)]);
    }
    // A corner turns both ways and moves the colour on by two.
    night.setCenter({319, 391.5f});
    c.percentageAnimatePos = {2, 1};
    c.fastTimerTasks();
    EXPECT_EQ(c.percentageAnimatePos, (Point{-2, -1}));
    EXPECT_EQ(c.rotatingTextColorNum, 5);
}

TEST_F(DimScreenTest, EveryWallChangesTheColourOnceAndThePercentageNeitherLeavesTheScreenNorCoversTheHint) {
    auto& c = launchCharging();
    raise(c);
    const View& night = *c.batteryPercentageNightView;
    int walls = 0;
    for (int step = 0; step < 20 * 60 * 3; ++step) {  // three minutes at 20 steps a second
        const Point before = c.percentageAnimatePos;
        const int colour = c.rotatingTextColorNum;
        wait(0.05);
        const int turned = int(c.percentageAnimatePos.x != before.x) + int(c.percentageAnimatePos.y != before.y);
        walls += turned;
        ASSERT_EQ(c.rotatingTextColorNum, (colour + turned) % 11) << "at step " << step;
        const Point p = night.center();
        ASSERT_TRUE(p.x >= -2 && p.x <= 322 && p.y >= -1) << p.x << ", " << p.y;
        ASSERT_LT(night.frame().maxY(), kHintTop) << "the percentage covers the hint at " << p.x << ", " << p.y;
    }
    EXPECT_GT(walls, 20);  // the colours wrap: cyan again after the eleventh
    EXPECT_EQ(c.batteryPercentageNightViewText->textColor(), kColours[c.rotatingTextColorNum]);
}

TEST_F(DimScreenTest, TheDriftTimerRunsOnlyWhileTheNightViewIsUp) {
    auto& c = launchCharging();
    raise(c);
    EXPECT_GE(wakeUpsWithin(1.0), 20);
    setBattery(0.5f, BatteryState::Unplugged);  // unplugged: it stays up, and the glow ends
    EXPECT_TRUE(c.dimScreenUp);
    tap(160, 240);
    EXPECT_FALSE(c.fastTimer);
    wait(3);  // the slide down and the last fade of the glow
    const Point resting = c.batteryPercentageNightView->center();
    EXPECT_EQ(wakeUpsWithin(5.0), 0);  // nor does the tick: none of these ticks has work
    EXPECT_EQ(c.batteryPercentageNightView->center(), resting);
}

TEST_F(DimScreenTest, WhileItIsUpOnlyTheMovingPercentageIsRedrawn) {
    auto& c = launchCharging();
    raise(c);
    RenderTarget target(paths.resources, 1);
    const std::vector<const View*> scene{c.view().get()};
    ui->animator.updatePresentation();
    target.renderer->drawScene(scene);
    // Two seconds: ticks redraw the charging figures below it, the glow
    // pulses its stage bullet.
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        const PixelRect was = pixelsOf(c.batteryPercentageNightView->frame());
        wait(0.05);
        ui->animator.updatePresentation();
        const PixelRect now = pixelsOf(c.batteryPercentageNightView->frame());
        // A few pixels of margin: the glyphs of its text reach past its frame.
        const PixelRect u = unite(was, now), moved{u.x - 3, u.y - 3, u.w + 6, u.h + 6};
        for (const PixelRect& r : target.renderer->drawChanges(scene))
            EXPECT_TRUE(unite(moved, r) == moved)
                << "redrawn " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}
