// The tray icon's picture, drawn by the program: the battery's whole percent
// in white digits on a rounded square whose colour says the state (green
// while plugged in, orange at 20 % and below, red at 10 % and below, slate
// otherwise, grey when the level is unknown), a yellow bolt while charging,
// and a red "!" badge while a full-cycle charge is due.
//
// The digits keep to whole pixels (a 5 x 7 face at the largest whole scale
// that fits), so that they stay sharp at the small sizes of a panel; the
// rounded corners, the bolt and the badge are smoothed. Pure pixel code: any
// thread.
#pragma once

#include "platform/images/Pixmap.h"

namespace zvp {

struct TrayIconLook {
    enum class Charge { Unplugged, Charging, Full };

    int percent = -1;  // 0..100; negative: unknown, drawn as "?"
    Charge charge = Charge::Unplugged;
    bool fullCycleDue = false;

    bool operator==(const TrayIconLook&) const = default;
};

// The picture at size x size pixels (size from 8 to 512; others are clamped).
Pixmap drawTrayIcon(const TrayIconLook& look, int size);

}  // namespace zvp
