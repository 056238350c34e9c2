#ifndef KORV_PLUGINS_ZONWARDEN_SERIALIZER_H
#define KORV_PLUGINS_ZONWARDEN_SERIALIZER_H

// The alerts configuration on disk: one UTF-8 XML document (root
// "GeoAlertPluginConfiguration", version 1.0) holding the zones, the switched-off
// zones, the whitelists and the alerts, which refer to zones by name. A document
// written here reads back whole in a run that has none of its zones yet; a zone
// the reader finds already there under the same name is kept as it is. Beside
// it, the zones' keyword text (the Taven preference format). One load tells the
// two formats apart by the file's first character (XML begins with '<'); a UTF-8
// byte-order mark in front of either is skipped.
//
// Load results: 0 read and applied; 1 the file cannot be opened (keyword text:
// also a zone invalid or refused); 2 the XML is not well-formed; 3 no root, or
// another root; 4 no "Version", or not the number 1.0. A load answering 2, 3 or 4
// changes nothing. Save results: 0 written, 1 not written (the old file is kept as
// it was, and the reason goes to `error` when one is given). Files are written
// whole or not at all (korvCore::writeFileWhole).
// Diagnostics go to standard error, one line each with the element's line, and
// are kept until the next load; a file that is neither format (an empty one
// included) loads nothing and says so. A zone with a value its element does not
// take (a latitude that is no number, a radius not above 0, a colour that is not
// 0xRRGGBBAA) is not read: the message names the zone, the element and the value.
// Every line the zones' keyword reader refuses is one of them ("Line 10: ..."): a
// keyword text with one is a load that did not read the whole file. So is everything
// of the XML the loader does not keep (an unknown element or attribute, text between
// elements, a value given twice, a flag that is neither true nor false, an unknown
// effect), each told with its line. Comments are kept where a save writes them back as
// they were: of the XML those before and after the root and those between its blocks
// (each written before the block it stood before), of the keyword text its comment
// lines (UTILS::ZoneTextComments); a comment in a block is told, as are processing
// instructions, the document type declaration and references to its entities. A large
// configuration costs little more than what it holds: its whitelists' names and its
// zones' corners are kept as they are read, not as elements of a document.

#include "core/FileReadRecord.h"

#include <iosfwd>
#include <memory>
#include <string>

class GeoFilterEnableState;

namespace PUCategoryFilter
{
class Manager;
}

namespace UTILS
{
class GeoFilterManager;
struct ZoneTextComments;
}

namespace XML
{
class XmlWriter;
}

namespace GeoAlerts
{
class AlertManager;
class ConfigurationElement;
class ConfigurationParser;
class EffectRegistry;
class WhitelistGroup;

class Serializer
{
public:
  // None is owned; all must outlive the serializer.
  Serializer(UTILS::GeoFilterManager& zones, AlertManager& alerts, WhitelistGroup& whitelist,
             PUCategoryFilter::Manager& categories, const EffectRegistry& effects);
  virtual ~Serializer();
  Serializer(const Serializer&) = delete;
  Serializer& operator=(const Serializer&) = delete;

  // XML when the first character that is not blank, behind a UTF-8 byte-order mark
  // or not, is '<' (or the file cannot be opened), else keyword text.
  int loadSettings(const std::string& fileName, GeoFilterEnableState& state);
  int loadXmlSettings(const std::string& fileName, GeoFilterEnableState& state);
  // Replaces every alert and whitelist with those of the document, and the comments
  // kept of a configuration with its own; adds the zones it defines; switches the
  // zones it lists.
  int loadXmlSettings(std::istream& in, GeoFilterEnableState& state);
  // The configuration written whole; 1, with the file left as it was and `error` saying
  // why, when the writing fails or a zone holds a number its reader would refuse
  // (UTILS::GeoFilterSerializer::saveProblem: the error names the zone).
  // With `readBefore` (what a load read of the file), a file another run changed since
  // is not replaced: 1, with `*changedOnDisk` set. `written`, when given, is what the
  // file holds after a write.
  int saveXmlSettings(const std::string& fileName, const GeoFilterEnableState& state,
                      std::string* error = nullptr, const korvCore::FileReadRecord* readBefore = nullptr,
                      korvCore::FileReadRecord* written = nullptr, bool* changedOnDisk = nullptr) const;
  // The document as it stands (what a file save would write when it writes).
  int saveXmlSettings(std::ostream& out, const GeoFilterEnableState& state) const;
  // The zones with their enable state as keyword text; 1 also when a zone could not
  // be written (the others are, and the zone's message has gone to the host). A zone
  // holding a number its reader would refuse refuses the whole save, as for XML.
  int saveTavenSettings(const std::string& fileName, const GeoFilterEnableState& state,
                        std::string* error = nullptr) const;
  // Adds the zones of the keyword text and switches off those it lists as disabled;
  // its comment lines are kept for saveTavenSettings, with those of earlier texts.
  int loadTavenSettings(const std::string& fileName, GeoFilterEnableState& state);
  // What the last load wrote to standard error (empty when it had nothing to say).
  const std::string& loadDiagnostics() const;
  // What of the last load only a save in its own format writes back, told as the load
  // tells what it passes over: the comment lines of a keyword text, which a
  // configuration (XML) does not hold. Empty after an XML load.
  const std::string& keptOnlyByKeywordText() const;
  // What the last load of a file read of it (not taken when it opened none).
  const korvCore::FileReadRecord& lastRead() const { return lastRead_; }

private:
  korvCore::FileReadRecord lastRead_;
  class Log;
  class Comments;
  void startLoad_();
  std::ostream& log_();
  bool isXmlFile_(const std::string& fileName) const;
  void loadZones_(const ConfigurationElement& block);
  void loadCircle_(const ConfigurationElement& entry);
  void loadPolygon_(const ConfigurationElement& entry);
  void loadVolume_(const ConfigurationElement& entry);
  int loadHeader_(const ConfigurationElement* root) const;
  void loadFilterList_(const ConfigurationElement& block, GeoFilterEnableState& state);
  void loadFilter_(const ConfigurationElement& filter, GeoFilterEnableState& state);
  void loadWhitelists_(const ConfigurationElement& block);
  void loadPlatformList_(const ConfigurationElement& entry);
  void loadCategoryList_(const ConfigurationElement& entry);
  void loadAlerts_(const ConfigurationElement& block);
  void keepComments_(const ConfigurationParser& parser);
  void keepZoneTextComments_(const UTILS::ZoneTextComments& comments);
  void saveZones_(XML::XmlWriter& out) const;
  void saveFilterList_(XML::XmlWriter& out, const GeoFilterEnableState& state) const;
  void saveWhitelists_(XML::XmlWriter& out) const;
  void saveAlerts_(XML::XmlWriter& out) const;

  UTILS::GeoFilterManager& zones_;
  AlertManager& alerts_;
  WhitelistGroup& whitelist_;
  PUCategoryFilter::Manager& categories_;
  const EffectRegistry& effects_;
  // What the load says, and what it keeps while it reads.
  std::unique_ptr<Log> diagnostics_;
  // The comments of the files read that the saves write back.
  std::unique_ptr<Comments> comments_;
};
}

#endif
