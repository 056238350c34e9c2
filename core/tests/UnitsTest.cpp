/*
 * Pins down how units of measure are stored, compared, converted and looked up. One table of
 * expected rows, built by allUnits(), feeds the check of stored values, the uniqueness check and
 * the check of the default registry, so a new row there also changes the expected counts. The
 * expected conversions go through the family's base unit: add the source offset, multiply by the
 * source scalar, divide by the target scalar, subtract the target offset. The registry tests fill
 * a fresh UnitsRegistry and then query it by family, name or abbreviation, so no test depends on
 * another having run.
 */
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/String.h"
#include "core/Units.h"
#include "core/tests/ScopedLocale.h"

using korvCore::Units;
using korvCore::UnitsRegistry;

namespace
{

// One expected row. The two pointers refer to the library's own constants and own nothing; the
// remaining fields are expectations written by hand.
struct UnitRow
{
  const Units* unit;
  const char* name;
  const char* abbreviation;
  // Added to a value before scaling, so it is expressed in the unit's own degrees: fahrenheit
  // holds -32, and (212 - 32) * 5/9 gives 100 celsius.
  double offset;
  // Factor from this unit to the family's base unit, applied after the offset: hours hold 3600
  // with seconds as the base, so 2 hours give 7200.
  double scalar;
  const std::string* family;
  // False for nanoseconds, kilohertz and megahertz, which registerDefaultUnits() leaves out. The
  // 75 rows less these 3 give the 72 units expected of a default registry.
  bool isDefault;
};

// Every predefined unit with its stored values. The legacy scalars are meant:
// a foot of 0.30479999 m, not the SI 0.3048 m.
const std::vector<UnitRow>& allUnits()
{
  // Built on the first call and kept for the rest of the run, so row addresses are stable and the
  // uniqueness test can recognise a row by its address. Within a family the rows must stand in the
  // order of registration, because DefaultUnits compares the two lists in sequence.
  static const std::vector<UnitRow> rows = {
    {&Units::UNITLESS, "", "", 0, 1, &Units::UNITLESS_FAMILY, true},
    {&Units::SECONDS, "seconds", "s", 0, 1, &Units::ELAPSED_TIME_FAMILY, true},
    {&Units::MILLISECONDS, "milliseconds", "ms", 0, 0.001, &Units::ELAPSED_TIME_FAMILY, true},
    {&Units::MICROSECONDS, "microseconds", "us", 0, 1e-06, &Units::ELAPSED_TIME_FAMILY, true},
    {&Units::NANOSECONDS, "nanoseconds", "ns", 0, 1e-09, &Units::ELAPSED_TIME_FAMILY, false},
    {&Units::MINUTES, "minutes", "min", 0, 60, &Units::ELAPSED_TIME_FAMILY, true},
    {&Units::HOURS, "hours", "hr", 0, 3600, &Units::ELAPSED_TIME_FAMILY, true},
    {&Units::DAYS, "days", "d", 0, 86400, &Units::ELAPSED_TIME_FAMILY, true},
    {&Units::RADIANS, "radians", "rad", 0, 1, &Units::ANGLE_FAMILY, true},
    {&Units::DEGREES, "degrees", "deg", 0, M_PI / 180.0, &Units::ANGLE_FAMILY, true},
    {&Units::MILLIRADIANS, "milliradians", "mrad", 0, 0.001, &Units::ANGLE_FAMILY, true},
    {&Units::BAM, "binary angle measurement", "bam", 0, 2.0 / M_PI, &Units::ANGLE_FAMILY, true},
    {&Units::MIL, "angular mil", "mil", 0, M_PI / 3200.0, &Units::ANGLE_FAMILY, true},
    {&Units::METERS, "meters", "m", 0, 1, &Units::LENGTH_FAMILY, true},
    {&Units::KILOMETERS, "kilometers", "km", 0, 1000, &Units::LENGTH_FAMILY, true},
    {&Units::YARDS, "yards", "yd", 0, 0.91439997, &Units::LENGTH_FAMILY, true},
    {&Units::MILES, "miles", "mi", 0, 1609.344, &Units::LENGTH_FAMILY, true},
    {&Units::FEET, "feet", "ft", 0, 0.30479999, &Units::LENGTH_FAMILY, true},
    {&Units::INCHES, "inches", "in", 0, 0.025399999, &Units::LENGTH_FAMILY, true},
    {&Units::NAUTICAL_MILES, "nautical miles", "nm", 0, 1852, &Units::LENGTH_FAMILY, true},
    {&Units::CENTIMETERS, "centimeters", "cm", 0, 0.01, &Units::LENGTH_FAMILY, true},
    {&Units::MILLIMETERS, "millimeters", "mm", 0, 0.001, &Units::LENGTH_FAMILY, true},
    {&Units::KILOYARDS, "kiloyards", "kyd", 0, 914.39999861, &Units::LENGTH_FAMILY, true},
    {&Units::FATHOMS, "fathoms", "fm", 0, 1.82879994, &Units::LENGTH_FAMILY, true},
    {&Units::KILOFEET, "kilofeet", "kf", 0, 304.79999, &Units::LENGTH_FAMILY, true},
    {&Units::DATA_MILES, "data miles", "dm", 0, 1828.800164446, &Units::LENGTH_FAMILY, true},
    {&Units::METERS_PER_SECOND, "meters per second", "m/sec", 0, 1, &Units::SPEED_FAMILY, true},
    {&Units::KILOMETERS_PER_HOUR, "kilometers per hour", "km/hr", 0, 0.27777778, &Units::SPEED_FAMILY, true},
    {&Units::KNOTS, "knots", "kts", 0, 0.51444444, &Units::SPEED_FAMILY, true},
    {&Units::MILES_PER_HOUR, "miles per hour", "mph", 0, 0.44703997, &Units::SPEED_FAMILY, true},
    {&Units::FEET_PER_SECOND, "feet per second", "ft/sec", 0, 0.3047999, &Units::SPEED_FAMILY, true},
    {&Units::KILOMETERS_PER_SECOND, "kilometers per second", "km/sec", 0, 1000, &Units::SPEED_FAMILY, true},
    {&Units::DATA_MILES_PER_HOUR, "data miles per hour", "dm/hr", 0, 0.50797738, &Units::SPEED_FAMILY, true},
    {&Units::YARDS_PER_SECOND, "yards per second", "yd/sec", 0, 0.91439997, &Units::SPEED_FAMILY, true},
    {&Units::METERS_PER_SECOND_SQUARED, "meters per second squared", "m/(s^2)", 0, 1, &Units::ACCELERATION_FAMILY, true},
    {&Units::KILOMETERS_PER_SECOND_SQUARED, "kilometers per second squared", "km/(s^2)", 0, 1000, &Units::ACCELERATION_FAMILY, true},
    {&Units::YARDS_PER_SECOND_SQUARED, "yards per second squared", "yd/(s^2)", 0, 0.91439997, &Units::ACCELERATION_FAMILY, true},
    {&Units::MILES_PER_SECOND_SQUARED, "miles per second squared", "sm/(s^2)", 0, 1609.344, &Units::ACCELERATION_FAMILY, true},
    {&Units::FEET_PER_SECOND_SQUARED, "feet per second squared", "ft/(s^2)", 0, 0.30479999, &Units::ACCELERATION_FAMILY, true},
    {&Units::INCHES_PER_SECOND_SQUARED, "inches per second squared", "in/(s^2)", 0, 0.025399999, &Units::ACCELERATION_FAMILY, true},
    {&Units::NAUTICAL_MILES_PER_SECOND_SQUARED, "knots per second", "nm/(s^2)", 0, 1852, &Units::ACCELERATION_FAMILY, true},
    {&Units::CELSIUS, "celsius", "C", 0, 1, &Units::TEMPERATURE_FAMILY, true},
    {&Units::FAHRENHEIT, "fahrenheit", "F", -32, 5.0 / 9.0, &Units::TEMPERATURE_FAMILY, true},
    {&Units::KELVIN, "kelvin", "k", -273.15, 1, &Units::TEMPERATURE_FAMILY, true},
    {&Units::RANKINE, "rankine", "ra", -491.67, 5.0 / 9.0, &Units::TEMPERATURE_FAMILY, true},
    {&Units::REAUMUR, "reaumur", "re", 0, 1.25, &Units::TEMPERATURE_FAMILY, true},
    {&Units::HERTZ, "cycles per second", "Hz", 0, 1, &Units::FREQUENCY_FAMILY, true},
    {&Units::KILOHERTZ, "1000 cycles per second", "kHz", 0, 1000, &Units::FREQUENCY_FAMILY, false},
    {&Units::MEGAHERTZ, "1000000 cycles per second", "MHz", 0, 1000000, &Units::FREQUENCY_FAMILY, false},
    {&Units::REVOLUTIONS_PER_MINUTE, "revolutions per minute", "rpm", 0, 0.01666666666, &Units::FREQUENCY_FAMILY, true},
    {&Units::RADIANS_PER_SECOND, "radians per second", "rad/sec", 0, 0.15915494309, &Units::FREQUENCY_FAMILY, true},
    {&Units::DEGREES_PER_SECOND, "degrees per second", "deg/sec", 0, 0.00277777777, &Units::FREQUENCY_FAMILY, true},
    {&Units::LITER, "liters", "l", 0, 1, &Units::VOLUME_FAMILY, true},
    {&Units::MILLILITER, "milliliters", "ml", 0, 0.001, &Units::VOLUME_FAMILY, true},
    {&Units::FLUID_OUNCE, "fluid ounces", "fl oz", 0, 3.785 / 128, &Units::VOLUME_FAMILY, true},
    {&Units::CUP, "cups", "cup", 0, 3.785 / 16, &Units::VOLUME_FAMILY, true},
    {&Units::PINT, "pints", "pt", 0, 3.785 / 8, &Units::VOLUME_FAMILY, true},
    {&Units::QUART, "quarts", "qt", 0, 3.785 / 4, &Units::VOLUME_FAMILY, true},
    {&Units::GALLON, "gallons", "gal", 0, 3.785, &Units::VOLUME_FAMILY, true},
    {&Units::TEASPOON, "teaspoons", "tsp", 0, 0.00492838542, &Units::VOLUME_FAMILY, true},
    {&Units::TABLESPOON, "tablespoons", "tbsp", 0, 3.785 / 256, &Units::VOLUME_FAMILY, true},
    {&Units::MILLIBAR, "millibar", "mbar", 0, 1, &Units::PRESSURE_FAMILY, true},
    {&Units::BAR, "bars", "bar", 0, 1000, &Units::PRESSURE_FAMILY, true},
    {&Units::POUNDS_PER_SQUARE_INCH, "pounds per square inch", "psia", 0, 68.94757, &Units::PRESSURE_FAMILY, true},
    {&Units::ATMOSPHERE, "atmospheres", "atm", 0, 1013.247139776643, &Units::PRESSURE_FAMILY, true},
    {&Units::TORR, "torr", "torr", 0, 1.33321992075874, &Units::PRESSURE_FAMILY, true},
    {&Units::PASCALS, "pascals", "Pa", 0, 0.01, &Units::PRESSURE_FAMILY, true},
    {&Units::KILOPASCAL, "kilopascals", "kPa", 0, 10, &Units::PRESSURE_FAMILY, true},
    {&Units::MEGAPASCAL, "megapascals", "MPa", 0, 10000, &Units::PRESSURE_FAMILY, true},
    {&Units::VOLT, "volts", "V", 0, 1, &Units::POTENTIAL_FAMILY, true},
    {&Units::MILLIVOLT, "millivolts", "mV", 0, 0.001, &Units::POTENTIAL_FAMILY, true},
    {&Units::MICROVOLT, "microvolts", "uV", 0, 1e-06, &Units::POTENTIAL_FAMILY, true},
    {&Units::KILOVOLT, "kilovolts", "kV", 0, 1000, &Units::POTENTIAL_FAMILY, true},
    {&Units::MEGAVOLT, "megavolts", "MV", 0, 1000000, &Units::POTENTIAL_FAMILY, true},
    {&Units::GIGAVOLT, "gigavolts", "GV", 0, 1000000000, &Units::POTENTIAL_FAMILY, true},
  };
  return rows;
}

}

