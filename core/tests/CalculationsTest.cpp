#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "standin/notify/korvNotify.h"
#include "core/Angle.h"
#include "core/Calculations.h"
#include "core/CalculationsDetail.h"
#include "core/CoordinateConverter.h"
#include "core/GeoConstants.h"
#include "core/tests/GeoTestSupport.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace calculationsTestFile
{

using namespace korvCore;
using korvCoreTest::readFixture;

namespace
{

/// Difference of two angles in degrees, in [0, 180]
double angleDiffDeg(double a, double b)
{
  return std::fabs(angFixDegrees(a - b, ANGLEEXTENTS_PI));
}

/// Distance (m) between two geodetic positions, through ECEF (chord; fine for the small errors measured here)
double chord(const Vec3& a, const Vec3& b)
{
  Vec3 pa;
  Vec3 pb;
  CoordinateConverter::convertGeodeticPosToEcef(a, pa);
  CoordinateConverter::convertGeodeticPosToEcef(b, pb);
  return (pa - pb).length();
}

class CalculationsTest : public korvCoreTest::ReportCaptureTest
{
};

const double DEG = DEG2RAD;

// ---------------------------------------------------------------------------------------
// Sodano solutions against GeodSolve

TEST_F(CalculationsTest, SodanoInverseMatchesGeodSolve)
{
  const auto rows = readFixture("geodsolve_inverse.csv", 8);
  ASSERT_GT(rows.size(), 300u);
  for (const auto& r : rows)
  {
    const double lat1 = r[0] * DEG, lon1 = r[1] * DEG, lat2 = r[2] * DEG, lon2 = r[3] * DEG, h = r[4];
    const double s12 = r[5];
    double azFwd = 99.0;
    double azBack = 99.0;
    const double s = sodanoInverse(lat1, lon1, h, lat2, lon2, &azFwd, &azBack);
    SCOPED_TRACE(::testing::Message() << "row " << r[0] << "," << r[1] << " -> " << r[2] << "," << r[3] << " h " << h);
    EXPECT_NEAR(s12, s, 5e-8 * s12 + 1e-3);
    // The distance alone answers the same
    EXPECT_EQ(s, sodanoInverse(lat1, lon1, h, lat2, lon2));
    // Azimuths name no direction on a pole
    if (std::fabs(r[0]) == 90.0 || std::fabs(r[2]) == 90.0)
      continue;
    EXPECT_LE(angleDiffDeg(r[6], azFwd * RAD2DEG), 2e-6);
    // GeodSolve's azi2 is the direction of travel at point 2; the back azimuth points the other way
    EXPECT_LE(angleDiffDeg(r[7] + 180.0, azBack * RAD2DEG), 2e-6);
    EXPECT_GT(azFwd, -PI);
    EXPECT_LE(azFwd, PI);
  }
  expectNoReport();
}

TEST_F(CalculationsTest, SodanoInverseKeepsTheClosedFormAwayFromTheAntipode)
{
  // Every row of the GeodSolve table lies outside the antipodal region: the answers are the
  // closed form's, bit for bit
  const auto rows = readFixture("geodsolve_inverse.csv", 8);
  ASSERT_GT(rows.size(), 300u);
  for (const auto& r : rows)
  {
    const double lat1 = r[0] * DEG, lon1 = r[1] * DEG, lat2 = r[2] * DEG, lon2 = r[3] * DEG, h = r[4];
    double azFwd = 0.0, azBack = 0.0, closedFwd = 0.0, closedBack = 0.0, arc = 0.0;
    const double s = sodanoInverse(lat1, lon1, h, lat2, lon2, &azFwd, &azBack);
    const double closed = calcDetail::sodanoInverseClosedForm(lat1, lon1, h, lat2, lon2, &closedFwd, &closedBack, &arc);
    SCOPED_TRACE(::testing::Message() << "row " << r[0] << "," << r[1] << " -> " << r[2] << "," << r[3] << " h " << h);
    EXPECT_LT(arc, PI - calcDetail::SODANO_ANTIPODE_RADIUS);
    EXPECT_EQ(closed, s);
    EXPECT_EQ(closedFwd, azFwd);
    EXPECT_EQ(closedBack, azBack);
  }
}

TEST_F(CalculationsTest, SodanoInverseNearTheAntipodeMatchesGeodSolve)
{
  // Columns: lat1 lon1 lat2 lon2 (deg), h (m), region, s12 (m), azi1, azi2 (deg)
  const auto rows = readFixture("geodsolve_antipodal.csv", 9);
  ASSERT_GT(rows.size(), 60u);
  int inside = 0;
  int outside = 0;
  for (const auto& r : rows)
  {
    const double lat1 = r[0] * DEG, lon1 = r[1] * DEG, lat2 = r[2] * DEG, lon2 = r[3] * DEG, h = r[4];
    const bool region = r[5] == 1.0;
    const double s12 = r[6];
    SCOPED_TRACE(::testing::Message() << "row " << r[0] << "," << r[1] << " -> " << r[2] << "," << r[3] << " h " << h);
    double arc = 0.0;
    const double closed = calcDetail::sodanoInverseClosedForm(lat1, lon1, h, lat2, lon2, nullptr, nullptr, &arc);
    EXPECT_EQ(region, arc > PI - calcDetail::SODANO_ANTIPODE_RADIUS);

    double azFwd = 99.0;
    double azBack = 99.0;
    const double s = sodanoInverse(lat1, lon1, h, lat2, lon2, &azFwd, &azBack);
    if (region)
    {
      ++inside;
      EXPECT_NEAR(s12, s, 1e-3);
      EXPECT_LE(angleDiffDeg(r[7], azFwd * RAD2DEG) * DEG, 1e-9);
      EXPECT_LE(angleDiffDeg(r[8] + 180.0, azBack * RAD2DEG) * DEG, 1e-9);
      EXPECT_GT(azFwd, -PI);
      EXPECT_LE(azFwd, PI);
      EXPECT_GT(azBack, -PI);
      EXPECT_LE(azBack, PI);
    }
    else
    {
      ++outside;
      EXPECT_EQ(closed, s);
      EXPECT_NEAR(s12, s, 1e-6 * s12);
    }
  }
  EXPECT_GT(inside, 40);
  EXPECT_GT(outside, 20);

  // The two reported pairs: the closed form was 21.5 km and 81 m off
  EXPECT_NEAR(19992082.268, sodanoInverse(10.0 * DEG, 0.0, 0.0, -10.1 * DEG, 179.9 * DEG), 1e-3);
  EXPECT_NEAR(19872209.154, sodanoInverse(45.0 * DEG, 0.0, 0.0, -44.0 * DEG, 179.0 * DEG), 1e-3);
  EXPECT_GT(std::fabs(calcDetail::sodanoInverseClosedForm(10.0 * DEG, 0.0, 0.0, -10.1 * DEG, 179.9 * DEG,
    nullptr, nullptr, nullptr) - 19992082.268), 20000.0);
  expectNoReport();
}

TEST_F(CalculationsTest, GroundDistanceNearTheAntipodeIsTheGeodesic)
{
  // Altitudes are ignored under WGS_84; the answer is GeodSolve's at h = 0
  const Vec3 from(10.0 * DEG, 0.0, 3000.0);
  const Vec3 to(-10.1 * DEG, 179.9 * DEG, -20.0);
  EXPECT_NEAR(19992082.268, calculateGroundDist(from, to, WGS_84, nullptr), 1e-3);
  EXPECT_NEAR(19992082.268, calculateGroundDist(to, from, WGS_84, nullptr), 1e-3);
  expectNoReport();
}

TEST_F(CalculationsTest, SodanoDirectMatchesGeodSolve)
{
  const auto rows = readFixture("geodsolve_direct.csv", 8);
  ASSERT_GT(rows.size(), 300u);
  for (const auto& r : rows)
  {
    const double lat1 = r[0] * DEG, lon1 = r[1] * DEG, azi1 = r[2] * DEG, s12 = r[3], h = r[4];
    double lat2 = 99.0;
    double lon2 = 99.0;
    double azBack = 99.0;
    sodanoDirect(lat1, lon1, h, s12, azi1, &lat2, &lon2, &azBack);
    SCOPED_TRACE(::testing::Message() << "row " << r[0] << "," << r[1] << " az " << r[2] << " s " << s12 << " h " << h);
    const Vec3 expected(r[5] * DEG, r[6] * DEG, h);
    EXPECT_LE(chord(expected, Vec3(lat2, lon2, h)), 3e-7 * s12 + 1e-3);
    // The back azimuth turns by the angle the position error subtends at the polar axis
    const double azTolerance = (3e-7 * s12 + 1e-3) / ((WGS_A + h) * std::cos(expected.lat())) * RAD2DEG;
    EXPECT_LE(angleDiffDeg(r[7] + 180.0, azBack * RAD2DEG), azTolerance);

    // Each output on its own answers the same
    double only = 0.0;
    sodanoDirect(lat1, lon1, h, s12, azi1, &only);
    EXPECT_EQ(lat2, only);
    sodanoDirect(lat1, lon1, h, s12, azi1, nullptr, &only);
    EXPECT_EQ(lon2, only);
    sodanoDirect(lat1, lon1, h, s12, azi1, nullptr, nullptr, &only);
    EXPECT_EQ(azBack, only);
  }
  expectNoReport();
}

TEST_F(CalculationsTest, SodanoIdenticalAndNearlyIdenticalPoints)
{
  double azFwd = 5.0;
  double azBack = 5.0;
  EXPECT_EQ(0.0, sodanoInverse(0.7, -1.3, 0.0, 0.7, -1.3, &azFwd, &azBack));
  EXPECT_EQ(0.0, azFwd);
  EXPECT_EQ(0.0, azBack);

  // One bit apart: the full formula, a finite distance far below a millimetre
  const double lat = 0.7;
  const double lon = std::nextafter(-1.3, 0.0);
  const double s = sodanoInverse(lat, -1.3, 0.0, std::nextafter(lat, 1.0), lon, &azFwd, &azBack);
  EXPECT_TRUE(std::isfinite(s));
  EXPECT_GT(s, 0.0);
  EXPECT_LT(s, 1e-6);
  EXPECT_TRUE(std::isfinite(azFwd));
  EXPECT_TRUE(std::isfinite(azBack));
  expectNoReport();
}

TEST_F(CalculationsTest, SodanoDirectWithoutOutputsReports)
{
  sodanoDirect(0.1, 0.2, 0.0, 1000.0, 0.3, nullptr, nullptr, nullptr);
  expectOneReport(korvNotify::NOTIFY_ERROR, "sodanoDirect, invalid output params: ");
}

// ---------------------------------------------------------------------------------------
// Geodesic down-range and cross-range

TEST_F(CalculationsTest, GeodesicDownRangeCrossRangeMatchesGeodSolve)
{
  const auto rows = readFixture("geodsolve_drcr.csv", 8);
  ASSERT_GT(rows.size(), 50u);
  for (const auto& r : rows)
  {
    const Vec3 from(r[0] * DEG, r[1] * DEG, r[2]);
    const double yaw = r[3] * DEG;
    const Vec3 to(r[4] * DEG, r[5] * DEG, 0.0);
    const double x = r[6], c = r[7];
    SCOPED_TRACE(::testing::Message() << "yaw " << r[3] << " x " << x << " c " << c);
    const double tolerance = 1e-6 * (std::fabs(x) + std::fabs(c)) + 0.01;
    for (double minDist : { 0.0, 1.0 })
    {
      double dr = 0.0;
      double cr = 0.0;
      EXPECT_EQ(SEARCH_CONVERGED, calculateGeodesicDRCR(from, yaw, to, &dr, &cr, minDist, 1.0));
      EXPECT_NEAR(x, dr, tolerance);
      EXPECT_NEAR(c, cr, tolerance);
    }
  }
  expectNoReport();
}

TEST_F(CalculationsTest, GeodesicDownRangeCrossRangeStatuses)
{
  const Vec3 from(0.5, 0.2, 0.0);
  double lat = 0.0;
  double lon = 0.0;
  // Target 10 km away at azimuth 0.3, heading north: ahead and to the right
  sodanoDirect(from.lat(), from.lon(), 0.0, 10000.0, 0.3, &lat, &lon);
  const Vec3 ahead(lat, lon, 0.0);

  double dr = 5.0;
  double cr = 5.0;
  // Nearer than the minimum distance
  EXPECT_EQ(SEARCH_CONVERGED, calculateGeodesicDRCR(from, 0.0, ahead, &dr, &cr, 20000.0, 1.0));
  EXPECT_EQ(0.0, dr);
  EXPECT_EQ(0.0, cr);

  // Almost on the heading line: the whole distance is down-range
  EXPECT_EQ(SEARCH_CONVERGED, calculateGeodesicDRCR(from, 0.3, ahead, &dr, &cr, 1.0, 1.0));
  EXPECT_NEAR(10000.0, dr, 1e-3);
  EXPECT_EQ(0.0, cr);
  // ... and behind it, negative
  EXPECT_EQ(SEARCH_CONVERGED, calculateGeodesicDRCR(from, 0.3 + PI, ahead, &dr, &cr, 1.0, 1.0));
  EXPECT_NEAR(-10000.0, dr, 1e-3);
  EXPECT_EQ(0.0, cr);

  // Behind and to the right: negative down-range, positive cross-range; behind and to the left
  EXPECT_EQ(SEARCH_CONVERGED, calculateGeodesicDRCR(from, 0.3 + PI + 0.5, ahead, &dr, &cr, 1.0, 1.0));
  EXPECT_NEAR(-10000.0 * std::cos(0.5), dr, 1.0);
  EXPECT_NEAR(10000.0 * std::sin(0.5), cr, 1.0);
  EXPECT_EQ(SEARCH_CONVERGED, calculateGeodesicDRCR(from, 0.3 + PI - 0.5, ahead, &dr, &cr, 1.0, 1.0));
  EXPECT_NEAR(-10000.0 * std::cos(0.5), dr, 1.0);
  EXPECT_NEAR(-10000.0 * std::sin(0.5), cr, 1.0);
  // Ahead and to the left
  EXPECT_EQ(SEARCH_CONVERGED, calculateGeodesicDRCR(from, 0.8, ahead, &dr, &cr, 1.0, 1.0));
  EXPECT_NEAR(10000.0 * std::cos(0.5), dr, 1.0);
  EXPECT_NEAR(-10000.0 * std::sin(0.5), cr, 1.0);

  // One output may be null
  double only = 0.0;
  EXPECT_EQ(SEARCH_CONVERGED, calculateGeodesicDRCR(from, 0.0, ahead, nullptr, &only, 1.0, 1.0));
  EXPECT_NEAR(10000.0 * std::sin(0.3), only, 1.0);
  expectNoReport();

  // Both null
  EXPECT_EQ(SEARCH_FAILED, calculateGeodesicDRCR(from, 0.0, ahead, nullptr, nullptr, 1.0, 1.0));
  expectOneReport(korvNotify::NOTIFY_ERROR, "calculateGeodesicDRCR, invalid output params: ");
}

TEST_F(CalculationsTest, GeodesicDownRangeFootOutsideSearchFails)
{
  // The foot point lies 1 km ahead, the minimum distance is 3 km: no root in the search interval
  const Vec3 from(0.5, 0.2, 0.0);
  double lat = 0.0;
  double lon = 0.0;
  sodanoDirect(from.lat(), from.lon(), 0.0, 5000.0, std::atan2(4.9, 1.0), &lat, &lon);
  double dr = 0.0;
  double cr = 0.0;
  const NumericalSearchType status = calculateGeodesicDRCR(from, 0.0, Vec3(lat, lon, 0.0), &dr, &cr, 3000.0, 1.0);
  EXPECT_TRUE(status == SEARCH_FAILED || status == SEARCH_MAX_ITER_EXCEEDED) << status;
  const auto messages = sink_.messages();
  ASSERT_EQ(1u, messages.size());
  EXPECT_EQ(korvNotify::NOTIFY_ERROR, messages[0].severity);
  const std::string text = (status == SEARCH_FAILED) ?
    "calculateGeodesicDRCR linear search failed to converge to an answer @ " :
    "calculateGeodesicDRCR linear search did not converge to an answer within allowed number of iterations @ ";
  EXPECT_EQ(text, messages[0].text.substr(0, text.size()));
  // followed by the local time as ctime writes it: "Www Mmm dd hh:mm:ss yyyy\n"
  const std::string time = messages[0].text.substr(std::min(text.size(), messages[0].text.size()));
  ASSERT_EQ(25u, time.size()) << time;
  EXPECT_EQ('\n', time.back());
  EXPECT_EQ(':', time[13]);
}

// ---------------------------------------------------------------------------------------
// Earth-model measurements

const Vec3 HOST(0.6, -1.3, 100.0);
/// About 10 km north-east of the host and 900 m higher
const Vec3 TARGET(0.6011, -1.2983, 1000.0);

CoordinateConverter centredOn(const Vec3& lla)
{
  CoordinateConverter cc;
  cc.setReferenceOrigin(lla);
  return cc;
}

TEST_F(CalculationsTest, GroundDistanceByModel)
{
  const CoordinateConverter cc = centredOn(HOST);
  const double geodesic = sodanoInverse(HOST.lat(), HOST.lon(), 0.0, TARGET.lat(), TARGET.lon());

  // WGS_84 ignores both altitudes
  EXPECT_EQ(geodesic, calculateGroundDist(HOST, TARGET, WGS_84, nullptr));
  EXPECT_EQ(geodesic, calculateGroundDist(Vec3(HOST.lat(), HOST.lon(), 5000.0), Vec3(TARGET.lat(), TARGET.lon(), -50.0), WGS_84, &cc));

  // Flat earth and tangent plane ignore the vertical difference; over 10 km they agree with the geodesic to metres
  const double flat = calculateGroundDist(HOST, TARGET, FLAT_EARTH, &cc);
  const double tangent = calculateGroundDist(HOST, TARGET, TANGENT_PLANE_WGS_84, nullptr);
  EXPECT_NEAR(geodesic, flat, 20.0);
  EXPECT_NEAR(geodesic, tangent, 20.0);
  EXPECT_EQ(tangent, calculateGroundDist(HOST, TARGET, TANGENT_PLANE_WGS_84, &cc));
  Coordinate h;
  Coordinate t;
  ASSERT_EQ(0, cc.convert(Coordinate(COORD_SYS_LLA, HOST), h, COORD_SYS_XEAST));
  ASSERT_EQ(0, cc.convert(Coordinate(COORD_SYS_LLA, TARGET), t, COORD_SYS_XEAST));
  EXPECT_NEAR(std::hypot(t.x() - h.x(), t.y() - h.y()), tangent, 1e-9);
  expectNoReport();

  EXPECT_EQ(0.0, calculateGroundDist(HOST, TARGET, PERFECT_SPHERE, nullptr));
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not calculate \"ground\" distance: ");
  EXPECT_EQ(0.0, calculateGroundDist(HOST, TARGET, PERFECT_SPHERE, &cc));
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not calculate \"ground\" distance: ");
  const CoordinateConverter unset;
  EXPECT_EQ(0.0, calculateGroundDist(HOST, TARGET, FLAT_EARTH, &unset));
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not calculate \"ground\" distance: ");
  EXPECT_EQ(0.0, calculateGroundDist(HOST, TARGET, FLAT_EARTH, nullptr));
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not calculate \"ground\" distance: ");
}

