#ifndef KORV_CORE_TIMEFORMATTERREGISTRY_H
#define KORV_CORE_TIMEFORMATTERREGISTRY_H

// korvCore::TimeFormatterRegistry: writes a time stamp in a chosen TimeFormat
// and reads a time text with the first formatter that accepts it.
//
// It holds one formatter for each format 1 .. 6, a list of custom formatters
// that take part only in reading (the constructor registers the six older
// layouts of core/DeprecatedTimeFormatters.h), and a NullTimeFormatter
// fallback that accepts nothing.
//
// Reading asks, in this order: the formatter that accepted the previous text,
// the custom formatters in registration order, then formats 1 to 6. A run of
// texts of one layout therefore costs one acceptance test per text.
//
// Threads: a lookup by text remembers the formatter that matched, also
// through the const operations, so one registry must not be read from by two
// threads at once. Writing only reads the table.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/TimeFormatter.h"

namespace korvCore {

class TimeFormatterRegistry {
public:
  // wrap: formats 2 and 3 are written by the wrapped minutes and hours
  // formatters (minutes within the hour, hours within the day); reading is
  // the same either way.
  explicit TimeFormatterRegistry(bool wrap);
  virtual ~TimeFormatterRegistry();

  // The formatter of the format; the fallback for any value but 1 .. 6.
  const TimeFormatter& formatter(TimeFormat format) const;
  // The formatter that accepts the text (see the order above); the fallback
  // when none does. Remembers the formatter that matched.
  const TimeFormatter& formatter(const std::string& text) const;

  // The text the format's formatter writes for the stamp.
  std::string toString(TimeFormat format, const TimeStamp& stamp, int referenceYear,
                       std::uint16_t precision) const;
  // fromString of the formatter that accepts the text, its result unchanged:
  // 0 read; 1 not read, with that formatter's failure value in the stamp
  // (MIN_TIME_STAMP when no formatter accepts the text).
  int fromString(const std::string& text, TimeStamp& stamp, int referenceYear) const;

  // Appends a formatter to the custom list (an empty pointer is ignored; the
  // same formatter may be listed twice). Custom formatters are asked before
  // formats 1 .. 6 when a text is read.
  void registerCustomFormatter(std::shared_ptr<TimeFormatter> formatter);

private:
  std::map<TimeFormat, std::shared_ptr<TimeFormatter>> formatters_;
  std::vector<std::shared_ptr<TimeFormatter>> customFormatters_;
  std::shared_ptr<TimeFormatter> nullFormatter_;
  // A cache of the last lookup by text, not part of the registry's value.
  mutable std::shared_ptr<TimeFormatter> lastMatch_;
};

}  // namespace korvCore

#endif
