#include "plugins/zonwarden/WrittenName.h"

#include <sstream>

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
  // The writer's own conversion (nothing is written to the stream).
  std::ostringstream unused;
  const XML::XmlWriter writer(unused);
  const std::string converted = writer.convertAsciiToUtf8_(name);
  std::string read;
  read.reserve(converted.size());
  for (std::size_t i = 0; i < converted.size(); ++i)
  {
    const char c = converted[i];
    if (c == '\r' || c == '\n')
    {
      read += '\r';
      if (c == '\r' && i + 1 < converted.size() && converted[i + 1] == '\n')
        ++i;
      continue;
    }
    read += c;
  }
  return read;
}
}
