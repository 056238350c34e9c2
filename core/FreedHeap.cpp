#include "core/FreedHeap.h"

// Any header of the C library's defines __GLIBC__; it must come before the test.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace korvCore
{
bool giveBackFreedHeap()
{
#if defined(__GLIBC__)
  ::malloc_trim(0);
  return true;
#else
  return false;
#endif
}
}
