// Commands answered per second by the plug-in, against raw ZeroMQ.
//
// ServerCommands_<size>: the plug-in runs in an in-process stand-in host whose main
// loop (the due timeouts, then the periodic callback) runs on the real clock in a
// thread of its own and, like the stand-in application's, waits for the next due
// timeout, at most 200 us, between passes. A client-library session streams commands
// of about 100 B, 1 KiB and 16 KiB with up to 1,000 in flight; each command goes to a bench processor
// (installed through the sessions' package-processor hook) that makes one host call
// which stores nothing. A send the client's socket refuses for now (its queue is
// full) is sent again once the oldest answer is in, as a streaming client does:
// every command of a batch is sent and answered. Counted: answered commands.
//
// RawRoundTrips_<size>: the same exchange on bare ZeroMQ, the reference: the same
// frames, as many per batch and with as many in flight, pushed over loopback to a
// peer thread (its own context, as the server has) that pushes back for each one a
// frame of the size of the server's answer; the socket pairs, their options and
// the two contexts are those of a session. Goals: the plug-in answers 100-byte
// commands at 0.6 of the raw rate, 1 KiB at 0.75 and 16 KiB at 0.5.
//
// RawFrames_<size>: the same frames one way only, through a bare PUSH -> PULL pair
// in one context (no answers), for comparison.
//
// The longest main-loop pass of each run is reported as "longest_pass_ms" (goal: no
// pass over 16 ms).

#include <benchmark/benchmark.h>

#include <zmq.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RemoteApiLibrary/DiscoveryClient.h"
#include "RemoteApiLibrary/MessageProcessorInterface.h"
#include "RemoteApiLibrary/RemoteApiLibrary.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "RemoteApiLibrary/tests/TransportTestSupport.h"
#include "framework/binding/PIBase.h"
#include "framework/data/PIDataClock.h"
#include "plugins/ravelin/RemoteApiServerPlugin.h"
#include "plugins/ravelin/ServerManager.h"
#include "standin/host/CommandLine.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/HostClock.h"
#include "standin/host/common_core/CommonCoreFamily.h"

