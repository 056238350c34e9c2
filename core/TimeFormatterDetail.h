#ifndef KORV_CORE_TIMEFORMATTERDETAIL_H
#define KORV_CORE_TIMEFORMATTERDETAIL_H

// Helpers shared by the time formatters' sources; not for use outside the time
// formatters.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/Seconds.h"
#include "core/TimeStamp.h"

namespace korvCore {
namespace timeformat {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

// removeQuotes, then the characters of STR_WHITE_SPACE_CHARS trimmed from
// both ends (a text of white space only becomes empty).
std::string prepareText(const std::string& text);

// Fields between every `separator`, empty ones kept ("1::2" is three fields,
// a text without the separator one).
std::vector<std::string> splitFields(const std::string& text, char separator);

// The runs of characters other than the blank; several blanks separate like
// one and no token is empty. Only the blank separates.
std::vector<std::string> splitBlanks(const std::string& text);

// prepareText, then splitBlanks.
std::vector<std::string> calendarTokens(const std::string& text);

// |value|, exact to the nanosecond.
Seconds absolute(const Seconds& value);

// True when the value is below zero.
inline bool isNegative(const Seconds& value) { return value.getSeconds() < 0; }

// Writes "-" when `negative`, then minutes and seconds of `magnitude` (not
// negative, already rounded to `precision`): the minutes as a plain integer
// in the width and fill the stream has on entry, ":", and the seconds with two
// integer digits and `precision` decimals.
void writeMinutes(std::ostream& out, bool negative, const Seconds& magnitude,
                  std::uint16_t precision);
// The same with hours, then two-digit minutes and the seconds.
void writeHours(std::ostream& out, bool negative, const Seconds& magnitude,
                std::uint16_t precision);

// The stamp with its seconds rounded to `precision` decimals and normalised
// again, so that a rounding reaching midnight or the end of the year carries
// into the next day or year (at the end of 2200 it clamps to MAX_TIME_STAMP).
TimeStamp roundedStamp(const TimeStamp& stamp, std::uint16_t precision);

// The time stamp `seconds` after the start of `year` when that instant can be
// held without clamping: the year lies in 1970 .. 2200 and the instant from
// 1 January 1970 up to the end of 2200. False otherwise; `stamp` is then left
// alone.
bool makeStamp(int year, const Seconds& seconds, TimeStamp& stamp);

// Sends "<prefix><what>" at severity 2 through korvNotify, when enabled.
void reportFailure(const char* prefix, const char* what);

}  // namespace timeformat
}  // namespace korvCore

#endif
