// The plug-in's SGP4 settings (WGS-84, mode 'i', its own reader) against python3-sgp4, the
// frames (TEME, Earth-fixed, geodetic) against python's rotation and GeographicLib's
// CartConvert, and the model's error reports (tests/sgp4_wgs84.csv, gen_sgp4_wgs84.py).
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GeoConstants.h"
#include "plugins/orbitar/PropagatorAIAA.h"
#include "plugins/orbitar/SGP4.h"
#include "plugins/orbitar/tests/OrbitarTestSupport.h"
#include "standin/notify/korvNotify.h"
#include "core/NumberText.h"

using orbitarTest::ElementSet;

namespace
{

// One time of one satellite in the fixture. The fields after error are meaningful only when error
// is 0; otherwise they stay zero, so a test must look at error before it compares them.
struct Row
{
  std::string satnum;
  char mode;
  double tMin;
  int error;
  double teme[6];  // km, km/s
  double gst;      // rad
  double ecef[6];  // m, m/s
  double lla[3];   // rad, rad, m
};

// Reads the fixture anew on each call. A row of the wrong width fails the running test but is left
// out, so the remaining rows are still checked and no field is read out of range.
std::vector<Row> rows()
{
  std::vector<Row> result;
  for (const auto& f : orbitarTest::readCsv("sgp4_wgs84.csv"))
  {
    EXPECT_EQ(20u, f.size());
    if (f.size() != 20)
      continue;
    Row r{};
    r.satnum = f[0];
    r.mode = f[1][0];
    r.tMin = korvCore::cLocaleStrtod(f[2]);
    r.error = std::stoi(f[3]);
    if (r.error == 0)
    {
      for (int i = 0; i < 6; ++i)
        r.teme[i] = korvCore::cLocaleStrtod(f[4 + i]);
      r.gst = korvCore::cLocaleStrtod(f[10]);
      for (int i = 0; i < 6; ++i)
        r.ecef[i] = korvCore::cLocaleStrtod(f[11 + i]);
      for (int i = 0; i < 3; ++i)
        r.lla[i] = korvCore::cLocaleStrtod(f[17 + i]);
    }
    result.push_back(r);
  }
  return result;
}

// Read once and kept for the whole run, so references to its sets stay valid. Tests look sets up
// with at(), which throws for a number that isn't in the file.
const std::map<std::string, ElementSet>& sets()
{
  static const std::map<std::string, ElementSet> s = orbitarTest::readSets("sgp4_wgs84.tle");
  return s;
}

/// Reads a set with the published reader in catalogue run type, WGS-84 and the given mode
AIAA::elsetrec publishedRecord(const ElementSet& set, char mode)
{
  char l1[130] = { 0 };
  char l2[130] = { 0 };
  // Copying at most 129 characters into 130 zeroed ones keeps the terminating null whatever the
  // line's length.
  std::strncpy(l1, set.line1.c_str(), 129);
  std::strncpy(l2, set.line2.c_str(), 129);
  AIAA::elsetrec satrec;
  double start = 0.0, stop = 0.0, step = 0.0;
  AIAA::twoline2rv(l1, l2, 'c', 'm', mode, AIAA::wgs84, start, stop, step, satrec);
  return satrec;
}

/// Exposes the geodetic output of the base class
class GeodeticProbe : public PropagatorAIAA
{
public:
  // Empty element lines will do because the probe only converts states passed to it; it never
  // reads or propagates a set.
  GeodeticProbe() : PropagatorAIAA("probe", "", "") {}
  void geodetic(const double* pos, const double* vel, double* lla, double* ori, double* v) const
  {
    toGeodetic_(pos, vel, lla, ori, v);
  }
};

}

