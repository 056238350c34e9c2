// The locale of a test program: the process takes its environment's locale first, as a
// host's Qt application does when it starts. The test command runs every program under
// the locale its build names (KORV_TEST_LOCALE: tr_TR.UTF-8 in the ASan+UBSan build, "C"
// in the others) and some once more under de_DE.UTF-8; a run that is to test a locale
// must have it, else the C library stays in "C" and the run only repeats another.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Takes the environment's locale; false (with a line on standard error) when the locale
// that KORV_TEST_LOCALE names could not be taken.
inline bool korvTakeTestLocale()
{
  std::setlocale(LC_ALL, "");
  const char* expected = std::getenv("KORV_TEST_LOCALE");
  const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
  const char* ctype = std::setlocale(LC_CTYPE, nullptr);
  if (expected != nullptr && *expected != '\0' &&
      (numeric == nullptr || std::strcmp(numeric, expected) != 0 || ctype == nullptr || std::strcmp(ctype, expected) != 0))
  {
    std::fprintf(stderr, "the locale %s is not installed (scripts/install-deps.sh generates it)\n", expected);
    return false;
  }
  return true;
}
