#include "standin/host/data/YearTime.h"

#include <cmath>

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
}
