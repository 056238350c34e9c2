// The racket report reader.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/emitcheck/Racket.h"
#include "plugins/emitcheck/tests/EmitcheckTestSupport.h"

using namespace PLUGIN_UTILS;
using emitcheckTest::kDay;
using emitcheckTest::lines;

namespace
{
const std::vector<std::string> kHeader = {"Racket Report,,", "# VERSION: 2.1", "# EVENT: ex1",
                                          "# COMEX: 001 2020 00:00:00, FINEX: 002 2020 00:00:00", "# UNIT: ship1"};

std::string racketText(const std::vector<std::string>& body)
{
  std::vector<std::string> all = kHeader;
  all.insert(all.end(), body.begin(), body.end());
  return lines(all);
}

// Replaces every "{path}" of the expected texts by the file's path.
std::vector<std::string> withPath(std::vector<std::string> texts, const std::string& path)
{
  // The texts are taken by value, so the caller's table keeps its placeholders. The 6 is the
  // length of the placeholder. The search starts again from the front after each replacement, so a
  // path that itself held the placeholder would keep the loop running for ever.
  for (std::string& t : texts)
    for (std::size_t at = t.find("{path}"); at != std::string::npos; at = t.find("{path}"))
      t.replace(at, 6, path);
  return texts;
}

// Holds the outcome of the latest read() in members, so that a test can check the fields, the
// messages and the path after the returned code. A test may read several files in turn, but must
// check one before reading the next.
class RacketReader : public emitcheckTest::ReportTest
{
protected:
  // The default window runs from 0 to 366 days, the length of the leap year 2020 that the reports
  // use, so their times raise no warning unless a test passes a narrower one.
  FileIOCodes read(const std::string& bytes, double begin = 0, double end = 366 * kDay)
  {
    path = write("racket.csv", bytes);
    // A fresh reader and an empty list keep entries, header values or messages of an earlier
    // read() in the same test from passing for results of this one.
    racket = Racket();
    messages.clear();
    return racket.Open(path, begin, end, &messages);
  }
  std::string path;
  Racket racket;
  std::vector<std::string> messages;
};
}

TEST_F(RacketReader, ReadsHeaderAndEntries)
{
  ASSERT_EQ(read(racketText({"001 01:00:00,c2,rdr-a, c4 ,c5,c6,090, first comment ",
                             "001 01:05:00.5,,RDR-B,,,,270,\"with, comma\",ninth column"})),
            FIO_NO_ERROR);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(racket.fileName, path);
  EXPECT_EQ(racket.version, "2.1");
  EXPECT_EQ(racket.event, "EX1");
  EXPECT_EQ(racket.comexText, "001 2020 00:00:00");
  EXPECT_EQ(racket.comexTime, 0.0);
  EXPECT_EQ(racket.finexText, "002 2020 00:00:00");
  // Times count in seconds from the start of day 001: COMEX at 001 00:00:00 is 0, and FINEX one
  // day later is kDay.
  EXPECT_EQ(racket.finexTime, kDay);
  EXPECT_EQ(racket.unit, "SHIP1");
  // The leading blank belongs to the value. The warnings in the next test show an entry's time
  // followed by the same text, as in "001 01:00:00 2020".
  EXPECT_EQ(racket.yearText, " 2020");
  ASSERT_EQ(racket.entries.size(), 2u);
  const RacketEntry& a = *racket.entries[0];
  EXPECT_EQ(a.timeText, "001 01:00:00");
  EXPECT_EQ(a.time, 3600.0);
  EXPECT_EQ(a.column2, "c2");
  EXPECT_EQ(a.assessedEmitter, "rdr-a");
  EXPECT_EQ(a.column4, "c4");
  EXPECT_EQ(a.assessedBearing, 90.0);
  EXPECT_EQ(a.comment, " first comment");  // trailing blanks of the line are gone
  EXPECT_EQ(a.lineNumber, 6u);
  const RacketEntry& b = *racket.entries[1];
  // 01:05:00.5 is 3600 + 300 + 0.5 seconds, so fractions of a second are kept.
  EXPECT_EQ(b.time, 3900.5);
  // Bearings are held signed: 270 becomes 270 - 360 = -90. The ninth column of this line is
  // accepted without a message.
  EXPECT_EQ(b.assessedBearing, -90.0);
  EXPECT_EQ(b.comment, "with, comma");
  EXPECT_EQ(b.lineNumber, 7u);
  EXPECT_FALSE(racket.valid);
  EXPECT_FALSE(racket.labelled);
}

