#include "draw_kit.h"
#include "resgen.h"

namespace resgen {

void registerIconImages(Registry&) {}

}  // namespace resgen
