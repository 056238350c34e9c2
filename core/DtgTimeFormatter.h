#ifndef KORV_CORE_DTGTIMEFORMATTER_H
#define KORV_CORE_DTGTIMEFORMATTER_H

// Time format 6: the date-time group. Day of month, hours and minutes run
// together, ':' and the seconds, " Z ", then the month abbreviation and a
// two-digit year: 06:30:05.25 on 29 February 2020 is "290630:05.25 Z Feb20"
// at precision 2. Two-digit years 00 .. 69 are 2000 .. 2069, 70 .. 99 are
// 1970 .. 1999. The text carries its own year, so the reference-year
// arguments are ignored.

#include <cstdint>
#include <string>

#include "core/TimeFormatter.h"

namespace korvCore {

class DtgTimeFormatter : public TimeFormatter {
public:
  // Rounds the stamp to `precision` decimals first (a rounding that reaches
  // midnight moves to the next day), then writes the group. Falls back to the
  // ordinal text, after reporting the reason, when the date cannot be split.
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;
  // After enclosing quotes and surrounding white space are removed: three
  // blank-separated tokens, the second exactly "Z"; a first token of at least
  // 9 characters with ':' at position 6 and two-digit seconds below 60; day,
  // hours 0 .. 23 and minutes 0 .. 59 of two characters each; a third token
  // of a month abbreviation (any case) and a two-character year.
  bool canConvert(const std::string& text) const override;
  // The same layout with no range tests on hours, minutes and seconds (they
  // carry into later days) and no look at the character at position 6. 1 with
  // the start of the current UTC year (a default TimeStamp) when the text
  // does not fit, when the date does not exist (reported) or when the instant
  // lies outside the years a time stamp holds.
  int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const override;
};

}  // namespace korvCore

#endif