TEST(Units, PredefinedConstantsHoldTheirStoredValues)
{
  // The loop alone would not notice a row dropped from the table, so the size is fixed first.
  ASSERT_EQ(75u, allUnits().size());
  for (const UnitRow& row : allUnits())
  {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.name, row.unit->name());
    EXPECT_EQ(row.abbreviation, row.unit->abbreviation());
    EXPECT_EQ(row.offset, row.unit->toBaseOffset());
    // Offsets and scalars are compared exactly, without a tolerance. A computed scalar such as 5.0
    // / 9.0 therefore has to round to the very same double as the library's constant; a shortened
    // decimal would fail.
    EXPECT_EQ(row.scalar, row.unit->toBaseScalar());
    EXPECT_EQ(*row.family, row.unit->family());
    EXPECT_TRUE(row.unit->isValid());
  }
}

// These texts act as keys: canConvert() and the registry match them exactly, so altering one, even
// in case, cuts off units that were built with the old text.
TEST(Units, FamilyTexts)
{
  EXPECT_EQ("invalid", Units::INVALID_FAMILY);
  EXPECT_EQ("unitless", Units::UNITLESS_FAMILY);
  EXPECT_EQ("elapsed time", Units::ELAPSED_TIME_FAMILY);
  EXPECT_EQ("angle", Units::ANGLE_FAMILY);
  EXPECT_EQ("length", Units::LENGTH_FAMILY);
  EXPECT_EQ("speed", Units::SPEED_FAMILY);
  EXPECT_EQ("acceleration", Units::ACCELERATION_FAMILY);
  EXPECT_EQ("temperature", Units::TEMPERATURE_FAMILY);
  EXPECT_EQ("frequency", Units::FREQUENCY_FAMILY);
  EXPECT_EQ("volume", Units::VOLUME_FAMILY);
  EXPECT_EQ("pressure", Units::PRESSURE_FAMILY);
  EXPECT_EQ("potential", Units::POTENTIAL_FAMILY);
}

