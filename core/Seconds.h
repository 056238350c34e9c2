#ifndef KORV_CORE_SECONDS_H
#define KORV_CORE_SECONDS_H

// korvCore::Seconds: a span of time held exactly to the nanosecond as signed
// 64-bit whole seconds plus 32-bit nanoseconds.
//
// The nanoseconds are always kept in 0 .. 999999999, so a negative span has
// negative whole seconds and positive nanoseconds: -0.5 s is (-1 s, 500000000 ns)
// and -1.5 s is (-2 s, 500000000 ns).
//
// Arithmetic that would leave the signed 64-bit range of whole seconds
// saturates at the largest / smallest whole second (with 0 ns), the same
// values a conversion from a huge double gives. Multiplication, division and
// conversion from double go through double arithmetic and are exact only to
// the precision of a double.

#include <cstdint>

namespace korvCore {

class Seconds {
public:
  // Zero.
  constexpr Seconds() = default;
  // From seconds as a double: whole part truncated toward zero, nanoseconds
  // rounded half away from zero; saturates at +-2^63 s. A NaN gives zero.
  explicit Seconds(double seconds);
  // From whole seconds and nanoseconds; nanoseconds outside 0 .. 999999999
  // are carried into the whole seconds.
  Seconds(std::int64_t wholeSeconds, std::int32_t nanoseconds);

  // Sets the value from a double (rules of the double constructor).
  void convert_(double seconds);
  // The value as double seconds: whole seconds + 1e-9 * nanoseconds.
  double convert_() const;

  std::int64_t getSeconds() const { return seconds_; }
  // 0 .. 999999999.
  std::int32_t getNanoseconds() const { return nanoseconds_; }

  // Sum and difference, exact to the nanosecond (saturating, see above).
  Seconds operator+(const Seconds& other) const;
  Seconds operator-(const Seconds& other) const;
  // Product and quotient computed in doubles. Zero when either factor is zero;
  // division by zero gives zero (no error, no infinity).
  Seconds operator*(const Seconds& other) const;
  Seconds operator/(const Seconds& other) const;

  // The value rounded half up to `precision` decimal places (0 .. 8);
  // precision 9 and above returns the value unchanged. Rounding may carry into
  // the whole seconds (0.9999 to 3 places gives 1.000).
  Seconds rounded(std::uint16_t precision) const;

  // 0 when this is earlier (smaller), 1 when equal, 2 when later. Values with
  // the same whole seconds whose nanoseconds differ by at most one count as
  // equal.
  int compare(const Seconds& other) const;

  // Comparisons through compare(), with its one-nanosecond tolerance.
  bool operator==(const Seconds& other) const { return compare(other) == 1; }
  bool operator!=(const Seconds& other) const { return compare(other) != 1; }
  bool operator<(const Seconds& other) const { return compare(other) == 0; }
  bool operator>(const Seconds& other) const { return compare(other) == 2; }
  bool operator<=(const Seconds& other) const { return compare(other) != 2; }
  bool operator>=(const Seconds& other) const { return compare(other) != 0; }

private:
  // Brings the nanoseconds into 0 .. 999999999 (carrying into the seconds).
  void fix_();

  std::int64_t seconds_ = 0;
  std::int32_t nanoseconds_ = 0;
};

// Zero seconds.
inline const Seconds ZERO_SECONDS{};

}  // namespace korvCore

#endif
