#ifndef KORV_PLUGINS_PROXIMAP_TESTS_PROXIMAPTESTSUPPORT_H
#define KORV_PLUGINS_PROXIMAP_TESTS_PROXIMAPTESTSUPPORT_H

// Test support of the smart range tool: the stand-in host bound to the framework
// linked into the test, with the FOX application of the test main as the host's
// toolkit, an initialised scenario and helpers that place platforms.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foxwidgets/tests/FoxTestHarness.h"
#include "framework/data/PIDataRecords.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/testing/HostFixture.h"
#include "core/tests/ScopedEnv.h"

namespace proximapTest
{
constexpr double DEG = 0.017453292519943295;  // radians per degree

// The folder of the committed fixtures.
std::string dataDir();
// A CSV fixture: its rows (comment lines starting with "#" and the header skipped),
// each split at commas.
std::vector<std::vector<std::string>> readCsv(const std::string& name);

using korvTest::ScopedEnv;

class ProximapTest : public korvStandin::HostFixture
{
protected:
  void SetUp() override;
  void TearDown() override;

  korvStandin::Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }
  korvStandin::DisplayFamily& display() { return *host().family<korvStandin::DisplayFamily>(); }
  korvStandin::CommonViewFamily& view() { return *host().family<korvStandin::CommonViewFamily>(); }

  // A platform with one point at time 0: latitude and longitude in degrees, altitude
  // (m) above the ellipsoid, velocity east-north-up (m/s).
  std::uint64_t platform(const std::string& name, double latDeg, double lonDeg, double alt = 0.0, double east = 0.0,
                         double north = 0.0, double up = 0.0);
  // Replaces the platform's data with one point (time 0) at the new place.
  void move(std::uint64_t id, double latDeg, double lonDeg, double alt = 0.0);
  void category(std::uint64_t id, const std::string& name, const std::string& value);
  void setDrawFlag(std::uint64_t id, bool draw);
};
}

#endif
