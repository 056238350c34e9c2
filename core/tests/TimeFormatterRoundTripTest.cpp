// Every time formatter against reference texts from Python's datetime
// (data/timeformat_reference.csv, written by data/timeformat_gen.py), and the
// round trip: what a formatter writes, the same formatter reads back, within
// half a unit of the written precision.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/DeprecatedTimeFormatters.h"
#include "core/DtgTimeFormatter.h"
#include "core/HoursTimeFormatter.h"
#include "core/MinutesTimeFormatter.h"
#include "core/MonthDayTimeFormatter.h"
#include "core/OrdinalTimeFormatter.h"
#include "core/SecondsTimeFormatter.h"
#include "core/TimeFormatterDetail.h"
#include "core/tests/CalendarTables.h"
#include "core/tests/TimeFormatterSupport.h"

namespace {

using korvCore::Seconds;
using korvCore::TimeFormatter;
using korvCore::TimeStamp;
using korvCoreTest::DAY;
using korvCoreTest::stampAt;

enum class Kind {
  ELAPSED,           // counts from the reference year
  CALENDAR,          // names its own date
  CALENDAR_YEARLESS  // names a date in the reference year
};

struct Subject {
  const char* name;
  std::shared_ptr<TimeFormatter> formatter;
  Kind kind;
  std::int64_t period;  // wrapped layouts: what they read back is the value modulo this
  int firstYear;        // years the layout can name
  int lastYear;
  // Yearless layouts: the reader of the text written when rounding carries
  // the stamp out of the reference year (that text names the year).
  std::shared_ptr<TimeFormatter> withYear;
  // Extra tolerance in seconds: the plain seconds layout writes a double.
  double slack;
  std::size_t column;  // in the reference table
};

std::vector<Subject> subjects() {
  using namespace korvCore;
  using namespace korvCore::Deprecated;
  const auto ordinal = std::make_shared<OrdinalTimeFormatter>();
  const auto weekdayYear = std::make_shared<WKD_MON_MD_HHMMSS_YYYY_Formatter>();
  return {
      {"seconds", std::make_shared<SecondsTimeFormatter>(), Kind::ELAPSED, 0, 1970, 2200, nullptr,
       2e-8, 5},
      {"minutes", std::make_shared<MinutesTimeFormatter>(), Kind::ELAPSED, 0, 1970, 2200, nullptr,
       2e-9, 6},
      {"minutes wrapped", std::make_shared<MinutesWrappedTimeFormatter>(), Kind::ELAPSED, 3600,
       1970, 2200, nullptr, 2e-9, 7},
      {"hours", std::make_shared<HoursTimeFormatter>(), Kind::ELAPSED, 0, 1970, 2200, nullptr,
       2e-9, 8},
      {"hours wrapped", std::make_shared<HoursWrappedTimeFormatter>(), Kind::ELAPSED, 86400, 1970,
       2200, nullptr, 2e-9, 9},
      {"ordinal", ordinal, Kind::CALENDAR, 0, 1970, 2200, nullptr, 2e-9, 10},
      {"month-day", std::make_shared<MonthDayTimeFormatter>(), Kind::CALENDAR, 0, 1970, 2200,
       nullptr, 2e-9, 11},
      {"dtg", std::make_shared<DtgTimeFormatter>(), Kind::CALENDAR, 0, 1970, 2069, nullptr, 2e-9,
       12},
      {"ddd", std::make_shared<DDD_HHMMSS_Formatter>(), Kind::CALENDAR_YEARLESS, 0, 1970, 2200,
       ordinal, 2e-9, 13},
      {"ddd yyyy", std::make_shared<DDD_HHMMSS_YYYY_Formatter>(), Kind::CALENDAR, 0, 1970, 2200,
       nullptr, 2e-9, 14},
      {"wkd yyyy", weekdayYear, Kind::CALENDAR, 0, 1970, 2200, nullptr, 2e-9, 15},
      {"wkd", std::make_shared<WKD_MON_MD_HHMMSS_Formatter>(), Kind::CALENDAR_YEARLESS, 0, 1970,
       2200, weekdayYear, 2e-9, 16},
      {"mon md yyyy", std::make_shared<MON_MD_HHMMSS_YYYY_Formatter>(), Kind::CALENDAR, 0, 1970,
       2200, nullptr, 2e-9, 17},
      {"md mon yyyy", std::make_shared<MD_MON_YYYY_HHMMSS_Formatter>(), Kind::CALENDAR, 0, 1970,
       2200, nullptr, 2e-9, 18},
  };
}

double halfUnit(int precision) { return precision < 9 ? 0.5 * std::pow(10.0, -precision) : 0.0; }

// The reference year a subject is written with.
int writingYear(const Subject& s, const TimeStamp& stamp, int referenceYear) {
  return s.kind == Kind::CALENDAR_YEARLESS ? stamp.referenceYear() : referenceYear;
}

// Reads `text` back with the subject's formatter and compares with the stamp it
// was written from.
testing::AssertionResult readsBack(const Subject& s, const TimeStamp& stamp, int referenceYear,
                                   int precision, const std::string& text) {
  const TimeFormatter* reader = s.formatter.get();
  bool acceptable = true;
  if (s.kind == Kind::CALENDAR_YEARLESS) {
    const TimeStamp rounded =
        korvCore::timeformat::roundedStamp(stamp, static_cast<std::uint16_t>(precision));
    if (rounded.referenceYear() != stamp.referenceYear()) {
      reader = s.withYear.get();
    } else {
      // The acceptance test of the yearless layouts uses 1970: day 366 and
      // 29 February are read but not accepted.
      acceptable = text.compare(0, 4, "366 ") != 0 && text.find(" Feb 29 ") == std::string::npos;
    }
  }
  if (acceptable && !reader->canConvert(text)) {
    return testing::AssertionFailure() << "'" << text << "' is not accepted";
  }
  const int readingYear = writingYear(s, stamp, referenceYear);
  TimeStamp back = stampAt(2150, 7);
  if (reader->fromString(text, back, readingYear) != 0) {
    return testing::AssertionFailure() << "'" << text << "' is not read";
  }
  const double tolerance = halfUnit(precision) + s.slack;
  double error = 0.0;
  if (s.kind == Kind::ELAPSED) {
    const Seconds value = stamp.secondsSinceRefYear(referenceYear);
    if ((text[0] == '-') != korvCore::timeformat::isNegative(value)) {
      return testing::AssertionFailure() << "'" << text << "' has the wrong sign";
    }
    Seconds difference = back.secondsSinceRefYear(referenceYear) - value;
    if (s.period != 0) {
      // Whole periods taken off exactly, before the difference becomes a double.
      const double periods =
          std::round(static_cast<double>(difference.getSeconds()) / static_cast<double>(s.period));
      difference = difference - Seconds(static_cast<std::int64_t>(periods) * s.period, 0);
    }
    error = difference.convert_();
  } else {
    error = (back - stamp).convert_();
  }
  if (std::fabs(error) > tolerance) {
    return testing::AssertionFailure() << "'" << text << "' reads back " << error
                                       << " s away (tolerance " << tolerance << ")";
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult writesAndReadsBack(const Subject& s, const TimeStamp& stamp,
                                            int referenceYear, int precision) {
  const std::string text = s.formatter->toString(stamp, writingYear(s, stamp, referenceYear),
                                                 static_cast<std::uint16_t>(precision));
  return readsBack(s, stamp, referenceYear, precision, text)
         << " [" << s.name << ", stamp " << stamp.referenceYear() << " + "
         << korvCoreTest::describe(stamp.secondsSinceRefYear()) << ", reference year "
         << referenceYear << ", precision " << precision << "]";
}

TEST(TimeFormatterReference, WritesThePythonTexts) {
  const std::vector<Subject> all = subjects();
  const auto rows = korvCoreTest::readTable("timeformat_reference.csv", 19);
  ASSERT_GE(rows.size(), 400u);
  for (const auto& row : rows) {
    const TimeStamp stamp = stampAt(std::stoi(row[0]), std::stoll(row[1]), std::stoi(row[2]) * 1000);
    const int referenceYear = std::stoi(row[3]);
    const int precision = std::stoi(row[4]);
    for (const Subject& s : all) {
      SCOPED_TRACE(testing::Message() << s.name << ": " << row[0] << " + " << row[1] << "."
                                      << row[2] << " s, reference year " << referenceYear
                                      << ", precision " << precision);
      const std::string text = s.formatter->toString(
          stamp, writingYear(s, stamp, referenceYear), static_cast<std::uint16_t>(precision));
      EXPECT_EQ(text, row[s.column]);
      // A two-digit year names only 1970 .. 2069.
      const int year = korvCore::timeformat::roundedStamp(stamp, static_cast<std::uint16_t>(precision))
                           .referenceYear();
      if (year >= s.firstYear && year <= s.lastYear) {
        EXPECT_TRUE(readsBack(s, stamp, referenceYear, precision, row[s.column]));
      }
    }
  }
}

// Texts read and written again come back unchanged.
TEST(TimeFormatterRoundTrip, TextsComeBackUnchanged) {
  struct Case {
    const char* subject;
    const char* text;
    int precision;
  };
  const Case cases[] = {
      {"ordinal", "032 2020 01:02:03.5", 1},
      {"month-day", "Feb 29 2020 06:00:00", 0},
      {"dtg", "290630:05.25 Z Feb20", 2},
      {"seconds", "-12.25", 2},
      {"minutes", "-5:30", 0},
      {"hours", "-1:00:30", 0},
      {"ddd", "060 6:00:00", 0},
      {"ddd yyyy", "060 6:00:00 2020", 0},
      {"wkd yyyy", "Sat Feb 29 06:00:00.000 2020", 3},
      {"md mon yyyy", "29 Feb 2020 06:00:00", 0},
  };
  const std::vector<Subject> all = subjects();
  for (const Case& c : cases) {
    const Subject* found = nullptr;
    for (const Subject& s : all) {
      if (std::string(s.name) == c.subject) found = &s;
    }
    ASSERT_NE(found, nullptr) << c.subject;
    const Subject& s = *found;
    SCOPED_TRACE(testing::Message() << s.name << ": '" << c.text << "'");
    TimeStamp stamp;
    ASSERT_TRUE(s.formatter->canConvert(c.text));
    ASSERT_EQ(s.formatter->fromString(c.text, stamp, 2020), 0);
    EXPECT_EQ(s.formatter->toString(stamp, 2020, static_cast<std::uint16_t>(c.precision)), c.text);
  }
}

// Instants where rounding carries: the last nanosecond of a day, of a common
// and a leap year, and 28 February of a century year without a leap day.
TEST(TimeFormatterRoundTrip, EdgeInstants) {
  const TimeStamp edges[] = {
      stampAt(2019, 365 * DAY - 1, 999999999), stampAt(2020, 366 * DAY - 1, 999999999),
      stampAt(2020, DAY - 1, 999999999),       stampAt(2020, 59 * DAY - 1, 999999999),
      stampAt(2020, 59 * DAY + 43200),         stampAt(1970, 0),
      stampAt(1970, 1, 1),                     stampAt(2100, 59 * DAY - 1, 999500000),
      stampAt(2199, 365 * DAY - 1, 999999999), stampAt(2068, 31 * DAY - 1, 999999999),
  };
  for (const Subject& s : subjects()) {
    for (const TimeStamp& stamp : edges) {
      if (stamp.referenceYear() < s.firstYear || stamp.referenceYear() >= s.lastYear) continue;
      for (const int precision : {0, 1, 3, 8, 9, 12}) {
        for (const int referenceYear : {stamp.referenceYear(), stamp.referenceYear() + 1}) {
          EXPECT_TRUE(writesAndReadsBack(s, stamp, referenceYear, precision));
        }
      }
    }
  }
}

// Seeded random times two years either side of a reference year, so the
// elapsed layouts see negative values half of the time; a quarter of them
// within a millisecond of midnight.
TEST(TimeFormatterRoundTrip, RandomTimes) {
  constexpr int SAMPLES = 3000;
  std::mt19937_64 random(0x6b6f7276);
  for (const Subject& s : subjects()) {
    std::uniform_int_distribution<int> years(s.firstYear + 2, std::min(s.lastYear - 3, 2197));
    std::uniform_int_distribution<std::int64_t> offsets(-730 * DAY, 730 * DAY);
    std::uniform_int_distribution<std::int64_t> days(-730, 730);
    std::uniform_int_distribution<std::int32_t> nanos(0, 999999999);
    std::uniform_int_distribution<std::int32_t> lastMilli(999000000, 999999999);
    std::uniform_int_distribution<int> precisions(0, 10);
    std::bernoulli_distribution nearMidnight(0.25);
    int failures = 0;
    for (int i = 0; i < SAMPLES && failures < 10; ++i) {
      const int referenceYear = years(random);
      const bool late = nearMidnight(random);
      const std::int64_t whole = late ? days(random) * DAY - 1 : offsets(random);
      const TimeStamp stamp = stampAt(referenceYear, whole, late ? lastMilli(random) : nanos(random));
      const testing::AssertionResult result =
          writesAndReadsBack(s, stamp, referenceYear, precisions(random));
      if (!result) ++failures;
      EXPECT_TRUE(result);
    }
  }
}

}  // namespace
