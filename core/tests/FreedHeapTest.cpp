#include "core/FreedHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// The heap's free room goes back only when the C library is asked: on glibc the call
// must be there (the test of the C library's name is easy to get wrong before any of
// its headers is in).
TEST(FreedHeap, TheCLibraryIsAskedWhereItHasTheCall)
{
#if defined(__GLIBC__)
  EXPECT_TRUE(korvCore::giveBackFreedHeap());
#else
  EXPECT_FALSE(korvCore::giveBackFreedHeap());
#endif
}
}
