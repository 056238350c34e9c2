/*
 * Turns entity display settings into lists of path and text pairs and back, and holds one record
 * per entity. A table pairs each modelled path with a getter and a setter; a path outside it goes
 * to the record's other map. Writing runs from preferenceFields to the text functions, which
 * escape the values. Reading only splits a text into lists; EntityDisplays::apply then passes each
 * pair to setPreferenceField, where the value is checked against its field. Changes are tried on a
 * copy, so a refusal leaves the stored record as it was.
 */
#include "standin/host/display/EntityDisplays.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "core/NumberText.h"

namespace korvStandin
{
namespace
{
const char* const kHeader = "# korvid-standin preferences 1";

std::string flagText(bool v) { return v ? "true" : "false"; }

std::string colorText(unsigned int v)
{
  char buffer[16];
  // Eight padded hex digits, so 255 becomes 0x000000FF; the ten characters and the terminator fit
  // the buffer.
  std::snprintf(buffer, sizeof buffer, "0x%08X", v);
  return buffer;
}

std::string doubleText(double v)
{
  // A double needs up to 17 significant digits to come back from text as the same value.
  return korvCore::realText(v, 'g', 17);
}

bool parseFlag(const std::string& t, bool& out)
{
  if (t == "true" || t == "1")
    out = true;
  else if (t == "false" || t == "0")
    out = false;
  else
    return false;
  return true;
}

bool parseInteger(const std::string& t, long long low, long long high, long long& out)
{
  // Blanks are refused here because strtoll would skip leading ones.
  if (t.empty() || t.find_first_of(" \t") != std::string::npos)
    return false;
  // strtoll sets errno on overflow but does not reset it on success, so an older error would
  // otherwise refuse a good number.
  errno = 0;
  char* end = nullptr;
  // The base is chosen by hand so that a leading zero does not mean octal: "010" reads as 10. A
  // bare "0x" is read as decimal, stops at the x and fails the end check below.
  const bool hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
  const long long v = std::strtoll(t.c_str(), &end, hex ? 16 : 10);
  if (errno != 0 || end != t.c_str() + t.size() || v < low || v > high)
    return false;
  out = v;
  return true;
}

bool parseColor(const std::string& t, unsigned int& out)
{
  long long v = 0;
  // The sign is tested separately because "-0" would pass the range check.
  if (t.empty() || t[0] == '-' || !parseInteger(t, 0, 0xFFFFFFFFLL, v))
    return false;
  out = static_cast<unsigned int>(v);
  return true;
}

bool parseInt(const std::string& t, int& out)
{
  long long v = 0;
  if (!parseInteger(t, INT_MIN, INT_MAX, v))
    return false;
  out = static_cast<int>(v);
  return true;
}

bool parseDouble(const std::string& t, double& out)
{
  if (t.empty() || t.find_first_of(" \t") != std::string::npos)
    return false;
  char* end = nullptr;
  // Writes out before the result is checked, so "1.5x" leaves 1.5 behind although the answer is
  // false. setPreferenceField copes by passing a copy.
  out = korvCore::cLocaleStrtod(t.c_str(), &end);
  return end == t.c_str() + t.size() && std::isfinite(out);
}

// One modelled field: its path, its text and how a text sets it.
struct Field
{
  const char* path;
  const char* kind;  // what a value must be, for the refusal
  std::function<std::string(const EntityDisplay&)> get;
  // False when the text does not fit; the target may already be changed by then.
  std::function<bool(EntityDisplay&, const std::string&)> set;
};

// The pointer to member is captured by value, so one template serves each plain flag of
// EntityDisplay. Fields inside textSettings and labelSettings need two steps to reach and have
// their own lambdas in the table.
template <class M>
Field flagField(const char* path, M member)
{
  return {path, "true or false", [member](const EntityDisplay& d) { return flagText(d.*member); },
          [member](EntityDisplay& d, const std::string& t) { return parseFlag(t, d.*member); }};
}

template <class M>
Field colorField(const char* path, M member)
{
  return {path, "a 32-bit colour", [member](const EntityDisplay& d) { return colorText(d.*member); },
          [member](EntityDisplay& d, const std::string& t) { return parseColor(t, d.*member); }};
}

const std::vector<Field>& fields()
{
  // Built once, on first use. Row order is the order in which preferenceFields lists the fields,
  // and the path strings are what saved texts contain, so renaming one would send old values to
  // other as an unmodelled path.
  static const std::vector<Field> table = {
      flagField("draw", &EntityDisplay::draw),
      flagField("alphaVolume", &EntityDisplay::alphaVolume),
      flagField("labelVisible", &EntityDisplay::labelVisible),
      flagField("drawCircleHilight", &EntityDisplay::circleHighlight),
      colorField("circleHilightColor", &EntityDisplay::circleHighlightColor),
      flagField("useAlias", &EntityDisplay::useAlias),
      colorField("overrideColor", &EntityDisplay::overrideColor),
      flagField("useOverrideColor", &EntityDisplay::useOverrideColor),
      colorField("trackOverrideColor", &EntityDisplay::trackOverrideColor),
      flagField("useTrackOverrideColor", &EntityDisplay::useTrackOverrideColor),
      {"trackDrawMode", "an integer", [](const EntityDisplay& d) { return std::to_string(d.trackDrawMode); },
       [](EntityDisplay& d, const std::string& t) { return parseInt(t, d.trackDrawMode); }},
      {"textSettings.use3DFont", "true or false", [](const EntityDisplay& d) { return flagText(d.textSettings.use3DFont); },
       [](EntityDisplay& d, const std::string& t) { return parseFlag(t, d.textSettings.use3DFont); }},
      {"textSettings.fontName", "a font name", [](const EntityDisplay& d) { return d.textSettings.fontName; },
       [](EntityDisplay& d, const std::string& t) {
         d.textSettings.fontName = t;
         return true;
       }},
      {"textSettings.color", "a 32-bit colour", [](const EntityDisplay& d) { return colorText(d.textSettings.color); },
       [](EntityDisplay& d, const std::string& t) { return parseColor(t, d.textSettings.color); }},
      {"textSettings.xOffset", "a finite number", [](const EntityDisplay& d) { return doubleText(d.textSettings.xOffset); },
       [](EntityDisplay& d, const std::string& t) { return parseDouble(t, d.textSettings.xOffset); }},
      {"textSettings.yOffset", "a finite number", [](const EntityDisplay& d) { return doubleText(d.textSettings.yOffset); },
       [](EntityDisplay& d, const std::string& t) { return parseDouble(t, d.textSettings.yOffset); }},
      {"textSettings.scale", "a finite number", [](const EntityDisplay& d) { return doubleText(d.textSettings.scale); },
       [](EntityDisplay& d, const std::string& t) { return parseDouble(t, d.textSettings.scale); }},
      {"labelSettings.draw", "true or false", [](const EntityDisplay& d) { return flagText(d.labelSettings.draw); },
       [](EntityDisplay& d, const std::string& t) { return parseFlag(t, d.labelSettings.draw); }},
      {"labelSettings.fontName", "a font name", [](const EntityDisplay& d) { return d.labelSettings.fontName; },
       [](EntityDisplay& d, const std::string& t) {
         d.labelSettings.fontName = t;
         return true;
       }},
      {"labelSettings.color", "a 32-bit colour", [](const EntityDisplay& d) { return colorText(d.labelSettings.color); },
       [](EntityDisplay& d, const std::string& t) { return parseColor(t, d.labelSettings.color); }},
      {"labelSettings.fields", "an integer", [](const EntityDisplay& d) { return std::to_string(d.labelSettings.fields); },
       [](EntityDisplay& d, const std::string& t) { return parseInt(t, d.labelSettings.fields); }},
  };
  return table;
}

const Field* findField(const std::string& path)
{
  // The returned pointer stays valid because the table is static and const.
  for (const Field& f : fields())
  {
    if (path == f.path)
      return &f;
  }
  return nullptr;
}

// These characters would break the line format: '=' ends the path, a line break ends the field,
// and a blank could make the line look like an "entity " line.
bool usablePath(const std::string& path) { return !path.empty() && path.find_first_of(" \t\r\n=") == std::string::npos; }

std::string escape(const std::string& value)
{
  std::string out;
  for (char c : value)
  {
    // The backslash must be escaped as well, or a value holding a backslash followed by n would
    // read back as a line break. An '=' needs no escape, since the reader splits at the first one:
    // "a=b=c" gives path a and value b=c.
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

bool unescape(const std::string& text, std::string& out)
{
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i)
  {
    if (text[i] != '\\')
    {
      out += text[i];
      continue;
    }
    // Steps onto the character after the backslash; a backslash that ends the text has none and is
    // refused.
    if (++i == text.size())
      return false;
    switch (text[i])
    {
    case '\\': out += '\\'; break;
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    default: return false;
    }
  }
  return true;
}

void appendFields(std::string& out, const PreferenceList& list)
{
  for (const auto& f : list)
    out += f.first + "=" + escape(f.second) + "\n";
}

// Reads the lines of a preference text; `entityLines` says whether "entity N"
// lines open sections (the scenario's set) or are refused (one entity's set).
bool parseText(const std::string& text, bool entityLines, std::map<EntityId, PreferenceList>& out, std::string& why)
{
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // In one entity's set the fields belong to no section, so they are accepted from the start and
  // collected under id 0. Scenario sets cannot use that id, as their entity lines start at 1.
  bool inEntity = !entityLines;
  EntityId current = 0;
  while (std::getline(in, line))
  {
    ++number;
    // Accepts texts with CRLF line ends. A carriage return that belongs to a value is written
    // escaped, so it is not lost here.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    // The header line also starts with '#', so it is skipped like a comment and a text without it
    // reads the same.
    if (line.empty() || line[0] == '#')
      continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (line.compare(0, 7, "entity ") == 0)
    {
      long long id = 0;
      if (!entityLines)
      {
        why = where + "an entity's preferences hold no \"entity\" lines";
        return false;
      }
      if (!parseInteger(line.substr(7), 1, LLONG_MAX, id))
      {
        why = where + "\"" + line.substr(7) + "\" is not an entity id";
        return false;
      }
      current = static_cast<EntityId>(id);
      // Creates the entry even if no field follows, so an entity with an empty list survives the
      // round trip. A repeated id continues the list it already has.
      out[current];
      inEntity = true;
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos || !usablePath(line.substr(0, eq)))
    {
      why = where + "expected field=value";
      return false;
    }
    if (!inEntity)
    {
      why = where + "a field before the first \"entity\" line";
      return false;
    }
    std::string value;
    if (!unescape(line.substr(eq + 1), value))
    {
      why = where + "a bad escape in the value";
      return false;
    }
    // Duplicate paths are kept in order, so when the list is applied the last one wins.
    out[current].emplace_back(line.substr(0, eq), value);
  }
  return true;
}
}

bool getPreferenceField(const EntityDisplay& d, const std::string& path, std::string& value)
{
  if (const Field* f = findField(path))
  {
    value = f->get(d);
    return true;
  }
  // Reached only for paths without a table row; value stays untouched when the path is not here
  // either.
  auto it = d.other.find(path);
  if (it == d.other.end())
    return false;
  value = it->second;
  return true;
}

bool setPreferenceField(EntityDisplay& d, const std::string& path, const std::string& value, std::string& why)
{
  if (!usablePath(path))
  {
    why = "field path \"" + path + "\" is empty or holds blanks, '=' or line breaks";
    return false;
  }
  const Field* f = findField(path);
  if (f == nullptr)
  {
    // No type is known for such a path, so any text is accepted as it is.
    d.other[path] = value;
    return true;
  }
  // The setter writes straight into the record it is given and can do so even when it fails, so it
  // works on a copy that replaces d only on success.
  EntityDisplay changed = d;
  if (!f->set(changed, value))
  {
    why = "\"" + value + "\" for " + path + " is not " + f->kind;
    return false;
  }
  d = changed;
  return true;
}

PreferenceList preferenceFields(const EntityDisplay& d)
{
  PreferenceList list;
  for (const Field& f : fields())
    list.emplace_back(f.path, f.get(d));
  // These follow in path order, as the map sorts them, which keeps the written text stable for
  // equal settings.
  for (const auto& o : d.other)
    list.emplace_back(o.first, o.second);
  return list;
}

std::string preferencesText(const std::map<EntityId, PreferenceList>& entities)
{
  std::string out = std::string(kHeader) + "\n";
  // The map yields the ids in ascending order.
  for (const auto& e : entities)
  {
    out += "entity " + std::to_string(e.first) + "\n";
    appendFields(out, e.second);
  }
  return out;
}

std::string entityPreferencesText(const PreferenceList& list)
{
  std::string out = std::string(kHeader) + "\n";
  appendFields(out, list);
  return out;
}

bool parsePreferencesText(const std::string& text, std::map<EntityId, PreferenceList>& entities, std::string& why)
{
  return parseText(text, true, entities, why);
}

bool parseEntityPreferencesText(const std::string& text, PreferenceList& list, std::string& why)
{
  std::map<EntityId, PreferenceList> parsed;
  if (!parseText(text, false, parsed, why))
    return false;
  // Indexing creates an empty list when the text held no fields, so a text with just the header
  // succeeds and empties the caller's list.
  list = parsed[0];
  return true;
}

const EntityDisplay* EntityDisplays::find(EntityId id) const
{
  // The pointer leads into the map: adding other entities keeps it valid, forgetting this one or
  // clearing ends it.
  auto it = displays_.find(id);
  return it == displays_.end() ? nullptr : &it->second;
}

const EntityDisplay& EntityDisplays::read(EntityId id) const
{
  // Shared by all entities without a record. A reference to it does not follow a record made later
  // for the same id, so call read again after a change.
  static const EntityDisplay kDefaults;
  const EntityDisplay* d = find(id);
  return d != nullptr ? *d : kDefaults;
}

bool EntityDisplays::apply(EntityId id, const PreferenceList& list, std::string& why)
{
  const EntityDisplay* now = find(id);
  // Starts from the current record, so fields missing from the list keep their values.
  EntityDisplay changed = now != nullptr ? *now : EntityDisplay();
  for (const auto& f : list)
  {
    // Earlier fields have changed only the copy: with draw=false followed by trackDrawMode=x, the
    // second is refused and draw keeps its stored value.
    if (!setPreferenceField(changed, f.first, f.second, why))
      return false;
  }
  // Makes the record if there was none, even for an empty list; after a refusal no record is
  // added.
  displays_[id] = changed;
  return true;
}
}
