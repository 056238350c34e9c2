#include "plugins/zonwarden/Serializer.h"

#include <expat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <unordered_map>
#include <vector>

#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/NumberText.h"
#include "core/RepeatLimiter.h"
#include "core/String.h"
#include "core/ValidNumber.h"
#include "geofilter/GeoFilterClasses.h"
#include "geofilter/GeoFilterEnableState.h"
#include "geofilter/GeoFilterSerializer.h"
#include "geofilter/ZoneValues.h"
#include "plugins/zonwarden/AlertManager.h"
#include "plugins/zonwarden/CategoryFilterWhitelist.h"
#include "plugins/zonwarden/Effect.h"
#include "plugins/zonwarden/EffectRegistry.h"
#include "plugins/zonwarden/PlatformNamesWhitelist.h"
#include "plugins/zonwarden/WhitelistGroup.h"
#include "plugins/zonwarden/WrittenName.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/Manager.h"
#include "pluginutils/XmlTree.h"
#include <deque>
#include <set>
#include "pluginutils/XmlWriter.h"
#include "utils/FileBase.h"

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
// The keyword reader's refusals told one by one; the rest are counted.
const std::size_t MOST_REFUSALS_TOLD = 100;
// Of what the parser passes over in the elements it does not keep (a platform name's,
// a corner's), this many are kept to be told for each entry or bounds; the rest are
// counted.
const std::size_t MOST_NOTES_KEPT = 100;

// Something of the file the loader does not keep, told with its line: "Ignoring
// unknown element <Description> in <ZoneEntry> at line 7".
struct Note
{
  std::string text;
};
}

// One element of a configuration as the loader reads it: its name, attributes, text
// (the character data directly inside it, pieces made only of blanks and line feeds
// left out), children and the line of its start tag. What a large configuration is
// made of is kept as the loader takes it, not as elements: a whitelist entry's
// platform names (their texts in takeNames(), no children for them) and a zone's
// corners (each Point2D or Point3D of its bounds read as it closes, into corners():
// no element is kept for it).
class ConfigurationElement
{
public:
  // The first value of a corner that is not one its element takes, as the message
  // tells it.
  struct Refusal
  {
    int index = 0;        // 0 latitude, 1 longitude, 2 altitude
    std::string element;  // "Latitude" ...
    std::string shown;    // the value as the message shows it
    std::string problem;  // "is not a number" ...
    int line = 0;
  };
  struct Corner
  {
    const std::string* name = nullptr;  // "Point2D" or "Point3D"
    int line = 0;
    std::int32_t note = -1;  // the first thing passed over in it, in notes(), or -1
    double values[3] = {0.0, 0.0, 0.0};
    std::uint8_t present = 0;  // bit k: value k was there
    std::int32_t refusal = -1;  // in refusals(), or -1
  };

  const std::string& name() const { return *name_; }
  const std::string& text() const { return text_; }
  int line() const { return line_; }
  const std::vector<std::pair<std::string, std::string>>& attributes() const { return attributes_; }
  const std::vector<ConfigurationElement*>& children() const { return children_; }
  // The last child of that name, or null.
  const ConfigurationElement* findChild(const std::string& name) const
  {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    {
      if ((*it)->name() == name)
        return *it;
    }
    return nullptr;
  }
  // A whitelist entry's platform names, in the file's order; taken once.
  std::vector<std::string> takeNames() const { return std::move(names_); }
  bool holdsNames() const { return !names_.empty(); }
  // The line of the first platform name (0 when there is none).
  int namesLine() const { return namesLine_; }
  // What the parser passed over in the elements it did not keep as elements: of a
  // whitelist entry, its platform names' (the first of each name); of bounds, their
  // corners' (the first of each corner, which refers to it). The first
  // MOST_NOTES_KEPT; notesNotKept() counts the others.
  const std::vector<Note>& notes() const { return notes_; }
  std::size_t notesNotKept() const { return notesNotKept_; }
  // A zone's bounds: the corners, the first refused value of each corner that has one,
  // and for each child how many corners come before it in the file.
  const std::vector<Corner>& corners() const { return corners_; }
  const std::vector<Refusal>& refusals() const { return refusals_; }
  const std::vector<std::size_t>& cornersBefore() const { return cornersBefore_; }

private:
  friend class ConfigurationParser;
  void reset_()
  {
    name_ = nullptr;
    line_ = 0;
    text_.clear();
    attributes_.clear();
    children_.clear();
    names_.clear();
    corners_.clear();
    refusals_.clear();
    cornersBefore_.clear();
    namesLine_ = 0;
    notes_.clear();
    notesNotKept_ = 0;
  }
  // Keeps the note, or counts it past the bound; its index in notes(), or -1.
  std::int32_t addNote_(std::string text)
  {
    if (notes_.size() >= MOST_NOTES_KEPT)
    {
      ++notesNotKept_;
      return -1;
    }
    notes_.push_back(Note{std::move(text)});
    return static_cast<std::int32_t>(notes_.size() - 1);
  }

  const std::string* name_ = nullptr;  // held by the parser
  int line_ = 0;
  std::string text_;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::vector<ConfigurationElement*> children_;  // held by the parser
  mutable std::vector<std::string> names_;
  std::vector<Corner> corners_;
  std::vector<Refusal> refusals_;
  std::vector<std::size_t> cornersBefore_;
  int namesLine_ = 0;
  std::vector<Note> notes_;
  std::size_t notesNotKept_ = 0;
};

