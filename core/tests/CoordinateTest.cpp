/*
 * Pins down how a Coordinate behaves as a plain value: a system, four vectors, a time, and flags
 * telling whether velocity, orientation and acceleration are present. Position has no flag. An
 * absent vector reads as zero, so only the flag separates it from a real zero. Construction,
 * clearing and copying are checked over all fields at once, the setters through single accessors.
 */
#include <gtest/gtest.h>
#include "core/Coordinate.h"

using namespace korvCore;

namespace
{

// The velocity comes before the orientation here, while the Coordinate constructors take the
// orientation first. Swapping them compiles, since both are Vec3.
void expectAllFields(const Coordinate& c, CoordinateSystem system, const Vec3& pos, const Vec3& vel, const Vec3& ori, const Vec3& acc,
  double time, bool hasVel, bool hasOri, bool hasAcc)
{
  EXPECT_EQ(system, c.coordinateSystem());
  EXPECT_EQ(pos, c.position());
  EXPECT_EQ(vel, c.velocity());
  EXPECT_EQ(ori, c.orientation());
  EXPECT_EQ(acc, c.acceleration());
  EXPECT_EQ(time, c.elapsedEciTime());
  EXPECT_EQ(hasVel, c.hasVelocity());
  EXPECT_EQ(hasOri, c.hasOrientation());
  EXPECT_EQ(hasAcc, c.hasAcceleration());
}

// Relies on a default Vec3 being all zeros. It stands for absent parts and, once, for a real zero
// acceleration.
const Vec3 ZERO;

TEST(Coordinate, DefaultAndClearedAreTheSame)
{
  expectAllFields(Coordinate(), COORD_SYS_NONE, ZERO, ZERO, ZERO, ZERO, 0.0, false, false, false);
  Coordinate c(COORD_SYS_ECEF, Vec3(1, 2, 3), Vec3(0.1, 0.2, 0.3), Vec3(4, 5, 6), Vec3(7, 8, 9), 12.0);
  c.clear();
  expectAllFields(c, COORD_SYS_NONE, ZERO, ZERO, ZERO, ZERO, 0.0, false, false, false);
}

TEST(Coordinate, ClearToASystemAndTime)
{
  Coordinate c(COORD_SYS_ECEF, Vec3(1, 2, 3), Vec3(0.1, 0.2, 0.3), Vec3(4, 5, 6), Vec3(7, 8, 9), 3.0);
  // Clearing to a system and time must still drop the old vectors and all three flags.
  c.clear(COORD_SYS_LLA, 12.5);
  expectAllFields(c, COORD_SYS_LLA, ZERO, ZERO, ZERO, ZERO, 12.5, false, false, false);
}

TEST(Coordinate, ConstructorsSetTheFlagsOfTheirParts)
{
  const Vec3 p(1, 2, 3), o(0.1, 0.2, 0.3), v(4, 5, 6);
  expectAllFields(Coordinate(COORD_SYS_NED, p, 2.0), COORD_SYS_NED, p, ZERO, ZERO, ZERO, 2.0, false, false, false);
  expectAllFields(Coordinate(COORD_SYS_NED, p, o, 2.0), COORD_SYS_NED, p, ZERO, o, ZERO, 2.0, false, true, false);
  expectAllFields(Coordinate(COORD_SYS_NED, p, o, v, 2.0), COORD_SYS_NED, p, v, o, ZERO, 2.0, true, true, false);
  // an all-zero acceleration is still an acceleration
  expectAllFields(Coordinate(COORD_SYS_NED, p, o, v, ZERO, 2.0), COORD_SYS_NED, p, v, o, ZERO, 2.0, true, true, true);
}

TEST(Coordinate, SettersAndFlags)
{
  Coordinate c;
  c.setVelocity(1, 2, 3);
  c.setPosition(4, 5, 6);  // no flag changes
  EXPECT_TRUE(c.hasVelocity());
  EXPECT_FALSE(c.hasOrientation());
  // Latitude, longitude and altitude share storage with x, y and z, as the last check of this test
  // shows.
  c.setPositionLLA(0.1, 0.2, 30.0);
  EXPECT_EQ(0.1, c.lat());
  EXPECT_EQ(0.2, c.lon());
  EXPECT_EQ(30.0, c.alt());
  c.setOrientationEuler(0.4, 0.5, 0.6);
  EXPECT_TRUE(c.hasOrientation());
  EXPECT_EQ(0.4, c.yaw());
  EXPECT_EQ(0.5, c.pitch());
  EXPECT_EQ(0.6, c.roll());
  c.setAcceleration(Vec3(7, 8, 9));
  EXPECT_TRUE(c.hasAcceleration());
  EXPECT_EQ(9.0, c.az());
  c.setElapsedEciTime(99.0);
  EXPECT_EQ(99.0, c.elapsedEciTime());
  // Changing the system only relabels the coordinate; the position numbers are not converted.
  c.setCoordinateSystem(COORD_SYS_XEAST);
  EXPECT_EQ(COORD_SYS_XEAST, c.coordinateSystem());
  EXPECT_EQ(Vec3(0.1, 0.2, 30.0), c.position());
}

TEST(Coordinate, CopiesAreCompleteAndSelfAssignmentKeepsEverything)
{
  const Coordinate a(COORD_SYS_ECI, Vec3(1, 2, 3), Vec3(0.1, 0.2, 0.3), Vec3(4, 5, 6), Vec3(7, 8, 9), 42.0);
  Coordinate b(a);
  expectAllFields(b, COORD_SYS_ECI, Vec3(1, 2, 3), Vec3(4, 5, 6), Vec3(0.1, 0.2, 0.3), Vec3(7, 8, 9), 42.0, true, true, true);
  Coordinate c;
  c = a;
  expectAllFields(c, COORD_SYS_ECI, Vec3(1, 2, 3), Vec3(4, 5, 6), Vec3(0.1, 0.2, 0.3), Vec3(7, 8, 9), 42.0, true, true, true);
  Coordinate& self = c;
  // An assignment that cleared its target before copying would lose the values here.
  c = self;
  expectAllFields(c, COORD_SYS_ECI, Vec3(1, 2, 3), Vec3(4, 5, 6), Vec3(0.1, 0.2, 0.3), Vec3(7, 8, 9), 42.0, true, true, true);
}

}
