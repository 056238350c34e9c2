// Fuzz entry point of the alerts configuration file reader (.alert): any bytes, loaded into
// a fresh alerts engine on the process's stand-in host as the plug-in's "Load" does (XML,
// or zone keyword text when the bytes do not begin with "<?xml").

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/binding/PIObject.h"
#include "fuzz/FuzzHost.h"
#include "plugins/zonwarden/AlertsFacade.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  const std::string path = korvFuzz::inputFile(data, size, "zones.alert");
  {
    GeoAlerts::AlertsFacade facade;
    facade.loadSettings(path);
  }
  PI_CleanUpPlugin();
  return 0;
}