namespace
{
// The text without the blanks, tabs and line breaks around it.
std::string trimmedText(const std::string& text)
{
  const char* const blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos)
    return std::string();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A zone's number from its element's text: true with the value, or false with how a
// message shows the text and why it is not one the element takes.
bool readZoneNumber(const std::string& text, UTILS::ZoneValue range, double& value, std::string& shown,
                    std::string& problem)
{
  const std::string number = trimmedText(text);
  if (!korvCore::isValidNumber(number, value, true))
  {
    shown = "\"" + korvCore::quotedForMessage(text) + "\"";
    problem = "is not a number";
    return false;
  }
  problem = UTILS::zoneValueProblem(value, range);
  if (problem.empty())
    return true;
  shown = korvCore::quotedForMessage(number);
  return false;
}

// One kind of child an element's reader reads: a value (an element of text alone) or
// a block read by a reader of its own, once (the last of that name is read) or any
// number of times.
struct Part
{
  const char* name;
  bool value;
  bool once;
};

bool isAmong(const std::string& name, std::initializer_list<const char*> names)
{
  for (const char* n : names)
  {
    if (name == n)
      return true;
  }
  return false;
}

using NoteSink = std::function<void(std::string)>;

// Gives `add` what a reader of the element passes over, each told with its line: an
// attribute not among `attributes`; text in a block (`value` false); an element in a
// value; of a block's children (`parts` given), one of no part, and one of a part read
// once that another of its name follows. A value child is looked into as a value. At
// most `most` notes.
void passedOver(const ConfigurationElement& element, bool value, std::initializer_list<const char*> attributes,
                std::initializer_list<Part> parts, const NoteSink& add,
                std::size_t most = static_cast<std::size_t>(-1))
{
  std::size_t told = 0;
  const auto tell = [&](std::string text) {
    if (told++ < most)
      add(std::move(text));
  };
  const auto attributesOf = [&](const ConfigurationElement& e, std::initializer_list<const char*> allowed) {
    for (const auto& attribute : e.attributes())
    {
      if (!isAmong(attribute.first, allowed))
        tell("Ignoring unknown attribute " + korvCore::quotedForMessage(attribute.first) + " of <" + e.name() +
             "> at line " + std::to_string(e.line()));
    }
  };
  const auto elementsIn = [&](const ConfigurationElement& e) {
    for (const ConfigurationElement* child : e.children())
      tell("Ignoring unknown element <" + korvCore::quotedForMessage(child->name()) + "> in <" + e.name() +
           "> at line " + std::to_string(child->line()));
  };
  attributesOf(element, attributes);
  if (value)
    return elementsIn(element);
  if (!trimmedText(element.text()).empty())
    tell("Ignoring text in <" + element.name() + "> at line " + std::to_string(element.line()));
  if (parts.size() == 0)
    return;
  for (const ConfigurationElement* child : element.children())
  {
    const Part* part = nullptr;
    for (const Part& p : parts)
    {
      if (child->name() == p.name)
        part = &p;
    }
    if (part == nullptr)
    {
      tell("Ignoring unknown element <" + korvCore::quotedForMessage(child->name()) + "> in <" + element.name() +
           "> at line " + std::to_string(child->line()));
      continue;
    }
    if (part->once && element.findChild(part->name) != child)
    {
      tell("Ignoring <" + child->name() + "> at line " + std::to_string(child->line()) + ": a later one in <" +
           element.name() + "> is read");
      continue;
    }
    if (part->value)
    {
      attributesOf(*child, {});
      elementsIn(*child);
    }
  }
}
}

// Builds the elements of one configuration (Expat's policies those of every reader of
// the suite: XmlTreeParser's). Elements live in blocks held by the parser, so that a
// tree of any depth is freed without recursion; those the loader does not need as
// elements (a platform name once its text is taken, a corner's number elements) are
// used again for the next ones.
class ConfigurationParser : public XML::XmlTreeParser
{
public:
  // A comment outside the blocks (before or after the root, or between the root's
  // children), kept with its text and where it stood.
  struct OuterComment
  {
    enum Place
    {
      BEFORE_ROOT,
      IN_ROOT,
      AFTER_ROOT
    } place;
    std::size_t childrenBefore;  // IN_ROOT: the root's children before it
    std::string text;
  };
  // Markup no save writes back, to be told: a comment in a block, a processing
  // instruction, the document type declaration, a reference to an entity it declares
  // (which is not read).
  struct PassedMarkup
  {
    std::string what;           // "a comment" ...
    const char* why;            // "a save does not keep it" ...
    const std::string* parent;  // the name of the element it stood in; null outside the root
    int line;
  };

