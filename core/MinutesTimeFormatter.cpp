/*
 * Converts time stamps to and from minutes-and-seconds text, counted from the start of a given
 * reference year. The reading methods share one helper that prepares the text and yields either
 * two fields or none. Writing runs from toString through a static toStream, which rounds, takes
 * the sign apart and passes a magnitude to timeformat::writeMinutes. The wrapped class inherits
 * the reading side and replaces only the writing side, so its text no longer tells which hour it
 * came from.
 */
#include "core/MinutesTimeFormatter.h"

#include <cstdlib>
#include <ostream>
#include <sstream>

#include "core/SecondsTimeFormatter.h"
#include "core/TimeFormatterDetail.h"
#include "core/ValidNumber.h"

namespace korvCore {

namespace {

constexpr std::int64_t SECONDS_PER_HOUR = 3600;

// The fields of a minutes text, or an empty list when it has not exactly two.
std::vector<std::string> minutesFields(const std::string& text) {
  std::vector<std::string> fields = timeformat::splitFields(timeformat::prepareText(text), ':');
  if (fields.size() != 2) {
    // One empty() test then lets the callers index both fields: "62" splits into one field and
    // "1:02:03" into three, and both end up as none.
    fields.clear();
  }
  return fields;
}

}  // namespace

std::string MinutesTimeFormatter::toString(const TimeStamp& stamp, int referenceYear,
                                           std::uint16_t precision) const {
  std::ostringstream out;
  toStream(out, stamp.secondsSinceRefYear(referenceYear), precision);
  return out.str();
}

bool MinutesTimeFormatter::canConvert(const std::string& text) const {
  const std::vector<std::string> fields = minutesFields(text);
  std::int32_t minutes = 0;
  return !fields.empty() && isValidNumber(fields[0], minutes, true) &&
         SecondsTimeFormatter::isStrictSecondsString(fields[1]);
}

int MinutesTimeFormatter::fromString(const std::string& text, TimeStamp& stamp,
                                     int referenceYear) const {
  const std::vector<std::string> fields = minutesFields(text);
  std::int32_t minutes = 0;
  double rest = 0.0;
  if (fields.empty() || !isValidNumber(fields[0], minutes, true) ||
      !isValidNumber(fields[1], rest, true)) {
    stamp = MIN_TIME_STAMP;
    return 1;
  }
  // The sign of the minutes belongs to the whole text.
  const Seconds magnitude = Seconds(std::llabs(minutes) * 60, 0) + Seconds(rest);
  // Taken from the text, not from the number: "-0:30" parses to minutes 0, and only the character
  // tells -30 s from 30 s.
  const bool negative = fields[0][0] == '-';
  stamp = TimeStamp(referenceYear, negative ? Seconds() - magnitude : magnitude);
  return 0;
}

std::ostream& MinutesTimeFormatter::toStream(std::ostream& out, const Seconds& seconds,
                                             std::uint16_t precision) {
  // Rounding comes before the absolute value because halves go up: -2.5 s at precision 0 rounds to
  // -2 and is written "-0:02", while rounding the magnitude would give 3.
  timeformat::writeMinutes(out, timeformat::isNegative(seconds),
                           timeformat::absolute(seconds.rounded(precision)), precision);
  return out;
}

bool MinutesTimeFormatter::isStrictMinutesString(const std::string& text) {
  const std::vector<std::string> fields = minutesFields(text);
  std::int32_t minutes = 0;
  // A leading '-' would make the whole value negative.
  return !fields.empty() && fields[0][0] != '-' && isValidNumber(fields[0], minutes, false) &&
         minutes >= 0 && minutes <= 59 && SecondsTimeFormatter::isStrictSecondsString(fields[1]);
}

std::string MinutesWrappedTimeFormatter::toString(const TimeStamp& stamp, int referenceYear,
                                                  std::uint16_t precision) const {
  std::ostringstream out;
  // toStream is static, so the inherited toString would call the unwrapped one; this override
  // exists to bind the name to this class's version.
  toStream(out, stamp.secondsSinceRefYear(referenceYear), precision);
  return out.str();
}

std::ostream& MinutesWrappedTimeFormatter::toStream(std::ostream& out, const Seconds& seconds,
                                                    std::uint16_t precision) {
  // Rounded before the modulo, so a value that rounds up to a full hour wraps to zero. The
  // fraction passes through untouched: 7325.25 s at precision 2 leaves 125 s and .25, "2:05.25".
  const Seconds magnitude = timeformat::absolute(seconds.rounded(precision));
  timeformat::writeMinutes(out, timeformat::isNegative(seconds),
                           Seconds(magnitude.getSeconds() % SECONDS_PER_HOUR,
                                   magnitude.getNanoseconds()),
                           precision);
  return out;
}

}  // namespace korvCore
