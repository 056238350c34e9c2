// FOX's settings file of the user as the host reads and writes it: a byte-order mark
// skipped before FOX's parser, a file whose lines FOX's parser would refuse kept as it
// is, and a new file put in place only when what FOX's writer made reads back as the
// settings, both ways.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>

#include <gtest/gtest.h>

#include "core/tests/NotAFile.h"
#include "standin/host/common_view/FoxSettingsFile.h"

namespace foxSettingsTestFile
{
namespace
{
using korvStandin::foxSettingsReadWhole;
using korvStandin::parseFoxSettings;
using korvStandin::saveFoxSettings;

std::string slurp(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A line of exactly `bytes` bytes (without its line end) holding the entry k=x...x.
std::string lineOf(std::size_t bytes) { return "k=" + std::string(bytes - 2, 'x'); }

// The guard's answer is FOX's: each row is read by FOX's own parser here, and the
// entries its lines give (as the person wrote them) must all be what FOX kept exactly
// when the guard calls the file whole. A row whose `whole` is not what FOX does
// fails too: the table is held against FOX itself.
TEST(FoxSettingsFile, AFileReadsWholeExactlyWhenFoxsOwnParserKeepsEveryEntryOfItsLines)
{
  struct Entry
  {
    std::string section, key, value;
  };
  const struct
  {
    std::string name, text;
    std::vector<Entry> entries;  // what the lines say
    bool whole;                  // what FOX does
    std::string why;             // for one that is not: the guard's words
  } rows[] = {
      {"empty", "", {}, true, ""},
      {"a section and an entry", "[s]\nk=v\n", {{"s", "k", "v"}}, true, ""},
      {"a byte-order mark", "\xEF\xBB\xBF[s]\nk=v\n", {{"s", "k", "v"}}, true, ""},
      {"blanks, tabs, comments, CR LF, an empty section and key",
       "  [s] \t\n\tk v = w \r\n  # note\n ; note\n\n   \n\r\n[]\n=v\n",
       {{"s", "k v", "w"}, {"", "", "v"}},
       true,
       ""},
      {"quoted values and their escapes",
       "[s]\nk=\"quoted \\t value\n"
       "e=\"a\\nb\\\\c\\\"d\\x41\\101\\q\" \t\nf=x \"y\" z\ng=\"\"\nh=\n",
       {{"s", "k", "quoted \t value"}, {"s", "e", "a\nb\\c\"dAAq"}, {"s", "f", "x \"y\" z"}, {"s", "g", ""}, {"s", "h", ""}},
       true,
       ""},
      {"a key given twice, a section given twice", "[s]\nk=1\n[t]\nj=2\n[s]\nk=3\n",
       {{"s", "k", "3"}, {"t", "j", "2"}}, true, ""},
      {"letters that are not ASCII", "[\xC3\xA9t\xE9]\ncl\xC3\xA9=v\xFF\n", {{"\xC3\xA9t\xE9", "cl\xC3\xA9", "v\xFF"}},
       true, ""},
      // FOX skips only blanks and tabs at a line's start.
      {"a vertical tab at the start", "[s]\n\vk=v\n", {{"s", "k", "v"}}, false,
       "line 2: FOX's parser drops \"k\" of [s]"},
      {"a form feed at the start", "[s]\n\fk=v\n", {{"s", "k", "v"}}, false, "line 2: FOX's parser drops \"k\" of [s]"},
      {"a carriage return at the start", "[s]\n\rk=v\n", {{"s", "k", "v"}}, false,
       "line 2: FOX's parser drops \"k\" of [s]"},
      {"a carriage return before a section", "[s]\nk=v\n\r[t]\nj=w\n", {{"s", "k", "v"}, {"t", "j", "w"}}, false,
       "line 4: FOX's parser drops \"j\" of [t]"},
      // FOX refuses a section name or cuts a key at a control byte.
      {"a tab in a section name", "[a\tb]\nk=v\n", {{"a\tb", "k", "v"}}, false,
       "line 2: FOX's parser drops \"k\" of [a\\x09b]"},
      {"ESC in a section name", "[a\x1B" "b]\nk=v\n", {{"a\x1B" "b", "k", "v"}}, false,
       "line 2: FOX's parser drops \"k\" of [a\\x1Bb]"},
      {"DEL in a section name", "[a\x7F" "b]\nk=v\n", {{"a\x7F" "b", "k", "v"}}, false,
       "line 2: FOX's parser drops \"k\" of [a\\x7Fb]"},
      {"values lined up with tabs", "[RACKET_SETTINGS]\nBeamLengthNM\t= 75\n", {{"RACKET_SETTINGS", "BeamLengthNM", "75"}},
       false, "line 2: FOX's parser drops \"BeamLengthNM\" of [RACKET_SETTINGS]"},
      {"ESC in a key", "[s]\nk\x1B" "j=v\n", {{"s", "k\x1B" "j", "v"}}, false,
       "line 2: FOX's parser drops \"k\\x1Bj\" of [s]"},
      {"DEL in a key", "[s]\nk\x7F=v\n", {{"s", "k\x7F", "v"}}, false, "line 2: FOX's parser drops \"k\\x7F\" of [s]"},
      {"a tab inside a value", "[s]\nk=a\tb\n", {{"s", "k", "a\tb"}}, false,
       "line 2: FOX's parser keeps 1 of the 3 bytes of the value of \"k\" of [s], not \"\\x09b\""},
      // A quoted value ending in one backslash: FOX reads on past it.
      {"a quoted value ending in a backslash",
       "[RACKET_SETTINGS]\nLastFolder=\"/data/runs\\\n[Team Notes]\nreviewer=Alice\n",
       {{"RACKET_SETTINGS", "LastFolder", "/data/runs\\"}, {"Team Notes", "reviewer", "Alice"}},
       false,
       "line 2: FOX's parser keeps 10 of the 11 bytes of the value of \"LastFolder\" of [RACKET_SETTINGS], not "
       "\"\\\\\""},
      // The same as the file's last line, without a line end: the value ends at the file's end.
      {"a quoted value ending in a backslash at the file's end", "[s]\nk=\"abc\\", {{"s", "k", "abc\\"}}, false,
       "line 2: FOX's parser keeps 3 of the 4 bytes of the value of \"k\" of [s], not \"\\\\\""},
      // FOX reads 2,000 bytes of a line at once, its line end apart.
      {"a line of 2,000 bytes", "[s]\n" + lineOf(2000) + "\n", {{"s", "k", std::string(1998, 'x')}}, true, ""},
      {"a line of 2,000 bytes and CR LF", "[s]\n" + lineOf(2000) + "\r\nj=w\r\n",
       {{"s", "k", std::string(1998, 'x')}, {"s", "j", "w"}}, true, ""},
      {"a line of 2,001 bytes", "[s]\n" + lineOf(2001) + "\n", {{"s", "k", std::string(1999, 'x')}}, false,
       "line 2: FOX's parser keeps 1998 of the 1999 bytes of the value of \"k\" of [s], not \"x\""},
      // A comment FOX reads 2,000 bytes of, and the rest as a line of its own: an entry
      // FOX keeps that no line of the person's holds.
      {"an entry past 2,000 bytes of a comment", "[s]\n#" + std::string(1999, 'c') + "j=w\n", {}, false,
       "FOX's parser reads \"j\" of [s], which no line holds"},
      // Bytes FOX's parser passes over on a line it reads.
      {"an entry after a section on its line", "[RACKET_SETTINGS] TimeDifference=9\nBeamLengthNM=77\n",
       {{"RACKET_SETTINGS", "TimeDifference", "9"}, {"RACKET_SETTINGS", "BeamLengthNM", "77"}}, false,
       "line 1: text after the \"]\" of [RACKET_SETTINGS]: \"TimeDifference=9\""},
      {"lines ended by CR alone", "[RACKET_SETTINGS]\rTimeDifference=9\rBeamLengthNM=77\r",
       {{"RACKET_SETTINGS", "TimeDifference", "9"}, {"RACKET_SETTINGS", "BeamLengthNM", "77"}}, false,
       "line 1: text after the \"]\" of [RACKET_SETTINGS]: \"TimeDifference=9\\x0DBeamLengthNM=77\""},
      {"text after a quoted value", "[s]\nk=\"a\" b\n", {{"s", "k", "\"a\" b"}}, false,
       "line 2: text after the quoted value of \"k\" of [s]"},
      // Lines FOX drops whatever they hold.
      {"an entry before the first section", "k=v\n[s]\n", {}, false, "line 1: a key=value before the first [section]"},
      {"a section without its bracket", "[s]\nk=v\n[t\nw=1\n", {}, false, "line 3: a [section] without its \"]\""},
      {"neither", "[s]\nkey\n", {}, false, "line 2: neither a [section] nor a key=value"},
      {"a NUL byte", std::string("[s]\nk=v\0w\n", 10), {}, false, "line 2: a NUL byte"},
      {"not settings", std::string("\x01\x02 not settings\n", 16), {}, false, "line 1: neither a [section] nor a key=value"},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.name);
    // What FOX itself keeps of the lines' entries.
    if (!row.entries.empty())
    {
      FX::FXSettings fox;
      std::string error;
      ASSERT_TRUE(parseFoxSettings(fox, row.text, false, error)) << error;
      bool keptAll = true;
      for (const Entry& e : row.entries)
      {
        const FX::FXStringDict* section = fox.find(e.section.c_str());
        const char* value = section != nullptr ? section->find(e.key.c_str()) : nullptr;
        keptAll = keptAll && value != nullptr && e.value == value;
      }
      EXPECT_EQ(keptAll, row.whole) << "what FOX's parser does";
    }
    std::string why;
    EXPECT_EQ(foxSettingsReadWhole(row.text, why), row.whole) << why;
    if (!row.whole)
      EXPECT_EQ(why, "is not a settings file FOX reads whole (" + row.why + ")");
  }
}

// Every value FOX's writer makes (every byte but NUL, DEL and the other control
// bytes, which its parser stops at; blanks at the ends; quotes, backslashes, comment
// signs) reads whole by the guard, as by FOX.
TEST(FoxSettingsFile, WhatFoxsWriterMakesReadsWhole)
{
  FX::FXSettings settings;
  std::string bytes;
  for (int c = 0x20; c < 0x100; ++c)
    if (c != 0x7F)
      bytes += static_cast<char>(c);
  const std::vector<std::string> values{bytes, "", " \t lead and trail \t ", "\"q\"", "a\\b\\", "#x;y", "=", "[s]", "\n\r\t\a\b\f\v"};
  for (std::size_t i = 0; i < values.size(); ++i)
    settings.writeStringEntry(i % 2 == 0 ? "Even" : "Odd Section", ("key " + std::to_string(i)).c_str(), values[i].c_str());
  char pattern[] = "/tmp/korv-fox-writerXXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/settings";
  ASSERT_TRUE(settings.unparseFile(path.c_str()));
  const std::string text = slurp(path);
  std::filesystem::remove_all(pattern);
  std::string why;
  EXPECT_TRUE(foxSettingsReadWhole(text, why)) << why << "\n" << text;
}

// An editor's byte-order mark in front: FOX's parser is given the text without it, so
// the first section's entries are read.
TEST(FoxSettingsFile, AByteOrderMarkIsSkippedBeforeFoxsParserSeesTheText)
{
  FX::FXSettings settings;
  std::string error;
  ASSERT_TRUE(parseFoxSettings(settings, "\xEF\xBB\xBF[RACKET_SETTINGS]\nBeamLengthNM=120\n[Other]\nk=v\n", true, error))
      << error;
  EXPECT_STREQ(settings.readStringEntry("RACKET_SETTINGS", "BeamLengthNM", "none"), "120");
  EXPECT_STREQ(settings.readStringEntry("Other", "k", "none"), "v");
}

class FoxSettingsSave : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/korv-fox-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/korvid-standin";
    // The user's entries (marked), and one of the system's (not written).
    settings_.writeStringEntry("RACKET_SETTINGS", "Classification", "SECRET");
    settings_.writeIntEntry("WindowDimensions", "Width", 640);
    settings_.find("WindowDimensions")->replace("SystemWide", "1", false);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The names in the test's folder.
  std::string names() const
  {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      all += entry.path().filename().string() + " ";
    return all;
  }

