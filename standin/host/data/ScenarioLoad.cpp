/*
 * Rebuilds a scenario from the JSON text of a scenario dump, in two stages. read() checks the
 * whole text and copies it into a Loaded, still under the file's ids; what does not fit is thrown
 * and ends as an error text, with the scenario untouched. loadScenarioJson() then starts the
 * scenario anew and fills it: properties, clock, entities in file order, targets, tables, generic
 * data. The scenario gives out its own ids, so the map from old to new ids must be complete before
 * the steps after the entities use it.
 */
#include "standin/host/data/ScenarioLoad.h"

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "standin/host/ReportJson.h"
#include "standin/host/common_view/TextFiles.h"
#include "standin/host/data/Scenario.h"

namespace korvStandin
{
using nlohmann::json;

namespace
{
constexpr long long kLargestId = std::numeric_limits<long long>::max();

// What does not fit: thrown inside the reader, caught at its edge.
struct Malformed : std::runtime_error
{
  using std::runtime_error::runtime_error;
};

// The reference points into the parsed dump, so it holds only while that dump lives; the readers
// copy values out of it. `where` opens the message, as in: entity 5 has no "kind". A value that is
// not an object gets the same message as a missing key.
const json& member(const json& object, const char* key, const std::string& where)
{
  if (!object.is_object() || !object.contains(key))
    throw Malformed(where + " has no \"" + key + "\"");
  return object.at(key);
}

// A key whose value is null counts as present. An optional number given as null therefore reads as
// the invalid value and not as its fallback, and an optional text given as null is refused.
bool has(const json& object, const char* key) { return object.is_object() && object.contains(key); }

// A number; null (how the dump writes a value that is not a number) reads as the
// host's invalid value.
double numberValue(const json& v, const char* key, const std::string& where)
{
  if (v.is_null())
    return PIData::PI_INVALID_DOUBLE;
  if (!v.is_number())
    throw Malformed(where + ": \"" + key + "\" is not a number");
  return v.get<double>();
}

double number(const json& object, const char* key, const std::string& where)
{
  return numberValue(member(object, key, where), key, where);
}

// The fallback stands in for a missing key only; a value of the wrong type still throws.
double optionalNumber(const json& object, const char* key, double fallback, const std::string& where)
{
  return has(object, key) ? number(object, key, where) : fallback;
}

std::string text(const json& object, const char* key, const std::string& where)
{
  const json& v = member(object, key, where);
  if (!v.is_string())
    throw Malformed(where + ": \"" + key + "\" is not a text");
  return v.get<std::string>();
}

std::string optionalText(const json& object, const char* key, const std::string& where)
{
  return has(object, key) ? text(object, key, where) : std::string();
}

bool flag(const json& object, const char* key, bool fallback, const std::string& where)
{
  if (!has(object, key))
    return fallback;
  const json& v = object.at(key);
  if (!v.is_boolean())
    throw Malformed(where + ": \"" + key + "\" is not true or false");
  return v.get<bool>();
}

// Accepts whole numbers from `low` to `high`, both included. The library keeps 5.0 as a
// floating-point number, so it is refused even though its value is whole.
long long integerValue(const json& v, const char* key, long long low, long long high, const std::string& where)
{
  if (!v.is_number_integer() && !v.is_number_unsigned())
    throw Malformed(where + ": \"" + key + "\" is not a whole number");
  // Compared as long double because the JSON number may be unsigned and beyond long long:
  // 18446744073709551615 read as a long long would turn into -1, while here it stays large and
  // fails the upper bound.
  const long double value = v.get<long double>();
  if (value < low || value > high)
    throw Malformed(where + ": \"" + key + "\" " + jsonText(v) + " not in [" + std::to_string(low) + ", " +
                    std::to_string(high) + "]");
  return static_cast<long long>(value);
}

long long integer(const json& object, const char* key, long long low, long long high, const std::string& where)
{
  return integerValue(member(object, key, where), key, low, high, where);
}

long long optionalInteger(const json& object, const char* key, long long low, long long high, long long fallback,
                          const std::string& where)
{
  return has(object, key) ? integer(object, key, low, high, where) : fallback;
}

// 0 passes, as it stands for "none" (no host, no target) or for the scenario itself as a holder.
// Entities and tables, which need an id of their own, call integer() with a lower bound of 1.
unsigned long id(const json& object, const char* key, const std::string& where)
{
  return static_cast<unsigned long>(integer(object, key, 0, kLargestId, where));
}

const json& array(const json& object, const char* key, const std::string& where)
{
  const json& v = member(object, key, where);
  if (!v.is_array())
    throw Malformed(where + ": \"" + key + "\" is not a list");
  return v;
}

// The list under `key`, or an empty one when the object has none.
const json& optionalArray(const json& object, const char* key, const std::string& where)
{
  // Static because callers loop over the returned reference; a local list would be gone before the
  // loop began.
  static const json kEmpty = json::array();
  return has(object, key) ? array(object, key, where) : kEmpty;
}

// Each of the three may be null on its own: [1, null, 3] gives x = 1, y = the invalid value, z =
// 3. A list of another length is refused.
PIData::PIPoint point3(const json& object, const char* key, const std::string& where)
{
  const json& v = member(object, key, where);
  if (!v.is_array() || v.size() != 3)
    throw Malformed(where + ": \"" + key + "\" is not three numbers");
  PIData::PIPoint p;
  double* out[3] = {&p.x, &p.y, &p.z};
  for (std::size_t i = 0; i < 3; ++i)
    *out[i] = numberValue(v[i], key, where);
  return p;
}

// Every field is required. The three codes are held to 0 to 16, while the other numbers may be
// null and then carry the host's invalid value.
PIData::PICoordReferenceFrame frameOf(const json& j, const std::string& where)
{
  PIData::PICoordReferenceFrame f;
  f.coordSystem = static_cast<int>(integer(j, "coordSystem", 0, 16, where));
  f.originLla = point3(j, "originLla", where);
  f.verticalDatum = static_cast<int>(integer(j, "verticalDatum", 0, 16, where));
  f.userVertOffsetValue = number(j, "userVertOffsetValue", where);
  f.magneticVariance = static_cast<int>(integer(j, "magneticVariance", 0, 16, where));
  f.userMagVarValue = number(j, "userMagVarValue", where);
  f.tpXOffset = number(j, "tpXOffset", where);
  f.tpYOffset = number(j, "tpYOffset", where);
  f.tpAngle = number(j, "tpAngle", where);
  f.referenceTimeEci = number(j, "referenceTimeEci", where);
  return f;
}

// ---- headers and points of each kind, as ScenarioReport writes them ----

void readHeader(const json& h, PIData::PIPlatformHeader& out, const std::string& where)
{
  out.name = text(h, "name", where);
  out.iconName = text(h, "iconName", where);
  out.originalId = id(h, "originalId", where);
}
void readHeader(const json& h, PIData::PIBeamHeader& out, const std::string& where)
{
  out.name = text(h, "name", where);
  out.azimuthOffset = number(h, "azimuthOffset", where);
  out.elevationOffset = number(h, "elevationOffset", where);
  out.horizontalBeamWidth = number(h, "horizontalBeamWidth", where);
  out.verticalBeamWidth = number(h, "verticalBeamWidth", where);
  // Still the file's id at this point. loadScenarioJson() replaces it once every entity has its
  // new id, since the target may come later in the file than the beam.
  out.targetPlatform = static_cast<unsigned long>(optionalInteger(h, "targetPlatform", 0, kLargestId, 0, where));
  out.type = static_cast<int>(integer(h, "type", 0, 1000, where));
  out.missileOffset = flag(h, "missileOffset", false, where);
  out.originalId = static_cast<unsigned long>(optionalInteger(h, "originalId", 0, kLargestId, 0, where));
}
void readHeader(const json& h, PIData::PIGateHeader& out, const std::string& where)
{
  out.name = text(h, "name", where);
  out.type = static_cast<int>(integer(h, "type", 0, 1000, where));
  out.originalId = id(h, "originalId", where);
}
void readHeader(const json& h, PIData::PILobHeader& out, const std::string& where)
{
  out.name = text(h, "name", where);
  out.originalId = id(h, "originalId", where);
  out.type = static_cast<int>(integer(h, "type", 0, 1000, where));
}
// A laser's original id is not looked for here: it stands beside the header in the entity object,
// and readKindDetails() reads it.
void readHeader(const json& h, PIData::PILaserHeader& out, const std::string& where)
{
  out.name = text(h, "name", where);
  out.frame = frameOf(member(h, "frame", where), where);
  // Checked by hand because flag() would quietly use a fallback for a missing key, and a laser
  // without a type must be refused.
  const json& type = member(h, "type", where);
  if (!type.is_boolean())
    throw Malformed(where + ": \"type\" is not true or false");
  out.type = type.get<bool>();
}
void readHeader(const json& h, PIData::PIProjectorHeader& out, const std::string& where)
{
  out.name = text(h, "name", where);
  out.originalId = id(h, "originalId", where);
}
void readHeader(const json& h, PIData::PICustomRenderingHeader& out, const std::string& where)
{
  out.name = text(h, "name", where);
  out.renderer = text(h, "renderer", where);
  out.originalId = id(h, "originalId", where);
}

// A point's time: a known, finite time (the dump holds no others).
double pointTime(const json& p, const std::string& where)
{
  // A null time comes back from number() as PI_INVALID_DOUBLE, so that value is tested for by name
  // besides infinities and NaN.
  const double t = number(p, "time", where);
  if (!std::isfinite(t) || t == PIData::PI_INVALID_DOUBLE)
    throw Malformed(where + ": a point without a time");
  return t;
}

void readPoint(const json& p, PIData::PIPlatformPoint& out, const std::string& where)
{
  out.time = pointTime(p, where);
  out.position = point3(p, "position", where);
  out.orientation = point3(p, "orientation", where);
  out.velocity = point3(p, "velocity", where);
  // Each platform point carries a frame of its own, so points of one platform may differ in
  // coordinate system.
  out.frame = frameOf(member(p, "frame", where), where);
}
void readPoint(const json& p, PIData::PIBeamPoint& out, const std::string& where)
{
  out.time = pointTime(p, where);
  out.azimuth = number(p, "azimuth", where);
  out.elevation = number(p, "elevation", where);
  out.length = number(p, "length", where);
}
void readPoint(const json& p, PIData::PIGatePoint& out, const std::string& where)
{
  out.time = pointTime(p, where);
  out.azimuth = number(p, "azimuth", where);
  out.elevation = number(p, "elevation", where);
  out.width = number(p, "width", where);
  out.height = number(p, "height", where);
  out.minRange = number(p, "minRange", where);
  out.maxRange = number(p, "maxRange", where);
  out.centroid = number(p, "centroid", where);
}
void readPoint(const json& p, PIData::PILobPoint& out, const std::string& where)
{
  out.time = pointTime(p, where);
  out.azimuth = number(p, "azimuth", where);
  out.elevation = number(p, "elevation", where);
  out.range = number(p, "range", where);
}
void readPoint(const json& p, PIData::PILaserPoint& out, const std::string& where)
{
  out.time = pointTime(p, where);
  out.azimuth = number(p, "azimuth", where);
  out.elevation = number(p, "elevation", where);
  out.roll = number(p, "roll", where);
}
void readPoint(const json& p, PIData::PIProjectorPoint& out, const std::string& where)
{
  out.time = pointTime(p, where);
  out.fov = number(p, "fov", where);
}

// Reads the header and points of one kind. D alone decides the format: the types of its header and
// of its series' points pick the readHeader and readPoint overloads, so a new kind with points
// needs one of each. The "points" list may be empty but not missing.
template <class D>
D readKind(const json& e, const std::string& where)
{
  D data;
  readHeader(member(e, "header", where), data.header, where);
  for (const json& p : array(e, "points", where))
  {
    typename decltype(D::points)::Point point;
    readPoint(p, point, where);
    data.points.add(point);
  }
  return data;
}

// Custom renderings have no point series to fill, so this version stops after the header; the
// general one would insist on a "points" list.
template <>
CustomRenderingData readKind<CustomRenderingData>(const json& e, const std::string& where)
{
  CustomRenderingData data;
  readHeader(member(e, "header", where), data.header, where);
  return data;
}

// A series of changes {"time", "value"}; `value` reads one value.
template <class T, class Read>
void readChanges(const json& object, const char* key, TimeSeries<TimedValue<T>>& out, const std::string& where,
                 Read value)
{
  // A missing list leaves the series empty. Each change needs a valid time, while `value` alone
  // decides what the value may be, so one function serves integers, colours, ids, numbers and
  // booleans.
  for (const json& c : optionalArray(object, key, where))
    out.add(TimedValue<T>{pointTime(c, where), value(member(c, "value", where), where)});
}

// Has the signature readChanges() calls its `value` reader with. The key is fixed because
// readChanges() hands over the member "value" and the key serves only for the message.
int intValue(const json& v, const std::string& where)
{
  return static_cast<int>(integerValue(v, "value", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), where));
}

// The kind of an entity's data (the alternatives are in the order of EntityKind).
EntityKind kindOf(const EntityData& data)
{
  static const EntityKind kinds[] = {EntityKind::Platform, EntityKind::Beam,      EntityKind::Gate,
                                     EntityKind::Laser,    EntityKind::Lob,       EntityKind::Projector,
                                     EntityKind::CustomRendering};
  // Catches a kind added to or taken from EntityData without a change here, but not a change of
  // order: index 1 gives Beam whatever the second alternative is.
  static_assert(sizeof(kinds) / sizeof(kinds[0]) == std::variant_size<EntityData>::value, "one kind per alternative");
  return kinds[data.index()];
}

// ---- what was read, before the scenario is touched ----

struct LoadedEntity
{
  unsigned long oldId = 0;
  unsigned long oldHost = 0;
  EntityData data;
  unsigned long beamTarget = 0;  // a beam's target platform, the file's id
  std::string alias;
  EntityOffset offset;
  int initialStatus = 0;
  bool committed = false;
  EntityAttributes attributes;
  // Set when the file gives at least one of the two angles. Without it the entity's own offsets
  // are left alone, where 0 would be indistinguishable from a value given.
  bool hasAngleOffsets = false;
  double azimuthOffset = 0.0;
  double elevationOffset = 0.0;
  std::vector<PIData::PICategoryDataPoint> categories;
};

struct LoadedGeneric
{
  unsigned long oldHolder = 0;
  std::vector<GenericDataItem> items;
};

// Holds everything the file says until all of it has passed, so that a fault in the last item
// cannot leave a half-replaced scenario. The initial values are what remains when an optional
// part, such as the wind or the tangent plane, is missing.
struct Loaded
{
  int referenceYear = Scenario::kDefaultReferenceYear;
  std::string description;
  std::string classification;
  unsigned int classificationColor = 0;
  GeoOrigin origin;
  double windSpeed = 0.0;
  double windDirection = 0.0;
  TangentPlane plane;
  std::vector<std::string> loadedDataFiles;
  double begin = 0.0, end = 0.0, time = 0.0, step = 1.0, talo = 0.0;
  bool userControlsDisabled = false;
  int timeFormat = 0;
  std::vector<LoadedEntity> entities;
  TableStore tables;  // holders are the file's ids
  std::vector<LoadedGeneric> generic;
};

void readAttributes(const json& a, LoadedEntity& e, const std::string& where)
{
  EntityAttributes& out = e.attributes;
  readChanges(a, "statuses", out.statuses, where, intValue);
  readChanges(a, "trackingStatuses", out.trackingStatuses, where, intValue);
  readChanges(a, "colors", out.colors, where, [](const json& v, const std::string& w) {
    return static_cast<unsigned int>(integerValue(v, "value", 0, 0xFFFFFFFFLL, w));
  });
  // The values are ids of the file, where 0 means no target. They are not checked against the
  // file's entities here, and become new ids in the second pass of loadScenarioJson().
  readChanges(a, "targets", out.targets, where, [](const json& v, const std::string& w) {
    return static_cast<unsigned long>(integerValue(v, "value", 0, kLargestId, w));
  });
  out.interpolate = flag(a, "interpolate", true, where);
  if (has(a, "orientationOffset"))
    out.orientationOffset = point3(a, "orientationOffset", where);
  // One angle is enough to set both: a file with only an azimuth offset of 0.2 gives an elevation
  // offset of 0.
  if (has(a, "azimuthOffset") || has(a, "elevationOffset"))
  {
    e.hasAngleOffsets = true;
    e.azimuthOffset = optionalNumber(a, "azimuthOffset", 0.0, where);
    e.elevationOffset = optionalNumber(a, "elevationOffset", 0.0, where);
  }
  out.rcsPatternFile = optionalText(a, "rcsPatternFile", where);
  out.historyPoints = static_cast<int>(optionalInteger(a, "historyPoints", 0, std::numeric_limits<int>::max(), 0, where));
  out.historySeconds = optionalNumber(a, "historySeconds", 0.0, where);
  // Without a "scale" the default of EntityAttributes stays; with one, all three factors have to
  // be in the list.
  if (has(a, "scale"))
  {
    const PIData::PIPoint s = point3(a, "scale", where);
    out.scale = EntityScale{s.x, s.y, s.z};
  }
}

// The series only some kinds have.
void readKindDetails(const json& j, LoadedEntity& e, const std::string& where)
{
  if (auto* laser = std::get_if<LaserData>(&e.data))
  {
    laser->originalId = static_cast<unsigned long>(optionalInteger(j, "originalId", 0, kLargestId, 0, where));
    readChanges(j, "laserWidths", laser->widths, where, intValue);
    readChanges(j, "laserMaxRanges", laser->maxRanges, where,
                [](const json& v, const std::string& w) { return numberValue(v, "value", w); });
    for (const json& o : optionalArray(j, "laserOffsets", where))
      laser->offsets.add(PIData::PILaserOffset{number(o, "x", where), number(o, "y", where), number(o, "z", where),
                                               pointTime(o, where)});
  }
  else if (auto* lob = std::get_if<LobData>(&e.data))
  {
    for (const json& s : optionalArray(j, "drawStyles", where))
      lob->drawStyles.add(PIData::PILobDrawStyle{
          pointTime(s, where), static_cast<unsigned int>(integer(s, "color1", 0, 0xFFFFFFFFLL, where)),
          static_cast<unsigned int>(integer(s, "color2", 0, 0xFFFFFFFFLL, where)),
          static_cast<unsigned short>(integer(s, "stipple1", 0, 0xFFFF, where)),
          static_cast<unsigned short>(integer(s, "stipple2", 0, 0xFFFF, where)),
          static_cast<int>(integer(s, "pixelWidth", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                   where))});
  }
  else if (auto* projector = std::get_if<ProjectorData>(&e.data))
  {
    readChanges(j, "projectorOnOff", projector->onOff, where, [](const json& v, const std::string& w) {
      if (!v.is_boolean())
        throw Malformed(w + ": \"value\" is not true or false");
      return v.get<bool>();
    });
    projector->rasterFileName = optionalText(j, "rasterFileName", where);
    projector->rasterId = static_cast<long>(optionalInteger(j, "rasterId", std::numeric_limits<long>::min(),
                                                            std::numeric_limits<long>::max(), 0, where));
  }
}

// Turns one element of "entities" into a LoadedEntity by itself. Whether its id is unique and its
// host fits is left to read(), which knows the entities before it.
LoadedEntity readEntity(const json& e)
{
  // An id of 0 is refused because 0 already means "no host" and, for tables and generic data, the
  // scenario. The id is read first so that later messages can name the entity.
  const unsigned long oldId = static_cast<unsigned long>(integer(e, "id", 1, kLargestId, "an entity"));
  const std::string where = "entity " + std::to_string(oldId);
  const std::string kind = text(e, "kind", where);
  LoadedEntity loaded;
  loaded.oldId = oldId;
  loaded.oldHost = id(e, "hostId", where);
  if (kind == "platform")
    loaded.data = readKind<PlatformData>(e, where);
  else if (kind == "beam")
    loaded.data = readKind<BeamData>(e, where);
  else if (kind == "gate")
    loaded.data = readKind<GateData>(e, where);
  else if (kind == "laser")
    loaded.data = readKind<LaserData>(e, where);
  else if (kind == "lob")
    loaded.data = readKind<LobData>(e, where);
  else if (kind == "projector")
    loaded.data = readKind<ProjectorData>(e, where);
  else if (kind == "customRendering")
    loaded.data = readKind<CustomRenderingData>(e, where);
  else
    throw Malformed(where + ": unknown kind \"" + kind + "\"");
  // From here on the parts are optional, and their absence gives an empty alias, no change of
  // offset, an initial status of 0 and not committed. An "offset" that is there needs all of x, y
  // and z.
  loaded.alias = optionalText(e, "alias", where);
  if (has(e, "offset"))
  {
    const json& o = e.at("offset");
    loaded.offset = EntityOffset{number(o, "x", where), number(o, "y", where), number(o, "z", where)};
  }
  loaded.initialStatus = static_cast<int>(optionalInteger(e, "initialStatus", -1, 1, 0, where));
  loaded.committed = flag(e, "committed", false, where);
  if (has(e, "attributes"))
    readAttributes(e.at("attributes"), loaded, where);
  // Kept aside and not put into the entity, since the scenario has to index each point's name and
  // value when it is added.
  for (const json& c : optionalArray(e, "categoryData", where))
    loaded.categories.push_back({pointTime(c, where), text(c, "category", where), text(c, "value", where)});
  readKindDetails(e, loaded, where);
  return loaded;
}

// A table cell's value in its column's storage type (UTILS::VariableType_t 1 to 11).
TableValue cellValue(const json& v, int storageType, const std::string& where)
{
  auto whole = [&](long long low, long long high) { return integerValue(v, "cell", low, high, where); };
  switch (storageType)
  {
  case 1: return static_cast<unsigned char>(whole(0, 0xFF));
  case 2: return static_cast<signed char>(whole(-128, 127));
  case 3: return static_cast<unsigned short>(whole(0, 0xFFFF));
  case 4: return static_cast<short>(whole(-32768, 32767));
  case 5: return static_cast<unsigned int>(whole(0, 0xFFFFFFFFLL));
  case 6: return static_cast<int>(whole(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  case 7:
  {
    // The bounds of integerValue() are long long and would cut this type at 9223372036854775807,
    // so only the sign is checked here: an unsigned number passes, a signed one must be at least
    // 0.
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<long long>() >= 0))
      throw Malformed(where + ": a cell that is not a whole number from 0 on");
    return static_cast<unsigned long>(v.get<unsigned long long>());
  }
  case 8:
  {
    if (!v.is_number_integer())
      throw Malformed(where + ": a cell that is not a whole number");
    // The library keeps a non-negative whole number as unsigned, so 9223372036854775808 would
    // arrive intact and wrap to a negative value in get<long long>(). It is refused before that.
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(kLargestId))
      throw Malformed(where + ": a cell beyond the column's range");
    return static_cast<long>(v.get<long long>());
  }
  case 9: return static_cast<float>(numberValue(v, "cell", where));
  case 10: return numberValue(v, "cell", where);
  case 11:
    if (!v.is_string())
      throw Malformed(where + ": a cell that is not a text");
    return v.get<std::string>();
  default: throw Malformed(where + ": storage type " + std::to_string(storageType) + " not in [1, 11]");
  }
}

