/*
 * Checks the reading of MGRS grid references and their conversion to latitude and longitude in
 * radians. The steps are tested one by one: breakMgrsString splits the text, convertMgrsToUtm
 * (zones 1 to 60) or convertMgrsToUps (zone 0, the polar areas) places the square on its grid, and
 * a further call turns grid coordinates into geodetic ones; convertMgrsToGeodetic is tested as the
 * whole path. The calls return 0 on success and 1 on failure, with a message in an optional
 * string. The last two tests compare with reference files in the directory named by
 * KORV_CORE_TESTDATA and fail if it is not set.
 */
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Mgrs.h"
#include "core/NumberText.h"
#include "core/tests/ScopedLocale.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace mgrsTestFile
{

using korvCore::Mgrs;

namespace
{

const double PI = 3.141592653589793;
// Radians per degree: the conversions return radians, while the reference files hold degrees.
const double DEG = 0.017453292519943295;

}

TEST(Mgrs, BreakMgrsString)
{
  struct Case
  {
    std::string text;
    int zone;
    std::string letters;
    double easting;
    double northing;
  };
  // The digits are cut into two equal halves, and the number of digits in a half sets its unit:
  // five digits count metres, two count kilometres. So 2306 becomes 23 and 06, that is 23000 m and
  // 6000 m, while 23 becomes 2 and 3, that is 20000 m and 30000 m.
  const Case cases[] = {
    {"4QFJ1234567890", 4, "QFJ", 12345, 67890},
    {"18SUJ", 18, "SUJ", 0, 0},
    {"18SUJ2306", 18, "SUJ", 23000, 6000},
    {"18SUJ23", 18, "SUJ", 20000, 30000},                 // one digit: 10 km
    {"18SUJ123456789012", 18, "SUJ", 12345.6, 78901.2},   // six digits: decimetres
    {"18suj2306", 18, "SUJ", 23000, 6000},
    {" 18 S UJ 23 06 ", 18, "SUJ", 23000, 6000},
    {"\"18SUJ2306\"", 18, "SUJ", 23000, 6000},
    {"'18SUJ2306'", 18, "SUJ", 23000, 6000},
    {"04QFJ", 4, "QFJ", 0, 0},
    {"ZGC1234567890", 0, "ZGC", 12345, 67890},             // polar: no zone digits
    {"0ZGC1234567890", 0, "ZGC", 12345, 67890},            // zone 0 written out
    {"60XWJ00000000", 60, "XWJ", 0, 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    // These starting values match no expected result, so an output that was never written shows up
    // as a mismatch.
    int zone = -1;
    std::string letters;
    double easting = -1;
    double northing = -1;
    std::string err = "untouched";
    // ASSERT leaves the test at the first text that cannot be read, since the outputs would mean
    // nothing; the cases after it are then not run.
    ASSERT_EQ(0, Mgrs::breakMgrsString(c.text, zone, letters, easting, northing, &err));
    EXPECT_EQ(c.zone, zone);
    EXPECT_EQ(c.letters, letters);
    EXPECT_NEAR(c.easting, easting, 1e-9);
    EXPECT_NEAR(c.northing, northing, 1e-9);
    // Success must not touch the error text, so a caller cannot tell success from an empty message
    // and has to look at the status.
    EXPECT_EQ("untouched", err);
  }
}

TEST(Mgrs, TextErrors)
{
  // A number of 310 nines exceeds the largest double, about 1.8e308. The 310 zeros are just as
  // long but read as 0, so the easting half passes and the failure is reported for the northing
  // half.
  const std::string longDigits(310, '9');
  const std::string longZeros(310, '0');
  struct Case
  {
    std::string text;
    std::string message;
  };
  // Column letters repeat every three zones: zone 4 uses A to H, so S fails, and zone 5 uses J to
  // R, so A fails. 4QFJ123 has three digits, which cannot be halved. The byte \xC3 is negative
  // where char is signed, so it must be rejected without being taken for a letter; its escape ends
  // at J because J is not a hexadecimal digit.
  const Case cases[] = {
    {"", "Invalid MGRS string: Missing grid zone designator."},
    {"123456", "Invalid MGRS string: Missing grid zone designator."},
    {"aGC1234", "Invalid MGRS string: expected zone number."},
    {"QFJ1234", "Invalid MGRS string: expected zone number."},
    {"99999999999QFJ", "Invalid MGRS string: expected zone number."},
    {"61QFJ1234", "Invalid MGRS string: zone number out of range (0-60)."},
    {"4QFJK1234", "Invalid MGRS string: GZD or Grid Sqare ID is too large."},
    {"4Q1J1234", "Invalid MGRS string: Invalid character found."},
    {"4QF1234", "Invalid MGRS string: GZD or Grid Sqare ID missing."},
    {"4QIJ1234", "Invalid MGRS string: Invalid character found."},
    {"4qfo1234", "Invalid MGRS string: Invalid character found."},
    {"4Q-J1234", "Invalid MGRS string: Invalid character found."},
    {"4Q\xC3J1234", "Invalid MGRS string: Invalid character found."},
    {"4QFJ123", "Invalid MGRS string: Numeric easting and northing location are different length."},
    {"4QFJ" + longDigits + longDigits, "Invalid MGRS string: Numeric easting location is not a valid number."},
    {"4QFJ" + longZeros + longDigits, "Invalid MGRS string: Numeric northing location is not a valid number."},
    {"32XMH1234", "Invalid MGRS coordinate: Zones 32X, 34X, and 36X do not exist."},
    {"34XDJ1234", "Invalid MGRS coordinate: Zones 32X, 34X, and 36X do not exist."},
    {"36XWJ1234", "Invalid MGRS coordinate: Zones 32X, 34X, and 36X do not exist."},
    {"31VEF1234", "Invalid MGRS coordinate: Zone 31V must have grid column letter D or lower."},
    {"4QFW1234", "Invalid MGRS coordinate: Grid row letter is out of range."},
    {"4QSJ1234", "Invalid MGRS coordinate: Grid column letter is out of range."},
    {"5QAJ1234", "Invalid MGRS coordinate: Grid column letter is out of range."},
    {"4BFJ1234", "Invalid MGRS coordinate: Latitude band letter is invalid."},
    {"4YFJ1234", "Invalid MGRS coordinate: Latitude band letter is invalid."},
    {"0SUJ1234", "Invalid UPS coordinate: First letter of GZD must be A, B, Y, or Z."},
    {"AAA1234", "Grid column letter is not valid for provided GZD."},
    {"BDA1234", "Grid column letter is not valid for provided GZD."},
    {"ZKA1234", "Grid column letter is not valid for provided GZD."},
    {"YJQ1234", "Grid row letter is outside of the range of possible values."},
    {"ZAQ1234", "Grid row letter is outside of the range of possible values."},
  };
  for (const Case& c : cases)
  {
    // Shortens the trace, because two rows carry 620 digits.
    SCOPED_TRACE(c.text.size() > 40 ? c.text.substr(0, 40) + "..." : c.text);
    // A failed conversion must leave the caller's position alone, so these two values have to
    // survive the call.
    double lat = 7.0;
    double lon = 8.0;
    std::string err;
    EXPECT_EQ(1, Mgrs::convertMgrsToGeodetic(c.text, lat, lon, &err));
    EXPECT_EQ(c.message, err);
    EXPECT_EQ(7.0, lat);
    EXPECT_EQ(8.0, lon);
    // Without an error text the status alone reports the failure
    EXPECT_EQ(1, Mgrs::convertMgrsToGeodetic(c.text, lat, lon, nullptr));
  }
}

TEST(Mgrs, MgrsToUtmChecks)
{
  struct Case
  {
    int zone;
    std::string letters;
    double easting;
    double northing;
    std::string message;
  };
  // Calling this step directly reaches input that the text reader would change or refuse. The
  // characters @ and [ are the neighbours of A and Z in ASCII and test both ends of the letter
  // range; the lower-case a shows that letters are not raised to upper case here. The value
  // 100000.5 lies half a metre beyond the 100 km side of a square.
  const Case cases[] = {
    {0, "QFJ", 0, 0, "Invalid MGRS coordinate: Zone is not in range 1-60"},
    {61, "QFJ", 0, 0, "Invalid MGRS coordinate: Zone is not in range 1-60"},
    {4, "QF", 0, 0, "Invalid MGRS coordinate: GZD is invalid."},
    {4, "QFJK", 0, 0, "Invalid MGRS coordinate: GZD is invalid."},
    {4, "QFJ", 100000.5, 0, "Invalid MGRS coordinate: Easting is out of range."},
    {4, "QFJ", 0, 100000.5, "Invalid MGRS coordinate: Northing is out of range."},
    {4, "QFa", 0, 0, "Invalid MGRS coordinate: Grid row letter is out of range."},
    {4, "QF@", 0, 0, "Invalid MGRS coordinate: Grid row letter is out of range."},
    {4, "Q\xC3J", 0, 0, "Invalid MGRS coordinate: Grid column letter is out of range."},
    {4, "[FJ", 0, 0, "Invalid MGRS coordinate: Latitude band letter is invalid."},
    {4, "IFJ", 0, 0, "Invalid MGRS coordinate: Latitude band letter is invalid."},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.letters + " zone " + std::to_string(c.zone));
    bool northern = false;
    double e = 1;
    double n = 2;
    std::string err;
    // The grid outputs start at 1 and 2 and must still hold these values after the failure.
    EXPECT_EQ(1, Mgrs::convertMgrsToUtm(c.zone, c.letters, c.easting, c.northing, northern, e, n, &err));
    EXPECT_EQ(c.message, err);
    EXPECT_EQ(1, e);
    EXPECT_EQ(2, n);
  }

  // There is no lower bound on the position within the square
  bool northern = false;
  double e = 0;
  double n = 0;
  // Square FJ of zone 4 starts at 600000 m east and 2300000 m north, so -5 gives 599995 and
  // 2299995. Band Q lies north of the equator, hence the true flag.
  EXPECT_EQ(0, Mgrs::convertMgrsToUtm(4, "QFJ", -5.0, -5.0, northern, e, n, nullptr));
  EXPECT_TRUE(northern);
  EXPECT_EQ(599995.0, e);
  EXPECT_EQ(2299995.0, n);
}

TEST(Mgrs, MgrsToUpsChecks)
{
  struct Case
  {
    std::string letters;
    std::string message;
  };
  // Polar columns leave out D, E, M, N, V and W, which is why YEA, AMA, BNA, AVA and AWA fail. S
  // fails for B because the eastern half of the south polar area ends at column R. The first
  // letter must already be upper case, as zGC shows.
  const Case cases[] = {
    {"ZG", "Invalid UPS coordinate: GZD string must be 3 characters."},
    {"ZGCC", "Invalid UPS coordinate: GZD string must be 3 characters."},
    {"CGC", "Invalid UPS coordinate: First letter of GZD must be A, B, Y, or Z."},
    {"zGC", "Invalid UPS coordinate: First letter of GZD must be A, B, Y, or Z."},
    {"BSA", "Grid column letter is not valid for provided GZD."},
    {"YEA", "Grid column letter is not valid for provided GZD."},
    {"AMA", "Grid column letter is not valid for provided GZD."},
    {"BNA", "Grid column letter is not valid for provided GZD."},
    {"AVA", "Grid column letter is not valid for provided GZD."},
    {"AWA", "Grid column letter is not valid for provided GZD."},
    {"ZAQ", "Grid row letter is outside of the range of possible values."},
    {"ZA@", "Grid row letter is outside of the range of possible values."},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.letters);
    bool north = false;
    double e = 1;
    double n = 2;
    std::string err;
    EXPECT_EQ(1, Mgrs::convertMgrsToUps(c.letters, 0, 0, north, e, n, &err));
    EXPECT_EQ(c.message, err);
    EXPECT_EQ(1, e);
    EXPECT_EQ(2, n);
  }
}

