/*
 * Picks the untracked charge page's texts and picture by a chain of tests in which the first match
 * wins.
 */
#include "app/ChargePageCaption.h"

#include "app/BatteryRules.h"

namespace zvp {

namespace {
constexpr const char* kUnpluggedPicture = "charge_page_unplugged.png";
constexpr const char* kPluggedInPicture = "charge_page_plugged_in.png";
}  // namespace

ChargePageCaption chargePageCaption(const ChargePageSituation& s) {
    if (!isPluggedIn(s.state)) return {kUnpluggedPicture, "Not Charging", "Plug in your device to start charging", false};
    // Comes before the full test: a battery held at its limit may report Full, and would otherwise
    // read as fully charged at 80 %.
    if (isHeldAtChargeLimit(s.state, s.platformLevel, s.chargeLimit)) {
        const std::string limit = std::to_string(*s.chargeLimit) + "%";
        return {kPluggedInPicture, "Held at " + limit, "The charge limit stops the charge at " + limit, true};
    }
    if (s.state == BatteryState::Full || s.platformLevel >= 100.0f)
        return {kPluggedInPicture, "Fully Charged", "Your device is full and can stay plugged in", true};
    // The unknown level, -100, must be caught before the last return, which would claim that it is
    // charging.
    if (s.platformLevel < 0)
        return {kPluggedInPicture, "Plugged In", "The battery does not say how full it is", true};
    if (s.platformLevel > 95.0f)
        return {kPluggedInPicture, "Charging", "Above 95% the last few percent are not timed", true};
    return {kPluggedInPicture, "Charging", "This charge is not timed", true};
}

}  // namespace zvp
