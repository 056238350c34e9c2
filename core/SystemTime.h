#ifndef KORV_CORE_SYSTEMTIME_H
#define KORV_CORE_SYSTEMTIME_H

// Readings of the system wall clock in UTC.
//
// Every reading goes through one replaceable time source (see
// core/SystemTimeSource.h), so tests can drive the clock without sleeping.
// None of these functions throws, logs or keeps state; a clock that cannot be
// broken into UTC calendar fields is answered with the sentinels below.

#include <cstdint>

namespace korvCore {

// Seconds since 1970-01-01 00:00:00 UTC: whole seconds + 1e-6 * microseconds.
double getSystemTime();

// The current UTC year; 2147483647 when the clock cannot be broken into a
// calendar date.
int currentYear();

// Seconds since the start of the current UTC year, microseconds included;
// 1.7976931348623157e308 (the largest double) when the clock cannot be broken
// into a calendar date.
double systemTimeToSecsBgnYr();

// Whole seconds since the start of the current UTC year and the milliseconds
// (microseconds / 1000, truncated); 4294967295 and 65535 on failure.
void systemTimeToSecsBgnYr(std::uint32_t& secondsOut, std::uint16_t& millisecondsOut);

// Seconds since the start of the current UTC day (0 <= result < 86400 for a
// working clock, microseconds included); the largest double on failure.
double systemTimeToSecsBgnDay();

// Splits a time given in seconds since 1970 (UTC) into the year it falls in,
// the whole seconds since the start of that year and the milliseconds
// (1000 * fractional part, truncated). A time that cannot be broken into a
// calendar date (not finite, beyond the calendar, or before year 0) gives
// seconds 0, milliseconds 0, year 1970.
void timeSinceJan1970ToSecsBgnYr(double secondsSince1970, std::uint32_t& secondsOut,
                                 std::uint16_t& millisecondsOut, std::uint32_t& yearOut);

}  // namespace korvCore

#endif
