#include "platform/ui/PickerView.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/UiContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zvp {

namespace {

// The frame around the drum: the selected row rests in the drum's middle.
constexpr float kFrameSide = 7, kFrameTopBottom = 10;
// The drum's half height is bent over this angle (radians): rows shrink and
// crowd towards the edges as on a cylinder, slightly.
constexpr float kBend = 0.8f;
// A touch that moves less than this is a tap.
constexpr float kTapSlop = 5;
// A fling coasts on for about this many finger steps after release.
constexpr float kCoastSteps = 5;
constexpr size_t kStepsKept = 3;

// Scale and shift of a row whose centre lies d points from the drum's middle
// (on the flat strip the rows are laid out on), as seen on a cylinder of
// that radius. Only the height shrinks: the drum turns about a level axis,
// and text narrowed by a few per cent loses whole columns of pixels (the
// space of "367hr 12min" went first).
AffineTransform drumTransform(float d, float radius) {
    constexpr float half = std::numbers::pi_v<float> / 2;
    const float angle = std::clamp(d / radius, -half, half);
    return {1, 0, 0, std::cos(angle), 0, radius * std::sin(angle) - d};
}

double turnDuration(float distance) {
    return std::clamp(0.2 + std::fabs(distance) / 700.0, 0.2, 0.6);
}

// The light drum behind the rows: brightest in the middle.
class DrumView final : public View {
public:
    using View::View;
    void drawContent(Canvas& canvas) const override {
        const Rect b = bounds();
        const Color edge{0.70f, 0.70f, 0.73f, 1};
        canvas.fillGradient({b.x, b.y, b.width, b.height / 2}, edge, Color::white());
        canvas.fillGradient({b.x, b.y + b.height / 2, b.width, b.height / 2}, Color::white(), edge);
    }
};

// Darkens the rows towards the top and the bottom of the drum.
class ShadeView final : public View {
public:
    explicit ShadeView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }
    void drawContent(Canvas& canvas) const override {
        const Rect b = bounds();
        const float band = b.height * 0.38f;
        const Color dark{0, 0, 0, 0.45f}, none{0, 0, 0, 0};
        canvas.fillGradient({b.x, b.y, b.width, band}, dark, none);
        canvas.fillGradient({b.x, b.maxY() - band, b.width, band}, none, dark);
    }
};

// The frame's inner edge, drawn over the drum so the rows pass under it.
class BezelView final : public View {
public:
    BezelView(Rect frame, Rect drum) : View(frame), drum_(drum) { setUserInteractionEnabled(false); }
    void drawContent(Canvas& canvas) const override {
        canvas.strokeRect({drum_.x - 1, drum_.y - 1, drum_.width + 2, drum_.height + 2}, {0, 0, 0, 0.85f}, 1.5f);
        canvas.fillRect({drum_.x, drum_.y, drum_.width, 2}, {0, 0, 0, 0.35f});
    }

private:
    Rect drum_;  // in the bezel's (the wheel's) coordinates
};

// The translucent bar across the middle row. It lies over the row, so it
// tints it only lightly and keeps its gloss to the top edge, above the text:
// the selected row reads as clearly as the others.
class SelectionBandView final : public View {
public:
    explicit SelectionBandView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }
    void drawContent(Canvas& canvas) const override {
        const Rect b = bounds();
        canvas.fillRoundedRect(b, 3, {0.45f, 0.55f, 0.90f, 0.16f});
        canvas.fillGradient({b.x + 1, b.y + 1, b.width - 2, 6}, {1, 1, 1, 0.45f}, {1, 1, 1, 0});
        canvas.strokeRect(b, {0.30f, 0.36f, 0.55f, 0.75f}, 1);
    }
};

}  // namespace

PickerView::PickerView(Rect frame) {
    if (frame.width <= 0 && frame.height <= 0) {
        frame.width = kStandardSize.width;
        frame.height = kStandardSize.height;
    }
    setFrame(frame);
    setClipsToBounds(true);

    drumArea_ = {kFrameSide, kFrameTopBottom, std::max(0.0f, frame.width - 2 * kFrameSide),
                 std::max(kRowHeight, frame.height - 2 * kFrameTopBottom)};
    drum_ = std::make_shared<DrumView>(drumArea_);
    drum_->setClipsToBounds(true);
    content_ = std::make_shared<View>(Rect{0, 0, drumArea_.width, drumArea_.height});
    drum_->addSubview(content_);
    drum_->addSubview(std::make_shared<ShadeView>(Rect{0, 0, drumArea_.width, drumArea_.height}));
    addSubview(drum_);
    addSubview(std::make_shared<BezelView>(Rect{0, 0, frame.width, frame.height}, drumArea_));
    band_ = std::make_shared<SelectionBandView>(
        Rect{2, drumArea_.midY() - kRowHeight / 2 - 2, frame.width - 4, kRowHeight + 4});
    band_->setHidden(true);
    addSubview(band_);
    setOffsetNow(offsetForRow(0));
}

