// Controller battery engine: the two battery notifications.
//
// Index of this file
//   [SECTION] Battery notifications   batteryStateDidChange, batteryLevelDidChange
#include "app/ZelvoraProViewController.h"

namespace zvp {

// ============================================================================
// [SECTION] Battery notifications
// ============================================================================

void ZelvoraProViewController::batteryStateDidChange() {
    secondsInThisOnePercentCharging = 0;  // the current percent starts again
    if (pickingSkins) return;
    if (!deviceStateHasBeenCheckedOnce) {
        // The first state notification is the initial report after monitoring starts.
        deviceStateHasBeenCheckedOnce = true;
        return;
    }
}

void ZelvoraProViewController::batteryLevelDidChange() {
    if (pickingSkins) return;
}

}  // namespace zvp