TEST(PropagatorAIAA, TemeMatchesPythonSgp4WithWgs84)
{
  const std::vector<Row> all = rows();
  ASSERT_GT(all.size(), 90u);
  int deepSpace = 0;
  int negative = 0;
  for (const Row& r : all)
  {
    if (r.error != 0)
      continue;
    SCOPED_TRACE(r.satnum + " mode " + r.mode + " t " + std::to_string(r.tMin));
    const ElementSet& set = sets().at(r.satnum);
    // A fresh record for each row: sgp4 updates the record it is given, deep-space integration
    // state included, so a shared one would let one time influence the next.
    AIAA::elsetrec satrec;
    if (r.mode == 'i')
    {
      // The plug-in's own reader
      const PropagatorAIAA propagator(set.name, set.line1, set.line2);
      ASSERT_TRUE(propagator.initialise(satrec));
    }
    else
    {
      // Rows of another mode need the published reader, since the plug-in's reader is compared in
      // mode 'i' only.
      satrec = publishedRecord(set, r.mode);
    }
    double pos[3];
    double vel[3];
    ASSERT_TRUE(AIAA::sgp4(AIAA::wgs84, satrec, r.tMin, pos, vel));
    for (int i = 0; i < 3; ++i)
    {
      // The units are km and km/s, so the limits are 1 mm and 1 micrometre per second.
      EXPECT_NEAR(r.teme[i], pos[i], 1e-6);
      EXPECT_NEAR(r.teme[3 + i], vel[i], 1e-9);
    }
    deepSpace += satrec.method == 'd';
    negative += r.tMin < 0.0;
  }
  // These counts make sure the fixture still exercises the deep-space branch and times before the
  // epoch.
  EXPECT_GT(deepSpace, 30);
  EXPECT_GT(negative, 10);
}

TEST(PropagatorAIAA, ModesAreToldApart)
{
  // Set 23599 (deep space, low inclination): the improved mode differs by about a kilometre
  const ElementSet& set = sets().at("23599");
  // Both records come from the same lines and differ only in the mode, so the distance below is
  // due to the mode alone.
  AIAA::elsetrec improved = publishedRecord(set, 'i');
  AIAA::elsetrec afspc = publishedRecord(set, 'a');
  double ri[3], vi[3], ra[3], va[3];
  ASSERT_TRUE(AIAA::sgp4(AIAA::wgs84, improved, 1440.0, ri, vi));
  ASSERT_TRUE(AIAA::sgp4(AIAA::wgs84, afspc, 1440.0, ra, va));
  const double d = std::sqrt((ri[0] - ra[0]) * (ri[0] - ra[0]) + (ri[1] - ra[1]) * (ri[1] - ra[1]) +
    (ri[2] - ra[2]) * (ri[2] - ra[2]));
  // In km: the lower bound shows that the mode takes effect, the upper one that it remains a small
  // correction.
  EXPECT_GT(d, 0.3);
  EXPECT_LT(d, 3.0);

  // The plug-in's reader is the published one in mode 'i' with WGS-84
  AIAA::elsetrec plugin;
  ASSERT_TRUE(PropagatorAIAA(set.name, set.line1, set.line2).initialise(plugin));
  double rp[3], vp[3];
  ASSERT_TRUE(AIAA::sgp4(AIAA::wgs84, plugin, 1440.0, rp, vp));
  for (int i = 0; i < 3; ++i)
  {
    // Exact equality, as both records should hold the same values and go through the same sgp4; a
    // difference means the plug-in's reader set something else.
    EXPECT_EQ(ri[i], rp[i]);
    EXPECT_EQ(vi[i], vp[i]);
  }
}

