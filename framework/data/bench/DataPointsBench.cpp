// The cost per point of feeding platform points to the stand-in host: a live
// feed's batch (service 269) of 100,000 points in one call, to one platform or
// spread over many, and the same points one call each (service 255). Each run
// goes through the wrapper, the host's dispatch and the data family into the
// platforms' time series; the series are emptied between runs, untimed.
//
// Read "per_point": the time one point costs.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/binding/PIBase.h"
#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "standin/host/Host.h"
#include "standin/host/data/DataFamily.h"

namespace
{
using namespace PIData;

// A stand-in host with the data services, bound to the framework for its lifetime.
class BoundHost
{
public:
  BoundHost() : host_(std::make_unique<korvStandin::VirtualClock>(0.0))
  {
    host_.addFamily(std::make_unique<korvStandin::DataFamily>());
    g_FunctionMap = &host_;
    g_This = this;
  }
  ~BoundHost()
  {
    g_FunctionMap = nullptr;
    g_This = nullptr;
  }
  BoundHost(const BoundHost&) = delete;
  BoundHost& operator=(const BoundHost&) = delete;

  std::vector<unsigned long> platforms(int n)
  {
    std::vector<unsigned long> ids;
    for (int i = 0; i < n; ++i)
    {
      PIPlatformHeader header;
      header.name = "p" + std::to_string(i);
      ids.push_back(createPlatform(&header, nullptr));
    }
    return ids;
  }

private:
  korvStandin::Host host_;
};

// Points 0.01 s apart, in time order as a live feed sends them.
std::vector<PIPlatformPoint> feed(std::size_t n)
{
  std::vector<PIPlatformPoint> points(n);
  for (std::size_t i = 0; i < n; ++i)
  {
    points[i].time = 0.01 * static_cast<double>(i);
    points[i].position = PIPoint{6378137.0 + static_cast<double>(i), 0.0, 0.0};
  }
  return points;
}

void perPoint(benchmark::State& state, std::size_t n)
{
  state.counters["per_point"] = benchmark::Counter(static_cast<double>(n),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void flush(const std::vector<unsigned long>& ids)
{
  for (unsigned long id : ids)
    flushEntityData(id, PI_FLUSH_TSPI);
}

void BM_BatchToOnePlatform(benchmark::State& state)
{
  BoundHost host;
  const std::vector<unsigned long> ids = host.platforms(1);
  const std::vector<PIPlatformPoint> points = feed(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(addDataPoints(ids[0], &points));
    state.PauseTiming();
    flush(ids);
    state.ResumeTiming();
  }
  perPoint(state, points.size());
}

// (id, point) pairs over 100 platforms, the form a DIS feed of many entities sends.
void BM_BatchOfPairsToManyPlatforms(benchmark::State& state)
{
  BoundHost host;
  const std::vector<unsigned long> ids = host.platforms(100);
  std::vector<std::pair<unsigned long, PIPlatformPoint>> pairs;
  std::size_t i = 0;
  for (const PIPlatformPoint& p : feed(static_cast<std::size_t>(state.range(0))))
    pairs.emplace_back(ids[i++ % ids.size()], p);
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(addDataPoints(&pairs));
    state.PauseTiming();
    flush(ids);
    state.ResumeTiming();
  }
  perPoint(state, pairs.size());
}

int accept(unsigned long, PIPlatformPoint*, void* user)
{
  ++*static_cast<long*>(user);
  return 0;
}

// The same batch with a pre-authorisation callback on the platform.
void BM_BatchWithPreAuthorisation(benchmark::State& state)
{
  BoundHost host;
  const std::vector<unsigned long> ids = host.platforms(1);
  long seen = 0;
  regCBPreAuthorizePlatformData(ids[0], &accept, &seen);
  const std::vector<PIPlatformPoint> points = feed(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(addDataPoints(ids[0], &points));
    state.PauseTiming();
    flush(ids);
    state.ResumeTiming();
  }
  perPoint(state, points.size());
}

// One request per point, for comparison.
void BM_OnePointPerCall(benchmark::State& state)
{
  BoundHost host;
  const std::vector<unsigned long> ids = host.platforms(1);
  const std::vector<PIPlatformPoint> points = feed(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state)
  {
    for (const PIPlatformPoint& p : points)
      benchmark::DoNotOptimize(addDataPoint(ids[0], &p));
    state.PauseTiming();
    flush(ids);
    state.ResumeTiming();
  }
  perPoint(state, points.size());
}
}

BENCHMARK(BM_BatchToOnePlatform)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchOfPairsToManyPlatforms)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchWithPreAuthorisation)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePointPerCall)->Arg(100000)->Unit(benchmark::kMillisecond);

namespace
{
/// Targets and references for scripts/bench.sh: a batch costs no more per point than one
/// call per point; the cost of a pre-authorisation callback is shown against the bare batch.
const bool TARGETS = [] {
  benchmark::AddCustomContext("target BM_BatchToOnePlatform", "BM_OnePointPerCall 1");
  benchmark::AddCustomContext("target BM_BatchOfPairsToManyPlatforms", "BM_OnePointPerCall 1");
  benchmark::AddCustomContext("target BM_BatchWithPreAuthorisation", "BM_BatchToOnePlatform");
  return true;
}();
}
