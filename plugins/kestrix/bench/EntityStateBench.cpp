// The main thread's share of an Entity State PDU, for 1,000 entities: the datagram's
// bytes go through the DIS library adapter into the collector, are swapped into the
// hand-over container and handed to the entity-state engine, which writes the points
// (and whatever changed) into the stand-in host, bound in this process as the host
// would be. The scenario is live, so every platform keeps its history length (600
// points) as a live host does. Scenario times come from the DIS time manager.
//
// One iteration is one host tick of 40,000 PDUs (40 per entity, 0.2 s at the target
// rate); the PDUs' time stamps advance by 0.2 s each tick (outside the timing).
//
// Reference, measured in the same run: the target rate itself, 200,000 Entity State
// PDUs a second on one core (5 us each). Goal: ratio >= 1. Beside it, decoding alone
// (adapter and collector, the records then dropped) for comparison.
//
// EntityStateBurst_<n>_<budget>_<new|moves>[_busy]: the Entity State PDUs of n entities at
// once (12,500 to 200,000), sent over loop-back to the plug-in engine and decoded by its
// reception thread; then the engine's turns, back to back, until none waits, each turn
// handling the waiting states within its budget (the plug-in's turn, kTurnBudget, or none: a few
// dozen a turn, as on a host whose turns are short). "new": the entities' first PDUs,
// each making a platform; "moves": their next ones, each adding a point (the first
// burst made the platforms, untimed). Counted: "event_us", the wall time of the turns
// per PDU; "turns"; "speed_vs_12500", the cost per PDU of the 12,500 run of the same
// budget and kind against this one's (goal >= 0.5: a turn costs what its records cost,
// not what waits); with `_busy` the main thread and a busy loop (a child process) share
// one processor, as `taskset -c N` beside a program that spins would, and
// "busy_vs_alone" is this run's cost against the one alone (goal <= 3).

#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/binding/PIBase.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/kestrix/DISEnumerations.h"
#include "plugins/kestrix/DISPluginEngine.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/DataTimeManager.h"
#include "plugins/kestrix/EntityStateEngine.h"
#include "plugins/kestrix/KDISParser.h"
#include "plugins/kestrix/ScenarioServices.h"
#include "plugins/kestrix/tests/DisPduBuilder.h"
#include "plugins/kestrix/tests/ReceptionTest.h"
#include "standin/host/BoundHost.h"
#include "standin/host/BusyLoop.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"

