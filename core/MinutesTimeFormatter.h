#ifndef KORV_CORE_MINUTESTIMEFORMATTER_H
#define KORV_CORE_MINUTESTIMEFORMATTER_H

// Time format 2: elapsed time since the start of the reference year as
// minutes and seconds ("62:05.500"), and the wrapped variant that shows the
// minutes within the hour ("2:05.500").
//
// Reading: after enclosing quotes and surrounding white space are removed the
// text is split at every ':'. A leading '-' (or '+') on the minutes applies to
// the whole text: "-5:30" is -330 s, the value the writer wrote it from.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "core/Seconds.h"
#include "core/TimeFormatter.h"

namespace korvCore {

class MinutesTimeFormatter : public TimeFormatter {
public:
  // The seconds since the start of referenceYear, written by toStream.
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;
  // Two fields: an integer count of minutes ('+' allowed, no range) and a
  // strict seconds field (SecondsTimeFormatter::isStrictSecondsString).
  bool canConvert(const std::string& text) const override;
  // Two fields: integer minutes and any decimal seconds ('+' allowed in both,
  // so "5:75" is 375 s). The value counts from the start of referenceYear; 1
  // with MIN_TIME_STAMP when the text does not fit.
  int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const override;

  // Rounds the value half up (toward positive infinity) to `precision`
  // decimals and writes "-" for a negative value (decided before rounding, so
  // -0.04 at precision 1 is "-0:00.0"), the whole minutes as a plain integer in
  // the width and fill the stream has on entry, ":", and the remaining seconds
  // with two integer digits and `precision` decimals. Leaves the stream with
  // fill '0', fixed notation and the given precision.
  static std::ostream& toStream(std::ostream& out, const Seconds& seconds,
                                std::uint16_t precision);
  // Minutes 0 .. 59 (an integer without sign) and a strict seconds field:
  // "59:59" passes, "60:00" and "-1:00" do not.
  static bool isStrictMinutesString(const std::string& text);
};

class MinutesWrappedTimeFormatter : public MinutesTimeFormatter {
public:
  // The seconds since the start of referenceYear, written by toStream.
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;

  // As MinutesTimeFormatter::toStream, showing the rounded value's minutes
  // within the hour: the magnitude of the rounded value modulo 3600 s, with
  // the sign of the value ("-2:05" for -3725.5 s at precision 0; 3599.96 s at
  // precision 1 is "0:00.0", not "60:00.0").
  static std::ostream& toStream(std::ostream& out, const Seconds& seconds,
                                std::uint16_t precision);
};

}  // namespace korvCore

#endif
