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

#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/binding/PIBase.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/kestrix/DISEnumerations.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/DataTimeManager.h"
#include "plugins/kestrix/EntityStateEngine.h"
#include "plugins/kestrix/KDISParser.h"
#include "plugins/kestrix/ScenarioServices.h"
#include "plugins/kestrix/tests/DisPduBuilder.h"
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

BENCHMARK(EntityStatesIntoHost)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(DecodeEntityStates)->Unit(benchmark::kMillisecond);
BENCHMARK(TargetRate)->Iterations(200000)->UseManualTime();
}

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target EntityStatesIntoHost", "TargetRate 1");
  benchmark::AddCustomContext("target DecodeEntityStates", "TargetRate 1");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
