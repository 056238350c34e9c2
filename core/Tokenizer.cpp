/*
 * Cuts words, quoted strings and name=value pairs out of text by position. The word extractors
 * return the word and set `end` just past it, so a caller can continue from there; they throw when
 * the start lies beyond the text. For string literals, getTerminateForStringPos names the closing
 * mark and getFirstCharPosAfterString searches for it. No state is kept between calls.
 */
#include "core/Tokenizer.h"

#include <stdexcept>

#include "core/Constants.h"

namespace korvCore {

namespace {

void checkStart(const std::string& text, std::size_t start, const char* operation) {
  // A start equal to the length passes and yields an empty word.
  if (start > text.size()) {
    throw std::out_of_range(std::string(operation) + ": start position " + std::to_string(start) +
                            " is beyond the text length " + std::to_string(text.size()));
  }
}

}  // namespace

// Leading separators are not skipped: "ab cd" from position 2 gives an empty word with end still
// 2, so the caller must step over blanks itself.
std::string extractWord(const std::string& text, std::size_t& end, std::size_t start) {
  checkStart(text, start, "korvCore::extractWord");
  end = text.find_first_of(" \t", start);
  if (end == std::string::npos) {
    end = text.size();
  }
  return text.substr(start, end - start);
}

// Quotes stay in the word, and it ends right after the closing one: say="a b" gives all nine
// characters, but a"b"c stops before the c. An unclosed quote takes the rest of the text.
std::string extractWordWithQuotes(const std::string& text, std::size_t& end, std::size_t start) {
  checkStart(text, start, "korvCore::extractWordWithQuotes");
  const std::size_t size = text.size();
  if (start < size && text[start] == '"') {
    if (start == size - 1) {
      end = size;
      return "\"";
    }
    const std::size_t close = text.find('"', start + 1);
    end = close == std::string::npos ? size : close + 1;
  } else {
    const std::size_t stop = text.find_first_of(" \t\"", start);
    if (stop == std::string::npos) {
      end = size;
    } else if (text[stop] != '"') {
      end = stop;  // blank or tab
    } else if (stop == size - 1) {
      end = size;
    } else {
      // A quoted part inside the word belongs to it, up to its closing quote.
      const std::size_t close = text.find('"', stop + 1);
      end = close == std::string::npos ? size : close + 1;
    }
  }
  return text.substr(start, end - start);
}

std::string getTerminateForStringPos(const std::string& text, std::size_t pos) {
  if (pos >= text.size()) {
    return std::string();
  }
  if (text[pos] == '\'') {
    return "'";
  }
  if (text[pos] == '"') {
    std::size_t run = 0;
    while (pos + run < text.size() && text[pos + run] == '"') {
      ++run;
    }
    // Only a run of exactly three opens a triple-quoted string; two are an empty string, closed by
    // a single quote.
    return run == 3 ? "\"\"\"" : "\"";
  }
  return std::string();
}

// `start` should lie behind the opening mark, or that mark is found as the end. With an empty
// terminator the result is the position of the white space itself, not one past it.
std::size_t getFirstCharPosAfterString(const std::string& text, std::size_t start,
                                       const std::string& terminator) {
  if (terminator.empty()) {
    return text.find_first_of(STR_WHITE_SPACE_CHARS, start);
  }
  std::size_t found = text.find(terminator, start);
  if (found == std::string::npos) {
    return std::string::npos;
  }
  if (terminator == "\"") {
    // A quote behind an odd number of backslashes is escaped.
    for (;;) {
      std::size_t backslashes = 0;
      while (backslashes < found && text[found - 1 - backslashes] == '\\') {
        ++backslashes;
      }
      // Pairs of backslashes escape each other, so only an odd count escapes the quote: in a\"b"
      // the quote at 2 is passed over, the one at 4 ends the string, and 5 is returned.
      if (backslashes % 2 == 0) {
        break;
      }
      found = text.find(terminator, found + 1);
      if (found == std::string::npos) {
        return std::string::npos;
      }
    }
  }
  return found + terminator.size();
}

std::string removeQuotes(const std::string& text) {
  if (text.size() < 2 || (text[0] != '"' && text[0] != '\'')) {
    return text;
  }
  const char quote = text[0];
  std::size_t first = 0;
  std::size_t last = text.size();  // one past the end
  // Peels matching pairs of the first character's kind only: ""a"" gives a, "'a'" keeps its single
  // quotes, and an unpaired quote stays.
  while (last - first >= 2 && text[first] == quote && text[last - 1] == quote) {
    ++first;
    --last;
  }
  return text.substr(first, last - first);
}

void removeQuotes(std::vector<std::string>& texts) {
  for (std::string& text : texts) {
    text = removeQuotes(text);
  }
}

// An empty result means success; on failure name and value are left alone. The first equals sign
// splits, so a="b=c" gives a and b=c.
std::string getNameAndValueFromToken(const std::string& token, std::string& name,
                                     std::string& value) {
  const std::size_t equals = token.find('=');
  if (equals == std::string::npos) {
    return "(" + token + ") Incorrect Token Format (pattern format: name=value)";
  }
  name = token.substr(0, equals);
  value = removeQuotes(token.substr(equals + 1));
  return std::string();
}

}  // namespace korvCore
