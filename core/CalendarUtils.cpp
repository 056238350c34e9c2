/*
 * Does Gregorian calendar arithmetic as free functions without shared state. Public functions
 * check their arguments, turn short years into full ones and then use leap-year counts, a weekday
 * count from 1 January 1900 and month tables that differ for leap years. Conversions from seconds
 * take the TimeStamp class for years it covers and otherwise walk year by year in plain integers.
 * The helpers in the unnamed namespace take full years or years since 1900 without that
 * reinterpretation, so the two kinds of year must not be mixed.
 */
#include "core/CalendarUtils.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "core/Constants.h"
#include "core/Exception.h"
#include "core/TimeStamp.h"

namespace korvCore {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

// A year as the calendar functions read it: at most 1900 counts from 1900.
int fullYear(int year) { return year <= 1900 ? year + 1900 : year; }

// Expects a full year, so isLeapYear must run fullYear first. Years before 1900 work too, which
// the backward walk in normalizeTime relies on.
bool gregorianLeap(std::int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Leap years among 1900 .. year - 1 for a full year of at least 1900.
std::int64_t leapYearsSince1900(std::int64_t year) {
  // Counts leap years from year 1 to last and takes off the 460 that precede 1900. For 2000, last
  // is 1999: 499 - 19 + 4 = 484, leaving 24 (1904 to 1996).
  const std::int64_t last = year - 1;
  const std::int64_t before1900 = 1899 / 4 - 1899 / 100 + 1899 / 400;
  return (last / 4 - last / 100 + last / 400) - before1900;
}

// Weekday (0 Sunday) of 1 January of a full year of at least 1900; 1 January
// 1900 was a Monday.
int weekdayOfNewYear(std::int64_t year) {
  // For 2000 the count is 36500 + 24 = 36524 days, and (1 + 36524) % 7 = 6, a Saturday.
  const std::int64_t days = 365 * (year - 1900) + leapYearsSince1900(year);
  return static_cast<int>((1 + days) % 7);
}

// Days in the year 1900 + yearsSince1900. The public functions read a year above
// 1900 as a full year, so a walk of years since 1900 past 1900 (3800) must not go
// through them.
std::int64_t daysInYearSince1900(std::int64_t yearsSince1900) {
  return gregorianLeap(1900 + yearsSince1900) ? 366 : 365;
}

// The year argument the public calendar functions read as 1900 + yearsSince1900
// (for yearsSince1900 >= 0, and small enough that the full year fits an int).
int calendarYearArgument(int yearsSince1900) {
  // An offset of 1901 must go out as the full year 3801, while 1900 may stay as it is because the
  // public functions already read it as 3800.
  return yearsSince1900 <= 1900 ? yearsSince1900 : yearsSince1900 + 1900;
}

// Days in a year given as a tm year (years since 1900); a year before 1900 throws
// code 7 as daysPerYear does.
int daysOfTmYear(int yearsSince1900) {
  if (yearsSince1900 < 0) {
    // Called for its exception; a negative year never gets a length back.
    return daysPerYear(yearsSince1900);
  }
  return static_cast<int>(daysInYearSince1900(yearsSince1900));
}

}  // namespace

bool isLeapYear(int year) {
  // Without this check -1 would become 1899, before the first year the weekday count starts from.
  if (year < 0) {
    throw TimeException(7, "korvCore::isLeapYear, The given year is not valid.");
  }
  return gregorianLeap(fullYear(year));
}

int daysPerYear(int year) { return isLeapYear(year) ? 366 : 365; }

int leapDays(int n) {
  if (n < 0) {
    return 0;
  }
  // Works on offsets from 1900: every fourth counts, every hundredth does not, and the first term
  // restores offsets 100, 500 and so on (2000, 2400). For n = 101 it gives 1 + 25 - 1 = 25, with
  // 2000 included. The unsigned sum keeps n + 299 from overflowing near the largest int.
  return static_cast<int>((static_cast<unsigned int>(n) + 299u) / 400u) + (n - 1) / 4 - (n - 1) / 100;
}

int getLeapDay(int year) {
  if (year <= 3) {
    throw TimeException(7, "korvCore::getLeapDay, The given year is not valid.");
  }
  const int y = fullYear(year);
  // Integer division drops the position within the cycle: 102 is 2002, the cycle starts at 1900 +
  // 4 * 25 = 2000, and the answer is 6, Saturday.
  return weekdayOfNewYear(1900 + 4 * ((y - 1900) / 4));
}

int getWeekDay(int year, int yearDay) {
  if (year < 0) {
    throw TimeException(7, "korvCore::getWeekDay, The given year is not valid.");
  }
  if (yearDay < 0 || yearDay >= daysPerYear(year)) {
    throw TimeException(13, "korvCore::getWeekDay, The given year day is not valid.");
  }
  // For day 59 of 2000 (29 February) this is (6 + 59) % 7 = 2, a Tuesday.
  return (weekdayOfNewYear(fullYear(year)) + yearDay) % 7;
}

int daysPerMonth(int year, int month) {
  if (year < 0) {
    throw TimeException(7, "korvCore::daysPerMonth, The given year is not valid.");
  }
  if (month < 0 || month > 11) {
    throw TimeException(4, "korvCore::daysPerMonth, The given month is not valid.");
  }
  // The tables hold January at index 1, so a 0-based month is shifted by one; isValidDMY, with
  // 1-based months, uses its month unchanged.
  return DAYS_IN_MONTHS[isLeapYear(year) ? 1 : 0][month + 1];
}

int getYearDay(int month, int monthDay, int year) {
  if (year < 0) {
    throw TimeException(7, "korvCore::getYearDay, The given year is not valid.");
  }
  if (month < 0 || month > 11) {
    throw TimeException(4, "korvCore::getYearDay, The given month is not valid.");
  }
  if (monthDay < 1 || monthDay > daysPerMonth(year, month)) {
    throw TimeException(5, "korvCore::getYearDay, The given month day is not valid.");
  }
  // The table entry is the number of days before the month. For 1 March of a leap year that is 60
  // + 1 - 1 = 60.
  return DAYS_IN_YEAR[isLeapYear(year) ? 1 : 0][month + 1] + monthDay - 1;
}

void getMonthAndDayOfMonth(int& month, int& monthDay, int year, int yearDay) {
  if (year < 0) {
    throw TimeException(7, "korvCore::getMonthAndDayOfMonth, The given year is not valid.");
  }
  if (yearDay < 0 || yearDay >= daysPerYear(year)) {
    throw TimeException(13, "korvCore::getMonthAndDayOfMonth, The given year day is not valid.");
  }
  const int leap = isLeapYear(year) ? 1 : 0;
  // Day 60 of a leap year passes the starts of February (31) and March (60) and stops at April
  // (91), giving month 2 and day 60 - 60 + 1 = 1. The bound of 11 ends the search in December and
  // keeps the table index at 12 or less.
  int m = 0;
  // DAYS_IN_YEAR[leap][m + 2] is the day of year on which month m + 1 starts.
  while (m < 11 && DAYS_IN_YEAR[leap][m + 2] <= yearDay) {
    ++m;
  }
  month = m;
  monthDay = yearDay - DAYS_IN_YEAR[leap][m + 1] + 1;
}

bool isValidDMY(unsigned int day, unsigned int month, int year) {
  // The range checks come first so that isLeapYear never sees a negative year and the table index
  // stays valid. The year 1900 passes and is read there as 3800, but neither is a leap year, so
  // February has 28 days either way.
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1900) {
    return false;
  }
  return day <= static_cast<unsigned int>(DAYS_IN_MONTHS[isLeapYear(year) ? 1 : 0][month]);
}

