// Fuzz entry point of the GOG reader: any bytes, read as an absolute GOG file (as a relative
// one when the first byte is odd, so both forms are reached from one corpus), then written
// back.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "gog/CPGOGFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  CPGOGFile file;
  if (size > 0 && (data[0] & 1) != 0)
    file.loadRelativeGOGFile(in, "fuzz.gog");
  else
    file.loadAbsoluteGOGFile(in, "fuzz.gog");
  std::ostringstream out;
  file.writeTo(out);
  return 0;
}
