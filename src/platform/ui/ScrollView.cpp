#include "platform/ui/ScrollView.h"

#include "platform/ui/UiContext.h"

#include <algorithm>
#include <cmath>

namespace zvp {

namespace {

// A touch that moves less than this along a scrollable axis is a tap.
constexpr float kTapSlop = 8;
// A swipe shorter than half a page still turns the page when it went at
// least this far, or when its last steps were this fast (points per event).
constexpr float kFlickDistance = 30;
constexpr float kFlickStep = 8;
// Without paging, a fling coasts on for about this many finger steps.
constexpr float kCoastSteps = 8;
constexpr size_t kStepsKept = 3;
constexpr double kProgramScrollSeconds = 0.3;
constexpr double kPageSettleSeconds = 0.35;
constexpr double kCoastSeconds = 0.5;
// How far a notch of the mouse wheel scrolls: about a row and a half of a list.
constexpr float kWheelStep = 64;

float rubberBand(float value, float lo, float hi) {
    if (value < lo) return lo - (lo - value) / 2;
    if (value > hi) return hi + (value - hi) / 2;
    return value;
}

}  // namespace

ScrollView::ScrollView(Rect frame) : View(frame) { setClipsToBounds(true); }

void ScrollView::setContentSize(Size size) {
    contentSize_ = size;
    markSceneChanged();
}

Point ScrollView::maxOffset() const {
    const Rect b = bounds();
    return {std::max(0.0f, contentSize_.width - b.width), std::max(0.0f, contentSize_.height - b.height)};
}

Point ScrollView::clampOffset(Point offset) const {
    const Point hi = maxOffset();
    return {std::clamp(offset.x, 0.0f, hi.x), std::clamp(offset.y, 0.0f, hi.y)};
}

Point ScrollView::contentOffset() const {
    if (!scrolling_) return bounds().origin();
    // On a virtual clock nothing refreshes the drawn values between
    // deadlines; ask the animator for the ones of this moment.
    if (UiContext* ui = uiContext()) ui->animator.updatePresentation();
    const auto& shown = presentation();
    return shown ? shown->bounds.origin() : scrollFrom_;
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    const Point target = clampOffset(offset);
    if (!animated) {
        setOffsetNow(target);
        return;
    }
    if (!scrolling_ && target == bounds().origin()) return;
    scrollTo(target, kProgramScrollSeconds, Motion::Program);
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated) {
    const Rect b = bounds();
    Point offset = contentOffset();
    auto reveal = [](float& at, float extent, float lo, float length) {
        if (length >= extent || lo < at)
            at = lo;
        else if (lo + length > at + extent)
            at = lo + length - extent;
    };
    reveal(offset.x, b.width, rect.x, rect.width);
    reveal(offset.y, b.height, rect.y, rect.height);
    setContentOffset(offset, animated);
}

void ScrollView::setOffsetNow(Point offset) {
    // Set outside an animation block, the offset ends a scroll under way
    // where it is; that scroll's completion is then stale.
    if (scrolling_) {
        scrolling_ = false;
        ++scrollToken_;
    }
    Rect b = bounds();
    b.x = offset.x;
    b.y = offset.y;
    setBounds(b);
}

void ScrollView::scrollTo(Point target, double duration, Motion motion) {
    UiContext* ui = uiContext();
    if (!ui) {
        // Out of any window (no context) there is no scroll to show.
        setOffsetNow(target);
        if (motion == Motion::User && delegate_) delegate_->scrollViewDidEndDecelerating(*this);
        return;
    }
    scrollFrom_ = contentOffset();
    scrolling_ = true;
    scrollMotion_ = motion;
    const uint64_t token = ++scrollToken_;
    Animator& animator = ui->animator;
    animator.beginAnimations("", duration);
    std::weak_ptr<View> weak = weak_from_this();
    animator.setCompletion([weak, token, motion](const std::string&, bool finished) {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self || token != self->scrollToken_) return;
        self->scrolling_ = false;
        if (finished && motion == Motion::User && self->delegate_) self->delegate_->scrollViewDidEndDecelerating(*self);
    });
    Rect b = bounds();
    b.x = target.x;
    b.y = target.y;
    setBounds(b);
    animator.commitAnimations();
}

void ScrollView::describe(Json& object) const {
    const Rect b = bounds();
    object.set("contentOffset", Json::array().push(b.x).push(b.y));
    object.set("contentSize", Json::array().push(contentSize_.width).push(contentSize_.height));
}

// --- Touches ---

Point ScrollView::restingOffset(bool flick) const {
    const Point now = bounds().origin();
    const Point hi = maxOffset();
    Point step;  // the content's last steps, in offset units
    for (Point s : recentSteps_) step = {step.x - s.x, step.y - s.y};
    if (!recentSteps_.empty()) step = {step.x / float(recentSteps_.size()), step.y / float(recentSteps_.size())};

    auto axis = [&](float current, float start, float velocity, float page, float max, float content) {
        if (max <= 0) return 0.0f;
        if (!paging_ || page <= 0) return std::clamp(current + (flick ? velocity * kCoastSteps : 0), 0.0f, max);
        const float startPage = std::round(start / page);
        float target = std::round(current / page);
        if (flick && target == startPage) {
            const float moved = current - start;
            if (moved > kFlickDistance || (moved > 0 && velocity > kFlickStep)) target += 1;
            if (moved < -kFlickDistance || (moved < 0 && velocity < -kFlickStep)) target -= 1;
        }
        const float lastPage = std::max(0.0f, std::ceil(content / page) - 1);
        return std::clamp(std::clamp(target, 0.0f, lastPage) * page, 0.0f, max);
    };
    const Rect b = bounds();
    return {axis(now.x, startOffset_.x, step.x, b.width, hi.x, contentSize_.width),
            axis(now.y, startOffset_.y, step.y, b.height, hi.y, contentSize_.height)};
}

