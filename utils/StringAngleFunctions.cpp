/*
 * Turns angles into text and unit names into unit codes and back. Latitude and longitude strings
 * are left to the core printers once the unit is mapped to a core format. getAngleStringFromValue
 * does its own work: it brings the value to degrees, wraps it there, so that one set of wrap rules
 * serves every input unit, and then writes it in the output unit through the helpers fixed, field
 * and hex.
 */
#include "utils/StringAngleFunctions.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "core/AngleString.h"
#include "core/String.h"
#include "utils/StringConvert.h"

namespace UTILS
{
namespace
{
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

korvCore::GeodeticFormat geodeticFormatOf(UnitType_t units)
{
  switch (units)
  {
  case UNITS_DEGREES:
    return korvCore::FMT_DEGREES;
  case UNITS_DEGREES_MINUTES:
    return korvCore::FMT_DEGREES_MINUTES;
  case UNITS_DEGREES_MINUTES_SECONDS:
    return korvCore::FMT_DEGREES_MINUTES_SECONDS;
  case UNITS_BAM:
    return korvCore::FMT_BAM;
  case UNITS_MIL:
    return korvCore::FMT_MILS;
  case UNITS_MILLIRADIANS:
    return korvCore::FMT_MILLIRADIANS;
  default:  // Radians, UTM and every other code
    return korvCore::FMT_RADIANS;
  }
}

std::string fixed(double value, int decimals)
{
  std::ostringstream out;
  out << std::fixed << std::setprecision(decimals) << value;
  return out.str();
}

// A minute or second field: p decimals, zero-filled to two integer digits.
std::string field(double value, int p)
{
  std::ostringstream out;
  // The width counts two integer digits, the point and p decimals: with p = 2 it is 5, and 3.5
  // gives "03.50". Without decimals there is no point, so it is 2.
  out << std::fixed << std::setprecision(p) << std::setfill('0') << std::setw(p == 0 ? 2 : 3 + p) << value;
  return out.str();
}

// The whole part (toward zero) in hexadecimal, zero-padded to p digits.
std::string hex(double value, int p)
{
  const double whole = std::trunc(value);
  // Converting a double outside the range of long long is undefined, and 9.2e18 lies just inside
  // it. Larger values, infinities and NaN become 0. The cast to unsigned int then keeps only the
  // low 32 bits, and callers pass a magnitude and put the sign in front themselves.
  const bool fits = std::isfinite(whole) && std::fabs(whole) < 9.2e18;
  return stringConvertHexToString(static_cast<unsigned int>(fits ? static_cast<long long>(whole) : 0),
                                  static_cast<unsigned long>(p));
}

// Degrees of the value in its unit.
double toDegrees(UnitType_t inUnits, double value)
{
  // The three degree units all hold decimal degrees on input: 12.5 is twelve and a half degrees in
  // each. A code without a case is read as radians.
  switch (inUnits)
  {
  case UNITS_DEGREES:
  case UNITS_DEGREES_MINUTES:
  case UNITS_DEGREES_MINUTES_SECONDS:
    return value;
  case UNITS_UTM:
  case UNITS_BAM:
  case UNITS_MIL:
  case UNITS_MILLIRADIANS:
    return value * unitsGetConversionFactor(inUnits, UNITS_RADIANS) * kDegreesPerRadian;
  default:
    return value * kDegreesPerRadian;
  }
}

// Wraps the degrees by the format; true when it clamped to +/-90.
bool wrapDegrees(double& a, AngleFormat_t format)
{
  auto toCircle = [&a] {
    if (a < 0 || a >= 360)
    {
      // fmod keeps the sign of its first operand, so -370 gives -10 and needs the added turn to
      // become 350.
      a = std::fmod(a, 360.0);
      if (a < 0)
        a += 360.0;
    }
  };
  switch (format)
  {
  case ANGLE_WRAP_0_360:
    toCircle();
    return false;
  case ANGLE_WRAP_PLUS_MINUS_180:
  case ANGLE_WRAP_PLUS_MINUS_90:
    // 190 becomes -170, and -190 becomes 170. Exactly 180 and -180 are both left as they are.
    if (std::fabs(a) > 180)
    {
      toCircle();
      if (a > 180)
        a -= 360.0;
    }
    // Clamping comes after the wrap: 350 has already become -10 and stays, while 100 is cut to 90.
    if (format == ANGLE_WRAP_PLUS_MINUS_90 && (a > 90 || a < -90))
    {
      a = a > 90 ? 90.0 : -90.0;
      return true;
    }
    return false;
  default:
    return false;
  }
}
}

std::string getStringFromLatitude(double latitude, UnitType_t units, bool allNumerics, unsigned long precision,
                                  korvCore::DegreeSymbolFormat symbol)
{
  return korvCore::printLatitude(latitude, geodeticFormatOf(units), allNumerics, precision, symbol);
}

std::string getStringFromLongitude(double longitude, UnitType_t units, bool allNumerics, unsigned long precision,
                                   korvCore::DegreeSymbolFormat symbol)
{
  return korvCore::printLongitude(longitude, geodeticFormatOf(units), allNumerics, precision, symbol);
}

std::string getStringFromGeodeticPos(double latitude, double longitude, UnitType_t units, bool allNumerics,
                                     unsigned long precision, korvCore::DegreeSymbolFormat symbol)
{
  return getStringFromLatitude(latitude, units, allNumerics, precision, symbol) + "  " +
         getStringFromLongitude(longitude, units, allNumerics, precision, symbol);
}

UnitType_t str2AngleUnitsValue(const std::string& name)
{
  if (name.empty())
  {
    std::cerr << "WARNING:  Empty Angle Units String." << std::endl;
    return UNITS_UNKNOWN;
  }
  // The degree-minute units and UTM have no entry, so their names are not recognised here.
  const std::pair<const std::string*, UnitType_t> names[] = {
      {&CU_ANGLE_STRING_RADIANS, UNITS_RADIANS}, {&CU_ANGLE_STRING_DEGREES, UNITS_DEGREES},
      {&CU_ANGLE_STRING_BAM, UNITS_BAM},         {&CU_ANGLE_STRING_MIL, UNITS_MIL},
      {&CU_ANGLE_STRING_MILLIRADIANS, UNITS_MILLIRADIANS}};
  for (const auto& n : names)
    if (korvCore::caseCompare(name, *n.first) == 0)
      return n.second;
  std::cerr << "WARNING:  Unrecognized Angle Units String (" << name << ")." << std::endl;
  return UNITS_UNKNOWN;
}

std::string angleUnitsValue2Str(UnitType_t units)
{
  switch (units)
  {
  case UNITS_RADIANS:
    return CU_ANGLE_STRING_RADIANS;
  case UNITS_DEGREES:
    return CU_ANGLE_STRING_DEGREES;
  case UNITS_BAM:
    return CU_ANGLE_STRING_BAM;
  case UNITS_MIL:
    return CU_ANGLE_STRING_MIL;
  case UNITS_MILLIRADIANS:
    return CU_ANGLE_STRING_MILLIRADIANS;
  // The units without a name end here, so converting a unit to text and back does not restore
  // every code.
  default:
    return CU_ANGLE_STRING_UNKNOWN;
  }
}

std::string getAngleStringFromValue(UnitType_t inUnits, double value, UnitType_t outUnits, unsigned long precision,
                                    AngleFormat_t format, NumericBase_t base, korvCore::DegreeSymbolFormat symbol,
                                    bool withMarks)
{
  double a = toDegrees(inUnits, value);
  const bool clamped = wrapDegrees(a, format);
  // Removes conversion noise, so that a value such as -1e-15 is not printed with a minus sign.
  if (!clamped && std::fabs(a) < 1e-14)
    a = 0.0;

  // The degree mark follows symbol alone; withMarks governs only the minute and second marks.
  const std::string degreeMark = korvCore::getDegreeSymbol(symbol);
  const std::string minuteMark = withMarks ? "'" : "";
  const std::string secondMark = withMarks ? "\"" : "";
  const int p = static_cast<int>(std::min<unsigned long>(precision, 16));
  const bool hexadecimal = base == NUMERIC_HEXADECIMAL;
  // One unit of the last printed decimal, 0.01 for p = 2. The decimal branches below use it to
  // catch values about to round up to a full unit.
  const double tolerance = std::pow(10.0, -p);
  // Taken after wrapping, so -10 turned into 350 carries no sign.
  const bool negative = a < 0;
  const std::string sign = negative ? "-" : "";

  switch (outUnits)
  {
  case UNITS_RADIANS:
  case UNITS_BAM:
  case UNITS_MIL:
  case UNITS_MILLIRADIANS:
  {
    // 180 degrees is about 3.14159 here, and the factors make it 0.5 for BAM, 3200 for MIL and
    // about 3141.59 for milliradians.
    double r = a * kRadiansPerDegree;
    if (outUnits == UNITS_BAM)
      r *= 0.15915494309189535;
    else if (outUnits == UNITS_MIL)
      r *= 1018.5916357881301;
    else if (outUnits == UNITS_MILLIRADIANS)
      r *= 1000.0;
    return hexadecimal ? sign + hex(std::fabs(r), p) : fixed(r, p);
  }
  case UNITS_DEGREES:
    if (hexadecimal)
      return sign + hex(std::fabs(a), p) + degreeMark;
    // With p = 2, 359.996 would round to "360.00"; it is shown as "0.00" instead.
    if (std::fabs(a - 360.0) < tolerance)
      a = 0.0;
    return fixed(a, p) + degreeMark;
  case UNITS_DEGREES_MINUTES:
  {
    const double abs = std::fabs(a);
    double d = std::trunc(abs);
    double m = (abs - d) * 60.0;
    if (hexadecimal)
      return sign + hex(d, p) + degreeMark + " " + hex(m, p) + minuteMark;
    bool showSign = negative;
    // With p = 1, 12.9995 degrees gives 59.97 minutes, which would print as 60.0; the carry makes
    // it 13 degrees 00.0.
    if (std::fabs(m - 60.0) < tolerance)
    {
      d += 1.0;
      m = 0.0;
    }
    // The carry can bring d to 360, which is shown as 0 without a sign. Dividing by 60 turns the
    // minute tolerance into degrees.
    if (std::fabs(d - 360.0) < tolerance / 60.0)
    {
      d = 0.0;
      showSign = false;
    }
    // The sign is written apart from d because d loses it below one degree: -0.5 gives "-0"
    // degrees and 30 minutes.
    return (showSign ? "-" : "") + fixed(d, 0) + degreeMark + " " + field(m, p) + minuteMark;
  }
  case UNITS_DEGREES_MINUTES_SECONDS:
  {
    const double abs = std::fabs(a);
    const double d = std::trunc(abs);
    // 12.5125 degrees gives 30.75 minutes, hence m = 30 and s = 45.
    const double minutes = (abs - d) * 60.0;
    const double m = std::trunc(minutes);
    const double s = (minutes - m) * 60.0;
    if (hexadecimal)
      return sign + hex(d, p) + degreeMark + " " + hex(m, p) + minuteMark + " " + hex(s, p) + secondMark;
    return sign + fixed(d, 0) + degreeMark + " " + field(m, 0) + minuteMark + " " + field(s, p) + secondMark;
  }
  default:
    // UTM and unknown output units give this fixed text, not an empty string.
    return "FORMAT_NOT_RECOGNIZED";
  }
}
}
