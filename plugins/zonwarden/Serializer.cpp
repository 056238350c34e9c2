#include "plugins/zonwarden/Serializer.h"

#include <expat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <vector>

#include "core/NumberText.h"
#include "core/String.h"
#include "core/ValidNumber.h"
#include "geofilter/GeoFilterClasses.h"
#include "geofilter/GeoFilterEnableState.h"
#include "geofilter/GeoFilterSerializer.h"
#include "plugins/zonwarden/AlertManager.h"
#include "plugins/zonwarden/CategoryFilterWhitelist.h"
#include "plugins/zonwarden/Effect.h"
#include "plugins/zonwarden/EffectRegistry.h"
#include "plugins/zonwarden/PlatformNamesWhitelist.h"
#include "plugins/zonwarden/WhitelistGroup.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/Manager.h"
#include "pluginutils/XmlTree.h"
#include "pluginutils/XmlWriter.h"

namespace GeoAlerts
{
namespace
{
const char* const XML_FILE_TYPE = "GeoAlertPluginConfiguration";
const char* const XML_VERSION = "Version";
const char* const XML_ZONE_BLOCK = "Zones";
const char* const XML_ZONE_ENTRY = "ZoneEntry";
const char* const XML_CIRCLE = "Circle";
const char* const XML_POLYGON = "Polygon";
const char* const XML_VOLUME = "Volume";
const char* const XML_NAME = "Name";
const char* const XML_COLOR = "Color";
const char* const XML_INREGION = "InRegion";
const char* const XML_BOUND = "ZoneBounds";
const char* const XML_LATITUDE = "Latitude";
const char* const XML_LONGITUDE = "Longitude";
const char* const XML_ALTITUDE = "Altitude";
const char* const XML_RADIUS = "Radius";
const char* const XML_2DPOINT = "Point2D";
const char* const XML_3DPOINT = "Point3D";
const char* const XML_FILTER_LIST = "Filters";
const char* const XML_FILTER = "Filter";
const char* const XML_FILTER_NAME = "Name";
const char* const XML_FILTER_STATE = "State";
const char* const XML_WHITE_LIST_BLOCK = "Whitelists";
const char* const XML_WHITE_LIST_ENTRY = "WhitelistEntry";
const char* const XML_PLATFORM_LIST = "PlatformList";
const char* const XML_CATEGORY_LIST = "CategoryList";
const char* const XML_CASE_SENSITIVE = "IsCaseSensitive";
const char* const XML_PLATFORM_NAME = "PlatformName";
const char* const XML_CATEGORY_TEXT = "CategoryText";
const char* const XML_ZONE_NAME = "ZoneName";
const char* const XML_ALERT_BLOCK = "Alerts";
const char* const XML_ALERT_ENTRY = "AlertEntry";
const char* const XML_EFFECTS_LIST = "EffectsList";
const char* const XML_TYPE = "Type";
const char* const XML_VISIBLE = "Visible";

const double DEFAULT_RADIUS = 10000.0;

// The text of the named child (its last occurrence), or the default.
std::string value(const XML::XmlTree& tree, const char* name, const std::string& fallback = std::string())
{
  const XML::XmlTree* child = tree.findChild(name);
  return child != nullptr ? child->text() : fallback;
}

double number(const XML::XmlTree& tree, const char* name, double fallback)
{
  const XML::XmlTree* child = tree.findChild(name);
  return child != nullptr ? korvCore::cLocaleStrtod(child->text().c_str()) : fallback;
}

bool isTrue(const std::string& text) { return korvCore::caseCompare(text, "true") == 0; }

// The "Type" attribute; false, with a message naming the line, when it is missing.
bool typeOf(const XML::XmlTree& entry, std::string& type, std::ostream& log)
{
  for (const auto& attribute : entry.attributes())
  {
    if (attribute.first == XML_TYPE)
    {
      type = attribute.second;
      return true;
    }
  }
  log << "Missing Type attribute at line " << entry.line() << "\n";
  return false;
}

unsigned int colorOf(const XML::XmlTree& entry)
{
  const std::string text = value(entry, XML_COLOR, "0xFFFFFFFF");
  return static_cast<unsigned int>(std::strtoul(text.c_str(), nullptr, 16) & 0xFFFFFFFFul);
}

// Hands the zone over; a zone that fails its check or is refused is reported and
// deleted. A zone of the same name already held is kept as it is: quietly when
// the two are the same zone (a configuration saved with its zones and read back
// while they are still there).
void offerZone(UTILS::GeoFilterManager& zones, std::unique_ptr<UTILS::GeoFilter> zone, bool valid,
               const char* kind, const XML::XmlTree& entry, std::ostream& log)
{
  const std::string name = zone->getName();
  if (const UTILS::GeoFilter* held = zones.geoFilter(name))
  {
    if (!valid || !held->areEqual(zone.get()))
      log << "A zone named \"" << name << "\" is already there: the different one at line " << entry.line()
          << " is ignored\n";
    return;
  }
  if (valid && zones.addFilter(zone.get()) == 0)
  {
    zone.release();  // the manager owns it
    return;
  }
  log << "Ignoring invalid " << kind << " \"" << name << "\"\n";
}

// A number as text that reads back to the same double.
std::string exactNumber(double value)
{
  return korvCore::realText(value, 'g', 17);
}

std::string hexColor(unsigned int color)
{
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", color);
  return text;
}

// Copies everything written to standard error and keeps a copy of it.
class TeeBuffer : public std::streambuf
{
public:
  std::string text;

protected:
  int_type overflow(int_type c) override
  {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    text += traits_type::to_char_type(c);
    return std::cerr.rdbuf()->sputc(traits_type::to_char_type(c));
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override
  {
    text.append(s, static_cast<std::size_t>(n));
    return std::cerr.rdbuf()->sputn(s, n);
  }
  int sync() override { return std::cerr.rdbuf()->pubsync(); }
};
}

class Serializer::Log
{
public:
  Log() : stream(&buffer) {}
  TeeBuffer buffer;
  std::ostream stream;
};

Serializer::Serializer(UTILS::GeoFilterManager& zones, AlertManager& alerts, WhitelistGroup& whitelist,
                       PUCategoryFilter::Manager& categories, const EffectRegistry& effects)
    : zones_(zones), alerts_(alerts), whitelist_(whitelist), categories_(categories), effects_(effects),
      diagnostics_(new Log)
{
}

Serializer::~Serializer() = default;

const std::string& Serializer::loadDiagnostics() const { return diagnostics_->buffer.text; }

std::ostream& Serializer::log_() { return diagnostics_->stream; }

int Serializer::loadSettings(const std::string& fileName, GeoFilterEnableState& state)
{
  if (isXmlFile_(fileName))
    return loadXmlSettings(fileName, state);
  return loadTavenSettings(fileName, state);
}

void Serializer::startLoad_() { diagnostics_->buffer.text.clear(); }

bool Serializer::isXmlFile_(const std::string& fileName) const
{
  std::ifstream in(fileName, std::ios::binary);
  if (!in)
    return true;
  std::string word;
  in >> word;
  return word.compare(0, 5, "<?xml") == 0;
}

int Serializer::loadXmlSettings(const std::string& fileName, GeoFilterEnableState& state)
{
  std::ifstream in(fileName, std::ios::binary);
  if (!in)
  {
    startLoad_();
    log_() << "Cannot open " << fileName << "\n";
    return 1;
  }
  return loadXmlSettings(in, state);
}

int Serializer::loadXmlSettings(std::istream& in, GeoFilterEnableState& state)
{
  startLoad_();
  // The document is read and checked before anything is cleared: a file that is
  // not a configuration changes nothing.
  XML::XmlTreeParser parser(true);
  if (parser.parse(in) != 0)
  {
    XML_Parser expat = parser.expatParser();
    log_() << "Geo Alerts configuration is not well-formed XML at line " << XML_GetCurrentLineNumber(expat)
              << ": " << XML_ErrorString(XML_GetErrorCode(expat)) << "\n";
    return 2;
  }
  const int header = loadHeader_(parser.root());
  if (header == 3)
    log_() << "Not a Geo Alerts configuration: the root element is not " << XML_FILE_TYPE << "\n";
  else if (header == 4)
    log_() << "Geo Alerts configuration without " << XML_VERSION << " 1.0: not read\n";
  if (header != 0)
    return header;

  alerts_.clearAll();
  whitelist_.clearAll();
  for (const XML::XmlTree* block : parser.root()->children())
  {
    const std::string& name = block->name();
    if (name == XML_ZONE_BLOCK)
      loadZones_(*block);
    else if (name == XML_FILTER_LIST)
      loadFilterList_(*block, state);
    else if (name == XML_WHITE_LIST_BLOCK)
      loadWhitelists_(*block);
    else if (name == XML_ALERT_BLOCK)
      loadAlerts_(*block);
    else if (name != XML_VERSION)
      log_() << "Ignoring unknown block: " << name << " at line " << block->line() << "\n";
  }
  return 0;
}

int Serializer::loadHeader_(const XML::XmlTree* root) const
{
  if (root == nullptr || root->name() != XML_FILE_TYPE)
    return 3;
  const XML::XmlTree* version = root->findChild(XML_VERSION);
  double number = 0.0;
  if (version == nullptr || !korvCore::isValidNumber(version->text(), number, true) || number != 1.0)
    return 4;
  return 0;
}

// ---------------------------------------------------------------------------
void Serializer::loadZones_(const XML::XmlTree& block)
{
  for (const XML::XmlTree* entry : block.children())
  {
    if (entry->name() != XML_ZONE_ENTRY)
      continue;
    std::string type;
    if (!typeOf(*entry, type, log_()))
      continue;
    if (type == XML_CIRCLE)
      loadCircle_(*entry);
    else if (type == XML_POLYGON)
      loadPolygon_(*entry);
    else if (type == XML_VOLUME)
      loadVolume_(*entry);
    else
      log_() << "Ignoring unknown zone: " << entry->name() << " at line " << entry->line() << "\n";
  }
}

void Serializer::loadCircle_(const XML::XmlTree& entry)
{
  if (entry.findChild(XML_NAME) == nullptr)
  {
    log_() << "Missing name at line " << entry.line() << "\n";
    return;
  }
  std::unique_ptr<UTILS::GeoFilterCircleImpl> zone(new UTILS::GeoFilterCircleImpl(value(entry, XML_NAME)));
  zone->setRadius(DEFAULT_RADIUS);
  zone->setColor(colorOf(entry));
  zone->setInsideRegion(isTrue(value(entry, XML_INREGION, "true")));
  zone->setVisible(isTrue(value(entry, XML_VISIBLE, "true")));
  if (const XML::XmlTree* bounds = entry.findChild(XML_BOUND))
  {
    zone->setOrigin(number(*bounds, XML_LATITUDE, 0.0), number(*bounds, XML_LONGITUDE, 0.0), 0.0);
    zone->setRadius(number(*bounds, XML_RADIUS, DEFAULT_RADIUS));
  }
  offerZone(zones_, std::move(zone), true, "circle", entry, log_());
}

void Serializer::loadPolygon_(const XML::XmlTree& entry)
{
  if (entry.findChild(XML_NAME) == nullptr)
  {
    log_() << "Missing name at line " << entry.line() << "\n";
    return;
  }
  std::unique_ptr<UTILS::GeoFilter2DPolygonImpl> zone(new UTILS::GeoFilter2DPolygonImpl(value(entry, XML_NAME)));
  zone->setColor(colorOf(entry));
  zone->setInsideRegion(isTrue(value(entry, XML_INREGION, "true")));
  zone->setVisible(isTrue(value(entry, XML_VISIBLE, "true")));
  if (const XML::XmlTree* bounds = entry.findChild(XML_BOUND))
  {
    zone->setOrigin(number(*bounds, XML_LATITUDE, 0.0), number(*bounds, XML_LONGITUDE, 0.0), 0.0);
    for (const XML::XmlTree* child : bounds->children())
    {
      if (child->name() == XML_2DPOINT)
        zone->addVertex(number(*child, XML_LATITUDE, 0.0), number(*child, XML_LONGITUDE, 0.0));
      else if (child->name() != XML_LATITUDE && child->name() != XML_LONGITUDE)
        log_() << "Ignoring unknown block for polygon: " << child->name() << " at line " << child->line() << "\n";
    }
  }
  const bool valid = zone->validatePolygon(-0.01f) == 0;
  offerZone(zones_, std::move(zone), valid, "polygon", entry, log_());
}

void Serializer::loadVolume_(const XML::XmlTree& entry)
{
  if (entry.findChild(XML_NAME) == nullptr)
  {
    log_() << "Missing name at line " << entry.line() << "\n";
    return;
  }
  std::unique_ptr<UTILS::GeoFilter3DVolumeImpl> zone(new UTILS::GeoFilter3DVolumeImpl(value(entry, XML_NAME)));
  zone->setColor(colorOf(entry));
  zone->setInsideRegion(isTrue(value(entry, XML_INREGION, "true")));
  zone->setVisible(isTrue(value(entry, XML_VISIBLE, "true")));
  if (const XML::XmlTree* bounds = entry.findChild(XML_BOUND))
  {
    zone->setOrigin(number(*bounds, XML_LATITUDE, 0.0), number(*bounds, XML_LONGITUDE, 0.0),
                    number(*bounds, XML_ALTITUDE, 0.0));
    for (const XML::XmlTree* child : bounds->children())
    {
      if (child->name() == XML_3DPOINT)
        zone->addVertex(number(*child, XML_LATITUDE, 0.0), number(*child, XML_LONGITUDE, 0.0),
                        number(*child, XML_ALTITUDE, 0.0));
      else if (child->name() != XML_LATITUDE && child->name() != XML_LONGITUDE && child->name() != XML_ALTITUDE)
        log_() << "Ignoring unknown block for volume: " << child->name() << " at line " << child->line() << "\n";
    }
  }
  const bool valid = zone->createVolume() == 0;
  offerZone(zones_, std::move(zone), valid, "volume", entry, log_());
}

// ---------------------------------------------------------------------------
void Serializer::loadFilterList_(const XML::XmlTree& block, GeoFilterEnableState& state)
{
  for (const XML::XmlTree* filter : block.children())
  {
    if (filter->name() == XML_FILTER)
      loadFilter_(*filter, state);
  }
}

void Serializer::loadFilter_(const XML::XmlTree& filter, GeoFilterEnableState& state)
{
  if (filter.children().empty())
    return;
  const UTILS::GeoFilter* zone = zones_.geoFilter(value(filter, XML_FILTER_NAME));
  if (zone != nullptr)
    state.setEnableState(zone, isTrue(value(filter, XML_FILTER_STATE, "true")));
}

// ---------------------------------------------------------------------------
void Serializer::loadWhitelists_(const XML::XmlTree& block)
{
  for (const XML::XmlTree* entry : block.children())
  {
    if (entry->name() != XML_WHITE_LIST_ENTRY)
    {
      log_() << "Ignoring unknown whitelist entry: " << entry->name() << " at line " << entry->line() << "\n";
      continue;
    }
    std::string type;
    if (!typeOf(*entry, type, log_()))
      continue;
    if (type == XML_PLATFORM_LIST)
      loadPlatformList_(*entry);
    else if (type == XML_CATEGORY_LIST)
      loadCategoryList_(*entry);
    else
      log_() << "Ignoring unknown whitelist type: " << type << " at line " << entry->line() << "\n";
  }
}

namespace
{
// The zone an entry names; null, with a message, when there is none.
const UTILS::GeoFilter* entryZone(const UTILS::GeoFilterManager& zones, const XML::XmlTree& entry, const char* what,
                                  std::ostream& log)
{
  const XML::XmlTree* zoneName = entry.findChild(XML_ZONE_NAME);
  if (zoneName == nullptr)
  {
    log << what << " entry at line " << entry.line() << " is missing a zone definition\n";
    return nullptr;
  }
  const UTILS::GeoFilter* zone = zones.geoFilter(zoneName->text());
  if (zone == nullptr)
    log << what << " entry at line " << zoneName->line() << " references an undefined zone\n";
  return zone;
}
}

void Serializer::loadPlatformList_(const XML::XmlTree& entry)
{
  const UTILS::GeoFilter* zone = entryZone(zones_, entry, "Platform list", log_());
  if (zone == nullptr)
    return;
  std::vector<std::string> names;
  for (const XML::XmlTree* child : entry.children())
  {
    if (child->name() == XML_PLATFORM_NAME)
      names.push_back(child->text());
  }
  if (names.empty())
    return;
  auto list = std::make_shared<PlatformNamesWhitelist>(names, zone);
  list->setCaseSensitive(isTrue(value(entry, XML_CASE_SENSITIVE)));
  whitelist_.addEntry(list);
}

void Serializer::loadCategoryList_(const XML::XmlTree& entry)
{
  const UTILS::GeoFilter* zone = entryZone(zones_, entry, "Category list", log_());
  if (zone == nullptr)
    return;
  CategoryManager& categories = *categories_.categoryManager();
  auto list = std::make_shared<CategoryFilterWhitelist>(categories, zone);
  PUCategoryFilter::CategoryAndNameFilter filter(categories);
  // A filter without checks saves an empty check text: it still brings its expression.
  filter.loadFromStringWithoutChecks(value(entry, XML_CATEGORY_TEXT));
  list->setFilter(filter);
  whitelist_.addEntry(list);
}

// ---------------------------------------------------------------------------
void Serializer::loadAlerts_(const XML::XmlTree& block)
{
  for (const XML::XmlTree* entry : block.children())
  {
    if (entry->name() != XML_ALERT_ENTRY)
    {
      log_() << "Ignoring unknown alert entry: " << entry->name() << " at line " << entry->line() << "\n";
      continue;
    }
    const XML::XmlTree* zoneName = entry->findChild(XML_ZONE_NAME);
    if (zoneName == nullptr || zoneName->text().empty())
    {
      log_() << "Alert entry at line " << entry->line() << " is missing a zone definition\n";
      continue;
    }
    const std::string effectsText = value(*entry, XML_EFFECTS_LIST);
    if (effectsText.empty())
    {
      log_() << "Alert entry at line " << entry->line() << " is missing an effects definition\n";
      continue;
    }
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : effectsText + ",")
    {
      if (c != ',')
      {
        piece += c;
        continue;
      }
      if (!piece.empty())
        pieces.push_back(piece);
      piece.clear();
    }
    const UTILS::GeoFilter* zone = zones_.geoFilter(zoneName->text());
    if (zone == nullptr)
    {
      log_() << "Alert entry at line " << zoneName->line() << " references an undefined zone\n";
      continue;
    }
    for (const std::string& name : pieces)
    {
      if (std::shared_ptr<Effect> effect = effects_.effect(name))
        alerts_.addAlert(*zone, effect);
    }
  }
}

// ---------------------------------------------------------------------------
int Serializer::saveXmlSettings(const std::string& fileName, const GeoFilterEnableState& state) const
{
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out)
    return 1;
  saveXmlSettings(out, state);
  out.close();
  return out.fail() ? 1 : 0;
}

