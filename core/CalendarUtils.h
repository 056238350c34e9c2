#ifndef KORV_CORE_CALENDARUTILS_H
#define KORV_CORE_CALENDARUTILS_H

// Gregorian calendar questions and conversions between seconds since the
// start of a reference year and the broken-down calendar structure `tm`.
//
// Conventions:
// - Years: a year of at most 1900 is read as years since 1900 (0 is 1900, 70
//   is 1970, 100 is 2000, 1900 itself is 3800); a year above 1900 is a full
//   year. This holds for every function taking a "year" here, getWeekDay and
//   getLeapDay included (getWeekDay(100, 0) and getWeekDay(2000, 0) both name
//   1 January 2000).
// - Months are 0-based (0 January .. 11 December) in daysPerMonth, getYearDay
//   and getMonthAndDayOfMonth, as in `tm`, and 1-based in isValidDMY and
//   checkValidDMY. Days of the month count from 1, days of the year from 0.
// - Weekdays are 0 Sunday .. 6 Saturday.
// - UTC only: no time zones, no daylight saving (tm_isdst is always 0), no
//   leap seconds.
//
// Invalid input throws korvCore::TimeException (core/Exception.h) with
// code 4 month, 5 day of month, 7 year or non-existent date, 11 seconds out
// of range, 13 day of year. Nothing here logs or keeps state.

#include <cstdint>
#include <ctime>
#include <string>

namespace korvCore {

class TimeStamp;

// Gregorian leap year. Throws code 7 for a negative year.
bool isLeapYear(int year);
// 366 in leap years, else 365. Throws code 7 for a negative year.
int daysPerYear(int year);
// The number of leap years among 1900 .. 1900 + n - 1 (0 for n <= 0).
int leapDays(int n);
// The weekday of 1 January of the first year of the four-year cycle holding
// `year` (years since 1900: 1900 + 4 * floor(year / 4)). Throws code 7 for a
// year of 3 or less.
int getLeapDay(int year);
// The weekday of the 0-based day of year `yearDay` in `year`. Throws code 7
// for a negative year, code 13 for a day outside the year.
int getWeekDay(int year, int yearDay);
// Length of the 0-based month. Throws code 7 (negative year) or 4 (month
// outside 0 .. 11).
int daysPerMonth(int year, int month);
// The 0-based day of the year of a 0-based month and 1-based day of month.
// Throws code 7 (negative year), 4 (month) or 5 (day of month).
int getYearDay(int month, int monthDay, int year);
// The 0-based month and 1-based day of month of a 0-based day of the year.
// Throws code 7 (negative year) or 13 (day outside the year); the outputs are
// written only on success.
void getMonthAndDayOfMonth(int& month, int& monthDay, int year, int yearDay);
// True for a date that exists: day 1 .. 31 within the month's length, 1-based
// month 1 .. 12, year 1900 or later. Never throws.
bool isValidDMY(unsigned int day, unsigned int month, int year);
// Throws for a date isValidDMY rejects: code 5 (day outside 1 .. 31), 4
// (month outside 1 .. 12), 7 (year before 1900, or a day past the end of its
// month).
void checkValidDMY(unsigned int day, unsigned int month, int year);

// The calendar fields of a time stamp (nanoseconds dropped).
std::tm getTimeStruct(const TimeStamp& stamp);
// The calendar fields of the time `seconds` after the start of the reference
// year (given as years since 1900); fractions of a second are dropped.
// Throws code 11 for negative seconds, for more than 1000 years of 365 days
// of seconds, and for a value that is not a number; code 7 for a reference
// year too large to walk.
std::tm getTimeStruct(double seconds, unsigned int referenceYearSince1900);
// Seconds from calendar time a to calendar time b; only the year, day of year,
// hour, minute and second fields are read.
double getTimeStructDifferenceInSeconds(const std::tm& a, const std::tm& b);
// Brings (full reference year, seconds) to the year the time falls in. Years
// 1970 .. 2200 normalise like a TimeStamp (clamped to 1970 .. 2200); other
// years walk the calendar, losing fractions of a second. Throws code 11 for
// seconds below -100 years (of 365 days) outside 1970 .. 2200, and code 7 for
// reference years before 1900.
void normalizeTime(int& referenceYear, double& seconds);
// Splits seconds into day (0-based, 1-based when `ordinal`), hours, minutes,
// seconds and tenths; the five outputs are written only when all five
// pointers are set. Returns "DDD HH:MM:SS" (wider values in full). Throws
// code 11 for negative seconds, a value that is not a number, or more days
// than 32 bits hold.
std::string getTimeComponents(double seconds, std::uint32_t* day, std::uint32_t* hours,
                              std::uint32_t* minutes, std::uint32_t* secs, std::uint32_t* tenths,
                              bool ordinal);
// The next step on the ladder 0.0001, 0.0005, 0.001, 0.005, 0.01, 0.05, 0.1,
// 0.25, 0.5, 1, 2, 3, ... going faster (up) or slower (down) from |lastStep|;
// values off the ladder join it. A last step of 0 gives 0.
double getNextTimeStep(bool faster, double lastStep);

}  // namespace korvCore

#endif