  std::string dir_, path_;
  FX::FXSettings settings_;
};

TEST_F(FoxSettingsSave, TheUsersEntriesAreWrittenWhole)
{
  std::ofstream(path_) << "[Old]\nk=v\n";
  std::string error;
  ASSERT_TRUE(saveFoxSettings(settings_, path_, error)) << error;
  FX::FXSettings back;
  ASSERT_TRUE(parseFoxSettings(back, slurp(path_), true, error)) << error;
  EXPECT_STREQ(back.readStringEntry("RACKET_SETTINGS", "Classification", ""), "SECRET");
  EXPECT_EQ(back.readIntEntry("WindowDimensions", "Width", 0), 640);
  EXPECT_FALSE(back.existingEntry("WindowDimensions", "SystemWide"));
  EXPECT_FALSE(back.existingSection("Old"));
  EXPECT_EQ(names(), "korvid-standin ");
}

// The user's entries of `settings` (its marked ones), by section and key.
std::map<std::pair<std::string, std::string>, std::string> usersEntries(const FX::FXSettings& settings)
{
  std::map<std::pair<std::string, std::string>, std::string> all;
  for (FX::FXint s = settings.first(); s < settings.size(); s = settings.next(s))
  {
    const FX::FXStringDict* section = settings.data(s);
    for (FX::FXint e = section->first(); e < section->size(); e = section->next(e))
      if (section->mark(e))
        all[{settings.key(s), section->key(e)}] = section->data(e);
  }
  return all;
}

// A person's file (comments, blank lines, CR LF and LF lines, spacing and quoting of
// their own, entries in their order, no line end at its end): a run that changes two
// entries, removes one, adds one and adds a section writes those lines alone, every
// other byte as it was, and FOX's parser reads the file as the registry the run ended
// with. A save with nothing changed leaves the file alone.
TEST_F(FoxSettingsSave, APersonsLinesAreKeptAndOnlyTheLinesOfChangedEntriesWritten)
{
  const std::string before = "# Korvid's toolkit settings, kept by hand\r\n"
                             "\r\n"
                             "[RACKET_SETTINGS]\r\n"
                             "  ; the beam as the range officer wants it\r\n"
                             "  BeamLengthNM   =  75 \r\n"
                             "Classification = \"UNCLASSIFIED\"\r\n"
                             "TimeDifference=9\r\n"
                             "\r\n"
                             "[FileDialog]\n"
                             "\tLastFolder = /data/runs\n"
                             "# end of the dialog's settings\n"
                             "\n"
                             "[WindowDimensions]\n"
                             "Width=640\n"
                             "Height=480";
  std::ofstream(path_, std::ios::binary) << before;
  korvStandin::FoxSettingsRead read;
  std::string error, notice;
  ASSERT_TRUE(korvStandin::readFoxSettingsFile(path_, read, error)) << error;
  FX::FXSettings run;
  ASSERT_TRUE(parseFoxSettings(run, read.text, true, error)) << error;
  run.writeStringEntry("RACKET_SETTINGS", "BeamLengthNM", "80");
  run.writeStringEntry("FileDialog", "LastFolder", " /data/lead");
  run.deleteEntry("RACKET_SETTINGS", "TimeDifference");
  run.writeStringEntry("FileDialog", "Pattern", "*.csv; *.txt");
  run.writeStringEntry("Geo_Alerts_Window", "Width", "900");
  ASSERT_TRUE(saveFoxSettings(run, path_, error, nullptr, &read, &notice)) << error;
  EXPECT_EQ(notice, "");
  EXPECT_EQ(slurp(path_), "# Korvid's toolkit settings, kept by hand\r\n"
                          "\r\n"
                          "[RACKET_SETTINGS]\r\n"
                          "  ; the beam as the range officer wants it\r\n"
                          "BeamLengthNM=80\r\n"
                          "Classification = \"UNCLASSIFIED\"\r\n"
                          "\r\n"
                          "[FileDialog]\n"
                          "LastFolder=\" /data/lead\"\n"
                          "Pattern=*.csv; *.txt\n"
                          "# end of the dialog's settings\n"
                          "\n"
                          "[WindowDimensions]\n"
                          "Width=640\n"
                          "Height=480\n"
                          "[Geo_Alerts_Window]\n"
                          "Width=900\n"
                          "\n");
  FX::FXSettings back;
  ASSERT_TRUE(parseFoxSettings(back, slurp(path_), true, error)) << error;
  EXPECT_EQ(usersEntries(back), usersEntries(run));

  struct stat first, second;
  ASSERT_EQ(::stat(path_.c_str(), &first), 0);
  const std::string written = slurp(path_);
  ASSERT_TRUE(saveFoxSettings(run, path_, error, nullptr, &read, &notice)) << error;
  ASSERT_EQ(::stat(path_.c_str(), &second), 0);
  EXPECT_EQ(slurp(path_), written);
  EXPECT_EQ(second.st_ino, first.st_ino) << "a save with nothing changed replaced the file";
}

// Each change touches its own lines only, wherever they are: an entry given twice, a
// section given twice, a section whose entries all went, a byte-order mark, a last
// line without a line end or with a CR alone. FOX reads each result as the run's
// registry.
TEST_F(FoxSettingsSave, EachChangeTouchesItsOwnLinesOnly)
{
  const struct
  {
    const char* name;
    std::string before;
    std::function<void(FX::FXSettings&)> change;
    std::string after;
  } rows[] = {
      {"a byte-order mark stays", "\xEF\xBB\xBF[s]\nk=1\nj=2\n",
       [](FX::FXSettings& s) { s.writeStringEntry("s", "k", "3"); }, "\xEF\xBB\xBF[s]\nk=3\nj=2\n"},
      {"a key given twice: its last line takes the value", "[s]\nk=1\n[t]\nj=2\n[s]\nk=3\n",
       [](FX::FXSettings& s) { s.writeStringEntry("s", "k", "4"); }, "[s]\nk=1\n[t]\nj=2\n[s]\nk=4\n"},
      {"a key given twice: removed, every line of it goes", "[s]\nk=1\n[t]\nj=2\n[s]\nk=3\n",
       [](FX::FXSettings& s) { s.deleteEntry("s", "k"); }, "[t]\nj=2\n"},
      {"a section taken away keeps the person's comment", "[a]\nx=1\n\n[Old]\n# why it is here\ngone=1\n\n[b]\ny=2\n",
       [](FX::FXSettings& s) { s.deleteSection("Old"); }, "[a]\nx=1\n\n# why it is here\n\n[b]\ny=2\n"},
      {"an entry added where the others went", "[s]\nk=1\n# note\n",
       [](FX::FXSettings& s) {
         s.deleteEntry("s", "k");
         s.writeStringEntry("s", "j", "2");
       },
       "[s]\nj=2\n# note\n"},
      {"an entry added to a section given twice goes to its last", "[s]\nk=1\n[t]\nj=2\n[s]\nm=3\n\n",
       [](FX::FXSettings& s) { s.writeStringEntry("s", "n", "4"); }, "[s]\nk=1\n[t]\nj=2\n[s]\nm=3\nn=4\n\n"},
      {"an entry added to a section without entries", "[s]\n; nothing yet\n[t]\nj=2\n",
       [](FX::FXSettings& s) { s.writeStringEntry("s", "k", "1"); }, "[s]\nk=1\n; nothing yet\n[t]\nj=2\n"},
      {"a person's empty section stays", "[Empty]\n[s]\nk=1\n", [](FX::FXSettings& s) { s.writeStringEntry("s", "k", "2"); },
       "[Empty]\n[s]\nk=2\n"},
      {"a last line without a line end, rewritten", "[s]\r\nj=1\r\nk=1",
       [](FX::FXSettings& s) { s.writeStringEntry("s", "k", "2"); }, "[s]\r\nj=1\r\nk=2"},
      {"an entry added after a last line without a line end", "[s]\r\nk=1",
       [](FX::FXSettings& s) { s.writeStringEntry("s", "j", "2"); }, "[s]\r\nk=1\r\nj=2\r\n"},
      {"an entry added after a last line ending in CR alone", "[s]\nk=1\r",
       [](FX::FXSettings& s) { s.writeStringEntry("s", "j", "2"); }, "[s]\nk=1\r\nj=2\r\n"},
      {"the only entry of the only section removed, comments kept", "# mine\n[s]\nk=1\n# also mine\n",
       [](FX::FXSettings& s) { s.deleteEntry("s", "k"); }, "# mine\n# also mine\n"},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.name);
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << row.before;
    korvStandin::FoxSettingsRead read;
    std::string error, notice;
    ASSERT_TRUE(korvStandin::readFoxSettingsFile(path_, read, error)) << error;
    FX::FXSettings run;
    ASSERT_TRUE(parseFoxSettings(run, read.text, true, error)) << error;
    row.change(run);
    ASSERT_TRUE(saveFoxSettings(run, path_, error, nullptr, &read, &notice)) << error;
    EXPECT_EQ(notice, "");
    EXPECT_EQ(slurp(path_), row.after);
    FX::FXSettings back;
    ASSERT_TRUE(parseFoxSettings(back, slurp(path_), true, error)) << error;
    EXPECT_EQ(usersEntries(back), usersEntries(run));
  }
}

