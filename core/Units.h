#ifndef KORVCORE_UNITS_H
#define KORVCORE_UNITS_H

#include <map>
#include <string>
#include <vector>

namespace korvCore
{

/**
 * One unit of measure: its full name, its abbreviation, its family and the
 * linear map to the base unit of that family.
 *
 * A value v in this unit is (v + toBaseOffset()) * toBaseScalar() in the
 * family's base unit; a base value b is b / toBaseScalar() - toBaseOffset()
 * in this unit. Units of one family convert into each other through the base
 * unit; units of different families never convert.
 *
 * The predefined scalars are the system's established values, which for some
 * units (feet, yards, inches, data miles, atmospheres, ...) differ slightly
 * from the exact SI definitions. Do not "fix" them: stored data and other
 * tools rely on these exact numbers.
 */
class Units
{
public:
  /// The invalid unit: name "Invalid", abbreviation "inv", offset 0, scalar 1, INVALID_FAMILY.
  Units();
  /// A unit with offset 0.
  Units(const std::string& name, const std::string& abbreviation, double toBaseScalar, const std::string& family);
  virtual ~Units();

  Units(const Units&) = default;
  Units& operator=(const Units&) = default;

  /// A unit whose values are offset before scaling (temperatures).
  static Units offsetThenScaleUnit(const std::string& name, const std::string& abbreviation,
    double toBaseOffset, double toBaseScalar, const std::string& family);

  /// True unless the family is INVALID_FAMILY.
  bool isValid() const;

  const std::string& name() const { return name_; }
  const std::string& abbreviation() const { return abbreviation_; }
  const std::string& family() const { return family_; }
  double toBaseScalar() const { return toBaseScalar_; }
  double toBaseOffset() const { return toBaseOffset_; }

  /**
   * True when the target is of the same family (byte-for-byte) and its scalar
   * is not 0. Validity is not tested: two invalid units convert into each other.
   */
  bool canConvert(const Units& target) const;

  /**
   * Converts a value in this unit to the target unit.
   * @return 0 and the converted value in @p out, or 1 (conversion refused)
   *   with @p out holding @p value unchanged
   */
  int convertTo(const Units& target, double value, double& out) const;
  /// The converted value, or @p value unchanged when the conversion is refused.
  double convertTo(const Units& target, double value) const;

  /// Equal scalars, offsets (compared exactly) and families; names are not compared.
  bool operator==(const Units& other) const;
  bool operator!=(const Units& other) const;

  // Family texts
  static const std::string INVALID_FAMILY;
  static const std::string UNITLESS_FAMILY;
  static const std::string ELAPSED_TIME_FAMILY;
  static const std::string ANGLE_FAMILY;
  static const std::string LENGTH_FAMILY;
  static const std::string SPEED_FAMILY;
  static const std::string ACCELERATION_FAMILY;
  static const std::string TEMPERATURE_FAMILY;
  static const std::string FREQUENCY_FAMILY;
  static const std::string VOLUME_FAMILY;
  static const std::string PRESSURE_FAMILY;
  static const std::string POTENTIAL_FAMILY;

  // Unitless and elapsed time (base SECONDS)
  static const Units UNITLESS;
  static const Units SECONDS;
  static const Units MILLISECONDS;
  static const Units MICROSECONDS;
  static const Units NANOSECONDS;
  static const Units MINUTES;
  static const Units HOURS;
  static const Units DAYS;

  // Angle (base RADIANS)
  static const Units RADIANS;
  static const Units DEGREES;
  static const Units MILLIRADIANS;
  static const Units BAM;
  static const Units MIL;

  // Length (base METERS)
  static const Units METERS;
  static const Units KILOMETERS;
  static const Units YARDS;
  static const Units MILES;
  static const Units FEET;
  static const Units INCHES;
  static const Units NAUTICAL_MILES;
  static const Units CENTIMETERS;
  static const Units MILLIMETERS;
  static const Units KILOYARDS;
  static const Units FATHOMS;
  static const Units KILOFEET;
  static const Units DATA_MILES;