void PickerView::setDataSource(PickerViewDataSource* dataSource) {
    dataSource_ = dataSource;
    if (dataSource_ && delegate_) load();
}

void PickerView::setDelegate(PickerViewDelegate* delegate) {
    delegate_ = delegate;
    if (dataSource_ && delegate_) load();
}

void PickerView::setShowsSelectionIndicator(bool shows) {
    showsIndicator_ = shows;
    band_->setHidden(!shows);
}

void PickerView::reloadAllComponents() { load(); }

void PickerView::load() {
    // A turn under way aims at a row of the old list: stop it where it is.
    if (turning_) setOffsetNow(shownOffset());
    for (auto& cell : cells_) cell->removeFromSuperview();
    cells_.clear();

    const int components = dataSource_ ? dataSource_->numberOfComponentsInPickerView(*this) : 0;
    rowCount_ = components > 0 ? std::max(0, dataSource_->numberOfRowsInComponent(*this, 0)) : 0;
    cells_.reserve(size_t(rowCount_));
    for (int row = 0; row < rowCount_; ++row) {
        auto cell = std::make_shared<View>(Rect{0, row * kRowHeight, drumArea_.width, kRowHeight});
        if (auto rowView = delegate_ ? delegate_->viewForRow(*this, row, 0) : nullptr) {
            rowView->setCenter({drumArea_.width / 2, kRowHeight / 2});
            cell->addSubview(rowView);
        }
        content_->addSubview(cell);
        cells_.push_back(std::move(cell));
    }
    clampSelection();
    setOffsetNow(offsetForRow(selected_));
}

void PickerView::clampSelection() { selected_ = std::clamp(selected_, 0, std::max(0, rowCount_ - 1)); }

void PickerView::selectRow(int row, int component, bool animated) {
    if (component != 0) return;
    selected_ = row;
    clampSelection();
    if (animated)
        turnTo(selected_, Report::No);
    else
        setOffsetNow(offsetForRow(selected_));
}

int PickerView::selectedRowInComponent(int component) const { return component == 0 ? selected_ : -1; }

int PickerView::numberOfRowsInComponent(int component) const { return component == 0 ? rowCount_ : 0; }

void PickerView::userSelectRow(int row) {
    tracking_ = false;
    turnTo(std::clamp(row, 0, std::max(0, rowCount_ - 1)), Report::IfChanged);
}

void PickerView::describe(Json& object) const {
    object.set("rows", rowCount_);
    object.set("selected", selected_);
}

void PickerView::drawContent(Canvas& canvas) const {
    // The dark glossy frame around the drum.
    const Rect b = bounds();
    canvas.fillGradient(b, {0.36f, 0.37f, 0.42f, 1}, {0.07f, 0.07f, 0.09f, 1});
    canvas.fillGradient({b.x, b.y, b.width, b.height / 2}, {1, 1, 1, 0.22f}, {1, 1, 1, 0.04f});
}

// --- Offsets and rows ---

float PickerView::offsetForRow(int row) const { return row * kRowHeight + kRowHeight / 2 - drumArea_.height / 2; }

int PickerView::rowNearestOffset(float offset) const {
    const long row = std::lround((offset - offsetForRow(0)) / kRowHeight);
    return int(std::clamp(row, 0L, long(std::max(0, rowCount_ - 1))));
}

int PickerView::rowUnderPoint(Point p) const {
    // Undo the cylinder: the height seen on the drum back to the flat strip.
    const float radius = drumRadius();
    const float seen = std::clamp((p.y - drumArea_.midY()) / radius, -1.0f, 1.0f);
    const float flat = std::asin(seen) * radius;
    const float contentY = shownOffset() + drumArea_.height / 2 + flat;
    const int row = int(std::floor(contentY / kRowHeight));
    return std::clamp(row, 0, std::max(0, rowCount_ - 1));
}

float PickerView::shownOffset() const {
    // On a virtual clock nothing refreshes the drawn values between
    // deadlines; ask the animator for the ones of this moment.
    if (UiContext* ui = uiContext(); ui && turning_) ui->animator.updatePresentation();
    const auto& shown = content_->presentation();
    return shown ? shown->bounds.y : content_->bounds().y;
}

float PickerView::drumRadius() const { return drumArea_.height / 2 / kBend; }

void PickerView::layoutRows(float offset) {
    const float middle = offset + drumArea_.height / 2, radius = drumRadius();
    for (size_t row = 0; row < cells_.size(); ++row) {
        const float d = float(row) * kRowHeight + kRowHeight / 2 - middle;
        cells_[row]->setTransform(drumTransform(d, radius));
    }
}

