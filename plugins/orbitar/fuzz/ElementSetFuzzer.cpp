// Fuzz entry point of the element-set reader: any bytes, read as a two-line element file.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "plugins/orbitar/TLEParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  ParseTLE::ElementSets elements;
  ParseTLE::parseTLEStream(in, &elements);
  return 0;
}
