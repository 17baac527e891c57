// Gives the heap's free memory back to the system. The allocator keeps what
// a burst of work freed (decoding, a scan, a sound) for the next burst, in
// the main heap and in the heap of every thread that allocated; an idle
// program that will not need it soon should not keep it resident.
//
// Thread contract: any thread.
#pragma once

namespace zvp {

// Returns the free pages of every heap to the system (glibc's malloc_trim).
void returnFreeMemory();

}  // namespace zvp
