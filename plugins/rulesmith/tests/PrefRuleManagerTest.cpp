// The rule manager against the stand-in's rule table: what it adds, what it
// remembers and in which order it removes.

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/rulesmith/KeptRules.h"
#include "plugins/rulesmith/PrefRuleManager.h"
#include "plugins/rulesmith/tests/RulesmithTest.h"
#include "standin/host/display/PreferenceRules.h"

namespace
{
using PlatformConfigPlugin::PrefRuleManager;

// The expected ids in these tests come from the host's rule table: they count up from 1 in each
// test, and a number spent on a removed rule is not given out again. hostRules() counts what the
// table still holds, so a test can set that beside what the manager remembers.
class PrefRuleManagerTest : public rulesTest::RulesmithTest
{
protected:
  std::size_t hostRules() { return display().rules().rules().size(); }
};

TEST_F(PrefRuleManagerTest, AKeptRuleStaysAndAnUnkeptOneGoesAtOnce)
{
  PrefRuleManager manager;
  // With false as the last argument the rule is added and taken out again within the same call, so
  // no group is made for it. It still uses up id 1, which is why the kept rule below gets id 2.
  manager.addPrefRule("Tab", "rule once", false);
  EXPECT_EQ(ruleRequests(), (std::vector<std::string>{"add rule once", "remove 1"}));
  EXPECT_EQ(manager.groupCount(), 0u);
  EXPECT_EQ(hostRules(), 0u);

  manager.addPrefRule("Tab", "rule kept", true);
  EXPECT_EQ(manager.ruleIds("Tab"), std::vector<unsigned int>{2});
  // The size is asserted first because the next check dereferences the entry found under id 2.
  ASSERT_EQ(hostRules(), 1u);
  EXPECT_EQ(display().rules().rules().find(2)->fileVersion, 4);
}

TEST_F(PrefRuleManagerTest, AnEmptyTextMakesNoCall)
{
  PrefRuleManager manager;
  manager.addPrefRule("Tab", "", true);
  EXPECT_TRUE(ruleRequests().empty());
  EXPECT_EQ(manager.groupCount(), 0u);
}

TEST_F(PrefRuleManagerTest, TwoAppliesAreRemovedTogetherInOrder)
{
  PrefRuleManager manager;
  manager.addPrefRule("Colors", "a", true);
  manager.addPrefRule("Colors", "b", true);
  manager.addPrefRule("Other", "c", true);
  manager.addPrefRule("Colors", "d", true);
  // Dropping the four add requests leaves just the removals to compare. The ids follow the order
  // of the adds: a is 1, b is 2, c is 3 and d is 4, so removing "Colors" asks for 1, 2 and 4, and
  // c remains in the host.
  journal().clear();
  manager.removePrefRules("Colors");
  EXPECT_EQ(ruleRequests(), (std::vector<std::string>{"remove 1", "remove 2", "remove 4"}));
  EXPECT_EQ(manager.ruleIds("Colors"), std::vector<unsigned int>{});
  EXPECT_EQ(hostRules(), 1u);

  journal().clear();
  // The group was emptied by the first removal, so a second one, like one for a name that was
  // never added, must not reach the host.
  manager.removePrefRules("Colors");
  manager.removePrefRules("Nobody");
  EXPECT_TRUE(ruleRequests().empty());
}

TEST_F(PrefRuleManagerTest, ARefusedRuleIsReportedAndLeavesNoId)
{
  // The refusal has to be in place before the adds. A refused text uses up no id, so "good rule"
  // gets 1, and the later removal must not ask for an id on behalf of the refused one.
  ASSERT_TRUE(display().rules().refuseRulesMatching("^bad"));
  PrefRuleManager manager;
  manager.addPrefRule("Tab", "bad rule", true);
  manager.addPrefRule("Tab", "good rule", true);
  EXPECT_EQ(debugLines(), std::vector<std::string>{"Failed to load pref rule : bad rule\n"});
  EXPECT_EQ(manager.ruleIds("Tab"), std::vector<unsigned int>{1});
  journal().clear();
  manager.removePrefRules("Tab");
  EXPECT_EQ(ruleRequests(), std::vector<std::string>{"remove 1"});
}

TEST_F(PrefRuleManagerTest, RemoveAllGoesInGroupNameOrder)
{
  PrefRuleManager manager;
  journal().clear();
  manager.removeAllPrefRules();
  // The whole journal is checked here, not just the rule requests: without groups, removing
  // everything makes no host call that the journal records.
  EXPECT_TRUE(journal().entries().empty());

  // The adds alternate between the groups to tell two orders apart: b1 is 1, a1 is 2, b2 is 3 and
  // a2 is 4. Group A goes first by name with 2 and 4, then B with 1 and 3, so within a group the
  // order of adding holds.
  manager.addPrefRule("B", "b1", true);
  manager.addPrefRule("A", "a1", true);
  manager.addPrefRule("B", "b2", true);
  manager.addPrefRule("A", "a2", true);
  journal().clear();
  manager.removeAllPrefRules();
  EXPECT_EQ(ruleRequests(), (std::vector<std::string>{"remove 2", "remove 4", "remove 1", "remove 3"}));
  EXPECT_EQ(manager.groupCount(), 0u);
  EXPECT_EQ(hostRules(), 0u);
}

// What the manager holds is what the host holds of it, in the order added across the
// groups: a rule applied once, a refused one and a removed group are not held.
TEST_F(PrefRuleManagerTest, TheHeldRulesAreThoseInTheHostInTheOrderAdded)
{
  ASSERT_TRUE(display().rules().refuseRulesMatching("^bad"));
  PrefRuleManager manager;
  manager.addPrefRule("B", "b1", true);
  manager.addPrefRule("A", "a1", true);
  manager.addPrefRule("A", "once", false);
  manager.addPrefRule("C", "c1", true);
  manager.addPrefRule("B", "bad", true);
  // The same text as the first rule, added again to the same group. It is held as a second entry
  // with its own id, not merged with the first.
  manager.addPrefRule("B", "b1", true);
  manager.removePrefRules("C");
  std::vector<std::string> held;
  for (const PrefRuleManager::HeldRule& rule : manager.heldRules())
  {
    held.push_back(rule.group + ":" + rule.text);
    // This stops the test before the next line would dereference a null entry. Looking up by id
    // proves that the remembered id and text belong to the same host rule.
    ASSERT_NE(display().rules().rules().find(rule.id), nullptr) << rule.text;
    EXPECT_EQ(display().rules().rules().find(rule.id)->text, rule.text);
  }
  EXPECT_EQ(held, (std::vector<std::string>{"B:b1", "A:a1", "B:b1"}));
  EXPECT_EQ(hostRules(), 3u);
  manager.removeAllPrefRules();
  EXPECT_TRUE(manager.heldRules().empty());
}

// Of the held rules, those not among what their page's Apply gives now; the file of
// them says which page each run of rules came from, a page's name quoted so that no
// byte of it can start a line the host would read as a rule.
TEST(KeptRules, WhatApplyWouldNotGiveAndTheFileOfIt)
{
  using Held = PrefRuleManager::HeldRule;
  // "Colors" comes back after "Names", and "c1" is held twice, so both the grouping and the
  // handling of duplicates are exercised. The last page name contains a line break followed by
  // text shaped like a rule.
  const std::vector<Held> held = {{"Colors", "c1", 1}, {"Colors", "c2", 2}, {"Names", "n1", 3},
                                  {"Colors", "c1", 4}, {"Gone\nruleName=X", "g1", 5}};
  // Rules are compared page by page: "c2" is given by "Names" but held for "Colors", so it still
  // counts as lost. Both "c1" entries are still given and drop out. A page missing from this map
  // gives nothing, so "g1" is lost too.
  const std::map<std::string, std::set<std::string>> pages = {{"Colors", {"c1"}}, {"Names", {"c2", "n2"}}};
  std::vector<std::string> lost;
  for (const Held& rule : PlatformConfigPlugin::rulesApplyWouldNotGive(held, pages))
    lost.push_back(rule.group + ":" + rule.text);
  EXPECT_EQ(lost, (std::vector<std::string>{"Colors:c2", "Names:n1", "Gone\nruleName=X:g1"}));
  EXPECT_TRUE(PlatformConfigPlugin::rulesApplyWouldNotGive({}, pages).empty());

  // A heading is written whenever the page differs from that of the rule before, so "Colors" gets
  // two headings and the rules keep their order. The line break in the last name is written as
  // \x0A, which keeps that heading on one line.
  EXPECT_EQ(PlatformConfigPlugin::ruleFileText(held),
            "# The Platform Configuration's rules when a new scenario took them away, a rule a line\n"
            "# page \"Colors\"\nc1\nc2\n# page \"Names\"\nn1\n# page \"Colors\"\nc1\n"
            "# page \"Gone\\x0AruleName=X\"\ng1\n");
  // Reading the file back skips the lines starting with # and yields the five rules in order, with
  // nothing from the page names.
  EXPECT_EQ(korvStandin::contentLines(PlatformConfigPlugin::ruleFileText(held)),
            (std::vector<std::string>{"c1", "c2", "n1", "c1", "g1"}));
}

TEST_F(PrefRuleManagerTest, DeletingTheManagerRemovesNothing)
{
  {
    // The inner scope ends the manager's life before the checks. Rules outlive it in the host, so
    // whoever wants them gone must call a remove method first.
    PrefRuleManager manager;
    manager.addPrefRule("Tab", "stays", true);
  }
  EXPECT_EQ(hostRules(), 1u);
  EXPECT_EQ(ruleRequests(), std::vector<std::string>{"add stays"});
}
}

