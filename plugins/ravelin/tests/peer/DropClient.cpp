// A client that opens sessions on a server on 127.0.0.1 and keeps them until it
// is killed, as a script stopped in the middle of its work does:
//   ravelin_drop_client PORT COUNT
// Each session is opened (a refused open is tried again), negotiated and has one
// command answered; then "OPEN <COUNT>" goes to standard output and the program
// waits for its end. It never closes a session.

#include <unistd.h>

#include <zmq.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "RemoteApiLibrary/DiscoveryClient.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace {

bool readNumber(const char* text, unsigned int& value)
{
  const char* end = text + std::strlen(text);
  const auto result = std::from_chars(text, end, value);
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

int main(int argc, char** argv)
{
  unsigned int port = 0;
  unsigned int count = 0;
  if (argc != 3 || !readNumber(argv[1], port) || port == 0 || port > 65535 || !readNumber(argv[2], count)) {
    std::fprintf(stderr, "usage: ravelin_drop_client PORT COUNT\n");
    return 2;
  }
  constexpr int PATIENCE_MS = 60000;
  zmq::context_t context;
  RemoteApiLibrary::DiscoveryClient discovery(context);
  discovery.setAddress("127.0.0.1");
  discovery.setDiscoveryPort(static_cast<unsigned short>(port));
  discovery.setTimeout(PATIENCE_MS);
  std::vector<std::unique_ptr<RemoteApiLibrary::Client>> sessions;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * PATIENCE_MS);
  while (sessions.size() < count && std::chrono::steady_clock::now() < deadline) {
    auto client = discovery.createClient();
    if (client == nullptr) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    std::uint16_t sequence = 0;
    RemoteApi::Response reply;
    if (client->sendMessage(std::vector<unsigned char>{0x12, 0x00}, sequence) != 0 ||
        client->getResponse(sequence, reply, PATIENCE_MS) != 0) {
      std::fprintf(stderr, "ravelin_drop_client: session %u was not answered\n", client->clientId());
      return 1;
    }
    sessions.push_back(std::move(client));
  }
  if (sessions.size() < count) {
    std::fprintf(stderr, "ravelin_drop_client: %zu of %u sessions opened: %s\n", sessions.size(), count,
                 discovery.getLastError().c_str());
    return 1;
  }
  std::printf("OPEN %zu\n", sessions.size());
  std::fflush(stdout);
  for (;;)
    ::pause();
}
