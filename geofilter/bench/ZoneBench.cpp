// Zone tests per second: passesFilter of a 10 km circle and of a 16-vertex
// polygon (5 km across its corners) on positions spread over a square twice
// the zone's size, so that about half of them are inside; and sodanoInverse
// alone on the circle's positions, the geodesic a circle test computes when
// its pre-check cannot decide. Target: 10 M tests/s for each zone.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORV_BUILD_BENCH=ON
//   cmake --build build-bench --target geofilter_zone_bench && build-bench/geofilter/bench/geofilter_zone_bench
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/Calculations.h"
#include "core/Coordinate.h"
#include "core/CoordinateConverter.h"
#include "core/GeoConstants.h"
#include "geofilter/GeoFilterClasses.h"

namespace
{
constexpr double LAT0 = 0.6431;   // rad
constexpr double LON0 = -1.3315;  // rad
constexpr std::size_t COUNT = 4096;

// Positions within +-halfSize metres east and north of the centre.
std::vector<korvCore::Vec3> positions(double halfSize)
{
  korvCore::CoordinateConverter plane;
  plane.setReferenceOrigin(LAT0, LON0, 0.0);
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<korvCore::Vec3> out;
  for (std::size_t i = 0; i < COUNT; ++i)
  {
    korvCore::Coordinate lla;
    plane.convert(korvCore::Coordinate(korvCore::COORD_SYS_XEAST,
                                       korvCore::Vec3(halfSize * unit(rng), halfSize * unit(rng), 0.0)),
                  lla, korvCore::COORD_SYS_LLA);
    out.emplace_back(lla.lat(), lla.lon(), 1000.0 * (1.0 + unit(rng)));
  }
  return out;
}

void run(benchmark::State& state, const UTILS::GeoFilter& zone, const std::vector<korvCore::Vec3>& p)
{
  std::size_t i = 0;
  std::size_t passed = 0;
  for (auto _ : state)
  {
    passed += zone.passesFilter(p[i][0], p[i][1], p[i][2]);
    i = (i + 1) & (COUNT - 1);
  }
  benchmark::DoNotOptimize(passed);
  state.SetItemsProcessed(state.iterations());
}

void Circle10km_PassesFilter(benchmark::State& state)
{
  UTILS::GeoFilterCircleImpl circle("circle");
  circle.setOrigin(LAT0, LON0, 0.0);
  circle.setRadius(10000.0);
  run(state, circle, positions(20000.0));
}
BENCHMARK(Circle10km_PassesFilter);

void Polygon16_PassesFilter(benchmark::State& state)
{
  korvCore::CoordinateConverter plane;
  plane.setReferenceOrigin(LAT0, LON0, 0.0);
  UTILS::GeoFilter2DPolygonImpl polygon("polygon");
  for (int k = 0; k < 16; ++k)
  {
    const double angle = korvCore::TWO_PI * k / 16.0;
    korvCore::Coordinate lla;
    plane.convert(korvCore::Coordinate(korvCore::COORD_SYS_XEAST,
                                       korvCore::Vec3(5000.0 * std::cos(angle), 5000.0 * std::sin(angle), 0.0)),
                  lla, korvCore::COORD_SYS_LLA);
    if (k == 0)
      polygon.setOrigin(lla.lat(), lla.lon(), 0.0);
    polygon.addVertex(lla.lat(), lla.lon());
  }
  if (polygon.validatePolygon(-0.01f) != 0)
    state.SkipWithError("polygon not valid");
  run(state, polygon, positions(6000.0));
}
BENCHMARK(Polygon16_PassesFilter);

void SodanoInverse_CirclePositions(benchmark::State& state)
{
  const std::vector<korvCore::Vec3> p = positions(20000.0);
  std::size_t i = 0;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(korvCore::sodanoInverse(LAT0, LON0, 0.0, p[i][0], p[i][1]));
    i = (i + 1) & (COUNT - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SodanoInverse_CirclePositions);

// The target rate as a reference for scripts/bench.sh: one zone test every 1 / 10,000,000 s.
void TenMillionTestsPerSecond(benchmark::State& state)
{
  for (auto _ : state)
    state.SetIterationTime(1.0e-7);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TenMillionTestsPerSecond)->Iterations(1000000)->UseManualTime();

const bool TARGETS = [] {
  benchmark::AddCustomContext("target Circle10km_PassesFilter", "TenMillionTestsPerSecond 1");
  benchmark::AddCustomContext("target Polygon16_PassesFilter", "TenMillionTestsPerSecond 1");
  benchmark::AddCustomContext("target SodanoInverse_CirclePositions", "TenMillionTestsPerSecond");
  return true;
}();
}
