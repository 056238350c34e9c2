// Writing time texts (see TimeStringFunctions.h).

#include "utils/TimeStringFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "core/CalendarUtils.h"
#include "core/Constants.h"
#include "core/Exception.h"
#include "core/TimeFormatter.h"
#include "utils/StringConvert.h"

namespace UTILS
{
namespace
{
// Being noreturn, it can end a branch or a function that owes a value without a dummy return.
[[noreturn]] void fail(int code, const std::string& message) { throw korvCore::TimeException(code, message); }

// Decimal text of a whole number held in a double, with as many digits as it
// needs ("inf" and "nan" as the stream writes them).
std::string wholeNumber(double value)
{
  std::ostringstream out;
  out << std::fixed << std::setprecision(0) << value;
  return out.str();
}

std::string fixed(double value, int decimals)
{
  // The stream rounds to the given decimals by itself. printTimeString passes values already
  // rounded; getTimeString's fallback and getTimeRemainingText rely on the rounding here.
  std::ostringstream out;
  out << std::fixed << std::setprecision(decimals) << value;
  return out.str();
}

// A whole number held in a double as a long long; 0 where it has none.
long long asWhole(double value) { return std::isfinite(value) && std::fabs(value) < 9.2e18 ? static_cast<long long>(value) : 0; }

std::string zeroFilled(long long value, int width)
{
  // The width is a minimum: 7 at width 3 gives "007", while 1234 keeps its four digits.
  std::ostringstream out;
  out << std::setfill('0') << std::setw(width) << value;
  return out.str();
}

// The hexadecimal text of the value's whole part (toward zero), as a 32-bit
// pattern; values without one (not finite, beyond 64 bits) give 0.
std::string hexText(double value, int width)
{
  // The conversion to 32 bits is modulo 2^32, so negative values come out in two's complement:
  // -1.5 is cut to -1 and becomes ffffffff.
  const auto bits = static_cast<std::uint32_t>(asWhole(std::trunc(value)));
  return stringConvertHexToString(bits, static_cast<unsigned long>(width));
}

// The seconds field: a leading "0" when it prints below 10, then p decimals.
std::string secondsField(double s, int p)
{
  // Compares with half a unit of the last decimal, so the padding follows the printed number, not
  // the stored one. With p = 1, 9.94 prints as "09.9", while 9.96 prints as "10.0" and takes no
  // zero.
  const std::string pad = 10.0 - s > 0.5 * std::pow(0.1, p) ? "0" : "";
  return pad + fixed(s, p);
}

// Thursday is spelled "Thr" as in getDayFromString, so a name written from this table can be read
// back.
const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::tm calendarOf(double seconds, int referenceYear)
{
  // The calendar takes its reference as years since 1900, so 2005 is passed as 105.
  return korvCore::getTimeStruct(seconds, static_cast<unsigned int>(referenceYear - 1900));
}

std::tm utcNow()
{
  const std::time_t now = std::time(nullptr);
  std::tm fields{};
  // gmtime_r fills the local record, whereas gmtime returns a shared one that another call could
  // overwrite.
  gmtime_r(&now, &fields);
  return fields;
}
}

std::string printTimeString(double seconds, int referenceYear, korvCore::TimeFormat format,
                            unsigned short precision, bool stripZeros, bool wrap, NumericBase_t base)
{
  const int p = std::min<int>(precision, 15);
  const bool hex = base == NUMERIC_HEXADECIMAL;
  const double scale = std::pow(10.0, p);
  // Rounding comes before the split so that a carry reaches the larger fields. With p = 3, 59.9996
  // becomes 60 and prints as "1:00.000"; rounding the seconds field afterwards would give
  // "0:60.000".
  const double v = std::floor(seconds * scale + 0.5) / scale;

  std::string text;
  switch (format)
  {
  case korvCore::FMT_SECONDS:
    text = hex ? hexText(v, p) : fixed(v, p);
    break;
  case korvCore::FMT_MINUTES:
  {
    // floor, not truncation, keeps the seconds in 0 to 60 for negative times as well: -30 gives m
    // = -1 and s = 30, printed as "-1:30".
    double m = std::floor(v / 60.0);
    const double s = v - 60.0 * m;
    // fmod keeps the sign of its first argument: 125 minutes wrap to 5, -60 to a negative zero,
    // which the addition clears.
    if (wrap)
      m = std::fmod(m, 60.0) + 0.0;  // + 0.0: no "-0"
    text = hex ? hexText(m, p) + ":" + hexText(s, p) : wholeNumber(m) + ":" + secondsField(s, p);
    break;
  }
  case korvCore::FMT_HOURS:
  {
    // For 3725.5, h = 1, rest = 125.5, m = 2 and s = 5.5, which gives "1:02:05.5" with one
    // decimal. Hours are not padded; minutes are.
    double h = std::floor(v / 3600.0);
    const double rest = v - 3600.0 * h;
    const double m = std::floor(rest / 60.0);
    const double s = rest - 60.0 * m;
    if (wrap)
      h = std::fmod(h, 24.0) + 0.0;
    text = hex ? hexText(h, p) + ":" + hexText(m, p) + ":" + hexText(s, p)
               : wholeNumber(h) + ":" + zeroFilled(asWhole(m), 2) + ":" + secondsField(s, p);
    break;
  }
  case korvCore::FMT_ORDINAL:
  case korvCore::FMT_MONTHDAY:
  case korvCore::FMT_DTG:
  {
    // The calendar gets the rounded value, so its fields and the fraction added below agree, and a
    // carry can move the date as well.
    const std::tm c = calendarOf(v, referenceYear);
    // tm_sec holds whole seconds, so the fraction is added back from v.
    const double s = c.tm_sec + (v - std::floor(v));
    const int year = c.tm_year + 1900;
    // tm_year counts from 1900: 99 stays 99, and 105 for 2005 becomes 5, padded to "05".
    const int twoDigitYear = c.tm_year > 99 ? c.tm_year - 100 : c.tm_year;
    const std::string month = getStringFromMonth(c.tm_mon);
    // tm_yday counts from 0 and the written day of year from 1, hence the + 1 in both number
    // bases.
    if (format == korvCore::FMT_ORDINAL)
      text = hex ? hexText(c.tm_yday + 1, p) + " " + hexText(year, p) + " " + hexText(c.tm_hour, p) + ":" +
                       hexText(c.tm_min, p) + ":" + hexText(s, p)
                 : zeroFilled(c.tm_yday + 1, 3) + " " + zeroFilled(year, 4) + " " + zeroFilled(c.tm_hour, 2) + ":" +
                       zeroFilled(c.tm_min, 2) + ":" + secondsField(s, p);
    else if (format == korvCore::FMT_MONTHDAY)
      text = hex ? month + " " + hexText(c.tm_mday, p) + " " + hexText(year, p) + " " + hexText(c.tm_hour, p) +
                       ":" + hexText(c.tm_min, p) + ":" + hexText(s, p)
                 : month + " " + std::to_string(c.tm_mday) + " " + zeroFilled(year, 4) + " " +
                       zeroFilled(c.tm_hour, 2) + ":" + zeroFilled(c.tm_min, 2) + ":" + secondsField(s, p);
    else if (hex)
      text = hexText(c.tm_mday, p) + " " + hexText(c.tm_hour, p) + " " + hexText(c.tm_min, p) + ":" +
             hexText(s, p) + " Z " + month + " " + hexText(twoDigitYear, p);
    else
      // Ends in its year: never stripped.
      return zeroFilled(c.tm_mday, 2) + zeroFilled(c.tm_hour, 2) + zeroFilled(c.tm_min, 2) + ":" +
             secondsField(s, p) + " Z " + month + zeroFilled(twoDigitYear, 2);
    break;
  }
  default:
    fail(1, "Unknown format flag for time string.");
  }
  return stripZeros ? removeTrailingZeros(text, false) : text;
}

std::string getTimeString(int referenceYear, double seconds, korvCore::TimeFormat format,
                          unsigned short precision, bool stripZeros, bool wrap, NumericBase_t base)
{
  try
  {
    // The first two parameters are swapped between the two functions. An int and a double convert
    // into each other silently, so a wrong order would still compile.
    return printTimeString(seconds, referenceYear, format, precision, stripZeros, wrap, base);
  }
  catch (const korvCore::TimeException& e)
  {
    std::cerr << "Caught TimeException, could not get a time string: " << e.rawDescription() << std::endl;
  }
  // Nothing has been rounded or split at this point, so the fallback shows the caller's own number
  // of seconds.
  const int p = std::min<int>(precision, 16);
  return base == NUMERIC_HEXADECIMAL ? hexText(seconds, p) : fixed(seconds, p);
}

std::string getJdayStringFromSeconds(double seconds)
{
  // Written as a negation because a comparison with not-a-number is false; testing seconds < 0
  // would let it through to the integer casts below.
  if (!(seconds >= 0.0))
    return "001 00:00:00.000";
  long long day, hours, minutes, wholeSeconds, thousandths;
  std::string dayText;
  // The bound lies just under 2^63, so the cast to long long fits.
  if (seconds < 9.2e18)
  {
    const auto whole = static_cast<long long>(seconds);
    // Truncated, so no carry into the seconds can arise. 90061.5 gives whole = 90061, day 2, 1
    // hour, 1 minute, 1 second and 500 thousandths: "002 01:01:01.500".
    thousandths = static_cast<long long>((seconds - static_cast<double>(whole)) * 1000.0);
    day = whole / 86400 + 1;
    hours = whole % 86400 / 3600;
    minutes = whole % 3600 / 60;
    wholeSeconds = whole % 60;
    dayText = zeroFilled(day, 3);
  }
  else
  {
    // Far beyond any calendar: the day number in full, the clock from the
    // remainder that a double still holds.
    const double rest = std::fmod(seconds, 86400.0);
    dayText = wholeNumber(std::floor(seconds / 86400.0) + 1.0);
    // fmod of infinity is not a number; the clock then shows zeros. Finite doubles of this size
    // have no fraction, so the thousandths are 0.
    const auto r = static_cast<long long>(std::isfinite(rest) ? rest : 0.0);
    hours = r / 3600;
    minutes = r % 3600 / 60;
    wholeSeconds = r % 60;
    thousandths = 0;
  }
  return dayText + " " + zeroFilled(hours, 2) + ":" + zeroFilled(minutes, 2) + ":" + zeroFilled(wholeSeconds, 2) +
         "." + zeroFilled(thousandths, 3);
}

std::string getTimeRemainingText(double elapsedSeconds, double fractionDone)
{
  // The negated tests also catch not-a-number, and a fraction of 0 would divide by zero below.
  if (!(fractionDone > 0.0) || !(elapsedSeconds >= 1.0))
    return "Calculating";
  fractionDone = std::min(fractionDone, 1.0);
  // Expected total minus elapsed time: 30 s at 0.25 gives 120 - 30 = 90 s left.
  const double r = std::trunc(elapsedSeconds / (fractionDone * 100.0) * 100.0 - elapsedSeconds);
  if (r < 10.0)
    return "Moments";
  // The steps round down, to 10 s here and to 15 s or 15 min below: 47 gives "40 Seconds", 359
  // gives "05:45" and 8999 gives "02:15:00".
  if (r < 60.0)
    return std::to_string(static_cast<int>(r) / 10 * 10) + " Seconds";
  if (r < 3600.0)
  {
    const int left = static_cast<int>(r);
    return zeroFilled(left / 60, 2) + ":" + zeroFilled(left % 60 / 15 * 15, 2);
  }
  if (r < 86400.0)
  {
    const int left = static_cast<int>(r);
    return zeroFilled(left / 3600, 2) + ":" + zeroFilled(left % 3600 / 60 / 15 * 15, 2) + ":00";
  }
  return fixed(r / 86400.0, 1) + " Days";
}

std::string getFilenameFromTime(double seconds, int referenceYear, const std::string& prefix,
                                const std::string& extension)
{
  const std::tm c = calendarOf(seconds, referenceYear);
  // Truncated like the calendar's whole seconds, so .9996 becomes 999 and needs no carry.
  const auto thousandths = static_cast<long long>((seconds - std::floor(seconds)) * 1000.0);
  const std::string stamp = std::to_string(c.tm_year + 1900) + "-" + zeroFilled(c.tm_mon + 1, 2) + "-" +
                            zeroFilled(c.tm_mday, 2) + "-" + zeroFilled(c.tm_hour, 2) + "-" +
                            zeroFilled(c.tm_min, 2) + "-" + zeroFilled(c.tm_sec, 2) + "-" +
                            zeroFilled(thousandths, 3);
  // The extension is given without its dot. The stamp itself uses hyphens throughout and adds no
  // further dot to the name.
  return (prefix.empty() ? stamp : prefix + "-" + stamp) + "." + extension;
}

std::string appendTimeToString(const std::string& fileName, const std::string& timeFormat, int position)
{
  const std::tm now = utcNow();
  char stamp[256];
  const std::size_t length =
      std::strftime(stamp, sizeof(stamp), timeFormat.empty() ? "_%Y%m%d-%H%M%S" : timeFormat.c_str(), &now);
  // strftime gives 0 when the text does not fit: then nothing is inserted.
  const std::string inserted(stamp, length);
  std::size_t at;
  // The sign is tested before the cast, since a negative position would turn into a huge index.
  // Position 0 inserts at the front; a position equal to the length falls through to the search
  // for the dot.
  if (position >= 0 && static_cast<std::size_t>(position) < fileName.size())
    at = static_cast<std::size_t>(position);
  else
  {
    // The last dot counts: "a.tar.gz" gets its stamp before ".gz".
    const std::size_t dot = fileName.rfind('.');
    at = dot == std::string::npos ? fileName.size() : dot;
  }
  return fileName.substr(0, at) + inserted + fileName.substr(at);
}

std::string getSystemTimeString()
{
  const std::tm now = utcNow();
  char stamp[32];
  const std::size_t length = std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &now);
  return std::string(stamp, length);
}

