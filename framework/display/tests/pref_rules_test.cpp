// Preference rules and screen texts.

#include <fstream>

#include "framework/display/PIKorvidFiles.h"
#include "framework/display/PIKorvidPrefRules.h"
#include "framework/display/tests/DisplayServicesTest.h"

namespace
{
using namespace displayTest;
using namespace PIKorvid;

std::vector<unsigned int> gIds;
unsigned int gId = 0;

// Puts a status and a list of ids into one text, such as "0 [99,1,2]", so that a row can compare
// both at once; an empty list gives "[]".
std::string ids(int status, const std::vector<unsigned int>& list)
{
  std::string out = text(status) + " [";
  for (std::size_t i = 0; i < list.size(); ++i)
    out += (i ? "," : "") + std::to_string(list[i]);
  return out + "]";
}

class PrefRulesTest : public DisplayServicesTest
{
protected:
  void SetUp() override
  {
    DisplayServicesTest::SetUp();
    // The comment line and the blank line yield no rule, so the file counts as two and the load
    // row expects ids 1 and 2.
    std::ofstream(dir_.file("rules.txt")) << "# two rules\nrule a\n\nrule b\r\n";
    std::ofstream(dir_.file("texts.txt")) << "Hello\nWorld\n";
  }

  // The rows build on one another: the file gives rules 1 and 2, addPrefRule gets 3, and rule 2 is
  // then removed. Without a host, addPrefRule answers 3, savePrefRuleFile 5, removeAllPrefRules 4
  // and addScreenText 2, in these cases the first number of their own records, so a failure does
  // not have to read 1.
  std::vector<WrapperCase> rows()
  {
    const std::string rules = dir_.file("rules.txt");
    const std::string textFile = dir_.file("texts.txt");
    const std::string saved = dir_.file("saved.txt");
    const std::string missing = dir_.file("missing.txt");
    return {
        {"loadPrefRuleFile",
         [rules] {
           // 99 is there beforehand to show that the new ids are appended and that a call without
           // a host keeps the list.
           gIds = {99};
           const int status = loadPrefRuleFile(rules, &gIds);
           return ids(status, gIds);
         },
         431, RecordKind::CatchAll, {0}, {}, {rules}, {&gIds}, "0 [99,1,2]", "1 [99]"},
        {"loadPrefRuleFile of a missing file",
         [missing] {
           gIds.clear();
           const int status = loadPrefRuleFile(missing, &gIds);
           return ids(status, gIds);
         },
         431, RecordKind::CatchAll, {0}, {}, {missing}, {&gIds}, "1 []", "1 []"},
        {"addPrefRule",
         [] {
           // The ids given out here start at 1, so a 0 that remains shows that nothing was
           // written.
           gId = 0;
           const int status = addPrefRule("rule c", &gId, 4);
           return texts(status, gId);
         },
         431, RecordKind::CatchAll, {3, 4}, {}, {"rule c"}, {&gId}, "0 3", "3 0"},
        {"addPrefRule of two lines",
         [] {
           // A rule is one line in a file, so a text with a line break is refused and gId stays 0.
           gId = 0;
           const int status = addPrefRule("a\nb", &gId, 2);
           return texts(status, gId);
         },
         431, RecordKind::CatchAll, {3, 2}, {}, {"a\nb"}, {&gId}, "1 0", "3 0"},
        {"removePrefRule", [] { return text(removePrefRule(2)); }, 431, RecordKind::CatchAll, {1, 2}, {}, {}, {}, "0",
         "1"},
        {"removePrefRule of an unknown rule", [] { return text(removePrefRule(7)); }, 431, RecordKind::CatchAll, {1, 7},
         {}, {}, {}, "1", "1"},
        {"forceApplyAllPrefRules", none([] { forceApplyAllPrefRules(); }), 431, RecordKind::CatchAll, {2}, {}, {}, {},
         "", ""},
        {"savePrefRuleFile", [saved] { return text(savePrefRuleFile(saved)); }, 431, RecordKind::CatchAll, {5}, {},
         {saved}, {}, "0", "5"},
        {"getRuleFile", [saved] { return text(getRuleFile() == saved); }, 439, RecordKind::CatchAll, {7}, {}, {},
         {kAnyAddress}, "true", "false"},
        {"savePrefRuleFile where it cannot be written", [missing] { return text(savePrefRuleFile(missing + "/x")); },
         431, RecordKind::CatchAll, {5}, {}, {missing + "/x"}, {}, "1", "5"},
        {"removeAllPrefRules", [] { return text(removeAllPrefRules()); }, 431, RecordKind::CatchAll, {4}, {}, {}, {}, "0",
         "4"},
        {"loadScreenTextFile",
         [textFile] {
           // Screen texts have ids of their own that start at 1 again, although rules 1 to 3 have
           // been given out.
           gIds.clear();
           const int status = loadScreenTextFile(textFile, &gIds);
           return ids(status, gIds);
         },
         432, RecordKind::CatchAll, {0}, {}, {textFile}, {&gIds}, "0 [1,2]", "1 []"},
        {"addScreenText",
         [] {
           gId = 0;
           const int status = addScreenText("Attached", &gId);
           return texts(status, gId);
         },
         432, RecordKind::CatchAll, {2}, {}, {"Attached"}, {&gId}, "0 3", "2 0"},
        {"addScreenText of an empty text", [] { return text(addScreenText("", &gId)); }, 432, RecordKind::CatchAll, {2},
         {}, {""}, {&gId}, "1", "2"},
        {"removeScreenText", [] { return text(removeScreenText(1)); }, 432, RecordKind::CatchAll, {1, 1}, {}, {}, {},
         "0", "1"},
        {"removeScreenText again", [] { return text(removeScreenText(1)); }, 432, RecordKind::CatchAll, {1, 1}, {}, {},
         {}, "1", "1"},
    };
  }

