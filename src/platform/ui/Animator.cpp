#include "platform/ui/Animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

namespace zvp {

namespace {

// Frames while something moves on a real clock: at most 30 a second.
constexpr double kFrameInterval = 1.0 / 30.0;
// The smallest change of alpha a pixel shows.
constexpr double kAlphaStep = 1.0 / 255.0;
constexpr double kNever = std::numeric_limits<double>::infinity();

bool sameView(const std::weak_ptr<View>& weak, const View& view) {
    auto locked = weak.lock();
    return locked && locked.get() == &view;
}

float lerp(float from, float to, float t) { return from + (to - from) * t; }

// Copies one property's value from `source` into `target`.
void copyProperty(PresentationState& target, const PresentationState& source, AnimatableProperty property) {
    switch (property) {
        case AnimatableProperty::Alpha: target.alpha = source.alpha; break;
        case AnimatableProperty::Center: target.center = source.center; break;
        case AnimatableProperty::Bounds: target.bounds = source.bounds; break;
        case AnimatableProperty::Transform: target.transform = source.transform; break;
    }
}

// Writes the value of `property` between from and to at eased progress t.
void interpolate(PresentationState& target, const PresentationState& from, const PresentationState& to,
                 AnimatableProperty property, float t) {
    switch (property) {
        case AnimatableProperty::Alpha: target.alpha = lerp(from.alpha, to.alpha, t); break;
        case AnimatableProperty::Center:
            target.center = {lerp(from.center.x, to.center.x, t), lerp(from.center.y, to.center.y, t)};
            break;
        case AnimatableProperty::Bounds:
            target.bounds = {lerp(from.bounds.x, to.bounds.x, t), lerp(from.bounds.y, to.bounds.y, t),
                             lerp(from.bounds.width, to.bounds.width, t),
                             lerp(from.bounds.height, to.bounds.height, t)};
            break;
        case AnimatableProperty::Transform:
            // Element-wise: exact for the scales and translations views use.
            for (size_t k = 0; k < 16; ++k)
                target.transform.m[k] = lerp(from.transform.m[k], to.transform.m[k], t);
            break;
    }
}

// How far from the anchor point the view's pixels reach, in points: its
// bounds and its subviews' frames. A change of the 2-D transform moves no
// point of them more than these distances times the change.
Point reachFromAnchor(const View& view) {
    const Rect b = view.bounds();
    const Point anchor{b.x + view.anchorPoint().x * b.width, b.y + view.anchorPoint().y * b.height};
    Point reach{std::max(anchor.x - b.minX(), b.maxX() - anchor.x), std::max(anchor.y - b.minY(), b.maxY() - anchor.y)};
    for (const auto& child : view.subviews()) {
        const Rect f = child->frame();
        reach.x = std::max({reach.x, std::fabs(f.minX() - anchor.x), std::fabs(f.maxX() - anchor.x)});
        reach.y = std::max({reach.y, std::fabs(f.minY() - anchor.y), std::fabs(f.maxY() - anchor.y)});
    }
    return reach;
}

// How many display steps (alpha steps, or pixels of movement) the whole of
// a property's change from `from` to `to` makes at most on view, which
// draws `pixels` pixels a point. Only the transform's 2-D part is drawn.
double displaySteps(const View& view, AnimatableProperty property, const PresentationState& from,
                    const PresentationState& to, float pixels) {
    switch (property) {
        case AnimatableProperty::Alpha: return std::fabs(to.alpha - from.alpha) / kAlphaStep;
        case AnimatableProperty::Center:
            return pixels * std::max(std::fabs(to.center.x - from.center.x), std::fabs(to.center.y - from.center.y));
        case AnimatableProperty::Bounds:
            return pixels * std::max({std::fabs(to.bounds.x - from.bounds.x), std::fabs(to.bounds.y - from.bounds.y),
                                      std::fabs(to.bounds.width - from.bounds.width),
                                      std::fabs(to.bounds.height - from.bounds.height)});
        case AnimatableProperty::Transform: {
            const AffineTransform a = from.transform.affine(), b = to.transform.affine();
            const Point reach = reachFromAnchor(view);
            const double dx = std::fabs(b.a - a.a) * reach.x + std::fabs(b.c - a.c) * reach.y + std::fabs(b.tx - a.tx);
            const double dy = std::fabs(b.b - a.b) * reach.x + std::fabs(b.d - a.d) * reach.y + std::fabs(b.ty - a.ty);
            return pixels * std::max(dx, dy);
        }
    }
    return 0;
}

}  // namespace

struct Animator::Impl {
    struct Track {
        std::weak_ptr<View> view;
        AnimatableProperty property;
        PresentationState from;
        PresentationState to;
    };
    struct Group {
        uint64_t id = 0;
        std::string name;
        Completion completion;
        double start = 0;
        double end = 0;
        std::vector<Track> tracks;
        double shownEased = 0;  // the eased progress the last frame showed
    };
    struct PendingChange {
        std::weak_ptr<View> view;
        AnimatableProperty property;
        PresentationState shown;  // the value shown when the block first changed it
    };
    struct Block {
        std::string name;
        double duration = 0;
        Completion completion;
        std::vector<PendingChange> changes;
    };
    using CompletionQueue = std::vector<std::function<void()>>;

