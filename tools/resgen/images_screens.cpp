#include "draw_kit.h"
#include "resgen.h"

namespace resgen {

void registerScreenImages(Registry&) {}

}  // namespace resgen