// Names are folded to lower case first because the registry finds them regardless of case.
// Abbreviations go in as they are, since case carries meaning there: mV is millivolts and MV is
// megavolts.
TEST(Units, NoTwoConstantsShareANameAnAbbreviationOrAScale)
{
  std::set<std::string> names;
  std::set<std::string> abbreviations;
  for (const UnitRow& row : allUnits())
  {
    EXPECT_TRUE(names.insert(korvCore::lowerCase(row.name)).second) << row.name;
    EXPECT_TRUE(abbreviations.insert(row.abbreviation).second) << row.abbreviation;
    // Compares the table with itself, 75 * 74 = 5550 ordered pairs, so != is tried in both
    // directions. Meters and seconds both hold offset 0 and scalar 1 and differ by family alone.
    for (const UnitRow& other : allUnits())
    {
      // A row is skipped by address, not by value; skipping equal values would hide the very
      // duplicates the loop looks for.
      if (&other != &row)
      {
        EXPECT_NE(*row.unit, *other.unit) << row.name << " / " << other.name;
      }
    }
  }
}

// The invalid unit is an identity scale, offset 0 and scalar 1, in a family of its own. That
// family text is what keeps meters from converting to it.
TEST(Units, DefaultConstructedIsInvalid)
{
  const Units invalid;
  EXPECT_FALSE(invalid.isValid());
  EXPECT_EQ("Invalid", invalid.name());
  EXPECT_EQ("inv", invalid.abbreviation());
  EXPECT_EQ(0.0, invalid.toBaseOffset());
  EXPECT_EQ(1.0, invalid.toBaseScalar());
  EXPECT_EQ(Units::INVALID_FAMILY, invalid.family());
}

