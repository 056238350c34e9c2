#include "standin/host/data/ScenarioLoad.h"

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "standin/host/data/Scenario.h"

namespace korvStandin
{
using nlohmann::json;

namespace
{
// What does not fit: thrown inside the reader, caught at its edge.
struct Malformed : std::runtime_error
{
  using std::runtime_error::runtime_error;
};

const json& member(const json& object, const char* key, const std::string& where)
{
  if (!object.is_object() || !object.contains(key))
    throw Malformed(where + " has no \"" + key + "\"");
  return object.at(key);
}

// A number; null (how the dump writes a value that is not a number) reads as the
// host's invalid value.
double number(const json& object, const char* key, const std::string& where)
{
  const json& v = member(object, key, where);
  if (v.is_null())
    return PIData::PI_INVALID_DOUBLE;
  if (!v.is_number())
    throw Malformed(where + ": \"" + key + "\" is not a number");
  return v.get<double>();
}

double optionalNumber(const json& object, const char* key, double fallback, const std::string& where)
{
  return object.is_object() && object.contains(key) ? number(object, key, where) : fallback;
}

std::string text(const json& object, const char* key, const std::string& where)
{
  const json& v = member(object, key, where);
  if (!v.is_string())
    throw Malformed(where + ": \"" + key + "\" is not a text");
  return v.get<std::string>();
}

long long integer(const json& object, const char* key, long long low, long long high, const std::string& where)
{
  const json& v = member(object, key, where);
  if (!v.is_number_integer() && !v.is_number_unsigned())
    throw Malformed(where + ": \"" + key + "\" is not a whole number");
  const long double value = v.get<long double>();
  if (value < low || value > high)
    throw Malformed(where + ": \"" + key + "\" " + v.dump() + " not in [" + std::to_string(low) + ", " +
                    std::to_string(high) + "]");
  return static_cast<long long>(value);
}

const json& array(const json& object, const char* key, const std::string& where)
{
  const json& v = member(object, key, where);
  if (!v.is_array())
    throw Malformed(where + ": \"" + key + "\" is not a list");
  return v;
}

PIData::PIPoint point3(const json& object, const char* key, const std::string& where)
{
  const json& v = member(object, key, where);
  if (!v.is_array() || v.size() != 3)
    throw Malformed(where + ": \"" + key + "\" is not three numbers");
  PIData::PIPoint p;
  double* out[3] = {&p.x, &p.y, &p.z};
  for (std::size_t i = 0; i < 3; ++i)
  {
    if (v[i].is_null())
      *out[i] = PIData::PI_INVALID_DOUBLE;
    else if (v[i].is_number())
      *out[i] = v[i].get<double>();
    else
      throw Malformed(where + ": \"" + key + "\" is not three numbers");
  }
  return p;
}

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

struct LoadedEntity
{
  unsigned long oldId = 0;
  unsigned long oldHost = 0;
  EntityData data;
  std::vector<PIData::PIPlatformPoint> platformPoints;
  std::vector<PIData::PICategoryDataPoint> categories;
};

struct LoadedGeneric
{
  unsigned long oldHolder = 0;
  std::vector<GenericDataItem> items;
};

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
  double begin = 0.0, end = 0.0, time = 0.0;
  std::vector<LoadedEntity> entities;
  std::vector<LoadedGeneric> generic;
};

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
  if (s.contains("wind"))
  {
    l.windSpeed = number(s.at("wind"), "speed", "scenario wind");
    l.windDirection = number(s.at("wind"), "direction", "scenario wind");
  }
  if (s.contains("tangentPlane"))
  {
    l.plane.x = number(s.at("tangentPlane"), "x", "scenario tangent plane");
    l.plane.y = number(s.at("tangentPlane"), "y", "scenario tangent plane");
    l.plane.angle = number(s.at("tangentPlane"), "angle", "scenario tangent plane");
  }
  const json& clock = member(dump, "clock", "the file");
  l.begin = number(clock, "begin", "clock");
  l.end = number(clock, "end", "clock");
  l.time = optionalNumber(clock, "time", l.begin, "clock");
  if (!std::isfinite(l.begin) || !std::isfinite(l.end) || !std::isfinite(l.time))
    throw Malformed("clock: times must be finite");

