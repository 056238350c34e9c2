// Geodetic <-> ECEF conversions per second: korvCore's closed forms against GeographicLib's
// Geocentric (WGS-84) on the same points, measured in one run.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORV_BUILD_BENCH=ON
//   cmake --build build-bench --target korvCore_geodetic_bench && build-bench/core/bench/korvCore_geodetic_bench
//
// GeographicLib takes and returns degrees; its timings include that conversion.
#include <cmath>
#include <random>
#include <vector>
#include <benchmark/benchmark.h>
#include <GeographicLib/Geocentric.hpp>
#include "core/Coordinate.h"
#include "core/CoordinateConverter.h"
#include "core/GeoConstants.h"

namespace
{

struct Points
{
  std::vector<korvCore::Vec3> lla;      // rad, rad, m
  std::vector<korvCore::Vec3> llaDeg;   // deg, deg, m
  std::vector<korvCore::Vec3> ecef;     // m
};

/// 4096 points spread over the ellipsoid, heights from -10 km to 40,000 km
const Points& points()
{
  static const Points p = [] {
    Points r;
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 4096; ++i)
    {
      const double lat = std::asin(2.0 * unit(rng) - 1.0);
      const double lon = korvCore::PI * (2.0 * unit(rng) - 1.0);
      const double h = (i % 2 == 0) ? -10000.0 + 30000.0 * unit(rng) : 40000000.0 * unit(rng);
      r.lla.emplace_back(lat, lon, h);
      r.llaDeg.emplace_back(lat * korvCore::RAD2DEG, lon * korvCore::RAD2DEG, h);
      korvCore::Vec3 e;
      korvCore::CoordinateConverter::convertGeodeticPosToEcef(r.lla.back(), e);
      r.ecef.push_back(e);
    }
    return r;
  }();
  return p;
}

void KorvCore_LlaToEcef(benchmark::State& state)
{
  const Points& p = points();
  size_t i = 0;
  korvCore::Vec3 out;
  for (auto _ : state)
  {
    korvCore::CoordinateConverter::convertGeodeticPosToEcef(p.lla[i], out);
    benchmark::DoNotOptimize(out);
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(KorvCore_LlaToEcef);

void GeographicLib_Geocentric_Forward(benchmark::State& state)
{
  const Points& p = points();
  const GeographicLib::Geocentric& earth = GeographicLib::Geocentric::WGS84();
  size_t i = 0;
  double x, y, z;
  for (auto _ : state)
  {
    earth.Forward(p.llaDeg[i][0], p.llaDeg[i][1], p.llaDeg[i][2], x, y, z);
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    benchmark::DoNotOptimize(z);
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GeographicLib_Geocentric_Forward);

void KorvCore_EcefToLla(benchmark::State& state)
{
  const Points& p = points();
  size_t i = 0;
  korvCore::Vec3 out;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(korvCore::CoordinateConverter::convertEcefToGeodeticPos(p.ecef[i], out));
    benchmark::DoNotOptimize(out);
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(KorvCore_EcefToLla);

void GeographicLib_Geocentric_Reverse(benchmark::State& state)
{
  const Points& p = points();
  const GeographicLib::Geocentric& earth = GeographicLib::Geocentric::WGS84();
  size_t i = 0;
  double lat, lon, h;
  for (auto _ : state)
  {
    earth.Reverse(p.ecef[i][0], p.ecef[i][1], p.ecef[i][2], lat, lon, h);
    benchmark::DoNotOptimize(lat);
    benchmark::DoNotOptimize(lon);
    benchmark::DoNotOptimize(h);
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GeographicLib_Geocentric_Reverse);

/// The whole state through the dispatcher: position, velocity and orientation, ECEF to LLA
void KorvCore_ConvertStateEcefToLla(benchmark::State& state)
{
  const Points& p = points();
  korvCore::CoordinateConverter conv;
  std::vector<korvCore::Coordinate> in;
  for (const korvCore::Vec3& e : p.ecef)
    in.emplace_back(korvCore::COORD_SYS_ECEF, e, korvCore::Vec3(0.1, 0.2, 0.3), korvCore::Vec3(100.0, -50.0, 10.0), 0.0);
  korvCore::Coordinate out;
  size_t i = 0;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(conv.convert(in[i], out, korvCore::COORD_SYS_LLA));
    benchmark::DoNotOptimize(out);
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(KorvCore_ConvertStateEcefToLla);

/// Targets and references for scripts/bench.sh (no goal: korvCore's conversions are reported
/// against GeographicLib's)
const bool TARGETS = [] {
  benchmark::AddCustomContext("target KorvCore_LlaToEcef", "GeographicLib_Geocentric_Forward");
  benchmark::AddCustomContext("target KorvCore_EcefToLla", "GeographicLib_Geocentric_Reverse");
  return true;
}();

}
