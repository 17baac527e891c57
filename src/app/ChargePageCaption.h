// What the charge screen says when no charge is tracked (the page without
// the level to a tenth and the countdown): a picture, a title and a line
// under it, picked from the battery's state alone, so that the page never
// asks to plug in a machine that is plugged in.
#pragma once

#include "platform/device/BatteryState.h"

#include <optional>
#include <string>

namespace zvp {

// What the page's caption depends on.
struct ChargePageSituation {
    BatteryState state = BatteryState::Unknown;
    float platformLevel = -100.0f;  // the battery's level × 100; negative: it cannot say
    std::optional<int> chargeLimit;  // the battery's charge limit, while one is on
};

struct ChargePageCaption {
    std::string picture;  // image resource of the panel: the plug apart from its socket, or in it
    std::string title;
    std::string line;
    bool pluggedIn = false;  // drawn in the charging green rather than the warning red
};

// Unplugged: "Not Charging", plug in to start. Held at a charge limit
// (isHeldAtChargeLimit): "Held at 80%", the limit keeps it there. Plugged
// in and full (or at 100 %): "Fully Charged". Plugged in above 95 %:
// charging, but not timed.
// Plugged in at a level the battery cannot say: plugged in, no level.
// Otherwise plugged in and not timed (a charge the program does not track).
ChargePageCaption chargePageCaption(const ChargePageSituation& situation);

}  // namespace zvp
