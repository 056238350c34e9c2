// The debrief report reader.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/emitcheck/Debrief.h"
#include "plugins/emitcheck/tests/EmitcheckTestSupport.h"

using namespace PLUGIN_UTILS;
using emitcheckTest::kDay;
using emitcheckTest::lines;

namespace
{
// 12 March 2020 is day 72 of the year.
constexpr double kMarch12 = 71 * kDay;

std::string debriefText(const std::vector<std::string>& signals)
{
  std::vector<std::string> all = {"DEBRIEF (ab12),x,y", "DATE, 12-MAR", "TAKEOFF, 0040z", "LANDING, 0200z",
                                  "SIGNAL, ON, OFF"};
  all.insert(all.end(), signals.begin(), signals.end());
  return lines(all);
}

class DebriefReader : public emitcheckTest::ReportTest
{
protected:
  FileIOCodes read(const std::string& bytes, std::string year = "2020", double begin = 0, double end = 366 * kDay)
  {
    path = write("debrief.csv", bytes);
    debrief = Debrief();
    messages.clear();
    return debrief.Open(path, begin, end, year, &messages);
  }
  std::vector<int> signals() const
  {
    std::vector<int> out;
    for (const auto& e : debrief.entries)
      out.push_back(e->signal);
    return out;
  }
  std::string general(int line) const { return FormatGeneralErrorMessage(path, line); }

  std::string path;
  Debrief debrief;
  std::vector<std::string> messages;
};
}

TEST_F(DebriefReader, ReadsHeaderAndSignals)
{
  ASSERT_EQ(read(debriefText({"I-12, 0050z, 0110z", "J 7, 0000z, 2359z, unused"})), FIO_NO_ERROR);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(debrief.fileName, path);
  EXPECT_EQ(debrief.callSign, "AB12");
  EXPECT_EQ(debrief.date, "12MAR2020");
  EXPECT_EQ(debrief.takeoffText, "0040z 12MAR2020");
  EXPECT_EQ(debrief.takeoffTime, kMarch12 + 2400);
  EXPECT_EQ(debrief.landingText, "0200z 12MAR2020");
  EXPECT_EQ(debrief.landingTime, kMarch12 + 7200);
  EXPECT_EQ(debrief.bandType, I_BAND);
  EXPECT_EQ(debrief.band, nullptr);
  EXPECT_EQ(signals(), (std::vector<int>{12, 7}));
  const DebriefEntry& a = *debrief.entries[0];
  EXPECT_EQ(a.onText, "0050z");
  EXPECT_EQ(a.onTime, kMarch12 + 3000);
  EXPECT_EQ(a.offTime, kMarch12 + 4200);
  EXPECT_EQ(a.lineNumber, 6);
  EXPECT_EQ(debrief.entries[1]->offTime, kMarch12 + 23 * 3600 + 59 * 60);
}

