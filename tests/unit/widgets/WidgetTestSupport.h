// A virtual-clock loop with a UI context of its own (the real animator,
// alert centre and modal host), and a finger that feeds a widget touches the
// way the window does: points on the canvas, converted into the widget's
// bounds space at every step.
#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/ViewTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zvp::test {

struct WidgetFixture : ::testing::Test {
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
    UiContext ui{loop, ZVP_TEST_RESOURCES};
    Animator& animator = ui.animator;

    // A full-screen view at the top of a tree of the fixture's context, as
    // the window's layers are.
    std::shared_ptr<View> makeLayer() {
        auto layer = std::make_shared<View>(Rect{0, 0, 320, 480});
        layer->setUiContext(&ui);
        return layer;
    }
    // Makes a widget the top of a tree of the context, so it animates.
    template <typename V>
    std::shared_ptr<V> onScreen(std::shared_ptr<V> widget) {
        widget->setUiContext(&ui);
        return widget;
    }

    // Long enough for any turn, scroll or slide to end and report.
    void settle() { loop.advanceBy(2.0); }
};

// A point of v's bounds space on the canvas (model values).
inline Point toCanvas(const View& v, Point p) {
    for (const View* at = &v; at; at = at->superview()) p = at->convertToSuperview(p);
    return p;
}

// The first view of type V in the tree, depth first, or null.
template <typename V>
V* firstViewOf(View& root) {
    if (auto* v = dynamic_cast<V*>(&root)) return v;
    for (const auto& child : root.subviews())
        if (V* found = firstViewOf<V>(*child)) return found;
    return nullptr;
}

inline Point centreOnCanvas(const View& v) {
    const Rect b = v.bounds();
    return toCanvas(v, {b.midX(), b.midY()});
}

class Finger {
public:
    explicit Finger(View& target) : target_(target) {}

    void down(Point p) {
        at_ = p;
        target_.touchBegan(convertFromTreeTop(target_, p));
    }
    void moveTo(Point p) {
        at_ = p;
        target_.touchMoved(convertFromTreeTop(target_, p));
    }
    void up() { target_.touchEnded(convertFromTreeTop(target_, at_)); }
    // Down at from, steps of `step` points towards to, a pause there (so the
    // release does not fling), up.
    void drag(Point from, Point to, float step = 4) {
        down(from);
        const float dx = to.x - from.x, dy = to.y - from.y;
        const int steps = std::max(1, int(std::max(std::fabs(dx), std::fabs(dy)) / step));
        for (int i = 1; i <= steps; ++i) moveTo({from.x + dx * float(i) / float(steps), from.y + dy * float(i) / float(steps)});
        for (int i = 0; i < 4; ++i) moveTo(to);
        up();
    }
    void tap(Point p) {
        down(p);
        up();
    }

private:
    View& target_;
    Point at_;
};

}  // namespace zvp::test
