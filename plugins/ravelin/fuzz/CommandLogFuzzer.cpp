// Fuzz entry point of the command log replay: any bytes, replayed as a command log and as a
// legacy command file by the standard message processor on the process's stand-in host.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "RemoteApiLibrary/MessageProcessor.h"
#include "fuzz/FuzzHost.h"
#include "plugins/ravelin/LogFilePlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  static RemoteApiLibrary::MessageProcessor processor;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::istringstream in(bytes);
    RemoteApiPlugin::LogInfoFilePlayer().readData(in, processor);
    processor.clear();
  }
  {
    std::istringstream in(bytes);
    RemoteApiPlugin::LegacyFilePlayer().readData(in, processor);
    processor.clear();
  }
  return 0;
}
