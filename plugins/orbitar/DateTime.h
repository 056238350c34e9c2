#ifndef KORV_PLUGINS_ORBITAR_DATETIME_H
#define KORV_PLUGINS_ORBITAR_DATETIME_H

#include <ctime>
#include <string>

#include "core/Exception.h"
#include "core/Seconds.h"

namespace korvCore
{
  class TimeStamp;
}

/// A null broken-down time handed to DateTime
class InvalidDateTimeDMY : public korvCore::Exception
{
public:
  InvalidDateTimeDMY(const std::string& file, const std::string& description, int line);
  ~InvalidDateTimeDMY() override;
};

/**
 * A calendar date (Gregorian, from 1900) and time of day, with its Julian day number, a time
 * zone offset (hours), a daylight-saving flag and an extra time stamp (seconds). Invalid dates
 * throw korvCore::TimeException (korvCore::checkValidDMY).
 */
class DateTime
{
public:
  /// What getTime counts
  enum EEpochTime
  {
    EPOCH_YEAR = 0,      ///< seconds since the start of the year
    EPOCH_MONTH = 1,     ///< since the start of the month
    EPOCH_DAY = 2,       ///< since the start of the day
    EPOCH_TIMESTAMP = 3, ///< the time stamp itself (every other value too)
    EPOCH_1970 = 4       ///< seconds since 1 January 1970 00:00
  };

  /// Text forms of asString
  enum ETimeFormat
  {
    FORMAT_SECONDS = 0,       ///< "%.<precision>f" of getTime (also 1 and every other value)
    FORMAT_SECONDS_ALT = 1,
    FORMAT_MINUTES = 2,       ///< "mm:ss.s" of getTime
    FORMAT_HOURS = 3,         ///< "hh:mm:ss.s" of getTime
    FORMAT_ORDINAL = 4,       ///< "ddd hh:mm:ss.s"
    FORMAT_MONTH_DAY = 5,     ///< "Mon Feb 01 12:30:05.25"
    FORMAT_MONTH_DAY_YEAR = 6 ///< "Mon Feb 01 12:30:05.25 2021"
  };

  DateTime(int year, unsigned month, unsigned day, unsigned hour, unsigned minute, double second,
    double timeZone = 0.0, bool dst = false);
  DateTime(int year, unsigned month, unsigned day, double seconds, double timeZone = 0.0, bool dst = false);
  explicit DateTime(unsigned julianDay);
  explicit DateTime(double julianDate);
  explicit DateTime(const korvCore::TimeStamp& stamp);
  /// Throws InvalidDateTimeDMY for a null pointer
  explicit DateTime(const tm* t);
  /// The current UTC time (whole seconds)
  DateTime();

  void setTimeStamp(double seconds);
  /// Date and time of day from the system clock (whole seconds, UTC); offset 0, flag false
  void setSystemTimeStamp();

  /// Seconds from 1 January 1900 00:00 to the date and time of day
  double getReference1900() const;
  double getTime(EEpochTime epoch, bool addTimeZone) const;
  /// The text of a format (at most 63 characters); precision: decimals of the seconds
  std::string asString(ETimeFormat format, EEpochTime epoch, bool addTimeZone, int precision) const;
  /// Julian date plus delta-T (throws korvCore::TimeException outside 1970 to 2050)
  double getTDT() const;
  /// Julian date plus the time zone offset
  double getUT() const;
  /// 1 for 1 January
  unsigned getDayOfYear() const;
  const char* getMonthName(bool abbreviated) const;
  const char* getWeekdayName(bool abbreviated) const;
  void convert2TM(tm* t) const;
  /// strftime (in the "C" locale) of convert2TM into at most 126 characters; empty when it gives nothing
  std::string formatString(const char* format) const;
  bool isEqual(const DateTime& other) const;

  int year() const { return _year; }
  unsigned month() const { return _month; }
  unsigned day() const { return _day; }
  unsigned julianDay() const { return _julianDay; }
  double secondsOfDay() const { return _secondsOfDay; }

  /// Keeps the time of day within the day, moving the date (0 and 86400 stay as they are)
  void _setSeconds(double seconds);

private:
  void setDate_(int year, unsigned month, unsigned day);
  /// The calendar date of a day number; throws korvCore::TimeException before 1900 or beyond
  /// the 32-bit day numbers, changing nothing
  void moveToJulianDay_(double julianDay);

  double _secondsOfDay = 0.0;
  double _timeZone = 0.0;
  int _year = 1900;
  unsigned _month = 1;
  unsigned _day = 1;
  unsigned _julianDay = 2415021;
  bool _dst = false;
  korvCore::Seconds _timeStamp;
};

#endif
