// Well-behaved clients beside a flood of open requests that no client follows: how
// many of their sessions are served at the session cap.
//
// OpenFlood_<rate>_connect<delay>ms[_busy]: a server manager on loopback, its passes
// paced as the host paces them (every 10 ms while nothing flows, at once while commands
// do). A flooding peer sends `rate` open requests a second (a DEALER socket, paced,
// never connecting to a session), so that every place of the cap is soon taken by a
// session nobody connected to; eight clients of the client library hold sessions of
// their own, connected and silent, all along. Meanwhile a client opens a session by a
// raw request, connects to its ports `delay` ms after the answer, asks for the platform
// list (of the stand-in host, bound in this process), waits up to 2.5 s for the answer
// and closes the session, again and again.
//
// Counted: "served_percent", the tries answered out of all ("tries"), "flood_per_s" the
// rate the flood reached and "flood_refused" the flood's opens the server refused,
// "held_lost" the held clients whose session went (goal: none). Goals: 99 % served for
// a client that connects within 50 ms under floods of 50, 250 and 1,000 opens a second,
// and for one that connects 200 ms late under a flood of 50 a second.
//
// The server's thread (and its ZeroMQ threads) run on one processor, the flood and the
// clients on the others; the `_busy` runs put a busy loop (a child process) on the
// server's processor too, as `taskset -c N` beside a program that spins would.

#include <benchmark/benchmark.h>

#include <sched.h>
#include <unistd.h>

#include <zmq.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RemoteApiLibrary/DiscoveryClient.h"
#include "RemoteApiLibrary/schema/Connection.pb.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "RemoteApiLibrary/tests/TransportTestSupport.h"
#include "plugins/ravelin/ServerManager.h"
#include "plugins/ravelin/tests/ServerStart.h"
#include "standin/host/BoundHost.h"
#include "standin/host/BusyLoop.h"
#include "standin/notify/korvNotify.h"

namespace {

using Clock = std::chrono::steady_clock;
using RemoteApiPlugin::ServerManager;
using RemoteApiTest::Bytes;

constexpr int HELD_CLIENTS = 8;
constexpr int ANSWER_MS = 2500;  // the example client's wait for an answer
constexpr auto IDLE_PACE = std::chrono::milliseconds(10);

// The processors of the process: the server's (the first) and the others (all of
// them when there is only one).
struct Processors {
  cpu_set_t server;
  cpu_set_t others;
  int serverCpu = -1;
};

Processors processors()
{
  Processors p;
  CPU_ZERO(&p.server);
  CPU_ZERO(&p.others);
  cpu_set_t all;
  CPU_ZERO(&all);
  if (sched_getaffinity(0, sizeof all, &all) != 0)
    return p;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &all))
      continue;
    if (p.serverCpu < 0) {
      p.serverCpu = cpu;
      CPU_SET(cpu, &p.server);
    } else {
      CPU_SET(cpu, &p.others);
    }
  }
  if (CPU_COUNT(&p.others) == 0)
    p.others = p.server;
  return p;
}

void pinThisThread(const cpu_set_t& set) { sched_setaffinity(0, sizeof set, &set); }

// Read once, before any run pins the main thread.
Processors g_processors;

// Forked at the program's start, before any run allocated anything.
korvStandin::BusyLoop* g_spinner = nullptr;

std::string openRequest(const char* description)
{
  RemoteApi::Connection::Command command;
  command.mutable_open()->set_clientdescription(description);
  command.mutable_open()->set_clienthostname("bench");
  command.mutable_open()->set_clientipaddress("127.0.0.1");
  return command.SerializeAsString();
}

bool parse(const Bytes& reply, RemoteApi::Connection::Response& response)
{
  return response.ParseFromArray(reply.data(), static_cast<int>(reply.size()));
}

