/*
 * Keeps the model values of a view and its links in the tree. Animatable setters wrap the store in
 * willChange() and didChange(), which reach the animator through the topmost ancestor's context;
 * other changes to what is drawn only call markSceneChanged(). Frames are never stored but
 * computed from center, bounds, anchor and transform, which the point conversions use as well.
 */
#include "platform/ui/View.h"

#include "platform/ui/UiContext.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

namespace zvp {

namespace {
// Drawn-state versions, new for every change of any view: a view made where
// another was never takes its number.
std::atomic<uint64_t> lastDrawnStateVersion{0};
// The increment comes first, so 0 is never handed out.
uint64_t newDrawnStateVersion() { return ++lastDrawnStateVersion; }
}  // namespace

View::View() : drawnStateVersion_(newDrawnStateVersion()) {}

View::View(Rect frame) : View() { setFrame(frame); }

// Children can outlive the parent through other shared pointers, so their plain parent pointers
// are cleared here before they dangle.
View::~View() {
    for (auto& child : children_) child->parent_ = nullptr;
}

UiContext* View::uiContext() const {
    const View* top = this;
    while (top->parent_) top = top->parent_;
    return top->context_;
}

void View::markSceneChanged() const {
    // Only this view's number changes, not those of its parent or children, and it changes even
    // when the tree has no context.
    drawnStateVersion_ = newDrawnStateVersion();
    if (UiContext* context = uiContext()) context->markSceneChanged();
}

// The animator hears every change of an animatable property: inside an open
// block it records where the property starts from, outside one it stops an
// animation of that property.
void View::willChange(AnimatableProperty property) {
    if (UiContext* context = uiContext()) context->animator.viewPropertyWillChange(*this, property);
}

void View::didChange(AnimatableProperty property) {
    markSceneChanged();
    if (UiContext* context = uiContext()) context->animator.viewPropertyDidChange(*this, property);
}

Rect View::frame() const {
    const float w = bounds_.width, h = bounds_.height;
    if (transform_.isIdentity()) return {center_.x - anchor_.x * w, center_.y - anchor_.y * h, w, h};
    // The frame of a transformed view is the box around its transformed bounds.
    AffineTransform t = transform_.affine();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Point corner : {Point{0, 0}, Point{w, 0}, Point{0, h}, Point{w, h}}) {
        // Corners are taken relative to the anchor, which the transform leaves in place. A 100 x
        // 50 view centered at (60, 45) and turned a quarter gives x from -25 to 25 and y from -50
        // to 50, so its frame is {35, -5, 50, 100}.
        Point p = t.apply({corner.x - anchor_.x * w, corner.y - anchor_.y * h});
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {center_.x + minX, center_.y + minY, maxX - minX, maxY - minY};
}

void View::setFrame(Rect frame) {
    // As on the phone, frame sets the position and the size of the bounds;
    // with a non-identity transform the result follows the same formula.
    willChange(AnimatableProperty::Center);
    center_ = {frame.x + anchor_.x * frame.width, frame.y + anchor_.y * frame.height};
    didChange(AnimatableProperty::Center);
    // Position and size are announced as two separate properties, and the bounds origin stays. A
    // transform is not undone: under a scale of 2, setting {0, 0, 100, 50} makes frame() return
    // {-50, -25, 200, 100}.
    willChange(AnimatableProperty::Bounds);
    bounds_.width = frame.width;
    bounds_.height = frame.height;
    didChange(AnimatableProperty::Bounds);
}

void View::setBounds(Rect bounds) {
    willChange(AnimatableProperty::Bounds);
    bounds_ = bounds;
    didChange(AnimatableProperty::Bounds);
}

void View::setCenter(Point center) {
    willChange(AnimatableProperty::Center);
    center_ = center;
    didChange(AnimatableProperty::Center);
}

// The anchor is not animatable, so the animator is not told. Moving it from the middle to (0, 0)
// on a 100 x 50 view shifts the untransformed frame by (50, 25).
void View::setAnchorPoint(Point anchor) {
    anchor_ = anchor;
    markSceneChanged();
}

void View::setTransform(const AffineTransform& t) {
    Transform3D m;
    m.at(1, 1) = t.a;
    m.at(1, 2) = t.b;
    m.at(2, 1) = t.c;
    m.at(2, 2) = t.d;
    m.at(4, 1) = t.tx;
    m.at(4, 2) = t.ty;
    setLayerTransform(m);
}

void View::setLayerTransform(const Transform3D& t) {
    willChange(AnimatableProperty::Transform);
    transform_ = t;
    didChange(AnimatableProperty::Transform);
}

void View::setAlpha(float alpha) {
    willChange(AnimatableProperty::Alpha);
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
    didChange(AnimatableProperty::Alpha);
}

void View::setHidden(bool hidden) {
    // An unchanged value returns early and causes no redraw.
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    markSceneChanged();
}

void View::setClipsToBounds(bool clips) {
    clips_ = clips;
    markSceneChanged();
}

void View::setBackgroundColor(Color color) {
    background_ = color;
    markSceneChanged();
}

void View::setUserInteractionEnabled(bool enabled) { interaction_ = enabled; }

void View::addSubview(std::shared_ptr<View> child) { insertSubview(std::move(child), children_.size()); }

void View::insertSubview(std::shared_ptr<View> child, size_t index) {
    assert(child && child.get() != this && "a view cannot contain itself");
    // Keep the child alive while it moves from its old parent.
    std::shared_ptr<View> keep = child;
    if (child->parent_) child->removeFromSuperview();
    // Clamped after the child has left its old parent, because that may be this very view:
    // re-adding one of three children asks for index 3, but only two remain, so it goes in at 2.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + long(index), keep);
    keep->parent_ = this;
    // Marked only once parent_ is set, so that the new tree's context hears of it.
    markSceneChanged();
}

void View::removeFromSuperview() {
    View* parent = parent_;
    if (!parent) return;
    markSceneChanged();  // while the view still shows in its tree
    // The parent's list may hold the last reference; without this one the view could be destroyed
    // by the erase, before parent_ is written. It requires that a shared_ptr owns the view.
    auto self = shared_from_this();
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    parent_ = nullptr;
}

void View::bringSubviewToFront(View& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return;
    // Keeps the child alive between the erase and the push_back. The last child is the front one.
    auto keep = *it;
    children_.erase(it);
    children_.push_back(keep);
    markSceneChanged();
}

bool View::isDescendantOf(const View& ancestor) const {
    // The walk starts at the view itself, so a view counts as its own descendant.
    for (const View* v = this; v; v = v->parent_)
        if (v == &ancestor) return true;
    return false;
}

Point View::convertToSuperview(Point p) const {
    // bounds space -> anchor-relative -> transformed -> parent space
    Point local{p.x - bounds_.x - anchor_.x * bounds_.width, p.y - bounds_.y - anchor_.y * bounds_.height};
    Point t = transform_.affine().apply(local);
    return {t.x + center_.x, t.y + center_.y};
}

Point View::convertFromSuperview(Point p) const {
    AffineTransform t = transform_.affine();
    float det = t.a * t.d - t.b * t.c;
    Point rel{p.x - center_.x, p.y - center_.y};
    Point local = rel;
    // A transform that flattens the view, such as a scale of 0, has no inverse; the point is then
    // only shifted by center, anchor and bounds origin, which avoids dividing by zero. Otherwise,
    // at scale 2 and center (50, 25), a 100 x 50 view maps parent point (150, 25) to (100, 25),
    // its right edge.
    if (std::fabs(det) > 1e-12f) {
        float x = rel.x - t.tx, y = rel.y - t.ty;
        local = {(t.d * x - t.c * y) / det, (-t.b * x + t.a * y) / det};
    }
    return {local.x + anchor_.x * bounds_.width + bounds_.x, local.y + anchor_.y * bounds_.height + bounds_.y};
}

// Cuts at the first comma, then drops everything up to the last dot or arrow, then trims blanks:
// "this->slots, s" gives "slots". Blank text gives an empty name.
std::string fieldNameOf(std::string_view arguments) {
    std::string_view field = arguments.substr(0, arguments.find(','));
    if (const size_t member = field.find_last_of(".>"); member != std::string_view::npos)
        field.remove_prefix(member + 1);
    const size_t first = field.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    field.remove_prefix(first);
    field = field.substr(0, field.find_last_not_of(" \t") + 1);
    return std::string(field);
}

// Checks each bracket pair in turn, so "grid[2][i]" is caught at its second index. Empty brackets
// count as variable, and an unclosed one is read to the end of the name.
bool hasVariableIndex(std::string_view name) {
    for (size_t open = name.find('['); open != std::string_view::npos; open = name.find('[', open + 1)) {
        const size_t close = name.find(']', open);
        const std::string_view index = name.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
        if (index.empty() || index.find_first_not_of("0123456789") != std::string_view::npos) return true;
    }
    return false;
}

void View::drawContent(Canvas&) const {}

void View::describe(Json&) const {}

// Skips willChange() and didChange(), so a frame of an animation is not taken for a change of the
// model values.
void View::setPresentation(std::optional<PresentationState> state) {
    presentation_ = std::move(state);
    markSceneChanged();
}

}  // namespace zvp
