/*
 * Converts time stamps to and from one decimal count of seconds after the start of a reference
 * year. canConvert and fromString apply the same test to the prepared text, so what the first
 * accepts the second reads. toString gives toStream a stream of its own, because toStream leaves
 * its format settings in place.
 */
#include "core/SecondsTimeFormatter.h"

#include <ostream>
#include <sstream>

#include "core/TimeFormatterDetail.h"
#include "core/ValidNumber.h"

namespace korvCore {

std::string SecondsTimeFormatter::toString(const TimeStamp& stamp, int referenceYear,
                                           std::uint16_t precision) const {
  std::ostringstream out;
  toStream(out, stamp.secondsSinceRefYear(referenceYear), precision);
  return out.str();
}

bool SecondsTimeFormatter::canConvert(const std::string& text) const {
  double value = 0.0;
  return isValidNumber(timeformat::prepareText(text), value, true);
}

int SecondsTimeFormatter::fromString(const std::string& text, TimeStamp& stamp,
                                     int referenceYear) const {
  double value = 0.0;
  if (!isValidNumber(timeformat::prepareText(text), value, true)) {
    stamp = MIN_TIME_STAMP;
    return 1;
  }
  stamp = TimeStamp(referenceYear, Seconds(value));
  return 0;
}

std::ostream& SecondsTimeFormatter::toStream(std::ostream& out, const Seconds& seconds,
                                             std::uint16_t precision) {
  out.precision(precision);
  out.fill('0');
  // Replaces any other float notation (fixed together with scientific would
  // mean hexadecimal).
  out.setf(std::ios::fixed, std::ios::floatfield);
  // From 2^23 s (about 97 days) on, neighbouring doubles lie more than 1 ns apart, so a ninth
  // decimal may be off.
  out << seconds.convert_();
  return out;
}

bool SecondsTimeFormatter::isStrictSecondsString(const std::string& text) {
  double value = 0.0;
  if (text.empty() || text[0] == '.' || !isValidNumber(text, value, false)) {
    return false;
  }
  // Negative zero compares equal to zero, which is why "-0" passes the lower bound.
  return value >= 0.0 && value < 60.0;
}

}  // namespace korvCore
