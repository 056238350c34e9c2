#ifndef KORV_FRAMEWORK_DATA_PIDATARECORDS_H
#define KORV_FRAMEWORK_DATA_PIDATARECORDS_H

// Entity records of the data services: the request record PI_DATA_STRUCT and the
// value records it (or a catch-all record) points at. The host reads and writes
// them in place, so member order and widths are part of the host interface
// (64-bit Linux, natural alignment; PIDataRecords.cpp pins the offsets).
//
// Everything here is defined in this header, so the stand-in host can read the
// records without linking the wrappers.
//
// Units: times are scenario seconds (from the start of the scenario's reference
// year); angles are radians; beam lengths metres; positions and velocities are in
// the coordinate system of the frame that travels with them.

#include <string>

#include "framework/binding/PIRecords.h"
#include "framework/data/PINetworkProtocol.h"

namespace PIData
{
// A value that was not supplied or is not known.
constexpr double PI_INVALID_DOUBLE = -999999999.0;

enum PIScenarioObjectType_t : int
{
  PI_OBJECT_NONE = 0,
  PI_OBJECT_PLATFORM = 1,
  PI_OBJECT_BEAM = 2,
  PI_OBJECT_GATE = 4,
  PI_OBJECT_ALL = 8,
  PI_OBJECT_GENERICDATA = 16,
  PI_OBJECT_LASER = 32,
  PI_OBJECT_LOB = 64,  // line of bearing
  PI_OBJECT_PROJECTOR = 128,
  PI_OBJECT_CUSTOMRENDERING = 256
};

enum PIDataRetrievalMethod_t : int
{
  PI_RETRIEVE_INTERPOLATE = 0,
  PI_RETRIEVE_NEXT = 1,
  PI_RETRIEVE_PREVIOUS = 2,
  PI_RETRIEVE_NEXT_INCLUSIVE = 3,
  PI_RETRIEVE_PREVIOUS_INCLUSIVE = 4,
  PI_RETRIEVE_FIRST = 5,
  PI_RETRIEVE_LAST = 6,
  PI_RETRIEVE_CURRENT = 7
};

// Whether an entity is drawn from a time on.
enum PIVisibilityStatus_t : int
{
  PI_STATUS_OFF = 0,
  PI_STATUS_ON = 1
};

// The host's tracking-state codes, passed through unchanged.
typedef int PITrackingStatus_t;

enum FlushType : int
{
  PI_FLUSH_RECURSIVE = 0,
  PI_FLUSH_TSPI = 1
};

enum PICoordSystem_t : int
{
  PI_COORDSYS_NED = 0,
  PI_COORDSYS_NWU = 1,
  PI_COORDSYS_ENU = 2,
  PI_COORDSYS_LLA = 3,
  PI_COORDSYS_ECEF = 4,
  PI_COORDSYS_XEAST = 5,
  PI_COORDSYS_GTP = 8,  // generic tangent plane
  PI_COORDSYS_ECI = 9
};

enum PIVerticalDatum_t : int
{
  PI_VERTDATUM_WGS84 = 1,
  PI_VERTDATUM_MSL = 2,
  PI_VERTDATUM_USER = 13
};

// Scenario clock modes. A scenario counts as live when it is initialised and the
// clock runs free-wheel or simulation.
enum PIClockMode_t : int
{
  PI_CLOCKMODE_STEP = 0,
  PI_CLOCKMODE_REALTIME = 1,
  PI_CLOCKMODE_FREEWHEEL = 2,
  PI_CLOCKMODE_SIMULATION = 3
};

// The host's display time formats, passed to and from the host unchanged.
typedef int PITimeFormat_t;

struct PIPoint
{
  double x = PI_INVALID_DOUBLE;
  double y = PI_INVALID_DOUBLE;
  double z = PI_INVALID_DOUBLE;
};

// All three coordinates PI_INVALID_DOUBLE.
inline const PIPoint PI_INVALID_POINT{};

}  // namespace PIData

