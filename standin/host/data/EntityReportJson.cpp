/*
 * Turns an entity's attributes, category data and kind-specific series into JSON, and lists a
 * scenario's data callbacks. Series of timed values share one helper that writes time and value
 * pairs, while records with more fields are spelled out where they are used. Everything is read
 * through const references, so reporting leaves the scenario unchanged.
 */
#include "standin/host/data/EntityReportJson.h"

#include <nlohmann/json.hpp>

#include "standin/host/data/Scenario.h"

namespace korvStandin
{
using nlohmann::json;
using namespace PIData;

namespace
{
template <class T>
json changesJson(const TimeSeries<TimedValue<T>>& series)
{
  // Starting from an explicit array makes an empty series come out as [] and not as null; the
  // other lists here do the same.
  json out = json::array();
  for (const TimedValue<T>& v : series.points())
    out.push_back({{"time", v.time}, {"value", v.value}});
  return out;
}

json attributesJson(const Entity& e)
{
  const EntityAttributes& a = e.attributes();
  // The two angle offsets come from the entity and not from `a`, because a beam keeps its own in
  // its header and the attribute fields would not show them.
  json j = {{"statuses", changesJson(a.statuses)},
            {"trackingStatuses", changesJson(a.trackingStatuses)},
            {"colors", changesJson(a.colors)},
            {"targets", changesJson(a.targets)},
            {"interpolate", a.interpolate},
            {"orientationOffset", json::array({a.orientationOffset.x, a.orientationOffset.y, a.orientationOffset.z})},
            {"azimuthOffset", e.azimuthOffset()},
            {"elevationOffset", e.elevationOffset()},
            {"rcsPatternFile", a.rcsPatternFile},
            {"historyPoints", a.historyPoints},
            {"historySeconds", a.historySeconds}};
  // The key is left out for the other kinds, so a reader must not count on it.
  if (e.kind() == EntityKind::Platform)
    j["scale"] = json::array({a.scale.x, a.scale.y, a.scale.z});
  return j;
}
}

// `j` must be an object or null, as indexing any other JSON type by key throws. Keys already
// present under these names are replaced.
void addEntityDetailsJson(json& j, const Entity& e)
{
  j["attributes"] = attributesJson(e);
  json categories = json::array();
  for (const PICategoryDataPoint& p : e.categoryData().points())
    categories.push_back({{"time", p.time}, {"category", p.category}, {"value", p.value}});
  j["categoryData"] = categories;

  // An entity holds one kind's data, so at most one branch runs; platforms, beams, gates and
  // custom renderings get no further keys.
  if (const auto* laser = e.as<LaserData>())
  {
    j["laserWidths"] = changesJson(laser->widths);
    j["laserMaxRanges"] = changesJson(laser->maxRanges);
    json offsets = json::array();
    for (const PILaserOffset& o : laser->offsets.points())
      offsets.push_back({{"time", o.time}, {"x", o.x}, {"y", o.y}, {"z", o.z}});
    j["laserOffsets"] = offsets;
  }
  else if (const auto* lob = e.as<LobData>())
  {
    json styles = json::array();
    for (const PILobDrawStyle& s : lob->drawStyles.points())
      styles.push_back({{"time", s.time},
                        {"color1", s.color1},
                        {"color2", s.color2},
                        {"stipple1", s.stipple1},
                        {"stipple2", s.stipple2},
                        {"pixelWidth", s.pixelWidth}});
    j["drawStyles"] = styles;
  }
  else if (const auto* projector = e.as<ProjectorData>())
  {
    j["projectorOnOff"] = changesJson(projector->onOff);
    j["rasterFileName"] = projector->rasterFileName;
    j["rasterId"] = projector->rasterId;
  }
}

json dataCallbacksJson(const Scenario& scenario)
{
  json out = json::array();
  for (const DataCallbacks::Registration& r : scenario.callbacks().registrations())
  {
    // Any kind other than CategoryChange is written as "preAuthorize", so a new kind of callback
    // needs its own case here.
    out.push_back({{"kind", r.kind == DataCallbacks::Kind::CategoryChange ? "categoryChange" : "preAuthorize"},
                   {"entity", r.entity}});
  }
  return out;
}
}
