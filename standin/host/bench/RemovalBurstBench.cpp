// A burst of removals in the stand-in host, as a live feed's time-outs make it: n
// platforms, each with points, the category data a DIS entity carries (kind, domain,
// country, category, subcategory, specific, force, and a marking of its own) and a
// quarter with display settings, removed one by one in a shuffled order through the
// removal service, each removal told to a listener as the host tells the plug-ins.
// What a removal costs the host: the entity, its points and categories freed, the
// category index, what the display keeps for it.
//
//   RemovalBurst<n>   burst_ms: the removals of n platforms (at 12,500, 50,000 and
//                     100,000)
//
// Goals: a burst of 50,000 within 400 ms, and the cost of a removal at 100,000 at most
// five times its cost at 12,500 (ratio >= 0.2: work that walks every entity for each
// removal gives 0.125 or less; the larger burst misses the caches at every entity it
// touches).
//
//   scripts/bench.sh standin_host_removal_burst

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/display/PIKorvidPreferences.h"
#include "standin/host/BoundHost.h"

namespace
{
void removalBurst(benchmark::State& state, int n)
{
  double total = 0.0;
  for (auto _ : state)
  {
    korvStandin::BoundHost bound;
    std::size_t told = 0;
    bound.host().addEventListener([&told](int event, void*) { told += event == korvStandin::kEventEntityRemoved; });
    std::vector<unsigned long> ids;
    ids.reserve(static_cast<std::size_t>(n));
    const char* const kinds[] = {"Platform", "Munition", "Life form"};
    const char* const forces[] = {"Friendly", "Opposing", "Neutral"};
    for (int k = 0; k < n; ++k)
    {
      PIData::PIPlatformHeader header;
      header.name = "DIS " + std::to_string(k);
      const unsigned long id = PIData::createPlatform(&header, nullptr);
      ids.push_back(id);
      for (int p = 0; p < 3; ++p)
      {
        PIData::PIPlatformPoint point;
        point.time = p;
        point.position = PIData::PIPoint{0.7 + 1e-6 * k, 0.1 + 1e-6 * p, 100.0};
        PIData::addDataPoint(id, &point);
      }
      const std::string values[][2] = {{"Kind", kinds[k % 3]},
                                       {"Domain", k % 2 == 0 ? "Land" : "Air"},
                                       {"Country", std::to_string(k % 40)},
                                       {"Category", std::to_string(k % 11)},
                                       {"Subcategory", std::to_string(k % 7)},
                                       {"Specific", std::to_string(k % 5)},
                                       {"Force", forces[k % 3]},
                                       {"Marking", "M" + std::to_string(k)}};
      for (const auto& value : values)
      {
        PIData::PICategoryDataPoint point;
        point.time = 0.0;
        point.category = value[0];
        point.value = value[1];
        PIData::addCategoryData(id, &point);
      }
      if (k % 4 == 0)
      {
        PIKorvid::setUseAlias(id, true);
        PIKorvid::setOverrideColor(id, 0xFF0000FFu, true);
      }
    }
    std::shuffle(ids.begin(), ids.end(), std::mt19937(13));
    const auto start = std::chrono::steady_clock::now();
    for (unsigned long id : ids)
      PIData::removePlatformBeamOrGate(id, true);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    if (told != ids.size() || bound.scenario().count() != 0)
      state.SkipWithError("not every platform went, or was told");
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["burst_ms"] = 1000.0 * total / static_cast<double>(state.iterations());
}
void RemovalBurst12500(benchmark::State& state) { removalBurst(state, 12500); }
void RemovalBurst50000(benchmark::State& state) { removalBurst(state, 50000); }
void RemovalBurst100000(benchmark::State& state) { removalBurst(state, 100000); }
BENCHMARK(RemovalBurst12500)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);
BENCHMARK(RemovalBurst50000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(RemovalBurst100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target RemovalBurst100000", "RemovalBurst12500 0.2");
  benchmark::AddCustomContext("goal RemovalBurst50000", "burst_ms <= 400");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
