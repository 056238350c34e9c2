#ifndef KORV_STANDIN_HOST_DATA_YEARTIME_H
#define KORV_STANDIN_HOST_DATA_YEARTIME_H

// Seconds counted from the start of a calendar year (UTC, proleptic Gregorian
// calendar, no leap seconds), their conversion between years, and the date and time
// they stand for as a person reads it.

#include <string>

namespace korvStandin
{
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

bool isValidYear(int year);
// Days from 1970-01-01 to 1 January of `year` (negative before 1970).
long daysToYearStart(int year);
// The instant `seconds` after the start of `fromYear`, counted from the start of
// `toYear`. False (and `out` untouched) for a year outside [1, 9999] or seconds
// that are not finite.
bool convertYearTime(int fromYear, double seconds, int toYear, double& out);
// The instant `seconds` after the start of `year` as a UTC date and time,
// "2020-01-01 01:00:00.0 UTC", with `decimals` (0 to 3) digits of the second,
// rounded. Empty for a year outside [1, 9999], seconds that are not finite, or an
// instant outside the years 1 to 9999.
std::string yearTimeText(int year, double seconds, int decimals = 1);
}

#endif
