// Fuzz entry point of the GOG reader: any bytes, read as an absolute GOG file (as a relative
// one when the first byte is odd, so both forms are reached from one corpus). What it read is
// written, read back and written again: the two texts must be the same (a value the writer
// cannot write back so that it reads the same is refused when first read).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "gog/CPGOGFile.h"

namespace
{
std::string readAndWrite(const std::string& text, bool relative)
{
  std::istringstream in(text);
  CPGOGFile file;
  if (relative)
    file.loadRelativeGOGFile(in, "fuzz.gog");
  else
    file.loadAbsoluteGOGFile(in, "fuzz.gog");
  std::ostringstream out;
  file.writeTo(out);
  return out.str();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const bool relative = size > 0 && (data[0] & 1) != 0;
  const std::string written = readAndWrite(std::string(reinterpret_cast<const char*>(data), size), relative);
  const std::string again = readAndWrite(written, relative);
  if (again != written)
  {
    std::fprintf(stderr, "GOG text written does not read back the same:\n--- first\n%s--- again\n%s", written.c_str(),
                 again.c_str());
    std::abort();
  }
  return 0;
}
