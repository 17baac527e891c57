#include "draw_kit.h"
#include "resgen.h"

namespace resgen {

void registerBatteryAndDigitImages(Registry&) {}

}  // namespace resgen
