// Reading "DDD YYYY HH:MM:SS.s" time texts: UTILS::parseTimeString against glibc's
// strptime("%j %Y %H:%M:%S") plus strtod of the fraction, on the same texts in
// the same run. The target: parseTimeString at 25 % or more of the reference's
// items per second.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORV_BUILD_BENCH=ON
//   cmake --build build-bench --target utils_time_parse_bench && build-bench/utils/bench/utils_time_parse_bench
//
// The reference only splits the fields (strptime does no calendar arithmetic
// here); parseTimeString also recognises the form and sums the seconds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "utils/TimeStringFunctions.h"

namespace
{
// 1024 texts such as "123 2020 12:30:45.5", days 1 .. 365, years 2020 .. 2029.
const std::vector<std::string>& texts()
{
  static const std::vector<std::string> t = [] {
    std::vector<std::string> out;
    std::mt19937 engine(5);
    auto rng = [&engine] { return static_cast<unsigned>(engine()); };
    for (int i = 0; i < 1024; ++i)
    {
      char text[64];
      std::snprintf(text, sizeof(text), "%03u %u %02u:%02u:%02u.%u", 1 + rng() % 365, 2020 + rng() % 10, rng() % 24,
                    rng() % 60, rng() % 60, rng() % 10);
      out.emplace_back(text);
    }
    return out;
  }();
  return t;
}

void BM_parseTimeString(benchmark::State& state)
{
  const std::vector<std::string>& all = texts();
  std::size_t i = 0;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(UTILS::parseTimeString(all[i], 2020, 0.0));
    i = (i + 1) % all.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_parseTimeString);

void BM_strptimeAndStrtod(benchmark::State& state)
{
  const std::vector<std::string>& all = texts();
  std::size_t i = 0;
  for (auto _ : state)
  {
    std::tm fields{};
    const char* rest = strptime(all[i].c_str(), "%j %Y %H:%M:%S", &fields);
    const double fraction = rest != nullptr ? std::strtod(rest, nullptr) : 0.0;
    benchmark::DoNotOptimize(fields);
    benchmark::DoNotOptimize(fraction);
    i = (i + 1) % all.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_strptimeAndStrtod);

/// Target and reference for scripts/bench.sh
const bool TARGETS = [] {
  benchmark::AddCustomContext("target BM_parseTimeString", "BM_strptimeAndStrtod 0.25");
  return true;
}();
}
