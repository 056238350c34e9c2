// The test main of the FOX widgets: a HOME of its own (FOX reads and writes its
// registry below it), then the stand-in host's FOX application on the display of the
// test command, shared by every test of the run.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "cmake/KorvTestLocale.h"
#include "foxwidgets/tests/FoxTestHarness.h"
#include "standin/host/common_view/HostWindows.h"

namespace
{
std::string g_home;
std::unique_ptr<korvStandin::HostToolkit> g_toolkit;
}

const std::string& foxtest::home() { return g_home; }
korvStandin::HostToolkit* foxtest::toolkit() { return g_toolkit.get(); }

int main(int argc, char** argv)
{
  // The environment's locale, as a host's Qt application takes it.
  if (!korvTakeTestLocale())
    return 1;
  ::testing::InitGoogleTest(&argc, argv);
  // Death tests re-run the binary: the child opens the display again for itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");

  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
  {
    std::cerr << "foxwidgets tests: no DISPLAY (run them under xvfb-run or scripts/test.sh)" << std::endl;
    return 1;
  }
  // A death test's child (the binary run again for one test) ends without coming back
  // here: it uses the HOME its parent made, which the parent removes.
  const bool deathTestChild = !GTEST_FLAG_GET(internal_run_death_test).empty();
  const std::string prefix = (std::filesystem::temp_directory_path() / "korv-foxwidgets-home-").string();
  const char* inherited = std::getenv("HOME");
  if (deathTestChild && inherited != nullptr && std::string(inherited).rfind(prefix, 0) == 0)
  {
    g_home = inherited;
  }
  else
  {
    std::string pattern = prefix + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
    {
      std::cerr << "foxwidgets tests: cannot make a temporary HOME" << std::endl;
      return 1;
    }
    g_home = pattern;
    ::setenv("HOME", g_home.c_str(), 1);
  }

  std::string error;
  g_toolkit = korvStandin::openFoxToolkit("", error);
  if (!g_toolkit)
  {
    std::cerr << "foxwidgets tests: " << error << std::endl;
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  g_toolkit.reset();
  std::error_code ignored;
  if (!deathTestChild)
    std::filesystem::remove_all(g_home, ignored);
  return result;
}