// What FOX's writer made must read back as the settings both ways: a writer that
// leaves an entry the settings do not hold, or leaves one out, puts no file in place.
TEST_F(FoxSettingsSave, AWriterWhoseTextDoesNotReadBackAsTheSettingsReplacesNothing)
{
  const std::string before = "[RACKET_SETTINGS]\nClassification=UNCLASSIFIED\n";
  std::ofstream(path_) << before;
  const struct
  {
    const char* name;
    korvStandin::FoxSettingsWriter writer;
    std::string said;
  } rows[] = {
      {"an entry more",
       [](FX::FXSettings& settings, const std::string& path) {
         if (!settings.unparseFile(path.c_str()))
           return false;
         std::ofstream(path, std::ios::app) << "[Extra]\nadded=1\n";
         return true;
       },
       "the text FOX's writer made holds an entry the settings do not: [Extra] added"},
      {"an entry less",
       [](FX::FXSettings&, const std::string& path) {
         std::ofstream(path, std::ios::trunc) << "[WindowDimensions]\nWidth=640\n";
         return true;
       },
       "the text FOX's writer made lacks the entry [RACKET_SETTINGS] Classification"},
      {"another value",
       [](FX::FXSettings&, const std::string& path) {
         std::ofstream(path, std::ios::trunc) << "[WindowDimensions]\nWidth=641\n[RACKET_SETTINGS]\nClassification=SECRET\n";
         return true;
       },
       "the text FOX's writer made lacks the entry [WindowDimensions] Width"},
      {"a failure", [](FX::FXSettings&, const std::string&) { return false; }, "FOX's settings writer failed"},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.name);
    std::string error;
    EXPECT_FALSE(saveFoxSettings(settings_, path_, error, row.writer));
    EXPECT_EQ(error, "cannot write \"" + path_ + "\": " + row.said);
    EXPECT_EQ(slurp(path_), before);
    EXPECT_EQ(names(), "korvid-standin ");
  }
}

