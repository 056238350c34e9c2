// Regular expressions: compiling, searching with groups, environment expansion,
// substitution and quote stripping.

#include <list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "utils/RegExp.h"
#include "utils/tests/UtilsTestSupport.h"

namespace
{
using Groups = std::vector<std::pair<int, int>>;

TEST(RegExp, SearchReportsSpansAndGroups)
{
  const UTILS::RegexObject re("(a)?(b)(c)?");
  UTILS::MatchObject m = UTILS::re_match(re, "xxbyy", 0, true);
  EXPECT_EQ(m.start, 2);
  EXPECT_EQ(m.end, 3);
  // Group 1 did not take part; group 3 is past the last one that did.
  EXPECT_EQ(m.groups, (Groups{{-1, -1}, {2, 3}}));

  m = UTILS::re_match(re, "xxbyy", 0, false);
  EXPECT_EQ(m.start, 2);
  EXPECT_TRUE(m.groups.empty());

  m = UTILS::re_match(re, "abc abc", 2, true);
  EXPECT_EQ(std::make_pair(m.start, m.end), std::make_pair(4, 7));
  EXPECT_EQ(m.groups, (Groups{{4, 5}, {5, 6}, {6, 7}}));
}

TEST(RegExp, FailedSearchesReadAsNoMatch)
{
  const UTILS::RegexObject re("b+");
  for (unsigned long start : {4ul, 5ul, 1000ul, 0xFFFFFFFFFFul})
  {
    const UTILS::MatchObject m = UTILS::re_match(re, "abbb", start, true);
    EXPECT_FALSE(m.found()) << start;
    EXPECT_EQ(m.start, 0);
    EXPECT_EQ(m.end, 0);
  }
  EXPECT_FALSE(UTILS::re_match(re, "xyz", 0, true).found());

  // An empty match at offset 0 cannot be told from no match.
  const UTILS::RegexObject empty("x*");
  const UTILS::MatchObject m = UTILS::re_match(empty, "abc", 0, true);
  EXPECT_EQ(std::make_pair(m.start, m.end), std::make_pair(0, 0));
  EXPECT_FALSE(m.found());

  const UTILS::RegexObject caseless("ABC", PCRE_CASELESS);
  EXPECT_EQ(caseless.options(), PCRE_CASELESS);
  EXPECT_EQ(UTILS::re_match(caseless, "xabc", 0, false).start, 1);
}

TEST(RegExp, InvalidPatternKeepsPcreMessageAndFindsNothing)
{
  const UTILS::RegexObject bad("ab(c");
  EXPECT_FALSE(bad.isValid());
  EXPECT_EQ(bad.compiled(), nullptr);
  EXPECT_EQ(bad.studyData(), nullptr);
  ASSERT_NE(bad.errorText(), nullptr);
  EXPECT_STREQ(bad.errorText(), "missing )");
  EXPECT_EQ(bad.errorOffset(), 4);
  EXPECT_FALSE(UTILS::re_match(bad, "abc", 0, true).found());
  EXPECT_EQ(UTILS::re_sub_env(bad, "$(HOME)"), "$(HOME)");
  EXPECT_EQ(UTILS::re_sub(bad, "x", "abc", 0), "abc");

  const UTILS::RegexObject good("a");
  EXPECT_TRUE(good.isValid());
  EXPECT_EQ(good.errorText(), nullptr);
}

// Hostile text (a million double quotes, a long run of a repeated group) ends a
// search with no match or a shorter one; it never exhausts the stack.
TEST(RegExp, PathologicalTextEndsTheSearchWithoutExhaustingTheStack)
{
  const std::string quotes(1000000, '"');
  const UTILS::RegexObject token("(((\")+)[^\"]*\\2)|([^\\s]+)");
  ASSERT_TRUE(token.isValid());
  ASSERT_NE(token.studyData(), nullptr);
  UTILS::re_match(token, quotes, 0, true);
  const UTILS::RegexObject nested("^(a|b|ab)*c$");
  EXPECT_FALSE(UTILS::re_match(nested, std::string(200000, 'a'), 0, false).found());
  // Ordinary searches are unchanged.
  EXPECT_EQ(UTILS::re_match(token, "\"a b\" c", 0, false).end, 5);
}

TEST(RegExp, EnvironmentExpansion)
{
  utilsTest::ScopedEnv home("HOME", "/home/tester");
  utilsTest::ScopedEnv unset("KORV_TEST_UNSET_VARIABLE", nullptr);
  utilsTest::ScopedEnv shortName("KORVX", "v");
  const UTILS::RegexObject parenthesised("\\$\\([A-Za-z_]+\\)");
  struct Case
  {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"$(HOME)/x", "/home/tester/x"},
      {"a $(KORV_TEST_UNSET_VARIABLE) b", "a  b"},
      {"$(HOME)$(HOME)", "/home/tester/home/tester"},
      {"no reference", "no reference"},
      {"$HOME", "$HOME"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UTILS::re_sub_env(parenthesised, c.text), c.expected) << c.text;

  // The sigil-and-name form drops only its first character; any sigil works.
  const UTILS::RegexObject bare("[$%][A-Za-z_]+");
  EXPECT_EQ(UTILS::re_sub_env(bare, "%KORVX/$KORVX!"), "v/v!");

  // An expression that matches the empty text at 0 stops at once.
  const UTILS::RegexObject empty("(\\$\\(HOME\\))?");
  EXPECT_EQ(UTILS::re_sub_env(empty, "x/$(HOME)"), "x/$(HOME)");

  // A match too short to hold a name expands to nothing.
  const UTILS::RegexObject sigilOnly("\\$\\(?");
  EXPECT_EQ(UTILS::re_sub_env(sigilOnly, "a$b$(c"), "abc");
}

TEST(RegExp, Substitution)
{
  const UTILS::RegexObject pair("(\\w+)=(\\w+)");
  struct Case
  {
    const char* replacement;
    const char* subject;
    unsigned long count;
    const char* expected;
  };
  const Case cases[] = {
      {"\\2=\\1", "a=1 b=2 c=3", 0, "1=a 2=b 3=c"},
      {"\\2=\\1", "a=1 b=2 c=3", 2, "1=a 2=b c=3"},
      {"[\\0]", "a=1 b=2", 0, "[a=1] [b=2]"},
      {"<\\3\\9\\12>", "a=1", 0, "<>"},  // groups past the last one expand to nothing
      {"x", "nothing here", 0, "nothing here"},
      {"\\1\\1", "k=v", 1, "kk"},
      {"\\\\1", "k=v", 0, "\\k"},  // only the backslash right before the digit is a reference
      {"plain", "k=v;", 0, "plain;"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UTILS::re_sub(pair, c.replacement, c.subject, c.count), c.expected)
        << c.replacement << " on " << c.subject;

  // A group that did not take part expands to nothing.
  const UTILS::RegexObject optional("(x)?(y)");
  EXPECT_EQ(UTILS::re_sub(optional, "[\\1|\\2]", "y xy", 0), "[|y] [x|y]");
  // Matching stops at the first empty match.
  const UTILS::RegexObject digits("\\d*");
  EXPECT_EQ(UTILS::re_sub(digits, "#", "12a34", 0), "#a34");
}

TEST(RegExp, RemoveQuotes)
{
  EXPECT_EQ(UTILS::remove_quotes("\"text\""), "text");
  EXPECT_EQ(UTILS::remove_quotes("\"text'"), "\"text'");
  EXPECT_EQ(UTILS::remove_quotes("\""), "\"");
  EXPECT_EQ(UTILS::remove_quotes("''a''"), "a");
  std::vector<std::string> texts{"'a'", "b", "\"\"c\"\""};
  UTILS::remove_quotes(&texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"}));
  UTILS::remove_quotes(static_cast<std::vector<std::string>*>(nullptr));
}
TEST(RegExp, CommentCutsTheRestOfTheTokenList)
{
  using Tokens = std::vector<std::string>;
  const UTILS::RegexObject comment("(#)|(//)");
  const struct
  {
    Tokens in;
    Tokens out;
  } cases[] = {
      {{"a", "b", "c"}, {"a", "b", "c"}},
      {{"a", "#b", "c"}, {"a"}},
      {{"#a", "b"}, {}},
      {{"a", "b//c", "d"}, {"a", "b"}},
      {{"V#x", "y"}, {"V"}},
      {{"a#b#c"}, {"a"}},
      // A token opening with a double quote is never tested, wherever it ends.
      {{"a", "\"x # y\"", "//z", "w"}, {"a", "\"x # y\""}},
      {{"\"x//", "b#", "c"}, {"\"x//", "b"}},
      {{"a", "", "#"}, {"a", ""}},
      {{}, {}},
  };
  for (const auto& c : cases)
  {
    Tokens tokens = c.in;
    UTILS::re_comment(comment, &tokens);
    EXPECT_EQ(tokens, c.out) << ::testing::PrintToString(c.in);
  }

  // Any list of strings; a null list does nothing.
  std::list<std::string> list{"x", "y//", "z"};
  UTILS::re_comment(comment, &list);
  EXPECT_EQ(list, (std::list<std::string>{"x", "y"}));
  UTILS::re_comment(comment, static_cast<Tokens*>(nullptr));
}
}
