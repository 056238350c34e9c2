#include "core/NumberText.h"

#include <charconv>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <locale.h>
#include <stdlib.h>
#include <system_error>
#include <time.h>

namespace korvCore {

namespace {

// The "C" locale as an object of its own: the process locale is never touched.
// glibc answers "C" with its built-in locale object, so this neither allocates
// nor fails.
locale_t cLocale() {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

std::chars_format charsFormat(char conversion) {
  switch (conversion) {
    case 'f':
      return std::chars_format::fixed;
    case 'e':
      return std::chars_format::scientific;
    default:
      return std::chars_format::general;
  }
}

}  // namespace

double cLocaleStrtod(const char* text, char** end) { return ::strtod_l(text, end, cLocale()); }

double cLocaleStrtod(const std::string& text) { return cLocaleStrtod(text.c_str()); }

int cLocaleSscanf(const char* text, const char* format, ...) {
  // The thread's own locale for the one call: other threads and the process
  // locale are left alone.
  const locale_t previous = ::uselocale(cLocale());
  va_list arguments;
  va_start(arguments, format);
  const int assigned = std::vsscanf(text, format, arguments);
  va_end(arguments);
  ::uselocale(previous);
  return assigned;
}

std::string cLocaleFormat(const char* format, ...) {
  const locale_t previous = ::uselocale(cLocale());
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) {
    std::vsnprintf(text.data(), text.size() + 1, format, again);
  }
  va_end(again);
  va_end(arguments);
  ::uselocale(previous);
  return text;
}

std::size_t cLocaleStrftime(char* buffer, std::size_t size, const char* format, const std::tm* time) {
  return ::strftime_l(buffer, size, format, time, cLocale());
}

std::string realText(double value, char conversion, int precision) {
  if (precision < 0) {
    precision = 6;
  }
  // Room for the 309 integer digits of the largest double written in fixed
  // notation, a sign, a point and the decimals.
  std::string text(static_cast<std::size_t>(precision) + 330, '\0');
  const std::to_chars_result r =
      std::to_chars(text.data(), text.data() + text.size(), value, charsFormat(conversion), precision);
  text.resize(r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - text.data()) : 0);
  return text;
}

std::string realText(double value) {
  char text[32];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ec == std::errc() ? r.ptr : text);
}

std::string zeroFilled(std::string text, int width) {
  const std::size_t wanted = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (text.size() >= wanted) {
    return text;
  }
  const std::size_t signs = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  const bool digits = text.size() > signs && text[signs] >= '0' && text[signs] <= '9';
  text.insert(digits ? signs : 0, wanted - text.size(), digits ? '0' : ' ');
  return text;
}

}  // namespace korvCore