TEST_F(DebriefReader, HeaderVariants)
{
  korvStandin::StderrCapture err;
  // Call sign from a CALLSIGN line, as written.
  ASSERT_EQ(read(lines({"DEBRIEF, x, y", "callsign, Abc12", "date, 12-MAR-20", "Signal, x", "12, 0050z, 0110z"})),
            FIO_NO_ERROR);
  EXPECT_EQ(debrief.callSign, "Abc12");
  EXPECT_EQ(debrief.date, "12MAR20");
  EXPECT_EQ(debrief.bandType, NO_BAND);  // the designator 12 names no band
  EXPECT_EQ(signals(), std::vector<int>{12});
  EXPECT_EQ(debrief.takeoffTime, 0.0);  // no TAKEOFF: the clock's begin
  EXPECT_EQ(debrief.takeoffText, "");
  EXPECT_EQ(debrief.landingTime, 366 * kDay);

  // A date of six characters or more is whole: no year added.
  read(lines({"DEBRIEF (x), a, b", "DATE, 5-MAR-20", "SIGNAL, x", "12, 0050z, 0110z"}));
  EXPECT_EQ(debrief.date, "5MAR20");

  EXPECT_EQ(read(lines({"DEBRIEF, x, y", "SIGNAL, x", "12, 0050z, 0110z"})), FIO_NO_CALL_SIGN);
  EXPECT_EQ(read(lines({"DEBRIEF (x)", "SIGNAL, x", "12, 0050z, 0110z"})), FIO_NOT_DEBRIEF);
  EXPECT_EQ(read(lines({"BRIEF (x), a, b", "SIGNAL, x", "12, 0050z, 0110z"})), FIO_NOT_DEBRIEF);
  EXPECT_EQ(read(lines({"DEBRIEF (x), a, b", "DATE, 12-MAR"})), FIO_NO_ENTRIES);
  // A signal line before the SIGNAL line is a header line and ignored.
  EXPECT_EQ(read(lines({"DEBRIEF (x), a, b", "DATE, 12-MAR", "12, 0050z, 0110z", "SIGNAL, x"})), FIO_NO_ENTRIES);
  // A one-column SIGNAL line does not start the table.
  EXPECT_EQ(read(lines({"DEBRIEF (x), a, b", "DATE, 12-MAR", "SIGNAL", "12, 0050z, 0110z"})), FIO_NO_ENTRIES);
  // ")" before "(": the call sign runs to the end.
  ASSERT_EQ(read(lines({"DEBRIEF) (q1 , a, b", "DATE, 12-MAR", "SIGNAL, x", "12, 0050z, 0110z"})), FIO_NO_ERROR);
  EXPECT_EQ(debrief.callSign, "Q1");
  // Takeoff outside the clock's range: the range's begin.
  ASSERT_EQ(read(debriefText({"I-12, 0050z, 0110z"}), "2020", kMarch12 + 3000, kMarch12 + 4000), FIO_NO_ERROR);
  EXPECT_EQ(debrief.takeoffTime, kMarch12 + 3000);
  EXPECT_EQ(debrief.landingTime, kMarch12 + 4000);
}

TEST_F(DebriefReader, DesignatorsAfterTheBandIsKnown)
{
  ASSERT_EQ(read(debriefText({"I-12, 0050z, 0110z", "I, 0050z, 0110z", "J 7, 0100z, 0110z", "I-0, 0050z, 0110z"})),
            FIO_NO_ERROR);
  EXPECT_EQ(signals(), (std::vector<int>{12, 7}));
  EXPECT_EQ(messages, (std::vector<std::string>{general(7), general(9)}));
}

TEST_F(DebriefReader, DayRollovers)
{
  // The first on time is after noon; signal 7 starts before noon: the next day.
  ASSERT_EQ(read(debriefText({"I-12, 1300z, 1400z", "I-7, 0100z, 0200z", "I-7, 0030z, 0040z", "I-12, 1500z, 1600z"})),
            FIO_NO_ERROR);
  EXPECT_EQ(messages, (std::vector<std::string>{FormatDayRolloverMessage(path, 7, "I-7"),
                                                FormatMultipleRolloverMessage(path, 8, "I-7")}));
  EXPECT_EQ(messages[0], "Day rollover detected in File = " + path + " Line =  7 for beam I-7");
  EXPECT_EQ(messages[1], "Multiple day rollovers detected in File = " + path + " Line =  8 for beam I-7");
  ASSERT_EQ(debrief.entries.size(), 4u);
  EXPECT_EQ(debrief.entries[1]->onTime, kMarch12 + kDay + 3600);
  EXPECT_EQ(debrief.entries[1]->offTime, kMarch12 + kDay + 7200);
  EXPECT_EQ(debrief.entries[2]->onTime, kMarch12 + kDay + 1800);  // shifted once, not again
  EXPECT_EQ(debrief.entries[3]->onTime, kMarch12 + 15 * 3600);   // signal 12 never rolled over

  // An on time at the last off time of its signal is no rollover.
  ASSERT_EQ(read(debriefText({"I-3, 0100z, 0200z", "I-3, 0200z, 0300z"})), FIO_NO_ERROR);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(debrief.entries[1]->onTime, kMarch12 + 7200);

  // An off time before its on time crosses midnight.
  ASSERT_EQ(read(debriefText({"I-3, 2300z, 0100z"})), FIO_NO_ERROR);
  EXPECT_EQ(messages, (std::vector<std::string>{FormatDayRolloverMessage(path, 6, "I-3")}));
  EXPECT_EQ(debrief.entries[0]->offTime, kMarch12 + kDay + 3600);
}

