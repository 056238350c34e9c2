// The published verification of SGP4: the 33 element sets of SGP4-VER.TLE propagated from their
// start to their stop time (minutes, after column 69 of line 2) with gravity model 1 (WGS-72)
// and mode 'i' through the published reader in run type 'v', against the published output
// tcppver.out. Both files ship with Debian's python3-sgp4; CMake finds them through Debian's
// own interpreter (KORV_SGP4_VERIFICATION_DIR).
//
// Per line: time, position (km) within 1e-6 (1 mm), velocity (km/s) within 1e-9 (1 um/s);
// the classical elements and the calendar date of the long lines (rv2coe, invjday) as text.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/orbitar/SGP4.h"
#include "core/NumberText.h"

namespace
{

std::string verificationFile(const char* name)
{
  const char* dir = std::getenv("KORV_SGP4_VERIFICATION_DIR");
  if (!dir || !*dir)
    return std::string();
  return std::string(dir) + "/" + name;
}

std::vector<std::string> readLines(const std::string& path)
{
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
  {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

struct OutputLine
{
  bool header = false;
  std::string text;           ///< the header, or the fields after the first seven
  std::vector<double> values; ///< time, position, velocity
};

/// The driver's printf, as it writes in the "C" locale
template <typename... Args>
std::string format(const char* fmt, Args... args)
{
  return korvCore::cLocaleFormat(fmt, args...);
}

/// The published test driver: the lines it writes for one set, and the error code that ended it
void runSet(const std::string& l1, const std::string& l2, double ro[3], double vo[3], std::vector<OutputLine>& out,
  std::vector<int>& errors)
{
  constexpr double rad2deg = 180.0 / 3.14159265358979323846;
  char longstr1[130] = { 0 };
  char longstr2[130] = { 0 };
  std::strncpy(longstr1, l1.c_str(), 129);
  std::strncpy(longstr2, l2.c_str(), 129);
  AIAA::elsetrec satrec;
  double startmfe = 0.0, stopmfe = 0.0, deltamin = 0.0;
  AIAA::twoline2rv(longstr1, longstr2, 'v', 'm', 'i', AIAA::wgs72, startmfe, stopmfe, deltamin, satrec);

  OutputLine header;
  header.header = true;
  header.text = format("%ld xx", satrec.satnum);
  out.push_back(header);

  // The state at the epoch; a failure there leaves the previous set's values in ro and vo
  AIAA::sgp4(AIAA::wgs72, satrec, 0.0, ro, vo);
  if (satrec.error != 0)
    errors.push_back(satrec.error);
  out.push_back(OutputLine{ false, "", { satrec.t, ro[0], ro[1], ro[2], vo[0], vo[1], vo[2] } });

  double tumin, mu, radiusearthkm, xke, j2, j3, j4, j3oj2;
  AIAA::getgravconst(AIAA::wgs72, tumin, mu, radiusearthkm, xke, j2, j3, j4, j3oj2);
  double tsince = startmfe;
  if (std::fabs(tsince) > 1.0e-8)
    tsince = tsince - deltamin;
  while (tsince < stopmfe && satrec.error == 0)
  {
    tsince = tsince + deltamin;
    if (tsince > stopmfe)
      tsince = stopmfe;
    AIAA::sgp4(AIAA::wgs72, satrec, tsince, ro, vo);
    if (satrec.error > 0)
    {
      errors.push_back(satrec.error);
      break;
    }
    double p, a, ecc, incl, node, argp, nu, m, arglat, truelon, lonper;
    AIAA::rv2coe(ro, vo, mu, p, a, ecc, incl, node, argp, nu, m, arglat, truelon, lonper);
    int year, mon, day, hr, min;
    double sec;
    AIAA::invjday(satrec.jdsatepoch + tsince / 1440.0, year, mon, day, hr, min, sec);
    OutputLine line{ false, "", { tsince, ro[0], ro[1], ro[2], vo[0], vo[1], vo[2] } };
    line.text = format(" %14.6f %8.6f %10.5f %10.5f %10.5f %10.5f %10.5f %5i%3i%3i %2i:%2i:%9.6f", a,
      ecc, incl * rad2deg, node * rad2deg, argp * rad2deg, nu * rad2deg, m * rad2deg, year, mon, day, hr, min, sec);
    out.push_back(line);
  }
}

/// Whitespace-separated words of a text
std::vector<std::string> words(const std::string& text)
{
  std::istringstream in(text);
  std::vector<std::string> result;
  std::string w;
  while (in >> w)
    result.push_back(w);
  return result;
}

}

TEST(SGP4Verification, ReproducesThePublishedOutput)
{
  const std::string tlePath = verificationFile("SGP4-VER.TLE");
  const std::string outPath = verificationFile("tcppver.out");
  ASSERT_FALSE(tlePath.empty()) << "python3-sgp4 not found by /usr/bin/python3 (scripts/install-deps.sh installs it)";
  const std::vector<std::string> tle = readLines(tlePath);
  const std::vector<std::string> expected = readLines(outPath);
  ASSERT_EQ(700u, expected.size());

  std::vector<OutputLine> actual;
  std::vector<int> errors;
  int sets = 0;
  double ro[3] = { 0.0, 0.0, 0.0 };
  double vo[3] = { 0.0, 0.0, 0.0 };
  for (size_t i = 0; i + 1 < tle.size(); ++i)
  {
    if (tle[i].empty() || tle[i][0] != '1')
      continue;
    runSet(tle[i], tle[i + 1], ro, vo, actual, errors);
    ++sets;
    ++i;
  }
  EXPECT_EQ(33, sets);
  EXPECT_EQ((std::vector<int>{ 1, 1, 6, 6, 4, 3, 6 }), errors);
  ASSERT_EQ(expected.size(), actual.size());

  double worstR = 0.0;
  double worstV = 0.0;
  for (size_t i = 0; i < expected.size(); ++i)
  {
    SCOPED_TRACE("tcppver.out line " + std::to_string(i + 1) + ": " + expected[i]);
    const OutputLine& a = actual[i];
    if (a.header)
    {
      EXPECT_EQ(expected[i], a.text);
      continue;
    }
    const std::vector<std::string> e = words(expected[i]);
    ASSERT_GE(e.size(), 7u);
    EXPECT_NEAR(korvCore::cLocaleStrtod(e[0]), a.values[0], 1e-8);
    for (int k = 1; k <= 3; ++k)
    {
      const double d = std::fabs(korvCore::cLocaleStrtod(e[k]) - a.values[k]);
      worstR = std::max(worstR, d);
      EXPECT_LE(d, 1e-6) << "position component " << k;
    }
    for (int k = 4; k <= 6; ++k)
    {
      const double d = std::fabs(korvCore::cLocaleStrtod(e[k]) - a.values[k]);
      worstV = std::max(worstV, d);
      EXPECT_LE(d, 1e-9) << "velocity component " << k - 3;
    }
    if (e.size() > 7)
    {
      const std::vector<std::string> rest(e.begin() + 7, e.end());
      EXPECT_EQ(rest, words(a.text));
    }
  }
  std::printf("worst difference from tcppver.out: %.3g km, %.3g km/s\n", worstR, worstV);
}
