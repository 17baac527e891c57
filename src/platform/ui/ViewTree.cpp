/*
 * Walks a view tree, down through subviews() or up through superview(), to find a view, carry a
 * point into its space or describe it as JSON. Points descend one level at a time with
 * convertFromSuperview(), so hit-testing and conversion agree on transforms.
 */
#include "platform/ui/ViewTree.h"

#include <vector>

namespace zvp {

View* touchTarget(View& view, Point p) {
    if (view.isHidden() || !view.isUserInteractionEnabled() || view.alpha() < 0.01f) return nullptr;
    const Point local = view.convertFromSuperview(p);
    // Tested whether or not the view clips, so a child sticking out of its parent gets no touches
    // there.
    if (!view.bounds().contains(local)) return nullptr;
    const auto& children = view.subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (View* hit = touchTarget(**it, local)) return hit;
    // Null sends the caller on to the next sibling, so a plain container does not block widgets it
    // covers.
    return view.takesTouches() ? &view : nullptr;
}

Point convertFromTreeTop(const View& v, Point p) {
    std::vector<const View*> chain;
    for (const View* a = &v; a; a = a->superview()) chain.push_back(a);
    // The chain runs from v upwards, so it is read backwards: each step needs the point its
    // parent's step produced.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->convertFromSuperview(p);
    return p;
}

View* findViewNamed(View& root, const std::string& name) {
    // An empty name matches the first view without one.
    if (root.debugName() == name) return &root;
    for (const auto& child : root.subviews())
        if (View* found = findViewNamed(*child, name)) return found;
    return nullptr;
}

namespace {
Json rectJson(Rect r) {
    Json a = Json::array();
    a.push(r.x).push(r.y).push(r.width).push(r.height);
    return a;
}

Json colorJson(Color c) {
    Json a = Json::array();
    a.push(c.r).push(c.g).push(c.b).push(c.a);
    return a;
}
}  // namespace

Json dumpView(const View& view) {
    Json o = Json::object();
    o.set("name", view.debugName());
    o.set("type", view.typeName());
    o.set("frame", rectJson(view.frame()));
    o.set("hidden", view.isHidden());
    o.set("alpha", view.alpha());
    const AffineTransform t = view.transform();
    Json transform = Json::array();
    transform.push(t.a).push(t.b).push(t.c).push(t.d).push(t.tx).push(t.ty);
    o.set("transform", transform);
    Json layer = Json::array();
    for (float m : view.layerTransform().m) layer.push(m);
    o.set("layerTransform", layer);
    // Set before describe() runs, so a view that adds none of these still has the keys.
    o.set("image", nullptr);
    o.set("text", nullptr);
    o.set("font", nullptr);
    o.set("fontSize", nullptr);
    o.set("textColor", nullptr);
    o.set("bounds", rectJson(view.bounds()));
    Json anchor = Json::array();
    anchor.push(view.anchorPoint().x).push(view.anchorPoint().y);
    o.set("anchorPoint", anchor);
    o.set("backgroundColor", colorJson(view.backgroundColor()));
    o.set("clipsToBounds", view.clipsToBounds());
    o.set("userInteractionEnabled", view.isUserInteractionEnabled());
    view.describe(o);
    Json children = Json::array();
    for (const auto& child : view.subviews()) children.push(dumpView(*child));
    o.set("children", children);
    return o;
}

}  // namespace zvp
