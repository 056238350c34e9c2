// Fuzz entry point of the stand-in host's registry file reader: any bytes, read as a
// registry file; what it accepts is written and read again, and must read the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "standin/host/gui/HostRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> values;
  std::string error;
  if (!korvStandin::HostRegistry::parse(text, values, error))
    return 0;
  std::map<std::string, std::string> again;
  if (!korvStandin::HostRegistry::parse(korvStandin::HostRegistry::format(values), again, error) || again != values)
    std::abort();
  return 0;
}