TEST(PropagatorAIAA, EarthFixedStateMatchesPythonRotatedByGstime)
{
  for (const Row& r : rows())
  {
    if (r.error != 0 || r.mode != 'i')
      continue;
    SCOPED_TRACE(r.satnum + " t " + std::to_string(r.tMin));
    const ElementSet& set = sets().at(r.satnum);
    const PropagatorAIAA propagator(set.name, set.line1, set.line2);
    AIAA::elsetrec satrec;
    ASSERT_TRUE(propagator.initialise(satrec));
    EXPECT_NEAR(r.gst, AIAA::gstime(satrec.jdsatepoch + r.tMin / 1440.0), 1e-12);
    double teme[6];
    double lla[3], ori[3], vel[3];
    // propagateRecord takes seconds since the epoch while the fixture has minutes. It also hands
    // out the TEME state, which is rotated separately below to check the Earth-fixed step by
    // itself.
    ASSERT_EQ(0, propagator.propagateRecord(satrec, r.tMin * 60.0, lla, ori, vel, teme));
    double pos[3];
    double v[3];
    // The state goes in as km and km/s and comes out as m and m/s; the date is in days, hence tMin
    // / 1440.
    PropagatorAIAA::temeToEcef(teme, teme + 3, satrec.jdsatepoch + r.tMin / 1440.0, pos, v);
    for (int i = 0; i < 3; ++i)
    {
      EXPECT_NEAR(r.ecef[i], pos[i], 1e-3);
      EXPECT_NEAR(r.ecef[3 + i], v[i], 1e-6);
    }
    // End to end: the geodetic position of propagate is CartConvert's of python's position
    EXPECT_NEAR(r.lla[0], lla[0], 1e-10);
    // The remainder folds the difference into -pi to pi, so longitudes a full turn apart, such as
    // -pi and pi, count as equal.
    EXPECT_NEAR(0.0, std::remainder(r.lla[1] - lla[1], korvCore::TWO_PI), 1e-10);
    EXPECT_NEAR(r.lla[2], lla[2], 1e-3);
  }
}

TEST(PropagatorAIAA, GstimeAtJ2000AndAtTheEpoch)
{
  // 2451545.0 is J2000, where the sidereal angle is about 280.46 degrees, or 4.89496 rad.
  EXPECT_NEAR(4.894961212823, AIAA::gstime(2451545.0), 1e-12);
  for (const auto& entry : sets())
  {
    const PropagatorAIAA propagator(entry.second.name, entry.second.line1, entry.second.line2);
    AIAA::elsetrec satrec;
    ASSERT_TRUE(propagator.initialise(satrec));
    const double gmst = propagator.epochGmst();
    EXPECT_EQ(AIAA::gstime(satrec.jdsatepoch), gmst);
    EXPECT_GE(gmst, 0.0);
    EXPECT_LT(gmst, korvCore::TWO_PI);
  }
}

TEST(PropagatorAIAA, GeodeticOutputMatchesCartConvert)
{
  const GeodeticProbe probe;
  double highest = 0.0;
  for (const Row& r : rows())
  {
    if (r.error != 0)
      continue;
    SCOPED_TRACE(r.satnum + " t " + std::to_string(r.tMin));
    double lla[3], ori[3], vel[3];
    // Python's own Earth-fixed state goes in, so an error here lies in the geodetic conversion and
    // not in the orbit or the rotation.
    probe.geodetic(r.ecef, r.ecef + 3, lla, ori, vel);
    EXPECT_NEAR(r.lla[0], lla[0], 1e-10);
    EXPECT_NEAR(0.0, std::remainder(r.lla[1] - lla[1], korvCore::TWO_PI), 1e-10);
    EXPECT_NEAR(r.lla[2], lla[2], 1e-3);
    highest = std::max(highest, r.lla[2]);
  }
  // Makes sure that heights beyond 40000 km are among the rows compared.
  EXPECT_GT(highest, 40000000.0);
}

// These satellites turn with the Earth, so the velocity relative to the ground is nearly zero. If
// the rotation term were missing from the velocity, it would be about 3 km/s (42164 km * 7.29e-5
// rad/s).
TEST(PropagatorAIAA, GeostationarySetsBarelyMoveEarthFixed)
{
  for (const char* satnum : { "28626", "26900" })
  {
    const ElementSet& set = sets().at(satnum);
    const PropagatorAIAA propagator(set.name, set.line1, set.line2);
    for (double t : { 0.0, 3600.0 * 6.0, 43200.0, 86400.0 * 0.75 })
    {
      double lla[3], ori[3], vel[3];
      ASSERT_EQ(0, propagator.propagate(t, lla, ori, vel));
      EXPECT_LT(std::sqrt(vel[0] * vel[0] + vel[1] * vel[1] + vel[2] * vel[2]), 5.0) << satnum << " t " << t;
      EXPECT_GT(lla[2], 35000000.0);
    }
  }
}