  ConfigurationParser() : XML::XmlTreeParser(true) {}
  const ConfigurationElement* document() const { return document_; }
  const std::vector<OuterComment>& outerComments() const { return outer_; }
  // The first MOST_NOTES_KEPT, and how many more there were.
  const std::vector<PassedMarkup>& passedMarkup() const { return passed_; }
  std::size_t passedMarkupNotKept() const { return passedNotKept_; }

protected:
  void startElementHandler_(const XML_Char* name, const XML_Char** attributes) override
  {
    ConfigurationElement* element = newElement_();
    element->line_ = static_cast<int>(XML_GetCurrentLineNumber(expatParser()));
    element->name_ = &*names_.insert(name).first;
    for (std::size_t i = 0; attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2)
      element->attributes_.emplace_back(attributes[i], attributes[i + 1]);
    if (open_.empty())
      document_ = element;
    else
    {
      ConfigurationElement* parent = open_.back();
      parent->children_.push_back(element);
      if (parent->name() == XML_BOUND)
        parent->cornersBefore_.push_back(parent->corners_.size());
    }
    open_.push_back(element);
  }
  void endElementHandler_(const XML_Char*) override
  {
    if (open_.empty())
      return;
    ConfigurationElement* done = open_.back();
    open_.pop_back();
    if (open_.empty())
      return;
    ConfigurationElement* parent = open_.back();
    if (done->name() == XML_PLATFORM_NAME && parent->name() == XML_WHITE_LIST_ENTRY)
    {
      if (parent->names_.empty())
        parent->namesLine_ = done->line_;
      if (!done->attributes_.empty() || !done->children_.empty())
        passedOver(*done, true, {}, {}, [&](std::string text) { parent->addNote_(std::move(text)); }, 1);
      parent->names_.push_back(std::move(done->text_));
      parent->children_.pop_back();  // its last child
      release_(done);
    }
    else if ((done->name() == XML_2DPOINT || done->name() == XML_3DPOINT) && parent->name() == XML_BOUND)
    {
      addCorner_(*parent, *done, done->name() == XML_3DPOINT ? 3 : 2);
      parent->children_.pop_back();  // its last child
      parent->cornersBefore_.pop_back();
      release_(done);
    }
  }
  void commentHandler_(const XML_Char* text) override
  {
    if (open_.size() <= 1)
    {
      const OuterComment::Place place =
          open_.empty() ? (document_ == nullptr ? OuterComment::BEFORE_ROOT : OuterComment::AFTER_ROOT)
                        : OuterComment::IN_ROOT;
      outer_.push_back(OuterComment{place, open_.empty() ? 0 : document_->children_.size(), text});
      return;
    }
    passOver_("a comment", "a save keeps the comments outside the blocks alone");
  }
  void processingInstructionHandler_(const XML_Char* target, const XML_Char*) override
  {
    passOver_("the processing instruction <?" + korvCore::quotedForMessage(target) + "?>", NOT_KEPT);
  }
  // What no other handler is given; of it, what holds something of the document.
  void defaultHandler_(const XML_Char* text, int length) override
  {
    const std::string piece(text, static_cast<std::size_t>(std::max(length, 0)));
    if (piece.rfind("<!DOCTYPE", 0) == 0)
      passOver_("the document type declaration", NOT_KEPT);
    else if (!open_.empty() && piece.size() > 2 && piece.front() == '&' && piece.back() == ';')
      passOver_("the entity reference " + korvCore::quotedForMessage(piece), NOT_KEPT);
  }
  void characterDataHandler_(const XML_Char* data, int length) override
  {
    if (open_.empty() || length <= 0)
      return;
    int blanks = 0;
    for (int i = 0; i < length; ++i)
      blanks += data[i] == ' ' || data[i] == '\n' ? 1 : 0;
    if (blanks != length)
      open_.back()->text_.append(data, static_cast<std::size_t>(length));
  }

private:
  static constexpr const char* NOT_KEPT = "a save does not keep it";
  void passOver_(std::string what, const char* why)
  {
    if (passed_.size() >= MOST_NOTES_KEPT)
    {
      ++passedNotKept_;
      return;
    }
    passed_.push_back(PassedMarkup{std::move(what), why, open_.empty() ? nullptr : open_.back()->name_,
                                   static_cast<int>(XML_GetCurrentLineNumber(expatParser()))});
  }
  ConfigurationElement* newElement_()
  {
    if (!free_.empty())
    {
      ConfigurationElement* element = free_.back();
      free_.pop_back();
      return element;
    }
    elements_.emplace_back();
    return &elements_.back();
  }
  // The element and everything in it, for use again.
  void release_(ConfigurationElement* element)
  {
    std::vector<ConfigurationElement*> pending{element};
    while (!pending.empty())
    {
      ConfigurationElement* e = pending.back();
      pending.pop_back();
      pending.insert(pending.end(), e->children_.begin(), e->children_.end());
      e->reset_();
      free_.push_back(e);
    }
  }
  // A corner's latitude, longitude and (Point3D) altitude read as the loader reads
  // them (the last element of each name), kept by its bounds.
  static void addCorner_(ConfigurationElement& bounds, const ConfigurationElement& point, int count)
  {
    static const char* const NAMES[3] = {XML_LATITUDE, XML_LONGITUDE, XML_ALTITUDE};
    static const UTILS::ZoneValue RANGES[3] = {UTILS::ZoneValue::LATITUDE, UTILS::ZoneValue::LONGITUDE,
                                               UTILS::ZoneValue::ALTITUDE};
    ConfigurationElement::Corner corner;
    corner.name = point.name_;
    corner.line = point.line_;
    // What the loader reads of a corner is its values, the last of each name.
    const auto add = [&](std::string text) { corner.note = bounds.addNote_(std::move(text)); };
    if (count == 3)
      passedOver(point, false, {}, {{NAMES[0], true, true}, {NAMES[1], true, true}, {NAMES[2], true, true}}, add, 1);
    else
      passedOver(point, false, {}, {{NAMES[0], true, true}, {NAMES[1], true, true}}, add, 1);
    for (int k = 0; k < count; ++k)
    {
      const ConfigurationElement* child = point.findChild(NAMES[k]);
      if (child == nullptr)
        continue;
      corner.present |= static_cast<std::uint8_t>(1u << k);
      std::string shown, problem;
      if (!readZoneNumber(child->text(), RANGES[k], corner.values[k], shown, problem) && corner.refusal < 0)
      {
        corner.refusal = static_cast<std::int32_t>(bounds.refusals_.size());
        bounds.refusals_.push_back(ConfigurationElement::Refusal{k, NAMES[k], shown, problem, child->line()});
        corner.values[k] = 0.0;
      }
    }
    bounds.corners_.push_back(corner);
  }

  std::deque<ConfigurationElement> elements_;
  std::vector<ConfigurationElement*> free_;
  std::vector<ConfigurationElement*> open_;
  std::set<std::string, std::less<>> names_;
  const ConfigurationElement* document_ = nullptr;
  std::vector<OuterComment> outer_;
  std::vector<PassedMarkup> passed_;
  std::size_t passedNotKept_ = 0;
};

namespace
{
// The text of the named child (its last occurrence), or the default.
std::string value(const ConfigurationElement& tree, const char* name, const std::string& fallback = std::string())
{
  const ConfigurationElement* child = tree.findChild(name);
  return child != nullptr ? child->text() : fallback;
}

// A flag of the entry: true or false (any letter case, blanks around it), the fallback
// when there is none; any other text is told, and read as false.
bool flag(const ConfigurationElement& entry, const char* name, bool fallback, std::ostream& log)
{
  const ConfigurationElement* child = entry.findChild(name);
  if (child == nullptr)
    return fallback;
  const std::string text = trimmedText(child->text());
  if (korvCore::caseCompare(text, "true") == 0)
    return true;
  if (korvCore::caseCompare(text, "false") != 0)
    log << "<" << name << "> \"" << korvCore::quotedForMessage(child->text()) << "\" in <" << entry.name()
        << "> at line " << child->line() << " is neither true nor false: read as false\n";
  return false;
}

// Tells, one line each, what the loader passes over in the element (see passedOver).
void tellPassedOver(const ConfigurationElement& element, std::initializer_list<const char*> attributes,
                    std::initializer_list<Part> parts, std::ostream& log)
{
  passedOver(element, false, attributes, parts, [&log](std::string text) { log << text << "\n"; });
}

// Tells the notes the parser kept of an entry or bounds, and how many more there were.
void tellNotes(const ConfigurationElement& element, std::ostream& log)
{
  for (const Note& note : element.notes())
    log << note.text << "\n";
  if (element.notesNotKept() > 0)
    log << korvCore::RepeatLimiter::moreText(element.notesNotKept()) << "\n";
}

// The "Type" attribute; false, with a message naming the line, when it is missing.
bool typeOf(const ConfigurationElement& entry, std::string& type, std::ostream& log)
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

// A text from the file, as a message quotes it.
std::string quoted(const std::string& text) { return "\"" + korvCore::quotedForMessage(text) + "\""; }


// Reads the values of one zone entry. A value that is there but is not what its
// element takes makes the zone invalid: the first such value is told, naming the
// zone, the element, the value and its line, and the zone is not read (a missing
// element takes its default).
class ZoneValues
{
public:
  ZoneValues(std::string zoneName, std::ostream& log) : zoneName_(std::move(zoneName)), log_(log) {}

  bool valid() const { return valid_; }

  double number(const ConfigurationElement& parent, const char* name, double fallback, UTILS::ZoneValue range)
  {
    const ConfigurationElement* child = parent.findChild(name);
    if (child == nullptr || !valid_)
      return fallback;
    double read = 0.0;
    std::string shown, problem;
    if (!readZoneNumber(child->text(), range, read, shown, problem))
    {
      refuse_(child->name(), shown, problem.c_str(), child->line());
      return fallback;
    }
    return read;
  }

