// MGRS text against GeoConvert (mgrs_text.csv), against korvCore's reader, and
// its format checks.

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <GeographicLib/UTMUPS.hpp>
#include <gtest/gtest.h>

#include "core/Mgrs.h"
#include "utils/MgrsConvert.h"
#include "utils/tests/UtilsTestSupport.h"

namespace
{
// The table and GeographicLib use degrees while MgrsConvert takes and returns radians, so values
// are converted at each crossing.
constexpr double kRadiansPerDegree = M_PI / 180.0;

// One line of mgrs_text.csv: the input point, its MGRS text, and two independent references for
// the way back, namely the south-west corner in degrees and the centre of the square on the grid.
struct Row
{
  double lat, lon;  // degrees
  std::string mgrs;
  double cornerLat, cornerLon;  // degrees
  int centreZone;
  bool north;
  double centreEasting, centreNorthing;  // metres
};

// Reads the table anew on each call. A file that cannot be opened gives an empty vector, not an
// error; the row count asserted in ForwardMatchesGeoConvert is what catches that.
std::vector<Row> rows()
{
  std::ifstream in(utilsTest::testDataDir() + "/mgrs_text.csv");
  std::vector<Row> out;
  std::string line;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#')
      continue;
    // With commas turned to blanks, the >> operators split the line. This works only while no
    // field is empty or contains a blank, since the fields after it would shift.
    for (char& c : line)
      if (c == ',')
        c = ' ';
    std::istringstream fields(line);
    Row r;
    std::string hemisphere;
    fields >> r.lat >> r.lon >> r.mgrs >> r.cornerLat >> r.cornerLon >> r.centreZone >> hemisphere >>
        r.centreEasting >> r.centreNorthing;
    r.north = hemisphere == "n";
    out.push_back(r);
  }
  return out;
}

TEST(MgrsText, ForwardMatchesGeoConvert)
{
  const std::vector<Row> table = rows();
  ASSERT_GT(table.size(), 1000u);
  for (const Row& r : table)
  {
    // The old content shows that the output is replaced, not appended to.
    std::string mgrs = "old";
    std::string error;
    ASSERT_EQ(UTILS::MgrsConvert::geodeticToMgrs(r.lat * kRadiansPerDegree, r.lon * kRadiansPerDegree, mgrs, &error),
              0)
        << error;
    EXPECT_EQ(mgrs, r.mgrs) << r.lat << " " << r.lon;
  }
}

TEST(MgrsText, ReverseGivesTheSouthWestCorner)
{
  for (const Row& r : rows())
  {
    double lat = 0, lon = 0;
    std::string error;
    ASSERT_EQ(UTILS::MgrsConvert::mgrsToGeodetic(r.mgrs, lat, lon, &error), 0) << r.mgrs << ": " << error;
    // GeoConvert's corner (-n).
    EXPECT_NEAR(lat / kRadiansPerDegree, r.cornerLat, 1e-9) << r.mgrs;
    // At a pole every longitude names the same point, so only the latitude is compared there.
    if (std::fabs(r.cornerLat) < 90.0)
    {
      // The remainder folds the difference into -180 to 180 degrees, so a longitude of 180 agrees
      // with one of -180.
      EXPECT_NEAR(std::remainder(lon / kRadiansPerDegree - r.cornerLon, 360.0), 0.0, 1e-9) << r.mgrs;
    }
    // 0.5 m south and west of GeoConvert's square centre, on the grid.
    int zone = 0;
    bool north = false;
    double x = 0, y = 0;
    // The zone of the centre is forced on the corner. A corner close to a zone boundary might
    // otherwise be projected in the neighbouring zone, and its easting could not be compared with
    // the centre's.
    GeographicLib::UTMUPS::Forward(lat / kRadiansPerDegree, lon / kRadiansPerDegree, zone, north, x, y,
                                   r.centreZone);
    // The square is 1 m wide, so its corner lies half a metre below the centre on both axes; the
    // tolerance is a micrometre.
    EXPECT_NEAR(r.centreEasting - x, 0.5, 1e-6) << r.mgrs;
    EXPECT_NEAR(r.centreNorthing - y, 0.5, 1e-6) << r.mgrs;
  }
}

TEST(MgrsText, ReverseAgreesWithKorvCore)
{
  // korvCore states 0.01 mm near the central meridians and 1.4 mm in the widened
  // zones; the bound here is the larger one, as a distance on the sphere.
  for (const Row& r : rows())
  {
    double lat = 0, lon = 0, coreLat = 0, coreLon = 0;
    ASSERT_EQ(UTILS::MgrsConvert::mgrsToGeodetic(r.mgrs, lat, lon, nullptr), 0);
    ASSERT_EQ(korvCore::Mgrs::convertMgrsToGeodetic(r.mgrs, coreLat, coreLon), 0) << r.mgrs;
    // Angle differences become metres by multiplying with the sphere's radius. East-west distances
    // also shrink with the cosine of the latitude, and the remainder keeps a pair on either side
    // of the 180 degree meridian from looking a full turn apart.
    const double north = (lat - coreLat) * 6378137.0;
    const double east = std::remainder(lon - coreLon, 2 * M_PI) * 6378137.0 * std::cos(lat);
    EXPECT_LT(std::hypot(north, east), 0.0015) << r.mgrs;
  }
}

