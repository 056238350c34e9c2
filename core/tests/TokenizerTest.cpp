#include "core/Tokenizer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// In the tables Q stands for a double quote, A for a single quote and K for a
// backslash, so that the cases read like the texts they stand for.
std::string t(const char* pattern) {
  // Each character is mapped once, and the result is not scanned again. A table text that goes
  // through here therefore can't hold a literal capital Q, A or K.
  std::string out(pattern);
  for (char& c : out) {
    if (c == 'Q') c = '"';
    else if (c == 'A') c = '\'';
    else if (c == 'K') c = '\\';
  }
  return out;
}

constexpr std::size_t npos = std::string::npos;

TEST(Tokenizer, ExtractWord) {
  struct Case {
    const char* text;
    std::size_t start;
    const char* word;
    std::size_t end;
  };
  // The end index is that of the blank that stopped the word, or the text's length. Starting on a
  // blank gives an empty word and does not advance, so a caller has to step over blanks itself. A
  // start equal to the length is allowed.
  const Case cases[] = {
      {"abc def", 0, "abc", 3}, {"abc", 0, "abc", 3}, {" abc", 0, "", 0},
      {"abc def", 4, "def", 7}, {"ab\tcd", 0, "ab", 2}, {"abc", 3, "", 3},
      {"", 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' from " << c.start);
    // No row expects 99, so a call that left the index unset would fail.
    std::size_t end = 99;
    EXPECT_EQ(korvCore::extractWord(c.text, end, c.start), c.word);
    EXPECT_EQ(end, c.end);
  }
}

TEST(Tokenizer, ExtractWordWithQuotes) {
  struct Case {
    const char* text;
    std::size_t start;
    const char* word;
    std::size_t end;
  };
  // Quotes stay in the word, and blanks between them don't end it. A closing quote does: in abcQd
  // eQfg it stands at index 7, so the end is 8 although fg follows directly. A quote that is never
  // closed runs to the end of the text.
  const Case cases[] = {
      {"Qa bQ c", 0, "Qa bQ", 5},
      {"Qa b", 0, "Qa b", 4},
      {"abcQd eQfg", 0, "abcQd eQ", 8},
      {"Q", 0, "Q", 1},
      {"abQ", 0, "abQ", 3},
      {"abQcd e", 0, "abQcd e", 7},
      {"abc def", 0, "abc", 3},
      {"x Qy zQ", 2, "Qy zQ", 7},
      {"a\tb", 0, "a", 1},
      {"abc", 3, "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << t(c.text) << "' from " << c.start);
    std::size_t end = 99;
    EXPECT_EQ(korvCore::extractWordWithQuotes(t(c.text), end, c.start), t(c.word));
    EXPECT_EQ(end, c.end);
  }
}

TEST(Tokenizer, StartBeyondTheTextIsOutOfRange) {
  // The index one past the last character is still valid, as 3 is for abc; from 4 on the functions
  // throw. They leave the caller's end index as it was.
  std::size_t end = 7;
  EXPECT_THROW(korvCore::extractWord("abc", end, 4), std::out_of_range);
  EXPECT_THROW(korvCore::extractWordWithQuotes("abc", end, 4), std::out_of_range);
  EXPECT_THROW(korvCore::extractWordWithQuotes("", end, npos), std::out_of_range);
  EXPECT_EQ(end, 7u);
}

TEST(Tokenizer, GetTerminateForStringPos) {
  struct Case {
    const char* text;
    std::size_t pos;
    const char* terminator;
  };
  // Three double quotes count as a triple terminator only when no fourth follows: QQQQ gives a
  // single quote. An unquoted character, or a position at or past the end, gives an empty
  // terminator, which the next function takes to mean that a blank ends the string.
  const Case cases[] = {
      {"QQQx", 0, "QQQ"}, {"QQQ", 0, "QQQ"}, {"QQQQ", 0, "Q"}, {"QQ", 0, "Q"},
      {"Qa", 0, "Q"},     {"Aabc", 0, "A"},  {"abc", 0, ""},   {"abc", 3, ""},
      {"abc", npos, ""},  {"xQQQ", 1, "QQQ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korvCore::getTerminateForStringPos(t(c.text), c.pos), t(c.terminator))
        << t(c.text) << " at " << c.pos;
  }
}

TEST(Tokenizer, GetFirstCharPosAfterString) {
  struct Case {
    const char* text;
    std::size_t start;
    const char* terminator;
    std::size_t expected;
  };
  // The result is the index just after the terminator, or of the blank itself when the terminator
  // is empty. What matters is whether the run of backslashes is odd or even: in aKKKQbQ three
  // precede the quote at 4, so it is escaped and the quote at 6 ends the string, giving 7.
  const Case cases[] = {
      {"aKQbQc", 0, "Q", 5},      // the escaped quote at 2 is skipped
      {"aKKQb", 0, "Q", 4},       // an escaped backslash does not escape
      {"aKKKQbQ", 0, "Q", 7},
      {"Qabc", 0, "Q", 1},        // a quote at 0 has nothing before it
      {"aKQb", 0, "Q", npos},     // only an escaped quote
      {"abc def", 0, "", 3},
      {"abc\tdef", 0, "", 3},
      {"abc", 0, "", npos},
      {"say QQQhiQQQ end", 7, "QQQ", 12},
      {"AaA", 1, "A", 3},
      {"aKAb", 0, "A", 3},        // backslashes escape only a double quote
      {"abc", 10, "Q", npos},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korvCore::getFirstCharPosAfterString(t(c.text), c.start, t(c.terminator)),
              c.expected)
        << t(c.text) << " from " << c.start << " terminator " << t(c.terminator);
  }
}

TEST(Tokenizer, RemoveQuotes) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Only a matching pair at both ends is removed, so a lone quote stays. Two layers of double
  // quotes both go, but double quotes inside a single-quoted text are kept. QQQ loses one pair and
  // leaves a single Q.
  const Case cases[] = {
      {"QabcQ", "abc"}, {"QQabcQQ", "abc"}, {"QQaQ", "Qa"},   {"AQaQA", "QaQ"},
      {"AabcQ", "AabcQ"}, {"QQ", ""},       {"QQQ", "Q"},     {"QQQQ", ""},
      {"Q", "Q"},       {"", ""},           {"abc", "abc"},   {"aQ", "aQ"},
      {"AA", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korvCore::removeQuotes(t(c.text)), t(c.expected)) << t(c.text);
  }
  std::vector<std::string> list = {t("QaQ"), t("AbA"), "c", ""};
  // The list form works in place and keeps the number and order of entries, including the empty
  // one.
  korvCore::removeQuotes(list);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c", ""}));
}

TEST(Tokenizer, GetNameAndValueFromToken) {
  std::string name = "old", value = "old";
  // An empty return value means success. The value loses its quotes.
  EXPECT_EQ(korvCore::getNameAndValueFromToken(t("color=AredA"), name, value), "");
  EXPECT_EQ(name, "color");
  EXPECT_EQ(value, "red");

  // The split is at the first equals sign, so the value may contain more of them.
  EXPECT_EQ(korvCore::getNameAndValueFromToken("x=y=z", name, value), "");
  EXPECT_EQ(name, "x");
  EXPECT_EQ(value, "y=z");

  EXPECT_EQ(korvCore::getNameAndValueFromToken(t(" Qn Q= "), name, value), "");
  EXPECT_EQ(name, t(" Qn Q"));  // the name is kept as written
  EXPECT_EQ(value, " ");

  // On failure the outputs must keep their old contents, and the message quotes the rejected
  // token.
  name = "keep";
  value = "keep";
  EXPECT_EQ(korvCore::getNameAndValueFromToken("plain", name, value),
            "(plain) Incorrect Token Format (pattern format: name=value)");
  EXPECT_EQ(name, "keep");
  EXPECT_EQ(value, "keep");
}

}  // namespace
