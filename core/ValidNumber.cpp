/*
 * Turns text into numbers of fixed width and tests the shape of numeric text without converting
 * it. The 64-bit integer members check the shape first and then convert; the 32-bit and
 * hexadecimal ones convert first, then examine where the conversion stopped and which character
 * came first. Narrower types read through a wider one and pass a range check, so an oversized
 * value is refused instead of wrapping. The integer conversions share errno, which must be cleared
 * right before each call because a success leaves an old error in place.
 */
#include "core/ValidNumber.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/NumberText.h"
#include "core/String.h"

namespace korvCore {

namespace {

// The cast matters for bytes above 0x7F: where char is signed they are negative, and isspace is
// undefined for such values.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Checks shared by the strtol/strtoul based members: something was read, the
// whole text was read (an embedded NUL stops the conversion and fails here),
// no leading white space, and '+' only when allowed.
bool wholeTextConverted(const std::string& text, const char* end, bool allowPlus) {
  const char* begin = text.c_str();
  // The strto functions skip leading white space and take a '+' by themselves, so both need a test
  // on the first character. Empty text already fails at end != begin.
  return end != begin && end == begin + text.size() && !isSpace(text[0]) &&
         (allowPlus || text[0] != '+');
}

// Stores a value converted by a wider member when it lies in [lo, hi].
template <class Narrow, class Wide>
bool storeInRange(bool converted, Wide wide, Narrow& value, Wide lo, Wide hi) {
  // The comparison runs in the wide type, before the cast could lose anything. Wide is deduced
  // from the value and both bounds, so callers must pass all three in exactly the same type, hence
  // literals such as 0UL.
  if (converted && wide >= lo && wide <= hi) {
    value = static_cast<Narrow>(wide);
    return true;
  }
  value = 0;
  return false;
}

// Success only means the value fits a long. Where long has 64 bits, "3000000000" returns true here
// and the caller's range check must refuse it.
bool parseSigned32(const std::string& text, long& wide, bool allowPlus) {
  errno = 0;
  char* end = nullptr;
  wide = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && wholeTextConverted(text, end, allowPlus);
}

bool parseUnsigned32(const std::string& text, unsigned long& wide, bool allowPlus) {
  errno = 0;
  char* end = nullptr;
  wide = std::strtoul(text.c_str(), &end, 10);
  // strtoul accepts a minus sign and negates the result, so "-1" would come back as the largest
  // unsigned long with errno still 0.
  return errno == 0 && wholeTextConverted(text, end, allowPlus) && text[0] != '-';
}

bool parseHex32(const std::string& text, unsigned long& wide, bool requirePrefix) {
  // The size test refuses a bare "0x". Without requirePrefix that text fails later, because
  // strtoul reads only the "0" and stops before the 'x'.
  if (requirePrefix &&
      !(text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))) {
    return false;
  }
  errno = 0;
  char* end = nullptr;
  wide = std::strtoul(text.c_str(), &end, 16);
  const char* begin = text.c_str();
  return errno == 0 && end != begin && end == begin + text.size() && text[0] != '+' &&
         text[0] != '-' && !isSpace(text[0]) && wide <= 0xFFFFFFFFUL;
}

// A decimal value read by the member for the wider type Wide, kept when it
// lies within Narrow's range.
template <class Narrow, class Wide>
bool readNarrowed(const std::string& text, Narrow& value, bool allowPlus) {
  // The type of this local selects the isValidNumber overload. For a uint8_t, "300" converts to
  // 300 here, then exceeds 255 and yields false and 0.
  Wide wide = 0;
  const bool converted = isValidNumber(text, wide, allowPlus);
  // lowest() is needed because min() for float is the smallest positive normal value, which would
  // refuse zero and negatives.
  return storeInRange(converted, wide, value, Wide{std::numeric_limits<Narrow>::lowest()},
                      Wide{std::numeric_limits<Narrow>::max()});
}

// A hexadecimal value kept when it lies in 0 .. the largest value of T.
template <class T>
bool readHex(const std::string& text, T& value, bool requirePrefix) {
  unsigned long wide = 0;
  const bool converted = parseHex32(text, wide, requirePrefix);
  // The bound follows the target type: for int8_t, "7f" gives 127, while "80" is 128 and is
  // refused, not read as -128.
  return storeInRange(converted, wide, value, 0UL,
                      static_cast<unsigned long>(std::numeric_limits<T>::max()));
}

}  // namespace

