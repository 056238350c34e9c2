#ifndef KORV_STANDIN_HOST_DATA_ENTITY_H
#define KORV_STANDIN_HOST_DATA_ENTITY_H

// One entity of the stand-in host's scenario: its id, kind, the entity it hangs
// on, alias, position offset, and per kind its header and data points. Headers
// and points are kept as the plug-in sent them (the value records of the data
// services), so what a plug-in wrote can be read back unchanged.

#include <cstddef>
#include <map>
#include <string>
#include <variant>

#include "framework/data/PIDataRecords.h"
#include "standin/host/data/EntityAttributes.h"
#include "standin/host/data/TimeSeries.h"

namespace korvStandin
{
typedef unsigned long EntityId;  // 0 = no entity

// The kinds of entity; the values are the host interface's object-type codes.
enum class EntityKind
{
  Platform = PIData::PI_OBJECT_PLATFORM,
  Beam = PIData::PI_OBJECT_BEAM,
  Gate = PIData::PI_OBJECT_GATE,
  Laser = PIData::PI_OBJECT_LASER,
  Lob = PIData::PI_OBJECT_LOB,
  Projector = PIData::PI_OBJECT_PROJECTOR,
  CustomRendering = PIData::PI_OBJECT_CUSTOMRENDERING
};

// "platform", "beam", "gate", "laser", "lob", "projector", "customRendering".
const char* kindName(EntityKind kind);
int kindCode(EntityKind kind);
// False for codes that name no entity kind (0, 8 all, 16 generic data, others).
bool kindFromCode(int code, EntityKind& kind);
// Whether an entity of `child` kind can hang on one of `host` kind: beams, lasers
// and lines of bearing on platforms, gates on beams, projectors and custom
// renderings on any entity. Platforms hang on nothing.
bool canHangOn(EntityKind child, EntityKind host);

struct PlatformData
{
  PIData::PIPlatformHeader header;
  TimeSeries<PIData::PIPlatformPoint> points;
};

struct BeamData
{
  PIData::PIBeamHeader header;
  TimeSeries<PIData::PIBeamPoint> points;
};

struct GateData
{
  PIData::PIGateHeader header;
  TimeSeries<PIData::PIGatePoint> points;
};

struct LobData
{
  PIData::PILobHeader header;
  TimeSeries<PIData::PILobPoint> points;
  TimeSeries<PIData::PILobDrawStyle> drawStyles;
};

struct LaserData
{
  PIData::PILaserHeader header;
  unsigned long originalId = 0;  // lasers carry it outside their header
  TimeSeries<PIData::PILaserPoint> points;  // orientation
  TimeSeries<TimedValue<int>> widths;
  TimeSeries<TimedValue<double>> maxRanges;
  TimeSeries<PIData::PILaserOffset> offsets;
};

struct ProjectorData
{
  PIData::PIProjectorHeader header;
  TimeSeries<PIData::PIProjectorPoint> points;  // field of view
  TimeSeries<TimedValue<bool>> onOff;
  std::string rasterFileName;
  long rasterId = 0;
};

struct CustomRenderingData
{
  PIData::PICustomRenderingHeader header;
};

// The alternatives are in the order of EntityKind.
typedef std::variant<PlatformData, BeamData, GateData, LaserData, LobData, ProjectorData, CustomRenderingData>
    EntityData;

// Position offset of an entity relative to its host, host units.
struct EntityOffset
{
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

class Entity
{
public:
  Entity(EntityId id, EntityId hostId, EntityData data);

  EntityId id() const { return id_; }
  EntityKind kind() const;
  EntityId hostId() const { return hostId_; }  // 0 for platforms
  const std::string& name() const;
  unsigned long originalId() const;

  const std::string& alias() const { return alias_; }
  void setAlias(const std::string& alias) { alias_ = alias; }
  const EntityOffset& offset() const { return offset_; }
  void setOffset(const EntityOffset& offset) { offset_ = offset; }
  // The on (1) / off (-1) a beam or gate was created with; 0 for the other kinds.
  int initialStatus() const { return initialStatus_; }
  void setInitialStatus(int status) { initialStatus_ = status; }
  bool committed() const { return committed_; }
  void setCommitted() { committed_ = true; }

  // Earliest and latest known data time; false when the entity has no data.
  bool dataTimeSpan(double& first, double& last) const;
  // How many data points it holds (a laser's orientation points, a projector's
  // field-of-view points); 0 for custom renderings.
  std::size_t pointCount() const;
  // Drops its data points / every time series of its kind (points, laser
  // widths, ranges and offsets, draw styles, projector on/off).
  void clearPoints();
  void clearTimeSeries();

  EntityAttributes& attributes() { return attributes_; }
  const EntityAttributes& attributes() const { return attributes_; }
  // Azimuth and elevation offsets: a beam's are those of its header.
  double azimuthOffset() const;
  void setAzimuthOffset(double offset);
  double elevationOffset() const;
  void setElevationOffset(double offset);

  // Category data, in time order.
  TimeSeries<PIData::PICategoryDataPoint>& categoryData() { return categoryData_; }
  const TimeSeries<PIData::PICategoryDataPoint>& categoryData() const { return categoryData_; }
  // The value of each category at `time`: that of its latest point at or before it.
  std::map<std::string, std::string> categoryValuesAt(double time) const;

  const EntityData& data() const { return data_; }
  EntityData& data() { return data_; }
  // The kind's own data, or null when the entity is of another kind.
  template <class D>
  const D* as() const
  {
    return std::get_if<D>(&data_);
  }
  template <class D>
  D* as()
  {
    return std::get_if<D>(&data_);
  }

private:
  EntityId id_;
  EntityId hostId_;
  EntityData data_;
  std::string alias_;
  EntityOffset offset_;
  int initialStatus_ = 0;
  bool committed_ = false;
  EntityAttributes attributes_;
  TimeSeries<PIData::PICategoryDataPoint> categoryData_;
};
}

#endif