void PickerView::setOffsetNow(float offset) {
    // Set outside an animation block, the offset and the rows' shapes end a
    // turn under way where it is; the turn's completion is then stale.
    if (turning_) {
        turning_ = false;
        ++turnToken_;
    }
    Rect b = content_->bounds();
    b.y = offset;
    content_->setBounds(b);
    layoutRows(offset);
}

void PickerView::turnTo(int row, Report report) {
    const float target = offsetForRow(row);
    const float from = shownOffset();
    UiContext* ui = uiContext();
    // Out of any window (no context) there is no turn to show.
    if (!ui || (!turning_ && std::fabs(target - from) < 0.5f)) {
        setOffsetNow(target);
        settleTurn(row, report);
        return;
    }
    const double duration = turnDuration(target - from);
    const uint64_t token = ++turnToken_;
    turning_ = true;
    turnRow_ = row;
    Animator& animator = ui->animator;
    // The rows' shapes and the drum's turn animate side by side; only the
    // turn carries the completion, so it reports exactly once.
    animator.beginAnimations("", duration);
    layoutRows(target);
    animator.commitAnimations();
    animator.beginAnimations("", duration);
    std::weak_ptr<View> weak = weak_from_this();
    animator.setCompletion([weak, token, row, report](const std::string&, bool finished) {
        auto self = std::static_pointer_cast<PickerView>(weak.lock());
        if (!self || token != self->turnToken_) return;
        self->turning_ = false;
        if (finished) self->settleTurn(row, report);
    });
    Rect b = content_->bounds();
    b.y = target;
    content_->setBounds(b);
    animator.commitAnimations();
}

void PickerView::turnBy(int rows) {
    if (rowCount_ == 0) return;
    // Notches and presses in quick succession add up: each counts from the
    // row the turn under way heads for.
    const int from = turning_ ? turnRow_ : selected_;
    turnTo(std::clamp(from + rows, 0, rowCount_ - 1), Report::IfChanged);
}

void PickerView::settleTurn(int row, Report report) {
    if (report == Report::No || row == selected_) return;
    selected_ = row;
    if (delegate_) delegate_->didSelectRow(*this, row, 0);
}

// --- Touches ---

void PickerView::touchBegan(Point p) {
    if (turning_) setOffsetNow(shownOffset());
    tracking_ = true;
    dragged_ = false;
    startFingerY_ = lastFingerY_ = p.y;
    startOffset_ = content_->bounds().y;
    recentSteps_.clear();
}

void PickerView::dragTo(float fingerY) {
    if (std::fabs(fingerY - startFingerY_) > kTapSlop) dragged_ = true;
    if (!dragged_) return;
    recentSteps_.push_back(fingerY - lastFingerY_);
    if (recentSteps_.size() > kStepsKept) recentSteps_.erase(recentSteps_.begin());
    lastFingerY_ = fingerY;

    // Past the first or the last row the drum follows at half the pace.
    const float lo = offsetForRow(0), hi = offsetForRow(std::max(0, rowCount_ - 1));
    float offset = startOffset_ - (fingerY - startFingerY_);
    if (offset < lo) offset = lo - (lo - offset) / 2;
    if (offset > hi) offset = hi + (offset - hi) / 2;
    setOffsetNow(offset);
}

void PickerView::touchMoved(Point p) {
    if (tracking_) dragTo(p.y);
}

void PickerView::touchEnded(Point p) {
    if (!tracking_) return;
    dragTo(p.y);
    tracking_ = false;
    if (!dragged_) {
        // A tap on a row above or below the middle turns the wheel to it.
        turnTo(rowUnderPoint(p), Report::IfChanged);
        return;
    }
    float step = 0;
    for (float s : recentSteps_) step += s;
    if (!recentSteps_.empty()) step /= float(recentSteps_.size());
    const float coasted = content_->bounds().y - step * kCoastSteps;
    turnTo(rowNearestOffset(coasted), Report::IfChanged);
}

void PickerView::touchCancelled() {
    if (!tracking_) return;
    tracking_ = false;
    turnTo(rowNearestOffset(content_->bounds().y), Report::IfChanged);
}

// --- The mouse wheel and the keys ---

bool PickerView::wheelTurned(Point, float notches) {
    if (tracking_) return true;  // the finger holds the wheel
    if (const int whole = wheelNotches_.add(notches)) turnBy(-whole);
    return true;
}

bool PickerView::arrowKeyPressed(ArrowKey key) {
    if (key != ArrowKey::Up && key != ArrowKey::Down) return false;
    if (!tracking_) turnBy(key == ArrowKey::Down ? 1 : -1);
    return true;
}

}  // namespace zvp