// For 100 celsius to fahrenheit, the base value is (100 + 0) * 1 = 100, then 100 / (5/9) = 180,
// and 180 - (-32) = 212.
TEST(Units, Conversions)
{
  struct Case
  {
    const Units* from;
    const Units* to;
    double value;
    double expected;
  };
  // Rankine 0 becomes (0 - 491.67) * 5/9, about -273.15, and taking away kelvin's offset adds
  // 273.15 back; the rounding error left over is the tiny expected value. Merging the two offsets
  // into one precomputed number could change that result.
  const Case cases[] = {
    {&Units::CELSIUS, &Units::FAHRENHEIT, 100, 212},
    {&Units::FAHRENHEIT, &Units::CELSIUS, 212, 100},
    {&Units::CELSIUS, &Units::FAHRENHEIT, -40, -40},
    {&Units::KELVIN, &Units::CELSIUS, 0, -273.15},
    // the two offsets are applied in separate steps
    {&Units::RANKINE, &Units::KELVIN, 0, -5.684341886080802e-14},
    {&Units::NAUTICAL_MILES, &Units::FEET, 1, 6076.115684911932},
    {&Units::METERS, &Units::FEET, 1, 3.280840002652231},
    {&Units::RADIANS, &Units::DEGREES, M_PI, 180},
    {&Units::RADIANS, &Units::BAM, 1, 1.5707963267948966},
    {&Units::METERS, &Units::METERS, 12.25, 12.25},
    {&Units::HOURS, &Units::SECONDS, 2, 7200},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.from->name() + " -> " + c.to->name());
    // A refused conversion returns its input, so a case that expects the same number back, such as
    // -40 or 12.25, could pass without any conversion. This check rules that out first.
    ASSERT_TRUE(c.from->canConvert(*c.to));
    // The order of operations is fixed, so the results are exact
    EXPECT_EQ(c.expected, c.from->convertTo(*c.to, c.value));
    // The three-argument form reports success as 0 and has to deliver the same double through out
    // as the two-argument form returns.
    double out = 0;
    EXPECT_EQ(0, c.from->convertTo(*c.to, c.value, out));
    EXPECT_EQ(c.expected, out);
  }
}

