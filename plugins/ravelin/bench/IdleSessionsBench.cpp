// What idle remote sessions cost the host: the server's polling passes, paced as
// the host's timer paces them when nothing flows (one every 10 ms), over sessions
// whose clients are connected and send nothing.
//
// IdleSessions_<n>: a server manager on loopback with n sessions of the client
// library, each connected and answered once; then 300 passes, one every 10 ms (3 s).
// Counted: the processor time of the whole process over those 3 s against the wall
// time ("percent_of_a_core": the server's passes and their wake-ups, the ZeroMQ
// threads of server and clients), and the processor time of the pumping thread per
// pass ("pass_us"). IdleSessions_0 is the same without a session: what the pacing
// itself costs. Goal: 64 idle sessions at most 2 % of a core with the pacing (they cost 5.8 %
// when each session's sockets were asked every pass, two calls to the system each).

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <zmq.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RemoteApiLibrary/DiscoveryClient.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "RemoteApiLibrary/tests/TransportTestSupport.h"
#include "plugins/ravelin/ServerManager.h"
#include "plugins/ravelin/tests/ServerStart.h"
#include "standin/notify/korvNotify.h"

namespace {

constexpr int PASSES = 300;
constexpr auto PACE = std::chrono::milliseconds(10);

double processSeconds()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double threadSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void IdleSessions(benchmark::State& state)
{
  korvNotify::CaptureSink quiet;
  const auto sessions = static_cast<std::size_t>(state.range(0));
  RemoteApiPlugin::ServerManager manager;
  manager.setIface("127.0.0.1");
  if (!ravelinTest::startOnAFreePort(manager)) {
    state.SkipWithError("the server did not start");
    return;
  }
  // The clients open on a thread of their own while this one pumps.
  zmq::context_t context;
  std::vector<std::unique_ptr<RemoteApiLibrary::Client>> clients;
  std::atomic<bool> opened{true};
  std::atomic<bool> opening{true};
  std::thread opener([&, port = manager.discoveryPort()] {
    RemoteApiLibrary::DiscoveryClient discovery(context);
    discovery.setAddress("127.0.0.1");
    discovery.setDiscoveryPort(port);
    discovery.setTimeout(RemoteApiTest::PATIENCE_MS);
    for (std::size_t i = 0; i < sessions && opened; ++i) {
      auto client = discovery.createClient();
      std::uint16_t sequence = 0;
      RemoteApi::Response reply;
      opened = client != nullptr && client->sendMessage(std::vector<unsigned char>{0x12, 0x00}, sequence) == 0 &&
               client->getResponse(sequence, reply, RemoteApiTest::PATIENCE_MS) == 0;
      clients.push_back(std::move(client));
    }
    opening = false;
  });
  while (opening) {
    manager.processMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  opener.join();
  // Connected, and nothing more to do for ZeroMQ.
  const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < settle) {
    manager.processMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!opened || manager.clientCount() != sessions || manager.sessionsWithoutClient() != 0) {
    state.SkipWithError("the sessions did not open and connect");
    return;
  }

  double percent = 0.0;
  double passMicroseconds = 0.0;
  for (auto _ : state) {
    const double process = processSeconds();
    const double thread = threadSeconds();
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    for (int i = 0; i < PASSES; ++i) {
      manager.processMessages();
      next += PACE;
      std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    percent = 100.0 * (processSeconds() - process) / wall;
    passMicroseconds = 1e6 * (threadSeconds() - thread) / PASSES;
  }
  state.counters["percent_of_a_core"] = percent;
  state.counters["pass_us"] = passMicroseconds;
  // Dropped without close requests: no one pumps the server any more.
  for (auto& client : clients)
    if (client)
      client->setDiscoveryPort(0);
  clients.clear();
}

}  // namespace

int main(int argc, char** argv)
{
  for (const int sessions : {0, 64})
    benchmark::RegisterBenchmark(("IdleSessions_" + std::to_string(sessions)).c_str(), IdleSessions)
        ->Arg(sessions)
        ->Iterations(1)
        ->UseRealTime();
  benchmark::AddCustomContext("goal IdleSessions_64", "percent_of_a_core <= 2");
  benchmark::AddCustomContext("noisy IdleSessions_64",
                              "the wake-ups of a paced loop cost more on a loaded machine; compare with "
                              "IdleSessions_0 of the same run");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
