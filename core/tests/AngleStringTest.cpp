/*
 * Checks the conversion between angles in radians and their text, in both directions. Most tests
 * loop over a local table: writer rows are given in degrees, multiplied by DEG at the call and
 * compared with the exact text, while reader rows go from text to a status and an angle. The last
 * test joins the two by feeding printed longitudes back to the reader.
 */
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/AngleString.h"
#include "core/Units.h"

using namespace korvCore;

namespace
{

const double DEG = 0.017453292519943295;  // radians per degree
// A std::string rather than a literal, so that the rows below can join it to literals with +; two
// literals cannot be added.
const std::string Q = "\"";                // second mark

}

TEST(AngleString, DegreeSymbol)
{
  EXPECT_EQ("", getDegreeSymbol(DEG_SYM_NONE));
  EXPECT_EQ("\xB0", getDegreeSymbol(DEG_SYM_ASCII));
  EXPECT_EQ("\xC2\xB0", getDegreeSymbol(DEG_SYM_UNICODE));
  EXPECT_EQ("\xC2\xB0", getDegreeSymbol(DEG_SYM_UTF8));
  EXPECT_EQ("", getDegreeSymbol(static_cast<DegreeSymbolFormat>(4)));
  EXPECT_EQ("", getDegreeSymbol(static_cast<DegreeSymbolFormat>(-1)));
}

