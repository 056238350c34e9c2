// The smart range tool on the stand-in host, against the host calls and geodesics its
// work is made of, measured in the same run:
//
//   CalculateFence10000   SmartRangeTool::calculateFence over 10,000 platforms (a few
//                         dozen within the fence), the tool's update included
//   FenceReference10000   the platform list, 10,000 point reads and 10,000
//                         GeographicLib Geodesic::Inverse calls
//   Update50              SmartRangeTool::update with 50 drawn associations
//   UpdateReference50     the host calls that update makes, directly in a loop: the
//                         draw flags, the point reads, 50 line removals and creations
//                         and 50 label updates
//
// Goal: each target within twice the time of its reference (ratio >= 0.5).
//
//   scripts/bench.sh proximap

#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include <benchmark/benchmark.h>

#include <GeographicLib/Geodesic.hpp>

#include "framework/binding/PIBase.h"
#include "framework/binding/PIObject.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/display/PIKorv3dLandmark.h"
#include "framework/display/PIKorvidGraphics.h"
#include "framework/display/PIKorvidLandmarks.h"
#include "framework/display/PIKorvidPreferences.h"
#include "plugins/proximap/SRTGraphics.h"
#include "plugins/proximap/SRTPoint.h"
#include "plugins/proximap/SRTSettings.h"
#include "plugins/proximap/SmartRangeTool.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/data/DataFamily.h"

namespace
{
constexpr double DEG = 0.017453292519943295;
constexpr double CENTRE_LAT = 45.0 * DEG;
constexpr double CENTRE_LON = 7.0 * DEG;

// A stand-in host bound to the framework, with an initialised scenario.
class BoundHost
{
public:
  BoundHost()
  {
    host_ = std::make_unique<korvStandin::Host>(std::make_unique<korvStandin::VirtualClock>(0.0));
    host_->setReportGaps(false);
    korvStandin::installServiceFamilies(*host_);
    g_FunctionMap = host_.get();
    g_This = &token_;
    host_->family<korvStandin::DataFamily>()->scenario().initialize(korvStandin::ScenarioSource{});
  }
  ~BoundHost()
  {
    PI_CleanUpPlugin();
    g_FunctionMap = nullptr;
    g_This = nullptr;
  }

