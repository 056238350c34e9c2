// A server manager on 127.0.0.1 for peers written in other languages: it takes
// a free port, prints "PORT <n>" on standard output, serves platform commands
// (create answers id 7, addData is refused with 200) and stops after the given
// number of seconds.
//   ravelin_session_harness SECONDS

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "plugins/ravelin/tests/SessionTestSupport.h"

int main(int argc, char** argv)
{
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  korvNotify::CaptureSink quiet;
  RemoteApiPlugin::ServerManager manager;
  manager.setIface("127.0.0.1");
  manager.setPackageProcessorFactory(ravelinTest::platformPackages);
  for (int attempt = 0; attempt < 20 && !manager.isRunning(); ++attempt) {
    manager.setDiscoveryPort(RemoteApiTest::freeLoopbackPort());
    manager.start();
  }
  if (!manager.isRunning()) {
    std::fprintf(stderr, "no free port\n");
    return 1;
  }
  std::printf("PORT %u\n", static_cast<unsigned>(manager.discoveryPort()));
  std::fflush(stdout);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    manager.processMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return 0;
}