namespace
{
using namespace DISPlugin;

constexpr int kEntities = 1000;
constexpr int kPerEntity = 40;   // PDUs of one entity in one tick
constexpr double kTick = 0.2;    // seconds between ticks
constexpr double kRate = 200000.0;

// Scenario times from the DIS time manager, in seconds since 1970.
class TimeServices : public ScenarioServices
{
public:
  explicit TimeServices(const DISPrefs& prefs) : manager_(prefs) {}
  double getPduTime(double secondsPastHour, unsigned long disId, bool absolute) override
  {
    return manager_.getPduSeconds(secondsPastHour, disId, absolute);
  }
  void removeRollover(unsigned long disId) override { manager_.removeRollover(disId); }
  void processScenarioData(double) override {}

private:
  DataTimeManager manager_;
};

// The stand-in host bound to this process's framework, with a live scenario.
class BoundHost
{
public:
  BoundHost() : host_(std::make_unique<korvStandin::Host>())
  {
    korvStandin::installServiceFamilies(*host_);
    host_->setReportGaps(false);
    g_FunctionMap = host_.get();
    g_This = &token_;
    PIData::initializeScenario("127.0.0.1", 3000, PIData::PI_MULTICAST, true);
  }
  ~BoundHost()
  {
    g_FunctionMap = nullptr;
    g_This = nullptr;
  }

private:
  std::unique_ptr<korvStandin::Host> host_;
  int token_ = 0;
};

// One tick's datagrams: entity n's k-th PDU is 5 ms after its previous one.
std::vector<disTest::Bytes> tickDatagrams()
{
  std::vector<disTest::Bytes> pdus;
  pdus.reserve(static_cast<std::size_t>(kEntities * kPerEntity));
  for (int k = 0; k < kPerEntity; ++k)
  {
    for (int n = 1; n <= kEntities; ++n)
    {
      disTest::EntityStateFields f;
      f.header.version = 7;
      f.header.exercise = 1;
      f.header.time = static_cast<std::uint32_t>((10.0 + k * kTick / kPerEntity) / UTILS::DIS_TIME_UNIT_SECONDS);
      f.entity = {1, 2, static_cast<std::uint16_t>(n)};
      f.force = 1;
      f.type = {1, 2, 225, 1, 1, 3, 0};
      f.location[0] = 1113194.9 + n;
      f.location[1] = -4842942.2;
      f.location[2] = 3985519.5 + k;
      f.orientation[0] = 0.5f;
      f.deadReckoning = 4;
      f.marking = "E" + std::to_string(n);
      pdus.push_back(disTest::entityState(f));
    }
  }
  return pdus;
}

// Moves every time stamp of the tick forward by `seconds` (the header's bytes 4-7:
// the time value in its upper 31 bits, the absolute flag in bit 0).
void advance(std::vector<disTest::Bytes>& pdus, double seconds)
{
  const std::uint32_t step = static_cast<std::uint32_t>(seconds / UTILS::DIS_TIME_UNIT_SECONDS);
  for (disTest::Bytes& pdu : pdus)
  {
    std::uint32_t stamp = (std::uint32_t(pdu[4]) << 24) | (std::uint32_t(pdu[5]) << 16) |
                          (std::uint32_t(pdu[6]) << 8) | pdu[7];
    stamp += step << 1;
    pdu[4] = static_cast<std::uint8_t>(stamp >> 24);
    pdu[5] = static_cast<std::uint8_t>(stamp >> 16);
    pdu[6] = static_cast<std::uint8_t>(stamp >> 8);
    pdu[7] = static_cast<std::uint8_t>(stamp);
  }
}

struct Collectors
{
  std::shared_ptr<EntityStatePduProcessor> entityStates = std::make_shared<EntityStatePduProcessor>();
  std::shared_ptr<ElectronicEmissionsPduProcessor> emissions = std::make_shared<ElectronicEmissionsPduProcessor>();
  std::shared_ptr<FirePduProcessor> fires = std::make_shared<FirePduProcessor>();
  std::shared_ptr<DetonationPduProcessor> detonations = std::make_shared<DetonationPduProcessor>();
};

void decodeAll(KDISParser& adapter, const std::vector<disTest::Bytes>& pdus)
{
  for (const disTest::Bytes& pdu : pdus)
    adapter.process(reinterpret_cast<const char*>(pdu.data()), static_cast<unsigned int>(pdu.size()));
}

void EntityStatesIntoHost(benchmark::State& state)
{
  BoundHost host;
  DISPrefs prefs;
  TimeServices times(prefs);
  EntityStateEngine engine(times, prefs);
  engine.connect();
  KDISParser adapter;
  Collectors c;
  adapter.onConnect(0, c.entityStates, c.emissions, c.fires, c.detonations);
  DataSwapContainer container;
  std::vector<disTest::Bytes> pdus = tickDatagrams();
  int failures = 0;
  for (auto _ : state)
  {
    decodeAll(adapter, pdus);
    c.entityStates->swapData(&container);
    failures += engine.process(container.entityStates);
    state.PauseTiming();
    advance(pdus, kTick);
    state.ResumeTiming();
  }
  adapter.onDisconnect();
  if (failures != 0)
    state.SkipWithError("the engine reported failed records");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pdus.size()));
  state.counters["platforms"] = static_cast<double>(engine.discoveredPlatforms());
}

