// The entity records: presets of the request record, the headers and the points.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/PIDataRecords.h"

namespace
{
using namespace PIData;

// The comparison is exact on purpose: the marker is a whole number that a double holds exactly and
// it is stored, not computed, so no tolerance is needed.
void expectInvalid(const PIPoint& p)
{
  EXPECT_EQ(p.x, PI_INVALID_DOUBLE);
  EXPECT_EQ(p.y, PI_INVALID_DOUBLE);
  EXPECT_EQ(p.z, PI_INVALID_DOUBLE);
}

// The presets are mixed: the origin starts as the invalid point, while the offsets, the angle and
// the user values start at 0.0. A zero in one of those therefore does not tell "unset" from "set
// to zero". EXPECT is used throughout, so one run reports every member that differs.
void expectDefaultFrame(const PICoordReferenceFrame& f)
{
  EXPECT_EQ(f.coordSystem, PI_COORDSYS_ECEF);
  expectInvalid(f.originLla);
  EXPECT_EQ(f.verticalDatum, PI_VERTDATUM_WGS84);
  EXPECT_EQ(f.userVertOffsetValue, 0.0);
  EXPECT_EQ(f.magneticVariance, PI_MAGVAR_TRUE);
  EXPECT_EQ(f.userMagVarValue, 0.0);
  EXPECT_EQ(f.tpXOffset, 0.0);
  EXPECT_EQ(f.tpYOffset, 0.0);
  EXPECT_EQ(f.tpAngle, 0.0);
  EXPECT_EQ(f.referenceTimeEci, 0.0);
}

TEST(EntityRecords, InvalidValueConstants)
{
  // The literal is pinned here because the helpers compare against the constant itself and would
  // follow it if its value changed.
  EXPECT_EQ(PI_INVALID_DOUBLE, -999999999.0);
  expectInvalid(PI_INVALID_POINT);
  expectDefaultFrame(PI_DEFAULT_REFFRAME);
}

TEST(EntityRecords, FreshRequestRecordHoldsItsPresets)
{
  PI_DATA_STRUCT r;
  EXPECT_EQ(r.id, 0u);
  EXPECT_EQ(r.secondId, 0u);
  EXPECT_TRUE(r.name.empty());
  EXPECT_EQ(r.x, -999999999.0);
  EXPECT_EQ(r.y, -999999999.0);
  EXPECT_EQ(r.z, -999999999.0);
  EXPECT_EQ(r.firstPointer, nullptr);
  EXPECT_EQ(r.secondPointer, nullptr);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.color, 0u);
  EXPECT_EQ(r.time, 0.0);
  EXPECT_EQ(r.objectType, 0);
  // The array is copied into a vector so that the length is compared as well: PI_OPT_COUNT has to
  // be 9 to match the nine presets listed, five of which, indexes 2 to 7 apart from none, are not
  // zero.
  EXPECT_EQ(std::vector<int>(r.options, r.options + PI_OPT_COUNT), (std::vector<int>{0, 0, 2, 2, 2, 2, 2, 2, 0}));
}

TEST(EntityRecords, RequestRecordIsDestroyedThroughItsBase)
{
  PI_DATA_BASE_CLASS* r = new PI_DATA_STRUCT;
  static_cast<PI_DATA_STRUCT*>(r)->name = std::string(100, 'x');  // heap text: leaks if not released
  // Deleting through the base pointer reaches the derived destructor, and with it the string, only
  // if the base destructor is virtual. Nothing is asserted, so a leak shows only when the test
  // runs under a leak checker.
  delete r;
}

TEST(EntityRecords, DefaultPlatformPointIsInvalidInTheDefaultFrame)
{
  PIPlatformPoint p;
  expectInvalid(p.position);
  expectInvalid(p.orientation);
  expectInvalid(p.velocity);
  expectInvalid(p.extraPoint);
  EXPECT_EQ(p.time, PI_INVALID_DOUBLE);
  expectDefaultFrame(p.frame);
}

