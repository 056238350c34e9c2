// Fuzz entry point of the band report reader: any bytes, read as a band file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzHost.h"
#include "plugins/emitcheck/Band.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  const std::string path = korvFuzz::inputFile(data, size, "report.csv");
  std::vector<std::string> messages;
  Band report;
  report.Open(path, 0.0, 1e9, &messages);
  return 0;
}
