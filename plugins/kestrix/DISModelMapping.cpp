// The entity-type model mapping file: "DIS <entity type> <model>" lines, the type
// written as seven dotted fields (1.2.225.1.1.3.0) or as a ready key
// (K:1D:2C:225C:1S:1S:3E:0); anything after the model is ignored. Blank lines and
// lines whose first word holds "#" are comments; any other line that is no mapping
// is skipped and named in a warning. A file with such lines and no mapping at all
// is of another kind: it is refused and the mappings held are kept.

#include <fstream>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

#include "core/FileRead.h"
#include "core/String.h"
#include "framework/common/PICommonCore.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/DISUtilities.h"
#include "pluginutils/PURegistry.h"
#include "utils/FileBase.h"

namespace DISPlugin
{
namespace
{
// The key of a dotted type: its seven non-empty fields copied as written; empty
// when the type does not have exactly seven.
std::string dottedKey(const std::string& type)
{
  static const char* const labels[7] = {"K:", "D:", "C:", "C:", "S:", "S:", "E:"};
  std::string key;
  std::size_t fields = 0;
  std::size_t begin = 0;
  while (begin <= type.size())
  {
    std::size_t end = type.find('.', begin);
    if (end == std::string::npos)
      end = type.size();
    if (end > begin)
    {
      if (fields == 7)
        return std::string();
      key += labels[fields++];
      key.append(type, begin, end - begin);
    }
    begin = end + 1;
  }
  return fields == 7 ? key : std::string();
}

// The skipped lines a load names one by one; the rest are counted.
constexpr std::size_t BAD_LINES_NAMED = 5;
// A quoted line is cut to this many bytes.
constexpr std::size_t QUOTED_MAPPING_BYTES = 80;

// A line as quoted in a message: control bytes and bytes that are not UTF-8 as \xNN.
std::string printable(const std::string& line) { return korvCore::quotedForMessage(line, QUOTED_MAPPING_BYTES); }

// "1 mapping" / "3 mappings".
std::string mappings(std::size_t n) { return std::to_string(n) + (n == 1 ? " mapping" : " mappings"); }

// What happened to the mappings held when a file was not taken.
std::string kept(std::size_t n) { return " (" + mappings(n) + (n == 1 ? " held is kept)" : " held are kept)"); }

// A problem of the file, to the host's notifications and to standard error.
void tell(const std::string& text, PICommon::NotifySeverity severity)
{
  PICommon::notify(text + "\n", severity, "");
  std::cerr << "DIS: " << text << std::endl;
}
}

int DISPrefs::loadModels(const std::string& fileName)
{
  modelFile = fileName;
  PURegistry::saveReg(DP_MODEL_FILE, modelFile);
  modelFileStatus.clear();
  if (fileName.empty())
    return 1;
  // Nothing but a regular file is opened (a pipe would block the host).
  korvCore::InputFile in(fileName);
  const std::string why = in.isOpen() ? std::string() : in.reason();
  if (!in.isOpen() || !in)
  {
    const std::string reason = why.empty() ? "it cannot be read" : why;
    tell("Cannot read the DIS model mapping file \"" + fileName + "\": " + reason, PICommon::NOTIFY_ERROR);
    modelFileStatus = "Not loaded: " + reason + kept(entityModels.size());
    return 1;
  }
  if (startsAsUtf16(in))
  {
    const std::string reason = "it is UTF-16 text; save it as UTF-8";
    tell("Cannot read the DIS model mapping file \"" + fileName + "\": " + reason, PICommon::NOTIFY_ERROR);
    modelFileStatus = "Not loaded: " + reason + kept(entityModels.size());
    return 1;
  }
  PICommon::notify("Loading DIS mapping file: \"" + fileName + "\"\n", PICommon::NOTIFY_INFO, "");
  std::map<std::string, std::string> read;
  // The lines that are neither blank, comments nor mappings: the first few as they read.
  std::size_t badLines = 0;
  std::vector<std::pair<std::size_t, std::string>> firstBad;
  std::string line;
  for (std::size_t number = 1; korvCore::getStrippedLine(in, line); ++number)
  {
    const std::vector<std::string> tokens = splitTokens(line);
    if (tokens.empty() || tokens[0].find('#') != std::string::npos)
      continue;
    const std::string key =
        tokens.size() < 3 || tokens[0] != "DIS" ? std::string()
        : tokens[1].find('.') != std::string::npos ? dottedKey(tokens[1])
                                                   : tokens[1];
    if (key.empty())
    {
      if (++badLines <= BAD_LINES_NAMED)
        firstBad.emplace_back(number, line);
      continue;
    }
    read[key] = tokens[2];
  }
  const std::string quotedName = "\"" + fileName + "\"";
  if (read.empty() && badLines != 0)
  {
    // Another kind of file, or bytes that are not text: the mappings held stay.
    tell("The DIS model mapping file " + quotedName + " holds no mapping line (\"DIS <type> <model>\"); line " +
             std::to_string(firstBad.front().first) + " reads \"" + printable(firstBad.front().second) + "\". The " +
             std::to_string(entityModels.size()) +
             (entityModels.size() == 1 ? " mapping held is kept" : " mappings held are kept"),
         PICommon::NOTIFY_ERROR);
    modelFileStatus = "Refused: no mapping line (\"DIS <type> <model>\") in the file" + kept(entityModels.size());
    return 1;
  }
  for (const auto& bad : firstBad)
    tell(quotedName + ":" + std::to_string(bad.first) + ": not a mapping line (\"DIS <type> <model>\"), skipped: \"" +
             printable(bad.second) + "\"",
         PICommon::NOTIFY_WARN);
  if (badLines > firstBad.size())
    tell(quotedName + ": " + std::to_string(badLines - firstBad.size()) + " more lines skipped",
         PICommon::NOTIFY_WARN);
  entityModels.swap(read);
  modelFileStatus = "Loaded " + mappings(entityModels.size()) +
                    (badLines == 0 ? std::string()
                                   : ", " + std::to_string(badLines) + (badLines == 1 ? " line" : " lines") + " skipped");
  PICommon::notify("Loaded " + std::to_string(entityModels.size()) + " mappings from DIS models file\n",
                   PICommon::NOTIFY_DEBUG_INFO, "");
  return 0;
}

std::string DISPrefs::disIcon(const EntityTypeRecord& type) const
{
  if (entityModels.empty())
    return std::string();
  // A platform is never matched on its kind alone.
  const unsigned int levels = type.getKindString() == "Platform" ? 6 : 7;
  for (unsigned int level = 0; level < levels; ++level)
  {
    const auto it = entityModels.find(type.entityTypeString(level));
    if (it != entityModels.end())
      return it->second;
  }
  return std::string();
}
}