// The name presets differ in spelling and the comparison is case-sensitive: "Unknown" for
// platform, projector and custom rendering, "UNKNOWN" for beam and gate, empty for lob and laser.
TEST(EntityRecords, DefaultHeaders)
{
  PIPlatformHeader platform;
  EXPECT_EQ(platform.name, "Unknown");
  EXPECT_EQ(platform.iconName, "UnknownV.png");
  EXPECT_EQ(platform.originalId, 0u);

  PIBeamHeader beam;
  EXPECT_EQ(beam.name, "UNKNOWN");
  EXPECT_EQ(beam.azimuthOffset, PI_INVALID_DOUBLE);
  EXPECT_EQ(beam.elevationOffset, PI_INVALID_DOUBLE);
  EXPECT_EQ(beam.horizontalBeamWidth, PI_INVALID_DOUBLE);
  EXPECT_EQ(beam.verticalBeamWidth, PI_INVALID_DOUBLE);
  EXPECT_EQ(beam.targetPlatform, 0u);
  EXPECT_EQ(beam.type, 0);
  EXPECT_FALSE(beam.missileOffset);
  EXPECT_EQ(beam.originalId, 0u);

  PIGateHeader gate;
  EXPECT_EQ(gate.name, "UNKNOWN");
  EXPECT_EQ(gate.type, 0);
  EXPECT_EQ(gate.originalId, 0u);

  PILobHeader lob;
  EXPECT_TRUE(lob.name.empty());
  EXPECT_EQ(lob.originalId, 0u);
  // Unlike the beam and gate types, which start at 0, this one starts at 2.
  EXPECT_EQ(lob.type, 2);

  PILaserHeader laser;
  EXPECT_TRUE(laser.name.empty());
  expectDefaultFrame(laser.frame);
  EXPECT_FALSE(laser.type);

  PIProjectorHeader projector;
  EXPECT_EQ(projector.name, "Unknown");
  EXPECT_EQ(projector.originalId, 0u);

  PICustomRenderingHeader custom;
  EXPECT_EQ(custom.name, "Unknown");
  EXPECT_TRUE(custom.renderer.empty());
  EXPECT_EQ(custom.originalId, 0u);
}

TEST(EntityRecords, DefaultPointsAreInvalid)
{
  PIBeamPoint beam;
  EXPECT_EQ(beam.azimuth, PI_INVALID_DOUBLE);
  EXPECT_EQ(beam.length, PI_INVALID_DOUBLE);
  EXPECT_EQ(beam.time, PI_INVALID_DOUBLE);
  PIGatePoint gate;
  EXPECT_EQ(gate.time, PI_INVALID_DOUBLE);
  EXPECT_EQ(gate.centroid, PI_INVALID_DOUBLE);
  PILobPoint lob;
  EXPECT_EQ(lob.range, PI_INVALID_DOUBLE);
  PILaserPoint laser;
  EXPECT_EQ(laser.roll, PI_INVALID_DOUBLE);
  PILaserOffset offset;
  EXPECT_EQ(offset.z, PI_INVALID_DOUBLE);
  PIProjectorPoint projector;
  EXPECT_EQ(projector.fov, PI_INVALID_DOUBLE);
  PIGenericDataPoint generic;
  EXPECT_EQ(generic.expireTime, PI_INVALID_DOUBLE);
  EXPECT_TRUE(generic.tag.empty());
}

// A vector of points is an array of the records as the host reads it.
TEST(EntityRecords, PointVectorsHaveTheRecordStride)
{
  // Two elements are needed, because the distance between records shows only where the second one
  // begins.
  std::vector<PIGatePoint> gates(2);
  gates[1].time = 7.0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(gates.data());
  double firstMember = 0.0;
  // Byte 64 is the start of gates[1] only if a record is exactly 64 bytes long. The copy through
  // memcpy reads the double without aliasing or alignment trouble.
  std::memcpy(&firstMember, bytes + 64, sizeof firstMember);
  EXPECT_EQ(firstMember, 7.0) << "gate points are 64 bytes with time first";

  std::vector<PIBeamPoint> beams(2);
  beams[1].time = 9.0;
  bytes = reinterpret_cast<const unsigned char*>(beams.data());
  double lastMember = 0.0;
  // Beam 1 starts at byte 32 and its last double at 24 within the record, so the value is read
  // from bytes 56 to 63.
  std::memcpy(&lastMember, bytes + 32 + 24, sizeof lastMember);
  EXPECT_EQ(lastMember, 9.0) << "beam points are 32 bytes with time last";
}

TEST(EntityRecords, EnumerationValues)
{
  // 511 is 2^9 - 1, the nine lowest bits set: each of these bits has to come from some name in the
  // list, and none of the names may carry a higher bit.
  EXPECT_EQ(PI_OBJECT_PLATFORM | PI_OBJECT_BEAM | PI_OBJECT_GATE | PI_OBJECT_ALL | PI_OBJECT_GENERICDATA |
                PI_OBJECT_LASER | PI_OBJECT_LOB | PI_OBJECT_PROJECTOR | PI_OBJECT_CUSTOMRENDERING,
            511);
  EXPECT_EQ(PI_RETRIEVE_CURRENT, 7);
  EXPECT_EQ(PI_COORDSYS_GTP, 8);
  EXPECT_EQ(PI_COORDSYS_ECI, 9);
  EXPECT_EQ(PI_VERTDATUM_USER, 13);
  EXPECT_EQ(PI_MAGVAR_USER, 3);
  EXPECT_EQ(PI_FLUSH_TSPI, 1);
  EXPECT_EQ(PI_UNICAST, 2);
  EXPECT_EQ(PI_CLOCKMODE_SIMULATION, 3);
}
}
