/*
 * Does arithmetic on spans kept as whole seconds plus nanoseconds. Sums, differences and rounding
 * may leave the nanoseconds out of range for a moment, then call fix_, which carries them into the
 * whole seconds. Products and quotients are computed as doubles and come back through the double
 * constructor. Overflow raises no error but ends at the nearest limit.
 */
#include "core/Seconds.h"

#include <cmath>
#include <limits>

namespace korvCore {

namespace {

constexpr std::int64_t NANOS_PER_SECOND = 1000000000;
constexpr std::int64_t MAX_WHOLE = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN_WHOLE = std::numeric_limits<std::int64_t>::min();
// 2^63: the first double beyond the signed 64-bit range.
constexpr double TWO_POW_63 = 9223372036854775808.0;

}  // namespace

Seconds::Seconds(double seconds) { convert_(seconds); }

Seconds::Seconds(std::int64_t wholeSeconds, std::int32_t nanoseconds)
    : seconds_(wholeSeconds), nanoseconds_(nanoseconds) {
  fix_();
}

void Seconds::convert_(double x) {
  // NaN and values beyond 64 bits must be caught before the cast below, where converting them
  // would be undefined. NaN fails both range comparisons, so it needs its own test.
  if (std::isnan(x)) {
    seconds_ = 0;
    nanoseconds_ = 0;
    return;
  }
  if (x >= TWO_POW_63) {
    seconds_ = MAX_WHOLE;
    nanoseconds_ = 0;
    return;
  }
  if (x <= -TWO_POW_63) {
    seconds_ = MIN_WHOLE;
    nanoseconds_ = 0;
    return;
  }
  const double whole = std::trunc(x);
  const double fraction = x - whole;
  seconds_ = static_cast<std::int64_t>(whole);
  // Rounded half away from zero; |result| <= 1000000000 fits 32 bits.
  nanoseconds_ = static_cast<std::int32_t>(x >= 0.0 ? 1e9 * (fraction + 5e-10)
                                                    : 1e9 * (fraction - 5e-10));
  // For -1.5 the parts are -1 and -500000000, which become -2 and 500000000; 0.9999999996 rounds
  // to 1000000000 ns and becomes 1 s.
  fix_();
}

double Seconds::convert_() const {
  return static_cast<double>(seconds_) + static_cast<double>(nanoseconds_) * 1e-9;
}

void Seconds::fix_() {
  std::int64_t carry = 0;
  std::int64_t nanos = nanoseconds_;
  if (nanos < -(NANOS_PER_SECOND - 1) || nanos > NANOS_PER_SECOND - 1) {
    carry = nanos / NANOS_PER_SECOND;
    nanos -= carry * NANOS_PER_SECOND;
  }
  if (nanos < 0) {
    --carry;
    nanos += NANOS_PER_SECOND;
  }
  std::int64_t whole = 0;
  if (__builtin_add_overflow(seconds_, carry, &whole)) {
    seconds_ = carry > 0 ? MAX_WHOLE : MIN_WHOLE;
    nanoseconds_ = 0;
    return;
  }
  seconds_ = whole;
  nanoseconds_ = static_cast<std::int32_t>(nanos);
}

Seconds Seconds::operator+(const Seconds& other) const {
  Seconds result;
  // A sum overflows only when both operands have the same sign, so the sign of one tells which
  // limit was passed.
  if (__builtin_add_overflow(seconds_, other.seconds_, &result.seconds_)) {
    return other.seconds_ > 0 ? Seconds(MAX_WHOLE, 0) : Seconds(MIN_WHOLE, 0);
  }
  // Both parts lie in 0 .. 999999999, so their sum fits 32 bits.
  result.nanoseconds_ = nanoseconds_ + other.nanoseconds_;
  result.fix_();
  return result;
}

Seconds Seconds::operator-(const Seconds& other) const {
  Seconds result;
  if (__builtin_sub_overflow(seconds_, other.seconds_, &result.seconds_)) {
    return other.seconds_ < 0 ? Seconds(MAX_WHOLE, 0) : Seconds(MIN_WHOLE, 0);
  }
  result.nanoseconds_ = nanoseconds_ - other.nanoseconds_;
  result.fix_();
  return result;
}

Seconds Seconds::operator*(const Seconds& other) const {
  const double factor = other.convert_();
  if (factor == 0.0 || (seconds_ == 0 && nanoseconds_ == 0)) {
    return ZERO_SECONDS;
  }
  return Seconds(convert_() * factor);
}

Seconds Seconds::operator/(const Seconds& other) const {
  const double divisor = other.convert_();
  if (divisor == 0.0) {
    return ZERO_SECONDS;
  }
  return Seconds(convert_() / divisor);
}

Seconds Seconds::rounded(std::uint16_t precision) const {
  // From 9 on, u would truncate to 0 and the division below would divide by zero.
  if (precision > 8) {
    return *this;
  }
  // u is 10^(8 - precision): rounding keeps 9 - precision fewer digits.
  const std::int64_t u = static_cast<std::int64_t>(std::pow(10.0, 8 - precision));
  // For 0.9999 s at precision 3, u is 100000: (999900000 + 500000) / 1000000 gives 1000, and times
  // 1000000 that is 1000000000, a full second for fix_ to carry.
  const std::int64_t nanos = ((nanoseconds_ + 5 * u) / (10 * u)) * u * 10;
  Seconds result;
  result.seconds_ = seconds_;
  result.nanoseconds_ = static_cast<std::int32_t>(nanos);  // at most 1000000000
  result.fix_();
  return result;
}

int Seconds::compare(const Seconds& other) const {
  if (seconds_ > other.seconds_) return 2;
  if (seconds_ < other.seconds_) return 0;
  // The tolerance works only within one whole second: 0.999999999 is earlier than 1.000000000.
  // Equality does not chain either: 0 and 1 ns are equal, 1 and 2 ns are equal, but 0 is earlier
  // than 2.
  const std::int64_t diff = static_cast<std::int64_t>(nanoseconds_) - other.nanoseconds_;
  if (diff > 1) return 2;
  if (diff < -1) return 0;
  return 1;
}

}  // namespace korvCore