  TempDir dir_;
};

TEST_F(PrefRulesTest, WrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  expectRequests(rows());
  EXPECT_EQ(display().rules().rules().size(), 0u);
  EXPECT_EQ(display().rules().forcedApplications(), 1u);
  std::vector<std::string> left;
  // Text 1 was removed by the rows; 2 and 3 keep their ids, so a removal does not renumber.
  for (const auto& t : display().screenTexts().all())
    left.push_back(std::to_string(t.first) + " " + t.second);
  EXPECT_EQ(left, (std::vector<std::string>{"2 World", "3 Attached"}));
}

TEST_F(PrefRulesTest, WrappersAnswerTheirPresetsWithNoHost) { expectPresets(rows()); }

TEST_F(PrefRulesTest, ASavedRuleFileLoadsBackWithNewIds)
{
  unsigned int id = 0;
  ASSERT_EQ(addPrefRule("first rule", &id, 4), 0);
  ASSERT_EQ(addPrefRule("second rule", &id, 4), 0);
  ASSERT_EQ(savePrefRuleFile(dir_.file("out.txt")), 0);
  // The rules are removed so that what is found afterwards must have come from the file.
  ASSERT_EQ(removeAllPrefRules(), 0);
  std::vector<unsigned int> loaded;
  ASSERT_EQ(loadPrefRuleFile(dir_.file("out.txt"), &loaded), 0);
  EXPECT_EQ(loaded, (std::vector<unsigned int>{3, 4})) << "ids are never given out twice";
  // The new ids ascend in the order the rules were saved: 3 is the first and 4 the second.
  EXPECT_EQ(display().rules().rules().find(3)->text, "first rule");
  EXPECT_EQ(display().rules().rules().find(4)->text, "second rule");
  EXPECT_EQ(loadPrefRuleFile(dir_.file("out.txt"), nullptr), 0) << "the ids may go unwanted";
  // The second load adds two more rules to the two already there and replaces nothing.
  EXPECT_EQ(display().rules().rules().size(), 4u);
}
}