// Open requests at a steady rate on a DEALER socket (they need not wait for their
// answers), none followed by a connection; the answers are counted.
class Flood {
public:
  Flood(unsigned short port, int rate, const cpu_set_t& on)
      : thread_([this, port, rate, on] {
          pinThisThread(on);
          zmq::context_t context;
          zmq::socket_t dealer = RemoteApiTest::connectLoopback(context, zmq::socket_type::dealer, port);
          const std::string request = openRequest("flood");
          const auto period = std::chrono::duration<double>(1.0 / rate);
          const Clock::time_point start = Clock::now();
          long sent = 0;
          while (flooding_) {
            const auto due = start + std::chrono::duration_cast<Clock::duration>(period * static_cast<double>(sent));
            if (Clock::now() >= due) {
              dealer.send(zmq::const_buffer(nullptr, 0), zmq::send_flags::sndmore | zmq::send_flags::dontwait);
              dealer.send(zmq::buffer(request), zmq::send_flags::dontwait);
              ++sent;
              continue;
            }
            // The answers while waiting for the next one's time.
            zmq::pollitem_t item{dealer.handle(), 0, ZMQ_POLLIN, 0};
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now());
            zmq::poll(&item, 1, std::max(std::chrono::milliseconds(0), wait));
            zmq::message_t part;
            while (dealer.recv(part, zmq::recv_flags::dontwait)) {
              if (part.more())
                continue;  // the delimiter
              RemoteApi::Connection::Response response;
              if (response.ParseFromArray(part.data(), static_cast<int>(part.size())))
                ++(response.ports().commandport() == 0 ? refused_ : served_);
            }
          }
          seconds_ = std::chrono::duration<double>(Clock::now() - start).count();
          sent_ = sent;
        })
  {
  }
  ~Flood() { stop(); }
  void stop()
  {
    flooding_ = false;
    if (thread_.joinable())
      thread_.join();
  }
  double rate() const { return seconds_ > 0.0 ? static_cast<double>(sent_) / seconds_ : 0.0; }
  long served() const { return served_; }
  long refused() const { return refused_; }

private:
  std::atomic<bool> flooding_{true};
  std::atomic<long> served_{0};
  std::atomic<long> refused_{0};
  double seconds_ = 0.0;
  long sent_ = 0;
  std::thread thread_;
};

// The command that asks for the scenario's platforms, encoded.
Bytes platformList()
{
  RemoteApi::Command list;
  list.mutable_pidata()->mutable_scenario()->set_getplatformlist(true);
  const std::string bytes = list.SerializeAsString();
  return Bytes(bytes.begin(), bytes.end());
}

// One try of the well-behaved client: open, connect `delay` after the answer, one
// command and its answer, close. True when the command was answered.
bool oneTry(zmq::context_t& context, zmq::socket_t& req, std::chrono::milliseconds delay)
{
  const std::string request = openRequest("try");
  if (!req.send(zmq::buffer(request), zmq::send_flags::none))
    return false;
  Bytes reply;
  RemoteApi::Connection::Response response;
  if (!RemoteApiTest::receiveRaw(req, reply, ANSWER_MS) || !parse(reply, response) ||
      response.ports().commandport() == 0)
    return false;
  std::this_thread::sleep_for(delay);
  zmq::socket_t pull = RemoteApiTest::connectLoopback(
      context, zmq::socket_type::pull, static_cast<unsigned short>(response.ports().responseport()));
  zmq::socket_t push = RemoteApiTest::connectLoopback(
      context, zmq::socket_type::push, static_cast<unsigned short>(response.ports().commandport()));
  const Bytes command = RemoteApiTest::frame(1, platformList());
  bool answered = false;
  if (push.send(zmq::buffer(command), zmq::send_flags::none)) {
    Bytes answer;
    answered = RemoteApiTest::receiveRaw(pull, answer, ANSWER_MS) && answer.size() > 2;
  }
  RemoteApi::Connection::Command close;
  close.mutable_close()->set_closeclientid(response.ports().clientid());
  close.mutable_close()->set_closeserverid(response.ports().serverid());
  const std::string closing = close.SerializeAsString();
  if (req.send(zmq::buffer(closing), zmq::send_flags::none))
    RemoteApiTest::receiveRaw(req, reply, ANSWER_MS);
  return answered;
}

// Whether a held client's session still answers.
bool stillServed(RemoteApiLibrary::Client& client)
{
  std::uint16_t sequence = 0;
  RemoteApi::Response reply;
  return client.sendMessage(platformList(), sequence) == 0 &&
         client.getResponse(sequence, reply, ANSWER_MS) == 0;
}

