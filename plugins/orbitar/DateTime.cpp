/*
 * Keeps a calendar date, its Julian day number and the seconds into that day, and converts them to
 * epoch times, Julian dates, text and struct tm. Dates given by year, month and day are checked in
 * setDate_; _setSeconds then carries whole days into the date through moveToJulianDay_, so the
 * date has to be set before the seconds. A separate offset, _timeStamp, is added only by getTime
 * and asString, which normalise the sum in a temporary DateTime. The other conversions leave it
 * out.
 */
#include "plugins/orbitar/DateTime.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/CalendarUtils.h"
#include "core/Exception.h"
#include "core/Constants.h"
#include "core/Julian.h"
#include "core/NumberText.h"
#include "core/SystemTimeSource.h"
#include "core/TimeStamp.h"

namespace
{
  constexpr double SECONDS_PER_DAY = 86400.0;
  constexpr unsigned JULIAN_DAY_1900 = 2415021;
  constexpr unsigned JULIAN_DAY_1970 = 2440588;
  /// Longest text of asString, without the terminating zero
  constexpr size_t MAX_TEXT = 63;
}

InvalidDateTimeDMY::InvalidDateTimeDMY(const std::string& file, const std::string& description, int line)
  : korvCore::Exception(file, description, line)
{
  addName_();
}

InvalidDateTimeDMY::~InvalidDateTimeDMY() = default;

DateTime::DateTime(int year, unsigned month, unsigned day, unsigned hour, unsigned minute, double second,
  double timeZone, bool dst)
{
  setDate_(year, month, day);
  // Hours beyond 23 are not rejected here but carried over: hour 25 gives 90000 s, which becomes
  // 3600 s of the next day.
  const unsigned hourMinute = hour * 3600u + minute * 60u;
  _setSeconds(hourMinute + second);
  _timeZone = timeZone;
  _dst = dst;
}

DateTime::DateTime(int year, unsigned month, unsigned day, double seconds, double timeZone, bool dst)
{
  setDate_(year, month, day);
  _setSeconds(seconds);
  _timeZone = timeZone;
  _dst = dst;
}

// The argument's type selects the meaning: an unsigned is a whole day number, a double a Julian
// date with a time of day. This one stores the day as given, without the check in setDate_.
DateTime::DateTime(unsigned julianDay)
{
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  korvCore::calendarDateFromJulianDate(static_cast<int>(julianDay), year, month, day);
  _year = year;
  _month = month;
  _day = day;
  _julianDay = julianDay;
}

DateTime::DateTime(double julianDate)
{
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  int hour = 0;
  int minute = 0;
  double seconds = 0.0;
  korvCore::calendarDateFromJulianDate(julianDate, year, month, day, hour, minute, seconds);
  setDate_(year, month, day);
  _setSeconds(hour * 3600.0 + minute * 60.0 + seconds);
}

DateTime::DateTime(const korvCore::TimeStamp& stamp)
{
  const int year = stamp.referenceYear();
  const korvCore::Seconds& seconds = stamp.secondsSinceRefYear();
  // Whole days since the start of the reference year. They are subtracted below while still in
  // Seconds form, so the fraction is not lost in a large double.
  const std::int64_t days = seconds.getSeconds() / 86400;
  int month0 = 0;
  int monthDay = 0;
  korvCore::getMonthAndDayOfMonth(month0, monthDay, year, static_cast<int>(days));
  setDate_(year, static_cast<unsigned>(month0 + 1), static_cast<unsigned>(monthDay));
  _setSeconds((seconds - korvCore::Seconds(days * 86400, 0)).convert_());
}

DateTime::DateTime(const tm* t)
{
  if (!t)
    throw InvalidDateTimeDMY(__FILE__, "DateTime::DateTime, Invalid struct tm", __LINE__);
  // struct tm counts years from 1900 and months from 0.
  setDate_(t->tm_year + 1900, static_cast<unsigned>(t->tm_mon + 1), static_cast<unsigned>(t->tm_mday));
  _setSeconds(t->tm_hour * 3600.0 + t->tm_min * 60.0 + t->tm_sec);
  _dst = t->tm_isdst != 0;
}

