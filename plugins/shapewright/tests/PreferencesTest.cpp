// The editor's preferences read from and written back to the stand-in host's
// registry.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"

namespace
{
using OverlayEditor::Preferences;

class PreferencesTest : public swTest::EditorTest
{
protected:
  korvStandin::HostRegistry& registry() { return gui().registry(); }
};

TEST_F(PreferencesTest, AnEmptyRegistryGivesTheDefaultsAndCloseWritesThemBack)
{
  {
    // The inner block ends the object's life before the registry is checked below.
    Preferences prefs;
    EXPECT_EQ(Preferences::LLA, prefs.coordinateSystem());
    EXPECT_EQ(UTILS::UNITS_METERS, prefs.rangeUnits());
    EXPECT_EQ(UTILS::UNITS_METERS, prefs.altitudeUnits());
    EXPECT_EQ(UTILS::UNITS_DEGREES, prefs.angleUnits());
    EXPECT_EQ(UTILS::UNITS_DEGREES_MINUTES_SECONDS, prefs.geodeticUnits());
    EXPECT_EQ(2, prefs.precision());
    EXPECT_FALSE(prefs.autoDelete());
    // Nothing is written before close.
    EXPECT_TRUE(registry().values().empty());
  }
  EXPECT_EQ("LLA", registry().value("OverlayEditorCoordinateSystem"));
  EXPECT_EQ("FALSE", registry().value("AutoDeleteGogFilesOnExit"));
  EXPECT_EQ("Meters", registry().value("RangeUnits"));
  EXPECT_EQ("Meters", registry().value("AltitudeUnits"));
  EXPECT_EQ("Degrees", registry().value("AngleUnits"));
  EXPECT_EQ("Degrees Minutes Seconds", registry().value("GeodeticUnits"));
  EXPECT_EQ("2", registry().value("Precision"));
}

TEST_F(PreferencesTest, StoredTextsAreReadAsTheEditorUnderstandsThem)
{
  struct Case
  {
    const char* key;
    const char* stored;
    const char* writtenBack;
  };
  // Unmatched texts fall back and are replaced on close: lower-case "mgrs" comes back as "LLA",
  // "Furlongs" as "Unknown".
  const Case cases[] = {
      {"OverlayEditorCoordinateSystem", "mgrs", "LLA"},  // byte comparison
      {"OverlayEditorCoordinateSystem", "MGRS", "MGRS"},
      {"AutoDeleteGogFilesOnExit", "yes", "TRUE"},
      {"AutoDeleteGogFilesOnExit", "0", "FALSE"},
      {"RangeUnits", "Nautical Miles", "Nautical Miles"},
      {"RangeUnits", "Furlongs", "Unknown"},
      {"AltitudeUnits", "Feet", "Feet"},
      {"Precision", "5", "5"},
  };
  for (const Case& c : cases)
  {
    registry().setValue(c.key, c.stored);
    {
      Preferences prefs;
      if (std::string(c.key) == "AutoDeleteGogFilesOnExit")
      {
        EXPECT_EQ(std::string(c.writtenBack) == "TRUE", prefs.autoDelete()) << c.stored;
      }
    }
    EXPECT_EQ(c.writtenBack, registry().value(c.key)) << c.key << " " << c.stored;
  }
  // Stored again because closing the earlier object had replaced the text with "Unknown".
  registry().setValue("RangeUnits", "Furlongs");
  Preferences prefs;
  EXPECT_EQ(UTILS::UNITS_UNKNOWN, prefs.rangeUnits());
  // A value outside the enumeration, here 7, still gives the text of the default system.
  EXPECT_EQ("LLA", prefs.getStringFromSystem(static_cast<Preferences::CoordinateSystem>(7)));
}

TEST_F(PreferencesTest, APrecisionOutsideTheOfferedRangeKeepsTheDefault)
{
  registry().setValue("Precision", "99");
  // Capture starts before the object is built, because the complaint about 99 is issued while the
  // registry is read. The message must name the key.
  korvStandin::StderrCapture errors;
  Preferences prefs;
  EXPECT_EQ(2, prefs.precision());
  EXPECT_NE(std::string::npos, errors.text().find("Precision")) << errors.text();
}
}
