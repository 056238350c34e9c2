#include "core/TimeStamp.h"

#include <cmath>
#include <cstdlib>

#include "core/CalendarUtils.h"
#include "core/SystemTime.h"

namespace korvCore {

namespace {

constexpr int MIN_YEAR = 1970;
constexpr int MAX_YEAR = 2200;
constexpr int INFINITE_YEAR = 16384;
constexpr std::int64_t SECONDS_PER_DAY = 86400;
// A 365-day year.
constexpr std::int64_t SECONDS_PER_COMMON_YEAR = 31536000;

// Values of MIN_TIME_STAMP and MAX_TIME_STAMP, written out so normalisation
// does not depend on the order in which the constants are built.
constexpr std::int64_t MAX_WHOLE_SECONDS = 31535999;
constexpr std::int32_t MAX_NANOSECONDS = 999999;

std::int64_t secondsInYear(int year) { return daysPerYear(year) * SECONDS_PER_DAY; }

// floor(a / b) for b > 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

// Days from 1 January of the proleptic Gregorian year `year` (any full year,
// also before 1900) to 1 January 1970.
std::int64_t daysUntil1970(std::int64_t year) {
  // Days from a fixed origin to 1 January of a year: 365 per year plus the
  // leap years before it.
  auto daysBefore = [](std::int64_t y) {
    const std::int64_t p = y - 1;
    return 365 * y + floorDiv(p, 4) - floorDiv(p, 100) + floorDiv(p, 400);
  };
  return daysBefore(1970) - daysBefore(year);
}

}  // namespace

TimeStamp::TimeStamp() : referenceYear_(currentYear()), seconds_() { fix_(); }

TimeStamp::TimeStamp(int referenceYear, const Seconds& seconds) { setTime(referenceYear, seconds); }

void TimeStamp::setTime(int referenceYear, const Seconds& seconds) {
  referenceYear_ = referenceYear;
  seconds_ = seconds;
  fix_();
}

int TimeStamp::fixRequired_() const {
  const double s = seconds_.convert_();
  if (s < 0.0) return 1;
  if (s >= static_cast<double>(secondsInYear(referenceYear_))) return 2;
  return 0;
}

void TimeStamp::fix_() {
  const Seconds zero;
  const auto becomeMin = [this] {
    referenceYear_ = MIN_YEAR;
    seconds_ = Seconds();
  };
  const auto becomeMax = [this] {
    referenceYear_ = MAX_YEAR;
    seconds_ = Seconds(MAX_WHOLE_SECONDS, MAX_NANOSECONDS);
  };

  if (referenceYear_ == INFINITE_YEAR) {
    seconds_ = zero;
    return;
  }
  if (referenceYear_ > MAX_YEAR) {
    becomeMax();
    return;
  }
  if (referenceYear_ < MIN_YEAR) {
    // Count the instant from 1970 instead. Seconds that stay before 1970 give
    // the minimum; seconds that reach into 1970 or later keep their instant.
    const std::int64_t offset = daysUntil1970(referenceYear_) * SECONDS_PER_DAY;
    std::int64_t since1970 = 0;
    if (__builtin_sub_overflow(seconds_.getSeconds(), offset, &since1970) || since1970 < 0) {
      becomeMin();
      return;
    }
    referenceYear_ = MIN_YEAR;
    seconds_ = Seconds(since1970, seconds_.getNanoseconds());
  }

  if ((seconds_.getSeconds() == 0 && seconds_.getNanoseconds() == 0) || fixRequired_() == 0) {
    return;
  }

  // Whole 365-day years in the seconds; the leap days are corrected below.
  const double years = std::floor(seconds_.convert_() / static_cast<double>(SECONDS_PER_COMMON_YEAR));
  if (std::fabs(years) > MAX_YEAR - MIN_YEAR + 1) {
    if (years < 0) {
      becomeMin();
    } else {
      becomeMax();
    }
    return;
  }
  const int n = static_cast<int>(years);
  int newYear = referenceYear_ + n;
  Seconds s = seconds_ - Seconds(n * SECONDS_PER_COMMON_YEAR, 0);
  s = s - Seconds((leapDays(newYear - 1900) - leapDays(referenceYear_ - 1900)) * SECONDS_PER_DAY, 0);

  // The estimate is off by at most one year.
  if (s.getSeconds() < 0) {
    --newYear;
    s = s + Seconds(secondsInYear(newYear), 0);
  } else if (s.getSeconds() >= secondsInYear(newYear)) {
    s = s - Seconds(secondsInYear(newYear), 0);
    ++newYear;
  }

  if (newYear < MIN_YEAR) {
    becomeMin();
  } else if (newYear > MAX_YEAR) {
    becomeMax();
  } else {
    referenceYear_ = newYear;
    seconds_ = s;
  }
}

Seconds TimeStamp::secondsSinceRefYear(int referenceYear) const {
  if (referenceYear == referenceYear_) {
    return seconds_;
  }
  return *this - TimeStamp(referenceYear, Seconds());
}

TimeStamp TimeStamp::operator+(const Seconds& span) const {
  return TimeStamp(referenceYear_, seconds_ + span);
}

TimeStamp TimeStamp::operator-(const Seconds& span) const {
  return TimeStamp(referenceYear_, seconds_ - span);
}

Seconds TimeStamp::operator-(const TimeStamp& other) const {
  if (referenceYear_ == INFINITE_YEAR || other.referenceYear_ == INFINITE_YEAR) {
    return Seconds();
  }
  const int d = referenceYear_ - other.referenceYear_;
  if (std::abs(d) > MAX_YEAR - MIN_YEAR) {
    return Seconds();
  }
  if (d == 0) {
    return seconds_ - other.seconds_;
  }
  if (d > 0) {
    // The rest of the other stamp's year, the whole years between, and this
    // stamp's part of its own year.
    Seconds result = Seconds(secondsInYear(other.referenceYear_), 0) - other.seconds_;
    for (int y = other.referenceYear_ + 1; y < referenceYear_; ++y) {
      result = result + Seconds(secondsInYear(y), 0);
    }
    return result + seconds_;
  }
  // This stamp is in an earlier year: the mirror image, negated exactly.
  Seconds result = Seconds() - other.seconds_;
  for (int y = other.referenceYear_ - 1; y > referenceYear_; --y) {
    result = result - Seconds(secondsInYear(y), 0);
  }
  return result - (Seconds(secondsInYear(referenceYear_), 0) - seconds_);
}

int TimeStamp::compare_(const TimeStamp& other) const {
  if (referenceYear_ > other.referenceYear_) return 2;
  if (referenceYear_ < other.referenceYear_) return 0;
  return seconds_.compare(other.seconds_);
}

void TimeStamp::getTimeComponents(std::uint32_t& days, std::uint32_t& hours, std::uint32_t& minutes,
                                  std::uint32_t& seconds) const {
  // Normalised stamps never have negative seconds.
  const std::int64_t whole = seconds_.getSeconds();
  std::int64_t rest = whole % SECONDS_PER_DAY;
  days = static_cast<std::uint32_t>(whole / SECONDS_PER_DAY);
  hours = static_cast<std::uint32_t>(rest / 3600);
  rest %= 3600;
  minutes = static_cast<std::uint32_t>(rest / 60);
  seconds = static_cast<std::uint32_t>(rest % 60);
}

double getFactor(const TimeStamp& start, const TimeStamp& value, const TimeStamp& end) {
  if (value.compare_(start) != 2) {
    return 0.0;
  }
  if (value.compare_(end) != 0) {
    return 1.0;
  }
  const Seconds span = end - start;
  if (span.getSeconds() == 0 && span.getNanoseconds() == 0) {
    return 1.0;
  }
  return ((value - start) / span).convert_();
}

}  // namespace korvCore
