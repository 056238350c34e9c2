#ifndef KORV_UTILS_TIMESTRINGFUNCTIONS_H
#define KORV_UTILS_TIMESTRINGFUNCTIONS_H

// Reading and writing time texts.
//
// A time value is a double of seconds since 00:00:00 on 1 January of a reference
// year (a full year, at least 1900): days of 86400 s, no leap seconds, no time
// zones ("Z" is only a marker). Months are 0 (January) .. 11, weekdays 0 (Sunday)
// .. 6. The readers take the written forms of TimeRegExp.h; the printers write
// forms 1, 2, 3, 4, 5 and 13 of them, which the readers read back.
//
// Bad input throws korvCore::TimeException with a code and message:
//   1 the text (empty token, form not recognised or incomplete, reference year
//     after the text's year, date-time group or ISO date fields), 4 month,
//   5 day of month (from the calendar), 6 negative hours, 8 weekday,
//   10 reference year before 1900, 11 time out of the calendar's range,
//   12 clock time not understood / year missing, 14 negative minutes.

#include <ctime>
#include <string>

#include "utils/TextFormatCodes.h"
#include "utils/UnitConvenienceFunctions.h"

namespace korvCore
{
enum TimeFormat : int;
}

// A year as the time texts mean it: 0 .. 69 are 2000 .. 2069 and 70 .. 99 are
// 1970 .. 1999; years of 100 or more are kept as written (negative years are
// moved by 1900, and by another century when still below 1970).
int gregorianYear(int year);

namespace UTILS
{
// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

// Seconds since the start of referenceYear of the time the text names, plus
// offsetSeconds. A non-zero offset also lets the clock time carry negative hours
// or minutes. Years are read through gregorianYear; "12 PM" is noon and "12 AM"
// midnight. A text whose form lacks a token or character it needs throws code 1
// "Time format not recognized.".
double parseTimeString(const std::string& text, int referenceYear, double offsetSeconds);

// Splits "H:M:S" (3 fields) or "M:S" (2 fields) and returns the field count.
// Seconds are brought into [0, 60) by whole minutes and, with 3 fields, minutes
// into 0 .. 59 by hours. Throws code 12 for any other field count and for seconds
// that are infinite or carry the minutes out of the int range; unless
// allowNegative, code 6 for negative hours (3 fields) or 14 for negative minutes
// (2 fields), after the out-parameters are written.
int getHHMMSSFromString(const std::string& text, int& hours, int& minutes, double& seconds, bool allowNegative);

// The year the text names (through gregorianYear), or -1 for a form without a
// year when requireYear is false (code 12 when it is set).
int getYearFromTimeString(const std::string& text, bool requireYear);

// Seconds since the start of the year of "DDD H:M:S" (also "DDD M:S", "DDD S");
// values are not range-tested. Fewer than two tokens throw code 1.
double getSecondsFromJdayString(const std::string& text);

// "Sun" 0 .. "Sat" 6 (any letter case; Thursday is "Thr" only). Code 8 otherwise.
int getDayFromString(const std::string& name);
// "Jan"/"January" 0 .. "Dec"/"December" 11 (any letter case). Code 4 otherwise.
int getMonthFromString(const std::string& name);
// "secs" 1, "mins" 2, "hrs" 3, "jul" 4, "mon" 5, "dtg" 6 (any letter case); the
// empty word 1; any other word 1 after "WARNING:  Unrecognized Time Format String"
// on standard error.
UnitType_t getTimeFormatValue(const std::string& word);

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

// The time in format 1 seconds, 2 minutes ("M:SS.sss"), 3 hours ("H:MM:SS.sss"),
// 4 ordinal ("DDD YYYY HH:MM:SS.sss"), 5 month-day ("Mon D YYYY HH:MM:SS.sss") or
// 6 date-time group ("DDHHMM:SS.sss Z MonYY"), with `precision` decimals (at most
// 15), rounded half up before the fields are split. `wrap` wraps the minutes of
// format 2 into 60 and the hours of format 3 into 24; `stripZeros` removes
// trailing zeros (not from the date-time group). Hexadecimal digits drop every
// fraction. Throws code 1 for another format and code 11 for times the calendar
// formats cannot place (negative, beyond 1000 years).
std::string printTimeString(double seconds, int referenceYear, korvCore::TimeFormat format,
                            unsigned short precision, bool stripZeros, bool wrap, NumericBase_t base);

// printTimeString that never throws: on a TimeException it writes "Caught
// TimeException, could not get a time string: <message>" on standard error and
// gives the plain number (min(precision, 16) decimals, or hexadecimal).
std::string getTimeString(int referenceYear, double seconds, korvCore::TimeFormat format,
                          unsigned short precision, bool stripZeros, bool wrap, NumericBase_t base);

// "DDD HH:MM:SS.FFF" (day of year from 1; thousandths truncated); days past 999
// take more digits. Negative or not-a-number input gives "001 00:00:00.000".
std::string getJdayStringFromSeconds(double seconds);

// A rough estimate of the time left: "Calculating", "Moments", "40 Seconds",
// "05:45", "02:15:00" or "1.1 Days".
std::string getTimeRemainingText(double elapsedSeconds, double fractionDone);

// [prefix "-"] "YYYY-MM-DD-hh-mm-ss-fff" "." extension for the time. Throws
// what the calendar throws (code 11).
std::string getFilenameFromTime(double seconds, int referenceYear, const std::string& prefix,
                                const std::string& extension);

// The current UTC time formatted by strftime with timeFormat (empty:
// "_%Y%m%d-%H%M%S") inserted at `position` when it lies inside the name, else
// before the last '.', else at the end. A stamp longer than 255 characters (or
// none at all) inserts nothing.
std::string appendTimeToString(const std::string& fileName, const std::string& timeFormat, int position);

// The current UTC time as "YYYYMMDD-hhmmss".
std::string getSystemTimeString();

// "Sun" .. "Sat" (Thursday "Thr"); code 8 "The given weekday number is not valid."
// otherwise.
std::string getStringFromDay(int day);
// "Jan" .. "Dec"; code 4 "The given month is not valid." otherwise.
std::string getStringFromMonth(int month);
// "secs", "mins", "hrs", "jul", "mon", "dtg" for the time codes 1 .. 6; "unknown"
// and "WARNING:  Unrecognized Time Format" on standard error otherwise.
std::string getTimeFormatString(UnitType_t code);

// The nine fields of the record, one "tm_<field> = <value>" line each, on
// standard error.
void printTimeStruct(const std::tm& record);
}

#endif
