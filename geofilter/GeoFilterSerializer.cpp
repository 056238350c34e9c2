#include "geofilter/GeoFilterSerializer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "core/Constants.h"
#include "core/NumberText.h"
#include "core/String.h"
#include "core/Tokenizer.h"
#include "core/ValidNumber.h"
#include "geofilter/ZoneValues.h"
#include "standin/notify/korvNotify.h"

namespace UTILS
{
namespace
{
const char* const HEADER[] = {
    "# ",
    "# Geo-Filters that are used to filter out data by location.",
    "# The GeoFilter keyword for a specified geo-filter index must come before any other GeoFilter-related",
    "# keyword that references the same geo-filter index in the file.",
    "# Each GeoFilter has 3 values in this order:",
    "# 1. Geo-filter Index",
    "# 2. Name/Description",
    "# 3. Geo-filter type: Circle, Polygon, or Volume",
    "# GeoFilterEnabled defines the enabled flag for a geo-filter.",
    "# GeoFilterEnabled has 2 values in this order:",
    "# 1. Index of the associated geo-filter (must have already been created using GeoFilter keyword)",
    "# 2. Enabled flag, true if the geo-filter should be enabled",
    "# GeoFilterVisible has 2 values in this order:",
    "# 1. Index of the associated geo-filter (must have already been created using GeoFilter keyword)",
    "# 2. Visible flag, true if the geo-filter should be visible",
    "# GeoFilterColor defines the color for a geo-filter.",
    "# GeoFilterColor has 2 values in this order:",
    "# 1. Index of the associated geo-filter (must have already been created using GeoFilter keyword)",
    "# 2. Color (in hex: aabbggrr) of the geo-filter when drawn in KORVID",
    "# GeoFilterInRegion defines the in-region flag for a geo-filter.",
    "# This affects whether the filter is applied to the inside or outside of the filter region.",
    "# GeoFilterRegion has 2 values in this order:",
    "# 1. Index of the associated geo-filter (must have already been created using GeoFilter keyword)",
    "# 2. In-region flag, true if the filter is applied inside the filter region",
    "# GeoFilterBounds are used by each geo-filter type to define its bounds.",
    "# Circles use only one GeoFilterBounds keyword; Polygons and Volumes use multiple.",
    "# Bounds are added in the order they appear in the prefs file.",
    "# GeoFilterBounds define the bounds of geo-filters through 4 values:",
    "# 1. Index of the geo-filter to which to apply these bounds",
    "# 2. Latitude, stored in radians",
    "# 3. Longitude, stored in radians",
    ("# 4. For Circles, this is the radius (meters); For Volumes, this is altitude (meters); Polygons don't use a "
     "third value"),
    "# ",
};

const char* boolText(bool value) { return value ? "true" : "false"; }

void report(korvNotify::NotifySeverity severity, const std::string& text)
{
  if (korvNotify::isNotifyEnabled(severity))
    korvNotify::notify(severity) << text << std::endl;
}

void reportError(const std::string& text) { report(korvNotify::NOTIFY_ERROR, text); }

std::string indexText(std::uint32_t index) { return std::to_string(index); }

bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Where a token that starts at `start` ends (one past it; npos: at the end of the
// line): a '...' or """...""" value at its closing quotes, a "..." value at the first
// quote behind an even number of backslashes, anything else at the next blank.
std::size_t tokenEnd(std::string_view line, std::size_t start)
{
  const std::size_t n = line.size();
  const char c = line[start];
  std::size_t found = std::string_view::npos;
  if (c == '\'')
  {
    found = line.find('\'', start + 1);
    return found == std::string_view::npos ? found : found + 1;
  }
  if (c == '"')
  {
    std::size_t run = 0;
    while (start + run < n && line[start + run] == '"')
      ++run;
    if (run == 3)
    {
      found = line.find("\"\"\"", start + 1);
      return found == std::string_view::npos ? found : found + 3;
    }
    for (found = line.find('"', start + 1); found != std::string_view::npos; found = line.find('"', found + 1))
    {
      std::size_t backslashes = 0;
      while (backslashes < found && line[found - 1 - backslashes] == '\\')
        ++backslashes;
      if (backslashes % 2 == 0)
        break;
    }
    return found == std::string_view::npos ? found : found + 1;
  }
  for (std::size_t i = start + 1; i < n; ++i)
    if (isBlank(line[i]))
      return i;
  return std::string_view::npos;
}

// One line split into `tokens` (views into the line): quoted values whole, comments cut
// off ("#" or "//" outside quotes), quotes removed. `comment` is where the comment
// starts in the line, npos when it holds none.
void tokenize(std::string_view line, std::vector<std::string_view>& tokens, std::size_t& comment)
{
  tokens.clear();
  comment = std::string_view::npos;
  const std::size_t n = line.size();
  std::size_t start = 0;
  while (start < n && isBlank(line[start]))
    ++start;
  while (start < n)
  {
    const char first = line[start];
    if (first == '"' || first == '\'')
    {
      const std::size_t end = tokenEnd(line, start);
      const std::size_t length = end == std::string_view::npos ? n - start : end - start;
      tokens.push_back(line.substr(start, length));
      if (end == std::string_view::npos)
        break;
      start = end;
    }
    else
    {
      // A plain token ends at a blank; a comment mark in it ends the line's tokens.
      std::size_t end = start;
      std::size_t mark = std::string_view::npos;
      for (; end < n && !isBlank(line[end]); ++end)
      {
        const char c = line[end];
        if (mark == std::string_view::npos && (c == '#' || (c == '/' && end + 1 < n && line[end + 1] == '/')))
          mark = end;
      }
      if (mark != std::string_view::npos)
      {
        comment = mark;
        if (mark > start)
          tokens.push_back(line.substr(start, mark - start));
        break;
      }
      tokens.push_back(line.substr(start, end - start));
      start = end;
    }
    while (start < n && isBlank(line[start]))
      ++start;
  }
  // Quotes removed: the outermost pairs of the token's first character.
  for (std::string_view& token : tokens)
  {
    if (token.size() < 2 || (token[0] != '"' && token[0] != '\''))
      continue;
    const char quote = token[0];
    std::size_t first = 0;
    std::size_t last = token.size();
    while (last - first >= 2 && token[first] == quote && token[last - 1] == quote)
    {
      ++first;
      --last;
    }
    token = token.substr(first, last - first);
  }
}

std::string_view withoutTrailingBlanks(std::string_view line)
{
  std::size_t size = line.size();
  while (size > 0 && isBlank(line[size - 1]))
    --size;
  return line.substr(0, size);
}

// Hands `take` each line of the stream as std::getline reads them, trailing blanks and line
// ends removed, reading the stream's buffer in large pieces; the stream is left at its end
// with eofbit and failbit set, as the last getline leaves it.
template <class Take>
void forEachLine(std::istream& in, Take take)
{
  const std::istream::sentry ready(in, true);
  if (!ready)
  {
    in.setstate(std::ios::failbit);
    return;
  }
  // A UTF-8 byte-order mark in front of the first line (an editor's) is no text of it.
  korvCore::skipByteOrderMark(in);
  std::streambuf* const buffer = in.rdbuf();
  std::vector<char> piece(std::size_t{1} << 16);
  std::string carried;  // the start of a line that began in an earlier piece
  for (;;)
  {
    const std::streamsize got = buffer->sgetn(piece.data(), static_cast<std::streamsize>(piece.size()));
    if (got <= 0)
      break;
    const char* p = piece.data();
    const char* const end = p + got;
    while (p < end)
    {
      const char* const lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (lineEnd == nullptr)
      {
        carried.append(p, end);
        break;
      }
      if (carried.empty())
        take(withoutTrailingBlanks(std::string_view(p, static_cast<std::size_t>(lineEnd - p))));
      else
      {
        carried.append(p, lineEnd);
        take(withoutTrailingBlanks(carried));
        carried.clear();
      }
      p = lineEnd + 1;
    }
  }
  if (!carried.empty())
    take(withoutTrailingBlanks(carried));
  in.setstate(std::ios::eofbit | std::ios::failbit);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal at the start of [p, end) ([+-]digits[.digits], at most 15 digits after its
// leading zeros, at most 15 after the point), read exactly as strtod reads it: its digits an
// integer below 2^53, one correctly rounded division by an exact power of ten. One past its
// last character, or null when the text there does not begin with such a decimal.
const char* readPlainDecimal(const char* p, const char* const end, double& value)
{
  static const double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-'))
  {
    negative = *p == '-';
    ++p;
  }
  const char* const integerStart = p;
  while (p != end && isDigit(*p))
    ++p;
  const char* const integerEnd = p;
  const char* fractionStart = p;
  if (p != end && *p == '.')
  {
    fractionStart = ++p;
    while (p != end && isDigit(*p))
      ++p;
  }
  const char* const fractionEnd = p;
  const std::size_t fractionDigits = static_cast<std::size_t>(fractionEnd - fractionStart);
  if (integerEnd == integerStart && fractionDigits == 0)
    return nullptr;
  if (fractionDigits > 15)
    return nullptr;
  // The digits from the first that is not a leading zero.
  const char* first = integerStart;
  while (first != integerEnd && *first == '0')
    ++first;
  std::size_t significant = 0;
  if (first != integerEnd)
    significant = static_cast<std::size_t>(integerEnd - first) + fractionDigits;
  else
  {
    first = fractionStart;
    while (first != fractionEnd && *first == '0')
      ++first;
    significant = static_cast<std::size_t>(fractionEnd - first);
  }
  if (significant > 15)
    return nullptr;
  // Leading zeros leave the integer at 0.
  std::uint64_t mantissa = 0;
  for (const char* d = integerStart; d != integerEnd; ++d)
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(*d - '0');
  for (const char* d = fractionStart; d != fractionEnd; ++d)
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(*d - '0');
  const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
  value = negative ? -magnitude : magnitude;
  return p;
}

// A number of the zone text: a plain decimal read directly, any other text as core's number
// reader reads it.
bool readNumber(std::string_view token, double& value)
{
  const char* const end = token.data() + token.size();
  double read = 0.0;
  if (readPlainDecimal(token.data(), end, read) == end)
  {
    value = read;
    return true;
  }
  return korvCore::isValidNumber(std::string(token), value, true);
}

// A zone index: up to nine plain digits read here, any other text as core's number reader
// reads it.
bool readIndex(std::string_view token, std::uint32_t& index)
{
  if (token.empty() || token.size() > 9)
    return korvCore::isValidNumber(std::string(token), index, true);
  std::uint32_t value = 0;
  for (const char c : token)
  {
    if (c < '0' || c > '9')
      return korvCore::isValidNumber(std::string(token), index, true);
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  index = value;
  return true;
}

enum class Keyword
{
  NONE,         // not of the zone text
  SHOW_FILTERS,
  GEO_FILTER,
  ENABLED,
  VISIBLE,
  COLOR,
  IN_REGION,
  BOUNDS,
  OTHER,        // another word that begins with "GeoFilter"
};

// A flag: "1", "true", "on", "yes" or "0", "false", "off", "no" (any letter case).
bool readFlag(std::string_view token, bool& on)
{
  const std::string text(token);
  on = korvCore::stringIsTrueToken(text);
  if (on)
    return true;
  for (const char* no : {"0", "false", "off", "no"})
  {
    if (korvCore::caseEqual(text, no))
      return true;
  }
  return false;
}

Keyword keywordOf(std::string_view word)
{
  constexpr std::string_view kPrefix = "GeoFilter";
  if (word.compare(0, kPrefix.size(), kPrefix) != 0)
    return word == "ShowFilters" ? Keyword::SHOW_FILTERS : Keyword::NONE;
  const std::string_view rest = word.substr(kPrefix.size());
  if (rest.empty())
    return Keyword::GEO_FILTER;
  if (rest == "Bounds")
    return Keyword::BOUNDS;
  if (rest == "Enabled")
    return Keyword::ENABLED;
  if (rest == "Visible")
    return Keyword::VISIBLE;
  if (rest == "Color")
    return Keyword::COLOR;
  if (rest == "InRegion")
    return Keyword::IN_REGION;
  return Keyword::OTHER;
}
}

// ---------------------------------------------------------------------------
// Writing

bool GeoFilterSerializer::enableState_(const GeoFilter*) const { return true; }

int GeoFilterSerializer::writeToStream(const GeoFilterManager& manager, std::ostream& out) const
{
  return writeZones_(manager.getGeoFilters(), out, nullptr) ? 0 : 1;
}

int GeoFilterSerializer::writeToStream(const GeoFilterManager& manager, std::ostream& out,
                                       const ZoneTextComments& comments) const
{
  return writeZones_(manager.getGeoFilters(), out, &comments) ? 0 : 1;
}

int GeoFilterSerializer::writeToStream(const GeoFilterInterface* service, std::ostream& out) const
{
  if (!service)
    return -1;
  return writeZones_(service->getGeoFilters(), out, nullptr) ? 0 : 1;
}

const char* GeoFilterSerializer::headerMark() { return HEADER[1]; }

bool GeoFilterSerializer::isWritableName(const std::string& name)
{
  return name.find_first_of("\"\n\r") == std::string::npos && (name.empty() || name.back() != '\\');
}

std::string GeoFilterSerializer::saveProblem(const std::vector<GeoFilter*>& zones, bool withOrigin)
{
  for (const GeoFilter* zone : zones)
  {
    if (zone == nullptr)
      continue;
    const std::string problem = zoneSaveProblem(*zone, withOrigin);
    if (!problem.empty())
      return "the zone \"" + korvCore::quotedForMessage(zone->getName()) + "\" cannot be saved: its " + problem +
             " (a file of it would not load)";
  }
  return std::string();
}

bool GeoFilterSerializer::writeZones_(const std::vector<GeoFilter*>& zones, std::ostream& out,
                                      const ZoneTextComments* comments) const
{
  // Nothing is written of zones that would not read back: a file missing one of them
  // would read as whole.
  const std::string problem = saveProblem(zones);
  if (!problem.empty())
  {
    reportError("Not saving the geo-filters: " + problem + ".");
    return false;
  }
  for (const char* line : HEADER)
    out << line << '\n';

  // The names whose comment lines are written (a zone's go before it, once).
  std::set<std::string> commented;
  const auto writeLines = [&out](const std::vector<ZoneTextComments::Line>& lines) {
    for (const ZoneTextComments::Line& line : lines)
      out << line.text << '\n';
  };
  bool all = true;
  std::uint32_t index = 0;
  for (const GeoFilter* zone : zones)
  {
    const std::uint32_t i = index++;
    if (!zone)
      continue;
    if (!isWritableName(zone->getName()))
    {
      reportError("Not saving geo-filter \"" + zone->getName() +
                  "\": a name with a double quote or a line break, or ending in a backslash, does not read back.");
      all = false;
      continue;
    }
    const char* typeWord = nullptr;
    switch (zone->getType())
    {
    case GeoFilter::GEO_FILTER_CIRCLE: typeWord = "Circle"; break;
    case GeoFilter::GEO_FILTER_2D_POLYGON: typeWord = "Polygon"; break;
    case GeoFilter::GEO_FILTER_3D_VOLUME: typeWord = "Volume"; break;
    }
    if (!typeWord)
    {
      std::cerr << "Unknown filter type encountered.  It will not be saved to prefs.";
      all = false;
      continue;
    }
    if (comments != nullptr)
    {
      const auto lines = comments->ofZone.find(zone->getName());
      if (lines != comments->ofZone.end() && commented.insert(lines->first).second)
        writeLines(lines->second);
    }
    out << "GeoFilter " << i << " \"" << zone->getName() << "\" " << typeWord << " \n";
    out << "GeoFilterEnabled " << i << ' ' << boolText(enableState_(zone)) << '\n';
    out << "GeoFilterVisible " << i << ' ' << boolText(zone->isVisible()) << '\n';
    out << "GeoFilterColor " << i << ' ' << std::hex << std::setw(8) << std::setfill('0') << zone->getColor()
        << std::dec << '\n';
    out << "GeoFilterInRegion " << i << ' ' << boolText(zone->getInsideRegion()) << '\n';
    // Every number in the shortest text that reads back as the same double: a zone read
    // back is the zone saved (a corner rounded could make a polygon the reader refuses).
    using korvCore::realText;
    if (const auto* circle = dynamic_cast<const GeoFilterCircle*>(zone))
    {
      out << "GeoFilterBounds " << i << ' ' << realText(circle->getRefLat()) << ' ' << realText(circle->getRefLon())
          << ' ' << realText(circle->getRadius()) << '\n';
    }
    else if (const auto* polygon = dynamic_cast<const GeoFilter2DPolygon*>(zone))
    {
      for (const korvCore::Vec3& v : polygon->getVertices())
        out << "GeoFilterBounds " << i << ' ' << realText(v.lat()) << ' ' << realText(v.lon()) << " 0\n";
    }
    else if (const auto* volume = dynamic_cast<const GeoFilter3DVolume*>(zone))
    {
      for (const korvCore::Vec3& v : volume->getVertices())
        out << "GeoFilterBounds " << i << ' ' << realText(v.lat()) << ' ' << realText(v.lon()) << ' '
            << realText(v.alt()) << '\n';
    }
    out << '\n';
  }
  if (comments != nullptr)
  {
    writeLines(comments->atEnd);
    for (const auto& lines : comments->ofZone)
    {
      if (commented.count(lines.first) == 0)
        writeLines(lines.second);
    }
  }
  out << '\n';
  return all;
}

void ZoneTextComments::add(ZoneTextComments more)
{
  // A zone's lines are those of its latest reading that has any.
  for (auto& lines : more.ofZone)
    ofZone[lines.first] = std::move(lines.second);
  // The lines after the zones, unless the same run of them is there already (the same
  // text read again).
  const auto sameText = [](const Line& a, const Line& b) { return a.text == b.text; };
  if (!more.atEnd.empty() &&
      std::search(atEnd.begin(), atEnd.end(), more.atEnd.begin(), more.atEnd.end(), sameText) == atEnd.end())
    atEnd.insert(atEnd.end(), std::make_move_iterator(more.atEnd.begin()), std::make_move_iterator(more.atEnd.end()));
}

ExternalEnableStateSerializer::ExternalEnableStateSerializer(const std::set<const GeoFilter*>& disabled)
  : disabled_(disabled)
{
}

bool ExternalEnableStateSerializer::enableState_(const GeoFilter* zone) const
{
  return disabled_.count(zone) == 0;
}

// ---------------------------------------------------------------------------
// Reading

GeoFilterDeserializer::GeoFilterDeserializer(GeoFilterInterface& factory) : factory_(factory) {}

GeoFilterDeserializer::~GeoFilterDeserializer() { resetParser(); }

void GeoFilterDeserializer::resetParser()
{
  for (auto& entry : zones_)
    delete entry.second.zone;
  zones_.clear();
  lastEntry_ = nullptr;
  disabled_.clear();
  refusals_ = 0;
  line_ = 0;
  comments_ = ZoneTextComments();
  pendingComments_.clear();
  headerMatched_ = 0;
  headerSeen_ = false;
}

void GeoFilterDeserializer::refuse_(const std::string& text, std::size_t line)
{
  ++refusals_;
  if (sink_)
    sink_(line != 0 ? line : line_, text);
  else
    reportError(text);
}

void GeoFilterDeserializer::passOver_(std::string_view line, const std::vector<std::string_view>& tokens)
{
  ++refusals_;
  if (!sink_)
    return;
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  const std::string_view first = tokens.front();
  if (first.compare(0, kMark.size(), kMark) == 0)
    sink_(line_, "Ignoring a line behind a byte-order mark (one is skipped only at the start of the text): \"" +
                     korvCore::quotedForMessage(std::string(line)) + "\"");
  else
    sink_(line_, "Ignoring a line that is not zone text: \"" + korvCore::quotedForMessage(std::string(line)) + "\"");
}

std::vector<std::string> GeoFilterDeserializer::getDisabledFilters() const { return disabled_; }

void GeoFilterDeserializer::keepComment_(std::string_view line)
{
  pendingComments_.push_back(ZoneTextComments::Line{line_, std::string(line)});
  if (headerSeen_)
    return;
  // The header's lines as a line is read: without their trailing blanks.
  constexpr std::size_t count = sizeof(HEADER) / sizeof(HEADER[0]);
  const auto headerLine = [](std::size_t k) { return withoutTrailingBlanks(HEADER[k]); };
  // No line of the header but its first and last ("#") is like another: a line that
  // breaks the match can only begin a new one.
  if (line == headerLine(headerMatched_))
    ++headerMatched_;
  else
    headerMatched_ = line == headerLine(0) ? 1 : 0;
  if (headerMatched_ == count)
  {
    pendingComments_.resize(pendingComments_.size() - count);
    headerSeen_ = true;
  }
}

void GeoFilterDeserializer::readStream_(std::istream& in)
{
  resetParser();
  std::vector<std::string_view> tokens;
  const auto keepPendingWith = [this](const GeoFilter* zone) {
    if (zone == nullptr || pendingComments_.empty())
      return;
    std::vector<ZoneTextComments::Line>& lines = comments_.ofZone[zone->getName()];
    lines.insert(lines.end(), std::make_move_iterator(pendingComments_.begin()),
                 std::make_move_iterator(pendingComments_.end()));
    pendingComments_.clear();
  };
  forEachLine(in, [&](std::string_view line) {
    ++line_;
    if (readPlainBoundsLine_(line))
    {
      headerMatched_ = 0;
      keepPendingWith(lastEntry_->zone);
      return;
    }
    std::size_t comment = std::string_view::npos;
    tokenize(line, tokens, comment);
    if (tokens.empty())
    {
      if (comment != std::string_view::npos)
        keepComment_(line);
      else
        headerMatched_ = 0;
      return;
    }
    headerMatched_ = 0;
    if (!acceptTokens_(tokens))
    {
      passOver_(line, tokens);
      return;
    }
    if (comment != std::string_view::npos)
    {
      // The writer writes each line of a zone itself: a comment behind its values is lost.
      ++refusals_;
      if (sink_)
        sink_(line_, "Ignoring the comment behind the values of " + std::string(tokens[0]) + ": \"" +
                         korvCore::quotedForMessage(std::string(line.substr(comment))) +
                         "\" (a comment is kept on a line of its own).");
    }
    keepPendingWith(lineZone_);
  });
  comments_.atEnd = std::move(pendingComments_);
  pendingComments_.clear();
  line_ = 0;
}

int GeoFilterDeserializer::readFromStream(std::istream& in, GeoFilterManager& manager)
{
  readStream_(in);
  return finishParsing(manager);
}

int GeoFilterDeserializer::readFromStream(std::istream& in, GeoFilterInterface* target)
{
  if (!target)
    return -1;
  readStream_(in);
  if (zones_.empty())
  {
    refuse_("No valid filters in the file.");
    return -1;
  }
  target->clearFilters();
  int result = 0;
  for (auto& item : zones_)
  {
    GeoFilter* zone = item.second.zone;
    if (!isValid_(item.second))
    {
      refuseInvalid_(item.first, item.second);
      item.second.zone = nullptr;
      delete zone;
      result = 1;
      continue;
    }
    item.second.zone = nullptr;
    const std::string name = zone->getName();
    if (target->addFilter(zone) != 0)
    {
      forgetDisabledName_(name);
      refuse_("Failed to add geo-filter " + indexText(item.first) + ".", item.second.line);
      delete zone;
      result = 1;
    }
  }
  return result;
}

int GeoFilterDeserializer::finishParsing(GeoFilterManager& manager)
{
  int result = 0;
  // The names there already (and then those taken) by their key.
  std::unordered_map<std::string, std::string> keyed;
  if (nameKey_)
  {
    for (const GeoFilter* held : manager.getGeoFilters())
    {
      if (held != nullptr)
        keyed.emplace(nameKey_(held->getName()), held->getName());
    }
  }
  for (auto& item : zones_)
  {
    GeoFilter* zone = item.second.zone;
    const bool valid = isValid_(item.second);
    if (!valid)
      refuseInvalid_(item.first, item.second);
    item.second.zone = nullptr;
    if (valid)
    {
      const std::string name = zone->getName();
      const std::string key = nameKey_ ? nameKey_(name) : std::string();
      const auto alike = nameKey_ ? keyed.find(key) : keyed.end();
      if (alike != keyed.end() && alike->second != name)
      {
        ++refusals_;
        if (sink_)
          sink_(item.second.line, "Geo-filter " + indexText(item.first) + " \"" + korvCore::quotedForMessage(name) +
                                      "\" is not taken: the zone \"" + korvCore::quotedForMessage(alike->second) +
                                      "\" is there already, a different name written the same (\"" +
                                      korvCore::quotedForMessage(key) + "\").");
        forgetDisabledName_(name);
        delete zone;
        continue;
      }
      if (manager.addFilter(zone) != 0)
      {
        // Quietly for korvNotify; a zone of that name already there and the same loses nothing.
        const GeoFilter* held = manager.geoFilter(name);
        if (held == nullptr || !held->areEqual(zone))
        {
          ++refusals_;
          if (sink_)
            sink_(item.second.line, "Geo-filter " + indexText(item.first) + " \"" +
                                        korvCore::quotedForMessage(name) +
                                        "\" is not taken: a different zone of that name is there already.");
          // Its switch is its own, not that of the different zone kept.
          if (held != nullptr)
            forgetDisabledName_(name);
        }
        delete zone;
      }
      else if (nameKey_)
        keyed.emplace(key, name);
      continue;
    }
    if (zone)
      forgetDisabledName_(zone->getName());
    delete zone;
    result = 1;
  }
  return result;
}

void GeoFilterDeserializer::forgetDisabledName_(const std::string& name)
{
  const auto it = std::find(disabled_.begin(), disabled_.end(), name);
  if (it != disabled_.end())
    disabled_.erase(it);
}

bool GeoFilterDeserializer::acceptLine(const std::vector<std::string>& tokens)
{
  const std::vector<std::string_view> views(tokens.begin(), tokens.end());
  return acceptTokens_(views);
}

bool GeoFilterDeserializer::acceptTokens_(const std::vector<std::string_view>& tokens)
{
  lineZone_ = nullptr;
  if (tokens.empty())
    return false;
  const std::string_view keyword = tokens[0];
  const Keyword kind = keywordOf(keyword);
  if (kind == Keyword::SHOW_FILTERS)
  {
    report(korvNotify::NOTIFY_NOTICE, "Ignoring " + std::string(keyword) + ", keyword no longer supported.");
    return true;
  }
  if (kind == Keyword::NONE)
    return false;
  if (tokens.size() < 2)
  {
    refuse_("Ignoring " + std::string(keyword) + " keyword with no index.");
    return true;
  }
  std::uint32_t index = 0;
  if (!readIndex(tokens[1], index))
  {
    refuse_("Ignoring " + std::string(keyword) + " keyword with bad index " + std::string(tokens[1]) + ".");
    return true;
  }
  if (kind == Keyword::GEO_FILTER)
  {
    addFilter_(index, tokens);
    const auto made = zones_.find(index);
    if (made != zones_.end())
      lineZone_ = made->second.zone;
    return true;
  }
  if (lastEntry_ == nullptr || lastIndex_ != index)
  {
    const auto found = zones_.find(index);
    if (found == zones_.end())
    {
      refuse_("Ignoring " + std::string(keyword) + " keyword referencing geo-filter index " + indexText(index) + ".");
      if (!sink_)
        reportError("  Geo-filter " + indexText(index) + " has not been created yet.");
      else
        sink_(line_, "  Geo-filter " + indexText(index) + " has not been created yet.");
      return true;
    }
    lastIndex_ = index;
    lastEntry_ = &found->second;
  }
  Entry& entry = *lastEntry_;
  GeoFilter* zone = entry.zone;
  if (!zone)
    return true;
  lineZone_ = zone;

  const bool needsValue = kind == Keyword::ENABLED || kind == Keyword::VISIBLE || kind == Keyword::COLOR ||
                          kind == Keyword::IN_REGION;
  if (needsValue && tokens.size() < 3)
  {
    refuse_("Ignoring " + std::string(keyword) + " (index " + indexText(index) + "). Missing argument.");
    return true;
  }
  // What a line gives beyond what its keyword takes is told (the line is read).
  const std::size_t taken = needsValue ? 3 : kind == Keyword::BOUNDS ? 5 : tokens.size();
  if (tokens.size() > taken)
    refuse_("Ignoring the values after the first " + std::to_string(taken - 2) + " of " + std::string(keyword) +
            " (index " + indexText(index) + "): \"" + korvCore::quotedForMessage(std::string(tokens[taken])) + "\" ...");
  // A value a keyword does not take changes nothing, and is told.
  const auto refuseValue = [&](const char* what) {
    refuse_("Ignoring " + std::string(keyword) + " (index " + indexText(index) + "). \"" +
            korvCore::quotedForMessage(std::string(tokens[2])) + "\" is not " + what + ".");
  };
  switch (kind)
  {
  case Keyword::ENABLED:
  case Keyword::VISIBLE:
  {
    bool on = false;
    if (!readFlag(tokens[2], on))
    {
      refuseValue("true or false");
      return true;
    }
    if (kind == Keyword::VISIBLE)
      zone->setVisible(on);
    else if (!on)
      disabled_.push_back(zone->getName());
    break;
  }
  case Keyword::COLOR:
  {
    std::uint32_t color = 0;
    if (!korvCore::isValidHexNumber(std::string(tokens[2]), color, false))
    {
      refuseValue("a colour rrggbbaa");
      return true;
    }
    zone->setColor(color);
    break;
  }
  case Keyword::IN_REGION:
    if (tokens[2] != "true" && tokens[2] != "false")
    {
      refuseValue("true or false");
      return true;
    }
    zone->setInsideRegion(tokens[2] == "true");
    break;
  case Keyword::BOUNDS: parseBounds_(tokens, entry); break;
  case Keyword::OTHER:
    // Zone text, but nothing this reader knows: what the line says is lost at a save.
    ++refusals_;
    if (sink_)
      sink_(line_, "Ignoring unknown keyword " + korvCore::quotedForMessage(std::string(keyword)) + ".");
    break;
  default: break;
  }
  return true;
}

void GeoFilterDeserializer::addFilter_(std::uint32_t index, const std::vector<std::string_view>& tokens)
{
  const std::string_view keyword = tokens[0];
  if (tokens.size() < 4)
  {
    refuse_("Ignoring " + std::string(keyword) + " (index " + indexText(index) + "). Missing argument(s).");
    return;
  }
  const auto found = zones_.find(index);
  if (found != zones_.end())
  {
    refuse_("Found new geo-filter with the same index (" + indexText(index) + ") as a previous geo-filter.");
    if (!sink_)
      reportError("  Deleting previous geo-filter.");
    else
      sink_(line_, "  Deleting previous geo-filter.");
    delete found->second.zone;
    found->second = Entry();
  }
  if (tokens.size() > 4)
    refuse_("Ignoring the values after the first 2 of " + std::string(keyword) + " (index " + indexText(index) +
            "): \"" + korvCore::quotedForMessage(std::string(tokens[4])) + "\" ...");
  const std::string_view typeWord = tokens[3];
  GeoFilter::GeoFilterType_t type;
  if (typeWord == "Circle")
    type = GeoFilter::GEO_FILTER_CIRCLE;
  else if (typeWord == "Polygon")
    type = GeoFilter::GEO_FILTER_2D_POLYGON;
  else if (typeWord == "Volume")
    type = GeoFilter::GEO_FILTER_3D_VOLUME;
  else
  {
    refuse_("Ignoring unknown geo-filter type (" + std::string(typeWord) + ").");
    return;
  }
  GeoFilter* zone = factory_.createFilter(type);
  Entry& entry = zones_[index];
  entry = Entry();
  entry.zone = zone;
  entry.line = line_;
  if (!zone)
    return;
  zone->setName(std::string(tokens[2]));
  entry.circle = dynamic_cast<GeoFilterCircle*>(zone);
  if (!entry.circle)
    entry.polygon = dynamic_cast<GeoFilter2DPolygon*>(zone);
  if (!entry.circle && !entry.polygon)
    entry.volume = dynamic_cast<GeoFilter3DVolume*>(zone);
  if (entry.polygon)
    entry.vertices = entry.polygon->getVertices().size();
  else if (entry.volume)
    entry.vertices = entry.volume->getVertices().size();
}

void GeoFilterDeserializer::parseBounds_(const std::vector<std::string_view>& tokens, Entry& entry)
{
  const auto invalid = [&] {
    refuse_("Ignoring " + std::string(tokens[0]) + " with index " + std::string(tokens[1]) +
            ".  Invalid number detected.");
  };
  // The numbers from tokens[2] on, all of which must be valid.
  const auto numbers = [&](std::size_t count, double* values) {
    if (tokens.size() < 2 + count)
      return false;
    for (std::size_t k = 0; k < count; ++k)
    {
      if (!readNumber(tokens[2 + k], values[k]))
        return false;
    }
    return true;
  };
  double v[3] = {0, 0, 0};
  const std::size_t count = entry.polygon != nullptr ? 2 : 3;
  if (entry.circle || entry.polygon || entry.volume)
  {
    if (!numbers(count, v))
      return invalid();
    applyBounds_(lastIndex_, entry, v);
  }
}

void GeoFilterDeserializer::applyBounds_(std::uint32_t index, Entry& entry, const double* v)
{
  // The latitude, the longitude and the third value (a circle's radius, a volume's
  // altitude; a polygon's is not read).
  const ZoneValue kinds[3] = {ZoneValue::LATITUDE, ZoneValue::LONGITUDE,
                              entry.circle != nullptr ? ZoneValue::RADIUS : ZoneValue::ALTITUDE};
  const int checked = entry.polygon != nullptr ? 2 : 3;
  for (int k = 0; k < checked; ++k)
  {
    const std::string problem = zoneValueProblem(v[k], kinds[k]);
    if (!problem.empty())
    {
      refuse_("Ignoring GeoFilterBounds with index " + indexText(index) + ".  " + zoneValueName(kinds[k]) + " " +
              korvCore::realText(v[k]) + " " + problem + ".");
      return;
    }
  }
  if (GeoFilterCircle* circle = entry.circle)
  {
    circle->setOrigin(v[0], v[1], 0.0);
    circle->setRadius(v[2]);
    ++entry.vertices;
  }
  else if (GeoFilter2DPolygon* polygon = entry.polygon)
  {
    if (entry.vertices == 0)
      polygon->setOrigin(v[0], v[1], 0.0);
    polygon->addVertex(v[0], v[1]);
    ++entry.vertices;
  }
  else if (GeoFilter3DVolume* volume = entry.volume)
  {
    if (entry.vertices == 0)
      volume->setOrigin(v[0], v[1], v[2]);
    volume->addVertex(v[0], v[1], v[2]);
    ++entry.vertices;
  }
}

bool GeoFilterDeserializer::readPlainBoundsLine_(std::string_view line)
{
  constexpr std::string_view kKeyword = "GeoFilterBounds ";
  if (lastEntry_ == nullptr || lastEntry_->zone == nullptr || line.size() <= kKeyword.size() ||
      line.compare(0, kKeyword.size(), kKeyword) != 0)
    return false;
  const char* p = line.data() + kKeyword.size();
  const char* const end = line.data() + line.size();
  while (p != end && *p == ' ')
    ++p;
  // The index: one to nine digits, of the zone the previous line named.
  const char* const indexStart = p;
  std::uint32_t index = 0;
  while (p != end && isDigit(*p) && p - indexStart < 9)
    index = index * 10 + static_cast<std::uint32_t>(*p++ - '0');
  if (p == indexStart || p == end || *p != ' ' || index != lastIndex_)
    return false;
  // Three plain decimals, each after one or more spaces, and nothing behind them (the line
  // comes without its trailing blanks).
  double v[3];
  for (double& value : v)
  {
    while (p != end && *p == ' ')
      ++p;
    p = readPlainDecimal(p, end, value);
    if (p == nullptr || (p != end && *p != ' '))
      return false;
  }
  if (p != end)
    return false;
  applyBounds_(lastIndex_, *lastEntry_, v);
  return true;
}

void GeoFilterDeserializer::refuseInvalid_(std::uint32_t index, const Entry& entry)
{
  refuse_("Ignoring invalid geo-filter " + indexText(index) + ".", entry.line);
  if (entry.circle == nullptr)
    return;
  // A circle is only its centre and radius: the reason is told, as the polygon's and
  // the volume's checks tell theirs.
  const std::string why = "  Geo-filter " + indexText(index) + " \"" +
                          korvCore::quotedForMessage(entry.circle->getName()) +
                          "\" is a circle without a GeoFilterBounds line of its centre and radius that could be read.";
  if (!sink_)
    reportError(why);
  else
    sink_(entry.line, why);
}

bool GeoFilterDeserializer::isValid_(const Entry& entry)
{
  GeoFilter* zone = entry.zone;
  if (!zone)
    return false;
  switch (zone->getType())
  {
  // A circle never given a centre and a radius a zone may hold (every bounds line of
  // it refused, or none there) has none: it would be kept at an infinite latitude and
  // saved as a text no reader takes.
  case GeoFilter::GEO_FILTER_CIRCLE: return entry.circle != nullptr && entry.vertices > 0;
  case GeoFilter::GEO_FILTER_2D_POLYGON:
  {
    auto* polygon = dynamic_cast<GeoFilter2DPolygon*>(zone);
    return polygon && polygon->validatePolygon(-0.01f) == 0;
  }
  case GeoFilter::GEO_FILTER_3D_VOLUME:
  {
    auto* volume = dynamic_cast<GeoFilter3DVolume*>(zone);
    return volume && volume->createVolume() == 0;
  }
  }
  return false;
}

// ---------------------------------------------------------------------------

GeoFilter* FileReaderHelper::createFilter(GeoFilter::GeoFilterType_t type)
{
  return GeoFilterFactory::createFilter(type);
}
}
