/*
 * Turns a scenario into lines of summary for the host to say and into a full JSON dump.
 * reportScenario says the summary first and then, when given a path, builds the dump, adds the
 * parts of the host's families and writes the file. The dump takes shape in two steps:
 * scenarioJson makes a tree with an empty entity list, and writeWithEntities prints that tree and
 * puts the entities into the printed text one by one. dumpScenarioJson takes the same two steps
 * into a string, without the family parts. The scenario itself is only read.
 */
#include "standin/host/data/ScenarioReport.h"

#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/NumberText.h"
#include "core/String.h"
#include "standin/host/ReportJson.h"
#include "standin/host/Host.h"
#include "standin/host/common_view/TextFiles.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/data/EntityReportJson.h"
#include "standin/host/data/Scenario.h"
#include "standin/host/data/TableReport.h"
#include "standin/host/data/YearTime.h"

namespace korvStandin
{
using nlohmann::json;
using namespace PIData;

namespace
{
// A bare array, so the order x, y, z alone tells which number is which.
json point3(const PIPoint& p) { return json::array({p.x, p.y, p.z}); }

// Used for the frame in each platform point and for the one in a laser header. The scenario loader
// refuses a dump with a part missing, so a key renamed in these functions has to change there too.
json frameJson(const PICoordReferenceFrame& f)
{
  return {{"coordSystem", f.coordSystem},
          {"originLla", point3(f.originLla)},
          {"verticalDatum", f.verticalDatum},
          {"userVertOffsetValue", f.userVertOffsetValue},
          {"magneticVariance", f.magneticVariance},
          {"userMagVarValue", f.userMagVarValue},
          {"tpXOffset", f.tpXOffset},
          {"tpYOffset", f.tpYOffset},
          {"tpAngle", f.tpAngle},
          {"referenceTimeEci", f.referenceTimeEci}};
}

// Headers and points of each kind, field by field.
json headerJson(const PIPlatformHeader& h)
{
  return {{"name", h.name}, {"iconName", h.iconName}, {"originalId", h.originalId}};
}
json headerJson(const PIBeamHeader& h)
{
  // targetPlatform goes out as the id held in this run. The loader gives entities new ids and
  // moves beam targets along with them, so the number has meaning only beside the ids of the same
  // dump.
  return {{"name", h.name},
          {"azimuthOffset", h.azimuthOffset},
          {"elevationOffset", h.elevationOffset},
          {"horizontalBeamWidth", h.horizontalBeamWidth},
          {"verticalBeamWidth", h.verticalBeamWidth},
          {"targetPlatform", h.targetPlatform},
          {"type", h.type},
          {"missileOffset", h.missileOffset},
          {"originalId", h.originalId}};
}
json headerJson(const PIGateHeader& h) { return {{"name", h.name}, {"type", h.type}, {"originalId", h.originalId}}; }
json headerJson(const PILobHeader& h) { return {{"name", h.name}, {"originalId", h.originalId}, {"type", h.type}}; }
// A laser keeps one frame for its whole series, so the frame stands here and not in its points,
// whereas a platform point carries its own. No originalId is written in this header; entityJson
// writes one for every entity next to it.
json headerJson(const PILaserHeader& h) { return {{"name", h.name}, {"frame", frameJson(h.frame)}, {"type", h.type}}; }
json headerJson(const PIProjectorHeader& h) { return {{"name", h.name}, {"originalId", h.originalId}}; }
json headerJson(const PICustomRenderingHeader& h)
{
  return {{"name", h.name}, {"renderer", h.renderer}, {"originalId", h.originalId}};
}

// The overloads of pointJson are chosen by the point's type when pointsJson is compiled for a
// series. A new kind with points needs its own overload, or entityJson no longer compiles.
json pointJson(const PIPlatformPoint& p)
{
  return {{"time", p.time},
          {"position", point3(p.position)},
          {"orientation", point3(p.orientation)},
          {"velocity", point3(p.velocity)},
          {"frame", frameJson(p.frame)}};
}
json pointJson(const PIBeamPoint& p)
{
  return {{"time", p.time}, {"azimuth", p.azimuth}, {"elevation", p.elevation}, {"length", p.length}};
}
json pointJson(const PIGatePoint& p)
{
  return {{"time", p.time},         {"azimuth", p.azimuth},   {"elevation", p.elevation},
          {"width", p.width},       {"height", p.height},     {"minRange", p.minRange},
          {"maxRange", p.maxRange}, {"centroid", p.centroid}};
}
json pointJson(const PILobPoint& p)
{
  return {{"time", p.time}, {"azimuth", p.azimuth}, {"elevation", p.elevation}, {"range", p.range}};
}
json pointJson(const PILaserPoint& p)
{
  return {{"time", p.time}, {"azimuth", p.azimuth}, {"elevation", p.elevation}, {"roll", p.roll}};
}
json pointJson(const PIProjectorPoint& p) { return {{"time", p.time}, {"fov", p.fov}}; }

template <class P>
json pointsJson(const TimeSeries<P>& series)
{
  // Started as an array so that a series without points is written as [] and not as null.
  json out = json::array();
  for (const P& p : series.points())
    out.push_back(pointJson(p));
  return out;
}

// Builds the tree of one entity: first what every kind has, then header and points by the type its
// data holds, last the details that addEntityDetailsJson puts into the same object. The children
// are looked up in the scenario through the entity's id.
json entityJson(const Scenario& s, const Entity& e)
{
  json j = {{"id", e.id()},
            {"kind", kindName(e.kind())},
            {"kindCode", kindCode(e.kind())},
            {"name", e.name()},
            {"hostId", e.hostId()},
            {"originalId", e.originalId()},
            {"alias", e.alias()},
            {"offset", {{"x", e.offset().x}, {"y", e.offset().y}, {"z", e.offset().z}}},
            {"initialStatus", e.initialStatus()},
            {"committed", e.committed()},
            {"children", s.list(std::nullopt, e.id())}};
  std::visit(
      [&j](const auto& d) {
        j["header"] = headerJson(d.header);
        // Custom rendering data has no points member to read, so the choice must be made at
        // compile time; an ordinary if would not compile for that type. It still gets an empty
        // list, which keeps the key present for every kind.
        if constexpr (!std::is_same<std::decay_t<decltype(d)>, CustomRenderingData>::value)
          j["points"] = pointsJson(d.points);
        else
          j["points"] = json::array();
      },
      e.data());
  addEntityDetailsJson(j, e);
  return j;
}

// The dump without its entities (an empty list stands for them): see writeWithEntities.
json scenarioJson(const Scenario& s)
{
  const ScenarioClock& c = s.clock();
  json generic = json::array();
  // One entry for each holder, with its items in the order the scenario gives them. Starting from
  // an array keeps "genericData" a list even when there is no holder.
  for (EntityId holder : s.genericDataHolders())
  {
    json items = json::array();
    for (const GenericDataItem& i : s.genericData(holder))
      items.push_back({{"time", i.time}, {"expireTime", i.expireTime}, {"tag", i.tag}, {"data", i.data}});
    generic.push_back({{"holder", holder}, {"items", items}});
  }
  // The empty "entities" array is more than a default: writeWithEntities searches the printed text
  // for it, so it has to stay an empty array at the top level.
  return {
      {"scenario",
       {{"initialized", s.initialized()},
        {"source",
         {{"filenameOrServer", s.source().filenameOrServer},
          {"port", s.source().port},
          {"protocol", s.source().protocol},
          {"live", s.source().live}}},
        {"description", s.description()},
        {"classification", s.classification()},
        {"classificationColor", s.classificationColor()},
        {"referenceYear", s.referenceYear()},
        {"origin",
         {{"latRad", s.origin().latitude}, {"lonRad", s.origin().longitude}, {"altMeters", s.origin().altitude}}},
        {"wind", {{"speed", s.windSpeed()}, {"direction", s.windDirection()}}},
        {"tangentPlane", {{"x", s.tangentPlane().x}, {"y", s.tangentPlane().y}, {"angle", s.tangentPlane().angle}}},
        {"fileName", s.fileName()},
        {"loadedDataFiles", s.loadedDataFiles()}}},
      {"clock",
       {{"mode", clockModeName(c.mode())},
        {"modeCode", static_cast<int>(c.mode())},
        {"time", c.time()},
        {"begin", c.begin()},
        {"end", c.end()},
        {"step", c.step()},
        {"talo", c.talo()},
        {"playing", c.playing()},
        {"userControlsDisabled", c.userControlsDisabled()},
        {"timeFormat", c.timeFormat()}}},
      {"entities", json::array()},
      {"dataTables", dataTablesJson(s.tables())},
      {"genericData", generic},
      {"dataCallbacks", dataCallbacksJson(s)}};
}

// Writes `dump` to `out`, its entity list one entity at a time, exactly as
// `jsonText(dump, 2)` would write it with the entities in: a scenario of many entities
// is never held as one tree of JSON values, nor as one text. Every text in it is made
// valid UTF-8 on the way (ReportJson.h).
void writeWithEntities(json dump, const Scenario& s, std::ostream& out)
{
  // The indent of 2 here and the blanks in the search text below belong together; changing one
  // alone means the place is no longer found. A match inside a string value is impossible, because
  // JSON writes a line break there as an escape, and deeper keys have at least four blanks.
  const std::string text = jsonText(std::move(dump), 2);
  // The list sits at the top level, whose keys alone are indented by two blanks.
  const std::string empty = "\n  \"entities\": []";
  const std::size_t at = text.find(empty);
  // Without entities the printed [] is already right and the text goes out as it is.
  if (s.entities().empty() || at == std::string::npos)
  {
    out << text;
    return;
  }
  out.write(text.data(), static_cast<std::streamsize>(at));
  out << "\n  \"entities\": [";
  const char* separator = "\n    ";
  std::string one;
  // Entities reach the file in the order of this container. The loader takes an entity only if the
  // one it hangs on comes earlier in the file, so another order here could make the dump
  // unreadable.
  for (const auto& [id, e] : s.entities())
  {
    one = jsonText(entityJson(s, e), 2);
    out << separator;
    // Only the first entity goes without a comma: two entities give the opening bracket, a line
    // break, the first, a comma, a line break and the second.
    separator = ",\n    ";
    // Four blanks more on every line: the entity's place in the list.
    std::size_t from = 0;
    // Copies up to and including each line break, then adds the blanks. For an entity printed as
    // {, then "id": 7 behind two blanks, then }, the key ends up behind six blanks and the closing
    // brace behind four. The last line has no break after it, so the write after the loop brings
    // it out.
    for (std::size_t line = one.find('\n'); line != std::string::npos; line = one.find('\n', from))
    {
      out.write(one.data() + from, static_cast<std::streamsize>(line + 1 - from));
      out << "    ";
      from = line + 1;
    }
    out.write(one.data() + from, static_cast<std::streamsize>(one.size() - from));
  }
  out << "\n  ]";
  // Goes on right behind the placeholder, so the comma before the next top-level key comes from
  // the printed text and is not added here.
  out.write(text.data() + at + empty.size(), static_cast<std::streamsize>(text.size() - at - empty.size()));
}

// Writes the dump whole or not at all (on any failure the old file stays as it was).
bool writeDump(json dump, const Scenario& s, const std::string& path, std::string& error)
{
  return writeFileWith(
      path,
      [&](std::ostream& out) {
        // The move empties dump, so this callback can produce the full text only once.
        writeWithEntities(std::move(dump), s, out);
        out << "\n";
      },
      error);
}

// A scenario time as the date and time it stands for; the seconds when it has none.
std::string when(const Scenario& s, double seconds)
{
  // An empty text is how yearTimeText tells that there is no date for this year and time.
  const std::string text = yearTimeText(s.referenceYear(), seconds, 3);
  if (!text.empty())
    return text;
  return korvCore::realText(seconds, 'f', 3) + " s";
}
}

// Unlike the file writer, this holds the whole dump in memory as one string. The line break at the
// end matches the one writeDump adds.
std::string dumpScenarioJson(const Scenario& scenario)
{
  std::ostringstream out;
  writeWithEntities(scenarioJson(scenario), scenario, out);
  out << "\n";
  return out.str();
}

// Gives three lines in fixed order: scenario, entities, clock. An empty yearOrigin leaves out the
// brackets after the reference year.
std::vector<std::string> summarizeScenario(const Scenario& s, const std::string& yearOrigin)
{
  std::vector<std::string> lines;
  std::string state = "scenario: ";
  if (!s.initialized())
    state += "not initialised";
  else
  {
    state += std::string(s.source().live ? "live" : "initialised") + " from \"" +
             korvCore::quotedForMessage(s.source().filenameOrServer, 4096) + "\"";
    // Port 0 counts as no port and is not shown.
    if (s.source().port != 0)
      state += " port " + std::to_string(s.source().port);
  }
  state += ", reference year " + std::to_string(s.referenceYear());
  if (!yearOrigin.empty())
    state += " (" + yearOrigin + ")";
  if (!s.description().empty())
    state += ", \"" + korvCore::quotedForMessage(s.description(), 4096) + "\"";
  lines.push_back(state);

  std::string counts = "entities: " + std::to_string(s.count());
  const EntityKind kinds[] = {EntityKind::Platform, EntityKind::Beam,      EntityKind::Gate,
                              EntityKind::Laser,    EntityKind::Lob,       EntityKind::Projector,
                              EntityKind::CustomRendering};
  // sep also serves as a flag: it stays " (" until a kind with entities is found. Two platforms
  // and one beam give " (2 ..., 1 ...)", while a scenario without entities gets no brackets at
  // all. A kind absent from the list above would be missing from the breakdown, though the total
  // is asked for separately.
  std::string sep = " (";
  for (EntityKind k : kinds)
  {
    if (const std::size_t n = s.count(k))
    {
      counts += sep + std::to_string(n) + " " + kindName(k);
      sep = ", ";
    }
  }
  if (sep != " (")
    counts += ")";
  if (const std::size_t holders = s.genericDataHolders().size())
    counts += ", generic data on " + std::to_string(holders) + " holder(s)";
  lines.push_back(counts);

  // Both ends must be exactly 0 to count as unset: a begin of 0 with an end of 60 is still shown
  // as a span.
  const ScenarioClock& c = s.clock();
  // Begin and end both 0: none set.
  const std::string span = c.begin() == 0.0 && c.end() == 0.0
                               ? std::string("no begin or end")
                               : "from " + when(s, c.begin()) + " to " + when(s, c.end());
  lines.push_back(std::string("clock: ") + clockModeName(c.mode()) + ", " + when(s, c.time()) + ", " +
                  (c.playing() ? "playing" : "stopped") + ", " + span);
  return lines;
}

// Words for the brackets after the reference year in the summary. The result is empty when the
// host has no DataFamily; pluginName may be left unset or return nothing, and then "a plug-in"
// stands for the name.
std::string referenceYearOriginText(const Host& host, const std::function<std::string(void*)>& pluginName)
{
  const DataFamily* data = host.family<DataFamily>();
  if (data == nullptr)
    return std::string();
  const DataFamily::ReferenceYearOrigin& origin = data->referenceYearOrigin();
  switch (origin.kind)
  {
  case DataFamily::ReferenceYearOrigin::Kind::Plugin:
  {
    const std::string name = pluginName ? pluginName(origin.plugin) : std::string();
    return "set by " + (name.empty() ? std::string("a plug-in") : name);
  }
  case DataFamily::ReferenceYearOrigin::Kind::File: return "from the scenario file " + origin.file;
  case DataFamily::ReferenceYearOrigin::Kind::Default: break;
  }
  return "the host's default: no plug-in or file set one";
}

// Returns true once the summary is said if jsonPath is empty, and otherwise only if the file was
// written. A family part that fails does not make the result false: it is reported through the
// host and the dump goes on.
bool reportScenario(Host& host, const std::string& jsonPath, std::string& error,
                    const std::function<std::string(void*)>& pluginName)
{
  const Scenario* scenario = scenarioOf(host);
  if (scenario == nullptr)
  {
    error = "the host has no data services: no scenario to report";
    return false;
  }
  for (const std::string& line : summarizeScenario(*scenario, referenceYearOriginText(host, pluginName)))
    host.say(line);
  if (jsonPath.empty())
    return true;
  // Nothing in the dump may keep the run's other writes at its end (the registry, the
  // plug-ins' own saves as they close) from being made: a failure is said, never thrown.
  std::string why;
  try
  {
    // The families that keep more than the scenario add their part under their name;
    // one that cannot says so in its place, and the others' parts are written.
    json dump = scenarioJson(*scenario);
    for (const auto& family : host.families())
    {
      try
      {
        const std::string part = family->reportJson();
        // An empty text means the family has nothing to add, so no key appears for it.
        if (part.empty())
          continue;
        // The last argument turns exceptions off, so bad text comes back as a discarded value. The
        // throw below then sends it down the same path as a failure inside reportJson itself.
        json parsed = json::parse(part, nullptr, false);
        if (parsed.is_discarded())
          throw std::runtime_error("its text is not JSON");
        // This assignment replaces a key that is already there, so a family's name must differ
        // from the dump's own top-level keys, such as "clock" or "entities".
        dump[family->name()] = std::move(parsed);
      }
      catch (const std::exception& e)
      {
        dump[family->name()] = {{"error", e.what()}};
        host.reportProblem(std::string("the scenario dump's part \"") + family->name() + "\" could not be made (" +
                           korvCore::quotedForMessage(e.what()) + "): it is left out");
      }
    }
    // Whole or not at all: written beside the file, then put in its place.
    if (writeDump(std::move(dump), *scenario, jsonPath, why))
      return true;
  }
  catch (const std::exception& e)
  {
    why = korvCore::quotedForMessage(e.what());
  }
  // The writer names the file and the reason: the reason is kept.
  const std::string named = "cannot write \"" + jsonPath + "\": ";
  // Cuts the writer's own opening so that the path is not named twice: cannot write "a.json": disk
  // full becomes cannot write the scenario dump to "a.json": disk full. A reason that starts
  // otherwise, such as a caught exception's text, is kept whole.
  error = "cannot write the scenario dump to \"" + jsonPath + "\": " +
          (why.compare(0, named.size(), named) == 0 ? why.substr(named.size()) : why);
  return false;
}
}