TEST_F(RacketReader, TimesOutsideTheScenarioAreWarnedAndKept)
{
  ASSERT_EQ(read(racketText({"001 01:00:00,,RDR-A,,,,090,", "001 03:00:00,,RDR-A,,,,090,"}), 7200, 7300),
            FIO_NO_ERROR);
  EXPECT_EQ(messages, withPath({"The COMEX time of 001 2020 00:00:00 is outside the scenario time.  File = {path} "
                                "Line =  4",
                                "The FINEX time of 002 2020 00:00:00 is outside the scenario time.  File = {path} "
                                "Line =  4",
                                "The assessment time of 001 01:00:00 2020 is outside the scenario time.  File = "
                                "{path} Line =  6",
                                "The assessment time of 001 03:00:00 2020 is outside the scenario time.  File = "
                                "{path} Line =  7"},
                               path));
  ASSERT_EQ(racket.entries.size(), 2u);
  EXPECT_EQ(racket.entries[1]->time, 3 * 3600.0);
}

TEST_F(RacketReader, HeaderKeysAndTitle)
{
  // A mixed-case key with a lower-case value.
  ASSERT_EQ(read(lines({"racket log", "# Version: 1", "# event: e", "# Comex: 001 2020 00:00:00, FINEX: 002 2020 "
                        "00:00:00", "# Unit: ship1", "001 00:10:00,,A,,,,10,"})),
            FIO_NO_ERROR);
  EXPECT_EQ(racket.unit, "SHIP1");

  // FINEX must be written in capitals; the read ends at once.
  EXPECT_EQ(read(lines({"Racket", "# COMEX: 001 2020 00:00:00, finex: 002 2020 00:00:00", "# VERSION: 1"})),
            FIO_NO_FINEX);
  // The VERSION line stands after the faulty one, so an empty version shows that reading stopped
  // there.
  EXPECT_EQ(racket.version, "");
  // No RACKET on line 1 (or a blank first line).
  EXPECT_EQ(read(racketText({}).replace(0, 6, "Report")), FIO_NOT_RACKET);
  EXPECT_EQ(read("\n" + racketText({"001 01:00:00,,A,,,,1,"})), FIO_NOT_RACKET);
  // A COMEX line without FINEX and no FINEX anywhere: 12 at the end, no warning.
  EXPECT_EQ(read(lines({"Racket", "# VERSION: 1", "# EVENT: e", "# COMEX: 001 2020 00:00:00", "# UNIT: u",
                        "001 01:00:00,,A,,,,1,"})),
            FIO_NO_FINEX);
  EXPECT_TRUE(messages.empty());
  // The COMEX date itself is well formed, yet without FINEX on the same line its time stays at -1.
  EXPECT_EQ(racket.comexTime, -1.0);
  // A later VERSION without colon empties it.
  EXPECT_EQ(read(racketText({"001 01:00:00,,A,,,,1,", "# VERSION 3"})), FIO_NO_VERSION);
  // Header lines after entries still count; entries before COMEX parse without a year.
  ASSERT_EQ(read(lines({"Racket", "001 2020 01:00:00,,A,,,,1,", "# VERSION: 1", "# EVENT: e",
                        "# COMEX: 001 2020 00:00:00, FINEX: 002 2020 00:00:00", "# UNIT: u"})),
            FIO_NO_ERROR);
  // This entry stands before the COMEX line, so it carries 2020 in its own text and still gives
  // 3600.
  EXPECT_EQ(racket.entries[0]->time, 3600.0);
}