DateTime::DateTime()
{
  setSystemTimeStamp();
}

void DateTime::setDate_(int year, unsigned month, unsigned day)
{
  korvCore::checkValidDMY(day, month, year);
  _year = year;
  _month = month;
  _day = day;
  _julianDay = static_cast<unsigned>(korvCore::julianDate(year, static_cast<int>(month), static_cast<int>(day)));
}

// The condition is written as a negated range so that NaN is refused too, and the upper limit
// keeps the cast to int defined. It throws before any member changes, so a failed move leaves the
// object as it was.
void DateTime::moveToJulianDay_(double julianDay)
{
  // Beyond 1 January 1900 .. the 32-bit day numbers there is no calendar date
  if (!(julianDay >= JULIAN_DAY_1900 && julianDay <= 2147483647.0))
    throw korvCore::TimeException(7, "DateTime::_setSeconds, The date is not valid.");
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  korvCore::calendarDateFromJulianDate(static_cast<int>(julianDay), year, month, day);
  _julianDay = static_cast<unsigned>(julianDay);
  _year = year;
  _month = month;
  _day = day;
}

// Brings the seconds into 0 to 86400 and moves the date to match: 90000 becomes 3600 on the next
// day. Exactly 86400 stays on its own day.
void DateTime::_setSeconds(double seconds)
{
  if (seconds > SECONDS_PER_DAY)
  {
    const double n = std::trunc(seconds / SECONDS_PER_DAY);
    moveToJulianDay_(_julianDay + n);
    _secondsOfDay = seconds - SECONDS_PER_DAY * n;
  }
  else if (seconds < 0.0)
  {
    // The extra day lifts the remainder above zero: -1 gives n = 1, so the previous day at 86399
    // s.
    const double n = std::trunc(-seconds / SECONDS_PER_DAY) + 1.0;
    moveToJulianDay_(_julianDay - n);
    _secondsOfDay = seconds + SECONDS_PER_DAY * n;
  }
  else
  {
    _secondsOfDay = seconds;
  }
}

// Sets only the offset; the stored date and seconds do not move.
void DateTime::setTimeStamp(double seconds)
{
  _timeStamp = korvCore::Seconds(seconds);
}

// Takes the clock in UTC, hence the zone of 0, and keeps whole seconds only. The offset in
// _timeStamp is not reset.
void DateTime::setSystemTimeStamp()
{
  const korvCore::SystemClockReading now = korvCore::readSystemClock();
  const std::time_t seconds = static_cast<std::time_t>(now.seconds);
  tm t;
  std::memset(&t, 0, sizeof t);
  gmtime_r(&seconds, &t);
  setDate_(t.tm_year + 1900, static_cast<unsigned>(t.tm_mon + 1), static_cast<unsigned>(t.tm_mday));
  _secondsOfDay = t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec;
  _timeZone = 0.0;
  _dst = false;
}

double DateTime::getReference1900() const
{
  // The day number becomes a double before the subtraction, because an unsigned difference would
  // wrap for dates before 1900.
  return _secondsOfDay + SECONDS_PER_DAY * (static_cast<double>(_julianDay) - JULIAN_DAY_1900);
}

