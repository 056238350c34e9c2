/*
 * Converts time stamps to and from calendar text with a month name. Writing rounds the stamp,
 * splits it into month, day and time of day, and leaves the clock part to HoursTimeFormatter.
 * Reading reverses this: the date becomes a count of days in its year, the time of day is added,
 * and timeformat::makeStamp decides whether the result fits a stamp. Calendar helpers may throw
 * TimeException, which is turned into a return value here.
 */
#include "core/MonthDayTimeFormatter.h"

#include <ostream>
#include <sstream>
#include <vector>

#include "core/CalendarUtils.h"
#include "core/Constants.h"
#include "core/Exception.h"
#include "core/HoursTimeFormatter.h"
#include "core/OrdinalTimeFormatter.h"
#include "core/String.h"
#include "core/TimeFormatterDetail.h"
#include "core/ValidNumber.h"

namespace korvCore {

std::string MonthDayTimeFormatter::toString(const TimeStamp& stamp, int /*referenceYear*/,
                                            std::uint16_t precision) const {
  // Rounding must precede the split: Feb 1 23:59:59.96 at precision 1 has to become Feb 2
  // 00:00:00.0, and rounding only the time of day would leave the old date in front.
  const TimeStamp rounded = timeformat::roundedStamp(stamp, precision);
  std::ostringstream out;
  int month = 0;
  int monthDay = 0;
  Seconds timeOfDay;
  if (getMonthComponents(rounded, month, monthDay, timeOfDay) != 0) {
    // Nothing has been written to out yet, so the ordinal text stands alone.
    OrdinalTimeFormatter::toStream(out, rounded, precision);
    return out.str();
  }
  out << monthIntToString(month) << ' ' << monthDay << ' ' << rounded.referenceYear() << ' ';
  out.fill('0');
  // A stream drops its width after a formatted insertion, so this is set after the date and
  // directly before the hours it pads.
  out.width(2);
  HoursTimeFormatter::toStream(out, timeOfDay, precision);
  return out.str();
}

bool MonthDayTimeFormatter::canConvert(const std::string& text) const {
  const std::vector<std::string> tokens = timeformat::calendarTokens(text);
  if (tokens.size() != 4 || tokens[0].size() != 3 || tokens[1].size() > 2 ||
      tokens[2].size() != 4) {
    return false;
  }
  const int month = monthStringToInt(tokens[0]);
  std::int32_t year = 0;
  std::int32_t day = 0;
  // Month and year are checked before they reach daysPerMonth. The year range is wider than a
  // stamp holds, so a text for 1950 can pass here and still make fromString return 1.
  if (month < 0 || !isValidNumber(tokens[2], year, false) || year < 1900 || year > 9999 ||
      !isValidNumber(tokens[1], day, true) || day < 1) {
    return false;
  }
  try {
    if (day > daysPerMonth(year, month)) {
      return false;
    }
  } catch (const TimeException&) {
    return false;
  }
  return HoursTimeFormatter::isStrictHoursString(tokens[3]);
}

int MonthDayTimeFormatter::fromString(const std::string& text, TimeStamp& stamp,
                                      int /*referenceYear*/) const {
  const std::vector<std::string> tokens = timeformat::calendarTokens(text);
  try {
    // A wrong token count gives -1, so the month test below also guards the indexing of the other
    // tokens.
    const int month = tokens.size() == 4 ? monthStringToInt(tokens[0]) : -1;
    std::int32_t day = 0;
    std::int32_t year = 0;
    Seconds timeOfDay;
    if (month >= 0 && isValidNumber(tokens[1], day, true) &&
        isValidNumber(tokens[2], year, true) && day >= 1 && year >= 1900 &&
        day <= daysPerMonth(year, month) &&
        HoursTimeFormatter::fromString(tokens[3], timeOfDay) == 0) {
      // Used as the days elapsed before the date, so Feb 1 has to give 31; OrdinalTimeFormatter
      // subtracts 1 from its day number instead.
      const std::int64_t yearDay = getYearDay(month, day, year);
      if (timeformat::makeStamp(
              year, timeOfDay + Seconds(yearDay * timeformat::SECONDS_PER_DAY, 0), stamp)) {
        return 0;
      }
    }
  } catch (const TimeException& e) {
    // Reported, then falls through to the same failure exit as text that does not fit; canConvert
    // stays silent.
    timeformat::reportFailure("Time exception: ", e.what());
  }
  stamp = MIN_TIME_STAMP;
  return 1;
}

int MonthDayTimeFormatter::monthStringToInt(const std::string& text) {
  for (int i = 0; i < 12; ++i) {
    if (caseCompare(ABBREV_MONTH_NAME[i], text) == 0) {
      return i;
    }
  }
  return -1;
}

std::string MonthDayTimeFormatter::monthIntToString(int month) {
  if (month < 0 || month > 11) {
    return "Unk";
  }
  return ABBREV_MONTH_NAME[month];
}

int MonthDayTimeFormatter::getMonthComponents(const TimeStamp& stamp, int& month, int& monthDay,
                                              Seconds& timeOfDay) {
  const Seconds& seconds = stamp.secondsSinceRefYear();
  // Whole days since the start of the stamp's own year, from 0. For Feb 1 01:02:03.5 the 2682123.5
  // s give day 31, and taking those days off leaves 3723.5 s.
  const std::int64_t day = seconds.getSeconds() / timeformat::SECONDS_PER_DAY;
  try {
    getMonthAndDayOfMonth(month, monthDay, stamp.referenceYear(), static_cast<int>(day));
  } catch (const TimeException& e) {
    timeformat::reportFailure("Time exception: ", e.what());
    return 1;
  }
  timeOfDay = seconds - Seconds(day * timeformat::SECONDS_PER_DAY, 0);
  return 0;
}

}  // namespace korvCore
