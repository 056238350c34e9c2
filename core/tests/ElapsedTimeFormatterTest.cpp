// The fallback, seconds, minutes and hours formatters and their wrapped forms.

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

#include "core/HoursTimeFormatter.h"
#include "core/MinutesTimeFormatter.h"
#include "core/SecondsTimeFormatter.h"
#include "core/TimeFormatter.h"
#include "core/tests/TimeFormatterSupport.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace elapsedTimeFormatterTestFile
{

namespace {

using korvCore::HoursTimeFormatter;
using korvCore::HoursWrappedTimeFormatter;
using korvCore::MIN_TIME_STAMP;
using korvCore::MinutesTimeFormatter;
using korvCore::MinutesWrappedTimeFormatter;
using korvCore::NullTimeFormatter;
using korvCore::Seconds;
using korvCore::SecondsTimeFormatter;
using korvCore::TimeStamp;
using korvCoreTest::expectStamp;
using korvCoreTest::sameSeconds;
using korvCoreTest::stampAt;

TEST(NullTimeFormatter, WritesOwnSecondsInGeneralNotation) {
  const NullTimeFormatter null;
  // 3725.5 s into 2022; the reference year passed makes no difference.
  const TimeStamp stamp(2022, Seconds(3725.5));
  for (const int referenceYear : {2022, 2021, 1970, 0}) {
    EXPECT_EQ(null.toString(stamp, referenceYear, 3), "3.73e+03");
    EXPECT_EQ(null.toString(stamp, referenceYear, 6), "3725.5");
    EXPECT_EQ(null.toString(stamp, referenceYear, 0), "4e+03");
  }
}

TEST(NullTimeFormatter, ReadsNothing) {
  const NullTimeFormatter null;
  for (const char* text : {"", "12.5", "1:02:03", "032 2020 01:02:03.5", "abc"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(null.canConvert(text));
    TimeStamp stamp = stampAt(2020, 100);
    EXPECT_EQ(null.fromString(text, stamp, 2020), 1);
    EXPECT_EQ(stamp, MIN_TIME_STAMP);
  }
}

// The writers, on values given in seconds since the start of the reference
// year. Rows marked "wrapped:" differ from a wrap before rounding: the wrapped
// writers round first and keep the sign, so their texts read back as the
// value modulo the period.
TEST(ElapsedTimeFormatters, WriterTable) {
  struct Case {
    double value;
    int precision;
    const char* seconds;
    const char* minutes;
    const char* minutesWrapped;
    const char* hours;
    const char* hoursWrapped;
  };
  const Case cases[] = {
      {0, 0, "0", "0:00", "0:00", "0:00:00", "0:00:00"},
      {7, 1, "7.0", "0:07.0", "0:07.0", "0:00:07.0", "0:00:07.0"},
      {3725.5, 0, "3726", "62:06", "2:06", "1:02:06", "1:02:06"},
      {3725.5, 3, "3725.500", "62:05.500", "2:05.500", "1:02:05.500", "1:02:05.500"},
      {3725.5, 2, "3725.50", "62:05.50", "2:05.50", "1:02:05.50", "1:02:05.50"},
      {59.96, 1, "60.0", "1:00.0", "1:00.0", "0:01:00.0", "0:01:00.0"},
      // The seconds writer leaves rounding to the stream (12.25 is exact in
      // binary and goes to the even digit); the others round half up.
      {12.25, 1, "12.2", "0:12.3", "0:12.3", "0:00:12.3", "0:00:12.3"},
      {-12.25, 1, "-12.2", "-0:12.2", "-0:12.2", "-0:00:12.2", "-0:00:12.2"},
      // The sign is decided before rounding.
      {-0.04, 1, "-0.0", "-0:00.0", "-0:00.0", "-0:00:00.0", "-0:00:00.0"},
      {-3725.5, 0, "-3726", "-62:05", "-2:05", "-1:02:05", "-1:02:05"},
      {90061.25, 1, "90061.2", "1501:01.3", "1:01.3", "25:01:01.3", "1:01:01.3"},
      // wrapped: a value rounding up to the full period starts the next one.
      {86399.96, 0, "86400", "1440:00", "0:00", "24:00:00", "0:00:00"},
      {3599.96, 1, "3600.0", "60:00.0", "0:00.0", "1:00:00.0", "1:00:00.0"},
      // wrapped: the sign of a negative value stays.
      {-3599.5, 1, "-3599.5", "-59:59.5", "-59:59.5", "-0:59:59.5", "-0:59:59.5"},
      {-3700.5, 1, "-3700.5", "-61:40.5", "-1:40.5", "-1:01:40.5", "-1:01:40.5"},
      {-90061.25, 1, "-90061.2", "-1501:01.2", "-1:01.2", "-25:01:01.2", "-1:01:01.2"},
      // Beyond 2^31 s the counts are still whole.
      {3e9, 0, "3000000000", "50000000:00", "20:00", "833333:20:00", "5:20:00"},
      // Precisions of 9 and more leave the value unrounded.
      {1.5, 9, "1.500000000", "0:01.500000000", "0:01.500000000", "0:00:01.500000000",
       "0:00:01.500000000"},
  };
  const SecondsTimeFormatter seconds;
  const MinutesTimeFormatter minutes;
  const MinutesWrappedTimeFormatter minutesWrapped;
  const HoursTimeFormatter hours;
  const HoursWrappedTimeFormatter hoursWrapped;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " s at precision " << c.precision);
    // Counted from 2000; negative values give stamps in 1999.
    const TimeStamp stamp(2000, Seconds(c.value));
    const auto p = static_cast<std::uint16_t>(c.precision);
    EXPECT_EQ(seconds.toString(stamp, 2000, p), c.seconds);
    EXPECT_EQ(minutes.toString(stamp, 2000, p), c.minutes);
    EXPECT_EQ(minutesWrapped.toString(stamp, 2000, p), c.minutesWrapped);
    EXPECT_EQ(hours.toString(stamp, 2000, p), c.hours);
    EXPECT_EQ(hoursWrapped.toString(stamp, 2000, p), c.hoursWrapped);
  }
}

TEST(ElapsedTimeFormatters, ElapsedTimeCountsFromTheReferenceYear) {
  const SecondsTimeFormatter seconds;
  const TimeStamp stamp(2022, Seconds(3725.5));
  EXPECT_EQ(seconds.toString(stamp, 2022, 2), "3725.50");
  EXPECT_EQ(seconds.toString(stamp, 2021, 2), "31539725.50");  // 2021 has 365 days
  EXPECT_EQ(seconds.toString(stamp, 2023, 0), "-31532274");
}

TEST(ElapsedTimeFormatters, StreamsKeepTheCallersWidthForTheLeadingCount) {
  std::ostringstream out;
  out.fill('0');
  out.width(2);
  HoursTimeFormatter::toStream(out, Seconds(3725.5), 2);
  EXPECT_EQ(out.str(), "01:02:05.50");
  // The stream is left with fill '0', fixed notation and the precision.
  EXPECT_EQ(out.fill(), '0');
  EXPECT_EQ(out.precision(), 2);
  EXPECT_TRUE(out.flags() & std::ios::fixed);

  std::ostringstream minutes;
  minutes.fill('0');
  minutes.width(3);
  MinutesTimeFormatter::toStream(minutes, Seconds(-65.0), 0);
  EXPECT_EQ(minutes.str(), "-001:05");

  // A stream left in scientific notation still gets fixed notation.
  std::ostringstream scientific;
  scientific.setf(std::ios::scientific, std::ios::floatfield);
  SecondsTimeFormatter::toStream(scientific, Seconds(12.5), 1);
  EXPECT_EQ(scientific.str(), "12.5");
}

struct ReadCase {
  const char* text;
  bool convertible;  // canConvert
  int status;        // fromString
  double value;      // seconds after the start of the reference year when read
};

template <class Formatter>
void checkReads(const Formatter& formatter, const ReadCase* begin, const ReadCase* end) {
  for (const ReadCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(testing::Message() << "'" << c->text << "'");
    EXPECT_EQ(formatter.canConvert(c->text), c->convertible);
    TimeStamp stamp = stampAt(2020, 5);
    EXPECT_EQ(formatter.fromString(c->text, stamp, 2020), c->status);
    if (c->status == 0) {
      EXPECT_TRUE(sameSeconds(stamp.secondsSinceRefYear(2020), Seconds(c->value)));
    } else {
      EXPECT_EQ(stamp, MIN_TIME_STAMP);
    }
  }
}

TEST(SecondsTimeFormatter, Reads) {
  const ReadCase cases[] = {
      {"12.5", true, 0, 12.5},
      {"+12.5", true, 0, 12.5},
      {"1e3", true, 0, 1000},
      {"'12.5'", true, 0, 12.5},
      {"\"12.5\"", true, 0, 12.5},
      {" \t12.5\r\n", true, 0, 12.5},
      {"-7.25", true, 0, -7.25},
      {"0", true, 0, 0},
      // Quotes are removed before trimming: blanks outside them stay.
      {" '12.5' ", false, 1, 0},
      {"", false, 1, 0},
      {"abc", false, 1, 0},
      {"12.5s", false, 1, 0},
      {"0x10", false, 1, 0},
      {"1:30", false, 1, 0},
      {"inf", false, 1, 0},
      {"nan", false, 1, 0},
  };
  checkReads(SecondsTimeFormatter(), std::begin(cases), std::end(cases));
}

// A leading sign belongs to the whole text: "-5:30" is the -330 s that the
// writer writes as "-5:30".
TEST(MinutesTimeFormatter, Reads) {
  const ReadCase cases[] = {
      {"5:30", true, 0, 330},
      {"+5:30", true, 0, 330},
      {"-5:30", true, 0, -330},
      {"-0:30", true, 0, -30},
      {"-0:12.2", true, 0, -12.2},
      {"62:05.5", true, 0, 3725.5},
      {"05:07", true, 0, 307},
      {"5:-0", true, 0, 300},
      {"'5:30'", true, 0, 330},
      {"  5:30\t", true, 0, 330},
      // The reader is more lenient than the acceptance test.
      {"5:60", false, 0, 360},
      {"5:75", false, 0, 375},
      {"5:.5", false, 0, 300.5},
      {"5:+3", false, 0, 303},
      // The seconds keep their own sign inside the negated text.
      {"-5:-30", false, 0, -270},
      {":30", false, 1, 0},
      {"5:", false, 1, 0},
      {"5 :30", false, 1, 0},
      {"5", false, 1, 0},
      {"1:02:03", false, 1, 0},
      {"", false, 1, 0},
      {"a:30", false, 1, 0},
  };
  checkReads(MinutesTimeFormatter(), std::begin(cases), std::end(cases));
  checkReads(MinutesWrappedTimeFormatter(), std::begin(cases), std::end(cases));
}

TEST(HoursTimeFormatter, Reads) {
  const ReadCase cases[] = {
      {"1:02:03.5", true, 0, 3723.5},
      {"+1:02:03.5", true, 0, 3723.5},
      {"-1:00:30", true, 0, -3630},
      {"-0:00:12.2", true, 0, -12.2},
      {"25:01:01.3", true, 0, 90061.3},
      {"1:-0:30", true, 0, 3630},
      {"01:02:03", true, 0, 3723},
      {"1:60:00", false, 0, 7200},
      {"1:75:00", false, 0, 8100},
      {"1:+2:03", false, 0, 3723},
      {"1:02:60", false, 0, 3780},
      {"1:02", false, 1, 0},
      {"1:02:03:04", false, 1, 0},
      {"1::03", false, 1, 0},
      {"", false, 1, 0},
      {"1:02:x", false, 1, 0},
  };
  checkReads(HoursTimeFormatter(), std::begin(cases), std::end(cases));
  checkReads(HoursWrappedTimeFormatter(), std::begin(cases), std::end(cases));
}

TEST(HoursTimeFormatter, ClassLevelReaderZeroesOnFailure) {
  Seconds seconds(99.0);
  EXPECT_EQ(HoursTimeFormatter::fromString("1:02:03.5", seconds), 0);
  EXPECT_TRUE(sameSeconds(seconds, Seconds(3723.5)));
  EXPECT_EQ(HoursTimeFormatter::fromString("-1:02:03.5", seconds), 0);
  EXPECT_TRUE(sameSeconds(seconds, Seconds(-3723.5)));
  EXPECT_EQ(HoursTimeFormatter::fromString("1:02", seconds), 1);
  EXPECT_TRUE(sameSeconds(seconds, Seconds()));
}

TEST(ElapsedTimeFormatters, StrictFieldTests) {
  struct Case {
    const char* text;
    bool pass;
  };
  const Case secondsCases[] = {{"5", true},     {"05.25", true}, {"59.999", true}, {"5.", true},
                               {"-0", true},    {"0", true},     {"60", false},    {".5", false},
                               {"+5", false},   {" 5", false},   {"-1", false},    {"", false},
                               {"5 ", false},   {"59.9999999999", true}};
  for (const Case& c : secondsCases) {
    EXPECT_EQ(SecondsTimeFormatter::isStrictSecondsString(c.text), c.pass) << "'" << c.text << "'";
  }
  const Case minutesCases[] = {{"59:59", true},  {"00:00", true},   {"07:05.5", true},
                               {"60:00", false}, {"-1:00", false},  {"-0:30", false},
                               {"+1:00", false}, {"1:60", false},   {"1", false},
                               {"'59:59'", true}};
  for (const Case& c : minutesCases) {
    EXPECT_EQ(MinutesTimeFormatter::isStrictMinutesString(c.text), c.pass) << "'" << c.text << "'";
  }
  const Case hoursCases[] = {
      {"23:59:59.9", true}, {"01:00:00", true},  {"9:5:7", true},     {"12:-0:00", true},
      {"24:00:00", false},  {"+1:00:00", false}, {"-0:30:00", false}, {"12:60:00", false},
      {"12:30:60", false},  {"12:30:.5", false}, {"12:30", false},    {"12:+1:00", false}};
  for (const Case& c : hoursCases) {
    EXPECT_EQ(HoursTimeFormatter::isStrictHoursString(c.text), c.pass) << "'" << c.text << "'";
  }
}

// Counts beyond 32 bits are written and read whole; counts a 32-bit field
// cannot hold are refused.
TEST(ElapsedTimeFormatters, LargeValues) {
  const MinutesTimeFormatter minutes;
  const HoursTimeFormatter hours;
  TimeStamp stamp;
  EXPECT_EQ(minutes.fromString("50000000:00", stamp, 2000), 0);
  EXPECT_EQ(stamp.secondsSinceRefYear(2000).getSeconds(), 3000000000);
  EXPECT_EQ(hours.fromString("833333:20:00", stamp, 2000), 0);
  EXPECT_EQ(stamp.secondsSinceRefYear(2000).getSeconds(), 3000000000);
  EXPECT_EQ(minutes.fromString("3000000000:00", stamp, 2000), 1);
  EXPECT_EQ(stamp, MIN_TIME_STAMP);
  // The largest precision writes without failing.
  const std::string text = hours.toString(TimeStamp(2000, Seconds(1.5)), 2000, 65535);
  EXPECT_EQ(text.size(), std::string("0:00:01.").size() + 65535);
  EXPECT_EQ(text.compare(0, 12, "0:00:01.5000"), 0);
}

// A parsed value is normalised by the time stamp; the result stays 0.
TEST(ElapsedTimeFormatters, ParsedValuesAreNormalised) {
  const SecondsTimeFormatter seconds;
  TimeStamp stamp;
  EXPECT_EQ(seconds.fromString("31536010", stamp, 2021), 0);
  expectStamp(stamp, 2022, 10);
  EXPECT_EQ(seconds.fromString("-10", stamp, 1970), 0);
  EXPECT_EQ(stamp, MIN_TIME_STAMP);
  const HoursTimeFormatter hours;
  EXPECT_EQ(hours.fromString("-0:00:10", stamp, 2021), 0);
  expectStamp(stamp, 2020, 366 * korvCoreTest::DAY - 10);
}

}  // namespace

}  // namespace elapsedTimeFormatterTestFile