TEST(Mgrs, UtmToGeodeticChecks)
{
  // NaN is neither below the lower limit nor above the upper one, so a check written as two
  // "outside" comparisons would let it through. The rows with nan hold the range check to
  // rejecting it.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case
  {
    int zone;
    double easting;
    double northing;
    std::string message;
  };
  // Both limits are tested half a metre outside: easting runs from 0 to 1000000 and northing from
  // 0 to 10000000.
  const Case cases[] = {
    {0, 500000, 0, "Invalid UTM coordinate: Zone is not in range 1-60."},
    {61, 500000, 0, "Invalid UTM coordinate: Zone is not in range 1-60."},
    {4, -0.5, 0, "Invalid UTM coordinate: Easting is not within expected range."},
    {4, 1000000.5, 0, "Invalid UTM coordinate: Easting is not within expected range."},
    {4, nan, 0, "Invalid UTM coordinate: Easting is not within expected range."},
    {4, 500000, -0.5, "Invalid UTM coordinate: Northing is not within expected range."},
    {4, 500000, 10000000.5, "Invalid UTM coordinate: Northing is not within expected range."},
    {4, 500000, nan, "Invalid UTM coordinate: Northing is not within expected range."},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.message);
    double lat = 7;
    double lon = 8;
    std::string err;
    EXPECT_EQ(1, Mgrs::convertUtmToGeodetic(c.zone, true, c.easting, c.northing, lat, lon, &err));
    EXPECT_EQ(c.message, err);
    EXPECT_EQ(7, lat);
    EXPECT_EQ(8, lon);
  }

  // A result beyond the date line is wrapped into (-pi, pi]
  double lat = 0;
  double lon = 0;
  std::string err = "untouched";
  // Zone 60 is centred on 177 degrees east. An easting of 999999 is 499999 m further east, about
  // 4.5 degrees at the equator, so the raw longitude of about 181.5 has to come back as about
  // -178.5.
  EXPECT_EQ(0, Mgrs::convertUtmToGeodetic(60, true, 999999, 0, lat, lon, &err));
  EXPECT_EQ("untouched", err);
  EXPECT_LT(lon, -PI + 0.1);
  EXPECT_GT(lon, -PI);
  // The mirror case: zone 1 is centred on 177 degrees west, and an easting of 1 lies about 4.5
  // degrees further west, which wraps to about 178.5 degrees east. Southern northings count up to
  // 10000000 at the equator, so this point is one metre south of it.
  EXPECT_EQ(0, Mgrs::convertUtmToGeodetic(1, false, 1, 9999999, lat, lon, &err));
  EXPECT_GT(lon, PI - 0.1);
  EXPECT_LE(lon, PI);

  // The central meridian at the equator
  err = "untouched";
  // Zone 31 is centred on 6 * 31 - 183 = 3 degrees east, and 500000 is the easting given to every
  // central meridian.
  EXPECT_EQ(0, Mgrs::convertUtmToGeodetic(31, true, 500000, 0, lat, lon, &err));
  EXPECT_EQ(0.0, lat);
  EXPECT_NEAR(3 * DEG, lon, 1e-15);
  EXPECT_EQ("untouched", err);
}

