/*
 * Builds, shows and takes down alert boxes, and keeps the stack of those on show. An AlertView
 * lays out its own box, texts and buttons; show() pushes it onto the AlertCenter, which sizes it
 * to the host layer and hides all but the newest. Touches arrive at the AlertView, which finds the
 * button under them itself, and a completed press takes the alert down before its delegate hears
 * of it. The center's stack decides what counts as visible, with or without a host layer.
 */
#include "platform/ui/AlertView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UiContext.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace zvp {

namespace {

constexpr Size kDefaultScreen{320, 480};
constexpr float kBoxWidth = 284;
constexpr float kPadding = 12;              // inside the box, around text and buttons
constexpr float kTextInset = 8;             // a text view's own inset
constexpr float kButtonHeight = 43;
constexpr float kButtonGap = 8;
constexpr float kTitleSize = 17, kMessageSize = 16;
constexpr Color kBackdrop{0, 0, 0, 0.45f};

// Keeps a trace entry on one line when a title holds line breaks.
std::string escapeLineBreaks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

class AlertBoxView final : public View {
public:
    explicit AlertBoxView(Rect frame) : View(frame) {}
    void drawContent(Canvas& canvas) const override {
        const Rect b = bounds();
        canvas.fillRoundedRect(b, 10, {1, 1, 1, 0.85f});
        // Inset by 2 with the corner radius also 2 smaller, so the light rim keeps an even width
        // around the corners.
        canvas.fillRoundedRect({b.x + 2, b.y + 2, b.width - 4, b.height - 4}, 8, {0.10f, 0.17f, 0.34f, 0.92f});
        // The glossy top of the box.
        canvas.fillRoundedRect({b.x + 2, b.y + 2, b.width - 4, 16}, 8, {1, 1, 1, 0.18f});
        canvas.fillGradient({b.x + 2, b.y + 10, b.width - 4, 22}, {1, 1, 1, 0.18f}, {1, 1, 1, 0.03f});
    }
};

class AlertButtonView final : public View {
public:
    AlertButtonView(Rect frame, const std::string& text) : View(frame) {
        // The button takes no touches of its own; AlertView hit-tests the frames in buttonAt() and
        // sets the highlight from there.
        setUserInteractionEnabled(false);
        auto label = std::make_shared<Label>(Rect{0, 0, frame.width, frame.height});
        label->setText(text);
        label->setFont("Arial-BoldMT", 17);
        label->setTextColor(Color::white());
        label->setAlignment(TextAlignment::Center);
        addSubview(label);
    }
    void setHighlighted(bool highlighted) {
        // highlight() calls this on every button for each move of the finger, so an unchanged
        // state must not mark the scene as changed.
        if (highlighted_ == highlighted) return;
        highlighted_ = highlighted;
        markSceneChanged();
    }
    void drawContent(Canvas& canvas) const override {
        const Rect b = bounds();
        canvas.fillRoundedRect(b, 6, {1, 1, 1, 0.55f});
        const Rect face{b.x + 1, b.y + 1, b.width - 2, b.height - 2};
        canvas.fillRoundedRect(face, 5, highlighted_ ? Color{0.22f, 0.36f, 0.72f, 1} : Color{0.36f, 0.43f, 0.58f, 0.95f});
        canvas.fillRoundedRect({face.x, face.y, face.width, face.height / 2}, 5, {1, 1, 1, 0.18f});
    }

private:
    bool highlighted_ = false;
};

std::shared_ptr<TextView> makeText(const std::string& text, const std::string& font, float size, TextOrigin origin) {
    auto view = std::make_shared<TextView>();
    view->setText(text);
    view->setTextOrigin(origin);
    view->setFont(font, size);
    view->setTextColor(Color::white());
    view->setAlignment(TextAlignment::Center);
    view->setEditable(false);
    return view;
}

}  // namespace

// --- AlertView ---

AlertView::AlertView(UiContext& ui, std::string title, std::string message, AlertViewDelegate* delegate,
                     std::vector<std::string> buttons)
    : ui_(ui),
      title_(std::move(title)),
      message_(std::move(message)),
      delegate_(delegate),
      buttons_(std::move(buttons)) {
    assert(!buttons_.empty() && buttons_.size() <= 3 && "an alert has one to three buttons");
    // Laying out here means box_ is set from construction on, which buttonAt() relies on.
    layout(kDefaultScreen);
}

void AlertView::setTitleOrigin(TextOrigin origin) {
    titleOrigin_ = origin;
    layout(bounds().size());
}

