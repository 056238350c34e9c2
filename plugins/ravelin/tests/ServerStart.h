#ifndef KORV_RAVELIN_TESTS_SERVERSTART_H
#define KORV_RAVELIN_TESTS_SERVERSTART_H

// Starting a server for a test or a benchmark on a free loopback port.

#include "RemoteApiLibrary/tests/TransportTestSupport.h"
#include "plugins/ravelin/ServerManager.h"

namespace ravelinTest
{
// Starts the server's discovery port on a free loopback port, on another when that one
// was taken meanwhile (20 tries); whether it runs.
inline bool startOnAFreePort(RemoteApiPlugin::ServerManager& manager)
{
  for (int attempt = 0; attempt < 20 && !manager.isRunning(); ++attempt)
  {
    manager.setDiscoveryPort(RemoteApiTest::freeLoopbackPort());
    manager.start();
  }
  return manager.isRunning();
}
}

#endif