namespace
{
class StandInRulesTest : public rulesTest::RulesmithTest
{
};

TEST_F(StandInRulesTest, MalformedRuleTextsAreNotReadAsFields)
{
  // The texts break the form in different places: no value, a value without quotes or without its
  // closing quote, no filter part, a category or a value without its "(1)", text after the end,
  // and the name placed after the value.
  const char* const texts[] = {
      "",
      "ruleName=X",
      "ruleName=X  ruleValue=yes",
      "ruleName=X  ruleValue=\"yes",
      "ruleName=X  ruleValue=\"yes\"nameExpression=\".*\"  entityType=P",
      "ruleName=X  ruleValue=\"yes\"nameExpression=\".*\"  entityType=P  categoryFilters=\"A~B(1)\"",
      "ruleName=X  ruleValue=\"yes\"nameExpression=\".*\"  entityType=P  categoryFilters=\"A(1)~B\"",
      "ruleName=X  ruleValue=\"yes\"nameExpression=\".*\"  entityType=P  categoryFilters=\"A^x\"",
      "ruleName=X  ruleValue=\"yes\"nameExpression=\".*\"  entityType=P  categoryFilters=\"\" extra",
      "ruleValue=\"yes\"ruleName=X",
  };
  for (const char* text : texts)
  {
    korvStandin::RuleFields fields;
    // A marker to show that a failed parse leaves the caller's fields as they were, while the
    // reason goes into why.
    fields.name = "untouched";
    std::string why;
    EXPECT_FALSE(korvStandin::parseRuleText(text, fields, why)) << text;
    EXPECT_FALSE(why.empty()) << text;
    EXPECT_EQ(fields.name, "untouched");
  }
}

TEST_F(StandInRulesTest, TheDumpShowsTheFieldsOfEachRule)
{
  PrefRuleManager manager;
  manager.addPrefRule("Tab",
                      "ruleName=LabelDraw  ruleValue=\"no\"nameExpression=\".*\"  entityType=P  "
                      "categoryFilters=\"Side(1)~Blue(1)`Hull(1)^^0*(5)$\"",
                      true);
  // A text that cannot be parsed is still accepted as a rule, and the dump then shows its plain
  // text.
  manager.addPrefRule("Tab", "not a rule text", true);
  const std::string dump = display().reportJson();
  // In the filter text the first ^ separates category and expression and the second belongs to the
  // expression, so "^^0*(5)$" is shown as "^0*(5)$". The "(1)" marks are dropped.
  EXPECT_NE(dump.find("\"fields\":{\"categoryFilters\":[{\"category\":\"Side\",\"values\":[\"Blue\"]},"
                      "{\"category\":\"Hull\",\"expression\":\"^0*(5)$\"}],\"entityTypes\":\"P\","
                      "\"name\":\"LabelDraw\",\"nameExpression\":\".*\",\"value\":\"no\"}"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("\"text\":\"not a rule text\""), std::string::npos);
}
}
