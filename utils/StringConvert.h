#ifndef KORV_UTILS_STRINGCONVERT_H
#define KORV_UTILS_STRINGCONVERT_H

// Number <-> text conversion. convertValToString / convertStringToVal go through a
// string stream with no checking at all (the typed cells of the host's data tables
// use them); the stringConvert... family parses strictly with a lenient fallback
// and always returns a number.

#include <string>

namespace UTILS
{
// Replaces *text with the value as formatted stream output writes it: integers in
// plain decimal; float and double in fixed notation with six decimals (a float is
// widened to double first), NaN as "nan" or "-nan", infinities as "inf" / "-inf".
// Defined for int, unsigned short, short, unsigned int, unsigned long, long, float
// and double.
template <class T>
void convertValToString(const T& value, std::string* text);

// Reads *value from the text by one formatted stream extraction: leading white
// space is skipped and reading stops at the first character that cannot continue
// the number. Empty or all-blank text leaves *value unchanged; text that does not
// start with a number stores 0; a number outside the range of T stores what the
// standard extraction stores (the nearest limit for the signed types). Defined for
// unsigned short, short, unsigned int, int, unsigned long, long, float and double.
template <class T>
void convertStringToVal(const std::string& text, T* value);

// ---------------------------------------------------------------------------
// Checked parsers. Each first reads the whole text strictly as one decimal
// number of its type (korvCore::isValidNumber, a leading '+' allowed, no white
// space). When that fails it falls back to the C library's reading of the
// leading number (leading white space skipped, reading stops at the first
// character that cannot continue it; 0 when there is none) and limits the value
// as each comment says. They never throw and never report.
// ---------------------------------------------------------------------------

// Fallback: "-1.#INF", "-INF", "-inf" give -infinity and "1.#INF", "INF", "inf"
// +infinity (exact, case-sensitive); anything else what strtod reads.
double stringConvertToDouble(const std::string& text);
// As stringConvertToDouble; a value beyond the largest finite float becomes an
// infinity of its sign.
float stringConvertToFloat(const std::string& text);
// Fallback clamped to -32768 .. 32767 ("40000" gives 32767).
short stringConvertToShort(const std::string& text);
// Fallback: 0 .. 65535 as read, any other value 65535 ("-5" gives 65535).
unsigned short stringConvertToUShort(const std::string& text);
// Fallback clamped to -2147483648 .. 2147483647 ("12abc" gives 12).
int stringConvertToInt(const std::string& text);
// Fallback: 0 .. 4294967295 as read, any other value 4294967295 ("-1" gives
// 4294967295).
unsigned int stringConvertToUInt(const std::string& text);
// Fallback: strtoll (saturates at the 64-bit limits).
long long stringConvertToLongLong(const std::string& text);
// Fallback: strtoull (saturates; a leading '-' negates modulo 2^64 as strtoull does).
unsigned long long stringConvertToULongLong(const std::string& text);
// Hexadecimal: leading white space skipped, optional "0x"/"0X", digits of either
// case, reading stops at the first other character; no digits give 0 and a value
// beyond 32 bits gives 4294967295.
unsigned int stringConvertHexToUInt(const std::string& text);

// True when the lower-cased text is exactly "1", "true", "on" or "yes".
bool stringIsTrueToken(const std::string& text);
// Every text that is not a true token (the empty text included).
bool stringIsFalseToken(const std::string& text);

// ---------------------------------------------------------------------------
// Printers
// ---------------------------------------------------------------------------

// "on" or "off".
std::string stringConvertToString(bool value);
// Fixed notation with `precision` decimals when precision is at most 15, else
// with 6; with stripZeros the text goes through removeTrailingZeros(text, false)
// (2.0 with 3 decimals gives "2").
std::string stringConvertToString(double value, unsigned long precision, bool stripZeros);
// Fixed notation with 6 decimals.
std::string stringConvertToString(float value);
// Plain decimal.
std::string stringConvertToString(short value);
std::string stringConvertToString(unsigned short value);
std::string stringConvertToString(int value);
std::string stringConvertToString(unsigned int value);
std::string stringConvertToString(long value);
std::string stringConvertToString(unsigned long value);

// "0x" and the value's lower-case hexadecimal digits, padded on the left with '0'
// to `width` digits when width is 2 or more (the "0x" is not counted); digits
// beyond the width are never cut (255 with width 4 gives "0x00ff").
std::string stringConvertHexToString(unsigned int value, unsigned long width);

// Fixed notation with 8 decimals, then removeTrailingZeros(text, leaveDecimal)
// (-0.000000001 gives "-0").
std::string formatDouble(double value, bool leaveDecimal);
// The same, of the value turned from radians to degrees when toDegrees is set.
std::string formatDouble(bool toDegrees, double value, bool leaveDecimal);

// A text without '.' comes back unchanged ("100"). Otherwise the '0' characters
// that end it are removed, and the '.' too when nothing follows it and
// leaveDecimal is not set ("1.500" gives "1.5", "3.000" gives "3" or "3.").
std::string removeTrailingZeros(const std::string& text, bool leaveDecimal);

// korvCore::buildString with the same arguments (prefix, value, field width,
// decimals, suffix, zero padding, scientific-notation limits).
std::string buildFormatStr(const std::string& prefix, double value, unsigned long width,
                           unsigned long precision, const std::string& suffix, bool padZeros,
                           double upperLimit, double lowerLimit);

// The blanks that pad `text` to `width` characters (only the blanks; the empty
// text when the text is already that long).
std::string addSpaces(const std::string& text, int width);
}

#endif