TEST_F(CalculationsTest, SlantAndAltitudeByModel)
{
  const CoordinateConverter cc = centredOn(HOST);
  Vec3 a;
  Vec3 b;
  CoordinateConverter::convertGeodeticPosToEcef(HOST, a);
  CoordinateConverter::convertGeodeticPosToEcef(TARGET, b);
  const double ecef = (b - a).length();

  EXPECT_NEAR(ecef, calculateSlant(HOST, TARGET, WGS_84, nullptr), 1e-9);
  EXPECT_NEAR(ecef, calculateSlant(HOST, TARGET, TANGENT_PLANE_WGS_84, nullptr), 1e-6);
  EXPECT_NEAR(ecef, calculateSlant(HOST, TARGET, FLAT_EARTH, &cc), 20.0);
  EXPECT_NEAR(ecef, calculateSlant(HOST, TARGET, PERFECT_SPHERE, nullptr), 0.01 * ecef);

  EXPECT_EQ(-900.0, calculateAltitude(TARGET, HOST, WGS_84, nullptr));
  EXPECT_EQ(900.0, calculateAltitude(HOST, TARGET, WGS_84, nullptr));
  // In the tangent plane the surface curves away: the target sits higher than its altitude says
  const double tangentUp = calculateAltitude(HOST, TARGET, TANGENT_PLANE_WGS_84, nullptr);
  EXPECT_GT(tangentUp, 900.0 - 15.0);
  EXPECT_LT(tangentUp, 900.0);
  // The flat earth does not curve
  EXPECT_NEAR(900.0, calculateAltitude(HOST, TARGET, FLAT_EARTH, &cc), 1e-6);
  expectNoReport();

  const CoordinateConverter unset;
  EXPECT_EQ(0.0, calculateSlant(HOST, TARGET, FLAT_EARTH, &unset));
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not calculate \"slant range\", CoordinateConverter not set for FLAT_EARTH: ");
  EXPECT_EQ(0.0, calculateSlant(HOST, TARGET, static_cast<EarthModelCalculations>(4), &cc));
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not calculate \"slant range\", Unknown coord system: ");
  EXPECT_EQ(0.0, calculateAltitude(HOST, TARGET, PERFECT_SPHERE, &cc));
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not calculate altitude: ");
  EXPECT_EQ(0.0, calculateAltitude(HOST, TARGET, FLAT_EARTH, nullptr));
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not calculate altitude: ");
}

