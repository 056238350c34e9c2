/*
 * Turns numbers into text and text into numbers for UTILS, with two separate routes. The template
 * pair goes straight through string streams and leaves bad input to the stream's own rules. The
 * stringConvert parsers try korvCore::isValidNumber first and, when it refuses the text, read
 * whatever leading number the C library finds and fit it to the target type. The printers build
 * fixed or plain stream text, and the ones that shorten it share removeTrailingZeros. No state is
 * kept between calls, so the functions can be called in any order.
 */
#include "utils/StringConvert.h"

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <sstream>
#include <type_traits>

#include "core/NumberText.h"
#include "core/String.h"
#include "core/ValidNumber.h"

namespace UTILS
{
// A null target makes the call do nothing. Only floating-point types get the fixed flag; the
// stream's default precision of 6 then counts decimals, so 0.0000001 is written as "0.000000" and
// 1e20 is written out in full instead of with an exponent.
template <class T>
void convertValToString(const T& value, std::string* text)
{
  if (text == nullptr)
    return;
  std::ostringstream out;
  if constexpr (std::is_floating_point<T>::value)
  {
    out.setf(std::ios::fixed, std::ios::floatfield);
    out << static_cast<double>(value);
  }
  else
    out << value;
  *text = out.str();
}

// The state of the stream is not examined after the extraction, so a caller cannot tell a stored 0
// that was read from one that stands for unreadable text. Callers that need a default for blank
// text must set *value beforehand, because blank text stores nothing.
template <class T>
void convertStringToVal(const std::string& text, T* value)
{
  if (value == nullptr)
    return;
  std::istringstream in(text);
  in >> *value;
}

// The template bodies are visible only in this source file, so other files can link only against
// the types instantiated here. Supporting another type needs a line in this list, and one in the
// list below for reading.
template void convertValToString<int>(const int&, std::string*);
template void convertValToString<unsigned short>(const unsigned short&, std::string*);
template void convertValToString<short>(const short&, std::string*);
template void convertValToString<unsigned int>(const unsigned int&, std::string*);
template void convertValToString<unsigned long>(const unsigned long&, std::string*);
template void convertValToString<long>(const long&, std::string*);
template void convertValToString<float>(const float&, std::string*);
template void convertValToString<double>(const double&, std::string*);

template void convertStringToVal<unsigned short>(const std::string&, unsigned short*);
template void convertStringToVal<short>(const std::string&, short*);
template void convertStringToVal<unsigned int>(const std::string&, unsigned int*);
template void convertStringToVal<int>(const std::string&, int*);
template void convertStringToVal<unsigned long>(const std::string&, unsigned long*);
template void convertStringToVal<long>(const std::string&, long*);
template void convertStringToVal<float>(const std::string&, float*);
template void convertStringToVal<double>(const std::string&, double*);
}

// ---------------------------------------------------------------------------
// Checked parsers and printers
// ---------------------------------------------------------------------------

