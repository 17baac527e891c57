// Modal alert boxes. An alert covers the whole screen: a dark translucent
// backdrop that takes every touch, and a rounded blue-grey box in the middle
// with a bold title (which may hold line breaks), a message and one to three
// buttons (one wide, two side by side, three stacked). Alerts shown together
// queue, the newest in front: only the front one is drawn and reachable; the
// one behind it shows when it goes. A button press removes the alert, then
// tells the delegate which button it was. Return and Escape press the
// alert's default and cancel buttons (the window sends them to the front
// alert); both are the first button unless the alert says otherwise, since
// the first button is the cancel button of the phone's alerts.
//
// Alerts are made with std::make_shared and shown in the alert centre of
// their UI context, which keeps each one alive while it shows. Main thread only.
#pragma once

#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace zvp {

class AlertView;
class UiContext;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) = 0;
};

class AlertView : public View {
public:
    // ui: the context whose alert centre shows it. delegate may be null (not
    // owned); buttons: 1 to 3 labels.
    AlertView(UiContext& ui, std::string title, std::string message, AlertViewDelegate* delegate,
              std::vector<std::string> buttons);

    // Puts the alert in front of the others; trace "alert shown <title>"
    // with line breaks written as \n. Showing an alert already up does nothing.
    void show();
    // Removes the alert, then calls the delegate with index; trace
    // "alert button <index> <label>". Does nothing for an index outside the
    // buttons or an alert that is not showing.
    void pressButton(int index);
    // Takes the alert down unanswered (a newer one replaced it): the
    // delegate hears nothing; trace "alert dismissed <title>". Does nothing
    // for an alert that is not showing.
    void dismiss();
    bool isVisible() const;

    // The buttons Return and Escape press; an index outside the buttons is
    // ignored.
    void setKeyButtons(int defaultIndex, int cancelIndex);
    int defaultButtonIndex() const { return defaultButton_; }
    int cancelButtonIndex() const { return cancelButton_; }

    // The title holds text from outside the program (a file's name): it is
    // shaped as such text is (TextOrigin::Outside). Set before show().
    void setTitleOrigin(TextOrigin origin);

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    const std::vector<std::string>& buttons() const { return buttons_; }

    std::string typeName() const override { return "alert"; }
    void describe(Json& object) const override;

    bool takesTouches() const override { return true; }
    void touchBegan(Point p) override;
    void touchMoved(Point p) override;
    void touchEnded(Point p) override;
    void touchCancelled() override;

private:
    friend class AlertCenter;
    // Sizes the alert to the screen and lays the box out in its middle.
    void layout(Size screen);
    int buttonAt(Point p) const;
    void highlight(int index);
    // Out of the alert centre, no button held.
    void takeDown();

    UiContext& ui_;
    std::string title_;
    TextOrigin titleOrigin_ = TextOrigin::Program;
    std::string message_;
    AlertViewDelegate* delegate_;
    std::vector<std::string> buttons_;
    int defaultButton_ = 0;
    int cancelButton_ = 0;

    // Parts of the box, made by layout()
    std::shared_ptr<View> box_;
    std::vector<std::shared_ptr<View>> buttonViews_;

    // Touch tracking: the button the touch began on, -1 for none
    int pressedButton_ = -1;
};

// The alerts of one UI context (UiContext::alerts).
class AlertCenter {
public:
    // The full-screen layer alerts are shown in (the window's alert layer).
    // Alerts already showing move into it.
    void setHost(std::shared_ptr<View> layer);
    std::vector<std::shared_ptr<AlertView>> visibleAlerts() const { return stack_; }  // back to front
    std::shared_ptr<AlertView> front() const { return stack_.empty() ? nullptr : stack_.back(); }
    // Takes every alert down without telling the delegates (shutdown, tests).
    void removeAll();
    // The alerts showing that would tell delegate of their button tell no
    // one from now on: for a delegate that goes while its alerts stay up.
    void forgetDelegate(const AlertViewDelegate* delegate);

private:
    friend class AlertView;
    void push(std::shared_ptr<AlertView> alert);
    void remove(AlertView& alert);
    // Only the front alert shows: the screen darkens once, and the boxes
    // waiting behind it do not show around its edges.
    void restack();
    Size screenSize() const;

    std::shared_ptr<View> host_;
    std::vector<std::shared_ptr<AlertView>> stack_;
};

}  // namespace zvp
