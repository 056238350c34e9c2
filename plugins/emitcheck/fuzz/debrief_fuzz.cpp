// Fuzz entry point of the debrief report reader: any bytes, read as a debrief file.
#include <vector>

#include "plugins/emitcheck/Debrief.h"
#include "plugins/emitcheck/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string path = emitcheckFuzz::inputFile(data, size);
  std::vector<std::string> messages;
  Debrief report;
  report.Open(path, 0.0, 1e9, "2020", &messages);
  return 0;
}
