/*
 * Builds a picker's fixed 320 x 480 page by stacking subviews from back to front, and returns it
 * with handles to the parts, through which showPickerMessage later changes the message.
 */
#include "platform/ui/PickerPage.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextView.h"

namespace zvp {

namespace {
constexpr Rect kLineFrame{16, 40, 288, 22};
constexpr Rect kCancelFrame{246, 8, 66, 28};
// Shares the list's centre line, x 160, but its middle is at y 250, 20 points above the list's at
// 270.
constexpr Rect kMessageFrame{24, 180, 272, 140};
}  // namespace

PickerPage makePickerPage(const std::string& backdrop, std::shared_ptr<View> list, std::function<void()> cancel) {
    PickerPage page;
    page.view = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto picture = std::make_shared<ImageView>(Rect{0, 0, 320, 480});
    picture->setImageNamed(backdrop);
    page.view->addSubview(picture);

    page.line = std::make_shared<Label>(kLineFrame);
    page.line->setFont("Verdana", 11);
    page.line->setTextColor(kPickerDimText);
    page.line->setAlignment(TextAlignment::Center);
    page.view->addSubview(page.line);

    page.cancel = std::make_shared<Button>(kCancelFrame, "picker_bar_button.png", "Cancel");
    page.cancel->setTitleSize(12);
    page.cancel->setAction(std::move(cancel));
    page.view->addSubview(page.cancel);

    // Replaces the frame the caller gave the list. This must come before the move below, which
    // leaves list null; a null list would crash here.
    list->setFrame(PickerPage::kListFrame);
    page.view->addSubview(std::move(list));

    page.message = std::make_shared<TextView>(kMessageFrame);
    page.message->setFont("Verdana", 13);
    page.message->setTextColor(kPickerDimText);
    page.message->setAlignment(TextAlignment::Center);
    page.message->setEditable(false);
    page.message->setHidden(true);
    // Added last so that the text lies over the list.
    page.view->addSubview(page.message);
    return page;
}

void showPickerMessage(PickerPage& page, const std::string& text, TextOrigin origin) {
    page.message->setText(text);
    // Set on each call, so leaving origin out resets an earlier message's origin to Program.
    page.message->setTextOrigin(origin);
    page.message->setHidden(text.empty());
}

}  // namespace zvp
