// Reading zone keyword text: GeoFilterDeserializer::readFromStream, into a manager that only
// keeps the zones, on a generated text of about 20 MB (polygons of 16 vertices, as the zone benchmark's, and circles, as the zone writer writes
// them) against a plain std::getline read of the same text, in the same run. The target:
// the reader at 50 % or more of the reference's bytes per second (scripts/bench.sh prints
// the ratio).
//
//   scripts/bench.sh geofilter

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "geofilter/GeoFilterClasses.h"
#include "geofilter/GeoFilterSerializer.h"
#include "standin/notify/korvNotify.h"

namespace
{
// Keeps every zone handed to it: what the reader costs, without a manager's own checks.
class KeepingManager : public UTILS::GeoFilterManager
{
public:
  ~KeepingManager() override { clearFilters(); }
  int addFilter(UTILS::GeoFilter* zone) override
  {
    zones_.push_back(zone);
    return 0;
  }
  void removeFilter(const UTILS::GeoFilter*) override {}
  int replaceFilter(const UTILS::GeoFilter*, UTILS::GeoFilter*) override { return 1; }
  int setVisible(const UTILS::GeoFilter*, bool) override { return 0; }
  void addListener(UTILS::GeoFilterManagerListener*) override {}
  void removeListener(UTILS::GeoFilterManagerListener*) override {}
  void clearFilters() override
  {
    for (UTILS::GeoFilter* zone : zones_)
      delete zone;
    zones_.clear();
  }
  std::vector<UTILS::GeoFilter*> getGeoFilters() const override { return zones_; }
  UTILS::GeoFilter* geoFilter(const std::string&) const override { return nullptr; }

private:
  std::vector<UTILS::GeoFilter*> zones_;
};

constexpr std::size_t kTextBytes = 20u * 1000u * 1000u;

const std::string& text()
{
  static const std::string made = [] {
    std::string out;
    char line[128];
    for (unsigned zone = 0; out.size() < kTextBytes; ++zone)
    {
      const char* type = zone % 10 == 0 ? "Circle" : "Polygon";
      std::snprintf(line, sizeof(line), "GeoFilter %u \"Zone %u\" %s \n", zone, zone, type);
      out += line;
      std::snprintf(line, sizeof(line), "GeoFilterEnabled %u true\nGeoFilterVisible %u true\n", zone, zone);
      out += line;
      std::snprintf(line, sizeof(line), "GeoFilterColor %u ff00ff80\nGeoFilterInRegion %u false\n", zone, zone);
      out += line;
      const double lat = 0.3 + 1e-4 * (zone % 1000);
      const double lon = -1.2 + 1e-4 * (zone / 1000);
      if (zone % 10 == 0)
      {
        std::snprintf(line, sizeof(line), "GeoFilterBounds %u %.15g %.15g %.15g\n", zone, lat, lon, 1500.0 + zone);
        out += line;
      }
      else
      {
        for (int v = 0; v < 16; ++v)
        {
          const double a = 6.283185307179586 * v / 16.0;
          std::snprintf(line, sizeof(line), "GeoFilterBounds %u %.15g %.15g 0\n", zone, lat + 1e-4 * std::cos(a),
                        lon + 1e-4 * std::sin(a));
          out += line;
        }
      }
      out += '\n';
    }
    return out;
  }();
  return made;
}

void BM_GetlineReference(benchmark::State& state)
{
  const std::string& t = text();
  for (auto _ : state)
  {
    std::istringstream in(t);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line))
      ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size()));
}
BENCHMARK(BM_GetlineReference)->Unit(benchmark::kMillisecond);

void BM_ZoneTextRead(benchmark::State& state)
{
  const std::string& t = text();
  korvNotify::CaptureSink sink;
  for (auto _ : state)
  {
    std::istringstream in(t);
    auto zones = std::make_unique<KeepingManager>();
    UTILS::FileReaderHelper factory;
    UTILS::GeoFilterDeserializer reader(factory);
    const int result = reader.readFromStream(in, *zones);
    if (result != 0 || !sink.messages().empty())
    {
      const std::string first = sink.messages().empty() ? std::to_string(result) : sink.messages()[0].text;
      state.SkipWithError(("the zone text did not read cleanly: " + first).c_str());
      break;
    }
    state.PauseTiming();
    zones.reset();  // releasing the zones is not reading
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size()));
}
BENCHMARK(BM_ZoneTextRead)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target BM_ZoneTextRead", "BM_GetlineReference 0.5");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
