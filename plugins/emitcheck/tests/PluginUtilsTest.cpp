// The shared helpers of the report readers: tokenizer, header values, file
// extensions, bearings, result texts, time validation, the line reader.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/emitcheck/InputReader.h"
#include "plugins/emitcheck/PluginUtils.h"
#include "plugins/emitcheck/tests/EmitcheckTestSupport.h"

using namespace PLUGIN_UTILS;
using emitcheckTest::ReportTest;
using emitcheckTest::TempDir;
using Tokens = std::vector<std::string>;

namespace
{
// The list starts with two stale values, so each case also proves that old content is removed,
// even when the result is empty.
Tokens split(const std::string& line, bool allowEmpty)
{
  Tokens out{"stale", "values"};
  tokenizeQuoteAllowEmptyTokens(&out, line, ',', allowEmpty);
  return out;
}
}

// A quote only switches the splitting of commas on or off and is itself dropped. It may open in
// the middle of a column, as in a"b,c"d, and if never closed it runs to the end of the line. A
// doubled quote is no escape: a""b becomes ab. Blanks are kept.
TEST(Tokenizer, QuotedCommaSplitting)
{
  struct Case
  {
    std::string line;
    // When false, only an empty last column is dropped: "a,b," gives two columns and an empty line
    // gives none, but the gap in "a,,b" stays.
    bool allowEmpty;
    Tokens expected;
  } cases[] = {
      {"a,,b", true, {"a", "", "b"}},
      {"a,b,", true, {"a", "b", ""}},
      {"", true, {""}},
      {"\"x,y\",z", true, {"x,y", "z"}},
      {"a\"b,c\"d", true, {"ab,cd"}},
      {" a , b", true, {" a ", " b"}},
      {"\"a,b", true, {"a,b"}},
      {"a\"\"b", true, {"ab"}},
      {"a,b,", false, {"a", "b"}},
      {"", false, {}},
      {"a,,b", false, {"a", "", "b"}},
      {",", true, {"", ""}},
      {"\"\"", true, {""}},
      {"\"\"", false, {}},
      {"\"a\",\"b\"", true, {"a", "b"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(split(c.line, c.allowEmpty), c.expected) << "line [" << c.line << "] allowEmpty " << c.allowEmpty;
}

// A null target is accepted and nothing is written. Reused storage must shrink as well: three
// columns followed by a line with one must leave one, not two old ones behind it.
TEST(Tokenizer, NullListAndReusedStorage)
{
  tokenizeQuoteAllowEmptyTokens<Tokens>(nullptr, "a,b", ',', true);
  std::vector<std::string> reused;
  splitQuoted("first,second,third", ',', true, reused);
  splitQuoted("x", ',', true, reused);
  EXPECT_EQ(reused, Tokens{"x"});
}

// The key has to occur in the text, and the value is what follows the colon, trimmed. The two
// failures differ: without the key the value is left alone, while a key without a colon empties
// it.
TEST(ExtractOneValue, HeaderItems)
{
  std::string value = "before";
  EXPECT_TRUE(ExtractOneValue("# VERSION", "# VERSION: 2.1 ", &value));
  EXPECT_EQ(value, "2.1");
  EXPECT_FALSE(ExtractOneValue("# VERSION", "# VERSION 2", &value));
  EXPECT_EQ(value, "");
  EXPECT_TRUE(ExtractOneValue("# EVENT", "# EVENT: ", &value));
  // A key and colon with nothing behind them still count as found, so callers must test the value
  // for emptiness themselves.
  EXPECT_EQ(value, "");
  value = "kept";
  EXPECT_FALSE(ExtractOneValue("# UNIT", "# EVENT: x", &value));
  EXPECT_EQ(value, "kept");
  // The first colon of the whole text counts, not the one after the key.
  EXPECT_TRUE(ExtractOneValue("# COMEX", "x: # COMEX: 001 2020 00:00:00", &value));
  EXPECT_EQ(value, "# COMEX: 001 2020 00:00:00");
  // The caller may pass null just to ask whether the item is present.
  EXPECT_TRUE(ExtractOneValue("# UNIT", "# UNIT:\t ship1 \r", nullptr));
}

// Only dots after the last slash or backslash count, and of these the last one: "archive.tar.gz"
// gives "gz". A closing dot gives nothing, a leading dot does count, and the case is left as
// written, so comparisons must allow for "CSV".
TEST(GetFileExtension, LastComponentOnly)
{
  const std::pair<std::string, std::string> cases[] = {
      {"report.csv", "csv"},     {"dir.d/report", ""}, {"dir.d\\report", ""}, {"report.", ""},
      {".csv", "csv"},           {"report", ""},       {"", ""},              {"a/b.c/d.CSV", "CSV"},
      {"archive.tar.gz", "gz"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetFileExtension(c.first), c.second) << c.first;
}

// The difference a - b is brought into -180 to 180 by adding or taking off a full turn: 10 - 350
// is -340, which becomes 20. Both ends of the range are kept, so opposite bearings give -180 or
// 180 depending on the order. The marker -999 on either side passes through as the result.
TEST(Bearings, DeltaAndForms)
{
  const struct
  {
    double a, b, delta;
  } deltas[] = {{10, 350, 20}, {350, 10, -20}, {0, 180, -180}, {180, 0, 180}, {-999, 5, -999}, {5, -999, -999},
                {-170, 170, 20}, {90, 90, 0}};
  for (const auto& d : deltas)
    EXPECT_EQ(BearingDelta(d.a, d.b), d.delta) << d.a << " - " << d.b;

  // Values above 180 lose 360 and 180 itself stays, so the result never shows -180 for a due south
  // input of 180.
  const std::pair<double, double> to180[] = {{270, -90}, {180, 180}, {360, 0}, {-999, -999}, {0, 0}, {359.5, -0.5}};
  for (const auto& c : to180)
    EXPECT_EQ(Bearing360to180(c.first), c.second) << c.first;
  // Values below 0 gain 360, so -180 becomes 180. The marker -999 is negative too and must be let
  // through before that step.
  const std::pair<double, double> to360[] = {{-90, 270}, {-180, 180}, {0, 0}, {-999, -999}, {90, 90}, {-0.5, 359.5}};
  for (const auto& c : to360)
    EXPECT_EQ(Bearing180to360(c.first), c.second) << c.first;
}

// Reads the longest decimal number at the start and ignores the rest: "90deg" is 90, "1e" is 1
// because the exponent has no digits, and "0x10" is 0 because hexadecimal is not read. Words such
// as "nan" and "inf" are refused, and so is a number too large for a double.
TEST(LeadingDecimal, Prefixes)
{
  const struct
  {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"90", true, 90},     {"090", true, 90},   {"12.5", true, 12.5}, {"-7", true, -7},
               {"90deg", true, 90},  {"1e2", true, 100},  {"1e", true, 1},      {".5", true, 0.5},
               {"abc", false, 0},    {"", false, 0},      {"nan", false, 0},    {"inf", false, 0},
               {"0x10", true, 0},    {"-", false, 0},     {".", false, 0},      {"1e999", false, 0}};
  for (const auto& c : cases)
  {
    double value = -1;
    EXPECT_EQ(leadingDecimal(c.text, value), c.ok) << c.text;
    // The value is compared only after success. What a failed call leaves in it is not fixed by
    // this test.
    if (c.ok)
    {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(FileIOErrorMessages, Texts)
{
  const FileIOErrorMessages messages;
  EXPECT_EQ(messages.strerror(FIO_NO_ERROR), "No Error");
  EXPECT_EQ(messages.strerror(FIO_NOT_EMITTER), "Not a Emitter Report File");
  EXPECT_EQ(messages.strerror(FIO_NO_COMEX), "Header lacks COMEX");
  EXPECT_EQ(messages.strerror(FIO_CLOSE), "Could not close file");
  // Codes outside the table, above or below it, must fall back to a fixed text and not index past
  // the end.
  EXPECT_EQ(messages.strerror(static_cast<FileIOCodes>(17)), "Error Code Not Found");
  EXPECT_EQ(messages.strerror(static_cast<FileIOCodes>(-1)), "Error Code Not Found");
}

// The two blanks are part of the text and no padding to a width: both 7 and 12 follow exactly two.
TEST(Messages, LineNumbersTakeTwoBlanks)
{
  EXPECT_EQ(FormatGeneralErrorMessage("r.csv", 7), "Could not process data in File = r.csv at Line =  7");
  EXPECT_EQ(OutsideTimeTail("r.csv", 12), " is outside the scenario time.  File = r.csv Line =  12");
}

// The tracker creates an entry on first request and returns the same one afterwards, so a reader
// can carry its state from line to line. A lastTime of -1 means no time has been seen yet. Keys
// match exactly: a trailing blank makes another entry.
TEST(TimeTracker, OneEntryPerKey)
{
  TimeTracker tracker;
  TimeEntry* a = tracker.GetTimeEntry("12");
  EXPECT_EQ(a->dayOffset, 0.0);
  EXPECT_EQ(a->lastTime, -1.0);
  a->lastTime = 5;
  EXPECT_EQ(tracker.GetTimeEntry("12"), a);
  EXPECT_NE(tracker.GetTimeEntry("12 "), a);
}

// Case counts here, unlike in the engine's platform lookup.
TEST(Unique, FirstOfferOnly)
{
  Unique seen;
  EXPECT_TRUE(seen.oneOfAKind("EX1"));
  EXPECT_FALSE(seen.oneOfAKind("EX1"));
  EXPECT_TRUE(seen.oneOfAKind("ex1"));
}

using TimeValidation = ReportTest;

// Times are seconds from the start of the reference year, and day 001 is the first day. Moving the
// reference from 2020 to 2019 puts the 365 days of 2019 in front, so 3600 becomes 31539600.
TEST_F(TimeValidation, AgainstTheHostsReferenceYear)
{
  double t = 0;
  EXPECT_TRUE(ValidateTime("001 01:00:00 2020", &t));
  EXPECT_EQ(t, 3600.0);
  PIData::setReferenceYear(2019);
  EXPECT_TRUE(ValidateTime("001 01:00:00 2020", &t));
  EXPECT_EQ(t, 365 * 86400.0 + 3600.0);

  korvStandin::StderrCapture err;
  // A text that cannot be read raises nothing to the caller: the result is false, the time is -1
  // and the reason goes to the standard error stream, which the capture holds for the check below.
  EXPECT_FALSE(ValidateTime("no time", &t));
  EXPECT_EQ(t, -1.0);
  EXPECT_NE(err.text().find("Caught TimeException while validating time string: Time format not recognized.\n"),
            std::string::npos);
}

// A range must have its start strictly before its end. Equal times are refused but still stored,
// whereas one unreadable text sets both times to -1, even if the other was good.
TEST_F(TimeValidation, RangeAndPoint)
{
  double a = 0, b = 0;
  EXPECT_FALSE(ValidateTimeRange("001 2020 00:00:00", "001 2020 00:00:00", &a, &b));
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
  EXPECT_TRUE(ValidateTimeRange("001 2020 00:00:00", "001 2020 00:00:01", &a, &b));
  EXPECT_EQ(b, 1.0);
  {
    korvStandin::StderrCapture err;
    EXPECT_FALSE(ValidateTimeRange("001 2020 00:00:00", "bad", &a, &b));
    EXPECT_EQ(a, -1.0);
    EXPECT_EQ(b, -1.0);
    EXPECT_FALSE(ValidateTimeRange("bad", "001 2020 00:00:00", &a, &b));
    EXPECT_EQ(a, -1.0);
    EXPECT_EQ(b, -1.0);
  }

  double t = 0;
  // Both limits belong to the scenario: 3600 passes as the first and as the last second, and fails
  // once the end is 3599.
  EXPECT_TRUE(ValidateTimePoint(3600, 7200, "001 01:00:00 2020", &t));
  EXPECT_TRUE(ValidateTimePoint(0, 3600, "001 01:00:00 2020", &t));
  EXPECT_FALSE(ValidateTimePoint(0, 3599, "001 01:00:00 2020", &t));
  // A time that is merely outside is still handed back, so the caller can tell it from an
  // unreadable one, which gives -1.
  EXPECT_EQ(t, 3600.0);
  korvStandin::StderrCapture err;
  EXPECT_FALSE(ValidateTimePoint(0, 1e9, "", &t));
  EXPECT_EQ(t, -1.0);
}

// The text is one that passes with a host bound. It fails here because the reference year comes
// from the host.
TEST_F(TimeValidation, WithoutAHostNothingParses)
{
  unbind();
  korvStandin::StderrCapture err;
  double t = 0;
  EXPECT_FALSE(ValidateTime("001 01:00:00 2020", &t));
  EXPECT_EQ(t, -1.0);
  EXPECT_NE(err.text().find("The reference year is < 1900."), std::string::npos);
}

// The extension picks the reader regardless of case. An unsupported type leaves no reader behind,
// so the next Open may go ahead.
TEST(InputReader, ChoosesByExtension)
{
  TempDir dir;
  for (const char* name : {"a.csv", "b.CSV", "c.Csv"})
  {
    const std::string path = dir.write(name, "x,y\n");
    InputReader reader;
    EXPECT_EQ(reader.Open(path), FIO_NO_ERROR) << name;
    auto columns = reader.ReadLine();
    ASSERT_TRUE(columns) << name;
    EXPECT_EQ(*columns, (Tokens{"x", "y"}));
    EXPECT_FALSE(reader.ReadLine());
    EXPECT_TRUE(reader.Close());
    // Close reports whether a file was really open, so the second call returns false.
    EXPECT_FALSE(reader.Close());
  }
  InputReader reader;
  EXPECT_EQ(reader.Open(dir.write("d.txt", "x\n")), FIO_TYPE_NOT_SUPPORTED);
  EXPECT_EQ(reader.Open(dir.write("noext", "x\n")), FIO_TYPE_NOT_SUPPORTED);
  EXPECT_FALSE(reader.ReadLine());
  EXPECT_FALSE(reader.Close());
  EXPECT_EQ(reader.Open(dir.file("missing.csv")), FIO_FILE_NOT_FOUND);
  EXPECT_EQ(reader.Open(dir.file("other.csv")), FIO_NOT_CLOSED);  // the failed reader stays held
  // Returns false because no file was open, yet it still releases the held reader. Without this
  // call the next Open would answer FIO_NOT_CLOSED.
  EXPECT_FALSE(reader.Close());
  std::filesystem::create_directory(dir.file("folder.csv"));
  EXPECT_EQ(reader.Open(dir.file("folder.csv")), FIO_FILE_NOT_FOUND);
}

// The refused Open must not disturb the file already being read: the next line is still "two".
TEST(InputReader, SecondOpenKeepsTheFirstFile)
{
  TempDir dir;
  InputReader reader;
  ASSERT_EQ(reader.Open(dir.write("first.csv", "one\ntwo\n")), FIO_NO_ERROR);
  EXPECT_EQ(*reader.ReadLine(), Tokens{"one"});
  EXPECT_EQ(reader.Open(dir.write("second.csv", "other\n")), FIO_NOT_CLOSED);
  EXPECT_EQ(*reader.ReadLine(), Tokens{"two"});
}

TEST(ReaderCSV, LinesAsTheReportsExpect)
{
  TempDir dir;
  // A byte-order mark, CR LF endings, trailing tabs, leading blanks, a blank line,
  // NUL bytes, Latin-1 and UTF-8 bytes, and a last line without a line feed.
  const std::string bytes = std::string("\xEF\xBB\xBF") + "a,b\r\n  c ,d\t \r\n\r\n\xEF\xBB\xBFx\n" +
                            std::string("n\0l,\xE9t\xC3\xA9\n", 9) + "last";
  ReaderCSV reader;
  ASSERT_EQ(reader.Open(dir.write("lines.csv", bytes)), FIO_NO_ERROR);
  std::vector<Tokens> read;
  while (auto columns = reader.ReadLine())
    read.push_back(*columns);
  // The mark is removed only at the very start of the file, so the later one stays in its column.
  // Trailing blanks go only at the end of a line: "  c " stands before a comma and keeps its own.
  // A blank line is one empty column, not the end of the input.
  const std::vector<Tokens> expected{{"a", "b"},
                                     {"  c ", "d"},
                                     {""},
                                     {"\xEF\xBB\xBFx"},
                                     {std::string("n\0l", 3), "\xE9t\xC3\xA9"},
                                     {"last"}};
  EXPECT_EQ(read, expected);
  // Reaching the end does not close the file. Only Close makes the reader free for another Open.
  EXPECT_EQ(reader.Open(dir.file("lines.csv")), FIO_NOT_CLOSED);
}

// Each line is over three million bytes, so it has to be pieced together from several reads. Three
// in a row show that the bytes read beyond one line are carried over to the next.
TEST(ReaderCSV, LinesLongerThanOneRead)
{
  TempDir dir;
  const std::string longColumn(3 * 1000 * 1000 + 7, 'q');
  std::string bytes;
  for (int i = 0; i < 3; ++i)
    bytes += "r" + std::to_string(i) + "," + longColumn + "\n";
  ReaderCSV reader;
  ASSERT_EQ(reader.Open(dir.write("long.csv", bytes)), FIO_NO_ERROR);
  // The views own no bytes, so each line is checked before the next one is read.
  std::vector<std::string_view> columns;
  for (int i = 0; i < 3; ++i)
  {
    ASSERT_TRUE(reader.ReadLine(columns));
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0], "r" + std::to_string(i));
    EXPECT_EQ(columns[1], longColumn);
  }
  EXPECT_FALSE(reader.ReadLine(columns));
}

// No line at all is different from a blank line: here ReadLine fails at once, although opening and
// closing succeed.
TEST(ReaderCSV, EmptyFileHasNoLine)
{
  TempDir dir;
  ReaderCSV reader;
  ASSERT_EQ(reader.Open(dir.write("empty.csv", "")), FIO_NO_ERROR);
  std::vector<std::string_view> columns;
  EXPECT_FALSE(reader.ReadLine(columns));
  EXPECT_TRUE(reader.Close());
}

// Lines that lie whole in the read buffer and hold no double quote are split in one pass;
// every line comes out as the general path has it: the raw line (trailing blanks
// stripped) split at commas outside quotes, empty columns kept. Lines of the table and
// random lines of the bytes that matter, at every alignment, across the reads' ends, and a
// last line without a line feed.
TEST(ReaderCSV, OnePassSplitAgreesWithTheGeneralPath)
{
  // The longer entries put a comma at index 15, 16 or 31, around the ends of 16 and 32 byte
  // blocks. The entry with NUL bytes is given its length of 6, which includes the literal's
  // closing NUL.
  const std::string table[] = {
      "",          ",",         ",,",        "a",          "a,b",         "a,,b",       "a,b,",      ",a",
      " a , b ",   "a,b \t\r", "a, \r",    "\r",         " \t ",        "a,\t,\r",    "\"a,b\",c", "a,\"b",
      "a\"",       "\"\"",      "x,\"y,z\",", "-1.5e+3,+2,", std::string("n\0l,\0", 6), "\xE9,\xC3\xA9",
      "0123456789abcde,", "0123456789abcdef,g", "0123456789abcdefghijklmnopqrstu,v,w", std::string(40, ','),
      std::string(33, ' ') + "," + std::string(33, ' '), "a\rb,c\r\r",
  };
  // The fixed seed gives the same lines on every run, so a failing line number can be found again.
  std::mt19937 rng(17);
  // The comma is listed twice to be drawn twice as often. There is no line feed, so each round
  // adds exactly one line.
  const char alphabet[] = {'a', 'b', ',', ',', ' ', '\t', '\r', '"', '\0', '\xE9', '1', '.'};
  std::string bytes = "first\n";
  for (int round = 0; round < 24000; ++round)
  {
    if (round % 3 == 0)
      bytes += table[(round / 3) % (sizeof(table) / sizeof(table[0]))];
    else
    {
      const int length = static_cast<int>(rng() % 70);
      for (int i = 0; i < length; ++i)
        bytes += alphabet[rng() % sizeof(alphabet)];
    }
    bytes += round % 5 == 0 ? "\r\n" : "\n";
  }
  bytes += "last, line ,\t";
  ASSERT_GT(bytes.size(), 600u * 1000u);  // more than two of the reader's reads

  TempDir dir;
  const std::string path = dir.write("lines.csv", bytes);
  ReaderCSV onePass;
  ReaderCSV general;
  ASSERT_EQ(onePass.Open(path), FIO_NO_ERROR);
  ASSERT_EQ(general.Open(path), FIO_NO_ERROR);
  std::vector<std::string_view> columns;
  std::vector<std::string_view> expected;
  std::string line;
  std::string scratch;
  int lines = 0;
  for (;;)
  {
    // Both readers walk the same file in step and must also run out at the same call.
    const bool more = general.ReadRawLine(line);
    ASSERT_EQ(onePass.ReadLine(columns), more) << "line " << lines;
    if (!more)
      break;
    ++lines;
    // The expected views may point into line or scratch, so neither may change before the
    // comparison.
    splitQuotedViews(line, ',', true, expected, scratch);
    ASSERT_EQ(columns, expected) << "line " << lines << ": " << line;
  }
  // The first line, 24000 rounds and the unfinished last line. This catches both readers stopping
  // early together, which the loop alone would accept.
  EXPECT_EQ(lines, 24002);
}