TEST_F(CalculationsTest, AbsAzElCardinalDirections)
{
  struct Case
  {
    const char* name;
    Vec3 to;
    double azimuth;
  };
  const Vec3 from(0.6, -1.3, 0.0);
  const Case cases[] = {
    { "north", Vec3(0.6 + 1e-3, -1.3, 0.0), 0.0 },
    { "east", Vec3(0.6, -1.3 + 1e-3, 0.0), HALF_PI },
    { "south", Vec3(0.6 - 1e-3, -1.3, 0.0), PI },
    { "west", Vec3(0.6, -1.3 - 1e-3, 0.0), 3.0 * HALF_PI },
  };
  for (const EarthModelCalculations model : { WGS_84, TANGENT_PLANE_WGS_84, PERFECT_SPHERE })
  {
    for (const Case& c : cases)
    {
      SCOPED_TRACE(::testing::Message() << c.name << " model " << model);
      double az = -1.0;
      calculateAbsAzEl(from, c.to, &az, nullptr, nullptr, model, nullptr);
      // East and west lie along a parallel, which leaves the tangent plane curving towards the pole
      EXPECT_NEAR(c.azimuth, az, 1e-3);
      EXPECT_GE(az, 0.0);
      EXPECT_LT(az, TWO_PI);
    }
  }
  expectNoReport();
}