TEST_F(RacketReader, MissingHeaderItemsInOrder)
{
  // Each text lacks one item and is otherwise complete, so the code can come from that item alone.
  // The text without a COMEX line has no FINEX either, and the code for COMEX is the one reported.
  struct Case
  {
    std::vector<std::string> text;
    FileIOCodes code;
  } cases[] = {
      {{"Racket", "# EVENT: e", "# COMEX: 001 2020 00:00:00, FINEX: 002 2020 00:00:00", "# UNIT: u", "001 01:00:00,,A,,,,1,"},
       FIO_NO_VERSION},
      {{"Racket", "# VERSION: 1", "# COMEX: 001 2020 00:00:00, FINEX: 002 2020 00:00:00", "# UNIT: u",
        "001 01:00:00,,A,,,,1,"},
       FIO_NO_EVENT},
      {{"Racket", "# VERSION: 1", "# EVENT: e", "# UNIT: u", "001 01:00:00,,A,,,,1,"}, FIO_NO_COMEX},
      {{"Racket", "# VERSION: 1", "# EVENT: e", "# COMEX: 001 2020 00:00:00, FINEX: 002 2020 00:00:00",
        "001 01:00:00,,A,,,,1,"},
       FIO_NO_CALL_SIGN},
      {{"Racket", "# VERSION: 1", "# EVENT: e", "# COMEX: 001 2020 00:00:00, FINEX: 002 2020 00:00:00", "# UNIT: u"},
       FIO_NO_ENTRIES},
  };
  for (const Case& c : cases)
    EXPECT_EQ(read(lines(c.text)), c.code) << c.text.size();
}

