// What changed on the canvas between two frames, in window pixels.
//
// Each frame the renderer lists what every view draws, in drawing order:
// the view, a stamp of its drawn state (a hash of every primitive it drew:
// pixel positions, colours, textures, clip) and the box around its pixels.
// Comparing two such lists gives the areas to redraw: the old and the new
// box of every view that changed, appeared, disappeared or moved in the
// drawing order relative to the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zvp {

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    long area() const { return empty() ? 0 : long(w) * long(h); }
    bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    bool contains(const PixelRect& o) const {
        return o.empty() || (!empty() && o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom());
    }
    bool operator==(const PixelRect&) const = default;
};

// The box around both; an empty rectangle adds nothing.
PixelRect unite(const PixelRect& a, const PixelRect& b);
// The common part, empty when they do not meet.
PixelRect intersect(const PixelRect& a, const PixelRect& b);

struct DrawnView {
    const void* view = nullptr;
    uint64_t stamp = 0;
    PixelRect rect;
    PixelRect opaque;  // an area inside rect that it paints fully opaque (the largest of one primitive)
};

// Empties the entry (box and stamp) of every view whose box lies wholly
// under the opaque area of a view drawn after it: nothing it draws shows, so
// it needs no drawing, and a change of it needs no redraw. Its entry comes
// back, and with it a redraw, when the cover moves off it. Returns which
// entries were emptied.
std::vector<bool> emptyCoveredViews(std::vector<DrawnView>& frame);

// The rectangles that differ between the frame drawn from `before` and the
// one drawn from `after` (both in drawing order), unmerged.
std::vector<PixelRect> changedRects(const std::vector<DrawnView>& before, const std::vector<DrawnView>& after);

// Merges rectangles into at most maxRects boxes: overlapping ones always
// merge, then, while too many remain, the pair whose box adds the least
// area. Empty ones are dropped.
std::vector<PixelRect> coalesce(std::vector<PixelRect> rects, size_t maxRects);

}  // namespace zvp
