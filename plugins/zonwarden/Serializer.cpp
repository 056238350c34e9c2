#include "plugins/zonwarden/Serializer.h"

#include <expat.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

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
  return child != nullptr ? std::strtod(child->text().c_str(), nullptr) : fallback;
}

bool isTrue(const std::string& text) { return korvCore::caseCompare(text, "true") == 0; }

// The "Type" attribute; false, with a message naming the line, when it is missing.
bool typeOf(const XML::XmlTree& entry, std::string& type)
{
  for (const auto& attribute : entry.attributes())
  {
    if (attribute.first == XML_TYPE)
    {
      type = attribute.second;
      return true;
    }
  }
  std::cerr << "Missing Type attribute at line " << entry.line() << "\n";
  return false;
}

unsigned int colorOf(const XML::XmlTree& entry)
{
  const std::string text = value(entry, XML_COLOR, "0xFFFFFFFF");
  return static_cast<unsigned int>(std::strtoul(text.c_str(), nullptr, 16) & 0xFFFFFFFFul);
}

// Applies name-independent settings and hands the zone over; a zone that fails
// its check or is refused is reported and deleted.
void offerZone(UTILS::GeoFilterManager& zones, std::unique_ptr<UTILS::GeoFilter> zone, bool valid,
               const char* kind)
{
  const std::string name = zone->getName();
  if (valid && zones.addFilter(zone.get()) == 0)
  {
    zone.release();  // the manager owns it
    return;
  }
  std::cerr << "Ignoring invalid " << kind << " \"" << name << "\"\n";
}
}

Serializer::Serializer(UTILS::GeoFilterManager& zones, AlertManager& alerts, WhitelistGroup& whitelist,
                       PUCategoryFilter::Manager& categories, const EffectRegistry& effects)
    : zones_(zones), alerts_(alerts), whitelist_(whitelist), categories_(categories), effects_(effects)
{
}

Serializer::~Serializer() = default;

int Serializer::loadSettings(const std::string& fileName, GeoFilterEnableState& state)
{
  if (isXmlFile_(fileName))
    return loadXmlSettings(fileName, state);
  return loadTavenSettings(fileName, state);
}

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
    return 1;
  return loadXmlSettings(in, state);
}

int Serializer::loadXmlSettings(std::istream& in, GeoFilterEnableState& state)
{
  // The document is read and checked before anything is cleared: a file that is
  // not a configuration changes nothing.
  XML::XmlTreeParser parser(true);
  if (parser.parse(in) != 0)
  {
    XML_Parser expat = parser.expatParser();
    std::cerr << "Geo Alerts configuration is not well-formed XML at line " << XML_GetCurrentLineNumber(expat)
              << ": " << XML_ErrorString(XML_GetErrorCode(expat)) << "\n";
    return 2;
  }
  const int header = loadHeader_(parser.root());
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
      std::cerr << "Ignoring unknown block: " << name << " at line " << block->line() << "\n";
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
    if (!typeOf(*entry, type))
      continue;
    if (type == XML_CIRCLE)
      loadCircle_(*entry);
    else if (type == XML_POLYGON)
      loadPolygon_(*entry);
    else if (type == XML_VOLUME)
      loadVolume_(*entry);
    else
      std::cerr << "Ignoring unknown zone: " << entry->name() << " at line " << entry->line() << "\n";
  }
}

void Serializer::loadCircle_(const XML::XmlTree& entry)
{
  if (entry.findChild(XML_NAME) == nullptr)
  {
    std::cerr << "Missing name at line " << entry.line() << "\n";
    return;
  }
  std::unique_ptr<UTILS::GeoFilterCircleImpl> zone(new UTILS::GeoFilterCircleImpl(value(entry, XML_NAME)));
  zone->setRadius(DEFAULT_RADIUS);
  zone->setColor(colorOf(entry));
  zone->setInsideRegion(isTrue(value(entry, XML_INREGION, "true")));
  if (const XML::XmlTree* bounds = entry.findChild(XML_BOUND))
  {
    zone->setOrigin(number(*bounds, XML_LATITUDE, 0.0), number(*bounds, XML_LONGITUDE, 0.0), 0.0);
    zone->setRadius(number(*bounds, XML_RADIUS, DEFAULT_RADIUS));
  }
  offerZone(zones_, std::move(zone), true, "circle");
}

