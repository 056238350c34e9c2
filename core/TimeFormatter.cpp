/*
 * Writes a time stamp as one plain number when no layout applies, and supplies the steps from
 * which the time formatters' readers and writers are built. For reading, text is unquoted and
 * trimmed, cut into fields or tokens, and the resulting year and seconds become a stamp only if
 * nothing has to be clamped. For writing, the value is rounded first and split into hours, minutes
 * and seconds afterwards, with the sign passed separately. The helpers share no state except the
 * width and fill of the caller's stream.
 */
#include "core/TimeFormatter.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "core/Constants.h"
#include "core/SecondsTimeFormatter.h"
#include "core/TimeFormatterDetail.h"
#include "core/Tokenizer.h"
#include "standin/notify/korvNotify.h"

namespace korvCore {

std::string NullTimeFormatter::toString(const TimeStamp& stamp, int /*referenceYear*/,
                                        std::uint16_t precision) const {
  std::ostringstream out;
  // General notation; a precision of 0 acts as 1 there.
  out.precision(precision);
  out << stamp.secondsSinceRefYear().convert_();
  return out.str();
}

bool NullTimeFormatter::canConvert(const std::string& /*text*/) const { return false; }

int NullTimeFormatter::fromString(const std::string& /*text*/, TimeStamp& stamp,
                                  int /*referenceYear*/) const {
  stamp = MIN_TIME_STAMP;
  return 1;
}

namespace timeformat {

// Quotes go first, so white space inside them is trimmed too. White space outside the quotes hides
// them from removeQuotes, and they then stay in the result.
std::string prepareText(const std::string& text) {
  const std::string unquoted = removeQuotes(text);
  const std::size_t first = unquoted.find_first_not_of(STR_WHITE_SPACE_CHARS);
  if (first == std::string::npos) {
    return std::string();
  }
  const std::size_t last = unquoted.find_last_not_of(STR_WHITE_SPACE_CHARS);
  return unquoted.substr(first, last - first + 1);
}

std::vector<std::string> splitFields(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string::npos) {
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, end - start));
    // After a trailing separator start equals the text length, which substr accepts: "1:" gives
    // "1" and an empty field.
    start = end + 1;
  }
}

std::vector<std::string> splitBlanks(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string::npos) {
      break;
    }
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    tokens.push_back(text.substr(start, end - start));
    pos = end;
  }
  return tokens;
}

std::vector<std::string> calendarTokens(const std::string& text) {
  return splitBlanks(prepareText(text));
}

Seconds absolute(const Seconds& value) {
  if (!isNegative(value)) {
    return value;
  }
  return Seconds() - value;
}

void writeMinutes(std::ostream& out, bool negative, const Seconds& magnitude,
                  std::uint16_t precision) {
  // Minutes are cut from the whole seconds, so rounding must come before: a rest of 59.96 rounded
  // later to one decimal would show as 60.0.
  const std::int64_t minutes = magnitude.getSeconds() / 60;
  const Seconds rest = magnitude - Seconds(minutes * 60, 0);
  if (negative) {
    // Unformatted, so that the caller's width applies to the count.
    out.put('-');
  }
  out << minutes << ':';
  // Two integer digits, the decimals and their point: at precision 1 the width is 4, and 65.5 s
  // becomes "1:05.5".
  out.width(precision + 2 + (precision != 0 ? 1 : 0));
  out.fill('0');
  SecondsTimeFormatter::toStream(out, rest, precision);
}

void writeHours(std::ostream& out, bool negative, const Seconds& magnitude,
                std::uint16_t precision) {
  const std::int64_t hours = magnitude.getSeconds() / 3600;
  const Seconds rest = magnitude - Seconds(hours * 3600, 0);
  if (negative) {
    out.put('-');
  }
  out << hours << ':';
  out.fill('0');
  // Set only after the colon, because each formatted output resets the width. The minutes are the
  // next output and take it: 3725.5 s at precision 1 gives "1:02:05.5".
  out.width(2);
  writeMinutes(out, false, rest, precision);
}

TimeStamp roundedStamp(const TimeStamp& stamp, std::uint16_t precision) {
  const int year = stamp.referenceYear();
  return TimeStamp(year, stamp.secondsSinceRefYear(year).rounded(precision));
}

bool makeStamp(int year, const Seconds& seconds, TimeStamp& stamp) {
  constexpr int FIRST_YEAR = 1970;
  constexpr int LAST_YEAR = 2200;
  // The comparison below cannot replace this test: 1969 with zero seconds clamps to the start of
  // 1970 and would still compare equal.
  if (year < FIRST_YEAR || year > LAST_YEAR) {
    return false;
  }
  // Seconds may leave the year as long as the instant can be held: 2024 with -1 s is accepted as
  // the last second of 2023.
  const TimeStamp made(year, seconds);
  // A clamped stamp no longer lies `seconds` after the start of the year.
  if (made.secondsSinceRefYear(year) != seconds) {
    return false;
  }
  stamp = made;
  return true;
}

void reportFailure(const char* prefix, const char* what) {
  if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR)) {
    korvNotify::notify(korvNotify::NOTIFY_ERROR) << prefix << what << std::endl;
  }
}

}  // namespace timeformat
}  // namespace korvCore