TEST_F(CalculationsTest, AbsAzElDueNorthIsZeroNeverTwoPi)
{
  // Along one meridian the east component is zero or a rounding error of either sign; a
  // rounding just west of north must not turn into a full turn
  for (double lat : { -1.2, -0.3, 0.0, 0.5, 1.4 })
  {
    for (double lon : { -3.0, -1.3, 0.0, 0.7, 2.9 })
    {
      const Vec3 from(lat, lon, 10.0);
      for (double dlat : { 1e-7, 1e-6, 2e-5, 1e-4, 1e-2, 0.1 })
      {
        for (const EarthModelCalculations model : { WGS_84, TANGENT_PLANE_WGS_84, PERFECT_SPHERE })
        {
          double az = -1.0;
          calculateAbsAzEl(from, Vec3(lat + dlat, lon, 50.0), &az, nullptr, nullptr, model, nullptr);
          EXPECT_GE(az, 0.0);
          // 0, or east of north by a rounding of the positions
          EXPECT_LT(az, 1e-7) << lat << " " << lon << " " << dlat << " model " << model;
        }
      }
    }
  }
}

TEST_F(CalculationsTest, AbsAzElElevationAndComposite)
{
  // Straight up: elevation pi/2, the line of sight a right angle from north
  double az = -1.0;
  double el = -1.0;
  double cmp = -1.0;
  calculateAbsAzEl(HOST, Vec3(HOST.lat(), HOST.lon(), HOST.alt() + 1000.0), &az, &el, &cmp, WGS_84, nullptr);
  EXPECT_NEAR(HALF_PI, el, 1e-9);
  EXPECT_NEAR(HALF_PI, cmp, 1e-9);

  // A target: composite angle from north equals the angle of (east, north, up) to (0, 1, 0)
  calculateAbsAzEl(HOST, TARGET, &az, &el, &cmp, TANGENT_PLANE_WGS_84, nullptr);
  EXPECT_NEAR(std::acos(std::cos(az) * std::cos(el)), cmp, 1e-12);
  EXPECT_GT(el, 0.0);

  // Only the requested outputs are written
  double only = 7.0;
  double untouched = 7.0;
  calculateAbsAzEl(HOST, TARGET, nullptr, &only, nullptr, WGS_84, nullptr);
  EXPECT_EQ(el, only);
  calculateAbsAzEl(HOST, TARGET, nullptr, nullptr, &only, WGS_84, nullptr);
  EXPECT_EQ(cmp, only);
  expectNoReport();

  calculateAbsAzEl(HOST, TARGET, nullptr, nullptr, nullptr, WGS_84, nullptr);
  expectOneReport(korvNotify::NOTIFY_ERROR, "calculateAbsAzEl, invalid angles: ");

  const CoordinateConverter unset;
  az = el = 7.0;
  calculateAbsAzEl(HOST, TARGET, &az, &el, nullptr, FLAT_EARTH, &unset);
  EXPECT_EQ(0.0, az);
  EXPECT_EQ(0.0, el);
  EXPECT_EQ(7.0, untouched);
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not calculate true angles: ");
  az = 7.0;
  calculateAbsAzEl(HOST, TARGET, &az, nullptr, nullptr, static_cast<EarthModelCalculations>(-1), nullptr);
  EXPECT_EQ(0.0, az);
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not calculate true angles: ");
}

