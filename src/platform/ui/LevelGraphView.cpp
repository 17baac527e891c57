/*
 * Reduces level samples to one value per pixel column and paints them as plain rectangles. The
 * setters store what they are given and end in changed(), which drops the cached columns and asks
 * for a redraw. drawContent() derives the column count from the width and the pixel density,
 * fetches the columns through the cache, and paints back to front: charging bands, area, line,
 * mark.
 */
#include "platform/ui/LevelGraphView.h"

#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace zvp {

namespace {
// The mark's dashes and gaps, in points.
constexpr float kDash = 4, kDashGap = 3;
}  // namespace

void LevelGraphView::changed() {
    // 0 marks the cache as stale; drawContent() asks for at least one column, so it never matches
    // a request.
    columnsFor_ = 0;
    markSceneChanged();
}

void LevelGraphView::setSamples(std::vector<LevelSample> samples, double from, double to, double maxGapSeconds) {
    samples_ = std::move(samples);
    from_ = from;
    to_ = to;
    maxGap_ = maxGapSeconds;
    changed();
}

void LevelGraphView::setValueRange(float bottom, float top) {
    bottom_ = bottom;
    top_ = top;
    changed();
}

void LevelGraphView::setShadesCharging(bool shades) {
    shadesCharging_ = shades;
    changed();
}

void LevelGraphView::setMarkedLevel(std::optional<float> level) {
    mark_ = level;
    changed();
}

void LevelGraphView::setColours(const Colours& colours) {
    colours_ = colours;
    changed();
}

const std::vector<std::optional<LevelColumn>>& LevelGraphView::columns(size_t count) const {
    // The count is the cache's only key, so a change to anything else passed to levelColumns() has
    // to go through changed().
    if (columnsFor_ != count) {
        columns_ = levelColumns(samples_, from_, to_, count, maxGap_);
        columnsFor_ = count;
    }
    return columns_;
}

void LevelGraphView::describe(Json& object) const {
    object.set("samples", int64_t(samples_.size()));
    object.set("from", from_);
    object.set("to", to_);
    object.set("markedLevel", mark_ ? Json(*mark_) : Json(nullptr));
}

void LevelGraphView::drawContent(Canvas& canvas) const {
    const Rect b = bounds();
    // An empty range would divide by zero in yOf() and a reversed one is invalid for std::clamp;
    // the negated test catches NaN too.
    if (b.width <= 0 || b.height <= 0 || !(top_ > bottom_)) return;
    const float pixel = 1.0f / std::max(1.0f, canvas.pixelsPerPoint());
    // 100 points at 2 pixels per point give 200 columns of 0.5 points. The width is taken from the
    // rounded count, so that the columns fill the bounds exactly.
    const size_t count = size_t(std::max(1.0f, std::round(b.width / pixel)));
    const float width = b.width / float(count);
    // Levels outside the range stick to its edge. With a range of 0 to 100 and a height of 50,
    // level 25 lies 12.5 points above the bottom.
    auto yOf = [&](float level) {
        const float t = (std::clamp(level, bottom_, top_) - bottom_) / (top_ - bottom_);
        return b.maxY() - t * b.height;
    };
    auto xOf = [&](size_t column) { return b.x + float(column) * width; };
    const std::vector<std::optional<LevelColumn>>& shown = columns(count);

    // Charging times behind everything, one band per run of columns.
    if (shadesCharging_) {
        for (size_t i = 0; i < count;) {
            if (!shown[i] || !shown[i]->charging) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < count && shown[end] && shown[end]->charging) ++end;
            canvas.fillRect({xOf(i), b.y, float(end - i) * width, b.height}, colours_.charging);
            i = end;
        }
    }

    // The area under the level, then its line: a step from each column to
    // the next, so that a jump stays joined.
    const float line = std::max(2 * pixel, 1.5f);
    for (size_t i = 0; i < count; ++i) {
        if (!shown[i]) continue;
        const float y = yOf(shown[i]->percent);
        canvas.fillRect({xOf(i), y, width, b.maxY() - y}, colours_.area);
    }
    float before = 0;
    bool joined = false;  // the column before has a level to join
    for (size_t i = 0; i < count; ++i) {
        if (!shown[i]) {
            joined = false;
            continue;
        }
        const float y = yOf(shown[i]->percent);
        canvas.fillRect({xOf(i), y - line / 2, width, line}, colours_.line);
        // A smaller step needs no joint, as the two strokes still overlap by at least half their
        // thickness.
        if (joined && std::fabs(before - y) > line / 2) {
            const float top = std::min(before, y), bottom = std::max(before, y);
            // Reaches half a line past both levels to cover the strokes: from 10 to 30 with a line
            // of 2, it runs from 9 to 31.
            canvas.fillRect({xOf(i), top - line / 2, line, bottom - top + line}, colours_.line);
        }
        before = y;
        joined = true;
    }

    // The marked level, dashed across.
    if (mark_) {
        const float y = yOf(*mark_);
        const float thickness = std::max(pixel, 1.0f);
        // The last dash is cut at the edge: over 10 points, dashes start at 0 and 7, and the
        // second is 3 long.
        for (float x = b.x; x < b.maxX(); x += kDash + kDashGap)
            canvas.fillRect({x, y - thickness / 2, std::min(kDash, b.maxX() - x), thickness}, colours_.mark);
    }
}

}  // namespace zvp
