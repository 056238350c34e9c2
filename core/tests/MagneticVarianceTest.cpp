#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "standin/notify/korvNotify.h"
#include "core/Angle.h"
#include "core/GeoConstants.h"
#include "core/GeoMag.h"
#include "core/MagneticVariance.h"
#include "core/Seconds.h"
#include "core/TimeStamp.h"
#include "core/WmmCoefficients.h"

using namespace korvCore;

// Only ClampedDatesEvaluateAs2025AndWarnOnce may give the model a date after 1 January 2025: the
// warning is sent once per process, and every test of this executable shares the process.

namespace
{

std::string testData(const std::string& name)
{
  const char* dir = std::getenv("KORV_CORE_TESTDATA");
  EXPECT_NE(nullptr, dir) << "KORV_CORE_TESTDATA is not set";
  return std::string(dir ? dir : ".") + "/" + name;
}

/// Numeric rows of a text table: lines starting with '#' and the first `skip` other lines are
/// skipped; fields are split at any of `separators`.
std::vector<std::vector<double>> readTable(const std::string& path, const std::string& separators, int skip,
  size_t columns)
{
  std::vector<std::vector<double>> rows;
  std::ifstream file(path);
  EXPECT_TRUE(file.good()) << "cannot open " << path;
  std::string line;
  while (std::getline(file, line))
  {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
      continue;
    if (skip > 0)
    {
      --skip;
      continue;
    }
    for (char& ch : line)
    {
      if (separators.find(ch) != std::string::npos)
        ch = ' ';
    }
    std::istringstream fields(line);
    std::vector<double> row;
    double value;
    while (fields >> value)
      row.push_back(value);
    EXPECT_EQ(columns, row.size()) << line;
    if (row.size() == columns)
      rows.push_back(row);
  }
  return rows;
}

Vec3 geodetic(double latDeg, double lonDeg, double heightM)
{
  return Vec3(latDeg * DEG2RAD, lonDeg * DEG2RAD, heightM);
}

/// Difference of two angles in degrees, in [0, 180]
double angleDiffDeg(double a, double b)
{
  return std::fabs(angFixDegrees(a - b, ANGLEEXTENTS_PI));
}

/// Declination (deg) with a fresh calculator at a decimal year
double declinationDeg(const Vec3& position, double year)
{
  WorldMagneticModel::GeoMag geoMag;
  double d = 0.0;
  EXPECT_EQ(0, geoMag.calculateVariance(position, year, d));
  return d * RAD2DEG;
}

}

// ---------------------------------------------------------------------------------------------
// Compiled data