  // Value `index` of a corner of the bounds (0 latitude, 1 longitude, 2 altitude), read
  // as number() reads a value.
  double corner(const ConfigurationElement& bounds, const ConfigurationElement::Corner& corner, int index,
                double fallback)
  {
    if (!valid_)
      return fallback;
    if (corner.refusal >= 0 && bounds.refusals()[static_cast<std::size_t>(corner.refusal)].index == index)
    {
      const ConfigurationElement::Refusal& r = bounds.refusals()[static_cast<std::size_t>(corner.refusal)];
      refuse_(r.element, r.shown, r.problem.c_str(), r.line);
      return fallback;
    }
    return (corner.present >> index) & 1u ? corner.values[index] : fallback;
  }

  // 0xRRGGBBAA (the "0x" may be left out); white when there is none.
  unsigned int color(const ConfigurationElement& entry)
  {
    const ConfigurationElement* child = entry.findChild(XML_COLOR);
    if (child == nullptr || !valid_)
      return 0xFFFFFFFFu;
    std::uint32_t read = 0;
    if (!korvCore::isValidHexNumber(trimmedText(child->text()), read, false))
    {
      refuse_(child->name(), quoted(child->text()), "is not a colour 0xRRGGBBAA", child->line());
      return 0xFFFFFFFFu;
    }
    return read;
  }

private:
  void refuse_(const std::string& element, const std::string& shown, const char* problem, int line)
  {
    valid_ = false;
    log_ << "Zone " << quoted(zoneName_) << ": <" << element << "> " << shown << " " << problem << " (line " << line
         << "); the zone is ignored\n";
  }

  const std::string zoneName_;
  std::ostream& log_;
  bool valid_ = true;
};

// The children and corners of a zone's bounds in the file's order.
template <class OnChild, class OnCorner>
void forEachPart(const ConfigurationElement& bounds, OnChild onChild, OnCorner onCorner)
{
  const std::vector<ConfigurationElement::Corner>& corners = bounds.corners();
  const std::vector<std::size_t>& before = bounds.cornersBefore();
  std::size_t next = 0;
  for (std::size_t i = 0; i < bounds.children().size(); ++i)
  {
    for (; i < before.size() && next < before[i]; ++next)
      onCorner(corners[next]);
    onChild(*bounds.children()[i]);
  }
  for (; next < corners.size(); ++next)
    onCorner(corners[next]);
}

// Reads the corners of a polygon's (2-D) or a volume's (3-D) bounds in the file's
// order, handing each to `addCorner` as latitude, longitude and altitude (0 in 2-D).
// The bounds hold Latitude and Longitude (in 3-D also Altitude) and corners of the
// kind's own element; any other block is told as unknown to the kind and left out.
template <class AddCorner>
void readCorners(const ConfigurationElement& bounds, ZoneValues& values, const char* kind, bool threeD,
                 std::ostream& log, AddCorner addCorner)
{
  const char* const cornerName = threeD ? XML_3DPOINT : XML_2DPOINT;
  const auto unknown = [&](const std::string& name, int line) {
    log << "Ignoring unknown block for " << kind << ": " << korvCore::quotedForMessage(name) << " at line " << line
        << "\n";
  };
  // Its attributes and text; the last of each value is read, in which nothing else is.
  tellPassedOver(bounds, {}, {}, log);
  const auto tell = [&log](std::string text) { log << text << "\n"; };
  forEachPart(
      bounds,
      [&](const ConfigurationElement& child) {
        if (child.name() != XML_LATITUDE && child.name() != XML_LONGITUDE && (!threeD || child.name() != XML_ALTITUDE))
          return unknown(child.name(), child.line());
        if (bounds.findChild(child.name()) != &child)
          return tell("Ignoring <" + child.name() + "> at line " + std::to_string(child.line()) + ": a later one in <" +
                      bounds.name() + "> is read");
        passedOver(child, true, {}, {}, tell);
      },
      [&](const ConfigurationElement::Corner& corner) {
        if (*corner.name != cornerName)
          return unknown(*corner.name, corner.line);
        if (corner.note >= 0)
          tell(bounds.notes()[static_cast<std::size_t>(corner.note)].text);
        const double lat = values.corner(bounds, corner, 0, 0.0);
        const double lon = values.corner(bounds, corner, 1, 0.0);
        addCorner(lat, lon, threeD ? values.corner(bounds, corner, 2, 0.0) : 0.0);
      });
  if (bounds.notesNotKept() > 0)
    log << korvCore::RepeatLimiter::moreText(bounds.notesNotKept()) << "\n";
}

// Hands the zone over; a zone that fails its check or is refused is reported and
// deleted. A zone of the same name already held is kept as it is: quietly when
// the two are the same zone (a configuration saved with its zones and read back
// while they are still there). So is one of a different name that is written the
// same (`written`: the names held, by their written form): the configuration would
// hold two zones of one name.
void offerZone(UTILS::GeoFilterManager& zones, std::unordered_map<std::string, std::string>& written,
               std::unique_ptr<UTILS::GeoFilter> zone, bool valid, const char* kind,
               const ConfigurationElement& entry, std::ostream& log)
{
  const std::string name = zone->getName();
  if (const UTILS::GeoFilter* held = zones.geoFilter(name))
  {
    if (!valid || !held->areEqual(zone.get()))
      log << "A zone named " << quoted(name) << " is already there: the different one at line " << entry.line()
          << " is ignored\n";
    return;
  }
  const std::string key = writtenName(name);
  const auto alike = written.find(key);
  if (alike != written.end() && alike->second != name && zones.geoFilter(alike->second) != nullptr)
  {
    log << "A zone named " << quoted(alike->second) << " is already there, a different name written the same ("
        << quoted(key) << "): the zone " << quoted(name) << " at line " << entry.line() << " is ignored\n";
    return;
  }
  if (valid && zones.addFilter(zone.get()) == 0)
  {
    zone.release();  // the manager owns it
    written[key] = name;
    return;
  }
  log << "Ignoring invalid " << kind << " " << quoted(name) << "\n";
}

// A number in the shortest text that reads back as the same double ("0.1", not
// "0.10000000000000001"), as the zones' keyword text writes it.
std::string exactNumber(double value) { return korvCore::realText(value); }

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

class Serializer::Comments
{
public:
  // The places of the configuration a comment kept is written at: before the root,
  // before each block the writer writes (in its order), at the root's end, after it.
  enum Place
  {
    BEFORE_ROOT,
    BEFORE_VERSION,
    BEFORE_ZONES,
    BEFORE_FILTERS,
    BEFORE_WHITELISTS,
    BEFORE_ALERTS,
    AT_ROOT_END,
    AFTER_ROOT
  };
  struct Kept
  {
    Place place;
    std::string text;
  };
  // Of the configuration read last, by place (those of a place in the file's order).
  std::vector<Kept> xml;
  // Of the zone keyword texts read.
  UTILS::ZoneTextComments zoneText;
  // What of the keyword text read last a configuration does not hold.
  std::string keywordTextOnly;
};

class Serializer::Log
{
public:
  Log() : stream(&buffer) {}
  TeeBuffer buffer;
  std::ostream stream;
  // While zones are read: the names of the zones held, by their written form.
  std::unordered_map<std::string, std::string> writtenNames;
};

Serializer::Serializer(UTILS::GeoFilterManager& zones, AlertManager& alerts, WhitelistGroup& whitelist,
                       PUCategoryFilter::Manager& categories, const EffectRegistry& effects)
    : zones_(zones), alerts_(alerts), whitelist_(whitelist), categories_(categories), effects_(effects),
      diagnostics_(new Log), comments_(new Comments)
{
}

Serializer::~Serializer() = default;

const std::string& Serializer::loadDiagnostics() const { return diagnostics_->buffer.text; }

const std::string& Serializer::keptOnlyByKeywordText() const { return comments_->keywordTextOnly; }

std::ostream& Serializer::log_() { return diagnostics_->stream; }

int Serializer::loadSettings(const std::string& fileName, GeoFilterEnableState& state)
{
  lastRead_ = korvCore::FileReadRecord();
  if (isXmlFile_(fileName))
    return loadXmlSettings(fileName, state);
  return loadTavenSettings(fileName, state);
}

void Serializer::startLoad_()
{
  diagnostics_->buffer.text.clear();
  comments_->keywordTextOnly.clear();
}

// XML is known by its first character that is not blank being '<' (with or without
// the declaration, behind a UTF-8 byte-order mark or not): the zones' keyword text
// never starts that way. The XML parser then gives its own verdict.
bool Serializer::isXmlFile_(const std::string& fileName) const
{
  korvCore::InputFile in(fileName);
  if (!in.isOpen())
    return true;
  korvCore::skipByteOrderMark(in);
  char c = 0;
  while (in.get(c))
  {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
      return c == '<';
  }
  return false;
}

int Serializer::loadXmlSettings(const std::string& fileName, GeoFilterEnableState& state)
{
  korvCore::InputFile in(fileName);
  if (!in.isOpen())
  {
    startLoad_();
    log_() << "Cannot open " << fileName << ": " << in.reason() << "\n";
    return 1;
  }
  const int loaded = loadXmlSettings(in, state);
  lastRead_ = in.record();
  return loaded;
}

int Serializer::loadXmlSettings(std::istream& in, GeoFilterEnableState& state)
{
  startLoad_();
  // The document is read and checked before anything is cleared: a file that is
  // not a configuration changes nothing.
  ConfigurationParser parser;
  if (parser.parse(in) != 0)
  {
    XML_Parser expat = parser.expatParser();
    log_() << "Geo Alerts configuration is not well-formed XML at line " << XML_GetCurrentLineNumber(expat)
              << ": " << XML_ErrorString(XML_GetErrorCode(expat)) << "\n";
    return 2;
  }
  const int header = loadHeader_(parser.document());
  if (header == 3)
    log_() << "Not a Geo Alerts configuration: the root element is not " << XML_FILE_TYPE << "\n";
  else if (header == 4)
    log_() << "Geo Alerts configuration without " << XML_VERSION << " 1.0: not read\n";
  if (header != 0)
    return header;

  alerts_.clearAll();
  whitelist_.clearAll();
  keepComments_(parser);
  // The root's attributes and text, and its version's; unknown blocks are told below.
  tellPassedOver(*parser.document(), {}, {}, log_());
  passedOver(*parser.document()->findChild(XML_VERSION), true, {}, {},
             [this](std::string text) { log_() << text << "\n"; });
  for (const ConfigurationElement* block : parser.document()->children())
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
      log_() << "Ignoring unknown block: " << korvCore::quotedForMessage(name) << " at line " << block->line() << "\n";
  }
  // A comment in a block has no place the writer keeps for it; other markup none at all.
  for (const ConfigurationParser::PassedMarkup& markup : parser.passedMarkup())
  {
    log_() << "Ignoring " << markup.what;
    if (markup.parent != nullptr)
      log_() << " in <" << *markup.parent << ">";
    log_() << " at line " << markup.line << ": " << markup.why << "\n";
  }
  if (parser.passedMarkupNotKept() > 0)
    log_() << korvCore::RepeatLimiter::moreText(parser.passedMarkupNotKept()) << "\n";
  return 0;
}

