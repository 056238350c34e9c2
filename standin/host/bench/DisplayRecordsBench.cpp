// What a steady live feed leaves behind in the stand-in host: waves of 2,000 new
// platforms, each asked about as the plug-ins ask (its alias flag, its text settings,
// its draw flag), some given settings (the alias flag, an override colour, a texture
// icon), then removed. Over 100 waves (200,000 platforms) the host keeps what its
// scenario holds and no more:
//
//   FeedOfWaves         display_records: the records left once every wave went (goal 0)
//   FeedOfWavesMemory   rss_growth_kb: the resident memory's growth from the 20th wave
//                       to the last, after the allocator has settled (goal at most
//                       1 MiB; a record kept for each platform that went would be
//                       some 40 MB)
//
//   scripts/bench.sh standin_host_display_records

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "framework/data/PIDataEntities.h"
#include "framework/display/PIKorvidPreferences.h"
#include "standin/host/BoundHost.h"
#include "standin/host/display/DisplayFamily.h"

namespace
{
constexpr int kWaves = 100;
constexpr int kPerWave = 2000;
constexpr int kSettledWave = 20;

double residentKb()
{
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

void feed(benchmark::State& state)
{
  double records = 0.0;
  double growth = 0.0;
  for (auto _ : state)
  {
    korvStandin::BoundHost bound;
    korvStandin::DisplayFamily& display = *bound.host().family<korvStandin::DisplayFamily>();
    double settled = 0.0;
    for (int wave = 0; wave < kWaves; ++wave)
    {
      std::vector<unsigned long> ids;
      ids.reserve(kPerWave);
      for (int k = 0; k < kPerWave; ++k)
      {
        PIData::PIPlatformHeader header;
        header.name = "DIS " + std::to_string(wave) + "-" + std::to_string(k);
        const unsigned long id = PIData::createPlatform(&header, nullptr);
        ids.push_back(id);
        PIKorvid::PIKorvTextSettings text;
        benchmark::DoNotOptimize(PIKorvid::getUseAlias(id));
        benchmark::DoNotOptimize(PIKorvid::getTextSettings(id, &text));
        benchmark::DoNotOptimize(PIKorvid::getPrefDrawFlag(id));
        if (k % 4 == 0)
        {
          PIKorvid::setUseAlias(id, true);
          PIKorvid::setOverrideColor(id, 0xFF0000FFu, true);
          display.scene().textureIcons()[id] = 1;
        }
      }
      for (unsigned long id : ids)
        PIData::removePlatformBeamOrGate(id, true);
      if (wave + 1 == kSettledWave)
        settled = residentKb();
    }
    growth = residentKb() - settled;
    records = static_cast<double>(display.entities().all().size() + display.scene().textureIcons().size());
  }
  state.counters["display_records"] = records;
  state.counters["rss_growth_kb"] = growth;
  state.SetItemsProcessed(state.iterations() * kWaves * kPerWave);
}
void FeedOfWaves(benchmark::State& state) { feed(state); }
void FeedOfWavesMemory(benchmark::State& state) { feed(state); }
// The memory first: the second run finds the memory the first let go of.
BENCHMARK(FeedOfWavesMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FeedOfWaves)->Unit(benchmark::kMillisecond)->Iterations(1);
}

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("goal FeedOfWaves", "display_records <= 0");
  benchmark::AddCustomContext("goal FeedOfWavesMemory", "rss_growth_kb <= 1024");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
