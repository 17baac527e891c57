// The retained view tree. A parent owns its children (shared pointers, so a
// controller field can hold the same view as the tree); the parent link is a
// plain non-owning pointer. Views are data: the renderer draws them, the
// animator animates them, the touch router hit-tests them. Main thread only.
//
// Geometry follows the phone's views: `center` is the position of the anchor point
// in the parent's coordinates, `bounds` the view's own coordinate space, and
// `transform` acts around the anchor point. `frame` is derived from them.
// The 2-D `transform` and the 3-D `layerTransform` are one stored value, as on
// the phone: the 2-D one is the affine part of the 3-D one, and setting the
// 2-D one replaces the 3-D one (its perspective term m34 then reads 0).
//
// A view reaches its UI context (animator, scene changes) through the tree
// it is in: the context of its topmost ancestor. The window's layers and a
// view controller's view are tops with a context. A view in no such tree
// still takes every value, but nothing animates it and no window redraws.
#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/Geometry.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zvp {

class Canvas;
class UiContext;
class View;

// The arrow keys, which widgets may answer.
enum class ArrowKey { Up, Down, Left, Right };

// What an open animation block needs to know when a property changes.
enum class AnimatableProperty { Alpha, Center, Bounds, Transform };

// The values drawn while an animation runs. The animator fills them each
// frame and clears them when it ends; views and dumps report model values.
struct PresentationState {
    float alpha = 1;
    Point center;
    Rect bounds;
    Transform3D transform;
};