    explicit Impl(RunLoop& l) : loop(l), queue(std::make_shared<CompletionQueue>()) {}

    double now() const { return loop.clock().monotonicSeconds(); }

    // Eased progress of a group at time t.
    static float progress(const Group& group, double t) {
        const double length = group.end - group.start;
        if (length <= 0) return 1;
        return float(easeInOut(std::clamp((t - group.start) / length, 0.0, 1.0)));
    }

    // What the view shows at time t: its model values, with every running
    // track of it interpolated.
    PresentationState shownState(const View& view, double t) const {
        PresentationState state = view.modelState();
        for (const Group& group : running)
            for (const Track& track : group.tracks)
                if (sameView(track.view, view))
                    interpolate(state, track.from, track.to, track.property, progress(group, t));
        return state;
    }

    bool hasTracks(const View& view) const {
        for (const Group& group : running)
            for (const Track& track : group.tracks)
                if (sameView(track.view, view)) return true;
        return false;
    }

    void refresh(View& view, double t) {
        if (hasTracks(view))
            view.setPresentation(shownState(view, t));
        else if (view.presentation())
            view.setPresentation(std::nullopt);
    }

    void queueCompletion(const Group& group, bool finished) {
        if (!group.completion) return;
        queue->push_back([completion = group.completion, name = group.name, finished] { completion(name, finished); });
        postDrain();
    }

    // Completions run from a task posted to the loop, so that they follow
    // the frame in which their animations ended, never inside it.
    void postDrain() {
        if (drainPosted) return;
        drainPosted = true;
        std::weak_ptr<CompletionQueue> weakQueue = queue;
        loop.post([this, weakQueue] {
            auto q = weakQueue.lock();
            if (!q) return;  // the animator is gone: nothing is reported
            drainPosted = false;
            CompletionQueue due;
            due.swap(*q);
            for (auto& call : due) call();
        });
    }

    // When a frame of the group next looks different from the last one: when
    // its eased progress has moved one display step of its fastest track
    // that can show. Never, when none can show anything before its end.
    double nextVisibleChange(const Group& group) const {
        double steps = 0;  // display steps over the whole animation, of the track that makes most
        for (const Track& track : group.tracks) {
            auto view = track.view.lock();
            if (!view || (showsChange && !showsChange(*view, track.property))) continue;
            steps = std::max(steps, displaySteps(*view, track.property, track.from, track.to, pixelsPerPoint));
        }
        if (steps <= 0) return kNever;
        const double eased = group.shownEased + 1 / steps;
        if (eased >= 1) return group.end;
        return group.start + (group.end - group.start) * progressAtEased(eased);
    }

