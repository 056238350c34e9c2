/*
 * Converts values between units of one class, names and labels units, reads a unit from text and
 * lists the choices for menus. Units are integer codes; a constant table describes them, and an
 * index built at compile time finds the row for a code. A conversion goes from the source unit to
 * the class's base unit and on to the target, with formulas for temperature. Code ranges decide
 * the class, and the menu lists and keyword rules stand apart from the table, so a new unit must
 * be considered in each place. Shared data is constant, so calls need no order.
 */
#include "utils/UnitConvenienceFunctions.h"

#include <array>
#include <cstdlib>
#include <initializer_list>

#include "core/Coordinate.h"
#include "core/MagneticVariance.h"
#include "core/String.h"
#include "core/TimeFormatter.h"

namespace UTILS
{
namespace
{
struct UnitRow
{
  int code;
  const char* name;
  // Null for code 0 alone, which has a name but no label.
  const char* label;
  double factor;  // times a value in this unit gives the class's base unit
  double back;    // times a base-unit value gives this unit
};

// The catalogue. Base units (and the time units, which never convert) carry 1.0,
// which leaves a value unchanged exactly.
constexpr UnitRow kUnits[] = {
    {0, "Unknown", nullptr, 1.0, 1.0},
    {1, "Seconds", "s", 1.0, 1.0},
    {2, "Minutes", "s", 1.0, 1.0},
    {3, "Hours", "s", 1.0, 1.0},
    {4, "Ordinal", "s", 1.0, 1.0},
    {5, "MonthDay", "s", 1.0, 1.0},
    {6, "DateTimeGroup", "s", 1.0, 1.0},
    {10, "Radians", "rad", 1.0, 1.0},
    {11, "Degrees", "deg", 0.017453292519943295, 57.29577951308232},
    {12, "Degrees Minutes", "dmd", 0.017453292519943295, 57.29577951308232},
    {13, "Degrees Minutes Seconds", "dms", 0.017453292519943295, 57.29577951308232},
    {14, "UTM", "utm", 1.570670673e-07, 6366707.01949371},
    {15, "Binary Angle Measurement", "bam", 6.283185307179586, 0.15915494309189535},
    {16, "Angular Mil", "mil", 0.0009817477042468104, 1018.5916357881301},
    {17, "Milliradians", "mrad", 0.001, 1000},
    {20, "Meters", "m", 1.0, 1.0},
    {21, "Kilometers", "km", 1000, 0.001},
    {22, "Yards", "yd", 0.91439997, 1.0936133342174104},
    {23, "Miles", "mi", 1609.344, 0.000621371192237334},
    {24, "Feet", "ft", 0.30479999, 3.28084},
    {25, "Inches", "in", 0.025399999, 39.37008},
    {26, "Nautical Miles", "nm", 1852, 0.0005399568},
    {27, "Centimeters", "cm", 0.01, 100},
    {28, "Millimeters", "mm", 0.001, 1000},
    {29, "Kiloyards", "kyd", 914.39999861, 0.0010936133},
    {30, "Data Miles", "dm", 1828.800164446, 0.0005468066},
    {31, "Fathoms", "fm", 1.82879994, 0.54680667},
    {32, "Kilofeet", "kf", 304.79999, 0.00328084},
    {40, "Meters per Second", "m/sec", 1.0, 1.0},
    {41, "Kilometers per Hour", "km/hr", 0.27777778, 3.6},
    {42, "Knots", "kts", 0.51444444, 1.9438445},
    {43, "Miles per Hour", "mph", 0.44703997, 2.2369364},
    {44, "Feet per Second", "ft/sec", 0.3047999, 3.28084097},
    {46, "Kilometers per Second", "km/sec", 1000, 0.001},
    {47, "Data Miles per Hour", "dm/hr", 0.50797738, 1.9685916},
    {48, "Yards per Second", "yd/sec", 0.91439997, 1.0936133},
    {50, "Meters per Second Squared", "m/(s^2)", 1.0, 1.0},
    {51, "Kilometers per Second Squared", "km/(s^2)", 1000, 0.001},
    {52, "Yards per Second Squared", "yd/(s^2)", 0.91439997, 1.0936133342174104},
    {53, "Miles per Second Squared", "sm/(s^2)", 1609.344, 0.000621371192237334},
    {54, "Feet per Second Squared", "ft/(s^2)", 0.30479999, 3.28084},
    {55, "Inches per Second Squared", "in/(s^2)", 0.025399999, 39.37008},
    {56, "Knots per Second", "nm/(s^2)", 1852, 0.0005399568},
    {60, "Celsius", "C", 1.0, 1.0},
    {61, "Fahrenheit", "F", 1.0, 1.0},  // converted by formula
    {62, "Kelvin", "k", 1.0, 1.0},      // converted by formula
    {63, "Rankine", "ra", 1.0, 1.0},    // converted by formula
    {64, "Reaumur", "re", 1.25, 0.8},
    {70, "Revolutions Per Minute", "rpm", 1.0, 1.0},
    {71, "Radians Per Second", "rad/sec", 9.5492965855, 0.1047197551},
    {72, "Degrees Per Second", "deg/sec", 0.16666666667, 6},
    {73, "BAMs per Second", "BAM/sec", 60.0000000012, 0.016666666666666666},
    {80, "Liters", "l", 1.0, 1.0},
    {81, "Milliliters", "ml", 0.001, 1000},
    {82, "Gallons", "gal", 3.785, 0.2642007826},
    {83, "Fluid Ounces", "fl oz", 0.0295703125, 33.8177014531},
    {84, "Cups", "cup", 0.2365625, 4.22721268164},
    {85, "Pints", "pt", 0.473125, 2.113606340819},
    {86, "Quarts", "qt", 0.94625, 1.05680317041},
    {87, "Teaspoons", "tsp", 0.00492838542, 202.906208719},
    {88, "Tablespoons", "tbsp", 0.01478515625, 67.6354029062},
    {100, "Millibar", "mbar", 1.0, 1.0},
    {101, "Bars", "bar", 1000, 0.001},
    {102, "Pounds Per Square Inch", "psia", 68.94757, 0.0145037743897},
    {103, "Atmospheres", "atm", 1013.247139776643, 0.000986926052631579},
    {104, "Torr", "torr", 1.33321992075874, 0.7500638},
    {105, "Pascals", "Pa", 0.01, 100},
    {106, "Kilopascals", "kPa", 10, 0.1},
    {107, "Megapascals", "MPa", 10000, 0.0001},
    {110, "Volts", "V", 1.0, 1.0},
    {111, "Millivolts", "mV", 0.001, 1000},
    {112, "Microvolts", "uV", 1e-06, 1000000},
    {113, "Kilovolts", "kV", 1000, 0.001},
    {114, "Megavolts", "MV", 1000000, 1e-06},
    {115, "Gigavolts", "GV", 1000000000, 1e-09},
};

// Highest code in the table. It sizes the index and bounds the lookup; a row with a larger code
// would make makeIndex write past the array, which stops the build because kIndex is constexpr.
constexpr int kLastCode = 115;

// Row index by code; -1 where the code names no unit.
constexpr std::array<int, kLastCode + 1> makeIndex()
{
  std::array<int, kLastCode + 1> index{};
  // Zero is a real row (Unknown), so the zeros from the initialiser cannot mark an absent unit.
  for (int& i : index)
    i = -1;
  // Codes must be unique: of two rows with the same code the later would win, hiding the earlier.
  for (int row = 0; row < static_cast<int>(sizeof(kUnits) / sizeof(kUnits[0])); ++row)
    index[kUnits[row].code] = row;
  return index;
}

constexpr std::array<int, kLastCode + 1> kIndex = makeIndex();

// Null for codes below 0, above 115 or in a gap. Code 20 finds row 15, Meters; code 45 is within
// bounds but its index entry is -1. The bounds are tested first because the code subscripts the
// array.
const UnitRow* rowOf(UnitType_t unit)
{
  const int code = static_cast<int>(unit);
  if (code < 0 || code > kLastCode || kIndex[code] < 0)
    return nullptr;
  return &kUnits[kIndex[code]];
}

// Factor to the base unit and back from it; units without a row (Speed's 45)
// convert as the base unit.
double factorOf(UnitType_t unit)
{
  const UnitRow* row = rowOf(unit);
  return row ? row->factor : 1.0;
}

double backOf(UnitType_t unit)
{
  const UnitRow* row = rowOf(unit);
  return row ? row->back : 1.0;
}

// One kilometre to feet: 1 * 1000 gives 1000 m, then 1000 * 3.28084 gives 3280.84. Both units must
// be of the same class, which the caller checks; otherwise the two base units differ.
double throughBase(UnitType_t from, UnitType_t to, double value)
{
  const double base = value * factorOf(from);
  return base * backOf(to);
}

// These three share one factor, so the number is decimal degrees in each of them and can pass
// between them unchanged.
bool isDegreeForm(UnitType_t unit)
{
  return unit == UNITS_DEGREES || unit == UNITS_DEGREES_MINUTES || unit == UNITS_DEGREES_MINUTES_SECONDS;
}

// Temperature scales differ by an offset as well as a factor, so the table's single multiplier
// cannot serve them. Celsius itself takes the default branch.
double toCelsius(UnitType_t from, double v)
{
  switch (from)
  {
  // The factor is 5/9 rounded up: 212 gives 0.555555556 * 180, about 100.00000008.
  case UNITS_FAHRENHEIT:
    return 0.555555556 * (v - 32);
  case UNITS_KELVIN:
    return v - 273.15;
  case UNITS_RANKINE:
    return 0.555555556 * ((v - 32) - 459.67);
  case UNITS_REAUMUR:
    return 1.25 * v;
  default:
    return v;
  }
}

// The way back from toCelsius: 100 C becomes 212 F, 373.15 K, 671.67 Rankine or 80 Reaumur.
double fromCelsius(UnitType_t to, double c)
{
  switch (to)
  {
  case UNITS_FAHRENHEIT:
    return 1.8 * c + 32;
  case UNITS_KELVIN:
    return c + 273.15;
  case UNITS_RANKINE:
    return (1.8 * c + 32) + 459.67;
  case UNITS_REAUMUR:
    return 0.8 * c;
  default:
    return c;
  }
}

// The units each class offers, in menu order.
struct ClassUnits
{
  // Points into one of the constant arrays below, which last for the whole program; nothing here
  // is owned or freed.
  const UnitType_t* units;
  int count;
};

constexpr UnitType_t kDataUnits[] = {UNITS_UNKNOWN};
constexpr UnitType_t kAngleUnits[] = {UNITS_MILLIRADIANS, UNITS_MIL, UNITS_BAM, UNITS_RADIANS,
                                      UNITS_DEGREES, UNITS_DEGREES_MINUTES, UNITS_DEGREES_MINUTES_SECONDS};
// Shortest to longest by the table's factors, from 0.001 m to 1852 m. Callers receive the units in
// this order, so a new one belongs at its size.
constexpr UnitType_t kDistanceUnits[] = {UNITS_MILLIMETERS, UNITS_CENTIMETERS, UNITS_INCHES, UNITS_FEET,
                                         UNITS_YARDS, UNITS_METERS, UNITS_FATHOMS, UNITS_KILOFEET,
                                         UNITS_KILOYARDS, UNITS_KILOMETERS, UNITS_MILES, UNITS_DATA_MILES,
                                         UNITS_NAUTICAL_MILES};
constexpr UnitType_t kSpeedUnits[] = {UNITS_FEET_PER_SECOND, UNITS_YARDS_PER_SECOND, UNITS_METERS_PER_SECOND,
                                      UNITS_KILOMETERS_PER_SECOND, UNITS_KILOMETERS_PER_HOUR,
                                      UNITS_MILES_PER_HOUR, UNITS_DATA_MILES_PER_HOUR, UNITS_KNOTS};
constexpr UnitType_t kAccelerationUnits[] = {
    UNITS_METERS_PER_SECOND_SQUARED, UNITS_KILOMETERS_PER_SECOND_SQUARED, UNITS_YARDS_PER_SECOND_SQUARED,
    UNITS_MILES_PER_SECOND_SQUARED,  UNITS_FEET_PER_SECOND_SQUARED,       UNITS_INCHES_PER_SECOND_SQUARED,
    UNITS_KNOTS_PER_SECOND};
constexpr UnitType_t kTimeUnits[] = {UNITS_SECONDS, UNITS_MINUTES, UNITS_HOURS,
                                     UNITS_ORDINAL, UNITS_MONTHDAY, UNITS_DTG};
constexpr UnitType_t kTemperatureUnits[] = {UNITS_CELSIUS, UNITS_FAHRENHEIT, UNITS_KELVIN, UNITS_RANKINE,
                                            UNITS_REAUMUR};
constexpr UnitType_t kRevolutionUnits[] = {UNITS_REVOLUTIONS_PER_MINUTE, UNITS_RADIANS_PER_SECOND,
                                           UNITS_DEGREES_PER_SECOND};
constexpr UnitType_t kVolumeUnits[] = {UNITS_MILLILITERS, UNITS_TEASPOONS, UNITS_TABLESPOONS,
                                       UNITS_FLUID_OUNCES, UNITS_CUPS, UNITS_PINTS,
                                       UNITS_QUARTS, UNITS_LITERS, UNITS_GALLONS};
// Ascending too, from 0.01 mbar to 10000 mbar; the volume and potential lists follow the same
// pattern.
constexpr UnitType_t kPressureUnits[] = {UNITS_PASCALS, UNITS_MILLIBAR, UNITS_TORR, UNITS_KILOPASCALS,
                                         UNITS_POUNDS_PER_SQUARE_INCH, UNITS_BARS, UNITS_ATMOSPHERES,
                                         UNITS_MEGAPASCALS};
constexpr UnitType_t kPotentialUnits[] = {UNITS_MICROVOLTS, UNITS_MILLIVOLTS, UNITS_VOLTS,
                                          UNITS_KILOVOLTS, UNITS_MEGAVOLTS, UNITS_GIGAVOLTS};

// Deduces the length from the array itself, so a count cannot fall out of step when a unit is
// added.
template <std::size_t N>
constexpr ClassUnits listOf(const UnitType_t (&units)[N])
{
  return ClassUnits{units, static_cast<int>(N)};
}

// Indexed by UnitClass_t.
constexpr ClassUnits kClassUnits[] = {
    listOf(kDataUnits),        listOf(kAngleUnits),     listOf(kDistanceUnits),   listOf(kSpeedUnits),
    listOf(kAccelerationUnits), listOf(kTimeUnits),      listOf(kTemperatureUnits), listOf(kRevolutionUnits),
    listOf(kVolumeUnits),      listOf(kPressureUnits),  listOf(kPotentialUnits)};

// Positions match kClassUnits, so a new class needs an entry at the same place in both. Entry 0
// also answers for class values out of range.
constexpr const char* kClassNames[] = {"Data",        "Angle",      "Distance", "Speed",
                                       "Acceleration", "Time",       "Temperature", "Revolution",
                                       "Volume",      "Pressure",   "Electric Potential"};

// Shared by the enumerators of core settings. T is the target enum and each row carries its
// integer value, cast unchecked, so the numbers must equal that enum's. Old contents are dropped;
// a null vector gives 0.
template <class T, class Row>
int fillPairs(std::vector<std::pair<std::string, T>>* out, const Row& rows)
{
  if (out == nullptr)
    return 0;
  out->clear();
  for (const auto& row : rows)
    out->emplace_back(row.first, static_cast<T>(row.second));
  return static_cast<int>(out->size());
}

using Labelled = std::pair<const char*, int>;

// The keyword rules of unitsGetTypeFromString, on the upper-cased text.
class UnitText
{
public:
  // The text must already be upper-cased: matching is case-sensitive and the keywords are in
  // capitals.
  explicit UnitText(std::string text) : text_(std::move(text)) {}
  bool is(const char* word) const { return text_ == word; }
  bool has(const char* word) const { return text_.find(word) != std::string::npos; }
  bool hasAny(std::initializer_list<const char*> words) const
  {
    for (const char* w : words)
      if (has(w))
        return true;
    return false;
  }

private:
  std::string text_;
};

// The first matching rule wins, so the order is the logic: a rule must precede any looser one
// whose key occurs in its text. "FT/SEC" passes the time rules, which want SECS, SECONDS or SS,
// reaches FT, has no square mark but a slash, and gives 44.
int parseUnit(const UnitText& t, const char* original)
{
  if (t.is("UNKNOWN"))
    return 0;
  // Needs the whole-text test: further down, the MI rule would read MIL as Miles, 23.
  if (t.is("MIL"))
    return 16;
  // DMD contains MD, which the month-day rule below would turn into 5.
  if (t.is("DMD"))
    return 12;
  if (t.is("M"))
    return 20;
  // Single letters match only as the entire text, since as substrings they would claim many longer
  // names. With no rule, S, C, F or K would reach the numeric parse and give 0.
  if (t.is("S"))
    return 1;
  if (t.is("C"))
    return 60;
  if (t.is("F"))
    return 61;
  // KELVIN, and RANKINE after it, contain IN, so the inches rule would return 25 for them.
  if (t.is("K") || t.is("KELVIN"))
    return 62;
  if (t.is("RA") || t.is("RANKINE"))
    return 63;
  if (t.is("RE"))
    return 64;
  // Caught early because "REVOLUTIONS PER MINUTE" holds both IN and PER, which further down mean
  // 55.
  if (t.has("REVOLUTIONS"))
    return 70;
  if (t.has("ATM"))
    return 103;
  // This rule and the next two are settled ahead of shorter keys: MILLILITERS holds MILL (28),
  // FLUID OUNCES holds CE (60) and PINT holds IN (25).
  if (t.has("MILLILIT"))
    return 81;
  if (t.has("FLUID OU"))
    return 83;
  if (t.has("PINT"))
    return 85;
  if (t.is("L"))
    return 80;
  if (t.hasAny({"MON", "MD", "DAY"}))
    return 5;
  // Before the TIME rule, which would make "DATETIMEGROUP" Seconds.
  if (t.hasAny({"DTG", "GROUP"}))
    return 6;
  if (t.hasAny({"JULI", "ORDINAL"}))
    return 4;
  // Must precede RAD, which RADAR contains; "RADAR MILES" means Data Miles, 30.
  if (t.has("RADAR"))
    return 30;
  if (t.has("RAD"))
  {
    // The milliradian forms contain RAD as well, so they are told apart before the plain and
    // per-second cases.
    if (t.hasAny({"MRAD", "MILLIRAD"}))
      return 17;
    return t.has("SEC") ? 71 : 10;
  }
  if (t.has("DMS"))
    return 13;
  if (t.has("DMD"))
    return 12;
  if (t.has("UTM"))
    return 14;
  if (t.hasAny({"BAM", "BINARY"}))
    return 15;
  if (t.has("ANGULAR"))
    return 16;
  // Ahead of the minutes and seconds rules, whose words occur in degree names. "DEGREES MINUTES"
  // gives 12, "DEGREES MINUTES SECONDS" 13, "DEG/SEC" 72 and "DEG" alone 11.
  if (t.has("DEG"))
  {
    if (!t.has("SEC"))
      return t.has("MIN") ? 12 : 11;
    return t.hasAny({"PER", "/"}) ? 72 : 13;
  }
  // MBAR and MILLIBAR contain BAR, so they come first.
  if (t.hasAny({"MBAR", "MILLIBAR"}))
    return 100;
  if (t.has("BAR"))
    return 101;
  if (t.has("TORR"))
    return 104;
  if (t.hasAny({"PSI", "POUNDS PER SQUARE INCH"}))
    return 102;
  // Prefixed pascals go before the plain PASCAL test that their full names would also pass.
  if (t.hasAny({"KPA", "KILOPASC"}))
    return 106;
  if (t.hasAny({"MPA", "MEGAPASC"}))
    return 107;
  if (t.has("PASCAL"))
    return 105;
  // Plurals only: "MILES PER HOUR" has no HOURS and passes on to the speed rules. The SECONDS rule
  // below spares "METERS PER SECOND" in the same way.
  if (t.hasAny({"HH", "HOURS", "HRS"}))
    return 3;
  // Clock patterns rely on this order: HH:MM:SS has already given 3, MM:SS gives 2 here before SS
  // could give 1, and MM without an S goes on to Millimeters, 28.
  if (t.has("MM") && t.has("S"))
    return 2;
  if (t.hasAny({"MINUTES", "MINS"}))
    return 2;
  if (t.hasAny({"SS", "SECONDS", "SECS"}))
    return 1;
  // KILOYARDS and KYD contain YARD and YD, so this precedes the yard rule.
  if (t.hasAny({"KILOY", "KY"}))
    return 29;
  if (t.hasAny({"KT", "KN"}))
    return t.hasAny({"PER", "/"}) ? 56 : 42;
  if (t.hasAny({"NAU", "NM"}))
  {
    // The square mark is tested before the slash because "NM/(S^2)" has both. The same order
    // serves yards, feet, kilometres and metres below. Nautical miles per unit of time give 42,
    // Knots.
    if (t.hasAny({"SQ", "^"}))
      return 56;
    return t.hasAny({"PER", "/"}) ? 42 : 26;
  }
  if (t.hasAny({"YARD", "YD"}))
  {
    if (t.hasAny({"SQ", "^"}))
      return 52;
    return t.hasAny({"PER", "/"}) ? 48 : 22;
  }
  if (t.hasAny({"DATAM", "DM"}))
    return t.hasAny({"PER", "/"}) ? 47 : 30;
  // Above the length rules, because MILLIVOLTS contains MILL and KILOVOLTS contains KILO. Text
  // with no known prefix gives plain Volts.
  if (t.has("VOLT"))
  {
    if (t.has("MILLI"))
      return 111;
    if (t.has("MICRO"))
      return 112;
    if (t.has("KILO"))
      return 113;
    if (t.has("MEGA"))
      return 114;
    if (t.has("GIGA"))
      return 115;
    return 110;
  }
  if (t.hasAny({"FATH", "FM"}))
    return 31;
  // KILOFEET and KF must be taken before FEE claims the former.
  if (t.hasAny({"KILOF", "KF"}))
    return 32;
  if (t.hasAny({"FEE", "FT"}))
  {
    if (t.hasAny({"SQ", "^"}))
      return 54;
    return t.hasAny({"PER", "/"}) ? 44 : 24;
  }
  // A very loose key: any name containing IN that is not about inches has to be matched above this
  // point.
  if (t.has("IN"))
    return t.hasAny({"SQ", "^", "PER", "/"}) ? 55 : 25;
  if (t.hasAny({"MILL", "MM"}))
    return 28;
  if (t.hasAny({"CENTIM", "CM"}))
    return 27;
  if (t.has("PA"))
    return 105;
  // KMPH contains MPH, hence the inner test.
  if (t.has("MPH"))
    return t.has("KMPH") ? 41 : 43;
  if (t.hasAny({"MI", "SM"}))
  {
    // "DATA MILES" also contains MI, so data miles are separated first: 30 as a distance, 47 with
    // PER, a slash or an H.
    if (t.hasAny({"DMI", "DATA"}))
      return t.hasAny({"PER", "/", "H"}) ? 47 : 30;
    if (t.hasAny({"SQ", "^", "SEC"}))
      return 53;
    return t.hasAny({"PER", "/", "H"}) ? 43 : 23;
  }
  if (t.hasAny({"KILO", "KM"}))
  {
    if (t.hasAny({"SQ", "^"}))
      return 51;
    // An H marks the hour: "KM/HR" gives 41, "KM/SEC" gives 46.
    if (t.hasAny({"PER", "/"}))
      return t.has("H") ? 41 : 46;
    return 21;
  }
  if (t.has("TIME"))
    return 1;
  if (t.hasAny({"RPM", "REV"}))
    return 70;
  if (t.has("CE"))
    return 60;
  if (t.has("FA"))
    return 61;
  if (t.has("KEL"))
    return 62;
  if (t.has("RANK"))
    return 63;
  if (t.has("REA"))
    return 64;
  if (t.hasAny({"ML", "MILLILITER"}))
    return 81;
  if (t.has("MIL"))
    return 16;
  if (t.has("LIT"))
    return 80;
  // Ounces count only as a fluid volume: "FL OZ" gives 83, while "OZ" alone gives 0, Unknown.
  if (t.hasAny({"Z", "OUN"}))
    return t.has("FL") ? 83 : 0;
  if (t.has("CUP"))
    return 84;
  if (t.hasAny({"PT", "PINT"}))
    return 85;
  if (t.hasAny({"QT", "QUART"}))
    return 86;
  if (t.has("GAL"))
    return 82;
  if (t.hasAny({"TSP", "TEA"}))
    return 87;
  if (t.hasAny({"TB", "TABLE"}))
    return 88;
  if (t.has("KV"))
    return 113;
  if (t.has("GV"))
    return 115;
  if (t.has("UV"))
    return 112;
  if (t.has("MV"))
    return 111;
  // Last of the keywords, since a bare M occurs in so many names. "M/(S^2)" gives 50, "M/SEC" 40
  // and "METERS" 20.
  if (t.has("M"))
  {
    if (t.hasAny({"SQ", "^"}))
      return 50;
    return t.hasAny({"PER", "/"}) ? 40 : 20;
  }
  // No keyword: a numeric code names its unit.
  return static_cast<int>(std::strtol(original, nullptr, 10));
}
}

// Works from ranges and does not consult the table, so 45 counts as Speed though it has no row.
// Codes between ranges, such as 7, and those beyond 115 fall to Data. A unit added past the end of
// a range needs that range widened.
UnitClass_t unitsGetClass(UnitType_t unit)
{
  const int code = static_cast<int>(unit);
  if (code >= 1 && code <= 6)
    return UNITS_CLASS_TIME;
  if (code >= 10 && code <= 17)
    return UNITS_CLASS_ANGLE;
  if (code >= 20 && code <= 32)
    return UNITS_CLASS_DISTANCE;
  if (code >= 40 && code <= 48)
    return UNITS_CLASS_SPEED;
  if (code >= 50 && code <= 56)
    return UNITS_CLASS_ACCELERATION;
  if (code >= 60 && code <= 64)
    return UNITS_CLASS_TEMPERATURE;
  if (code >= 70 && code <= 73)
    return UNITS_CLASS_REVOLUTION;
  if (code >= 80 && code <= 88)
    return UNITS_CLASS_VOLUME;
  if (code >= 100 && code <= 107)
    return UNITS_CLASS_PRESSURE;
  if (code >= 110 && code <= 115)
    return UNITS_CLASS_ELECTRIC_POTENTIAL;
  return UNITS_CLASS_DATA;
}

// Units of different classes are not an error: the value comes back unchanged, so a caller that
// needs to know must compare the classes itself.
double unitsConvertValue(UnitType_t from, UnitType_t to, double value)
{
  const UnitClass_t unitClass = unitsGetClass(from);
  if (unitClass != unitsGetClass(to))
    return value;
  switch (unitClass)
  {
  case UNITS_CLASS_DATA:
  case UNITS_CLASS_TIME:
    // The number stays as it is whichever time unit is named: 90 from Seconds to Minutes is still
    // 90.
    return value;
  case UNITS_CLASS_DISTANCE:
  case UNITS_CLASS_SPEED:
  case UNITS_CLASS_ACCELERATION:
    // No shortcut for equal units: stored values were made through the base unit.
    return throughBase(from, to, value);
  case UNITS_CLASS_ANGLE:
    // Skipping the factors returns the value exactly, where two rounded multiplications could
    // disturb it.
    if (from == to || (isDegreeForm(from) && isDegreeForm(to)))
      return value;
    return throughBase(from, to, value);
  case UNITS_CLASS_TEMPERATURE:
    // Fahrenheit to itself by way of Celsius would turn 212 into about 212.00000014.
    if (from == to)
      return value;
    return fromCelsius(to, toCelsius(from, value));
  // Revolution, volume, pressure and potential. One bar becomes 1000 mbar, then about 14.5038 psi.
  default:
    if (from == to)
      return value;
    return throughBase(from, to, value);
  }
}

// The result is the converted value of 1.0. For units related by scale alone that is a multiplier;
// temperatures carry an offset, so Celsius to Fahrenheit gives 33.8, a reading and not a ratio.
double unitsGetConversionFactor(UnitType_t from, UnitType_t to)
{
  if (unitsGetClass(from) != unitsGetClass(to))
    return 1.0;
  return unitsConvertValue(from, to, 1.0);
}

// Points at a literal in the table, so callers must not free it. Null when the code has no row.
const char* unitsGetTypeString(UnitType_t unit)
{
  const UnitRow* row = rowOf(unit);
  return row ? row->name : nullptr;
}

// Turns null into an empty string; building a std::string from a null pointer is undefined.
std::string unitsGetTypeStringNoNull(UnitType_t unit)
{
  const char* name = unitsGetTypeString(unit);
  return name ? name : std::string();
}

// Null for Unknown as well as for codes without a row, so a unit can have a name and still no
// label.
const char* unitsGetTypeAbbrevString(UnitType_t unit)
{
  const UnitRow* row = rowOf(unit);
  return row ? row->label : nullptr;
}

std::string unitsGetTypeAbbrevStringNoNull(UnitType_t unit)
{
  const char* label = unitsGetTypeAbbrevString(unit);
  return label ? label : std::string();
}

const char* unitsGetClassString(UnitClass_t unitClass)
{
  const int code = static_cast<int>(unitClass);
  if (code < 0 || code > UNITS_CLASS_ELECTRIC_POTENTIAL)
    return kClassNames[0];
  return kClassNames[code];
}

// Null text gives Unknown. Keywords are matched on the upper-cased copy, and the original goes
// along for the numeric fallback: "21" gives 21, while text with no keyword and no leading number
// gives 0.
UnitType_t unitsGetTypeFromString(const char* text)
{
  if (text == nullptr)
    return UNITS_UNKNOWN;
  return static_cast<UnitType_t>(parseUnit(UnitText(korvCore::upperCase(text)), text));
}

// The cast relies on both enums using the same numbers for 1 to 6. Anything outside 2 to 6 becomes
// 1, so Meters (20) yields the seconds format.
korvCore::TimeFormat convertUtilsTimeFormat(UnitType_t unit)
{
  const int code = static_cast<int>(unit);
  return static_cast<korvCore::TimeFormat>(code >= 2 && code <= 6 ? code : 1);
}

UnitType_t convertUtilsTimeFormat(korvCore::TimeFormat format)
{
  const int code = static_cast<int>(format);
  return static_cast<UnitType_t>(code >= 2 && code <= 6 ? code : 1);
}

// The vector is cleared before the class is checked, so a bad class leaves it empty instead of
// holding an earlier answer.
int enumerateUnitsForClass(UnitClass_t unitClass, std::vector<UnitType_t>* out)
{
  if (out == nullptr)
    return 0;
  out->clear();
  const int code = static_cast<int>(unitClass);
  if (code < 0 || code > UNITS_CLASS_ELECTRIC_POTENTIAL)
    return 0;
  const ClassUnits& list = kClassUnits[code];
  out->assign(list.units, list.units + list.count);
  return list.count;
}

// Builds on the overload above, which keeps order and range handling the same; an out-of-range
// class yields an empty list and 0.
int enumerateUnitsForClass(UnitClass_t unitClass, std::vector<std::pair<std::string, UnitType_t>>* out)
{
  if (out == nullptr)
    return 0;
  out->clear();
  std::vector<UnitType_t> units;
  enumerateUnitsForClass(unitClass, &units);
  for (UnitType_t unit : units)
    out->emplace_back(unitsGetTypeStringNoNull(unit), unit);
  return static_cast<int>(out->size());
}

int enumerateTimeFormats(std::vector<std::pair<std::string, korvCore::TimeFormat>>* out)
{
  static const Labelled rows[] = {{"Seconds", 1}, {"Minutes", 2},         {"Hours", 3},
                                  {"Ordinal", 4}, {"Month Day Year", 5}, {"Date Time Group", 6}};
  return fillPairs(out, rows);
}

// Rows are in display order, not numeric order. Each number is cast to the core enum, so a
// renumbering there has to be carried over here.
int enumerateCoordinateSystems(std::vector<std::pair<std::string, korvCore::CoordinateSystem>>* out)
{
  static const Labelled rows[] = {{"LLA", 4}, {"ECEF", 5}, {"X-East", 7},  {"ENU", 3},
                                  {"NED", 1}, {"NWU", 2},  {"Generic", 8}, {"ECI", 6}};
  return fillPairs(out, rows);
}

int enumerateVerticalData(std::vector<std::pair<std::string, korvCore::VerticalDatum>>* out)
{
  static const Labelled rows[] = {{"HAE", 0}, {"MSL", 1}, {"User", 2}};
  return fillPairs(out, rows);
}

int enumerateMagneticVariances(std::vector<std::pair<std::string, korvCore::MagneticVariance>>* out)
{
  static const Labelled rows[] = {{"TRUE", 1}, {"WMM", 2}, {"User", 3}};
  return fillPairs(out, rows);
}
}