bool stringIsRealNumber(const std::string& text, bool allowWhiteSpace, bool allowPlus) {
  if (text.empty()) {
    return false;
  }
  const std::size_t n = text.size();
  std::size_t i = 0;
  // One count serves the integer, fraction and exponent digits, so ".5" and "5." pass while "."
  // and "-" fail.
  std::size_t digits = 0;
  if (allowWhiteSpace) {
    while (i < n && isSpace(text[i])) ++i;
  }
  if (i < n && (text[i] == '-' || (allowPlus && text[i] == '+'))) ++i;
  while (i < n && isDigit(text[i])) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && isDigit(text[i])) ++i, ++digits;
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < n && isDigit(text[i])) ++i, ++digits;
  }
  if (allowWhiteSpace) {
    while (i < n && isSpace(text[i])) ++i;
  }
  // A character that fits no step stops the index early, so "1.2.3" ends at the second point and
  // fails.
  return i == n && digits > 0;
}

bool stringIsIntegerNumber(const std::string& text, bool isUnsigned, bool allowWhiteSpace,
                           bool allowPlus) {
  if (text.empty()) {
    return false;
  }
  const std::size_t n = text.size();
  std::size_t i = 0;
  std::size_t digits = 0;
  if (allowWhiteSpace) {
    while (i < n && isSpace(text[i])) ++i;
  }
  // At most one sign is consumed. A '-' in unsigned mode stays unread, stops the digit loop at
  // once and fails the final test.
  if (!isUnsigned && i < n && text[i] == '-') {
    ++i;
  } else if (allowPlus && i < n && text[i] == '+') {
    ++i;
  }
  while (i < n && isDigit(text[i])) ++i, ++digits;
  if (allowWhiteSpace) {
    while (i < n && isSpace(text[i])) ++i;
  }
  return digits > 0 && i == n;
}

bool stringIsTrueToken(const std::string& text) {
  if (text == "1") {
    return true;
  }
  // The size test keeps "true\0x" from matching through the C comparison.
  for (const char* token : {"true", "on", "yes"}) {
    if (text.size() == std::char_traits<char>::length(token) && caseCompare(text, token) == 0) {
      return true;
    }
  }
  return false;
}

// ---- Decimal integers ----------------------------------------------------------

bool isValidNumber(const std::string& text, std::uint64_t& value, bool allowPlus) {
  // The shape check leaves only digits and a permitted sign, so no end pointer is needed and
  // overflow is the one failure left: "18446744073709551616" sets errno and gives 0.
  if (stringIsIntegerNumber(text, true, false, allowPlus)) {
    errno = 0;
    const unsigned long long wide = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == 0) {
      value = wide;
      return true;
    }
  }
  value = 0;
  return false;
}

bool isValidNumber(const std::string& text, std::int64_t& value, bool allowPlus) {
  if (stringIsIntegerNumber(text, false, false, allowPlus)) {
    errno = 0;
    const long long wide = std::strtoll(text.c_str(), nullptr, 10);
    // Catches both ends of the range, for example "9223372036854775808" and
    // "-9223372036854775809".
    if (errno == 0) {
      value = wide;
      return true;
    }
  }
  value = 0;
  return false;
}

