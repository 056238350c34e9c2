#include "core/TimeFormatterRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/tests/TimeFormatterSupport.h"
#include "standin/notify/korvNotify.h"

namespace {

using korvCore::MIN_TIME_STAMP;
using korvCore::Seconds;
using korvCore::TimeFormat;
using korvCore::TimeFormatter;
using korvCore::TimeFormatterRegistry;
using korvCore::TimeStamp;
using korvCoreTest::DAY;
using korvCoreTest::expectStamp;
using korvCoreTest::stampAt;

// Accepts one text, counts how often it is asked, and reads every text as the
// start of 2100.
class SpyFormatter : public TimeFormatter {
public:
  explicit SpyFormatter(std::string accepted) : accepted_(std::move(accepted)) {}

  std::string toString(const TimeStamp&, int, std::uint16_t) const override { return "spy"; }
  bool canConvert(const std::string& text) const override {
    ++asked;
    return text == accepted_;
  }
  int fromString(const std::string&, TimeStamp& stamp, int) const override {
    stamp = stampAt(2100, 0);
    return 0;
  }

  mutable int asked = 0;

private:
  std::string accepted_;
};

TEST(TimeFormatterRegistry, WritesByFormat) {
  const TimeStamp stamp(2022, Seconds(3725.5));
  for (const bool wrap : {false, true}) {
    const TimeFormatterRegistry registry(wrap);
    for (const int format : {0, 7, -1, 100}) {
      // No formatter: the fallback writes the stamp's own seconds.
      for (const int referenceYear : {2022, 2000}) {
        EXPECT_EQ(registry.toString(TimeFormat(format), stamp, referenceYear, 3), "3.73e+03");
        EXPECT_EQ(registry.toString(TimeFormat(format), stamp, referenceYear, 6), "3725.5");
      }
    }
    EXPECT_EQ(registry.toString(korvCore::FMT_SECONDS, stamp, 2022, 2), "3725.50");
    EXPECT_EQ(registry.toString(korvCore::FMT_SECONDS, stamp, 2021, 2), "31539725.50");
    EXPECT_EQ(registry.toString(korvCore::FMT_ORDINAL, stamp, 2000, 1), "001 2022 01:02:05.5");
    EXPECT_EQ(registry.toString(korvCore::FMT_MONTHDAY, stamp, 2000, 1), "Jan 1 2022 01:02:05.5");
    EXPECT_EQ(registry.toString(korvCore::FMT_DTG, stamp, 2000, 1), "010102:05.5 Z Jan22");
  }
  const TimeFormatterRegistry plain(false);
  const TimeFormatterRegistry wrapped(true);
  const TimeStamp minutes = stampAt(2022, 3725);
  const TimeStamp hours = stampAt(2022, 90061);
  EXPECT_EQ(plain.toString(korvCore::FMT_MINUTES, minutes, 2022, 0), "62:05");
  EXPECT_EQ(wrapped.toString(korvCore::FMT_MINUTES, minutes, 2022, 0), "2:05");
  EXPECT_EQ(plain.toString(korvCore::FMT_HOURS, hours, 2022, 0), "25:01:01");
  EXPECT_EQ(wrapped.toString(korvCore::FMT_HOURS, hours, 2022, 0), "1:01:01");
}

// Which formatter reads a text, and what it reads; the same with or without
// the wrap flag.
TEST(TimeFormatterRegistry, ReadsWithTheFormatterThatAcceptsTheText) {
  korvCoreTest::FixedClock clock;
  korvNotify::CaptureSink sink;
  struct Case {
    const char* text;
    int format;  // the TimeFormat whose formatter reads it; 0 none of them
    int status;
    int year;
    std::int64_t whole;
    std::int32_t nanos;
  };
  const Case cases[] = {
      {"12:30", 2, 0, 2020, 750, 0},
      {"-12:30", 2, 0, 2019, 365 * DAY - 750, 0},
      {"1:02:03", 3, 0, 2020, 3723, 0},
      {"12.5", 1, 0, 2020, 12, 500000000},
      {"032 2020 01:02:03.5", 4, 0, 2020, 31 * DAY + 3723, 500000000},
      {"Feb 29 2020 06:00:00", 5, 0, 2020, 59 * DAY + 21600, 0},
      {"290630:05.25 Z Feb20", 6, 0, 2020, 59 * DAY + 23405, 250000000},
      // The older layouts, read by the custom formatters.
      {"032 1:02:03.5", 0, 0, 2020, 31 * DAY + 3723, 500000000},
      {"032 1:02:03.5 2021", 0, 0, 2021, 31 * DAY + 3723, 500000000},
      {"Tue Jan 1 09:05:07.250 2019", 0, 0, 2019, 32707, 250000000},
      {"Jan 1 09:05:07.250 2019", 0, 0, 2019, 32707, 250000000},
      {"1 Jan 2019 09:05:07.250", 0, 0, 2019, 32707, 250000000},
      {"Tue Jan 1 09:05:07.250", 0, 0, 2020, 32707, 250000000},
      // Accepted by a formatter that then refuses the year: its failure value.
      {"001 1950 00:00:00", 4, 1, 1970, 0, 0},
      {"Mon Jan 1 00:00:00 1900", 0, 1, 2023, 0, 0},
      // Accepted by nobody: the fallback.
      {"", -1, 1, 1970, 0, 0},
      {"abc", -1, 1, 1970, 0, 0},
      {"5:75", -1, 1, 1970, 0, 0},
  };
  for (const bool wrap : {false, true}) {
    const TimeFormatterRegistry registry(wrap);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "'" << c.text << "' wrap " << wrap);
      const TimeFormatter& reader = registry.formatter(c.text);
      if (c.format > 0) {
        EXPECT_EQ(&reader, &registry.formatter(TimeFormat(c.format)));
      } else if (c.format < 0) {
        EXPECT_EQ(&reader, &registry.formatter(TimeFormat(0)));  // the fallback
      } else {
        for (int f = 0; f <= 6; ++f) EXPECT_NE(&reader, &registry.formatter(TimeFormat(f)));
      }
      TimeStamp stamp = stampAt(2050, 1);
      EXPECT_EQ(registry.fromString(c.text, stamp, 2020), c.status);
      expectStamp(stamp, c.year, c.whole, c.nanos);
    }
  }
}