  unsigned long platform(double lat, double lon)
  {
    PIData::PIPlatformHeader header;
    header.name = "P" + std::to_string(++count_);
    const unsigned long id = PIData::createPlatform(&header, nullptr);
    PIData::PIPlatformPoint point;
    point.frame = srtPointFrame(false);
    point.position = PIData::PIPoint{lat, lon, 1000.0};
    point.velocity = PIData::PIPoint{100.0, 50.0, 0.0};
    point.orientation = PIData::PIPoint{0.0, 0.0, 0.0};
    point.time = 0.0;
    PIData::addDataPoint(id, &point);
    return id;
  }

private:
  std::unique_ptr<korvStandin::Host> host_;
  int token_ = 0;
  int count_ = 0;
};

// `n` platforms spread over some 100 km around the centre (a few dozen within
// 4000 m), the first at the centre.
std::vector<unsigned long> scatter(BoundHost& host, int n)
{
  std::mt19937 random(20240601);
  std::uniform_real_distribution<double> offset(-0.6 * DEG, 0.6 * DEG);
  std::vector<unsigned long> ids{host.platform(CENTRE_LAT, CENTRE_LON)};
  for (int k = 1; k < n; ++k)
    ids.push_back(host.platform(CENTRE_LAT + offset(random), CENTRE_LON + offset(random)));
  return ids;
}

void CalculateFence10000(benchmark::State& state)
{
  BoundHost host;
  const std::vector<unsigned long> ids = scatter(host, 10000);
  SmartRangeTool tool;
  tool.settings()->setReference(ids.front());
  tool.calculateFence();
  for (auto _ : state)
  {
    tool.calculateFence();
    benchmark::DoNotOptimize(tool.fencedTracks().size());
  }
  state.counters["fenced"] = static_cast<double>(tool.fencedTracks().size());
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(CalculateFence10000)->Unit(benchmark::kMillisecond);

void FenceReference10000(benchmark::State& state)
{
  BoundHost host;
  scatter(host, 10000);
  const GeographicLib::Geodesic& geodesic = GeographicLib::Geodesic::WGS84();
  const PIData::PICoordReferenceFrame frame = srtPointFrame(false);
  for (auto _ : state)
  {
    std::vector<unsigned long> platforms;
    PIData::getPlatformList(&platforms);
    std::size_t inside = 0;
    for (const unsigned long id : platforms)
    {
      PIData::PIPlatformPoint point;
      if (PIData::getDataPoint(id, -1.0, &point, PIData::PI_RETRIEVE_CURRENT, frame))
        continue;
      double s12 = 0.0;
      geodesic.Inverse(CENTRE_LAT / DEG, CENTRE_LON / DEG, point.position.x / DEG, point.position.y / DEG, s12);
      inside += s12 <= 4000.0;
    }
    benchmark::DoNotOptimize(inside);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(FenceReference10000)->Unit(benchmark::kMillisecond);

// 50 platforms within 3 km of the reference, all presets with their associations on.
struct Drawn
{
  explicit Drawn(BoundHost& host)
  {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> offset(-0.02 * DEG, 0.02 * DEG);
    reference = host.platform(CENTRE_LAT, CENTRE_LON);
    for (int k = 0; k < 50; ++k)
      others.push_back(host.platform(CENTRE_LAT + offset(random), CENTRE_LON + offset(random)));
  }
  unsigned long reference = 0;
  std::vector<unsigned long> others;
};

void Update50(benchmark::State& state)
{
  BoundHost host;
  Drawn drawn(host);
  SmartRangeTool tool;
  tool.settings()->setReference(drawn.reference);
  for (const unsigned long id : drawn.others)
    tool.settings()->presetList.insert(id);
  for (const unsigned long id : drawn.others)
    tool.cache()->setDrawAssociationFlag(id, true);
  tool.update();
  for (auto _ : state)
    tool.update();
  state.counters["associations"] = static_cast<double>(tool.graphics()->associations().size());
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(Update50)->Unit(benchmark::kMicrosecond);

void UpdateReference50(benchmark::State& state)
{
  BoundHost host;
  Drawn drawn(host);
  std::vector<unsigned long> watched = drawn.others;
  watched.push_back(drawn.reference);
  const PIData::PICoordReferenceFrame frame = srtPointFrame(false);
  std::vector<int> lines(drawn.others.size(), PIKorvid::PI_NO_GRAPHIC);
  std::vector<int> labels;
  PIKorvid::PIKorv3dLandmark label;
  for (std::size_t k = 0; k < drawn.others.size(); ++k)
    labels.push_back(PIKorvid::createKorv3dLandmark(&label));
  for (auto _ : state)
  {
    std::size_t drawnFlags = 0;
    for (const unsigned long id : watched)
      drawnFlags += PIKorvid::getPrefDrawFlag(id);
    PIData::PIPlatformPoint source;
    PIData::getDataPoint(drawn.reference, -1.0, &source, PIData::PI_RETRIEVE_CURRENT, frame);
    for (const unsigned long id : watched)
    {
      PIData::PIPlatformPoint point;
      PIData::getDataPoint(id, -1.0, &point, PIData::PI_RETRIEVE_CURRENT, frame);
    }
    for (std::size_t k = 0; k < drawn.others.size(); ++k)
    {
      if (lines[k] != PIKorvid::PI_NO_GRAPHIC)
        PIKorvid::removeAnimatedLine(lines[k]);
      lines[k] = PIKorvid::createAnimatedLine(source.position.x, source.position.y, 0.0, 0.1, 0.1, 0.0, 0xFF00,
                                              0x00FF, 1, 2, 1.0, 50, 0.0, 0.0, -1.0, false);
      label.labelString = "45\xB0 T 13 nm 1234.6 ft MSL";
      PIKorvid::updateKorv3dLandmark(labels[k], &label);
    }
    benchmark::DoNotOptimize(drawnFlags);
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(UpdateReference50)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("target CalculateFence10000", "FenceReference10000 0.5");
  benchmark::AddCustomContext("target Update50", "UpdateReference50 0.5");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
