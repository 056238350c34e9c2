// Rule texts: the text a serializer writes, number expressions turned into
// regular expressions (checked against PCRE), and the pieces that refuse a rule.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/rulesmith/PrefRuleSerializer.h"
#include "plugins/rulesmith/tests/RulesmithTest.h"
#include "utils/RegExp.h"

namespace
{
using PlatformConfigPlugin::PrefRuleSerializer;

// The tests build a serializer, hand it pieces and compare the finished text. Problems are
// reported through the debug lines, so a test that expects a good rule also checks that none were
// written.
class PrefRuleSerializerTest : public rulesTest::RulesmithTest
{
};

TEST_F(PrefRuleSerializerTest, WritesTheRuleTextOfTheExample)
{
  PrefRuleSerializer rule("TracksOverrideColor", "P");
  rule.addCategoryDataRegExpFilter("Track Number", "1-20");  // number filters come last whatever the order
  // The setter returns false when it takes the value and true when one was set before, so false is
  // the good result here.
  EXPECT_FALSE(rule.setColorValue(0xFF0000FF));
  rule.addCategoryDataFilter("Platform Type", {"Aircraft", "Helicopter"});
  EXPECT_TRUE(rule.isValid());
  EXPECT_EQ(rule.getPrefRuleString(),
            "ruleName=TracksOverrideColor  ruleValue=\"0xff0000ff\"nameExpression=\".*\"  entityType=P  "
            "categoryFilters=\"Platform Type(1)~Aircraft(1)~Helicopter(1)`Track Number(1)^^0*([1-9]|1[0-9]|20)$\"");
  // Asked again, the same text.
  EXPECT_EQ(rule.getPrefRuleString(), rule.getPrefRuleString());
  EXPECT_TRUE(debugLines().empty());
}

TEST_F(PrefRuleSerializerTest, OnlyTheFirstValueCounts)
{
  PrefRuleSerializer none("LabelDraw", "P");
  EXPECT_FALSE(none.isValid());
  // Without a value there is no rule to write, and the text is empty.
  EXPECT_EQ(none.getPrefRuleString(), "");

  PrefRuleSerializer rule("LabelDraw", "P");
  // This false is the value that stays, written as "no". The three setters after it return true
  // and change nothing, even the one of the same kind.
  EXPECT_FALSE(rule.setBoolValue(false));
  EXPECT_TRUE(rule.setColorValue(0xFF0000FF));
  EXPECT_TRUE(rule.setStringValue("x"));
  EXPECT_TRUE(rule.setBoolValue(true));
  EXPECT_EQ(rule.getPrefRuleString(),
            "ruleName=LabelDraw  ruleValue=\"no\"nameExpression=\".*\"  entityType=P  categoryFilters=\"\"");

  PrefRuleSerializer yes("LabelDraw", "P");
  yes.setBoolValue(true);
  EXPECT_NE(yes.getPrefRuleString().find("ruleValue=\"yes\""), std::string::npos);
}

TEST_F(PrefRuleSerializerTest, ColoursAreWrittenRedFirst)
{
  struct Case
  {
    unsigned int abgr;
    const char* text;
  };
  // The number holds alpha, blue, green and red from its highest byte to its lowest, and the text
  // lists the bytes the other way round. For 0x12345678 red is 78, green 56, blue 34 and alpha 12,
  // which gives 0x78563412. Leading zeros are kept, so eight digits are written.
  const Case cases[] = {{0xFF0000FF, "0xff0000ff"}, {0x80FF0000, "0x0000ff80"}, {0x00000000, "0x00000000"},
                        {0x12345678, "0x78563412"}};
  for (const Case& c : cases)
  {
    PrefRuleSerializer rule("TracksOverrideColor", "P");
    rule.setColorValue(c.abgr);
    EXPECT_NE(rule.getPrefRuleString().find(std::string("ruleValue=\"") + c.text + "\""), std::string::npos)
        << c.text;
  }
}

TEST_F(PrefRuleSerializerTest, CategoryFilterText)
{
  struct Case
  {
    const char* name;
    std::vector<std::pair<std::string, std::vector<std::string>>> exact;
    std::vector<std::pair<std::string, std::string>> numbers;
    const char* filters;
  };
  // A backquote separates filters, ~ separates a category from its values, and "(1)" follows each
  // name and value. A filter that is left out takes its separator with it, so the text never
  // starts or ends with a stray backquote. The last case spells the accented letters as UTF-8
  // bytes to show that nothing is converted or trimmed.
  const Case cases[] = {
      {"a filter without values is left out", {{"Empty", {}}, {"Side", {"Blue"}}}, {}, "Side(1)~Blue(1)"},
      {"only number filters", {}, {{"Hull", "5"}, {"Track", "1,3"}}, "Hull(1)^^0*(5)$`Track(1)^^0*(1|3)$"},
      {"an empty expression is left out", {{"Side", {"Red"}}}, {{"Hull", ""}}, "Side(1)~Red(1)"},
      {"blanks and non-ASCII stay as written",
       {{"Call Sign", {"Été 1", " Zürich "}}},
       {},
       "Call Sign(1)~\xc3\x89t\xc3\xa9 1(1)~ Z\xc3\xbcrich (1)"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    PrefRuleSerializer rule("X", "P");
    for (const auto& f : c.numbers)
      rule.addCategoryDataRegExpFilter(f.first, f.second);
    for (const auto& f : c.exact)
      rule.addCategoryDataFilter(f.first, f.second);
    rule.setBoolValue(true);
    EXPECT_EQ(rule.getPrefRuleString(), std::string("ruleName=X  ruleValue=\"yes\"nameExpression=\".*\"  "
                                                    "entityType=P  categoryFilters=\"") +
                                            c.filters + "\"");
  }
}

TEST_F(PrefRuleSerializerTest, NumberExpressionsBecomeRegularExpressions)
{
  struct Case
  {
    const char* expression;
    const char* regexp;
  };
  // A range is cut into pieces in which the digits vary freely. For 250-3000 these are 250-259,
  // 260-299, 300-999, 1000-2999 and 3000. The leading 0* lets padded numbers match, so zeros in
  // front of a number are dropped: "007" gives 7, and "0" leaves an empty group because 0* already
  // matches it. A missing lower bound counts as 0, so "-5" means 0-5.
  const Case cases[] = {
      {"5", "^0*(5)$"},
      {"1, 2", "^0*(1|2)$"},
      {"3-47", "^0*([3-9]|[1-3][0-9]|4[0-7])$"},
      {"1-10", "^0*([1-9]|10)$"},
      {"1-20", "^0*([1-9]|1[0-9]|20)$"},
      {"12-345", "^0*(1[2-9]|[2-9][0-9]|[1-2][0-9][0-9]|3[0-3][0-9]|34[0-5])$"},
      {"20-29", "^0*(2[0-9])$"},
      {"0-9", "^0*([0-9])$"},
      {"1-99", "^0*([1-9]|[1-8][0-9]|9[0-9])$"},
      {"90-104", "^0*(9[0-9]|10[0-4])$"},
      {"0-100", "^0*([0-9]|[1-9][0-9]|100)$"},
      {"250-3000", "^0*(25[0-9]|2[6-9][0-9]|[3-9][0-9][0-9]|[1-2][0-9][0-9][0-9]|3000)$"},
      {"1,3-5, 8", "^0*(1|[3-5]|8)$"},
      {" 7 - 12 ", "^0*([7-9]|1[0-2])$"},
      {"-5", "^0*([0-5])$"},
      {"9-3,5", "^0*(|5)$"},
      {",,", "^0*()$"},
      {"9-3", "^0*()$"},
      {"5-5", "^0*(5)$"},
      {"55-55", "^0*(55)$"},
      {"0-0", "^0*(0)$"},
      {"1 ,2", "^0*(1 |2)$"},
      {"099-101", "^0*(99|10[0-1])$"},
      {"007", "^0*(7)$"},
      {"0", "^0*()$"},
      {"", ""},
      // The rising steps stop below the upper bound.
      {"90-199", "^0*(9[0-9]|1[0-8][0-9]|19[0-9])$"},
      {"890-999", "^0*(89[0-9]|9[0-8][0-9]|99[0-9])$"},
      // A lower bound longer than the upper one adds nothing, as one that compares greater.
      {"100-20", "^0*()$"},
      {"0005-20", "^0*()$"},
      {"5-", "^0*()$"},
      {"5-,7", "^0*(|7)$"},
      // Bounds that are not whole numbers add nothing either.
      {"1-2-3", "^0*()$"},
      {"1 2-30", "^0*()$"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrefRuleSerializer::convertToRegExp(c.expression), c.regexp) << '"' << c.expression << '"';
}

// Whether PCRE matches the whole text.
bool matches(const UTILS::RegexObject& regex, const std::string& text)
{
  // pcre_exec wants a size that is a multiple of three and returns a negative number for no match
  // or an error. The search itself is not anchored; the ^ and $ that convertToRegExp puts around
  // the pattern make it cover the whole text.
  int offsets[30];
  return pcre_exec(regex.compiled(), regex.studyData(), text.c_str(), static_cast<int>(text.size()), 0, 0, offsets,
                   30) >= 0;
}

TEST_F(PrefRuleSerializerTest, RangeExpressionsMatchExactlyTheirNumbers)
{
  // The bounds sit on and beside the places where the number of digits changes or a digit rolls
  // over, such as 9 and 10, 99 and 100, or 999 and 1000, because that is where the ranges are cut
  // into pieces.
  const std::vector<int> lows = {0,  1,  2,  5,   9,   10,  11,  19,  20,  47,  55,  89,  90,  99,
                                 100, 101, 109, 110, 199, 250, 345, 500, 890, 899, 900, 990, 999};
  const std::vector<int> highs = {0,   1,   9,   10,  19,  20,  29,  47,  99,  100, 104, 199,  200, 345,
                                  500, 899, 900, 989, 999, 1000, 1001, 1009, 1099, 1100, 1190, 1199};
  int ranges = 0;
  for (int lo : lows)
  {
    for (int hi : highs)
    {
      // A reversed range yields an empty group instead of numbers, which the table of expressions
      // above covers, so it is left out here.
      if (lo > hi)
        continue;
      ++ranges;
      const std::string expression = std::to_string(lo) + "-" + std::to_string(hi);
      const std::string pattern = PrefRuleSerializer::convertToRegExp(expression);
      const UTILS::RegexObject regex(pattern);
      // Matching needs a compiled pattern, so an invalid one ends the test here.
      ASSERT_TRUE(regex.isValid()) << expression << " -> " << pattern;
      // The numbers run well past the largest upper bound, 1199, so a pattern that also takes
      // numbers above its range, or with more digits, is caught.
      for (int n = 0; n <= 2000; ++n)
      {
        const bool inside = lo <= n && n <= hi;
        const std::string plain = std::to_string(n);
        // Both the plain number and the one with two zeros in front must agree with the
        // arithmetic: for 5-9, "7" and "007" match while "10" and "0010" do not.
        if (matches(regex, plain) != inside || matches(regex, "00" + plain) != inside)
        {
          ADD_FAILURE() << expression << " -> " << pattern << " on " << n;
          // One wrong number is enough to report a pattern. The loop goes on with the next range,
          // so a single run lists the failing ranges.
          break;
        }
      }
    }
  }
  // Makes sure the loops really covered many ranges, since the test would also pass if the bounds
  // were edited until few pairs remained.
  EXPECT_GT(ranges, 300);
}

TEST_F(PrefRuleSerializerTest, PiecesThatWouldBreakTheTextRefuseTheRule)
{
  struct Case
  {
    const char* name;
    std::string ruleName;
    std::string types;
    std::string value;
    std::vector<std::pair<std::string, std::vector<std::string>>> exact;
    std::vector<std::pair<std::string, std::string>> numbers;
    const char* message;  // null: the rule is written
  };
  // The characters refused depend on the place. A rule name may hold neither a blank nor a quote,
  // a value may hold blanks but no quote, and category names and values must not hold the
  // characters that structure the filter text. In 'My "Rule"' the quote is the one reported
  // although the blank comes first in the name, so the message does not follow the position in the
  // text.
  const Case cases[] = {
      {"blank in the name", "My Rule", "P", "yes", {}, {},
       "ERROR: Found invalid char   in rule name 'My Rule', failed to parse rule\n"},
      {"quote and blank in the name", "My \"Rule\"", "P", "yes", {}, {},
       "ERROR: Found invalid char \" in rule name 'My \"Rule\"', failed to parse rule\n"},
      {"bad entity type", "LabelDraw", "PX", "yes", {}, {}, "ERROR: Invalid character found in entity types : 'PX'\n"},
      {"no entity types", "LabelDraw", "", "yes", {}, {}, nullptr},
      {"every entity type", "LabelDraw", "pbglDR", "yes", {}, {}, nullptr},
      {"quote in the value", "LabelCode", "P", "say \"hi\"", {}, {},
       "ERROR: Found invalid char \" in rule value 'say \"hi\"', failed to parse rule\n"},
      {"quote in a category name", "X", "P", "yes", {{"A\"B", {"v"}}}, {},
       "ERROR: Found invalid char \" in category filter 'A\"B', failed to parse rule\n"},
      {"category separator in a value", "X", "P", "yes", {{"Side", {"Blue", "Re`d"}}}, {},
       "ERROR: Found invalid char ` in category filter 'Re`d', failed to parse rule\n"},
      {"value separator in a value", "X", "P", "yes", {{"Side", {"a~b"}}}, {},
       "ERROR: Found invalid char ~ in category filter 'a~b', failed to parse rule\n"},
      {"expression separator in a number filter's name", "X", "P", "yes", {}, {{"Hull^No", "5"}},
       "ERROR: Found invalid char ^ in category filter 'Hull^No', failed to parse rule\n"},
      {"a name of a filter without values is not written, so not checked", "X", "P", "yes", {{"A\"B", {}}}, {},
       nullptr},
      {"letters in a number expression", "X", "P", "yes", {}, {{"Hull", "1-9|.*"}},
       "ERROR: Invalid character found in category filter : '1-9|.*'\n"},
      {"blanks and tabs in a number expression", "X", "P", "yes", {}, {{"Hull", " 1 -\t9, 12"}}, nullptr},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so lines left from the case before would otherwise be counted
    // against this one.
    clearDebug();
    PrefRuleSerializer rule(c.ruleName, c.types);
    rule.setStringValue(c.value);
    for (const auto& f : c.exact)
      rule.addCategoryDataFilter(f.first, f.second);
    for (const auto& f : c.numbers)
      rule.addCategoryDataRegExpFilter(f.first, f.second);
    const std::string text = rule.getPrefRuleString();
    if (c.message == nullptr)
    {
      // An accepted rule must produce a text and stay silent; just one of the two would not show
      // that it was accepted.
      EXPECT_NE(text, "");
      EXPECT_TRUE(debugLines().empty());
    }
    else
    {
      // A refused rule gives an empty text and exactly one message, so the caller can tell from
      // the text alone that there is nothing to add.
      EXPECT_EQ(text, "");
      EXPECT_EQ(debugLines(), std::vector<std::string>{c.message});
    }
  }
}

TEST_F(PrefRuleSerializerTest, TheStandInReadsEveryRuleBackIntoItsFields)
{
  struct Case
  {
    std::string ruleName;
    std::string types;
    std::string value;
    std::vector<std::pair<std::string, std::vector<std::string>>> exact;
    std::vector<std::pair<std::string, std::string>> numbers;
  };
  // The pieces are chosen to resemble the syntax around them. "Nord (1)" is written as "Nord
  // (1)(1)" and must lose just the last mark, outer blanks in a value must survive, and the last
  // rule value contains two blanks in a row, which also separate the fields.
  const Case cases[] = {
      {"LabelDraw", "P", "no", {}, {}},
      {"TracksOverrideColor", "PB", "0xff0000ff", {{"Platform Type", {"Aircraft", "Helicopter"}}}, {{"Track", "1-20"}}},
      {"X", "pbglDR", "yes",
       {{"Call Sign", {" Alpha One ", "Été"}}, {"Side", {"Blue"}}, {"Zürich Hafen", {"Nord (1)"}}},
       {{"Hull Number", "7, 9-12"}, {"Rang Été", "0-100"}}},
      {"LabelCode", "P", "return  'A: ' + categoryData('A')", {}, {{"N", "5"}}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.ruleName);
    PrefRuleSerializer rule(c.ruleName, c.types);
    rule.setStringValue(c.value);
    for (const auto& f : c.exact)
      rule.addCategoryDataFilter(f.first, f.second);
    for (const auto& f : c.numbers)
      rule.addCategoryDataRegExpFilter(f.first, f.second);
    korvStandin::RuleFields fields;
    std::string why;
    // The parser must succeed before its fields mean anything, so a failure ends the test here
    // with the parser's reason.
    ASSERT_TRUE(korvStandin::parseRuleText(rule.getPrefRuleString(), fields, why)) << why;
    EXPECT_EQ(fields.name, c.ruleName);
    EXPECT_EQ(fields.value, c.value);
    EXPECT_EQ(fields.nameExpression, ".*");
    EXPECT_EQ(fields.entityTypes, c.types);
    // The loops below index into the filters, so a wrong count has to stop the test first.
    ASSERT_EQ(fields.filters.size(), c.exact.size() + c.numbers.size());
    for (std::size_t k = 0; k < c.exact.size(); ++k)
    {
      EXPECT_FALSE(fields.filters[k].isExpression);
      EXPECT_EQ(fields.filters[k].category, c.exact[k].first);
      EXPECT_EQ(fields.filters[k].values, c.exact[k].second);
    }
    for (std::size_t k = 0; k < c.numbers.size(); ++k)
    {
      // Number filters are written after the exact ones, so their index starts where the exact
      // filters end. With one exact filter, the first number filter is at index 1.
      const auto& f = fields.filters[c.exact.size() + k];
      EXPECT_TRUE(f.isExpression);
      EXPECT_EQ(f.category, c.numbers[k].first);
      // The separating ^ is gone after parsing, so the expression equals what convertToRegExp
      // returns by itself.
      EXPECT_EQ(f.expression, PrefRuleSerializer::convertToRegExp(c.numbers[k].second));
    }
  }
}
}
