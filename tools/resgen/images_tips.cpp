#include "draw_kit.h"
#include "resgen.h"

namespace resgen {

void registerTipImages(Registry&) {}

}  // namespace resgen
