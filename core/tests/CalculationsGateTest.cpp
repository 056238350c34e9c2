#include <cmath>
#include <gtest/gtest.h>
#include "standin/notify/korvNotify.h"
#include "core/Calculations.h"
#include "core/CoordinateConverter.h"
#include "core/GeoConstants.h"
#include "core/tests/GeoTestSupport.h"

using namespace korvCore;
using korvCoreTest::expectVecNear;

namespace
{

const Vec3 HOST(0.6, -1.3, 100.0);

/// X-East position (m) of a geodetic position, in the plane at an origin
Vec3 toXEast(const Vec3& origin, const Vec3& lla)
{
  CoordinateConverter cc;
  cc.setReferenceOrigin(origin);
  Coordinate out;
  EXPECT_EQ(0, cc.convert(Coordinate(COORD_SYS_LLA, lla), out, COORD_SYS_XEAST));
  return out.position();
}

Vec3 fromXEast(const Vec3& origin, const Vec3& xEast)
{
  CoordinateConverter cc;
  cc.setReferenceOrigin(origin);
  Coordinate out;
  EXPECT_EQ(0, cc.convert(Coordinate(COORD_SYS_XEAST, xEast), out, COORD_SYS_LLA));
  return out.position();
}

// ---------------------------------------------------------------------------------------
// Offsets and end points

TEST(GateGeometry, OffsetIsForwardLeftUp)
{
  struct Case
  {
    const char* name;
    Vec3 ori;
    Vec3 offset;
    Vec3 xEast; // expected east, north, up (m)
  };
  const Case cases[] = {
    { "forward, heading north", Vec3(), Vec3(100.0, 0.0, 0.0), Vec3(0.0, 100.0, 0.0) },
    { "left, heading north", Vec3(), Vec3(0.0, 100.0, 0.0), Vec3(-100.0, 0.0, 0.0) },
    { "up", Vec3(), Vec3(0.0, 0.0, 50.0), Vec3(0.0, 0.0, 50.0) },
    { "forward, heading east", Vec3(HALF_PI, 0.0, 0.0), Vec3(100.0, 0.0, 0.0), Vec3(100.0, 0.0, 0.0) },
    { "left, heading east", Vec3(HALF_PI, 0.0, 0.0), Vec3(0.0, 100.0, 0.0), Vec3(0.0, 100.0, 0.0) },
    { "forward, nose up 30 degrees", Vec3(0.0, PI / 6.0, 0.0), Vec3(100.0, 0.0, 0.0), Vec3(0.0, 100.0 * std::cos(PI / 6.0), 50.0) },
    { "left, rolled right a quarter turn", Vec3(0.0, 0.0, HALF_PI), Vec3(0.0, 100.0, 0.0), Vec3(0.0, 0.0, 100.0) },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    Vec3 out;
    calculateGeodeticOffsetPos(HOST, c.ori, c.offset, out);
    expectVecNear(c.xEast, toXEast(HOST, out), 1e-6);
  }
}

TEST(GateGeometry, EndPointOfAStraightLine)
{
  Vec3 out(9.0, 9.0, 9.0);
  calculateGeodeticEndPoint(HOST, 0.3, 0.1, 5e-7, out);
  EXPECT_EQ(HOST, out);

  // 1000 m north, level: the line leaves the curving surface, about 8 cm up
  calculateGeodeticEndPoint(HOST, 0.0, 0.0, 1000.0, out);
  expectVecNear(Vec3(0.0, 1000.0, 0.0), toXEast(HOST, out), 1e-6);
  EXPECT_NEAR(HOST.lon(), out.lon(), 1e-12);
  EXPECT_GT(out.lat(), HOST.lat());
  EXPECT_NEAR(HOST.alt() + 1000.0 * 1000.0 / (2.0 * 6.37e6), out.alt(), 0.005);

  // Azimuth and elevation come back as the true angles of the end point
  calculateGeodeticEndPoint(HOST, 4.0, -0.2, 20000.0, out);
  double az = 0.0;
  double el = 0.0;
  calculateAbsAzEl(HOST, out, &az, &el, nullptr, WGS_84, nullptr);
  EXPECT_NEAR(4.0, az, 1e-9);
  EXPECT_NEAR(-0.2, el, 1e-9);
  EXPECT_NEAR(20000.0, calculateSlant(HOST, out, WGS_84, nullptr), 1e-6);
}

TEST(GateGeometry, MidPoint)
{
  struct Case
  {
    double lon1Deg;
    double lon2Deg;
    double midDeg;
    bool wrapped;
  };
  const Case cases[] = {
    { 170.0, -170.0, 180.0, true },
    { -10.0, 10.0, 0.0, false },
    { 10.0, -10.0, 180.0, true },
    { 20.0, 40.0, 30.0, false },
    { -179.0, 179.0, 0.0, false },
  };
  for (const Case& c : cases)
  {
    Vec3 mid;
    bool wrapped = !c.wrapped;
    calculateGeodeticMidPoint(Vec3(0.2, c.lon1Deg * DEG2RAD, 100.0), Vec3(0.4, c.lon2Deg * DEG2RAD, 300.0), false, mid, &wrapped);
    EXPECT_NEAR(c.midDeg * DEG2RAD, mid.lon(), 1e-12) << c.lon1Deg << " " << c.lon2Deg;
    EXPECT_EQ(c.wrapped, wrapped) << c.lon1Deg << " " << c.lon2Deg;
    EXPECT_NEAR(0.3, mid.lat(), 1e-15);
    EXPECT_EQ(200.0, mid.alt());
  }

  // High resolution: halfway along the geodesic
  const Vec3 a(0.5, 0.1, 0.0);
  const Vec3 b(0.9, 0.6, 1000.0);
  Vec3 mid;
  calculateGeodeticMidPoint(a, b, true, mid);
  const double whole = sodanoInverse(a.lat(), a.lon(), 0.0, b.lat(), b.lon());
  EXPECT_NEAR(0.5 * whole, sodanoInverse(a.lat(), a.lon(), 0.0, mid.lat(), mid.lon()), 1e-6 * whole);
  EXPECT_NEAR(0.5 * whole, sodanoInverse(mid.lat(), mid.lon(), 0.0, b.lat(), b.lon()), 1e-6 * whole);
  EXPECT_EQ(500.0, mid.alt());
  bool wrapped = true;
  calculateGeodeticMidPoint(a, b, true, mid, &wrapped);
  EXPECT_FALSE(wrapped);
  calculateGeodeticMidPoint(Vec3(0.0, 3.1, 0.0), Vec3(0.0, -3.1, 0.0), true, mid, &wrapped);
  EXPECT_TRUE(wrapped);
  EXPECT_NEAR(PI, std::fabs(mid.lon()), 1e-6);
}

TEST(GateGeometry, ClosestPointOfASegment)
{
  const Vec3 end = fromXEast(HOST, Vec3(0.0, 1000.0, 0.0)); // 1 km north
  struct Case
  {
    const char* name;
    Vec3 position; // X-East at the start (m)
    Vec3 closest;
    double distance;
  };
  const Case cases[] = {
    { "beside the middle", Vec3(300.0, 400.0, 0.0), Vec3(0.0, 400.0, 0.0), 300.0 },
    { "behind the start", Vec3(50.0, -200.0, 0.0), Vec3(), std::hypot(50.0, 200.0) },
    { "beyond the end", Vec3(0.0, 1500.0, 40.0), Vec3(0.0, 1000.0, 0.0), std::hypot(500.0, 40.0) },
    { "on the segment", Vec3(0.0, 700.0, 0.0), Vec3(0.0, 700.0, 0.0), 0.0 },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    Vec3 closest;
    const double d = getClosestPoint(HOST, end, fromXEast(HOST, c.position), closest);
    EXPECT_NEAR(c.distance, d, 1e-3);
    expectVecNear(c.closest, toXEast(HOST, closest), 1e-3);
  }

  // A segment shorter than a micrometre: 0, output untouched
  Vec3 closest(9.0, 9.0, 9.0);
  EXPECT_EQ(0.0, getClosestPoint(HOST, HOST, end, closest));
  EXPECT_EQ(Vec3(9.0, 9.0, 9.0), closest);
}

// ---------------------------------------------------------------------------------------
// Gates

/// A position at a true azimuth, elevation (rad) and slant range (m) from the host
Vec3 seen(double az, double el, double range)
{
  Vec3 p;
  calculateGeodeticEndPoint(HOST, az, el, range, p);
  return p;
}

TEST(Gate, PositionInGate)
{
  CoordinateConverter cc;
  cc.setReferenceOrigin(HOST);
  struct Case
  {
    const char* name;
    double gateAz;
    double gateWidth;
    double targetAz;
    double targetEl;
    double range;
    bool inside;
  };
  // Gate: elevation 0.1, height 0.2, ranges [1 km, 10 km]
  const Case cases[] = {
    { "centre", 1.0, 0.4, 1.0, 0.1, 5000.0, true },
    { "beside", 1.0, 0.4, 1.3, 0.1, 5000.0, false },
    { "below", 1.0, 0.4, 1.0, -0.15, 5000.0, false },
    { "above", 1.0, 0.4, 1.0, 0.21, 5000.0, false },
    { "too near", 1.0, 0.4, 1.0, 0.1, 900.0, false },
    { "too far", 1.0, 0.4, 1.0, 0.1, 10100.0, false },
    // Gates across north take targets on both sides of it
    { "centred on north, target west of it", 0.0, 0.2, 6.25, 0.1, 5000.0, true },
    { "centred on north, target east of it", 0.0, 0.2, 0.05, 0.1, 5000.0, true },
    { "east of north, target west of north", 0.05, 0.2, 6.25, 0.1, 5000.0, true },
    { "given as 2 pi", TWO_PI, 0.2, 6.25, 0.1, 5000.0, true },
    { "given below zero", -0.05, 0.2, 6.2, 0.1, 5000.0, true },
    { "centred on north, target outside", 0.0, 0.2, 6.1, 0.1, 5000.0, false },
    { "a full turn wide", 2.0, TWO_PI, 5.1, 0.1, 5000.0, true },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const Vec3 target = seen(c.targetAz, c.targetEl, c.range);
    for (const EarthModelCalculations model : { WGS_84, TANGENT_PLANE_WGS_84 })
      EXPECT_EQ(c.inside, positionInGate(HOST, target, c.gateAz, 0.1, c.gateWidth, 0.2, 1000.0, 10000.0, model, cc)) << model;
  }
}

TEST(Gate, PositionInGateBoundsAreInclusive)
{
  CoordinateConverter cc;
  cc.setReferenceOrigin(HOST);
  const Vec3 target = seen(1.0, 0.1, 5000.0);
  double az = 0.0;
  double el = 0.0;
  calculateAbsAzEl(HOST, target, &az, &el, nullptr, WGS_84, &cc);
  const double range = calculateSlant(HOST, target, WGS_84, &cc);
  // A gate of zero size at exactly the target's angles and range
  EXPECT_TRUE(positionInGate(HOST, target, az, el, 0.0, 0.0, range, range, WGS_84, cc));
  EXPECT_FALSE(positionInGate(HOST, target, az, el, 0.0, 0.0, range, std::nextafter(range, 0.0), WGS_84, cc));
}

TEST(Gate, UnusableModelMeasuresZero)
{
  korvNotify::CaptureSink sink;
  CoordinateConverter unset;
  const Vec3 target = seen(1.0, 0.1, 5000.0);
  // The angles and the range are 0: inside only when the gate admits 0
  EXPECT_FALSE(positionInGate(HOST, target, 1.0, 0.1, 0.4, 0.2, 1000.0, 10000.0, FLAT_EARTH, unset));
  EXPECT_TRUE(positionInGate(HOST, target, 0.0, 0.0, 0.4, 0.2, 0.0, 10000.0, FLAT_EARTH, unset));
  EXPECT_FALSE(sink.messages().empty());
}

TEST(Gate, LaserInGate)
{
  CoordinateConverter cc;
  cc.setReferenceOrigin(HOST);
  // Gate: north-east, width 0.4, elevation 0, height 0.4, ranges [1 km, 10 km]
  const double gateAz = PI / 4.0;
  // The laser starts 5 km out in the gate and points away from the host
  const Vec3 laserHost = seen(gateAz, 0.0, 5000.0);
  auto inGate = [&](double laserRange, int n) {
    return laserInGate(HOST, laserHost, gateAz, 0.0, 0.4, 0.4, 1000.0, 10000.0, gateAz, 0.0, laserRange, WGS_84, cc, n);
  };
  EXPECT_TRUE(inGate(4000.0, 1));
  EXPECT_TRUE(inGate(4000.0, 10));
  // Only the far end leaves the gate: found with one sample and with many
  EXPECT_FALSE(inGate(5500.0, 1));
  EXPECT_FALSE(inGate(5500.0, 3));
  EXPECT_FALSE(inGate(5500.0, 10));
  // No samples: the start only
  EXPECT_TRUE(inGate(5500.0, 0));
  EXPECT_TRUE(inGate(5500.0, -4));
  // A start outside the gate
  const Vec3 outside = seen(gateAz + 1.0, 0.0, 5000.0);
  EXPECT_FALSE(laserInGate(HOST, outside, gateAz, 0.0, 0.4, 0.4, 1000.0, 10000.0, gateAz, 0.0, 100.0, WGS_84, cc, 0));
}

}
