// Questions asked of a whole view tree: which view a touch belongs to, where
// a point lies in a view's own space, which view has a name, and the view
// dump of the automation interface. Main thread only.
#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/View.h"

#include <string>

namespace zvp {

// The deepest visible, interaction-enabled view under p that takesTouches(),
// or null. p is in the coordinates of root's parent (the window canvas for
// a root view). As on the phone a view is reached only through ancestors
// that are visible (not hidden, alpha of at least 0.01), interaction-enabled
// and contain the point; later siblings are tried first.
View* touchTarget(View& root, Point p);

// Converts p from the coordinates of the top of v's tree (the parent space
// of its topmost ancestor) to v's bounds space, through every ancestor.
Point convertFromTreeTop(const View& v, Point p);

// The first view in the tree, depth first, whose debug name is `name`.
View* findViewNamed(View& root, const std::string& name);

// One view and its subtree as the automation dump describes them: name,
// type, frame (in the parent's coordinates), hidden, alpha, transform,
// layerTransform, image, text, font, fontSize, textColor, what the view's
// own describe() adds, then children. Model values, never animation frames.
Json dumpView(const View& view);

}  // namespace zvp