TEST(Mgrs, UpsToGeodeticChecks)
{
  struct Case
  {
    double easting;
    double northing;
    std::string message;
  };
  // An empty message marks a row that must succeed. The range has no tolerance, as -1e-30 is
  // refused. The messages also fix the number format: 4000000.25 needs nine significant digits,
  // while 12345678901 would be printed in full with eleven.
  const Case cases[] = {
    {4000000.5, 2000000, "Easting (4000000.5) is not within the range of UPS: [4000000, 0]."},
    {-1, 2000000, "Easting (-1) is not within the range of UPS: [4000000, 0]."},
    {1234567.891234, 2000000, ""},
    {2000000, 4000000.25, "Northing (4000000.25) is not within the range of UPS: [4000000, 0]."},
    {2000000, -1e-30, "Northing (-1e-30) is not within the range of UPS: [4000000, 0]."},
    {2000000, 12345678901.0, "Northing (1.23456789e+10) is not within the range of UPS: [4000000, 0]."},
    {std::numeric_limits<double>::quiet_NaN(), 2000000, "Easting (nan) is not within the range of UPS: [4000000, 0]."},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.message);
    double lat = 7;
    double lon = 8;
    std::string err = "untouched";
    const int status = Mgrs::convertUpsToGeodetic(true, c.easting, c.northing, lat, lon, &err);
    if (c.message.empty())
    {
      EXPECT_EQ(0, status);
      EXPECT_EQ("untouched", err);
      continue;
    }
    EXPECT_EQ(1, status);
    EXPECT_EQ(c.message, err);
    EXPECT_EQ(7, lat);
    EXPECT_EQ(8, lon);
  }
}