void checkValidDMY(unsigned int day, unsigned int month, int year) {
  if (day < 1 || day > 31) {
    std::ostringstream text;
    text << "korvCore::checkValidDMY, Invalid Day: " << day << " is < 1 or > 31";
    throw TimeException(5, text.str());
  }
  if (month < 1 || month > 12) {
    std::ostringstream text;
    text << "korvCore::checkValidDMY, Invalid Month: " << month << " is < 1 or > 12";
    throw TimeException(4, text.str());
  }
  if (year < 1900) {
    std::ostringstream text;
    text << "korvCore::checkValidDMY, Invalid Year: " << year << " is < 1900";
    throw TimeException(7, text.str());
  }
  // Each field is in range on its own by now, so only a day past the end of its month, such as 31
  // April, is left. That gets code 7, not the day code 5.
  if (!isValidDMY(day, month, year)) {
    throw TimeException(7, "korvCore::checkValidDMY, Invalid Date");
  }
}

std::tm getTimeStruct(const TimeStamp& stamp) {
  std::tm fields{};
  const int year = stamp.referenceYear();
  const std::int64_t whole = stamp.secondsSinceRefYear().getSeconds();
  // 90061 seconds split into day 1 with 3661 left, which becomes 01:01:01.
  const int yearDay = static_cast<int>(whole / SECONDS_PER_DAY);
  std::int64_t rest = whole % SECONDS_PER_DAY;
  fields.tm_year = year - 1900;
  fields.tm_yday = yearDay;
  fields.tm_hour = static_cast<int>(rest / 3600);
  rest %= 3600;
  fields.tm_min = static_cast<int>(rest / 60);
  fields.tm_sec = static_cast<int>(rest % 60);
  getMonthAndDayOfMonth(fields.tm_mon, fields.tm_mday, year, yearDay);
  fields.tm_wday = getWeekDay(year, yearDay);
  return fields;
}

