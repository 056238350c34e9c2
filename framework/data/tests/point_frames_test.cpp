// A platform's points read in another coordinate frame than they were added in:
// the stand-in host converts them with korvCore's CoordinateConverter. Each case is
// checked against the converter called directly; LLA, ECEF, X-East and ECI also
// against independent values (GeographicLib's CartConvert, the earth's rotation).

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/CoordinateConverter.h"
#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/tests/DataServicesTest.h"
#include "standin/host/data/FrameConversion.h"

namespace
{
using namespace dataTest;
using namespace PIData;
using korvCore::Coordinate;
using korvCore::CoordinateConverter;
using korvCore::Vec3;

// Angles in this file are written in degrees and multiplied by this, since the frames and points
// themselves hold latitude, longitude and orientation in radians.
const double kDeg = M_PI / 180.0;
// The library's marker for a value that is not known. It is compared with == and !=, which works
// because the marker is stored and copied but not calculated with.
const double kInv = PI_INVALID_DOUBLE;
// The WGS-84 rate of the earth's rotation (rad/s), written out on its own.
const double kEarthRate = 7.2921151467e-5;

// A frame in `system`; local systems about (latDeg, lonDeg, alt m).
PICoordReferenceFrame frame(int system, double latDeg = kInv, double lonDeg = kInv, double alt = kInv)
{
  // The latitude alone decides whether an origin is written: left out, originLla keeps what the
  // frame's constructor gave it. Longitude and altitude are not checked, so a caller that gives a
  // latitude must give all three; a marker multiplied by kDeg would no longer equal the marker and
  // would pass for a real angle.
  PICoordReferenceFrame f;
  f.coordSystem = system;
  if (latDeg != kInv)
    f.originLla = PIPoint{latDeg * kDeg, lonDeg * kDeg, alt};
  return f;
}

PICoordReferenceFrame eciFrame(double referenceTime)
{
  // The reference time is on the same clock as the points' times. The rotation that applies to a
  // point is its time less this one: a point at 100 in a frame with reference time 40 is 60 s into
  // the rotation.
  PICoordReferenceFrame f = frame(PI_COORDSYS_ECI);
  f.referenceTimeEci = referenceTime;
  return f;
}

PICoordReferenceFrame withDatum(PICoordReferenceFrame f, int datum, double offset = 0.0)
{
  // The frame comes in by value, so the shared constants such as kEnuHere can be passed without
  // being changed. The offset is the height of the user datum above the ellipsoid: with 30, an
  // altitude of 2500 on the datum is 2530 on WGS-84.
  f.verticalDatum = datum;
  f.userVertOffsetValue = offset;
  return f;
}

// The origin the local frames below use, and a second one 60 km away.
const PICoordReferenceFrame kEnuHere = frame(PI_COORDSYS_ENU, 38.8977, -77.0365, 50.0);
// The four systems about this origin differ in their axes and not in their place, so a case
// between two of them can be checked with one converter, as NED to NWU is below.
const PICoordReferenceFrame kNedHere = frame(PI_COORDSYS_NED, 38.8977, -77.0365, 50.0);
const PICoordReferenceFrame kNwuHere = frame(PI_COORDSYS_NWU, 38.8977, -77.0365, 50.0);
// A different origin has differently tilted axes as well as another zero, so going from kEnuHere
// to this frame takes two converters with ECEF between them.
const PICoordReferenceFrame kEnuThere = frame(PI_COORDSYS_ENU, 39.2, -76.6, 10.0);
const PICoordReferenceFrame kXEastHere = frame(PI_COORDSYS_XEAST, 38.8977, -77.0365, 50.0);

PICoordReferenceFrame gtpHere()
{
  // Both offsets and the angle are non-zero and differ from one another, so a conversion that
  // dropped or swapped one of them would give a different position.
  PICoordReferenceFrame f = frame(PI_COORDSYS_GTP, 38.8977, -77.0365, 50.0);
  f.tpXOffset = 1200.0;
  f.tpYOffset = -300.0;
  f.tpAngle = 0.4;
  return f;
}

// A point at `time` in `f`; orientation and velocity only when given.
PIPlatformPoint pointIn(const PICoordReferenceFrame& f, double time, PIPoint position,
                        PIPoint orientation = PI_INVALID_POINT, PIPoint velocity = PI_INVALID_POINT)
{
  // Orientation and velocity are stored even when they were not given; the default is then the
  // invalid point, which state() reads as "korvCore has none" and expectState() expects to come
  // back unchanged.
  PIPlatformPoint p;
  p.frame = f;
  p.time = time;
  p.position = position;
  p.orientation = orientation;
  p.velocity = velocity;
  return p;
}

// Three different values of mixed sign here and in kVel, so that swapped axes or a lost sign show
// in the comparison.
const PIPoint kOri{0.3, 0.1, -0.05};
const PIPoint kVel{120.0, -40.0, 6.0};
// Near Washington, 10 km up: CartConvert's ECEF of (38.8977, -77.0365, 10000).
const PIPoint kEcef{1116772.090510538, -4851369.409177233, 3989764.086454697};
// Latitude and longitude in radians in x and y, altitude in metres in z, which is the order the
// LLA points use throughout.
const PIPoint kLla{38.95 * kDeg, -77.1 * kDeg, 2500.0};

Vec3 vec(const PIPoint& p) { return Vec3(p.x, p.y, p.z); }

// The state of `p` for korvCore, tagged `system`, `eciTime` into the rotation.
Coordinate state(korvCore::CoordinateSystem system, const PIPlatformPoint& p, double eciTime = 0.0)
{
  // Testing x alone is enough for the points that get here: pointIn() stores a whole vector or a
  // wholly invalid one. The half-oriented point of the table has only its y unknown, but its case
  // is a refusal and does not call this.
  Coordinate c(system, vec(p.position), eciTime);
  if (p.orientation.x != kInv)
    c.setOrientation(vec(p.orientation));
  if (p.velocity.x != kInv)
    c.setVelocity(vec(p.velocity));
  return c;
}

CoordinateConverter about(const PICoordReferenceFrame& f, double raise = 0.0)
{
  // Builds a converter whose origin is that of the frame. `raise` lifts the origin to the
  // ellipsoid when its altitude was given on a user datum: 50 m on a datum 30 m up becomes 80 m.
  // The caller passes it because the frame's own datum is not looked at here.
  CoordinateConverter c;
  c.setReferenceOrigin(f.originLla.x, f.originLla.y, f.originLla.z + raise);
  c.setTangentPlaneOffsets(f.tpXOffset, f.tpYOffset, f.tpAngle);
  return c;
}

Coordinate converted(const CoordinateConverter& c, const Coordinate& in, korvCore::CoordinateSystem to)
{
  // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and cannot be
  // used in a function that returns one. After a failed conversion the test goes on with whatever
  // `out` holds and is already marked failed.
  Coordinate out;
  EXPECT_EQ(c.convert(in, out, to), 0);
  return out;
}

// The test's own reading of the system codes, so a wrong mapping in the host shows.
korvCore::CoordinateSystem systemOfCode(int piSystem)
{
  // A code that is not listed becomes COORD_SYS_NONE, so an answer tagged with an unexpected
  // system fails the comparison in expectState() instead of stopping the test.
  switch (piSystem)
  {
  case PI_COORDSYS_NED: return korvCore::COORD_SYS_NED;
  case PI_COORDSYS_NWU: return korvCore::COORD_SYS_NWU;
  case PI_COORDSYS_ENU: return korvCore::COORD_SYS_ENU;
  case PI_COORDSYS_LLA: return korvCore::COORD_SYS_LLA;
  case PI_COORDSYS_ECEF: return korvCore::COORD_SYS_ECEF;
  case PI_COORDSYS_XEAST: return korvCore::COORD_SYS_XEAST;
  case PI_COORDSYS_GTP: return korvCore::COORD_SYS_GTP;
  case PI_COORDSYS_ECI: return korvCore::COORD_SYS_ECI;
  default: return korvCore::COORD_SYS_NONE;
  }
}

// The answer against korvCore's: positions to 1e-6 m (1e-12 rad for latitude and
// longitude), orientations to 1e-9 rad, velocities to 1e-9 m/s; what korvCore has
// not stays unknown.
void expectState(const PIPlatformPoint& got, const Coordinate& want)
{
  // In LLA the first two numbers are radians, and one radian is about 6,400 km on the ground:
  // 1e-12 rad is some 6 micrometres, near the 1e-6 m asked of the other systems. The third number
  // is in metres either way, so it has one tolerance.
  const bool lla = want.coordinateSystem() == korvCore::COORD_SYS_LLA;
  EXPECT_EQ(systemOfCode(got.frame.coordSystem), want.coordinateSystem());
  EXPECT_NEAR(got.position.x, want.position()[0], lla ? 1e-12 : 1e-6);
  EXPECT_NEAR(got.position.y, want.position()[1], lla ? 1e-12 : 1e-6);
  EXPECT_NEAR(got.position.z, want.position()[2], 1e-6);
  // Angles a whole turn apart are the same direction, so the difference is reduced by 2 pi first:
  // 0 against 2 pi gives a remainder of 0 where a plain comparison would fail by 6.28.
  if (want.hasOrientation())
  {
    EXPECT_NEAR(std::remainder(got.orientation.x - want.orientation()[0], 2.0 * M_PI), 0.0, 1e-9);
    EXPECT_NEAR(std::remainder(got.orientation.y - want.orientation()[1], 2.0 * M_PI), 0.0, 1e-9);
    EXPECT_NEAR(std::remainder(got.orientation.z - want.orientation()[2], 2.0 * M_PI), 0.0, 1e-9);
  }
  else
    EXPECT_EQ(got.orientation.x, kInv);
  // When the wanted state has no velocity, the answer must still carry the marker. A converter
  // that turned the marker as if it were a speed would leave some other large number in x.
  if (want.hasVelocity())
  {
    EXPECT_NEAR(got.velocity.x, want.velocity()[0], 1e-9);
    EXPECT_NEAR(got.velocity.y, want.velocity()[1], 1e-9);
    EXPECT_NEAR(got.velocity.z, want.velocity()[2], 1e-9);
  }
  else
    EXPECT_EQ(got.velocity.x, kInv);
}

// One read: a point kept in its frame, asked for in another. `want` is korvCore's
// answer called directly; a case without one is refused, and `refusal` is part
// of what the console says why.
struct FrameCase
{
  // Put on the trace around the case, so a failure in the shared loop says which row it came from.
  const char* name;
  PIPlatformPoint kept;
  PICoordReferenceFrame asked;
  // A function and not a finished Coordinate, so that korvCore is called inside the loop, under
  // the trace of its own case. Left empty, it marks the case as one that must be refused.
  std::function<Coordinate()> want;
  // Must be set wherever `want` is empty: the loop hands it to std::string::find, which may not be
  // given a null pointer.
  const char* refusal = nullptr;
};

// Builds the table for the first test: the answered cases first, then the refused ones, which have
// {} for `want` and a piece of the expected message. The lambdas capture by copy, because they are
// called after this function has returned and its local points are gone.
std::vector<FrameCase> frameCases()
{
  using namespace korvCore;
  // The time of 5 s matters only where ECI is involved, since the elapsed rotation is reckoned
  // from it; the other conversions do not depend on time.
  const PIPlatformPoint ecef = pointIn(frame(PI_COORDSYS_ECEF), 5.0, kEcef, kOri, kVel);
  const PIPlatformPoint lla = pointIn(frame(PI_COORDSYS_LLA), 5.0, kLla, kOri, kVel);
  const PIPlatformPoint ned = pointIn(kNedHere, 5.0, PIPoint{900.0, -2500.0, -1500.0}, kOri, kVel);
  const PIPlatformPoint enu = pointIn(kEnuHere, 5.0, PIPoint{-2500.0, 900.0, 1500.0}, kOri, kVel);
  const PIPlatformPoint xEast = pointIn(kXEastHere, 5.0, PIPoint{-2500.0, 900.0, 1500.0}, kOri, kVel);
  // The same numbers as the ECEF point, here read as ECI coordinates. At time 100 with reference
  // time 40 the frame has turned for 60 s, the figure its cases pass to korvCore.
  const PIPlatformPoint eci = pointIn(eciFrame(40.0), 100.0, kEcef, kOri, kVel);
  const PIPlatformPoint userLla = pointIn(withDatum(frame(PI_COORDSYS_LLA), PI_VERTDATUM_USER, 30.0), 5.0, kLla,
                                          kOri, kVel);
  const PIPlatformPoint userEnu = pointIn(withDatum(kEnuHere, PI_VERTDATUM_USER, 30.0), 5.0,
                                          PIPoint{-2500.0, 900.0, 1500.0}, kOri, kVel);
  // Yaw and roll stay known while the middle angle does not. This is neither a whole orientation
  // nor a missing one, and the table expects a refusal for it.
  PIPlatformPoint halfOriented = lla;
  halfOriented.orientation.y = kInv;

  return {
      {"ECEF to LLA", ecef, frame(PI_COORDSYS_LLA),
       [=] {
         // ECEF and LLA are both fixed to the whole earth, so this and the reverse case use
         // converter functions that need no origin.
         Coordinate out;
         EXPECT_EQ(CoordinateConverter::convertEcefToGeodetic(state(COORD_SYS_ECEF, ecef), out), 0);
         return out;
       }},
      {"LLA to ECEF", lla, frame(PI_COORDSYS_ECEF),
       [=] {
         Coordinate out;
         EXPECT_EQ(CoordinateConverter::convertGeodeticToEcef(state(COORD_SYS_LLA, lla), out), 0);
         return out;
       }},
      {"LLA to ENU about an origin", lla, kEnuHere,
       [=] { return converted(about(kEnuHere), state(COORD_SYS_LLA, lla), COORD_SYS_ENU); }},
      {"LLA to NED about an origin", lla, kNedHere,
       [=] { return converted(about(kNedHere), state(COORD_SYS_LLA, lla), COORD_SYS_NED); }},
      {"NED to NWU about the same origin", ned, kNwuHere,
       [=] { return converted(about(kNedHere), state(COORD_SYS_NED, ned), COORD_SYS_NWU); }},
      {"ENU about one origin to ENU about another", enu, kEnuThere,
       [=] {
         // One converter holds one origin. The point is therefore first taken out of the old
         // tangent plane into ECEF, and then into the plane about the other origin.
         const Coordinate mid = converted(about(kEnuHere), state(COORD_SYS_ENU, enu), COORD_SYS_ECEF);
         return converted(about(kEnuThere), mid, COORD_SYS_ENU);
       }},
      {"LLA to the generic tangent plane", lla, gtpHere(),
       [=] { return converted(about(gtpHere()), state(COORD_SYS_LLA, lla), COORD_SYS_GTP); }},
      {"X-East to LLA", xEast, frame(PI_COORDSYS_LLA),
       [=] { return converted(about(kXEastHere), state(COORD_SYS_XEAST, xEast), COORD_SYS_LLA); }},
      {"ECEF to ECI 95 s after its reference time", ecef, eciFrame(-90.0),
       [=] {
         // The point's time is 5 and the asked reference time is -90, so the elapsed time is 5 -
         // (-90) = 95 s.
         Coordinate out;
         EXPECT_EQ(CoordinateConverter::convertEcefToEci(state(COORD_SYS_ECEF, ecef, 95.0), out), 0);
         return out;
       }},
      {"ECI to ECI with another reference time", eci, eciFrame(70.0),
       [=] {
         // The first conversion undoes the rotation of the kept frame, 100 - 40 = 60 s, and leaves
         // the point in ECEF.
         Coordinate mid;
         EXPECT_EQ(CoordinateConverter::convertEciToEcef(state(COORD_SYS_ECI, eci, 60.0), mid), 0);
         // The second conversion needs the elapsed time of the asked frame, 100 - 70 = 30 s.
         // Without this step it would use the 60 s of the first and return the point where it
         // started.
         mid.setElapsedEciTime(30.0);
         Coordinate out;
         EXPECT_EQ(CoordinateConverter::convertEcefToEci(mid, out), 0);
         return out;
       }},
      {"ECI to LLA", eci, frame(PI_COORDSYS_LLA),
       [=] { return converted(CoordinateConverter(), state(COORD_SYS_ECI, eci, 60.0), COORD_SYS_LLA); }},
      {"LLA on a user datum 30 m up to ECEF", userLla, frame(PI_COORDSYS_ECEF),
       [=] {
         // The altitude is moved to the ellipsoid before the conversion, since the geodetic
         // formulas count height from there: 2500 + 30 = 2530 m.
         PIPlatformPoint onEllipsoid = userLla;
         onEllipsoid.position.z += 30.0;
         Coordinate out;
         EXPECT_EQ(CoordinateConverter::convertGeodeticToEcef(state(COORD_SYS_LLA, onEllipsoid), out), 0);
         return out;
       }},
      {"LLA on WGS-84 to LLA on a user datum", lla, withDatum(frame(PI_COORDSYS_LLA), PI_VERTDATUM_USER, 30.0),
       [=] {
         // The change of datum the other way: the same point is 2500 - 30 = 2470 m above the
         // raised datum. Latitude, longitude, orientation and velocity stay as they were.
         Coordinate out = state(COORD_SYS_LLA, lla);
         out.setPosition(kLla.x, kLla.y, kLla.z - 30.0);
         return out;
       }},
      {"ENU about an origin on a user datum to LLA on WGS-84", userEnu, frame(PI_COORDSYS_LLA),
       [=] { return converted(about(kEnuHere, 30.0), state(COORD_SYS_ENU, userEnu), COORD_SYS_LLA); }},
      {"ECEF on mean sea level, about an origin, to ECEF: nothing to change",
       pointIn(withDatum(frame(PI_COORDSYS_ECEF, 10.0, 20.0, 0.0), PI_VERTDATUM_MSL), 5.0, kEcef, kOri, kVel),
       frame(PI_COORDSYS_ECEF), [=] { return state(COORD_SYS_ECEF, ecef); }},
      {"ECEF without orientation or velocity to LLA: they stay unknown", pointIn(frame(PI_COORDSYS_ECEF), 5.0, kEcef),
       frame(PI_COORDSYS_LLA),
       [=] {
         // Built from the position alone, so that korvCore's answer has neither orientation nor
         // velocity and expectState() takes its branches for unknown values.
         Coordinate out;
         EXPECT_EQ(CoordinateConverter::convertEcefToGeodetic(Coordinate(COORD_SYS_ECEF, vec(kEcef)), out), 0);
         return out;
       }},

      {"asked in coordinate system 6, which names none", lla, frame(6), {}, "coordinate system 6 names no"},
      {"asked in ENU without an origin", lla, frame(PI_COORDSYS_ENU), {}, "has no known origin"},
      {"asked about an origin beyond the pole", lla, frame(PI_COORDSYS_ENU, 91.0, 0.0, 0.0), {},
       "not in [-pi/2, pi/2]"},
      {"asked in NED about an origin at the pole", lla, frame(PI_COORDSYS_NED, 90.0, 0.0, 0.0), {}, "at a pole"},
      {"LLA on mean sea level asked in ECEF", pointIn(withDatum(frame(PI_COORDSYS_LLA), PI_VERTDATUM_MSL), 5.0, kLla),
       frame(PI_COORDSYS_ECEF), {}, "mean sea level needs a geoid model"},
      {"asked on vertical datum 7", lla, withDatum(frame(PI_COORDSYS_LLA), 7), {}, "vertical datum 7"},
      {"a partly known orientation", halfOriented, frame(PI_COORDSYS_ECEF), {}, "orientation is only partly known"},
      {"a point at the earth's centre asked in LLA", pointIn(frame(PI_COORDSYS_ECEF), 5.0, PIPoint{100.0, 0.0, 0.0}),
       frame(PI_COORDSYS_LLA), {}, "within about 43 km of the earth's centre"},
      {"a point at the earth's centre asked in LLA on a user datum",
       pointIn(frame(PI_COORDSYS_ECEF), 5.0, PIPoint{0.0, 0.0, 40000.0}),
       withDatum(frame(PI_COORDSYS_LLA), PI_VERTDATUM_USER, 30.0), {}, "within about 43 km of the earth's centre"},
  };
}

// Adds to the data services fixture a console that can be read back, because the reason for a
// refusal is given as console text and not in the return value.
class PointFramesTest : public DataServicesTest
{
protected:
  void SetUp() override
  {
    DataServicesTest::SetUp();
    host().setConsole(&console_);
  }
  void TearDown() override
  {
    // The host was given a plain pointer to console_, a member of this fixture, so it is taken
    // back here before the fixture goes away.
    host().setConsole(nullptr);
    DataServicesTest::TearDown();
  }