// Decoding alone: adapter and collector; the records are dropped.
void DecodeEntityStates(benchmark::State& state)
{
  KDISParser adapter;
  Collectors c;
  adapter.onConnect(0, c.entityStates, c.emissions, c.fires, c.detonations);
  DataSwapContainer container;
  const std::vector<disTest::Bytes> pdus = tickDatagrams();
  for (auto _ : state)
  {
    decodeAll(adapter, pdus);
    c.entityStates->swapData(&container);
    container.clearData();
  }
  adapter.onDisconnect();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pdus.size()));
}

// The target rate: one Entity State PDU every 1 / 200,000 s.
void TargetRate(benchmark::State& state)
{
  for (auto _ : state)
    state.SetIterationTime(1.0 / kRate);
  state.SetItemsProcessed(state.iterations());
}

double threadSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Forked at the program's start, before any run allocated anything.
korvStandin::BusyLoop* g_spinner = nullptr;

// Entity n of a burst: its own id (entity numbers run to 60,000 an application), at
// `seconds` past the hour.
disTest::Bytes burstState(int n, double seconds)
{
  disTest::EntityStateFields f;
  f.header.version = 7;
  f.header.exercise = 1;
  f.header.time = static_cast<std::uint32_t>(seconds / UTILS::DIS_TIME_UNIT_SECONDS);
  f.entity = {1, static_cast<std::uint16_t>(1 + n / 60000), static_cast<std::uint16_t>(1 + n % 60000)};
  f.type = {1, 2, 225, 1, 0, 0, 0};
  f.location[0] = 6378137.0 + n;
  f.location[2] = seconds;
  f.deadReckoning = 4;
  f.marking = "E" + std::to_string(n);
  return disTest::entityState(f);
}

// Sends the PDUs at 50,000 a second (what the receive buffer holds while the reception
// thread catches up) and waits until the reception side has decoded them all.
bool sendBurst(DISPluginEngine& engine, std::uint16_t port, const std::vector<disTest::Bytes>& pdus)
{
  const std::uint64_t before = engine.parser().counts().records;
  receptionTest::Sender out;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t n = 0; n < pdus.size(); ++n)
  {
    out.send(pdus[n], port);
    if (n % 50 == 49)
      std::this_thread::sleep_until(start + std::chrono::milliseconds((n + 1) / 50));
  }
  const auto drain = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (engine.parser().counts().records < before + pdus.size() && std::chrono::steady_clock::now() < drain)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return engine.parser().counts().records == before + pdus.size() && engine.parser().counts().overflowed == 0;
}

// Turns until two in a row found no entity state waiting (the first turn after a burst
// may come while the reception side holds what it decoded last); answers the records
// that failed and counts the turns.
int turnsUntilNoneWaits(DISPluginEngine& engine, int& turns)
{
  int failed = 0;
  for (int idle = 0; idle < 2; ++turns)
  {
    failed += engine.idle();
    idle = engine.waitingStates() == 0 ? idle + 1 : 0;
  }
  return failed;
}

// The cost per PDU of each run, by size, budget, kind and load.
std::map<std::tuple<int, int, bool, bool>, double> g_eventSeconds;

