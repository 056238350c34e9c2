#ifndef KORV_GOG_GOGTOKENIZER_H
#define KORV_GOG_GOGTOKENIZER_H

// Splits one line of GOG text into tokens with the PCRE 8 pattern kPattern: a token
// is either a run of double quotes, any characters but a double quote, and as many
// double quotes again (quotes and inner blanks kept), or else a run of characters
// other than white space. A quote that is never closed starts an ordinary token.
// Matching starts at the beginning of the line; each match is one token, and the next
// search starts where the match ended.
//
// The pattern is compiled once per process and studied with PCRE's JIT where the
// library has one; a tokenizer is cheap to make. Matching runs with bounded stacks: a line that PCRE cannot match
// within them (such as a run of tens of thousands of double quotes) keeps the tokens
// found before that point, as PCRE's own grep does.

#include <cstddef>
#include <string>
#include <vector>

namespace GOG
{
class Tokenizer
{
public:
  // (((")+)[^"]*\2)|([^\s]+)
  static const char* const kPattern;

  Tokenizer();
  ~Tokenizer();
  Tokenizer(const Tokenizer&) = delete;
  Tokenizer& operator=(const Tokenizer&) = delete;

  // False when the pattern could not be compiled (then every line has no token).
  bool valid() const;

  // Replaces the contents of tokens by the tokens of the text (length bytes; NUL
  // bytes are ordinary characters).
  void split(const char* text, std::size_t length, std::vector<std::string>& tokens) const;
  void split(const std::string& line, std::vector<std::string>& tokens) const
  {
    split(line.data(), line.size(), tokens);
  }

private:
  struct Impl;
  Impl* impl_;  // the program's (or the library's that holds it)
};
}

#endif