int Serializer::saveXmlSettings(std::ostream& out, const GeoFilterEnableState& state) const
{
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  XML::XmlWriter writer(out, 1, 0, false, true, true, "");
  writer.startBlock(XML_FILE_TYPE, "", "");
  writer.writeTag(XML_VERSION, "1.0", "", "");
  saveZones_(writer);
  saveFilterList_(writer, state);
  saveWhitelists_(writer);
  saveAlerts_(writer);
  writer.endBlock();
  return 0;
}

// Every zone with what the reader takes back, first in the document so that the
// blocks after it find the zones they name.
void Serializer::saveZones_(XML::XmlWriter& out) const
{
  const std::vector<UTILS::GeoFilter*> zones = zones_.getGeoFilters();
  if (zones.empty())
    return;
  out.startBlock(XML_ZONE_BLOCK, "", "");
  for (const UTILS::GeoFilter* zone : zones)
  {
    const char* type = nullptr;
    switch (zone->getType())
    {
    case UTILS::GeoFilter::GEO_FILTER_CIRCLE:
      type = XML_CIRCLE;
      break;
    case UTILS::GeoFilter::GEO_FILTER_2D_POLYGON:
      type = XML_POLYGON;
      break;
    case UTILS::GeoFilter::GEO_FILTER_3D_VOLUME:
      type = XML_VOLUME;
      break;
    }
    if (type == nullptr)
      continue;
    out.startBlock(XML_ZONE_ENTRY, "", std::string(XML_TYPE) + "=\"" + type + "\"");
    out.writeTag(XML_NAME, zone->getName(), "", "");
    out.writeTag(XML_COLOR, hexColor(zone->getColor()), "", "");
    out.writeTag(XML_INREGION, zone->getInsideRegion() ? "true" : "false", "", "");
    out.writeTag(XML_VISIBLE, zone->isVisible() ? "true" : "false", "", "");
    out.startBlock(XML_BOUND, "", "");
    out.writeTag(XML_LATITUDE, exactNumber(zone->getRefLat()), "", "");
    out.writeTag(XML_LONGITUDE, exactNumber(zone->getRefLon()), "", "");
    if (const auto* circle = dynamic_cast<const UTILS::GeoFilterCircle*>(zone))
    {
      out.writeTag(XML_RADIUS, exactNumber(circle->getRadius()), "", "");
    }
    else if (const auto* polygon = dynamic_cast<const UTILS::GeoFilter2DPolygon*>(zone))
    {
      for (const korvCore::Vec3& vertex : polygon->getVertices())
      {
        out.startBlock(XML_2DPOINT, "", "");
        out.writeTag(XML_LATITUDE, exactNumber(vertex.lat()), "", "");
        out.writeTag(XML_LONGITUDE, exactNumber(vertex.lon()), "", "");
        out.endBlock();
      }
    }
    else if (const auto* volume = dynamic_cast<const UTILS::GeoFilter3DVolume*>(zone))
    {
      out.writeTag(XML_ALTITUDE, exactNumber(zone->getRefAlt()), "", "");
      for (const korvCore::Vec3& vertex : volume->getVertices())
      {
        out.startBlock(XML_3DPOINT, "", "");
        out.writeTag(XML_LATITUDE, exactNumber(vertex.lat()), "", "");
        out.writeTag(XML_LONGITUDE, exactNumber(vertex.lon()), "", "");
        out.writeTag(XML_ALTITUDE, exactNumber(vertex.alt()), "", "");
        out.endBlock();
      }
    }
    out.endBlock();
    out.endBlock();
  }
  out.endBlock();
}