// Bad input: each row's code and messages, and every other line kept.
TEST_F(DebriefReader, MalformedInputFailsCleanly)
{
  const std::string bigComment(10 * 1000 * 1000, 'c');
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("DEBRIEF (x), a, b\n"))
    utf16 += std::string(1, c) + std::string(1, '\0');
  struct Case
  {
    const char* what;
    std::string bytes;
    FileIOCodes code;
    std::vector<int> badLines;
    std::vector<int> signals;
    std::string callSign;
  } cases[] = {
      {"wrong column counts", debriefText({"I-1, 0050z, 0110z", "I-2, 0050z", "", "#note", "I-3, 0050z, 0110z"}),
       FIO_NO_ERROR, {7}, {1, 3}, "AB12"},
      {"letters in number columns", debriefText({"I-ab, 0050z, 0110z", "I-4x, 0050z, 0110z", "I-99999999999, 1, 2"}),
       FIO_NO_ERROR, {6, 8}, {4}, "AB12"},
      {"times that do not parse", debriefText({"I-1, , 0110z", "I-2, 0050z, a b c", "I-3, 0050z, 0110z"}),
       FIO_NO_ERROR, {6, 7}, {3}, "AB12"},
      {"date missing", lines({"DEBRIEF (x), a, b", "SIGNAL, x", "I-1, 0050z, 0110z"}), FIO_NO_ENTRIES, {3}, {}, "X"},
      {"quoted commas", debriefText({"\"I-1\", \"0050z\", \"0110z\", \"a, b\""}), FIO_NO_ERROR, {}, {1}, "AB12"},
      {"unclosed quote", debriefText({"I-1, \"0050z, 0110z", "I-2, 0050z, 0110z"}), FIO_NO_ERROR, {6}, {2}, "AB12"},
      {"empty file", "", FIO_NOT_DEBRIEF, {}, {}, ""},
      {"UTF-16 file", utf16, FIO_NOT_DEBRIEF, {}, {}, ""},
      {"Latin-1 and UTF-8 names",
       lines({"DEBRIEF (\xE9t\xC3\xA9), a, b", "DATE, 12-MAR", "SIGNAL, x", "I-1, 0050z, 0110z"}), FIO_NO_ERROR, {},
       {1}, "\xE9T\xC3\xA9"},
      {"NUL bytes", debriefText({std::string("I-1, 0050z, 0110z, a\0b", 22), std::string("I-\0, 0050z, 0110z", 17)}),
       FIO_NO_ERROR, {7}, {1}, "AB12"},
      {"10 MB line", debriefText({"I-1, 0050z, 0110z, " + bigComment, "I-2, 0050z, 0110z"}), FIO_NO_ERROR, {}, {1, 2},
       "AB12"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    korvStandin::StderrCapture err;
    EXPECT_EQ(read(c.bytes), c.code);
    std::vector<std::string> expected;
    for (int line : c.badLines)
      expected.push_back(general(line));
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(signals(), c.signals);
    EXPECT_EQ(debrief.callSign, c.callSign);
  }
}

// Signal times are read as their clock text, a blank and the header's date, read whole by
// the general time reader: clock texts of the usual form on dates of the usual form are
// read without building that text, with the same times, and every other pair as before.
TEST_F(DebriefReader, SignalTimesAreTheClockOnTheDate)
{
  const char* const dates[] = {"12-MAR", "12MAR2020", "29-feb-2020", "12 MAR 2020", "12MAR20", "31-APR"};
  const char* const clocks[] = {"0000", "2359z", "1230Z", "0001z", "2400z", "1260z", "123z", "12:30", "1230zz",
                                "1230 z"};
  for (const char* date : dates)
  {
    for (const char* clock : clocks)
    {
      SCOPED_TRACE(std::string(date) + " / " + clock);
      const std::string text = lines({"DEBRIEF (ab12),x,y", std::string("DATE, ") + date, "SIGNAL, ON, OFF",
                                      std::string("I-4, ") + clock + ", " + clock});
      double expected = -1;
      // The whole text's reading, as the general path has it.
      const FileIOCodes code = read(text);
      if (!ValidateTime(std::string(clock) + " " + debrief.date, 2020, &expected))
      {
        EXPECT_EQ(code, FIO_NO_ENTRIES);
        EXPECT_EQ(messages, (std::vector<std::string>{general(4)}));
        continue;
      }
      ASSERT_EQ(code, FIO_NO_ERROR);
      EXPECT_TRUE(messages.empty());
      ASSERT_EQ(debrief.entries.size(), 1u);
      EXPECT_EQ(debrief.entries[0]->onTime, expected);
      EXPECT_EQ(debrief.entries[0]->offTime, expected);
    }
  }
}