// Because the input is handed through, a caller of the two-argument form cannot tell from the
// result that nothing was converted. canConvert() or the status of the three-argument form tells
// it.
TEST(Units, RefusedConversionsReturnTheValueUnchanged)
{
  // The family matches meters, so the scalar is the reason for refusal: as a target it would be a
  // divisor of 0.
  const Units zeroScale("zero", "z", 0.0, Units::LENGTH_FAMILY);
  struct Case
  {
    const char* what;
    const Units* from;
    const Units* to;
  };
  const Case cases[] = {
    {"other family", &Units::METERS, &Units::SECONDS},
    {"zero scalar", &Units::METERS, &zeroScale},
    {"valid to invalid", &Units::METERS, nullptr},
  };
  const Units invalid;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Null is this table's mark for the local invalid unit; no null pointer is dereferenced or
    // passed on.
    const Units& to = c.to ? *c.to : invalid;
    EXPECT_FALSE(c.from->canConvert(to));
    EXPECT_EQ(7.5, c.from->convertTo(to, 7.5));
    // Starts at a value other than 7.5, which shows that out is written on refusal as well.
    double out = 0;
    EXPECT_EQ(1, c.from->convertTo(to, 7.5, out));
    EXPECT_EQ(7.5, out);
  }
}

// canConvert() does not ask for isValid(). Two default units share a family and have scalar 1, so
// the conversion succeeds and works out as (3.25 + 0) * 1 / 1 - 0 = 3.25.
TEST(Units, InvalidUnitsConvertIntoEachOther)
{
  const Units a;
  const Units b;
  EXPECT_TRUE(a.canConvert(b));
  double out = 0;
  EXPECT_EQ(0, a.convertTo(b, 3.25, out));
  EXPECT_EQ(3.25, out);
  EXPECT_FALSE(a.isValid());
  EXPECT_FALSE(b.isValid());
}

// Offset and scalar equal those of meters, so the capital L in the family text alone blocks the
// conversion and makes the units unequal.
TEST(Units, FamilyIsComparedByteForByte)
{
  const Units upper("Metres", "M", 1.0, "Length");
  EXPECT_FALSE(Units::METERS.canConvert(upper));
  EXPECT_NE(Units::METERS, upper);
}

