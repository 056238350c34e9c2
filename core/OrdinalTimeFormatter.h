#ifndef KORV_CORE_ORDINALTIMEFORMATTER_H
#define KORV_CORE_ORDINALTIMEFORMATTER_H

// Time format 4: day of the year (three digits, from 001), year and time of
// day: "032 2020 01:02:03.5". The text carries its own year, so the
// reference-year arguments are ignored.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "core/TimeFormatter.h"

namespace korvCore {

class OrdinalTimeFormatter : public TimeFormatter {
public:
  // The text of toStream.
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;
  // After enclosing quotes and surrounding white space are removed: exactly
  // three blank-separated tokens, a day of at most 3 characters valid in the
  // year (isValidOrdinal), a year of 4 digits in 1901 .. 9999 (no sign) and a
  // time of day (HoursTimeFormatter::isStrictHoursString).
  bool canConvert(const std::string& text) const override;
  // Three tokens: day (isValidOrdinal), year ('+' allowed) and a time read by
  // HoursTimeFormatter::fromString (no upper limits: "25:00:00" carries into
  // the next day). 1 with MIN_TIME_STAMP when the text does not fit or the
  // instant lies outside the years a time stamp holds (1970 .. 2200).
  int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const override;

  // Rounds the stamp to `precision` decimals first, so a rounding that
  // reaches midnight moves to the next day (and year), then writes the day of
  // the year with width 3, the year, and the time of day with two-digit hours.
  // Leaves the stream's fill at '0'.
  static std::ostream& toStream(std::ostream& out, const TimeStamp& stamp,
                                std::uint16_t precision);
  // True when the text is a decimal integer (no '+') from 1 to the number of
  // days of `year`, which must be after 1900; `day` receives it (0 when
  // false).
  static bool isValidOrdinal(const std::string& text, int year, int& day);
};

}  // namespace korvCore

#endif