namespace {

constexpr int IN_FLIGHT = 1000;
constexpr int BATCH = 2000;

// One host call per command; the stand-in only answers it.
class BenchProcessor : public RemoteApiLibrary::MessageProcessorInterface {
public:
  int execute(const RemoteApi::Command& command, RemoteApi::Response&, RemoteApiLibrary::IdMaps&) override
  {
    if (!command.has_pidata())
      return 1;
    benchmark::DoNotOptimize(PIData::clockGetTime());
    return 0;
  }
};

RemoteApiLibrary::PackageProcessors benchPackages()
{
  RemoteApiLibrary::PackageProcessors packages;
  packages.data = std::make_unique<BenchProcessor>();
  return packages;
}

// A command of about `bytes` bytes serialized.
RemoteApi::Command commandOf(std::size_t bytes)
{
  RemoteApi::Command command;
  auto* create = command.mutable_pidata()->mutable_platform()->mutable_create();
  create->mutable_header()->set_name("p");
  const std::size_t base = command.ByteSizeLong();
  create->mutable_header()->set_name(std::string(bytes > base + 4 ? bytes - base - 3 : 1, 'n'));
  return command;
}

// The plug-in in a stand-in host on the real clock, with its main loop thread.
class PluginHost {
public:
  PluginHost()
  {
    host_ = std::make_unique<korvStandin::Host>(std::make_unique<korvStandin::RealTimeClock>());
    korvStandin::installServiceFamilies(*host_);
    g_FunctionMap = host_.get();
    g_This = &token_;
    plugin_ = std::make_unique<RemoteApiPlugin::RemoteApiServerPlugin>();
    for (int attempt = 0; attempt < 20 && !running(); ++attempt) {
      port_ = RemoteApiTest::freeLoopbackPort();
      korvStandin::ParsedArguments arguments(
          {{"autoStart", ""}, {"iface", "127.0.0.1"}, {"port", std::to_string(port_)}});
      plugin_->Close();
      plugin_ = std::make_unique<RemoteApiPlugin::RemoteApiServerPlugin>();
      plugin_->StartUp(arguments);
    }
    if (running())
      plugin_->serverManager()->setPackageProcessorFactory(benchPackages);
    loop_ = std::thread([this] { mainLoop_(); });
  }
  ~PluginHost()
  {
    stopping_ = true;
    loop_.join();
    plugin_->Close();
    plugin_.reset();
    g_FunctionMap = nullptr;
    g_This = nullptr;
  }
  bool running() const { return plugin_ && plugin_->serverManager() && plugin_->serverManager()->isRunning(); }
  unsigned short port() const { return port_; }
  double takeLongestPassMs() { return longestPassUs_.exchange(0) / 1000.0; }

private:
  void mainLoop_()
  {
    auto& core = *host_->family<korvStandin::CommonCoreFamily>();
    while (!stopping_) {
      const auto begin = std::chrono::steady_clock::now();
      core.runDueTimeouts();
      plugin_->Callback();
      const long us = static_cast<long>(
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count());
      long longest = longestPassUs_.load();
      while (us > longest && !longestPassUs_.compare_exchange_weak(longest, us)) {
      }
      // Like a host's event loop: the next pass comes when a timeout falls due, and at
      // the latest after 200 us (a timeout of 0 ms, which the server asks for while a
      // session has commands coming, is due at once).
      const double wait = core.timeouts().waitBeforeNextPass(host_->clock().now(), 200e-6);
      if (wait > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
      else
        std::this_thread::yield();
    }
  }

  int token_ = 0;
  std::unique_ptr<korvStandin::Host> host_;
  std::unique_ptr<RemoteApiPlugin::RemoteApiServerPlugin> plugin_;
  unsigned short port_ = 0;
  std::thread loop_;
  std::atomic<bool> stopping_{false};
  std::atomic<long> longestPassUs_{0};
};

void ServerCommands(benchmark::State& state, std::size_t bytes)
{
  PluginHost host;
  if (!host.running()) {
    state.SkipWithError("the server did not start");
    return;
  }
  zmq::context_t context;
  RemoteApiLibrary::DiscoveryClient discovery(context);
  discovery.setAddress("127.0.0.1");
  discovery.setDiscoveryPort(host.port());
  std::unique_ptr<RemoteApiLibrary::Client> client = discovery.createClient();
  if (!client) {
    state.SkipWithError("no session");
    return;
  }
  const RemoteApi::Command command = commandOf(bytes);
  const std::string serialized = command.SerializeAsString();
  const std::vector<unsigned char> payload(serialized.begin(), serialized.end());
  std::vector<unsigned char> reply;
  std::int64_t answered = 0;
  std::deque<std::uint16_t> inFlight;
  const auto takeOldest = [&] {
    if (client->getResponse(inFlight.front(), reply, 10000) == 0)
      ++answered;
    inFlight.pop_front();
  };
  host.takeLongestPassMs();
  for (auto _ : state) {
    for (int i = 0; i < BATCH; ++i) {
      if (static_cast<int>(inFlight.size()) >= IN_FLIGHT)
        takeOldest();
      std::uint16_t sequence = 0;
      for (;;) {
        const int sent = client->sendMessage(payload, sequence);
        if (sent == RemoteApi::RETURN_OK)
          break;
        if (sent != RemoteApi::RETURN_BLOCKED) {
          state.SkipWithError("a command could not be sent");
          return;
        }
        if (inFlight.empty())
          std::this_thread::yield();
        else
          takeOldest();
      }
      inFlight.push_back(sequence);
    }
    while (!inFlight.empty())
      takeOldest();
  }
  if (answered != state.iterations() * BATCH)
    state.SkipWithError("commands went unanswered");
  state.SetItemsProcessed(answered);
  state.counters["command_bytes"] = static_cast<double>(payload.size());
  state.counters["longest_pass_ms"] = host.takeLongestPassMs();
  std::string ignored;
  client->gracefulClose(1000, &ignored);
}

void RawFrames(benchmark::State& state, std::size_t bytes)
{
  zmq::context_t context;
  zmq::socket_t pull(context, zmq::socket_type::pull);
  pull.set(zmq::sockopt::linger, 0);
  pull.set(zmq::sockopt::rcvhwm, 10000);
  pull.bind("tcp://127.0.0.1:*");
  zmq::socket_t push(context, zmq::socket_type::push);
  push.set(zmq::sockopt::linger, 0);
  push.connect(pull.get(zmq::sockopt::last_endpoint));
  const std::string serialized = commandOf(bytes).SerializeAsString();
  std::vector<unsigned char> frame{0x00, 0x01};
  frame.insert(frame.end(), serialized.begin(), serialized.end());
  zmq::message_t message;
  for (auto _ : state) {
    int sent = 0, received = 0;
    while (received < BATCH) {
      while (sent < BATCH && sent - received < IN_FLIGHT) {
        push.send(zmq::buffer(frame), zmq::send_flags::none);
        ++sent;
      }
      if (pull.recv(message, zmq::recv_flags::none))
        ++received;
    }
  }
  state.SetItemsProcessed(state.iterations() * BATCH);
}

// The options every socket of a session has.
void sessionOptions(zmq::socket_t& socket)
{
  socket.set(zmq::sockopt::linger, 0);
  socket.set(zmq::sockopt::rcvhwm, 10000);
  socket.set(zmq::sockopt::rcvbuf, 500000);
}

// What the server answers each bench command: a bare RETURN_OK.
std::size_t answerBytes()
{
  RemoteApi::Response response;
  response.mutable_response()->set_returncode(RemoteApi::RETURN_OK);
  return response.ByteSizeLong();
}

void RawRoundTrips(benchmark::State& state, std::size_t bytes)
{
  // The peer: binds like a session's server end and answers every frame at once;
  // an empty frame ends it.
  zmq::context_t peerContext;
  zmq::socket_t commands(peerContext, zmq::socket_type::pull);
  zmq::socket_t answers(peerContext, zmq::socket_type::push);
  sessionOptions(commands);
  sessionOptions(answers);
  commands.bind("tcp://127.0.0.1:*");
  answers.bind("tcp://127.0.0.1:*");
  const std::vector<unsigned char> answerFrame(answerBytes() + 2, 0);
  std::thread peer([&] {
    zmq::message_t frame;
    while (commands.recv(frame, zmq::recv_flags::none) && frame.size() > 0) {
      zmq::message_t answer(answerFrame.data(), answerFrame.size());
      std::memcpy(answer.data(), frame.data(), 2);
      answers.send(answer, zmq::send_flags::none);
    }
  });

  zmq::context_t context;
  zmq::socket_t push(context, zmq::socket_type::push);
  zmq::socket_t pull(context, zmq::socket_type::pull);
  sessionOptions(push);
  sessionOptions(pull);
  push.connect(commands.get(zmq::sockopt::last_endpoint));
  pull.connect(answers.get(zmq::sockopt::last_endpoint));
  const std::string serialized = commandOf(bytes).SerializeAsString();
  std::vector<unsigned char> frame{0x00, 0x01};
  frame.insert(frame.end(), serialized.begin(), serialized.end());
  zmq::message_t answer;
  std::int64_t answered = 0;
  for (auto _ : state) {
    int inFlight = 0;
    for (int i = 0; i < BATCH; ++i) {
      if (inFlight >= IN_FLIGHT && pull.recv(answer, zmq::recv_flags::none)) {
        ++answered;
        --inFlight;
      }
      push.send(zmq::buffer(frame), zmq::send_flags::none);
      ++inFlight;
    }
    for (; inFlight > 0; --inFlight)
      if (pull.recv(answer, zmq::recv_flags::none))
        ++answered;
  }
  push.send(zmq::message_t(), zmq::send_flags::none);
  peer.join();
  state.SetItemsProcessed(answered);
}

struct Size {
  const char* name;
  std::size_t bytes;
  const char* goal;  // against the raw rate
};
constexpr Size SIZES[] = {{"100B", 100, "0.6"}, {"1KiB", 1024, "0.75"}, {"16KiB", 16 * 1024, "0.5"}};

}  // namespace

int main(int argc, char** argv)
{
  for (const Size& size : SIZES) {
    const std::string server = std::string("ServerCommands_") + size.name;
    const std::string raw = std::string("RawRoundTrips_") + size.name;
    const std::string oneWay = std::string("RawFrames_") + size.name;
    benchmark::RegisterBenchmark(server.c_str(), ServerCommands, size.bytes)->UseRealTime()->MinTime(1.0);
    benchmark::RegisterBenchmark(raw.c_str(), RawRoundTrips, size.bytes)->UseRealTime()->MinTime(1.0);
    benchmark::RegisterBenchmark(oneWay.c_str(), RawFrames, size.bytes)->UseRealTime()->MinTime(1.0);
    benchmark::AddCustomContext("target " + server, raw + " " + size.goal);
    benchmark::AddCustomContext("noisy " + server,
                                "the raw ZeroMQ pair and the server move with the machine's load, each its own way "
                                "(for 100-byte frames on a busy machine the pair has run 0.63-1.8 M round trips a "
                                "second, the server 0.43-0.79 M commands): one run's ratio can fall either side of "
                                "the goal; compare several runs");
    benchmark::AddCustomContext("goal " + server, "longest_pass_ms <= 16");
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
