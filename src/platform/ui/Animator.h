// Named view animations, the platform's way: open a block with a name and a
// duration, change view properties (alpha, centre, frame, bounds, 2-D or
// layer transform), commit. The views take their new model values at once;
// what is drawn moves over the duration (ease in and out). When the
// animation ends its completion runs with the name and finished = true.
// Starting a new animation of a property that is still animating on the same
// view ends the old one at once with finished = false. Completions run on the
// main run loop after the frame in which the animation ended, in the order
// the animations ended; an animation without a completion reports nothing.
#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

#include <functional>
#include <string>

namespace zvp {

class Animator : public RunLoop::DeadlineSource, public PropertyObserver {
public:
    using Completion = std::function<void(const std::string& name, bool finished)>;

    explicit Animator(RunLoop& loop);
    ~Animator() override;

    // The one animator of the process (made in main); views and widgets reach it here.
    static Animator& shared();

    void beginAnimations(std::string name, double duration);
    void setCompletion(Completion completion);  // for the open block
    void commitAnimations();

    // True while any animation runs (the window then draws up to 30 frames a second).
    bool isAnimating() const;

    // RunLoop::DeadlineSource
    std::optional<double> nextDeadline() const override;
    void service(double now) override;
    // PropertyObserver
    void viewPropertyWillChange(View& view, AnimatableProperty property) override;
    void viewPropertyDidChange(View& view, AnimatableProperty property) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zvp
