#include <cmath>
#include <string>
#include <gtest/gtest.h>
#include "standin/notify/korvNotify.h"
#include "core/Angle.h"
#include "core/Calculations.h"
#include "core/CoordinateConverter.h"
#include "core/GeoConstants.h"
#include "core/Math.h"
#include "core/tests/GeoTestSupport.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace calculationsRelativeTestFile
{

using namespace korvCore;
using korvCoreTest::expectVecNear;

namespace
{

class RelativeTest : public korvCoreTest::ReportCaptureTest
{
};

/// Geodetic position of an X-East offset (m) from an origin
Vec3 xEastToLla(const Vec3& origin, const Vec3& xEast)
{
  CoordinateConverter cc;
  cc.setReferenceOrigin(origin);
  Coordinate out;
  EXPECT_EQ(0, cc.convert(Coordinate(COORD_SYS_XEAST, xEast), out, COORD_SYS_LLA));
  return out.position();
}

const Vec3 HOST(0.6, -1.3, 1000.0);

// ---------------------------------------------------------------------------------------
// Body axes

TEST_F(RelativeTest, BodyAxesAreTheRowsOfTheDirectionCosineMatrix)
{
  for (const Vec3 ori : { Vec3(0.0, 0.0, 0.0), Vec3(1.0, 0.3, -0.5), Vec3(4.0, -1.2, 2.5), Vec3(-2.0, 0.7, 0.1) })
  {
    double dcm[3][3];
    d3EulertoDCM(ori, dcm);
    Vec3 x;
    Vec3 y;
    Vec3 z;
    calculateBodyUnitX(ori.yaw(), ori.pitch(), x);
    calculateBodyUnitY(ori.yaw(), ori.pitch(), ori.roll(), y);
    calculateBodyUnitZ(ori.yaw(), ori.pitch(), ori.roll(), z);
    expectVecNear(Vec3(dcm[0][0], dcm[0][1], dcm[0][2]), x, 1e-15);
    expectVecNear(Vec3(dcm[1][0], dcm[1][1], dcm[1][2]), y, 1e-15);
    expectVecNear(Vec3(dcm[2][0], dcm[2][1], dcm[2][2]), z, 1e-15);
    // A right-handed set
    expectVecNear(z, x.cross(y), 1e-15);
  }
}

TEST_F(RelativeTest, YawPitchFromBodyUnitX)
{
  struct Case
  {
    Vec3 x;
    double yaw;
    double pitch;
  };
  const Case cases[] = {
    { Vec3(0.0, 0.0, 1.0), 0.0, -HALF_PI },        // straight down
    { Vec3(0.0, 0.0, -1.0), 0.0, HALF_PI },        // straight up
    { Vec3(1.0, 0.0, 0.0), 0.0, 0.0 },             // north
    { Vec3(0.0, -1.0, 0.0), -HALF_PI, 0.0 },       // west: not normalised
    { Vec3(-1.0, 0.0, 0.0), PI, 0.0 },             // south
    { Vec3(0.0, 1e-7, 1.0 - 1e-7), 0.0, -HALF_PI }, // within 1e-6 of down
  };
  for (const Case& c : cases)
  {
    double yaw = 9.0;
    double pitch = 9.0;
    calculateYawPitchFromBodyUnitX(c.x, yaw, pitch);
    EXPECT_NEAR(c.yaw, yaw, 1e-12) << c.x[0] << " " << c.x[1] << " " << c.x[2];
    EXPECT_NEAR(c.pitch, pitch, 1e-12) << c.x[0] << " " << c.x[1] << " " << c.x[2];
  }
  // Round trip of an axis
  Vec3 x;
  calculateBodyUnitX(2.0, -0.4, x);
  double yaw = 0.0;
  double pitch = 0.0;
  calculateYawPitchFromBodyUnitX(x, yaw, pitch);
  EXPECT_NEAR(2.0, yaw, 1e-12);
  EXPECT_NEAR(-0.4, pitch, 1e-12);
}

// ---------------------------------------------------------------------------------------
// Relative angles

TEST_F(RelativeTest, RelativeAnglesOfADirection)
{
  double az = 9.0, el = 9.0, cmp = 9.0;
  // Straight along the nose of a host heading 1 rad, pitched 0.2: all zero, whatever the roll
  const Vec3 nose(std::sin(1.0) * std::cos(0.2), std::cos(1.0) * std::cos(0.2), std::sin(0.2));
  calculateRelAng(nose * 50.0, Vec3(1.0, 0.2, 0.7), &az, &el, &cmp);
  EXPECT_NEAR(0.0, az, 1e-7);
  EXPECT_NEAR(0.0, el, 1e-7);
  EXPECT_NEAR(0.0, cmp, 1e-7);

  // Host heading north, level: a target east is at +pi/2; a target up-ahead at elevation 0.3
  calculateRelAng(Vec3(100.0, 0.0, 0.0), Vec3(), &az, &el, &cmp);
  EXPECT_NEAR(HALF_PI, az, 1e-12);
  EXPECT_NEAR(0.0, el, 1e-12);
  EXPECT_NEAR(HALF_PI, cmp, 1e-12);
  calculateRelAng(Vec3(0.0, std::cos(0.3), std::sin(0.3)), Vec3(), &az, &el, &cmp);
  EXPECT_NEAR(0.0, az, 1e-12);
  EXPECT_NEAR(0.3, el, 1e-12);
  EXPECT_NEAR(0.3, cmp, 1e-12);

  // Roll moves the azimuth and elevation, never the composite angle
  const Vec3 dir(30.0, 100.0, 20.0);
  double az0 = 0.0, el0 = 0.0, cmp0 = 0.0;
  calculateRelAng(dir, Vec3(0.1, 0.05, 0.0), &az0, &el0, &cmp0);
  calculateRelAng(dir, Vec3(0.1, 0.05, 0.8), &az, &el, &cmp);
  EXPECT_GT(std::fabs(az - az0), 1e-3);
  EXPECT_GT(std::fabs(el - el0), 1e-3);
  EXPECT_EQ(cmp0, cmp);
  // Rolled a quarter turn right, the canopy faces east: a target east is straight up in the body
  calculateRelAng(Vec3(100.0, 0.0, 0.0), Vec3(0.0, 0.0, HALF_PI), &az, &el, nullptr);
  EXPECT_NEAR(0.0, az, 1e-7);
  EXPECT_NEAR(HALF_PI, el, 1e-7);
  expectNoReport();

  calculateRelAng(dir, Vec3(), nullptr, nullptr, nullptr);
  expectOneReport(korvNotify::NOTIFY_ERROR, "calculateRelAng, invalid output params: ");
}

TEST_F(RelativeTest, RelativeAnglesOfATrueAzimuthAndElevation)
{
  const Vec3 host(0.4, -0.1, 0.3);
  for (const double az : { 0.0, 1.0, 3.0, 5.5 })
  {
    for (const double el : { -0.5, 0.0, 0.9 })
    {
      double a0 = 0.0, e0 = 0.0, c0 = 0.0, a1 = 0.0, e1 = 0.0, c1 = 0.0;
      const Vec3 enu(std::sin(az) * std::cos(el), std::cos(az) * std::cos(el), std::sin(el));
      calculateRelAng(enu, host, &a0, &e0, &c0);
      calculateRelAngToTrueAzEl(az, el, host, &a1, &e1, &c1);
      EXPECT_NEAR(a0, a1, 1e-12);
      EXPECT_NEAR(e0, e1, 1e-12);
      EXPECT_NEAR(c0, c1, 1e-12);
    }
  }
}

TEST_F(RelativeTest, RelativeAnglesOfATargetPosition)
{
  const Vec3 target = xEastToLla(HOST, Vec3(1000.0, 1000.0, 0.0)); // north-east
  double az = 9.0;
  double el = 9.0;
  // Host heading north-east: the target dead ahead; heading east: 45 degrees to the left
  calculateRelAzEl(HOST, Vec3(PI / 4.0, 0.0, 0.0), target, &az, &el, nullptr, WGS_84, nullptr);
  EXPECT_NEAR(0.0, az, 1e-7);
  EXPECT_NEAR(0.0, el, 1e-7);
  calculateRelAzEl(HOST, Vec3(HALF_PI, 0.0, 0.0), target, &az, nullptr, nullptr, TANGENT_PLANE_WGS_84, nullptr);
  EXPECT_NEAR(-PI / 4.0, az, 1e-7);
  CoordinateConverter cc;
  cc.setReferenceOrigin(HOST);
  calculateRelAzEl(HOST, Vec3(HALF_PI, 0.0, 0.0), target, &az, nullptr, nullptr, FLAT_EARTH, &cc);
  EXPECT_NEAR(-PI / 4.0, az, 1e-3);
  expectNoReport();

  calculateRelAzEl(HOST, Vec3(), target, nullptr, nullptr, nullptr, WGS_84, nullptr);
  expectOneReport(korvNotify::NOTIFY_ERROR, "calculateRelAzEl, invalid angles: ");

  // No sphere model here, unlike the true angles
  double cmp = 9.0;
  az = el = 9.0;
  calculateRelAzEl(HOST, Vec3(), target, &az, &el, &cmp, PERFECT_SPHERE, nullptr);
  EXPECT_EQ(0.0, az);
  EXPECT_EQ(0.0, el);
  EXPECT_EQ(0.0, cmp);
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not calculate relative angles: ");
  az = 9.0;
  calculateRelAzEl(HOST, Vec3(), target, &az, nullptr, nullptr, FLAT_EARTH, nullptr);
  EXPECT_EQ(0.0, az);
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not calculate relative angles: ");
}

TEST_F(RelativeTest, AspectAngle)
{
  const Vec3 target = xEastToLla(HOST, Vec3(0.0, 5000.0, 0.0)); // 5 km north of the observer
  EXPECT_NEAR(0.0, calculateAspectAngle(HOST, target, Vec3(PI, 0.0, 0.0)), 1e-3);     // heading at it
  EXPECT_NEAR(PI, calculateAspectAngle(HOST, target, Vec3(0.0, 0.0, 0.0)), 1e-3);     // heading away
  EXPECT_NEAR(HALF_PI, calculateAspectAngle(HOST, target, Vec3(HALF_PI, 0.0, 0.0)), 1e-3); // crossing
  EXPECT_NEAR(HALF_PI, calculateAspectAngle(HOST, HOST, Vec3(1.0, 0.2, 0.0)), 0.0);   // co-located
}

TEST_F(RelativeTest, OrientationFromRelativeOrientation)
{
  Vec3 ori;
  calculateGeodeticOriFromRelOri(Vec3(1.0, 0.0, 0.0), Vec3(0.5, 0.0, 0.0), ori);
  expectVecNear(Vec3(1.5, 0.0, 0.0), ori, 1e-12);
  // The relative rotation turns about the host's body axes
  const Vec3 host(0.3, 0.2, -0.4);
  const Vec3 rel(0.1, -0.3, 0.6);
  calculateGeodeticOriFromRelOri(host, rel, ori);
  EXPECT_TRUE(v3AreAnglesEqual(rotateEulerAngle(host, rel), ori, 1e-12));
}

TEST_F(RelativeTest, AngleOfAttackAndSideslip)
{
  double aoa = 9.0, ss = 9.0, total = 9.0;
  calculateAoaSideslipTotalAoa(Vec3(), Vec3(1.0, 0.2, 0.3), true, &aoa, &ss, &total);
  EXPECT_EQ(0.0, aoa);
  EXPECT_EQ(0.0, ss);
  EXPECT_EQ(0.0, total);

  // Nose level north, flying north and slightly down: the nose is above the flight path
  calculateAoaSideslipTotalAoa(Vec3(0.0, 100.0 * std::cos(0.1), -100.0 * std::sin(0.1)), Vec3(), false, &aoa, &ss, &total);
  EXPECT_NEAR(0.1, aoa, 1e-12);
  EXPECT_NEAR(0.0, ss, 1e-12);
  EXPECT_NEAR(0.1, total, 1e-12);
  // Drifting to the right of the nose
  calculateAoaSideslipTotalAoa(Vec3(100.0 * std::sin(0.05), 100.0 * std::cos(0.05), 0.0), Vec3(), false, &aoa, &ss, &total);
  EXPECT_NEAR(0.0, aoa, 1e-12);
  EXPECT_NEAR(-0.05, ss, 1e-12);
  EXPECT_NEAR(0.05, total, 1e-12);
  // Roll enters only when asked for
  double rolledAoa = 0.0;
  calculateAoaSideslipTotalAoa(Vec3(100.0 * std::sin(0.05), 100.0 * std::cos(0.05), 0.0), Vec3(0.0, 0.0, HALF_PI), false, &rolledAoa, nullptr, nullptr);
  EXPECT_NEAR(0.0, rolledAoa, 1e-12);
  // rolled a quarter turn right, the drift to the right is a flight path above the nose
  calculateAoaSideslipTotalAoa(Vec3(100.0 * std::sin(0.05), 100.0 * std::cos(0.05), 0.0), Vec3(0.0, 0.0, HALF_PI), true, &rolledAoa, nullptr, nullptr);
  EXPECT_NEAR(-0.05, rolledAoa, 1e-9);
}

// ---------------------------------------------------------------------------------------
// Closing velocity, range rate, bearing rate

TEST_F(RelativeTest, ClosingVelocityAndVelocityDelta)
{
  const Vec3 target = xEastToLla(HOST, Vec3(10000.0, 0.0, 0.0)); // 10 km east
  const Vec3 east(200.0, 0.0, 0.0);
  const Vec3 west(-50.0, 0.0, 0.0);
  CoordinateConverter cc;
  cc.setReferenceOrigin(HOST);
  for (const EarthModelCalculations model : { WGS_84, TANGENT_PLANE_WGS_84, FLAT_EARTH })
  {
    SCOPED_TRACE(model);
    EXPECT_NEAR(250.0, calculateClosingVelocity(HOST, target, model, &cc, east, west), 0.1);
    EXPECT_NEAR(-250.0, calculateClosingVelocity(HOST, target, model, nullptr, -east, -west), 0.1);
    EXPECT_NEAR(250.0, calculateVelocityDelta(HOST, target, model, &cc, east, west), 0.1);
    // Flying side by side: no closing
    // (the two norths differ by 1 mrad, 10 km apart)
    EXPECT_NEAR(0.0, calculateClosingVelocity(HOST, target, model, &cc, Vec3(0.0, 80.0, 0.0), Vec3(0.0, 80.0, 0.0)), 0.2);
  }
  // Coinciding positions have no line of sight
  EXPECT_EQ(0.0, calculateClosingVelocity(HOST, HOST, WGS_84, nullptr, east, west));
  expectNoReport();

  EXPECT_EQ(0.0, calculateClosingVelocity(HOST, target, PERFECT_SPHERE, nullptr, east, west));
  auto messages = sink_.messages();
  ASSERT_EQ(2u, messages.size());
  EXPECT_EQ(0u, messages[0].text.find("Could not convert location, Unknown coord system: "));
  EXPECT_EQ(0u, messages[1].text.find("calculateClosingVelocity, unable to perform calculation: "));
  sink_.clear();
  EXPECT_EQ(0.0, calculateVelocityDelta(HOST, target, PERFECT_SPHERE, nullptr, east, west));
  messages = sink_.messages();
  ASSERT_EQ(2u, messages.size());
  EXPECT_EQ(korvNotify::NOTIFY_ERROR, messages[1].severity);
  EXPECT_EQ(0u, messages[1].text.find("calculateVelocityDelta, unable to perform calculation: "));
}

TEST_F(RelativeTest, RangeRateUsesTheTrueBearing)
{
  const Vec3 target = xEastToLla(HOST, Vec3(10000.0, 0.0, 0.0)); // due east
  const Vec3 headingEast(HALF_PI, 0.0, 0.0);
  const Vec3 speed200(200.0, 0.0, 0.0);
  for (const EarthModelCalculations model : { WGS_84, TANGENT_PLANE_WGS_84 })
  {
    SCOPED_TRACE(model);
    // A host heading east at a still target due east closes at its speed
    EXPECT_NEAR(200.0, calculateRangeRate(HOST, headingEast, target, Vec3(), model, nullptr, speed200, Vec3()), 1e-6);
    // The target running away east at 50 m/s
    EXPECT_NEAR(150.0, calculateRangeRate(HOST, headingEast, target, headingEast, model, nullptr, speed200, Vec3(0.0, 50.0, 0.0)), 1e-6);
    // Heading north, the host passes the target: no closing
    EXPECT_NEAR(0.0, calculateRangeRate(HOST, Vec3(), target, Vec3(), model, nullptr, Vec3(0.0, 200.0, 0.0), Vec3()), 1e-6);
  }
  expectNoReport();

  EXPECT_EQ(0.0, calculateRangeRate(HOST, headingEast, target, Vec3(), PERFECT_SPHERE, nullptr, speed200, Vec3()));
  const auto messages = sink_.messages();
  ASSERT_EQ(2u, messages.size());
  EXPECT_EQ(korvNotify::NOTIFY_ERROR, messages[1].severity);
  EXPECT_EQ(0u, messages[1].text.find("calculateRangeRate, unable to perform calculation: "));
}

TEST_F(RelativeTest, BearingRate)
{
  const Vec3 north = xEastToLla(HOST, Vec3(0.0, 10000.0, 0.0)); // 10 km north
  // A target 10 km north crossing east at 100 m/s: +0.01 rad/s, whatever the host's yaw
  for (const double hostYaw : { 0.0, 1.0, 4.0 })
  {
    EXPECT_NEAR(0.01, calculateBearingRate(HOST, Vec3(hostYaw, 0.0, 0.0), north, Vec3(HALF_PI, 0.0, 0.0), WGS_84, nullptr,
      Vec3(), Vec3(100.0, 0.0, 0.0)), 1e-5) << hostYaw;
  }
  // The host crossing east under it: the bearing turns the other way
  EXPECT_NEAR(-0.01, calculateBearingRate(HOST, Vec3(HALF_PI, 0.0, 0.0), north, Vec3(), TANGENT_PLANE_WGS_84, nullptr,
    Vec3(100.0, 0.0, 0.0), Vec3()), 1e-5);
  expectNoReport();

  // On one ground point (even at different altitudes) there is no bearing to turn
  const Vec3 above(HOST.lat(), HOST.lon(), HOST.alt() + 500.0);
  for (const EarthModelCalculations model : { WGS_84, TANGENT_PLANE_WGS_84 })
  {
    const double rate = calculateBearingRate(HOST, Vec3(), above, Vec3(HALF_PI, 0.0, 0.0), model, nullptr, Vec3(), Vec3(100.0, 0.0, 0.0));
    EXPECT_EQ(0.0, rate) << model;
    expectOneReport(korvNotify::NOTIFY_ERROR, "calculateBearingRate, unable to perform calculation: ");
  }
}

// ---------------------------------------------------------------------------------------
// Velocity from positions, flight-path angles

TEST_F(RelativeTest, VelocityFromGeodeticPositions)
{
  const Vec3 prev = HOST;
  const Vec3 curr = xEastToLla(prev, Vec3(30.0, 40.0, 5.0));
  Vec3 v(1.0, 1.0, 1.0);
  calculateVelFromGeodeticPos(curr, prev, 10.0, v);
  // East-north-up in the plane at the current position; over 50 m the two planes agree closely
  expectVecNear(Vec3(3.0, 4.0, 0.5), v, 1e-4);

  v.set(1.0, 1.0, 1.0);
  calculateVelFromGeodeticPos(curr, prev, 5e-7, v);
  EXPECT_EQ(Vec3(), v);
  v.set(1.0, 1.0, 1.0);
  calculateVelFromGeodeticPos(curr, prev, -5e-7, v);
  EXPECT_EQ(Vec3(), v);
  v.set(1.0, 1.0, 1.0);
  calculateVelFromGeodeticPos(prev, prev, 1.0, v);
  EXPECT_EQ(Vec3(), v);
}

TEST_F(RelativeTest, FlightPathAnglesAndVelocity)
{
  Vec3 fpa(9.0, 9.0, 9.0);
  calculateFlightPathAngles(Vec3(-10.0, 0.0, 0.0), fpa);
  expectVecNear(Vec3(3.0 * HALF_PI, 0.0, 0.0), fpa, 1e-15);
  calculateFlightPathAngles(Vec3(0.0, 10.0, 0.0), fpa);
  EXPECT_EQ(Vec3(0.0, 0.0, 0.0), fpa);
  calculateFlightPathAngles(Vec3(0.0, -1e-12, 0.5e-6), fpa);
  EXPECT_EQ(Vec3(), fpa);
  fpa.set(9.0, 9.0, 9.0);
  calculateFlightPathAngles(Vec3(0.0, 0.0, 1e-7), fpa);
  EXPECT_EQ(Vec3(), fpa);
  // The same object in and out: nothing happens
  Vec3 same(10.0, 0.0, 0.0);
  calculateFlightPathAngles(same, same);
  EXPECT_EQ(Vec3(10.0, 0.0, 0.0), same);

  // Speed, heading and pitch to a velocity and back
  Vec3 v;
  calculateVelocity(250.0, 2.2, -0.3, v);
  EXPECT_NEAR(250.0, v.length(), 1e-9);
  calculateFlightPathAngles(v, fpa);
  expectVecNear(Vec3(2.2, -0.3, 0.0), fpa, 1e-12);
}

TEST_F(RelativeTest, VelocityAndOrientationFromPositions)
{
  const Vec3 ref = HOST;
  Vec3 vel(7.0, 7.0, 7.0);
  Vec3 ori(7.0, 7.0, 7.0);

  // North-east-down positions 20 m north and 10 m up apart over 2 s
  ASSERT_TRUE(calculateVelOriFromPos(Vec3(20.0, 0.0, -10.0), Vec3(), 2.0, COORD_SYS_NED, vel, ori, ref, COORD_SYS_NED));
  expectVecNear(Vec3(10.0, 0.0, -5.0), vel, 1e-12);
  expectVecNear(Vec3(0.0, std::atan2(5.0, 10.0), 0.0), ori, 1e-12);
  ASSERT_TRUE(calculateVelOriFromPos(Vec3(20.0, 0.0, -10.0), Vec3(), 2.0, COORD_SYS_NED, vel, ori, ref, COORD_SYS_ENU));
  expectVecNear(Vec3(0.0, 10.0, 5.0), vel, 1e-12);
  // North-west-up: 10 m west over 1 s
  ASSERT_TRUE(calculateVelOriFromPos(Vec3(0.0, 10.0, 0.0), Vec3(), 1.0, COORD_SYS_NWU, vel, ori, ref, COORD_SYS_NWU));
  expectVecNear(Vec3(0.0, 10.0, 0.0), vel, 1e-12);
  EXPECT_NEAR(3.0 * HALF_PI, ori.yaw(), 1e-12);

  // Geodetic positions 100 m east over 4 s, out as ECEF: the speed is kept
  const Vec3 curr = xEastToLla(ref, Vec3(100.0, 0.0, 0.0));
  ASSERT_TRUE(calculateVelOriFromPos(curr, ref, 4.0, COORD_SYS_LLA, vel, ori, ref, COORD_SYS_LLA));
  expectVecNear(Vec3(25.0, 0.0, 0.0), vel, 1e-3);
  EXPECT_NEAR(HALF_PI, ori.yaw(), 1e-4);
  ASSERT_TRUE(calculateVelOriFromPos(curr, ref, 4.0, COORD_SYS_LLA, vel, ori, ref, COORD_SYS_ECEF));
  EXPECT_NEAR(25.0, vel.length(), 1e-3);
  // ... and the same positions given as ECEF
  Vec3 currEcef;
  Vec3 refEcef;
  CoordinateConverter::convertGeodeticPosToEcef(curr, currEcef);
  CoordinateConverter::convertGeodeticPosToEcef(ref, refEcef);
  Vec3 vel2;
  ASSERT_TRUE(calculateVelOriFromPos(currEcef, refEcef, 4.0, COORD_SYS_ECEF, vel2, ori, ref, COORD_SYS_ECEF));
  expectVecNear(vel, vel2, 1e-6);
  // East-north-up positions out as ECEF, through the reference position
  ASSERT_TRUE(calculateVelOriFromPos(Vec3(100.0, 0.0, 0.0), Vec3(), 4.0, COORD_SYS_ENU, vel2, ori, ref, COORD_SYS_ECEF));
  expectVecNear(vel, vel2, 1e-3);
  expectNoReport();

  // Refused: ECI and generic tangent-plane input, a zero time step, an output system it cannot write
  struct Refused
  {
    CoordinateSystem in;
    double dt;
    CoordinateSystem out;
  };
  for (const Refused r : { Refused{ COORD_SYS_ECI, 1.0, COORD_SYS_ENU }, Refused{ COORD_SYS_GTP, 1.0, COORD_SYS_ENU },
         Refused{ COORD_SYS_ENU, 0.0, COORD_SYS_ENU }, Refused{ COORD_SYS_NED, 0.0, COORD_SYS_NED },
         Refused{ COORD_SYS_XEAST, -0.0, COORD_SYS_ECEF }, Refused{ COORD_SYS_LLA, 0.0, COORD_SYS_LLA },
         Refused{ COORD_SYS_ENU, std::nan(""), COORD_SYS_ENU }, Refused{ COORD_SYS_ENU, 1.0, COORD_SYS_ECI },
         Refused{ COORD_SYS_ENU, 1.0, COORD_SYS_NONE } })
  {
    vel.set(7.0, 7.0, 7.0);
    ori.set(7.0, 7.0, 7.0);
    EXPECT_FALSE(calculateVelOriFromPos(Vec3(1.0, 2.0, 3.0), Vec3(), r.dt, r.in, vel, ori, ref, r.out)) << r.in << " " << r.dt << " " << r.out;
    EXPECT_EQ(Vec3(7.0, 7.0, 7.0), vel);
    EXPECT_EQ(Vec3(7.0, 7.0, 7.0), ori);
  }
  // A tiny but real time step still divides
  ASSERT_TRUE(calculateVelOriFromPos(Vec3(1e-6, 0.0, 0.0), Vec3(), 1e-7, COORD_SYS_ENU, vel, ori, ref, COORD_SYS_ENU));
  expectVecNear(Vec3(10.0, 0.0, 0.0), vel, 1e-9);
}

}

}  // namespace calculationsRelativeTestFile
