// The ordinal, month-day and date-time-group formatters.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/DtgTimeFormatter.h"
#include "core/MonthDayTimeFormatter.h"
#include "core/OrdinalTimeFormatter.h"
#include "core/tests/TimeFormatterSupport.h"
#include "standin/notify/korvNotify.h"

namespace {

using korvCore::DtgTimeFormatter;
using korvCore::MIN_TIME_STAMP;
using korvCore::MonthDayTimeFormatter;
using korvCore::OrdinalTimeFormatter;
using korvCore::Seconds;
using korvCore::TimeStamp;
using korvCoreTest::DAY;
using korvCoreTest::expectStamp;
using korvCoreTest::stampAt;

// True when one of the captured messages starts with `prefix`.
bool reported(const korvNotify::CaptureSink& sink, const std::string& prefix) {
  for (const korvNotify::Message& m : sink.messages()) {
    // Severity counts too. compare clips the range to the text, so a message shorter than the
    // prefix simply differs.
    if (m.severity == korvNotify::NOTIFY_ERROR && m.text.compare(0, prefix.size(), prefix) == 0) {
      return true;
    }
  }
  return false;
}

struct WriteCase {
  TimeStamp stamp;
  int precision;
  const char* text;
};

// 31 * DAY + 3723 is 31 full days plus 01:02:03, hence ordinal 032. Decimals are rounded, not cut:
// 45296.7 s (12:34:56.7) becomes 12:34:57 at precision 0. The infinite stamp shows that the year
// can need five digits.
TEST(OrdinalTimeFormatter, Writes) {
  const WriteCase cases[] = {
      {stampAt(2020, 31 * DAY + 3723, 500000000), 1, "032 2020 01:02:03.5"},
      {stampAt(2020, 45296, 700000000), 0, "001 2020 12:34:57"},
      {stampAt(2020, 0), 3, "001 2020 00:00:00.000"},
      {stampAt(2020, 0), 0, "001 2020 00:00:00"},
      // The rounding reaches the next year.
      {stampAt(2019, 365 * DAY - 1, 999600000), 3, "001 2020 00:00:00.000"},
      {stampAt(2020, 365 * DAY + 86399), 0, "366 2020 23:59:59"},
      {korvCore::INFINITE_TIME_STAMP, 0, "001 16384 00:00:00"},
  };
  const OrdinalTimeFormatter ordinal;
  for (const WriteCase& c : cases) {
    // The reference year is ignored.
    EXPECT_EQ(ordinal.toString(c.stamp, 1999, static_cast<std::uint16_t>(c.precision)), c.text);
  }
  std::ostringstream out;
  OrdinalTimeFormatter::toStream(out, stampAt(2020, 0), 0);
  // A fresh stream pads with spaces, so finding '0' here shows that toStream leaves its own fill
  // character set on the caller's stream.
  EXPECT_EQ(out.fill(), '0');
}

// convertible is canConvert's answer and status is fromString's return value, 0 for success. They
// are separate because fromString reads some texts that canConvert turns down. The time fields are
// compared only when status is 0, so failing rows hold zeros there.
struct ReadCase {
  const char* text;
  bool convertible;
  int status;
  int year;
  std::int64_t whole;
  std::int32_t nanos;
};

// failureValue is what fromString must store when it refuses a text: MIN_TIME_STAMP for the
// ordinal and month-day formatters, the clock's default stamp for the date-time group.
template <class Formatter>
void checkReads(const Formatter& formatter, const ReadCase* begin, const ReadCase* end,
                const TimeStamp& failureValue) {
  for (const ReadCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(testing::Message() << "'" << c->text << "'");
    EXPECT_EQ(formatter.canConvert(c->text), c->convertible);
    // Preset to a stamp no row expects, so a fromString that did not write its output would be
    // noticed in either branch below.
    TimeStamp stamp = stampAt(2050, 12345);
    EXPECT_EQ(formatter.fromString(c->text, stamp, 2030), c->status);
    if (c->status == 0) {
      expectStamp(stamp, c->year, c->whole, c->nanos);
    } else {
      EXPECT_EQ(stamp, failureValue);
    }
  }
}

// Missing zeros are fine (9:5:7 is 32400 + 300 + 7 = 32707 s), but a tab does not separate tokens.
// Out-of-range hours carry: -1:00:00 on 1 January 2020 gives 2019 at 365 * DAY - 3600. The limits
// of a stamp apply after that carry, so day 365 of 2200 is read at 23:59:59 and refused at
// 24:00:00.
TEST(OrdinalTimeFormatter, Reads) {
  const ReadCase cases[] = {
      {"032 2020 01:02:03.5", true, 0, 2020, 31 * DAY + 3723, 500000000},
      {"001 2020 00:00:00.000", true, 0, 2020, 0, 0},
      {"366 2020 12:00:00", true, 0, 2020, 365 * DAY + 43200, 0},
      {"1 2020 9:5:7", true, 0, 2020, 32707, 0},
      {"\" \t001 2020 00:00:00\t \"", true, 0, 2020, 0, 0},
      // Quotes are removed before trimming: white space outside them keeps
      // them in the first and last tokens.
      {"\t \"001 2020 00:00:00\" \t", false, 1, 0, 0, 0},
      {"001   2020  00:00:00", true, 0, 2020, 0, 0},
      {"366 2021 12:00:00", false, 1, 0, 0, 0},
      {"0001 2020 00:00:00", false, 0, 2020, 0, 0},  // 4 characters: not accepted, but read
      {"001 1900 00:00:00", false, 1, 0, 0, 0},
      {"001 2020 24:00:00", false, 0, 2020, DAY, 0},  // the reader has no upper limits
      {"001 2020 25:00:00", false, 0, 2020, 90000, 0},
      {"001 2020", false, 1, 0, 0, 0},
      {"001 +2020 00:00:00", false, 0, 2020, 0, 0},
      {"000 2020 00:00:00", false, 1, 0, 0, 0},
      {"-01 2020 00:00:00", false, 1, 0, 0, 0},
      {"001 2020 00:00:00 x", false, 1, 0, 0, 0},
      {"001\t2020 00:00:00", false, 1, 0, 0, 0},
      {"", false, 1, 0, 0, 0},
      // Years a time stamp cannot hold are refused, not clamped.
      {"001 1950 00:00:00", true, 1, 0, 0, 0},
      {"001 2500 00:00:00", true, 1, 0, 0, 0},
      {"365 2200 23:59:59", true, 0, 2200, 364 * DAY + 86399, 0},
      {"365 2200 24:00:00", false, 1, 0, 0, 0},   // carries into 2201
      {"001 1970 -1:00:00", false, 1, 0, 0, 0},   // before 1970
      {"001 2020 -1:00:00", false, 0, 2019, 365 * DAY - 3600, 0},
  };
  checkReads(OrdinalTimeFormatter(), std::begin(cases), std::end(cases), MIN_TIME_STAMP);
}

// The text must be plain digits, from 1 to the length of the year: 366 passes for 2020 and fails
// for 2021. A refusal writes 0 to the output. The lower year limit is exclusive, with 1900 refused
// and 1901 accepted.
TEST(OrdinalTimeFormatter, ValidOrdinal) {
  int day = -1;
  EXPECT_TRUE(OrdinalTimeFormatter::isValidOrdinal("366", 2020, day));
  EXPECT_EQ(day, 366);
  EXPECT_TRUE(OrdinalTimeFormatter::isValidOrdinal("007", 2021, day));
  EXPECT_EQ(day, 7);
  for (const char* text : {"366", "0", "-1", "+1", " 1", "1.0", ""}) {
    day = -1;
    EXPECT_FALSE(OrdinalTimeFormatter::isValidOrdinal(text, 2021, day)) << text;
    EXPECT_EQ(day, 0);
  }
  EXPECT_FALSE(OrdinalTimeFormatter::isValidOrdinal("1", 1900, day));
  EXPECT_TRUE(OrdinalTimeFormatter::isValidOrdinal("1", 1901, day));
}

// Months are zero-based, 0 for Jan to 11 for Dec. The lookup ignores case but needs exactly three
// letters; an unknown name gives -1, which monthIntToString shows as Unk.
TEST(MonthDayTimeFormatter, MonthNames) {
  EXPECT_EQ(MonthDayTimeFormatter::monthStringToInt("Dec"), 11);
  EXPECT_EQ(MonthDayTimeFormatter::monthStringToInt("dEc"), 11);
  EXPECT_EQ(MonthDayTimeFormatter::monthStringToInt("jan"), 0);
  EXPECT_EQ(MonthDayTimeFormatter::monthStringToInt("JAN"), 0);
  for (const char* text : {"Dece", "January", "Ja", ""}) {
    EXPECT_EQ(MonthDayTimeFormatter::monthStringToInt(text), -1) << text;
  }
  EXPECT_EQ(MonthDayTimeFormatter::monthIntToString(0), "Jan");
  EXPECT_EQ(MonthDayTimeFormatter::monthIntToString(11), "Dec");
  EXPECT_EQ(MonthDayTimeFormatter::monthIntToString(12), "Unk");
  EXPECT_EQ(MonthDayTimeFormatter::monthIntToString(-1), "Unk");
}

TEST(MonthDayTimeFormatter, MonthComponents) {
  int month = -1;
  int day = -1;
  Seconds timeOfDay;
  // The month comes back zero-based and the day one-based: 59 days into 2020 pass the 31 of
  // January and 28 of February, which gives month 1, day 29.
  EXPECT_EQ(MonthDayTimeFormatter::getMonthComponents(stampAt(2020, 59 * DAY + 21600, 5), month,
                                                      day, timeOfDay),
            0);
  EXPECT_EQ(month, 1);
  EXPECT_EQ(day, 29);
  EXPECT_EQ(timeOfDay.getSeconds(), 21600);
  EXPECT_EQ(timeOfDay.getNanoseconds(), 5);
}

// The day is written without padding, Feb 9 and not Feb 09. In the last row the rounding carries
// from 31 December 2020 through day, month and year.
TEST(MonthDayTimeFormatter, Writes) {
  const WriteCase cases[] = {
      {stampAt(2020, 59 * DAY + 21600), 0, "Feb 29 2020 06:00:00"},
      {stampAt(2021, 0), 1, "Jan 1 2021 00:00:00.0"},
      {stampAt(2020, 39 * DAY + 21600), 2, "Feb 9 2020 06:00:00.00"},
      {stampAt(2020, 31 * DAY + 3723, 500000000), 1, "Feb 1 2020 01:02:03.5"},
      {stampAt(2020, 365 * DAY + 86399, 999999999), 3, "Jan 1 2021 00:00:00.000"},
  };
  const MonthDayTimeFormatter monthDay;
  for (const WriteCase& c : cases) {
    EXPECT_EQ(monthDay.toString(c.stamp, 1999, static_cast<std::uint16_t>(c.precision)), c.text);
  }
}

// A signed day such as +1 is accepted here, unlike in the ordinal format. The day must exist in
// its month and year, so Feb 29 passes for 2020 and fails for 2021.
TEST(MonthDayTimeFormatter, Reads) {
  const ReadCase cases[] = {
      {"Jan 1 2020 00:00:00.000", true, 0, 2020, 0, 0},
      {"jan 01 2020 00:00:00", true, 0, 2020, 0, 0},
      {"Jan +1 2020 00:00:00", true, 0, 2020, 0, 0},
      {"Feb 29 2020 06:00:00", true, 0, 2020, 59 * DAY + 21600, 0},
      {"'Feb 1 2020 01:02:03.5'", true, 0, 2020, 31 * DAY + 3723, 500000000},
      {"Feb 29 2021 00:00:00", false, 1, 0, 0, 0},
      {"January 1 2020 00:00:00", false, 1, 0, 0, 0},
      {"Jan 1 20 00:00:00", false, 1, 0, 0, 0},
      {"Jan 1 2020", false, 1, 0, 0, 0},
      {"Abc 1 2020 00:00:00", false, 1, 0, 0, 0},
      {"Jan 1 1899 00:00:00", false, 1, 0, 0, 0},
      {"Jan 32 2020 00:00:00", false, 1, 0, 0, 0},
      {"Jan 0 2020 00:00:00", false, 1, 0, 0, 0},
      {"Jan 001 2020 00:00:00", false, 0, 2020, 0, 0},  // 3 characters: not accepted, but read
      {"Jan 1 2020 24:00:00", false, 0, 2020, DAY, 0},
      {"", false, 1, 0, 0, 0},
      // Years a time stamp cannot hold are refused, not clamped.
      {"Jan 1 1900 00:00:00", true, 1, 0, 0, 0},
      {"Jun 1 2500 00:00:00", true, 1, 0, 0, 0},
  };
  checkReads(MonthDayTimeFormatter(), std::begin(cases), std::end(cases), MIN_TIME_STAMP);
}

// The sink has to exist before the calls to catch what they send. Both kinds of refusal are
// covered: an unreadable month, and a year that parses but does not fit a stamp.
TEST(MonthDayTimeFormatter, RefusalsAreNotReported) {
  korvNotify::CaptureSink sink;
  TimeStamp stamp;
  EXPECT_EQ(MonthDayTimeFormatter().fromString("Abc 1 2020 00:00:00", stamp, 2020), 1);
  EXPECT_EQ(MonthDayTimeFormatter().fromString("Jan 1 2500 00:00:00", stamp, 2020), 1);
  EXPECT_TRUE(sink.messages().empty());
}

// Day, hour and minute run together as two digits each, followed by the seconds: 59 * DAY + 23405
// is the 29th at 06:30:05, hence 290630:05. The year keeps its last two digits, so 2000 is written
// as 00.
TEST(DtgTimeFormatter, Writes) {
  const WriteCase cases[] = {
      {stampAt(2020, 59 * DAY + 23405, 250000000), 2, "290630:05.25 Z Feb20"},
      {stampAt(2021, 0), 0, "010000:00 Z Jan21"},
      {stampAt(2000, 0), 1, "010000:00.0 Z Jan00"},
      {stampAt(2019, 365 * DAY - 1, 999600000), 3, "010000:00.000 Z Jan20"},
      {stampAt(2020, 39 * DAY + 3 * 3600 + 7 * 60 + 9), 0, "090307:09 Z Feb20"},
  };
  const DtgTimeFormatter dtg;
  for (const WriteCase& c : cases) {
    EXPECT_EQ(dtg.toString(c.stamp, 1999, static_cast<std::uint16_t>(c.precision)), c.text);
  }
}

// Seconds need two digits before the point, and the day must exist in its month and year. The Z
// must be a capital, whereas the month name may be in lower case.
TEST(DtgTimeFormatter, Accepts) {
  struct Case {
    const char* text;
    bool convertible;
  };
  const Case cases[] = {
      {"290630:05.25 Z Feb20", true},  {"010000:00 Z jan20", true},
      {"010000:00 Z Jan70", true},     {"010000:00 Z Jan-1", true},  // 1999
      {"  '010000:00 Z Jan20' ", false},  // blanks outside the quotes stay
      {"'010000:00 Z Jan20'", true},   {"300630:05.25 Z Feb20", false},
      {"290630:05.25 Z Feb21", false}, {"012400:00 Z Jan20", false},
      {"010060:00 Z Jan20", false},    {"010000:60 Z Jan20", false},
      {"010000:5.5 Z Jan20", false},   {"010000:0 Z Jan20", false},
      {"010000:00 z Jan20", false},    {"010000:00 Z January20", false},
      {"010000x00 Z Jan20", false},    {"000000:00 Z Jan20", false},
      {"010000:00 Z Jan20 x", false},  {"", false},
  };
  const DtgTimeFormatter dtg;
  for (const Case& c : cases) {
    EXPECT_EQ(dtg.canConvert(c.text), c.convertible) << "'" << c.text << "'";
  }
}

TEST(DtgTimeFormatter, Reads) {
  korvCoreTest::FixedClock clock;
  korvNotify::CaptureSink sink;
  const DtgTimeFormatter dtg;
  // Two-digit years split at 70: 69 is 2069 and 70 is 1970. Hours past 23 carry into days, so 99
  // hours are 356400 s = 4 * DAY + 10800.
  const ReadCase cases[] = {
      {"290630:05.25 Z Feb20", true, 0, 2020, 59 * DAY + 23405, 250000000},
      {"010000:00 Z Jan69", true, 0, 2069, 0, 0},
      {"010000:00 Z Jan70", true, 0, 1970, 0, 0},
      {"010000x00 Z Jan20", false, 0, 2020, 0, 0},
      {"019900:00 Z Jan20", false, 0, 2020, 4 * DAY + 10800, 0},
      {"010000:00 Z Jan20 extra", false, 1, 0, 0, 0},
      {"0100:00 Z Jan20", false, 1, 0, 0, 0},
      // Before 1970: refused, not clamped.
      {"01-100:00 Z Jan70", false, 1, 0, 0, 0},
  };
  checkReads(dtg, std::begin(cases), std::end(cases), korvCoreTest::FixedClock::defaultStamp());
  // The refusals in the table are silent, while the bad month and day below are reported, so this
  // check has to come before them.
  EXPECT_TRUE(sink.messages().empty());

  TimeStamp stamp = stampAt(2050, 1);
  EXPECT_EQ(dtg.fromString("010000:00 Z Foo20", stamp, 2020), 1);
  EXPECT_EQ(stamp, korvCoreTest::FixedClock::defaultStamp());
  EXPECT_TRUE(reported(sink, "Time exception: "));
  sink.clear();

  // The stamp holds the default after the failure above, so it is moved off that value to make the
  // next comparison count.
  stamp = stampAt(2050, 1);
  EXPECT_EQ(dtg.fromString("320000:00 Z Jan20", stamp, 2020), 1);
  EXPECT_EQ(stamp, korvCoreTest::FixedClock::defaultStamp());
  EXPECT_TRUE(reported(sink, "Time exception: "));
}

}  // namespace