void ScrollView::settle(Motion motion) {
    const Point target = restingOffset(false);
    if (target == bounds().origin()) {
        if (motion == Motion::User && delegate_) delegate_->scrollViewDidEndDecelerating(*this);
        return;
    }
    scrollTo(target, kPageSettleSeconds, motion);
}

void ScrollView::touchBegan(Point p) {
    // Touch points arrive in content coordinates; the finger is tracked in
    // the view's own space, which does not move while the content scrolls.
    const Point finger{p.x - bounds().x, p.y - bounds().y};
    interruptedScroll_ = scrolling_;
    interruptedMotion_ = scrollMotion_;
    if (scrolling_) setOffsetNow(contentOffset());
    tracking_ = true;
    dragged_ = false;
    startFinger_ = lastFinger_ = finger;
    startOffset_ = bounds().origin();
    recentSteps_.clear();
}

void ScrollView::dragTo(Point finger) {
    const Point hi = maxOffset();
    const bool alongX = hi.x > 0, alongY = hi.y > 0;
    const Point moved{finger.x - startFinger_.x, finger.y - startFinger_.y};
    if ((alongX && std::fabs(moved.x) > kTapSlop) || (alongY && std::fabs(moved.y) > kTapSlop)) dragged_ = true;
    if (!dragged_) return;
    recentSteps_.push_back({finger.x - lastFinger_.x, finger.y - lastFinger_.y});
    if (recentSteps_.size() > kStepsKept) recentSteps_.erase(recentSteps_.begin());
    lastFinger_ = finger;

    Point offset = startOffset_;
    if (alongX) offset.x = startOffset_.x - moved.x;
    if (alongY) offset.y = startOffset_.y - moved.y;
    if (bounces_)
        offset = {rubberBand(offset.x, 0, hi.x), rubberBand(offset.y, 0, hi.y)};
    else
        offset = clampOffset(offset);
    setOffsetNow(offset);
}

void ScrollView::touchMoved(Point p) {
    if (tracking_) dragTo({p.x - bounds().x, p.y - bounds().y});
}

void ScrollView::touchEnded(Point p) {
    if (!tracking_) return;
    dragTo({p.x - bounds().x, p.y - bounds().y});
    tracking_ = false;
    if (!dragged_) {
        // A tap leaves the content where it is, unless it stopped a scroll
        // half-way: then the content settles as that scroll would have.
        if (interruptedScroll_) settle(interruptedMotion_);
        return;
    }
    const Point target = restingOffset(true);
    if (target == bounds().origin()) {
        if (delegate_) delegate_->scrollViewDidEndDecelerating(*this);
        return;
    }
    scrollTo(target, paging_ ? kPageSettleSeconds : kCoastSeconds, Motion::User);
}

void ScrollView::touchCancelled() {
    if (!tracking_) return;
    tracking_ = false;
    if (dragged_)
        settle(Motion::User);
    else if (interruptedScroll_)
        settle(interruptedMotion_);
}

bool ScrollView::wheelTurned(Point, float notches) {
    const Point hi = maxOffset();
    if (hi.x <= 0 && hi.y <= 0) return false;
    if (tracking_) return true;  // the finger holds the content
    const bool vertical = hi.y > 0;
    if (!paging_) {
        scrollByNotches(notches, vertical);
        return true;
    }
    // A page a whole notch: a part of one would leave a page half turned.
    if (const int whole = wheelNotches_.add(notches)) turnPages(-whole, vertical);
    return true;
}

bool ScrollView::arrowKeyPressed(ArrowKey key) {
    const bool vertical = key == ArrowKey::Up || key == ArrowKey::Down;
    const Point hi = maxOffset();
    if ((vertical ? hi.y : hi.x) <= 0) return false;  // nothing to scroll that way
    if (tracking_) return true;
    const bool back = key == ArrowKey::Up || key == ArrowKey::Left;
    if (paging_)
        turnPages(back ? -1 : 1, vertical);
    else
        scrollByNotches(back ? 1 : -1, vertical);
    return true;
}

void ScrollView::scrollByNotches(float notches, bool vertical) {
    Point offset = contentOffset();
    if (vertical)
        offset.y -= notches * kWheelStep;
    else
        offset.x -= notches * kWheelStep;
    setOffsetNow(clampOffset(offset));
}

void ScrollView::turnPages(int pages, bool vertical) {
    const Rect b = bounds();  // model values: where a scroll under way comes to rest
    const float page = vertical ? b.height : b.width;
    if (page <= 0) return;
    const float at = vertical ? b.y : b.x;
    const float content = vertical ? contentSize_.height : contentSize_.width;
    const float lastPage = std::max(0.0f, std::ceil(content / page) - 1);
    const float limit = vertical ? maxOffset().y : maxOffset().x;
    const float target = std::min(std::clamp(std::round(at / page) + float(pages), 0.0f, lastPage) * page, limit);
    Point to = b.origin();
    (vertical ? to.y : to.x) = target;
    if (to == b.origin()) return;  // already on the first or the last page
    scrollTo(to, kPageSettleSeconds, Motion::User);
}

}  // namespace zvp