// The comments outside the blocks, each at the place of the writer's its place in the
// file is: before the block of the writer's that it stood before (the first one after
// it, among those of other names), or at the root's end.
void Serializer::keepComments_(const ConfigurationParser& parser)
{
  static const std::pair<const char*, Comments::Place> BLOCKS[] = {{XML_VERSION, Comments::BEFORE_VERSION},
                                                                   {XML_ZONE_BLOCK, Comments::BEFORE_ZONES},
                                                                   {XML_FILTER_LIST, Comments::BEFORE_FILTERS},
                                                                   {XML_WHITE_LIST_BLOCK, Comments::BEFORE_WHITELISTS},
                                                                   {XML_ALERT_BLOCK, Comments::BEFORE_ALERTS}};
  const std::vector<ConfigurationElement*>& blocks = parser.document()->children();
  const auto placeBefore = [&](std::size_t child) {
    for (; child < blocks.size(); ++child)
    {
      for (const auto& block : BLOCKS)
      {
        if (blocks[child]->name() == block.first)
          return block.second;
      }
    }
    return Comments::AT_ROOT_END;
  };
  std::vector<Comments::Kept>& kept = comments_->xml;
  kept.clear();
  for (const ConfigurationParser::OuterComment& comment : parser.outerComments())
  {
    Comments::Place place = Comments::BEFORE_ROOT;
    if (comment.place == ConfigurationParser::OuterComment::AFTER_ROOT)
      place = Comments::AFTER_ROOT;
    else if (comment.place == ConfigurationParser::OuterComment::IN_ROOT)
      place = placeBefore(comment.childrenBefore);
    kept.push_back(Comments::Kept{place, comment.text});
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Comments::Kept& a, const Comments::Kept& b) { return a.place < b.place; });
}

int Serializer::loadHeader_(const ConfigurationElement* root) const
{
  if (root == nullptr || root->name() != XML_FILE_TYPE)
    return 3;
  const ConfigurationElement* version = root->findChild(XML_VERSION);
  double number = 0.0;
  if (version == nullptr || !korvCore::isValidNumber(version->text(), number, true) || number != 1.0)
    return 4;
  return 0;
}

