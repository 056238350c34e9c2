// Fuzz entry point of the entity-type model mapping file reader: any bytes, read as a
// mapping file into the preferences (made once; each file replaces the mappings), then one
// look-up through the mappings read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzHost.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/EntityTypeRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  const std::string path = korvFuzz::inputFile(data, size, "models.dis");
  static DISPlugin::DISPrefs* prefs = new DISPlugin::DISPrefs;
  prefs->loadModels(path);
  prefs->disIcon(DISPlugin::EntityTypeRecord(1, 2, 225, 1, 1, 3, 0));
  return 0;
}
