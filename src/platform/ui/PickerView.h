// A one-column scroll wheel of rows 42 points high. The rows are the views
// the delegate returns (used as they are, placed on a light drum behind a
// dark glossy frame); a drag turns the drum, a fling coasts on, the mouse
// wheel and the Up and Down keys turn it a row a notch or a press, and the
// wheel always comes to rest on a row. Only the user's choices are reported
// (didSelectRow); rows selected by the program are not. The program uses one
// component; the wheel shows component 0 and ignores the others.
//
// Make it with std::make_shared: its animations hold it weakly. Main thread only.
#pragma once

#include "platform/ui/RowSelection.h"
#include "platform/ui/View.h"
#include "platform/ui/WheelNotches.h"

#include <memory>
#include <vector>

namespace zvp {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) = 0;
    virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::shared_ptr<View> viewForRow(PickerView&, int row, int component) = 0;
    virtual void didSelectRow(PickerView&, int row, int component) = 0;
};

class PickerView : public View, public UserRowSelection {
public:
    static constexpr float kRowHeight = 42;
    static constexpr Size kStandardSize{320, 216};

    // A zero size gives the standard 320 x 216 at the frame's origin.
    explicit PickerView(Rect frame);

    // Not owned. Once both are set the rows are loaded.
    void setDataSource(PickerViewDataSource* dataSource);
    void setDelegate(PickerViewDelegate* delegate);
    void setShowsSelectionIndicator(bool shows);
    bool showsSelectionIndicator() const { return showsIndicator_; }

    // Asks the data source and the delegate again for every row; keeps the
    // selected row when it still exists (else the last row, or 0).
    void reloadAllComponents();
    // The program's choice: never reported to the delegate.
    void selectRow(int row, int component, bool animated);
    int selectedRowInComponent(int component) const;
    int numberOfRowsInComponent(int component) const;
    // As if the user turned the wheel to row: animated, then didSelectRow
    // when the row differs from the selected one.
    void userSelectRow(int row) override;
    int selectableRowCount() const override { return rowCount_; }

    std::string typeName() const override { return "picker"; }
    void describe(Json& object) const override;
    void drawContent(Canvas& canvas) const override;

    bool takesTouches() const override { return true; }
    void touchBegan(Point p) override;
    void touchMoved(Point p) override;
    void touchEnded(Point p) override;
    void touchCancelled() override;
    // A row a notch (away from the user: the row above), reported on arrival
    // as a drag's row is; fractions of a notch add up.
    bool wheelTurned(Point p, float notches) override;
    // Up: the row above, Down: the row below.
    bool arrowKeyPressed(ArrowKey key) override;

private:
    enum class Report { No, IfChanged };

    void load();
    float offsetForRow(int row) const;
    int rowNearestOffset(float offset) const;
    int rowUnderPoint(Point p) const;
    float shownOffset() const;
    // Places the drum at offset at once, ending a turn under way.
    void setOffsetNow(float offset);
    // Turns to row, animated; on arrival settleTurn reports it if asked.
    void turnTo(int row, Report report);
    // Turns the user's way by rows from where the wheel is heading.
    void turnBy(int rows);
    void settleTurn(int row, Report report);
    // Bends the rows around the drum for a turn offset.
    void layoutRows(float offset);
    float drumRadius() const;
    void clampSelection();
    void dragTo(float fingerY);

    PickerViewDataSource* dataSource_ = nullptr;
    PickerViewDelegate* delegate_ = nullptr;
    bool showsIndicator_ = false;

    // Rows, as loaded by load()
    int rowCount_ = 0;
    int selected_ = 0;                               // the selected row (model)
    std::vector<std::shared_ptr<View>> cells_;       // one holder per row, inside content_

    // Parts of the wheel, made in the constructor
    Rect drumArea_;                                  // the drum inside the frame, in the wheel's space
    std::shared_ptr<View> drum_;                     // the light drum, clips the rows
    std::shared_ptr<View> content_;                  // its bounds origin y is the turn offset
    std::shared_ptr<View> band_;                     // the selection band

    // Turning animation (set by turnTo, cleared by its completion)
    bool turning_ = false;
    int turnRow_ = 0;                                // the row the turn heads for
    uint64_t turnToken_ = 0;                         // a completion with an older token is stale

    WheelNotches wheelNotches_;

    // Touch tracking (set by touchBegan, read until touchEnded/Cancelled)
    bool tracking_ = false;
    bool dragged_ = false;                           // moved beyond the tap slop
    float startFingerY_ = 0;
    float startOffset_ = 0;
    float lastFingerY_ = 0;
    std::vector<float> recentSteps_;                 // last few finger steps, points per event
};

}  // namespace zvp
