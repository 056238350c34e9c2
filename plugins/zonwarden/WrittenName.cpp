/*
 * Predicts a name's form after writing and reading back, with a shortcut for names that need no
 * conversion.
 */
#include "plugins/zonwarden/WrittenName.h"

#include "pluginutils/XmlWriter.h"

namespace GeoAlerts
{
bool writtenAsItStands(const std::string& name)
{
  for (const char c : name)
  {
    if (!writtenAsItStands(c))
      return false;
  }
  return true;
}

std::string writtenName(const std::string& name)
{
  if (writtenAsItStands(name))
    return name;
  // The writer's own conversion.
  const std::string converted = XML::XmlWriter::convertedToUtf8(name);
  std::string read;
  read.reserve(converted.size());
  for (std::size_t i = 0; i < converted.size(); ++i)
  {
    const char c = converted[i];
    if (c == '\r' || c == '\n')
    {
      read += '\r';
      // A "\r\n" pair is one break: "A\r\nB" becomes "A\rB", while "A\n\nB" keeps two.
      if (c == '\r' && i + 1 < converted.size() && converted[i + 1] == '\n')
        ++i;
      continue;
    }
    read += c;
  }
  return read;
}
}