TEST(Mgrs, ExactPoles)
{
  double lat = 1;
  double lon = 1;
  // Easting and northing 2000000 mark the pole in both hemispheres. Every meridian meets there, so
  // the longitude is a matter of convention and must be 0; the latitude is compared without
  // tolerance.
  EXPECT_EQ(0, Mgrs::convertUpsToGeodetic(true, 2000000, 2000000, lat, lon, nullptr));
  EXPECT_EQ(PI / 2, lat);
  EXPECT_EQ(0.0, lon);
  EXPECT_EQ(0, Mgrs::convertUpsToGeodetic(false, 2000000, 2000000, lat, lon, nullptr));
  EXPECT_EQ(-PI / 2, lat);
  EXPECT_EQ(0.0, lon);

  // The same through the MGRS text: the corner of square ZAH is the north pole
  EXPECT_EQ(0, Mgrs::convertMgrsToGeodetic("ZAH0000000000", lat, lon, nullptr));
  EXPECT_EQ(PI / 2, lat);
  EXPECT_EQ(0.0, lon);
  // In the south the same point is the corner of square BAN: its row letter is N, where the north
  // has H.
  EXPECT_EQ(0, Mgrs::convertMgrsToGeodetic("BAN0000000000", lat, lon, nullptr));
  EXPECT_EQ(-PI / 2, lat);
  EXPECT_EQ(0.0, lon);

  // A millimetre from the pole
  EXPECT_EQ(0, Mgrs::convertUpsToGeodetic(true, 2000000.001, 2000000, lat, lon, nullptr));
  // One millimetre is about 1.6e-10 radians of latitude, well inside the tolerance. Growing
  // easting at the north pole leads towards 90 degrees east, so even this small offset must give a
  // longitude of PI / 2.
  EXPECT_NEAR(PI / 2, lat, 1e-9);
  EXPECT_NEAR(PI / 2, lon, 1e-12);
}