  // A new platform holding `points`.
  unsigned long platformWith(const std::vector<PIPlatformPoint>& points)
  {
    // The header keeps its defaults; these tests find their platform by the returned id. An id of
    // 0 means that none was created, and addDataPoint answers 0 when the point was taken.
    PIPlatformHeader header;
    const unsigned long id = createPlatform(&header, nullptr);
    EXPECT_NE(id, 0u);
    for (const PIPlatformPoint& p : points)
      EXPECT_EQ(addDataPoint(id, &p), 0);
    return id;
  }

  // Returns the text written since the last call and empties the buffer. Called just before a
  // read, it throws away what the setup said, so that the next call gives the messages of that
  // read alone.
  std::string console()
  {
    const std::string text = console_.str();
    console_.str("");
    return text;
  }

private:
  std::ostringstream console_;
};

}  // namespace


// Each case through getDataPoint: the converted point, or the refusal as before a
// point could be converted at all: failure, the point untouched, the reason said.
TEST_F(PointFramesTest, APointIsAnsweredInTheAskedFrameOrRefusedWithTheReason)
{
  for (const FrameCase& c : frameCases())
  {
    SCOPED_TRACE(c.name);
    // A new platform for each case holds that one point, so no point of an earlier case can be the
    // answer.
    const unsigned long id = platformWith({c.kept});
    console();
    PIPlatformPoint got;
    // The return value is true on failure. Asking for the point's own time with the inclusive
    // method finds the point for certain, so a failure here comes from the conversion.
    const bool failed = getDataPoint(id, c.kept.time, &got, PI_RETRIEVE_PREVIOUS_INCLUSIVE, c.asked);
    const std::string said = console();
    if (c.want)
    {
      ASSERT_FALSE(failed) << said;
      EXPECT_EQ(said, "");
      EXPECT_EQ(got.time, c.kept.time);
      // The answer must carry the frame that was asked for, including its datum and reference
      // time; with the kept frame's values the converted numbers would be read wrongly later.
      EXPECT_EQ(got.frame.coordSystem, c.asked.coordSystem);
      EXPECT_EQ(got.frame.verticalDatum, c.asked.verticalDatum);
      EXPECT_EQ(got.frame.referenceTimeEci, c.asked.referenceTimeEci);
      expectState(got, c.want());
    }
    else
    {
      EXPECT_TRUE(failed);
      // `got` was default-constructed, so its time and position still hold the marker unless the
      // refused read wrote to them.
      EXPECT_EQ(got.time, kInv) << "untouched";
      EXPECT_EQ(got.position.x, kInv) << "untouched";
      EXPECT_NE(said.find("getDataPoint refused: platform " + std::to_string(id) +
                          " cannot give its point in coordinate system " + std::to_string(c.asked.coordSystem)),
                std::string::npos)
          << said;
      // The beginning of the message names the platform and the asked system, and this piece of it
      // the cause. Both are searched for, so the wording around them may change.
      EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
    }
  }
}

