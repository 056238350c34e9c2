// The main of the project's GoogleTest programs. The process takes the locale of its
// environment first (cmake/KorvTestLocale.h), as a host's Qt application does when it
// starts: the test command runs the programs under a Turkish locale (LC_ALL=tr_TR.UTF-8),
// where a conversion that follows the process locale reads and writes "1,5" for 1.5 and
// folds no 'I', and some once more under de_DE.UTF-8.

#include <gtest/gtest.h>

#include "cmake/KorvTestLocale.h"

int main(int argc, char** argv)
{
  if (!korvTakeTestLocale())
    return 1;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