void EntityStateBurst(benchmark::State& state)
{
  const int entities = static_cast<int>(state.range(0));
  const auto budget = std::chrono::milliseconds(state.range(1));
  const bool moves = state.range(2) != 0;
  const bool busy = state.range(3) != 0;
  korvStandin::BusyLoop* spinner = busy ? g_spinner : nullptr;
  std::vector<disTest::Bytes> first;
  std::vector<disTest::Bytes> next;
  first.reserve(static_cast<std::size_t>(entities));
  for (int n = 0; n < entities; ++n)
    first.push_back(burstState(n, 100.0));
  if (moves)
  {
    next.reserve(static_cast<std::size_t>(entities));
    for (int n = 0; n < entities; ++n)
      next.push_back(burstState(n, 101.0));
  }
  cpu_set_t before;
  CPU_ZERO(&before);
  sched_getaffinity(0, sizeof before, &before);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
  {
    if (CPU_ISSET(cpu, &before))
    {
      CPU_SET(cpu, &one);
      break;
    }
  }
  for (auto _ : state)
  {
    korvStandin::BoundHost host;
    DISPrefs prefs;
    prefs.port = receptionTest::freePort();
    DISPluginEngine engine(prefs);
    engine.setStatesBudget(budget);
    if (engine.connectToDIS() != 0)
    {
      state.SkipWithError("cannot open the loop-back socket");
      return;
    }
    int failed = 0;
    if (!sendBurst(engine, prefs.port, first))
    {
      state.SkipWithError("the burst did not reach the engine whole");
      return;
    }
    if (moves)
    {
      // The platforms first, untimed; then their next states.
      int turns = 0;
      failed += turnsUntilNoneWaits(engine, turns);
      if (!sendBurst(engine, prefs.port, next))
      {
        state.SkipWithError("the second burst did not reach the engine whole");
        return;
      }
    }
    if (spinner)
    {
      sched_setaffinity(0, sizeof one, &one);
      spinner->start(one);
    }
    int turns = 0;
    const double cpu = threadSeconds();
    const auto start = std::chrono::steady_clock::now();
    failed += turnsUntilNoneWaits(engine, turns);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuSeconds = threadSeconds() - cpu;
    if (spinner)
      spinner->stop();
    sched_setaffinity(0, sizeof before, &before);
    const std::uint64_t made = engine.discoveredPlatforms();
    engine.disconnect();
    if (failed != 0 || made != static_cast<std::uint64_t>(entities))
    {
      state.SkipWithError(("the engine made " + std::to_string(made) + " platforms of " + std::to_string(entities) +
                           ", " + std::to_string(failed) + " failed")
                              .c_str());
      return;
    }
    state.SetIterationTime(seconds);
    const double perEvent = seconds / entities;
    const int budgetMs = static_cast<int>(state.range(1));
    g_eventSeconds[{entities, budgetMs, moves, busy}] = perEvent;
    state.counters["event_us"] = perEvent * 1e6;
    state.counters["cpu_event_us"] = cpuSeconds / entities * 1e6;
    state.counters["turns"] = turns;
    const auto smallest = g_eventSeconds.find({12500, budgetMs, moves, busy});
    if (smallest != g_eventSeconds.end())
      state.counters["speed_vs_12500"] = smallest->second / perEvent;
    const auto alone = g_eventSeconds.find({entities, budgetMs, moves, false});
    if (busy && alone != g_eventSeconds.end())
      state.counters["busy_vs_alone"] = perEvent / alone->second;
  }
  state.SetItemsProcessed(state.iterations() * entities);
}

BENCHMARK(EntityStatesIntoHost)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(DecodeEntityStates)->Unit(benchmark::kMillisecond);
BENCHMARK(TargetRate)->Iterations(200000)->UseManualTime();
}

int main(int argc, char** argv)
{
  korvStandin::BusyLoop spinner;
  g_spinner = &spinner;
  benchmark::AddCustomContext("target EntityStatesIntoHost", "TargetRate 1");
  benchmark::AddCustomContext("target DecodeEntityStates", "TargetRate 1");
  for (const int busy : {0, 1})
  {
    for (const int moves : {0, 1})
    {
      const int turn = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(DISPlugin::kTurnBudget).count());
      for (const int budget : {turn, 0})
      {
        for (const int entities : {12500, 50000, 100000, 200000})
        {
          const std::string name = "EntityStateBurst_" + std::to_string(entities) + "_" + std::to_string(budget) +
                                   "ms_" + (moves ? "moves" : "new") + (busy ? "_busy" : "");
          benchmark::RegisterBenchmark(name.c_str(), EntityStateBurst)
              ->Args({entities, budget, moves, busy})
              ->Iterations(1)
              ->UseManualTime()
              ->Unit(benchmark::kMillisecond);
          if (busy)
            benchmark::AddCustomContext("goal " + name, "busy_vs_alone <= 3");
          else if (entities != 12500)
            benchmark::AddCustomContext("goal " + name, "speed_vs_12500 >= 0.5");
        }
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
