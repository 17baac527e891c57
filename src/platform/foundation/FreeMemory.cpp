#include "platform/foundation/FreeMemory.h"

#include <malloc.h>

namespace zvp {

void returnFreeMemory() { malloc_trim(0); }

}  // namespace zvp
