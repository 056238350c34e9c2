// Reading zone keyword text: GeoFilterDeserializer::readFromStream against a plain std::getline
// read of the same text, in the same run. The target: the reader at 50 % or more of the
// reference's bytes per second (scripts/bench.sh prints the ratios).
//
//   scripts/bench.sh geofilter
//
// The texts are written as the zone writer writes them: polygons of 16 vertices and, every
// tenth zone, a circle.
// - BM_ZoneTextRead: 500 zones (about 480 KB), a large zone file, read into the in-process zone
//   manager, which checks every zone's name against those it holds.
// - BM_LargeZoneTextRead: a stress text of about 20 MB (48,000 zones), likewise.
// - BM_ZoneModelOnly: the zones of the 500-zone text made from their numbers, without reading:
//   creating each zone, converting each vertex to the zone's tangent plane and checking each
//   polygon, which every reading of the text does; a floor under the reader.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "geofilter/GeoFilterClasses.h"
#include "geofilter/GeoFilterManagerLocal.h"
#include "geofilter/GeoFilterSerializer.h"
#include "standin/notify/korvNotify.h"

namespace
{
constexpr int kVertices = 16;

double latitudeOf(unsigned zone) { return 0.3 + 1e-4 * (zone % 1000); }
double longitudeOf(unsigned zone) { return -1.2 + 1e-4 * (zone / 1000); }
double angleOf(int vertex) { return 6.283185307179586 * vertex / kVertices; }

// A zone text of `zones` zones.
std::string zoneText(unsigned zones)
{
  std::string out;
  char line[128];
  for (unsigned zone = 0; zone < zones; ++zone)
  {
    const char* type = zone % 10 == 0 ? "Circle" : "Polygon";
    std::snprintf(line, sizeof(line), "GeoFilter %u \"Zone %u\" %s \n", zone, zone, type);
    out += line;
    std::snprintf(line, sizeof(line), "GeoFilterEnabled %u true\nGeoFilterVisible %u true\n", zone, zone);
    out += line;
    std::snprintf(line, sizeof(line), "GeoFilterColor %u ff00ff80\nGeoFilterInRegion %u false\n", zone, zone);
    out += line;
    const double lat = latitudeOf(zone);
    const double lon = longitudeOf(zone);
    if (zone % 10 == 0)
    {
      std::snprintf(line, sizeof(line), "GeoFilterBounds %u %.15g %.15g %.15g\n", zone, lat, lon, 1500.0 + zone);
      out += line;
    }
    else
    {
      for (int v = 0; v < kVertices; ++v)
      {
        std::snprintf(line, sizeof(line), "GeoFilterBounds %u %.15g %.15g 0\n", zone, lat + 1e-4 * std::cos(angleOf(v)),
                      lon + 1e-4 * std::sin(angleOf(v)));
        out += line;
      }
    }
    out += '\n';
  }
  return out;
}

constexpr unsigned kZones = 500;
constexpr unsigned kLargeZones = 48000;

const std::string& text()
{
  static const std::string made = zoneText(kZones);
  return made;
}

const std::string& largeText()
{
  static const std::string made = zoneText(kLargeZones);
  return made;
}

void getlineReference(benchmark::State& state, const std::string& t)
{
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

void readZones(benchmark::State& state, const std::string& t, std::size_t expected)
{
  korvNotify::CaptureSink sink;
  for (auto _ : state)
  {
    std::istringstream in(t);
    auto zones = std::make_unique<UTILS::GeoFilterManagerLocal>();
    UTILS::FileReaderHelper factory;
    UTILS::GeoFilterDeserializer reader(factory);
    const int result = reader.readFromStream(in, *zones);
    if (result != 0 || !sink.messages().empty() || zones->getGeoFilters().size() != expected)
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

void BM_GetlineReference(benchmark::State& state) { getlineReference(state, text()); }
void BM_ZoneTextRead(benchmark::State& state) { readZones(state, text(), kZones); }
void BM_GetlineLargeReference(benchmark::State& state) { getlineReference(state, largeText()); }
void BM_LargeZoneTextRead(benchmark::State& state) { readZones(state, largeText(), kLargeZones); }

// The zones of text() made directly from their numbers, as the reader makes them.
void BM_ZoneModelOnly(benchmark::State& state)
{
  struct Numbers
  {
    std::string name;
    bool circle;
    std::vector<double> values;  // lat, lon pairs; for a circle lat, lon, radius
  };
  std::vector<Numbers> zones;
  for (unsigned zone = 0; zone < kZones; ++zone)
  {
    char name[32];
    std::snprintf(name, sizeof(name), "Zone %u", zone);
    Numbers n{name, zone % 10 == 0, {}};
    // The numbers as the text holds them (15 significant digits).
    auto add = [&n](double value) {
      char digits[32];
      std::snprintf(digits, sizeof(digits), "%.15g", value);
      n.values.push_back(std::strtod(digits, nullptr));
    };
    if (n.circle)
    {
      add(latitudeOf(zone));
      add(longitudeOf(zone));
      add(1500.0 + zone);
    }
    else
    {
      for (int v = 0; v < kVertices; ++v)
      {
        add(latitudeOf(zone) + 1e-4 * std::cos(angleOf(v)));
        add(longitudeOf(zone) + 1e-4 * std::sin(angleOf(v)));
      }
    }
    zones.push_back(std::move(n));
  }
  std::vector<UTILS::GeoFilter*> made;
  made.reserve(zones.size());
  for (auto _ : state)
  {
    for (const Numbers& n : zones)
    {
      if (n.circle)
      {
        auto* circle = new UTILS::GeoFilterCircleImpl("");
        circle->setName(n.name);
        circle->setVisible(true);
        circle->setColor(0xff00ff80u);
        circle->setInsideRegion(false);
        circle->setOrigin(n.values[0], n.values[1], 0.0);
        circle->setRadius(n.values[2]);
        made.push_back(circle);
      }
      else
      {
        auto* polygon = new UTILS::GeoFilter2DPolygonImpl("");
        polygon->setName(n.name);
        polygon->setVisible(true);
        polygon->setColor(0xff00ff80u);
        polygon->setInsideRegion(false);
        polygon->setOrigin(n.values[0], n.values[1], 0.0);
        for (std::size_t i = 0; i < n.values.size(); i += 2)
          polygon->addVertex(n.values[i], n.values[i + 1]);
        if (polygon->validatePolygon(-0.01f) != 0)
        {
          state.SkipWithError("a polygon did not validate");
          break;
        }
        made.push_back(polygon);
      }
    }
    state.PauseTiming();
    for (UTILS::GeoFilter* zone : made)
      delete zone;
    made.clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

BENCHMARK(BM_GetlineReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoneTextRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoneModelOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetlineLargeReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeZoneTextRead)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target BM_ZoneTextRead", "BM_GetlineReference 0.5");
  benchmark::AddCustomContext("target BM_ZoneModelOnly", "BM_GetlineReference");
  benchmark::AddCustomContext("target BM_LargeZoneTextRead", "BM_GetlineLargeReference 0.5");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