std::tm getTimeStruct(double seconds, unsigned int referenceYearSince1900) {
  // Tested separately because comparisons with a NaN are false, so the range checks below would
  // let it through.
  if (std::isnan(seconds)) {
    throw TimeException(11, "korvCore::getTimeStruct, The seconds since epoch time is not a number.");
  }
  if (seconds < 0.0) {
    throw TimeException(11, "korvCore::getTimeStruct, The seconds since epoch time is < 0.");
  }
  // 1000 * 365 * 86400 seconds; the limit also bounds the number of turns of the walk below.
  if (seconds > 31536000000.0) {
    throw TimeException(11, "korvCore::getTimeStruct, The seconds since epoch time is > 1000 years.");
  }

  if (referenceYearSince1900 >= 70 && referenceYearSince1900 <= 300) {
    // A TimeStamp clamps to its own range, so a stamp that compares as 1 with either limit is not
    // used and the walk below decides.
    const TimeStamp stamp(static_cast<int>(referenceYearSince1900) + 1900, Seconds(seconds));
    if (stamp.compare_(MIN_TIME_STAMP) != 1 && stamp.compare_(MAX_TIME_STAMP) != 1) {
      return getTimeStruct(stamp);
    }
  }

  // Walk the calendar year by year (at most about 1000 years). The full year at the
  // end of the walk must fit an int.
  if (referenceYearSince1900 > static_cast<unsigned int>(std::numeric_limits<int>::max() - 1900 - 1001)) {
    throw TimeException(7, "korvCore::getTimeStruct, The given year is not valid.");
  }
  int year = static_cast<int>(referenceYearSince1900);
  std::int64_t s = static_cast<std::int64_t>(std::floor(seconds));
  // Uses >= because a year's full length is already the next 1 January: 31536000 seconds from 1900
  // end at day 0 of 1901.
  while (s >= daysInYearSince1900(year) * SECONDS_PER_DAY) {
    s -= daysInYearSince1900(year) * SECONDS_PER_DAY;
    ++year;
  }
  std::tm fields{};
  fields.tm_year = year;
  fields.tm_yday = static_cast<int>(s / SECONDS_PER_DAY);
  s %= SECONDS_PER_DAY;
  fields.tm_hour = static_cast<int>(s / 3600);
  s %= 3600;
  fields.tm_min = static_cast<int>(s / 60);
  fields.tm_sec = static_cast<int>(s % 60);
  // The walk counts years since 1900, and passing that number unchanged would be misread once it
  // exceeds 1900.
  getMonthAndDayOfMonth(fields.tm_mon, fields.tm_mday, calendarYearArgument(year), fields.tm_yday);
  fields.tm_wday = getWeekDay(calendarYearArgument(year), fields.tm_yday);
  return fields;
}

double getTimeStructDifferenceInSeconds(const std::tm& a, const std::tm& b) {
  // Positive when b is later. From 31 December 1999 23:59:59 to 1 January 2000 00:00:00 the fields
  // give -86399 - 364 * 86400, and adding the 365 days of 1999 leaves 1 second.
  double result = (b.tm_sec - a.tm_sec) + 60.0 * (b.tm_min - a.tm_min) +
                  3600.0 * (b.tm_hour - a.tm_hour) + 86400.0 * (b.tm_yday - a.tm_yday);
  if (b.tm_year > a.tm_year) {
    double days = 0.0;
    // The day of year restarts every January, so the years from the earlier one up to, but
    // excluding, the later one are added in full.
    for (int y = a.tm_year; y < b.tm_year; ++y) days += daysOfTmYear(y);
    result += 86400.0 * days;
  } else if (a.tm_year > b.tm_year) {
    double days = 0.0;
    for (int y = b.tm_year; y < a.tm_year; ++y) days += daysOfTmYear(y);
    result -= 86400.0 * days;
  }
  return result;
}

