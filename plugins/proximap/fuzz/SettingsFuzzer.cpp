// Fuzz entry point of the smart range preferences file reader: any bytes, loaded into fresh
// settings (no FOX application) on the process's stand-in host.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzHost.h"
#include "plugins/proximap/SRTSettings.h"
#include "pluginutils/CategoryData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  const std::string path = korvFuzz::inputFile(data, size, "smartrange.prefs");
  CategoryManager categories;
  SRTSettings settings(nullptr, categories);
  settings.loadFromFile(path);
  return 0;
}
