#include "plugins/proximap/SRTFormat.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <vector>

std::string srtFormat(const char* format, ...)
{
  // One pass into a buffer on the stack for the usual short texts.
  char small[128];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(small, sizeof(small), format, args);
  va_end(args);
  std::string text;
  if (length > 0 && static_cast<std::size_t>(length) < sizeof(small))
    text.assign(small, static_cast<std::size_t>(length));
  else if (length > 0)
  {
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, copy);
    text.assign(buffer.data(), static_cast<std::size_t>(length));
  }
  va_end(copy);
  return text;
}

long long srtRoundHalfAway(double value)
{
  if (std::isnan(value))
    return 0;
  const double shifted = value < 0.0 ? value - 0.5 : value + 0.5;
  // 2^63 as a double; anything at or beyond it does not fit.
  constexpr double LIMIT = 9223372036854775808.0;
  if (shifted >= LIMIT)
    return std::numeric_limits<long long>::max();
  if (shifted <= -LIMIT)
    return std::numeric_limits<long long>::min();
  return static_cast<long long>(shifted);
}