// The tables, into `store` as the host keeps them (so that the host's own checks run
// before the scenario is replaced); holders are the file's ids.
void readTables(const json& dump, TableStore& store)
{
  if (!has(dump, "dataTables"))
    return;
  for (const json& t : optionalArray(dump.at("dataTables"), "tables", "data tables"))
  {
    // The file's table id serves only to name the table in messages; the store gives the table an
    // id of its own, which the rows below are added under.
    const std::string where = "data table " + std::to_string(integer(t, "id", 1, kLargestId, "a data table"));
    std::vector<TableColumn> columns;
    for (const json& c : array(t, "columns", where))
      columns.push_back(TableColumn{text(c, "name", where), static_cast<int>(integer(c, "storageType", 1, 11, where)),
                                    static_cast<int>(integer(c, "unit", 0, std::numeric_limits<int>::max(), where))});
    std::string error;
    // The store answers 0 and fills `error` when it refuses a table. Passing that on as Malformed
    // makes the host's own rules part of the check of the file.
    const TableId table = store.addTable(id(t, "holder", where), text(t, "name", where), columns, error);
    if (table == 0)
      throw Malformed(where + ": " + error);
    for (const json& r : array(t, "rows", where))
    {
      TableRow row;
      row.time = pointTime(r, where);
      const json& cells = member(r, "cells", where);
      if (!cells.is_object())
        throw Malformed(where + ": \"cells\" is not an object");
      // The library walks an object's keys in text order, which puts "10" before "2"; keyed by
      // number, column 2 comes before column 10.
      std::map<long, TableValue> byColumn;  // ascending columns, as the store wants them
      for (const auto& [key, value] : cells.items())
      {
        // Stays -1 for any key that is not a column number. stol throws on a key with no number or
        // one too large, which the empty catch leaves at -1, and the check below then refuses the
        // key by name.
        long column = -1;
        try
        {
          std::size_t used = 0;
          column = std::stol(key, &used);
          // stol stops at the first character it cannot use: "3x" gives 3 with one character used
          // out of two, and must not pass for column 3.
          if (used != key.size())
            column = -1;
        }
        catch (const std::exception&)
        {
        }
        if (column < 0 || static_cast<std::size_t>(column) >= columns.size())
          throw Malformed(where + ": a cell of column \"" + key + "\", which the table does not have");
        // The index was checked just above, so the column's storage type can be looked up
        // directly.
        byColumn[column] = cellValue(value, columns[static_cast<std::size_t>(column)].storageType, where);
      }
      for (auto& [column, value] : byColumn)
        row.cells.push_back(TableCell{column, std::move(value)});
      if (!store.addRow(table, std::move(row), error))
        throw Malformed(where + ": " + error);
    }
  }
}

