#include "standin/host/data/YearTime.h"

#include <cmath>
#include <cstdio>

namespace korvStandin
{
bool isValidYear(int year) { return year >= kFirstYear && year <= kLastYear; }

long daysToYearStart(int year)
{
  // Days from the civil date year-01-01 to 1970-01-01 (H. Hinnant's days_from_civil,
  // with the month and day fixed at January 1st).
  const long y = static_cast<long>(year) - 1;  // January counts in the previous March-based year
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = 306;  // March 1st to January 1st
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool convertYearTime(int fromYear, double seconds, int toYear, double& out)
{
  if (!isValidYear(fromYear) || !isValidYear(toYear) || !std::isfinite(seconds))
    return false;
  const double shift = static_cast<double>(daysToYearStart(fromYear) - daysToYearStart(toYear)) * 86400.0;
  out = seconds + shift;
  return true;
}

std::string yearTimeText(int year, double seconds, int decimals)
{
  if (!isValidYear(year) || !std::isfinite(seconds) || decimals < 0 || decimals > 3)
    return std::string();
  long scale = 1;
  for (int i = 0; i < decimals; ++i)
    scale *= 10;
  // Whole units of the last digit shown, counted from 1970-01-01, rounded.
  const double units = std::round((seconds + static_cast<double>(daysToYearStart(year)) * 86400.0) * scale);
  // Far beyond the years 1 to 9999 (checked below), and well inside a long long.
  const double limit = 20000.0 * 366.0 * 86400.0 * static_cast<double>(scale);
  if (!(std::fabs(units) < limit))
    return std::string();
  const long long total = static_cast<long long>(units);
  const long long perDay = 86400LL * scale;
  long long days = total / perDay;
  long long rest = total % perDay;
  if (rest < 0)
  {
    rest += perDay;
    --days;
  }
  // The civil date of a day count from 1970-01-01 (H. Hinnant's civil_from_days).
  const long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long day = doy - (153 * mp + 2) / 5 + 1;
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  const long long civilYear = yoe + era * 400 + (month <= 2 ? 1 : 0);
  if (civilYear < kFirstYear || civilYear > kLastYear)
    return std::string();
  const int wholeSeconds = static_cast<int>(rest / scale);  // below 86400
  const int fraction = static_cast<int>(rest % scale);       // below 1000
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", static_cast<int>(civilYear),
                static_cast<int>(month), static_cast<int>(day), wholeSeconds / 3600 % 24, wholeSeconds / 60 % 60,
                wholeSeconds % 60);
  std::string out = text;
  if (decimals > 0)
  {
    const std::string digits = std::to_string(fraction + scale);  // "1" and the digits, zeros kept
    out += "." + digits.substr(1);
  }
  return out + " UTC";
}
}