    // Ends the group at index `index` now (finished or cut short).
    void endGroup(size_t index, bool finished) {
        Group group = std::move(running[index]);
        running.erase(running.begin() + long(index));
        const double t = now();
        for (const Track& track : group.tracks)
            if (auto view = track.view.lock()) refresh(*view, t);
        queueCompletion(group, finished);
    }

    // Ends, cut short, the group that animates this property of this view.
    void interruptAnimationOf(const View& view, AnimatableProperty property) {
        for (size_t g = 0; g < running.size(); ++g)
            for (const Track& track : running[g].tracks)
                if (track.property == property && sameView(track.view, view)) {
                    endGroup(g, false);
                    return;
                }
    }

    RunLoop& loop;
    std::vector<Block> open;          // begun and not yet committed, innermost last
    std::vector<Group> running;       // in start order
    std::shared_ptr<CompletionQueue> queue;
    bool drainPosted = false;
    double nextFrame = 0;             // real clock only: the earliest time of the next frame
    bool framesDrawn = true;          // a window draws the frames in between (setFramesDrawn)
    uint64_t nextGroupId = 1;
    uint64_t framesMade = 0;
    ShowsChange showsChange;          // none: every change shows
    float pixelsPerPoint = 1;
};

Animator::Animator(RunLoop& loop) : impl_(std::make_unique<Impl>(loop)) { loop.addSource(this); }

Animator::~Animator() {
    impl_->loop.removeSource(this);
    // Views that outlive the animator show their model values again.
    auto running = std::move(impl_->running);
    for (const auto& group : running)
        for (const auto& track : group.tracks)
            if (auto view = track.view.lock()) view->setPresentation(std::nullopt);
}

namespace {

// The easing curve, the cubic Bezier (0.42, 0) (0.58, 1): one coordinate at
// parameter s, given its two inner control values (the ends are 0 and 1).
double bezier(double s, double p1, double p2) {
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

// The parameter at which that coordinate reaches value (0 < value < 1),
// found by halving; lo and hi end on either side of it.
double bezierParameter(double value, double p1, double p2, double* hi = nullptr) {
    double lo = 0, up = 1, s = value;
    for (int k = 0; k < 40; ++k) {
        s = (lo + up) / 2;
        if (bezier(s, p1, p2) < value)
            lo = s;
        else
            up = s;
    }
    if (hi) *hi = up;
    return s;
}

}  // namespace

double Animator::easeInOut(double p) {
    // Progress is the curve's x, the eased value its y.
    if (p <= 0) return 0;
    if (p >= 1) return 1;
    return bezier(bezierParameter(p, 0.42, 0.58), 0.0, 1.0);
}

double Animator::progressAtEased(double eased) {
    // The same curve solved the other way, taking the upper end: at that
    // progress the value has surely reached `eased`.
    if (eased <= 0) return 0;
    if (eased >= 1) return 1;
    double hi = 1;
    bezierParameter(eased, 0.0, 1.0, &hi);
    return bezier(hi, 0.42, 0.58);
}

void Animator::setShowsChange(ShowsChange showsChange) { impl_->showsChange = std::move(showsChange); }

void Animator::setPixelsPerPoint(float pixels) { impl_->pixelsPerPoint = pixels > 0 ? pixels : 1; }

void Animator::beginAnimations(std::string name, double duration) {
    Impl::Block block;
    block.name = std::move(name);
    block.duration = duration;
    impl_->open.push_back(std::move(block));
}

void Animator::setCompletion(Completion completion) {
    assert(!impl_->open.empty() && "setCompletion needs an open animation block");
    if (!impl_->open.empty()) impl_->open.back().completion = std::move(completion);
}

void Animator::commitAnimations() {
    assert(!impl_->open.empty() && "commitAnimations without beginAnimations");
    if (impl_->open.empty()) return;
    Impl::Block block = std::move(impl_->open.back());
    impl_->open.pop_back();
    const double now = impl_->now();

    // Whatever animated these properties before ends now, cut short.
    for (const auto& change : block.changes)
        if (auto view = change.view.lock()) impl_->interruptAnimationOf(*view, change.property);

    Impl::Group group;
    group.id = impl_->nextGroupId++;
    group.name = std::move(block.name);
    group.completion = std::move(block.completion);
    group.start = now;
    group.end = now + std::max(0.0, block.duration);
    if (block.duration <= 0) {
        for (const auto& change : block.changes)
            if (auto view = change.view.lock()) impl_->refresh(*view, now);
        impl_->queueCompletion(group, true);
        return;
    }
    std::vector<std::shared_ptr<View>> views;
    for (const auto& change : block.changes) {
        auto view = change.view.lock();
        if (!view) continue;
        group.tracks.push_back({change.view, change.property, change.shown, view->modelState()});
        views.push_back(std::move(view));
    }
    impl_->running.push_back(std::move(group));
    for (const auto& view : views) impl_->refresh(*view, now);
    impl_->nextFrame = now + kFrameInterval;
}

void Animator::setFramesDrawn(bool drawn) { impl_->framesDrawn = drawn; }

uint64_t Animator::framesMade() const { return impl_->framesMade; }

bool Animator::isAnimating() const {
    for (const auto& group : impl_->running)
        for (const auto& track : group.tracks)
            if (!track.view.expired()) return true;
    return false;
}

void Animator::updatePresentation() {
    const double now = impl_->now();
    for (auto& group : impl_->running) {
        group.shownEased = Impl::progress(group, now);
        for (const auto& track : group.tracks)
            if (auto view = track.view.lock()) view->setPresentation(impl_->shownState(*view, now));
    }
}

std::optional<double> Animator::nextDeadline() const {
    if (impl_->running.empty()) return std::nullopt;
    double earliest = impl_->running.front().end;
    for (const auto& group : impl_->running) earliest = std::min(earliest, group.end);
    // A virtual clock needs no frames in between, nor a hidden window:
    // whoever looks at the views mid-animation computes the values from the clock.
    if (impl_->loop.clock().isVirtual() || !impl_->framesDrawn || !isAnimating()) return earliest;
    // A frame whose pixels would be the last one's is no frame.
    double change = kNever;
    for (const auto& group : impl_->running) change = std::min(change, impl_->nextVisibleChange(group));
    return std::min(earliest, std::max(change, impl_->nextFrame));
}

void Animator::service(double now) {
    // Animations that have ended, in the order they ended.
    for (;;) {
        size_t best = impl_->running.size();
        for (size_t g = 0; g < impl_->running.size(); ++g) {
            const auto& group = impl_->running[g];
            if (group.end > now) continue;
            if (best == impl_->running.size() || group.end < impl_->running[best].end) best = g;
        }
        if (best == impl_->running.size()) break;
        impl_->endGroup(best, true);
    }
    updatePresentation();
    impl_->nextFrame = now + kFrameInterval;
    ++impl_->framesMade;
}

void Animator::viewPropertyWillChange(View& view, AnimatableProperty property) {
    if (impl_->open.empty()) {
        // A change outside any block: the view jumps, and an animation of
        // that property stops where it is.
        impl_->interruptAnimationOf(view, property);
        return;
    }
    auto weak = view.weak_from_this();
    if (weak.expired()) return;  // a view nobody shares cannot be animated: it just changes
    auto& changes = impl_->open.back().changes;
    for (const auto& change : changes)
        if (change.property == property && sameView(change.view, view)) return;  // first value shown wins
    Impl::PendingChange change{weak, property, {}};
    copyProperty(change.shown, impl_->shownState(view, impl_->now()), property);
    changes.push_back(std::move(change));
}

void Animator::viewPropertyDidChange(View& view, AnimatableProperty) {
    // A view that is animating another property shows this one's new model value now.
    if (view.presentation() && impl_->open.empty()) impl_->refresh(view, impl_->now());
}

}  // namespace zvp
