// Report times: the racket and debrief readers against Python's datetime
// (data/time_fixtures.csv, written by data/gen_time_fixtures.py), and the quick
// reading of racket times against the utility library's general reader.
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "plugins/emitcheck/Debrief.h"
#include "plugins/emitcheck/PluginUtils.h"
#include "plugins/emitcheck/Racket.h"
#include "plugins/emitcheck/TimeText.h"
#include "plugins/emitcheck/tests/EmitcheckTestSupport.h"
#include "utils/TimeStringFunctions.h"
#include "core/NumberText.h"

using namespace PLUGIN_UTILS;
using emitcheckTest::lines;

namespace
{
// One row of the fixture file. The members stand in the file's column order, because fixtures()
// fills them by position; moving one means moving the column too.
struct Fixture
{
  std::string kind;
  int referenceYear = 0;
  int reportYear = 0;
  std::string text;
  std::string date;
  double seconds = 0;
};

// Gives an empty vector when the file can't be opened, since the first getline then fails and so
// does the loop's. The caller's size check turns that into a failure.
std::vector<Fixture> fixtures()
{
  std::ifstream in(emitcheckTest::dataFile("time_fixtures.csv"));
  std::vector<Fixture> out;
  std::string line;
  std::getline(in, line);  // column titles
  while (std::getline(in, line))
  {
    std::vector<std::string> c;
    splitQuoted(line, ',', true, c);
    // A row that doesn't split into exactly six columns, such as a blank line, is passed over
    // without a message.
    if (c.size() != 6)
      continue;
    // std::stoi throws when a year column doesn't start with a number, so a damaged row of six
    // columns ends the test instead of being skipped.
    out.push_back({c[0], std::stoi(c[1]), std::stoi(c[2]), c[3], c[4], korvCore::cLocaleStrtod(c[5])});
  }
  return out;
}

using ReportTimes = emitcheckTest::ReportTest;
}

TEST_F(ReportTimes, RacketAndDebriefAgreeWithPythonDatetime)
{
  const std::vector<Fixture> all = fixtures();
  // Without this, a missing or mostly unreadable file would leave the loop below with little or
  // nothing to compare, and the test would still pass.
  ASSERT_GE(all.size(), 50u);
  for (const Fixture& f : all)
  {
    SCOPED_TRACE(f.kind + " " + f.text + " " + f.date + " reference " + std::to_string(f.referenceYear));
    // The reference year is set on the class and isn't an argument of either Open, so it has to be
    // set for each row before the report is read.
    PIData::setReferenceYear(f.referenceYear);
    std::vector<std::string> messages;
    if (f.kind == "racket")
    {
      // The racket report gets its year from the COMEX and FINEX lines, as the entry's own time
      // text has none. The debrief reader is handed the same year as an argument to Open.
      const std::string year = std::to_string(f.reportYear);
      Racket racket;
      ASSERT_EQ(racket.Open(write("r.csv", lines({"Racket", "# VERSION: 1", "# EVENT: e",
                                                  "# COMEX: 001 " + year + " 00:00:00, FINEX: 001 " + year + " 00:00:01",
                                                  "# UNIT: u", f.text + ",,A,,,,1,"})),
                            0, 1e12, &messages),
                FIO_NO_ERROR);
      EXPECT_TRUE(messages.empty());
      // Compared without tolerance: the reader must give the very double that the fixture's text
      // converts to.
      EXPECT_EQ(racket.entries.at(0)->time, f.seconds);
    }
    else
    {
      Debrief debrief;
      // The same clock text fills both time columns, so a single data line checks onTime and
      // offTime.
      ASSERT_EQ(debrief.Open(write("d.csv", lines({"DEBRIEF (u), a, b", "DATE, " + f.date, "SIGNAL, x",
                                                   "1, " + f.text + ", " + f.text})),
                             0, 1e12, std::to_string(f.reportYear), &messages),
                FIO_NO_ERROR);
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(debrief.entries.at(0)->onTime, f.seconds);
      EXPECT_EQ(debrief.entries.at(0)->offTime, f.seconds);
    }
  }
}