TEST(AngleString, GetAngleString)
{
  struct Case
  {
    double degrees;
    // Held as a plain number and cast at the call, so that a row can pass a value such as 9.
    int format;
    bool allNumerics;
    size_t precision;
    int symbol;
    std::string expected;
  };
  // Fractions are worked down field by field: 12.5125 leaves 0.5125 x 60 = 30.75 minutes, then
  // 0.75 x 60 = 45.00 seconds. Rounding must carry upwards, or a field would show 60: 12.99999999
  // is 12 degrees 59 minutes 59.99996 seconds, which at 0 decimals becomes 13 00' 00".
  const Case cases[] = {
    // decimal degrees
    {12.5, 0, false, 3, 0, "12.500 N"},
    {-12.5, 0, false, 3, 0, "12.500 S"},
    {-12.5, 0, true, 3, 0, "-12.500"},
    {359.999, 0, false, 2, 0, "0.00 N"},  // never written as 360
    {0.0, 0, false, 2, 0, "0.00 N"},
    {-0.001, 0, true, 2, 0, "-0.00"},     // a negative angle keeps its minus when it rounds to 0
    {12.5, 0, false, 20, 0, "12.5000000000000000 N"},  // at most 16 decimals
    {12.5, 0, false, 1, 1, "12.5\xB0 N"},
    {12.5, 0, false, 1, 2, "12.5\xC2\xB0 N"},
    {12.5, 0, true, 1, 1, "12.5"},        // numerals only: no marks, no letter
    {12.5, 9, false, 1, 0, "12.5 N"},     // unknown formats are decimal degrees
    // degrees and minutes
    {12.5, 1, false, 2, 0, "12 30.00' N"},
    {29.9999, 1, false, 2, 0, "29 59.99' N"},   // minutes 59.994
    {29.99992, 1, false, 2, 0, "30 00.00' N"},  // minutes 59.9952 carry into the degrees
    {-0.5, 1, true, 0, 0, "-0 30"},
    {-12.5, 1, false, 2, 1, "12\xB0 30.00' S"},
    {359.9999999, 1, false, 2, 0, "0 00.00' N"},
    {12.0, 1, false, 0, 0, "12 00' N"},
    // degrees, minutes and seconds
    {12.5125, 2, false, 2, 0, "12 30' 45.00" + Q + " N"},
    {12.99999999, 2, false, 0, 0, "13 00' 00" + Q + " N"},
    {-12.5125, 2, false, 2, 0, "12 30' 45.00" + Q + " S"},
    {-12.5125, 2, true, 1, 0, "-12 30 45.0"},
    {1.0 + 2.0 / 60.0 + 3.5 / 3600.0, 2, false, 1, 1, "1\xB0 02' 03.5" + Q + " N"},
    // converted values, no unit mark and no wrapping
    {180.0, 3, false, 4, 0, "3.1416 N"},
    {-180.0, 3, false, 4, 0, "3.1416 S"},
    {-180.0, 3, true, 4, 0, "-3.1416"},
    {90.0, 4, false, 4, 0, "2.4674 N"},  // a BAM is 2/pi radians as stored
    {90.0, 5, false, 2, 0, "1600.00 N"},
    {180.0, 6, false, 2, 0, "3141.59 N"},
    {720.0, 3, false, 3, 0, "12.566 N"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE("degrees " + std::to_string(c.degrees) + " format " + std::to_string(c.format) +
      " precision " + std::to_string(c.precision));
    EXPECT_EQ(c.expected, getAngleString(c.degrees * DEG, static_cast<GeodeticFormat>(c.format), c.allNumerics,
      c.precision, static_cast<DegreeSymbolFormat>(c.symbol), 'N', 'S'));
  }
}

TEST(AngleString, DirectionLetters)
{
  // No negative letter: the minus is shown and the positive letter is not used for it
  EXPECT_EQ("-12.50", getAngleString(-12.5 * DEG, FMT_DEGREES, false, 2, DEG_SYM_NONE, 'E', 0));
  EXPECT_EQ("12.50 E", getAngleString(12.5 * DEG, FMT_DEGREES, false, 2, DEG_SYM_NONE, 'E', 0));
  EXPECT_EQ("12.50", getAngleString(12.5 * DEG, FMT_DEGREES, false, 2, DEG_SYM_NONE, 0, 0));
  EXPECT_EQ("-12 30.00'", getAngleString(-12.5 * DEG, FMT_DEGREES_MINUTES, false, 2, DEG_SYM_NONE, 0, 0));
  // Negative zero counts as positive
  EXPECT_EQ("0.00 N", getAngleString(-0.0, FMT_DEGREES, false, 2, DEG_SYM_NONE, 'N', 'S'));
}

TEST(AngleString, WholeDegreesBeyondTheIntegerRangeAreWrittenFaithfully)
{
  // 5e9 is beyond both the signed and the unsigned 32-bit range (about 2.1e9 and 4.3e9), so a
  // degrees field passed through such an integer would come out wrong.
  const double radians = 5e9 * DEG;
  // The trip to radians and back may land just below 5e9, where floor gives 4999999999, so the
  // expected digits are computed instead of written out.
  const double whole = std::floor(Units::RADIANS.convertTo(Units::DEGREES, radians));
  char expected[64];
  std::snprintf(expected, sizeof(expected), "%.0f ", whole);
  const std::string text = getAngleString(radians, FMT_DEGREES_MINUTES, true, 2, DEG_SYM_NONE, 'N', 'S');
  // Position 0 means that the text begins with these digits; the space at the end of the pattern
  // makes the degrees field stop there too.
  EXPECT_EQ(0u, text.find(expected)) << text;

  // Not a number: no crash, a readable text
  const std::string nanText = getAngleString(std::numeric_limits<double>::quiet_NaN(),
    FMT_DEGREES_MINUTES_SECONDS, false, 2, DEG_SYM_NONE, 'N', 'S');
  EXPECT_NE(std::string::npos, nanText.find("nan")) << nanText;
}

TEST(AngleString, PrintLatitudeAndLongitude)
{
  struct Case
  {
    bool latitude;
    double degrees;
    std::string expected;
  };
  // Latitude folds over the pole: 100 becomes 180 - 100 = 80 N, and 190 becomes 180 - 190 = -10,
  // so 10 S. Longitude drops whole turns: 190 - 360 = -170, so 170 W. The two ends stay distinct,
  // 180 as E and -180 as W.
  const Case cases[] = {
    {true, 100, "80.0 N"},
    {true, -100, "80.0 S"},
    {true, 190, "10.0 S"},
    {true, 45, "45.0 N"},
    {true, -90, "90.0 S"},
    {true, 360, "0.0 N"},
    {true, -350, "10.0 N"},
    {false, 190, "170.0 W"},
    {false, 540, "180.0 E"},
    {false, -180, "180.0 W"},
    {false, 180, "180.0 E"},
    {false, 370, "10.0 E"},
    {false, -370, "10.0 W"},
    {false, 720, "0.0 E"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string(c.latitude ? "latitude " : "longitude ") + std::to_string(c.degrees));
    const std::string text = c.latitude ?
      printLatitude(c.degrees * DEG, FMT_DEGREES, false, 1, DEG_SYM_NONE) :
      printLongitude(c.degrees * DEG, FMT_DEGREES, false, 1, DEG_SYM_NONE);
    EXPECT_EQ(c.expected, text);
  }
  EXPECT_EQ("45 30.00' N", printLatitude(45.5 * DEG, FMT_DEGREES_MINUTES, false, 2, DEG_SYM_NONE));
  EXPECT_EQ("-45 30.00", printLongitude(-45.5 * DEG, FMT_DEGREES_MINUTES, true, 2, DEG_SYM_NONE));
}

TEST(AngleString, GetAngleFromDegreeString)
{
  struct Case
  {
    std::string text;
    // Selects the unit of the result only; the text is read as degrees either way, so "180" gives
    // pi.
    bool radians;
    int status;
    double expected;
  };
  // Fields are degrees, minutes and seconds: 12:30:36W is -(12 + 30/60 + 36/3600) = -12.51. "1e2
  // 30" is 1 degree 2 minutes 30 seconds, about 1.0417, and not 100 degrees 30 minutes.
  const Case cases[] = {
    {"12.5", false, 0, 12.5},
    {"+12.5", false, 0, 12.5},
    {"-12.5", false, 0, -12.5},
    {"12 30 S", false, 0, -12.5},
    {"12:30:36W", false, 0, -12.51},
    {"-12 30", false, 0, -12.5},
    {"12,30", false, 0, 12.5},  // the comma separates fields
    {"1e2 30", false, 0, 1.0416666666666667},  // so does the letter e
    {"180", true, 0, 3.141592653589793},
    {"12 30 S", true, 0, -12.5 * DEG},
    {"12\xB0 30' 36\" N", false, 0, 12.51},
    {"12\xC2\xB0 30' 36\" E", false, 0, 12.51},
    {"N 12 30", false, 0, 12.5},
    {"-12 -30", false, 0, -12.5},     // the fields' own signs are dropped
    {"12 30 36 x", false, 0, 12.51},  // fields after the third are ignored
    {"\t12\n", false, 0, 12.0},
    {"N", false, 1, 0},
    {"", false, 1, 0},
    {"12 x", false, 1, 0},
    {"x 12", false, 1, 0},
    {"12.5.5 N", false, 1, 0},
    {"SW", true, 1, 0},
    // A comma separates fields; minutes and seconds below 60 only
    {"48,5", false, 0, 48.0 + 5.0 / 60.0},
    {"36,85", false, 1, 0},
    {"12 60", false, 1, 0},
    {"12 59.999", false, 0, 12.0 + 59.999 / 60.0},
    {"12,30,59.5", false, 0, 12.0 + 30.0 / 60.0 + 59.5 / 3600.0},
    {"12,30,60", false, 1, 0},
    {"12 30 75.5 S", false, 1, 0},
    {"12 -60", false, 1, 0},
    {"100 0", false, 0, 100.0},  // the degrees take any value
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE("'" + c.text + "'");
    // No row expects 99, so a refusal that left the output alone would fail: refused text must set
    // the angle to 0.
    double angle = 99.0;
    EXPECT_EQ(c.status, getAngleFromDegreeString(c.text, c.radians, angle));
    EXPECT_DOUBLE_EQ(c.expected, angle);
  }
}

TEST(AngleString, DegreeTextRefusalSaysWhy)
{
  // The reason quotes the failing field as typed, 60.0 and not 60. The hint about commas is
  // expected for 36,85 but not for 12 60, which has no comma.
  const struct
  {
    const char* text;
    const char* why;
  } cases[] = {
      {"12.5", ""},
      {"48,5", ""},
      {"", "is not an angle"},
      {"12 x", "is not an angle"},
      {"36,85",
       "is not an angle: minutes 85 are not below 60 (a comma separates degrees, minutes and seconds; a decimal is "
       "written with a point)"},
      {"12 60", "is not an angle: minutes 60 are not below 60"},
      {"12:30:60.0", "is not an angle: seconds 60.0 are not below 60"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.text);
    double angle = 0.0;
    // Starts with a text so that a reason left over from an earlier call would be noticed when the
    // angle is accepted.
    std::string why = "stale";
    EXPECT_EQ(*c.why == '\0' ? 0 : 1, getAngleFromDegreeString(c.text, false, angle, why));
    EXPECT_EQ(c.why, why);
  }
}

TEST(AngleString, DegreeTextRoundTrip)
{
  // What the writer produces in degrees, minutes and seconds the reader takes back
  for (double degrees : {0.25, 12.51, 45.75, 89.999, 123.456})
  {
    for (double sign : {1.0, -1.0})
    {
      const double radians = sign * degrees * DEG;
      // The sign travels as the letter E or W. Six decimals round by at most 5e-7 seconds of arc,
      // about 2.4e-12 radians, far inside the 1e-9 tolerance below. The degrees above are all
      // under 180, so no wrapping changes them.
      const std::string text = printLongitude(radians, FMT_DEGREES_MINUTES_SECONDS, false, 6, DEG_SYM_UTF8);
      double back = 0;
      ASSERT_EQ(0, getAngleFromDegreeString(text, true, back)) << text;
      EXPECT_NEAR(radians, back, 1e-9) << text;
    }
  }
}
