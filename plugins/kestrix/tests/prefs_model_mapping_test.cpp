// The entity-type model mapping file: reading the mapping lines, widening a type to
// its most specific mapping, and what a missing file keeps and stores.

#include <algorithm>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/tests/KestrixTest.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using DISPlugin::DISPrefs;
using DISPlugin::EntityTypeRecord;

class ModelMapping : public korvStandin::HostFixture
{
protected:
  // Loads `lines` as a mapping file; answers the loader's result.
  int load(DISPrefs& prefs, const std::string& lines)
  {
    file_ = dir_.write("models" + std::to_string(++count_) + ".dis", lines);
    return prefs.loadModels(file_);
  }
  korvStandin::HostRegistry& reg() { return kestrixTest::registry(host()); }

  kestrixTest::TempDir dir_;
  std::string file_;
  int count_ = 0;
};

EntityTypeRecord type(unsigned char kind, unsigned char domain, unsigned short country, unsigned char category,
                      unsigned char subcategory, unsigned char specific, unsigned char extra)
{
  return EntityTypeRecord(kind, domain, country, category, subcategory, specific, extra);
}

struct LineRow
{
  const char* line;
  std::map<std::string, std::string> mappings;  // what the file holds afterwards
  bool refused = false;  // a line that is no mapping, alone in its file
};

void PrintTo(const LineRow& row, std::ostream* out) { *out << '"' << row.line << '"'; }

const LineRow kLines[] = {
    {"DIS 1.2.225.1.1.3.0 f-16", {{"K:1D:2C:225C:1S:1S:3E:0", "f-16"}}},
    {"DIS K:1D:2C:225C:1S:1S:3E:0 f-16", {{"K:1D:2C:225C:1S:1S:3E:0", "f-16"}}},
    // Anything after the model is ignored.
    {"DIS 1.2.225.1.1.3.0 f-16 # the fighter", {{"K:1D:2C:225C:1S:1S:3E:0", "f-16"}}},
    {"  DIS\t1.2.225.1.1.3.0   f-16\r", {{"K:1D:2C:225C:1S:1S:3E:0", "f-16"}}},
    // Empty dotted fields are dropped.
    {"DIS 1.2.225.1.1.3.0. f-16", {{"K:1D:2C:225C:1S:1S:3E:0", "f-16"}}},
    {"DIS .1.2.225.1.1.3.0 f-16", {{"K:1D:2C:225C:1S:1S:3E:0", "f-16"}}},
    {"DIS 1.2..225.1.1.3.0 f-16", {{"K:1D:2C:225C:1S:1S:3E:0", "f-16"}}},
    // Fields are copied as written: this key is never produced by a type.
    {"DIS 1.2.225.01.1.3.0 f-16", {{"K:1D:2C:225C:01S:1S:3E:0", "f-16"}}},
    // No mapping: skipped, and a file of nothing else is refused.
    {"DIS 1.2.225.1.1.3 f-16", {}, true},
    {"DIS 1.2.225.1.1.3.0.4 f-16", {}, true},
    {"dis 1.2.225.1.1.3.0 f-16", {}, true},
    {"DIS 1.2.225.1.1.3.0", {}, true},
    {"MAP 1.2.225.1.1.3.0 f-16", {}, true},
    // Comments and blank lines are skipped without a word.
    {"#DIS 1.2.225.1.1.3.0 f-16", {}},
    {"D#IS 1.2.225.1.1.3.0 f-16", {}},
    {"", {}},
};

class MappingLines : public ModelMapping, public ::testing::WithParamInterface<LineRow>
{
};