// ---------------------------------------------------------------------------
void Serializer::loadZones_(const ConfigurationElement& block)
{
  tellPassedOver(block, {}, {}, log_());
  diagnostics_->writtenNames.clear();
  for (const UTILS::GeoFilter* held : zones_.getGeoFilters())
  {
    if (held != nullptr)
      diagnostics_->writtenNames.emplace(writtenName(held->getName()), held->getName());
  }
  for (const ConfigurationElement* entry : block.children())
  {
    if (entry->name() != XML_ZONE_ENTRY)
    {
      log_() << "Ignoring unknown zone entry: " << korvCore::quotedForMessage(entry->name()) << " at line "
             << entry->line() << "\n";
      continue;
    }
    std::string type;
    if (!typeOf(*entry, type, log_()))
      continue;
    tellPassedOver(*entry, {XML_TYPE},
                   {{XML_NAME, true, true},
                    {XML_COLOR, true, true},
                    {XML_INREGION, true, true},
                    {XML_VISIBLE, true, true},
                    {XML_BOUND, false, true}},
                   log_());
    if (type == XML_CIRCLE)
      loadCircle_(*entry);
    else if (type == XML_POLYGON)
      loadPolygon_(*entry);
    else if (type == XML_VOLUME)
      loadVolume_(*entry);
    else
      log_() << "Ignoring unknown zone: " << korvCore::quotedForMessage(entry->name()) << " of type "
             << quoted(type) << " at line " << entry->line() << "\n";
  }
}

void Serializer::loadCircle_(const ConfigurationElement& entry)
{
  if (entry.findChild(XML_NAME) == nullptr)
  {
    log_() << "Missing name at line " << entry.line() << "\n";
    return;
  }
  std::unique_ptr<UTILS::GeoFilterCircleImpl> zone(new UTILS::GeoFilterCircleImpl(value(entry, XML_NAME)));
  ZoneValues values(zone->getName(), log_());
  zone->setRadius(DEFAULT_RADIUS);
  zone->setColor(values.color(entry));
  zone->setInsideRegion(flag(entry, XML_INREGION, true, log_()));
  zone->setVisible(flag(entry, XML_VISIBLE, true, log_()));
  const ConfigurationElement* bounds = entry.findChild(XML_BOUND);
  if (bounds != nullptr)
  {
    tellPassedOver(*bounds, {},
                   {{XML_LATITUDE, true, true}, {XML_LONGITUDE, true, true}, {XML_RADIUS, true, true}}, log_());
    // A circle has no corners: every one is told.
    for (const ConfigurationElement::Corner& corner : bounds->corners())
      log_() << "Ignoring unknown block for circle: " << korvCore::quotedForMessage(*corner.name) << " at line "
             << corner.line << "\n";
    const double latitude = values.number(*bounds, XML_LATITUDE, 0.0, UTILS::ZoneValue::LATITUDE);
    const double longitude = values.number(*bounds, XML_LONGITUDE, 0.0, UTILS::ZoneValue::LONGITUDE);
    zone->setOrigin(latitude, longitude, 0.0);
    zone->setRadius(values.number(*bounds, XML_RADIUS, DEFAULT_RADIUS, UTILS::ZoneValue::RADIUS));
  }
  else if (values.valid())
  {
    // A circle is its centre: without one it would be kept at an infinite latitude,
    // and saved so that no reader takes it.
    log_() << "Zone " << quoted(zone->getName()) << ": a circle without <" << XML_BOUND << "> (its centre) at line "
           << entry.line() << "; the zone is ignored\n";
    return;
  }
  if (values.valid())
    offerZone(zones_, diagnostics_->writtenNames, std::move(zone), true, "circle", entry, log_());
}

void Serializer::loadPolygon_(const ConfigurationElement& entry)
{
  if (entry.findChild(XML_NAME) == nullptr)
  {
    log_() << "Missing name at line " << entry.line() << "\n";
    return;
  }
  std::unique_ptr<UTILS::GeoFilter2DPolygonImpl> zone(new UTILS::GeoFilter2DPolygonImpl(value(entry, XML_NAME)));
  ZoneValues values(zone->getName(), log_());
  zone->setColor(values.color(entry));
  zone->setInsideRegion(flag(entry, XML_INREGION, true, log_()));
  zone->setVisible(flag(entry, XML_VISIBLE, true, log_()));
  if (const ConfigurationElement* bounds = entry.findChild(XML_BOUND))
  {
    const double latitude = values.number(*bounds, XML_LATITUDE, 0.0, UTILS::ZoneValue::LATITUDE);
    const double longitude = values.number(*bounds, XML_LONGITUDE, 0.0, UTILS::ZoneValue::LONGITUDE);
    zone->setOrigin(latitude, longitude, 0.0);
    readCorners(*bounds, values, "polygon", false, log_(),
                [&zone](double lat, double lon, double) { zone->addVertex(lat, lon); });
  }
  if (!values.valid())
    return;
  const bool valid = zone->validatePolygon(-0.01f) == 0;
  offerZone(zones_, diagnostics_->writtenNames, std::move(zone), valid, "polygon", entry, log_());
}

void Serializer::loadVolume_(const ConfigurationElement& entry)
{
  if (entry.findChild(XML_NAME) == nullptr)
  {
    log_() << "Missing name at line " << entry.line() << "\n";
    return;
  }
  std::unique_ptr<UTILS::GeoFilter3DVolumeImpl> zone(new UTILS::GeoFilter3DVolumeImpl(value(entry, XML_NAME)));
  ZoneValues values(zone->getName(), log_());
  zone->setColor(values.color(entry));
  zone->setInsideRegion(flag(entry, XML_INREGION, true, log_()));
  zone->setVisible(flag(entry, XML_VISIBLE, true, log_()));
  if (const ConfigurationElement* bounds = entry.findChild(XML_BOUND))
  {
    const double latitude = values.number(*bounds, XML_LATITUDE, 0.0, UTILS::ZoneValue::LATITUDE);
    const double longitude = values.number(*bounds, XML_LONGITUDE, 0.0, UTILS::ZoneValue::LONGITUDE);
    zone->setOrigin(latitude, longitude, values.number(*bounds, XML_ALTITUDE, 0.0, UTILS::ZoneValue::ALTITUDE));
    readCorners(*bounds, values, "volume", true, log_(),
                [&zone](double lat, double lon, double alt) { zone->addVertex(lat, lon, alt); });
  }
  if (!values.valid())
    return;
  const bool valid = zone->createVolume() == 0;
  offerZone(zones_, diagnostics_->writtenNames, std::move(zone), valid, "volume", entry, log_());
}

