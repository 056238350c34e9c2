/*
 * Writes time stamps as texts in older calendar layouts and reads such texts back. The day-of-year
 * classes write through writeDayAndTime and finish reading in dayOfYearStamp. The classes with a
 * month name share writeDate and readDate, both driven by a Layout constant, and finish reading in
 * monthDayStamp. In each class canConvert and fromString go through the same getComponents_;
 * canConvert drops the values, fromString hands them on with the status. A status of 0 means
 * success, and the values read count only then. Writers round first and split afterwards, so a
 * carry reaches the day and the year too.
 */
#include "core/DeprecatedTimeFormatters.h"

#include <initializer_list>
#include <ostream>
#include <sstream>
#include <vector>

#include "core/CalendarUtils.h"
#include "core/Constants.h"
#include "core/Exception.h"
#include "core/HoursTimeFormatter.h"
#include "core/MonthDayTimeFormatter.h"
#include "core/OrdinalTimeFormatter.h"
#include "core/String.h"
#include "core/TimeFormatterDetail.h"
#include "core/ValidNumber.h"

namespace korvCore {
namespace Deprecated {

namespace {

using timeformat::SECONDS_PER_DAY;

// ---- day-of-year layouts ----

// Day of year (width 3) and time of day of a rounded stamp; the hours are not
// padded.
void writeDayAndTime(std::ostream& out, const TimeStamp& rounded, std::uint16_t precision) {
  const Seconds& seconds = rounded.secondsSinceRefYear();
  // Whole days since the start of the year, counted from 0 while the text counts from 1: 2678400 s
  // is day 31 and is written as 032.
  const std::int64_t day = seconds.getSeconds() / SECONDS_PER_DAY;
  out.fill('0');
  // A stream width holds for one output only, so it pads the day and not the hours; the fill stays
  // '0'.
  out.width(3);
  out << day + 1 << ' ';
  HoursTimeFormatter::toStream(out, seconds - Seconds(day * SECONDS_PER_DAY, 0), precision);
}

// Reads a day-of-year text into a stamp of `year`; MIN_TIME_STAMP and 1 on
// failure.
int dayOfYearStamp(int status, int year, int yearDay, const Seconds& seconds, TimeStamp& stamp) {
  // The status is tested first, so the components of a refused text are not used. The day of the
  // year counts from 1, hence the subtraction: day 32 adds 31 whole days to the time of day.
  if (status == 0 &&
      timeformat::makeStamp(year, seconds + Seconds((yearDay - 1) * SECONDS_PER_DAY, 0), stamp)) {
    return 0;
  }
  // Reached for a refused text and for a stamp that makeStamp cannot build; it replaces whatever
  // the stamp held before.
  stamp = MIN_TIME_STAMP;
  return 1;
}

// ---- month and weekday layouts ----

enum class Field { WEEKDAY, MONTH, DAY, TIME, YEAR };

// The fields of each layout in the order they are written and read, one blank
// between them.
using Layout = std::initializer_list<Field>;
// The array behind each list lives as long as the constant, so a Layout can be passed by value as
// a mere view. A Layout made from a local list must not outlive that list.
const Layout WEEKDAY_YEAR_LAYOUT = {Field::WEEKDAY, Field::MONTH, Field::DAY, Field::TIME,
                                    Field::YEAR};
// This layout and the two below all have four tokens, so the count cannot tell them apart; the
// token tests do. "Jan 1 09:05:07 2019" fails here because "Jan" is no weekday.
const Layout WEEKDAY_LAYOUT = {Field::WEEKDAY, Field::MONTH, Field::DAY, Field::TIME};
const Layout MONTH_FIRST_LAYOUT = {Field::MONTH, Field::DAY, Field::TIME, Field::YEAR};
const Layout DAY_FIRST_LAYOUT = {Field::DAY, Field::MONTH, Field::YEAR, Field::TIME};

// The fields of one date text, filled by readDate. The negative weekday and month mean not read,
// since 0 is a valid index for both. After a refusal the fields read before the bad token keep
// their values and the others keep these defaults.
struct Date {
  int weekDay = -1;
  int month = -1;
  int monthDay = 0;
  int year = 0;  // set by the caller when the layout has no year
  Seconds timeOfDay;
};

// Reads a text of the given layout. 0 when every token passes its test, the
// day exists in the month and the time is read; 1 otherwise.
int readDate(const std::string& text, Layout layout, Date& date) {
  const std::vector<std::string> tokens = timeformat::calendarTokens(text);
  // The exact count keeps the index in the loop within the tokens and refuses a text with a field
  // too many or too few.
  if (tokens.size() != layout.size()) {
    return 1;
  }
  // Points into tokens, which stays unchanged until the return. Every layout has a TIME field, so
  // the pointer is set once the loop has run through.
  const std::string* timeToken = nullptr;
  std::size_t i = 0;
  for (const Field field : layout) {
    const std::string& token = tokens[i++];
    switch (field) {
      case Field::WEEKDAY:
        date.weekDay = WKD_MON_MD_HHMMSS_YYYY_Formatter::weekDayStringToInt(token);
        if (date.weekDay < 0) return 1;
        break;
      case Field::MONTH:
        date.month = MonthDayTimeFormatter::monthStringToInt(token);
        if (date.month < 0) return 1;
        break;
      case Field::DAY: {
        std::int32_t day = 0;
        // Only the lower limit can be tested here: the month and the year may come later in the
        // text, as in DAY_FIRST_LAYOUT. The upper limit follows after the loop.
        if (!isValidNumber(token, day, false) || day < 1) return 1;
        date.monthDay = day;
        break;
      }
      case Field::TIME:
        // Only the form is tested here; the value is read at the end, when the date has passed, so
        // a refused date leaves timeOfDay at its default.
        if (!HoursTimeFormatter::isStrictHoursString(token)) return 1;
        timeToken = &token;
        break;
      case Field::YEAR: {
        std::int32_t year = 0;
        // A first, coarse range. A year that passes can still be refused when the days of the
        // month are looked up or when the stamp is made.
        if (!isValidNumber(token, year, false) || year < 1900 || year > 9999) return 1;
        date.year = year;
        break;
      }
    }
  }
  try {
    // Needs the year for February: day 29 passes in 2020 and is refused in 2019. In a layout
    // without a year the caller must have set date.year before the call.
    if (date.monthDay > daysPerMonth(date.year, date.month)) {
      return 1;
    }
  } catch (const TimeException&) {
    return 1;
  }
  return HoursTimeFormatter::fromString(*timeToken, date.timeOfDay);
}

// Sets the stamp from a read date; the start of the current UTC year and 1
// when the date was refused or cannot be held.
int monthDayStamp(int status, const Date& date, TimeStamp& stamp) {
  if (status == 0) {
    try {
      // Counted from 0, so it is multiplied without subtracting 1, unlike the day in
      // dayOfYearStamp: 1 February gives 31.
      const std::int64_t yearDay = getYearDay(date.month, date.monthDay, date.year);
      if (timeformat::makeStamp(date.year,
                                date.timeOfDay + Seconds(yearDay * SECONDS_PER_DAY, 0), stamp)) {
        return 0;
      }
    } catch (const TimeException& e) {
      // Only an exception is reported here. A false from makeStamp goes on to the failure value
      // without a message from this function.
      timeformat::reportFailure("Time Exception: ", e.what());
    }
  }
  stamp = TimeStamp();
  return 1;
}

// Writes the fields of `layout` from a stamp already rounded to `precision`:
// the time of day with two-digit hours. The ordinal text when the stamp does
// not split into a date.
void writeDate(std::ostream& out, const TimeStamp& rounded, std::uint16_t precision,
               Layout layout) {
  int month = 0;
  int monthDay = 0;
  Seconds timeOfDay;
  // A non-zero status means no usable month and day, so nothing of the layout has been written yet
  // when the ordinal text takes its place.
  if (MonthDayTimeFormatter::getMonthComponents(rounded, month, monthDay, timeOfDay) != 0) {
    OrdinalTimeFormatter::toStream(out, rounded, precision);
    return;
  }
  bool first = true;
  for (const Field field : layout) {
    // Nothing is written before the first field, so a width the caller set
    // applies to it.
    if (!first) {
      out << ' ';
    }
    first = false;
    switch (field) {
      case Field::WEEKDAY:
        // Taken from the stamp and not from month and monthDay; both views agree because they
        // start from the same rounded stamp.
        out << WKD_MON_MD_HHMMSS_YYYY_Formatter::weekDayString(rounded);
        break;
      case Field::MONTH:
        out << MonthDayTimeFormatter::monthIntToString(month);
        break;
      case Field::DAY:
        // Written without padding: the first of a month is "1", not "01".
        out << monthDay;
        break;
      case Field::TIME:
        out.fill('0');
        // Pads the hours, so 9 becomes "09". It must be set right before the time, because the
        // next output uses it up.
        out.width(2);
        HoursTimeFormatter::toStream(out, timeOfDay, precision);
        break;
      case Field::YEAR:
        out << rounded.referenceYear();
        break;
    }
  }
}

// The text of the stamp, rounded to `precision`, in `layout`.
std::string dateText(const TimeStamp& stamp, std::uint16_t precision, Layout layout) {
  std::ostringstream out;
  // Rounds here because writeDate expects a rounded stamp: the last 0.4 ms of 2019 at precision 3
  // become 1 January 2020, with weekday, month and year to match.
  writeDate(out, timeformat::roundedStamp(stamp, precision), precision, layout);
  return out.str();
}

}  // namespace

// ---- DDD_HHMMSS_Formatter ----

std::string DDD_HHMMSS_Formatter::toString(const TimeStamp& stamp, int referenceYear,
                                           std::uint16_t precision) const {
  const TimeStamp rounded = timeformat::roundedStamp(stamp, precision);
  std::ostringstream out;
  // Compares the year after rounding. A stamp in the last 0.4 ms of 2019, written at precision 3
  // for reference year 2019, now lies in 2020 and gets the ordinal text.
  if (rounded.referenceYear() != referenceYear) {
    OrdinalTimeFormatter::toStream(out, rounded, precision);
  } else {
    writeDayAndTime(out, rounded, precision);
  }
  return out.str();
}

// The fixed year makes this stricter than fromString, which takes day 366 when its reference year
// is a leap year.
bool DDD_HHMMSS_Formatter::canConvert(const std::string& text) const {
  int yearDay = 0;
  Seconds seconds;
  return getComponents_(text, yearDay, seconds, 1970) == 0;
}

int DDD_HHMMSS_Formatter::fromString(const std::string& text, TimeStamp& stamp,
                                     int referenceYear) const {
  int yearDay = 0;
  Seconds seconds;
  // The status is passed on unchecked; dayOfYearStamp deals with success and failure in one place.
  const int status = getComponents_(text, yearDay, seconds, referenceYear);
  return dayOfYearStamp(status, referenceYear, yearDay, seconds, stamp);
}

int DDD_HHMMSS_Formatter::getComponents_(const std::string& text, int& yearDay, Seconds& seconds,
                                         int year) const {
  const std::vector<std::string> tokens = timeformat::calendarTokens(text);
  // The count comes first, as the other tests index the tokens. isValidOrdinal needs the year to
  // know the last day and fills yearDay; the seconds are read last, so they are set only when both
  // tokens have passed.
  if (tokens.size() != 2 || !HoursTimeFormatter::isStrictHoursString(tokens[1]) ||
      !OrdinalTimeFormatter::isValidOrdinal(tokens[0], year, yearDay)) {
    return 1;
  }
  return HoursTimeFormatter::fromString(tokens[1], seconds);
}

// ---- DDD_HHMMSS_YYYY_Formatter ----

std::string DDD_HHMMSS_YYYY_Formatter::toString(const TimeStamp& stamp, int /*referenceYear*/,
                                                std::uint16_t precision) const {
  const TimeStamp rounded = timeformat::roundedStamp(stamp, precision);
  std::ostringstream out;
  writeDayAndTime(out, rounded, precision);
  // The year after rounding, so it belongs to the day just written. As the text names its year,
  // the reference year plays no part.
  out << ' ' << rounded.referenceYear();
  return out.str();
}

// The leap day is judged by the year in the text: day 366 passes with 2020 and fails with 2019.
bool DDD_HHMMSS_YYYY_Formatter::canConvert(const std::string& text) const {
  int yearDay = 0;
  Seconds seconds;
  int year = 0;
  return getComponents_(text, yearDay, seconds, year) == 0;
}

int DDD_HHMMSS_YYYY_Formatter::fromString(const std::string& text, TimeStamp& stamp,
                                          int /*referenceYear*/) const {
  int yearDay = 0;
  Seconds seconds;
  int year = 0;
  const int status = getComponents_(text, yearDay, seconds, year);
  return dayOfYearStamp(status, year, yearDay, seconds, stamp);
}

int DDD_HHMMSS_YYYY_Formatter::getComponents_(const std::string& text, int& yearDay,
                                              Seconds& seconds, int& year) const {
  const std::vector<std::string> tokens = timeformat::calendarTokens(text);
  std::int32_t value = 0;
  // The year stands last but is read first, because the test of the day depends on it. The output
  // year is set only after the range test.
  if (tokens.size() != 3 || !isValidNumber(tokens[2], value, false) || value < 1900 ||
      value > 9999) {
    return 1;
  }
  year = value;
  if (!HoursTimeFormatter::isStrictHoursString(tokens[1]) ||
      !OrdinalTimeFormatter::isValidOrdinal(tokens[0], year, yearDay)) {
    return 1;
  }
  return HoursTimeFormatter::fromString(tokens[1], seconds);
}

// ---- WKD_MON_MD_HHMMSS_YYYY_Formatter ----

std::string WKD_MON_MD_HHMMSS_YYYY_Formatter::toString(const TimeStamp& stamp,
                                                       int /*referenceYear*/,
                                                       std::uint16_t precision) const {
  return dateText(stamp, precision, WEEKDAY_YEAR_LAYOUT);
}

// Tests the fields only; whether a stamp can hold the date is decided in fromString, by
// monthDayStamp.
bool WKD_MON_MD_HHMMSS_YYYY_Formatter::canConvert(const std::string& text) const {
  int weekDay = 0;
  int month = 0;
  int monthDay = 0;
  Seconds timeOfDay;
  int year = 0;
  return getComponents_(text, weekDay, month, monthDay, timeOfDay, year) == 0;
}

int WKD_MON_MD_HHMMSS_YYYY_Formatter::fromString(const std::string& text, TimeStamp& stamp,
                                                 int /*referenceYear*/) const {
  Date date;
  // The fields of date are the output arguments, so the same object goes on to monthDayStamp,
  // which looks at them only when the status is 0.
  const int status =
      getComponents_(text, date.weekDay, date.month, date.monthDay, date.timeOfDay, date.year);
  return monthDayStamp(status, date, stamp);
}

std::string WKD_MON_MD_HHMMSS_YYYY_Formatter::weekDayString(const TimeStamp& stamp) {
  // From the whole seconds: as a double, the last nanoseconds of a day would
  // round up into the next day.
  const int day = static_cast<int>(stamp.secondsSinceRefYear().getSeconds() / SECONDS_PER_DAY);
  try {
    // The year goes in as years since 1900 and the day counts from 0: 1 January 2019 is (119, 0).
    // It is a Tuesday, 2 when counting from Sunday, and (2 + 6) % 7 = 1 is Tuesday in a table that
    // starts with Monday; Sunday, 0, becomes 6.
    const int weekDay = getWeekDay(stamp.referenceYear() - 1900, day);
    if (weekDay >= 0 && weekDay <= 6) {
      // The name tables start with Monday, calendar weekdays with Sunday.
      return ABBREV_WEEKDAY_NAME[(weekDay + 6) % 7];
    }
  } catch (const TimeException&) {
  }
  return "Unk";
}

int WKD_MON_MD_HHMMSS_YYYY_Formatter::weekDayStringToInt(const std::string& text) {
  for (int i = 0; i < 7; ++i) {
    if (caseCompare(text, ABBREV_WEEKDAY_NAME[i]) == 0) {
      return i;
    }
  }
  // An extra spelling beside the table, mapped to the index Thursday has there.
  return caseCompare(text, "Thr") == 0 ? 3 : -1;
}

// Takes an unrounded stamp and rounds it itself. A width already set on the stream applies to the
// first field written.
void WKD_MON_MD_HHMMSS_YYYY_Formatter::toStream(std::ostream& out, const TimeStamp& stamp,
                                                std::uint16_t precision) {
  writeDate(out, timeformat::roundedStamp(stamp, precision), precision, WEEKDAY_YEAR_LAYOUT);
}

int WKD_MON_MD_HHMMSS_YYYY_Formatter::getComponents_(const std::string& text, int& weekDay,
                                                     int& month, int& monthDay,
                                                     Seconds& timeOfDay, int& year) const {
  Date date;
  const int status = readDate(text, WEEKDAY_YEAR_LAYOUT, date);
  // Copied whatever the status is. For a text with a good weekday and a bad month the caller gets
  // that weekday, month -1 and day 0, so the status must be checked before any value is used.
  weekDay = date.weekDay;
  month = date.month;
  monthDay = date.monthDay;
  timeOfDay = date.timeOfDay;
  year = date.year;
  return status;
}

// ---- WKD_MON_MD_HHMMSS_Formatter ----

std::string WKD_MON_MD_HHMMSS_Formatter::toString(const TimeStamp& stamp, int referenceYear,
                                                  std::uint16_t precision) const {
  const TimeStamp rounded = timeformat::roundedStamp(stamp, precision);
  std::ostringstream out;
  // The year is left out only when it equals the reference year: 1 January 2020 written for 2019
  // becomes "Wed Jan 1 ... 2020". That text has five fields, so WKD_MON_MD_HHMMSS_YYYY_Formatter
  // reads it, not this class.
  writeDate(out, rounded, precision,
            rounded.referenceYear() != referenceYear ? WEEKDAY_YEAR_LAYOUT : WEEKDAY_LAYOUT);
  return out.str();
}

// With the fixed year 29 February is refused here, while fromString accepts it for a leap
// reference year.
bool WKD_MON_MD_HHMMSS_Formatter::canConvert(const std::string& text) const {
  int weekDay = 0;
  int month = 0;
  int monthDay = 0;
  Seconds timeOfDay;
  return getComponents_(text, weekDay, month, monthDay, timeOfDay, 1970) == 0;
}

int WKD_MON_MD_HHMMSS_Formatter::fromString(const std::string& text, TimeStamp& stamp,
                                            int referenceYear) const {
  Date date;
  // getComponents_ takes the year as input and does not hand it back. Without this line
  // monthDayStamp would work with year 0.
  date.year = referenceYear;
  const int status = getComponents_(text, date.weekDay, date.month, date.monthDay,
                                    date.timeOfDay, referenceYear);
  return monthDayStamp(status, date, stamp);
}

int WKD_MON_MD_HHMMSS_Formatter::getComponents_(const std::string& text, int& weekDay,
                                                int& month, int& monthDay, Seconds& timeOfDay,
                                                int year) const {
  Date date;
  // Must come before readDate: the layout has no YEAR field, and the length of February depends on
  // the year.
  date.year = year;
  const int status = readDate(text, WEEKDAY_LAYOUT, date);
  weekDay = date.weekDay;
  month = date.month;
  monthDay = date.monthDay;
  timeOfDay = date.timeOfDay;
  return status;
}

// ---- MON_MD_HHMMSS_YYYY_Formatter ----

std::string MON_MD_HHMMSS_YYYY_Formatter::toString(const TimeStamp& stamp, int /*referenceYear*/,
                                                   std::uint16_t precision) const {
  return dateText(stamp, precision, MONTH_FIRST_LAYOUT);
}

bool MON_MD_HHMMSS_YYYY_Formatter::canConvert(const std::string& text) const {
  int month = 0;
  int monthDay = 0;
  Seconds timeOfDay;
  int year = 0;
  return getComponents_(text, month, monthDay, timeOfDay, year) == 0;
}

int MON_MD_HHMMSS_YYYY_Formatter::fromString(const std::string& text, TimeStamp& stamp,
                                             int /*referenceYear*/) const {
  Date date;
  // The weekday stays at -1, which does no harm since monthDayStamp does not read it.
  const int status = getComponents_(text, date.month, date.monthDay, date.timeOfDay, date.year);
  return monthDayStamp(status, date, stamp);
}

int MON_MD_HHMMSS_YYYY_Formatter::getComponents_(const std::string& text, int& month,
                                                 int& monthDay, Seconds& timeOfDay,
                                                 int& year) const {
  Date date;
  const int status = readDate(text, MONTH_FIRST_LAYOUT, date);
  month = date.month;
  monthDay = date.monthDay;
  timeOfDay = date.timeOfDay;
  year = date.year;
  return status;
}

// ---- MD_MON_YYYY_HHMMSS_Formatter ----

std::string MD_MON_YYYY_HHMMSS_Formatter::toString(const TimeStamp& stamp, int /*referenceYear*/,
                                                   std::uint16_t precision) const {
  return dateText(stamp, precision, DAY_FIRST_LAYOUT);
}

bool MD_MON_YYYY_HHMMSS_Formatter::canConvert(const std::string& text) const {
  int monthDay = 0;
  int month = 0;
  int year = 0;
  Seconds timeOfDay;
  return getComponents_(text, monthDay, month, year, timeOfDay) == 0;
}

int MD_MON_YYYY_HHMMSS_Formatter::fromString(const std::string& text, TimeStamp& stamp,
                                             int /*referenceYear*/) const {
  Date date;
  // Day before month and year before time, unlike the classes above. The first three are all int,
  // so a swapped pair would compile without a warning.
  const int status = getComponents_(text, date.monthDay, date.month, date.year, date.timeOfDay);
  return monthDayStamp(status, date, stamp);
}

int MD_MON_YYYY_HHMMSS_Formatter::getComponents_(const std::string& text, int& monthDay,
                                                 int& month, int& year,
                                                 Seconds& timeOfDay) const {
  Date date;
  // The order of the fields comes from the layout alone; readDate stores each by its kind, so the
  // copies below do not depend on it.
  const int status = readDate(text, DAY_FIRST_LAYOUT, date);
  monthDay = date.monthDay;
  month = date.month;
  year = date.year;
  timeOfDay = date.timeOfDay;
  return status;
}

}  // namespace Deprecated
}  // namespace korvCore
