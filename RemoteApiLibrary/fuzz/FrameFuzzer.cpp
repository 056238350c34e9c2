// Fuzz entry point of the remote-control server's handling of a received frame: any bytes,
// executed as one command frame by the standard message processor on the process's
// stand-in host, the reply serialized as for the client.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "RemoteApiLibrary/MessageProcessor.h"
#include "fuzz/FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  static RemoteApiLibrary::MessageProcessor processor;
  const std::vector<unsigned char> frame(data, data + size);
  std::vector<unsigned char> reply;
  processor.execute(frame, reply, 1, 0.0);
  // Ids handed out to one input mean nothing to the next.
  processor.clear();
  return 0;
}