TEST_P(MappingLines, GiveTheirKeys)
{
  DISPrefs prefs;
  const LineRow& row = GetParam();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(row.refused ? 1 : 0, load(prefs, std::string(row.line) + "\n"));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(row.mappings, prefs.entityModels);
  const std::string count = std::to_string(row.mappings.size());
  if (row.refused)
  {
    const std::string message = "The DIS model mapping file \"" + file_ +
                                "\" holds no mapping line (\"DIS <type> <model>\"); line 1 reads \"" + row.line +
                                "\". The 0 mappings held are kept";
    EXPECT_EQ(std::vector<std::string>{message + "\n"}, kestrixTest::notices(host(), 2));
    EXPECT_EQ("DIS: " + message + "\n", err);
    EXPECT_EQ(std::vector<std::string>{}, kestrixTest::notices(host(), 6));
  }
  else
  {
    EXPECT_EQ("", err);
    EXPECT_EQ(std::vector<std::string>{"Loaded " + count + " mappings from DIS models file\n"},
              kestrixTest::notices(host(), 6));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MappingLines, ::testing::ValuesIn(kLines));

struct LookupRow
{
  const char* file;
  EntityTypeRecord type;
  const char* model;
};

const LookupRow kLookups[] = {
    // The exact type first.
    {"DIS 1.2.225.1.1.3.0 f-16\nDIS 1.2.225.0.0.0.0 generic_air\n", type(1, 2, 225, 1, 1, 3, 0), "f-16"},
    // Level 4: kind, domain and country.
    {"DIS 1.2.225.0.0.0.0 generic_air\n", type(1, 2, 225, 1, 1, 3, 0), "generic_air"},
    {"DIS 1.2.225.0.0.0.0 generic_air\n", type(1, 2, 222, 1, 1, 3, 0), ""},
    // Level 1: the extra field only.
    {"DIS 1.2.225.1.1.3.0 f-16\n", type(1, 2, 225, 1, 1, 3, 9), "f-16"},
    // Level 5 is the last a platform tries.
    {"DIS 1.2.0.0.0.0.0 aircraft\n", type(1, 2, 225, 1, 1, 3, 0), "aircraft"},
    {"DIS 1.0.0.0.0.0.0 thing\n", type(1, 2, 225, 1, 1, 3, 0), ""},
    // Level 6 for a munition.
    {"DIS 2.0.0.0.0.0.0 missile\n", type(2, 1, 225, 1, 1, 0, 0), "missile"},
    {"DIS 2.0.0.0.0.0.0 missile\nDIS 2.1.225.1.0.0.0 aim-9\n", type(2, 1, 225, 1, 1, 0, 0), "aim-9"},
    // A key written with a leading zero never matches.
    {"DIS 1.2.225.01.1.3.0 f-16\n", type(1, 2, 225, 1, 1, 3, 0), ""},
    // Two lines with one type: the later wins.
    {"DIS 1.2.225.1.1.3.0 f-16\nDIS K:1D:2C:225C:1S:1S:3E:0 f-15\n", type(1, 2, 225, 1, 1, 3, 0), "f-15"},
};

class MappingLookups : public ModelMapping, public ::testing::WithParamInterface<LookupRow>
{
};

TEST_P(MappingLookups, FindTheMostSpecificModel)
{
  DISPrefs prefs;
  ASSERT_EQ(0, load(prefs, GetParam().file));
  EXPECT_EQ(GetParam().model, prefs.disIcon(GetParam().type));
}

INSTANTIATE_TEST_SUITE_P(Table, MappingLookups, ::testing::ValuesIn(kLookups));

TEST_F(ModelMapping, TwoLinesOfOneTypeCountOnce)
{
  DISPrefs prefs;
  ASSERT_EQ(0, load(prefs, "DIS 1.2.225.1.1.3.0 f-16\nDIS 1.2.225.1.1.3.0 f-15\nDIS 1.1.225.1.1.3.0 tank\n"));
  EXPECT_EQ(2u, prefs.entityModels.size());
  EXPECT_EQ(std::vector<std::string>{"Loaded 2 mappings from DIS models file\n"}, kestrixTest::notices(host(), 6));
}

TEST_F(ModelMapping, AMissingFileKeepsTheMappingsButStoresItsName)
{
  DISPrefs prefs;
  ASSERT_EQ(0, load(prefs, "DIS 1.2.225.1.1.3.0 f-16\n"));
  const std::string good = file_;
  const std::string missing = dir_.path("missing.dis");
  EXPECT_EQ(1, prefs.loadModels(missing));
  EXPECT_EQ("f-16", prefs.disIcon(type(1, 2, 225, 1, 1, 3, 0)));
  EXPECT_EQ(missing, prefs.modelFile);
  EXPECT_EQ(missing, reg().value("DIS_ModelFile"));
  EXPECT_EQ(std::vector<std::string>{"Cannot read the DIS model mapping file \"" + missing + "\": no such file\n"},
            kestrixTest::notices(host(), 2));
  EXPECT_EQ(std::vector<std::string>{"Loading DIS mapping file: \"" + good + "\"\n"},
            kestrixTest::notices(host(), 5));
}

// A file that cannot be used is named with what is wrong with it, in the host's
// notifications and on standard error; what could be read is kept.
TEST_F(ModelMapping, AFileThatCannotBeUsedIsNamedWithWhatIsWrong)
{
  std::string noise;
  for (unsigned int i = 0, x = 99; i < 4096; ++i, x = x * 1103515245u + 12345u)
    noise += static_cast<char>(x >> 23);
  const std::string partly = dir_.write("partly.dis", "# models\nDIS 1.2.225.1.1.3.0 f-16\nDIS 1.2.3 short\n\n"
                                                       "F-16 1.2.225.1.1.3.0\nDIS K:1D:1C:225C:1S:1S:3E:0 tank\n");
  struct Row
  {
    const char* what;
    std::string path;
    int result;
    std::vector<std::string> told;  // severity 2 and 3, in order, without the line ends
    std::map<std::string, std::string> mappings;
  };
  const std::map<std::string, std::string> before = {{"K:9D:9C:9C:9S:9S:9E:9", "before"}};
  const std::string missing = dir_.path("nope.dis");
  const std::string folder = dir_.path();
  std::string utf16Bytes = "\xFF\xFE";
  std::string unmarkedBytes;  // big-endian without a byte-order mark
  for (const char c : std::string("DIS 1.2.225.1.1.3.0 f-16\r\nDIS 1.1.225.0.0.0.0 tank\r\n"))
  {
    utf16Bytes += std::string{c, '\0'};
    unmarkedBytes += std::string{'\0', c};
  }
  const std::string utf16 = dir_.write("u16.dis", utf16Bytes);
  const std::string unmarked = dir_.write("u16be.dis", unmarkedBytes);
  std::vector<Row> rows = {
      {"missing", missing, 1, {"Cannot read the DIS model mapping file \"" + missing + "\": no such file"}, before},
      {"a folder", folder, 1,
       {"Cannot read the DIS model mapping file \"" + folder + "\": it is a folder, not a file"}, before},
      {"UTF-16 text", utf16, 1,
       {"Cannot read the DIS model mapping file \"" + utf16 + "\": it is UTF-16 text; save it as UTF-8"}, before},
      {"UTF-16 text without a mark", unmarked, 1,
       {"Cannot read the DIS model mapping file \"" + unmarked + "\": it is UTF-16 text; save it as UTF-8"}, before},
      {"partly good", partly, 0,
       {"\"" + partly + "\":3: not a mapping line (\"DIS <type> <model>\"), skipped: \"DIS 1.2.3 short\"",
        "\"" + partly + "\":5: not a mapping line (\"DIS <type> <model>\"), skipped: \"F-16 1.2.225.1.1.3.0\""},
       {{"K:1D:2C:225C:1S:1S:3E:0", "f-16"}, {"K:1D:1C:225C:1S:1S:3E:0", "tank"}}},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    DISPrefs prefs;
    prefs.entityModels = before;
    host().family<korvStandin::CommonCoreFamily>()->notifications().clear();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(row.result, prefs.loadModels(row.path));
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> told = kestrixTest::notices(host(), 2);
    for (const std::string& warning : kestrixTest::notices(host(), 3))
      told.push_back(warning);
    std::string expectedErr;
    for (std::string& line : told)
      line.pop_back();
    for (const std::string& line : row.told)
      expectedErr += "DIS: " + line + "\n";
    EXPECT_EQ(row.told, told);
    EXPECT_EQ(expectedErr, err);
    EXPECT_EQ(row.mappings, prefs.entityModels);
    EXPECT_EQ(row.path, prefs.modelFile);
  }

  // Bytes of no text file: refused as a whole, its first line shown with its control
  // bytes as \xNN; the mappings held stay.
  DISPrefs prefs;
  prefs.entityModels = before;
  host().family<korvStandin::CommonCoreFamily>()->notifications().clear();
  const std::string noisy = dir_.write("noise.dis", noise);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(1, prefs.loadModels(noisy));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(before, prefs.entityModels);
  const std::vector<std::string> told = kestrixTest::notices(host(), 2);
  ASSERT_EQ(1u, told.size());
  EXPECT_EQ(0u, told[0].rfind("The DIS model mapping file \"" + noisy + "\" holds no mapping line", 0)) << told[0];
  EXPECT_NE(std::string::npos, told[0].find("The 1 mapping held is kept\n")) << told[0];
  EXPECT_EQ("DIS: " + told[0], err);
  EXPECT_EQ(0, std::count_if(told[0].begin(), told[0].end() - 1,
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }));
}

