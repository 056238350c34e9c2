// The GOG tokenizer against PCRE's own grep: every line of the table is split by the
// tokenizer and by `pcregrep -n -o` with the same pattern (Debian's pcregrep, run
// here; the comparison is skipped when it is not installed). The expected tokens
// written in the table are checked in any case.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gog/GOGTokenizer.h"
#include "gog/tests/GogTestSupport.h"

namespace
{
struct Case
{
  const char* name;
  std::string line;
  std::vector<std::string> tokens;
};

const std::vector<Case>& cases()
{
  static const std::vector<Case> table = {
      {"plain words", "ll 22.5 -159.25 100", {"ll", "22.5", "-159.25", "100"}},
      {"double quotes", "annotation \"Hello World\"", {"annotation", "\"Hello World\""}},
      {"doubled quotes", "annotation \"\"Hello World\"\" x", {"annotation", "\"\"Hello World\"\"", "x"}},
      {"single quotes", "annotation 'Hello World'", {"annotation", "'Hello", "World'"}},
      {"unclosed quote", "annotation \"Hello World", {"annotation", "\"Hello", "World"}},
      {"quote inside a word", "say ab\"cd ef\"", {"say", "ab\"cd", "ef\""}},
      {"empty quotes", "name \"\" x", {"name", "\"\"", "x"}},
      {"tabs", "\tcircle\t\tradius\t5", {"circle", "radius", "5"}},
      {"trailing blanks", "end   \t ", {"end"}},
      {"leading blanks", "   start", {"start"}},
      {"CRLF", "linecolor red\r", {"linecolor", "red"}},
      {"three quotes", "a \"\"\"x y\"\"\" b", {"a", "\"\"\"x y\"\"\"", "b"}},
      {"odd quote runs", "a \"\"x\" b", {"a", "\"\"", "x\"", "b"}},
      {"blank line", "    ", {}},
      {"comment", "# comment \"quoted text\"", {"#", "comment", "\"quoted text\""}},
      {"bytes above 127", "annotation caf\xc3\xa9 \xff\xfe", {"annotation", "caf\xc3\xa9", "\xff\xfe"}},
  };
  return table;
}

TEST(GogTokenizer, SplitsTheTable)
{
  const GOG::Tokenizer tokenizer;
  ASSERT_TRUE(tokenizer.valid());
  std::vector<std::string> tokens;
  for (const Case& c : cases())
  {
    tokenizer.split(c.line, tokens);
    EXPECT_EQ(tokens, c.tokens) << c.name;
  }
}

TEST(GogTokenizer, NulBytesAreCharacters)
{
  const GOG::Tokenizer tokenizer;
  std::vector<std::string> tokens;
  const std::string line("ll\0x 1 2", 8);
  tokenizer.split(line, tokens);
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0], std::string("ll\0x", 4));
}

TEST(GogTokenizer, PathologicalLinesEndWithoutHarm)
{
  const GOG::Tokenizer tokenizer;
  std::vector<std::string> tokens;
  // A long quoted text is one token.
  const std::string quoted = "annotation \"" + std::string(1 << 20, 'a') + "\"";
  tokenizer.split(quoted, tokens);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[1].size(), (1u << 20) + 2);
  // A megabyte of double quotes exceeds what PCRE may use to match it: the tokens
  // before it are kept and the split ends there.
  const std::string quotes = "word " + std::string(1 << 20, '"');
  tokenizer.split(quotes, tokens);
  ASSERT_GE(tokens.size(), 1u);
  EXPECT_EQ(tokens[0], "word");
  // A megabyte of single characters.
  const std::string many(1 << 20, 'x');
  tokenizer.split(many, tokens);
  ASSERT_EQ(tokens.size(), 1u);
}

// Runs pcregrep -n -o over the lines; the tokens per line number (1 based), or an
// empty map with `ran` false when pcregrep cannot be run.
std::map<int, std::vector<std::string>> pcregrepTokens(const std::vector<std::string>& lines, bool& ran)
{
  std::map<int, std::vector<std::string>> result;
  ran = false;
  gogTest::TempDir dir;
  const std::string input = dir / "lines.txt";
  {
    std::ofstream out(input, std::ios::binary);
    for (const std::string& line : lines)
      out << line << '\n';
  }
  const std::string command = "pcregrep -n -o '" + std::string(GOG::Tokenizer::kPattern) + "' " + input;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return result;
  std::string output;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
    output.append(buffer, n);
  const int status = pclose(pipe);
  // pcregrep answers 0 when something matched, 1 when nothing did, 2 on errors.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
    return result;
  ran = true;
  std::size_t start = 0;
  while (start < output.size())
  {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos)
      end = output.size();
    const std::string record = output.substr(start, end - start);
    const std::size_t colon = record.find(':');
    if (colon != std::string::npos)
      result[std::atoi(record.substr(0, colon).c_str())].push_back(record.substr(colon + 1));
    start = end + 1;
  }
  return result;
}

TEST(GogTokenizer, AgreesWithPcregrep)
{
  if (system("command -v pcregrep >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pcregrep is not installed (Debian package pcregrep)";
  std::vector<std::string> lines;
  for (const Case& c : cases())
    lines.push_back(c.line);
  bool ran = false;
  const auto reference = pcregrepTokens(lines, ran);
  ASSERT_TRUE(ran) << "pcregrep failed";
  const GOG::Tokenizer tokenizer;
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < lines.size(); ++i)
  {
    tokenizer.split(lines[i], tokens);
    const auto found = reference.find(static_cast<int>(i + 1));
    const std::vector<std::string> expected = found == reference.end() ? std::vector<std::string>() : found->second;
    EXPECT_EQ(tokens, expected) << cases()[i].name;
  }
}
}