// ---------------------------------------------------------------------------
void Serializer::loadFilterList_(const ConfigurationElement& block, GeoFilterEnableState& state)
{
  tellPassedOver(block, {}, {}, log_());
  for (const ConfigurationElement* filter : block.children())
  {
    if (filter->name() == XML_FILTER)
      loadFilter_(*filter, state);
    else
      log_() << "Ignoring unknown filter entry: " << korvCore::quotedForMessage(filter->name()) << " at line "
             << filter->line() << "\n";
  }
}

// A zone's switch: its state is kept only for a zone that is there.
void Serializer::loadFilter_(const ConfigurationElement& filter, GeoFilterEnableState& state)
{
  tellPassedOver(filter, {}, {{XML_FILTER_NAME, true, true}, {XML_FILTER_STATE, true, true}}, log_());
  const ConfigurationElement* name = filter.findChild(XML_FILTER_NAME);
  if (name == nullptr)
  {
    log_() << "Filter entry at line " << filter.line() << " is missing a zone definition\n";
    return;
  }
  const UTILS::GeoFilter* zone = zones_.geoFilter(name->text());
  if (zone == nullptr)
  {
    log_() << "Filter entry at line " << name->line() << " references an undefined zone " << quoted(name->text())
           << "\n";
    return;
  }
  state.setEnableState(zone, flag(filter, XML_FILTER_STATE, true, log_()));
}