class View : public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(Rect frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // --- Geometry (model values) ---
    Rect frame() const;
    void setFrame(Rect frame);
    Rect bounds() const { return bounds_; }
    void setBounds(Rect bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    // Setting the anchor point keeps `center` (the position), so the frame moves.
    Point anchorPoint() const { return anchor_; }
    void setAnchorPoint(Point anchor);
    AffineTransform transform() const { return transform_.affine(); }
    void setTransform(const AffineTransform& t);
    const Transform3D& layerTransform() const { return transform_; }
    void setLayerTransform(const Transform3D& t);

    // --- Appearance ---
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    bool clipsToBounds() const { return clips_; }
    void setClipsToBounds(bool clips);
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color color);
    // Whether touches on this view may reach it or its children. Plain views
    // pass touches through to the controller; widgets take them.
    bool isUserInteractionEnabled() const { return interaction_; }
    void setUserInteractionEnabled(bool enabled);

    // The controller field that holds this view, e.g. "activitySlotView[3]".
    const std::string& debugName() const { return debugName_; }
    void setDebugName(std::string name) { debugName_ = std::move(name); }

    // --- Tree ---
    void addSubview(std::shared_ptr<View> child);
    void insertSubview(std::shared_ptr<View> child, size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(View& child);
    const std::vector<std::shared_ptr<View>>& subviews() const { return children_; }
    View* superview() const { return parent_; }
    bool isDescendantOf(const View& ancestor) const;

    // Converts a point from this view's bounds space to its parent's space
    // and back (model values, transform included).
    Point convertToSuperview(Point p) const;
    Point convertFromSuperview(Point p) const;

    // --- Drawing, touches, dumps: overridden by the kinds of view ---
    // Draws the view's own content in its bounds space, after its
    // background and before its children.
    virtual void drawContent(Canvas& canvas) const;
    // Kind name used in view dumps: "view", "image", "text", "label", ...
    virtual std::string typeName() const { return "view"; }
    // Adds kind-specific fields to a view dump object.
    virtual void describe(Json& object) const;
    // Widgets that handle their own touches return true; then every touch
    // that starts on them is theirs (points in their bounds space).
    virtual bool takesTouches() const { return false; }
    virtual void touchBegan(Point) {}
    virtual void touchMoved(Point) {}
    virtual void touchEnded(Point) {}
    virtual void touchCancelled() {}
    // A turn of the mouse wheel over the view, p in its bounds space, in
    // notches (positive away from the user, fractions from touchpads).
    // Returns whether the view used it; if not, its superview is asked.
    virtual bool wheelTurned(Point, float) { return false; }
    // An arrow key pressed over the view, or for the screen's first widget
    // that answers it: Up and Down step a wheel or a list, Left and Right
    // turn the pages of a paging view. Returns whether the view used it; if
    // not, its superview is asked.
    virtual bool arrowKeyPressed(ArrowKey) { return false; }
    // Escape pressed while the view is the modal screen up: what its Cancel
    // button does. Returns whether the view used it; if not, Escape quits.
    virtual bool escapeKeyPressed() { return false; }

    // --- Presentation (animator and renderer) ---
    const std::optional<PresentationState>& presentation() const { return presentation_; }
    void setPresentation(std::optional<PresentationState> state);
    PresentationState modelState() const { return {alpha_, center_, bounds_, transform_}; }

    // --- UI context ---
    // Makes this view a top whose tree belongs to context (not owned; null
    // detaches it). Only the topmost view's context counts.
    void setUiContext(UiContext* context) { context_ = context; }
    // The context of the tree this view is in, or null.
    UiContext* uiContext() const;
    // Tells the context's window that something this view draws changed.
    void markSceneChanged() const;
    // A number no other change of any view gets, new with every change of
    // what this view draws (markSceneChanged): what it drew is the same as
    // long as this and those of its ancestors stay.
    uint64_t drawnStateVersion() const { return drawnStateVersion_; }

private:
    void willChange(AnimatableProperty property);
    void didChange(AnimatableProperty property);

    Point center_;
    Rect bounds_;
    Point anchor_{0.5f, 0.5f};
    Transform3D transform_;
    float alpha_ = 1;
    bool hidden_ = false;
    bool clips_ = false;
    bool interaction_ = true;
    Color background_ = Color::clear();
    std::string debugName_;
    std::vector<std::shared_ptr<View>> children_;
    View* parent_ = nullptr;
    UiContext* context_ = nullptr;  // set on tree tops only
    std::optional<PresentationState> presentation_;
    mutable uint64_t drawnStateVersion_;
};

// Names a view after the field that holds it, the name scripts find it by
// (`select`, the view dump), so that no name is typed apart from its field:
//   ZVP_NAMED(imageView)                 names the view in imageView "imageView"
//   ZVP_NAMED(batteryPercentageView, s)  names the view in batteryPercentageView[s]
//                                        "batteryPercentageView[2]" when s is 2
// It returns the view, so that it can be added to its parent where it is
// named: view()->addSubview(ZVP_NAMED(imageView)).
#define ZVP_NAMED(...) ::zvp::nameAfterField(#__VA_ARGS__, __VA_ARGS__)

// The field name in the text of ZVP_NAMED's arguments: the first argument,
// without an object in front ("this->imageView" is "imageView").
std::string fieldNameOf(std::string_view arguments);
// Whether a name holds an index that is not a number ("views[i]").
bool hasVariableIndex(std::string_view name);

// What ZVP_NAMED(field) does. An element picked by a variable must be named
// with ZVP_NAMED(array, index): the text "views[i]" says nothing of i.
template <typename V>
const std::shared_ptr<V>& nameAfterField(std::string_view arguments, const std::shared_ptr<V>& view) {
    assert(view && "ZVP_NAMED names a view that has been made");
    const std::string name = fieldNameOf(arguments);
    assert(!hasVariableIndex(name) && "an element picked by a variable is named with ZVP_NAMED(array, index)");
    view->setDebugName(name);
    return view;
}

// What ZVP_NAMED(array, index) does.
template <typename Array>
const auto& nameAfterField(std::string_view arguments, const Array& array, size_t index) {
    const auto& view = array[index];
    assert(view && "ZVP_NAMED names a view that has been made");
    view->setDebugName(fieldNameOf(arguments) + "[" + std::to_string(index) + "]");
    return view;
}

}  // namespace zvp
