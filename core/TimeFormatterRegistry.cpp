/*
 * Maps a format number to the formatter that writes it, and a text to the formatter that reads it.
 * The constructor fills the format table and the custom list; both lookups fall back to a
 * formatter that accepts nothing, so callers get a usable reference in either case. Lookup by text
 * also updates the remembered match, which steers the next lookup.
 */
#include "core/TimeFormatterRegistry.h"

#include "core/DeprecatedTimeFormatters.h"
#include "core/DtgTimeFormatter.h"
#include "core/HoursTimeFormatter.h"
#include "core/MinutesTimeFormatter.h"
#include "core/MonthDayTimeFormatter.h"
#include "core/OrdinalTimeFormatter.h"
#include "core/SecondsTimeFormatter.h"

namespace korvCore {

// lastMatch_ copies nullFormatter_, which works because nullFormatter_ is declared, and so built,
// first. From here on lastMatch_ is never null during lookups, which use it untested.
TimeFormatterRegistry::TimeFormatterRegistry(bool wrap)
    : nullFormatter_(std::make_shared<NullTimeFormatter>()), lastMatch_(nullFormatter_) {
  formatters_[FMT_SECONDS] = std::make_shared<SecondsTimeFormatter>();
  if (wrap) {
    formatters_[FMT_MINUTES] = std::make_shared<MinutesWrappedTimeFormatter>();
    formatters_[FMT_HOURS] = std::make_shared<HoursWrappedTimeFormatter>();
  } else {
    formatters_[FMT_MINUTES] = std::make_shared<MinutesTimeFormatter>();
    formatters_[FMT_HOURS] = std::make_shared<HoursTimeFormatter>();
  }
  formatters_[FMT_ORDINAL] = std::make_shared<OrdinalTimeFormatter>();
  formatters_[FMT_MONTHDAY] = std::make_shared<MonthDayTimeFormatter>();
  formatters_[FMT_DTG] = std::make_shared<DtgTimeFormatter>();

  // Registration order is search order: if two of these layouts accept a text, the earlier one
  // reads it unless the later one is remembered.
  registerCustomFormatter(std::make_shared<Deprecated::DDD_HHMMSS_Formatter>());
  registerCustomFormatter(std::make_shared<Deprecated::DDD_HHMMSS_YYYY_Formatter>());
  registerCustomFormatter(std::make_shared<Deprecated::MD_MON_YYYY_HHMMSS_Formatter>());
  registerCustomFormatter(std::make_shared<Deprecated::MON_MD_HHMMSS_YYYY_Formatter>());
  registerCustomFormatter(std::make_shared<Deprecated::WKD_MON_MD_HHMMSS_Formatter>());
  registerCustomFormatter(std::make_shared<Deprecated::WKD_MON_MD_HHMMSS_YYYY_Formatter>());
}

TimeFormatterRegistry::~TimeFormatterRegistry() {
  // Released in the reverse order of the fields.
  lastMatch_.reset();
  nullFormatter_.reset();
  customFormatters_.clear();
  formatters_.clear();
}

const TimeFormatter& TimeFormatterRegistry::formatter(TimeFormat format) const {
  const auto found = formatters_.find(format);
  if (found != formatters_.end() && found->second) {
    return *found->second;
  }
  return *nullFormatter_;
}

// The reference outlives later lookups and registrations, since entries are only added and the
// lists keep their formatters alive.
const TimeFormatter& TimeFormatterRegistry::formatter(const std::string& text) const {
  // A remembered formatter wins even over a custom one registered since, if both accept the text.
  if (lastMatch_->canConvert(text)) {
    return *lastMatch_;
  }
  for (const std::shared_ptr<TimeFormatter>& custom : customFormatters_) {
    if (custom != lastMatch_ && custom->canConvert(text)) {
      lastMatch_ = custom;
      return *lastMatch_;
    }
  }
  for (const auto& entry : formatters_) {
    if (entry.second && entry.second != lastMatch_ && entry.second->canConvert(text)) {
      lastMatch_ = entry.second;
      return *lastMatch_;
    }
  }
  // Forgetting the old match makes the next lookup run the full search in its fixed order.
  lastMatch_ = nullFormatter_;
  return *nullFormatter_;
}

std::string TimeFormatterRegistry::toString(TimeFormat format, const TimeStamp& stamp,
                                            int referenceYear, std::uint16_t precision) const {
  return formatter(format).toString(stamp, referenceYear, precision);
}

int TimeFormatterRegistry::fromString(const std::string& text, TimeStamp& stamp,
                                      int referenceYear) const {
  // Acceptance does not guarantee success: if the chosen formatter then returns 1, no other one is
  // tried.
  return formatter(text).fromString(text, stamp, referenceYear);
}

void TimeFormatterRegistry::registerCustomFormatter(std::shared_ptr<TimeFormatter> formatter) {
  if (formatter) {
    customFormatters_.push_back(std::move(formatter));
  }
}

}  // namespace korvCore