TEST(WmmCoefficients, TablesAreTheCofFilesTimesSchmidtFactors)
{
  // The factors redone here in the order of operations of the generating script
  double snorm[169] = {};
  snorm[0] = 1.0;
  for (int n = 1; n <= 12; ++n)
  {
    snorm[n] = snorm[n - 1] * static_cast<double>(2 * n - 1) / static_cast<double>(n);
    int j = 2;
    for (int m = 1; m <= n; ++m)
    {
      const double flnmj = static_cast<double>((n - m + 1) * j) / static_cast<double>(n + m);
      snorm[n + m * 13] = snorm[n + (m - 1) * 13] * std::sqrt(flnmj);
      j = 1;
    }
  }
  for (int i = 0; i < 169; ++i)
    EXPECT_EQ(snorm[i], SNORM_COEFF[i]) << i;
  // Spot values of the normalisation: S(1,1) = 1, S(2,2) = sqrt(3)/2
  EXPECT_EQ(1.0, SNORM_COEFF[1 + 13]);
  EXPECT_NEAR(std::sqrt(3.0) / 2.0, SNORM_COEFF[2 + 26], 1e-15);

  for (int m = 0; m < 13; ++m)
  {
    EXPECT_EQ(m, FM_COEFF[m]);
    EXPECT_EQ(m == 0 ? 0.0 : m + 1.0, FN_COEFF[m]);
    for (int n = 0; n < 13; ++n)
    {
      const double k = (n >= 2 && m <= n) ? static_cast<double>((n - 1) * (n - 1) - m * m) / ((2 * n - 1) * (2 * n - 3)) : 0.0;
      EXPECT_EQ(k, K_COEFF[m][n]) << m << " " << n;
    }
  }

  const int years[] = { 1985, 1990, 1995, 2000, 2005, 2010, 2015, 2020 };
  const char* names[] = { "WMM-85", "WMM-90", "WMM-95", "WMM-2000", "WMM-2005", "WMM-2010", "WMM-2015", "WMM-2020" };
  for (int e = 0; e < WMM_EPOCH_COUNT; ++e)
  {
    const WmmEpoch& epoch = WMM_EPOCHS[e];
    ASSERT_EQ(years[e], epoch.year);
    EXPECT_STREQ(names[e], epoch.name);
    const std::string path = testData("../../data/wmm/WMM" + std::to_string(epoch.year) + ".COF");
    // header line, then n m g h dg dh (the closing 9s parse as one huge number and 0 columns short)
    std::ifstream file(path);
    ASSERT_TRUE(file.good()) << path;
    std::string line;
    std::getline(file, line);
    EXPECT_NE(std::string::npos, line.find(names[e])) << line;
    double seen[13][13] = {};
    int count = 0;
    while (std::getline(file, line))
    {
      std::istringstream fields(line);
      int n, m;
      double g, h, dg, dh;
      if (!(fields >> n >> m >> g >> h >> dg >> dh))
        break;
      ++count;
      const double s = SNORM_COEFF[n + 13 * m];
      EXPECT_EQ(s * g, epoch.mainField[m][n]) << path << " g " << n << " " << m;
      EXPECT_EQ(s * dg, epoch.secularVariation[m][n]) << path << " dg " << n << " " << m;
      seen[m][n] = 1.0;
      if (m != 0)
      {
        EXPECT_EQ(s * h, epoch.mainField[n][m - 1]) << path << " h " << n << " " << m;
        EXPECT_EQ(s * dh, epoch.secularVariation[n][m - 1]) << path << " dh " << n << " " << m;
        seen[n][m - 1] = 1.0;
      }
    }
    EXPECT_EQ(90, count) << path;
    for (int i = 0; i < 13; ++i)
    {
      for (int j = 0; j < 13; ++j)
      {
        if (seen[i][j] == 0.0)
        {
          EXPECT_EQ(0.0, epoch.mainField[i][j]) << path << " [" << i << "][" << j << "]";
          EXPECT_EQ(0.0, epoch.secularVariation[i][j]) << path << " [" << i << "][" << j << "]";
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Published test values

TEST(WorldMagneticModel, NoaaWmm2020TestValues)
{
  // NOAA's WMM2020 test file: 100 points, 2020.0 to 2024.5, heights 0 to 100 km; D printed to 0.01 deg
  const auto rows = readTable(testData("wmm_2020_test_values.txt"), " \t", 0, 18);
  ASSERT_EQ(100u, rows.size());
  WorldMagneticModel::GeoMag shared;
  for (const auto& r : rows)
  {
    const Vec3 position = geodetic(r[2], r[3], r[1] * 1000.0);
    double d = 0.0;
    ASSERT_EQ(0, shared.calculateVariance(position, r[0], d));
    EXPECT_LE(angleDiffDeg(d * RAD2DEG, r[4]), 0.01) << r[0] << " " << r[1] << " km " << r[2] << " " << r[3];
    EXPECT_EQ(2020, shared.epoch());
    if (r[0] == std::floor(r[0]))
    {
      // whole years: day 0 of the day/year form is the same date
      WorldMagneticModel model;
      double byDay = 0.0;
      ASSERT_EQ(0, model.calculateMagneticVariance(position, 0, static_cast<int>(r[0]), byDay));
      EXPECT_EQ(d, byDay);
    }
  }
}

TEST(WorldMagneticModel, Wmm2015TestValues)
{
  // Transcribed WMM2015 (original release) test values: 2015.0 and 2017.5, 0 and 100 km
  const auto rows = readTable(testData("wmm_2015_test_values.csv"), ";", 1, 19);
  ASSERT_EQ(12u, rows.size());
  for (const auto& r : rows)
  {
    const Vec3 position = geodetic(r[2], r[3], r[1] * 1000.0);
    EXPECT_LE(angleDiffDeg(declinationDeg(position, r[0]), r[10]), 0.01)
      << r[0] << " " << r[1] << " km " << r[2] << " " << r[3];
  }
  // The 2018 revision (WMM2015v2) gives -3.90 at the first point; the original gives -3.85
  EXPECT_NEAR(-3.85, declinationDeg(geodetic(80, 0, 0), 2015.0), 0.005);
}

TEST(WorldMagneticModel, AgreesWithGeographicLibOnEveryEpoch)
{
  const auto rows = readTable(testData("wmm_geographiclib.csv"), ",", 1, 6);
  ASSERT_GE(rows.size(), 100u);
  WorldMagneticModel::GeoMag shared;  // one calculator for all rows: exercises the partial updates
  for (const auto& r : rows)
  {
    const Vec3 position = geodetic(r[2], r[3], r[4]);
    double d = 0.0;
    ASSERT_EQ(0, shared.calculateVariance(position, r[1], d));
    EXPECT_EQ(static_cast<int>(r[0]), shared.epoch()) << r[1];
    EXPECT_LE(angleDiffDeg(d * RAD2DEG, r[5]), 1e-8) << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
    WorldMagneticModel::GeoMag fresh;
    double full = 0.0;
    ASSERT_EQ(0, fresh.calculateVariance(position, r[1], full));
    EXPECT_EQ(full, d) << "cached stages differ from a full evaluation at " << r[1] << " " << r[2] << " " << r[3];
  }
}

TEST(WorldMagneticModel, OlderEpochsAgreeWithAnIndependentSynthesis)
{
  // WMM-85 to WMM-2000: no published test values were found; the fixture's script synthesises
  // the field from the .COF files on its own (and checks itself on the newer models first)
  const auto rows = readTable(testData("wmm_synthesis.csv"), ",", 1, 6);
  int perEpoch[4] = {};
  WorldMagneticModel::GeoMag shared;
  for (const auto& r : rows)
  {
    if (r[1] < 1985.0)
      continue;  // dates before the oldest epoch: below
    const Vec3 position = geodetic(r[2], r[3], r[4]);
    double d = 0.0;
    ASSERT_EQ(0, shared.calculateVariance(position, r[1], d));
    EXPECT_EQ(static_cast<int>(r[0]), shared.epoch()) << r[1];
    EXPECT_LE(angleDiffDeg(d * RAD2DEG, r[5]), 1e-8) << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
    const int e = (static_cast<int>(r[0]) - 1985) / 5;
    ASSERT_TRUE(e >= 0 && e < 4) << r[0];
    ++perEpoch[e];
  }
  for (int e = 0; e < 4; ++e)
    EXPECT_GE(perEpoch[e], 5) << 1985 + 5 * e;
}

TEST(WorldMagneticModel, AgreesWithGeographicLibNearThePoles)
{
  // Columns: epoch, region (1 magnetic dip pole, 2 geographic pole), distance from that pole (deg),
  // year, lat, lon (deg), height (m), declination (deg). The declination is ill-conditioned there:
  // the bounds of MagneticVariance.h
  const auto rows = readTable(testData("wmm_geographiclib_poles.csv"), ",", 1, 8);
  ASSERT_GE(rows.size(), 1000u);
  WorldMagneticModel::GeoMag geoMag;
  for (const auto& r : rows)
  {
    const int region = static_cast<int>(r[1]);
    const double distance = r[2];
    ASSERT_TRUE(region == 1 || region == 2);
    ASSERT_GT(distance, 0.0);
    double d = 0.0;
    ASSERT_EQ(0, geoMag.calculateVariance(geodetic(r[4], r[5], r[6]), r[3], d));
    const double bound = region == 1 ? std::max(1e-8, 1e-7 / distance) : (distance < 1e-3 ? 5e-6 : 1e-8);
    EXPECT_LE(angleDiffDeg(d * RAD2DEG, r[7]), bound) << r[0] << " " << r[3] << " " << r[4] << " " << r[5];
  }
}

// ---------------------------------------------------------------------------------------------
// Epochs and dates

TEST(WorldMagneticModel, EpochOfADate)
{
  struct Case { int day; int year; int epoch; };
  const Case cases[] = {
    { 0, 1900, 1985 }, { 180, 1980, 1985 }, { 364, 1984, 1985 }, { 0, 1985, 1985 }, { 365, 1988, 1985 },
    { 364, 1989, 1985 }, { 0, 1990, 1990 }, { 364, 1994, 1990 }, { 0, 1995, 1995 }, { 364, 1999, 1995 },
    { 0, 2000, 2000 }, { 200, 2002, 2000 }, { 364, 2004, 2000 }, { 0, 2005, 2005 }, { 364, 2009, 2005 },
    { 0, 2010, 2010 }, { 364, 2014, 2010 }, { 0, 2015, 2015 }, { 365, 2019, 2015 }, { 0, 2020, 2020 },
    { 200, 2024, 2020 }, { 0, 2025, 2020 },
  };
  const Vec3 position = geodetic(10, 20, 0);
  for (const Case& c : cases)
  {
    WorldMagneticModel::GeoMag geoMag;
    double d = 0.0;
    ASSERT_EQ(0, geoMag.calculateVariance(position, c.day, c.year, d));
    EXPECT_EQ(c.epoch, geoMag.epoch()) << c.day << " " << c.year;
    // the decimal year of the day/year form is year + day / 365.25
    WorldMagneticModel::GeoMag decimal;
    double byYear = 0.0;
    ASSERT_EQ(0, decimal.calculateVariance(position, c.year + c.day / 365.25, byYear));
    EXPECT_EQ(d, byYear) << c.day << " " << c.year;
  }
}

TEST(WorldMagneticModel, DatesBeforeTheOldestEpochUseItsModel)
{
  // The rows before 1985 of the synthesis fixture were computed with WMM-85 extrapolated back
  const auto rows = readTable(testData("wmm_synthesis.csv"), ",", 1, 6);
  int checked = 0;
  for (const auto& r : rows)
  {
    if (r[1] >= 1985.0)
      continue;
    EXPECT_EQ(1985, static_cast<int>(r[0]));
    const Vec3 position = geodetic(r[2], r[3], r[4]);
    if (r[1] == std::floor(r[1]))
    {
      WorldMagneticModel model;
      double d = 0.0;
      ASSERT_EQ(0, model.calculateMagneticVariance(position, 0, static_cast<int>(r[1]), d));
      EXPECT_LE(angleDiffDeg(d * RAD2DEG, r[5]), 1e-8) << r[1];
      EXPECT_EQ(1985, model.geoMag()->epoch());
    }
    EXPECT_LE(angleDiffDeg(declinationDeg(position, r[1]), r[5]), 1e-8) << r[1];
    ++checked;
  }
  EXPECT_GE(checked, 3);
}

TEST(WorldMagneticModel, EachModelsForecastMeetsTheNextEpoch)
{
  // The older model on the last day before a boundary (about five years after its epoch)
  // against the newer model on the boundary's first day: five-year forecasts miss by a few
  // tenths of a degree at mid latitudes (at most 0.32 over these cities and boundaries; near the
  // dip poles and in the South Atlantic, where the horizontal field is weak, they miss by more).
  const double cities[][2] = {
    { 51.5, -0.1 }, { 38.9, -77.0 }, { 35.7, 139.7 }, { -33.9, 151.2 }, { 55.8, 37.6 },
    { 39.9, 116.4 }, { 19.4, -99.1 }, { 40.0, -105.0 }, { 28.6, 77.2 }, { -37.8, 145.0 },
  };
  for (const int boundary : { 1990, 1995, 2000, 2005 })
  {
    for (const auto& city : cities)
    {
      const Vec3 position = geodetic(city[0], city[1], 0.0);
      WorldMagneticModel::GeoMag before;
      WorldMagneticModel::GeoMag after;
      double forecast = 0.0;
      double value = 0.0;
      ASSERT_EQ(0, before.calculateVariance(position, 364, boundary - 1, forecast));
      ASSERT_EQ(0, after.calculateVariance(position, 0, boundary, value));
      EXPECT_EQ(boundary - 5, before.epoch());
      EXPECT_EQ(boundary, after.epoch());
      EXPECT_LE(angleDiffDeg(forecast * RAD2DEG, value * RAD2DEG), 0.4) << boundary << " " << city[0] << " " << city[1];
    }
  }
}

TEST(WorldMagneticModel, ClampedDatesEvaluateAs2025AndWarnOnce)
{
  if (WorldMagneticModel::GeoMag::tooLateWarned())
    GTEST_SKIP() << "a late date was already clamped in this process (repeated run)";

  korvNotify::CaptureSink sink;
  const Vec3 position = geodetic(40.0, -105.0, 1600.0);
  double at2025 = 0.0;
  {
    WorldMagneticModel::GeoMag reference;
    ASSERT_EQ(0, reference.calculateVariance(position, 0, 2025, at2025));  // day 0 of 2025: not clamped
  }
  EXPECT_TRUE(sink.messages().empty()) << "1 January 2025 is inside the model's life";
  EXPECT_FALSE(WorldMagneticModel::GeoMag::tooLateWarned());

  WorldMagneticModel model;
  double clamped = 0.0;
  // 19 December 2026 at noon: the 353rd day of the year (day 352 counted from 0)
  const TimeStamp december19(2026, Seconds(352 * 86400.0 + 12 * 3600.0));
  ASSERT_EQ(0, model.calculateMagneticVariance(position, december19, clamped));
  EXPECT_EQ(at2025, clamped);
  EXPECT_EQ(2020, model.geoMag()->epoch());
  EXPECT_EQ(1u, model.geoMag()->syntheses());
  ASSERT_EQ(1u, sink.messages().size());
  EXPECT_EQ(korvNotify::NOTIFY_WARN, sink.messages()[0].severity) << "a documented fallback, not an error";
  EXPECT_EQ("World magnetic model: day 353 of 2026 is past the model's range (1985 to the start of 2025); "
            "magnetic north for later dates is computed as at the start of 2025",
    sink.messages()[0].text);
  EXPECT_TRUE(WorldMagneticModel::GeoMag::tooLateWarned());

  // 2 January 2025 is clamped as well: the same keys, so the stored value comes back without a new synthesis
  double jan2 = 0.0;
  ASSERT_EQ(0, model.calculateMagneticVariance(position, 1, 2025, jan2));
  EXPECT_EQ(clamped, jan2);
  EXPECT_EQ(1u, model.geoMag()->syntheses());
  double again = 0.0;
  ASSERT_EQ(0, model.calculateMagneticVariance(position, 1, 2025, again));
  EXPECT_EQ(clamped, again);
  EXPECT_EQ(1u, model.geoMag()->syntheses());

  // later clamps, by other calculators and the decimal form, stay silent
  WorldMagneticModel::GeoMag other;
  double late = 0.0;
  ASSERT_EQ(0, other.calculateVariance(position, 2031.7, late));
  EXPECT_EQ(clamped, late);
  ASSERT_EQ(0, other.calculateVariance(position, 0, 3000, late));
  EXPECT_EQ(clamped, late);
  EXPECT_EQ(1u, sink.messages().size());
}

// ---------------------------------------------------------------------------------------------
// Caches

TEST(WorldMagneticModel, ChangingSomeKeysGivesTheFullEvaluation)
{
  struct Step { double lat; double lon; double h; double year; };
  // each step changes one or two keys of the one before; includes both poles and an epoch change
  // at the same decimal year (day 366 of 2019 is 2020.002 with the 2015 model)
  const Step steps[] = {
    { 45, 10, 0, 2021.3 }, { 45, 10, 0, 2021.3 }, { 46, 10, 0, 2021.3 }, { 46, 11, 0, 2021.3 },
    { 46, 11, 9000, 2021.3 }, { 46, 11, 9000, 2022.9 }, { 90, 11, 9000, 2022.9 }, { 90, -170, 9000, 2022.9 },
    { -90, -170, 9000, 2022.9 }, { -90, -170, 9000, 2012.0 }, { -30, -170, 9000, 2012.0 }, { -30, 60, 0, 2006.0 },
  };
  WorldMagneticModel::GeoMag shared;
  for (const Step& s : steps)
  {
    double cached = 0.0;
    double full = 0.0;
    WorldMagneticModel::GeoMag fresh;
    ASSERT_EQ(0, shared.calculateVariance(geodetic(s.lat, s.lon, s.h), s.year, cached));
    ASSERT_EQ(0, fresh.calculateVariance(geodetic(s.lat, s.lon, s.h), s.year, full));
    EXPECT_EQ(full, cached) << s.lat << " " << s.lon << " " << s.h << " " << s.year;
  }
  EXPECT_EQ(11u, shared.syntheses());  // the repeated first step came from the cache

  // same decimal year, other epoch: 2019 day 366 (2015 model) against 2020.002... (2020 model)
  const Vec3 position = geodetic(20, 30, 0);
  const double t = 2019 + 366 / 365.25;
  double old = 0.0;
  double current = 0.0;
  ASSERT_EQ(0, shared.calculateVariance(position, 366, 2019, old));
  EXPECT_EQ(2015, shared.epoch());
  ASSERT_EQ(0, shared.calculateVariance(position, t, current));
  EXPECT_EQ(2020, shared.epoch());
  EXPECT_NE(old, current);
  WorldMagneticModel::GeoMag fresh;
  double full = 0.0;
  ASSERT_EQ(0, fresh.calculateVariance(position, t, full));
  EXPECT_EQ(full, current);
}

TEST(WorldMagneticModel, FirstCallAtAnyDateIsComputed)
{
  // Nothing a caller passes may be taken for the keys of a cached evaluation on the first call:
  // the decimal year -1000.0 (year -1000, day 0) and an altitude of -1000 km included.
  const Vec3 position = geodetic(12.0, 34.0, -1.0e6);
  WorldMagneticModel::GeoMag first;
  WorldMagneticModel::GeoMag warmed;
  double a = 0.0;
  double b = 0.0;
  ASSERT_EQ(0, warmed.calculateVariance(geodetic(1, 2, 3), 0, 2010, b));
  ASSERT_EQ(0, first.calculateVariance(position, 0, -1000, a));
  ASSERT_EQ(0, warmed.calculateVariance(position, 0, -1000, b));
  EXPECT_EQ(b, a);
  EXPECT_EQ(1u, first.syntheses());
  EXPECT_EQ(2u, warmed.syntheses());
}

// ---------------------------------------------------------------------------------------------
// Failures

TEST(WorldMagneticModel, InputsThatAreNotFiniteAnswer1)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Vec3 bad[] = { Vec3(nan, 0, 0), Vec3(0, inf, 0), Vec3(0, 0, -inf) };
  WorldMagneticModel model;
  for (const Vec3& p : bad)
  {
    double v = 42.0;
    EXPECT_EQ(1, model.calculateMagneticVariance(p, 0, 2021, v));
    EXPECT_EQ(42.0, v);
    double bearing = 1.0;
    EXPECT_EQ(1, model.calculateTrueBearing(p, TimeStamp(2021, Seconds()), bearing));
    EXPECT_EQ(1, model.calculateMagneticBearing(p, TimeStamp(2021, Seconds()), bearing));
    EXPECT_EQ(1.0, bearing);
  }
  WorldMagneticModel::GeoMag geoMag;
  double v = 42.0;
  EXPECT_EQ(1, geoMag.calculateVariance(geodetic(0, 0, 0), nan, v));
  EXPECT_EQ(1, geoMag.calculateVariance(geodetic(0, 0, 0), -inf, v));
  EXPECT_EQ(42.0, v);
  EXPECT_EQ(0u, geoMag.syntheses());
}

TEST(WorldMagneticModel, ModelWithoutCalculatorAnswers1)
{
  WorldMagneticModel model;
  WorldMagneticModel moved(std::move(model));
  ASSERT_NE(nullptr, moved.geoMag());
  EXPECT_EQ(nullptr, model.geoMag());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
  double v = 42.0;
  double bearing = 1.0;
  EXPECT_EQ(1, model.calculateMagneticVariance(geodetic(0, 0, 0), 0, 2021, v));
  EXPECT_EQ(1, model.calculateMagneticVariance(geodetic(0, 0, 0), TimeStamp(2021, Seconds()), v));
  EXPECT_EQ(1, model.calculateTrueBearing(geodetic(0, 0, 0), TimeStamp(2021, Seconds()), bearing));
  EXPECT_EQ(1, model.calculateMagneticBearing(geodetic(0, 0, 0), TimeStamp(2021, Seconds()), bearing));
  EXPECT_EQ(42.0, v);
  EXPECT_EQ(1.0, bearing);
  EXPECT_EQ(0, moved.calculateMagneticVariance(geodetic(0, 0, 0), 0, 2021, v));
}

// ---------------------------------------------------------------------------------------------
// Bearings

TEST(WorldMagneticModel, TimeStampFormDropsTheTimeOfDay)
{
  const Vec3 position = geodetic(-33.0, 109.0, 51000.0);
  WorldMagneticModel model;
  double byStamp = 0.0;
  double byDay = 0.0;
  ASSERT_EQ(0, model.calculateMagneticVariance(position, TimeStamp(2022, Seconds(31 * 86400.0 + 86399.9)), byStamp));
  ASSERT_EQ(0, model.calculateMagneticVariance(position, 31, 2022, byDay));
  EXPECT_EQ(byDay, byStamp);
  EXPECT_EQ(1u, model.geoMag()->syntheses());
}

TEST(WorldMagneticModel, BearingsWrapIntoAFullTurn)
{
  // 2020.0, 48 km, (80, -96): declination -37.40 deg in NOAA's test values
  const Vec3 position = geodetic(80.0, -96.0, 48000.0);
  const TimeStamp time(2020, Seconds());
  WorldMagneticModel model;
  double v = 0.0;
  ASSERT_EQ(0, model.calculateMagneticVariance(position, time, v));
  EXPECT_NEAR(-37.40, v * RAD2DEG, 0.01);

  double bearing = 0.1;
  ASSERT_EQ(0, model.calculateTrueBearing(position, time, bearing));
  EXPECT_EQ(angFix(0.1 + v, ANGLEEXTENTS_TWOPI), bearing);
  EXPECT_NEAR(TWO_PI + 0.1 + v, bearing, 1e-12);  // below zero, so a full turn is added

  ASSERT_EQ(0, model.calculateMagneticBearing(position, time, bearing));
  EXPECT_NEAR(0.1, bearing, 1e-12);

  bearing = 6.0;  // 6.0 - v passes 2 pi
  ASSERT_EQ(0, model.calculateMagneticBearing(position, time, bearing));
  EXPECT_NEAR(6.0 - v - TWO_PI, bearing, 1e-12);
  EXPECT_EQ(1u, model.geoMag()->syntheses());
}

// ---------------------------------------------------------------------------------------------
// Datum conversion

TEST(MagneticDatumConvert, MagneticReferences)
{
  const Vec3 position = geodetic(-29.0, -110.0, 94000.0);
  const TimeStamp time(2021, Seconds(100 * 86400.0));
  WorldMagneticModel model;
  double v = 0.0;
  ASSERT_EQ(0, model.calculateMagneticVariance(position, time, v));
  ASSERT_GT(std::fabs(v), 0.1);

  const double u = 0.5;
  struct Case { CoordinateSystem system; MagneticVariance in; MagneticVariance out; double bearing; double expected; };
  const Case cases[] = {
    // user variance 0.5: 0.2 from user to true is 2 pi - 0.3
    { COORD_SYS_LLA, MAGVAR_USER, MAGVAR_TRUE, 0.2, TWO_PI - 0.3 },
    { COORD_SYS_LLA, MAGVAR_TRUE, MAGVAR_USER, 0.2, 0.7 },
    { COORD_SYS_NED, MAGVAR_TRUE, MAGVAR_USER, 6.0, 6.5 - TWO_PI },
    // earth-centred systems and equal references: unchanged, even outside [0, 2 pi)
    { COORD_SYS_ECEF, MAGVAR_USER, MAGVAR_TRUE, 7.0, 7.0 },
    { COORD_SYS_ECI, MAGVAR_TRUE, MAGVAR_WMM, -1.0, -1.0 },
    { COORD_SYS_LLA, MAGVAR_WMM, MAGVAR_WMM, 9.0, 9.0 },
    { COORD_SYS_LLA, MAGVAR_TRUE, MAGVAR_TRUE, -2.0, -2.0 },
    // the model
    { COORD_SYS_LLA, MAGVAR_WMM, MAGVAR_TRUE, 1.0, angFix(1.0 + v, ANGLEEXTENTS_TWOPI) },
    { COORD_SYS_LLA, MAGVAR_TRUE, MAGVAR_WMM, 1.0, angFix(1.0 - v, ANGLEEXTENTS_TWOPI) },
    { COORD_SYS_LLA, MAGVAR_WMM, MAGVAR_USER, 1.0, angFix(angFix(1.0 + v, ANGLEEXTENTS_TWOPI) + u, ANGLEEXTENTS_TWOPI) },
    { COORD_SYS_LLA, MAGVAR_USER, MAGVAR_WMM, 1.0, angFix(1.0 - u - v, ANGLEEXTENTS_TWOPI) },
    // values other than 1, 2, 3 act as true north
    { COORD_SYS_LLA, static_cast<MagneticVariance>(7), MAGVAR_USER, 1.0, 1.5 },
    { COORD_SYS_LLA, MAGVAR_TRUE, static_cast<MagneticVariance>(0), 7.0, 7.0 - TWO_PI },
  };
  MagneticDatumConvert convert;
  for (const Case& c : cases)
  {
    EXPECT_NEAR(c.expected, convert.convertMagneticDatum(position, time, c.bearing, c.system, c.in, c.out, u), 1e-12)
      << c.system << " " << c.in << " -> " << c.out << " " << c.bearing;
  }
}

TEST(MagneticDatumConvert, ModelFailureKeepsTheBearing)
{
  MagneticDatumConvert convert;
  const Vec3 bad(std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0);
  const TimeStamp time(2021, Seconds());
  EXPECT_DOUBLE_EQ(7.0 - TWO_PI, convert.convertMagneticDatum(bad, time, 7.0, COORD_SYS_LLA, MAGVAR_WMM, MAGVAR_TRUE, 0.0));
  EXPECT_DOUBLE_EQ(0.25, convert.convertMagneticDatum(bad, time, 0.75, COORD_SYS_LLA, MAGVAR_WMM, MAGVAR_USER, -0.5));
}

TEST(MagneticDatumConvert, VerticalDatums)
{
  struct Case { CoordinateSystem system; VerticalDatum in; VerticalDatum out; double expected; };
  const Case cases[] = {
    { COORD_SYS_LLA, VERTDATUM_WGS84, VERTDATUM_USER, 90.0 },
    { COORD_SYS_LLA, VERTDATUM_USER, VERTDATUM_WGS84, 110.0 },
    { COORD_SYS_LLA, VERTDATUM_WGS84, VERTDATUM_MSL, 100.0 },
    { COORD_SYS_LLA, VERTDATUM_MSL, VERTDATUM_USER, 90.0 },
    { COORD_SYS_LLA, VERTDATUM_USER, VERTDATUM_MSL, 110.0 },
    { COORD_SYS_LLA, VERTDATUM_USER, VERTDATUM_USER, 100.0 },
    { COORD_SYS_ENU, VERTDATUM_USER, VERTDATUM_MSL, 100.0 },
    { COORD_SYS_ENU, VERTDATUM_USER, VERTDATUM_WGS84, 110.0 },
    { COORD_SYS_NED, VERTDATUM_MSL, VERTDATUM_USER, 100.0 },
    { COORD_SYS_NWU, VERTDATUM_WGS84, VERTDATUM_MSL, 100.0 },
    { COORD_SYS_XEAST, VERTDATUM_USER, VERTDATUM_MSL, 100.0 },
    { COORD_SYS_GTP, VERTDATUM_WGS84, VERTDATUM_USER, 90.0 },
    { COORD_SYS_ECEF, VERTDATUM_WGS84, VERTDATUM_USER, 100.0 },
    { COORD_SYS_ECI, VERTDATUM_USER, VERTDATUM_WGS84, 100.0 },
  };
  MagneticDatumConvert convert;
  const TimeStamp time(2021, Seconds());
  for (const Case& c : cases)
  {
    EXPECT_EQ(c.expected, convert.convertVerticalDatum(Vec3(0.1, 0.2, 100.0), time, c.system, c.in, c.out, 10.0))
      << c.system << " " << c.in << " -> " << c.out;
  }
}
