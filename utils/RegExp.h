#ifndef KORV_UTILS_REGEXP_H
#define KORV_UTILS_REGEXP_H

// Regular expressions (PCRE 8): one compiled expression, the record of one
// search, searching, environment-variable expansion, substitution and quote
// stripping. Offsets are byte offsets into the searched text.

#include <pcre.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace UTILS
{
// One compiled expression. Construction never fails: a pattern that does not
// compile leaves compiled() null, PCRE's message in errorText() and the position
// in the pattern in errorOffset(), and every search with it finds nothing.
// Immutable after construction; searches from several threads may share it.
class RegexObject
{
public:
  // `options` are PCRE compile option bits (PCRE_CASELESS for a case-insensitive
  // expression).
  explicit RegexObject(const std::string& pattern, int options = 0);
  ~RegexObject();
  RegexObject(const RegexObject&) = delete;
  RegexObject& operator=(const RegexObject&) = delete;

  bool isValid() const { return compiled_ != nullptr; }
  const pcre* compiled() const { return compiled_; }
  // Study data (with the match's resource limits); null only when compiling failed.
  const pcre_extra* studyData() const { return study_; }
  // PCRE's message of the failed compile or study step, or null.
  const char* errorText() const { return errorText_; }
  int errorOffset() const { return errorOffset_; }
  int options() const { return options_; }

private:
  pcre* compiled_ = nullptr;
  pcre_extra* study_ = nullptr;
  const char* errorText_ = nullptr;
  int errorOffset_ = 0;
  int options_ = 0;
};

// The result of one search. A failed search gives start 0, end 0 and no groups,
// so an empty match at offset 0 cannot be told from one.
struct MatchObject
{
  int start = 0;  // offset of the first byte of the whole match
  int end = 0;    // offset one past its last byte
  // Spans of groups 1, 2, ... up to the highest group that took part; a group
  // that did not take part reads (-1, -1).
  std::vector<std::pair<int, int>> groups;

  bool found() const { return start != 0 || end != 0; }
};

// Searches the text from startOffset (a start beyond the text finds nothing).
// Groups are reported only when withGroups is set; at most 32 groups fit.
MatchObject re_match(const RegexObject& expression, const std::string& text, unsigned long startOffset,
                     bool withGroups);

// Cuts a comment off a line split into tokens (any list of std::string with
// begin, end and erase). Tokens are tested from the first; one that starts with a
// double quote is never tested. At the first token the expression matches
// anywhere in, the rest of the line goes: every later token, and the token itself
// when the match starts it, else the part of it from the match on. Without a
// match (or with a null list) nothing changes.
template <class StringList>
void re_comment(const RegexObject& expression, StringList* tokens)
{
  if (tokens == nullptr)
    return;
  for (auto it = tokens->begin(); it != tokens->end(); ++it)
  {
    if (!it->empty() && (*it)[0] == '"')
      continue;
    const MatchObject match = re_match(expression, *it, 0, false);
    if (!match.found())
      continue;
    if (match.start == 0)
    {
      tokens->erase(it, tokens->end());
    }
    else
    {
      it->erase(static_cast<std::string::size_type>(match.start));
      tokens->erase(std::next(it), tokens->end());
    }
    return;
  }
}

// Replaces every match of the expression by the value of the environment
// variable it names: "$(NAME)" (any sigil, then a parenthesised name) or "$NAME"
// (any sigil, then the name); which texts are references is the expression's
// choice. An unset variable expands to nothing. Matching stops at the first
// empty match, so an expression that matches the empty text at offset 0 leaves
// the text unchanged.
std::string re_sub_env(const RegexObject& expression, const std::string& text);

// Replaces each match of the expression in the subject (the first `count`
// matches, or all of them when count is 0) by the replacement, in which "\N"
// expands to the text of group N and "\0" to the whole match (all digits after
// the backslash form N). A group past the last one, or one that did not take
// part, expands to nothing. Matching stops at the first empty match; without a
// match the subject comes back unchanged.
std::string re_sub(const RegexObject& expression, const std::string& replacement, const std::string& subject,
                   unsigned long count);

// The text without the enclosing pairs of the quote character it starts with
// (korvCore::removeQuotes).
std::string remove_quotes(const std::string& text);
// The same for every element in place; a null pointer does nothing.
void remove_quotes(std::vector<std::string>* texts);
}

#endif
