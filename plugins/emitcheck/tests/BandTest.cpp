// The band report reader.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/emitcheck/Band.h"
#include "plugins/emitcheck/tests/EmitcheckTestSupport.h"

using namespace PLUGIN_UTILS;
using emitcheckTest::lines;

namespace
{
// Fixture whose read() leaves path, band and messages behind for the test to inspect.
class BandReader : public emitcheckTest::ReportTest
{
protected:
  FileIOCodes read(const std::string& bytes)
  {
    path = write("band.csv", bytes);
    // Tests call read() repeatedly, so a fresh reader and an emptied message list keep one case's
    // results out of the next.
    band = Band();
    messages.clear();
    return band.Open(path, 0, 1, &messages);
  }
  std::vector<int> signals() const
  {
    std::vector<int> out;
    for (const auto& e : band.entries)
      out.push_back(e->signal);
    return out;
  }

  std::string path;
  Band band;
  std::vector<std::string> messages;
};
}

TEST_F(BandReader, Titles)
{
  const struct
  {
    const char* first;
    FileIOCodes code;
    BANDTYPE type;
  } cases[] = {
      {"x, I-Band Emitters", FIO_NO_ERROR, I_BAND}, {"x, J band list", FIO_NO_ERROR, J_BAND},
      {"x, Band list", FIO_NO_ERROR, NO_BAND},      {"x, Emitters", FIO_NOT_BAND, NO_BAND},
      {"I BAND", FIO_NOT_BAND, NO_BAND},            {"x, I BAND and J BAND", FIO_NO_ERROR, I_BAND},
      {"x, ", FIO_NOT_BAND, NO_BAND},               {"x, j-band", FIO_NO_ERROR, J_BAND},
  };
  for (const auto& c : cases)
  {
    // The second line is a valid signal, so an accepted title gives FIO_NO_ERROR and not
    // FIO_NO_ENTRIES.
    EXPECT_EQ(read(lines({c.first, "12, R1, x"})), c.code) << c.first;
    EXPECT_EQ(band.bandType, c.type) << c.first;
  }
}

TEST_F(BandReader, SignalLines)
{
  ASSERT_EQ(read(lines({"Signals, I-Band Emitters", "Signal, Radar, x, PRI, PW, RF, SCAN", "12, R1 , x",
                        "0, A, B", "abc, A, B", "7x, A, B", " 5 , RDR-B, x, 1000, 2.5, 9.4, circular, more"})),
            FIO_NO_ERROR);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(band.fileName, path);
  EXPECT_EQ(signals(), (std::vector<int>{12, 7, 5}));
  const BandEntry& a = *band.entries[0];
  EXPECT_EQ(a.radarName, "R1");
  EXPECT_EQ(a.lineNumber, 3);
  EXPECT_EQ(a.pri + a.pw + a.rf + a.scan, "");
  const BandEntry& c = *band.entries[2];
  EXPECT_EQ(c.radarName, "RDR-B");
  EXPECT_EQ(c.pri, "1000");
  EXPECT_EQ(c.pw, "2.5");
  EXPECT_EQ(c.rf, "9.4");
  EXPECT_EQ(c.scan, "circular");
  EXPECT_EQ(c.lineNumber, 7);

  // A good title with no signal lines has its own code, distinct from a refused title.
  EXPECT_EQ(read(lines({"x, Band"})), FIO_NO_ENTRIES);
}

// Bad input: each row's code and messages, and every other line kept.
TEST_F(BandReader, MalformedInputFailsCleanly)
{
  const std::string bigComment(10 * 1000 * 1000, 'c');
  std::string utf16 = "\xFF\xFE";
  // Builds little-endian UTF-16 by following each ASCII character with a zero byte. The counted
  // constructor is needed because appending the literal "\0" would add nothing.
  for (char c : std::string("x, I BAND\n"))
    utf16 += std::string(1, c) + std::string(1, '\0');
  const std::string title = "x, I-Band Emitters";
  struct Case
  {
    const char* what;
    std::string bytes;
    FileIOCodes code;
    std::vector<int> badLines;
    std::vector<std::string> radars;
  } cases[] = {
      {"wrong column counts", lines({title, "1, A, x", "2, B", "3", "", "Signal, Radar", "4, D, x"}), FIO_NO_ERROR,
       {3, 4}, {"A", "D"}},
      {"letters in the number column", lines({title, "one, A, x", "1, B, x"}), FIO_NO_ERROR, {}, {"B"}},
      {"numbers beyond 32 bits", lines({title, "99999999999, A, x", "1, B, x"}), FIO_NO_ERROR, {2}, {"B"}},
      {"quoted commas", lines({title, "1, \"A, B\", x"}), FIO_NO_ERROR, {}, {"A, B"}},
      {"unclosed quote", lines({title, "1, \"A, x", "2, B, x"}), FIO_NO_ERROR, {2}, {"B"}},
      {"empty file", "", FIO_NOT_BAND, {}, {}},
      {"UTF-16 file", utf16, FIO_NOT_BAND, {}, {}},
      {"Latin-1 and UTF-8 names", lines({title, "1, \xE9, x", "2, \xC3\xA9, x"}), FIO_NO_ERROR, {}, {"\xE9", "\xC3\xA9"}},
      {"NUL bytes", lines({title, std::string("1, A\0B, x", 9)}), FIO_NO_ERROR, {}, {std::string("A\0B", 3)}},
      {"10 MB line", lines({title, "1, A, x, " + bigComment, "2, B, x"}), FIO_NO_ERROR, {}, {"A", "B"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.bytes), c.code);
    // Comparing the whole list also catches surplus messages: a row without badLines requires none
    // at all.
    std::vector<std::string> expected;
    for (int line : c.badLines)
      expected.push_back(FormatGeneralErrorMessage(path, line));
    EXPECT_EQ(messages, expected);
    std::vector<std::string> radars;
    for (const auto& e : band.entries)
      radars.push_back(e->radarName);
    EXPECT_EQ(radars, c.radars);
  }
}
