#ifndef KORV_UTILS_UNITCONVENIENCEFUNCTIONS_H
#define KORV_UTILS_UNITCONVENIENCEFUNCTIONS_H

// The catalogue of measurement units: fixed numeric codes (stored in preferences
// and GOG files, passed to the host as data-table column units), their classes,
// conversions, names and labels, the parser of unit names, and labelled lists of
// the core library's time formats, coordinate systems, vertical datums and
// magnetic references for menus. Separate from korvCore::Units.
//
// Conversions multiply by the factor of the source unit (to the class's base
// unit) and then by the back factor of the target unit, one after the other in
// double precision. The factors are the system's established constants (feet
// 0.30479999, gallon 3.785, ...), not SI values, and a factor and its back factor
// are not exact reciprocals: stored data relies on these numbers.
//
// Names and labels are constant texts of the library, valid for the life of the
// program. Nothing here keeps state or reports.

#include <string>
#include <utility>
#include <vector>

namespace korvCore
{
enum TimeFormat : int;
enum CoordinateSystem : int;
enum VerticalDatum : int;
enum MagneticVariance : int;
}

namespace UTILS
{
// Unit codes. Each class owns a block; codes in the gaps name no unit.
enum UnitType_t : int
{
  UNITS_UNKNOWN = 0,

  // Time (never converted; all labelled "s")
  UNITS_SECONDS = 1,
  UNITS_MINUTES = 2,
  UNITS_HOURS = 3,
  UNITS_ORDINAL = 4,
  UNITS_MONTHDAY = 5,
  UNITS_DTG = 6,

  // Angle (base: radians). Degrees minutes and degrees minutes seconds are
  // display forms: their values are decimal degrees.
  UNITS_RADIANS = 10,
  UNITS_DEGREES = 11,
  UNITS_DEGREES_MINUTES = 12,
  UNITS_DEGREES_MINUTES_SECONDS = 13,
  UNITS_UTM = 14,
  UNITS_BAM = 15,
  UNITS_MIL = 16,
  UNITS_MILLIRADIANS = 17,

  // Distance (base: metres)
  UNITS_METERS = 20,
  UNITS_KILOMETERS = 21,
  UNITS_YARDS = 22,
  UNITS_MILES = 23,
  UNITS_FEET = 24,
  UNITS_INCHES = 25,
  UNITS_NAUTICAL_MILES = 26,
  UNITS_CENTIMETERS = 27,
  UNITS_MILLIMETERS = 28,
  UNITS_KILOYARDS = 29,
  UNITS_DATA_MILES = 30,
  UNITS_FATHOMS = 31,
  UNITS_KILOFEET = 32,

  // Speed (base: metres per second; 45 lies in the block but names no unit)
  UNITS_METERS_PER_SECOND = 40,
  UNITS_KILOMETERS_PER_HOUR = 41,
  UNITS_KNOTS = 42,
  UNITS_MILES_PER_HOUR = 43,
  UNITS_FEET_PER_SECOND = 44,
  UNITS_KILOMETERS_PER_SECOND = 46,
  UNITS_DATA_MILES_PER_HOUR = 47,
  UNITS_YARDS_PER_SECOND = 48,

  // Acceleration (base: metres per second squared)
  UNITS_METERS_PER_SECOND_SQUARED = 50,
  UNITS_KILOMETERS_PER_SECOND_SQUARED = 51,
  UNITS_YARDS_PER_SECOND_SQUARED = 52,
  UNITS_MILES_PER_SECOND_SQUARED = 53,
  UNITS_FEET_PER_SECOND_SQUARED = 54,
  UNITS_INCHES_PER_SECOND_SQUARED = 55,
  UNITS_KNOTS_PER_SECOND = 56,  // nautical miles per second squared

  // Temperature (base: Celsius)
  UNITS_CELSIUS = 60,
  UNITS_FAHRENHEIT = 61,
  UNITS_KELVIN = 62,
  UNITS_RANKINE = 63,
  UNITS_REAUMUR = 64,

  // Revolution (base: revolutions per minute)
  UNITS_REVOLUTIONS_PER_MINUTE = 70,
  UNITS_RADIANS_PER_SECOND = 71,
  UNITS_DEGREES_PER_SECOND = 72,
  UNITS_BAMS_PER_SECOND = 73,

  // Volume (base: litres)
  UNITS_LITERS = 80,
  UNITS_MILLILITERS = 81,
  UNITS_GALLONS = 82,
  UNITS_FLUID_OUNCES = 83,
  UNITS_CUPS = 84,
  UNITS_PINTS = 85,
  UNITS_QUARTS = 86,
  UNITS_TEASPOONS = 87,
  UNITS_TABLESPOONS = 88,