// Rebuilds the box and its buttons from nothing for the given screen size, so it can be called
// again whenever the size or the title's origin changes. y runs down the box as views are added,
// and the box gets its real frame last, once the height is known.
void AlertView::layout(Size screen) {
    setFrame({0, 0, screen.width, screen.height});
    if (box_) box_->removeFromSuperview();
    buttonViews_.clear();

    const float textWidth = kBoxWidth - 2 * kPadding;
    auto box = std::make_shared<AlertBoxView>(Rect{0, 0, kBoxWidth, 0});
    float y = kPadding + 2;
    auto addText = [&](const std::string& text, const std::string& font, float size, TextOrigin origin) {
        TextMetrics& metrics = ui_.textMetrics;
        const int lines = metrics.lineCount(text, font, size, textWidth, origin);
        // An empty text takes no view and no gap.
        if (lines == 0) return;
        auto view = makeText(text, font, size, origin);
        const float height = float(lines) * metrics.lineHeight(font, size);
        // The frame is larger than the text by the view's inset on each side, so the text itself
        // starts at kPadding and wraps at the measured width: x is 12 - 8 = 4 and the width 260 +
        // 16 = 276.
        view->setFrame({kPadding - kTextInset, y - kTextInset, textWidth + 2 * kTextInset, height + 2 * kTextInset});
        box->addSubview(view);
        y += height + 6;
    };
    addText(title_, "Arial-BoldMT", kTitleSize, titleOrigin_);
    addText(message_, "Arial", kMessageSize, TextOrigin::Program);
    y += 10;  // a little more air above the buttons than between the texts

    const bool sideBySide = buttons_.size() == 2;
    // Two buttons share a row, one or three are stacked at full width. With 260 for the text, each
    // half is (260 - 8) / 2 = 126; the second starts at 12 + 134 = 146 and ends at 272, 12 short
    // of the box's edge.
    const float wide = textWidth, half = (textWidth - kButtonGap) / 2;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        Rect frame = sideBySide ? Rect{kPadding + float(i) * (half + kButtonGap), y, half, kButtonHeight}
                                : Rect{kPadding, y, wide, kButtonHeight};
        auto button = std::make_shared<AlertButtonView>(frame, buttons_[i]);
        box->addSubview(button);
        buttonViews_.push_back(button);
        if (!sideBySide) y += kButtonHeight + kButtonGap;
    }
    if (sideBySide) y += kButtonHeight + kButtonGap;
    // y stands one gap below the last button, so that gap is replaced by the bottom padding. One
    // button without any text: y goes from 24 to 75, and the height is 75 - 8 + 12 = 79.
    const float height = y - kButtonGap + kPadding;
    // Rounding the origin keeps the box on whole units: a height of 79 on a screen of 480 gives
    // 200.5, which becomes 201.
    box->setFrame({std::round((screen.width - kBoxWidth) / 2), std::round((screen.height - height) / 2), kBoxWidth,
                   height});
    box_ = box;
    addSubview(box_);
}

void AlertView::show() {
    // Showing an alert twice would put it on the stack twice.
    if (isVisible()) return;
    // The alert must already be owned by a shared_ptr, or shared_from_this() throws.
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    ui_.alerts.push(self);
    trace::emit("alert shown " + escapeLineBreaks(title_));
}

// True for each alert on the stack, also for one hidden behind a newer alert.
bool AlertView::isVisible() const {
    for (const auto& alert : ui_.alerts.visibleAlerts())
        if (alert.get() == this) return true;
    return false;
}

void AlertView::pressButton(int index) {
    if (index < 0 || size_t(index) >= buttons_.size() || !isVisible()) return;
    auto keep = shared_from_this();  // the center may hold the last reference
    trace::emit("alert button " + std::to_string(index) + " " + buttons_[size_t(index)]);
    // The alert leaves the stack before the delegate is called, so the delegate may show another
    // alert, or this one again, and a second press finds it no longer visible.
    takeDown();
    if (delegate_) delegate_->alertViewClickedButtonAtIndex(*this, index);
}

// Takes the alert down without telling the delegate.
void AlertView::dismiss() {
    if (!isVisible()) return;
    auto keep = shared_from_this();
    trace::emit("alert dismissed " + escapeLineBreaks(title_));
    takeDown();
}

void AlertView::takeDown() {
    // Clearing the pressed button as well means a touch still under way can't press anything when
    // it ends.
    highlight(-1);
    pressedButton_ = -1;
    ui_.alerts.remove(*this);
}

