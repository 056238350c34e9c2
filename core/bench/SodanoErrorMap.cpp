// Map of the error of Sodano's closed-form inverse solution against GeographicLib's Geodesic
// near the antipode, from which the antipodal region of sodanoInverse is chosen.
//
//   build/bench/core/bench/korvCore_sodano_error_map > core/tests/data/sodano_antipode_error_map.txt
//
// Pairs (fixed seed): point 1 uniform over the sphere (longitude 0, as the problem is symmetric
// in longitude), point 2 at a distance r (degrees, log-uniform from 1e-4 to 180) from the
// antipode of point 1 in a uniform direction; pairs whose geodesic is shorter than 10,000 km are
// skipped. Rows bin the pairs by 180 degrees minus Sodano's arc on the auxiliary sphere (the
// quantity that sodanoInverse tests) and give the largest distance error (m), the largest error
// relative to the distance, and the largest forward-azimuth error (degrees). Ellipsoid WGS-84 at
// altitude 0; the enlarged ellipsoids scale every length alike, so the relative error holds for
// every altitude.
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>
#include <GeographicLib/Constants.hpp>
#include <GeographicLib/Geodesic.hpp>
#include "core/CalculationsDetail.h"
#include "core/GeoConstants.h"

int main()
{
  using namespace korvCore;
  const GeographicLib::Geodesic geodesic(WGS_A, 1.0 / 298.257223563);
  const std::vector<double> edges = { 0, 0.1, 0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 20, 30, 45, 60, 90, 180 };
  const size_t bins = edges.size() - 1;
  std::vector<double> maxAbs(bins, 0.0);
  std::vector<double> maxRel(bins, 0.0);
  std::vector<double> maxAz(bins, 0.0);
  std::vector<long> count(bins, 0);
  std::mt19937_64 rng(20261217);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const long pairs = 4000000;
  for (long i = 0; i < pairs; ++i)
  {
    const double lat1 = std::asin(2.0 * u(rng) - 1.0) * RAD2DEG;
    const double r = std::pow(10.0, -4.0 + std::log10(1.8e6) * u(rng));
    const double theta = TWO_PI * u(rng);
    const double lat2 = -lat1 + r * std::sin(theta);
    const double lon2 = 180.0 + r * std::cos(theta);
    if (std::fabs(lat2) >= 90.0)
      continue;
    double s12 = 0.0, azi1 = 0.0, azi2 = 0.0;
    geodesic.Inverse(lat1, 0.0, lat2, lon2, s12, azi1, azi2);
    if (s12 < 1e7)
      continue;
    double azFwd = 0.0, arc = 0.0;
    const double s = calcDetail::sodanoInverseClosedForm(lat1 * DEG2RAD, 0.0, 0.0, lat2 * DEG2RAD, lon2 * DEG2RAD,
      &azFwd, nullptr, &arc);
    const double rho = 180.0 - arc * RAD2DEG;
    size_t k = 0;
    while (k + 1 < bins && rho >= edges[k + 1])
      ++k;
    const double e = std::fabs(s - s12);
    maxAbs[k] = std::max(maxAbs[k], e);
    maxRel[k] = std::max(maxRel[k], e / s12);
    maxAz[k] = std::max(maxAz[k], std::fabs(std::remainder(azFwd * RAD2DEG - azi1, 360.0)));
    ++count[k];
  }
  std::printf("# Sodano's closed-form inverse against GeographicLib %s Geodesic, WGS-84, pairs 10,000-20,000 km\n",
    GEOGRAPHICLIB_VERSION_STRING);
  std::printf("# made by core/bench/SodanoErrorMap.cpp (seed 20261217, %ld pairs drawn)\n", pairs);
  std::printf("# columns: degrees from the antipode (180 - arc on the auxiliary sphere), from, to; pairs;\n");
  std::printf("#   largest |distance error| (m); largest relative distance error; largest forward azimuth error (deg)\n");
  std::printf("from_deg,to_deg,pairs,max_abs_m,max_rel,max_az_deg\n");
  for (size_t k = 0; k < bins; ++k)
    std::printf("%g,%g,%ld,%.4g,%.3g,%.3g\n", edges[k], edges[k + 1], count[k], maxAbs[k], maxRel[k], maxAz[k]);
  return 0;
}
