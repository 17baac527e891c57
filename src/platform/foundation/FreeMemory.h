// Keeps the heap's free memory from staying resident. The allocator keeps
// what a burst of work freed (decoding, a scan, a sound) for the next burst;
// an idle program that will not need it soon should give it back.
//
// Thread contract: shareOneHeap() at the start of main, before any other
// thread exists; returnFreeMemory() from any thread.
#pragma once

namespace zvp {

// Has every thread allocate from the main heap. By default the allocator
// gives threads heaps of their own and keeps their free memory resident
// after the threads end (a few hundred kilobytes for each thread that
// decoded pictures or read tags), where returnFreeMemory() cannot reach it.
// The program's threads allocate little and seldom: one heap costs them no
// waiting worth speaking of.
void shareOneHeap();

// Returns the free pages of the heap to the system (glibc's malloc_trim).
void returnFreeMemory();

}  // namespace zvp
