#ifndef KORV_FRAMEWORK_DISPLAY_TESTS_DISPLAYSERVICESTEST_H
#define KORV_FRAMEWORK_DISPLAY_TESTS_DISPLAYSERVICESTEST_H

// Shared by the display-service tests: the wrapper tables of the common services
// (one row per wrapper call, run in order against one stand-in host, then with no
// host), the display family, and a small scenario every test starts from.

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "framework/common/tests/host_services_table.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/display/DisplayFamily.h"

namespace displayTest
{
using hostServicesTest::kAnyAddress;
using hostServicesTest::none;
using hostServicesTest::TempDir;
using hostServicesTest::text;
using hostServicesTest::WrapperCase;
using korvStandin::RecordKind;

constexpr double kInvalid = -999999999.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();  // the answer slot of some value queries
constexpr double kDeg = 3.141592653589793 / 180.0;

// "a b c": several answers of one call.
template <class... T>
std::string texts(const T&... values)
{
  std::string out;
  ((out += (out.empty() ? "" : " ") + text(values)), ...);
  return out;
}

class DisplayServicesTest : public hostServicesTest::HostServicesTest
{
protected:
  void SetUp() override
  {
    HostServicesTest::SetUp();
    korvStandin::Scenario& s = scenario();
    korvStandin::PlatformData p;
    p.header.name = "alpha";
    PIData::PIPlatformPoint point;
    point.time = 0.0;
    point.frame.coordSystem = PIData::PI_COORDSYS_LLA;
    point.position = PIData::PIPoint{40.0 * kDeg, -75.0 * kDeg, 1000.0};
    p.points.add(point);
    platform = s.create(0, p);
    korvStandin::BeamData b;
    b.header.name = "beam";
    beam = s.create(platform, b);
    projector = s.create(platform, korvStandin::ProjectorData{});
  }

  korvStandin::DisplayFamily& display() { return *host().family<korvStandin::DisplayFamily>(); }
  korvStandin::Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }

  // What the host said on its console while `f` ran, the counts of refusals it
  // held back as repeats included.
  template <class F>
  std::string console(F f)
  {
    std::ostringstream out;
    host().setConsole(&out);
    f();
    host().tellRepeatedRefusals(true);
    host().setConsole(nullptr);
    return out.str();
  }

  unsigned long platform = 0;
  unsigned long beam = 0;
  unsigned long projector = 0;
};
}

#endif