TEST_F(CalculationsTest, ConverterNotCentredOnFirstPositionIsNotUsed)
{
  // A converter centred a little away from the first position must not change the answer,
  // and is itself left as it was
  CoordinateConverter elsewhere = centredOn(Vec3(HOST.lat() + 1e-9, HOST.lon(), HOST.alt()));
  const Vec3 origin = elsewhere.referenceOrigin();
  double az0 = 0.0, el0 = 0.0, az1 = 0.0, el1 = 0.0;
  calculateAbsAzEl(HOST, TARGET, &az0, &el0, nullptr, WGS_84, nullptr);
  calculateAbsAzEl(HOST, TARGET, &az1, &el1, nullptr, WGS_84, &elsewhere);
  EXPECT_EQ(az0, az1);
  EXPECT_EQ(el0, el1);
  EXPECT_EQ(origin, elsewhere.referenceOrigin());

  // A converter centred on the first position gives the same answer as the library's own
  const CoordinateConverter here = centredOn(HOST);
  calculateAbsAzEl(HOST, TARGET, &az1, &el1, nullptr, WGS_84, &here);
  EXPECT_EQ(az0, az1);
  EXPECT_EQ(el0, el1);

  // Measuring from another position between two calls is not remembered
  double other = 0.0;
  calculateAbsAzEl(TARGET, HOST, &other, nullptr, nullptr, TANGENT_PLANE_WGS_84, nullptr);
  calculateAbsAzEl(HOST, TARGET, &az1, nullptr, nullptr, TANGENT_PLANE_WGS_84, nullptr);
  EXPECT_EQ(az0, az1);
  expectNoReport();
}

