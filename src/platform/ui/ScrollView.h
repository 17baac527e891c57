// A scroll view: its children are laid out on a content area of
// contentSize, and the content offset is the view's bounds origin (so the
// renderer, hit-testing and point conversion shift the children by it).
// An axis scrolls only when the content is larger than the view along it.
// The program's offsets are kept inside the content; a finger may pull the
// content past an edge (at half pace when it bounces), and it springs back
// when let go. With paging on, a swipe comes to rest on a whole page.
//
// The mouse wheel scrolls a few lines a notch, or turns a page a notch when
// paging is on; the arrow keys scroll a notch, or turn a page, along their
// axis.
//
// The delegate hears scrollViewDidEndDecelerating once for each swipe by the
// user that came to rest, and for each page the wheel or a key turned once
// it is at rest; taps, a wheel that scrolls without paging and the
// program's scrolls are not reported.
// Make it with std::make_shared: its animations hold it weakly. Main thread only.
#pragma once

#include "platform/ui/View.h"
#include "platform/ui/WheelNotches.h"

#include <vector>

namespace zvp {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
};

class ScrollView : public View {
public:
    explicit ScrollView(Rect frame);

    void setContentSize(Size size);
    Size contentSize() const { return contentSize_; }
    // The offset shown now: while an animated scroll runs, the position it
    // has reached (right after it starts, still the old offset).
    Point contentOffset() const;
    void setContentOffset(Point offset, bool animated);
    // Scrolls the least distance that shows rect (in content coordinates).
    void scrollRectToVisible(Rect rect, bool animated);

    void setPagingEnabled(bool paging) { paging_ = paging; }
    bool isPagingEnabled() const { return paging_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool bounces() const { return bounces_; }
    // Kept for the program's settings; the indicators are not drawn.
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalIndicator_ = shows; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalIndicator_ = shows; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }  // not owned

    std::string typeName() const override { return "scroll"; }
    void describe(Json& object) const override;

    bool takesTouches() const override { return true; }
    void touchBegan(Point p) override;
    void touchMoved(Point p) override;
    void touchEnded(Point p) override;
    void touchCancelled() override;
    // Along y (else x): a few lines a notch, at once, or with paging on a
    // page a notch (fractions of a notch add up), animated as a swipe.
    bool wheelTurned(Point p, float notches) override;
    // Up and Down along y, Left and Right along x: a notch of the wheel, or
    // a page with paging on.
    bool arrowKeyPressed(ArrowKey key) override;

private:
    enum class Motion { Program, User };

    Point maxOffset() const;
    Point clampOffset(Point offset) const;
    // Sets the offset at once, ending an animated scroll under way.
    void setOffsetNow(Point offset);
    void scrollTo(Point target, double duration, Motion motion);
    // Where a released swipe comes to rest.
    Point restingOffset(bool flick) const;
    void settle(Motion motion);
    void dragTo(Point finger);
    // The wheel's scroll along one axis, by notches (positive: back).
    void scrollByNotches(float notches, bool vertical);
    // Turns pages along one axis (negative: back) as a swipe would, from the
    // page a scroll under way comes to rest on.
    void turnPages(int pages, bool vertical);

    Size contentSize_;
    bool paging_ = false;
    bool bounces_ = true;
    bool showsHorizontalIndicator_ = true;
    bool showsVerticalIndicator_ = true;
    ScrollViewDelegate* delegate_ = nullptr;

    // Animated scroll (set by scrollTo, cleared by its completion or setOffsetNow)
    bool scrolling_ = false;
    Motion scrollMotion_ = Motion::Program;
    Point scrollFrom_;                     // the offset shown when it started
    uint64_t scrollToken_ = 0;             // a completion with an older token is stale

    // Touch tracking (set by touchBegan, read until touchEnded/Cancelled)
    bool tracking_ = false;
    bool dragged_ = false;                 // moved beyond the tap slop
    bool interruptedScroll_ = false;       // the touch stopped a scroll under way
    Motion interruptedMotion_ = Motion::Program;
    Point startFinger_;                    // in the view's own (unscrolled) space
    Point startOffset_;
    Point lastFinger_;
    std::vector<Point> recentSteps_;       // last few finger steps, points per event

    WheelNotches wheelNotches_;            // with paging on
};

}  // namespace zvp
