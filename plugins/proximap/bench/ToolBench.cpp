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
// Bursts at DIS scale, at 12,500, 50,000 and 100,000 platforms:
//
//   ForgetBurst<n>        n platforms within the fence of the reference, a tenth of them
//                         presets (by a filter), a hundred associations drawn, all but the reference
//                         timing out at once: the tool told of each removal, then what
//                         follows done once (burst_ms; goal: 50,000 within 400 ms, and a
//                         removal at 100,000 at most five times its cost at 12,500,
//                         ratio >= 0.2, where work for each removal over the whole fence
//                         gives 0.125 or less)
//   PollSlices50000       a list filtering 50,000 platforms polled in slices of 30 ms:
//                         the longest slice (longest_slice_ms; goal at most 40) and the
//                         whole poll (poll_ms)
//
//   scripts/bench.sh proximap

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include <benchmark/benchmark.h>

#include <GeographicLib/Geodesic.hpp>

#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/display/PIKorv3dLandmark.h"
#include "framework/display/PIKorvidGraphics.h"
#include "framework/display/PIKorvidLandmarks.h"
#include "framework/display/PIKorvidPreferences.h"
#include "plugins/proximap/SRTGraphics.h"
#include "plugins/proximap/SRTIdList.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "plugins/proximap/SRTPoint.h"
#include "plugins/proximap/SRTSettings.h"
#include "plugins/proximap/SmartRangeTool.h"
#include "standin/host/BoundHost.h"

namespace
{
constexpr double DEG = 0.017453292519943295;
constexpr double CENTRE_LAT = 45.0 * DEG;
constexpr double CENTRE_LON = 7.0 * DEG;

// A stand-in host bound to the framework, with an initialised scenario.
class BoundHost : public korvStandin::BoundHost
{
public:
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

void forgetBurst(benchmark::State& state, int n)
{
  double total = 0.0;
  for (auto _ : state)
  {
    BoundHost host;
    const std::vector<unsigned long> ids = scatter(host, n);
    SmartRangeTool tool;
    tool.settings()->range = 200000.0;
    // A tenth of them presets, by a filter polled once (each one picked by hand would
    // update the tool once: a setup that grows with the square).
    CompositeIdList& presets = tool.settings()->presetList;
    presets.filter()->setRegex("^P[0-9]*1$");
    presets.setFiltering(true);
    presets.pollScenario(ids);
    tool.settings()->setReference(ids.front());
    tool.calculateFence();
    for (std::size_t k = 2; k < ids.size() && k < 2000; k += 20)
      tool.cache()->setDrawAssociationFlag(ids[k], true);
    tool.update();
    if (tool.fencedTracks().size() != ids.size())
      state.SkipWithError("the fence does not hold every platform");
    std::vector<unsigned long> going(ids.begin() + 1, ids.end());
    std::shuffle(going.begin(), going.end(), std::mt19937(5));
    for (const unsigned long id : going)
      PIData::removePlatformBeamOrGate(id, true);
    const auto start = std::chrono::steady_clock::now();
    for (const unsigned long id : going)
      tool.forgetPlatform(id);
    tool.catchUp();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    if (tool.fencedTracks().size() != 1 || !tool.settings()->presetList.empty())
      state.SkipWithError("platforms that went were left");
  }
  state.SetItemsProcessed(state.iterations() * (n - 1));
  state.counters["burst_ms"] = 1000.0 * total / static_cast<double>(state.iterations());
}
void ForgetBurst12500(benchmark::State& state) { forgetBurst(state, 12500); }
void ForgetBurst50000(benchmark::State& state) { forgetBurst(state, 50000); }
void ForgetBurst100000(benchmark::State& state) { forgetBurst(state, 100000); }
BENCHMARK(ForgetBurst12500)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(ForgetBurst50000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(ForgetBurst100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void PollSlices50000(benchmark::State& state)
{
  BoundHost host;
  std::vector<unsigned long> ids = scatter(host, 50000);
  SmartRangeTool tool;
  CompositeIdList& list = tool.settings()->referenceList;
  list.filter()->setRegex("^P[0-9]*5$");
  list.setFiltering(true);
  double longest = 0.0, whole = 0.0;
  for (auto _ : state)
  {
    const auto start = std::chrono::steady_clock::now();
    list.startPoll(ids);
    bool done = false;
    while (!done)
    {
      const auto slice = std::chrono::steady_clock::now();
      done = list.pollStep(slice + std::chrono::milliseconds(30));
      longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - slice).count());
    }
    whole += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (std::distance(list.begin(), list.end()) != 5000)
      state.SkipWithError("the filter passed another set");
  }
  state.counters["longest_slice_ms"] = 1000.0 * longest;
  state.counters["poll_ms"] = 1000.0 * whole / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * 50000);
}
BENCHMARK(PollSlices50000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("target CalculateFence10000", "FenceReference10000 0.5");
  benchmark::AddCustomContext("target Update50", "UpdateReference50 0.5");
  benchmark::AddCustomContext("target ForgetBurst100000", "ForgetBurst12500 0.2");
  benchmark::AddCustomContext("goal ForgetBurst50000", "burst_ms <= 400");
  benchmark::AddCustomContext("goal PollSlices50000", "longest_slice_ms <= 40");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