// The quick reading gives exactly what the general reader gives.
TEST(TimeText, CommonFormAgreesWithTheGeneralReader)
{
  // The fixed seed makes a failing text come up again on the next run of the same build.
  std::mt19937 rng(11);
  auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  for (int i = 0; i < 20000; ++i)
  {
    const int reference = pick(1900, 2100);
    // The year is never before the reference, because the quick reading refuses such a year and
    // the ASSERT_TRUE below would fail.
    const int year = reference + pick(0, 30);
    char fraction[32] = "";
    // Zero digits leaves the fraction empty, without a dot, since a dot with no digits is refused.
    // Twelve is the longest fraction the quick reading takes; thirteen is among the refused texts
    // further down.
    const int digits = pick(0, 12);
    if (digits > 0)
    {
      fraction[0] = '.';
      for (int d = 1; d <= digits; ++d)
        fraction[d] = static_cast<char>('0' + pick(0, 9));
      fraction[digits + 1] = '\0';
    }
    char text[64];
    // The width is only a minimum: with 3, day 7 prints as "007"; with 2, day 200 still prints as
    // "200". Width 1 is held to days 1 to 9 so that one-digit days come up often.
    const int dayWidth = pick(1, 3);
    // Day 366 is drawn for common years too, and hours run up to 99, so both readers must also
    // agree on times that run past the end of the year or of the day.
    std::snprintf(text, sizeof(text), "%0*d %02d:%02d:%02d%s %04d", dayWidth, pick(1, dayWidth == 1 ? 9 : 366),
                  pick(0, 99), pick(0, 59), pick(0, 59), fraction, year);
    double quick = -1;
    ASSERT_TRUE(EmitcheckTime::parseCommonForm(text, reference, quick)) << text;
    EXPECT_EQ(quick, UTILS::parseTimeString(text, reference, 0.0)) << text << " reference " << reference;
  }
}

// The quick reading of debrief times gives exactly what the general reader gives: every
// hour and minute, every day of every month in common, leap and century years, the
// zone letter or none, months in any letter case.
TEST(TimeText, ClockDateFormAgreesWithTheGeneralReader)
{
  static const char* const kMonths[12] = {"JAN", "Feb", "mar", "aPR", "MAY", "JUN",
                                          "Jul", "aug", "SEP", "oct", "NOV", "Dec"};
  static const int kMonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  static const char* const kZones[] = {"z", "Z", ""};
  int checked = 0;
  // ASSERT_TRUE returns from this lambda only, so after a refused text the loops go on with the
  // next one. Such a text isn't counted in checked.
  auto check = [&checked](const std::string& text, int reference) {
    double quick = -1;
    ASSERT_TRUE(EmitcheckTime::parseClockDateForm(text, reference, quick)) << text;
    EXPECT_EQ(quick, UTILS::parseTimeString(text, reference, 0.0)) << text << " reference " << reference;
    ++checked;
  };
  char text[64];
  // 1900 and 2100 are common years although divisible by 4, 2400 is a leap century, 2019 an
  // ordinary common year and 2020 an ordinary leap year.
  for (const int year : {1900, 2019, 2020, 2100, 2400})
  {
    for (int month = 0; month < 12; ++month)
    {
      const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
      const int days = month == 1 && !leap ? 28 : kMonthDays[month];
      for (int day = 1; day <= days; ++day)
      {
        // Clock and zone vary with the date without further loops. Day 31 of month index 11 gives
        // minute 228 % 60 = 48, hour 86 % 24 = 14 and zone "Z", hence "1448Z 31Dec" and the year.
        const int minute = (day * 7 + month) % 60;
        const int hour = (day + month * 5) % 24;
        std::snprintf(text, sizeof(text), "%02d%02d%s %02d%s%04d", hour, minute, kZones[day % 3], day, kMonths[month],
                      year);
        // The reference cycles through 2000, 1950 and 1900 with the day. Year 1900 needs 1900
        // itself, as a year before the reference is refused.
        check(text, year == 1900 ? 1900 : 2000 - day % 3 * 50);
      }
    }
  }
  for (int hour = 0; hour < 24; ++hour)
  {
    for (int minute = 0; minute < 60; ++minute)
    {
      std::snprintf(text, sizeof(text), "%02d%02dz 31DEC2031", hour, minute);
      check(text, 2030);
    }
  }
  // The dates give 365 + 365 + 366 + 365 + 366 = 1827 texts and the minutes of one day 1440,
  // together 3267. Shortening a loop may call for a lower bound here.
  EXPECT_GT(checked, 3000);
}

