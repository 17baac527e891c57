#include "draw_kit.h"
#include "resgen.h"

namespace resgen {

void registerSounds(Registry&) {}

}  // namespace resgen