// Two runs on one home: each read the file as it started, each changed something; the
// one that ends last makes its changes on what the other wrote, so nothing either
// made is lost, and an entry neither changed keeps the file's value.
TEST_F(FoxSettingsSave, TwoRunsOnOneHomeKeepEachOthersChanges)
{
  std::ofstream(path_, std::ios::binary) << "# the range's settings\n[RACKET_SETTINGS]\nClassification = UNCLASSIFIED\r\n"
                                            "; as the officer wants it\nBeamLengthNM=75\n[Old]\ngone=1\n";
  korvStandin::FoxSettingsRead readByA, readByB;
  std::string error, notice;
  ASSERT_TRUE(korvStandin::readFoxSettingsFile(path_, readByA, error)) << error;
  ASSERT_TRUE(korvStandin::readFoxSettingsFile(path_, readByB, error)) << error;
  FX::FXSettings a, b;
  ASSERT_TRUE(parseFoxSettings(a, readByA.text, true, error));
  ASSERT_TRUE(parseFoxSettings(b, readByB.text, true, error));
  // A remembers a folder and forgets a section; B adds a section and changes a value.
  a.writeStringEntry("FileDialog", "LastFolder", "/data/a");
  a.deleteSection("Old");
  b.writeStringEntry("Geo_Alerts_Window", "Width", "900");
  b.writeStringEntry("RACKET_SETTINGS", "BeamLengthNM", "80");
  ASSERT_TRUE(saveFoxSettings(b, path_, error, nullptr, &readByB, &notice)) << error;
  EXPECT_EQ(notice, "");
  ASSERT_TRUE(saveFoxSettings(a, path_, error, nullptr, &readByA, &notice)) << error;
  EXPECT_EQ(notice, "the toolkit's settings file \"" + path_ +
                        "\" was changed by another run since this one read it: this run's changes are written into "
                        "it, its other entries kept");
  FX::FXSettings back;
  ASSERT_TRUE(parseFoxSettings(back, slurp(path_), true, error)) << error;
  EXPECT_STREQ(back.readStringEntry("FileDialog", "LastFolder", ""), "/data/a");
  EXPECT_STREQ(back.readStringEntry("Geo_Alerts_Window", "Width", ""), "900");
  EXPECT_STREQ(back.readStringEntry("RACKET_SETTINGS", "BeamLengthNM", ""), "80");
  EXPECT_STREQ(back.readStringEntry("RACKET_SETTINGS", "Classification", ""), "UNCLASSIFIED");
  EXPECT_FALSE(back.existingEntry("Old", "gone"));
  // The person's lines as they were, each run's changes in their own lines.
  const std::string person = "# the range's settings\n[RACKET_SETTINGS]\nClassification = UNCLASSIFIED\r\n"
                             "; as the officer wants it\nBeamLengthNM=80\n[Geo_Alerts_Window]\nWidth=900\n\n";
  EXPECT_EQ(slurp(path_), person + "[FileDialog]\nLastFolder=/data/a\n\n");
  // A's next save is against what it wrote: no other run's change to merge.
  a.writeStringEntry("FileDialog", "LastFolder", "/data/a2");
  ASSERT_TRUE(saveFoxSettings(a, path_, error, nullptr, &readByA, &notice)) << error;
  EXPECT_EQ(notice, "");
  // A section added by hand while the run goes on is kept too.
  std::ofstream(path_, std::ios::app) << "[Added]\nby=hand\n";
  a.writeStringEntry("FileDialog", "LastFolder", "/data/a3");
  ASSERT_TRUE(saveFoxSettings(a, path_, error, nullptr, &readByA, &notice)) << error;
  ASSERT_TRUE(parseFoxSettings(back, slurp(path_), true, error)) << error;
  EXPECT_STREQ(back.readStringEntry("Added", "by", ""), "hand");
  EXPECT_STREQ(back.readStringEntry("FileDialog", "LastFolder", ""), "/data/a3");
  EXPECT_EQ(slurp(path_), person + "[FileDialog]\nLastFolder=/data/a3\n\n[Added]\nby=hand\n");
}

