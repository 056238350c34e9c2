/*
 * Defines the predefined units, converts values between them and keeps a registry for looking
 * units up. Each unit holds an offset and a scalar that lead to the base unit of its family, so a
 * conversion goes from the source to the base and from there to the target, without a table of
 * pairs. The registry stores copies of units by family, by lower-cased name and by abbreviation,
 * and it starts out empty, so units must be registered before a look-up can find them. The
 * constants are static data: initialisers of static objects in other source files cannot count on
 * them being built yet.
 */
#include "core/Units.h"

#include "core/String.h"

namespace korvCore
{

// Family texts are defined before the unit constants: within this file static
// data is initialised in order of definition, and the units copy these texts.
const std::string Units::INVALID_FAMILY = "invalid";
// A family is known by its text alone. canConvert compares these strings exactly, so a unit
// created elsewhere with the text "length" can be converted to and from metres, while "Length"
// would be a separate family.
const std::string Units::UNITLESS_FAMILY = "unitless";
const std::string Units::ELAPSED_TIME_FAMILY = "elapsed time";
const std::string Units::ANGLE_FAMILY = "angle";
const std::string Units::LENGTH_FAMILY = "length";
const std::string Units::SPEED_FAMILY = "speed";
const std::string Units::ACCELERATION_FAMILY = "acceleration";
const std::string Units::TEMPERATURE_FAMILY = "temperature";
const std::string Units::FREQUENCY_FAMILY = "frequency";
const std::string Units::VOLUME_FAMILY = "volume";
const std::string Units::PRESSURE_FAMILY = "pressure";
const std::string Units::POTENTIAL_FAMILY = "potential";

const Units Units::UNITLESS("", "", 1.0, Units::UNITLESS_FAMILY);
// The scalar says how many base units make up one of this unit, and the base itself has scalar 1
// and offset 0. For example, 90 minutes become 90 * 60 / 3600 = 1.5 hours.
const Units Units::SECONDS("seconds", "s", 1.0, Units::ELAPSED_TIME_FAMILY);
const Units Units::MILLISECONDS("milliseconds", "ms", 0.001, Units::ELAPSED_TIME_FAMILY);
const Units Units::MICROSECONDS("microseconds", "us", 1e-06, Units::ELAPSED_TIME_FAMILY);
// registerDefaultUnits leaves this unit out, so a registry finds it only after a registerUnits
// call of its own.
const Units Units::NANOSECONDS("nanoseconds", "ns", 1e-09, Units::ELAPSED_TIME_FAMILY);
const Units Units::MINUTES("minutes", "min", 60.0, Units::ELAPSED_TIME_FAMILY);
const Units Units::HOURS("hours", "hr", 3600.0, Units::ELAPSED_TIME_FAMILY);
const Units Units::DAYS("days", "d", 86400.0, Units::ELAPSED_TIME_FAMILY);

// pi/180, 2/pi and pi/3200 (6400 mils to the circle), the nearest doubles
const Units Units::RADIANS("radians", "rad", 1.0, Units::ANGLE_FAMILY);
const Units Units::DEGREES("degrees", "deg", 0.017453292519943295, Units::ANGLE_FAMILY);
const Units Units::MILLIRADIANS("milliradians", "mrad", 0.001, Units::ANGLE_FAMILY);
const Units Units::BAM("binary angle measurement", "bam", 0.6366197723675814, Units::ANGLE_FAMILY);
// A quarter circle is 1600 mils: 1600 * pi / 3200 = pi / 2.
const Units Units::MIL("angular mil", "mil", 0.0009817477042468104, Units::ANGLE_FAMILY);

// The legacy length scalars (foot 0.30479999 m, data mile 1828.800164446 m, ...)
// are kept as the system has always used them.
const Units Units::METERS("meters", "m", 1.0, Units::LENGTH_FAMILY);
const Units Units::KILOMETERS("kilometers", "km", 1000.0, Units::LENGTH_FAMILY);
const Units Units::YARDS("yards", "yd", 0.91439997, Units::LENGTH_FAMILY);
const Units Units::MILES("miles", "mi", 1609.344, Units::LENGTH_FAMILY);
const Units Units::FEET("feet", "ft", 0.30479999, Units::LENGTH_FAMILY);
const Units Units::INCHES("inches", "in", 0.025399999, Units::LENGTH_FAMILY);
const Units Units::NAUTICAL_MILES("nautical miles", "nm", 1852.0, Units::LENGTH_FAMILY);
const Units Units::CENTIMETERS("centimeters", "cm", 0.01, Units::LENGTH_FAMILY);
const Units Units::MILLIMETERS("millimeters", "mm", 0.001, Units::LENGTH_FAMILY);
const Units Units::KILOYARDS("kiloyards", "kyd", 914.39999861, Units::LENGTH_FAMILY);
const Units Units::FATHOMS("fathoms", "fm", 1.82879994, Units::LENGTH_FAMILY);
const Units Units::KILOFEET("kilofeet", "kf", 304.79999, Units::LENGTH_FAMILY);
const Units Units::DATA_MILES("data miles", "dm", 1828.800164446, Units::LENGTH_FAMILY);

// Feet per second is one digit shorter than the foot; that is the stored value.
const Units Units::METERS_PER_SECOND("meters per second", "m/sec", 1.0, Units::SPEED_FAMILY);
const Units Units::KILOMETERS_PER_HOUR("kilometers per hour", "km/hr", 0.27777778, Units::SPEED_FAMILY);
const Units Units::KNOTS("knots", "kts", 0.51444444, Units::SPEED_FAMILY);
const Units Units::MILES_PER_HOUR("miles per hour", "mph", 0.44703997, Units::SPEED_FAMILY);
const Units Units::FEET_PER_SECOND("feet per second", "ft/sec", 0.3047999, Units::SPEED_FAMILY);
const Units Units::KILOMETERS_PER_SECOND("kilometers per second", "km/sec", 1000.0, Units::SPEED_FAMILY);
const Units Units::DATA_MILES_PER_HOUR("data miles per hour", "dm/hr", 0.50797738, Units::SPEED_FAMILY);
// The scalar is the same as that of YARDS; only the family text makes the two unequal and keeps a
// speed from being converted into a length.
const Units Units::YARDS_PER_SECOND("yards per second", "yd/sec", 0.91439997, Units::SPEED_FAMILY);

// The "knots per second" unit scales as nautical miles per second squared.
const Units Units::METERS_PER_SECOND_SQUARED("meters per second squared", "m/(s^2)", 1.0, Units::ACCELERATION_FAMILY);
const Units Units::KILOMETERS_PER_SECOND_SQUARED("kilometers per second squared", "km/(s^2)", 1000.0, Units::ACCELERATION_FAMILY);
const Units Units::YARDS_PER_SECOND_SQUARED("yards per second squared", "yd/(s^2)", 0.91439997, Units::ACCELERATION_FAMILY);
const Units Units::MILES_PER_SECOND_SQUARED("miles per second squared", "sm/(s^2)", 1609.344, Units::ACCELERATION_FAMILY);
const Units Units::FEET_PER_SECOND_SQUARED("feet per second squared", "ft/(s^2)", 0.30479999, Units::ACCELERATION_FAMILY);
const Units Units::INCHES_PER_SECOND_SQUARED("inches per second squared", "in/(s^2)", 0.025399999, Units::ACCELERATION_FAMILY);
const Units Units::NAUTICAL_MILES_PER_SECOND_SQUARED("knots per second", "nm/(s^2)", 1852.0, Units::ACCELERATION_FAMILY);

const Units Units::CELSIUS("celsius", "C", 1.0, Units::TEMPERATURE_FAMILY);
// The offset is in the unit's own degrees and is added before scaling: 212 F gives (212 - 32) *
// 5/9 = 100 C. An offset given in Celsius degrees would be wrong here.
const Units Units::FAHRENHEIT = Units::offsetThenScaleUnit("fahrenheit", "F", -32.0, 0.5555555555555556, Units::TEMPERATURE_FAMILY);
const Units Units::KELVIN = Units::offsetThenScaleUnit("kelvin", "k", -273.15, 1.0, Units::TEMPERATURE_FAMILY);
// Rankine has Fahrenheit-sized degrees counted from absolute zero, so 491.67 ra is 0 C.
const Units Units::RANKINE = Units::offsetThenScaleUnit("rankine", "ra", -491.67, 0.5555555555555556, Units::TEMPERATURE_FAMILY);
// No offset is needed because the zero point is that of Celsius; 80 re is 80 * 1.25 = 100 C.
const Units Units::REAUMUR("reaumur", "re", 1.25, Units::TEMPERATURE_FAMILY);

// The last three scalars are cut to eleven decimals, as stored by the system.
const Units Units::HERTZ("cycles per second", "Hz", 1.0, Units::FREQUENCY_FAMILY);
// Like MEGAHERTZ, this unit is not among the defaults of the registry and has to be registered
// separately.
const Units Units::KILOHERTZ("1000 cycles per second", "kHz", 1000.0, Units::FREQUENCY_FAMILY);
const Units Units::MEGAHERTZ("1000000 cycles per second", "MHz", 1000000.0, Units::FREQUENCY_FAMILY);
// Because the scalar is cut off, 60 rpm converts to 0.9999999996 Hz and not to exactly 1; compare
// such results with a tolerance.
const Units Units::REVOLUTIONS_PER_MINUTE("revolutions per minute", "rpm", 0.01666666666, Units::FREQUENCY_FAMILY);
const Units Units::RADIANS_PER_SECOND("radians per second", "rad/sec", 0.15915494309, Units::FREQUENCY_FAMILY);
const Units Units::DEGREES_PER_SECOND("degrees per second", "deg/sec", 0.00277777777, Units::FREQUENCY_FAMILY);

// US customary volumes from a gallon of 3.785 liters.
const Units Units::LITER("liters", "l", 1.0, Units::VOLUME_FAMILY);
const Units Units::MILLILITER("milliliters", "ml", 0.001, Units::VOLUME_FAMILY);
// One gallon divided by 128. The tablespoon is half of this, and the teaspoon a third of a
// tablespoon, rounded to eleven decimals.
const Units Units::FLUID_OUNCE("fluid ounces", "fl oz", 0.0295703125, Units::VOLUME_FAMILY);
const Units Units::CUP("cups", "cup", 0.2365625, Units::VOLUME_FAMILY);
const Units Units::PINT("pints", "pt", 0.473125, Units::VOLUME_FAMILY);
const Units Units::QUART("quarts", "qt", 0.94625, Units::VOLUME_FAMILY);
const Units Units::GALLON("gallons", "gal", 3.785, Units::VOLUME_FAMILY);
const Units Units::TEASPOON("teaspoons", "tsp", 0.00492838542, Units::VOLUME_FAMILY);
const Units Units::TABLESPOON("tablespoons", "tbsp", 0.01478515625, Units::VOLUME_FAMILY);

const Units Units::MILLIBAR("millibar", "mbar", 1.0, Units::PRESSURE_FAMILY);
const Units Units::BAR("bars", "bar", 1000.0, Units::PRESSURE_FAMILY);
const Units Units::POUNDS_PER_SQUARE_INCH("pounds per square inch", "psia", 68.94757, Units::PRESSURE_FAMILY);
// This is 760 times the scalar of TORR, so the two values have to change together.
const Units Units::ATMOSPHERE("atmospheres", "atm", 1013.247139776643, Units::PRESSURE_FAMILY);
const Units Units::TORR("torr", "torr", 1.33321992075874, Units::PRESSURE_FAMILY);
const Units Units::PASCALS("pascals", "Pa", 0.01, Units::PRESSURE_FAMILY);
const Units Units::KILOPASCAL("kilopascals", "kPa", 10.0, Units::PRESSURE_FAMILY);
const Units Units::MEGAPASCAL("megapascals", "MPa", 10000.0, Units::PRESSURE_FAMILY);

const Units Units::VOLT("volts", "V", 1.0, Units::POTENTIAL_FAMILY);
const Units Units::MILLIVOLT("millivolts", "mV", 0.001, Units::POTENTIAL_FAMILY);
const Units Units::MICROVOLT("microvolts", "uV", 1e-06, Units::POTENTIAL_FAMILY);
const Units Units::KILOVOLT("kilovolts", "kV", 1000.0, Units::POTENTIAL_FAMILY);
// This abbreviation differs from that of MILLIVOLT only in case, so abbreviations must not be
// lower-cased for look-up as names are.
const Units Units::MEGAVOLT("megavolts", "MV", 1000000.0, Units::POTENTIAL_FAMILY);
const Units Units::GIGAVOLT("gigavolts", "GV", 1000000000.0, Units::POTENTIAL_FAMILY);

//----------------------------------------------------------------------------
Units::Units()
  : name_("Invalid"),
    abbreviation_("inv"),
    toBaseOffset_(0.0),
    toBaseScalar_(1.0),
    family_(INVALID_FAMILY)
{
}

// The offset stays 0; units with a shifted zero point come from offsetThenScaleUnit. The scalar is
// not checked: a unit with scalar 0 is refused by canConvert as a target but not as a source.
Units::Units(const std::string& name, const std::string& abbreviation, double toBaseScalar, const std::string& family)
  : name_(name),
    abbreviation_(abbreviation),
    toBaseOffset_(0.0),
    toBaseScalar_(toBaseScalar),
    family_(family)
{
}

Units::~Units()
{
}

Units Units::offsetThenScaleUnit(const std::string& name, const std::string& abbreviation,
  double toBaseOffset, double toBaseScalar, const std::string& family)
{
  Units rv(name, abbreviation, toBaseScalar, family);
  rv.toBaseOffset_ = toBaseOffset;
  return rv;
}

bool Units::isValid() const
{
  // Only the family decides. A default-constructed unit is invalid, and a unit with a scalar of 0
  // still counts as valid if its family is another one.
  return family_ != INVALID_FAMILY;
}

bool Units::canConvert(const Units& target) const
{
  // A NaN scalar compares unequal to 0 and therefore counts as convertible
  return family_ == target.family_ && target.toBaseScalar_ != 0.0;
}

// Converts by way of the base unit and returns 0, or returns 1 when the units do not fit. Example:
// 68 F to kelvin is (68 - 32) * 5/9 = 20 in the base, then 20 / 1 + 273.15 = 293.15.
int Units::convertTo(const Units& target, double value, double& out) const
{
  if (!canConvert(target))
  {
    // The output is written on failure too, so the caller gets the unconverted number and must
    // look at the result code to notice.
    out = value;
    return 1;
  }
  // Keep this exact order of operations; results are compared bit for bit
  out = ((value + toBaseOffset_) * toBaseScalar_) / target.toBaseScalar_ - target.toBaseOffset_;
  return 0;
}

double Units::convertTo(const Units& target, double value) const
{
  double rv = value;
  // The result code is dropped here, so a caller cannot tell a refused conversion from one that
  // leaves the value unchanged. Call canConvert first where that matters.
  convertTo(target, value, rv);
  return rv;
}

bool Units::operator==(const Units& other) const
{
  // Names and abbreviations are left out, and the doubles must match exactly: a foot of 0.3048 m
  // is not equal to FEET. registerUnits relies on this test to recognise duplicates.
  return toBaseScalar_ == other.toBaseScalar_ &&
    toBaseOffset_ == other.toBaseOffset_ &&
    family_ == other.family_;
}

bool Units::operator!=(const Units& other) const
{
  return !operator==(other);
}

//----------------------------------------------------------------------------
UnitsRegistry::UnitsRegistry()
{
}

UnitsRegistry::~UnitsRegistry()
{
}

// Returns 0 when the unit was added and 1 when an equal one is already there, in which case
// nothing changes. A renamed copy of a known unit is equal and is therefore refused, so this
// cannot be used to add an alias.
int UnitsRegistry::registerUnits(const Units& unit)
{
  // Equal units share their family, so searching this one list is enough to find a duplicate.
  auto famIter = families_.find(unit.family());
  if (famIter != families_.end())
  {
    for (const Units& existing : famIter->second)
    {
      if (existing == unit)
        return 1;
    }
    // The list may move its elements as it grows, so references to single units taken from units()
    // do not survive a later registration in the same family.
    famIter->second.push_back(unit);
  }
  else
    families_.emplace(unit.family(), std::vector<Units>(1, unit));

  // Later units with a taken name or abbreviation stay reachable through their family only
  byName_.emplace(lowerCase(unit.name()), unit);
  byAbbreviation_.emplace(unit.abbreviation(), unit);
  // Also reached when the name or abbreviation was already taken; 0 says only that the unit joined
  // its family.
  return 0;
}

void UnitsRegistry::registerDefaultUnits()
{
  // Table order is registration order: it sets the sequence within each family list, which begins
  // with the base unit, and decides which unit would keep a shared name or abbreviation.
  static const Units* const DEFAULTS[] = {
    &Units::UNITLESS,
    &Units::SECONDS, &Units::MILLISECONDS, &Units::MICROSECONDS, &Units::MINUTES, &Units::HOURS, &Units::DAYS,
    &Units::RADIANS, &Units::DEGREES, &Units::MILLIRADIANS, &Units::BAM, &Units::MIL,
    &Units::METERS, &Units::KILOMETERS, &Units::YARDS, &Units::MILES, &Units::FEET, &Units::INCHES,
    &Units::NAUTICAL_MILES, &Units::CENTIMETERS, &Units::MILLIMETERS, &Units::KILOYARDS, &Units::FATHOMS,
    &Units::KILOFEET, &Units::DATA_MILES,
    &Units::METERS_PER_SECOND, &Units::KILOMETERS_PER_HOUR, &Units::KNOTS, &Units::MILES_PER_HOUR,
    &Units::FEET_PER_SECOND, &Units::KILOMETERS_PER_SECOND, &Units::DATA_MILES_PER_HOUR, &Units::YARDS_PER_SECOND,
    &Units::METERS_PER_SECOND_SQUARED, &Units::KILOMETERS_PER_SECOND_SQUARED, &Units::YARDS_PER_SECOND_SQUARED,
    &Units::MILES_PER_SECOND_SQUARED, &Units::FEET_PER_SECOND_SQUARED, &Units::INCHES_PER_SECOND_SQUARED,
    &Units::NAUTICAL_MILES_PER_SECOND_SQUARED,
    &Units::CELSIUS, &Units::FAHRENHEIT, &Units::KELVIN, &Units::RANKINE, &Units::REAUMUR,
    &Units::HERTZ, &Units::REVOLUTIONS_PER_MINUTE, &Units::RADIANS_PER_SECOND, &Units::DEGREES_PER_SECOND,
    &Units::LITER, &Units::MILLILITER, &Units::FLUID_OUNCE, &Units::CUP, &Units::PINT, &Units::QUART,
    &Units::GALLON, &Units::TEASPOON, &Units::TABLESPOON,
    &Units::MILLIBAR, &Units::BAR, &Units::POUNDS_PER_SQUARE_INCH, &Units::ATMOSPHERE, &Units::TORR,
    &Units::PASCALS, &Units::KILOPASCAL, &Units::MEGAPASCAL,
    &Units::VOLT, &Units::MILLIVOLT, &Units::MICROVOLT, &Units::KILOVOLT, &Units::MEGAVOLT, &Units::GIGAVOLT,
  };
  // Adding a unit to the table means raising this number. The check counts entries and cannot tell
  // which unit is absent or listed twice.
  static_assert(sizeof(DEFAULTS) / sizeof(DEFAULTS[0]) == 72, "every predefined unit but ns, kHz and MHz");
  // Result codes are ignored, so a second call is harmless: each unit is found to be present
  // already and is skipped.
  for (const Units* unit : DEFAULTS)
    registerUnits(*unit);
}

const std::vector<Units>& UnitsRegistry::units(const std::string& family) const
{
  auto iter = families_.find(family);
  // An unknown family yields the shared empty list. A reference to it does not turn into the
  // family's list when units are registered later, so ask again after registering.
  return iter == families_.end() ? empty_ : iter->second;
}

std::vector<std::string> UnitsRegistry::families() const
{
  std::vector<std::string> rv;
  rv.reserve(families_.size());
  for (const auto& entry : families_)
    rv.push_back(entry.first);
  // The names are copies, so the list does not follow later registrations.
  return rv;
}

const Units& UnitsRegistry::unitsByName(const std::string& name) const
{
  // Names were lower-cased when stored, so "Knots" and "KNOTS" both find the unit named "knots".
  auto iter = byName_.find(lowerCase(name));
  // A miss gives the registry's own invalid unit, which callers detect with isValid. Either way
  // the reference points into the registry and must not outlive it.
  return iter == byName_.end() ? invalid_ : iter->second;
}

int UnitsRegistry::unitsByName(const std::string& name, Units& out) const
{
  auto iter = byName_.find(lowerCase(name));
  if (iter == byName_.end())
  {
    // A miss overwrites whatever the caller had in the output, so a preset default does not
    // survive it.
    out = invalid_;
    return 1;
  }
  out = iter->second;
  return 0;
}

const Units& UnitsRegistry::unitsByAbbreviation(const std::string& abbreviation) const
{
  // The case must match: "KM" does not find "km".
  auto iter = byAbbreviation_.find(abbreviation);
  return iter == byAbbreviation_.end() ? invalid_ : iter->second;
}

int UnitsRegistry::unitsByAbbreviation(const std::string& abbreviation, Units& out) const
{
  auto iter = byAbbreviation_.find(abbreviation);
  if (iter == byAbbreviation_.end())
  {
    out = invalid_;
    return 1;
  }
  // The caller receives a copy, which stays usable after the registry is gone, unlike the
  // reference from the overload above.
  out = iter->second;
  return 0;
}

}