TEST(TimeFormatterRegistry, TheLastMatchIsAskedFirst) {
  TimeFormatterRegistry registry(false);
  auto spy = std::make_shared<SpyFormatter>("never");
  registry.registerCustomFormatter(spy);
  TimeStamp stamp;
  EXPECT_EQ(registry.fromString("12:30", stamp, 2020), 0);
  EXPECT_EQ(spy->asked, 1);  // asked before the built-in formats
  spy->asked = 0;
  // The minutes formatter matched last and accepts the next text: nobody
  // else is asked.
  EXPECT_EQ(registry.fromString("5:00", stamp, 2020), 0);
  EXPECT_EQ(&registry.formatter("7:00"), &registry.formatter(korvCore::FMT_MINUTES));
  EXPECT_EQ(spy->asked, 0);
  // A text of another layout goes down the list again.
  EXPECT_EQ(&registry.formatter("1:02:03"), &registry.formatter(korvCore::FMT_HOURS));
  EXPECT_EQ(spy->asked, 1);
}

TEST(TimeFormatterRegistry, CustomFormattersComeBeforeBuiltInOnes) {
  auto spy = std::make_shared<SpyFormatter>("12.5");
  TimeStamp stamp;
  {
    TimeFormatterRegistry registry(false);
    registry.registerCustomFormatter(spy);
    EXPECT_EQ(&registry.formatter("12.5"), spy.get());
    EXPECT_EQ(registry.fromString("12.5", stamp, 2020), 0);
    expectStamp(stamp, 2100, 0);
  }
  {
    // Unless the seconds formatter matched the previous text.
    TimeFormatterRegistry registry(false);
    registry.registerCustomFormatter(spy);
    EXPECT_EQ(registry.fromString("7.5", stamp, 2020), 0);
    EXPECT_EQ(registry.fromString("12.5", stamp, 2020), 0);
    expectStamp(stamp, 2020, 12, 500000000);
  }
  // The caller's share keeps the formatter after the registries are gone.
  EXPECT_EQ(spy.use_count(), 1);
}

TEST(TimeFormatterRegistry, RegistrationOfEmptyAndRepeatedFormatters) {
  TimeFormatterRegistry registry(false);
  registry.registerCustomFormatter(nullptr);
  auto spy = std::make_shared<SpyFormatter>("never");
  registry.registerCustomFormatter(spy);
  registry.registerCustomFormatter(spy);  // listed twice
  TimeStamp stamp;
  EXPECT_EQ(registry.fromString("abc", stamp, 2020), 1);
  EXPECT_EQ(stamp, MIN_TIME_STAMP);
  EXPECT_EQ(spy->asked, 2);
  EXPECT_EQ(spy.use_count(), 3);
}

}  // namespace