// Values FOX's reader takes but its writer cannot write back (a remembered folder past
// the 2,000 bytes a line may have once escaped, a DEL byte, a 1,998-byte value): each is
// left out and named with its cause; every other entry is saved. One the file holds
// keeps its line there as it was.
TEST_F(FoxSettingsSave, AnEntryFoxsWriterCannotWriteBackIsLeftOutAndNamed)
{
  const std::string kept = "[FileDialog]\r\n# remembered by the dialog\r\nDeleted = ab\r\n";
  std::ofstream(path_, std::ios::binary) << kept;
  std::string folder;
  for (int i = 0; i < 60; ++i)
    folder += "/\xC3\xA9t\xC3\xA9\xC3\xA9t\xC3\xA9";
  settings_.writeStringEntry("FileDialog", "LastFolder", folder.c_str());
  settings_.writeStringEntry("FileDialog", "Deleted", "a\x7F" "b");
  settings_.writeStringEntry("FileDialog", "Long", std::string(1998, 'v').c_str());
  std::string error, notice;
  ASSERT_TRUE(saveFoxSettings(settings_, path_, error, nullptr, nullptr, &notice)) << error;
  const std::string written = slurp(path_);
  EXPECT_EQ(written.rfind(kept, 0), 0u) << written;
  FX::FXSettings back;
  ASSERT_TRUE(parseFoxSettings(back, written, true, error)) << error;
  EXPECT_STREQ(back.readStringEntry("RACKET_SETTINGS", "Classification", ""), "SECRET");
  EXPECT_EQ(back.readIntEntry("WindowDimensions", "Width", 0), 640);
  EXPECT_STREQ(back.readStringEntry("FileDialog", "Deleted", ""), "ab");
  for (const char* key : {"LastFolder", "Deleted", "Long"})
  {
    EXPECT_EQ(back.existingEntry("FileDialog", key), std::string(key) == "Deleted") << key;
    EXPECT_NE(notice.find(std::string("the entry \"") + key + "\" of [FileDialog] is not saved: FOX's writer writes it "
                          "as a text its parser"),
              std::string::npos)
        << key << "\n" << notice;
  }
  EXPECT_EQ(notice.rfind("in the toolkit's settings file \"" + path_ + "\", ", 0), 0u) << notice;
}

