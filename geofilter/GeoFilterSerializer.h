#ifndef KORV_GEOFILTER_GEOFILTERSERIALIZER_H
#define KORV_GEOFILTER_GEOFILTERSERIALIZER_H

// The zone keyword text: one keyword and its values per line, '#' and "//"
// comments, angles in radians and lengths in metres.
//
//   GeoFilter <index> "<name>" Circle|Polygon|Volume
//   GeoFilterEnabled <index> true|false      (false: the zone is stored disabled)
//   GeoFilterVisible <index> true|false
//   GeoFilterColor <index> rrggbbaa          (hexadecimal)
//   GeoFilterInRegion <index> true|false     (true: the filter applies inside)
//   GeoFilterBounds <index> <lat> <lon> [<radius, 0 or altitude>]
//
// A name is written between double quotes with nothing escaped, so a name that
// holds a double quote or a line break, or ends in a backslash, does not read
// back: such zones are refused by the writer.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "geofilter/GeoFilterClasses.h"

namespace UTILS
{
// The comment lines of a zone keyword text (a line whose first character that is not
// blank starts a comment), each as read without its trailing blanks, but for the
// writer's own header, which every text written begins with: the lines before a zone's
// lines or amid them, by the zone's name (written before its "GeoFilter" line), and the
// lines after the last zone's (written after the zones).
struct ZoneTextComments
{
  struct Line
  {
    std::size_t number = 0;  // its line in the text read, from 1
    std::string text;
  };
  std::map<std::string, std::vector<Line>> ofZone;
  std::vector<Line> atEnd;

  bool empty() const { return ofZone.empty() && atEnd.empty(); }
  // Another text's comments after these: a zone's lines after those it has.
  void add(ZoneTextComments more);
};

// Writes zones with every zone enabled.
class GeoFilterSerializer
{
public:
  GeoFilterSerializer() = default;
  virtual ~GeoFilterSerializer() = default;

  // The header (headerMark() among its lines), every zone numbered from 0 in the
  // manager's order, then an empty line; 0. A zone whose name would not read back
  // is left out with an error message (its index used up), and the result is then
  // 1. When a zone holds a number its reader refuses (saveProblem), nothing is
  // written, the error message names the zone, and the result is 1. Leaves the
  // stream with precision 8 in general notation and '0' as its fill character.
  int writeToStream(const GeoFilterManager& manager, std::ostream& out) const;
  // The same with the comment lines of a text read before (GeoFilterDeserializer::
  // comments): each zone's before its "GeoFilter" line; after the zones, the lines
  // that stood after the last zone's, then those of zones not written, by name.
  int writeToStream(const GeoFilterManager& manager, std::ostream& out, const ZoneTextComments& comments) const;
  // The same for the zones of the shared service; -1 and nothing written for a
  // null service.
  int writeToStream(const GeoFilterInterface* service, std::ostream& out) const;

  // Whether a zone of this name can be written so that it reads back: no double
  // quote, no line break, and no backslash at the end.
  static bool isWritableName(const std::string& name);
  // The line of the header every written text holds (its second): a text of no zones
  // is known as zone text by it.
  static const char* headerMark();
  // Why the zones cannot be saved so that they read back, naming the first zone that
  // holds a number a zone may not hold (ZoneValues.h: zoneSaveProblem): "the zone
  // \"Harbour\" cannot be saved: its radius inf is not a finite number (a file of it
  // would not load)". Empty when they can. Every saver of zones asks it first (a saver
  // that writes the reference origin of polygons and volumes with `withOrigin`).
  static std::string saveProblem(const std::vector<GeoFilter*>& zones, bool withOrigin = false);

protected:
  // The enabled flag written for a zone.
  virtual bool enableState_(const GeoFilter* zone) const;

private:
  // False when a zone was left out.
  bool writeZones_(const std::vector<GeoFilter*>& zones, std::ostream& out, const ZoneTextComments* comments) const;
};

// Writes the zones of a given set as disabled.
class ExternalEnableStateSerializer : public GeoFilterSerializer
{
public:
  explicit ExternalEnableStateSerializer(const std::set<const GeoFilter*>& disabled);

protected:
  bool enableState_(const GeoFilter* zone) const override;

private:
  std::set<const GeoFilter*> disabled_;
};

// Reads zone keyword text, creating zones through a factory interface, and
// hands the valid ones over in ascending index order. Every bad line is
// reported through korvNotify (severity 2, "ShowFilters" 4) and skipped.
//
// Every refusal is counted (refusals()): a line refused, a number that is not one
// or not in its range (the rule of ZoneValues.h), a zone found invalid or not
// taken at the hand-over, and, in a whole stream, a line that is not zone text
// (another keyword, an unknown "GeoFilter..." keyword, a line behind a byte-order
// mark that is not at the text's start, a comment behind the values of a line of zone
// text: a save does not keep it). A reader given a refusal sink tells the sink each
// refusal with its line instead of korvNotify, those of a whole stream alone too;
// without one they are only counted. The comment lines of a stream are kept
// (comments()), for a save to write them back.
class GeoFilterDeserializer
{
public:
  // One refusal: the line it was on (from 1; 0 when not known: a line given through
  // acceptLine) and what was refused, in the texts korvNotify would be given.
  using RefusalSink = std::function<void(std::size_t line, const std::string& text)>;

  // The factory is not owned and must outlive the reader.
  explicit GeoFilterDeserializer(GeoFilterInterface& factory);
  GeoFilterDeserializer(const GeoFilterDeserializer&) = delete;
  GeoFilterDeserializer& operator=(const GeoFilterDeserializer&) = delete;
  // Deletes every zone still held.
  virtual ~GeoFilterDeserializer();

