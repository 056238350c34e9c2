// What the alert engine's check of a platform against a whitelist of platform names
// costs (PlatformNamesWhitelist::isApproved, asked at every update of a platform in
// the whitelist's zone), with 100,000 names, without regard to case:
//
//   scripts/bench.sh zonwarden
//
// - BM_WhitelistCheck: the whitelist's own check, half the platforms listed (in
//   another letter case than the list's), half not.
// - BM_WhitelistScan: the same answers found by a scan of every name folded as the
//   check folds them (what the check cost before it kept its index), the reference.
// The target is the check's speed against the scan: at 100,000 names a lookup in
// the index makes some 17 comparisons where the scan makes 100,000.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/String.h"
#include "framework/data/PIDataRecords.h"
#include "geofilter/GeoFilterClasses.h"
#include "plugins/zonwarden/Platform.h"
#include "plugins/zonwarden/PlatformNamesWhitelist.h"

namespace
{
constexpr int NAMES = 100000;

class NamedPlatform : public GeoAlerts::Platform
{
public:
  explicit NamedPlatform(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }
  unsigned long id() const override { return 1; }
  PIData::PIPlatformPoint lastPoint() const override { return PIData::PIPlatformPoint(); }
  void setLastPoint(const PIData::PIPlatformPoint&) override {}
  void registerDataCallback(DataCallback, void*) override {}

private:
  std::string name_;
};

std::vector<std::string> listedNames()
{
  std::vector<std::string> names;
  names.reserve(NAMES);
  for (int i = 0; i < NAMES; ++i)
    names.push_back("Track-" + std::to_string(i * 7919 % NAMES) + "-Alpha");
  return names;
}

// 1,000 platforms: the even ones listed (upper case), the odd ones not.
std::vector<NamedPlatform> platforms()
{
  std::vector<NamedPlatform> out;
  for (int i = 0; i < 1000; ++i)
  {
    const int n = i * 97 % NAMES;
    out.emplace_back(i % 2 == 0 ? "TRACK-" + std::to_string(n) + "-ALPHA" : "Track-" + std::to_string(n) + "-Bravo");
  }
  return out;
}

void BM_WhitelistCheck(benchmark::State& state)
{
  UTILS::GeoFilterCircleImpl zone("Harbour");
  const GeoAlerts::PlatformNamesWhitelist list(listedNames(), &zone);
  const std::vector<NamedPlatform> asked = platforms();
  std::size_t i = 0;
  int approved = 0;
  for (auto _ : state)
  {
    approved += list.isApproved(asked[i], zone) ? 1 : 0;
    i = (i + 1) % asked.size();
  }
  benchmark::DoNotOptimize(approved);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["names"] = NAMES;
}

void BM_WhitelistScan(benchmark::State& state)
{
  const std::vector<std::string> names = listedNames();
  const std::vector<NamedPlatform> asked = platforms();
  std::size_t i = 0;
  int approved = 0;
  for (auto _ : state)
  {
    const std::string name = asked[i].name();
    bool found = false;
    for (const std::string& listed : names)
    {
      if (korvCore::caseEqual(listed, name))
      {
        found = true;
        break;
      }
    }
    approved += found ? 1 : 0;
    i = (i + 1) % asked.size();
  }
  benchmark::DoNotOptimize(approved);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["names"] = NAMES;
}

BENCHMARK(BM_WhitelistCheck);
BENCHMARK(BM_WhitelistScan)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("target BM_WhitelistCheck", "BM_WhitelistScan 100");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
