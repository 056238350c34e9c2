#ifndef KORV_CORE_TIMEFORMATTER_H
#define KORV_CORE_TIMEFORMATTER_H

// Time formatters: objects that write a time stamp as text of one fixed layout
// and read text of that layout back.
//
// The contract every formatter keeps:
// - toString(stamp, referenceYear, precision): the text of the stamp. Layouts
//   that show elapsed time (seconds, minutes, hours) measure it from the start
//   of referenceYear; calendar layouts name their own date. precision is the
//   number of decimal places of the seconds field.
// - canConvert(text): true when the formatter's grammar accepts the text. A
//   TimeFormatterRegistry chooses its reader by this answer alone.
// - fromString(text, stamp, referenceYear): 0 with the stamp set from the
//   text; 1 when the text is not read, with a fixed failure value left in the
//   stamp (MIN_TIME_STAMP for most formatters, the start of the current UTC
//   year, a default TimeStamp, for the date-time-group formatter and the
//   month/weekday layouts). Elapsed-time texts count from the start of
//   referenceYear. A reader never lets an exception reach its caller.
//
// Formatters carry no state: one instance may serve any number of callers,
// registries and threads at once.

#include <cstdint>
#include <string>

#include "core/TimeStamp.h"

namespace korvCore {

// Time display formats. The underlying type is fixed, so any int may be cast
// to a TimeFormat; values without a formatter are written by the fallback.
enum TimeFormat : int {
  FMT_SECONDS = 1,   // seconds since the start of the reference year
  FMT_MINUTES = 2,   // minutes and seconds
  FMT_HOURS = 3,     // hours, minutes and seconds
  FMT_ORDINAL = 4,   // day of year, year and time of day
  FMT_MONTHDAY = 5,  // month, day of month, year and time of day
  FMT_DTG = 6        // date-time group
};

class TimeFormatter {
public:
  virtual ~TimeFormatter() = default;

  virtual std::string toString(const TimeStamp& stamp, int referenceYear,
                               std::uint16_t precision) const = 0;
  virtual bool canConvert(const std::string& text) const = 0;
  virtual int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const = 0;
};

// The fallback formatter: writes the stamp's own seconds as one number and
// reads nothing.
class NullTimeFormatter : public TimeFormatter {
public:
  // The seconds since the start of the stamp's own reference year (the
  // referenceYear argument is ignored) in general notation with `precision`
  // significant digits (0 acts as 1): 3725.5 gives "3.73e+03" at 3, "3725.5"
  // at 6.
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;
  // Always false.
  bool canConvert(const std::string& text) const override;
  // Always 1, with MIN_TIME_STAMP in the stamp.
  int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const override;
};

}  // namespace korvCore

#endif
