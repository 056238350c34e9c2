/*
 * Compile-time checks that tie each record of PIDataRecords.h to fixed byte offsets; nothing here
 * runs. A build whose compiler, string type or member order gives another layout stops at the
 * assert of the record concerned, before the host could read a member from the wrong place. The
 * expected numbers are those of the host interface plus one correction, S, added once for each
 * std::string that lies before the member. Frames and points are checked ahead of the larger
 * records that embed them, so a change to a small record can also trip the asserts further down.
 */
#include "framework/data/PIDataRecords.h"

#include <cstddef>

// The host reads these records in place: pin their layouts. Offsets are those of
// the host interface, where a std::string is one pointer wide; with the standard
// library's wider string every member after a string moves by the difference, and
// the asserts say exactly that.
namespace PIData
{
namespace
{
// Extra width of a std::string over the one pointer the host interface counts for it. With a
// 32-byte string and 8-byte pointers S is 24, so a member after one string moves by 24 and a
// member after two strings by 48; with a string one pointer wide S is 0 and the plain offsets
// hold.
constexpr std::size_t S = sizeof(std::string) - sizeof(void*);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(PIPoint) == 24 && offsetof(PIPoint, x) == 0 && offsetof(PIPoint, y) == 8 &&
                  offsetof(PIPoint, z) == 16,
              "point layout");

// Ten slots add up to 96: the origin takes 24 bytes and the nine others 8 each. The two ints,
// coordSystem and verticalDatum, are followed by 4 bytes of padding because an 8-byte aligned
// member comes next, and magneticVariance likewise. The size matters beyond this record, since
// laser headers and platform points hold a frame by value.
static_assert(sizeof(PICoordReferenceFrame) == 96, "frame layout");
static_assert(offsetof(PICoordReferenceFrame, coordSystem) == 0, "frame layout");
static_assert(offsetof(PICoordReferenceFrame, originLla) == 8, "frame layout");
static_assert(offsetof(PICoordReferenceFrame, verticalDatum) == 32, "frame layout");
static_assert(offsetof(PICoordReferenceFrame, userVertOffsetValue) == 40, "frame layout");
static_assert(offsetof(PICoordReferenceFrame, magneticVariance) == 48, "frame layout");
static_assert(offsetof(PICoordReferenceFrame, userMagVarValue) == 56, "frame layout");
static_assert(offsetof(PICoordReferenceFrame, tpXOffset) == 64, "frame layout");
static_assert(offsetof(PICoordReferenceFrame, tpYOffset) == 72, "frame layout");
static_assert(offsetof(PICoordReferenceFrame, tpAngle) == 80, "frame layout");
static_assert(offsetof(PICoordReferenceFrame, referenceTimeEci) == 88, "frame layout");

// The first 16 bytes belong to PI_DATA_BASE_CLASS, including the virtual table pointer, so a
// member added to the base can move everything here. The base and the virtual destructor make this
// class non-standard-layout, where offsetof is only conditionally supported; that is what the
// switched-off warning is about.
static_assert(offsetof(PI_DATA_STRUCT, id) == 16, "entity record layout");
static_assert(offsetof(PI_DATA_STRUCT, secondId) == 24, "entity record layout");
static_assert(offsetof(PI_DATA_STRUCT, name) == 32, "entity record layout");
// First member after the string, so S enters from here on. With S = 24, name covers 32 to 63 and x
// starts at 40 + 24 = 64.
static_assert(offsetof(PI_DATA_STRUCT, x) == 40 + S, "entity record layout");
static_assert(offsetof(PI_DATA_STRUCT, y) == 48 + S, "entity record layout");
static_assert(offsetof(PI_DATA_STRUCT, z) == 56 + S, "entity record layout");
static_assert(offsetof(PI_DATA_STRUCT, firstPointer) == 64 + S, "entity record layout");
static_assert(offsetof(PI_DATA_STRUCT, secondPointer) == 72 + S, "entity record layout");
static_assert(offsetof(PI_DATA_STRUCT, status) == 80 + S, "entity record layout");
static_assert(offsetof(PI_DATA_STRUCT, color) == 84 + S, "entity record layout");
static_assert(offsetof(PI_DATA_STRUCT, time) == 88 + S, "entity record layout");
static_assert(offsetof(PI_DATA_STRUCT, objectType) == 96 + S, "entity record layout");
// objectType ends at 100 + S; the last 4 bytes are tail padding that rounds the record up to its
// 8-byte alignment.
static_assert(sizeof(PI_DATA_STRUCT) == 104 + S, "entity record layout");

// Two strings precede originalId, hence 2 * S: with S = 24 iconName is at 32, originalId at 64 and
// the whole header is 72 bytes.
static_assert(sizeof(PIPlatformHeader) == 24 + 2 * S && offsetof(PIPlatformHeader, iconName) == 8 + S &&
                  offsetof(PIPlatformHeader, originalId) == 16 + 2 * S,
              "platform header layout");
// The int type and the bool missileOffset share one 8-byte slot: type at 48 + S, the bool at 52 +
// S, then 3 bytes of padding before originalId at 56 + S.
static_assert(sizeof(PIBeamHeader) == 64 + S && offsetof(PIBeamHeader, azimuthOffset) == 8 + S &&
                  offsetof(PIBeamHeader, elevationOffset) == 16 + S &&
                  offsetof(PIBeamHeader, horizontalBeamWidth) == 24 + S &&
                  offsetof(PIBeamHeader, verticalBeamWidth) == 32 + S &&
                  offsetof(PIBeamHeader, targetPlatform) == 40 + S && offsetof(PIBeamHeader, type) == 48 + S &&
                  offsetof(PIBeamHeader, missileOffset) == 52 + S && offsetof(PIBeamHeader, originalId) == 56 + S,
              "beam header layout");
static_assert(sizeof(PIGateHeader) == 24 + S && offsetof(PIGateHeader, type) == 8 + S &&
                  offsetof(PIGateHeader, originalId) == 16 + S,
              "gate header layout");
// Here originalId comes before type, the reverse of the gate header. Both headers have the same
// size, so only the offset checks would catch the two members being swapped.
static_assert(sizeof(PILobHeader) == 24 + S && offsetof(PILobHeader, originalId) == 8 + S &&
                  offsetof(PILobHeader, type) == 16 + S,
              "line-of-bearing header layout");
// The embedded frame fills 8 + S to 103 + S, which puts type at 104 + S; the single bool is padded
// to 8 bytes.
static_assert(sizeof(PILaserHeader) == 112 + S && offsetof(PILaserHeader, frame) == 8 + S &&
                  offsetof(PILaserHeader, type) == 104 + S,
              "laser header layout");
static_assert(sizeof(PIProjectorHeader) == 16 + S && offsetof(PIProjectorHeader, originalId) == 8 + S,
              "projector header layout");
static_assert(sizeof(PICustomRenderingHeader) == 24 + 2 * S &&
                  offsetof(PICustomRenderingHeader, renderer) == 8 + S &&
                  offsetof(PICustomRenderingHeader, originalId) == 16 + 2 * S,
              "custom-rendering header layout");

// Four 24-byte PIPoints put time at 96, and the 96-byte frame from 104 ends the record at 200.
// extraPoint has to stay even though nobody writes it, because it holds the 24 bytes in front of
// time.
static_assert(sizeof(PIPlatformPoint) == 200 && offsetof(PIPlatformPoint, orientation) == 24 &&
                  offsetof(PIPlatformPoint, velocity) == 48 && offsetof(PIPlatformPoint, extraPoint) == 72 &&
                  offsetof(PIPlatformPoint, time) == 96 && offsetof(PIPlatformPoint, frame) == 104,
              "platform point layout");
// Beam, line-of-bearing and laser points are all four doubles, 32 bytes, so the size cannot tell
// them apart. The offsets pin where time sits: last in beam and laser points, first in gate and
// line-of-bearing points.
static_assert(sizeof(PIBeamPoint) == 32 && offsetof(PIBeamPoint, azimuth) == 0 &&
                  offsetof(PIBeamPoint, elevation) == 8 && offsetof(PIBeamPoint, length) == 16 &&
                  offsetof(PIBeamPoint, time) == 24,
              "beam point layout: time last");
static_assert(sizeof(PIGatePoint) == 64 && offsetof(PIGatePoint, time) == 0 && offsetof(PIGatePoint, azimuth) == 8 &&
                  offsetof(PIGatePoint, elevation) == 16 && offsetof(PIGatePoint, width) == 24 &&
                  offsetof(PIGatePoint, height) == 32 && offsetof(PIGatePoint, minRange) == 40 &&
                  offsetof(PIGatePoint, maxRange) == 48 && offsetof(PIGatePoint, centroid) == 56,
              "gate point layout: time first");
static_assert(sizeof(PILobPoint) == 32 && offsetof(PILobPoint, time) == 0 && offsetof(PILobPoint, azimuth) == 8 &&
                  offsetof(PILobPoint, elevation) == 16 && offsetof(PILobPoint, range) == 24,
              "line-of-bearing point layout");
static_assert(sizeof(PILaserPoint) == 32 && offsetof(PILaserPoint, elevation) == 8 &&
                  offsetof(PILaserPoint, roll) == 16 && offsetof(PILaserPoint, time) == 24,
              "laser point layout");
static_assert(sizeof(PILaserOffset) == 32 && offsetof(PILaserOffset, y) == 8 && offsetof(PILaserOffset, z) == 16 &&
                  offsetof(PILaserOffset, time) == 24,
              "laser offset layout");
static_assert(sizeof(PIProjectorPoint) == 16 && offsetof(PIProjectorPoint, fov) == 8, "projector point layout");
// The two shorts fill 16 to 19 together, so pixelWidth follows at 20 without padding and the
// record ends at 24.
static_assert(sizeof(PILobDrawStyle) == 24 && offsetof(PILobDrawStyle, color1) == 8 &&
                  offsetof(PILobDrawStyle, color2) == 12 && offsetof(PILobDrawStyle, stipple1) == 16 &&
                  offsetof(PILobDrawStyle, stipple2) == 18 && offsetof(PILobDrawStyle, pixelWidth) == 20,
              "line-of-bearing draw style layout");
static_assert(sizeof(PICategoryDataPoint) == 24 + 2 * S && offsetof(PICategoryDataPoint, category) == 8 &&
                  offsetof(PICategoryDataPoint, value) == 16 + S,
              "category data point layout");
// Both times come before the strings and need no S; only data, behind tag, moves. With S = 24 data
// is at 48 and the record is 80 bytes.
static_assert(sizeof(PIGenericDataPoint) == 32 + 2 * S && offsetof(PIGenericDataPoint, expireTime) == 8 &&
                  offsetof(PIGenericDataPoint, tag) == 16 && offsetof(PIGenericDataPoint, data) == 24 + S,
              "generic data point layout");
static_assert(sizeof(PIScenarioObjectType_t) == 4 && sizeof(PIClockMode_t) == 4 && sizeof(PINetworkProtocol_t) == 4,
              "enumerations travel as ints");
#pragma GCC diagnostic pop
}