// Reads and checks the dump from top to bottom and throws at the first thing that does not fit.
// The order matters: entities come before tables and generic data, because the holders of both are
// checked against the ids gathered from the entities.
Loaded read(const json& dump)
{
  Loaded l;
  const json& s = member(dump, "scenario", "the file");
  l.referenceYear = static_cast<int>(integer(s, "referenceYear", 1, 9999, "scenario"));
  l.description = text(s, "description", "scenario");
  l.classification = text(s, "classification", "scenario");
  l.classificationColor = static_cast<unsigned int>(integer(s, "classificationColor", 0, 0xFFFFFFFFLL, "scenario"));
  const json& origin = member(s, "origin", "scenario");
  l.origin.latitude = number(origin, "latRad", "scenario origin");
  l.origin.longitude = number(origin, "lonRad", "scenario origin");
  l.origin.altitude = number(origin, "altMeters", "scenario origin");
  // The wind may be missing as a whole, but once there it needs both speed and direction; the
  // tangent plane likewise needs its x, y and angle.
  if (has(s, "wind"))
  {
    l.windSpeed = number(s.at("wind"), "speed", "scenario wind");
    l.windDirection = number(s.at("wind"), "direction", "scenario wind");
  }
  if (has(s, "tangentPlane"))
  {
    l.plane.x = number(s.at("tangentPlane"), "x", "scenario tangent plane");
    l.plane.y = number(s.at("tangentPlane"), "y", "scenario tangent plane");
    l.plane.angle = number(s.at("tangentPlane"), "angle", "scenario tangent plane");
  }
  for (const json& f : optionalArray(s, "loadedDataFiles", "scenario"))
  {
    if (!f.is_string())
      throw Malformed("scenario: \"loadedDataFiles\" holds something that is not a text");
    l.loadedDataFiles.push_back(f.get<std::string>());
  }

  const json& clock = member(dump, "clock", "the file");
  l.begin = number(clock, "begin", "clock");
  l.end = number(clock, "end", "clock");
  // A file without a current time opens at its begin time. "begin" and "end" themselves are
  // required.
  l.time = optionalNumber(clock, "time", l.begin, "clock");
  l.step = optionalNumber(clock, "step", 1.0, "clock");
  l.talo = optionalNumber(clock, "talo", 0.0, "clock");
  if (!std::isfinite(l.begin) || !std::isfinite(l.end) || !std::isfinite(l.time) || !std::isfinite(l.step) ||
      !std::isfinite(l.talo))
    throw Malformed("clock: times must be finite");
  l.userControlsDisabled = flag(clock, "userControlsDisabled", false, "clock");
  l.timeFormat = static_cast<int>(optionalInteger(clock, "timeFormat", std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max(), 0, "clock"));

  // Every entity hangs on one before it (ids ascend in the order entities were made)
  // that can carry its kind.
  std::map<unsigned long, EntityKind> kinds;
  for (const json& e : array(dump, "entities", "the file"))
  {
    LoadedEntity loaded = readEntity(e);
    const std::string where = "entity " + std::to_string(loaded.oldId);
    // Taken before the entity is moved into the list, as its data are gone from `loaded` after
    // that.
    const EntityKind kind = kindOf(loaded.data);
    if (kinds.count(loaded.oldId) != 0)
      throw Malformed(where + " is in the file twice");
    if (kind == EntityKind::Platform)
    {
      if (loaded.oldHost != 0)
        throw Malformed(where + ": a platform hangs on nothing, not on " + std::to_string(loaded.oldHost));
    }
    else
    {
      // An entity enters `kinds` only after its own check, so beam 5 on host 5 is refused like a
      // beam on a later entity. Hosts can therefore form no loop, and one pass in file order is
      // enough to create them all.
      const auto host = kinds.find(loaded.oldHost);
      if (host == kinds.end())
        throw Malformed(where + ": a " + kindName(kind) + " on " + std::to_string(loaded.oldHost) +
                        ", which is not an entity before it in the file");
      if (!canHangOn(kind, host->second))
        throw Malformed(where + ": a " + kindName(kind) + " cannot hang on " + std::to_string(loaded.oldHost) +
                        ", a " + kindName(host->second));
    }
    kinds[loaded.oldId] = kind;
    l.entities.push_back(std::move(loaded));
  }

  readTables(dump, l.tables);
  // Possible only now that `kinds` is complete. Holder 0 is the scenario and needs no entity.
  for (const auto& [tableId, table] : l.tables.tables())
    if (table.holder() != 0 && kinds.count(table.holder()) == 0)
      throw Malformed("data table " + std::to_string(tableId) + ": held by " + std::to_string(table.holder()) +
                      ", which is not an entity of the file");

  for (const json& g : optionalArray(dump, "genericData", "the file"))
  {
    LoadedGeneric loaded;
    loaded.oldHolder = id(g, "holder", "generic data");
    const std::string where = "generic data of " + std::to_string(loaded.oldHolder);
    if (loaded.oldHolder != 0 && kinds.count(loaded.oldHolder) == 0)
      throw Malformed(where + ", which is not an entity of the file");
    // An item's time goes through number() and not pointTime(), so null is accepted here and kept
    // as the invalid value. Items stay in file order.
    for (const json& i : array(g, "items", where))
      loaded.items.push_back(
          {number(i, "time", where), number(i, "expireTime", where), text(i, "tag", where), text(i, "data", where)});
    l.generic.push_back(std::move(loaded));
  }
  return l;
}

