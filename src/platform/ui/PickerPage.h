// The page the song and photo pickers share: their backdrop (the dark page
// with its title and a raised panel), a dim line of text under the title,
// Cancel at the top right, the list or grid filling the panel, and a text in
// the panel's middle for what the list has to say when it shows nothing.
// Main thread only.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/TextView.h"

#include <functional>
#include <memory>
#include <string>

namespace zvp {

class Button;
class View;

// The pickers' text colours on their dark pages.
inline const Color kPickerText = Color::rgb255(236, 240, 246);
inline const Color kPickerDimText = Color::rgb255(150, 160, 176);

struct PickerPage {
    static constexpr Rect kListFrame{12, 70, 296, 400};

    std::shared_ptr<View> view;       // 320 x 480, holding the rest
    std::shared_ptr<Label> line;      // under the title
    std::shared_ptr<Button> cancel;
    std::shared_ptr<TextView> message;  // hidden until set
};

// list goes in the panel at kListFrame; cancel is Cancel's action.
PickerPage makePickerPage(const std::string& backdrop, std::shared_ptr<View> list, std::function<void()> cancel);

// Shows text in the page's message, or hides the message when text is
// empty; origin says whether it holds text from outside (a folder's name).
void showPickerMessage(PickerPage& page, const std::string& text, TextOrigin origin = TextOrigin::Program);

}  // namespace zvp
