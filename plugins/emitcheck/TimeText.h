#ifndef KORV_PLUGINS_EMITCHECK_TIMETEXT_H
#define KORV_PLUGINS_EMITCHECK_TIMETEXT_H

// The quick reading of the time form that fills racket reports: "DDD HH:MM:SS[.f]
// YYYY" (day of year, clock time, year). Racket files hold millions of such
// texts; the general reader of the utility library recognises 18 forms and takes
// a few hundred nanoseconds for each.

#include <string_view>

namespace EmitcheckTime
{
// True and `seconds` set (seconds since the start of referenceYear) when the text
// is exactly: a day of 1 to 3 digits in 1 .. 366, one blank, two-digit hours,
// ':', two-digit minutes below 60, ':', two-digit seconds below 60 with an
// optional '.' and 1 to 12 digits, one blank, a four-digit year not before the
// reference year (itself 1900 or later). The value is the one
// UTILS::parseTimeString gives for the same text, bit for bit. False, with
// `seconds` untouched, for every other text: the caller then asks the general
// reader.
bool parseCommonForm(std::string_view text, int referenceYear, double& seconds);

// The two halves of that form, for a reader that appends one year to every time:
// the year " YYYY" (the blank included) exactly as above, read once into
// `yearDays` (whole days from 1 January of referenceYear to 1 January of that
// year); the time of year "D HH:MM:SS[.f]" exactly as above (nothing before or
// after), read with those days into `seconds`, bit for bit what parseCommonForm
// gives for the time followed by the year. False, with the outputs untouched, for
// every other text.
bool parseYearSuffix(std::string_view text, int referenceYear, long long& yearDays);
bool parseDayClock(std::string_view text, long long yearDays, double& seconds);

// The quick reading of the form of debrief times: "HHMM[z] DDMMMYYYY" (clock time
// in hours and minutes, optionally marked 'z' or 'Z', one blank, then day of month,
// month abbreviation and year run together, as "1230z 01JAN2020"). True and
// `seconds` set when the text is exactly: two-digit hours below 24, two-digit
// minutes below 60, an optional 'z' or 'Z', one blank, a two-digit day of the
// month that the month has in that year, a three-letter month abbreviation in any
// letter case, a four-digit year not before the reference year (itself 1900 or
// later). The value is the one UTILS::parseTimeString gives for the same text, bit
// for bit. False, with `seconds` untouched, for every other text.
bool parseClockDateForm(std::string_view text, int referenceYear, double& seconds);

// The two halves of that form, for a reader whose lines share one date: the date
// "DDMMMYYYY" exactly as above, read once into `days` (whole days from 1 January
// of referenceYear to that date); the clock "HHMM[z]" exactly as above (nothing
// before or after), read into hours and minutes. clockDateSeconds then gives, bit
// for bit, what parseClockDateForm gives for "<clock> <date>". False, with the
// outputs untouched, for every other text.
bool parseDayMonthYear(std::string_view text, int referenceYear, double& days);
bool parseClockOfDay(std::string_view text, int& hours, int& minutes);
inline double clockDateSeconds(int hours, int minutes, double days)
{
  return 0.0 + 0.0 + 60.0 * (minutes + 60.0 * (hours + 24.0 * days));
}

// A bearing column that is a plain decimal number: 1 to 15 digits with at most one
// '.' among them (not first, not last). True and `degrees` set (exactly what strtod
// gives) for such a text; false otherwise.
bool parsePlainDecimal(std::string_view text, double& degrees);
}

#endif
