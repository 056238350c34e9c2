// Fuzz entry point of the viewport action file reader: every input is read as an action
// file, the host calls of its action lines (accelerator texts and hot keys) served by the
// process's stand-in host.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/FuzzHost.h"
#include "plugins/panekeys/VPHKActionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  VPHotKey::ActionSlots slots;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream warnings;
  VPHotKey::readActionFile(in, slots, warnings);
  return 0;
}