  // Speed (base METERS_PER_SECOND)
  static const Units METERS_PER_SECOND;
  static const Units KILOMETERS_PER_HOUR;
  static const Units KNOTS;
  static const Units MILES_PER_HOUR;
  static const Units FEET_PER_SECOND;
  static const Units KILOMETERS_PER_SECOND;
  static const Units DATA_MILES_PER_HOUR;
  static const Units YARDS_PER_SECOND;

  // Acceleration (base METERS_PER_SECOND_SQUARED)
  static const Units METERS_PER_SECOND_SQUARED;
  static const Units KILOMETERS_PER_SECOND_SQUARED;
  static const Units YARDS_PER_SECOND_SQUARED;
  static const Units MILES_PER_SECOND_SQUARED;
  static const Units FEET_PER_SECOND_SQUARED;
  static const Units INCHES_PER_SECOND_SQUARED;
  static const Units NAUTICAL_MILES_PER_SECOND_SQUARED;

  // Temperature (base CELSIUS)
  static const Units CELSIUS;
  static const Units FAHRENHEIT;
  static const Units KELVIN;
  static const Units RANKINE;
  static const Units REAUMUR;

  // Frequency and rotation rate (base HERTZ)
  static const Units HERTZ;
  static const Units KILOHERTZ;
  static const Units MEGAHERTZ;
  static const Units REVOLUTIONS_PER_MINUTE;
  static const Units RADIANS_PER_SECOND;
  static const Units DEGREES_PER_SECOND;

  // Volume (base LITER)
  static const Units LITER;
  static const Units MILLILITER;
  static const Units FLUID_OUNCE;
  static const Units CUP;
  static const Units PINT;
  static const Units QUART;
  static const Units GALLON;
  static const Units TEASPOON;
  static const Units TABLESPOON;

  // Pressure (base MILLIBAR)
  static const Units MILLIBAR;
  static const Units BAR;
  static const Units POUNDS_PER_SQUARE_INCH;
  static const Units ATMOSPHERE;
  static const Units TORR;
  static const Units PASCALS;
  static const Units KILOPASCAL;
  static const Units MEGAPASCAL;

  // Electric potential (base VOLT)
  static const Units VOLT;
  static const Units MILLIVOLT;
  static const Units MICROVOLT;
  static const Units KILOVOLT;
  static const Units MEGAVOLT;
  static const Units GIGAVOLT;

private:
  std::string name_;
  std::string abbreviation_;
  double toBaseOffset_;
  double toBaseScalar_;
  std::string family_;
};

/**
 * A growing table of units, searchable by family, by name (case-insensitive)
 * and by abbreviation (case-sensitive). Holds copies of the registered units.
 *
 * Registration must not run concurrently with any other use; a filled
 * registry may be read from several threads.
 */
class UnitsRegistry
{
public:
  /// An empty registry.
  UnitsRegistry();
  virtual ~UnitsRegistry();

  /**
   * Adds a copy of @p unit to its family. The name and abbreviation look-ups
   * keep the first unit registered under each key.
   * @return 0 registered, 1 refused because an equal unit is already in the family
   */
  int registerUnits(const Units& unit);

  /// Registers the predefined units, except NANOSECONDS, KILOHERTZ and MEGAHERTZ.
  void registerDefaultUnits();

  /// The family's units in registration order (a live list), or an empty list.
  const std::vector<Units>& units(const std::string& family) const;

  /// The family texts in ascending byte order.
  std::vector<std::string> families() const;

  /// The unit of that name (any letter case), or an invalid unit.
  const Units& unitsByName(const std::string& name) const;
  /// @return 0 found (copied into @p out), 1 not found (@p out receives an invalid unit)
  int unitsByName(const std::string& name, Units& out) const;

  /// The unit of that exact abbreviation, or an invalid unit.
  const Units& unitsByAbbreviation(const std::string& abbreviation) const;
  /// @return 0 found (copied into @p out), 1 not found (@p out receives an invalid unit)
  int unitsByAbbreviation(const std::string& abbreviation, Units& out) const;

private:
  Units invalid_;
  std::vector<Units> empty_;
  std::map<std::string, std::vector<Units> > families_;
  std::map<std::string, Units> byName_;
  std::map<std::string, Units> byAbbreviation_;
};

}

#endif
