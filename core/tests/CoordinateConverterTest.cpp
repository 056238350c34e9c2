/*
 * Checks conversions between geodetic, earth-centred, inertial and tangent plane coordinates. Some
 * go through a converter object that first needs a reference origin, others through static
 * functions that need none. Expected values come from closed formulas, from rows of CSV fixtures,
 * or from converting there and back. Tests built on the capturing fixture can also check what was
 * reported, or that nothing was, through the messages in sink_. Failing conversions are expected
 * to return 1 and leave their output as it was.
 */
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "standin/notify/korvNotify.h"
#include "core/Angle.h"
#include "core/CoordinateConverter.h"
#include "core/Math.h"
#include "core/tests/GeoTestSupport.h"

using namespace korvCore;
using korvCoreTest::expectVecNear;
using korvCoreTest::isReport;
using korvCoreTest::readFixture;

namespace
{

const double INF = std::numeric_limits<double>::infinity();

// Adds nothing of its own; the base class supplies sink_, which holds the reports raised during a
// test. The cases written with plain TEST make no claim about reports.
class ConverterTest : public korvCoreTest::ReportCaptureTest
{
};

// ---------------------------------------------------------------------------------------------
// Reference origin

TEST_F(ConverterTest, NewConverterHasNoOrigin)
{
  // The converter is const, so reading an unset value must report it without changing the object.
  const CoordinateConverter conv;
  EXPECT_EQ(0, conv.referenceOriginState());
  EXPECT_EQ(INF, conv.referenceLat());
  EXPECT_EQ(INF, conv.referenceLon());
  EXPECT_EQ(0.0, conv.referenceAlt());
  EXPECT_EQ(Vec3(INF, INF, 0.0), conv.referenceOrigin());
  EXPECT_EQ(0.0, conv.latRadius());
  EXPECT_EQ(0.0, conv.lonRadius());
  // Seven accessors were called but only six texts are expected: referenceOriginState answers 0
  // silently, and referenceOrigin reports once for the whole vector instead of once for each
  // component. The texts stand in the order of the calls above.
  const std::vector<std::string> expected = {
    "CoordinateConverter reference latitude has not been set",
    "CoordinateConverter reference longitude has not been set",
    "CoordinateConverter reference altitude has not been set",
    "CoordinateConverter reference origin has not been set",
    "CoordinateConverter latitude radius has not been set",
    "CoordinateConverter longitude radius has not been set",
  };
  // This copy is taken before the conversions further down, so whatever those report does not
  // enter the comparison.
  const std::vector<korvNotify::Message> messages = sink_.messages();
  // Stops the test on a size mismatch, since the loop indexes both vectors with the same i.
  ASSERT_EQ(expected.size(), messages.size());
  for (size_t i = 0; i < expected.size(); ++i)
  {
    EXPECT_EQ(korvNotify::NOTIFY_WARN, messages[i].severity);
    EXPECT_EQ(expected[i], messages[i].text);
  }

  // origin-free conversions work, origin-relative ones fail
  Coordinate out;
  EXPECT_EQ(0, conv.convert(Coordinate(COORD_SYS_LLA, Vec3(0.1, 0.2, 3.0)), out, COORD_SYS_ECEF));
  EXPECT_EQ(COORD_SYS_ECEF, out.coordinateSystem());
  EXPECT_EQ(1, conv.convert(Coordinate(COORD_SYS_LLA, Vec3(0.1, 0.2, 3.0)), out, COORD_SYS_NED));
}

TEST_F(ConverterTest, AccessorsAreQuietOnceTheOriginIsSet)
{
  CoordinateConverter conv;
  conv.setReferenceOriginDegrees(Vec3(45.0, 10.0, 100.0));
  EXPECT_DOUBLE_EQ(45.0 * DEG2RAD, conv.referenceLat());
  EXPECT_DOUBLE_EQ(10.0 * DEG2RAD, conv.referenceLon());
  EXPECT_EQ(100.0, conv.referenceAlt());
  EXPECT_TRUE(sink_.messages().empty());

  // radii at 45 degrees
  const double s2 = 0.5;
  // At 45 degrees sin^2 is 0.5, so c is 1 - e^2 / 2. The latitude radius divides by c^1.5. The
  // longitude radius divides by sqrt(c) and is scaled by cos(lat), which makes it the distance
  // from the earth's axis. The origin's altitude of 100 m enters neither of them.
  const double c = 1.0 - WGS_E2 * s2;
  EXPECT_DOUBLE_EQ(WGS_A * WGS_ESQC / std::pow(c, 1.5), conv.latRadius());
  EXPECT_DOUBLE_EQ(WGS_A / std::sqrt(c) * std::cos(45.0 * DEG2RAD), conv.lonRadius());
}

TEST_F(ConverterTest, OriginStateNearThePoles)
{
  struct Case
  {
    double latDeg;
    int state;
  };
  // State 2 marks an origin at or close to a pole. The limit lies above 89.9994 and no higher than
  // 89.9995 degrees, thus some 56 to 67 m from the pole, and it holds for both signs of the
  // latitude.
  const Case table[] = { { 90.0, 2 }, { -89.9995, 2 }, { 89.9994, 1 }, { -89.9994, 1 }, { 0.0, 1 }, { 45.0, 1 } };
  for (const Case& c : table)
  {
    CoordinateConverter conv;
    conv.setReferenceOriginDegrees(c.latDeg, 0.0, 0.0);
    EXPECT_EQ(c.state, conv.referenceOriginState()) << c.latDeg;
  }
}

TEST_F(ConverterTest, OriginIsNormalised)
{
  CoordinateConverter conv;
  conv.setReferenceOrigin(0.5, 3.5, 100.0);
  // 3.5 rad lies beyond pi, so the longitude is wrapped by one full turn to about -2.783.
  EXPECT_DOUBLE_EQ(3.5 - TWO_PI, conv.referenceLon());
  EXPECT_EQ(1, conv.referenceOriginState());

  // A latitude past the pole is clamped, not folded over it: 2.0 becomes pi / 2 exactly, not pi -
  // 2.0 = 1.14 on the opposite meridian. The clamped value also decides the state, hence 2.
  conv.setReferenceOrigin(2.0, 0.0, 0.0);
  EXPECT_EQ(HALF_PI, conv.referenceLat());
  EXPECT_EQ(2, conv.referenceOriginState());
}

TEST_F(ConverterTest, TangentPlaneSitsAtTheReportedOriginForALatitudeBeyondAPole)
{
  // The latitude 2.0 rad is clamped to the north pole; the tangent plane is built there too
  CoordinateConverter conv;
  conv.setReferenceOrigin(2.0, 0.3, 50.0);
  Coordinate lla;
  // The tangent plane's own zero point must map back to the origin. Its longitude is not compared,
  // because at a pole every longitude names the same point.
  ASSERT_EQ(0, conv.convert(Coordinate(COORD_SYS_XEAST, Vec3(0, 0, 0)), lla, COORD_SYS_LLA));
  EXPECT_NEAR(HALF_PI, lla.lat(), 1e-12);
  EXPECT_NEAR(50.0, lla.alt(), 1e-6);

  Coordinate ecef;
  ASSERT_EQ(0, conv.convert(Coordinate(COORD_SYS_XEAST, Vec3(0, 0, 0)), ecef, COORD_SYS_ECEF));
  // A point 50 m above the north pole lies on the z axis at b + 50, so the longitude 0.3 drops
  // out. A plane built at the unclamped 2.0 rad would sit about 2,660 km from that axis.
  expectVecNear(Vec3(0, 0, WGS_B + 50.0), ecef.position(), 1e-6);
}

TEST_F(ConverterTest, SettingTheSameOriginChangesNothing)
{
  CoordinateConverter conv;
  conv.setReferenceOrigin(0.7, -1.2, 30.0);
  conv.setTangentPlaneOffsets(5.0, 6.0, 0.1);
  // The snapshot is taken after the offsets are set, so the comparison also shows whether
  // repeating the origin disturbs them.
  const CoordinateConverter before(conv);
  conv.setReferenceOrigin(0.7, -1.2, 30.0);
  EXPECT_EQ(before.referenceOrigin(), conv.referenceOrigin());
  EXPECT_EQ(before.latRadius(), conv.latRadius());
  EXPECT_EQ(before.lonRadius(), conv.lonRadius());
  // The four vectors are position, orientation, velocity and acceleration, in that order; the
  // orientation comes before the velocity.
  const Coordinate in(COORD_SYS_LLA, Vec3(0.71, -1.19, 300.0), Vec3(0.1, 0.2, 0.3), Vec3(1, 2, 3), Vec3(4, 5, 6), 0.0);
  // Converting a point also exercises internal values that have no accessor. The results are
  // compared exactly, since equal state must give equal arithmetic.
  for (CoordinateSystem to : { COORD_SYS_NED, COORD_SYS_XEAST, COORD_SYS_GTP })
  {
    Coordinate a;
    Coordinate b;
    ASSERT_EQ(0, before.convert(in, a, to));
    ASSERT_EQ(0, conv.convert(in, b, to));
    EXPECT_EQ(a.position(), b.position());
    EXPECT_EQ(a.velocity(), b.velocity());
    EXPECT_EQ(a.orientation(), b.orientation());
  }
}

TEST_F(ConverterTest, CopiesAreIndependent)
{
  CoordinateConverter a;
  a.setReferenceOriginDegrees(10.0, 20.0, 30.0);
  a.setTangentPlaneOffsets(1.0, 2.0, 0.5);
  CoordinateConverter b(a);
  b.setReferenceOriginDegrees(-10.0, 40.0, 0.0);
  b.setTangentPlaneRotation(0.25);
  EXPECT_DOUBLE_EQ(10.0 * DEG2RAD, a.referenceLat());
  EXPECT_EQ(0.5, a.tangentPlaneRotation());
  // The 2.0 was set on a. It reached b through the copy constructor and outlived the new origin as
  // well as the new rotation.
  EXPECT_EQ(2.0, b.tangentPlaneOffsetY());  // offsets survive a rotation change
  // Assignment has to replace both the origin and the tangent plane settings that a already held,
  // here 10 degrees and 0.5.
  a = b;
  EXPECT_DOUBLE_EQ(-10.0 * DEG2RAD, a.referenceLat());
  EXPECT_EQ(0.25, a.tangentPlaneRotation());
}

// ---------------------------------------------------------------------------------------------
// Geodetic and ECEF positions

TEST(GeodeticEcef, PolarAxisAndSpecialPoints)
{
  struct Case
  {
    Vec3 ecef;
    Vec3 lla;
    // One tolerance serves all three components, so it counts as radians for latitude and
    // longitude and as metres for height.
    double tolerance;
  };
  // These inputs have no unique answer or sit on a boundary, so the table fixes the convention. On
  // the polar axis the longitude is 0. The centre counts as lying below the north pole at height
  // -b, exactly. The negative x axis gives longitude +pi, not -pi.
  const Case table[] = {
    { Vec3(0, 0, WGS_B + 100.0), Vec3(HALF_PI, 0, 100.0), 1e-9 },
    { Vec3(0, 0, -WGS_B - 100.0), Vec3(-HALF_PI, 0, 100.0), 1e-9 },
    { Vec3(0, 0, 0), Vec3(HALF_PI, 0, -WGS_B), 0.0 },           // the earth's centre
    { Vec3(0, 7000000.0, 0), Vec3(0, HALF_PI, 7000000.0 - WGS_A), 1e-7 },
    { Vec3(0, -7000000.0, 0), Vec3(0, -HALF_PI, 7000000.0 - WGS_A), 1e-7 },
    { Vec3(WGS_A, 0, 0), Vec3(0, 0, 0), 4e-8 },
    { Vec3(-WGS_A, 0, 0), Vec3(0, PI, 0), 4e-8 },
  };
  for (const Case& c : table)
  {
    Vec3 lla;
    EXPECT_EQ(0, CoordinateConverter::convertEcefToGeodeticPos(c.ecef, lla));
    expectVecNear(c.lla, lla, c.tolerance);
  }

  Vec3 ecef;
  CoordinateConverter::convertGeodeticPosToEcef(Vec3(0, 0, 0), ecef);
  EXPECT_EQ(Vec3(WGS_A, 0, 0), ecef);

  // forward in place; reverse refuses the same vector
  Vec3 v(0.3, -0.4, 1000.0);
  // Input and output share one vector, so the latitude must be read before x is written over it; y
  // and z still depend on it. The separate call on the next line gives the reference result.
  CoordinateConverter::convertGeodeticPosToEcef(v, v);
  CoordinateConverter::convertGeodeticPosToEcef(Vec3(0.3, -0.4, 1000.0), ecef);
  EXPECT_EQ(ecef, v);
  EXPECT_EQ(1, CoordinateConverter::convertEcefToGeodeticPos(v, v));
  // The refused call must not have touched the vector.
  EXPECT_EQ(ecef, v);
}

TEST(GeodeticEcef, RoundTripAccuracyFromBelowTheEllipsoidToFortyThousandKilometres)
{
  // The closed form's own bounds: 3e-11 rad in latitude and 4e-8 m in height
  std::mt19937_64 rng(20240917);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Each band gets the same number of points. One uniform draw over the whole 40,010 km would put
  // only about 1 point in 4,000 below the ellipsoid.
  const double bands[][2] = { { -10000.0, 0.0 }, { 0.0, 20000.0 }, { 20000.0, 2000000.0 }, { 2000000.0, 40000000.0 } };
  double worstLat = 0.0;
  double worstLon = 0.0;
  double worstHeight = 0.0;
  for (const auto& band : bands)
  {
    for (int i = 0; i < 50000; ++i)
    {
      // The arcsine spreads the points evenly over the sphere's area instead of crowding them at
      // the poles: a draw of 0.5 gives latitude 0, and 0.75 gives asin(0.5) = 30 degrees.
      const Vec3 lla(std::asin(2.0 * unit(rng) - 1.0), PI * (2.0 * unit(rng) - 1.0), band[0] + (band[1] - band[0]) * unit(rng));
      Vec3 ecef;
      Vec3 back;
      CoordinateConverter::convertGeodeticPosToEcef(lla, ecef);
      ASSERT_EQ(0, CoordinateConverter::convertEcefToGeodeticPos(ecef, back));
      // Only the largest errors of the 200,000 points are kept, so a miss is reported once with
      // its worst value.
      worstLat = std::max(worstLat, std::fabs(back.lat() - lla.lat()));
      worstLon = std::max(worstLon, std::fabs(back.lon() - lla.lon()));
      worstHeight = std::max(worstHeight, std::fabs(back.alt() - lla.alt()));
    }
  }
  EXPECT_LT(worstLat, 3e-11);
  EXPECT_LT(worstLon, 1e-14);
  EXPECT_LT(worstHeight, 4e-8);
}

TEST(GeodeticEcef, MatchesCartConvert)
{
  // The columns are latitude and longitude in degrees, height in metres, then ECEF x, y and z.
  const std::vector<std::vector<double>> rows = readFixture("cartconvert_geocentric.csv", 6);
  // Without a minimum, a file holding only comments and a header would let the loop pass with
  // nothing compared.
  ASSERT_GT(rows.size(), 100u);
  for (const std::vector<double>& r : rows)
  {
    SCOPED_TRACE(testing::Message() << "lat " << r[0] << " lon " << r[1] << " h " << r[2]);
    const Vec3 lla(r[0] * DEG2RAD, r[1] * DEG2RAD, r[2]);
    const Vec3 expected(r[3], r[4], r[5]);
    Vec3 ecef;
    CoordinateConverter::convertGeodeticPosToEcef(lla, ecef);
    expectVecNear(expected, ecef, 1e-7);

    Vec3 back;
    // The way back starts from the fixture's ECEF position, not from the one just computed, so an
    // error in the forward step cannot cancel out.
    ASSERT_EQ(0, CoordinateConverter::convertEcefToGeodeticPos(expected, back));
    EXPECT_NEAR(lla.lat(), back.lat(), 3e-11);
    EXPECT_NEAR(lla.alt(), back.alt(), 4e-8);
    // longitude: 1e-9 m along the parallel (the fixture prints ECEF to 1e-9 m)
    const double p = std::hypot(expected.x(), expected.y());
    // The longitude error is wrapped, so -180 and 180 degrees agree, and is then turned into
    // metres by the distance p from the axis. An angular limit would fail near the poles: with p =
    // 1 m, a rounding of 1e-9 m already moves the longitude by 1e-9 rad.
    EXPECT_LT(std::fabs(angFix(back.lon() - lla.lon(), ANGLEEXTENTS_PI)) * p, 1e-8);
  }
}

TEST(GeodeticEcef, XEastMatchesCartConvertLocalCartesian)
{
  // The columns are the origin and then the point, each as latitude, longitude and height,
  // followed by the expected X-East position.
  const std::vector<std::vector<double>> rows = readFixture("cartconvert_xeast.csv", 9);
  ASSERT_GT(rows.size(), 50u);
  for (const std::vector<double>& r : rows)
  {
    SCOPED_TRACE(testing::Message() << "origin " << r[0] << " " << r[1] << " " << r[2] << " point " << r[3] << " " << r[4] << " " << r[5]);
    CoordinateConverter conv;
    conv.setReferenceOriginDegrees(r[0], r[1], r[2]);
    const Coordinate lla(COORD_SYS_LLA, Vec3(r[3] * DEG2RAD, r[4] * DEG2RAD, r[5]));
    Coordinate xEast;
    ASSERT_EQ(0, conv.convert(lla, xEast, COORD_SYS_XEAST));
    EXPECT_EQ(COORD_SYS_XEAST, xEast.coordinateSystem());
    expectVecNear(Vec3(r[6], r[7], r[8]), xEast.position(), 1e-6);

    Coordinate back;
    ASSERT_EQ(0, conv.convert(Coordinate(COORD_SYS_XEAST, Vec3(r[6], r[7], r[8])), back, COORD_SYS_LLA));
    // the geodetic bounds, plus the fixture's printing to 1e-9 m
    EXPECT_NEAR(lla.lat(), back.lat(), 3e-11);
    // The ECEF position is needed only for the distance from the axis, which scales the longitude
    // error to metres.
    Vec3 ecef;
    CoordinateConverter::convertGeodeticPosToEcef(lla.position(), ecef);
    EXPECT_LT(std::fabs(angFix(back.lon() - lla.lon(), ANGLEEXTENTS_PI)) * std::hypot(ecef.x(), ecef.y()), 1e-8);
    EXPECT_NEAR(lla.alt(), back.alt(), 1e-7);
  }
}

// ---------------------------------------------------------------------------------------------
// Geodetic and ECEF states

TEST_F(ConverterTest, EastVelocityAtTheEquatorIsEcefY)
{
  const Coordinate lla(COORD_SYS_LLA, Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(0, 0, 1), 0.0);
  // The first geodetic velocity component is east and the third is up in all three frames, so the
  // expected vectors do not depend on the frame. East at (0, 0) is ECEF y.
  for (LocalLevelFrame frame : { LOCAL_LEVEL_FRAME_NED, LOCAL_LEVEL_FRAME_NWU, LOCAL_LEVEL_FRAME_ENU })
  {
    Coordinate ecef;
    ASSERT_EQ(0, CoordinateConverter::convertGeodeticToEcef(lla, ecef, frame));
    expectVecNear(Vec3(0, 10, 0), ecef.velocity(), 1e-14);
    expectVecNear(Vec3(1, 0, 0), ecef.acceleration(), 1e-14);  // up at (0, 0) is ECEF x

    Coordinate back;
    ASSERT_EQ(0, CoordinateConverter::convertEcefToGeodetic(ecef, back, frame));
    expectVecNear(Vec3(10, 0, 0), back.velocity(), 1e-14);
    expectVecNear(Vec3(0, 0, 1), back.acceleration(), 1e-14);
  }
}

TEST_F(ConverterTest, GeodeticStateRoundTripKeepsEveryPart)
{
  const Coordinate lla(COORD_SYS_LLA, Vec3(0.6, -2.1, 1500.0), Vec3(1.0, 0.2, -0.3), Vec3(100, -20, 5), Vec3(1, 2, 3), 7.0);
  for (LocalLevelFrame frame : { LOCAL_LEVEL_FRAME_NED, LOCAL_LEVEL_FRAME_NWU, LOCAL_LEVEL_FRAME_ENU })
  {
    Coordinate ecef;
    Coordinate back;
    ASSERT_EQ(0, CoordinateConverter::convertGeodeticToEcef(lla, ecef, frame));
    EXPECT_EQ(7.0, ecef.elapsedEciTime());
    ASSERT_EQ(0, CoordinateConverter::convertEcefToGeodetic(ecef, back, frame));
    EXPECT_EQ(COORD_SYS_LLA, back.coordinateSystem());
    EXPECT_NEAR(lla.lat(), back.lat(), 1e-14);
    EXPECT_NEAR(lla.lon(), back.lon(), 1e-14);
    EXPECT_NEAR(lla.alt(), back.alt(), 4e-8);
    expectVecNear(lla.velocity(), back.velocity(), 1e-12);
    expectVecNear(lla.acceleration(), back.acceleration(), 1e-12);
    expectVecNear(lla.orientation(), back.orientation(), 1e-12);
    EXPECT_TRUE(back.hasVelocity() && back.hasOrientation() && back.hasAcceleration());
  }

  // level flight heading north at the equator and longitude 0: the body x axis is ECEF z
  Coordinate ecef;
  ASSERT_EQ(0, CoordinateConverter::convertGeodeticToEcef(Coordinate(COORD_SYS_LLA, Vec3(0, 0, 0), Vec3(0, 0, 0), 0.0), ecef));
  double m[3][3];
  // Row 0 of the matrix holds the body x axis in ECEF components. North at (0, 0) is ECEF z, so
  // zero yaw must give (0, 0, 1).
  d3EulertoDCM(ecef.orientation(), m);
  expectVecNear(Vec3(0, 0, 1), Vec3(m[0][0], m[0][1], m[0][2]), 1e-15);

  // vector forms agree with the state forms
  Vec3 v;
  CoordinateConverter::convertEcefToGeodeticVel(lla.position(), ecef.velocity(), v);
  Coordinate full;
  ASSERT_EQ(0, CoordinateConverter::convertGeodeticToEcef(lla, full));
  // The vector forms take the geodetic position as their first argument, even when they convert
  // from ECEF.
  CoordinateConverter::convertEcefToGeodeticVel(lla.position(), full.velocity(), v);
  expectVecNear(lla.velocity(), v, 1e-12);
  CoordinateConverter::convertEcefToGeodeticAccel(lla.position(), full.acceleration(), v);
  expectVecNear(lla.acceleration(), v, 1e-12);
  Vec3 ori;
  CoordinateConverter::convertGeodeticOriToEcef(lla.position(), lla.orientation(), ori);
  // The forward orientation must match bit for bit; only the way back is allowed rounding.
  EXPECT_EQ(full.orientation(), ori);
  CoordinateConverter::convertEcefToGeodeticOri(lla.position(), ori, v);
  expectVecNear(lla.orientation(), v, 1e-12);
}

TEST_F(ConverterTest, StateConversionsCheckTheirInput)
{
  // The position is an ordinary point on the equator, so the refusal below is not caused by the
  // position.
  Coordinate c(COORD_SYS_ECEF, Vec3(WGS_A, 0, 0));
  EXPECT_EQ(1, CoordinateConverter::convertEcefToGeodetic(c, c));
  EXPECT_EQ(1, CoordinateConverter::convertEciToEcef(c, c));
  EXPECT_TRUE(sink_.messages().empty());  // same object: silent
}

TEST_F(ConverterTest, FailedGeodeticPositionFailsTheStateConversion)
{
  // On the equatorial plane the closed form breaks down where x / a equals e^2 (about 42.7 km
  // from the centre): find that point next to e^2 * a
  double x = WGS_E2 * WGS_A;
  // Stepping down 40 representable values first lets the 80 probes below cover both sides of the
  // computed product. Neighbouring doubles here are only about 7e-12 m apart.
  for (int i = 0; i < 40; ++i)
    x = std::nextafter(x, 0.0);
  bool found = false;
  Vec3 lla(9, 9, 9);
  // The step expression still runs after the probe that sets found, so x ends one value past the
  // failing one; the nextafter towards 0 below takes it back.
  for (int i = 0; i < 80 && !found; ++i, x = std::nextafter(x, INF))
    found = CoordinateConverter::convertEcefToGeodeticPos(Vec3(x, 0, 0), lla) != 0;
  ASSERT_TRUE(found);
  x = std::nextafter(x, 0.0);
  // Probes that succeeded may have written to lla, so the marker values are set again before the
  // failing call.
  lla.set(9, 9, 9);
  EXPECT_EQ(1, CoordinateConverter::convertEcefToGeodeticPos(Vec3(x, 0, 0), lla));
  EXPECT_EQ(9.0, lla.lat());  // latitude and altitude not written
  EXPECT_EQ(9.0, lla.alt());

  const Coordinate ecef(COORD_SYS_ECEF, Vec3(x, 0, 0), Vec3(0.1, 0.2, 0.3), Vec3(1, 2, 3), 0.0);
  // No conversion below targets NWU, and the sentinel has no velocity while the input has one. Any
  // partial write to the output would therefore show.
  const Coordinate sentinel(COORD_SYS_NWU, Vec3(7, 7, 7), 3.0);
  Coordinate out = sentinel;
  EXPECT_EQ(1, CoordinateConverter::convertEcefToGeodetic(ecef, out));
  EXPECT_EQ(COORD_SYS_NWU, out.coordinateSystem());
  EXPECT_EQ(Vec3(7, 7, 7), out.position());
  EXPECT_FALSE(out.hasVelocity());
  std::vector<korvNotify::Message> messages = sink_.messages();
  // The position-only function has failed twice by now without a report; the single message comes
  // from the state conversion.
  ASSERT_EQ(1u, messages.size());
  EXPECT_EQ(korvNotify::NOTIFY_ERROR, messages[0].severity);
  EXPECT_TRUE(isReport(messages[0].text, "convertEcefToGeodetic, no geodetic position for the ECEF position: ")) << messages[0].text;

  // every route through that step fails too
  CoordinateConverter conv;
  conv.setReferenceOriginDegrees(0.0, 0.0, 0.0);
  for (CoordinateSystem to : { COORD_SYS_LLA, COORD_SYS_NED, COORD_SYS_ENU })
  {
    // The marker is restored for each target, so one route cannot hide a write made by another.
    out = sentinel;
    EXPECT_EQ(1, conv.convert(ecef, out, to)) << to;
    EXPECT_EQ(COORD_SYS_NWU, out.coordinateSystem());
  }

  // and so does X-East to geodetic: with the origin at the centre of the earth (altitude -a on
  // the equator) the tangent plane's up axis is ECEF x and the point maps exactly
  CoordinateConverter centre;
  centre.setReferenceOrigin(0.0, 0.0, -WGS_A);
  Coordinate xEast(COORD_SYS_XEAST, Vec3(0, 0, x), Vec3(0.1, 0.2, 0.3), 0.0);
  Coordinate check;
  ASSERT_EQ(0, centre.convert(xEast, check, COORD_SYS_ECEF));
  // The match must be exact. The failing values are so close to ones that work that a rounding in
  // the last place could move the point off them, and the checks below would then prove nothing.
  ASSERT_EQ(Vec3(x, 0, 0), check.position());
  out = sentinel;
  EXPECT_EQ(1, centre.convert(xEast, out, COORD_SYS_LLA));
  EXPECT_EQ(COORD_SYS_NWU, out.coordinateSystem());
  // The output still holds the sentinel here, because the failed call before it left it alone.
  EXPECT_EQ(1, centre.convert(xEast, out, COORD_SYS_NED));
  EXPECT_EQ(COORD_SYS_NWU, out.coordinateSystem());
}

// ---------------------------------------------------------------------------------------------
// ECI

TEST_F(ConverterTest, EciAtTimeZeroIsEcefPlusTheFrameVelocity)
{
  const Coordinate ecef(COORD_SYS_ECEF, Vec3(7000000.0, -1000000.0, 300000.0), Vec3(0.3, 0.2, 0.1), Vec3(10, 20, 30), Vec3(1, 2, 3), 0.0);
  Coordinate eci;
  ASSERT_EQ(0, CoordinateConverter::convertEcefToEci(ecef, eci));
  EXPECT_EQ(COORD_SYS_ECI, eci.coordinateSystem());
  // At time 0 the two frames coincide, so the rotation is by a zero angle and the position stays
  // exactly equal.
  EXPECT_EQ(ecef.position(), eci.position());
  // The frame velocity is w x r = (-w * y, w * x, 0). With y = -1000000 and x = 7000000 it adds
  // about 73 and 510 m/s. The acceleration gains 2w x v, which is (-2w * 20, 2w * 10, 0), and w x
  // (w x r), which is (-w^2 * x, -w^2 * y, 0).
  const double w = EARTH_ROTATION_RATE;
  expectVecNear(Vec3(10 + w * 1000000.0, 20 + w * 7000000.0, 30), eci.velocity(), 1e-9);
  // Coriolis and centripetal terms
  expectVecNear(Vec3(1 - 2 * w * 20 - w * w * 7000000.0, 2 + 2 * w * 10 + w * w * 1000000.0, 3), eci.acceleration(), 1e-12);
  expectVecNear(ecef.orientation(), eci.orientation(), 1e-15);
}

TEST_F(ConverterTest, EciAndEcefRoundTrip)
{
  const Coordinate ecef(COORD_SYS_ECEF, Vec3(-2000000.0, 5000000.0, -3000000.0), Vec3(5.0, -0.4, 2.0), Vec3(-100, 250, 3), Vec3(0.5, -0.25, 9.0),
    12345.6);
  Coordinate eci;
  Coordinate back;
  ASSERT_EQ(0, CoordinateConverter::convertEcefToEci(ecef, eci));
  EXPECT_EQ(12345.6, eci.elapsedEciTime());
  ASSERT_EQ(0, CoordinateConverter::convertEciToEcef(eci, back));
  EXPECT_EQ(COORD_SYS_ECEF, back.coordinateSystem());
  expectVecNear(ecef.position(), back.position(), 1e-8);
  expectVecNear(ecef.velocity(), back.velocity(), 1e-10);
  expectVecNear(ecef.acceleration(), back.acceleration(), 1e-12);
  // Yaw 5.0 rad and 5.0 - 2 * pi = -1.283 are the same heading, so the orientations are compared
  // as angles and not as plain numbers.
  EXPECT_TRUE(v3AreAnglesEqual(Vec3(angFix(5.0, ANGLEEXTENTS_TWOPI), -0.4, 2.0), back.orientation(), 1e-12));

  // the earth turns eastward: a point fixed on the earth moves eastward in ECI
  const double theta = EARTH_ROTATION_RATE * 12345.6;
  const Vec3& p = ecef.position();
  expectVecNear(Vec3(p.x() * std::cos(theta) - p.y() * std::sin(theta), p.x() * std::sin(theta) + p.y() * std::cos(theta), p.z()),
    eci.position(), 1e-8);
}

TEST_F(ConverterTest, EciAccelerationNeedsAVelocity)
{
  Coordinate ecef(COORD_SYS_ECEF, Vec3(WGS_A, 0, 0), 10.0);
  // The acceleration is set without a velocity. The Coriolis term 2w x v cannot be formed then, so
  // the conversion succeeds but leaves the acceleration out instead of assuming a velocity of
  // zero.
  ecef.setAcceleration(1, 2, 3);
  Coordinate eci;
  ASSERT_EQ(0, CoordinateConverter::convertEcefToEci(ecef, eci));
  EXPECT_FALSE(eci.hasAcceleration());
  EXPECT_FALSE(eci.hasVelocity());
}

}
