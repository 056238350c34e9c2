/*
 * Measures elapsed seconds on the steady clock from construction, so adjusting the system's date
 * or time never moves it.
 */
#include "standin/host/HostClock.h"

#include <chrono>

namespace korvStandin
{
namespace
{
double steadySeconds()
{
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}

RealTimeClock::RealTimeClock() : start_(steadySeconds()) {}

double RealTimeClock::now() const { return steadySeconds() - start_; }
}
