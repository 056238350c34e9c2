// The fixed vocabulary: preference names, display fields, keywords and the
// built-in configuration.

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/String.h"
#include "plugins/rulesmith/PlatformConfigKeywords.h"
#include "plugins/rulesmith/PrefRuleFile.h"

namespace
{
TEST(Vocabulary, PreferenceNamesByFamily)
{
  // Rows are matched to PREFERENCE_FAMILIES by index, so their order counts. Adding a name to a
  // family changes its count here and both totals below.
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"Label", 43},  {"Lob", 5},    {"Platform", 80}, {"Tracks", 11}, {"TimeTicks", 11},  {"Beams", 29},
      {"Gates", 8},   {"Lasers", 3}, {"Projector", 1}, {"Custom", 7},  {"LocalGrid", 35}, {"Further", 30}};
  // Stops the test on a size mismatch, since the loop indexes PREFERENCE_FAMILIES by the size of
  // this list.
  ASSERT_EQ(PrefRuleFile::PREFERENCE_FAMILY_COUNT, expected.size());
  std::size_t total = 0;
  std::set<std::string> all;
  for (std::size_t k = 0; k < expected.size(); ++k)
  {
    const PrefRuleFile::PreferenceFamily& family = PrefRuleFile::PREFERENCE_FAMILIES[k];
    EXPECT_EQ(family.family, expected[k].first);
    EXPECT_EQ(family.count, expected[k].second) << family.family;
    for (std::size_t n = 0; n < family.count; ++n)
    {
      all.insert(family.names[n]);
      // Names of a family start with it, in any case (the further names excepted).
      if (k + 1 < expected.size())
      {
        // Compares only as many characters as the family name has, so TimeTIcksLabelTimeFormat
        // passes under TimeTicks although its case differs.
        EXPECT_EQ(korvCore::caseCompare(family.names[n], expected[k].first.c_str(), expected[k].first.size()), 0)
            << family.names[n];
      }
    }
    total += family.count;
  }
  EXPECT_EQ(total, 263u);
  // The set drops repeats while the total counts them, so both reach 263 only when no name occurs
  // twice, even across families.
  EXPECT_EQ(all.size(), 263u);
  // The set is case-sensitive: the name must keep its capital I, and the regular spelling must
  // stay absent.
  EXPECT_EQ(all.count("TimeTIcksLabelTimeFormat"), 1u);
  EXPECT_EQ(all.count("TimeTicksLabelTimeFormat"), 0u);
  EXPECT_STREQ(PrefRuleFile::PREFERENCE_FAMILIES[0].names[0], PrefRuleFile::LABEL_DRAW_KEYWORD);
  EXPECT_STREQ(PrefRuleFile::PREFERENCE_FAMILIES[0].names[1], PrefRuleFile::LABEL_USE_CODE_KEYWORD);
  EXPECT_STREQ(PrefRuleFile::PREFERENCE_FAMILIES[0].names[2], PrefRuleFile::LABEL_CODE_KEYWORD);
  // Index 29 is the last of the 30 further names, so this pins the end of the table.
  EXPECT_STREQ(PrefRuleFile::PREFERENCE_FAMILIES[11].names[29], "ShowFPAPref");
}

TEST(Vocabulary, DisplayFieldsInTheirOrder)
{
  const std::vector<std::string> expected = {
      "X",       "Y",        "Z",        "GenericData", "Yaw",     "Pitch",    "Roll",         "Speed", "VX",
      "VY",      "VZ",       "VelAzim",  "VelElev",     "AOA",     "Sideslip", "TimeLate",     "TotalAOA",
      "SolarAz", "SolarEl",  "SolarIll", "LunarAz",     "LunarEl", "LunarIll", "CategoryData", "Mach"};
  // Guards the loop below, which reads LABEL_DISPLAY_NAMES up to the expected size of 25.
  ASSERT_EQ(PrefRuleFile::LABEL_DISPLAY_NAME_COUNT, expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(PrefRuleFile::LABEL_DISPLAY_NAMES[k], expected[k]);
}

TEST(Vocabulary, RuleKeysAndKeywords)
{
  using namespace PrefRuleFile;
  // Held as strings so that the comparison is by text, not by pointer. The last three are
  // separators: a saved rule's "Force(1)~Friendly(1)" has the value separator between category and
  // value.
  const std::vector<std::string> keys = {KORV_PREF_RULE_NAME,       KORV_PREF_RULE_VALUE,   KORV_PREF_RULE_NAME_EXPRESSION,
                                         KORV_PREF_RULE_ENTITYTYPE, KORV_PREF_RULE_CATEGORY, KORV_PREF_RULE_CAT_SEP,
                                         KORV_PREF_RULE_VAL_SEP,    KORV_PREF_RULE_REGEXP_SEP};
  EXPECT_EQ(keys, (std::vector<std::string>{"ruleName", "ruleValue", "nameExpression", "entityType",
                                            "categoryFilters", "`", "~", "^"}));
  EXPECT_STREQ(LABEL_DISPLAY_FIELDS_LEGEND_PREFIX, "Lgd");
  EXPECT_STREQ(LABEL_DISPLAY_FIELDS_HOVER_PREFIX, "Bln");
  EXPECT_STREQ(LABEL_DISPLAY_FIELDS_HOOK_PREFIX, "Hk");
  EXPECT_STREQ(PlatformConfigPlugin::KORVID_GD_CALLSIGN, "KORVID_Callsign");
}

TEST(Vocabulary, TheBuiltInConfigurationIsTwoLines)
{
  // The match is exact, with a line end after the first line and none after the second. PluginTest
  // expects the title "Hook Items" as the first page when a tab file cannot be opened.
  EXPECT_STREQ(PlatformConfigPlugin::DEFAULT_CONFIG,
               "TAB_NAME \"Hook Items\" HOOK_TAB\n"
               "DISPLAY_FIELD_OPTIONS \"Hook Options\" \"X, Y, Z, Yaw, Speed\"");
}
}