void OpenFlood(benchmark::State& state)
{
  korvNotify::CaptureSink quiet;
  const int rate = static_cast<int>(state.range(0));
  const auto delay = std::chrono::milliseconds(state.range(1));
  const bool busy = state.range(2) != 0;
  const int tries = static_cast<int>(state.range(3));
  const Processors& cpus = g_processors;
  if (cpus.serverCpu < 0) {
    state.SkipWithError("the process's processors are not known");
    return;
  }
  cpu_set_t before;
  CPU_ZERO(&before);
  sched_getaffinity(0, sizeof before, &before);
  pinThisThread(cpus.server);  // the manager's ZeroMQ threads start from here
  struct Unpin {
    cpu_set_t set;
    ~Unpin() { pinThisThread(set); }
  } unpin{before};

  for (auto _ : state) {
    korvStandin::BoundHost host;  // what the commands ask: the scenario's platforms
    struct Spinning {
      korvStandin::BusyLoop* loop;
      ~Spinning()
      {
        if (loop != nullptr)
          loop->stop();
      }
    } spinning{busy ? g_spinner : nullptr};
    if (spinning.loop != nullptr)
      spinning.loop->start(cpus.server);
    ServerManager manager;
    manager.setIface("127.0.0.1");
    if (!ravelinTest::startOnAFreePort(manager)) {
      state.SkipWithError("the server did not start");
      return;
    }
    const unsigned short port = manager.discoveryPort();
    std::atomic<bool> full{false};
    std::atomic<bool> done{false};
    std::atomic<int> served{0};
    std::atomic<int> tried{0};
    std::atomic<int> heldLost{-1};
    std::atomic<bool> heldOpened{false};
    std::unique_ptr<Flood> flood;

    std::thread clients([&] {
      pinThisThread(cpus.others);
      zmq::context_t context;
      RemoteApiLibrary::DiscoveryClient discovery(context);
      discovery.setAddress("127.0.0.1");
      discovery.setDiscoveryPort(port);
      discovery.setTimeout(ANSWER_MS);
      std::vector<std::unique_ptr<RemoteApiLibrary::Client>> held;
      for (int i = 0; i < HELD_CLIENTS; ++i) {
        auto client = discovery.createClient();
        if (client != nullptr && stillServed(*client))
          held.push_back(std::move(client));
      }
      heldOpened = static_cast<int>(held.size()) == HELD_CLIENTS;
      while (heldOpened && !full)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      zmq::socket_t req = RemoteApiTest::connectLoopback(context, zmq::socket_type::req, port);
      for (int i = 0; heldOpened && i < tries; ++i) {
        if (oneTry(context, req, delay)) {
          ++served;
        } else {
          // A REQ socket whose answer did not come cannot ask again.
          req = RemoteApiTest::connectLoopback(context, zmq::socket_type::req, port);
        }
        ++tried;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      int lost = 0;
      for (auto& client : held)
        lost += stillServed(*client) ? 0 : 1;
      heldLost = heldOpened ? lost : -1;
      for (auto& client : held)
        client->gracefulClose(ANSWER_MS, nullptr);
      done = true;
    });

    const Clock::time_point start = Clock::now();
    while (!done) {
      manager.processMessages();
      if (!flood && heldOpened)
        flood = std::make_unique<Flood>(port, rate, cpus.others);
      if (!full && manager.openSessionCount() >= ServerManager::MAX_SESSIONS)
        full = true;
      if (manager.isBusy())
        std::this_thread::yield();
      else
        std::this_thread::sleep_for(IDLE_PACE);
    }
    clients.join();
    if (flood)
      flood->stop();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (heldLost < 0) {
      state.SkipWithError("the held clients did not open their sessions");
      return;
    }
    state.counters["served_percent"] = tried > 0 ? 100.0 * served.load() / tried.load() : 0.0;
    state.counters["tries"] = tried.load();
    state.counters["flood_per_s"] = flood ? flood->rate() : 0.0;
    state.counters["flood_refused"] = flood ? static_cast<double>(flood->refused()) : 0.0;
    state.counters["held_lost"] = heldLost.load();
    // Every session goes before the next run binds its ports.
    manager.stop();
  }
}

}  // namespace

int main(int argc, char** argv)
{
  g_processors = processors();
  korvStandin::BusyLoop spinner;
  g_spinner = &spinner;
  struct Run {
    int rate;
    int delayMs;
    int tries;
  };
  const Run runs[] = {{50, 50, 200}, {250, 50, 200}, {1000, 50, 200}, {50, 200, 60}};
  for (const int busy : {0, 1}) {
    for (const Run& run : runs) {
      const std::string name = "OpenFlood_" + std::to_string(run.rate) + "_connect" + std::to_string(run.delayMs) +
                               "ms" + (busy ? "_busy" : "");
      benchmark::RegisterBenchmark(name.c_str(), OpenFlood)
          ->Args({run.rate, run.delayMs, busy, run.tries})
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kSecond);
      benchmark::AddCustomContext("goal " + name, "served_percent >= 99");
    }
  }
  benchmark::AddCustomContext("noisy OpenFlood_1000_connect50ms_busy",
                              "a busy loop on the server's processor delays its passes by the scheduler's slices; "
                              "flood_per_s says what rate the flood reached");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