// Keys and sections that read alike once converted (Windows-1252 "Caf\xE9" and UTF-8
// "Caf\xC3\xA9") are written apart and read back apart.
TEST_F(FoxSettingsSave, KeysThatReadAlikeOnceConvertedAreKeptApart)
{
  settings_.writeStringEntry("Zones", "Caf\xE9", "1252");
  settings_.writeStringEntry("Zones", "Caf\xC3\xA9", "utf-8");
  settings_.writeStringEntry("Caf\xE9", "k", "section 1252");
  settings_.writeStringEntry("Caf\xC3\xA9", "k", "section utf-8");
  std::string error, notice;
  ASSERT_TRUE(saveFoxSettings(settings_, path_, error, nullptr, nullptr, &notice)) << error;
  EXPECT_EQ(notice, "");
  FX::FXSettings back;
  ASSERT_TRUE(parseFoxSettings(back, slurp(path_), true, error)) << error;
  EXPECT_STREQ(back.readStringEntry("Zones", "Caf\xE9", ""), "1252");
  EXPECT_STREQ(back.readStringEntry("Zones", "Caf\xC3\xA9", ""), "utf-8");
  EXPECT_STREQ(back.readStringEntry("Caf\xE9", "k", ""), "section 1252");
  EXPECT_STREQ(back.readStringEntry("Caf\xC3\xA9", "k", ""), "section utf-8");
}

