// The validation run: Engine::GenerateReport over 500 racket entries, 10 emitters and
// a 20-minute matching window (10 minutes either side), against the same number of
// platform point requests made directly to the stand-in host in the same run. The
// target: GenerateReport takes at most twice the time of those requests (ratio
// >= 0.5 in scripts/bench.sh). Nearly all of a run is point requests (two per
// one-second sample of each candidate window); the rest is azimuths, matching and
// the rows.
//
//   scripts/bench.sh emitcheck
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/binding/PIBase.h"
#include "framework/binding/PIServerFunctionMap.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/emitcheck/Engine.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr int kEmitters = 10;
constexpr int kEntries = 500;
constexpr double kWindow = 600.0;  // seconds either side

// Passes every call on to the host and counts the point requests (service 256).
class CountingHost final : public PIServerFunctionMap
{
public:
  explicit CountingHost(korvStandin::Host& host) : host_(host) {}
  void reservedOperation() override {}
  void* callService(void* plugin, int serviceId, void* record) override
  {
    if (serviceId == 256)
      ++pointRequests;
    return host_.callService(plugin, serviceId, record);
  }
  std::size_t pointRequests = 0;

private:
  korvStandin::Host& host_;
};

unsigned long addTrack(const std::string& name, double lat0, double lon0, double dLat, double dLon)
{
  PIData::PIPlatformHeader header;
  header.name = name;
  const unsigned long id = PIData::createPlatform(&header, nullptr);
  for (int t = 0; t <= 7200; t += 10)
  {
    PIData::PIPlatformPoint p;
    p.frame.coordSystem = PIData::PI_COORDSYS_LLA;
    p.position.x = (lat0 + dLat * t / 7200.0) * kDeg;
    p.position.y = (lon0 + dLon * t / 7200.0) * kDeg;
    p.position.z = 0.0;
    p.time = t;
    PIData::addDataPoint(id, &p);
  }
  return id;
}

// A host with SHIP1 and ten emitter platforms moving for two hours, and an engine
// holding their reports.
struct Setup
{
  Setup()
  {
    installServiceFamilies(host);
    host.setReportGaps(false);
    counter = std::make_unique<CountingHost>(host);
    g_FunctionMap = counter.get();
    g_This = &token;
    PIData::initializeScenario("bench", 0, PIData::PI_UNICAST, false);
    PIData::setReferenceYear(2020);
    ship = addTrack("SHIP1", 0.0, 0.0, 0.2, 0.1);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> offset(-1.5, 1.5);
    for (int i = 0; i < kEmitters; ++i)
    {
      const std::string unit = "EM" + std::to_string(i);
      ids.push_back(addTrack(unit, offset(rng), offset(rng), offset(rng) / 3, offset(rng) / 3));
      auto emitter = std::make_unique<Emitter>();
      emitter->unit = unit;
      emitter->radarName = "RDR-" + std::to_string(i);
      emitter->signal = static_cast<std::uint32_t>(i + 1);
      auto period = std::make_unique<EmitterEntry>();
      period->name = emitter->radarName;
      period->onTime = 0.0;
      period->offTime = 7200.0;
      emitter->entries.push_back(std::move(period));
      engine.emitters.push_back(std::move(emitter));
    }
    auto racket = std::make_unique<Racket>();
    racket->unit = "SHIP1";
    std::uniform_real_distribution<double> bearing(-180.0, 180.0);
    for (int n = 0; n < kEntries; ++n)
    {
      auto entry = std::make_unique<RacketEntry>();
      entry->time = 600.0 + 6000.0 * n / kEntries;
      entry->assessedEmitter = "RDR-" + std::to_string(n % kEmitters);
      entry->assessedBearing = bearing(rng);
      racket->entries.push_back(std::move(entry));
    }
    engine.rackets.push_back(std::move(racket));
  }
  ~Setup()
  {
    g_FunctionMap = nullptr;
    g_This = nullptr;
  }

  korvStandin::Host host{std::make_unique<korvStandin::VirtualClock>(0.0)};
  std::unique_ptr<CountingHost> counter;
  int token = 0;
  unsigned long ship = 0;
  std::vector<unsigned long> ids;
  Engine engine;
};

Setup& setup()
{
  static Setup s;
  return s;
}

std::size_t requestsPerRun = 0;

void BM_GenerateReport(benchmark::State& state)
{
  Setup& s = setup();
  std::vector<std::string> messages;
  for (auto _ : state)
  {
    const std::size_t before = s.counter->pointRequests;
    if (!s.engine.GenerateReport(kWindow, 10.0, 50.0, &messages))
    {
      state.SkipWithError(messages.empty() ? "the run failed" : messages.back().c_str());
      break;
    }
    requestsPerRun = s.counter->pointRequests - before;
  }
  state.counters["point_requests"] = static_cast<double>(requestsPerRun);
}
BENCHMARK(BM_GenerateReport)->Unit(benchmark::kMillisecond)->Iterations(3);

// The point requests of one run, made directly: the two platforms of each sample.
void BM_PointRequests(benchmark::State& state)
{
  Setup& s = setup();
  if (requestsPerRun == 0)
  {
    state.SkipWithError("BM_GenerateReport must run first");
    return;
  }
  PIData::PICoordReferenceFrame frame;
  frame.coordSystem = PIData::PI_COORDSYS_LLA;
  for (auto _ : state)
  {
    std::size_t made = 0;
    double t = 0.0;
    while (made < requestsPerRun)
    {
      PIData::PIPlatformPoint p;
      PIData::getDataPoint(made % 2 == 0 ? s.ship : s.ids[(made / 2) % s.ids.size()], t, &p,
                           PIData::PI_RETRIEVE_INTERPOLATE, frame);
      benchmark::DoNotOptimize(p.position.x);
      ++made;
      if (made % 2 == 0)
        t = std::fmod(t + 1.0, 7200.0);
    }
  }
  state.counters["point_requests"] = static_cast<double>(requestsPerRun);
}
BENCHMARK(BM_PointRequests)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target BM_GenerateReport", "BM_PointRequests 0.5");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
