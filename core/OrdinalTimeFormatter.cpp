/*
 * Converts time stamps to and from text made of the day of the year, the year and a time of day.
 * The day number is 1-based in the text and 0-based in the arithmetic, so writing adds 1 and
 * reading subtracts 1. Both reading methods use isValidOrdinal for the day, and the static
 * toStream also serves MonthDayTimeFormatter as its fallback.
 */
#include "core/OrdinalTimeFormatter.h"

#include <ostream>
#include <sstream>
#include <vector>

#include "core/CalendarUtils.h"
#include "core/Exception.h"
#include "core/HoursTimeFormatter.h"
#include "core/TimeFormatterDetail.h"
#include "core/ValidNumber.h"

namespace korvCore {

std::string OrdinalTimeFormatter::toString(const TimeStamp& stamp, int /*referenceYear*/,
                                           std::uint16_t precision) const {
  std::ostringstream out;
  toStream(out, stamp, precision);
  return out.str();
}

bool OrdinalTimeFormatter::canConvert(const std::string& text) const {
  const std::vector<std::string> tokens = timeformat::calendarTokens(text);
  if (tokens.size() != 3 || tokens[0].size() > 3 || tokens[1].size() != 4) {
    return false;
  }
  std::int32_t year = 0;
  int day = 0;
  // The year is parsed first because the highest valid day depends on it.
  return isValidNumber(tokens[1], year, false) && year >= 1900 && year <= 9999 &&
         isValidOrdinal(tokens[0], year, day) && HoursTimeFormatter::isStrictHoursString(tokens[2]);
}

int OrdinalTimeFormatter::fromString(const std::string& text, TimeStamp& stamp,
                                     int /*referenceYear*/) const {
  const std::vector<std::string> tokens = timeformat::calendarTokens(text);
  std::int32_t year = 0;
  int day = 0;
  Seconds timeOfDay;
  // The && order matters: each step uses values the earlier ones filled in. Day 32 adds 31 whole
  // days to the time of day.
  if (tokens.size() == 3 && isValidNumber(tokens[1], year, true) &&
      isValidOrdinal(tokens[0], year, day) &&
      HoursTimeFormatter::fromString(tokens[2], timeOfDay) == 0 &&
      timeformat::makeStamp(
          year, timeOfDay + Seconds((day - 1) * timeformat::SECONDS_PER_DAY, 0), stamp)) {
    return 0;
  }
  stamp = MIN_TIME_STAMP;
  return 1;
}

std::ostream& OrdinalTimeFormatter::toStream(std::ostream& out, const TimeStamp& stamp,
                                             std::uint16_t precision) {
  const TimeStamp rounded = timeformat::roundedStamp(stamp, precision);
  const Seconds& seconds = rounded.secondsSinceRefYear();
  const std::int64_t day = seconds.getSeconds() / timeformat::SECONDS_PER_DAY;
  const Seconds timeOfDay = seconds - Seconds(day * timeformat::SECONDS_PER_DAY, 0);
  out.fill('0');
  out.width(3);
  // Feb 1 has day index 31 and is written "032". The insertion resets the width, hence the new
  // width before the hours; the fill '0' stays on the caller's stream.
  out << day + 1;
  out << ' ' << rounded.referenceYear() << ' ';
  out.width(2);
  HoursTimeFormatter::toStream(out, timeOfDay, precision);
  return out;
}

bool OrdinalTimeFormatter::isValidOrdinal(const std::string& text, int year, int& day) {
  // Cleared first, so a rejected text leaves 0, which is no valid day.
  day = 0;
  if (year <= 1900) {
    return false;
  }
  std::int32_t value = 0;
  if (!isValidNumber(text, value, false)) {
    return false;
  }
  try {
    // Day 366 passes for 2020 but not for 2021. A TimeException from the calendar counts as
    // invalid and ends at the final return.
    if (value >= 1 && value <= daysPerYear(year)) {
      day = value;
      return true;
    }
  } catch (const TimeException&) {
  }
  return false;
}

}  // namespace korvCore
