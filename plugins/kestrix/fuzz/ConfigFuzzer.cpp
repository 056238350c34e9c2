// Fuzz entry point of the DIS configuration file reader: any bytes, read as a configuration
// file into fresh preferences on the process's stand-in host.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzHost.h"
#include "plugins/kestrix/DISPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  const std::string path = korvFuzz::inputFile(data, size, "kestrix.cfg");
  DISPlugin::DISPrefs prefs;
  prefs.loadConfigFile(path);
  return 0;
}