TEST_F(CalculationsTest, ConvertLocations)
{
  const CoordinateConverter cc = centredOn(HOST);
  const Coordinate from(COORD_SYS_LLA, HOST, Vec3(), Vec3(10.0, 0.0, 0.0));
  const Coordinate to(COORD_SYS_LLA, TARGET);
  Coordinate a;
  Coordinate b;

  ASSERT_TRUE(convertLocations(from, to, WGS_84, &cc, a, b));
  EXPECT_EQ(COORD_SYS_ECEF, a.coordinateSystem());
  EXPECT_EQ(COORD_SYS_ECEF, b.coordinateSystem());
  EXPECT_NEAR(calculateSlant(HOST, TARGET, WGS_84, nullptr), (b.position() - a.position()).length(), 1e-9);
  EXPECT_NEAR(10.0, a.velocity().length(), 1e-9);

  // An unset origin is enough for ECEF
  const CoordinateConverter unset;
  EXPECT_TRUE(convertLocations(from, to, WGS_84, &unset, a, b));

  ASSERT_TRUE(convertLocations(from, to, TANGENT_PLANE_WGS_84, nullptr, a, b));
  EXPECT_EQ(COORD_SYS_XEAST, a.coordinateSystem());
  EXPECT_NEAR(0.0, a.position().length(), 1e-6);

  ASSERT_TRUE(convertLocations(from, to, FLAT_EARTH, &cc, a, b));
  EXPECT_EQ(COORD_SYS_ENU, b.coordinateSystem());
  expectNoReport();

  // The second input as the first output: nothing written, no report
  Coordinate alias(COORD_SYS_LLA, TARGET);
  Coordinate other;
  EXPECT_FALSE(convertLocations(from, alias, WGS_84, &cc, alias, other));
  EXPECT_EQ(COORD_SYS_LLA, alias.coordinateSystem());
  EXPECT_EQ(TARGET, alias.position());
  EXPECT_EQ(COORD_SYS_NONE, other.coordinateSystem());
  expectNoReport();

  EXPECT_FALSE(convertLocations(from, to, WGS_84, nullptr, a, b));
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not convert location, CoordinateConverter not set for WGS_84: ");
  EXPECT_FALSE(convertLocations(from, to, FLAT_EARTH, &unset, a, b));
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not convert location, CoordinateConverter not set for FLAT_EARTH: ");
  EXPECT_FALSE(convertLocations(from, to, PERFECT_SPHERE, &cc, a, b));
  expectOneReport(korvNotify::NOTIFY_WARN, "Could not convert location, Unknown coord system: ");
}

