// The host's coordinate systems and reference frames against the core library.

#include <cmath>

#include <gtest/gtest.h>

#include "standin/notify/korvNotify.h"
#include "utils/PUCoordConvert.h"

namespace
{
using PIData::PI_INVALID_DOUBLE;

// A point counts as invalid only when all three components hold the marker. The marker is
// assigned, not computed, so exact comparison works.
bool isInvalid(const PIData::PIPoint& p)
{
  return p.x == PI_INVALID_DOUBLE && p.y == PI_INVALID_DOUBLE && p.z == PI_INVALID_DOUBLE;
}

TEST(CoordConvert, SystemNumbersBothWays)
{
  // Host numbers 6, 7 and 10 and numbers out of range all become LLA, so this direction loses
  // information.
  const std::pair<int, korvCore::CoordinateSystem> toCore[] = {
      {0, korvCore::COORD_SYS_NED},  {1, korvCore::COORD_SYS_NWU}, {2, korvCore::COORD_SYS_ENU},
      {3, korvCore::COORD_SYS_LLA},  {4, korvCore::COORD_SYS_ECEF}, {5, korvCore::COORD_SYS_XEAST},
      {6, korvCore::COORD_SYS_LLA},  {7, korvCore::COORD_SYS_LLA}, {8, korvCore::COORD_SYS_GTP},
      {9, korvCore::COORD_SYS_ECI},  {10, korvCore::COORD_SYS_LLA}, {1000, korvCore::COORD_SYS_LLA},
      {-1, korvCore::COORD_SYS_LLA}};
  for (const auto& c : toCore)
    EXPECT_EQ(PUCoordConvert::convertKorvCore(static_cast<PIData::PICoordSystem_t>(c.first)), c.second) << c.first;

  // 6 and 7 are left out because they become LLA and would come back as 3.
  for (int host : {0, 1, 2, 3, 4, 5, 8, 9})
  {
    const auto system = static_cast<PIData::PICoordSystem_t>(host);
    EXPECT_EQ(PUCoordConvert::convertPICoordSystem(PUCoordConvert::convertKorvCore(system)), system) << host;
  }
  // Core values without a host counterpart fall back to LLA as well, negative ones included.
  for (int core : {0, 9, 10, 77, -3})
    EXPECT_EQ(PUCoordConvert::convertPICoordSystem(static_cast<korvCore::CoordinateSystem>(core)),
              PIData::PI_COORDSYS_LLA)
        << core;
}

// Latitude, longitude and altitude go into x, y and z of the origin. The tangent-plane members and
// the vertical datum keep their defaults unless a test sets them afterwards.
PIData::PICoordReferenceFrame frameAt(int system, double lat, double lon, double alt)
{
  PIData::PICoordReferenceFrame frame;
  frame.coordSystem = system;
  frame.originLla = PIData::PIPoint{lat, lon, alt};
  return frame;
}

korvCore::CoordinateConverter converterAt(double lat, double lon, double alt)
{
  korvCore::CoordinateConverter c;
  c.setReferenceOrigin(lat, lon, alt);
  return c;
}

TEST(CoordConvert, ConverterForAFrame)
{
  // Its origin differs from the (0.1, 0.2, 3) used in several frames below, so the origin of a
  // result tells which of the two it was taken from.
  const korvCore::CoordinateConverter current = converterAt(0.5, 0.25, 100);

  // Systems without an origin keep the given converter, whatever the frame's origin.
  for (int system : {PIData::PI_COORDSYS_ECEF, PIData::PI_COORDSYS_LLA, PIData::PI_COORDSYS_ECI})
  {
    const korvCore::CoordinateConverter c = PUCoordConvert::makeCoordConvert(frameAt(system, 0.1, 0.2, 3), &current);
    EXPECT_EQ(c.referenceOrigin(), korvCore::Vec3(0.5, 0.25, 100)) << system;
  }
  // An invalid origin keeps it too.
  EXPECT_EQ(PUCoordConvert::makeCoordConvert(
                frameAt(PIData::PI_COORDSYS_NED, PI_INVALID_DOUBLE, PI_INVALID_DOUBLE, PI_INVALID_DOUBLE), &current)
                .referenceOrigin(),
            korvCore::Vec3(0.5, 0.25, 100));
  // The same origin serves a flat frame.
  EXPECT_EQ(PUCoordConvert::makeCoordConvert(frameAt(PIData::PI_COORDSYS_NED, 0.5, 0.25, 100), &current)
                .referenceOrigin(),
            korvCore::Vec3(0.5, 0.25, 100));
  // Another origin gets a new converter there.
  EXPECT_EQ(PUCoordConvert::makeCoordConvert(frameAt(PIData::PI_COORDSYS_ENU, 0.1, 0.2, 3), &current)
                .referenceOrigin(),
            korvCore::Vec3(0.1, 0.2, 3));
  // Without a converter: the frame's origin, or (0, 0, 0) when it is invalid.
  EXPECT_EQ(PUCoordConvert::makeCoordConvert(frameAt(PIData::PI_COORDSYS_XEAST, 0.1, 0.2, 3), nullptr)
                .referenceOrigin(),
            korvCore::Vec3(0.1, 0.2, 3));
  // With no converter to keep, even a system without an origin gets one. The state is checked
  // besides the numbers, since zeros alone would say little about whether an origin was set.
  const korvCore::CoordinateConverter zero = PUCoordConvert::makeCoordConvert(
      frameAt(PIData::PI_COORDSYS_ECEF, PI_INVALID_DOUBLE, PI_INVALID_DOUBLE, PI_INVALID_DOUBLE), nullptr);
  EXPECT_EQ(zero.referenceOriginState(), 1);
  EXPECT_EQ(zero.referenceOrigin(), korvCore::Vec3(0, 0, 0));

  // Generic tangent plane: offsets count, and an invalid angle sets no offsets.
  PIData::PICoordReferenceFrame gtp = frameAt(PIData::PI_COORDSYS_GTP, 0.5, 0.25, 100);
  gtp.tpXOffset = 10;
  gtp.tpYOffset = 20;
  gtp.tpAngle = 0.3;
  // The origin equals that of the current converter and only the offsets differ, so comparing
  // origins alone would wrongly keep the current one.
  const korvCore::CoordinateConverter withOffsets = PUCoordConvert::makeCoordConvert(gtp, &current);
  EXPECT_EQ(withOffsets.tangentPlaneOffsetX(), 10);
  EXPECT_EQ(withOffsets.tangentPlaneOffsetY(), 20);
  EXPECT_EQ(withOffsets.tangentPlaneRotation(), 0.3);
  EXPECT_EQ(PUCoordConvert::makeCoordConvert(gtp, &withOffsets).tangentPlaneOffsetX(), 10);  // kept as it is
  // The x and y offsets are still 10 and 20 in the frame. An invalid angle drops all three
  // together, while the origin is still used.
  gtp.tpAngle = PI_INVALID_DOUBLE;
  const korvCore::CoordinateConverter noOffsets = PUCoordConvert::makeCoordConvert(gtp, &current);
  EXPECT_EQ(noOffsets.tangentPlaneOffsetX(), 0);
  EXPECT_EQ(noOffsets.tangentPlaneOffsetY(), 0);
  EXPECT_EQ(noOffsets.tangentPlaneRotation(), 0);
  EXPECT_EQ(noOffsets.referenceOrigin(), korvCore::Vec3(0.5, 0.25, 100));
}

TEST(CoordConvert, GeodeticStateIntoAReferenceFrame)
{
  // The longitude is a little off the converters' 0.25, so the state does not sit at the origin of
  // the local frames used below.
  korvCore::Coordinate state(korvCore::COORD_SYS_LLA, korvCore::Vec3(0.5, 0.26, 500));

  // LLA: the state unchanged; no velocity or orientation given, so those are invalid.
  PIData::PIPlatformPoint point;
  PIData::PICoordReferenceFrame lla = frameAt(PIData::PI_COORDSYS_LLA, 0.1, 0.2, 3);
  lla.verticalDatum = PIData::PI_VERTDATUM_MSL;
  // No converter is needed here because state and frame are both LLA. The frame's own origin has
  // no effect on the position.
  PUCoordConvert::convertToRefFrame(42.5, state, lla, &point, nullptr);
  EXPECT_EQ(point.time, 42.5);
  EXPECT_EQ(point.position.x, 0.5);
  EXPECT_EQ(point.position.z, 500);
  EXPECT_TRUE(isInvalid(point.velocity));
  EXPECT_TRUE(isInvalid(point.orientation));
  EXPECT_TRUE(isInvalid(point.extraPoint));
  EXPECT_EQ(point.frame.verticalDatum, PIData::PI_VERTDATUM_MSL);  // the whole frame copied

  // ECEF through the converter, with velocity and orientation.
  state.setVelocity(10, 20, 30);
  // The same point is filled again below, so the invalid velocity and orientation left by the
  // first call must be overwritten.
  state.setOrientation(0.1, 0.2, 0.3);
  const korvCore::CoordinateConverter converter = converterAt(0.5, 0.25, 100);
  korvCore::Coordinate expected;
  // The expected values come from the same converter and the same state, which is why they can be
  // compared exactly. Without a successful conversion they would mean nothing, so the test stops
  // here on failure.
  ASSERT_EQ(converter.convert(state, expected, korvCore::COORD_SYS_ECEF), 0);
  PUCoordConvert::convertToRefFrame(1, state, frameAt(PIData::PI_COORDSYS_ECEF, 0.5, 0.25, 100), &point, &converter);
  EXPECT_EQ(point.position.x, expected.position()[0]);
  EXPECT_EQ(point.position.y, expected.position()[1]);
  EXPECT_EQ(point.velocity.z, expected.velocity()[2]);
  EXPECT_EQ(point.orientation.x, expected.orientation()[0]);
  EXPECT_EQ(point.frame.coordSystem, PIData::PI_COORDSYS_ECEF);

  // An invalid frame origin: the point's frame takes the converter's origin and
  // tangent-plane offsets; its other members keep their values.
  korvCore::CoordinateConverter tangent = converterAt(0.5, 0.25, 100);
  tangent.setTangentPlaneOffsets(5, 6, 0.7);
  PIData::PIPlatformPoint second;
  // The point and the frame get different datums on purpose. USER surviving the call shows that
  // the frame was not copied whole, unlike the LLA case above.
  second.frame.verticalDatum = PIData::PI_VERTDATUM_USER;
  PIData::PICoordReferenceFrame invalidOrigin =
      frameAt(PIData::PI_COORDSYS_GTP, PI_INVALID_DOUBLE, PI_INVALID_DOUBLE, PI_INVALID_DOUBLE);
  invalidOrigin.verticalDatum = PIData::PI_VERTDATUM_MSL;
  PUCoordConvert::convertToRefFrame(2, state, invalidOrigin, &second, &tangent);
  EXPECT_EQ(second.frame.coordSystem, PIData::PI_COORDSYS_GTP);
  EXPECT_EQ(second.frame.originLla.x, 0.5);
  EXPECT_EQ(second.frame.originLla.y, 0.25);
  EXPECT_EQ(second.frame.originLla.z, 100);
  EXPECT_EQ(second.frame.tpXOffset, 5);
  EXPECT_EQ(second.frame.tpYOffset, 6);
  EXPECT_EQ(second.frame.tpAngle, 0.7);
  EXPECT_EQ(second.frame.verticalDatum, PIData::PI_VERTDATUM_USER);
  // Converting with the tangent-plane converter itself shows that its offsets went into the
  // position and not just into the frame.
  ASSERT_EQ(tangent.convert(state, expected, korvCore::COORD_SYS_GTP), 0);
  EXPECT_DOUBLE_EQ(second.position.x, expected.position()[0]);

  // A local frame without a converter cannot be reached: the point is left alone.
  korvNotify::CaptureSink reports;  // the converter reports the missing origin
  // A new point starts with invalid time and position, so any value written by the failed call
  // would be seen.
  PIData::PIPlatformPoint untouched;
  PUCoordConvert::convertToRefFrame(3, state, frameAt(PIData::PI_COORDSYS_NED, 0.5, 0.25, 1), &untouched, nullptr);
  EXPECT_EQ(untouched.time, PI_INVALID_DOUBLE);
  EXPECT_TRUE(isInvalid(untouched.position));
  // A null point must be accepted and ignored, even for a frame that could be reached.
  PUCoordConvert::convertToRefFrame(3, state, lla, nullptr, nullptr);
}
}