// Bad input: each row's code and messages, and every other line kept.
TEST_F(RacketReader, MalformedInputFailsCleanly)
{
  const std::string bigComment(10 * 1000 * 1000, 'c');
  std::string utf16 = "\xFF\xFE";
  // Each letter is followed by a zero byte, as in little-endian UTF-16, so the title's letters are
  // no longer adjacent. The zero is built with a count because appending the literal "\0" would
  // add nothing.
  for (char c : std::string("Racket Report\n# VERSION: 1\n"))
    utf16 += std::string(1, c) + std::string(1, '\0');
  struct Case
  {
    const char* what;
    std::string bytes;
    FileIOCodes code;
    std::vector<std::string> messages;
    std::vector<std::string> emitters;  // assessedEmitter of each entry kept
  } cases[] = {
      {"wrong column counts",
       racketText({"001 01:00:00,,A,,,,1,", "001 01:01:00,,B,,,,1", ",,,,,,,", "   ,x", "001 01:02:00,,C,,,,1,"}),
       FIO_NO_ERROR,
       {"Could not process data in File = {path} at Line =  7"},
       {"A", "C"}},
      {"letters in the bearing column",
       racketText({"001 01:00:00,,A,,,,abc,", "001 01:01:00,,B,,,,,", "001 01:02:00,,C,,,,12x,"}),
       FIO_NO_ERROR,
       {"Could not process data in File = {path} at Line =  6"},
       {"A", "B", "C"}},
      {"bearings out of range",
       racketText({"001 01:00:00,,A,,,,390,", "001 01:01:00,,B,,,,-181,", "001 01:02:00,,C,,,,360,",
                   "001 01:03:00,,D,,,,-180,", "001 01:04:00,,E,,,,1e9,", "001 01:05:00,,F,,,,390.5,"}),
       FIO_NO_ERROR,
       {"Could not process data in File = {path} at Line =  6: bearing 390 not in [0, 360]",
        "Could not process data in File = {path} at Line =  7: bearing -181 not in [0, 360]",
        "Could not process data in File = {path} at Line =  10: bearing 1e+09 not in [0, 360]",
        "Could not process data in File = {path} at Line =  11: bearing 390.5 not in [0, 360]"},
       {"A", "B", "C", "D", "E", "F"}},
      {"letters in the time column",
       racketText({"noon,,A,,,,1,", "001 01:00:00,,B,,,,1,"}),
       FIO_NO_ERROR,
       {"The assessment time of noon 2020 is outside the scenario time.  File = {path} Line =  6"},
       {"A", "B"}},
      {"quoted commas", racketText({"\"001 01:00:00\",\"x,y\",\"A,1\",,,,1,\"c,d\""}), FIO_NO_ERROR, {}, {"A,1"}},
      {"unclosed quote",
       racketText({"001 01:00:00,\"x,A,,,,1,", "001 01:00:00,,B,,,,1,\"open, comment"}),
       FIO_NO_ERROR,
       {"Could not process data in File = {path} at Line =  6"},
       {"B"}},
      {"empty file", "", FIO_NOT_RACKET, {}, {}},
      {"only a blank line", "\n", FIO_NOT_RACKET, {}, {}},
      {"UTF-16 file", utf16, FIO_NOT_RACKET, {}, {}},
      {"Latin-1 and UTF-8 names",
       racketText({"001 01:00:00,,\xE9metteur,,,,1,", "001 01:00:00,,\xC3\xA9metteur,,,,1,"}),
       FIO_NO_ERROR,
       {},
       {"\xE9metteur", "\xC3\xA9metteur"}},
      {"NUL bytes",
       racketText({std::string("001 01:00:00,,A\0B,,,,1,\0", 24), "001 01:00:00,,C,,,,1,"}),
       FIO_NO_ERROR,
       {},
       {std::string("A\0B", 3), "C"}},
      {"10 MB line", racketText({"001 01:00:00,,A,,,,1," + bigComment, "001 01:00:00,,B,,,,1,"}), FIO_NO_ERROR, {},
       {"A", "B"}},
      {"COMEX without a year",
       lines({"Racket", "# VERSION: 1", "# EVENT: e", "# COMEX: 01:00:00, FINEX: 002 2020 00:00:00", "# UNIT: u",
              "001 01:00:00,,A,,,,1,"}),
       FIO_NO_COMEX,
       {"Could not process data in File = {path} at Line =  4"},
       {}},
      {"COMEX without a value",
       lines({"Racket", "# COMEX:", "001 01:00:00,,A,,,,1,"}),
       FIO_NO_COMEX,
       {"Could not process data in File = {path} at Line =  2"},
       {}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    korvStandin::StderrCapture err;
    EXPECT_EQ(read(c.bytes), c.code);
    // The placeholders can be filled in only now, because read() is what sets path.
    EXPECT_EQ(messages, withPath(c.messages, path));
    std::vector<std::string> emitters;
    for (const auto& e : racket.entries)
      emitters.push_back(e->assessedEmitter);
    EXPECT_EQ(emitters, c.emitters);
  }
}

TEST_F(RacketReader, BearingsAndUnitNames)
{
  ASSERT_EQ(read(racketText({"001 01:00:00,,A,,,,270,", "001 01:00:00,,A,,,,90,", "001 01:00:00,,A,,,, ,",
                             "001 01:00:00,,A,,,,abc,", "001 01:00:00,,A,,,,180,", "001 01:00:00,,A,,,,12.5,",
                             "001 01:00:00,,A,,,,390,", "001 01:00:00,,A,,,,360,"})),
            FIO_NO_ERROR);
  std::vector<double> bearings;
  // A blank, letters and 390 all give -999, the value for no usable bearing. 270 gives -90, 360
  // gives 0, and 180 stays 180.
  for (const auto& e : racket.entries)
    bearings.push_back(e->assessedBearing);
  // 390 is refused, not taken as 30.
  EXPECT_EQ(bearings, (std::vector<double>{-90, 90, -999, -999, 180, 12.5, -999, 0}));
}

TEST_F(RacketReader, OpeningFailures)
{
  // Open() is called directly here because read() would create the file and give it a .csv name.
  std::vector<std::string> list;
  Racket a;
  EXPECT_EQ(a.Open(dir.file("missing.csv"), 0, 1, &list), FIO_FILE_NOT_FOUND);
  EXPECT_EQ(a.fileName, dir.file("missing.csv"));
  Racket b;
  // The content is a valid report, so the refusal comes from the .txt name. The window of 0 to 1
  // would draw warnings for FINEX and the entry if the file were read, which the empty list then
  // rules out.
  EXPECT_EQ(b.Open(write("racket.txt", racketText({"001 01:00:00,,A,,,,1,"})), 0, 1, &list), FIO_TYPE_NOT_SUPPORTED);
  EXPECT_TRUE(list.empty());
}
