// Named view animations, the phone's way: open a block with a name and a
// duration, change view properties (alpha, centre, frame, bounds, 2-D or
// layer transform), commit. The views take their new model values at once;
// what is drawn moves over the duration (ease in and out). When the
// animation ends its completion runs with the name and finished = true.
// Starting a new animation of a property that is still animating on the same
// view ends the old one at once with finished = false; so does changing that
// property outside any block (the view then jumps to the new value). Ending
// an animation ends every property it moves. Completions run on the main run
// loop after the frame in which the animation ended, in the order the
// animations ended; an animation without a completion reports nothing.
// Destroying the animator never calls a completion.
//
// The animator of a UI context hears the property changes of the views in
// that context's trees (View::uiContext), and registers itself with the
// loop as a deadline source. Main thread only.
#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace zvp {

class Animator : public RunLoop::DeadlineSource {
public:
    using Completion = std::function<void(const std::string& name, bool finished)>;

    explicit Animator(RunLoop& loop);
    ~Animator() override;
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // Blocks may nest; changes go to the innermost open block. A duration of
    // 0 (or less) applies the changes at once and queues the completion.
    void beginAnimations(std::string name, double duration);
    void setCompletion(Completion completion);  // for the open block
    void commitAnimations();

    // Whether a window draws the frames in between (it says so when it shows
    // and hides; on by default). Without one the loop wakes only when an
    // animation ends, as on a virtual clock.
    void setFramesDrawn(bool drawn);

    // True while any animation moves a view (the window then draws up to 30
    // frames a second). An animation that changed nothing still runs its
    // duration before it completes, but does not count here.
    bool isAnimating() const;

    // Frames on a real clock come only when what is drawn changes by at
    // least a step of the display: an alpha of 1/255, a pixel of movement.
    // The window says how many pixels a point is, and which animated
    // properties cannot show (a view it draws under an opaque one, a hidden
    // one): those ask for no frames of their own. Every property counts by
    // default.
    using ShowsChange = std::function<bool(const View& view, AnimatableProperty property)>;
    void setShowsChange(ShowsChange showsChange);
    void setPixelsPerPoint(float pixels);

    // Frames the animator has made (its deadlines serviced): the window
    // draws when this moves, or when the scene changed.
    uint64_t framesMade() const;

    // Writes the values shown at the clock's current time into the views'
    // presentation state. The window calls it before it draws, so a frame or
    // a screenshot taken between deadlines shows the interpolated values.
    void updatePresentation();

    // RunLoop::DeadlineSource
    std::optional<double> nextDeadline() const override;
    void service(double now) override;
    // Called by a view of the context before one of its animatable
    // properties changes (the value shown then is where an animation of it
    // starts from) and after.
    void viewPropertyWillChange(View& view, AnimatableProperty property);
    void viewPropertyDidChange(View& view, AnimatableProperty property);

    // The easing curve of every animation: progress 0..1 in, eased 0..1 out;
    // and back, the progress at which the curve reaches an eased value.
    static double easeInOut(double progress);
    static double progressAtEased(double eased);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zvp
