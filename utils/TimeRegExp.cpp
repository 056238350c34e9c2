/*
 * Sorts a time text into one of 18 written forms by its shape. getTimeMatch strips enclosing
 * quotes, cuts the text at blanks and colons, and hands the tokens with their offsets to classify,
 * which branches on the token count and then tests single tokens with the small predicates.
 * Because blanks and colons cut alike, forms with equal counts are told apart by token values or,
 * in one case, by the separator between two tokens. Tokens are views into the unquoted text and
 * hold good only during the call. getTimeMatchString maps the resulting code to a pattern text
 * through a table in enum order.
 */
#include "utils/TimeRegExp.h"

#include <cstdlib>
#include <string_view>

#include "core/NumberText.h"
#include "core/String.h"
#include "core/ValidNumber.h"
#include "utils/RegExp.h"

namespace UTILS
{
// The extern declaration in the header gives this const external linkage; without it a const at
// namespace scope would be private to this source file.
const std::string NUMBERS = "0123456789";

namespace
{
// Forms are told apart by at most seven tokens; an eighth only says "too many".
constexpr int kMaxTokens = 8;

struct Token
{
  std::string_view text;
  std::size_t start;  // offset in the unquoted text
};

// An empty text passes, so a caller for which emptiness matters has to test for it.
bool allDigits(std::string_view text)
{
  for (char c : text)
    if (c < '0' || c > '9')
      return false;
  return true;
}

// The decimal value of an optionally signed run of digits, saturated far
// beyond any day number (the callers test small ranges).
long long smallValue(std::string_view text)
{
  bool negative = false;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+'))
    negative = text[i++] == '-';
  long long value = 0;
  // Growth stops once the value exceeds 100000, so it cannot pass 1000009 however long the run is.
  // "366" goes 3, 36, 366; "9999999" stays at 999999.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value > 100000 ? value : value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

// A minus sign needs at least one digit after it, a plus sign does not: "-" fails and "+" passes.
bool isInteger(std::string_view token)
{
  if (!token.empty() && token[0] == '-')
    return token.size() >= 2 && allDigits(token.substr(1));
  if (!token.empty() && token[0] == '+')
    return allDigits(token.substr(1));
  return allDigits(token);
}

bool isMonthDay(std::string_view token)
{
  if (token == "-")
    return false;
  const std::string_view digits =
      !token.empty() && (token[0] == '-' || token[0] == '+') ? token.substr(1) : token;
  if (!allDigits(digits))
    return false;
  // The sign counts here: "+5" and "05" are days, "-5" gives -5 and fails. A lone "+" has no
  // digits, gives 0 and fails too.
  const long long value = smallValue(token);
  return value >= 1 && value <= 31;
}

bool isFloat(std::string_view token)
{
  // Splits at points and drops empty pieces, so ".5" and "5." each leave one piece, "1.5" leaves
  // two, "1.2.3" fails on its third and "." leaves none.
  std::string_view pieces[2];
  int count = 0;
  std::size_t begin = 0;
  while (begin <= token.size())
  {
    std::size_t end = token.find('.', begin);
    if (end == std::string_view::npos)
      end = token.size();
    if (end > begin)
    {
      if (count == 2)
        return false;
      pieces[count++] = token.substr(begin, end - begin);
    }
    begin = end + 1;
  }
  if (count == 1)
    return isInteger(pieces[0]);
  // A bare "-" is accepted before the point so that "-.5" counts as a number.
  if (count == 2)
    return (isInteger(pieces[0]) || pieces[0] == "-") && isInteger(pieces[1]);
  return false;
}

bool equalsAnyCaseless(std::string_view token, std::initializer_list<const char*> words)
{
  for (const char* word : words)
    if (korvCore::caseEqual(std::string(token), word))
      return true;
  return false;
}

bool isMonth(std::string_view token)
{
  return equalsAnyCaseless(token, {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"});
}

// The name is tested for its spelling alone; whether it suits the date is not looked at.
bool isWeekday(std::string_view token)
{
  return equalsAnyCaseless(token, {"sun", "mon", "tue", "wed", "thu", "thr", "fri", "sat"});
}

bool isAmPm(std::string_view token) { return equalsAnyCaseless(token, {"am", "pm"}); }

// Only the day is range-tested. The other two tokens may be a year and an hour or an hour and a
// minute, so they need just be integers.
bool isDayOfYearTriple(std::string_view a, std::string_view b, std::string_view c)
{
  if (!isInteger(a) || !isInteger(b) || !isInteger(c))
    return false;
  const long long day = smallValue(a);
  return day >= 1 && day <= 366;
}

bool isRealNumber(std::string_view token)
{
  return korvCore::stringIsRealNumber(std::string(token), true, true);
}

TimeFormatMatch_t classify(const std::string& text, const Token* t, int n)
{
  switch (n)
  {
  case 1:
    // Numbers are tested before hyphens, because the minus sign of "-3.5" would otherwise lead
    // into the day-month branch.
    if (isRealNumber(t[0].text))
      return t[0].text[0] == '-' ? TIME_MATCH_NEGATIVE_SECONDS : TIME_MATCH_SECONDS;
    if (text.find('-') != std::string::npos)
    {
      // In "4-JUL" the hyphen is at 1 and "4" is a valid day. The part after the hyphen is left to
      // parseTimeString, which looks up the month.
      const std::size_t hyphen = t[0].text.find('-');
      if (hyphen != std::string_view::npos && isMonthDay(t[0].text.substr(0, hyphen)))
        return TIME_MATCH_DAY_HYPHEN_MONTH;
    }
    return TIME_MATCH_NONE;
  case 2:
    // The shortest date run, such as "4JUL05", has six characters, so up to five, or a point,
    // means seconds: "12:34.5" is minutes and seconds, "1230Z 4JUL2005" a clock and a date.
    if (t[1].text.size() <= 5 || t[1].text.find('.') != std::string_view::npos)
      return isInteger(t[0].text) && isFloat(t[1].text) ? TIME_MATCH_MINUTES : TIME_MATCH_NONE;
    return TIME_MATCH_HHMM_DATE;
  case 3:
    // "12:30Z 4JUL2005" also gives three tokens; its last is no number, which sets it apart from
    // "1:02:03.5".
    if (!isFloat(t[2].text))
      return TIME_MATCH_HH_COLON_MM_DATE;
    return isInteger(t[0].text) && isInteger(t[1].text) ? TIME_MATCH_HOURS : TIME_MATCH_NONE;
  case 4:
    // The capital Z is tested first and settles the form by itself; the fields of a date-time
    // group are checked when they are read.
    if (text.find('Z') != std::string::npos)
      return TIME_MATCH_DTG;
    if (t[0].text.find('-') != std::string_view::npos && isInteger(t[1].text) && isInteger(t[2].text) &&
        isFloat(t[3].text))
      return TIME_MATCH_ISO_DATE_TIME;
    return isDayOfYearTriple(t[0].text, t[1].text, t[2].text) && isFloat(t[3].text) ? TIME_MATCH_JDAY_TIME
                                                                                     : TIME_MATCH_NONE;
  case 5:
  {
    if (!isDayOfYearTriple(t[0].text, t[1].text, t[2].text) || !isFloat(t[3].text))
      return TIME_MATCH_NONE;
    if (isAmPm(t[4].text))
      return TIME_MATCH_JDAY_TIME_AMPM_YEAR;
    if (!isFloat(t[4].text))
      return TIME_MATCH_NONE;
    // A colon between the second and third tokens: the clock time came first.
    const std::size_t endOfSecond = t[1].start + t[1].text.size();
    // "185 12:30:15 2005" and "185 2005 12:30:15" both give five numeric tokens. In the first the
    // gap after "12" holds a colon, in the second the gap after "2005" holds a blank. This is why
    // a token carries its offset.
    const std::size_t colon = text.find(':', endOfSecond);
    return colon != std::string::npos && colon < t[2].start ? TIME_MATCH_JDAY_TIME_YEAR
                                                            : TIME_MATCH_JDAY_YEAR_TIME;
  }
  case 6:
  {
    if (isAmPm(t[4].text))
      return isDayOfYearTriple(t[0].text, t[1].text, t[2].text) && isFloat(t[3].text) && isInteger(t[5].text)
                 ? TIME_MATCH_JDAY_TIME_AMPM_YEAR
                 : TIME_MATCH_NONE;
    // Seconds run up to 60 at most, so a larger last number must be a year: "Jul 4 12:30:15 2005"
    // ends in 2005, "Jul 4 2005 12:30:15" in 15.
    const double last = korvCore::cLocaleStrtod(std::string(t[5].text).c_str());
    if (last > 60)
      return isMonth(t[0].text) && isMonthDay(t[1].text) && isInteger(t[2].text) && isInteger(t[3].text) &&
                     isFloat(t[4].text) && isInteger(t[5].text)
                 ? TIME_MATCH_MONTH_DAY_TIME_YEAR
                 : TIME_MATCH_NONE;
    const bool clockAndSeconds = isInteger(t[2].text) && isInteger(t[3].text) && isInteger(t[4].text) &&
                                 isFloat(t[5].text);
    // A valid day in first place commits to the day-first form: if the rest does not fit, the
    // later forms are not tried.
    if (isMonthDay(t[0].text))
      return isMonth(t[1].text) && clockAndSeconds ? TIME_MATCH_DAY_MONTH_YEAR_TIME : TIME_MATCH_NONE;
    if (isMonthDay(t[1].text))
      return isMonth(t[0].text) && clockAndSeconds ? TIME_MATCH_MONTH_DAY_YEAR_TIME : TIME_MATCH_NONE;
    return isWeekday(t[0].text) && isMonth(t[1].text) && isMonthDay(t[2].text) && isInteger(t[3].text) &&
                   isInteger(t[4].text) && isFloat(t[5].text)
               ? TIME_MATCH_WEEKDAY_MONTH_DAY_TIME
               : TIME_MATCH_NONE;
  }
  case 7:
    return isWeekday(t[0].text) && isMonth(t[1].text) && isMonthDay(t[2].text) && isInteger(t[3].text) &&
                   isInteger(t[4].text) && isFloat(t[5].text) && isInteger(t[6].text)
               ? TIME_MATCH_WEEKDAY_MONTH_DAY_TIME_YEAR
               : TIME_MATCH_NONE;
  default:
    return TIME_MATCH_NONE;
  }
}
}

TimeFormatMatch_t getTimeMatch(const std::string& text)
{
  // remove_quotes changes only a text that starts with a quote: no copy otherwise.
  std::string copy;
  const bool quoted = !text.empty() && (text[0] == '"' || text[0] == '\'');
  if (quoted)
    copy = remove_quotes(text);
  // Refers to the copy or to the caller's text. Both outlive the tokens, which point into it.
  const std::string& unquoted = quoted ? copy : text;
  Token tokens[kMaxTokens];
  int n = 0;
  const std::size_t size = unquoted.size();
  auto separates = [](char c) { return c == ' ' || c == ':'; };
  std::size_t i = 0;
  for (;;)
  {
    while (i < size && separates(unquoted[i]))
      ++i;
    if (i == size)
      break;
    const std::size_t start = i;
    std::size_t end = start;
    while (end < size && !separates(unquoted[end]))
      ++end;
    // Reached on a ninth token, before the array would overflow; exactly eight tokens are turned
    // down after the loop.
    if (n == kMaxTokens)
      return TIME_MATCH_NONE;
    tokens[n++] = Token{std::string_view(unquoted).substr(start, end - start), start};
    i = end;
  }
  if (n > 7)
    return TIME_MATCH_NONE;
  return classify(unquoted, tokens, n);
}

std::string getTimeMatchString(TimeFormatMatch_t match)
{
  // The entry at index i belongs to enum value i + 1, so a new form must be added at the same
  // place in both.
  static const char* const patterns[] = {"SS.sss",
                                         "MM:SS.sss",
                                         "HH:MM:SS.sss",
                                         "JJJ yyyy HH:MM:SS.sss",
                                         "MNT MD yyyy HH:MM:SS.sss",
                                         "MD MNT yyyy HH:MM:SS.sss",
                                         "JJJ HH:MM:SS.sss yyyy",
                                         "MNT MD HH:MM:SS.sss yyyy",
                                         "JJJ HH:MM:SS.sss",
                                         "WKD MNT MD HH:MM:SS.sss yyyy",
                                         "WKD MNT MD HH:MM:SS.sss",
                                         "-SS.sss",
                                         "MDHHMM:SS.sss Z MNTYY",
                                         "HH:MMz MDMNTYYYY",
                                         "HHMMz MDMNTYYYY",
                                         "MD-MNT",
                                         "JJJ HH:MM:SS [AM|PM] yyyy",
                                         "YYYY-MON-DAY HH:MM:SS.sss"};
  const int code = static_cast<int>(match);
  return code >= 1 && code <= 18 ? patterns[code - 1] : "NO MATCH";
}
}
