// Fuzz entry point of the alerts configuration file reader (.alert): any bytes, loaded into
// the alerts engine on the process's stand-in host as the plug-in's "Load" does (XML, or zone
// keyword text when the first byte that is not blank, behind a byte-order mark, is not "<").
// The engine is made once; the zones an input added are removed after it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzHost.h"
#include "geofilter/GeoFilterClasses.h"
#include "plugins/zonwarden/AlertsFacade.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  // Made after the host is bound; kept to the end of the process.
  static GeoAlerts::AlertsFacade* facade = new GeoAlerts::AlertsFacade;
  const std::string path = korvFuzz::inputFile(data, size, "zones.alert");
  facade->loadSettings(path);
  if (UTILS::GeoFilterManager* zones = facade->filterManager())
    zones->clearFilters();
  return 0;
}
