#ifndef KORV_CORE_JULIAN_H
#define KORV_CORE_JULIAN_H

// Julian dates and delta-T.
//
// - Integer Julian day numbers follow Fliegel and van Flandern (Comm. ACM 11,
//   1968) for the Gregorian calendar; a day number names the day that begins
//   at noon UT (2000-01-01 is 2451545, 1900-01-01 is 2415021).
// - Fractional Julian dates follow the astronomical convention: .5 is 00:00 UT
//   (2451544.5 is 2000-01-01 00:00 UT, 2451545.0 is noon that day). Built
//   with Meeus's rule for the Gregorian calendar (Astronomical Algorithms,
//   ch. 7).
// - "julianDay" here is the 1-based day of the year (1 January is 1), not a
//   Julian day number.
// - delta-T (TT - UT, seconds) comes from a fifth-degree polynomial in
//   centuries from 2000, valid for 1970 .. 2050.
//
// Calendar checks throw korvCore::TimeException (core/Exception.h): codes 4,
// 5 and 7 for dates before 1900 or that do not exist, 11 for seconds out of
// range, 16 outside the delta-T model. The clock-based functions read the
// system clock of core/SystemTime.h and pass its failure sentinels on.

namespace korvCore {

// The current UTC day of the year, from 1; 2147483647 when the clock gives no
// calendar date.
int julianDay();
// The 1-based day of the year of the time `seconds` after the start of the
// full reference year. Throws code 11 for negative seconds or more than 1000
// years of them.
int julianDay(double seconds, unsigned int referenceYear);
// The current 0-based fractional day of the UTC year (time of day included).
double julianDayFrac();

// The Julian date of a full year and a fractional day of the year, where 1.0
// is 00:00 UT on 1 January and 1.5 noon that day.
double julianDate(int year, double dayOfYear);
// The current Julian date.
double julianDate();
// The Julian day number of a Gregorian date (1-based month). Nothing is
// validated.
int julianDate(int year, int month, int day);

// The Gregorian date (1-based month) of a Julian day number. Throws what
// checkValidDMY throws (code 7 for dates before 1900); the outputs are
// written only on success.
void calendarDateFromJulianDate(int julianDayNumber, int& year, unsigned int& month,
                                unsigned int& day);
// The UT date and time of day of a fractional Julian date. Seconds are not
// rounded, except that seconds that would round to 60 roll into the next
// minute (and further into the hour and day). Throws like the integer form,
// and code 7 for a Julian date that is not finite or lies beyond the 32-bit
// day numbers; the outputs are written only on success.
void calendarDateFromJulianDate(double julianDate, int& year, unsigned int& month,
                                unsigned int& day, int& hour, int& minute, double& seconds);
// The fractional year of a Julian date: the year plus the elapsed part of it
// (2451545.0 gives 2000 + 0.5 / 366). A Julian date of 0 or less gives 0.0.
// Throws like the date-and-time form.
void calendarDateFromJulianDate(double julianDate, double& fractionalYear);

// delta-T in seconds for a Julian date from 2440586.5 (31 December 1969) to
// 2469807.5 (1 January 2050), both included; code 16 outside (and for a value
// that is not a number).
double getDeltaT(double julianDate);

}  // namespace korvCore

#endif
