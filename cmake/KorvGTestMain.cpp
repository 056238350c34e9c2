// The main of the project's GoogleTest programs. The process takes the locale of
// its environment first, as a host's Qt application does when it starts: the
// test command runs the readers and writers of numbers once more under a
// comma-decimal locale (LC_ALL=de_DE.UTF-8), where a conversion that follows the
// process locale reads and writes "1,5" for 1.5.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
  std::setlocale(LC_ALL, "");
  // A run that is to test a locale (KORV_TEST_LOCALE names it) must have it: without it
  // the C library stays in "C" and the run would only repeat the plain one.
  const char* expected = std::getenv("KORV_TEST_LOCALE");
  const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
  if (expected != nullptr && *expected != '\0' && (numeric == nullptr || std::strcmp(numeric, expected) != 0))
  {
    std::fprintf(stderr, "the locale %s is not installed (scripts/install-deps.sh generates it)\n", expected);
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