double DateTime::getTime(EEpochTime epoch, bool addTimeZone) const
{
  const double s = (korvCore::Seconds(_secondsOfDay) + _timeStamp).convert_();
  switch (epoch)
  {
  case EPOCH_YEAR:
  {
    // The temporary carries an offset past midnight into the date. In the month case below, 31
    // January with s = 90000 becomes 1 February at 3600 s, so the result is 3600 rather than a
    // time in January.
    const DateTime n(_year, _month, _day, s, 0.0, false);
    return (n.getDayOfYear() - 1.0) * SECONDS_PER_DAY + n._secondsOfDay;
  }
  case EPOCH_MONTH:
  {
    const DateTime n(_year, _month, _day, s, 0.0, false);
    return (n._day - 1.0) * SECONDS_PER_DAY + n._secondsOfDay;
  }
  case EPOCH_DAY:
    return DateTime(_year, _month, _day, s, 0.0, false)._secondsOfDay;
  case EPOCH_1970:
    // Needs no normalising: s may exceed a day, since it is simply added to the day count.
    return SECONDS_PER_DAY * (static_cast<double>(_julianDay) - JULIAN_DAY_1970) + s;
  default:
    // Other epochs return the offset alone, without date or time of day. Only here does
    // addTimeZone have an effect; the zone is in hours.
    return _timeStamp.convert_() + (addTimeZone ? 3600.0 * _timeZone : 0.0);
  }
}

std::string DateTime::asString(ETimeFormat format, EEpochTime epoch, bool addTimeZone, int precision) const
{
  // The seconds field: zero-filled, two integer digits, with a decimal point whatever the
  // process locale
  const int secondsPrecision = precision > 0 ? precision : 0;
  // Two integer digits, the point and the decimals: a precision of 2 gives 5, as in "07.25".
  const int width = precision > 0 ? precision + 3 : 2;
  const auto secondsField = [&](double seconds) {
    return korvCore::zeroFilled(korvCore::realText(seconds, 'f', secondsPrecision), width);
  };

  char text[MAX_TEXT + 1];
  switch (format)
  {
  case FORMAT_MINUTES:
  {
    const double t = getTime(epoch, addTimeZone);
    // Minutes are not wrapped at 60: t = 3725.5 with precision 1 gives 62 minutes and 5.5 s,
    // "62:05.5".
    const double minutes = std::floor(t / 60.0);
    std::snprintf(text, sizeof text, "%02d:%s", static_cast<int>(minutes), secondsField(t - 60.0 * minutes).c_str());
    break;
  }
  case FORMAT_HOURS:
  {
    const double t = getTime(epoch, addTimeZone);
    const double hours = std::floor(t / 3600.0);
    const double minutes = std::floor((t - 3600.0 * hours) / 60.0);
    std::snprintf(text, sizeof text, "%02d:%02d:%s", static_cast<int>(hours), static_cast<int>(minutes),
      secondsField(t - 3600.0 * hours - 60.0 * minutes).c_str());
    break;
  }
  case FORMAT_ORDINAL:
  case FORMAT_MONTH_DAY:
  case FORMAT_MONTH_DAY_YEAR:
  {
    // Date formats ignore epoch and addTimeZone; they print the stored date and time with the
    // offset added.
    const double s = (korvCore::Seconds(_secondsOfDay) + _timeStamp).convert_();
    const DateTime n(_year, _month, _day, s, 0.0, false);
    const double hours = std::floor(n._secondsOfDay / 3600.0);
    const double minutes = std::floor((n._secondsOfDay - 3600.0 * hours) / 60.0);
    const std::string seconds = secondsField(n._secondsOfDay - 3600.0 * hours - 60.0 * minutes);
    if (format == FORMAT_ORDINAL)
      std::snprintf(text, sizeof text, "%03d %02d:%02d:%s", static_cast<int>(n.getDayOfYear()),
        static_cast<int>(hours), static_cast<int>(minutes), seconds.c_str());
    else if (format == FORMAT_MONTH_DAY)
      std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%s", n.getWeekdayName(true), n.getMonthName(true),
        static_cast<int>(n._day), static_cast<int>(hours), static_cast<int>(minutes), seconds.c_str());
    else
      std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%s %04d", n.getWeekdayName(true), n.getMonthName(true),
        static_cast<int>(n._day), static_cast<int>(hours), static_cast<int>(minutes), seconds.c_str(), n._year);
    break;
  }
  default:
  {
    const std::string seconds = korvCore::realText(getTime(epoch, addTimeZone), 'f', secondsPrecision);
    std::snprintf(text, sizeof text, "%s", seconds.c_str());
    break;
  }
  }
  return text;
}

