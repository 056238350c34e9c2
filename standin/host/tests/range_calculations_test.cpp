// The stand-in host's range calculations (service 436) from the scenario's current
// points, as a plug-in asks for them.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/Calculations.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/common/PICommonCoreServices.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "standin/host/common_core/RangeCalculations.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
constexpr double DEG = M_PI / 180.0;
constexpr double NOT_AVAILABLE = -999999999.0;
constexpr double METRES_PER_DEGREE_LATITUDE = 110574.0;

unsigned long bit(int calculation) { return 1ul << (calculation - 1); }

class RangeCalculationsTest : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    host().family<korvStandin::DataFamily>()->scenario().initialize(korvStandin::ScenarioSource{});
  }

  // A platform at a latitude (degrees) on the prime meridian, with velocity and
  // orientation (yaw) unless they are left unknown.
  unsigned long platform(double latDeg, double alt, double northSpeed, double yawDeg, bool withVelocity = true,
                         bool withOrientation = true)
  {
    PIData::PIPlatformHeader header;
    header.name = "P" + std::to_string(++count_);
    const unsigned long id = PIData::createPlatform(&header, nullptr);
    PIData::PIPlatformPoint point;
    point.frame.coordSystem = PIData::PI_COORDSYS_LLA;
    point.position = PIData::PIPoint{latDeg * DEG, 0.0, alt};
    if (withVelocity)
      point.velocity = PIData::PIPoint{0.0, northSpeed, 0.0};
    if (withOrientation)
      point.orientation = PIData::PIPoint{yawDeg * DEG, 0.0, 0.0};
    point.time = 0.0;
    EXPECT_EQ(0, PIData::addDataPoint(id, &point));
    return id;
  }
  double ask(unsigned long a, unsigned long b, int calculation, int model = 0)
  {
    return PICommon::rangeCalculateValue(a, b, bit(calculation), static_cast<PICommon::PIEarthModelCalculations_t>(model));
  }

private:
  int count_ = 0;
};

TEST_F(RangeCalculationsTest, ValuesOfAPairOneKilometreApartNorthSouth)
{
  // The observer heads north; the target, 1 km north and 100 m up, heads south at 10 m/s.
  const auto observer = platform(0.0, 0.0, 0.0, 0.0);
  const auto target = platform(1000.0 / METRES_PER_DEGREE_LATITUDE, 100.0, -10.0, 180.0);
  struct Row
  {
    int calculation;
    double expected;
    double tolerance;
  };
  const Row rows[] = {
      {1, 1000.0, 1.0},                        // ground
      {2, std::hypot(1000.0, 100.0), 1.0},     // slant
      {3, 100.0, 1e-9},                        // altitude
      {7, 1000.0, 1.0},                        // down range along the yaw
      {8, 0.0, 1e-6},                          // cross range
      {10, 0.0, 1e-9},                         // true azimuth
      {11, std::atan2(100.0, 1000.0), 2e-4},   // true elevation (the earth curves a little)
      {13, 0.0, 1e-9},                         // azimuth relative to the orientation
      {16, 0.0, 1e-9},                         // relative to the velocity (at rest: heading 0)
      {23, 10.0 * 1000.0 / std::hypot(1000.0, 100.0), 1e-2},  // closing velocity, along the line of sight
      {24, 10.0, 1e-9},                        // velocity difference
      {34, 1000.0, 1.0},                       // geodesic down range
      {35, 0.0, 1e-3},                         // geodesic cross range
      {36, std::atan2(100.0, 1000.0), 1e-3},   // aspect: the level nose points over the observer
      {21, 1.0, 0.0},                          // within the radio horizon
      {22, 1.0, 0.0},                          // and the optical one
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.calculation);
    EXPECT_NEAR(row.expected, ask(observer, target, row.calculation), row.tolerance);
  }
  // On the ground 111 km apart they are below each other's horizons; raised to
  // 1000 m (about 130 km of radio horizon each, 116 km of optical) they see each other.
  const auto far = platform(1.0, 0.0, 0.0, 0.0);
  EXPECT_EQ(0.0, ask(observer, far, 21));
  EXPECT_EQ(0.0, ask(observer, far, 22));
  const auto high = platform(0.0, 1000.0, 0.0, 0.0);
  const auto farHigh = platform(1.0, 1000.0, 0.0, 0.0);
  EXPECT_EQ(1.0, ask(high, farHigh, 21));
  EXPECT_EQ(1.0, ask(high, farHigh, 22));
}

