// Fuzz entry point of the racket report reader: any bytes, read as a racket file.
#include <vector>

#include "plugins/emitcheck/Racket.h"
#include "plugins/emitcheck/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string path = emitcheckFuzz::inputFile(data, size);
  std::vector<std::string> messages;
  Racket report;
  report.Open(path, 0.0, 1e9, &messages);
  return 0;
}
