#include "core/Julian.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>

#include "core/CalendarUtils.h"
#include "core/Constants.h"
#include "core/Exception.h"
#include "core/SystemTime.h"

namespace korvCore {

namespace {

// Throws unless a fractional Julian date can be turned into a day number.
void checkJulianDate(double julianDate) {
  if (!std::isfinite(julianDate) || julianDate + 0.5 >= 2147483647.0 ||
      julianDate + 0.5 <= -2147483648.0) {
    throw TimeException(7, "korvCore::calendarDateFromJulianDate, The given Julian date is not valid.");
  }
}

}  // namespace

int julianDay() {
  std::uint32_t seconds = 0;
  std::uint16_t milliseconds = 0;
  systemTimeToSecsBgnYr(seconds, milliseconds);
  if (seconds == std::numeric_limits<std::uint32_t>::max() &&
      milliseconds == std::numeric_limits<std::uint16_t>::max()) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(seconds / 86400u) + 1;
}

int julianDay(double seconds, unsigned int referenceYear) {
  return getTimeStruct(seconds, referenceYear - 1900u).tm_yday + 1;
}

double julianDayFrac() {
  return (julianDay() - 1) + systemTimeToSecsBgnDay() / 86400.0;
}

double julianDate(int year, double dayOfYear) {
  const std::int64_t y = static_cast<std::int64_t>(year) - 1;
  // 00:00 UT on January 0 of the year; 1721424.5 split as 1720994.5 + 428 + 2.
  const double januaryZero = 1720994.5 + (std::trunc(365.25 * static_cast<double>(y)) + 428.0) +
                             static_cast<double>(2 - y / 100 + y / 400);
  return januaryZero + dayOfYear;
}

double julianDate() { return julianDate(currentYear(), 1.0 + julianDayFrac()); }

int julianDate(int year, int month, int day) {
  // Computed in 64 bits so extreme arguments cannot overflow; C division
  // truncates toward zero as the published formula expects.
  const std::int64_t y = year;
  const std::int64_t m = month;
  const std::int64_t a = (m - 14) / 12;
  const std::int64_t jdn = static_cast<std::int64_t>(day) - 32075 + 1461 * (y + 4800 + a) / 4 +
                           367 * (m - 2 - 12 * a) / 12 - 3 * ((y + 4900 + a) / 100) / 4;
  return static_cast<int>(jdn);
}

void calendarDateFromJulianDate(int julianDayNumber, int& year, unsigned int& month,
                                unsigned int& day) {
  std::int64_t l = static_cast<std::int64_t>(julianDayNumber) + 68569;
  const std::int64_t n = 4 * l / 146097;
  l = l - (146097 * n + 3) / 4;
  const std::int64_t i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const std::int64_t j = 80 * l / 2447;
  const std::int64_t d = l - 2447 * j / 80;
  l = j / 11;
  const std::int64_t m = j + 2 - 12 * l;
  const std::int64_t y = 100 * (n - 49) + i + l;
  // For any 32-bit day number the year stays within +-6 million and the
  // month and day within small ranges; invalid ones are caught by the check.
  checkValidDMY(static_cast<unsigned int>(d), static_cast<unsigned int>(m), static_cast<int>(y));
  year = static_cast<int>(y);
  month = static_cast<unsigned int>(m);
  day = static_cast<unsigned int>(d);
}

void calendarDateFromJulianDate(double julianDate, int& year, unsigned int& month,
                                unsigned int& day, int& hour, int& minute, double& seconds) {
  checkJulianDate(julianDate);
  // Julian days begin at noon.
  const double f = julianDate - std::trunc(julianDate);
  const double h = std::fmod(12.0 + 24.0 * f, 24.0);
  int hh = static_cast<int>(h);
  const double m = (h - hh) * 60.0;
  int mm = static_cast<int>(m);
  double ss = (m - mm) * 60.0;
  if (std::floor(ss + 0.5) > 59.0) {
    ss = 0.0;
    ++mm;
  }
  if (mm > 59) {
    mm = 0;
    ++hh;
  }
  int dayNumber = static_cast<int>(julianDate + 0.5);
  if (hh > 23) {
    hh = 0;
    ++dayNumber;
  }
  int y = 0;
  unsigned int mo = 0;
  unsigned int d = 0;
  calendarDateFromJulianDate(dayNumber, y, mo, d);
  year = y;
  month = mo;
  day = d;
  hour = hh;
  minute = mm;
  seconds = ss;
}

void calendarDateFromJulianDate(double julianDate, double& fractionalYear) {
  if (julianDate <= 0.0) {
    fractionalYear = 0.0;
    return;
  }
  checkJulianDate(julianDate);
  const double x = julianDate + 0.5;
  const int dayNumber = static_cast<int>(x);
  const double fraction = x - dayNumber;
  int year = 0;
  unsigned int month = 0;
  unsigned int monthDay = 0;
  calendarDateFromJulianDate(dayNumber, year, month, monthDay);
  // The full year is passed: the conversion only yields years from 1900 on,
  // which the calendar functions read as full years (1900 itself is read as
  // 3800, also a common year).
  const bool leap = isLeapYear(year);
  const double dayOfYear = DAYS_IN_YEAR[leap ? 1 : 0][month] + (monthDay - 1) + fraction;
  fractionalYear = year + dayOfYear / (leap ? 366.0 : 365.0);
}

double getDeltaT(double julianDate) {
  if (!(julianDate >= 2440586.5 && julianDate <= 2469807.5)) {
    throw TimeException(16, "korvCore::getDeltaT, This function is valid for dates from 1970 through 2050");
  }
  double fractionalYear = 0.0;
  calendarDateFromJulianDate(julianDate, fractionalYear);
  const double t = (fractionalYear - 2000.0) / 100.0;
  return 62.96117620920749 +
         t * (40.72414272333056 +
              t * (-86.78906680769823 +
                   t * (245.6252926768666 + t * (295.8460515505873 + t * (-851.1075983781398)))));
}

}  // namespace korvCore
