// libFuzzer entry point of the viewport action file reader: every input is read as
// an action file, with the host calls of its action lines (accelerator texts and
// hot keys) served by an in-process stand-in host. Built with the tests,
// never run by them; with clang it is a libFuzzer program:
//   panekeys_action_file_fuzzer -max_len=65536 corpus/
// with another compiler it replays the files named on its command line.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "framework/binding/PIBase.h"
#include "plugins/panekeys/VPHKActionFile.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/HostClock.h"

namespace
{
korvStandin::Host& host()
{
  static korvStandin::Host* h = [] {
    auto* made = new korvStandin::Host(std::make_unique<korvStandin::VirtualClock>(0.0));
    made->setReportGaps(false);
    korvStandin::installServiceFamilies(*made);
    return made;
  }();
  return *h;
}

int token = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  g_FunctionMap = &host();
  g_This = &token;
  VPHotKey::ActionSlots slots;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream warnings;
  VPHotKey::readActionFile(in, slots, warnings);
  return 0;
}