namespace UTILS
{
namespace
{
// The infinity tokens that the floating-point fallback accepts, or 0 for a text
// that is none of them.
int infinityToken(const std::string& text)
{
  // The result is a sign and not a flag: callers multiply it by infinity, and 0 sends them on to
  // the ordinary number reading.
  if (text == "-1.#INF" || text == "-INF" || text == "-inf")
    return -1;
  if (text == "1.#INF" || text == "INF" || text == "inf")
    return 1;
  return 0;
}

// The leading decimal integer as strtol reads it (saturated at the 64-bit limits),
// clamped to [low, high].
long long leadingInteger(const std::string& text, long long low, long long high)
{
  // strtoll saturates before the clamp is applied, so even a run of thirty digits ends at high, or
  // at low with a minus sign, and does not wrap. Text without a leading number yields 0, which
  // lies inside the ranges passed by the callers here.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return value < low ? low : (value > high ? high : value);
}

template <class T>
std::string streamText(const T& value)
{
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string fixedText(double value, int decimals)
{
  std::ostringstream out;
  out << std::fixed << std::setprecision(decimals) << value;
  return out.str();
}
}

double stringConvertToDouble(const std::string& text)
{
  double value = 0.0;
  if (korvCore::isValidNumber(text, value, true))
    return value;
  // The token test must precede the strtod step, so that these spellings give an infinity whatever
  // that step would make of them. "-INF" yields sign -1 and therefore -infinity.
  if (const int sign = infinityToken(text))
    return sign * std::numeric_limits<double>::infinity();
  return korvCore::cLocaleStrtod(text.c_str());
}

float stringConvertToFloat(const std::string& text)
{
  float value = 0.0f;
  if (korvCore::isValidNumber(text, value, true))
    return value;
  if (const int sign = infinityToken(text))
    return sign * std::numeric_limits<float>::infinity();
  const double wide = korvCore::cLocaleStrtod(text.c_str());
  // The limits are tested on the double because converting a finite double beyond the float range
  // is undefined in C++. For example, "1e39x" reads as 1e39 and becomes +infinity. A NaN fails
  // both comparisons and is passed on by the cast.
  if (wide > FLT_MAX)
    return std::numeric_limits<float>::infinity();
  if (wide < -FLT_MAX)
    return -std::numeric_limits<float>::infinity();
  return static_cast<float>(wide);
}

short stringConvertToShort(const std::string& text)
{
  std::int16_t value = 0;
  if (korvCore::isValidNumber(text, value, true))
    return value;
  return static_cast<short>(leadingInteger(text, -32768, 32767));
}

unsigned short stringConvertToUShort(const std::string& text)
{
  std::uint16_t value = 0;
  if (korvCore::isValidNumber(text, value, true))
    return value;
  // Unlike the signed parsers, a negative number does not go to the nearest limit: both sides of
  // the range end at 65535. Reading into 64 signed bits keeps the minus sign visible for this
  // test.
  const long long read = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<unsigned short>(read < 0 || read > 65535 ? 65535 : read);
}

int stringConvertToInt(const std::string& text)
{
  // Fast path for the common short run of digits (what the strict parse gives).
  const std::size_t size = text.size();
  // Nine digits give at most 999999999, which fits a 32-bit int, so the loop needs no overflow
  // check. Raising this bound to ten would let value overflow.
  if (size >= 1 && size <= 9)
  {
    int value = 0;
    std::size_t i = 0;
    for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i)
      value = value * 10 + (text[i] - '0');
    // Only a text made up entirely of digits returns here. "12a" stops with i at 2 and size 3, so
    // the partial 12 is dropped and the strict parse starts over; a sign stops the loop at once.
    if (i == size)
      return value;
  }
  std::int32_t value = 0;
  if (korvCore::isValidNumber(text, value, true))
    return value;
  return static_cast<int>(leadingInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

unsigned int stringConvertToUInt(const std::string& text)
{
  std::uint32_t value = 0;
  if (korvCore::isValidNumber(text, value, true))
    return value;
  // The signed 64-bit read holds the whole unsigned 32-bit range and still shows a minus sign, so
  // one test catches both "-1" and "5000000000". Both give 4294967295.
  const long long read = std::strtoll(text.c_str(), nullptr, 10);
  return read < 0 || read > 4294967295LL ? 4294967295u : static_cast<unsigned int>(read);
}

long long stringConvertToLongLong(const std::string& text)
{
  long long value = 0;
  if (korvCore::isValidNumber(text, value, true))
    return value;
  return std::strtoll(text.c_str(), nullptr, 10);
}

unsigned long long stringConvertToULongLong(const std::string& text)
{
  unsigned long long value = 0;
  if (korvCore::isValidNumber(text, value, true))
    return value;
  // The unsigned reader is needed for the upper half of the range; strtoll would stop at
  // 9223372036854775807.
  return std::strtoull(text.c_str(), nullptr, 10);
}

unsigned int stringConvertHexToUInt(const std::string& text)
{
  std::istringstream in(text);
  // The initial 0 is the result for empty or blank text, where the extraction stores nothing.
  unsigned int value = 0;
  in >> std::hex >> value;
  return value;
}

bool stringIsTrueToken(const std::string& text) { return korvCore::stringIsTrueToken(text); }

// Defined as the complement, so each text is either true or false and a misspelt word counts as
// false.
bool stringIsFalseToken(const std::string& text) { return !stringIsTrueToken(text); }

std::string stringConvertToString(bool value) { return value ? "on" : "off"; }

std::string stringConvertToString(double value, unsigned long precision, bool stripZeros)
{
  // The bound is checked on the unsigned value before the cast, so a huge precision cannot turn
  // into a negative int. A precision of 20 gives 6 decimals, not 15.
  const std::string text = fixedText(value, precision <= 15 ? static_cast<int>(precision) : 6);
  return stripZeros ? removeTrailingZeros(text, false) : text;
}

std::string stringConvertToString(float value) { return fixedText(value, 6); }
std::string stringConvertToString(short value) { return streamText(value); }
std::string stringConvertToString(unsigned short value) { return streamText(value); }
std::string stringConvertToString(int value) { return streamText(value); }
std::string stringConvertToString(unsigned int value) { return streamText(value); }
std::string stringConvertToString(long value) { return streamText(value); }
std::string stringConvertToString(unsigned long value) { return streamText(value); }

std::string stringConvertHexToString(unsigned int value, unsigned long width)
{
  char digits[16];
  // A 32-bit value has at most 8 hexadecimal digits, so the buffer has room to spare and count is
  // the full length.
  const int count = std::snprintf(digits, sizeof(digits), "%x", value);
  std::string text = "0x";
  // The comparison also protects the unsigned subtraction from wrapping. For 0xabc and width 6,
  // count is 3, three zeros are added and the text is "0x000abc".
  if (width > static_cast<unsigned long>(count))
    text.append(width - count, '0');
  text.append(digits, count);
  return text;
}

std::string formatDouble(double value, bool leaveDecimal)
{
  return removeTrailingZeros(fixedText(value, 8), leaveDecimal);
}

std::string formatDouble(bool toDegrees, double value, bool leaveDecimal)
{
  // The factor is 180 divided by pi: 1.5707963267948966 becomes 90, is printed as "90.00000000"
  // and is shortened to "90", or to "90." with leaveDecimal.
  return formatDouble(toDegrees ? value * 57.29577951308232 : value, leaveDecimal);
}

std::string removeTrailingZeros(const std::string& text, bool leaveDecimal)
{
  // Without this return, whole numbers would lose significant zeros and "100" would become "1". It
  // also lets "inf" and "nan" through.
  if (text.find('.') == std::string::npos)
    return text;
  // The text holds a '.', so the search always finds a character and last is a valid index.
  const std::size_t last = text.find_last_not_of('0');
  if (text[last] == '.' && !leaveDecimal)
    return text.substr(0, last);
  return text.substr(0, last + 1);
}

std::string buildFormatStr(const std::string& prefix, double value, unsigned long width,
                           unsigned long precision, const std::string& suffix, bool padZeros,
                           double upperLimit, double lowerLimit)
{
  return korvCore::buildString(prefix, value, width, precision, suffix, padZeros, upperLimit, lowerLimit);
}

std::string addSpaces(const std::string& text, int width)
{
  // The subtraction is done in signed 64 bits, so a text longer than width, or a negative width,
  // gives a negative count and no blanks instead of a huge unsigned length. "abc" with width 5
  // gives two blanks.
  const long long missing = static_cast<long long>(width) - static_cast<long long>(text.size());
  return missing > 0 ? std::string(static_cast<std::size_t>(missing), ' ') : std::string();
}
}