// Geodetic <-> ECEF and geodetic -> X-East against CartConvert, both ways round.
TEST_F(PointFramesTest, LlaEcefAndXEastAgreeWithGeographicLib)
{
  // A row of the reference table: latitude and longitude in degrees, height in metres, and the
  // ECEF position that belongs to them.
  struct Geocentric
  {
    double lat, lon, h, x, y, z;
  };
  // The same .inc file is included twice in this test and the macro defined around it picks the
  // table. It is undefined again straight away, so that the second include does not bring these
  // rows along.
  const Geocentric geocentric[] = {
#define KORV_CARTCONVERT_GEOCENTRIC
#include "framework/data/tests/data/point_frames_cartconvert.inc"
#undef KORV_CARTCONVERT_GEOCENTRIC
  };
  for (const Geocentric& g : geocentric)
  {
    SCOPED_TRACE(std::to_string(g.lat) + " " + std::to_string(g.lon) + " " + std::to_string(g.h));
    const PIPoint lla{g.lat * kDeg, g.lon * kDeg, g.h};
    // Both forms of the same place go on one platform at times 1 and 2. Reading time 1 in ECEF
    // tests one direction and reading time 2 in LLA the other, each starting from the reference
    // numbers and not from the result of the other.
    const unsigned long id =
        platformWith({pointIn(frame(PI_COORDSYS_LLA), 1.0, lla), pointIn(frame(PI_COORDSYS_ECEF), 2.0,
                                                                         PIPoint{g.x, g.y, g.z})});
    PIPlatformPoint ecef, back;
    ASSERT_FALSE(getDataPoint(id, 1.0, &ecef, PI_RETRIEVE_PREVIOUS_INCLUSIVE, frame(PI_COORDSYS_ECEF)));
    EXPECT_NEAR(ecef.position.x, g.x, 1e-7);
    EXPECT_NEAR(ecef.position.y, g.y, 1e-7);
    EXPECT_NEAR(ecef.position.z, g.z, 1e-7);
    ASSERT_FALSE(getDataPoint(id, 2.0, &back, PI_RETRIEVE_PREVIOUS_INCLUSIVE, frame(PI_COORDSYS_LLA)));
    // 3e-11 rad of latitude is about 0.2 mm on the ground.
    EXPECT_NEAR(back.position.x, lla.x, 3e-11);
    if (std::fabs(g.lat) < 90.0)  // at a pole every longitude is the same point
    {
      // The remainder lets -180 and 180 degrees count as the same meridian.
      EXPECT_NEAR(std::remainder(back.position.y - lla.y, 2.0 * M_PI), 0.0, 1e-13);
    }
    EXPECT_NEAR(back.position.z, g.h, 4e-8);
  }

  // A row of the second table: the origin of the plane, a point in geodetic coordinates, and the
  // same point in the plane's x, y and z. Angles are in degrees.
  struct XEast
  {
    double lat0, lon0, h0, lat, lon, h, x, y, z;
  };
  const XEast xEast[] = {
#define KORV_CARTCONVERT_XEAST
#include "framework/data/tests/data/point_frames_cartconvert.inc"
#undef KORV_CARTCONVERT_XEAST
  };
  for (const XEast& g : xEast)
  {
    SCOPED_TRACE(std::to_string(g.lat) + " " + std::to_string(g.lon) + " " + std::to_string(g.h));
    // The one frame serves as the asked frame of the first read and the kept frame of the second,
    // so both directions use the same origin.
    const PICoordReferenceFrame plane = frame(PI_COORDSYS_XEAST, g.lat0, g.lon0, g.h0);
    const unsigned long id = platformWith({pointIn(frame(PI_COORDSYS_LLA), 1.0, PIPoint{g.lat * kDeg, g.lon * kDeg, g.h}),
                                           pointIn(plane, 2.0, PIPoint{g.x, g.y, g.z})});
    PIPlatformPoint local, back;
    ASSERT_FALSE(getDataPoint(id, 1.0, &local, PI_RETRIEVE_PREVIOUS_INCLUSIVE, plane));
    EXPECT_NEAR(local.position.x, g.x, 1e-6);
    EXPECT_NEAR(local.position.y, g.y, 1e-6);
    EXPECT_NEAR(local.position.z, g.z, 1e-6);
    ASSERT_FALSE(getDataPoint(id, 2.0, &back, PI_RETRIEVE_PREVIOUS_INCLUSIVE, frame(PI_COORDSYS_LLA)));
    EXPECT_NEAR(back.position.x, g.lat * kDeg, 1e-12);
    EXPECT_NEAR(back.position.y, g.lon * kDeg, 1e-12);
    EXPECT_NEAR(back.position.z, g.h, 1e-6);
  }
}

