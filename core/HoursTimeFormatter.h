#ifndef KORV_CORE_HOURSTIMEFORMATTER_H
#define KORV_CORE_HOURSTIMEFORMATTER_H

// Time format 3: elapsed time since the start of the reference year as hours,
// minutes and seconds ("1:02:05.500"), and the wrapped variant that shows the
// hours within the day. The class-level operations also write, test and read
// the time of day of the calendar formatters.
//
// Reading: after enclosing quotes and surrounding white space are removed the
// text is split at every ':'. A leading '-' (or '+') on the hours applies to
// the whole text: "-1:00:30" is -3630 s.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "core/Seconds.h"
#include "core/TimeFormatter.h"

namespace korvCore {

class HoursTimeFormatter : public TimeFormatter {
public:
  // The seconds since the start of referenceYear, written by toStream.
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;
  // Three fields: integer hours ('+' allowed, no range), minutes 0 .. 59
  // without '+', and a strict seconds field.
  bool canConvert(const std::string& text) const override;
  // The class-level fromString, counted from the start of referenceYear; 1
  // with MIN_TIME_STAMP when the text does not fit.
  int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const override;

  // Three fields: integer hours, integer minutes and decimal seconds, '+'
  // allowed in each and no ranges ("1:75:00" is 8100 s). 0 with the value in
  // `seconds`; 1 with zero seconds when the text does not fit.
  static int fromString(const std::string& text, Seconds& seconds);
  // Rounds as MinutesTimeFormatter::toStream and writes "-" for a negative
  // value, the whole hours as a plain integer in the width and fill the stream
  // has on entry, ":", two-digit minutes, ":", and the seconds with two integer
  // digits and `precision` decimals. Leaves the stream with fill '0', fixed
  // notation and the given precision.
  static std::ostream& toStream(std::ostream& out, const Seconds& seconds,
                                std::uint16_t precision);
  // A time of day: hours 0 .. 23 and minutes 0 .. 59 (integers without sign)
  // and a strict seconds field. "23:59:59.9" and "01:00:00" pass; "24:00:00",
  // "+1:00:00" and "-0:30:00" do not.
  static bool isStrictHoursString(const std::string& text);
};

class HoursWrappedTimeFormatter : public HoursTimeFormatter {
public:
  // The seconds since the start of referenceYear, written by toStream.
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;

  // As HoursTimeFormatter::toStream, showing the rounded value's hours within
  // the day: the magnitude of the rounded value modulo 86400 s, with the sign
  // of the value (86399.96 s at precision 0 is "0:00:00", not "24:00:00").
  static std::ostream& toStream(std::ostream& out, const Seconds& seconds,
                                std::uint16_t precision);
};

}  // namespace korvCore

#endif