TEST(MgrsText, DivideAndCombine)
{
  struct Case
  {
    const char* mgrs;
    int result;
    const char* zoneAndSquare;
    const char* easting;
    const char* northing;
    const char* error;
  };
  const char* const firstThree = "MGRS string is invalid, expected non-numeric character in the first 3 positions.";
  const char* const sameLength = "MGRS string is invalid, easting and northing are not the same length.";
  const char* const gzd = "MGRS string is invalid, incorrect number of characters in GZD.";
  // The leading part ends at the first digit after the letters, and the rest is cut into equal
  // halves: "32VNM1234567890" leaves ten digits, five for each. Nine digits cannot be halved. The
  // letters must number three, so "3V12" and "32VNMX1234" fail on the leading part.
  const Case cases[] = {
      {"32VNM1234567890", 0, "32VNM", "12345", "67890", ""},
      {"ZAH0000000000", 0, "ZAH", "00000", "00000", ""},
      {"4QFJ", 0, "4QFJ", "", "", ""},
      {"4QFJ12x4", 0, "4QFJ", "12", "x4", ""},  // after the first digit anything is split as it is
      {"", 1, "", "", "", firstThree},
      {"12345678", 1, "", "", "", firstThree},
      {"123ABC12", 1, "", "", "", firstThree},
      {"32VNM123456789", 1, "", "", "", sameLength},
      {"32VNMX1234", 1, "", "", "", gzd},
      {"3V12", 1, "", "", "", gzd},
  };
  for (const Case& c : cases)
  {
    // The outputs start as "x" so that the failing rows prove that all three are emptied.
    std::string zs = "x", e = "x", n = "x", error;
    EXPECT_EQ(UTILS::MgrsConvert::divideMgrs(c.mgrs, zs, e, n, &error), c.result) << c.mgrs;
    EXPECT_EQ(zs, c.zoneAndSquare) << c.mgrs;
    EXPECT_EQ(e, c.easting) << c.mgrs;
    EXPECT_EQ(n, c.northing) << c.mgrs;
    EXPECT_EQ(error, c.error) << c.mgrs;
  }
  std::string zs, e, n;
  // The error pointer is optional; the result code alone still reports the failure.
  EXPECT_EQ(UTILS::MgrsConvert::divideMgrs("", zs, e, n, nullptr), 1);
  EXPECT_EQ(UTILS::MgrsConvert::combineMgrs("32VNM", "1234567890"), "32VNM1234567890");
  EXPECT_EQ(UTILS::MgrsConvert::combineMgrs("32VNM", "12345", "67890"), "32VNM1234567890");
}

TEST(MgrsText, Validation)
{
  std::string error;
  EXPECT_TRUE(UTILS::MgrsConvert::isValidMgrs("32VNM1234567890", &error));
  EXPECT_TRUE(UTILS::MgrsConvert::isValidMgrs("32VNM", "12345", "67890", &error));
  EXPECT_TRUE(UTILS::MgrsConvert::isValidMgrs("32VNM", "1234567890", nullptr));

  // The three-part form compares the two lengths, here 4 and 5. The two-part form below sees only
  // the joined digits, so it can check no more than that their count is even.
  EXPECT_FALSE(UTILS::MgrsConvert::isValidMgrs("32VNM", "1234", "56789", &error));
  EXPECT_EQ(error, "Easting and Northing lengths do not match");
  EXPECT_FALSE(UTILS::MgrsConvert::isValidMgrs("32VNM", "123456789", &error));
  EXPECT_EQ(error, "Easting/Northing length must be even");

  // A text GeographicLib refuses: its own message, and both angles 0.
  for (const char* bad : {"32VNM123456789", "99ZZZ", "32VNI1234567890", "INV", "", "hello"})
  {
    // Both angles start at 1, so the zeros must be written by the failing call. "INV" belongs in
    // the list because GeographicLib uses it for an undefined position; it has to be reported as
    // an error and not passed on as NaN.
    double lat = 1, lon = 1;
    error.clear();
    EXPECT_EQ(UTILS::MgrsConvert::mgrsToGeodetic(bad, lat, lon, &error), 1) << bad;
    EXPECT_EQ(lat, 0.0) << bad;
    EXPECT_EQ(lon, 0.0) << bad;
    EXPECT_FALSE(error.empty()) << bad;
    EXPECT_FALSE(UTILS::MgrsConvert::isValidMgrs(bad, nullptr)) << bad;
  }
  double lat = 1, lon = 1;
  UTILS::MgrsConvert::mgrsToGeodetic("32VNM123456789", lat, lon, &error);
  EXPECT_EQ(error, "Not an even number of digits in 123456789");  // GeographicLib's message

  std::string mgrs = "old";
  // The angle is in radians: 2.0 is about 114.6 degrees. The failure must also clear the old text,
  // so that a stale position is not taken for the result.
  EXPECT_EQ(UTILS::MgrsConvert::geodeticToMgrs(2.0, 0.0, mgrs, &error), 1);  // latitude beyond the pole
  EXPECT_NE(error.find("Latitude"), std::string::npos) << error;
  EXPECT_EQ(mgrs, "");
  // NaN has to be refused like a latitude out of range, again with an empty text.
  EXPECT_EQ(UTILS::MgrsConvert::geodeticToMgrs(std::nan(""), 0.0, mgrs, &error), 1);
  EXPECT_EQ(mgrs, "");
}
}