TEST(Mgrs, LowerCaseBlanksAndQuotesReadTheSame)
{
  double lat0 = 0;
  double lon0 = 0;
  // Read once before the locales change; the spellings below must then give exactly the same
  // doubles, since they differ only in case, blanks and quotes.
  ASSERT_EQ(0, Mgrs::convertMgrsToGeodetic("18SUJ2306", lat0, lon0, nullptr));
  // Turkish pairs the small i with a dotted capital instead of I, so raising letters to upper case
  // through the locale could give a different answer for i there.
  korvTest::underCAndTurkish([&] {
    for (const char* text : {"18suj2306", "18 SUJ 23 06", "\"18SUJ2306\"", "'18 suj 2306'"})
    {
      double lat = 0;
      double lon = 0;
      std::string err;
      EXPECT_EQ(0, Mgrs::convertMgrsToGeodetic(text, lat, lon, &err)) << text << ": " << err;
      EXPECT_EQ(lat0, lat) << text;
      EXPECT_EQ(lon0, lon) << text;
    }
    // The letters I and O are no square's, in either case and under every locale.
    for (const char* text : {"4qij1234", "4QiJ1234", "4qfo1234"})
    {
      double lat = 7;
      double lon = 8;
      std::string err;
      EXPECT_EQ(1, Mgrs::convertMgrsToGeodetic(text, lat, lon, &err)) << text;
      EXPECT_EQ("Invalid MGRS string: Invalid character found.", err) << text;
    }
  });
}

