#ifndef KORV_CORE_TIMESTAMP_H
#define KORV_CORE_TIMESTAMP_H

// korvCore::TimeStamp: a point in time held as a reference year plus the
// korvCore::Seconds elapsed since 00:00:00 UTC on 1 January of that year.
//
// Every constructor and setTime normalise the stamp: afterwards its seconds
// lie in [0, length of the reference year) and the reference year in
// 1970 .. 2200 (Gregorian leap years, no leap seconds, no time zones).
// Instants before 1970 become MIN_TIME_STAMP, instants after 2200 become
// MAX_TIME_STAMP. A reference year before 1970 is allowed as input: the
// stamp keeps its instant when the seconds reach into 1970 or later (1969 plus
// 366 days is 2 January 1970). The reference year 16384 is the infinite time
// stamp; it always has zero seconds.

#include <cstdint>

#include "core/Seconds.h"

namespace korvCore {

class TimeStamp {
public:
  // 00:00:00 on 1 January of the current UTC year (MAX_TIME_STAMP when the
  // system clock gives no year).
  TimeStamp();
  // The instant `seconds` after the start of `referenceYear`, normalised.
  TimeStamp(int referenceYear, const Seconds& seconds);

  // Sets the stamp to the instant `seconds` after the start of
  // `referenceYear`, normalised.
  void setTime(int referenceYear, const Seconds& seconds);

  int referenceYear() const { return referenceYear_; }
  // The seconds since the start of the stamp's own reference year.
  const Seconds& secondsSinceRefYear() const { return seconds_; }
  // The same instant counted from the start of `referenceYear` (negative for
  // a reference year after the stamp). The start of that year is itself a
  // normalised stamp: a year before 1970 counts from 1970, a year after 2200
  // from MAX_TIME_STAMP, and 16384 gives zero.
  Seconds secondsSinceRefYear(int referenceYear) const;

  // The stamp moved by a span, normalised.
  TimeStamp operator+(const Seconds& span) const;
  TimeStamp operator-(const Seconds& span) const;
  // The span from `other` to this stamp; zero when either stamp is infinite.
  Seconds operator-(const TimeStamp& other) const;

  // 0 when this is earlier, 1 when equal (one-nanosecond tolerance, see
  // Seconds::compare), 2 when later.
  int compare_(const TimeStamp& other) const;

  bool operator==(const TimeStamp& other) const { return compare_(other) == 1; }
  bool operator!=(const TimeStamp& other) const { return compare_(other) != 1; }
  bool operator<(const TimeStamp& other) const { return compare_(other) == 0; }
  bool operator>(const TimeStamp& other) const { return compare_(other) == 2; }
  bool operator<=(const TimeStamp& other) const { return compare_(other) != 2; }
  bool operator>=(const TimeStamp& other) const { return compare_(other) != 0; }

  // The whole seconds (nanoseconds ignored) split into the 0-based day of the
  // year, hours, minutes and seconds.
  void getTimeComponents(std::uint32_t& days, std::uint32_t& hours, std::uint32_t& minutes,
                         std::uint32_t& seconds) const;

private:
  // 1 when the seconds are negative, 2 when they reach the end of the
  // reference year, 0 when they lie inside it.
  int fixRequired_() const;
  // Normalises the stamp (see the note at the top).
  void fix_();

  std::int32_t referenceYear_ = 1970;
  Seconds seconds_;
};

// Reference year 16384, zero seconds.
inline const TimeStamp INFINITE_TIME_STAMP{16384, Seconds()};
// 00:00:00 on 1 January 1970.
inline const TimeStamp MIN_TIME_STAMP{1970, Seconds()};
// 2200, 31535999 s and 999999 ns: the last whole second of 2200 plus
// 0.000999999 s.
inline const TimeStamp MAX_TIME_STAMP{2200, Seconds(31535999, 999999)};

// Where `value` lies between `start` and `end`, from 0.0 to 1.0: 0.0 when value
// is not later than start, 1.0 when it is not earlier than end or when end
// equals start, otherwise (value - start) / (end - start).
double getFactor(const TimeStamp& start, const TimeStamp& value, const TimeStamp& end);

}  // namespace korvCore

#endif
