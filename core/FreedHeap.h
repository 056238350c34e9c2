#ifndef KORV_CORE_FREEDHEAP_H
#define KORV_CORE_FREEDHEAP_H

namespace korvCore
{
// Gives the room the C library's heaps hold free back to the system. glibc keeps
// what was freed (in the main heap and in every thread's arena) for the next
// allocations, so the room a burst took stays resident after everything in it
// went. Costs a walk through the heaps: call it once a large release is over, not
// after every free. True when the C library was asked; false where it has no such
// call.
bool giveBackFreedHeap();
}

#endif