  // Resets, reads the whole stream, then finishParsing(manager).
  int readFromStream(std::istream& in, GeoFilterManager& manager);
  // Resets, reads the whole stream, clears the target and offers it the valid
  // zones: 0 all taken; 1 some invalid or refused; -1 for a null target (nothing
  // read) or a text without zones.
  int readFromStream(std::istream& in, GeoFilterInterface* target);

  // Applies one line split into tokens (quotes removed); true when the line
  // belongs to the zone text (its keyword begins with "GeoFilter", or is
  // "ShowFilters").
  bool acceptLine(const std::vector<std::string>& tokens);
  // Offers the manager every valid zone read so far (a refused zone is
  // deleted); 1 when some zone was invalid, else 0.
  int finishParsing(GeoFilterManager& manager);
  // Deletes the zones held and forgets the disabled names.
  void resetParser();
  // Names of the zones read with a false "GeoFilterEnabled", in the order read.
  std::vector<std::string> getDisabledFilters() const;
  // Where the refusals go from now on; an empty one gives them back to korvNotify.
  void setRefusalSink(RefusalSink sink) { sink_ = std::move(sink); }
  // Names of one key are one name where the zones go (a file that writes names
  // converted): finishParsing then refuses, tells and counts a zone whose name has the
  // key of a different name there already or taken before it. None by default.
  using NameKey = std::function<std::string(const std::string& name)>;
  void setNameKey(NameKey key) { nameKey_ = std::move(key); }
  // The refusals since the last reset (a read starts with one).
  std::size_t refusals() const { return refusals_; }
  // The comment lines of the stream read last (none after a reset), each kept with the
  // zone of the next line of zone text that names one; the writer's header is left out.
  const ZoneTextComments& comments() const { return comments_; }

private:
  struct Entry
  {
    GeoFilter* zone = nullptr;  // owned
    std::size_t vertices = 0;   // vertices given to the zone so far (a circle: bounds lines taken)
    std::size_t line = 0;       // of its "GeoFilter" line
    // The zone as the kind its bounds are given to (at most one set).
    GeoFilterCircle* circle = nullptr;
    GeoFilter2DPolygon* polygon = nullptr;
    GeoFilter3DVolume* volume = nullptr;
  };

  void readStream_(std::istream& in);
  bool acceptTokens_(const std::vector<std::string_view>& tokens);
  void addFilter_(std::uint32_t index, const std::vector<std::string_view>& tokens);
  void parseBounds_(const std::vector<std::string_view>& tokens, Entry& entry);
  // Takes a line "GeoFilterBounds <index> <a> <b> <c>" of plain decimals for the zone of the
  // previous line whole, as the general reading would; false, with nothing done, for any other line.
  bool readPlainBoundsLine_(std::string_view line);
  // Gives the zone of the entry one line of bounds (lat, lon, radius or altitude),
  // unless a value is not one a zone may hold: then the line is refused and changes
  // nothing.
  void applyBounds_(std::uint32_t index, Entry& entry, const double* values);
  // Whether the entry's zone may be handed over: a circle given its centre and radius,
  // a polygon or volume that passes its check.
  static bool isValid_(const Entry& entry);
  // "Ignoring invalid geo-filter N." and, of a circle, why.
  void refuseInvalid_(std::uint32_t index, const Entry& entry);
  void forgetDisabledName_(const std::string& name);
  // One refusal, to the sink or to korvNotify; `line` 0 is the line being read.
  void refuse_(const std::string& text, std::size_t line = 0);
  // A line of the stream that is not zone text: told to the sink only.
  void passOver_(std::string_view line, const std::vector<std::string_view>& tokens);
  // A comment line of the stream: kept, unless it completes the writer's header.
  void keepComment_(std::string_view line);

  GeoFilterInterface& factory_;
  std::map<std::uint32_t, Entry> zones_;
  // The entry the last line named (lines of one zone follow each other); null after a reset.
  std::uint32_t lastIndex_ = 0;
  Entry* lastEntry_ = nullptr;
  std::vector<std::string> disabled_;
  RefusalSink sink_;
  NameKey nameKey_;
  std::size_t refusals_ = 0;
  std::size_t line_ = 0;  // the stream's line being read; 0 outside a stream
  // The comment lines kept, those waiting for the zone of a line after them, and how
  // many header lines the latest of them match (the header is left out once).
  ZoneTextComments comments_;
  std::vector<ZoneTextComments::Line> pendingComments_;
  // The zone the line acceptTokens_ took last applies to, or null.
  const GeoFilter* lineZone_ = nullptr;
  std::size_t headerMatched_ = 0;
  bool headerSeen_ = false;
};

// Lends the reader the zone factory; holds nothing and refuses every zone.
class FileReaderHelper : public GeoFilterInterface
{
public:
  GeoFilter* createFilter(GeoFilter::GeoFilterType_t type) override;
  int addFilter(GeoFilter*) override { return 1; }
  void removeFilter(const GeoFilter*) override {}
  int replaceFilter(const GeoFilter*, GeoFilter*) override { return 1; }
  int setVisible(const GeoFilter*, bool) override { return 1; }
  void clearFilters() override {}
  std::vector<GeoFilter*> getGeoFilters() const override { return {}; }
  GeoFilter* geoFilter(const std::string&) const override { return nullptr; }
  void addListener(GeoFilterServerListener*) override {}
  void removeListener(GeoFilterServerListener*) override {}
};
}

#endif
