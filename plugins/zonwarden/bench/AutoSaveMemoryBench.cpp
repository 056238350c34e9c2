// The memory a large alerts configuration (the auto-save file) costs to load: the
// peak while it is read against what the loaded configuration keeps afterwards, and
// both against the file's size.
//
//   scripts/bench.sh zonwarden
//
// The configurations are written as the plug-in writes them, about 200 MB each
// (KORV_ZONWARDEN_BENCH_MB sets another size), and read from memory (the reader is the
// one a file is read with), so that the benchmark needs no room on the disk:
// - BM_AutoSaveOfNames: one zone whose whitelist names some 4.4 million platforms, in
//   the order of their names.
// - BM_AutoSaveOfNamesInAnyOrder: the same names in no order (the whitelist's index
//   sorts them).
// - BM_AutoSaveOfCorners: zones of 2,000 corners each, some 1.8 million corners in all.
// Counters: file_MB, load_s (the load's wall-clock time, the file in memory), peak_MB
// (the resident memory's rise while loading), kept_MB (what is still resident after the
// load, freed memory given back), peak_over_kept.
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "geofilter/GeoFilterClasses.h"
#include "geofilter/GeoFilterEnableState.h"
#include "geofilter/GeoFilterManagerLocal.h"
#include "plugins/zonwarden/AlertManager.h"
#include "plugins/zonwarden/EffectRegistry.h"
#include "plugins/zonwarden/Serializer.h"
#include "plugins/zonwarden/WhitelistGroup.h"
#include "pluginutils/Manager.h"