TEST_F(CalculationsTest, StraightLineDownRangeCrossRange)
{
  // Target 1 km east and 100 m up of a host heading north: all cross-range, to the right
  const Vec3 from(0.0, 0.0, 0.0);
  Coordinate target;
  CoordinateConverter cc = centredOn(from);
  ASSERT_EQ(0, cc.convert(Coordinate(COORD_SYS_XEAST, Vec3(1000.0, 0.0, 100.0)), target, COORD_SYS_LLA));
  double dr = 7.0, cr = 7.0, down = 7.0;
  calculateDRCRDownValue(from, 0.0, target.position(), WGS_84, nullptr, &dr, &cr, &down);
  EXPECT_NEAR(0.0, dr, 1e-6);
  EXPECT_NEAR(1000.0, cr, 1e-6);
  EXPECT_NEAR(100.0, down, 1e-6);
  // Heading east: all down-range; heading west: negative down-range
  calculateDRCRDownValue(from, HALF_PI, target.position(), TANGENT_PLANE_WGS_84, &cc, &dr, &cr, nullptr);
  EXPECT_NEAR(1000.0, dr, 1e-6);
  EXPECT_NEAR(0.0, cr, 1e-6);
  calculateDRCRDownValue(from, -HALF_PI, target.position(), WGS_84, nullptr, &dr, nullptr, nullptr);
  EXPECT_NEAR(-1000.0, dr, 1e-6);
  expectNoReport();

  calculateDRCRDownValue(from, 0.0, target.position(), WGS_84, nullptr, nullptr, nullptr, nullptr);
  expectOneReport(korvNotify::NOTIFY_ERROR, "calculateDRCRDownValue, invalid ranges: ");
}

// ---------------------------------------------------------------------------------------
// Earth radius, horizon, surface, sphere

TEST_F(CalculationsTest, EarthRadiusIsTheDistanceToTheSurface)
{
  EXPECT_NEAR(WGS_A, calculateEarthRadius(0.0), 1e-6);
  EXPECT_NEAR(WGS_B, calculateEarthRadius(HALF_PI), 1e-6);
  EXPECT_NEAR(WGS_B, calculateEarthRadius(-HALF_PI), 1e-6);
  for (double lat : { -1.1, -0.4, 0.2, 0.8, 1.3 })
  {
    Vec3 ecef;
    CoordinateConverter::convertGeodeticPosToEcef(Vec3(lat, 0.4, 0.0), ecef);
    EXPECT_NEAR(ecef.length(), calculateEarthRadius(lat), 1e-6) << lat;
  }
}