TEST(PropagatorAIAA, HeadingAndPitchOfTheLocalVelocity)
{
  // On the equator at longitude 0: east is +y, north +z, up +x
  const GeodeticProbe probe;
  const double pos[3] = { 6378137.0 + 500000.0, 0.0, 0.0 };
  struct Case { double v[3]; double heading; double pitch; };
  const Case cases[] = {
    { { 0.0, 0.0, 100.0 }, 0.0, 0.0 },                               // due north
    { { 0.0, 100.0, 0.0 }, korvCore::HALF_PI, 0.0 },                 // east
    { { 0.0, -100.0, 0.0 }, 3.0 * korvCore::HALF_PI, 0.0 },          // west
    { { 0.0, 0.0, -100.0 }, korvCore::PI, 0.0 },                     // south
    { { 100.0, 0.0, 0.0 }, 0.0, korvCore::HALF_PI },                 // straight up
    { { 0.0, 0.0, 0.0 }, 0.0, 0.0 },                                 // at rest
  };
  for (const Case& c : cases)
  {
    double lla[3], ori[3], vel[3];
    probe.geodetic(pos, c.v, lla, ori, vel);
    // West separates the ranges: a plain atan2 gives -pi/2, but the heading must be 3 pi/2, within
    // 0 to 2 pi. Straight up and at rest have no horizontal direction, and heading 0 is expected
    // for them.
    EXPECT_NEAR(c.heading, ori[0], 1e-12) << c.v[0] << " " << c.v[1] << " " << c.v[2];
    EXPECT_NEAR(c.pitch, ori[1], 1e-12);
    EXPECT_EQ(0.0, ori[2]);
    EXPECT_GE(ori[0], 0.0);
    EXPECT_LT(ori[0], korvCore::TWO_PI);
  }
  // A null pointer: nothing written
  double lla[3] = { 7.0, 7.0, 7.0 };
  double ori[3] = { 7.0, 7.0, 7.0 };
  // One null output stops the writing of the other two as well. The 7.0 marks would show a write,
  // since this case's latitude and heading are both 0.
  probe.geodetic(pos, cases[0].v, lla, ori, nullptr);
  EXPECT_EQ(7.0, lla[0]);
  EXPECT_EQ(7.0, ori[0]);
}

TEST(PropagatorAIAA, ModelFailuresAreReportedAndLeaveTheOutputsAlone)
{
  struct Case { const char* satnum; double tMin; int code; const char* text; };
  const Case cases[] = {
    { "28872", 55.0, 6, "Satellite has decayed" },
    { "29141", 440.0, 6, "Satellite has decayed" },
    { "22312", 720.0, 1, "Mean elements, ecc >= 1.0 or ecc < -0.001" },
  };
  // The fixture agrees on the codes
  for (const Row& r : rows())
  {
    for (const Case& c : cases)
    {
      // Comparing the doubles exactly works because the times are whole minutes, which are stored
      // without rounding.
      if (r.satnum == c.satnum && r.tMin == c.tMin)
      {
        EXPECT_EQ(c.code, r.error) << c.satnum;
      }
    }
  }

  for (const Case& c : cases)
  {
    const ElementSet& set = sets().at(c.satnum);
    // The prefix makes the name differ from the file's, so the message below must carry the name
    // given to the constructor.
    const PropagatorAIAA propagator("NAME " + set.name, set.line1, set.line2);
    // A new sink for each case, so the count below covers this propagation alone: one failure, one
    // message.
    korvNotify::CaptureSink sink;
    double lla[3] = { 1.0, 2.0, 3.0 };
    double ori[3] = { 4.0, 5.0, 6.0 };
    double vel[3] = { 7.0, 8.0, 9.0 };
    EXPECT_EQ(c.code, propagator.propagate(c.tMin * 60.0, lla, ori, vel)) << c.satnum;
    // Nine different starting values reveal a partial write or a swap in any of the outputs.
    EXPECT_EQ((std::vector<double>{ 1, 2, 3, 4, 5, 6, 7, 8, 9 }),
      (std::vector<double>{ lla[0], lla[1], lla[2], ori[0], ori[1], ori[2], vel[0], vel[1], vel[2] }));
    const auto messages = sink.messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(korvNotify::NOTIFY_ERROR, messages[0].severity);
    EXPECT_EQ(std::string("Code [") + c.text + "] occurred with NAME " + set.name + " in AIAA::sgp4", messages[0].text);
  }
}
