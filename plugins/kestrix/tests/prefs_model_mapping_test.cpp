// The entity-type model mapping file: reading the mapping lines, widening a type to
// its most specific mapping, and what a missing file keeps and stores.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/tests/KestrixTest.h"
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
    // Skipped.
    {"DIS 1.2.225.1.1.3 f-16", {}},
    {"DIS 1.2.225.1.1.3.0.4 f-16", {}},
    {"dis 1.2.225.1.1.3.0 f-16", {}},
    {"DIS 1.2.225.1.1.3.0", {}},
    {"#DIS 1.2.225.1.1.3.0 f-16", {}},
    {"D#IS 1.2.225.1.1.3.0 f-16", {}},
    {"", {}},
    {"MAP 1.2.225.1.1.3.0 f-16", {}},
};

class MappingLines : public ModelMapping, public ::testing::WithParamInterface<LineRow>
{
};

TEST_P(MappingLines, GiveTheirKeys)
{
  DISPrefs prefs;
  EXPECT_EQ(0, load(prefs, std::string(GetParam().line) + "\n"));
  EXPECT_EQ(GetParam().mappings, prefs.entityModels);
  const std::string count = std::to_string(GetParam().mappings.size());
  EXPECT_EQ(std::vector<std::string>{"Loaded " + count + " mappings from DIS models file\n"},
            kestrixTest::notices(host(), 6));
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
  EXPECT_EQ(std::vector<std::string>{"Cannot find file: \"" + missing + "\"\n"}, kestrixTest::notices(host(), 2));
  EXPECT_EQ(std::vector<std::string>{"Loading DIS mapping file: \"" + good + "\"\n"},
            kestrixTest::notices(host(), 5));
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
