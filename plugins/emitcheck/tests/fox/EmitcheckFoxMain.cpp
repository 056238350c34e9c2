// The test main of the validation window's tests: a HOME of its own (FOX reads and
// writes its registry below it). Each test's stand-in host opens the host's FOX
// application on the display of the test command; the process keeps one application.

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "foxwidgets/tests/FoxTestHarness.h"

namespace
{
std::string g_home;
}

const std::string& foxtest::home() { return g_home; }
korvStandin::HostToolkit* foxtest::toolkit() { return nullptr; }

int main(int argc, char** argv)
{
  // The environment's locale, as a host's Qt application takes it.
  std::setlocale(LC_ALL, "");
  ::testing::InitGoogleTest(&argc, argv);
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
  {
    std::cerr << "emitcheck window tests: no DISPLAY (run them under xvfb-run or scripts/test.sh)" << std::endl;
    return 1;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "korv-emitcheck-home-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
  {
    std::cerr << "emitcheck window tests: cannot make a temporary HOME" << std::endl;
    return 1;
  }
  g_home = pattern;
  ::setenv("HOME", g_home.c_str(), 1);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(g_home, ignored);
  return result;
}
