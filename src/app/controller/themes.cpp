// Controller themes: the skin catalogue as rows of the shared wheel on the
// theme screen.
//
// Index of this file
//   [SECTION] Wheel rows   loadSkinLables
#include "app/ZelvoraProViewController.h"

namespace zvp {

// ============================================================================
// [SECTION] Wheel rows
// ============================================================================

void ZelvoraProViewController::loadSkinLables() {
    for (skinSlotRelease = 0; skinSlotRelease < thisSkinSlot; ++skinSlotRelease)
        skinSlotLabel[size_t(skinSlotRelease)].reset();
    thisSkinSlot = 0;
    // One label per catalogue row, as many as the row table holds.
    for (const std::string& title : skinsTitles) {
        if (thisSkinSlot >= kSkinRowSlots) break;
        auto label = std::make_shared<Label>(Rect{0, 0, 319, 42});
        label->setText(title);
        label->setBackgroundColor(Color::clear());
        label->setFont("Arial-BoldMT", 20);
        skinSlotLabel[size_t(thisSkinSlot)] = label;
        ZVP_NAMED(skinSlotLabel, size_t(thisSkinSlot));
        thisSkinSlot += 1;
    }
}

}  // namespace zvp