TEST_F(RangeCalculationsTest, EveryEarthModelKorvCoreOffersAndNoOther)
{
  const auto a = platform(0.0, 0.0, 0.0, 0.0);
  const auto b = platform(0.01, 0.0, 0.0, 0.0);
  for (int model = 0; model <= 3; ++model)
  {
    SCOPED_TRACE(model);
    // Slant, in every model: 0.01 degree of latitude on the ellipsoid, of arc on the sphere.
    EXPECT_NEAR(model == 3 ? 1113.19 : 1105.74, ask(a, b, 2, model), 5.0);
    EXPECT_NEAR(0.0, ask(a, b, 10, model), 1e-6);   // true azimuth, in every model
    EXPECT_EQ(model == 3, ask(a, b, 1, model) == NOT_AVAILABLE);   // ground: not on the sphere
    EXPECT_EQ(model == 3, ask(a, b, 23, model) == NOT_AVAILABLE);  // closing velocity: likewise
  }
  EXPECT_EQ(NOT_AVAILABLE, ask(a, b, 1, 4));
  EXPECT_EQ(NOT_AVAILABLE, ask(a, b, 1, -1));
}

TEST_F(RangeCalculationsTest, WhatIsNotComputedAnswersNotAvailable)
{
  const auto a = platform(0.0, 0.0, 5.0, 0.0);
  const auto b = platform(0.01, 0.0, 5.0, 0.0);
  const auto bare = platform(0.02, 0.0, 0.0, 0.0, false, false);
  for (int calculation : {4, 5, 6, 19, 20, 25, 26, 27, 28, 29, 30, 31, 32, 33, 41, 64})
  {
    SCOPED_TRACE(calculation);
    EXPECT_EQ(NOT_AVAILABLE, ask(a, b, calculation));
  }
  EXPECT_EQ(NOT_AVAILABLE, PICommon::rangeCalculateValue(a, b, 0, PICommon::EARTHMODEL_WGS84));
  EXPECT_EQ(NOT_AVAILABLE, PICommon::rangeCalculateValue(a, b, 3, PICommon::EARTHMODEL_WGS84));  // two bits
  EXPECT_EQ(NOT_AVAILABLE, ask(a, 987654, 1));
  EXPECT_EQ(NOT_AVAILABLE, ask(987654, a, 1));
  // Calculations that need what the begin (or, for the aspect, the end) point lacks.
  for (int calculation : {7, 8, 9, 13, 16, 23, 24, 34, 37, 39})
  {
    SCOPED_TRACE(calculation);
    EXPECT_EQ(NOT_AVAILABLE, ask(bare, a, calculation));
    EXPECT_NE(NOT_AVAILABLE, ask(a, b, calculation));
  }
  EXPECT_EQ(NOT_AVAILABLE, ask(a, bare, 36));
  EXPECT_NE(NOT_AVAILABLE, ask(bare, a, 1));
}

TEST_F(RangeCalculationsTest, EntitiesOnAPlatformStandWhereItStands)
{
  const auto a = platform(0.0, 0.0, 0.0, 0.0);
  const auto b = platform(0.01, 0.0, 0.0, 0.0);
  PIData::PIBeamHeader beam;
  beam.name = "beam";
  const unsigned long beamId = PIData::createBeam(b, &beam, nullptr, true);
  ASSERT_NE(0u, beamId);
  EXPECT_EQ(ask(a, b, 1), ask(a, beamId, 1));
}
}

namespace
{
// Standing in for the plotting application, the host still gives its FOX
// application, its main window and the range calculations.
TEST_F(RangeCalculationsTest, AlsoAnsweredWhenStandingInForTavlix)
{
  host().setApplication(korvStandin::Application::Tavlix);
  const auto a = platform(0.0, 0.0, 0.0, 0.0);
  const auto b = platform(0.01, 0.0, 0.0, 0.0);
  EXPECT_NEAR(1105.74, ask(a, b, 1), 5.0);
  EXPECT_TRUE(host().serves(PI_SERVICE_APPLICATION));
  EXPECT_TRUE(host().serves(PI_SERVICE_MAIN_WINDOW));
  EXPECT_TRUE(host().serves(PICommon::SERVICE_RANGE_CALCULATION));
}
}
