// Fuzz entry point of the racket report reader: any bytes, read as a racket file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzHost.h"
#include "plugins/emitcheck/Racket.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  const std::string path = korvFuzz::inputFile(data, size, "report.csv");
  std::vector<std::string> messages;
  Racket report;
  report.Open(path, 0.0, 1e9, &messages);
  return 0;
}
