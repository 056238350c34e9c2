// The emitter report reader.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/emitcheck/Emitter.h"
#include "plugins/emitcheck/tests/EmitcheckTestSupport.h"
#include "utils/TimeStringFunctions.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace emitterTestFile
{

using namespace PLUGIN_UTILS;
using emitcheckTest::kDay;
using emitcheckTest::lines;

namespace
{
const std::vector<std::string> kHeader = {"# COMEX: 001 2020 00:00:00, FINEX: 002 2020 00:00:00", "# Unit: BANDIT1"};

std::string emitterText(const std::vector<std::string>& body)
{
  // A copy is extended, so the shared header stays as it is for the next test.
  std::vector<std::string> all = kHeader;
  all.insert(all.end(), body.begin(), body.end());
  return lines(all);
}

// Fixture whose helpers all work on the last read: the path, the emitter and the messages stay in
// members, so a test can compare them after the call.
class EmitterReader : public emitcheckTest::ReportTest
{
protected:
  // Writes the bytes, reads them with a new emitter and returns the code. The default range is the
  // whole leap year 2020, 366 days, so times of that year raise no message unless a test narrows
  // the range.
  FileIOCodes read(const std::string& bytes, double begin = 0, double end = 366 * kDay)
  {
    path = write("emitter.csv", bytes);
    // The table tests call this once per row. Without a new emitter and an empty message list,
    // entries or messages of one row could be taken for those of the next.
    emitter = Emitter();
    messages.clear();
    return emitter.Open(path, begin, end, &messages);
  }
  std::vector<std::string> names() const
  {
    // The names come in the order of the entries, so comparing them also checks the order.
    std::vector<std::string> out;
    for (const auto& e : emitter.entries)
      out.push_back(e->name);
    return out;
  }
  // Uses the path of the last read, so it must be called after read(); before the first one the
  // path is empty.
  std::string general(int line) const { return FormatGeneralErrorMessage(path, line); }

  std::string path;
  Emitter emitter;
  std::vector<std::string> messages;
};
}

TEST_F(EmitterReader, ReadsHeaderAndPeriods)
{
  // The blanks around the first period's times and around the second name are there on purpose:
  // the fields below are expected without them, while a comment keeps its leading blanks.
  ASSERT_EQ(read(emitterText({"RDR-A, 001 00:50:00 ,001 01:10:00", " RDR-B ,001 00:00:00,001 23:59:59,  on all day"})),
            FIO_NO_ERROR);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(emitter.comexText, "001 2020 00:00:00");
  EXPECT_EQ(emitter.comexTime, 0.0);
  EXPECT_EQ(emitter.finexTime, kDay);
  EXPECT_EQ(emitter.unit, "BANDIT1");
  ASSERT_EQ(emitter.entries.size(), 2u);
  const EmitterEntry& a = *emitter.entries[0];
  EXPECT_EQ(a.name, "RDR-A");
  EXPECT_EQ(a.onText, "001 00:50:00");
  // 50 minutes are 3000 s, and 01:10:00 is 4200 s.
  EXPECT_EQ(a.onTime, 3000.0);
  EXPECT_EQ(a.offTime, 4200.0);
  EXPECT_EQ(a.comment, "");
  EXPECT_EQ(a.debriefLineNumber, 0);
  EXPECT_EQ(a.bandLineNumber, 0);
  EXPECT_EQ(emitter.entries[1]->name, "RDR-B");
  EXPECT_EQ(emitter.entries[1]->comment, "  on all day");
  EXPECT_EQ(emitter.beamId, 0u);
}

TEST_F(EmitterReader, OnAndOffOutsideTheScenario)
{
  // The range is 3600 to 7200 s. ON at 3000 s lies before it and gives a message, OFF at 4200 s
  // lies inside and gives none. The time is only reported: the code stays FIO_NO_ERROR and the
  // entry is kept.
  ASSERT_EQ(read(emitterText({"RDR-A,001 00:50:00,001 01:10:00"}), 3600, 7200), FIO_NO_ERROR);
  EXPECT_EQ(messages, (std::vector<std::string>{"The ON time of 001 00:50:00 2020" + OutsideTimeTail(path, 3)}));
  EXPECT_EQ(emitter.entries.size(), 1u);
}

TEST_F(EmitterReader, Codes)
{
  // Each row holds the whole file, header included, because several rows change the header itself.
  // The row without a FINEX item has no periods either, which fixes that the header's fault is
  // reported before the missing entries.
  struct Case
  {
    const char* what;
    std::vector<std::string> text;
    FileIOCodes code;
  } cases[] = {
      {"blank line", {kHeader[0], kHeader[1], "A,001 00:00:00,001 00:01:00", "", "B,001 00:00:00,001 00:01:00"},
       FIO_NOT_EMITTER},
      {"two columns", {kHeader[0], kHeader[1], "A,001 00:00:00"}, FIO_NOT_EMITTER},
      {"five columns", {kHeader[0], kHeader[1], "A,1,2,3,4"}, FIO_NOT_EMITTER},
      {"COMEX equal to FINEX", {"# COMEX: 001 2020 00:00:00, FINEX: 001 2020 00:00:00", kHeader[1], "A,001 00:00:00,001 00:01:00"},
       FIO_BAD_TIME_RANGE},
      {"FINEX before COMEX", {"# COMEX: 002 2020 00:00:00, FINEX: 001 2020 00:00:00", kHeader[1], "A,001 00:00:00,001 00:01:00"},
       FIO_BAD_TIME_RANGE},
      {"unit key in lower case", {kHeader[0], "# unit: x", "A,001 00:00:00,001 00:01:00"}, FIO_NO_CALL_SIGN},
      {"no FINEX item", {"# COMEX: 001 2020 00:00:00, LATER: 1", kHeader[1]}, FIO_NO_FINEX},
      {"no COMEX", {kHeader[1], "A,001 00:00:00,001 00:01:00"}, FIO_NO_COMEX},
      {"COMEX only", {"# COMEX: 001 2020 00:00:00", kHeader[1], "A,001 00:00:00,001 00:01:00"}, FIO_NO_FINEX},
      {"no periods", {kHeader[0], kHeader[1]}, FIO_NO_ENTRIES},
  };
  for (const Case& c : cases)
  {
    korvStandin::StderrCapture err;
    EXPECT_EQ(read(lines(c.text)), c.code) << c.what;
  }
}

// Bad input: each row's code and messages, and every other line kept.
TEST_F(EmitterReader, MalformedInputFailsCleanly)
{
  // Ten million characters in one comment column. The row that uses it puts a normal line after
  // it, to check that reading goes on with the next line.
  const std::string bigComment(10 * 1000 * 1000, 'c');
  // A little-endian byte order mark, then each ASCII character followed by a zero byte. The zero
  // is appended as a string of explicit length, since a "\0" literal would append nothing.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("# Unit: x\n"))
    utf16 += std::string(1, c) + std::string(1, '\0');
  // The rows with a bad column count expect the entries before the bad line to be kept and those
  // after it to be absent: A stays, C is never read. The NUL row gives its lengths, 29 and 3,
  // because a string made from a plain literal would end at the first NUL. An unclosed quote takes
  // in the rest of its own line only, so B is still read.
  struct Case
  {
    const char* what;
    std::string bytes;
    FileIOCodes code;
    int badLine;  // the line of the general message; 0: none
    std::vector<std::string> names;
  } cases[] = {
      {"wrong column count ends the read",
       emitterText({"A,001 00:00:00,001 00:01:00", "B,001 00:00:00", "C,001 00:00:00,001 00:01:00"}), FIO_NOT_EMITTER,
       4, {"A"}},
      {"blank line ends the read", emitterText({"A,001 00:00:00,001 00:01:00", "", "C,1,2"}), FIO_NOT_EMITTER, 4,
       {"A"}},
      {"letters in the time columns", emitterText({"A,soon,later", "B,001 00:00:00,001 00:01:00"}), FIO_NO_ERROR, 0,
       {"A", "B"}},
      {"quoted commas", emitterText({"\"A,1\",001 00:00:00,001 00:01:00,\"x, y\""}), FIO_NO_ERROR, 0, {"A,1"}},
      {"unclosed quote", emitterText({"A,001 00:00:00,\"001 00:01:00,x,y", "B,001 00:00:00,001 00:01:00"}),
       FIO_NO_ERROR, 0, {"A", "B"}},
      {"empty file", "", FIO_NOT_EMITTER, 0, {}},
      {"UTF-16 file", utf16, FIO_NOT_EMITTER, 1, {}},
      {"Latin-1 and UTF-8 names", emitterText({"\xE9,001 00:00:00,001 00:01:00", "\xC3\xA9,001 00:00:00,001 00:01:00"}),
       FIO_NO_ERROR, 0, {"\xE9", "\xC3\xA9"}},
      {"NUL bytes", emitterText({std::string("A\0B,001 00:00:00,001 00:01:00", 29)}), FIO_NO_ERROR, 0,
       {std::string("A\0B", 3)}},
      {"10 MB line", emitterText({"A,001 00:00:00,001 00:01:00," + bigComment, "B,001 00:00:00,001 00:01:00"}),
       FIO_NO_ERROR, 0, {"A", "B"}},
      {"COMEX without a year", lines({"# COMEX: 00:00:00, FINEX: 002 2020 00:00:00", kHeader[1]}), FIO_NO_COMEX, 1,
       {}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    korvStandin::StderrCapture err;
    EXPECT_EQ(read(c.bytes), c.code);
    // Stays empty for rows that are read without a message, so an unexpected message fails the row
    // too.
    std::vector<std::string> expected;
    if (c.badLine != 0)
      expected.push_back(general(c.badLine));
    // These messages contain the path, which is known only after read(), so they can't stand in
    // the table. The entry itself is kept although both its times are unreadable.
    if (std::string(c.what) == "letters in the time columns")
      expected = {"The ON time of soon 2020" + OutsideTimeTail(path, 3),
                  "The OFF time of later 2020" + OutsideTimeTail(path, 3)};
    if (std::string(c.what) == "unclosed quote")
      expected = {"The OFF time of 001 00:01:00,x,y 2020" + OutsideTimeTail(path, 3)};
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(names(), c.names);
  }
}

// Period times are read as the text with the COMEX year appended: times of the usual form
// are read alone with the same results, every other form as before; the warnings name the
// time with its year.
TEST_F(EmitterReader, PeriodTimesAreReadWithTheComexYear)
{
  // The last COMEX lies in 1999, before the reference year 2020, so the year appended to the
  // period times is not always the reference year.
  const char* const comexes[] = {"001 2020 00:00:00", "Jan 1 2020 00:00:00", "001 1999 00:00:00"};
  // The first entry has the usual form. Others vary it: short or long day numbers, fractions, hour
  // 24, minute 60, a month name, no day at all, a trailing point. Each is tried with each COMEX,
  // 36 files in all.
  const char* const times[] = {"001 00:50:00", "366 23:59:59", "1 00:00:01", "001 00:00:00.25", "000 01:00:00",
                               "001 24:00:00", "001 01:60:00", "1 Jan 01:00:00", "12:00:00", "001 01:00:00.",
                               "0001 01:00:00", "001 1:00:00"};
  for (const char* comex : comexes)
  {
    for (const char* time : times)
    {
      SCOPED_TRACE(std::string(comex) + " / " + time);
      const std::string text = lines({std::string("# COMEX: ") + comex + ", FINEX: 366 2020 23:59:59",
                                      "# Unit: U", std::string("R, ") + time + ", " + time + ", c"});
      // The range is only ten days, so day 366 falls outside it and the warnings are exercised as
      // well.
      read(text, 0, 10 * kDay);
      ASSERT_EQ(emitter.entries.size(), 1u);
      const std::string withYear =
          std::string(time) + " " + std::to_string(UTILS::getYearFromTimeString(comex, true));
      double expected = -1;
      // The expected time and verdict come from ValidateTimePoint on the text with its year, not
      // from constants, so the reader is held to agree with that function on odd forms too.
      const bool inside = ValidateTimePoint(0, 10 * kDay, withYear, 2020, &expected);
      EXPECT_EQ(emitter.entries[0]->onTime, expected);
      EXPECT_EQ(emitter.entries[0]->offTime, expected);
      // ON and OFF carry the same text, so either both warnings are expected or neither.
      const std::vector<std::string> warnings =
          inside ? std::vector<std::string>{}
                 : std::vector<std::string>{"The ON time of " + withYear + OutsideTimeTail(path, 3),
                                            "The OFF time of " + withYear + OutsideTimeTail(path, 3)};
      EXPECT_EQ(messages, warnings);
    }
  }
}

}  // namespace emitterTestFile
