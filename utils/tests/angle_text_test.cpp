// Angle and geodetic position text.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/AngleString.h"
#include "core/tests/ScopedLocale.h"
#include "utils/StringAngleFunctions.h"
#include "utils/tests/UtilsTestSupport.h"

namespace
{
using UTILS::UnitType_t;

// One call of getAngleStringFromValue and its exact result. Rows are filled by position, so the
// order of the members matters. The two int members are cast to their enum types at the call.
struct AngleCase
{
  UnitType_t in;
  double value;
  UnitType_t out;
  // Decimals for decimal output. In hexadecimal it is the least number of digits instead: 255.9
  // gives 0xff with 0 and 0x00ff with 4.
  unsigned long precision;
  // As the rows show, 0 wraps into [0, 360), 1 gives -180 to 180 with both ends possible, 2 also
  // cuts at 90 either way (200 wraps to -160 and prints -90), and 3 keeps the sign of a negative
  // value.
  int format;
  // 0 writes decimal numbers, 1 hexadecimal whole numbers.
  int base;
  // Adds the minute and second marks. The degree mark does not depend on it: it is there in rows
  // with false too.
  bool marks;
  const char* expected;  // written without the degree mark; "°" stands where it goes
};

// The expected text with the degree mark of `symbol` in place of each "°".
std::string withMark(const std::string& text, korvCore::DegreeSymbolFormat symbol)
{
  // The result is built apart from the input because the chosen symbol may differ in length from
  // the two bytes it replaces.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i)
  {
    // The degree sign in the table is the UTF-8 pair C2 B0, so two bytes are compared. At the last
    // byte, compare looks at the one that is left and finds no match.
    if (text.compare(i, 2, "\xC2\xB0") == 0)
    {
      out += korvCore::getDegreeSymbol(symbol);
      // Steps over B0, the second byte of the pair; otherwise it would be copied after the symbol.
      ++i;
    }
    else
      out += text[i];
  }
  return out;
}

TEST(AngleText, GeneralWriterTable)
{
  const UnitType_t DEG = UTILS::UNITS_DEGREES, DM = UTILS::UNITS_DEGREES_MINUTES,
                   DMS = UTILS::UNITS_DEGREES_MINUTES_SECONDS, RAD = UTILS::UNITS_RADIANS;
  // Decimal output rounds: 10.9999999 has 59.999994 minutes, which become 60.00 and carry to 11°
  // 00.00. Hexadecimal output cuts off: 90 degrees are 1570.796 milliradians, printed as 0x622
  // (1570). That is also why 10.5125 ends in 0x2c (44): its seconds come out just under 45. UTM
  // input counts 111120 to the degree.
  const AngleCase cases[] = {
      {DEG, 45.5, DM, 2, 0, 0, true, "45° 30.00'"},
      {DEG, 45.5, DM, 2, 0, 0, false, "45° 30.00"},
      {DEG, 45.5, DM, 0, 0, 0, true, "45° 30'"},
      {DEG, 10.5125, DMS, 1, 1, 0, true, "10° 30' 45.0\""},
      {DEG, 10.9999999, DMS, 2, 0, 0, false, "10° 59 60.00"},  // no carry in seconds
      {DEG, 10.9999999, DM, 2, 0, 0, false, "11° 00.00"},
      {DEG, 359.9999999, DM, 2, 0, 0, false, "0° 00.00"},
      {DEG, -0.9999999, DM, 2, 3, 0, false, "-1° 00.00"},
      {DEG, -0.5, DMS, 0, 0, 0, false, "359° 30 00"},  // wrapped into [0, 360) first
      {DEG, -0.5, DMS, 0, 3, 0, false, "-0° 30 00"},
      {RAD, M_PI, DEG, 3, 1, 0, false, "180.000°"},
      {DEG, 359.9996, DEG, 3, 0, 0, false, "0.000°"},
      {DEG, -180, DEG, 1, 1, 0, false, "-180.0°"},
      {DEG, 540, DEG, 1, 1, 0, false, "180.0°"},
      {DEG, -540, DEG, 1, 1, 0, false, "180.0°"},
      {DEG, 100, DEG, 0, 2, 0, false, "90°"},
      {DEG, 200, DEG, 0, 2, 0, false, "-90°"},
      {DEG, -1e-15, DEG, 2, 3, 0, false, "0.00°"},
      {DEG, 255.9, DEG, 0, 0, 1, false, "0xff°"},
      {DEG, 255.9, DEG, 4, 0, 1, false, "0x00ff°"},
      {DEG, -10, DEG, 1, 1, 1, false, "-0xa°"},
      {DEG, -45.75, DM, 1, 3, 1, true, "-0x2d° 0x2d'"},
      {DEG, 10.5125, DMS, 0, 3, 1, true, "0xa° 0x1e' 0x2c\""},
      {DEG, 90, UTILS::UNITS_BAM, 2, 0, 0, false, "0.25"},
      {DEG, 90, UTILS::UNITS_MIL, 1, 0, 0, false, "1600.0"},
      {DEG, 90, RAD, 4, 0, 0, false, "1.5708"},
      {DEG, -90, UTILS::UNITS_MILLIRADIANS, 0, 3, 1, false, "-0x622"},
      {DEG, 90, UTILS::UNITS_UTM, 2, 0, 0, false, "FORMAT_NOT_RECOGNIZED"},
      {DEG, 90, UTILS::UNITS_METERS, 2, 0, 0, false, "FORMAT_NOT_RECOGNIZED"},
      {UTILS::UNITS_UTM, 111120, DEG, 3, 1, 0, false, "1.000°"},
      {UTILS::UNITS_BAM, 0.5, DEG, 1, 0, 0, false, "180.0°"},
      {UTILS::UNITS_METERS, M_PI / 2, DEG, 1, 0, 0, false, "90.0°"},  // any other unit counts as radians
      {DEG, 1.0 / 3.0, DEG, 20, 3, 0, false, "0.3333333333333333°"},  // 20 decimals count as 16
  };
  for (korvCore::DegreeSymbolFormat symbol : {korvCore::DEG_SYM_NONE, korvCore::DEG_SYM_ASCII, korvCore::DEG_SYM_UTF8})
    for (const AngleCase& c : cases)
      EXPECT_EQ(UTILS::getAngleStringFromValue(c.in, c.value, c.out, c.precision,
                                               static_cast<UTILS::AngleFormat_t>(c.format),
                                               static_cast<UTILS::NumericBase_t>(c.base), symbol, c.marks),
                withMark(c.expected, symbol))
          << c.value << " -> " << c.out << " p" << c.precision << " symbol " << symbol;
}

TEST(AngleText, UnitNames)
{
  const std::pair<const char*, int> names[] = {{"radians", 10},     {"DEGREES", 11}, {"Bam", 15}, {"MILS", 16},
                                               {"milliradians", 17}, {"MILLIRADIANS", 17}, {"RADIANS", 10}};
  korvTest::underCAndTurkish([&] {
    for (const auto& n : names)
      EXPECT_EQ(UTILS::str2AngleUnitsValue(n.first), n.second) << n.first;
  });
  {
    // An unrecognized name gives 0 and a warning that quotes it. Only the plural is known: MILS is
    // accepted above, mil is not.
    const auto [value, err] = utilsTest::withStderr([] { return UTILS::str2AngleUnitsValue("mil"); });
    EXPECT_EQ(value, 0);
    EXPECT_EQ(err, "WARNING:  Unrecognized Angle Units String (mil).\n");
  }
  {
    const auto [value, err] = utilsTest::withStderr([] { return UTILS::str2AngleUnitsValue(""); });
    EXPECT_EQ(value, 0);
    EXPECT_EQ(err, "WARNING:  Empty Angle Units String.\n");
  }
  // This is the text angleUnitsValue2Str gives for a code it has no name for, so such a code does
  // not survive a round trip.
  EXPECT_EQ(utilsTest::withStderr([] { return UTILS::str2AngleUnitsValue("unknown"); }).first, 0);
  // Codes 12 and 13 have no name here, although the geodetic test below maps them to formats of
  // their own.
  const std::pair<int, const char*> codes[] = {{10, "radians"}, {11, "degrees"}, {12, "unknown"}, {13, "unknown"},
                                               {14, "unknown"}, {15, "bam"},     {16, "mils"},    {17, "milliradians"},
                                               {20, "unknown"}, {0, "unknown"}};
  for (const auto& c : codes)
    EXPECT_EQ(UTILS::angleUnitsValue2Str(static_cast<UnitType_t>(c.first)), c.second) << c.first;
  EXPECT_EQ(UTILS::CU_ANGLE_STRING_MIL, "mils");
}

TEST(AngleText, LatitudeAndLongitudeUseTheGeodeticFormOfTheUnit)
{
  // Codes without a geodetic form of their own, 14 and 20 here, fall back to radians.
  const std::pair<int, korvCore::GeodeticFormat> forms[] = {
      {10, korvCore::FMT_RADIANS}, {11, korvCore::FMT_DEGREES}, {12, korvCore::FMT_DEGREES_MINUTES},
      {13, korvCore::FMT_DEGREES_MINUTES_SECONDS}, {14, korvCore::FMT_RADIANS}, {15, korvCore::FMT_BAM},
      {16, korvCore::FMT_MILS}, {17, korvCore::FMT_MILLIRADIANS}, {20, korvCore::FMT_RADIANS}};
  const double lat = 0.6, lon = -2.1;
  for (const auto& f : forms)
  {
    const auto units = static_cast<UnitType_t>(f.first);
    // The expected texts come from the core printers, so this loop checks the choice of format and
    // the passing on of the arguments, not the digits.
    const std::string latText = korvCore::printLatitude(lat, f.second, false, 3, korvCore::DEG_SYM_ASCII);
    const std::string lonText = korvCore::printLongitude(lon, f.second, false, 3, korvCore::DEG_SYM_ASCII);
    EXPECT_EQ(UTILS::getStringFromLatitude(lat, units, false, 3, korvCore::DEG_SYM_ASCII), latText) << f.first;
    EXPECT_EQ(UTILS::getStringFromLongitude(lon, units, false, 3, korvCore::DEG_SYM_ASCII), lonText) << f.first;
    EXPECT_EQ(UTILS::getStringFromGeodeticPos(lat, lon, units, false, 3, korvCore::DEG_SYM_ASCII),
              latText + "  " + lonText)
        << f.first;
  }
  // A literal check of the digits: 0.6 radians are 34.377 degrees, rounded to 34.38.
  EXPECT_EQ(UTILS::getStringFromLatitude(0.6, UTILS::UNITS_DEGREES, true, 2, korvCore::DEG_SYM_NONE), "34.38");
}
}
