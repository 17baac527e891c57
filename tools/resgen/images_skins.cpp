#include "draw_kit.h"
#include "resgen.h"

namespace resgen {

void registerSkinImages(Registry&) {}

}  // namespace resgen
