#include "platform/ui/Damage.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace zvp {

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b.empty() ? PixelRect{} : b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.right(), b.right()), y1 = std::max(a.bottom(), b.bottom());
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<bool> emptyCoveredViews(std::vector<DrawnView>& frame) {
    std::vector<bool> covered(frame.size(), false);
    // From the front to the back, with the opaque areas of the views after
    // each one; an area inside one already kept adds nothing.
    std::vector<PixelRect> covers;
    for (size_t i = frame.size(); i-- > 0;) {
        DrawnView& drawn = frame[i];
        if (!drawn.rect.empty() &&
            std::any_of(covers.begin(), covers.end(), [&](const PixelRect& c) { return c.contains(drawn.rect); })) {
            covered[i] = true;
            drawn.stamp = 0;
            drawn.rect = {};
            drawn.opaque = {};
            continue;
        }
        if (drawn.opaque.empty() ||
            std::any_of(covers.begin(), covers.end(), [&](const PixelRect& c) { return c.contains(drawn.opaque); }))
            continue;
        covers.push_back(drawn.opaque);
    }
    return covered;
}

std::vector<PixelRect> changedRects(const std::vector<DrawnView>& before, const std::vector<DrawnView>& after) {
    std::unordered_map<const void*, size_t> earlier;
    earlier.reserve(before.size());
    for (size_t i = 0; i < before.size(); ++i) earlier.emplace(before[i].view, i);

    std::vector<PixelRect> out;
    std::vector<bool> kept(before.size(), false);
    // A view that now comes after one that used to come after it changed
    // its place in the drawing order: where the two overlap, the other one
    // was on top and now is below. Its own boxes cover that overlap.
    size_t latest = 0;
    bool any = false;
    for (const DrawnView& now : after) {
        auto it = earlier.find(now.view);
        if (it == earlier.end()) {
            out.push_back(now.rect);
            continue;
        }
        const size_t index = it->second;
        const DrawnView& then = before[index];
        kept[index] = true;
        const bool reordered = any && index < latest;
        if (then.stamp != now.stamp || !(then.rect == now.rect) || reordered) {
            out.push_back(then.rect);
            out.push_back(now.rect);
        }
        if (!any || index > latest) latest = index;
        any = true;
    }
    for (size_t i = 0; i < before.size(); ++i)
        if (!kept[i]) out.push_back(before[i].rect);
    out.erase(std::remove_if(out.begin(), out.end(), [](const PixelRect& r) { return r.empty(); }), out.end());
    return out;
}

std::vector<PixelRect> coalesce(std::vector<PixelRect> rects, size_t maxRects) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }),
                rects.end());
    if (maxRects == 0) maxRects = 1;
    // Overlapping boxes merge until none overlap; a merge can make a box
    // overlap one it did not before, hence the repeat.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (rects[i].intersects(rects[j]) || rects[i].contains(rects[j]) || rects[j].contains(rects[i])) {
                    rects[i] = unite(rects[i], rects[j]);
                    rects.erase(rects.begin() + long(j));
                    merged = true;
                    break;
                }
    }
    while (rects.size() > maxRects) {
        size_t bestI = 0, bestJ = 1;
        long bestCost = std::numeric_limits<long>::max();
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const long cost = unite(rects[i], rects[j]).area() - rects[i].area() - rects[j].area();
                if (cost < bestCost) {
                    bestCost = cost;
                    bestI = i;
                    bestJ = j;
                }
            }
        rects[bestI] = unite(rects[bestI], rects[bestJ]);
        rects.erase(rects.begin() + long(bestJ));
        // The merged box may now overlap others.
        rects = coalesce(std::move(rects), rects.size());
    }
    return rects;
}

}  // namespace zvp
