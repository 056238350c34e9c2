// The entity-type model mapping file: "DIS <entity type> <model>" lines, the type
// written as seven dotted fields (1.2.225.1.1.3.0) or as a ready key
// (K:1D:2C:225C:1S:1S:3E:0); anything after the model is ignored, and lines that are
// not mappings are skipped without a word.

#include <fstream>

#include "core/String.h"
#include "framework/common/PICommonCore.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/DISUtilities.h"
#include "pluginutils/PURegistry.h"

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
}

int DISPrefs::loadModels(const std::string& fileName)
{
  modelFile = fileName;
  PURegistry::saveReg(DP_MODEL_FILE, modelFile);
  if (fileName.empty())
    return 1;
  std::ifstream in;
  if (isReadableFile(fileName))
    in.open(fileName);
  if (!in.is_open() || !in)
  {
    PICommon::notify("Cannot find file: \"" + fileName + "\"\n", PICommon::NOTIFY_ERROR, "");
    return 1;
  }
  entityModels.clear();
  PICommon::notify("Loading DIS mapping file: \"" + fileName + "\"\n", PICommon::NOTIFY_INFO, "");
  std::string line;
  while (korvCore::getStrippedLine(in, line))
  {
    const std::vector<std::string> tokens = splitTokens(line);
    if (tokens.size() < 3 || tokens[0].find('#') != std::string::npos || tokens[0] != "DIS")
      continue;
    const std::string key = tokens[1].find('.') != std::string::npos ? dottedKey(tokens[1]) : tokens[1];
    if (key.empty())
      continue;
    entityModels[key] = tokens[2];
  }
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
