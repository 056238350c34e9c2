#include "core/AngleString.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/GeoConstants.h"
#include "core/NumberText.h"
#include "core/Units.h"
#include "core/ValidNumber.h"

namespace korvCore
{

namespace
{

const size_t MAX_PRECISION = 16;

/// Fixed notation with the given number of decimals and no width (a decimal point
/// whatever the process locale)
std::string fixedText(double value, size_t precision)
{
  return realText(value, 'f', static_cast<int>(precision));
}

/**
 * A whole-number field (degrees, or minutes zero filled to the width).
 * Values in the signed 32-bit range are written as that integer; anything
 * beyond it (or not finite) is written from the double itself rather than
 * through an undefined narrowing.
 */
std::string wholeNumberText(double whole, int width = 0)
{
  if (whole >= static_cast<double>(INT32_MIN) && whole <= static_cast<double>(INT32_MAX))
    return zeroFilled(std::to_string(static_cast<int>(whole)), width);
  return zeroFilled(realText(whole, 'f', 0), width);
}

/// Result of rounding a minutes or seconds field
struct RoundedField
{
  double value;
  bool carry;  ///< the field reached 60: it is 0 and the next larger field gains one
};

/**
 * Rounds the last field half up at the given precision, so that for instance
 * 59.9952 minutes at two decimals carries into the degrees instead of being
 * written as 60.00.
 */
RoundedField roundLastField(double value, size_t precision)
{
  const double scale = std::pow(10.0, static_cast<double>(precision + 1));
  const double rounded = value + 5.0 / scale;
  if (rounded >= 60.0 || std::fabs(rounded - 60.0) < 1e-6)
    return RoundedField{0.0, true};
  // First unwritten digit and what follows it
  const double rest = std::fmod(value * scale, 10.0);
  if (rest > 5.0 || std::fabs(rest - 5.0) < 1e-6)
    return RoundedField{rounded, false};
  return RoundedField{value, false};
}

/// A minutes or seconds field: p decimals, zero filled to width p + 3 (2 for p = 0)
std::string lastFieldText(double value, size_t precision)
{
  const int width = (precision == 0) ? 2 : static_cast<int>(precision) + 3;
  return zeroFilled(realText(value, 'f', static_cast<int>(precision)), width);
}

/// Brings an angle into [-pi, pi]
double wrapPlusMinusPi(double angle)
{
  if (std::fabs(angle) <= PI)
    return angle;
  if (angle < 0.0 || angle >= TWO_PI)
  {
    angle = std::fmod(angle, TWO_PI);
    if (std::fabs(angle) < 1e-10)
      return 0.0;
    if (angle < 0.0)
      angle += TWO_PI;
  }
  if (angle > PI)
    angle -= TWO_PI;
  return angle;
}

}

std::string getDegreeSymbol(DegreeSymbolFormat format)
{
  switch (format)
  {
  case DEG_SYM_ASCII:
    return STR_DEGREE_SYMBOL_ASCII;
  case DEG_SYM_UNICODE:
    return STR_DEGREE_SYMBOL_UNICODE;
  case DEG_SYM_UTF8:
    return STR_DEGREE_SYMBOL_UTF8;
  default:
    break;
  }
  return "";
}

std::string getAngleString(double angle, GeodeticFormat format, bool allNumerics, size_t precision,
  DegreeSymbolFormat symbol, char positiveLetter, char negativeLetter)
{
  double degrees = Units::RADIANS.convertTo(Units::DEGREES, angle);
  if (precision > MAX_PRECISION)
    precision = MAX_PRECISION;

  // Sign and hemisphere; zero and negative zero count as positive
  const bool negative = degrees < 0.0;
  char letter = positiveLetter;
  if (negative)
  {
    degrees = -degrees;
    letter = negativeLetter;
  }
  const bool showMinus = negative && (allNumerics || negativeLetter == 0);

  std::string hemisphere;
  std::string degreeMark;
  std::string minuteMark;
  std::string secondMark;
  if (!allNumerics)
  {
    if (letter != 0)
    {
      hemisphere = " ";
      hemisphere += letter;
    }
    degreeMark = getDegreeSymbol(symbol);
    minuteMark = "'";
    secondMark = "\"";
  }

  std::string rv;
  switch (format)
  {
  case FMT_DEGREES_MINUTES:
  {
    double whole = std::floor(degrees);
    double minutes = (degrees - whole) * 60.0;
    if (std::fabs(minutes) <= 1e-8)
      minutes = 0.0;
    const RoundedField field = roundLastField(minutes, precision);
    if (field.carry)
      whole += 1.0;
    if (whole == 360.0)
      whole = 0.0;
    rv = (showMinus ? "-" : "") + wholeNumberText(whole) + degreeMark + " " +
      lastFieldText(field.value, precision) + minuteMark;
    break;
  }

  case FMT_DEGREES_MINUTES_SECONDS:
  {
    double whole = std::floor(degrees);
    const double fracMinutes = (degrees - whole) * 60.0;
    double minutes = std::floor(fracMinutes);
    double seconds = (fracMinutes - minutes) * 60.0;
    if (seconds < 1e-8)
      seconds = 0.0;
    const RoundedField field = roundLastField(seconds, precision);
    if (field.carry)
    {
      minutes += 1.0;
      if (minutes >= 60.0)
      {
        minutes = 0.0;
        whole += 1.0;
      }
    }
    if (whole == 360.0)
      whole = 0.0;
    rv = (showMinus ? "-" : "") + wholeNumberText(whole) + degreeMark + " " +
      wholeNumberText(minutes, 2) + minuteMark + " " +
      lastFieldText(field.value, precision) + secondMark;
    break;
  }

  case FMT_RADIANS:
  case FMT_BAM:
  case FMT_MILS:
  case FMT_MILLIRADIANS:
  {
    if (showMinus)
      degrees = -degrees;
    const Units* target = &Units::RADIANS;
    if (format == FMT_BAM)
      target = &Units::BAM;
    else if (format == FMT_MILS)
      target = &Units::MIL;
    else if (format == FMT_MILLIRADIANS)
      target = &Units::MILLIRADIANS;
    rv = fixedText(Units::DEGREES.convertTo(*target, degrees), precision);
    break;
  }

  case FMT_DEGREES:
  default:
  {
    // Never write 360: a value that would round up to it is written as 0
    const double rounded = degrees + 5.0 / std::pow(10.0, static_cast<double>(precision + 1));
    if (rounded > 360.0 || std::fabs(rounded - 360.0) < 1e-6)
      degrees = 0.0;
    if (showMinus)
      degrees = -degrees;
    rv = fixedText(degrees, precision) + degreeMark;
    break;
  }
  }

  return rv + hemisphere;
}

std::string printLatitude(double latitude, GeodeticFormat format, bool allNumerics, size_t precision,
  DegreeSymbolFormat symbol)
{
  latitude = wrapPlusMinusPi(latitude);
  // Fold over the poles
  if (latitude > HALF_PI)
    latitude = PI - latitude;
  else if (latitude < -HALF_PI)
    latitude = -PI - latitude;
  return getAngleString(latitude, format, allNumerics, precision, symbol, 'N', 'S');
}

std::string printLongitude(double longitude, GeodeticFormat format, bool allNumerics, size_t precision,
  DegreeSymbolFormat symbol)
{
  return getAngleString(wrapPlusMinusPi(longitude), format, allNumerics, precision, symbol, 'E', 'W');
}

int getAngleFromDegreeString(const std::string& text, bool radians, double& angle)
{
  std::string why;
  return getAngleFromDegreeString(text, radians, angle, why);
}

int getAngleFromDegreeString(const std::string& text, bool radians, double& angle, std::string& why)
{
  why.clear();
  // A plain number is taken as degrees
  if (isValidNumber(text, angle, true))
  {
    if (radians)
      angle *= DEG2RAD;
    return 0;
  }
  angle = 0.0;

  const double sign = (text.find_first_of("SsWw-") != std::string::npos) ? -1.0 : 1.0;

  // Field separators: white space, punctuation, both encodings of the degree
  // mark and the hemisphere letters (so "1e2" is two fields, not 100)
  static const std::string DELIMITERS(" \t\n,:\xC2\xB0'\"NnEeSsWw");
  std::vector<std::string> tokens;
  size_t start = text.find_first_not_of(DELIMITERS);
  while (start != std::string::npos && tokens.size() < 3)
  {
    const size_t end = text.find_first_of(DELIMITERS, start);
    tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = (end == std::string::npos) ? end : text.find_first_not_of(DELIMITERS, end);
  }
  if (tokens.empty())
  {
    why = "is not an angle";
    return 1;
  }

  static const double DIVISORS[3] = {1.0, 60.0, 3600.0};
  static const char* const FIELD_NAMES[3] = {"degrees", "minutes", "seconds"};
  double value = 0.0;
  for (size_t i = 0; i < tokens.size(); ++i)
  {
    double field = 0.0;
    if (!isValidNumber(tokens[i], field, true))
    {
      why = "is not an angle";
      return 1;
    }
    // Minutes and seconds of 60 or more are no angle anyone writes: "36,85" is a
    // decimal written with a comma, not 37 degrees 25 minutes.
    if (i > 0 && !(std::fabs(field) < 60.0))
    {
      why = std::string("is not an angle: ") + FIELD_NAMES[i] + " " + tokens[i] + " are not below 60";
      if (text.find(',') != std::string::npos)
        why += " (a comma separates degrees, minutes and seconds; a decimal is written with a point)";
      return 1;
    }
    value += std::fabs(field) / DIVISORS[i];
  }
  value *= sign;
  if (radians)
    value *= DEG2RAD;
  angle = value;
  return 0;
}

}