void Serializer::saveFilterList_(XML::XmlWriter& out, const GeoFilterEnableState& state) const
{
  if (state.disabledFilters().empty())
    return;
  out.startBlock(XML_FILTER_LIST, "", "");
  for (const UTILS::GeoFilter* zone : zones_.getGeoFilters())
  {
    out.startBlock(XML_FILTER, "", "");
    out.writeTag(XML_FILTER_NAME, zone->getName(), "", "");
    out.writeTag(XML_FILTER_STATE, state.enableState(zone) ? "true" : "false", "", "");
    out.endBlock();
  }
  out.endBlock();
}

void Serializer::saveWhitelists_(XML::XmlWriter& out) const
{
  out.startBlock(XML_WHITE_LIST_BLOCK, "", "");
  std::vector<std::shared_ptr<Whitelist>> entries;
  whitelist_.entries(entries);
  for (const auto& entry : entries)
  {
    if (entry == nullptr)
      continue;
    if (const auto* names = dynamic_cast<const PlatformNamesWhitelist*>(entry.get()))
    {
      if (names->zone() == nullptr)
        continue;
      out.startBlock(XML_WHITE_LIST_ENTRY, "", std::string(XML_TYPE) + "=\"" + XML_PLATFORM_LIST + "\"");
      out.writeTag(XML_ZONE_NAME, names->zone()->getName(), "", "");
      out.writeTag(XML_CASE_SENSITIVE, names->isCaseSensitive() ? "true" : "false", "", "");
      std::vector<std::string> list;
      names->getNames(list);
      for (const std::string& name : list)
        out.writeTag(XML_PLATFORM_NAME, name, "", "");
      out.endBlock();
    }
    else if (const auto* categories = dynamic_cast<const CategoryFilterWhitelist*>(entry.get()))
    {
      if (categories->zone() == nullptr)
        continue;
      out.startBlock(XML_WHITE_LIST_ENTRY, "", std::string(XML_TYPE) + "=\"" + XML_CATEGORY_LIST + "\"");
      out.writeTag(XML_ZONE_NAME, categories->zone()->getName(), "", "");
      out.writeTag(XML_CATEGORY_TEXT, categories->filter().saveToString(), "", "");
      out.endBlock();
    }
  }
  out.endBlock();
}

