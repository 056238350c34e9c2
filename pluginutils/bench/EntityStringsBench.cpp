// Repeated category data through EntityStringsManager::sendCD (nothing reaches
// the host: every value is a repeat) against a plain two-level std::map
// find-and-compare over the same data, measured in one run: 10,000 entities x
// 8 categories, sent entity by entity as the feeding plug-ins do.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORV_BUILD_BENCH=ON
//   cmake --build build-bench --target pluginutils_entity_strings_bench
//   build-bench/pluginutils/bench/pluginutils_entity_strings_bench
//
// The counter "of_plain_map" is the rate of sendCD divided by the rate of the
// plain map, both timed in every iteration (target: at least 0.5).
#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "pluginutils/EntityStringsManager.h"

namespace
{
constexpr unsigned long ENTITIES = 10000;
const std::vector<std::string> CATEGORIES = {"Platform Type", "Data Format", "Event Type", "Affinity",
                                             "Force",         "Country",     "Model",      "Status"};

const std::string& valueOf(unsigned long entity, std::size_t category)
{
  static const std::vector<std::string> values = {"Aircraft", "DIS", "U", "Friendly", "Blue", "225", "F-16C", "Ok",
                                                  "Surface Ship", "HLA", "X", "Hostile", "Red", "222", "Su-27"};
  return values[(entity * 7 + category * 3) % values.size()];
}

class CountingStrings : public PUEntityStrings::EntityStringsManager
{
public:
  long writes = 0;

protected:
  int writeCD_(unsigned long, const PIData::PICategoryDataPoint*) override
  {
    ++writes;
    return 0;
  }
};

typedef std::map<unsigned long, std::map<std::string, std::string>> PlainMap;

// One pass over all values: how many of them equal the stored text.
long plainPass(const PlainMap& plain)
{
  long same = 0;
  for (unsigned long e = 1; e <= ENTITIES; ++e)
  {
    const auto entity = plain.find(e);
    for (std::size_t c = 0; c < CATEGORIES.size(); ++c)
    {
      const auto value = entity->second.find(CATEGORIES[c]);
      same += value != entity->second.end() && value->second == valueOf(e, c);
    }
  }
  return same;
}

PlainMap plainMap()
{
  PlainMap plain;
  for (unsigned long e = 1; e <= ENTITIES; ++e)
  {
    for (std::size_t c = 0; c < CATEGORIES.size(); ++c)
      plain[e][CATEGORIES[c]] = valueOf(e, c);
  }
  return plain;
}

long sendPass(CountingStrings& strings, double time)
{
  long sent = 0;
  for (unsigned long e = 1; e <= ENTITIES; ++e)
  {
    for (std::size_t c = 0; c < CATEGORIES.size(); ++c)
      sent += strings.sendCD(e, time, CATEGORIES[c], valueOf(e, c));
  }
  return sent;
}

double seconds(std::chrono::steady_clock::time_point since)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Each iteration times one pass of each, one after the other, so that both see
// the same machine; the benchmark's time is that of the sendCD pass.
void EntityStrings_SendRepeatedCD(benchmark::State& state)
{
  const PlainMap plain = plainMap();
  CountingStrings strings;
  sendPass(strings, 0.0);
  const long primed = strings.writes;
  double plainTime = 0.0;
  double sendTime = 0.0;
  double time = 1.0;
  for (auto _ : state)
  {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(plainPass(plain));
    plainTime += seconds(start);
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(sendPass(strings, time));
    const double pass = seconds(start);
    sendTime += pass;
    state.SetIterationTime(pass);
    time += 1.0;
  }
  if (strings.writes != primed)
    state.SkipWithError("a repeated value was written");
  const double values = static_cast<double>(state.iterations() * ENTITIES * CATEGORIES.size());
  state.counters["values_per_second"] = values / sendTime;
  state.counters["plain_values_per_second"] = values / plainTime;
  state.counters["of_plain_map"] = plainTime / sendTime;
}
BENCHMARK(EntityStrings_SendRepeatedCD)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Target for scripts/bench.sh: the ratio is the benchmark's own counter (both passes are timed
/// in every iteration)
const bool TARGETS = [] {
  benchmark::AddCustomContext("target EntityStrings_SendRepeatedCD", "of_plain_map 0.5");
  return true;
}();
}