enum PIMagneticVariance_t : int
{
  PI_MAGVAR_TRUE = 1,
  PI_MAGVAR_WMM = 2,  // world magnetic model
  PI_MAGVAR_USER = 3
};

namespace PIData
{
// The coordinate system (and its origin and datum) values are given in. A default
// frame is ECEF on WGS-84 with true north and no offsets.
struct PICoordReferenceFrame
{
  int coordSystem = PI_COORDSYS_ECEF;  // PICoordSystem_t
  PIPoint originLla;                   // origin of a local system: lat, lon (rad), alt (m)
  int verticalDatum = PI_VERTDATUM_WGS84;  // PIVerticalDatum_t
  double userVertOffsetValue = 0.0;        // offset of the user datum
  int magneticVariance = PI_MAGVAR_TRUE;   // PIMagneticVariance_t
  double userMagVarValue = 0.0;            // the user variance
  double tpXOffset = 0.0;                  // tangent-plane x offset
  double tpYOffset = 0.0;                  // tangent-plane y offset
  double tpAngle = 0.0;                    // tangent-plane rotation
  double referenceTimeEci = 0.0;           // reference time of ECI coordinates
};

// Every record that holds a frame starts as a copy of this one.
inline const PICoordReferenceFrame PI_DEFAULT_REFFRAME{};

// The entity request record. Its members are general-purpose slots: each wrapper
// sends some and reads one back. Built on the wrapper's stack, never copied.
class PI_DATA_STRUCT : public PI_DATA_BASE_CLASS
{
public:
  PI_DATA_STRUCT() = default;
  ~PI_DATA_STRUCT() override = default;