namespace
{
double megabytes() 
{
  const char* text = std::getenv("KORV_ZONWARDEN_BENCH_MB");
  const double mb = text != nullptr ? std::atof(text) : 200.0;
  return mb > 0.0 ? mb : 200.0;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* field)
{
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string wanted = std::string(field) + ":";
  while (std::getline(in, line))
  {
    if (line.compare(0, wanted.size(), wanted) == 0)
      return std::atol(line.c_str() + wanted.size());
  }
  return -1;
}

// The resident peak starts again from the resident size now.
void resetPeak()
{
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

std::string head()
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<GeoAlertPluginConfiguration>\n"
         " <Version>1.0</Version>\n";
}

std::string circle(const std::string& name)
{
  return "  <ZoneEntry Type=\"Circle\">\n   <Name>" + name +
         "</Name>\n   <Color>0xFF0000FF</Color>\n   <InRegion>false</InRegion>\n   <Visible>true</Visible>\n"
         "   <ZoneBounds>\n    <Latitude>0.6431538293599105</Latitude>\n"
         "    <Longitude>-1.3261011656652917</Longitude>\n    <Radius>9260</Radius>\n   </ZoneBounds>\n"
         "  </ZoneEntry>\n";
}

// The names "Boat 0000000" ... in ascending order, or (`scrambled`) in an order far
// from it: every name once.
std::string namesFile(bool scrambled)
{
  std::ostringstream out;
  out << head() << " <Zones>\n" << circle("Harbour") << " </Zones>\n <Whitelists>\n"
      << "  <WhitelistEntry Type=\"PlatformList\">\n   <ZoneName>Harbour</ZoneName>\n"
      << "   <IsCaseSensitive>false</IsCaseSensitive>\n";
  const double bytes = megabytes() * 1e6;
  char line[64];
  for (long i = 0; static_cast<double>(out.tellp()) < bytes; ++i)
  {
    // 2,654,435,761 shares no factor with 10^7: times it, modulo 10^7, each number
    // below 10^7 becomes another one, a different one for each.
    const long number = scrambled ? static_cast<long>((static_cast<std::uint64_t>(i) * 2654435761u) % 10000000u) : i;
    std::snprintf(line, sizeof(line), "   <PlatformName>Boat %07ld</PlatformName>\n", number);
    out << line;
  }
  out << "  </WhitelistEntry>\n </Whitelists>\n <Alerts />\n</GeoAlertPluginConfiguration>\n";
  return out.str();
}

std::string cornersFile()
{
  std::ostringstream out;
  out << head() << " <Zones>\n";
  const double bytes = megabytes() * 1e6;
  constexpr int kCorners = 2000;
  char line[160];
  for (int zone = 0; static_cast<double>(out.tellp()) < bytes; ++zone)
  {
    const double lat = 0.3 + 1e-3 * (zone % 500), lon = -1.2 + 1e-3 * (zone / 500);
    out << "  <ZoneEntry Type=\"Polygon\">\n   <Name>Zone " << zone
        << "</Name>\n   <Color>0xFFFF00FF</Color>\n   <InRegion>true</InRegion>\n   <Visible>true</Visible>\n"
        << "   <ZoneBounds>\n";
    for (int k = 0; k < kCorners; ++k)
    {
      const double a = 6.283185307179586 * k / kCorners;
      std::snprintf(line, sizeof(line),
                    "    <Point2D>\n     <Latitude>%.17g</Latitude>\n     <Longitude>%.17g</Longitude>\n"
                    "    </Point2D>\n",
                    lat + 2e-4 * std::sin(a), lon + 2e-4 * std::cos(a));
      if (k == 0)
      {
        char origin[128];
        std::snprintf(origin, sizeof(origin), "    <Latitude>%.17g</Latitude>\n    <Longitude>%.17g</Longitude>\n",
                      lat + 2e-4 * std::sin(a), lon + 2e-4 * std::cos(a));
        out << origin;
      }
      out << line;
    }
    out << "   </ZoneBounds>\n  </ZoneEntry>\n";
  }
  out << " </Zones>\n <Whitelists />\n <Alerts />\n</GeoAlertPluginConfiguration>\n";
  return out.str();
}

// Loads the configuration into one of its own, as the plug-in's start does.
template <class Make>
void measure(benchmark::State& state, Make make)
{
  double fileMb = 0.0, peakMb = 0.0, keptMb = 0.0, loadS = 0.0;
  for (auto _ : state)
  {
    std::unique_ptr<std::istringstream> made;
    {
      const std::string text = make();
      fileMb = static_cast<double>(text.size()) / 1e6;
      made.reset(new std::istringstream(text));
    }
    std::istringstream& in = *made;
    ::malloc_trim(0);
    const long before = statusKb("VmRSS");
    resetPeak();
    {
      UTILS::GeoFilterManagerLocal zones;
      GeoFilterEnableState enabled;
      GeoAlerts::WhitelistGroup whitelist(zones, enabled);
      GeoAlerts::AlertManager alerts(zones, enabled);
      GeoAlerts::EffectRegistry effects;
      PUCategoryFilter::Manager categories;
      GeoAlerts::Serializer serializer(zones, alerts, whitelist, categories, effects);
      const auto start = std::chrono::steady_clock::now();
      const int loaded = serializer.loadXmlSettings(in, enabled);
      loadS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (loaded != 0 || !serializer.loadDiagnostics().empty())
      {
        state.SkipWithError("the configuration did not load whole");
        break;
      }
      ::malloc_trim(0);
      keptMb = static_cast<double>(statusKb("VmRSS") - before) / 1e3;
      peakMb = static_cast<double>(statusKb("VmHWM") - before) / 1e3;
    }
  }
  state.counters["file_MB"] = fileMb;
  state.counters["load_s"] = loadS;
  state.counters["peak_MB"] = peakMb;
  state.counters["kept_MB"] = keptMb;
  state.counters["peak_over_kept"] = keptMb > 0.0 ? peakMb / keptMb : 0.0;
}

void BM_AutoSaveOfNames(benchmark::State& state)
{
  measure(state, [] { return namesFile(false); });
}
void BM_AutoSaveOfNamesInAnyOrder(benchmark::State& state)
{
  measure(state, [] { return namesFile(true); });
}
void BM_AutoSaveOfCorners(benchmark::State& state) { measure(state, cornersFile); }
BENCHMARK(BM_AutoSaveOfNames)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoSaveOfNamesInAnyOrder)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoSaveOfCorners)->Iterations(1)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("goal BM_AutoSaveOfNames", "peak_over_kept <= 2");
  benchmark::AddCustomContext("goal BM_AutoSaveOfNamesInAnyOrder", "peak_over_kept <= 2");
  benchmark::AddCustomContext("goal BM_AutoSaveOfCorners", "peak_over_kept <= 2");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
