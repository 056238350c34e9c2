// Fuzz entry point of the GOG reader: any bytes, read as an absolute GOG file (as a relative
// one when the first byte is odd, so both forms are reached from one corpus). What it read is
// written and read back: every block written must read back as an object (none lost on
// saving), and the text written from that reading must read back and be written the same (a
// saved file reads back as saved; a value the writer cannot write back so is refused when
// first read).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "gog/CPGOGFile.h"

namespace
{
struct Written
{
  std::size_t objects = 0;
  std::string text;
};

Written readAndWrite(const std::string& text, bool relative)
{
  std::istringstream in(text);
  CPGOGFile file;
  if (relative)
    file.loadRelativeGOGFile(in, "fuzz.gog");
  else
    file.loadAbsoluteGOGFile(in, "fuzz.gog");
  std::ostringstream out;
  file.writeTo(out);
  return Written{file.objects.size(), out.str()};
}

// The blocks of a written text: its "start" lines.
std::size_t blocks(const std::string& text)
{
  std::size_t count = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    count += line == "start" ? 1 : 0;
  return count;
}

[[noreturn]] void fail(const char* what, const std::string& before, const std::string& after)
{
  std::fprintf(stderr, "GOG text written does not read back %s:\n--- first\n%s--- again\n%s", what, before.c_str(),
               after.c_str());
  std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const bool relative = size > 0 && (data[0] & 1) != 0;
  const Written first = readAndWrite(std::string(reinterpret_cast<const char*>(data), size), relative);
  const Written second = readAndWrite(first.text, relative);
  if (second.objects != blocks(first.text))
    fail("with every object", first.text, second.text);
  const Written third = readAndWrite(second.text, relative);
  if (third.text != second.text)
    fail("the same", second.text, third.text);
  return 0;
}