std::string getStringFromDay(int day)
{
  if (day < 0 || day > 6)
    fail(8, "The given weekday number is not valid.");
  return kWeekdays[day];
}

std::string getStringFromMonth(int month)
{
  // Takes a tm_mon value, so January is 0; getMonthFromString is the reverse.
  if (month < 0 || month > 11)
    fail(4, "The given month is not valid.");
  return kMonths[month];
}

std::string getTimeFormatString(UnitType_t code)
{
  // The order must follow the time codes, since code c picks entry c - 1. Pointers avoid copying
  // the strings.
  const std::string* words[] = {&korvCore::SECONDS_STRING, &korvCore::MINUTES_STRING,  &korvCore::HOURS_STRING,
                                &korvCore::JULIAN_STRING,  &korvCore::MONTHDAY_STRING, &korvCore::DTG_STRING};
  const int c = static_cast<int>(code);
  if (c >= 1 && c <= 6)
    return *words[c - 1];
  std::cerr << "WARNING:  Unrecognized Time Format" << std::endl;
  return "unknown";
}

void printTimeStruct(const std::tm& record)
{
  // The raw record is shown: tm_mon and tm_yday start at 0 and tm_year is counted from 1900.
  std::cerr << "tm_sec = " << record.tm_sec << "\n"
            << "tm_min = " << record.tm_min << "\n"
            << "tm_hour = " << record.tm_hour << "\n"
            << "tm_mday = " << record.tm_mday << "\n"
            << "tm_mon = " << record.tm_mon << "\n"
            << "tm_year = " << record.tm_year << "\n"
            << "tm_wday = " << record.tm_wday << "\n"
            << "tm_yday = " << record.tm_yday << "\n"
            << "tm_isdst = " << record.tm_isdst << std::endl;
}
}