// A point at rest on the equator at longitude 0, read in ECI 60 s after the ECI
// frame's reference time: turned eastward by the earth's rotation, and moving with it.
TEST_F(PointFramesTest, EciTurnsWithTheEarthFromTheFramesReferenceTime)
{
  // The equatorial radius of WGS-84, so (a, 0, 0) is the point on the ellipsoid at latitude and
  // longitude 0.
  const double a = 6378137.0;
  // The velocity is given as zero and not left unknown. A known zero in the turning earth is a
  // real speed in ECI, about 465 m/s eastward here, while an unknown one would stay unknown and
  // leave nothing to check.
  const unsigned long id =
      platformWith({pointIn(frame(PI_COORDSYS_ECEF), 100.0, PIPoint{a, 0.0, 0.0}, PI_INVALID_POINT,
                            PIPoint{0.0, 0.0, 0.0})});
  PIPlatformPoint got;
  ASSERT_FALSE(getDataPoint(id, 100.0, &got, PI_RETRIEVE_PREVIOUS_INCLUSIVE, eciFrame(40.0)));
  // 100 - 40 = 60 s of rotation is 0.004375 rad. The point has then moved about 27.9 km along y,
  // so a wrong sign or a missed reference time fails by far more than the tolerance.
  const double theta = kEarthRate * 60.0;
  EXPECT_NEAR(got.position.x, a * std::cos(theta), 1e-6);
  EXPECT_NEAR(got.position.y, a * std::sin(theta), 1e-6);
  EXPECT_NEAR(got.position.z, 0.0, 1e-9);
  EXPECT_NEAR(got.velocity.x, -kEarthRate * a * std::sin(theta), 1e-9);
  EXPECT_NEAR(got.velocity.y, kEarthRate * a * std::cos(theta), 1e-9);
  EXPECT_NEAR(got.velocity.z, 0.0, 1e-12);

  PIPlatformPoint atReference;
  // Time 40 is the reference time itself, so no rotation has taken place and ECEF and ECI give the
  // same numbers.
  const unsigned long still = platformWith({pointIn(frame(PI_COORDSYS_ECEF), 40.0, PIPoint{a, 0.0, 0.0})});
  ASSERT_FALSE(getDataPoint(still, 40.0, &atReference, PI_RETRIEVE_PREVIOUS_INCLUSIVE, eciFrame(40.0)));
  EXPECT_NEAR(atReference.position.x, a, 1e-9) << "the axes coincide at the reference time";
  EXPECT_NEAR(atReference.position.y, 0.0, 1e-9);
}