// An id of the file as the scenario now knows it; 0 (none) for one the file does not have.
unsigned long newId(const std::map<unsigned long, EntityId>& ids, unsigned long old)
{
  const auto found = ids.find(old);
  return found == ids.end() ? 0 : found->second;
}
}

// On false, `error` says why, the scenario is as it was and `beforeReplace` has not been called.
// On true, the old content is gone and the clock stands still at the file's time.
bool loadScenarioJson(Scenario& scenario, const std::string& textIn, const std::string& fileName, std::string& error,
                      const std::function<void()>& beforeReplace)
{
  Loaded loaded;
  try
  {
    // The dump lives only within this block; `loaded` holds copies, so nothing refers to it later.
    const json dump = json::parse(textIn);
    loaded = read(dump);
  }
  catch (const json::exception& e)
  {
    // Without the library's "[json.exception.parse_error.101] " in front.
    std::string what = e.what();
    // Searching back from the first space finds the bracket that closes the library's tag, and not
    // one further on in the message, which may quote the file's text.
    const std::size_t tag = what.rfind("] ", what.find(' '));
    if (!what.empty() && what[0] == '[' && tag != std::string::npos)
      what = what.substr(tag + 2);
    error = "not a scenario file: " + what;
    return false;
  }
  catch (const Malformed& e)
  {
    error = std::string("not a scenario file: ") + e.what();
    return false;
  }

  // Called once the whole text has passed and while the old scenario still exists, so the caller
  // can act on it before it goes. An empty function is skipped.
  if (beforeReplace)
    beforeReplace();
  ScenarioSource source;
  source.filenameOrServer = fileName;
  // Has to come before the setters below: it starts an empty scenario, and what was set earlier
  // would be lost. The source keeps port 0 and is not live.
  scenario.initialize(source);
  // The answer can be ignored, as read() has already held the year to 1 to 9999, the range the
  // setter accepts.
  scenario.setReferenceYear(loaded.referenceYear);
  scenario.setDescription(loaded.description);
  scenario.setClassification(loaded.classification);
  scenario.setClassificationColor(loaded.classificationColor);
  scenario.setOrigin(loaded.origin);
  scenario.setWindSpeed(loaded.windSpeed);
  scenario.setWindDirection(loaded.windDirection);
  scenario.setTangentPlane(loaded.plane);
  scenario.setFileName(fileName);
  for (const std::string& f : loaded.loadedDataFiles)
    scenario.addLoadedDataFile(f);
  ScenarioClock& clock = scenario.clock();
  clock.setMode(ClockMode::Step, loaded.time);
  // Stopped before the time is set for good, so that the clock does not run on while the entities
  // are being loaded.
  clock.stop();
  clock.setBegin(loaded.begin);
  clock.setEnd(loaded.end);
  // Needed although setMode() was given the same time: a time of -1 equals kNoStartTime, for which
  // setMode() keeps the current time. setTime() takes -1 as it is.
  clock.setTime(loaded.time);
  clock.setStep(loaded.step);
  clock.setTalo(loaded.talo);
  clock.setUserControlsDisabled(loaded.userControlsDisabled);
  clock.setTimeFormat(loaded.timeFormat);

  // In the file's order, each after the one it hangs on (checked while reading).
  std::map<unsigned long, EntityId> ids;  // the file's ids -> the new ones
  for (LoadedEntity& e : loaded.entities)
  {
    const EntityId host = e.oldHost == 0 ? 0 : newId(ids, e.oldHost);
    // Saved before the data are moved away in the next step, since the second pass needs the
    // file's id again and e.data no longer holds it.
    if (const auto* beam = std::get_if<BeamData>(&e.data))
      e.beamTarget = beam->header.targetPlatform;
    const EntityId id = scenario.create(host, std::move(e.data));
    if (id == 0)
      continue;  // cannot happen: the hosts were checked
    // Recorded at once, because the next entity in the file may hang on this one.
    ids[e.oldId] = id;
    Entity& entity = *scenario.entity(id);
    entity.setAlias(e.alias);
    entity.setOffset(e.offset);
    entity.setInitialStatus(e.initialStatus);
    if (e.committed)
      entity.setCommitted();
    // Replaces all the attributes together. The targets among them are still the file's ids until
    // the second pass.
    entity.attributes() = e.attributes;
    if (e.hasAngleOffsets)
    {
      entity.setAzimuthOffset(e.azimuthOffset);
      entity.setElevationOffset(e.elevationOffset);
    }
    // The loading variant indexes the points without calling the category callbacks for each of
    // them.
    for (const PIData::PICategoryDataPoint& c : e.categories)
      scenario.addLoadedCategoryData(id, c);
  }
  // Targets may name entities later in the file: mapped once all are there.
  for (const LoadedEntity& e : loaded.entities)
  {
    // For an entity that was not created, newId() gives 0; the null check then skips it.
    Entity* entity = scenario.entity(newId(ids, e.oldId));
    if (entity == nullptr)
      continue;
    EntityAttributes& a = entity->attributes();
    TimeSeries<TimedValue<unsigned long>> targets;
    // Builds the series anew with the same times and mapped values. If the file's 7 became 12, a
    // target of 7 turns into 12; 0 stays 0, and an id the file does not have becomes 0, which is
    // no target.
    for (const TimedValue<unsigned long>& t : a.targets.points())
      targets.add({t.time, t.value == 0 ? 0 : newId(ids, t.value)});
    a.targets = targets;
    // The header took the file's id along when the beam was created; left there, it could name an
    // unrelated entity of this scenario.
    if (auto* beam = entity->as<BeamData>())
      beam->header.targetPlatform = e.beamTarget == 0 ? 0 : newId(ids, e.beamTarget);
  }
  // Copies the tables from the staging store under their holders' new ids. The scenario's store
  // numbers them afresh, so the rows go to `made` and not to the old table id.
  for (const auto& [oldTable, table] : loaded.tables.tables())
  {
    std::string ignored;
    const TableId made =
        scenario.tables().addTable(table.holder() == 0 ? 0 : newId(ids, table.holder()), table.name(), table.columns(), ignored);
    // The same columns and rows already passed the checks of a TableStore while the file was read,
    // so the error text is not looked at here.
    for (const TableRow& row : table.rows())
      scenario.tables().addRow(made, row, ignored);
  }
  // Added in file order, which the scenario keeps and which decides the order of tags when items
  // are asked for by time.
  for (const LoadedGeneric& g : loaded.generic)
  {
    const EntityId holder = g.oldHolder == 0 ? 0 : newId(ids, g.oldHolder);
    for (const GenericDataItem& item : g.items)
      scenario.addGenericData(holder, item);
  }
  return true;
}

// Reads the file, up to kMaxScenarioFileBytes, and hands its text on; the path becomes both the
// scenario's file name and its source. If reading fails, neither the scenario nor `beforeReplace`
// is touched.
bool loadScenarioFile(Scenario& scenario, const std::string& path, std::string& error,
                      const std::function<void()>& beforeReplace)
{
  std::string text;
  if (!readTextFile(path, text, error, kMaxScenarioFileBytes))
    return false;
  // Kept apart from `error` so that the path can be put in front, giving for example: "a.json":
  // not a scenario file: clock has no "end".
  std::string why;
  if (!loadScenarioJson(scenario, text, path, why, beforeReplace))
  {
    error = "\"" + path + "\": " + why;
    return false;
  }
  return true;
}
}