namespace
{

// One line of the reference file: the text, its corner in degrees and the same corner in grid
// metres. The easting and northing are counted on the whole UTM or UPS grid, not within the
// square, and zone 0 stands for UPS.
struct FixtureRow
{
  std::string mgrs;
  double latDeg;
  double lonDeg;
  int zone;
  bool north;
  double easting;
  double northing;
};

// Reads the rows of a reference file. Fatal assertions need a function that returns void, so
// problems are recorded with ADD_FAILURE: an unset directory or unreadable file gives an empty
// list, and a malformed line is reported and skipped. The caller has to check the number of rows
// before relying on them.
std::vector<FixtureRow> readFixture(const std::string& name)
{
  std::vector<FixtureRow> rows;
  const char* dir = std::getenv("KORV_CORE_TESTDATA");
  if (dir == nullptr)
  {
    ADD_FAILURE() << "KORV_CORE_TESTDATA is not set";
    return rows;
  }
  const std::string path = std::string(dir) + "/" + name;
  std::ifstream in(path);
  if (!in)
  {
    ADD_FAILURE() << "cannot open " << path;
    return rows;
  }
  std::string line;
  bool header = true;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#')
      continue;
    // The column names are the first line that is neither empty nor a # comment, so comments may
    // stand above them.
    if (header)
    {
      header = false;
      continue;
    }
    std::istringstream fields(line);
    FixtureRow row;
    std::string lat, lon, zone, hemisphere, easting, northing;
    // The reads stop at the first missing field, so a line with fewer than seven fields is
    // malformed. The last read has no separator and takes the whole rest of the line.
    if (!std::getline(fields, row.mgrs, ',') || !std::getline(fields, lat, ',') ||
      !std::getline(fields, lon, ',') || !std::getline(fields, zone, ',') ||
      !std::getline(fields, hemisphere, ',') || !std::getline(fields, easting, ',') ||
      !std::getline(fields, northing))
    {
      ADD_FAILURE() << "malformed fixture line: " << line;
      continue;
    }
    row.latDeg = korvCore::cLocaleStrtod(lat);
    row.lonDeg = korvCore::cLocaleStrtod(lon);
    // Throws if the field does not start with a number, so a bad zone is not skipped like a
    // malformed line but ends the test.
    row.zone = std::stoi(zone);
    // Anything other than a plain n counts as south.
    row.north = (hemisphere == "n");
    row.easting = korvCore::cLocaleStrtod(easting);
    row.northing = korvCore::cLocaleStrtod(northing);
    rows.push_back(row);
  }
  return rows;
}

}

// The reference is GeographicLib's GeoConvert (see data/gen_mgrs_geoconvert.py):
// each MGRS text with nine-digit halves and the south-west corner of its 0.1 mm square.
//
// Agreement of the geodetic result, as distance on the ground:
// - UPS and UTM within 3 degrees of the central meridian: 0.05 mm (measured
//   worst 0.007 mm at a zone edge);
// - the parts of the widened zones (32V, 31X..37X) more than 3 degrees from
//   the central meridian: 2 mm. The series in the footpoint latitude loses
//   accuracy there (measured worst 1.38 mm in 32V near 3 E, 63 N).
// The grid step (letters to UTM/UPS) is exact: 1e-6 m, the fixture's rounding.
TEST(Mgrs, MatchesGeoConvert)
{
  const std::vector<FixtureRow> rows = readFixture("mgrs_geoconvert.csv");
  // An empty or shortened file would let the loop below pass without checking much.
  ASSERT_GT(rows.size(), 3000u);

  // The equatorial radius in metres. Treating the earth as a sphere changes the computed distances
  // by less than one percent, which does not matter for differences of millimetres.
  const double earthRadius = 6378137.0;
  const double standardBound = 0.05e-3;
  const double widenedBound = 2e-3;
  double worstStandard = 0.0;
  double worstWidened = 0.0;
  int upsRows = 0;
  int widenedRows = 0;
  for (const FixtureRow& row : rows)
  {
    SCOPED_TRACE(row.mgrs);
    int zone = -1;
    std::string letters;
    double easting = 0;
    double northing = 0;
    std::string err;
    ASSERT_EQ(0, Mgrs::breakMgrsString(row.mgrs, zone, letters, easting, northing, &err)) << err;
    ASSERT_EQ(row.zone, zone);

    double gridEasting = 0;
    double gridNorthing = 0;
    bool north = false;
    // The zone decides the grid: zone 0 has no UTM coordinates and goes through UPS.
    if (zone != 0)
    {
      ASSERT_EQ(0, Mgrs::convertMgrsToUtm(zone, letters, easting, northing, north, gridEasting, gridNorthing, &err))
        << err;
    }
    else
    {
      ++upsRows;
      ASSERT_EQ(0, Mgrs::convertMgrsToUps(letters, easting, northing, north, gridEasting, gridNorthing, &err))
        << err;
    }
    EXPECT_EQ(row.north, north);
    EXPECT_NEAR(row.easting, gridEasting, 1e-6);
    EXPECT_NEAR(row.northing, gridNorthing, 1e-6);

    double lat = 0;
    double lon = 0;
    ASSERT_EQ(0, Mgrs::convertMgrsToGeodetic(row.mgrs, lat, lon, &err)) << err;
    const double dNorth = (lat - row.latDeg * DEG) * earthRadius;
    // The remainder brings the difference into -PI to PI, so longitudes just either side of 180
    // degrees count as close. The cosine shortens it to ground distance, so that near a pole,
    // where longitude is poorly determined, a large angle still means little.
    const double dEast = std::remainder(lon - row.lonDeg * DEG, 2 * PI) * earthRadius * std::cos(row.latDeg * DEG);
    const double ground = std::hypot(dNorth, dEast);

    // Zone 32, for example, is centred on 6 * 32 - 183 = 9 degrees east, so a point of 32V at 3
    // degrees east is 6 degrees away and counts as widened. For zone 0 the figure has no meaning,
    // which is why the next line excludes it.
    const double fromCentralMeridian = std::fabs(std::remainder(row.lonDeg - (6.0 * zone - 183.0), 360.0));
    // The 1e-9 keeps a point exactly on a normal zone edge in the strict group despite rounding.
    const bool widened = zone != 0 && fromCentralMeridian > 3.0 + 1e-9;
    if (widened)
    {
      ++widenedRows;
      EXPECT_LT(ground, widenedBound) << "lat " << lat / DEG << " lon " << lon / DEG;
      worstWidened = std::max(worstWidened, ground);
    }
    else
    {
      EXPECT_LT(ground, standardBound) << "lat " << lat / DEG << " lon " << lon / DEG;
      worstStandard = std::max(worstStandard, ground);
    }
  }
  // Makes sure that the polar and the widened rows, which take the less common paths, were really
  // present in the file.
  EXPECT_GT(upsRows, 300);
  EXPECT_GT(widenedRows, 20);
  std::cout << "distance from GeoConvert: worst " << worstStandard * 1000.0 << " mm in standard zones and UPS, "
            << worstWidened * 1000.0 << " mm in widened zones\n";
}