// In the settings file's place a named pipe (no writer) or a device: refused by name at
// once, both when read as the run starts and when saved at its end.
TEST_F(FoxSettingsSave, WhatIsNoFileIsRefusedByNameAtOnce)
{
  for (const korvTest::NotAFile& thing : korvTest::notFiles(dir_))
  {
    const std::string said = korvTest::withinASecond([&] {
      korvStandin::FoxSettingsRead read;
      std::string error, saved;
      korvStandin::readFoxSettingsFile(thing.path, read, error);
      saveFoxSettings(settings_, thing.path, saved, nullptr, &read, nullptr);
      return error + "|" + saved;
    });
    EXPECT_EQ(said, "the toolkit's settings file \"" + thing.path + "\" was not read: it " + thing.refusal +
                        "|the toolkit's settings file \"" + thing.path + "\" " + thing.refusal +
                        ": it is kept as it is, and this run's dialog settings are not written to it")
        << thing.kind;
  }
}

// A file there that FOX's parser reads only in part (here an entry before any
// section, which FOX drops) is kept as it is; so is one that is not a file.
TEST_F(FoxSettingsSave, AFileFoxsParserRefusesALineOfIsKeptAsItIs)
{
  const std::string before = "orphan=1\n[RACKET_SETTINGS]\nClassification=UNCLASSIFIED\n";
  std::ofstream(path_) << before;
  std::string error;
  EXPECT_FALSE(saveFoxSettings(settings_, path_, error));
  EXPECT_EQ(error, "the toolkit's settings file \"" + path_ +
                       "\" is not a settings file FOX reads whole (line 1: a key=value before the first [section]): it "
                       "is kept as it is, and this run's dialog settings are not written to it");
  EXPECT_EQ(slurp(path_), before);
  ASSERT_EQ(::unlink(path_.c_str()), 0);
  ASSERT_EQ(::mkdir(path_.c_str(), 0755), 0);
  EXPECT_FALSE(saveFoxSettings(settings_, path_, error));
  struct stat info;
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}
}
}
