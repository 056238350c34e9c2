#ifndef KORV_CORE_DEPRECATEDTIMEFORMATTERS_H
#define KORV_CORE_DEPRECATEDTIMEFORMATTERS_H

// Older time layouts, kept so that texts written in them can still be read.
// They have no TimeFormat of their own; a TimeFormatterRegistry registers one
// of each as a custom formatter and reaches them through canConvert.
//
// | class                            | example, precision 3              |
// |----------------------------------|-----------------------------------|
// | DDD_HHMMSS_Formatter             | 032 1:02:03.500                   |
// | DDD_HHMMSS_YYYY_Formatter        | 032 1:02:03.500 2020              |
// | WKD_MON_MD_HHMMSS_YYYY_Formatter | Tue Jan 1 09:05:07.250 2019       |
// | WKD_MON_MD_HHMMSS_Formatter      | Tue Jan 1 09:05:07.250            |
// | MON_MD_HHMMSS_YYYY_Formatter     | Jan 1 09:05:07.250 2019           |
// | MD_MON_YYYY_HHMMSS_Formatter     | 1 Jan 2019 09:05:07.250           |
//
// Common rules:
// - Writers round the stamp to the precision before splitting it, so a time
//   within half a unit of midnight is written as 00:00:00 of the next day
//   (never as hour 24, which the readers refuse).
// - Readers remove enclosing quotes and then surrounding white space, split at
//   blanks (runs of blanks count as one; a tab stays inside its token), and
//   test each token: day and year decimal integers without '+', the time a
//   time of day (HoursTimeFormatter::isStrictHoursString), month and weekday
//   abbreviations in any letter case ("Thr" is also Thursday). The weekday is
//   never compared with the date.
// - A reader refuses a date whose year lies outside the years a time stamp
//   holds (1970 .. 2200), also when the year is the caller's reference year.
// - Failure values: the day-of-year readers leave MIN_TIME_STAMP, the
//   month/weekday readers the start of the current UTC year (a default
//   TimeStamp).

#include <cstdint>
#include <iosfwd>
#include <string>

#include "core/Seconds.h"
#include "core/TimeFormatter.h"

namespace korvCore {
namespace Deprecated {

// Day of the year and time of day; the year is the caller's reference year.
class DDD_HHMMSS_Formatter : public TimeFormatter {
public:
  // When the (rounded) stamp lies in another year than referenceYear, the
  // ordinal text, which names the year ("032 2020 01:02:03.5"). Otherwise the
  // day with width 3 and the time of day with unpadded hours.
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;
  // The reader with the year 1970 (365 days, so day 366 is never convertible).
  bool canConvert(const std::string& text) const override;
  int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const override;

private:
  int getComponents_(const std::string& text, int& yearDay, Seconds& seconds, int year) const;
};

// Day of the year, time of day and year.
class DDD_HHMMSS_YYYY_Formatter : public TimeFormatter {
public:
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;
  bool canConvert(const std::string& text) const override;
  int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const override;

private:
  int getComponents_(const std::string& text, int& yearDay, Seconds& seconds, int& year) const;
};

// Weekday, month, day of month, time of day and year.
class WKD_MON_MD_HHMMSS_YYYY_Formatter : public TimeFormatter {
public:
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;
  bool canConvert(const std::string& text) const override;
  int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const override;

  // The three-letter weekday of the stamp's date; "Unk" when it cannot be
  // determined.
  static std::string weekDayString(const TimeStamp& stamp);
  // 0 (Monday) .. 6 (Sunday) for a whole, case-insensitive match of a weekday
  // abbreviation, 3 for "Thr"; -1 otherwise.
  static int weekDayStringToInt(const std::string& text);
  // Writes the text of toString onto the stream (the ordinal text when the
  // date cannot be split). Leaves the stream's fill at '0'.
  static void toStream(std::ostream& out, const TimeStamp& stamp, std::uint16_t precision);

private:
  int getComponents_(const std::string& text, int& weekDay, int& month, int& monthDay,
                     Seconds& timeOfDay, int& year) const;
};

// Weekday, month, day of month and time of day; the year is the caller's
// reference year.
class WKD_MON_MD_HHMMSS_Formatter : public TimeFormatter {
public:
  // When the (rounded) stamp lies in another year than referenceYear, the
  // text with the year (WKD_MON_MD_HHMMSS_YYYY_Formatter::toStream).
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;
  // The reader with the year 1970 (28 days in February).
  bool canConvert(const std::string& text) const override;
  int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const override;

private:
  int getComponents_(const std::string& text, int& weekDay, int& month, int& monthDay,
                     Seconds& timeOfDay, int year) const;
};

// Month, day of month, time of day and year.
class MON_MD_HHMMSS_YYYY_Formatter : public TimeFormatter {
public:
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;
  bool canConvert(const std::string& text) const override;
  int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const override;

private:
  int getComponents_(const std::string& text, int& month, int& monthDay, Seconds& timeOfDay,
                     int& year) const;
};

// Day of month, month, year and time of day.
class MD_MON_YYYY_HHMMSS_Formatter : public TimeFormatter {
public:
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;
  bool canConvert(const std::string& text) const override;
  int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const override;

private:
  int getComponents_(const std::string& text, int& monthDay, int& month, int& year,
                     Seconds& timeOfDay) const;
};

}  // namespace Deprecated
}  // namespace korvCore

#endif
