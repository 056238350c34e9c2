// Fuzz entry point of the emitter report reader: any bytes, read as a emitter file.
#include <vector>

#include "plugins/emitcheck/Emitter.h"
#include "plugins/emitcheck/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string path = emitcheckFuzz::inputFile(data, size);
  std::vector<std::string> messages;
  Emitter report;
  report.Open(path, 0.0, 1e9, &messages);
  return 0;
}
