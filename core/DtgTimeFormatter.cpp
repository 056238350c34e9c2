/*
 * Writes a time stamp as a date-time group and reads such a text back. Both readers take their
 * tokens from groupTokens, whose length tests make the fixed character positions used afterwards
 * valid, and both get the full year from fullYear. canConvert tests the range of each field,
 * whereas fromString adds the fields up to seconds since the start of the year and leaves the
 * final decision to makeStamp.
 */
#include "core/DtgTimeFormatter.h"

#include <ostream>
#include <sstream>
#include <vector>

#include "core/CalendarUtils.h"
#include "core/Exception.h"
#include "core/MinutesTimeFormatter.h"
#include "core/MonthDayTimeFormatter.h"
#include "core/OrdinalTimeFormatter.h"
#include "core/SecondsTimeFormatter.h"
#include "core/TimeFormatterDetail.h"
#include "core/ValidNumber.h"

namespace korvCore {

namespace {

// The full year of a two-digit year.
int fullYear(int twoDigits) { return twoDigits <= 69 ? 2000 + twoDigits : 1900 + twoDigits; }

// The tokens of a group with the shape both readers need, or an empty list.
std::vector<std::string> groupTokens(const std::string& text) {
  std::vector<std::string> tokens = timeformat::calendarTokens(text);
  // Nine characters are the shortest group, as in "290630:05", and five are a month abbreviation
  // with two digits. A text that fits has three tokens, so an empty list can stand for failure.
  if (tokens.size() != 3 || tokens[1] != "Z" || tokens[2].size() != 5 || tokens[0].size() < 9) {
    tokens.clear();
  }
  return tokens;
}

}  // namespace

std::string DtgTimeFormatter::toString(const TimeStamp& stamp, int /*referenceYear*/,
                                       std::uint16_t precision) const {
  const TimeStamp rounded = timeformat::roundedStamp(stamp, precision);
  const Seconds& seconds = rounded.secondsSinceRefYear();
  const std::int64_t day = seconds.getSeconds() / timeformat::SECONDS_PER_DAY;
  std::ostringstream out;
  int month = 0;
  int monthDay = 0;
  try {
    // The day counts from 0: 59 in 2020 is 29 February.
    getMonthAndDayOfMonth(month, monthDay, rounded.referenceYear(), static_cast<int>(day));
  } catch (const TimeException& e) {
    timeformat::reportFailure("Time exception: ", e.what());
    OrdinalTimeFormatter::toStream(out, rounded, precision);
    return out.str();
  }
  // Takes off the whole days, then the whole hours: 06:30:05.25 is 23405.25 s, which gives 6 hours
  // and leaves 1805.25 s, written as 30:05.25.
  const Seconds timeOfDay = seconds - Seconds(day * timeformat::SECONDS_PER_DAY, 0);
  const std::int64_t hours = timeOfDay.getSeconds() / 3600;
  const Seconds minutes = timeOfDay - Seconds(hours * 3600, 0);
  out.fill('0');
  // Set again before each number, since every output resets the width; the fill remains.
  out.width(2);
  out << monthDay;
  out.width(2);
  out << hours;
  out.width(2);
  MinutesTimeFormatter::toStream(out, minutes, precision);
  out << " Z " << MonthDayTimeFormatter::monthIntToString(month);
  out.width(2);
  out << rounded.referenceYear() % 100;
  return out.str();
}

bool DtgTimeFormatter::canConvert(const std::string& text) const {
  const std::vector<std::string> tokens = groupTokens(text);
  if (tokens.empty()) {
    return false;
  }
  const std::string& group = tokens[0];
  // A point at position 7 or 8 would mean fewer than two digits of seconds: "290630:5.25" is
  // refused.
  if (group[6] != ':' || group[7] == '.' || group[8] == '.') {
    return false;
  }
  const int month = MonthDayTimeFormatter::monthStringToInt(tokens[2].substr(0, 3));
  std::int32_t twoDigitYear = 0;
  if (month < 0 || !isValidNumber(tokens[2].substr(3), twoDigitYear, false) ||
      !SecondsTimeFormatter::isStrictSecondsString(group.substr(7))) {
    return false;
  }
  // Needed before the day is tested, as day 29 fits Feb20 but not Feb19.
  const int year = fullYear(twoDigitYear);
  std::int32_t day = 0;
  std::int32_t hours = 0;
  std::int32_t minutes = 0;
  try {
    return isValidNumber(group.substr(0, 2), day, false) && day >= 1 &&
           day <= daysPerMonth(year, month) && isValidNumber(group.substr(2, 2), hours, false) &&
           hours >= 0 && hours <= 23 && isValidNumber(group.substr(4, 2), minutes, false) &&
           minutes >= 0 && minutes <= 59;
  } catch (const TimeException&) {
    return false;
  }
}

int DtgTimeFormatter::fromString(const std::string& text, TimeStamp& stamp,
                                 int /*referenceYear*/) const {
  // The failure value, set first.
  stamp = TimeStamp();
  const std::vector<std::string> tokens = groupTokens(text);
  if (tokens.empty()) {
    return 1;
  }
  const std::string& group = tokens[0];
  const int month = MonthDayTimeFormatter::monthStringToInt(tokens[2].substr(0, 3));
  std::int32_t twoDigitYear = 0;
  std::int32_t day = 0;
  std::int32_t hours = 0;
  std::int32_t minutes = 0;
  double seconds = 0.0;
  if (!isValidNumber(tokens[2].substr(3), twoDigitYear, true) ||
      !isValidNumber(group.substr(0, 2), day, true) ||
      !isValidNumber(group.substr(2, 2), hours, true) ||
      !isValidNumber(group.substr(4, 2), minutes, true) ||
      !isValidNumber(group.substr(7), seconds, true)) {
    return 1;
  }
  const int year = fullYear(twoDigitYear);
  std::int64_t yearDay = 0;
  try {
    // Throws when there is no such date; the stamp then keeps the failure value set above.
    yearDay = getYearDay(month, day, year);
  } catch (const TimeException& e) {
    timeformat::reportFailure("Time exception: ", e.what());
    return 1;
  }
  // Widened to 64 bits before multiplying. Hour 25 adds 90000 s and so lands at 01 on the next
  // day. The group 290630 in Feb20 gives 21600 + 59 * 86400 + 1800 = 5121000.
  const std::int64_t whole = std::int64_t{hours} * 3600 + yearDay * timeformat::SECONDS_PER_DAY +
                             std::int64_t{minutes} * 60;
  return timeformat::makeStamp(year, Seconds(whole, 0) + Seconds(seconds), stamp) ? 0 : 1;
}

}  // namespace korvCore