// NaN compares unequal to everything, zero included, so a NaN scalar is not caught as a zero one
// and the result is NaN. The same rule makes == false even between an object and itself, and !=
// has to stay its opposite.
TEST(Units, NanScalarCountsAsConvertibleButNeverEqual)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Units nanScale("nan", "nan", nan, Units::LENGTH_FAMILY);
  EXPECT_TRUE(Units::METERS.canConvert(nanScale));
  EXPECT_TRUE(std::isnan(Units::METERS.convertTo(nanScale, 1.0)));
  EXPECT_FALSE(nanScale == nanScale);
  EXPECT_TRUE(nanScale != nanScale);
}

TEST(Units, EqualityIgnoresNameAndAbbreviation)
{
  // Equality rests on offset, scalar and family. This constructor takes no offset and leaves it at
  // 0, which is why the unit equals meters despite its other name.
  const Units metre("metre", "mtr", 1.0, Units::LENGTH_FAMILY);
  EXPECT_TRUE(metre == Units::METERS);
  EXPECT_FALSE(metre != Units::METERS);
  // The reverse case: name, abbreviation, scalar and family all match meters, and the offset of 1
  // alone makes the units unequal.
  const Units shifted = Units::offsetThenScaleUnit("meters", "m", 1.0, 1.0, Units::LENGTH_FAMILY);
  EXPECT_FALSE(shifted == Units::METERS);
  EXPECT_EQ(1.0, shifted.toBaseOffset());
}

// Equality ignores the texts, so == could not show that a name was copied and the fields are read
// one by one. The offsets matter too: fahrenheit and rankine share family and scalar and differ
// there.
TEST(Units, CopyAndAssignCopyAllFields)
{
  Units copy(Units::FAHRENHEIT);
  Units assigned;
  assigned = Units::RANKINE;
  EXPECT_EQ("fahrenheit", copy.name());
  EXPECT_EQ("F", copy.abbreviation());
  EXPECT_EQ(-32.0, copy.toBaseOffset());
  EXPECT_EQ(Units::TEMPERATURE_FAMILY, copy.family());
  EXPECT_EQ("rankine", assigned.name());
  EXPECT_EQ(-491.67, assigned.toBaseOffset());
  EXPECT_TRUE(assigned == Units::RANKINE);
}

//----------------------------------------------------------------------------
TEST(UnitsRegistry, NewRegistryIsEmpty)
{
  // Queries on a registry without units return an empty list or an invalid unit instead of
  // failing, so callers test empty() or isValid().
  const UnitsRegistry reg;
  EXPECT_TRUE(reg.families().empty());
  EXPECT_TRUE(reg.units(Units::LENGTH_FAMILY).empty());
  EXPECT_FALSE(reg.unitsByName("meters").isValid());
  EXPECT_FALSE(reg.unitsByAbbreviation("").isValid());
}

TEST(UnitsRegistry, DefaultUnits)
{
  UnitsRegistry reg;
  reg.registerDefaultUnits();

  // Compared as a sequence, so the alphabetical order is part of the expectation and not just the
  // set of texts.
  const std::vector<std::string> families = {"acceleration", "angle", "elapsed time", "frequency", "length",
    "potential", "pressure", "speed", "temperature", "unitless", "volume"};
  EXPECT_EQ(families, reg.families());

  // Each family lists its units in registration (table) order, skipping the three non-defaults
  for (const std::string& family : families)
  {
    std::vector<std::string> expected;
    for (const UnitRow& row : allUnits())
    {
      if (row.isDefault && *row.family == family)
        expected.push_back(row.name);
    }
    std::vector<std::string> actual;
    for (const Units& unit : reg.units(family))
      actual.push_back(unit.name());
    EXPECT_EQ(expected, actual) << family;
  }
  // Comparing lists would still pass if a row's isDefault flag and the registration changed
  // together. The fixed total catches that.
  size_t total = 0;
  for (const std::string& family : families)
    total += reg.units(family).size();
  EXPECT_EQ(72u, total);

  // Written out by hand so that it does not depend on the isDefault flags: kilohertz and megahertz
  // would otherwise stand right after cycles per second.
  const std::vector<std::string> frequency = {"cycles per second", "revolutions per minute",
    "radians per second", "degrees per second"};
  std::vector<std::string> frequencyNames;
  for (const Units& unit : reg.units(Units::FREQUENCY_FAMILY))
    frequencyNames.push_back(unit.name());
  EXPECT_EQ(frequency, frequencyNames);

  // Family texts are exact
  EXPECT_TRUE(reg.units("Length").empty());
}

