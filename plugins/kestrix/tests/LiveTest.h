#ifndef KORV_KESTRIX_TESTS_LIVETEST_H
#define KORV_KESTRIX_TESTS_LIVETEST_H

// Test support for a live DIS connection on the loop-back interface: the PDUs of a
// small scenario built byte by byte (VIPER11 with its emitter, a target, a shot and
// its detonation), and waiting for the reception thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "plugins/kestrix/DISEnumerations.h"
#include "plugins/kestrix/tests/DisPduBuilder.h"

namespace liveTest
{
// The DIS time value of a number of seconds past the hour.
inline std::uint32_t disTime(double secondsPastHour)
{
  return static_cast<std::uint32_t>(secondsPastHour / UTILS::DIS_TIME_UNIT_SECONDS + 0.5);
}

// Entity states of entities `from` up to `to` (site 1, application 5), each marked "E"
// and its number and placed a metre further east than the one before; an F-16 type with
// `typed`, none without.
inline std::vector<disTest::Bytes> markedStates(std::uint16_t from, std::uint16_t to, bool typed = true)
{
  std::vector<disTest::Bytes> out;
  for (std::uint16_t k = from; k < to; ++k)
  {
    disTest::EntityStateFields f;
    f.header.exercise = 1;
    f.header.time = disTime(100.0);
    f.entity = {1, 5, k};
    if (typed)
      f.type = {1, 2, 225, 1, 1, 3, 0};
    f.location[0] = 1113194.9 + k;
    f.location[1] = -4842942.2;
    f.location[2] = 3985519.5;
    f.marking = "E" + std::to_string(k);
    out.push_back(disTest::entityState(f));
  }
  return out;
}

// VIPER11: site 1, application 5, entity 7; an F-16 type (1.2.225.1.1.3.0). Its time
// stamp absolute, or relative with `absolute` false.
inline disTest::Bytes viper(double secondsPastHour, double x = 1113194.9, const std::string& marking = "VIPER11",
                            std::uint8_t deadReckoning = 4, bool absolute = true)
{
  disTest::EntityStateFields f;
  f.header.exercise = 1;
  f.header.time = disTime(secondsPastHour);
  f.header.absolute = absolute;
  f.entity = {1, 5, 7};
  f.force = 1;
  f.type = {1, 2, 225, 1, 1, 3, 0};
  f.location[0] = x;
  f.location[1] = -4842942.2;
  f.location[2] = 3985519.5;
  f.orientation[0] = 0.5f;
  f.deadReckoning = deadReckoning;
  f.marking = marking;
  return disTest::entityState(f);
}

// BANDIT1: site 1, application 5, entity 8.
inline disTest::Bytes bandit(double secondsPastHour)
{
  disTest::EntityStateFields f;
  f.header.exercise = 1;
  f.header.time = disTime(secondsPastHour);
  f.entity = {1, 5, 8};
  f.force = 2;
  f.type = {1, 2, 222, 1, 1, 1, 0};
  f.location[0] = 1113294.9;
  f.location[1] = -4842942.2;
  f.location[2] = 3985519.5;
  f.deadReckoning = 4;
  f.marking = "BANDIT1";
  return disTest::entityState(f);
}

// VIPER11's emitter 2, beam 3, tracking BANDIT1. `event` numbers the PDU.
inline disTest::Bytes radar(double secondsPastHour, std::uint16_t event = 99, std::uint8_t stateUpdate = 1)
{
  disTest::EmissionFields e;
  e.header.exercise = 1;
  e.header.time = disTime(secondsPastHour);
  e.emitting = {1, 5, 7};
  e.event = {1, 5, event};
  e.stateUpdate = stateUpdate;
  disTest::SystemFields system;
  system.id = 2;
  system.function = 2;
  system.location[0] = 3.0f;
  disTest::BeamFields beam;
  beam.id = 3;
  const float parameters[10] = {9.4e9f, 1.5e6f, 30.0f, 1000.0f, 2.5f, 0.1f, 0.2f, 0.05f, 0.1f, 50.0f};
  for (int i = 0; i < 10; ++i)
    beam.parameters[i] = parameters[i];
  beam.function = 2;
  beam.status = 0;  // active
  beam.targets.push_back(disTest::TargetFields{disTest::Id{1, 5, 8}, 0, 0});
  system.beams.push_back(beam);
  e.systems.push_back(system);
  return disTest::emission(e);
}

inline disTest::Bytes shot(double secondsPastHour, std::uint16_t event = 17)
{
  disTest::FireFields f;
  f.header.exercise = 1;
  f.header.time = disTime(secondsPastHour);
  f.firing = {1, 5, 7};
  f.target = {1, 5, 8};
  f.munition = {1, 5, 300};
  f.event = {1, 5, event};
  f.location[0] = 1113194.9;
  f.location[1] = -4842942.2;
  f.location[2] = 3985519.5;
  f.descriptor.type = {2, 2, 225, 1, 1, 0, 0};
  f.descriptor.warhead = 1000;
  f.range = 1500.25f;
  return disTest::fire(f);
}

inline disTest::Bytes blast(double secondsPastHour, std::uint16_t event = 17)
{
  disTest::DetonationFields d;
  d.header.exercise = 1;
  d.header.time = disTime(secondsPastHour);
  d.firing = {1, 5, 7};
  d.target = {1, 5, 8};
  d.munition = {1, 5, 300};
  d.event = {1, 5, event};
  d.location[0] = 1113294.9;
  d.location[1] = -4842942.2;
  d.location[2] = 3985519.5;
  d.descriptor.type = {2, 2, 225, 1, 1, 0, 0};
  d.descriptor.warhead = 1000;
  d.result = 1;
  return disTest::detonation(d);
}

// Waits (polling, up to `seconds`) until `done` holds; answers whether it did. The
// deadline is generous: a loaded machine (or a sanitizer) slows threads and sockets.
inline bool waitFor(const std::function<bool()>& done, double seconds = 30.0)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done())
  {
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
}

#endif
