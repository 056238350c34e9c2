// Fuzz entry point of the GOG reader: any bytes, read as an absolute GOG file (as a relative
// one when the first byte is odd, so both forms are reached from one corpus). What it read is
// written and read back, and the objects read back must be the objects read (kind, name,
// attributes and every geometric field, as far as the text keeps them: GogSameShape.h): none
// lost, none changed on saving. The saved text must read back without a message, and be
// written again the same (a saved file reads back as saved; a value the writer cannot write
// back so is refused when first read).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "gog/CPGOGFile.h"
#include "gog/tests/GogSameShape.h"

namespace
{
struct Read
{
  std::unique_ptr<CPGOGFile> file;
  std::string written;
};

Read readAndWrite(const std::string& text, bool relative)
{
  Read read{std::unique_ptr<CPGOGFile>(new CPGOGFile), std::string()};
  std::istringstream in(text);
  if (relative)
    read.file->loadRelativeGOGFile(in, "fuzz.gog");
  else
    read.file->loadAbsoluteGOGFile(in, "fuzz.gog");
  std::ostringstream out;
  read.file->writeTo(out);
  read.written = out.str();
  return read;
}

[[noreturn]] void fail(const std::string& what, const std::string& before, const std::string& after)
{
  std::fprintf(stderr, "GOG text written does not read back %s:\n--- first\n%s--- again\n%s", what.c_str(),
               before.c_str(), after.c_str());
  std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const bool relative = size > 0 && (data[0] & 1) != 0;
  const Read first = readAndWrite(std::string(reinterpret_cast<const char*>(data), size), relative);
  const Read second = readAndWrite(first.written, relative);
  const std::string difference = gogTest::objectsDifference(first.file->objects, second.file->objects);
  if (!difference.empty())
    fail("as the objects read (" + difference + ")", first.written, second.written);
  // Every line written is one the reader takes, inside a block or outside one.
  if (second.file->faultyBlocks != 0 || second.file->errorCount != 0)
    fail("without a message", first.written, second.written);
  const Read third = readAndWrite(second.written, relative);
  if (third.written != second.written)
    fail("the same", second.written, third.written);
  return 0;
}
