// FOX's settings file of the user as the host reads and writes it: a byte-order mark
// skipped before FOX's parser, a file whose lines FOX's parser would refuse kept as it
// is, and a new file put in place only when what FOX's writer made reads back as the
// settings, both ways.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fox-1.6/fx.h>

#include <gtest/gtest.h>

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

// What FOX's parser refuses of a file (it says so on standard error and drops the
// line), found before the file would be written over; each row checked against FOX's
// parser 1.6 by hand.
TEST(FoxSettingsFile, TheLinesFoxsParserRefusesAreFound)
{
  const std::string longValue = "k=" + std::string(1998, 'x');  // FOX reads 2000 bytes of a line at once
  const struct
  {
    std::string text;
    std::string refused;  // "" when it reads whole, else what `why` says
  } rows[] = {
      {"", ""},
      {"[s]\nk=v\n", ""},
      {"\xEF\xBB\xBF[s]\nk=v\n", ""},
      {"  [s] tail\n\tk v = w \r\n  # note\n ; note\n\n   \n[]\n=v\n", ""},
      {"[s]]\nk=\"quoted \\t value\n", ""},
      {"[s]\n" + longValue + "\n", ""},
      {"[s]\n" + longValue + "x\n", "line 2: longer than 2000 bytes"},
      {"k=v\n[s]\n", "line 1: a key=value before the first [section]"},
      {"\xEF\xBB\xBFk=v\n", "line 1: a key=value before the first [section]"},
      {"[s]\nk=v\n[t\nw=1\n", "line 3: a [section] without its \"]\""},
      {"[s]\nkey\n", "line 2: neither a [section] nor a key=value"},
      {std::string("[s]\nk=v\0w\n", 10), "line 2: a NUL byte"},
      {std::string("\x01\x02 not settings\n", 16), "line 1: neither a [section] nor a key=value"},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.text.substr(0, 60));
    std::string why;
    EXPECT_EQ(foxSettingsReadWhole(row.text, why), row.refused.empty());
    if (!row.refused.empty())
      EXPECT_EQ(why, "is not a settings file FOX reads whole (" + row.refused + ")");
  }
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