  // Pressure (base: millibar)
  UNITS_MILLIBAR = 100,
  UNITS_BARS = 101,
  UNITS_POUNDS_PER_SQUARE_INCH = 102,
  UNITS_ATMOSPHERES = 103,
  UNITS_TORR = 104,
  UNITS_PASCALS = 105,
  UNITS_KILOPASCALS = 106,
  UNITS_MEGAPASCALS = 107,

  // Electric potential (base: volts)
  UNITS_VOLTS = 110,
  UNITS_MILLIVOLTS = 111,
  UNITS_MICROVOLTS = 112,
  UNITS_KILOVOLTS = 113,
  UNITS_MEGAVOLTS = 114,
  UNITS_GIGAVOLTS = 115
};

// Unit classes.
enum UnitClass_t : int
{
  UNITS_CLASS_DATA = 0,  // Unknown and every code outside the blocks below
  UNITS_CLASS_ANGLE = 1,        // 10 .. 17
  UNITS_CLASS_DISTANCE = 2,     // 20 .. 32
  UNITS_CLASS_SPEED = 3,        // 40 .. 48
  UNITS_CLASS_ACCELERATION = 4, // 50 .. 56
  UNITS_CLASS_TIME = 5,         // 1 .. 6
  UNITS_CLASS_TEMPERATURE = 6,  // 60 .. 64
  UNITS_CLASS_REVOLUTION = 7,   // 70 .. 73
  UNITS_CLASS_VOLUME = 8,       // 80 .. 88
  UNITS_CLASS_PRESSURE = 9,     // 100 .. 107
  UNITS_CLASS_ELECTRIC_POTENTIAL = 10  // 110 .. 115
};

// The class of the code by its block; UNITS_CLASS_DATA for any other code.
UnitClass_t unitsGetClass(UnitType_t unit);

// The value expressed in `to`; unchanged when the units are of different classes
// and for Data and Time units. Distance, Speed and Acceleration always go through
// the base unit (1 ft to ft gives 0.9999999991916001); the other classes return
// the value itself for equal units, and the three degree forms convert into each
// other unchanged.
double unitsConvertValue(UnitType_t from, UnitType_t to, double value);

// unitsConvertValue(from, to, 1.0) when both are of one class, else 1.0.
double unitsGetConversionFactor(UnitType_t from, UnitType_t to);

// The full name ("Nautical Miles"), or null for a code without one.
const char* unitsGetTypeString(UnitType_t unit);
// The full name, or the empty text.
std::string unitsGetTypeStringNoNull(UnitType_t unit);
// The short label ("nm"; "s" for every Time unit), or null for a code without one
// (Unknown included).
const char* unitsGetTypeAbbrevString(UnitType_t unit);
// The short label, or the empty text.
std::string unitsGetTypeAbbrevStringNoNull(UnitType_t unit);
// The class name ("Distance"); "Data" for class 0 and any value outside 0 .. 10.
const char* unitsGetClassString(UnitClass_t unitClass);

// The unit a typed or stored text names, by keyword rules on the upper-cased text
// ("kts/s" gives Knots per Second, "oz" Unknown). A text that names no unit gives
// its leading decimal integer ("42" gives Knots, "999" gives 999), else 0; a null
// pointer gives 0.
UnitType_t unitsGetTypeFromString(const char* text);

// Time units 2 .. 6 give the time format of the same number; any other value
// (Seconds included) gives seconds (1).
korvCore::TimeFormat convertUtilsTimeFormat(UnitType_t unit);
// Time formats 2 .. 6 give the unit of the same number; any other value Seconds.
UnitType_t convertUtilsTimeFormat(korvCore::TimeFormat format);

// The enumerations clear *out, append their entries in menu order and return the
// count; a null vector gives 0. An unknown class gives an empty list.
int enumerateUnitsForClass(UnitClass_t unitClass, std::vector<UnitType_t>* out);
// The same units, each with its full name.
int enumerateUnitsForClass(UnitClass_t unitClass, std::vector<std::pair<std::string, UnitType_t>>* out);
// ("Seconds", 1) ... ("Date Time Group", 6).
int enumerateTimeFormats(std::vector<std::pair<std::string, korvCore::TimeFormat>>* out);
// ("LLA", 4), ("ECEF", 5), ("X-East", 7), ("ENU", 3), ("NED", 1), ("NWU", 2),
// ("Generic", 8), ("ECI", 6).
int enumerateCoordinateSystems(std::vector<std::pair<std::string, korvCore::CoordinateSystem>>* out);
// ("HAE", 0), ("MSL", 1), ("User", 2).
int enumerateVerticalData(std::vector<std::pair<std::string, korvCore::VerticalDatum>>* out);
// ("TRUE", 1), ("WMM", 2), ("User", 3).
int enumerateMagneticVariances(std::vector<std::pair<std::string, korvCore::MagneticVariance>>* out);
}

#endif
