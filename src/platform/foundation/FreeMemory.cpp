/*
 * Limits malloc to one arena and trims it on request.
 */
#include "platform/foundation/FreeMemory.h"

#include <malloc.h>

namespace zvp {

void shareOneHeap() { mallopt(M_ARENA_MAX, 1); }

void returnFreeMemory() { malloc_trim(0); }

}  // namespace zvp
