// Fuzz entry point of the DIS configuration file reader: any bytes, read as a configuration
// file into the preferences (made once, back to their defaults before each input) on the
// process's stand-in host.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzHost.h"
#include "plugins/kestrix/DISPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  const std::string path = korvFuzz::inputFile(data, size, "kestrix.cfg");
  static DISPlugin::DISPrefs* prefs = new DISPlugin::DISPrefs;
  prefs->resetPrefs();
  prefs->loadConfigFile(path);
  return 0;
}
