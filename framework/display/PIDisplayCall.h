#ifndef KORV_FRAMEWORK_DISPLAY_PIDISPLAYCALL_H
#define KORV_FRAMEWORK_DISPLAY_PIDISPLAYCALL_H

// What the display wrappers share beyond the catch-all funnel. Included by the
// family's .cpp files only.

#include <cmath>
#include <limits>

#include "framework/binding/PIBase.h"
#include "framework/binding/PIServiceCall.h"
#include "framework/display/PIDisplayServices.h"

namespace PIKorvid
{
namespace detail
{
// Entity ids, texture ids and other values the host reads through their address:
// the caller's own object goes into pointers.
template <class T>
void* addressOf(const T& value)
{
  return const_cast<T*>(&value);
}

// Whether a host is bound. A few requests carry no slot of their own that tells an
// answer from no answer; they use this after the call to answer a failure instead.
inline bool hostBound() { return g_FunctionMap != nullptr; }

// A double the host supplied, as an int: NaN gives `ifNaN`, values beyond the int
// range the nearest end of it, others truncated toward zero.
inline int toInt(double value, int ifNaN = 0)
{
  if (std::isnan(value))
    return ifNaN;
  if (value >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// A double the host supplied, as a float: beyond the float range an infinity of
// the same sign (the cast itself would be undefined there).
inline float toFloat(double value)
{
  if (value > static_cast<double>(std::numeric_limits<float>::max()))
    return std::numeric_limits<float>::infinity();
  if (value < -static_cast<double>(std::numeric_limits<float>::max()))
    return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

inline int flag(bool value) { return value ? 1 : 0; }
}
}

#endif
