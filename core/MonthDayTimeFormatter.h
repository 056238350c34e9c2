#ifndef KORV_CORE_MONTHDAYTIMEFORMATTER_H
#define KORV_CORE_MONTHDAYTIMEFORMATTER_H

// Time format 5: month abbreviation, day of the month, year and time of day:
// "Feb 1 2020 01:02:03.5". The text carries its own year, so the
// reference-year arguments are ignored. Months are numbered 0 (January) to 11.

#include <cstdint>
#include <string>

#include "core/Seconds.h"
#include "core/TimeFormatter.h"

namespace korvCore {

class MonthDayTimeFormatter : public TimeFormatter {
public:
  // Rounds the stamp to `precision` decimals first (a rounding that reaches
  // midnight moves to the next day), then writes month, day (no leading zero),
  // year and the time of day with two-digit hours. Falls back to the ordinal
  // text when the date cannot be split.
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;
  // After enclosing quotes and surrounding white space are removed: exactly
  // four blank-separated tokens, a month abbreviation (any case), a day of at
  // most 2 characters ('+' allowed) valid in the month, a 4-digit year in
  // 1900 .. 9999 and a time of day (HoursTimeFormatter::isStrictHoursString).
  bool canConvert(const std::string& text) const override;
  // Four tokens: month abbreviation, day and year ('+' allowed), and a time
  // read by HoursTimeFormatter::fromString. 1 with MIN_TIME_STAMP when the
  // text does not fit or the instant lies outside the years a time stamp
  // holds (1970 .. 2200).
  int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const override;

  // 0 .. 11 for a whole, case-insensitive match of a month abbreviation
  // ("dEc" is 11); -1 otherwise ("December", "De", "").
  static int monthStringToInt(const std::string& text);
  // The abbreviation of month 0 .. 11; "Unk" for any other value.
  static std::string monthIntToString(int month);
  // Splits the stamp (no rounding) into month 0 .. 11, day of month from 1 and
  // the time of day. 0 on success; 1 after reporting a calendar failure
  // ("Time exception: " and the reason, severity 2), the outputs then left as
  // they were.
  static int getMonthComponents(const TimeStamp& stamp, int& month, int& monthDay,
                                Seconds& timeOfDay);
};

}  // namespace korvCore

#endif