// An index outside the buttons is ignored and leaves the earlier choice in place.
void AlertView::setKeyButtons(int defaultIndex, int cancelIndex) {
    const int count = int(buttons_.size());
    if (defaultIndex >= 0 && defaultIndex < count) defaultButton_ = defaultIndex;
    if (cancelIndex >= 0 && cancelIndex < count) cancelButton_ = cancelIndex;
}

void AlertView::describe(Json& object) const {
    object.set("title", title_);
    object.set("message", message_);
    Json labels = Json::array();
    for (const auto& label : buttons_) labels.push(label);
    object.set("buttons", labels);
}

int AlertView::buttonAt(Point p) const {
    // Button frames are in the box's coordinates while touches come in the alert's, so the point
    // is converted first.
    const Point inBox = box_->convertFromSuperview(p);
    for (size_t i = 0; i < buttonViews_.size(); ++i)
        if (buttonViews_[i]->frame().contains(inBox)) return int(i);
    return -1;
}

// Lights the button at index and puts out the others; -1 puts out all. The cast holds because
// layout() fills buttonViews_ with AlertButtonView objects only.
void AlertView::highlight(int index) {
    for (size_t i = 0; i < buttonViews_.size(); ++i)
        static_cast<AlertButtonView&>(*buttonViews_[i]).setHighlighted(int(i) == index);
}

// A button is pressed when the touch that began on it also ends on it; the
// finger may leave it and come back in between, as on the phone.
void AlertView::touchBegan(Point p) {
    pressedButton_ = buttonAt(p);
    highlight(pressedButton_);
}

void AlertView::touchMoved(Point p) {
    // A touch that began outside the buttons left -1 here, so sliding onto one neither lights nor
    // presses it.
    if (pressedButton_ >= 0) highlight(buttonAt(p) == pressedButton_ ? pressedButton_ : -1);
}

void AlertView::touchEnded(Point p) {
    // The state is copied and cleared first, because pressButton() runs the delegate, which may
    // change this alert.
    const int pressed = pressedButton_;
    pressedButton_ = -1;
    highlight(-1);
    if (pressed >= 0 && buttonAt(p) == pressed) pressButton(pressed);
}

void AlertView::touchCancelled() {
    pressedButton_ = -1;
    highlight(-1);
}

// --- AlertCenter ---

Size AlertCenter::screenSize() const {
    if (host_ && host_->bounds().width > 0 && host_->bounds().height > 0) return host_->bounds().size();
    return kDefaultScreen;
}

// Lays out the alerts on show again for the new layer and adds them oldest first, which keeps the
// newest last. With no layer they lose their superview but stay on the stack, ready for the next
// host.
void AlertCenter::setHost(std::shared_ptr<View> layer) {
    host_ = std::move(layer);
    for (auto& alert : stack_) {
        alert->layout(screenSize());
        if (host_)
            host_->addSubview(alert);
        else
            alert->removeFromSuperview();
    }
}

void AlertCenter::push(std::shared_ptr<AlertView> alert) {
    alert->layout(screenSize());
    if (host_) host_->addSubview(alert);
    stack_.push_back(std::move(alert));
    restack();
}

void AlertCenter::remove(AlertView& alert) {
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](const auto& a) { return a.get() == &alert; });
    if (it == stack_.end()) return;
    // The stack may hold the last reference, so this one keeps the alert alive until its view is
    // detached.
    auto keep = *it;
    stack_.erase(it);
    keep->removeFromSuperview();
    restack();
}

// Empties the stack before detaching the views; no delegate is told.
void AlertCenter::removeAll() {
    auto alerts = std::move(stack_);
    stack_.clear();
    for (auto& alert : alerts) alert->removeFromSuperview();
}

// After this a press on an alert of the stack still takes it down but calls nobody.
void AlertCenter::forgetDelegate(const AlertViewDelegate* delegate) {
    for (auto& alert : stack_)
        if (alert->delegate_ == delegate) alert->delegate_ = nullptr;
}

// Only the last alert shows and draws the backdrop, so the dimming doesn't add up. With two alerts
// the first is hidden; when the second goes, the first becomes the front and appears again.
void AlertCenter::restack() {
    for (size_t i = 0; i < stack_.size(); ++i) {
        const bool front = i + 1 == stack_.size();
        stack_[i]->setHidden(!front);
        stack_[i]->setBackgroundColor(front ? kBackdrop : Color::clear());
    }
}

}  // namespace zvp