// The quick form is strict: four clock digits, an optional z, one blank, then a two-digit day,
// three-letter month and four-digit year. "1230z 01JAN2019" has that form and is refused only
// because it lies before the reference 2020.
TEST(TimeText, OtherClockDateTextsGoToTheGeneralReader)
{
  const char* const others[] = {
      "",  "1230z",  "1230z 01JAN20",  "2400z 01JAN2020",  "1260z 01JAN2020",  "123z 01JAN2020",
      "12:30z 01JAN2020",  "1230z  01JAN2020",  "1230x 01JAN2020",  "1230z 1JAN2020",  "1230z 00JAN2020",
      "1230z 29FEB2021",  "1230z 31APR2020",  "1230z 01JUNE2020",  "1230z 01XYZ2020",  "1230z 01JAN2019",
      "1230z 01JAN2020 ",  " 1230z 01JAN2020",  "1230zz 01JAN2020",  "1230z 01-JAN-2020",
  };
  for (const char* text : others)
  {
    // A refusal must leave the output as it was, which the odd starting value makes visible.
    double seconds = 12345;
    EXPECT_FALSE(EmitcheckTime::parseClockDateForm(text, 2020, seconds)) << text;
    EXPECT_EQ(seconds, 12345) << text;
  }
  double seconds = 0;
  // The text is well formed; the reference alone causes the refusal. 1900 is the earliest
  // reference the tests here see accepted.
  EXPECT_FALSE(EmitcheckTime::parseClockDateForm("1230z 01JAN2020", 1899, seconds));
}

TEST(TimeText, OtherTextsGoToTheGeneralReader)
{
  // Near misses of the common form: days outside 1 to 366, a day of four digits, an hour of one
  // digit, minute or second 60, a bare dot, extra blanks, and a year that is short, missing,
  // misplaced or before the reference.
  const char* const others[] = {
      "",          "001 01:00:00",          "000 01:00:00 2020",   "367 01:00:00 2020",  "1 1:00:00 2020",
      "001 01:60:00 2020",  "001 01:00:60 2020",  "001 01:00:00. 2020",    "001  01:00:00 2020",
      "001 01:00:00 20",    "001 01:00:00 2019",  " 001 01:00:00 2020",    "001 01:00:00 2020 ",
      "0001 01:00:00 2020", "001 01:00:00.1234567890123 2020", "Mar 1 01:00:00 2020", "001 2020 01:00:00",
  };
  for (const char* text : others)
  {
    double seconds = 12345;
    EXPECT_FALSE(EmitcheckTime::parseCommonForm(text, 2020, seconds)) << text;
    EXPECT_EQ(seconds, 12345) << text;
  }
  double seconds = 0;
  EXPECT_FALSE(EmitcheckTime::parseCommonForm("001 01:00:00 2020", 1899, seconds));
}

// A debrief reads its date once and each clock time alone: wherever both halves are taken,
// the result is what the general path (the clock text, a blank and the date, read whole)
// gives; every pair the halves do not both take is one the debrief reader hands on whole.
TEST(TimeText, ClockAndDateHalvesAgreeWithTheWholeText)
{
  const char* const clocks[] = {"0000", "2359", "1230z", "1230Z", "0001", "2400", "1260", "123",   "123z",
                                "12:30", "1230 ", " 1230", "1230zz", "1230x", "+1230", "-130", "",   "1230z0",
                                "12a0", "１２３０"};
  const char* const dates[] = {"01JAN2020", "31dec2031", "29FEB2020", "29FEB2021", "29Feb2000", "29FEB2100",
                               "01JAN2019", "00JAN2020", "32JAN2020", "1JAN2020",  "01JAN20",   "01-JAN-2020",
                               "01JAN2020 ", " 01JAN2020", "01XYZ2020", "31APR2020", "01JUNE2020", "",
                               "99999JAN0", "01jAn9999"};
  int taken = 0;
  // Only the date half is given the reference, so for 1899 it is the date that has to be refused;
  // the clock half knows nothing of it.
  for (const int reference : {1899, 1900, 2000, 2020})
  {
    for (const char* date : dates)
    {
      double days = -7;
      const bool dateTaken = EmitcheckTime::parseDayMonthYear(date, reference, days);
      if (!dateTaken)
      {
        EXPECT_EQ(days, -7) << date;
      }
      for (const char* clock : clocks)
      {
        // The blank is added here, so a clock ending in one or a date starting with one makes two
        // blanks, which the whole reading refuses just as the half does.
        const std::string whole = std::string(clock) + " " + date;
        SCOPED_TRACE(whole + " reference " + std::to_string(reference));
        double quick = -1;
        const bool wholeTaken = EmitcheckTime::parseClockDateForm(whole, reference, quick);
        int hours = -1;
        int minutes = -1;
        const bool clockTaken = EmitcheckTime::parseClockOfDay(clock, hours, minutes);
        if (!clockTaken)
        {
          // Both started at -1, so a sum of -2 shows that a refused clock wrote neither, not even
          // hours it had already read.
          EXPECT_EQ(hours + minutes, -2);
        }
        // The halves take exactly the texts the quick reading of the whole takes.
        EXPECT_EQ(dateTaken && clockTaken, wholeTaken);
        if (!dateTaken || !clockTaken)
          continue;
        ++taken;
        const double halves = EmitcheckTime::clockDateSeconds(hours, minutes, days);
        EXPECT_EQ(halves, quick);
        double general = -1;
        ASSERT_TRUE(ValidateTime(whole, reference, &general));
        EXPECT_EQ(halves, general);
        EXPECT_EQ(halves, UTILS::parseTimeString(whole, reference, 0.0));
      }
    }
  }
  // Five clocks are taken, with six dates for references 1900 and 2000, four for 2020 and none for
  // 1899: 5 * 16 = 80 pairs. The bound catches halves that agree merely by refusing nearly
  // everything.
  EXPECT_GT(taken, 50);
}