  unsigned long id = 0;        // the entity concerned; the new or found id
  unsigned long secondId = 0;  // the host entity of a new entity (0 = the scenario)
  std::string name;            // the name to find
  double x = PI_INVALID_DOUBLE;  // a position offset
  double y = PI_INVALID_DOUBLE;
  double z = PI_INVALID_DOUBLE;
  void* firstPointer = nullptr;   // a header, an id list to fill, a frame
  void* secondPointer = nullptr;  // a point, a vector to fill, a laser's original id
  int status = 0;                 // flags in, counts and statuses out
  unsigned int color = 0;
  double time = 0.0;
  int objectType = PI_OBJECT_NONE;  // PIScenarioObjectType_t the request serves
};

// Headers: built with these presets, filled by the caller or by the host.

struct PIPlatformHeader
{
  std::string name = "Unknown";
  std::string iconName = "UnknownV.png";  // the model icon file
  unsigned long originalId = 0;
};

struct PIBeamHeader
{
  std::string name = "UNKNOWN";
  double azimuthOffset = PI_INVALID_DOUBLE;  // radians
  double elevationOffset = PI_INVALID_DOUBLE;
  double horizontalBeamWidth = PI_INVALID_DOUBLE;
  double verticalBeamWidth = PI_INVALID_DOUBLE;
  unsigned long targetPlatform = 0;  // id of the targeted platform
  // 0 unknown, 1 steady (target), 2 conical spiral, 3 horizontal bidirectional,
  // 4 vertical bidirectional, 5 horizontal unidirectional, 6 vertical unidirectional,
  // 7 horizontal raster, 8 vertical raster, 9 absolute (linear), 10 body axis
  int type = 0;
  bool missileOffset = false;
  unsigned long originalId = 0;
};

struct PIGateHeader
{
  std::string name = "UNKNOWN";
  // 0 unknown, 1 range, 2 guard, 3 target, 4 angle, 5 rain, 6 clutter, 7 footprint,
  // 8 sector, 9 push, 10 coverage, 11 body
  int type = 0;
  unsigned long originalId = 0;
};

struct PILobHeader
{
  std::string name;
  unsigned long originalId = 0;
  int type = 2;
};

// A laser's original id is the third argument of its creation, not a header member.
struct PILaserHeader
{
  std::string name;
  PICoordReferenceFrame frame = PI_DEFAULT_REFFRAME;  // the system the laser's data are in
  bool type = false;
};

struct PIProjectorHeader
{
  std::string name = "Unknown";
  unsigned long originalId = 0;
};

struct PICustomRenderingHeader
{
  std::string name = "Unknown";
  std::string renderer;  // the renderer that draws the entity
  unsigned long originalId = 0;
};

// Points: every double starts at PI_INVALID_DOUBLE; writers set what they have.

struct PIPlatformPoint
{
  PIPoint position;
  PIPoint orientation;  // yaw, pitch, roll (radians)
  PIPoint velocity;
  PIPoint extraPoint;  // written by no one
  double time = PI_INVALID_DOUBLE;
  PICoordReferenceFrame frame = PI_DEFAULT_REFFRAME;  // the system of position and velocity
};

struct PIBeamPoint
{
  double azimuth = PI_INVALID_DOUBLE;
  double elevation = PI_INVALID_DOUBLE;
  double length = PI_INVALID_DOUBLE;  // metres
  double time = PI_INVALID_DOUBLE;
};

struct PIGatePoint
{
  double time = PI_INVALID_DOUBLE;
  double azimuth = PI_INVALID_DOUBLE;
  double elevation = PI_INVALID_DOUBLE;
  double width = PI_INVALID_DOUBLE;
  double height = PI_INVALID_DOUBLE;
  double minRange = PI_INVALID_DOUBLE;
  double maxRange = PI_INVALID_DOUBLE;
  double centroid = PI_INVALID_DOUBLE;
};

struct PILobPoint
{
  double time = PI_INVALID_DOUBLE;
  double azimuth = PI_INVALID_DOUBLE;
  double elevation = PI_INVALID_DOUBLE;
  double range = PI_INVALID_DOUBLE;
};

struct PILaserPoint
{
  double azimuth = PI_INVALID_DOUBLE;
  double elevation = PI_INVALID_DOUBLE;
  double roll = PI_INVALID_DOUBLE;
  double time = PI_INVALID_DOUBLE;
};

struct PILaserOffset
{
  double x = PI_INVALID_DOUBLE;
  double y = PI_INVALID_DOUBLE;
  double z = PI_INVALID_DOUBLE;
  double time = PI_INVALID_DOUBLE;
};

struct PIProjectorPoint
{
  double time = PI_INVALID_DOUBLE;
  double fov = PI_INVALID_DOUBLE;  // field of view, radians
};

// No presets: writers set every member.
struct PILobDrawStyle
{
  double time;
  unsigned int color1;
  unsigned int color2;
  unsigned short stipple1;  // line pattern
  unsigned short stipple2;
  int pixelWidth;  // line width in pixels
};

struct PICategoryDataPoint
{
  double time = PI_INVALID_DOUBLE;
  std::string category;  // the category name
  std::string value;
};

struct PIGenericDataPoint
{
  double time = PI_INVALID_DOUBLE;
  double expireTime = PI_INVALID_DOUBLE;  // -1 = never expires
  std::string tag;                        // the key
  std::string data;                       // the value
};

// Data callbacks the host calls on its main thread. The function and the user
// data given at registration are kept by the host until the registration is
// removed, so the user data must outlive it.
// - after an entity's category data changed: the entity's id and the user data;
typedef void (*PICategoryDataChangeCallback)(unsigned long id, void* userData);
// - before the host takes a platform data point: the platform's id, the point (the
//   host's copy) and the user data. What the host does with a non-zero answer and
//   with changes to the point is the host's.
typedef int (*PIPreAuthorizePlatformDataCallback)(unsigned long id, PIPlatformPoint* point, void* userData);
}  // namespace PIData

#endif
