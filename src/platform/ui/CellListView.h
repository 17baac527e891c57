// A scrolling list, or grid, of equal cells drawn on demand: each frame only
// the cells in view are drawn, by the source, so a list of thousands costs
// what the screen shows. A drag scrolls and a fling coasts (ScrollView), the
// mouse wheel scrolls, and a tap on a cell chooses it; the cell is shown
// pressed while the finger rests on it. A tap that stops a coasting list
// only stops it. Make it with std::make_shared. Main thread only.
#pragma once

#include "platform/ui/ScrollView.h"

#include <memory>
#include <utility>

namespace zvp {

class Canvas;
class CellListView;

class CellListSource {
public:
    virtual ~CellListSource() = default;
    virtual int numberOfCells(const CellListView& list) const = 0;
    // Cells first .. last - 1 are about to be drawn (to fetch what they show).
    virtual void willDrawCells(const CellListView&, int /*first*/, int /*last*/) const {}
    // Draws cell index in rect (the list's content coordinates).
    virtual void drawCell(const CellListView& list, Canvas& canvas, int index, Rect rect, bool pressed) const = 0;
    virtual void didChooseCell(CellListView& list, int index) = 0;
};

class CellListView : public ScrollView {
public:
    struct Layout {
        int columns = 1;
        Size cell;          // points
        float spacing = 0;  // between cells, across and down, and around them all
    };

    CellListView(Rect frame, Layout layout);

    // Not owned; reloads the cells.
    void setSource(CellListSource* source);
    // Asks the source for the number of cells again and keeps the offset
    // inside the new content.
    void reloadData();
    int cellCount() const { return count_; }

    Rect cellRect(int index) const;   // content coordinates
    int cellAt(Point content) const;  // -1 between or past the cells
    // The cells in view now, as drawn (first, one past the last).
    std::pair<int, int> visibleCells() const;
    // Scrolls the least distance that shows the cell whole.
    void scrollToCell(int index, bool animated);
    // What a tap on the cell does: it is scrolled into view and chosen.
    void chooseCell(int index);
    int pressedCell() const { return pressed_; }

    std::string typeName() const override { return "cells"; }
    void describe(Json& object) const override;

    void touchBegan(Point p) override;
    void touchMoved(Point p) override;
    void touchEnded(Point p) override;
    void touchCancelled() override;

private:
    class CellsView;
    float shownOffsetY() const;
    void setPressed(int index);

    Layout layout_;
    CellListSource* source_ = nullptr;
    int count_ = 0;
    std::shared_ptr<View> cells_;  // the content, as tall as all rows; draws the ones in view

    // Touch tracking (set by touchBegan, read until touchEnded/Cancelled)
    int pressed_ = -1;
    bool stoppedScroll_ = false;  // the touch caught a coasting list
    Point startFinger_;           // in the view's own (unscrolled) space
};

}  // namespace zvp