// ---------------------------------------------------------------------------
void Serializer::loadWhitelists_(const ConfigurationElement& block)
{
  tellPassedOver(block, {}, {}, log_());
  for (const ConfigurationElement* entry : block.children())
  {
    if (entry->name() != XML_WHITE_LIST_ENTRY)
    {
      log_() << "Ignoring unknown whitelist entry: " << korvCore::quotedForMessage(entry->name()) << " at line "
             << entry->line() << "\n";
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
      log_() << "Ignoring unknown whitelist type: " << korvCore::quotedForMessage(type) << " at line " << entry->line()
             << "\n";
  }
}

namespace
{
// The zone an entry names; null, with a message, when there is none.
const UTILS::GeoFilter* entryZone(const UTILS::GeoFilterManager& zones, const ConfigurationElement& entry, const char* what,
                                  std::ostream& log)
{
  const ConfigurationElement* zoneName = entry.findChild(XML_ZONE_NAME);
  if (zoneName == nullptr)
  {
    log << what << " entry at line " << entry.line() << " is missing a zone definition\n";
    return nullptr;
  }
  const UTILS::GeoFilter* zone = zones.geoFilter(zoneName->text());
  if (zone == nullptr)
    log << what << " entry at line " << zoneName->line() << " references an undefined zone "
        << quoted(zoneName->text()) << "\n";
  return zone;
}
}

void Serializer::loadPlatformList_(const ConfigurationElement& entry)
{
  tellPassedOver(entry, {XML_TYPE}, {{XML_ZONE_NAME, true, true}, {XML_CASE_SENSITIVE, true, true}}, log_());
  tellNotes(entry, log_());
  const UTILS::GeoFilter* zone = entryZone(zones_, entry, "Platform list", log_());
  if (zone == nullptr)
    return;
  std::vector<std::string> names = entry.takeNames();
  if (names.empty())
    return;
  auto list = std::make_shared<PlatformNamesWhitelist>(std::move(names), zone);
  list->setCaseSensitive(flag(entry, XML_CASE_SENSITIVE, false, log_()));
  whitelist_.addEntry(list);
}

void Serializer::loadCategoryList_(const ConfigurationElement& entry)
{
  tellPassedOver(entry, {XML_TYPE}, {{XML_ZONE_NAME, true, true}, {XML_CATEGORY_TEXT, true, true}}, log_());
  if (entry.holdsNames())
    log_() << "Ignoring <" << XML_PLATFORM_NAME << "> in a category list at line " << entry.namesLine() << "\n";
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
void Serializer::loadAlerts_(const ConfigurationElement& block)
{
  tellPassedOver(block, {}, {}, log_());
  for (const ConfigurationElement* entry : block.children())
  {
    if (entry->name() != XML_ALERT_ENTRY)
    {
      log_() << "Ignoring unknown alert entry: " << korvCore::quotedForMessage(entry->name()) << " at line "
             << entry->line() << "\n";
      continue;
    }
    tellPassedOver(*entry, {}, {{XML_ZONE_NAME, true, true}, {XML_EFFECTS_LIST, true, true}}, log_());
    const ConfigurationElement* zoneName = entry->findChild(XML_ZONE_NAME);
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
      log_() << "Alert entry at line " << zoneName->line() << " references an undefined zone "
             << quoted(zoneName->text()) << "\n";
      continue;
    }
    for (const std::string& name : pieces)
    {
      if (std::shared_ptr<Effect> effect = effects_.effect(name))
        alerts_.addAlert(*zone, effect);
      else
        log_() << "Alert entry at line " << entry->line() << " names an unknown effect " << quoted(name) << "\n";
    }
  }
}

// ---------------------------------------------------------------------------
int Serializer::saveXmlSettings(const std::string& fileName, const GeoFilterEnableState& state,
                                std::string* error, const korvCore::FileReadRecord* readBefore,
                                korvCore::FileReadRecord* written, bool* changedOnDisk) const
{
  if (changedOnDisk != nullptr)
    *changedOnDisk = false;
  // A zone its reader would refuse is not written: the save is refused, naming it, and
  // the file that was there stays as it was.
  std::string why = UTILS::GeoFilterSerializer::saveProblem(zones_.getGeoFilters(), true);
  if (!why.empty())
  {
    if (error != nullptr)
      *error = fileName + " was not written: " + why + ".";
    return 1;
  }
  korvCore::FileWriteOptions options;
  options.readBefore = readBefore;
  const korvCore::FileWriteResult result =
      korvCore::writeFileWhole(fileName, [&](std::ostream& out) { saveXmlSettings(out, state); }, options);
  if (result.written())
  {
    if (written != nullptr)
      *written = result.record;
    return 0;
  }
  if (changedOnDisk != nullptr)
    *changedOnDisk = result.failure == korvCore::FileWriteFailure::CHANGED_ON_DISK;
  if (error != nullptr)
    *error = result.error;
  return 1;
}

int Serializer::saveXmlSettings(std::ostream& out, const GeoFilterEnableState& state) const
{
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  XML::XmlWriter writer(out, 1, 0, false, true, true, "");
  // The comments read, each where it stood: a block not written leaves its comments
  // before the next one.
  const std::vector<Comments::Kept>& kept = comments_->xml;
  std::size_t next = 0;
  const auto commentsUpTo = [&](Comments::Place place) {
    for (; next < kept.size() && kept[next].place <= place; ++next)
      writer.writeComment(kept[next].text);
  };
  commentsUpTo(Comments::BEFORE_ROOT);
  writer.startBlock(XML_FILE_TYPE, "", "");
  commentsUpTo(Comments::BEFORE_VERSION);
  writer.writeTag(XML_VERSION, "1.0", "", "");
  commentsUpTo(Comments::BEFORE_ZONES);
  saveZones_(writer);
  commentsUpTo(Comments::BEFORE_FILTERS);
  saveFilterList_(writer, state);
  commentsUpTo(Comments::BEFORE_WHITELISTS);
  saveWhitelists_(writer);
  commentsUpTo(Comments::BEFORE_ALERTS);
  saveAlerts_(writer);
  commentsUpTo(Comments::AT_ROOT_END);
  writer.endBlock();
  commentsUpTo(Comments::AFTER_ROOT);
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
      for (const std::string& name : names->names())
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
  // In the order the zones got their alerts (for a configuration read in, the
  // order of its file): the same configuration saved twice is the same text.
  for (const UTILS::GeoFilter* zone : alerts_.hotZonesInOrder())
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
int Serializer::saveTavenSettings(const std::string& fileName, const GeoFilterEnableState& state,
                                  std::string* error) const
{
  // A zone holding a value its reader would refuse makes no save at all (the file
  // there is kept), told here before anything is written. A zone whose name the
  // keyword text cannot carry is left out with a message, the other zones written:
  // the file is then not reported as written whole.
  int written = 0;
  std::string why = UTILS::GeoFilterSerializer::saveProblem(zones_.getGeoFilters());
  if (!why.empty())
  {
    if (error != nullptr)
      *error = fileName + " was not written: " + why + ".";
    return 1;
  }
  const UTILS::ExternalEnableStateSerializer writer(state.disabledFilters());
  if (!korvCore::writeFileWhole(
          fileName, [&](std::ostream& out) { written = writer.writeToStream(zones_, out, comments_->zoneText); },
          why))
  {
    if (error != nullptr)
      *error = why;
    return 1;
  }
  return written == 0 ? 0 : 1;
}

namespace
{
// Whether some line's first word (behind blanks) is a keyword of the zone text, or the
// line is the writer's header mark (a text of no zones holds no keyword), read from the
// stream's position in pieces; the stream is left at its end.
bool holdsZoneKeywords(std::istream& in)
{
  // Each begins with a character of its own.
  const char* const KEYWORDS[] = {"GeoFilter", "ShowFilters", UTILS::GeoFilterSerializer::headerMark()};
  const int kinds = static_cast<int>(sizeof(KEYWORDS) / sizeof(KEYWORDS[0]));
  std::vector<char> piece(std::size_t{1} << 16);
  // Where in the line the reading is: before its first word, in it (how much of which
  // keyword matched so far), or past it.
  bool atStart = true;
  std::size_t matched = 0;
  int candidate = -1;  // the keyword matched so far; -1 none yet
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
  {
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    for (std::size_t i = 0; i < got; ++i)
    {
      const char c = piece[i];
      if (c == '\n')
      {
        atStart = true;
        matched = 0;
        candidate = -1;
        continue;
      }
      if (!atStart)
        continue;
      if (matched == 0 && (c == ' ' || c == '\t' || c == '\r'))
        continue;
      if (candidate < 0)
      {
        candidate = 0;
        while (candidate < kinds && KEYWORDS[candidate][0] != c)
          ++candidate;
      }
      if (candidate >= kinds || KEYWORDS[candidate][matched] != c)
      {
        atStart = false;
        continue;
      }
      if (KEYWORDS[candidate][++matched] == '\0')
        return true;
    }
  }
  return false;
}
}

int Serializer::loadTavenSettings(const std::string& fileName, GeoFilterEnableState& state)
{
  startLoad_();
  korvCore::InputFile file(fileName);
  if (!file.isOpen())
  {
    log_() << "Cannot open " << fileName << ": " << file.reason() << "\n";
    return 1;
  }
  korvCore::skipByteOrderMark(file);
  if (!holdsZoneKeywords(file))
  {
    // An empty file, or one of another kind: it changes nothing, and says so.
    log_() << "No zones or alerts in " << fileName
           << ": it is neither a Geo Alerts configuration (XML) nor zone keyword text\n";
    return 0;
  }
  // Read again from its start, straight from the file: nothing of its text is kept.
  file.clear();
  file.seekg(0);
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  // Two zones whose names the configuration writes alike would be one zone in it.
  reader.setNameKey(writtenName);
  // Every line the reader refuses is told with its line; past a bound, counted.
  std::size_t told = 0;
  reader.setRefusalSink([&](std::size_t line, const std::string& text) {
    if (told++ < MOST_REFUSALS_TOLD)
      log_() << "Line " << line << ": " << text << "\n";
  });
  const int result = reader.readFromStream(file, zones_);
  lastRead_ = file.record();
  if (told > MOST_REFUSALS_TOLD)
    log_() << korvCore::RepeatLimiter::moreText(told - MOST_REFUSALS_TOLD) << "\n";
  keepZoneTextComments_(reader.comments());
  comments_->zoneText.add(reader.comments());
  for (const std::string& name : reader.getDisabledFilters())
  {
    if (const UTILS::GeoFilter* zone = zones_.geoFilter(name))
      state.setEnableState(zone, false);
  }
  return result;
}

// The comment lines of a keyword text, in the order of the text, as a load that writes
// the zones as a configuration tells what it does not keep.
void Serializer::keepZoneTextComments_(const UTILS::ZoneTextComments& comments)
{
  std::vector<const UTILS::ZoneTextComments::Line*> lines;
  for (const auto& zone : comments.ofZone)
  {
    for (const UTILS::ZoneTextComments::Line& line : zone.second)
      lines.push_back(&line);
  }
  for (const UTILS::ZoneTextComments::Line& line : comments.atEnd)
    lines.push_back(&line);
  std::sort(lines.begin(), lines.end(), [](const auto* a, const auto* b) { return a->number < b->number; });
  std::string& text = comments_->keywordTextOnly;
  for (std::size_t i = 0; i < lines.size() && i < MOST_REFUSALS_TOLD; ++i)
    text += "Line " + std::to_string(lines[i]->number) + ": Ignoring the comment " + quoted(lines[i]->text) +
            ": a configuration (XML) holds no comment of zone keyword text\n";
  if (lines.size() > MOST_REFUSALS_TOLD)
    text += korvCore::RepeatLimiter::moreText(lines.size() - MOST_REFUSALS_TOLD) + "\n";
}
}
