/*
 * Converts between elapsed seconds and colon-separated hours, minutes and seconds text. The
 * reading and testing methods share hoursFields, which prepares and splits the text, and then
 * apply their own rules to the three fields. The TimeStamp forms wrap the Seconds ones by adding
 * or removing the reference year. The static writers round the value first and leave the layout to
 * timeformat::writeHours; the wrapped variant also reduces the hours to those within a day.
 */
#include "core/HoursTimeFormatter.h"

#include <cstdlib>
#include <ostream>
#include <sstream>

#include "core/SecondsTimeFormatter.h"
#include "core/TimeFormatterDetail.h"
#include "core/ValidNumber.h"

namespace korvCore {

namespace {

// The fields of an hours text, or an empty list when it has not exactly three.
std::vector<std::string> hoursFields(const std::string& text) {
  std::vector<std::string> fields = timeformat::splitFields(timeformat::prepareText(text), ':');
  if (fields.size() != 3) {
    // Callers test empty() before indexing, so a wrong field count must not leave a partial list
    // behind.
    fields.clear();
  }
  return fields;
}

}  // namespace

std::string HoursTimeFormatter::toString(const TimeStamp& stamp, int referenceYear,
                                         std::uint16_t precision) const {
  std::ostringstream out;
  toStream(out, stamp.secondsSinceRefYear(referenceYear), precision);
  return out.str();
}

bool HoursTimeFormatter::canConvert(const std::string& text) const {
  const std::vector<std::string> fields = hoursFields(text);
  std::int32_t hours = 0;
  std::int32_t minutes = 0;
  // Tighter than fromString, which sets no range for the minutes: "0:60:00" fails here yet reads
  // as 3600 s there.
  return !fields.empty() && isValidNumber(fields[0], hours, true) &&
         isValidNumber(fields[1], minutes, false) && minutes >= 0 && minutes <= 59 &&
         SecondsTimeFormatter::isStrictSecondsString(fields[2]);
}

int HoursTimeFormatter::fromString(const std::string& text, TimeStamp& stamp,
                                   int referenceYear) const {
  Seconds seconds;
  if (fromString(text, seconds) != 0) {
    stamp = MIN_TIME_STAMP;
    return 1;
  }
  stamp = TimeStamp(referenceYear, seconds);
  return 0;
}

int HoursTimeFormatter::fromString(const std::string& text, Seconds& seconds) {
  const std::vector<std::string> fields = hoursFields(text);
  std::int32_t hours = 0;
  std::int32_t minutes = 0;
  double rest = 0.0;
  if (fields.empty() || !isValidNumber(fields[0], hours, true) ||
      !isValidNumber(fields[1], minutes, true) || !isValidNumber(fields[2], rest, true)) {
    seconds = Seconds();
    return 1;
  }
  // The sign of the hours belongs to the whole text; the minutes and seconds
  // keep their own.
  const Seconds magnitude = Seconds(std::llabs(hours) * 3600 + std::int64_t{minutes} * 60, 0) +
                            Seconds(rest);
  // The sign is taken from the text because "-0" parses to 0 and would lose it: "-0:30:00" builds
  // 1800 s and becomes -1800 s.
  seconds = fields[0][0] == '-' ? Seconds() - magnitude : magnitude;
  return 0;
}

std::ostream& HoursTimeFormatter::toStream(std::ostream& out, const Seconds& seconds,
                                           std::uint16_t precision) {
  timeformat::writeHours(out, timeformat::isNegative(seconds),
                         timeformat::absolute(seconds.rounded(precision)), precision);
  return out;
}

bool HoursTimeFormatter::isStrictHoursString(const std::string& text) {
  const std::vector<std::string> fields = hoursFields(text);
  std::int32_t hours = 0;
  std::int32_t minutes = 0;
  // A leading '-' on the hours would make the whole value negative.
  return !fields.empty() && fields[0][0] != '-' && isValidNumber(fields[0], hours, false) &&
         hours >= 0 && hours <= 23 && isValidNumber(fields[1], minutes, false) &&
         minutes >= 0 && minutes <= 59 && SecondsTimeFormatter::isStrictSecondsString(fields[2]);
}

// toStream is static, so the inherited toString would go on calling the base writer; this override
// has the same body but binds to the wrapped one.
std::string HoursWrappedTimeFormatter::toString(const TimeStamp& stamp, int referenceYear,
                                                std::uint16_t precision) const {
  std::ostringstream out;
  toStream(out, stamp.secondsSinceRefYear(referenceYear), precision);
  return out.str();
}

std::ostream& HoursWrappedTimeFormatter::toStream(std::ostream& out, const Seconds& seconds,
                                                  std::uint16_t precision) {
  // Rounding comes before the modulo so that a carry into the next day wraps as well. For -90061 s
  // the magnitude leaves 3661, written as "-1:01:01" at precision 0.
  const Seconds magnitude = timeformat::absolute(seconds.rounded(precision));
  timeformat::writeHours(out, timeformat::isNegative(seconds),
                         Seconds(magnitude.getSeconds() % timeformat::SECONDS_PER_DAY,
                                 magnitude.getNanoseconds()),
                         precision);
  return out;
}

}  // namespace korvCore
