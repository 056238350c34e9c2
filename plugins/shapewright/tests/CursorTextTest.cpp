// The position text of the mouse tools: latitude, longitude and altitude in the
// preference units, or MGRS as GeographicLib writes it (fixture from GeoConvert).
#include <cmath>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"
#include "plugins/shapewright/tests/FakeShape.h"

namespace
{
using OverlayEditor::Preferences;

class CursorTextTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    prefs_.reset(new Preferences);
    shape_.reset(new swTest::FakeShape(*prefs_));
  }
  void TearDown() override
  {
    shape_.reset();
    prefs_.reset();
    EditorTest::TearDown();
  }

  std::string text(double latDeg, double lonDeg, double alt)
  {
    return shape_->tool().positionText(korvCore::Vec3(latDeg * swTest::kDegToRad, lonDeg * swTest::kDegToRad, alt));
  }

  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<swTest::FakeShape> shape_;
};

TEST_F(CursorTextTest, LatitudeLongitudeAndAltitudeInThePreferenceUnits)
{
  struct Case
  {
    UTILS::UnitType_t geodetic;
    UTILS::UnitType_t altitude;
    int precision;
    const char* expected;
  };
  const Case cases[] = {
      {UTILS::UNITS_DEGREES, UTILS::UNITS_METERS, 2, "LLA: 34.100000 N 117.200000 W 1234.50 m"},
      {UTILS::UNITS_DEGREES, UTILS::UNITS_FEET, 1, "LLA: 34.100000 N 117.200000 W 4050.2 ft"},
      {UTILS::UNITS_DEGREES_MINUTES_SECONDS, UTILS::UNITS_KILOMETERS, 3, "LLA: 34 06' 00.00\" N 117 12' 00.00\" W 1.234 km"},
      // A unit without a label: the text stops after the altitude and its blank.
      {UTILS::UNITS_DEGREES, UTILS::UNITS_UNKNOWN, 0, "LLA: 34.100000 N 117.200000 W 1234 "},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.expected);
    prefs_->setGeodeticUnits(c.geodetic);
    prefs_->setAltitudeUnits(c.altitude);
    prefs_->setPrecision(c.precision);
    EXPECT_EQ(c.expected, text(34.1, -117.2, 1234.5));
  }
}

TEST_F(CursorTextTest, MgrsAsGeoConvertWritesIt)
{
  prefs_->setCoordinateSystem(Preferences::MGRS);
  prefs_->setPrecision(1);
  const auto rows = swTest::fixtureRows("mgrs_cursor.txt");
  ASSERT_GE(rows.size(), 8u);
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row[2]);
    const std::string t = text(swTest::number(row[0]), swTest::number(row[1]), 12.0);
    // "MGRS: ", the zone and square, a blank, the digits, a blank, the altitude, a blank.
    std::istringstream words(t);
    std::string label, zone, digits, altitude;
    words >> label >> zone >> digits >> altitude;
    EXPECT_EQ("MGRS:", label);
    EXPECT_EQ(row[2], zone + digits);
    EXPECT_EQ("12.0", altitude);
    EXPECT_EQ("MGRS: " + zone + " " + digits + " 12.0 ", t);
  }
}

TEST_F(CursorTextTest, NothingWhereMgrsIsUndefined)
{
  prefs_->setCoordinateSystem(Preferences::MGRS);
  EXPECT_EQ("", text(91.7, 10.0, 0.0));
  EXPECT_EQ("", shape_->tool().positionText(korvCore::Vec3(std::nan(""), 0.0, 0.0)));
  // Any other system writes nothing either.
  prefs_->setCoordinateSystem(static_cast<Preferences::CoordinateSystem>(5));
  EXPECT_EQ("", text(34.1, -117.2, 0.0));
}
}