// An editor's UTF-8 byte-order mark in front of the first line: the first mapping is
// read like the others (it was once dropped, and the F-16 got the default model).
TEST_F(ModelMapping, AByteOrderMarkAtTheStartIsSkipped)
{
  const std::map<std::string, std::string> both = {{"K:1D:2C:225C:1S:1S:3E:0", "f-16"},
                                                   {"K:1D:1C:225C:0S:0S:0E:0", "tank"}};
  for (const char* bytes : {"\xEF\xBB\xBF" "DIS 1.2.225.1.1.3.0 f-16\nDIS 1.1.225.0.0.0.0 tank\n",
                            "\xEF\xBB\xBF" "DIS 1.2.225.1.1.3.0 f-16\r\nDIS 1.1.225.0.0.0.0 tank\r\n",
                            "\xEF\xBB\xBF" "DIS 1.2.225.1.1.3.0 f-16\r\nDIS 1.1.225.0.0.0.0 tank"})
  {
    DISPrefs prefs;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(0, load(prefs, bytes));
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(both, prefs.entityModels);
    EXPECT_EQ("f-16", prefs.disIcon(type(1, 2, 225, 1, 1, 3, 0)));
  }
}

// A folder or a pipe named as the file is never opened, and the reason is told.
TEST_F(ModelMapping, AFileThatIsNoRegularFileIsRefusedWithItsReason)
{
  DISPrefs prefs;
  ASSERT_EQ(0, load(prefs, "DIS 1.2.225.1.1.3.0 f-16\n"));
  const std::string pipe = dir_.path("pipe.dis");
  ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(1, prefs.loadModels(pipe));
  EXPECT_EQ("DIS: Cannot read the DIS model mapping file \"" + pipe + "\": it is a named pipe, not a file\n",
            ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(1u, prefs.entityModels.size());
}

TEST_F(ModelMapping, AnEmptyNameKeepsTheMappingsAndForgetsTheName)
{
  DISPrefs prefs;
  ASSERT_EQ(0, load(prefs, "DIS 1.2.225.1.1.3.0 f-16\n"));
  EXPECT_EQ(1, prefs.loadModels(""));
  EXPECT_EQ("", prefs.modelFile);
  EXPECT_EQ("", reg().value("DIS_ModelFile"));
  EXPECT_EQ(1u, prefs.entityModels.size());
}

TEST_F(ModelMapping, AGoodFileReplacesEveryMapping)
{
  DISPrefs prefs;
  ASSERT_EQ(0, load(prefs, "DIS 1.2.225.1.1.3.0 f-16\n"));
  ASSERT_EQ(0, load(prefs, "DIS 1.1.225.1.1.3.0 tank\n"));
  EXPECT_EQ("", prefs.disIcon(type(1, 2, 225, 1, 1, 3, 0)));
  EXPECT_EQ("tank", prefs.disIcon(type(1, 1, 225, 1, 1, 3, 0)));
  EXPECT_EQ(file_, reg().value("DIS_ModelFile"));
}

TEST_F(ModelMapping, NoMappingsNoModel)
{
  DISPrefs prefs;
  EXPECT_EQ("", prefs.disIcon(type(1, 2, 225, 1, 1, 3, 0)));
  EXPECT_EQ("", prefs.disIcon(type(0, 0, 0, 0, 0, 0, 0)));
}
}
