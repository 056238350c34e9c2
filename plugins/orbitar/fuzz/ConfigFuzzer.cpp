// Fuzz entry point of the satellite plug-in's configuration file reader: any bytes, read as
// a KEY VALUE configuration file into fresh settings, on the process's stand-in host (the
// reader stores the file's name in the host registry).

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzHost.h"
#include "plugins/orbitar/TLEPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  const std::string path = korvFuzz::inputFile(data, size, "orbitar.cfg");
  TLEPrefs prefs;
  prefs.loadConfigFile(path);
  return 0;
}
