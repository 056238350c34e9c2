// The settings file text: what SRTSettingsFile writes is byte for byte what FOX's own
// writer writes, and what it reads is what FOX's own reader reads, for the values
// and lines the plug-in and people put in such files.

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <fox-1.6/fx.h>

#include <gtest/gtest.h>

#include "foxwidgets/tests/FoxTestHarness.h"
#include "plugins/proximap/SRTSettingsFile.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
std::string readWhole(const std::string& path)
{
  // Binary mode keeps line ends as they are, which a byte for byte comparison needs.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every section (empty ones too) and entry FOX's reader kept.
srtSettingsFile::Sections sectionsOf(const FX::FXSettings& settings)
{
  srtSettingsFile::Sections out;
  // FOX keeps its dictionaries as hash tables: size() counts the slots, empty ones included, and
  // first() and next() step over the empty ones.
  for (FX::FXint s = settings.first(); s < settings.size(); s = settings.next(s))
  {
    const FX::FXStringDict* group = settings.data(static_cast<FX::FXuint>(s));
    // Indexing creates the section before its entries are walked, so a section without entries
    // still appears in the result.
    auto& entries = out[settings.key(static_cast<FX::FXuint>(s))];
    for (FX::FXint e = group->first(); e < group->size(); e = group->next(e))
      entries[group->key(static_cast<FX::FXuint>(e))] = group->data(static_cast<FX::FXuint>(e));
  }
  return out;
}

// The line numbers FOX's reader warns of ("FILE:N: ...").
std::set<int> foxWarnedLines(const std::string& warnings, const std::string& file)
{
  std::set<int> lines;
  std::istringstream in(warnings);
  std::string line;
  while (std::getline(in, line))
  {
    // The file name and its colon must open the line. For "in.prefs:7: ..." the rest is "7: ...",
    // and stoi stops at the second colon and gives 7. Other lines are passed over.
    if (line.compare(0, file.size() + 1, file + ":") == 0)
      lines.insert(std::stoi(line.substr(file.size() + 1)));
  }
  return lines;
}

// Both writers get the same FXSettings object, so the comparison covers the order of sections and
// entries as well as the quoting.
TEST(SettingsFile, WhatIsWrittenIsWhatFoxWrites)
{
  // Values of every kind FOX quotes or leaves alone, in two sections.
  const std::vector<std::string> values = {
      "plain", "", " lead", "trail ", "mid dle", "q\"uote", "ap'os", "back\\slash", "tab\there", "nl\nx",
      "\xc3\xa9t\xc3\xa9", "a=b", "#hash", ";semi", "[br]", "\x01\x1b", "\a\b\v\f\r", "\x80\xff", "  ",
      "arialbd.ttf 10", "0Track ~ (?i)^VIPER", "Ctrl-F7", "-4000.5", "#FF0000FF"};
  FX::FXSettings settings;
  for (std::size_t i = 0; i < values.size(); ++i)
  {
    // The key carries the position in values, so K5 in a failing comparison points to the value
    // with the quote.
    settings.writeStringEntry("SETTINGS", ("K" + std::to_string(i)).c_str(), values[i].c_str());
    settings.writeStringEntry("OTHER", ("O" + std::to_string(i)).c_str(), values[i].c_str());
  }
  // FOX turns these into text when they are stored, so the writer under test meets them as strings
  // like the others.
  settings.writeRealEntry("SETTINGS", "Real", 4000.25);
  settings.writeIntEntry("SETTINGS", "Int", -5);
  settings.writeBoolEntry("SETTINGS", "Bool", TRUE);
  settings.writeColorEntry("SETTINGS", "Color", FXRGBA(255, 0, 0, 255));
  settings.writeColorEntry("SETTINGS", "Color2", FXRGBA(1, 2, 3, 4));
  // An empty section is not written.
  settings.writeStringEntry("EMPTY", "gone", "x");
  settings.deleteEntry("EMPTY", "gone");

  foxtest::TempDir dir;
  const std::string fox = dir.file("fox.prefs");
  // Stops the test here on failure, since there would be no file to compare with.
  ASSERT_TRUE(settings.unparseFile(fox.c_str()));
  EXPECT_EQ(readWhole(fox), srtSettingsFile::unparse(settings));
}

// DEL (0x7F): FOX's writer leaves it raw in a quoted value, and a reader (FOX's and
// this one) ends a value at it, so such a value came back cut. It is written as an
// escape instead, which both readers take back whole.
TEST(SettingsFile, DeleteIsEscapedSoThatTheValueReadsBackWhole)
{
  // "a\x7f" and "b" are separate literals because a hex escape takes all hex digits that follow,
  // and b is one.
  const std::vector<std::string> values = {"\x7f", "a\x7f" "b", "x\x7f\x7f", "\x7f" "Ctrl-F7 caf\xc3\xa9"};
  FX::FXSettings settings;
  for (std::size_t i = 0; i < values.size(); ++i)
    settings.writeStringEntry("SETTINGS", ("K" + std::to_string(i)).c_str(), values[i].c_str());
  const std::string text = srtSettingsFile::unparse(settings);
  // Looks through the whole text, so a raw DEL in any of the values fails.
  EXPECT_EQ(std::string::npos, text.find('\x7f')) << text;
  EXPECT_NE(std::string::npos, text.find("K1=\"a\\x7Fb\"\n")) << text;

  srtSettingsFile::Sections ours;
  std::vector<srtSettingsFile::BadLine> bad;
  srtSettingsFile::parse(text, ours, bad);
  EXPECT_TRUE(bad.empty());
  foxtest::TempDir dir;
  FX::FXSettings fox;
  // Reads the same text with FOX's reader, so the loop below holds both readers to the original
  // values and not just to each other.
  fox.parseFile(dir.write("del.prefs", text).c_str(), true);
  for (std::size_t i = 0; i < values.size(); ++i)
  {
    const std::string key = "K" + std::to_string(i);
    // Indexing a missing key gives an empty string, which differs from each of the values, so a
    // lost entry fails too.
    EXPECT_EQ(values[i], ours["SETTINGS"][key]) << key;
    EXPECT_EQ(values[i], std::string(fox.readStringEntry("SETTINGS", key.c_str(), ""))) << key;
  }
}

// Both readers get the same text and must agree twice: on the sections and entries they keep, and
// on the numbers of the lines they complain about. The expected result comes from FOX itself, so a
// new case needs just a name and a text.
TEST(SettingsFile, WhatIsReadIsWhatFoxReads)
{
  const struct
  {
    const char* what;
    std::string text;
  } files[] = {
      {"written by FOX",
       "[SETTINGS]\nK9=\"\\xC3\\xA9t\\xC3\\xA9\"\nK8=\"nl\\nx\"\nK3=mid dle\nI=-5\nK1=\" lead\"\nK7=\"tab\\there\"\n"
       "K6=\"back\\\\slash\"\nK5=\"ap\\'os\"\nK4=\"q\\\"uote\"\nC=Red\nK10=\nK11=a=b\nK12=#hash\nK15=\"\x7f\"\n\n"},
      {"hand-edited", "  # comment\n; semi\n\n[SETTINGS]\n  Key One = value with  spaces  \nK2=\"quoted\" trailing\n"
                      "K3 = \"a\\tb\"\nK4\nK5=\nK6 =x\r\n=noval\n[ Sect two ]\nA=1\n[Broken\nB=2\n[SETTINGS]\nK7=later\n"
                      "K2=dup\n  [Indented]\nC=3\nK9= \"  q\"  \n[Tail] junk\nD=4"},
      {"keys and values", "[S]\nk1\t=\tval\t\nk2==v\nk3=\"unterminated\nk4=\"a\"b\nk5=a\\tb\nk6=a \"b\"\n"
                          "k7=\"\\x41\\101\\q\\z\"\n k8 = \"x\\ny\" \nk9=\xc3\xa9\n\tk10 \t= 5\nk11=\"a\\\"b\"\nk12=#x\n[T\n"},
      {"escapes", "[S]\nk1=a\tb\nk2=a\x01" "b\nk3=a\x7f" "b\nk4=\"a\x7f" "b\"\nk5=\"a\tb\"\nk6=\"a\x01" "b\"\n"
                  "k7=a\x80" "b\nk8=\"a\\x7Fb\"\nk9=\"a\\x7f\"\nk10=\"\\xZ\"\nk11=\"\\x4\"\nk12=\"\\0\"\nk13=\"\\\"\n"
                  "k15=\"\\x414\"\nk16=\"\\1012\"\nk17=\"\\7\"\nk14=\"a\\\n"},
      {"keys", "[S]\na\x01" "b=1\nc\x7f" "d=2\n\xc3\xa9=3\nk4=\tv4\t\nk5=  v5  \nk6 =\t\"q6\"\nk7\x0b=7\n  k8  =8\n"
               "k9= \t \n\"k10\"=10\nk 11=11\n"},
      {"sections", "[S]\nk=1\n[\nk2=2\n[]\nk3=3\n[a]b]\nk4=4\n[a\tb]\nk5=5\n[ x ]\nk6=6\n"},
      {"before any section", "k0=0\n\n[S]\nk=1\n"},
      {"CR LF", "[S]\r\nk=1\r\nq=\"a b\"\r\n\r\n"},
  };
  foxtest::TempDir dir;
  for (const auto& file : files)
  {
    SCOPED_TRACE(file.what);
    const std::string path = dir.write("in.prefs", file.text);
    FX::FXSettings fox;
    // Must exist before parseFile runs, because FOX writes its warnings to the standard error
    // stream while reading.
    korvStandin::StderrCapture capture;
    fox.parseFile(path.c_str(), true);
    const std::string warnings = capture.text();
    srtSettingsFile::Sections ours;
    std::vector<srtSettingsFile::BadLine> bad;
    srtSettingsFile::parse(file.text, ours, bad);
    EXPECT_EQ(sectionsOf(fox), ours);
    // A set, like the one from FOX's warnings, so order and repeats on one line do not matter.
    std::set<int> badLines;
    for (const auto& b : bad)
      badLines.insert(b.line);
    EXPECT_EQ(foxWarnedLines(warnings, path), badLines) << warnings;
  }
}

TEST(SettingsFile, AByteOrderMarkIsSkippedAndTextIsToldFromOtherBytes)
{
  srtSettingsFile::Sections sections;
  std::vector<srtSettingsFile::BadLine> bad;
  // Were the three mark bytes kept, the first line would not begin with "[" and Range would not
  // land in SETTINGS.
  srtSettingsFile::parse("\xef\xbb\xbf[SETTINGS]\nRange=5\n", sections, bad);
  EXPECT_TRUE(bad.empty());
  EXPECT_EQ("5", sections["SETTINGS"]["Range"]);

  // An empty reason means the bytes count as text. The sample holds UTF-8 sequences of two, three
  // and four bytes.
  EXPECT_EQ("", srtSettingsFile::notTextReason("[SETTINGS]\nFont=caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\n"));
  EXPECT_EQ("", srtSettingsFile::notTextReason("[SETTINGS]\nFont=caf\xe9\n"));  // Latin-1 is text too
  // The length is given because a string built from the literal alone would end at the zero byte:
  // 11 bytes for the header line and 9 for the entry make 20.
  EXPECT_NE("", srtSettingsFile::notTextReason(std::string("[SETTINGS]\nFont=a\0b\n", 20)));
}
}