TEST_F(CalculationsTest, HorizonDistance)
{
  const double r = calculateEarthRadius(0.5);
  const double h = 1000.0;
  EXPECT_EQ(0.0, calculateHorizonDist(Vec3(0.5, 0.0, 0.0), GEOMETRIC_HORIZON, 1.06, 4.0 / 3.0));
  EXPECT_EQ(0.0, calculateHorizonDist(Vec3(0.5, 0.0, -10.0), RADAR_HORIZON, 1.06, 4.0 / 3.0));
  // 1 km up: about 113 km
  const double geometric = calculateHorizonDist(Vec3(0.5, 0.0, h), GEOMETRIC_HORIZON, 1.06, 4.0 / 3.0);
  EXPECT_NEAR(std::sqrt(2.0 * r * h + h * h), geometric, 1e-6);
  EXPECT_NEAR(112.9e3, geometric, 0.1e3);
  EXPECT_NEAR(std::sqrt(2.0 * r * h * 1.06 + h * h), calculateHorizonDist(Vec3(0.5, 0.0, h), OPTICAL_HORIZON, 1.06, 4.0 / 3.0), 1e-6);
  EXPECT_NEAR(std::sqrt(2.0 * r * h * 4.0 / 3.0 + h * h), calculateHorizonDist(Vec3(0.5, 0.0, h), RADAR_HORIZON, 1.06, 4.0 / 3.0), 1e-6);
  EXPECT_EQ(geometric, calculateHorizonDist(Vec3(0.5, 0.0, h), static_cast<HorizonCalculations>(9), 1.06, 4.0 / 3.0));
}

TEST_F(CalculationsTest, SurfaceClampThreshold)
{
  const Vec3 lla(0.7, -2.0, 0.0);
  Vec3 surface;
  CoordinateConverter::convertGeodeticPosToEcef(lla, surface);
  struct Case
  {
    double alt;
    bool kept;
  };
  for (const Case c : { Case{ 0.004, true }, Case{ -0.004, true }, Case{ 0.006, false }, Case{ -0.006, false }, Case{ 1000.0, false } })
  {
    Vec3 p;
    CoordinateConverter::convertGeodeticPosToEcef(Vec3(lla.lat(), lla.lon(), c.alt), p);
    const Vec3 clamped = clampEcefPointToGeodeticSurface(p);
    if (c.kept)
      EXPECT_EQ(p, clamped) << c.alt;
    else
      EXPECT_NEAR(0.0, (clamped - surface).length(), 1e-6) << c.alt;
  }
}

TEST_F(CalculationsTest, SphereAndTangentPlane)
{
  const Vec3 ref(0.6, -1.3, 50.0);
  Vec3 origin;
  geodeticToSpherical(ref.lat(), ref.lon(), ref.alt(), origin);
  EXPECT_NEAR(WGS_A + 50.0, origin.length(), 1e-6);
  EXPECT_NEAR(-std::cos(0.6) * std::cos(-1.3) * (WGS_A + 50.0), origin.x(), 1e-6);

  // 100 m up, and small steps north and east, seen in the tangent plane
  Vec3 s;
  Vec3 t;
  geodeticToSpherical(ref.lat(), ref.lon(), ref.alt() + 100.0, s);
  sphere2TangentPlane(ref, s, t);
  EXPECT_NEAR(0.0, (t - Vec3(0.0, 0.0, 100.0)).length(), 1e-6);
  const double r = WGS_A + 50.0;
  geodeticToSpherical(ref.lat() + 1e-6, ref.lon(), ref.alt(), s);
  sphere2TangentPlane(ref, s, t, &origin);
  EXPECT_NEAR(0.0, (t - Vec3(0.0, r * 1e-6, 0.0)).length(), 1e-3);
  geodeticToSpherical(ref.lat(), ref.lon() + 1e-6, ref.alt(), s);
  sphere2TangentPlane(ref, s, t);
  EXPECT_NEAR(0.0, (t - Vec3(r * std::cos(0.6) * 1e-6, 0.0, 0.0)).length(), 1e-3);

  // Round trip
  const Vec3 far(-0.2, 1.0, 3000.0);
  geodeticToSpherical(far.lat(), far.lon(), far.alt(), s);
  sphere2TangentPlane(ref, s, t);
  Vec3 back;
  tangentPlane2Sphere(ref, t, back);
  EXPECT_NEAR(0.0, (back - s).length(), 1e-6);
  tangentPlane2Sphere(ref, t, back, &origin);
  EXPECT_NEAR(0.0, (back - s).length(), 1e-6);

  // The reference as the output: nothing happens
  Vec3 same = ref;
  sphere2TangentPlane(same, s, same);
  EXPECT_EQ(ref, same);
  tangentPlane2Sphere(same, t, same);
  EXPECT_EQ(ref, same);
}

}

}  // namespace calculationsTestFile
