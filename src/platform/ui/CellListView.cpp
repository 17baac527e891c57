/*
 * Lays equal cells out in a grid inside a scroll view and has the source draw the ones in view.
 * reloadData turns the source's count into a content size; cellRect and cellAt then convert
 * between indexes and content coordinates, and everything else builds on them. Drawing follows the
 * offset shown on screen, which can differ from the model offset during an animation. Touches go
 * to the scroll view as well, while the list tracks which cell is pressed.
 */
#include "platform/ui/CellListView.h"

#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace zvp {

namespace {
// A finger that moves less than this is a tap (the scroll view's own slop).
constexpr float kTapSlop = 8;
constexpr float kIndicatorWidth = 3;
}  // namespace

// The content: as tall as every row; draws only the rows in view, and a thin
// indicator of where the view is in a long list.
class CellListView::CellsView final : public View {
public:
    explicit CellsView(const CellListView& list) : list_(list) { setUserInteractionEnabled(false); }
    void drawContent(Canvas& canvas) const override {
        if (!list_.source_) return;
        const auto [first, last] = list_.visibleCells();
        list_.source_->willDrawCells(list_, first, last);
        for (int i = first; i < last; ++i) list_.source_->drawCell(list_, canvas, i, list_.cellRect(i), i == list_.pressed_);

        const Rect view = list_.bounds();
        const float content = list_.contentSize().height;
        // Past this point content - view.height is more than 1, so the division below is sound.
        if (content <= view.height + 1) return;
        const float offset = list_.shownOffsetY();
        // With a view 400 high and content of 1600 the bar is 100 long and travels 400 - 100 - 4 =
        // 296. At offset 600, halfway, it sits 2 + 148 = 150 below the view's top.
        const float length = std::max(24.0f, view.height * view.height / content);
        const float travel = view.height - length - 4;
        // The offset is added because drawing is in content coordinates, which scroll. The clamp
        // keeps the bar in the view when the offset runs past either end.
        const float at = offset + 2 + travel * std::clamp(offset / (content - view.height), 0.0f, 1.0f);
        canvas.fillRoundedRect({view.width - kIndicatorWidth - 2, at, kIndicatorWidth, length}, kIndicatorWidth / 2,
                               {1, 1, 1, 0.35f});
    }

private:
    const CellListView& list_;
};

CellListView::CellListView(Rect frame, Layout layout) : ScrollView(frame), layout_(layout) {
    // Rows and columns are found by dividing by this, so it must be at least 1.
    layout_.columns = std::max(1, layout_.columns);
    // Must exist before reloadData, which sets its frame.
    cells_ = std::make_shared<CellsView>(*this);
    addSubview(cells_);
    reloadData();
}

void CellListView::setSource(CellListSource* source) {
    source_ = source;
    reloadData();
}

void CellListView::reloadData() {
    count_ = source_ ? std::max(0, source_->numberOfCells(*this)) : 0;
    // The old index may mean another cell, or none, after the reload.
    pressed_ = -1;
    // Rounds up, so a part-filled row counts: 10 cells in 3 columns give 12 / 3 = 4 rows.
    const int rows = (count_ + layout_.columns - 1) / layout_.columns;
    const float height = layout_.spacing + float(rows) * (layout_.cell.height + layout_.spacing);
    const float width = bounds().width;
    setContentSize({width, height});
    cells_->setFrame({0, 0, width, height});
    // Keep the offset inside the new content.
    setContentOffset(contentOffset(), false);
    markSceneChanged();
}

Rect CellListView::cellRect(int index) const {
    const int row = index / layout_.columns, column = index % layout_.columns;
    const float step = layout_.cell.width + layout_.spacing;
    // The grid is centred across the view.
    const float used = float(layout_.columns) * step - layout_.spacing;
    // Three cells of 90 with spacing 10 use 290, so a view 320 wide leaves 15 on the left. A grid
    // wider than the view starts at 0.
    const float left = std::max(0.0f, (bounds().width - used) / 2);
    return {left + float(column) * step, layout_.spacing + float(row) * (layout_.cell.height + layout_.spacing),
            layout_.cell.width, layout_.cell.height};
}