void Serializer::loadPolygon_(const XML::XmlTree& entry)
{
  if (entry.findChild(XML_NAME) == nullptr)
  {
    std::cerr << "Missing name at line " << entry.line() << "\n";
    return;
  }
  std::unique_ptr<UTILS::GeoFilter2DPolygonImpl> zone(new UTILS::GeoFilter2DPolygonImpl(value(entry, XML_NAME)));
  zone->setColor(colorOf(entry));
  zone->setInsideRegion(isTrue(value(entry, XML_INREGION, "true")));
  if (const XML::XmlTree* bounds = entry.findChild(XML_BOUND))
  {
    zone->setOrigin(number(*bounds, XML_LATITUDE, 0.0), number(*bounds, XML_LONGITUDE, 0.0), 0.0);
    for (const XML::XmlTree* child : bounds->children())
    {
      if (child->name() == XML_2DPOINT)
        zone->addVertex(number(*child, XML_LATITUDE, 0.0), number(*child, XML_LONGITUDE, 0.0));
      else if (child->name() != XML_LATITUDE && child->name() != XML_LONGITUDE)
        std::cerr << "Ignoring unknown block for polygon: " << child->name() << " at line " << child->line() << "\n";
    }
  }
  const bool valid = zone->validatePolygon(-0.01f) == 0;
  offerZone(zones_, std::move(zone), valid, "polygon");
}

void Serializer::loadVolume_(const XML::XmlTree& entry)
{
  if (entry.findChild(XML_NAME) == nullptr)
  {
    std::cerr << "Missing name at line " << entry.line() << "\n";
    return;
  }
  std::unique_ptr<UTILS::GeoFilter3DVolumeImpl> zone(new UTILS::GeoFilter3DVolumeImpl(value(entry, XML_NAME)));
  zone->setColor(colorOf(entry));
  zone->setInsideRegion(isTrue(value(entry, XML_INREGION, "true")));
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
        std::cerr << "Ignoring unknown block for volume: " << child->name() << " at line " << child->line() << "\n";
    }
  }
  const bool valid = zone->createVolume() == 0;
  offerZone(zones_, std::move(zone), valid, "volume");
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
      std::cerr << "Ignoring unknown whitelist entry: " << entry->name() << " at line " << entry->line() << "\n";
      continue;
    }
    std::string type;
    if (!typeOf(*entry, type))
      continue;
    if (type == XML_PLATFORM_LIST)
      loadPlatformList_(*entry);
    else if (type == XML_CATEGORY_LIST)
      loadCategoryList_(*entry);
    else
      std::cerr << "Ignoring unknown whitelist type: " << type << " at line " << entry->line() << "\n";
  }
}

namespace
{
// The zone an entry names; null, with a message, when there is none.
const UTILS::GeoFilter* entryZone(const UTILS::GeoFilterManager& zones, const XML::XmlTree& entry, const char* what)
{
  const XML::XmlTree* zoneName = entry.findChild(XML_ZONE_NAME);
  if (zoneName == nullptr)
  {
    std::cerr << what << " entry at line " << entry.line() << " is missing a zone definition\n";
    return nullptr;
  }
  const UTILS::GeoFilter* zone = zones.geoFilter(zoneName->text());
  if (zone == nullptr)
    std::cerr << what << " entry at line " << zoneName->line() << " references an undefined zone\n";
  return zone;
}
}

void Serializer::loadPlatformList_(const XML::XmlTree& entry)
{
  const UTILS::GeoFilter* zone = entryZone(zones_, entry, "Platform list");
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
  const UTILS::GeoFilter* zone = entryZone(zones_, entry, "Category list");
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
      std::cerr << "Ignoring unknown alert entry: " << entry->name() << " at line " << entry->line() << "\n";
      continue;
    }
    const XML::XmlTree* zoneName = entry->findChild(XML_ZONE_NAME);
    if (zoneName == nullptr || zoneName->text().empty())
    {
      std::cerr << "Alert entry at line " << entry->line() << " is missing a zone definition\n";
      continue;
    }
    const std::string effectsText = value(*entry, XML_EFFECTS_LIST);
    if (effectsText.empty())
    {
      std::cerr << "Alert entry at line " << entry->line() << " is missing an effects definition\n";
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
      std::cerr << "Alert entry at line " << zoneName->line() << " references an undefined zone\n";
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
  saveFilterList_(writer, state);
  saveWhitelists_(writer);
  saveAlerts_(writer);
  writer.endBlock();
  return 0;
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

int Serializer::loadTavenSettings(const std::string& fileName, GeoFilterEnableState& state)
{
  std::ifstream in(fileName, std::ios::binary);
  if (!in)
    return 1;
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
