#ifndef KORV_CORE_NUMBERTEXT_H
#define KORV_CORE_NUMBERTEXT_H

// Real numbers read and written as text the same whatever the process locale.
// Files, registry values, protocol texts and options are exchanged between
// machines and programs, while the C library's strtod, sscanf and printf follow
// the locale that a host's Qt application sets from the environment (a decimal
// comma under de_DE or fr_FR). Every such number goes through these helpers;
// only text shown to a person may follow the locale. Nothing here changes the
// process locale, and all of it may be called from any thread.

#include <cstddef>
#include <ctime>
#include <string>

namespace korvCore {

// Reads a real number exactly as strtod does in the "C" locale: leading white
// space, an optional '+' or '-', decimal digits with an optional '.' and
// exponent, hexadecimal ("0x1.8p3"), "inf", "infinity", "nan" and "nan(...)" in
// any letter case. When `end` is given it is set past the last character read,
// or to `text` when no number starts there (the value is then 0). As strtod,
// errno is set to ERANGE on overflow (the value is then +-HUGE_VAL) and on
// underflow (0 or a subnormal value), and left untouched otherwise.
double cLocaleStrtod(const char* text, char** end = nullptr);
// The same from the start of a text (up to its first NUL).
double cLocaleStrtod(const std::string& text);

// sscanf as it reads in the "C" locale, for fixed-column records read field by
// field with widths ("%2d %12lf"); the calling thread's locale is restored before
// it returns. Prefer cLocaleStrtod where a number is read alone.
int cLocaleSscanf(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// printf as it writes in the "C" locale, for fixed-column records written with widths
// ("%14.6f %5i"); the calling thread's locale is restored before it returns. Prefer
// realText where a number is written alone.
std::string cLocaleFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// strftime as it writes in the "C" locale (English day and month names, "%c" and
// "%x" in their C forms).
std::size_t cLocaleStrftime(char* buffer, std::size_t size, const char* format, const std::tm* time);

// A real number written as printf writes it in the "C" locale with the
// conversion 'f', 'e' or 'g' (any other is taken as 'g') and the given
// precision (a negative one is 6, as printf's default): realText(0.5, 'f', 3)
// is "0.500", realText(1e-7, 'g', 17) "9.9999999999999995e-08". No width,
// padding or '+' flag; infinities are "inf"/"-inf" and NaN "nan" or "-nan".
std::string realText(double value, char conversion, int precision);

// The shortest text that reads back as the same double ("0.1", "1e+300").
std::string realText(double value);

// A number's text widened to `width` characters as printf's '0' flag widens it: zeros
// between its sign and its digits ("-001.5"); an infinity or NaN gets leading blanks.
std::string zeroFilled(std::string text, int width);

}  // namespace korvCore

#endif