// The second pass offers units equal to those already held, and these are refused, so the lists
// keep their lengths and no family is added.
TEST(UnitsRegistry, RegisteringDefaultsTwiceChangesNothing)
{
  UnitsRegistry reg;
  reg.registerDefaultUnits();
  reg.registerDefaultUnits();
  EXPECT_EQ(13u, reg.units(Units::LENGTH_FAMILY).size());
  EXPECT_EQ(11u, reg.families().size());
}

TEST(UnitsRegistry, LookUps)
{
  UnitsRegistry reg;
  reg.registerDefaultUnits();

  struct Case
  {
    bool byName;
    const char* key;
    const Units* expected;  // null: not found
  };
  // Names match in any case while abbreviations match exactly: METERS finds meters, but M finds
  // nothing. The keys of units left out of the defaults, such as nanoseconds and kHz, must miss
  // although the constants exist.
  const Case cases[] = {
    {true, "METERS", &Units::METERS},
    {true, "Meters", &Units::METERS},
    {true, "meters", &Units::METERS},
    {true, "Nautical Miles", &Units::NAUTICAL_MILES},
    // Names hold an 'i' or 'I', which the Turkish locale's C library does not fold.
    {true, "KILOMETERS", &Units::KILOMETERS},
    {true, "Miles", &Units::MILES},
    {true, "MILLIRADIANS", &Units::MILLIRADIANS},
    {true, "MINUTES", &Units::MINUTES},
    {true, "", &Units::UNITLESS},
    {true, "nanoseconds", nullptr},
    {true, "metres", nullptr},
    {false, "m", &Units::METERS},
    {false, "M", nullptr},
    {false, "k", &Units::KELVIN},
    {false, "K", nullptr},
    {false, "", &Units::UNITLESS},
    {false, "kHz", nullptr},
    {false, "MHz", nullptr},
    {false, "Hz", &Units::HERTZ},
    {false, "fl oz", &Units::FLUID_OUNCE},
  };
  // The registry is filled before this call, so names folded at registration have to match names
  // folded at look-up under whichever locale the callback runs.
  korvTest::underCAndTurkish([&] {
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string(c.byName ? "name " : "abbreviation ") + "'" + c.key + "'");
    const Units& found = c.byName ? reg.unitsByName(c.key) : reg.unitsByAbbreviation(c.key);
    Units copy = Units::GALLON;  // overwritten in either case
    // Returns 0 when found and 1 when not, and a miss overwrites copy with the invalid unit. No
    // case expects GALLON, so a copy left untouched would show up below.
    const int status = c.byName ? reg.unitsByName(c.key, copy) : reg.unitsByAbbreviation(c.key, copy);
    if (c.expected)
    {
      EXPECT_EQ(c.expected->name(), found.name());
      EXPECT_TRUE(found == *c.expected);
      EXPECT_EQ(0, status);
      EXPECT_EQ(c.expected->name(), copy.name());
      EXPECT_EQ(c.expected->abbreviation(), copy.abbreviation());
      EXPECT_TRUE(copy == *c.expected);
    }
    else
    {
      EXPECT_FALSE(found.isValid());
      EXPECT_EQ("Invalid", found.name());
      EXPECT_EQ(1, status);
      EXPECT_FALSE(copy.isValid());
      EXPECT_EQ("Invalid", copy.name());
      EXPECT_EQ("inv", copy.abbreviation());
    }
  }
  });
}

// A duplicate is judged by ==, not by its texts, so a unit with an unused name and abbreviation
// can still be refused with 1.
TEST(UnitsRegistry, DuplicatesAreRefused)
{
  UnitsRegistry reg;
  reg.registerDefaultUnits();
  EXPECT_EQ(1, reg.registerUnits(Units::METERS));
  // Equal scale, offset and family: refused, and the name is not added either
  EXPECT_EQ(1, reg.registerUnits(Units("metre", "mtr", 1.0, Units::LENGTH_FAMILY)));
  // A hit here would mean that the name or abbreviation was indexed before the duplicate check had
  // passed.
  EXPECT_FALSE(reg.unitsByName("metre").isValid());
  EXPECT_FALSE(reg.unitsByAbbreviation("mtr").isValid());
  EXPECT_EQ(13u, reg.units(Units::LENGTH_FAMILY).size());
}

