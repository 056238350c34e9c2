// The unit catalogue: classes, conversions with the system's constants, names,
// labels, the unit-name parser and the menu lists.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/Coordinate.h"
#include "core/MagneticVariance.h"
#include "core/TimeFormatter.h"
#include "core/tests/ScopedLocale.h"
#include "utils/UnitConvenienceFunctions.h"

namespace
{
using UTILS::UnitType_t;

// Lets the tables below hold plain integers, including codes such as -5, 45 or 1000 that no unit
// name stands behind.
UnitType_t unit(int code) { return static_cast<UnitType_t>(code); }

// Every code that names a unit.
std::vector<int> namedCodes()
{
  // A code counts as naming a unit when its full name is not null, so 0 ("Unknown") is in the list
  // and 45 is not. The scan runs up to 200, well past 115, the end of the last class block, so a
  // unit added in that range is picked up without touching this helper.
  std::vector<int> codes;
  for (int code = 0; code <= 200; ++code)
    if (UTILS::unitsGetTypeString(unit(code)) != nullptr)
      codes.push_back(code);
  return codes;
}

TEST(Units, ClassesByCodeBlock)
{
  struct Block
  {
    // Both ends are inclusive.
    int first, last;
    UTILS::UnitClass_t unitClass;
  };
  const Block blocks[] = {{1, 6, UTILS::UNITS_CLASS_TIME},           {10, 17, UTILS::UNITS_CLASS_ANGLE},
                          {20, 32, UTILS::UNITS_CLASS_DISTANCE},     {40, 48, UTILS::UNITS_CLASS_SPEED},
                          {50, 56, UTILS::UNITS_CLASS_ACCELERATION}, {60, 64, UTILS::UNITS_CLASS_TEMPERATURE},
                          {70, 73, UTILS::UNITS_CLASS_REVOLUTION},   {80, 88, UTILS::UNITS_CLASS_VOLUME},
                          {100, 107, UTILS::UNITS_CLASS_PRESSURE},   {110, 115, UTILS::UNITS_CLASS_ELECTRIC_POTENTIAL}};
  // The range starts below zero and runs past the last block, so it also visits the gaps between
  // blocks, such as 7 to 9 or 33 to 39. Those codes must fall back to the Data class, which is why
  // the expected value starts as Data and is replaced only when a block contains the code. The
  // blocks do not overlap, so the order of the search does not matter.
  for (int code = -5; code <= 130; ++code)
  {
    UTILS::UnitClass_t expected = UTILS::UNITS_CLASS_DATA;
    for (const Block& b : blocks)
      if (code >= b.first && code <= b.last)
        expected = b.unitClass;
    EXPECT_EQ(UTILS::unitsGetClass(unit(code)), expected) << code;
  }
  // 45 lies in the Speed block but has no name, label or factor.
  EXPECT_EQ(UTILS::unitsGetTypeString(unit(45)), nullptr);
  EXPECT_EQ(UTILS::unitsGetTypeAbbrevString(unit(45)), nullptr);
  // With no factor of its own, 45 leaves the value unscaled on the way in. Only the step to
  // kilometers per second acts: 2000 / 1000 = 2.
  EXPECT_EQ(UTILS::unitsConvertValue(unit(45), UTILS::UNITS_KILOMETERS_PER_SECOND, 2000.0), 2.0);
  EXPECT_EQ(UTILS::unitsGetClass(unit(49)), UTILS::UNITS_CLASS_DATA);
}

TEST(Units, ConversionsUseTheCatalogueConstants)
{
  struct Case
  {
    int from, to;
    double value, expected;
  };
  // The comparison is exact, not within a tolerance, so the expected values depend on the
  // constants and on the order of the arithmetic. Feet to feet gives 0.9999999991916001 because
  // the value goes to meters and back through two rounded factors. Fahrenheit 0 becomes
  // 0.555555556 * (0 - 32), about -17.78. Pairs from different classes, such as 20 to 42, hand the
  // value back unchanged instead of reporting an error.
  const Case cases[] = {
      {24, 24, 1.0, 0.9999999991916001},  // no shortcut for equal distance units
      {42, 42, 1.0, 0.9999999952495799},
      {22, 22, 1.0, 1.0},
      {21, 21, 1.0, 1.0},
      {27, 27, 1.0, 1.0},
      {28, 28, 1.0, 1.0},
      {11, 13, 1.0, 1.0},  // degree display forms: no arithmetic
      {13, 12, 123.456, 123.456},
      {11, 10, 1.0, 0.017453292519943295},
      {10, 11, 1.0, 57.29577951308232},
      {14, 14, 7.0, 7.0},
      {61, 60, 0.0, 0.555555556 * -32.0},
      {60, 61, 100.0, 212.0},
      {62, 60, 0.0, -273.15},
      {60, 63, 0.0, 491.67},
      {64, 60, 80.0, 100.0},
      {61, 61, 5.0, 5.0},
      {1, 2, 90.0, 90.0},      // time units never convert
      {20, 42, 10.0, 10.0},    // different classes
      {0, 0, 3.0, 3.0},
      {21, 20, 1.0, 1000.0},
      {82, 80, 1.0, 3.785},
      {80, 80, 2.5, 2.5},      // volume: equal units shortcut
      {26, 20, 1.0, 1852.0},
      {56, 50, 1.0, 1852.0},   // knots per second are nautical miles per second squared
      {115, 110, 1.0, 1e9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UTILS::unitsConvertValue(unit(c.from), unit(c.to), c.value), c.expected)
        << c.from << " -> " << c.to << " of " << c.value;

  // Two multiplications one after the other, never one combined factor.
  EXPECT_EQ(UTILS::unitsConvertValue(UTILS::UNITS_FEET, UTILS::UNITS_INCHES, 3.0), 3.0 * 0.30479999 * 39.37008);
  // The value passes through liters: 3 * 3.785 = 11.355, then times 1.05680317041 gives about 12
  // quarts. C++ groups the expected expression from left to right, so it rounds at the same
  // points.
  EXPECT_EQ(UTILS::unitsConvertValue(UTILS::UNITS_GALLONS, UTILS::UNITS_QUARTS, 3.0), 3.0 * 3.785 * 1.05680317041);

  EXPECT_EQ(UTILS::unitsGetConversionFactor(UTILS::UNITS_KILOMETERS, UTILS::UNITS_METERS), 1000.0);
  // Units of different classes yield a factor of 1, so a caller cannot tell a mismatch from a true
  // identity by the factor alone.
  EXPECT_EQ(UTILS::unitsGetConversionFactor(UTILS::UNITS_METERS, UTILS::UNITS_SECONDS), 1.0);
  // The same round trip through meters as in the feet to feet conversion above, so the factor for
  // equal units need not be exactly 1.
  EXPECT_EQ(UTILS::unitsGetConversionFactor(UTILS::UNITS_FEET, UTILS::UNITS_FEET), 0.9999999991916001);
}

TEST(Units, NamesLabelsAndClassNames)
{
  EXPECT_STREQ(UTILS::unitsGetTypeString(UTILS::UNITS_UNKNOWN), "Unknown");
  EXPECT_EQ(UTILS::unitsGetTypeAbbrevString(UTILS::UNITS_UNKNOWN), nullptr);
  // The NoNull forms turn a null result into an empty string, so callers can build a std::string
  // from it directly.
  EXPECT_EQ(UTILS::unitsGetTypeAbbrevStringNoNull(UTILS::UNITS_UNKNOWN), "");
  EXPECT_STREQ(UTILS::unitsGetTypeString(unit(26)), "Nautical Miles");
  EXPECT_STREQ(UTILS::unitsGetTypeAbbrevString(unit(53)), "sm/(s^2)");
  EXPECT_STREQ(UTILS::unitsGetTypeAbbrevString(unit(62)), "k");
  EXPECT_STREQ(UTILS::unitsGetTypeAbbrevString(unit(83)), "fl oz");
  // The time units share one label, so a label cannot tell them apart; parsing "s" always gives
  // code 1.
  for (int code = 1; code <= 6; ++code)
    EXPECT_STREQ(UTILS::unitsGetTypeAbbrevString(unit(code)), "s") << code;
  // These codes lie outside the blocks, several of them directly after one: 7 follows Time, 18
  // Angle, 49 Speed and 116 Electric Potential.
  for (int code : {-1, 7, 18, 49, 116, 1000})
  {
    EXPECT_EQ(UTILS::unitsGetTypeString(unit(code)), nullptr) << code;
    EXPECT_EQ(UTILS::unitsGetTypeStringNoNull(unit(code)), "") << code;
    EXPECT_EQ(UTILS::unitsGetTypeAbbrevString(unit(code)), nullptr) << code;
  }
  EXPECT_EQ(UTILS::unitsGetTypeStringNoNull(unit(115)), "Gigavolts");
  EXPECT_EQ(UTILS::unitsGetTypeAbbrevStringNoNull(unit(106)), "kPa");

  // Indexed by the class value, whose order differs from that of the code blocks: Time is class 5
  // although its codes come first.
  const char* names[] = {"Data",   "Angle",       "Distance",   "Speed",  "Acceleration",      "Time",
                         "Temperature", "Revolution", "Volume", "Pressure", "Electric Potential"};
  for (int c = 0; c <= 10; ++c)
    EXPECT_STREQ(UTILS::unitsGetClassString(static_cast<UTILS::UnitClass_t>(c)), names[c]);
  EXPECT_STREQ(UTILS::unitsGetClassString(static_cast<UTILS::UnitClass_t>(11)), "Data");
  EXPECT_STREQ(UTILS::unitsGetClassString(static_cast<UTILS::UnitClass_t>(-1)), "Data");
  // The ten blocks span 75 codes. Leaving out the nameless 45 and adding "Unknown" at 0 gives 75
  // again. Adding or removing a named unit changes this number.
  EXPECT_EQ(namedCodes().size(), 75u);
}

TEST(Units, ParsesUnitNames)
{
  // Full names, labels and looser spellings are matched without regard to case. Text that matches
  // no unit is read as a leading integer: "42" gives 42, " -3x" gives -3 and "gibberish" gives 0.
  // That number is not checked against the catalogue, so "999" comes back as 999, a code with no
  // unit. Longer patterns must win over shorter ones: "mm:ss" is time code 2, while "mm" is
  // distance code 28.
  const std::pair<const char*, int> cases[] = {
      {"meters", 20}, {"METERS PER SECOND", 40}, {"m/(s^2)", 50}, {"Nautical Miles", 26},
      {"nautical miles per hour", 42}, {"kts", 42}, {"kts/s", 56}, {"Data Miles", 30}, {"dm/hr", 47},
      {"miles per second", 53}, {"km/h", 41}, {"kmph", 41}, {"Degrees Minutes", 12}, {"deg/sec", 72},
      {"mrad", 17}, {"Julian", 4}, {"Month Day Year", 5}, {"Date Time Group", 6}, {"hh:mm:ss", 3},
      {"mm:ss", 2}, {"mm", 28}, {"in/sec", 55}, {"fl oz", 83}, {"oz", 0}, {"ounces", 60}, {"42", 42},
      {"999", 999}, {"", 0}, {" -3x", -3}, {"gibberish", 0},
      // labels that do not parse back
      {"s", 1}, {"V", 0}, {"MV", 111}, {"BAM/sec", 15}, {"BAMs per Second", 15}, {"73", 73},
      {"UNKNOWN", 0}, {"mil", 16}, {"K", 62}, {"ra", 63}, {"l", 80}, {"radar miles", 30}, {"rad/sec", 71},
      {" m", 20},  // no trimming: " M" is not "M", but the M rule still finds it
      // An 'i' folded by the Turkish C library stays 'i', and "KiLOMETERS" was metres.
      {"kilometers", 21}, {"KILOMETERS", 21}, {"miles", 23}, {"milliradians", 17}, {"minutes", 2},
  };
  korvTest::underCAndTurkish([&] {
    // The input is quoted in the failure message because some rows are empty or begin with a
    // space.
    for (const auto& c : cases)
      EXPECT_EQ(UTILS::unitsGetTypeFromString(c.first), c.second) << "'" << c.first << "'";
  });
  EXPECT_EQ(UTILS::unitsGetTypeFromString(nullptr), UTILS::UNITS_UNKNOWN);
}

TEST(Units, EveryFullNameParsesBackButBamsPerSecond)
{
  // Driven by the names themselves, so a newly named unit must also be understood by the parser or
  // this test fails.
  for (int code : namedCodes())
  {
    const char* name = UTILS::unitsGetTypeString(unit(code));
    // "BAMs per Second" is caught by the match for the angle unit BAM, so the text does not lead
    // back to the rate. The parser table above pins the same result as code 15.
    if (code == UTILS::UNITS_BAMS_PER_SECOND)
      EXPECT_EQ(UTILS::unitsGetTypeFromString(name), UTILS::UNITS_BAM);
    else
      EXPECT_EQ(UTILS::unitsGetTypeFromString(name), code) << name;
  }
}

TEST(Units, TimeFormatMapping)
{
  // The argument type selects the overload, one for each direction. From 2 to 6 both enumerations
  // use the same numbers.
  for (int code = 2; code <= 6; ++code)
  {
    EXPECT_EQ(UTILS::convertUtilsTimeFormat(unit(code)), code);
    EXPECT_EQ(UTILS::convertUtilsTimeFormat(static_cast<korvCore::TimeFormat>(code)), code);
  }
  // Anything else falls back to seconds, including the distance unit 20 and negative codes. Code 1
  // belongs here too, since seconds is both its own mapping and the fallback.
  for (int code : {0, 1, 7, 20, -1})
  {
    EXPECT_EQ(UTILS::convertUtilsTimeFormat(unit(code)), korvCore::FMT_SECONDS) << code;
    EXPECT_EQ(UTILS::convertUtilsTimeFormat(static_cast<korvCore::TimeFormat>(code)), UTILS::UNITS_SECONDS)
        << code;
  }
}

TEST(Units, EnumerationsClearTheVectorAndKeepMenuOrder)
{
  // The leftover Kelvin entry would make the vector hold 14 elements if the call appended instead
  // of clearing first. The second call checks the same for its own earlier output.
  std::vector<UnitType_t> units{UTILS::UNITS_KELVIN};
  EXPECT_EQ(UTILS::enumerateUnitsForClass(UTILS::UNITS_CLASS_DISTANCE, &units), 13);
  EXPECT_EQ(UTILS::enumerateUnitsForClass(UTILS::UNITS_CLASS_DISTANCE, &units), 13);
  // Menu order, not code order. All 13 codes from 20 to 32 appear once.
  const std::vector<int> distance{28, 27, 25, 24, 22, 20, 31, 32, 29, 21, 23, 30, 26};
  EXPECT_EQ(std::vector<int>(units.begin(), units.end()), distance);

  // Two named units are not offered in any menu: 14 among the angles and 73 among the revolutions.
  // A class value outside the enumeration gives an empty list.
  const std::pair<UTILS::UnitClass_t, std::vector<int>> lists[] = {
      {UTILS::UNITS_CLASS_DATA, {0}},
      {UTILS::UNITS_CLASS_ANGLE, {17, 16, 15, 10, 11, 12, 13}},
      {UTILS::UNITS_CLASS_SPEED, {44, 48, 40, 46, 41, 43, 47, 42}},
      {UTILS::UNITS_CLASS_ACCELERATION, {50, 51, 52, 53, 54, 55, 56}},
      {UTILS::UNITS_CLASS_TIME, {1, 2, 3, 4, 5, 6}},
      {UTILS::UNITS_CLASS_TEMPERATURE, {60, 61, 62, 63, 64}},
      {UTILS::UNITS_CLASS_REVOLUTION, {70, 71, 72}},
      {UTILS::UNITS_CLASS_VOLUME, {81, 87, 88, 83, 84, 85, 86, 80, 82}},
      {UTILS::UNITS_CLASS_PRESSURE, {105, 100, 104, 106, 102, 101, 103, 107}},
      {UTILS::UNITS_CLASS_ELECTRIC_POTENTIAL, {112, 111, 110, 113, 114, 115}},
      {static_cast<UTILS::UnitClass_t>(11), {}},
      {static_cast<UTILS::UnitClass_t>(-1), {}},
  };
  // The same vector serves every row, so each call must drop the previous result. This matters
  // most for the last rows, where the six electric units have to give way to an empty list.
  for (const auto& l : lists)
  {
    EXPECT_EQ(UTILS::enumerateUnitsForClass(l.first, &units), static_cast<int>(l.second.size()));
    EXPECT_EQ(std::vector<int>(units.begin(), units.end()), l.second) << l.first;
  }

  // This overload pairs each unit with its full name, and the "old" entry must vanish as well.
  std::vector<std::pair<std::string, UnitType_t>> labelled{{"old", UTILS::UNITS_FEET}};
  EXPECT_EQ(UTILS::enumerateUnitsForClass(UTILS::UNITS_CLASS_REVOLUTION, &labelled), 3);
  EXPECT_EQ(labelled, (std::vector<std::pair<std::string, UnitType_t>>{
                          {"Revolutions Per Minute", UTILS::UNITS_REVOLUTIONS_PER_MINUTE},
                          {"Radians Per Second", UTILS::UNITS_RADIANS_PER_SECOND},
                          {"Degrees Per Second", UTILS::UNITS_DEGREES_PER_SECOND}}));
  // The cast is needed because a bare nullptr would fit both vector overloads and make the call
  // ambiguous. A null output pointer yields 0.
  EXPECT_EQ(UTILS::enumerateUnitsForClass(UTILS::UNITS_CLASS_ANGLE, static_cast<std::vector<UnitType_t>*>(nullptr)),
            0);
  EXPECT_EQ(UTILS::enumerateUnitsForClass(
                UTILS::UNITS_CLASS_ANGLE, static_cast<std::vector<std::pair<std::string, UnitType_t>>*>(nullptr)),
            0);
}

// Turns the enumerators into integers so that lists of different core enumerations can be compared
// with one literal form. Labels and order are kept.
template <class T>
std::vector<std::pair<std::string, int>> asInts(const std::vector<std::pair<std::string, T>>& list)
{
  std::vector<std::pair<std::string, int>> out;
  for (const auto& e : list)
    out.emplace_back(e.first, static_cast<int>(e.second));
  return out;
}

TEST(Units, LabelledCoreChoices)
{
  using List = std::vector<std::pair<std::string, int>>;
  // The initial entry shows that the list is replaced: six formats are left, not seven.
  std::vector<std::pair<std::string, korvCore::TimeFormat>> formats{{"x", korvCore::FMT_DTG}};
  EXPECT_EQ(UTILS::enumerateTimeFormats(&formats), 6);
  EXPECT_EQ(asInts(formats), (List{{"Seconds", 1}, {"Minutes", 2}, {"Hours", 3}, {"Ordinal", 4},
                                   {"Month Day Year", 5}, {"Date Time Group", 6}}));
  std::vector<std::pair<std::string, korvCore::CoordinateSystem>> systems;
  EXPECT_EQ(UTILS::enumerateCoordinateSystems(&systems), 8);
  // Called again on the filled vector, which must stay at 8 entries and not grow to 16.
  EXPECT_EQ(UTILS::enumerateCoordinateSystems(&systems), 8);
  // The order is the one shown to the user, so the values do not ascend.
  EXPECT_EQ(asInts(systems), (List{{"LLA", 4}, {"ECEF", 5}, {"X-East", 7}, {"ENU", 3}, {"NED", 1}, {"NWU", 2},
                                   {"Generic", 8}, {"ECI", 6}}));
  std::vector<std::pair<std::string, korvCore::VerticalDatum>> datums;
  EXPECT_EQ(UTILS::enumerateVerticalData(&datums), 3);
  EXPECT_EQ(asInts(datums), (List{{"HAE", 0}, {"MSL", 1}, {"User", 2}}));
  std::vector<std::pair<std::string, korvCore::MagneticVariance>> references;
  EXPECT_EQ(UTILS::enumerateMagneticVariances(&references), 3);
  EXPECT_EQ(asInts(references), (List{{"TRUE", 1}, {"WMM", 2}, {"User", 3}}));
  // Each of these functions accepts a bare nullptr without a cast, unlike the overloaded unit
  // lists, and returns 0.
  EXPECT_EQ(UTILS::enumerateTimeFormats(nullptr), 0);
  EXPECT_EQ(UTILS::enumerateCoordinateSystems(nullptr), 0);
  EXPECT_EQ(UTILS::enumerateVerticalData(nullptr), 0);
  EXPECT_EQ(UTILS::enumerateMagneticVariances(nullptr), 0);
}
}
