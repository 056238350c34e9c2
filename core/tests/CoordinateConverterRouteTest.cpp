/*
 * Drives CoordinateConverter through its routes between coordinate systems and checks results,
 * refusals and error reports. A test builds its own converter and sets the reference origin, and
 * the tangent plane offsets where they matter, before it converts. An outcome is judged by three
 * things together: the return code (0 for success, 1 for failure), the output coordinate, and the
 * messages caught in the inherited sink_. Loops clear sink_ before each call so that messages
 * belong to one case, and failure cases start from a sentinel output to show that nothing was
 * written.
 */
#include <cmath>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "standin/notify/korvNotify.h"
#include "core/Angle.h"
#include "core/CoordinateConverter.h"
#include "core/tests/GeoTestSupport.h"

using namespace korvCore;
using korvCoreTest::expectVecNear;
using korvCoreTest::isReport;

namespace
{

// Compares exactly, without a tolerance, so it suits states that were copied, left untouched or
// only had axes swapped and signs changed. The flags are compared besides the vectors, which
// catches a part present on one side only even when the vectors agree.
void expectSameCoordinate(const Coordinate& expected, const Coordinate& actual)
{
  EXPECT_EQ(expected.coordinateSystem(), actual.coordinateSystem());
  EXPECT_EQ(expected.position(), actual.position());
  EXPECT_EQ(expected.velocity(), actual.velocity());
  EXPECT_EQ(expected.orientation(), actual.orientation());
  EXPECT_EQ(expected.acceleration(), actual.acceleration());
  EXPECT_EQ(expected.elapsedEciTime(), actual.elapsedEciTime());
  EXPECT_EQ(expected.hasVelocity(), actual.hasVelocity());
  EXPECT_EQ(expected.hasOrientation(), actual.hasOrientation());
  EXPECT_EQ(expected.hasAcceleration(), actual.hasAcceleration());
}

// Adds nothing to its base; it gives these tests their suite name and access to sink_.
class RouteTest : public korvCoreTest::ReportCaptureTest
{
};

// ---------------------------------------------------------------------------------------------
// The route table

TEST_F(RouteTest, EveryPairOfSystems)
{
  // Origin and offsets are set once, before the reference states are built. Changing either later
  // would leave the stored states describing different planes from the ones the loop converts
  // with.
  CoordinateConverter conv;
  conv.setReferenceOrigin(0.5, -1.0, 100.0);
  conv.setTangentPlaneOffsets(50.0, -30.0, 0.3);

  // One state, written directly from LLA into every system
  const Coordinate lla(COORD_SYS_LLA, Vec3(0.5002, -0.9997, 1200.0), Vec3(0.4, 0.1, -0.2), Vec3(120.0, -35.0, 4.0),
    Vec3(0.5, 0.25, -0.1), 100.0);
  // The slot number is the numeric value of the system. Slots 1 to 8 hold the same physical state
  // in each convertible system; 0 and 9 stand for values outside that range.
  Coordinate state[10];
  for (int s = 1; s <= 8; ++s)
  {
    if (s == COORD_SYS_LLA)
      state[s] = lla;
    else
      ASSERT_EQ(0, conv.convert(lla, state[s], static_cast<CoordinateSystem>(s))) << "LLA to " << s;
  }
  // No conversion leads to these two systems, so their states are written by hand, with every part
  // filled in so that the copy check covers all of them.
  state[0] = Coordinate(COORD_SYS_NONE, Vec3(1, 2, 3), Vec3(0.1, 0.2, 0.3), Vec3(4, 5, 6), Vec3(7, 8, 9), 100.0);
  state[9] = Coordinate(static_cast<CoordinateSystem>(9), Vec3(1, 2, 3), Vec3(0.1, 0.2, 0.3), Vec3(4, 5, 6), Vec3(7, 8, 9), 100.0);

  // Differs from every input in position and time, so even a partial write to the output would
  // show.
  const Coordinate sentinel(COORD_SYS_NWU, Vec3(-7, -7, -7), 55.0);
  for (int from = 0; from <= 9; ++from)
  {
    for (int to = 0; to <= 9; ++to)
    {
      SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
      // Of the 100 pairs, the 64 within 1 to 8 succeed, and so do 0 to 0 and 9 to 9, because equal
      // systems are a plain copy. The other 34 must be refused.
      const bool supported = (from == to) || (from >= 1 && from <= 8 && to >= 1 && to <= 8);
      Coordinate out = sentinel;
      sink_.clear();
      const int rc = conv.convert(state[from], out, static_cast<CoordinateSystem>(to));
      if (!supported)
      {
        EXPECT_EQ(1, rc);
        expectSameCoordinate(sentinel, out);   // untouched
        EXPECT_TRUE(sink_.messages().empty());  // unlisted pairs fail silently
        continue;
      }
      ASSERT_EQ(0, rc);
      EXPECT_TRUE(sink_.messages().empty());
      if (from == to)
      {
        expectSameCoordinate(state[from], out);
        continue;
      }
      EXPECT_EQ(to, out.coordinateSystem());
      EXPECT_EQ(100.0, out.elapsedEciTime());
      EXPECT_TRUE(out.hasVelocity());
      EXPECT_TRUE(out.hasAcceleration());
      // Only the presence of an orientation is checked here; its angles are compared in the flat
      // earth, X-East and generic plane tests.
      EXPECT_TRUE(out.hasOrientation());
      // every route lands where the direct conversion from LLA does
      if (to == COORD_SYS_LLA)
      {
        // An LLA position mixes radians with metres, so one tolerance for the whole vector would
        // not fit. At the earth's radius 1e-12 radians is about 6 micrometres on the ground.
        EXPECT_NEAR(lla.lat(), out.lat(), 1e-12);
        EXPECT_NEAR(lla.lon(), out.lon(), 1e-12);
        EXPECT_NEAR(lla.alt(), out.alt(), 1e-6);
      }
      else
      {
        expectVecNear(state[to].position(), out.position(), 1e-6);
      }
      expectVecNear(state[to].velocity(), out.velocity(), 1e-9);
      expectVecNear(state[to].acceleration(), out.acceleration(), 1e-9);
    }
  }
}

TEST_F(RouteTest, SameObjectAndSameSystem)
{
  CoordinateConverter conv;
  Coordinate c(COORD_SYS_LLA, Vec3(0.1, 0.2, 0.3));
  // Input and output may not be the same object. The refusal has to come before the same-system
  // copy, since LLA to LLA would otherwise return 0.
  EXPECT_EQ(1, conv.convert(c, c, COORD_SYS_LLA));
  EXPECT_EQ(1, conv.convert(c, c, COORD_SYS_ECEF));

  // a state already in the target system is copied, whatever the system and origin
  const Coordinate none(COORD_SYS_NONE, Vec3(1, 2, 3), Vec3(4, 5, 6), 8.0);
  Coordinate out;
  EXPECT_EQ(0, conv.convert(none, out, COORD_SYS_NONE));
  expectSameCoordinate(none, out);
  // NED normally depends on a reference origin, but none is set here: a copy does no geometry and
  // must not ask for one.
  const Coordinate ned(COORD_SYS_NED, Vec3(1, 2, 3), 8.0);
  EXPECT_EQ(0, conv.convert(ned, out, COORD_SYS_NED));
  expectSameCoordinate(ned, out);
  // sink_ is not cleared within this test, so this also shows that the two refused calls made no
  // report.
  EXPECT_TRUE(sink_.messages().empty());
}

// ---------------------------------------------------------------------------------------------
// Failure reports

struct FailureCase
{
  const char* name;
  int origin;  // 0 none, 1 ordinary, 2 at a pole
  CoordinateSystem from;
  CoordinateSystem to;
  // Wording handed to isReport. It names the inner step that failed, not the route that was asked
  // for.
  const char* text;
};

TEST_F(RouteTest, FailuresReportWhatFailed)
{
  // The texts also fix the path a route takes. ECI to X-East fails in convertEcefToXEast, so it
  // goes through ECEF; X-East to ENU at a pole fails in convertEcefToFlat, so its first step to
  // ECEF got through. Rerouting a pair changes the expected text even when the numbers stay right.
  const FailureCase table[] = {
    { "X-East to ECEF, no origin", 0, COORD_SYS_XEAST, COORD_SYS_ECEF, "convertXEastToEcef, reference origin not set: " },
    { "ECI via ECEF to X-East, no origin", 0, COORD_SYS_ECI, COORD_SYS_XEAST, "convertEcefToXEast, reference origin not set: " },
    { "ECEF to generic, no origin", 0, COORD_SYS_ECEF, COORD_SYS_GTP, "convertEcefToXEast, reference origin not set: " },
    { "X-East to LLA, no origin", 0, COORD_SYS_XEAST, COORD_SYS_LLA, "convertXEastToGeodetic, reference origin not set: " },
    { "generic to LLA, no origin", 0, COORD_SYS_GTP, COORD_SYS_LLA, "convertXEastToGeodetic, reference origin not set: " },
    { "LLA to X-East, no origin", 0, COORD_SYS_LLA, COORD_SYS_XEAST, "convertGeodeticToXEast, reference origin not set: " },
    { "LLA to NED, no origin", 0, COORD_SYS_LLA, COORD_SYS_NED, "convertGeodeticToFlat, reference origin not set: " },
    { "LLA to ENU, pole", 2, COORD_SYS_LLA, COORD_SYS_ENU, "convertGeodeticToFlat, degenerate reference origin at/near pole: " },
    { "NWU to LLA, no origin", 0, COORD_SYS_NWU, COORD_SYS_LLA, "convertFlatToGeodetic, reference origin not set: " },
    { "NED to LLA, pole", 2, COORD_SYS_NED, COORD_SYS_LLA, "convertFlatToGeodetic, degenerate reference origin at/near pole: " },
    { "ECEF to NED, no origin", 0, COORD_SYS_ECEF, COORD_SYS_NED, "convertEcefToFlat, reference origin not set: " },
    { "ECEF to NWU, pole", 2, COORD_SYS_ECEF, COORD_SYS_NWU, "convertEcefToFlat, degenerate reference origin at/near pole: " },
    { "X-East to ENU, pole", 2, COORD_SYS_XEAST, COORD_SYS_ENU, "convertEcefToFlat, degenerate reference origin at/near pole: " },
    { "ECI to NED, pole", 2, COORD_SYS_ECI, COORD_SYS_NED, "convertEcefToFlat, degenerate reference origin at/near pole: " },
    { "ENU to ECEF, no origin", 0, COORD_SYS_ENU, COORD_SYS_ECEF, "convertFlatToEcef, reference origin not set: " },
    { "NED to ECI, pole", 2, COORD_SYS_NED, COORD_SYS_ECI, "convertFlatToEcef, degenerate reference origin at/near pole: " },
    { "NED to generic, pole", 2, COORD_SYS_NED, COORD_SYS_GTP, "convertFlatToEcef, degenerate reference origin at/near pole: " },
  };
  for (const FailureCase& c : table)
  {
    SCOPED_TRACE(c.name);
    // A new converter for each row, because "no origin" means one that was never set.
    CoordinateConverter conv;
    if (c.origin == 1)
      conv.setReferenceOriginDegrees(30.0, 40.0, 0.0);
    else if (c.origin == 2)
      conv.setReferenceOriginDegrees(89.9995, 40.0, 0.0);
    // The same vectors serve every system, LLA included, where 1000 is no real latitude. The rows
    // are about the state of the origin, not about the place.
    const Coordinate in(c.from, Vec3(1000.0, 2000.0, 3000.0), Vec3(0.1, 0.2, 0.3), Vec3(1, 2, 3), 0.0);
    const Coordinate sentinel(COORD_SYS_NWU, Vec3(-7, -7, -7), 55.0);
    Coordinate out = sentinel;
    sink_.clear();
    EXPECT_EQ(1, conv.convert(in, out, c.to));
    // This holds for routes of several steps too, so intermediate results must not reach the
    // caller's object before the last step has succeeded.
    expectSameCoordinate(sentinel, out);
    const std::vector<korvNotify::Message> messages = sink_.messages();
    // Exactly one report is expected: a route must not add its own after the failing step has
    // spoken. The assert also guards the reads of messages[0] below.
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(korvNotify::NOTIFY_ERROR, messages[0].severity);
    EXPECT_TRUE(isReport(messages[0].text, c.text)) << messages[0].text;
  }
}

// Called directly, a conversion checks the system of its input and reports a mismatch, whereas
// convert() turns down an unlisted pair in silence. No converter is created, since these functions
// are static and need no origin.
TEST_F(RouteTest, PublicConversionsReportAWrongInputSystem)
{
  struct Case
  {
    // A plain function pointer takes both the static members and the lambdas, which capture
    // nothing. Its parameter types also select the Coordinate form of the swaps, which have a Vec3
    // form as well.
    int (*convert)(const Coordinate&, Coordinate&);
    CoordinateSystem from;
    const char* text;
  };
  // The swaps work in both directions, so their wrong inputs come from outside the pair. The
  // one-way conversions refuse even their own target system, as convertEnuToNwu does with NWU.
  const Case table[] = {
    { [](const Coordinate& i, Coordinate& o) { return CoordinateConverter::convertEcefToGeodetic(i, o); }, COORD_SYS_LLA,
      "convertEcefToGeodetic, invalid coordinate system: " },
    { [](const Coordinate& i, Coordinate& o) { return CoordinateConverter::convertGeodeticToEcef(i, o); }, COORD_SYS_ECEF,
      "convertGeodeticToEcef, invalid coordinate system: " },
    { &CoordinateConverter::convertEciToEcef, COORD_SYS_ECEF, "convertEciToEcef, invalid coordinate system: " },
    { &CoordinateConverter::convertEcefToEci, COORD_SYS_ECI, "convertEcefToEci, invalid coordinate system: " },
    { &CoordinateConverter::swapNedEnu, COORD_SYS_NWU, "swapNedEnu, invalid coordinate system: " },
    { &CoordinateConverter::swapNedEnu, COORD_SYS_LLA, "swapNedEnu, invalid coordinate system: " },
    { &CoordinateConverter::swapNedNwu, COORD_SYS_ENU, "swapNedNwu, invalid coordinate system: " },
    { &CoordinateConverter::convertEnuToNwu, COORD_SYS_NED, "convertEnuToNwu, invalid coordinate system: " },
    { &CoordinateConverter::convertEnuToNwu, COORD_SYS_NWU, "convertEnuToNwu, invalid coordinate system: " },
    { &CoordinateConverter::convertNwuToEnu, COORD_SYS_ENU, "convertNwuToEnu, invalid coordinate system: " },
  };
  for (const Case& c : table)
  {
    SCOPED_TRACE(c.text);
    const Coordinate in(c.from, Vec3(1, 2, 3), 0.0);
    const Coordinate sentinel(COORD_SYS_ECI, Vec3(-7, -7, -7), 55.0);
    Coordinate out = sentinel;
    sink_.clear();
    EXPECT_EQ(1, c.convert(in, out));
    expectSameCoordinate(sentinel, out);
    const std::vector<korvNotify::Message> messages = sink_.messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(korvNotify::NOTIFY_ERROR, messages[0].severity);
    EXPECT_TRUE(isReport(messages[0].text, c.text)) << messages[0].text;
  }
}

TEST_F(RouteTest, ReportsAreSkippedWhenTheSeverityIsOff)
{
  // These switches belong to korvNotify and not to the converter, so they are turned on again by
  // hand below. The checks in between are EXPECT and not ASSERT, because an early return would
  // skip that.
  korvNotify::setNotifyEnabled(korvNotify::NOTIFY_ERROR, false);
  korvNotify::setNotifyEnabled(korvNotify::NOTIFY_WARN, false);
  CoordinateConverter conv;
  Coordinate out;
  EXPECT_EQ(1, conv.convert(Coordinate(COORD_SYS_LLA, Vec3(0, 0, 0)), out, COORD_SYS_NED));
  // A latitude read before any origin is set comes back as infinity, with reports on or off.
  EXPECT_EQ(INFINITY, conv.referenceLat());
  korvNotify::setNotifyEnabled(korvNotify::NOTIFY_ERROR, true);
  korvNotify::setNotifyEnabled(korvNotify::NOTIFY_WARN, true);
  EXPECT_TRUE(sink_.messages().empty());
}

// ---------------------------------------------------------------------------------------------
// Origin at a pole

TEST_F(RouteTest, OriginNearThePoleKeepsTheTangentPlane)
{
  CoordinateConverter conv;
  conv.setReferenceOriginDegrees(89.9995, 25.0, 10.0);
  // State 2 marks an origin too near a pole for flat earth. The rest of the test means nothing
  // without it, hence the assert.
  ASSERT_EQ(2, conv.referenceOriginState());
  conv.setTangentPlaneOffsets(10.0, 20.0, 0.7);

  const Coordinate lla(COORD_SYS_LLA, Vec3(89.99 * DEG2RAD, -100.0 * DEG2RAD, 500.0), Vec3(0.3, 0.0, 0.0), Vec3(5, 6, 7), 0.0);
  // flat earth fails, with nothing written
  for (CoordinateSystem flat : { COORD_SYS_NED, COORD_SYS_NWU, COORD_SYS_ENU })
  {
    Coordinate out;
    EXPECT_EQ(1, conv.convert(lla, out, flat));
    // A new Coordinate starts as COORD_SYS_NONE, so finding that value again shows the failed call
    // left it alone.
    EXPECT_EQ(COORD_SYS_NONE, out.coordinateSystem());
  }
  // the tangent planes work both ways
  for (CoordinateSystem plane : { COORD_SYS_XEAST, COORD_SYS_GTP })
  {
    Coordinate local;
    Coordinate back;
    ASSERT_EQ(0, conv.convert(lla, local, plane));
    ASSERT_EQ(0, conv.convert(local, back, COORD_SYS_LLA));
    EXPECT_NEAR(lla.lat(), back.lat(), 1e-12);
    // Longitude gets a wider tolerance than latitude because the meridians close up near the pole.
    // At 89.99 degrees the distance to the axis is about 1.1 km, so 1e-9 radians is only about a
    // micrometre.
    EXPECT_NEAR(lla.lon(), back.lon(), 1e-9);
    EXPECT_NEAR(lla.alt(), back.alt(), 1e-6);
    expectVecNear(lla.velocity(), back.velocity(), 1e-9);
  }
  // the origin itself
  Coordinate origin;
  // The zero point of X-East is the reference origin itself. The tangent plane offsets set above
  // do not move it; they act on the generic plane alone.
  ASSERT_EQ(0, conv.convert(Coordinate(COORD_SYS_XEAST, Vec3(0, 0, 0)), origin, COORD_SYS_LLA));
  EXPECT_NEAR(89.9995 * DEG2RAD, origin.lat(), 1e-12);
  EXPECT_NEAR(25.0 * DEG2RAD, origin.lon(), 1e-9);
  EXPECT_NEAR(10.0, origin.alt(), 1e-6);
}

// ---------------------------------------------------------------------------------------------
// Flat earth

TEST_F(RouteTest, FlatEarthAtTheEquator)
{
  CoordinateConverter conv;
  conv.setReferenceOrigin(0.0, 0.0, 0.0);
  // At latitude 0 the sine terms of the ellipsoid formulas vanish, so both radii can be written
  // down here without repeating the converter's own calculation.
  const double m = WGS_A * WGS_ESQC;  // meridional radius at the equator
  const double r = WGS_A;            // radius of the equator
  EXPECT_DOUBLE_EQ(m, conv.latRadius());
  EXPECT_DOUBLE_EQ(r, conv.lonRadius());

  const Coordinate lla(COORD_SYS_LLA, Vec3(1e-5, 2e-5, 10.0), Vec3(0.1, 0.2, 0.3), Vec3(1, 2, 3), Vec3(4, 5, 6), 0.0);
  struct Case
  {
    CoordinateSystem system;
    Vec3 position;
    Vec3 velocity;
  };
  // The LLA velocity (1, 2, 3) reads as east, north, up: ENU keeps it, NED gives (2, 1, -3) and
  // NWU (2, -1, 3). Positions follow the same axes, with the latitude difference scaled by m and
  // the longitude difference by r.
  const Case table[] = {
    { COORD_SYS_NED, Vec3(m * 1e-5, r * 2e-5, -10.0), Vec3(2, 1, -3) },
    { COORD_SYS_ENU, Vec3(r * 2e-5, m * 1e-5, 10.0), Vec3(1, 2, 3) },
    { COORD_SYS_NWU, Vec3(m * 1e-5, -r * 2e-5, 10.0), Vec3(2, -1, 3) },
  };
  for (const Case& c : table)
  {
    SCOPED_TRACE(c.system);
    Coordinate flat;
    ASSERT_EQ(0, conv.convert(lla, flat, c.system));
    expectVecNear(c.position, flat.position(), 1e-9);
    EXPECT_EQ(c.velocity, flat.velocity());
    EXPECT_EQ(lla.orientation(), flat.orientation());  // orientations pass unchanged
    Coordinate back;
    ASSERT_EQ(0, conv.convert(flat, back, COORD_SYS_LLA));
    // Doubles near 1e-5 lie about 2e-21 apart, so this allows only a few rounding steps.
    EXPECT_NEAR(lla.lat(), back.lat(), 1e-20);
    EXPECT_NEAR(lla.lon(), back.lon(), 1e-20);
    EXPECT_NEAR(lla.alt(), back.alt(), 1e-12);
    // Velocity and acceleration are only reordered and negated on this route, so they must return
    // exactly.
    EXPECT_EQ(lla.velocity(), back.velocity());
    EXPECT_EQ(lla.acceleration(), back.acceleration());
    EXPECT_EQ(lla.orientation(), back.orientation());
  }
}

TEST_F(RouteTest, FlatEarthWrapsLongitudeAndClampsLatitude)
{
  CoordinateConverter conv;
  conv.setReferenceOriginDegrees(0.0, 179.9, 0.0);
  Coordinate ned;
  ASSERT_EQ(0, conv.convert(Coordinate(COORD_SYS_LLA, Vec3(0.0, -179.9 * DEG2RAD, 0.0)), ned, COORD_SYS_NED));
  // The raw difference is -179.9 - 179.9 = -359.8 degrees. Wrapped, it is +0.2, which puts the
  // point a short way east across the date line and not almost a full turn west.
  EXPECT_NEAR(conv.lonRadius() * 0.2 * DEG2RAD, ned.y(), 1e-6);

  // A new origin replaces the first one on the same converter, and latRadius() below is then the
  // radius for 60 degrees south.
  conv.setReferenceOriginDegrees(-60.0, 0.0, 0.0);
  ASSERT_EQ(0, conv.convert(Coordinate(COORD_SYS_LLA, Vec3(70.0 * DEG2RAD, 0.0, 0.0)), ned, COORD_SYS_NED));
  EXPECT_DOUBLE_EQ(conv.latRadius() * HALF_PI, ned.x());  // 130 degrees clamped to 90
}

// ---------------------------------------------------------------------------------------------
// X-East and the generic tangent plane

TEST_F(RouteTest, XEastAtTheEquatorAndPrimeMeridian)
{
  CoordinateConverter conv;
  conv.setReferenceOrigin(0.0, 0.0, 0.0);
  Coordinate out;
  ASSERT_EQ(0, conv.convert(Coordinate(COORD_SYS_XEAST, Vec3(1000.0, 0.0, 0.0)), out, COORD_SYS_ECEF));
  // This origin lies at (WGS_A, 0, 0) in ECEF, where east is the y axis, so 1000 along X-East's x
  // appears in y.
  expectVecNear(Vec3(WGS_A, 1000.0, 0.0), out.position(), 1e-9);

  conv.setReferenceOriginDegrees(35.0, -120.0, 250.0);
  ASSERT_EQ(0, conv.convert(Coordinate(COORD_SYS_XEAST, Vec3(0, 0, 0)), out, COORD_SYS_LLA));
  EXPECT_NEAR(35.0 * DEG2RAD, out.lat(), 1e-14);
  EXPECT_NEAR(-120.0 * DEG2RAD, out.lon(), 1e-14);
  // Doubles the size of the earth's radius in metres are about 1e-9 apart, so altitude cannot
  // match as closely as the angles do.
  EXPECT_NEAR(250.0, out.alt(), 4e-8);
  Vec3 originEcef;
  CoordinateConverter::convertGeodeticPosToEcef(conv.referenceOrigin(), originEcef);
  ASSERT_EQ(0, conv.convert(Coordinate(COORD_SYS_XEAST, Vec3(0, 0, 0)), out, COORD_SYS_ECEF));
  // Exact equality: a zero offset must give the very ECEF point that the direct conversion of the
  // origin gives.
  EXPECT_EQ(originEcef, out.position());
}

// The angles are carried over as they are, although the point lies half a degree north and one
// degree east of the origin, where the local axes point elsewhere. Rotating them between the two
// frames would break the exact comparisons.
TEST_F(RouteTest, OrientationKeepsItsAnglesBetweenLlaAndXEast)
{
  CoordinateConverter conv;
  conv.setReferenceOriginDegrees(35.0, -120.0, 250.0);
  const Coordinate lla(COORD_SYS_LLA, Vec3(35.5 * DEG2RAD, -119.0 * DEG2RAD, 900.0), Vec3(2.5, -0.3, 0.7), 0.0);
  Coordinate xEast;
  ASSERT_EQ(0, conv.convert(lla, xEast, COORD_SYS_XEAST));
  EXPECT_EQ(lla.orientation(), xEast.orientation());
  Coordinate back;
  ASSERT_EQ(0, conv.convert(xEast, back, COORD_SYS_LLA));
  EXPECT_EQ(lla.orientation(), back.orientation());
}

TEST_F(RouteTest, GenericPlaneShiftsAndTurns)
{
  CoordinateConverter conv;
  conv.setReferenceOriginDegrees(10.0, 20.0, 0.0);
  conv.setTangentPlaneOffsets(100.0, 200.0, HALF_PI);
  // Position is shifted first and then turned: (100, 300) less (100, 200) is (0, 100), and a
  // quarter turn makes it (-100, 0), with height unchanged. Velocity and acceleration are
  // directions, so they are turned but not shifted: (1, 0, 0) becomes (0, 1, 0).
  const Coordinate xEast(COORD_SYS_XEAST, Vec3(100.0, 300.0, 5.0), Vec3(PI / 4.0, 0.1, 0.2), Vec3(1, 0, 0), Vec3(0, 2, 0), 3.0);
  Coordinate generic;
  ASSERT_EQ(0, conv.convert(xEast, generic, COORD_SYS_GTP));
  EXPECT_EQ(COORD_SYS_GTP, generic.coordinateSystem());
  expectVecNear(Vec3(-100.0, 0.0, 5.0), generic.position(), 1e-12);
  // Yaw loses the plane's angle and is wrapped to stay positive: pi/4 - pi/2 = -pi/4, which is 7
  // pi/4.
  EXPECT_NEAR(7.0 * PI / 4.0, generic.yaw(), 1e-15);
  EXPECT_EQ(0.1, generic.pitch());
  expectVecNear(Vec3(0, 1, 0), generic.velocity(), 1e-15);
  expectVecNear(Vec3(-2, 0, 0), generic.acceleration(), 1e-15);

  Coordinate back;
  // The way back has to undo the steps in reverse order, turning first and shifting after; the
  // other order would not return to (100, 300).
  ASSERT_EQ(0, conv.convert(generic, back, COORD_SYS_XEAST));
  EXPECT_EQ(COORD_SYS_XEAST, back.coordinateSystem());
  EXPECT_EQ(3.0, back.elapsedEciTime());
  expectVecNear(xEast.position(), back.position(), 1e-12);
  EXPECT_NEAR(PI / 4.0, back.yaw(), 1e-15);
  expectVecNear(xEast.velocity(), back.velocity(), 1e-15);
  expectVecNear(xEast.acceleration(), back.acceleration(), 1e-15);

  // the generic plane needs no origin of its own: without one only X-East works
  CoordinateConverter bare;
  bare.setTangentPlaneOffsets(100.0, 200.0, HALF_PI);
  ASSERT_EQ(0, bare.convert(xEast, generic, COORD_SYS_GTP));
  expectVecNear(Vec3(-100.0, 0.0, 5.0), generic.position(), 1e-12);
  Coordinate lla;
  // Leaving the plane for LLA requires its place on the earth, so this step fails without an
  // origin.
  EXPECT_EQ(1, bare.convert(generic, lla, COORD_SYS_LLA));
}

// ---------------------------------------------------------------------------------------------
// Axis swaps

TEST_F(RouteTest, AxisSwapsUndoThemselves)
{
  // NED and ENU trade their first two axes and negate the third, which is its own inverse. One
  // function therefore serves both directions and picks the result's system from its input.
  const Coordinate ned(COORD_SYS_NED, Vec3(1, 2, 3), Vec3(0.4, 0.5, 0.6), Vec3(4, 5, 6), Vec3(7, 8, 9), 2.0);
  Coordinate enu;
  Coordinate back;
  ASSERT_EQ(0, CoordinateConverter::swapNedEnu(ned, enu));
  EXPECT_EQ(COORD_SYS_ENU, enu.coordinateSystem());
  EXPECT_EQ(Vec3(2, 1, -3), enu.position());
  EXPECT_EQ(Vec3(5, 4, -6), enu.velocity());
  EXPECT_EQ(Vec3(8, 7, -9), enu.acceleration());
  EXPECT_EQ(ned.orientation(), enu.orientation());
  ASSERT_EQ(0, CoordinateConverter::swapNedEnu(enu, back));
  expectSameCoordinate(ned, back);

  Coordinate nwu;
  ASSERT_EQ(0, CoordinateConverter::swapNedNwu(ned, nwu));
  EXPECT_EQ(Vec3(1, -2, -3), nwu.position());
  ASSERT_EQ(0, CoordinateConverter::swapNedNwu(nwu, back));
  expectSameCoordinate(ned, back);

  // ENU to NWU takes (x, y, z) to (y, -x, z), so (2, 1, -3) becomes (1, -2, -3). That is a quarter
  // turn, not its own inverse, which is why the way back is a separate function.
  ASSERT_EQ(0, CoordinateConverter::convertEnuToNwu(enu, nwu));
  EXPECT_EQ(COORD_SYS_NWU, nwu.coordinateSystem());
  EXPECT_EQ(Vec3(1, -2, -3), nwu.position());  // the same as straight from NED
  ASSERT_EQ(0, CoordinateConverter::convertNwuToEnu(nwu, back));
  expectSameCoordinate(enu, back);

  EXPECT_EQ(1, CoordinateConverter::swapNedEnu(enu, enu));  // same object

  // vector forms in place
  Vec3 v(1, 2, 3);
  // With one vector as both input and output, a component must be saved before it is overwritten.
  // The vector forms also carry no system and check none: the last call applies the NED/NWU swap
  // to ENU numbers and simply negates y and z.
  CoordinateConverter::swapNedEnu(v, v);
  EXPECT_EQ(Vec3(2, 1, -3), v);
  CoordinateConverter::convertEnuToNwu(v, v);
  EXPECT_EQ(Vec3(1, -2, -3), v);
  CoordinateConverter::convertNwuToEnu(v, v);
  EXPECT_EQ(Vec3(2, 1, -3), v);
  CoordinateConverter::swapNedNwu(v, v);
  EXPECT_EQ(Vec3(2, -1, 3), v);
}

}