bool isValidNumber(const std::string& text, unsigned long long& value, bool allowPlus) {
  // A long long reference cannot bind to a 64-bit type spelled as long, so the value passes
  // through a local, which also carries the 0 of a failure.
  std::uint64_t v = 0;
  const bool ok = isValidNumber(text, v, allowPlus);
  value = v;
  return ok;
}

bool isValidNumber(const std::string& text, long long& value, bool allowPlus) {
  std::int64_t v = 0;
  const bool ok = isValidNumber(text, v, allowPlus);
  value = v;
  return ok;
}

bool isValidNumber(const std::string& text, std::uint32_t& value, bool allowPlus) {
  unsigned long wide = 0;
  const bool converted = parseUnsigned32(text, wide, allowPlus);
  return storeInRange(converted, wide, value, 0UL, 0xFFFFFFFFUL);
}

bool isValidNumber(const std::string& text, std::uint16_t& value, bool allowPlus) {
  return readNarrowed<std::uint16_t, std::uint32_t>(text, value, allowPlus);
}

bool isValidNumber(const std::string& text, std::uint8_t& value, bool allowPlus) {
  return readNarrowed<std::uint8_t, std::uint32_t>(text, value, allowPlus);
}

bool isValidNumber(const std::string& text, std::int32_t& value, bool allowPlus) {
  long wide = 0;
  const bool converted = parseSigned32(text, wide, allowPlus);
  // These bounds do the work where long is wider than 32 bits; where it is not, errno has already
  // reported the overflow.
  return storeInRange(converted, wide, value, -2147483648L, 2147483647L);
}

bool isValidNumber(const std::string& text, std::int16_t& value, bool allowPlus) {
  return readNarrowed<std::int16_t, std::int32_t>(text, value, allowPlus);
}

bool isValidNumber(const std::string& text, std::int8_t& value, bool allowPlus) {
  return readNarrowed<std::int8_t, std::int32_t>(text, value, allowPlus);
}

// ---- Floating point --------------------------------------------------------------

bool isValidNumber(const std::string& text, double& value, bool allowPlus) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // The finite test below also refuses the words "inf" and "nan", which strtod reads as numbers.
  const double converted = cLocaleStrtod(begin, &end);
  // Underflow (ERANGE with a tiny or zero result) is accepted on purpose, so
  // errno is not consulted; overflow shows up as an infinity.
  const bool ok = end != begin && end == begin + text.size() && !isSpace(text[0]) &&
                  std::isfinite(converted) && text.find_first_of("xX") == std::string::npos &&
                  (allowPlus || text[0] != '+');
  value = ok ? converted : 0.0;
  return ok;
}

bool isValidNumber(const std::string& text, float& value, bool allowPlus) {
  // "1e39" is a finite double but beyond the float range, so it fails; "1e-50" is in range and is
  // accepted, becoming 0 in the cast.
  return readNarrowed<float, double>(text, value, allowPlus);
}

// ---- Hexadecimal -----------------------------------------------------------------

bool isValidHexNumber(const std::string& text, std::uint32_t& value, bool requirePrefix) {
  return readHex(text, value, requirePrefix);
}

bool isValidHexNumber(const std::string& text, std::uint16_t& value, bool requirePrefix) {
  return readHex(text, value, requirePrefix);
}

bool isValidHexNumber(const std::string& text, std::uint8_t& value, bool requirePrefix) {
  return readHex(text, value, requirePrefix);
}

bool isValidHexNumber(const std::string& text, std::int32_t& value, bool requirePrefix) {
  // "7fffffff" is the largest text value accepted here; "80000000" is refused rather than becoming
  // negative.
  return readHex(text, value, requirePrefix);
}

bool isValidHexNumber(const std::string& text, std::int16_t& value, bool requirePrefix) {
  return readHex(text, value, requirePrefix);
}

bool isValidHexNumber(const std::string& text, std::int8_t& value, bool requirePrefix) {
  return readHex(text, value, requirePrefix);
}

}  // namespace korvCore