void Serializer::saveAlerts_(XML::XmlWriter& out) const
{
  out.startBlock(XML_ALERT_BLOCK, "", "");
  std::vector<std::shared_ptr<Effect>> effects;
  for (const UTILS::GeoFilter* zone : alerts_.hotZones())
  {
    alerts_.effectsForZone(*zone, effects);
    if (effects.empty())
      continue;
    std::string list;
    for (const auto& effect : effects)
    {
      if (!list.empty())
        list += ",";
      list += effect->description();
    }
    out.startBlock(XML_ALERT_ENTRY, "", "");
    out.writeTag(XML_ZONE_NAME, zone->getName(), "", "");
    out.writeTag(XML_EFFECTS_LIST, list, "", "");
    out.endBlock();
  }
  out.endBlock();
}

// ---------------------------------------------------------------------------
int Serializer::saveTavenSettings(const std::string& fileName, const GeoFilterEnableState& state) const
{
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out)
    return 1;
  // A zone the keyword text cannot carry is left out with a message: the file is
  // then not reported as written.
  const int written = UTILS::ExternalEnableStateSerializer(state.disabledFilters()).writeToStream(zones_, out);
  out.close();
  return written == 0 && !out.fail() ? 0 : 1;
}

namespace
{
// Whether some line's first word is a keyword of the zone text.
bool holdsZoneKeywords(const std::string& text)
{
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
  {
    std::istringstream words(line);
    std::string word;
    if (words >> word && (word.compare(0, 9, "GeoFilter") == 0 || word == "ShowFilters"))
      return true;
  }
  return false;
}
}

int Serializer::loadTavenSettings(const std::string& fileName, GeoFilterEnableState& state)
{
  startLoad_();
  std::ifstream file(fileName, std::ios::binary);
  if (!file)
  {
    log_() << "Cannot open " << fileName << "\n";
    return 1;
  }
  std::ostringstream whole;
  whole << file.rdbuf();
  if (!holdsZoneKeywords(whole.str()))
  {
    // An empty file, or one of another kind: it changes nothing, and says so.
    log_() << "No zones or alerts in " << fileName
           << ": it is neither a Geo Alerts configuration (XML) nor zone keyword text\n";
    return 0;
  }
  std::istringstream in(whole.str());
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  const int result = reader.readFromStream(in, zones_);
  for (const std::string& name : reader.getDisabledFilters())
  {
    if (const UTILS::GeoFilter* zone = zones_.geoFilter(name))
      state.setEnableState(zone, false);
  }
  return result;
}
}
