// Reading time texts: parseTimeString and its helpers (see TimeStringFunctions.h).

#include <climits>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "core/CalendarUtils.h"
#include "core/Constants.h"
#include "core/Exception.h"
#include "core/String.h"
#include "utils/RegExp.h"
#include "utils/StringConvert.h"
#include "utils/TimeRegExp.h"
#include "utils/TimeStringFunctions.h"

// Declared outside UTILS, unlike the rest of this source. Years of 100 or more pass unchanged, so
// applying it again to a year such as 2005 does no harm, and getYearFromTimeString relies on that.
int gregorianYear(int year)
{
  if (year >= 100)
    return year;
  if (year >= 70)
    return 1900 + year;
  if (year >= 0)
    return 2000 + year;
  // Negative years: moved by 1900, then by a century while below 1970.
  const int moved = year + 1900;
  // The century is added at most once: -20 becomes 1880 and then 1980.
  return moved < 1970 ? moved + 100 : moved;
}

namespace UTILS
{
namespace
{
const char* const kNotRecognized = "Time format not recognized.";
const char* const kEmptyToken = "Illegal empty string or empty quote detected.";

[[noreturn]] void fail(int code, const std::string& message) { throw korvCore::TimeException(code, message); }

// Tabs and line ends separate tokens here, while getTimeMatch cuts at blanks and colons. The two
// token counts therefore differ, and a recognised form does not prove that its tokens exist here.
bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The runs of characters other than blank, tab, carriage return and line feed,
// each without its enclosing quotes; an empty one (a quoted nothing) throws. The
// forms read at most the first few; the rest are only counted (and checked).
class WhiteSpaceTokens
{
public:
  explicit WhiteSpaceTokens(const std::string& text)
  {
    const std::size_t size = text.size();
    std::size_t i = 0;
    for (;;)
    {
      while (i < size && isWhiteSpace(text[i]))
        ++i;
      if (i == size)
        break;
      std::size_t end = i;
      while (end < size && !isWhiteSpace(text[end]))
        ++end;
      // From the seventh token on, one spare string is overwritten again and again, so long texts
      // need no growing storage but are still checked for empty tokens.
      std::string& token = count_ < kKept ? tokens_[count_] : spare_;
      token.assign(text, i, end - i);
      // The token has at least one character here, so reading its first is allowed; only removing
      // quotes can empty it.
      if (token[0] == '"' || token[0] == '\'')
        token = remove_quotes(token);
      if (token.empty())
        fail(1, kEmptyToken);
      ++count_;
      i = end;
    }
  }
  std::size_t size() const { return count_; }
  // Not range-checked. size() can exceed the number of kept tokens, so an index must be below
  // both; parseTimeString calls need() first and goes no higher than 4.
  const std::string& operator[](std::size_t i) const { return tokens_[i]; }

private:
  static constexpr std::size_t kKept = 6;
  std::string tokens_[kKept];
  std::string spare_;
  std::size_t count_ = 0;
};

// Tokens that keep a double-quoted part with blanks in it together: the whole
// matches of `(((")+)[^"]*\2)|([^\s]+)`, each without its enclosing quotes.
std::vector<std::string> quoteAwareTokens(const std::string& text)
{
  // Static, so the pattern is compiled once, on the first call. In `"a b" c` the first branch
  // takes the quoted part as one token and the second takes c.
  static const RegexObject quote_tokens("(((\")+)[^\"]*\\2)|([^\\s]+)");
  std::vector<std::string> tokens;
  unsigned long offset = 0;
  for (;;)
  {
    const MatchObject match = re_match(quote_tokens, text, offset, false);
    // Both branches of the pattern consume at least one character, so an empty match means that
    // nothing was found and the loop cannot stand still.
    if (match.start == match.end)
      break;
    tokens.push_back(remove_quotes(text.substr(static_cast<std::size_t>(match.start),
                                               static_cast<std::size_t>(match.end - match.start))));
    if (tokens.back().empty())
      fail(1, kEmptyToken);
    offset = static_cast<unsigned long>(match.end);
  }
  return tokens;
}

// The non-empty fields between the separators.
std::vector<std::string> fields(const std::string& text, char separator)
{
  // Repeated, leading and trailing separators add no field: "2005--07-04" still gives three parts,
  // and a leading hyphen is dropped rather than read as a sign.
  std::vector<std::string> parts;
  const std::size_t size = text.size();
  std::size_t begin = 0;
  while (begin < size)
  {
    std::size_t end = begin;
    while (end < size && text[end] != separator)
      ++end;
    if (end > begin)
      parts.emplace_back(text, begin, end - begin);
    begin = end + 1;
  }
  return parts;
}

// The same for a clock time: up to three fields kept, all counted.
struct ClockFields
{
  std::string field[3];
  std::size_t count = 0;
};

ClockFields clockFields(const std::string& text)
{
  ClockFields parts;
  const std::size_t size = text.size();
  std::size_t begin = 0;
  while (begin < size)
  {
    std::size_t end = begin;
    while (end < size && text[end] != ':')
      ++end;
    if (end > begin)
    {
      // Counting goes on past the third field so that the caller can turn down "1:2:3:4" instead
      // of reading its first three fields.
      if (parts.count < 3)
        parts.field[parts.count].assign(text, begin, end - begin);
      ++parts.count;
    }
    begin = end + 1;
  }
  return parts;
}

// `count` characters from `first` (0-based), which the form needs: a text too
// short for them is not in the form.
std::string characters(const std::string& text, std::size_t first, std::size_t count)
{
  // substr alone would quietly return fewer characters, or throw std::out_of_range, which handlers
  // of TimeException would miss.
  if (first + count > text.size())
    fail(1, kNotRecognized);
  return text.substr(first, count);
}

int integerAt(const std::string& text, std::size_t first, std::size_t count)
{
  return stringConvertToInt(characters(text, first, count));
}

// The year of a date run DMMMYY[YY] / DDMMMYY[YY] of the forms 14 and 15, with
// its day and month when asked for.
int dateRunYear(const std::string& run, int* monthDay, int* month)
{
  // The second character decides the layout. "4JUL05" has a letter there: the month starts at 1
  // and the year at 4. In "04JUL2005" they start at 2 and 5.
  const bool twoDigitDay = run.size() >= 2 && run[1] >= '0' && run[1] <= '9';
  const std::size_t monthStart = twoDigitDay ? 2 : 1;
  // getYearFromTimeString passes null for both pointers; the month must then be present in length,
  // but its name is not looked up.
  if (monthDay != nullptr)
    *monthDay = integerAt(run, 0, monthStart);
  const std::string monthName = characters(run, monthStart, 3);
  if (month != nullptr)
    *month = getMonthFromString(monthName);
  const std::size_t yearStart = monthStart + 3;
  const std::size_t remaining = run.size() > yearStart ? run.size() - yearStart : 0;
  if (remaining == 0)
    fail(1, kNotRecognized);
  // One or two digits go through the century window, so "05" is 2005. Otherwise four characters
  // are needed, and three fail in integerAt.
  if (remaining <= 2)
    return gregorianYear(stringConvertToInt(run.substr(yearStart)));
  return integerAt(run, yearStart, 4);
}

// Hours and minutes of "HH:MM[z]" (colon form) or "HHMM[z]", or with one hour
// digit.
void hoursAndMinutes(const std::string& text, bool colonForm, int& hours, int& minutes)
{
  const bool zone = !text.empty() && (text.back() == 'z' || text.back() == 'Z');
  const std::size_t longLength = colonForm ? 5 : 4;
  // The length alone tells the number of hour digits. "12:30Z" has 5 + 1 characters, hence two;
  // "9:30" has 4, hence one, with the minutes starting at index 2. The zone letter does not shift
  // the time.
  const bool twoHourDigits = text.size() == (zone ? longLength + 1 : longLength);
  const std::size_t hourDigits = twoHourDigits ? 2 : 1;
  hours = integerAt(text, 0, hourDigits);
  minutes = integerAt(text, hourDigits + (colonForm ? 1 : 0), 2);
}

// Month, day and AM/PM names in any letter case (ASCII folding: the same under every locale).
bool caselessEqual(const std::string& a, const char* b) { return korvCore::caseEqual(a, b); }

// Days in the years from `first` up to (not including) `last`, first <= last,
// both at least 1.
long long daysBetweenYears(long long first, long long last)
{
  // Counts the Gregorian leap years from 1 through y. From 2004 to 2005 the counts are 486 and
  // 485, so the result is 365 + 1 = 366, without a loop over the years.
  auto leapYearsThrough = [](long long y) { return y / 4 - y / 100 + y / 400; };
  return 365 * (last - first) + leapYearsThrough(last - 1) - leapYearsThrough(first - 1);
}

// The defaults name midnight on 1 January, so a form sets just the fields it carries. A yearDay of
// 1 also serves as the mark that the date may have to come from month and monthDay.
struct TimeFields
{
  int hours = 0;
  int minutes = 0;
  double seconds = 0.0;
  int month = 0;
  int monthDay = 1;
  long long yearDay = 1;
  long long year = 0;
};
}

double parseTimeString(const std::string& text, int referenceYear, double offsetSeconds)
{
  if (referenceYear < 1900)
    fail(10, "The reference year is < 1900.");
  std::string copy;
  const bool quoted = !text.empty() && (text[0] == '"' || text[0] == '\'');
  if (quoted)
    copy = remove_quotes(text);
  const std::string& unquoted = quoted ? copy : text;
  // Built before the form is determined, so an empty quoted token is reported as such and not as
  // an unrecognised format.
  const WhiteSpaceTokens t(unquoted);
  const TimeFormatMatch_t form = getTimeMatch(text);
  if (form == TIME_MATCH_NONE)
    fail(1, kNotRecognized);

  TimeFields f;
  f.year = referenceYear;
  // With an offset, a clock time may be a negative correction to it, so the sign checks of
  // getHHMMSSFromString are switched off.
  const bool allowNegative = offsetSeconds != 0;
  // Must run before the tokens are indexed. "185:12:30:15:2005" is recognised as five tokens but
  // is a single one here, and ends in code 1.
  auto need = [&t](std::size_t count) {
    if (t.size() < count)
      fail(1, kNotRecognized);
  };
  auto clock = [&](const std::string& token) {
    getHHMMSSFromString(token, f.hours, f.minutes, f.seconds, allowNegative);
  };

  switch (form)
  {
  case TIME_MATCH_SECONDS:
  case TIME_MATCH_NEGATIVE_SECONDS:
    // Returned at once: a plain count of seconds has no date, and the reference year does not
    // enter the result.
    return offsetSeconds + stringConvertToDouble(unquoted);
  case TIME_MATCH_MINUTES:
  case TIME_MATCH_HOURS:
    // The whole text goes to the clock reader, which cuts at colons only. "12 30" is recognised as
    // minutes and seconds but fails there with code 12.
    clock(unquoted);
    break;
  case TIME_MATCH_JDAY_YEAR_TIME:
    need(3);
    f.yearDay = stringConvertToInt(t[0]);
    f.year = stringConvertToInt(t[1]);
    clock(t[2]);
    break;
  case TIME_MATCH_MONTH_DAY_YEAR_TIME:
    need(4);
    f.month = getMonthFromString(t[0]);
    f.monthDay = stringConvertToInt(t[1]);
    f.year = stringConvertToInt(t[2]);
    clock(t[3]);
    break;
  case TIME_MATCH_DAY_MONTH_YEAR_TIME:
    need(4);
    f.monthDay = stringConvertToInt(t[0]);
    f.month = getMonthFromString(t[1]);
    f.year = stringConvertToInt(t[2]);
    clock(t[3]);
    break;
  case TIME_MATCH_JDAY_TIME_YEAR:
    need(3);
    f.yearDay = stringConvertToInt(t[0]);
    clock(t[1]);
    f.year = stringConvertToInt(t[2]);
    break;
  case TIME_MATCH_MONTH_DAY_TIME_YEAR:
    need(4);
    f.month = getMonthFromString(t[0]);
    f.monthDay = stringConvertToInt(t[1]);
    clock(t[2]);
    f.year = stringConvertToInt(t[3]);
    break;
  case TIME_MATCH_JDAY_TIME:
    need(2);
    f.yearDay = stringConvertToInt(t[0]);
    clock(t[1]);
    break;
  case TIME_MATCH_WEEKDAY_MONTH_DAY_TIME_YEAR:
  case TIME_MATCH_WEEKDAY_MONTH_DAY_TIME:
  {
    // The weekday in t[0] is skipped and not compared with the date, so the fields start at t[1].
    const bool withYear = form == TIME_MATCH_WEEKDAY_MONTH_DAY_TIME_YEAR;
    need(withYear ? 5 : 4);
    f.month = getMonthFromString(t[1]);
    f.monthDay = stringConvertToInt(t[2]);
    clock(t[3]);
    if (withYear)
      f.year = stringConvertToInt(t[4]);
    break;
  }
  case TIME_MATCH_DTG:
  {
    need(3);
    const std::string& group = t[0];
    if (group.size() < 9)
      fail(1, "Not enough characters to decode Month-Day, Hours, Minutes, and Seconds.");
    // In "041230:15.5" the day, hours and minutes sit at 0, 2 and 4, the colon at 6 and the
    // seconds from 7 on. The length test above guarantees at least two characters of seconds.
    f.monthDay = stringConvertToInt(group.substr(0, 2));
    f.hours = stringConvertToInt(group.substr(2, 2));
    f.minutes = stringConvertToInt(group.substr(4, 2));
    f.seconds = stringConvertToDouble(group.substr(7));
    if (t[2].size() != 5)
      fail(1, "Invalid character string: expecting MMMYY (month name, year).");
    f.month = getMonthFromString(t[2].substr(0, 3));
    // The century follows the reference year. "05" starts as 1905; with reference 2005 the gap of
    // 100 gives (100 + 99) / 100 = 1 century, so 2005. With reference 2010 the gap is 105, two
    // centuries, so 2105.
    f.year = 1900LL + stringConvertToInt(t[2].substr(3, 2));
    // Raised by whole centuries to the reference year.
    if (f.year < referenceYear)
      f.year += 100 * ((referenceYear - f.year + 99) / 100);
    break;
  }
  case TIME_MATCH_HH_COLON_MM_DATE:
  case TIME_MATCH_HHMM_DATE:
    need(2);
    // These forms have no seconds, which stay 0.
    hoursAndMinutes(t[0], form == TIME_MATCH_HH_COLON_MM_DATE, f.hours, f.minutes);
    f.year = dateRunYear(t[1], &f.monthDay, &f.month);
    break;
  case TIME_MATCH_DAY_HYPHEN_MONTH:
  {
    const std::string& dayMonth = t[0];
    // "04-JUL" has six characters and its month starts at 3; in "4-JUL" it starts at 2. The year
    // stays the reference year.
    const bool twoDigitDay = dayMonth.size() == 6;
    f.monthDay = integerAt(dayMonth, 0, twoDigitDay ? 2 : 1);
    f.month = getMonthFromString(characters(dayMonth, twoDigitDay ? 3 : 2, 3));
    break;
  }
  case TIME_MATCH_JDAY_TIME_AMPM_YEAR:
    need(3);
    f.yearDay = stringConvertToInt(t[0]);
    // Has to precede the AM/PM step, which corrects the hours written here: 1 PM becomes 13.
    clock(t[1]);
    // 12 PM is noon and 12 AM midnight; PM moves the other hours by 12.
    if (caselessEqual(t[2], "PM"))
    {
      if (f.hours != 12)
        f.hours += 12;
    }
    else if (caselessEqual(t[2], "AM") && f.hours == 12)
      f.hours = 0;
    // Without a fourth token the reference year stands.
    if (t.size() == 4)
      f.year = stringConvertToInt(t[3]);
    break;
  case TIME_MATCH_ISO_DATE_TIME:
  {
    need(2);
    const std::vector<std::string> date = fields(t[0], '-');
    if (date.size() != 3)
      fail(1, "Bad format for date string, expected YYYY-MM-DD.");
    f.year = stringConvertToInt(date[0]);
    // The text counts months from 1, the calendar functions from 0.
    f.month = stringConvertToInt(date[1]) - 1;
    f.monthDay = stringConvertToInt(date[2]);
    clock(t[1]);
    break;
  }
  default:
    fail(1, kNotRecognized);
  }

  // A two-digit year is widened here. A value outside the int range is kept as it is, since
  // gregorianYear takes an int.
  const long long year = f.year >= INT_MIN && f.year <= INT_MAX ? gregorianYear(static_cast<int>(f.year)) : f.year;
  // Also secures what daysBetweenYears needs: the first year is not after the last, and both are
  // positive.
  if (year < referenceYear)
    fail(1, "Reference year is greater than year in time string.");
  // An explicit day of year 1 may pass through here as well: month and monthDay still name 1
  // January, so the result is the same.
  if (f.yearDay == 1 && f.monthDay != 0)
  {
    // The calendar repeats every 400 years: this year's place in the cycle has
    // the same months.
    const int sameCalendarYear = static_cast<int>(2000 + year % 400);
    f.yearDay = 1 + korvCore::getYearDay(f.month, f.monthDay, sameCalendarYear);
  }
  // "185 2005" with reference 2004 gives 184 + 366 = 550 days. As a double, the day count cannot
  // overflow in the product below.
  const double days = static_cast<double>(f.yearDay - 1) + static_cast<double>(daysBetweenYears(referenceYear, year));
  // The 550 days at 12:30:15 come to 47520000 + 45015 = 47565015 s.
  return f.seconds + offsetSeconds + 60.0 * (f.minutes + 60.0 * (f.hours + 24.0 * days));
}

int getHHMMSSFromString(const std::string& text, int& hours, int& minutes, double& seconds, bool allowNegative)
{
  const ClockFields parts = clockFields(text);
  if (parts.count != 2 && parts.count != 3)
    fail(12, "The calculated time string is not in a recognized format.");
  const bool withHours = parts.count == 3;
  // Held as long long so that the carries below cannot overflow before the range test.
  long long h = withHours ? stringConvertToInt(parts.field[0]) : 0;
  long long m = stringConvertToInt(parts.field[withHours ? 1 : 0]);
  double s = stringConvertToDouble(parts.field[withHours ? 2 : 1]);

  if (std::isinf(s))
    fail(12, "The calculated time string is not in a recognized format.");
  // Not-a-number seconds skip the carry and are handed on as they are.
  if (!std::isnan(s))
  {
    // Whole minutes out of the seconds, so that 0 <= s < 60.
    double carry = std::floor(s / 60.0);
    s -= 60.0 * carry;
    // Rounding can land exactly on 60: for s = -1e-20 the floor is -1, and -1e-20 + 60 rounds to
    // 60. This step turns it into 0 and takes the carry back.
    if (s >= 60.0)
    {
      s -= 60.0;
      carry += 1.0;
    }
    else if (s < 0.0)
    {
      s += 60.0;
      carry -= 1.0;
    }
    const double carried = static_cast<double>(m) + carry;
    // Compared while still a double, because casting a value that does not fit would be undefined.
    if (carried < INT_MIN || carried > INT_MAX)
      fail(12, "The calculated time string is not in a recognized format.");
    m = static_cast<long long>(carried);
  }
  if (withHours)
  {
    // Integer division cuts toward zero, so -1 gives carry 0 and remainder -1; the correction
    // makes this 59 with a carry of -1.
    long long carry = m / 60;
    m %= 60;
    if (m < 0)
    {
      m += 60;
      --carry;
    }
    h += carry;
    if (h < INT_MIN || h > INT_MAX)
      fail(12, "The calculated time string is not in a recognized format.");
  }
  // Written before the sign checks, so the caller has the values even when one of them throws.
  hours = static_cast<int>(h);
  minutes = static_cast<int>(m);
  seconds = s;
  if (!allowNegative)
  {
    // With three fields, negative minutes have already been carried into the hours: "0:-1:00" is
    // now -1 and 59, so testing the hours is enough. With two fields the minutes were not wrapped
    // and are tested themselves.
    if (withHours && hours < 0)
      fail(6, "The calculated hours value is less than zero.");
    if (!withHours && minutes < 0)
      fail(14, "The calculated minutes value is less than zero.");
  }
  return static_cast<int>(parts.count);
}

int getYearFromTimeString(const std::string& text, bool requireYear)
{
  // These tokens keep a quoted part with blanks together, unlike those of parseTimeString.
  const std::vector<std::string> t = quoteAwareTokens(remove_quotes(text));
  const TimeFormatMatch_t form = getTimeMatch(text);
  if (form == TIME_MATCH_NONE)
    fail(1, kNotRecognized);
  // The bounds check takes the place of need() in parseTimeString. The explicit return type keeps
  // this a reference into t instead of a copy.
  auto token = [&t](std::size_t i) -> const std::string& {
    if (i >= t.size())
      fail(1, kNotRecognized);
    return t[i];
  };
  // Used as a return expression: it either throws or yields the -1 that stands for no year.
  auto noYear = [requireYear](const char* message) {
    if (requireYear)
      fail(12, message);
    return -1;
  };

  int year = 0;
  switch (form)
  {
  case TIME_MATCH_JDAY_YEAR_TIME:
    year = stringConvertToInt(token(1));
    break;
  case TIME_MATCH_MONTH_DAY_YEAR_TIME:
  case TIME_MATCH_DAY_MONTH_YEAR_TIME:
  case TIME_MATCH_JDAY_TIME_YEAR:
    year = stringConvertToInt(token(2));
    break;
  case TIME_MATCH_MONTH_DAY_TIME_YEAR:
    year = stringConvertToInt(token(3));
    break;
  case TIME_MATCH_WEEKDAY_MONTH_DAY_TIME_YEAR:
    year = stringConvertToInt(token(4));
    break;
  case TIME_MATCH_DTG:
    // The two digits of "MMMYY" through the 1970 .. 2069 window.
    year = gregorianYear(integerAt(token(2), 3, 2));
    break;
  case TIME_MATCH_HH_COLON_MM_DATE:
  case TIME_MATCH_HHMM_DATE:
    year = dateRunYear(token(1), nullptr, nullptr);
    break;
  case TIME_MATCH_JDAY_TIME_AMPM_YEAR:
    // The form is the same with and without a year; only a fourth token tells that one is there.
    if (t.size() != 4)
      return noYear("Time string is missing optional year value.");
    year = stringConvertToInt(t[3]);
    break;
  case TIME_MATCH_ISO_DATE_TIME:
  {
    const std::vector<std::string> date = fields(token(0), '-');
    // A malformed date gives code 12 here and code 1 in parseTimeString.
    if (date.size() != 3)
      fail(12, "Bad time string, expected YYYY-MM-DD");
    year = stringConvertToInt(date[0]);
    break;
  }
  default:
    return noYear("Time string is not in one of the supported formats that contains a year value.");
  }
  // The date-time group and short date-run years have been widened already and pass through
  // unchanged.
  return gregorianYear(year);
}

double getSecondsFromJdayString(const std::string& text)
{
  const std::vector<std::string> t = quoteAwareTokens(text);
  if (t.size() < 2)
    fail(1, kNotRecognized);
  // Days count from 1, so "002 01:00:00" gives 86400 + 3600 = 90000. The day is read as a double
  // and may have a fraction.
  double result = 86400.0 * (stringConvertToDouble(t[0]) - 1.0);
  // Unlike getHHMMSSFromString, nothing is carried or checked for its sign; the fields are just
  // weighted and summed.
  const std::vector<std::string> parts = fields(t[1], ':');
  if (parts.size() == 3)
    result += 3600.0 * stringConvertToDouble(parts[0]) + 60.0 * stringConvertToDouble(parts[1]) +
              stringConvertToDouble(parts[2]);
  else if (parts.size() == 2)
    result += 60.0 * stringConvertToDouble(parts[0]) + stringConvertToDouble(parts[1]);
  else if (parts.size() == 1)
    result += stringConvertToDouble(parts[0]);
  return result;
}

int getDayFromString(const std::string& name)
{
  if (name.empty())
    fail(8, "Empty string detected for the weekday string.");
  // "Thu" fails here although the recogniser accepts it. parseTimeString is not affected, since it
  // does not read the weekday.
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat"};
  for (int day = 0; day < 7; ++day)
    if (caselessEqual(name, days[day]))
      return day;
  fail(8, "Unrecognized weekday string.");
}

int getMonthFromString(const std::string& name)
{
  if (name.empty())
    fail(4, "Empty string detected for the month string.");
  // The short and the full name are tried for the same index, so "Sep" and "September" both give
  // 8.
  for (int month = 0; month < 12; ++month)
    if (caselessEqual(name, korvCore::ABBREV_MONTH_NAME[month].c_str()) ||
        caselessEqual(name, korvCore::MONTH_NAME[month].c_str()))
      return month;
  fail(4, "Unrecognized month string.");
}

UnitType_t getTimeFormatValue(const std::string& word)
{
  if (word.empty())
    return UNITS_SECONDS;
  // Pairs each word with its code, the reverse of getTimeFormatString. A new time code needs an
  // entry in both tables.
  const std::pair<const std::string*, UnitType_t> words[] = {
      {&korvCore::SECONDS_STRING, UNITS_SECONDS}, {&korvCore::MINUTES_STRING, UNITS_MINUTES},
      {&korvCore::HOURS_STRING, UNITS_HOURS},     {&korvCore::JULIAN_STRING, UNITS_ORDINAL},
      {&korvCore::MONTHDAY_STRING, UNITS_MONTHDAY}, {&korvCore::DTG_STRING, UNITS_DTG}};
  for (const auto& w : words)
    if (korvCore::caseCompare(word, *w.first) == 0)
      return w.second;
  // An unknown word is not an error: the caller gets seconds, the same as for an empty word, and
  // the warning is the one sign of it.
  std::cerr << "WARNING:  Unrecognized Time Format String" << std::endl;
  return UNITS_SECONDS;
}
}