int CellListView::cellAt(Point content) const {
    const float rowStep = layout_.cell.height + layout_.spacing;
    // Above the first row the division would give row -1 and negative indexes.
    if (content.y < layout_.spacing) return -1;
    const int row = int(std::floor((content.y - layout_.spacing) / rowStep));
    for (int column = 0; column < layout_.columns; ++column) {
        const int index = row * layout_.columns + column;
        if (index >= count_) return -1;
        // A row step includes the gap below the cell, so the rectangle test is what rejects points
        // in gaps.
        if (cellRect(index).contains(content)) return index;
    }
    return -1;
}

float CellListView::shownOffsetY() const {
    const auto& shown = presentation();
    return shown ? shown->bounds.y : bounds().y;
}

std::pair<int, int> CellListView::visibleCells() const {
    if (count_ == 0) return {0, 0};
    const float rowStep = layout_.cell.height + layout_.spacing;
    const float top = shownOffsetY(), bottom = top + bounds().height;
    const int firstRow = std::max(0, int(std::floor((top - layout_.spacing) / rowStep)));
    const int lastRow = int(std::floor((bottom - layout_.spacing) / rowStep));
    const int first = std::min(count_, firstRow * layout_.columns);
    // With one column, cells 40 high, spacing 5, offset 100 and a view 200 high, the rows are 2 to
    // 6 and the result is {2, 7}. The lower bound makes the range empty, not reversed, when the
    // view is past the cells.
    const int last = std::clamp((lastRow + 1) * layout_.columns, first, count_);
    return {first, last};
}

void CellListView::scrollToCell(int index, bool animated) {
    if (index < 0 || index >= count_) return;
    const Rect cell = cellRect(index);
    scrollRectToVisible({0, cell.y - layout_.spacing, bounds().width, cell.height + 2 * layout_.spacing}, animated);
}

void CellListView::chooseCell(int index) {
    if (index < 0 || index >= count_) return;
    // Not animated, so the scroll is already applied when the source hears of the choice.
    scrollToCell(index, false);
    if (source_) source_->didChooseCell(*this, index);
}

void CellListView::describe(Json& object) const {
    ScrollView::describe(object);
    object.set("cells", count_);
    const auto [first, last] = visibleCells();
    object.set("visible", Json::array().push(first).push(last));
}

void CellListView::setPressed(int index) {
    if (pressed_ == index) return;
    pressed_ = index;
    markSceneChanged();
}

// --- Touches: the scroll view scrolls; a tap chooses the cell under it ---

void CellListView::touchBegan(Point p) {
    // A list still coasting shows another offset than its model: this touch stops it.
    stoppedScroll_ = contentOffset() != bounds().origin();
    // Taking off the bounds origin keeps the list's own scrolling out of the distance the finger
    // has moved.
    startFinger_ = {p.x - bounds().x, p.y - bounds().y};
    ScrollView::touchBegan(p);
    setPressed(stoppedScroll_ ? -1 : cellAt(p));
}

void CellListView::touchMoved(Point p) {
    const Point finger{p.x - bounds().x, p.y - bounds().y};
    // Once cleared, the press does not return during this touch, even if the finger comes back.
    if (std::fabs(finger.x - startFinger_.x) > kTapSlop || std::fabs(finger.y - startFinger_.y) > kTapSlop)
        setPressed(-1);
    ScrollView::touchMoved(p);
}

void CellListView::touchEnded(Point p) {
    // Puts the end point through the slop test too, in case the finger jumped since the last move.
    touchMoved(p);
    const int chosen = pressed_;
    setPressed(-1);
    ScrollView::touchEnded(p);
    if (chosen >= 0 && cellAt(p) == chosen) chooseCell(chosen);
}

void CellListView::touchCancelled() {
    setPressed(-1);
    ScrollView::touchCancelled();
}

}  // namespace zvp