TEST(UnitsRegistry, TakenNameStaysWithTheFirstUnit)
{
  UnitsRegistry reg;
  reg.registerDefaultUnits();
  // By == this is a new unit, since 0.3048 differs from the stored 0.30479999, yet its name equals
  // feet once case is ignored.
  const Units surveyFoot("FEET", "ft2", 0.3048, Units::LENGTH_FAMILY);
  // A taken name is no reason for refusal: the unit joins the end of its family list and is
  // indexed by its abbreviation, while the name keeps leading to the earlier unit. Callers who
  // need this one by key have to use ft2.
  EXPECT_EQ(0, reg.registerUnits(surveyFoot));

  const std::vector<Units>& length = reg.units(Units::LENGTH_FAMILY);
  ASSERT_EQ(14u, length.size());
  EXPECT_EQ("FEET", length.back().name());
  EXPECT_EQ(0.3048, length.back().toBaseScalar());

  EXPECT_EQ(0.30479999, reg.unitsByName("feet").toBaseScalar());
  EXPECT_EQ(0.30479999, reg.unitsByName("FEET").toBaseScalar());
  EXPECT_EQ(0.3048, reg.unitsByAbbreviation("ft2").toBaseScalar());
  EXPECT_EQ("FEET", reg.unitsByAbbreviation("ft2").name());
}

TEST(UnitsRegistry, RegistersNewFamiliesAndKeepsCopies)
{
  UnitsRegistry reg;
  {
    Units mass("kilograms", "kg", 1.0, "mass");
    EXPECT_EQ(0, reg.registerUnits(mass));
    EXPECT_EQ(0, reg.registerUnits(Units("grams", "g", 0.001, "mass")));
  }  // the caller's objects are gone; the registry holds copies
  EXPECT_EQ(std::vector<std::string>{"mass"}, reg.families());
  ASSERT_EQ(2u, reg.units("mass").size());
  EXPECT_EQ("grams", reg.unitsByAbbreviation("g").name());
  EXPECT_EQ(0.001, reg.unitsByName("Grams").toBaseScalar());

  // The invalid family is listed once one of its units is registered
  EXPECT_EQ(0, reg.registerUnits(Units()));
  // The invalid unit was registered last yet its family comes first, so families are ordered by
  // text and not by registration. Registration does not require isValid() either.
  EXPECT_EQ((std::vector<std::string>{"invalid", "mass"}), reg.families());
}

TEST(UnitsRegistry, ReturnedReferencesStayValidAsTheRegistryGrows)
{
  UnitsRegistry reg;
  reg.registerUnits(Units::METERS);
  // A std::vector that reallocates invalidates references to its elements, so a look-up that
  // returned an element of the growing family list would leave this reference dangling.
  const Units& byName = reg.unitsByName("meters");
  const Units& byAbbreviation = reg.unitsByAbbreviation("m");
  // Refers to the list object itself, not to an element, so it survives the growth of that list;
  // iterators or element references taken from it would not.
  const std::vector<Units>& length = reg.units(Units::LENGTH_FAMILY);

  // Meters is already present, so this adds the other 12 length units. The loop then adds 100 more
  // with scalars 2 to 101, none equal to a stored length scalar, which gives 1 + 12 + 100 = 113.
  reg.registerDefaultUnits();
  for (int i = 0; i < 100; ++i)
    reg.registerUnits(Units("unit" + std::to_string(i), "u" + std::to_string(i), 2.0 + i, Units::LENGTH_FAMILY));

  EXPECT_EQ("meters", byName.name());
  EXPECT_EQ("m", byAbbreviation.abbreviation());
  // The family list is live: later registrations extend it
  EXPECT_EQ(113u, length.size());
  EXPECT_EQ("unit99", length.back().name());
}
