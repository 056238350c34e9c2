#ifndef KORV_STANDIN_APP_TESTS_APPTEST_H
#define KORV_STANDIN_APP_TESTS_APPTEST_H

// Test support for the program's parts run in process: the built plug-ins' paths,
// a runner turned until a condition holds, and a scratch folder.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "standin/app/StandinRunner.h"

namespace appTest
{
inline std::string pluginPath(const std::string& name)
{
  const char* dir = std::getenv("KORV_PLUGIN_DIR");
  return std::string(dir != nullptr ? dir : ".") + "/lib" + name + ".so";
}

// Turns the runner's loop until `done` answers true; false when `seconds` passed first.
inline bool turnUntil(korvStandin::StandinRunner& runner, const std::function<bool()>& done, double seconds = 30.0)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done())
  {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    runner.turn();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}
}

#endif
