#ifndef KORV_CORE_SECONDSTIMEFORMATTER_H
#define KORV_CORE_SECONDSTIMEFORMATTER_H

// Time format 1: elapsed seconds since the start of the reference year as one
// decimal number ("3725.500" at precision 3).

#include <cstdint>
#include <iosfwd>
#include <string>

#include "core/Seconds.h"
#include "core/TimeFormatter.h"

namespace korvCore {

class SecondsTimeFormatter : public TimeFormatter {
public:
  // The seconds since the start of referenceYear, written by toStream.
  std::string toString(const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const override;
  // True for a finite decimal number ("12.5", "+12.5", "1e3"), after
  // enclosing quotes and then surrounding white space are removed.
  bool canConvert(const std::string& text) const override;
  // The number as seconds after the start of referenceYear (the stamp
  // normalises it); 1 with MIN_TIME_STAMP when it is not a number.
  int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const override;

  // Sets the stream's precision to `precision`, its fill to '0' and fixed
  // notation, then writes the value as one number. The stream's own fixed
  // formatting rounds the double (a half-way value may go either way: 12.25
  // gives 12.2 at precision 1). The stream's width, if any, applies.
  static std::ostream& toStream(std::ostream& out, const Seconds& seconds,
                                std::uint16_t precision);
  // A seconds field of a time of day: a decimal number without '+', not
  // starting with '.', with 0 <= value < 60. The text is taken as it stands
  // (no quote removal, no trimming). "5", "05.25", "5." and "-0" pass; "60",
  // ".5", "+5" and " 5" do not.
  static bool isStrictSecondsString(const std::string& text);
};

}  // namespace korvCore

#endif
