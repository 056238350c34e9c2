#ifndef KORV_CORE_VALIDNUMBER_H
#define KORV_CORE_VALIDNUMBER_H

// Strict number validation: the whole text must be the number, with no white
// space around it and nothing after it. The isValidNumber / isValidHexNumber
// families convert in the same step; on failure they return false and set the
// output to 0 (also when the text was a number but out of the type's range).
// Nothing here throws or reports.

#include <cstdint>
#include <string>

namespace korvCore {

// The shape of a decimal real number: [ws] [-|+] digits [. digits]
// [(e|E) [+|-] digits] [ws], with at least one digit somewhere (exponent
// digits count, and an exponent marker needs no digits: "e5", "1e" pass).
// allowWhiteSpace permits white space (isspace) around the number; allowPlus
// permits a leading '+'.
bool stringIsRealNumber(const std::string& text, bool allowWhiteSpace, bool allowPlus);

// The shape of a decimal integer: [ws] [sign] digit+ [ws]. isUnsigned forbids
// '-'; allowPlus permits '+'.
bool stringIsIntegerNumber(const std::string& text, bool isUnsigned, bool allowWhiteSpace,
                           bool allowPlus);

// True for "1", and for "true", "on" and "yes" in any letter case (no white
// space).
bool stringIsTrueToken(const std::string& text);

// Decimal integers: an optional sign ('-' for signed types only, '+' only with
// allowPlus) and one or more digits; leading zeros are decimal, not octal.
// Floating point: what strtod reads, finite, with no 'x'/'X' anywhere (no hex
// floats) and a leading '+' only with allowPlus; underflow is accepted ("1e-400"
// gives 0). A float must lie within the largest finite float.
bool isValidNumber(const std::string& text, std::uint64_t& value, bool allowPlus);
bool isValidNumber(const std::string& text, std::uint32_t& value, bool allowPlus);
bool isValidNumber(const std::string& text, std::uint16_t& value, bool allowPlus);
bool isValidNumber(const std::string& text, std::uint8_t& value, bool allowPlus);
bool isValidNumber(const std::string& text, std::int64_t& value, bool allowPlus);
bool isValidNumber(const std::string& text, std::int32_t& value, bool allowPlus);
bool isValidNumber(const std::string& text, std::int16_t& value, bool allowPlus);
bool isValidNumber(const std::string& text, std::int8_t& value, bool allowPlus);
bool isValidNumber(const std::string& text, double& value, bool allowPlus);
bool isValidNumber(const std::string& text, float& value, bool allowPlus);
// The 64-bit integer types under their other spelling (long long), so callers
// holding such a variable find a match; same rules as the 64-bit members.
bool isValidNumber(const std::string& text, unsigned long long& value, bool allowPlus);
bool isValidNumber(const std::string& text, long long& value, bool allowPlus);

// Hexadecimal integers: digits of either case, with an optional "0x"/"0X"
// (required when requirePrefix is set); no sign and no white space. Signed
// types accept only 0 .. their largest value ("ffffffff" fails for int32).
bool isValidHexNumber(const std::string& text, std::uint32_t& value, bool requirePrefix);
bool isValidHexNumber(const std::string& text, std::uint16_t& value, bool requirePrefix);
bool isValidHexNumber(const std::string& text, std::uint8_t& value, bool requirePrefix);
bool isValidHexNumber(const std::string& text, std::int32_t& value, bool requirePrefix);
bool isValidHexNumber(const std::string& text, std::int16_t& value, bool requirePrefix);
bool isValidHexNumber(const std::string& text, std::int8_t& value, bool requirePrefix);

}  // namespace korvCore

#endif