// Squares of zones 1 and 60 that reach across the 180 degree meridian: read with the
// longitude wrapped into (-180, 180], at GeographicLib's corners (data/gen_mgrs_antimeridian.py)
TEST(Mgrs, SquaresAcrossTheAntimeridianWrap)
{
  // These rows have three columns, so readFixture does not fit. Inside a test body ASSERT can be
  // used, so here a missing file or a malformed line ends the test at once.
  const char* dir = std::getenv("KORV_CORE_TESTDATA");
  ASSERT_NE(nullptr, dir) << "KORV_CORE_TESTDATA is not set";
  std::ifstream in(std::string(dir) + "/mgrs_antimeridian.csv");
  ASSERT_TRUE(in.good());
  std::string line;
  bool header = true;
  int rows = 0;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#')
      continue;
    if (header)
    {
      header = false;
      continue;
    }
    std::istringstream fields(line);
    std::string mgrs, latText, lonText;
    ASSERT_TRUE(std::getline(fields, mgrs, ',') && std::getline(fields, latText, ',') && std::getline(fields, lonText))
      << line;
    SCOPED_TRACE(mgrs);
    const double latDeg = korvCore::cLocaleStrtod(latText);
    const double lonDeg = korvCore::cLocaleStrtod(lonText);
    double lat = 0;
    double lon = 0;
    std::string err;
    ASSERT_EQ(0, Mgrs::convertMgrsToGeodetic(mgrs, lat, lon, &err)) << err;
    EXPECT_GT(lon, -PI);
    EXPECT_LE(lon, PI);
    const double dNorth = (lat - latDeg * DEG) * 6378137.0;
    // Here the difference is deliberately not reduced, unlike in MatchesGeoConvert: a longitude
    // left at 180.1 instead of -179.9 would be off by a full turn and fail the bound by thousands
    // of kilometres.
    const double dEast = (lon - lonDeg * DEG) * 6378137.0 * std::cos(latDeg * DEG);
    EXPECT_LT(std::hypot(dNorth, dEast), 1e-3) << "lat " << lat / DEG << " lon " << lon / DEG;
    ++rows;
  }
  // Guards against a file with hardly any rows, for which the loop would pass almost unchecked.
  EXPECT_GE(rows, 10);

  // The reported text: its corner lies at 180.110 W, which is 179.890 E
  double lat = 0;
  double lon = 0;
  // One digit in each half counts in units of 10 km, so 6 and 2 mean 60 km east and 20 km north
  // within the square.
  ASSERT_EQ(0, Mgrs::convertMgrsToGeodetic("01TBM62", lat, lon));
  EXPECT_NEAR(179.890, lon / DEG, 0.001);
}

}  // namespace mgrsTestFile