// Interpolating between a point kept in ECEF and one kept in LLA: both neighbours
// in the asked frame, then blended there; when the later one cannot be given in
// it, the point before is the answer.
TEST_F(PointFramesTest, InterpolationBlendsNeighboursFromDifferentFramesInTheAskedFrame)
{
  using namespace korvCore;
  // a and b differ in frame, position and yaw. The third point is on mean sea level, which cannot
  // be converted to ECEF here, and serves the last part of the test.
  const PIPlatformPoint a = pointIn(frame(PI_COORDSYS_ECEF), 0.0, kEcef, kOri, kVel);
  const PIPlatformPoint b = pointIn(frame(PI_COORDSYS_LLA), 10.0, kLla, PIPoint{0.5, 0.0, 0.0}, kVel);
  const PIPlatformPoint msl = pointIn(withDatum(frame(PI_COORDSYS_LLA), PI_VERTDATUM_MSL), 20.0, kLla);
  const unsigned long id = platformWith({a, b, msl});
  const double f = 0.25;  // 2.5 s of the 10 between them

  PIPlatformPoint inLla;
  ASSERT_FALSE(getDataPoint(id, 2.5, &inLla, PI_RETRIEVE_INTERPOLATE, frame(PI_COORDSYS_LLA)));
  // Only the earlier neighbour needs converting, since b is already kept in LLA. The expected
  // values are then a + 0.25 * (b - a) for each number.
  Coordinate aLla;
  ASSERT_EQ(CoordinateConverter::convertEcefToGeodetic(state(COORD_SYS_ECEF, a), aLla), 0);
  EXPECT_EQ(inLla.time, 2.5);
  EXPECT_EQ(inLla.frame.coordSystem, PI_COORDSYS_LLA);
  EXPECT_NEAR(inLla.position.x, aLla.lat() + f * (kLla.x - aLla.lat()), 1e-12);
  EXPECT_NEAR(inLla.position.y, aLla.lon() + f * (kLla.y - aLla.lon()), 1e-12);
  EXPECT_NEAR(inLla.position.z, aLla.alt() + f * (kLla.z - aLla.alt()), 1e-6);
  // Yaw is blended the short way round: the remainder keeps the step within half a turn, so a
  // blend from 3.1 to -3.1 rad would pass through pi and not back through 0.
  EXPECT_NEAR(inLla.orientation.x, aLla.yaw() + f * std::remainder(0.5 - aLla.yaw(), 2.0 * M_PI), 1e-9);
  EXPECT_NEAR(inLla.velocity.x, aLla.vx() + f * (kVel.x - aLla.vx()), 1e-9);

  PIPlatformPoint inEnu;
  ASSERT_FALSE(getDataPoint(id, 2.5, &inEnu, PI_RETRIEVE_INTERPOLATE, kEnuHere));
  // Here both neighbours must be converted before blending. A straight line in ENU is not a
  // straight line in latitude and longitude, so blending first would give another point.
  const Coordinate aEnu = converted(about(kEnuHere), state(COORD_SYS_ECEF, a), COORD_SYS_ENU);
  const Coordinate bEnu = converted(about(kEnuHere), state(COORD_SYS_LLA, b), COORD_SYS_ENU);
  EXPECT_EQ(inEnu.frame.coordSystem, PI_COORDSYS_ENU);
  for (int i = 0; i < 3; ++i)
  {
    const double got[] = {inEnu.position.x, inEnu.position.y, inEnu.position.z};
    EXPECT_NEAR(got[i], aEnu.position()[i] + f * (bEnu.position()[i] - aEnu.position()[i]), 1e-6) << i;
  }

  PIPlatformPoint beforeMsl;
  // 15 lies between b at 10 and the mean sea level point at 20. The answer is b converted to ECEF,
  // with its own time of 10 and not the 15 asked for.
  ASSERT_FALSE(getDataPoint(id, 15.0, &beforeMsl, PI_RETRIEVE_INTERPOLATE, frame(PI_COORDSYS_ECEF)));
  Coordinate bEcef;
  ASSERT_EQ(CoordinateConverter::convertGeodeticToEcef(state(COORD_SYS_LLA, b), bEcef), 0);
  EXPECT_EQ(beforeMsl.time, 10.0) << "the point before: the later one is on mean sea level";
  EXPECT_NEAR(beforeMsl.position.x, bEcef.x(), 1e-6);
}