// An emitter report reads its year once and each period time alone: wherever both halves are
// taken, the result is what the quick reading and the general reader give for the time with
// the year appended; with a year taken, the time alone is taken exactly when the whole is.
TEST(TimeText, DayClockAndYearAgreeWithTheWholeText)
{
  const char* const times[] = {
      "001 00:00:00", "366 23:59:59", "1 01:00:00",   "12 01:00:00",  "099 99:59:59", "001 01:00:00.5",
      "001 01:00:00.123456789012", "001 01:00:00.1234567890123", "001 01:00:00.", "0001 01:00:00",
      "000 01:00:00", "367 01:00:00", " 001 01:00:00", "001 01:00:00 ", "001  01:00:00", "abc 01:00:00",
      "001-01:00:00", "001 01:60:00", "001 01:00:60", "001 1:00:00",   "001 01:0:00",  "001 01:00:0",
      "+01 01:00:00", "-01 01:00:00", "001 01:00:00x", "001 01:00:00.5x", "",            "001",
      "001 0a:00:00", "001 01.00:00", "001 01:00;00", "001\t01:00:00", "12a 01:00:00", "9 99:59:59.9",
  };
  // The suffix includes the blank that parts it from the time, so "2020" without one is refused,
  // and nothing is put between the two when they are joined below.
  const char* const years[] = {" 2020", " 1900", " 2019", " 9999", " 2100", "2020", "  2020", " 20", " 202a",
                               " 12345", "", "x2020", " -202"};
  int taken = 0;
  for (const int reference : {1899, 1900, 2000, 2020})
  {
    for (const char* year : years)
    {
      long long yearDays = -7;
      const bool yearTaken = EmitcheckTime::parseYearSuffix(year, reference, yearDays);
      if (!yearTaken)
      {
        EXPECT_EQ(yearDays, -7) << year;
      }
      for (const char* time : times)
      {
        const std::string whole = std::string(time) + year;
        SCOPED_TRACE(whole + " reference " + std::to_string(reference));
        double quick = -1;
        const bool wholeTaken = EmitcheckTime::parseCommonForm(whole, reference, quick);
        double alone = -5;
        // The time is read even when the year was refused, with 0 for its days, so that the check
        // on untouched output covers those rounds too.
        const bool timeTaken = EmitcheckTime::parseDayClock(time, yearTaken ? yearDays : 0, alone);
        if (!timeTaken)
        {
          EXPECT_EQ(alone, -5);
        }
        // With the year refused the whole is refused whatever the time is, so the two results can
        // be compared only from here on.
        if (!yearTaken)
          continue;
        EXPECT_EQ(timeTaken, wholeTaken);
        if (!timeTaken)
          continue;
        ++taken;
        EXPECT_EQ(alone, quick);
        EXPECT_EQ(alone, UTILS::parseTimeString(whole, reference, 0.0));
      }
    }
  }
  // Eight times are taken, with five years for reference 1900, four for 2000, three for 2020 and
  // none for 1899: 8 * 12 = 96 pairs.
  EXPECT_GT(taken, 80);
}