void normalizeTime(int& referenceYear, double& seconds) {
  if (referenceYear >= 1970 && referenceYear <= 2200) {
    const TimeStamp stamp(referenceYear, Seconds(seconds));
    referenceYear = stamp.referenceYear();
    seconds = stamp.secondsSinceRefYear().convert_();
    return;
  }
  // 100 * 365 * 86400 seconds, which limits how far the loop below steps back.
  if (seconds < -3153600000.0) {
    throw TimeException(11, "korvCore::normalizeTime, The seconds since epoch time is < -100 years.");
  }
  if (referenceYear < 1900) {
    // The calendar functions below would be handed a negative year.
    throw TimeException(7, "korvCore::isLeapYear, The given year is not valid.");
  }
  // Years beyond what the calendar walk can reach from here are not valid.
  if (referenceYear > std::numeric_limits<int>::max() - 1900 - 1001) {
    throw TimeException(7, "korvCore::normalizeTime, The given year is not valid.");
  }
  int year = referenceYear;
  double s = seconds;
  // Each step adds the length of the year just entered: 1900 with -1 second becomes 1899 with
  // 31535999. The result can thus lie before 1900 even though the input year may not.
  while (s < 0.0) {
    --year;
    s += static_cast<double>(daysInYearSince1900(year - 1900) * SECONDS_PER_DAY);
  }
  if (s > static_cast<double>(daysInYearSince1900(year - 1900) * SECONDS_PER_DAY)) {
    // Only reached when the loop above did not run, since that loop ends within one year. The year
    // is then still at least 1900 and the unsigned conversion cannot wrap.
    const std::tm later = getTimeStruct(s, static_cast<unsigned int>(year - 1900));
    // All other fields stay 0, which stands for midnight on 1 January, so the difference is the
    // time elapsed within the year found.
    std::tm newYear{};
    newYear.tm_year = later.tm_year;
    year = later.tm_year + 1900;
    s = getTimeStructDifferenceInSeconds(newYear, later);
  }
  referenceYear = year;
  seconds = s;
}

std::string getTimeComponents(double seconds, std::uint32_t* day, std::uint32_t* hours,
                              std::uint32_t* minutes, std::uint32_t* secs, std::uint32_t* tenths,
                              bool ordinal) {
  if (std::isnan(seconds) || seconds < 0.0) {
    throw TimeException(11, "korvCore::getTimeComponents, The seconds are < 0.");
  }
  const double wholeDays = std::trunc(seconds / 86400.0);
  // The largest 32-bit value is excluded as well, so that adding 1 for ordinal days cannot wrap to
  // 0.
  if (wholeDays >= 4294967295.0) {
    throw TimeException(11, "korvCore::getTimeComponents, The seconds are too large.");
  }
  // Each unit is truncated and removed before the next. 93784.5 leaves 7384.5 after one day, then
  // 2 hours, 3 minutes, 4 seconds and 5 tenths, shown as "001 02:03:04".
  double rest = seconds - wholeDays * 86400.0;
  const std::uint32_t d = static_cast<std::uint32_t>(wholeDays) + (ordinal ? 1u : 0u);
  const std::uint32_t h = static_cast<std::uint32_t>(rest / 3600.0);
  rest -= h * 3600.0;
  const std::uint32_t m = static_cast<std::uint32_t>(rest / 60.0);
  rest -= m * 60.0;
  const std::uint32_t s = static_cast<std::uint32_t>(rest);
  const std::uint32_t t = static_cast<std::uint32_t>((rest - s) * 10.0);
  if (day != nullptr && hours != nullptr && minutes != nullptr && secs != nullptr &&
      tenths != nullptr) {
    *day = d;
    *hours = h;
    *minutes = m;
    *secs = s;
    *tenths = t;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%03u %02u:%02u:%02u", d, h, m, s);
  return text;
}

double getNextTimeStep(bool faster, double lastStep) {
  double x = std::fabs(lastStep);
  // Zero has to leave here, because the loops below multiply by ten until they reach 1 and would
  // never end.
  if (x == 0.0) {
    return 0.0;
  }
  if (faster) {
    if (x >= 0.1 && x < 1.0) {
      return x >= 0.5 ? 1.0 : (x >= 0.25 ? 0.5 : 0.25);
    }
    if (x >= 1.0) {
      return std::floor(x + 1.0);
    }
    // Scales x into 1 .. 10 and counts the decimal places: 0.005 becomes 5 with n = 3, so the next
    // step is 10 / 1000 = 0.01.
    int n = 0;
    while (x < 1.0) {
      x *= 10.0;
      ++n;
    }
    return (x >= 5.0 ? 10.0 : 5.0) / std::pow(10.0, n);
  }
  // Comparisons are strict here so that a value on the ladder moves below itself: 0.5 gives 0.25
  // and 0.25 gives 0.1. Exactly 0.1 is left to the loop at the end, which gives 0.05.
  if (x > 0.1 && x < 1.0) {
    return x > 0.5 ? 0.5 : (x > 0.25 ? 0.25 : 0.1);
  }
  if (x == 1.0) {
    return 0.5;
  }
  // Handled apart because the floor below would turn 1.5 into 0.
  if (x > 1.0 && x < 2.0) {
    return 1.0;
  }
  if (x >= 2.0) {
    return std::floor(x - 1.0);
  }
  int n = 0;
  while (x < 1.0) {
    x *= 10.0;
    ++n;
  }
  // One more power of ten than when going faster: 0.01 scales to 1 with n = 2 and gives 5 / 1000 =
  // 0.005.
  return (x >= 5.0 ? 10.0 : 5.0) / std::pow(10.0, n + 1);
}

}  // namespace korvCore