// A window of points kept in three frames, read in ECEF: each converted. With one
// that cannot be, the read is refused and the vector keeps what it held.
TEST_F(PointFramesTest, AWindowIsAnsweredWholeInTheAskedFrameOrNotAtAll)
{
  using namespace korvCore;
  const PIPlatformPoint a = pointIn(frame(PI_COORDSYS_ECEF), 0.0, kEcef, kOri, kVel);
  const PIPlatformPoint b = pointIn(frame(PI_COORDSYS_LLA), 10.0, kLla, kOri, kVel);
  // Kept without a velocity, so the window also shows that a value unknown for one point stays
  // unknown beside points that have it.
  const PIPlatformPoint c = pointIn(kEnuHere, 20.0, PIPoint{-2500.0, 900.0, 1500.0}, kOri);
  const unsigned long id = platformWith({a, b, c});
  console();

  std::vector<PIPlatformPoint> window;
  // getDataPoints answers 0 for success and 1 for failure. The window takes in both its ends: the
  // points at 0 and 20 are expected in it.
  ASSERT_EQ(getDataPoints(id, 0.0, 20.0, &window, frame(PI_COORDSYS_ECEF)), 0) << console();
  ASSERT_EQ(window.size(), 3u);
  expectState(window[0], state(COORD_SYS_ECEF, a));
  Coordinate bEcef;
  ASSERT_EQ(CoordinateConverter::convertGeodeticToEcef(state(COORD_SYS_LLA, b), bEcef), 0);
  expectState(window[1], bEcef);
  expectState(window[2], converted(about(kEnuHere), state(COORD_SYS_ENU, c), COORD_SYS_ECEF));

  // Put after the three convertible points, so a read that appended as it went would have added
  // three before meeting this one.
  const PIPlatformPoint msl = pointIn(withDatum(frame(PI_COORDSYS_LLA), PI_VERTDATUM_MSL), 30.0, kLla);
  ASSERT_EQ(addDataPoint(id, &msl), 0);
  // The vector starts with one element. After the refusal it must still have just that one, which
  // rules out clearing as well as appending.
  std::vector<PIPlatformPoint> kept(1);
  EXPECT_EQ(getDataPoints(id, 0.0, 30.0, &kept, frame(PI_COORDSYS_ECEF)), 1);
  EXPECT_EQ(kept.size(), 1u) << "nothing appended";
  const std::string said = console();
  EXPECT_NE(said.find("getDataPoints refused: platform " + std::to_string(id) +
                      " cannot give its points in coordinate system 4: "),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("mean sea level"), std::string::npos) << said;
}

// The conversion itself carries an acceleration when the state has one.
TEST(FrameConversion, AnAccelerationIsConvertedWithTheState)
{
  using namespace korvCore;
  // Calls the host's conversion function directly and needs no fixture: the points in the tests
  // above are built without an acceleration.
  Coordinate in(COORD_SYS_ECEF, vec(kEcef), vec(kOri), vec(kVel), Vec3(1.0, -2.0, 0.5));
  Coordinate got;
  std::string why;
  // `in` has no elapsed time set yet. The function is given the point's time, 100, and the frame's
  // reference time, 40, and must work out the 60 s itself.
  ASSERT_TRUE(korvStandin::convertBetweenFrames(in, frame(PI_COORDSYS_ECEF), eciFrame(40.0), 100.0, got, why)) << why;
  Coordinate want;
  // Set only after the call under test, for the direct call to korvCore that gives the expected
  // value.
  in.setElapsedEciTime(60.0);
  ASSERT_EQ(CoordinateConverter::convertEcefToEci(in, want), 0);
  ASSERT_TRUE(got.hasAcceleration());
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(got.acceleration()[i], want.acceleration()[i], 1e-12) << i;
  EXPECT_EQ(got.elapsedEciTime(), 60.0);
}