  for (const json& e : array(dump, "entities", "the file"))
  {
    const unsigned long id = static_cast<unsigned long>(integer(e, "id", 1, std::numeric_limits<long long>::max(), "entity"));
    const std::string where = "entity " + std::to_string(id);
    const std::string kind = text(e, "kind", where);
    const json& header = member(e, "header", where);
    LoadedEntity loaded;
    loaded.oldId = id;
    loaded.oldHost = static_cast<unsigned long>(integer(e, "hostId", 0, std::numeric_limits<long long>::max(), where));
    if (kind == "platform")
    {
      PlatformData data;
      data.header.name = text(header, "name", where);
      data.header.iconName = text(header, "iconName", where);
      data.header.originalId = static_cast<unsigned long>(integer(header, "originalId", 0, std::numeric_limits<long long>::max(), where));
      for (const json& p : array(e, "points", where))
      {
        PIData::PIPlatformPoint point;
        point.time = number(p, "time", where);
        point.position = point3(p, "position", where);
        point.orientation = point3(p, "orientation", where);
        point.velocity = point3(p, "velocity", where);
        point.frame = frameOf(member(p, "frame", where), where);
        loaded.platformPoints.push_back(point);
      }
      loaded.data = std::move(data);
    }
    else if (kind == "beam")
    {
      BeamData data;
      data.header.name = text(header, "name", where);
      data.header.azimuthOffset = number(header, "azimuthOffset", where);
      data.header.elevationOffset = number(header, "elevationOffset", where);
      data.header.horizontalBeamWidth = number(header, "horizontalBeamWidth", where);
      data.header.verticalBeamWidth = number(header, "verticalBeamWidth", where);
      data.header.type = static_cast<int>(integer(header, "type", 0, 1000, where));
      for (const json& p : array(e, "points", where))
      {
        PIData::PIBeamPoint point;
        point.time = number(p, "time", where);
        point.azimuth = number(p, "azimuth", where);
        point.elevation = number(p, "elevation", where);
        point.length = number(p, "length", where);
        data.points.add(point);
      }
      loaded.data = std::move(data);
    }
    else
      continue;  // other kinds are not read
    if (e.contains("categoryData"))
      for (const json& c : array(e, "categoryData", where))
        loaded.categories.push_back({number(c, "time", where), text(c, "category", where), text(c, "value", where)});
    l.entities.push_back(std::move(loaded));
  }
  if (dump.contains("genericData"))
    for (const json& g : array(dump, "genericData", "the file"))
    {
      LoadedGeneric loaded;
      loaded.oldHolder = static_cast<unsigned long>(integer(g, "holder", 0, std::numeric_limits<long long>::max(), "generic data"));
      for (const json& i : array(g, "items", "generic data"))
        loaded.items.push_back({number(i, "time", "generic data"), number(i, "expireTime", "generic data"),
                                text(i, "tag", "generic data"), text(i, "data", "generic data")});
      l.generic.push_back(std::move(loaded));
    }
  // Beams hang on platforms of the dump.
  std::map<unsigned long, bool> platforms;
  for (const LoadedEntity& e : l.entities)
    platforms[e.oldId] = std::holds_alternative<PlatformData>(e.data);
  for (const LoadedEntity& e : l.entities)
    if (std::holds_alternative<BeamData>(e.data) && !platforms[e.oldHost])
      throw Malformed("entity " + std::to_string(e.oldId) + ": a beam on " + std::to_string(e.oldHost) +
                      ", which is not a platform of the file");
  return l;
}
}

bool loadScenarioJson(Scenario& scenario, const std::string& textIn, const std::string& fileName, std::string& error,
                      const std::function<void()>& beforeReplace)
{
  Loaded loaded;
  try
  {
    const json dump = json::parse(textIn);
    loaded = read(dump);
  }
  catch (const json::exception& e)
  {
    error = std::string("not a scenario file: ") + e.what();
    return false;
  }
  catch (const Malformed& e)
  {
    error = std::string("not a scenario file: ") + e.what();
    return false;
  }

  if (beforeReplace)
    beforeReplace();
  ScenarioSource source;
  source.filenameOrServer = fileName;
  scenario.initialize(source);
  scenario.setReferenceYear(loaded.referenceYear);
  scenario.setDescription(loaded.description);
  scenario.setClassification(loaded.classification);
  scenario.setClassificationColor(loaded.classificationColor);
  scenario.setOrigin(loaded.origin);
  scenario.setWindSpeed(loaded.windSpeed);
  scenario.setWindDirection(loaded.windDirection);
  scenario.setTangentPlane(loaded.plane);
  scenario.setFileName(fileName);
  scenario.clock().setBegin(loaded.begin);
  scenario.clock().setEnd(loaded.end);
  scenario.clock().setTime(loaded.time);

  std::map<unsigned long, EntityId> ids;  // the file's ids -> the new ones
  for (int pass = 0; pass < 2; ++pass)  // platforms first, then what hangs on them
  {
    for (LoadedEntity& e : loaded.entities)
    {
      const bool platform = std::holds_alternative<PlatformData>(e.data);
      if (platform != (pass == 0))
        continue;
      const EntityId host = platform ? 0 : ids[e.oldHost];
      const EntityId id = scenario.create(host, e.data);
      if (id == 0)
        continue;
      ids[e.oldId] = id;
      for (const PIData::PIPlatformPoint& p : e.platformPoints)
        scenario.addPlatformPoint(id, p);
      for (const PIData::PICategoryDataPoint& c : e.categories)
        scenario.addCategoryData(id, c);
    }
  }
  for (const LoadedGeneric& g : loaded.generic)
  {
    const EntityId holder = g.oldHolder == 0 ? 0 : (ids.count(g.oldHolder) ? ids[g.oldHolder] : 0);
    if (g.oldHolder != 0 && holder == 0)
      continue;  // its entity was not read
    for (const GenericDataItem& item : g.items)
      scenario.addGenericData(holder, item);
  }
  return true;
}
}
