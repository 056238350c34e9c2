// The range data tool's preferences in the stand-in host's registry.

#include <clocale>
#include <string>

#include "framework/gui/PIRegistry.h"
#include "plugins/pairmeter/TavenPrefs.h"
#include "plugins/pairmeter/tests/PairmeterTestSupport.h"

namespace
{
using PIGUI::PIRegistry;

// An empty fixture that takes all its set-up from PairmeterTest and only gives these tests a group
// name of their own.
class PrefsTest : public pairmeterTest::PairmeterTest
{
};

TEST_F(PrefsTest, AnEmptyRegistryGivesTheDefaults)
{
  TavenPrefs prefs(foxtest::app());
  prefs.loadValues();
  EXPECT_EQ(0u, prefs.calculationMask);
  EXPECT_EQ(UTILS::UNITS_DEGREES, prefs.angleUnits);
  EXPECT_EQ(UTILS::UNITS_NAUTICAL_MILES, prefs.distanceUnits);
  EXPECT_EQ(UTILS::UNITS_FEET, prefs.altitudeUnits);
  EXPECT_EQ(UTILS::UNITS_KNOTS, prefs.speedUnits);
  EXPECT_EQ(3, prefs.precision);
  EXPECT_EQ(PICommon::EARTHMODEL_WGS84, prefs.earthModel);
  // Style 1 takes the variance from the host; the 0.0 checked next is the user's own value, which
  // counts under style 0.
  EXPECT_EQ(1, prefs.magneticStyle);
  EXPECT_EQ(0.0, prefs.magneticNorth);
  EXPECT_EQ(1000, prefs.refreshRate);
  EXPECT_TRUE(prefs.onTopRangeData && prefs.onTopAddPair && prefs.onTopOptions);
  // The default font is the application's normal font, which differs between machines, so it is
  // compared with the running application and not with a literal.
  EXPECT_EQ(std::string(foxtest::app()->getNormalFont()->getFont().text()), prefs.fontDescription);
  EXPECT_EQ(0xFF000000u, prefs.listForeground);
  EXPECT_EQ(0xFFFFFFFFu, prefs.listBackground);
  EXPECT_EQ(0, prefs.windowX);
  EXPECT_EQ(0, prefs.windowY);
  EXPECT_EQ(540, prefs.windowWidth);
  EXPECT_EQ(200, prefs.windowHeight);
  for (int i = 0; i < TavenPrefs::NUM_COLUMNS; ++i)
    EXPECT_EQ(100, prefs.getColumnWidth(i));
  // Indices past either end answer the default width, so a caller may ask for a column that does
  // not exist.
  EXPECT_EQ(100, prefs.getColumnWidth(25));
  EXPECT_EQ(100, prefs.getColumnWidth(-1));
  EXPECT_TRUE(prefs.runningInKORVID);
}

TEST_F(PrefsTest, SaveThenLoadReproducesEveryField)
{
  TavenPrefs saved(foxtest::app());
  // Bit 35 lies above the low 32 bits, so a mask cut to 32 bits on its way through the registry
  // would come back as 3.
  saved.calculationMask = 0x800000000ull | 0x3;
  saved.angleUnits = UTILS::UNITS_RADIANS;
  saved.distanceUnits = UTILS::UNITS_METERS;
  saved.altitudeUnits = UTILS::UNITS_METERS;
  saved.speedUnits = UTILS::UNITS_METERS_PER_SECOND;
  saved.precision = 7;
  saved.earthModel = PICommon::EARTHMODEL_PERFECTSPHERE;
  saved.magneticStyle = 0;
  saved.magneticNorth = -12.3456789;
  saved.refreshRate = 250;
  saved.onTopRangeData = false;
  saved.onTopAddPair = false;
  saved.onTopOptions = false;
  saved.fontDescription = "courier,120,bold";
  saved.listForeground = FXRGBA(10, 20, 30, 255);
  // The alpha of 128 shows that the colour is stored with its fourth channel, not as red, green
  // and blue alone.
  saved.listBackground = FXRGBA(200, 100, 50, 128);
  saved.windowX = 11;
  saved.windowY = -22;
  saved.windowWidth = 333;
  saved.windowHeight = 444;
  // Each column gets a width of its own, so widths stored under a wrong index would show up in the
  // comparison.
  for (int i = 0; i < TavenPrefs::NUM_COLUMNS; ++i)
    saved.setColumnWidth(i, 10 + i);
  saved.saveValues();

  // A second object is loaded, so its values can only have come through the registry.
  TavenPrefs loaded(foxtest::app());
  loaded.loadValues();
  EXPECT_EQ(saved.calculationMask, loaded.calculationMask);
  EXPECT_EQ(saved.angleUnits, loaded.angleUnits);
  EXPECT_EQ(saved.distanceUnits, loaded.distanceUnits);
  EXPECT_EQ(saved.altitudeUnits, loaded.altitudeUnits);
  EXPECT_EQ(saved.speedUnits, loaded.speedUnits);
  EXPECT_EQ(7, loaded.precision);
  EXPECT_EQ(PICommon::EARTHMODEL_PERFECTSPHERE, loaded.earthModel);
  EXPECT_EQ(0, loaded.magneticStyle);
  EXPECT_EQ(-12.3457, loaded.magneticNorth);  // six significant digits
  EXPECT_EQ(250, loaded.refreshRate);
  EXPECT_FALSE(loaded.onTopRangeData || loaded.onTopAddPair || loaded.onTopOptions);
  EXPECT_EQ("courier,120,bold", loaded.fontDescription);
  EXPECT_EQ(saved.listForeground, loaded.listForeground);
  EXPECT_EQ(saved.listBackground, loaded.listBackground);
  EXPECT_EQ(11, loaded.windowX);
  EXPECT_EQ(-22, loaded.windowY);
  EXPECT_EQ(333, loaded.windowWidth);
  EXPECT_EQ(444, loaded.windowHeight);
  EXPECT_EQ(saved.columnWidths, loaded.columnWidths);
  EXPECT_EQ("0", PIRegistry::getValue("OnTopRangeData"));
}

// A host's Qt application sets the user's numeric locale (a decimal comma under de_DE):
// the registry still holds the magnetic north with a decimal point, and reads it so.
TEST_F(PrefsTest, TheMagneticNorthKeepsItsDecimalPointUnderADecimalCommaLocale)
{
  // The text is copied because the next setlocale call may overwrite the buffer behind the
  // returned pointer.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(nullptr, std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) << "no de_DE.UTF-8 locale: run scripts/install-deps.sh";
  TavenPrefs saved(foxtest::app());
  saved.magneticNorth = -12.3456789;
  saved.saveValues();
  // What saveValues wrote is picked up here, before the next line replaces it under the same key.
  const std::string written = PIRegistry::getValue(TavenPrefs::MAGNETIC_NORTH);
  // A conversion that followed the locale would stop at the point and read 2.
  PIRegistry::setValue(TavenPrefs::MAGNETIC_NORTH, "2.75");
  TavenPrefs loaded(foxtest::app());
  loaded.loadValues();
  // The locale belongs to the whole process, so it is put back as soon as the last registry read
  // is done.
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ("-12.3457", written);
  EXPECT_EQ(2.75, loaded.magneticNorth);
}

TEST_F(PrefsTest, TextsAreReadAsTheirLeadingNumbers)
{
  struct Row
  {
    const char* key;
    const char* text;
  };
  // Blanks before a number are skipped and whatever follows it is ignored, so "  513xyz" gives 513
  // and "12abc" gives 12. A text without digits gives 0.
  const Row rows[] = {{"Precision", "letters"}, {"OnTopAddPair", "2"}, {"OnTopOptions", "0"},
                      {"CalculationMask", "  513xyz"}, {"ColumnWidth3", "0"}, {"WindowX", "12abc"},
                      {"ListForeground", "red"}};
  for (const Row& row : rows)
    PIRegistry::setValue(row.key, row.text);
  TavenPrefs prefs(foxtest::app());
  prefs.loadValues();
  // The 0 read from "letters" is a valid precision, so it stays and the default of 3 does not step
  // in.
  EXPECT_EQ(0, prefs.precision);
  EXPECT_TRUE(prefs.onTopAddPair);
  EXPECT_FALSE(prefs.onTopOptions);
  EXPECT_EQ(513u, prefs.calculationMask);
  EXPECT_EQ(0, prefs.getColumnWidth(3));  // stays zero-wide until widened or reset
  EXPECT_EQ(12, prefs.windowX);
  // Colours are the exception: they are read by name, not as a leading number.
  EXPECT_EQ(FXRGB(255, 0, 0), prefs.listForeground);
  prefs.setColumnWidth(3, 0);
  EXPECT_EQ(0, prefs.getColumnWidth(3));
  prefs.setColumnWidth(3, 55);
  EXPECT_EQ(55, prefs.getColumnWidth(3));
  prefs.setColumnWidth(25, 55);  // out of range: nothing
  // Index 25 is one past the last column; the unchanged size shows that the vector did not grow to
  // hold it.
  EXPECT_EQ(25u, prefs.columnWidths.size());
}

TEST_F(PrefsTest, ValuesTheOptionsCouldNeverSetTakeTheirDefaults)
{
  struct Row
  {
    const char* precision;
    int expectedPrecision;
    const char* rate;
    int expectedRate;
  };
  // Precision is kept from 0 to 10, both ends included, and a refresh rate from 1 up. The rate "x"
  // reads as 0 and so falls back to 1000.
  const Row rows[] = {{"11", 3, "0", 1000}, {"-1", 3, "-5", 1000}, {"10", 10, "1", 1}, {"0", 0, "x", 1000}};
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.precision);
    PIRegistry::setValue("Precision", row.precision);
    PIRegistry::setValue("RangeRefreshRate", row.rate);
    TavenPrefs prefs(foxtest::app());
    prefs.loadValues();
    EXPECT_EQ(row.expectedPrecision, prefs.precision);
    EXPECT_EQ(row.expectedRate, prefs.refreshRate);
  }
}

TEST_F(PrefsTest, ResetKeepsTheColumnWidths)
{
  TavenPrefs prefs(foxtest::app());
  prefs.setColumnWidth(5, 42);
  prefs.precision = 9;
  // Restoring the preferences and restoring the widths are separate calls: the first takes
  // precision from 9 back to 3 and leaves the 42 alone.
  prefs.resetToDefaults();
  EXPECT_EQ(3, prefs.precision);
  EXPECT_EQ(42, prefs.getColumnWidth(5));
  prefs.resetColumnWidths();
  EXPECT_EQ(100, prefs.getColumnWidth(5));
}
}
