/*
 * Reads a few fixed time, date and number forms character by character, without locale or
 * allocation. parseCommonForm joins a day-and-clock part with a year part; parseClockDateForm
 * joins a clock with a date. The halves can be called alone, so a caller can read a shared year or
 * date once and reuse its day count. Outputs are written only once the text has passed, which lets
 * a caller fall back on another reader with its variable unchanged. Digits are gathered as
 * integers and turned into double late, which keeps the rounding under control.
 */
#include "plugins/emitcheck/TimeText.h"

namespace EmitcheckTime
{
namespace
{
bool digit(char c) { return c >= '0' && c <= '9'; }
// Checks nothing: both characters must already be known to be digits.
int twoDigits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// Leap years from year 1 through the given one: 2020 gives 505 - 20 + 5 = 490 and 2019 gives 489,
// the difference being 2020's own leap day.
long long leapYearsThrough(long long year) { return year / 4 - year / 100 + year / 400; }

// Powers of ten that doubles hold exactly.
const double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
}

bool parseYearSuffix(std::string_view text, int referenceYear, long long& yearDays)
{
  if (referenceYear < 1900)
    return false;
  const char* p = text.data();
  // " YYYY" and the end.
  if (text.size() != 5 || p[0] != ' ' || !digit(p[1]) || !digit(p[2]) || !digit(p[3]) || !digit(p[4]))
    return false;
  const long long year = twoDigits(p + 1) * 100 + twoDigits(p + 3);
  if (year < referenceYear)
    return false;
  // Both counts stop at the year before, as only completed years add their leap day. From 2020 to
  // 2021: 365 + 490 - 489 = 366 days.
  yearDays = 365 * (year - referenceYear) + leapYearsThrough(year - 1) - leapYearsThrough(referenceYear - 1);
  return true;
}

bool parseDayClock(std::string_view text, long long yearDays, double& seconds)
{
  const char* p = text.data();
  const std::size_t size = text.size();
  // The usual "DDD HH:MM:SS" checked in one go; when it does not pass, the reading
  // below decides.
  if (size == 12)
  {
    // A character below '0' turns into a huge unsigned value, so one comparison rejects both
    // sides.
    auto notDigit = [p](int k) -> unsigned { return static_cast<unsigned>(p[k] - '0') > 9u; };
    auto notChar = [p](int k, char c) -> unsigned { return p[k] != c; };
    // The single | evaluates the twelve tests without branching; the size test above makes index
    // 11 valid.
    const unsigned bad = notDigit(0) | notDigit(1) | notDigit(2) | notChar(3, ' ') | notDigit(4) | notDigit(5) |
                         notChar(6, ':') | notDigit(7) | notDigit(8) | notChar(9, ':') | notDigit(10) | notDigit(11);
    if (!bad)
    {
      const int day = (p[0] - '0') * 100 + twoDigits(p + 1);
      const int hours = twoDigits(p + 4);
      const int minutes = twoDigits(p + 7);
      const int wholeSeconds = twoDigits(p + 10);
      // Hours have no upper limit: day 1 at 24:00:00 gives 86400, the same as day 2 at 00:00:00.
      if (day >= 1 && day <= 366 && minutes < 60 && wholeSeconds < 60)
      {
        const double days = static_cast<double>(day - 1) + static_cast<double>(yearDays);
        // "032 01:02:03" with yearDays 0: 31 days make 744 hours, plus 1 is 745; that is 44702
        // minutes with the 2 added, and 2682123 seconds. The expression has the same shape as in
        // the longer reading below, so both paths round alike.
        seconds = static_cast<double>(wholeSeconds) + 0.0 + 60.0 * (minutes + 60.0 * (hours + 24.0 * days));
        return true;
      }
    }
  }
  // Day of year.
  std::size_t i = 0;
  int day = 0;
  while (i < size && i < 3 && digit(p[i]))
    day = day * 10 + (p[i++] - '0');
  // 366 passes in a common year too, and then means 1 January of the next.
  if (i == 0 || day < 1 || day > 366)
    return false;
  // " HH:MM:SS"
  if (i + 9 > size || p[i] != ' ' || !digit(p[i + 1]) || !digit(p[i + 2]) || p[i + 3] != ':' ||
      !digit(p[i + 4]) || !digit(p[i + 5]) || p[i + 6] != ':' || !digit(p[i + 7]) || !digit(p[i + 8]))
    return false;
  const int hours = twoDigits(p + i + 1);
  const int minutes = twoDigits(p + i + 4);
  const int wholeSeconds = twoDigits(p + i + 7);
  if (minutes >= 60 || wholeSeconds >= 60)
    return false;
  i += 9;
  // Fraction: the exact integer of all second digits over a power of ten, one
  // correctly rounded division, as the general reader's strtod gives.
  long long secondDigits = wholeSeconds;
  int fractionDigits = 0;
  if (i < size && p[i] == '.')
  {
    ++i;
    while (i < size && digit(p[i]))
    {
      // With at most 12 fraction digits the integer stays below 6e13, which a double holds
      // exactly.
      if (++fractionDigits > 12)
        return false;
      secondDigits = secondDigits * 10 + (p[i++] - '0');
    }
    if (fractionDigits == 0)
      return false;
  }
  if (i != size)
    return false;

  // "07.25" gathers 725 with two fraction digits, and 725 / 100 gives 7.25.
  const double secondsOfMinute = static_cast<double>(secondDigits) / kPowersOfTen[fractionDigits];
  const double days = static_cast<double>(day - 1) + static_cast<double>(yearDays);
  seconds = secondsOfMinute + 0.0 + 60.0 * (minutes + 60.0 * (hours + 24.0 * days));
  return true;
}

bool parseCommonForm(std::string_view text, int referenceYear, double& seconds)
{
  // The time of day, then " YYYY" at the very end.
  long long yearDays = 0;
  // The size test must come first, as the subtraction would wrap on a shorter text; the year is
  // read next because the clock needs yearDays.
  return text.size() >= 5 && parseYearSuffix(text.substr(text.size() - 5), referenceYear, yearDays) &&
         parseDayClock(text.substr(0, text.size() - 5), yearDays, seconds);
}

bool parseDayMonthYear(std::string_view text, int referenceYear, double& days)
{
  static const char* const kMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
  // Days before each month, in a common and in a leap year.
  static const int kDaysBefore[2][12] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
                                         {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};
  static const int kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                        {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
  if (referenceYear < 1900)
    return false;
  const char* p = text.data();
  // "DDMMMYYYY" and the end.
  if (text.size() != 9 || !digit(p[0]) || !digit(p[1]) || !digit(p[5]) || !digit(p[6]) || !digit(p[7]) ||
      !digit(p[8]))
    return false;
  const int monthDay = twoDigits(p);
  int month = -1;
  for (int m = 0; m < 12 && month < 0; ++m)
  {
    bool same = true;
    for (int k = 0; k < 3 && same; ++k)
    {
      char c = p[2 + k];
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
      same = c == kMonths[m][k];
    }
    if (same)
      month = m;
  }
  if (month < 0)
    return false;
  const long long year = twoDigits(p + 5) * 100 + twoDigits(p + 7);
  if (year < referenceYear)
    return false;
  const int leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
  if (monthDay < 1 || monthDay > kMonthDays[leap][month])
    return false;

  // 01MAR2020: 1 + 60 + 1 - 1 = 61, the day of the year counted from 1; with reference year 2020,
  // days becomes 60.
  const long long yearDay = 1 + kDaysBefore[leap][month] + monthDay - 1;
  const long long yearDays = 365 * (year - referenceYear) + leapYearsThrough(year - 1) - leapYearsThrough(referenceYear - 1);
  days = static_cast<double>(yearDay - 1) + static_cast<double>(yearDays);
  return true;
}

bool parseClockOfDay(std::string_view text, int& hours, int& minutes)
{
  const char* p = text.data();
  const std::size_t size = text.size();
  // "HHMM" and an optional zone letter.
  if (size < 4 || size > 5 || !digit(p[0]) || !digit(p[1]) || !digit(p[2]) || !digit(p[3]))
    return false;
  if (size == 5 && p[4] != 'z' && p[4] != 'Z')
    return false;
  const int h = twoDigits(p);
  const int m = twoDigits(p + 2);
  if (h >= 24 || m >= 60)
    return false;
  hours = h;
  minutes = m;
  return true;
}

bool parseClockDateForm(std::string_view text, int referenceYear, double& seconds)
{
  // "HHMM", an optional zone letter, one blank, the date.
  if (text.size() < 5)
    return false;
  // In "1230z 01JAN2020" index 4 holds 'z', so the blank is expected at 5.
  const std::size_t blank = text[4] == ' ' ? 4 : 5;
  if (blank >= text.size() || text[blank] != ' ')
    return false;
  int hours = 0;
  int minutes = 0;
  double days = 0.0;
  if (!parseClockOfDay(text.substr(0, blank), hours, minutes) ||
      !parseDayMonthYear(text.substr(blank + 1), referenceYear, days))
    return false;
  // 12:30 with days 0 gives 60 * (30 + 720) = 45000.
  seconds = clockDateSeconds(hours, minutes, days);
  return true;
}

bool parsePlainDecimal(std::string_view text, double& degrees)
{
  const std::size_t size = text.size();
  if (size == 0 || size > 16 || !digit(text[0]) || !digit(text[size - 1]))
    return false;
  long long value = 0;
  // -1 means no point so far, which is also how a second point is noticed.
  int fractionDigits = -1;
  for (char c : text)
  {
    if (c == '.')
    {
      if (fractionDigits >= 0)
        return false;
      fractionDigits = 0;
      continue;
    }
    if (!digit(c))
      return false;
    value = value * 10 + (c - '0');
    if (fractionDigits >= 0)
      ++fractionDigits;
  }
  // The table of powers ends at 1e14.
  if (fractionDigits > 14)
    return false;
  degrees = static_cast<double>(value) / kPowersOfTen[fractionDigits < 0 ? 0 : fractionDigits];
  return true;
}
}