double DateTime::getTDT() const
{
  // Julian dates begin at noon, so midnight of day 2440588 is 2440587.5.
  const double jd = _julianDay + _secondsOfDay / SECONDS_PER_DAY - 0.5;
  // Delta T comes in seconds and is converted to days.
  return jd + korvCore::getDeltaT(jd) / SECONDS_PER_DAY;
}

double DateTime::getUT() const
{
  // The zone is added, so it is the number of hours that the stored time lies behind UT.
  return _julianDay + _secondsOfDay / SECONDS_PER_DAY - 0.5 + _timeZone / 24.0;
}

// Counts from 1 on 1 January, which is why getTime and convert2TM subtract 1.
unsigned DateTime::getDayOfYear() const
{
  const int leap = korvCore::isLeapYear(_year) ? 1 : 0;
  return _day + static_cast<unsigned>(korvCore::DAYS_IN_YEAR[leap][_month]);
}

const char* DateTime::getMonthName(bool abbreviated) const
{
  // A month outside 1 to 12 falls back to the first name instead of reading past the table.
  const unsigned index = (_month >= 1 && _month <= 12) ? _month - 1 : 0;
  return abbreviated ? korvCore::ABBREV_MONTH_NAME[index].c_str() : korvCore::MONTH_NAME[index].c_str();
}

const char* DateTime::getWeekdayName(bool abbreviated) const
{
  // Example: 2440588 % 7 is 3, Thursday, which was 1 January 1970.
  const unsigned index = _julianDay % 7;  // 0 is Monday
  return abbreviated ? korvCore::ABBREV_WEEKDAY_NAME[index].c_str() : korvCore::WEEKDAY_NAME[index].c_str();
}

void DateTime::convert2TM(tm* t) const
{
  if (!t)
    return;
  std::memset(t, 0, sizeof *t);
  t->tm_year = _year - 1900;
  t->tm_mon = static_cast<int>(_month) - 1;
  t->tm_mday = static_cast<int>(_day);
  // Shifts from Monday = 0 to Sunday = 0: Sunday goes from 6 to 7 % 7 = 0.
  t->tm_wday = static_cast<int>((_julianDay % 7 + 1) % 7);  // Sunday 0
  t->tm_yday = static_cast<int>(getDayOfYear()) - 1;
  const double hours = std::trunc(_secondsOfDay / 3600.0);
  const double minutes = std::trunc((_secondsOfDay - 3600.0 * hours) / 60.0);
  t->tm_hour = static_cast<int>(hours);
  t->tm_min = static_cast<int>(minutes);
  // The cast drops the fraction of a second.
  t->tm_sec = static_cast<int>(_secondsOfDay - 3600.0 * hours - 60.0 * minutes);
  t->tm_isdst = _dst ? 1 : 0;
}

std::string DateTime::formatString(const char* format) const
{
  if (!format)
    return std::string();
  tm t;
  convert2TM(&t);
  char buffer[127];
  const size_t n = korvCore::cLocaleStrftime(buffer, sizeof buffer, format, &t);
  // A count of 0 gives an empty string, so a format with no output and a result too long for the
  // buffer look alike.
  return n == 0 ? std::string() : std::string(buffer, n);
}

// Compares the stored fields exactly, so the same instant expressed in two time zones is not
// equal.
bool DateTime::isEqual(const DateTime& other) const
{
  return _year == other._year && _month == other._month && _day == other._day &&
    _secondsOfDay == other._secondsOfDay && _julianDay == other._julianDay && _timeZone == other._timeZone &&
    _timeStamp.convert_() == other._timeStamp.convert_() && _dst == other._dst;
}
