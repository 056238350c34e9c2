// File-name and quoting texts, and the random word of unique names.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utils/FileNameText.h"

namespace
{
// The cut falls at the last dot of the whole text, not of the last path component: "dir.d/file"
// gives "dir" and ".hidden" gives an empty text. A text without a dot comes back unchanged.
TEST(FileNameText, RemoveExtension)
{
  const std::pair<const char*, const char*> cases[] = {
      {"archive.tar.gz", "archive.tar"}, {"dir.d/file", "dir"}, {"name", "name"}, {"", ""}, {".hidden", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(UTILS::removeExtension(c.first), c.second) << c.first;
}

// The new extension goes in exactly as given, so the caller supplies the dot: "gog" turns
// "a/b.txt" into "a/bgog". An empty extension only strips the old one.
TEST(FileNameText, ChangeExtension)
{
  struct Case
  {
    const char* name;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {{"a/b.txt", ".gog", "a/b.gog"}, {"a/b.txt", "gog", "a/bgog"}, {"a/b.txt", "", "a/b"},
                        {"plain", ".csv", "plain.csv"}, {"", ".gog", "kept"}};
  for (const Case& c : cases)
  {
    // The marker text shows that an empty name leaves the output unwritten; the other rows must
    // replace it.
    std::string out = "kept";
    UTILS::changeExtension(&out, c.name, c.extension);
    EXPECT_EQ(out, c.expected) << c.name << " " << c.extension;
  }
  // A null output must be accepted. There is no result to compare, so the test only needs the call
  // to return.
  UTILS::changeExtension(nullptr, "a.b", ".c");
}

// White space is trimmed at both ends and backslashes read as '/', but paths are not resolved:
// letter case, a leading "./", a doubled slash and a trailing slash still make two names differ.
TEST(FileNameText, CompareFileNames)
{
  struct Case
  {
    const char* first;
    const char* second;
    bool same;
  };
  const Case cases[] = {
      {" \\data\\run\\track.csv\n", "/data/run/track.csv", true},
      {"a/F.txt", "a/f.txt", false},
      {"./a", "a", false},
      {"a//b", "a/b", false},
      {"a/", "a", false},
      {" \t\r\n", "", true},
      {"\tname ", "name", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UTILS::compareFileNames(c.first, c.second), c.same) << c.first << " | " << c.second;

  EXPECT_FALSE(UTILS::compareFileName2List({}, "a"));
  // List entries are compared by the same rules, so "b\\c " in the middle matches "b/c".
  EXPECT_TRUE(UTILS::compareFileName2List({"x", "b\\c ", "y"}, "b/c"));
  EXPECT_FALSE(UTILS::compareFileName2List({"x", "y"}, "b/c"));
}

TEST(FileNameText, GenFilename)
{
  EXPECT_EQ(UTILS::genFilename("out", "track", ".csv"), "out/track.csv");
  EXPECT_EQ(UTILS::genFilename("", "track.old", ".csv"), "track.csv");
  EXPECT_EQ(UTILS::genFilename("out", "track.old", ""), "out/track.old");
  EXPECT_EQ(UTILS::genFilename("", "track", ""), "track");
  // The directory's dot counts when the name has none, as in changeExtension.
  EXPECT_EQ(UTILS::genFilename("run.1", "track", ".csv"), "run.csv");
}

// Quotes come off only as a matching pair around the text. A single quote mark is both first and
// last character, yet it must stay.
TEST(FileNameText, RemoveOneLayerOfQuotes)
{
  const std::pair<const char*, const char*> cases[] = {
      {"\"word\"", "word"}, {"'word'", "word"}, {"\"word'", "\"word'"}, {"\"", "\""},
      {"\"\"", ""},         {"''w''", "'w'"},   {"w", "w"},             {"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(UTILS::removeOneLayerOfQuotes(std::string(c.first)), c.second) << c.first;

  // The vector overload edits its elements in place, again taking one layer from each.
  std::vector<std::string> texts{"'a'", "b", "\"\"c\"\""};
  UTILS::removeOneLayerOfQuotes(texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "\"c\""}));
}

TEST(FileNameText, RandomStringRepeatsForASeed)
{
  EXPECT_EQ(UTILS::generateRandomString(0, 7), "");
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
  const std::string first = UTILS::generateRandomString(8, 1234);
  const std::string second = UTILS::generateRandomString(8, 1234);
  EXPECT_EQ(first, second);
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(first.find_first_not_of(alphabet), std::string::npos) << first;
  EXPECT_NE(UTILS::generateRandomString(8, 1235), first);

  // The word is the C generator's sequence taken modulo 62.
  srand(99);
  // The expected word is built by seeding with the same 99 and drawing once per character. The
  // order of the alphabet matters here: remainder 0 is 'a' and 61 is the final '0'.
  std::string expected;
  for (int i = 0; i < 16; ++i)
    expected += alphabet[rand() % 62];
  EXPECT_EQ(UTILS::generateRandomString(16, 99), expected);
}
}
