#include "core/FreedHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace korvCore
{
void giveBackFreedHeap()
{
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}
}
