// The receive loop under load with the plug-in engine ticking: a sender thread sends
// 50,000 Entity State PDUs a second, for 1,000 entities, to 127.0.0.1 for 10 s; the
// engine's reception thread decodes them while the main thread runs the engine's
// tick every 200 ms, as the host's timer does, writing every point into the
// stand-in host (bound in this process, live scenario). Nothing may be lost: the
// records decoded must equal the datagrams sent and the engine must report no failed
// record; the kernel's UDP receive-buffer errors (RcvbufErrors in /proc/net/snmp,
// counted for the whole machine) are printed beside them (counters "lost", "failed"
// and "rcvbuf_errors"). A run that lost datagrams or failed records is reported as
// failed.
//
// Reference, measured in the same run: the offered load itself, 50,000 PDUs a second
// (20 us each). The target counts the records decoded over the 10 s of sending, so its
// ratio (goal >= 0.99; the sender's own pacing takes the rest) shows that reception
// kept pace with the sender while the engine ticked.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "framework/binding/PIBase.h"
#include "plugins/kestrix/DISPluginEngine.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/tests/DisPduBuilder.h"
#include "plugins/kestrix/tests/ReceptionTest.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"

namespace
{
using namespace DISPlugin;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 50000;  // datagrams per second
constexpr int kEntities = 1000;
constexpr int kSeconds = 10;
constexpr auto kTick = std::chrono::milliseconds(200);

long receiveBufferErrors()
{
  std::ifstream snmp("/proc/net/snmp");
  std::string header, values;
  while (std::getline(snmp, header) && std::getline(snmp, values))
  {
    if (header.rfind("Udp:", 0) != 0)
      continue;
    std::istringstream names(header), numbers(values);
    std::string name, number;
    while (names >> name && numbers >> number)
    {
      if (name == "RcvbufErrors")
        return std::stol(number);
    }
  }
  return -1;
}

disTest::Bytes entityState(int n)
{
  disTest::EntityStateFields f;
  f.header.version = 7;
  f.header.exercise = 1;
  f.header.time = 59652323;  // 100 s past the hour
  f.entity = {1, 2, static_cast<std::uint16_t>(n)};
  f.type = {1, 2, 225, 1, 0, 0, 0};
  f.location[0] = 6378137.0 + n;
  f.deadReckoning = 4;
  f.marking = "E" + std::to_string(n);
  return disTest::entityState(f);
}

void EngineUnderLoad(benchmark::State& state)
{
  std::vector<disTest::Bytes> pdus;
  for (int n = 1; n <= kEntities; ++n)
    pdus.push_back(entityState(n));
  for (auto _ : state)
  {
    auto host = std::make_unique<korvStandin::Host>();
    korvStandin::installServiceFamilies(*host);
    host->setReportGaps(false);
    int token = 0;
    g_FunctionMap = host.get();
    g_This = &token;

    DISPrefs prefs;
    prefs.port = receptionTest::freePort();
    DISPluginEngine engine(prefs);
    if (engine.connectToDIS() != 0)
    {
      state.SkipWithError("cannot open the loop-back socket");
      return;
    }
    const long errorsBefore = receiveBufferErrors();
    std::atomic<bool> sending{true};
    std::atomic<long> sent{0};
    const Clock::time_point start = Clock::now();
    Clock::time_point sendingEnded = start;  // written by the sender, read after it is joined
    std::thread sender([&] {
      receptionTest::Sender out;
      const int perMillisecond = kRate / 1000;
      for (int ms = 0; ms < kSeconds * 1000; ++ms)
      {
        for (int k = 0; k < perMillisecond; ++k)
        {
          if (out.send(pdus[static_cast<std::size_t>((ms * perMillisecond + k) % kEntities)], prefs.port))
            ++sent;
        }
        std::this_thread::sleep_until(start + std::chrono::milliseconds(ms + 1));
      }
      sendingEnded = Clock::now();
      sending = false;
    });

    long failed = 0;
    double longestTick = 0.0;
    auto nextTick = Clock::now() + kTick;
    while (sending)
    {
      std::this_thread::sleep_until(nextTick);
      nextTick += kTick;
      const Clock::time_point tick = Clock::now();
      failed += engine.idle();
      longestTick = std::max(longestTick, std::chrono::duration<double>(Clock::now() - tick).count());
    }
    sender.join();
    // The sending time, not the time until the main loop next woke (up to a tick later).
    const double seconds = std::chrono::duration<double>(sendingEnded - start).count();
    const Clock::time_point drain = Clock::now() + std::chrono::seconds(5);
    while (static_cast<long>(engine.parser().counts().records) < sent && Clock::now() < drain)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    failed += engine.idle();
    const long received = static_cast<long>(engine.parser().counts().records);
    const long errorsAfter = receiveBufferErrors();
    engine.disconnect();
    g_FunctionMap = nullptr;
    g_This = nullptr;

    state.SetIterationTime(seconds);
    state.SetItemsProcessed(received);
    state.counters["sent"] = static_cast<double>(sent);
    state.counters["received"] = static_cast<double>(received);
    state.counters["lost"] = static_cast<double>(sent - received);
    state.counters["failed"] = static_cast<double>(failed);
    state.counters["rcvbuf_errors"] = static_cast<double>(errorsAfter - errorsBefore);
    state.counters["longest_tick_ms"] = longestTick * 1000.0;
    std::printf("sent %ld, decoded %ld, failed %ld, receive-buffer errors %ld, longest tick %.1f ms, %.2f s%s\n",
                static_cast<long>(sent), received, failed, errorsAfter - errorsBefore, longestTick * 1000.0, seconds,
                received != sent || failed != 0 ? "  DATAGRAMS WERE LOST" : "");
    if (received != sent || failed != 0)
      state.SkipWithError((std::to_string(sent - received) + " datagrams lost, " + std::to_string(failed) +
                           " records failed")
                              .c_str());
  }
}

void OfferedLoad(benchmark::State& state)
{
  for (auto _ : state)
    state.SetIterationTime(1.0 / kRate);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(EngineUnderLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OfferedLoad)->Iterations(kRate)->UseManualTime();
}

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target EngineUnderLoad", "OfferedLoad 0.99");
  benchmark::AddCustomContext("noisy EngineUnderLoad",
                              "OfferedLoad is the nominal 50,000 PDUs a second; a sender short of processor time on a "
                              "busy machine sends slower than that, and the ratio falls with it though nothing is lost "
                              "(the counter \"lost\" is the reception's own figure)");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
