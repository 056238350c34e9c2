/*
 * Runs PCRE searches and builds substituted text from the offsets they return. re_match is the one
 * place that calls pcre_exec; allMatches repeats it along the text, and re_sub_env and re_sub copy
 * the stretches between matches while a cursor marks how far the input has been used. An invalid
 * expression, a bad offset, a failed search and a PCRE error all come back as the same empty
 * MatchObject, which ends the matching loop.
 */
#include "utils/RegExp.h"

#include <climits>
#include <cstdlib>

#include "core/Tokenizer.h"

namespace UTILS
{
namespace
{
// Room for the whole match and 32 groups (PCRE uses the last third itself).
constexpr int kOffsetCount = 99;
// Depth of the interpreter's recursion, well inside any thread's stack.
constexpr unsigned long kRecursionLimit = 5000;

// Every non-overlapping match in text order, from offset 0 up to the first
// failed search or the first empty match.
std::vector<MatchObject> allMatches(const RegexObject& expression, const std::string& text)
{
  std::vector<MatchObject> matches;
  unsigned long offset = 0;
  for (;;)
  {
    MatchObject match = re_match(expression, text, offset, true);
    // Covers a failed search (0, 0) and an empty match alike. An empty match would leave the
    // offset where it is and repeat forever: "a*" on "aab" gives (0, 2), then an empty match at 2
    // ends the loop.
    if (match.start == match.end)
      break;
    offset = static_cast<unsigned long>(match.end);
    matches.push_back(std::move(match));
  }
  return matches;
}

std::string span(const std::string& text, int start, int end)
{
  // A group that took no part has the span (-1, -1) and gives an empty string here.
  if (start < 0 || end < start || static_cast<std::size_t>(end) > text.size())
    return std::string();
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}
}

RegexObject::RegexObject(const std::string& pattern, int options) : options_(options)
{
  // The pattern is passed as a C string, so it ends at its first null byte.
  compiled_ = pcre_compile(pattern.c_str(), options, &errorText_, &errorOffset_, nullptr);
  if (compiled_ == nullptr)
    return;
  // Matching text from outside must never exhaust the stack: the JIT (when PCRE has
  // it) runs on its own bounded stack and fails the match when that is full; the
  // interpreter's recursion, which runs on the C stack, is limited as well.
  study_ = pcre_study(compiled_, PCRE_STUDY_JIT_COMPILE | PCRE_STUDY_EXTRA_NEEDED, &errorText_);
  if (study_ != nullptr)
  {
    // Without this flag pcre_exec ignores match_limit_recursion.
    study_->flags |= PCRE_EXTRA_MATCH_LIMIT_RECURSION;
    study_->match_limit_recursion = kRecursionLimit;
  }
}

RegexObject::~RegexObject()
{
  // JIT data hangs on the study block, and pcre_free_study releases both; a plain pcre_free would
  // not.
  if (study_ != nullptr)
    pcre_free_study(study_);
  if (compiled_ != nullptr)
    pcre_free(compiled_);
}

MatchObject re_match(const RegexObject& expression, const std::string& text, unsigned long startOffset,
                     bool withGroups)
{
  MatchObject match;
  // PCRE takes int lengths. Bounding the text by INT_MAX and the offset by the text makes both
  // casts below fit.
  if (!expression.isValid() || text.size() > static_cast<std::size_t>(INT_MAX) || startOffset > text.size())
    return match;
  int offsets[kOffsetCount];
  const int count = pcre_exec(expression.compiled(), expression.studyData(), text.data(),
                              static_cast<int>(text.size()), static_cast<int>(startOffset), 0, offsets,
                              kOffsetCount);
  // Negative covers errors, such as a limit reached, as well as no match. Zero means the offsets
  // had no room for every group: the whole match is kept and the groups stay empty.
  if (count < 0)
    return match;
  match.start = offsets[0];
  match.end = offsets[1];
  // count is one more than the highest group that took part: "(a)|(b)" on "b" gives 3, with groups
  // (-1, -1) and (0, 1).
  if (withGroups && count > 1)
    for (int group = 1; group < count; ++group)
      match.groups.emplace_back(offsets[2 * group], offsets[2 * group + 1]);
  return match;
}

std::string re_sub_env(const RegexObject& expression, const std::string& text)
{
  const std::vector<MatchObject> matches = allMatches(expression, text);
  if (matches.empty())
    return text;
  std::string result;
  std::size_t cursor = 0;
  for (const MatchObject& match : matches)
  {
    const std::string reference = span(text, match.start, match.end);
    result.append(text, cursor, static_cast<std::size_t>(match.start) - cursor);
    std::string name;
    // "$(HOME)" has 7 bytes, so 4 are taken from offset 2: "HOME".
    if (reference.size() >= 3 && reference[1] == '(')
      name = reference.substr(2, reference.size() - 3);
    else if (reference.size() >= 2 && reference[1] != '(')
      name = reference.substr(1);
    // Values are not expanded again, because the matches were all found in the original text
    // beforehand.
    if (!name.empty())
      if (const char* value = std::getenv(name.c_str()))
        result += value;
    cursor = static_cast<std::size_t>(match.end);
  }
  result.append(text, cursor, std::string::npos);
  return result;
}

std::string re_sub(const RegexObject& expression, const std::string& replacement, const std::string& subject,
                   unsigned long count)
{
  // Matches a backslash and one digit; the loop below takes in the further digits. Compiled once,
  // on the first call.
  static const RegexObject backslash_re("\\\\\\d");

  // The replacement as literal pieces and group references, in order.
  struct Piece
  {
    std::string literal;
    long group;  // -1: none
  };
  std::vector<Piece> pieces;
  std::size_t cursor = 0;
  for (const MatchObject& ref : allMatches(backslash_re, replacement))
  {
    std::size_t digitsEnd = static_cast<std::size_t>(ref.start) + 1;
    while (digitsEnd < replacement.size() && replacement[digitsEnd] >= '0' && replacement[digitsEnd] <= '9')
      ++digitsEnd;
    const std::string digits = replacement.substr(static_cast<std::size_t>(ref.start) + 1,
                                                  digitsEnd - static_cast<std::size_t>(ref.start) - 1);
    // More digits than any group number can have name no group.
    const long group = digits.size() > 4 ? LONG_MAX : std::strtol(digits.c_str(), nullptr, 10);
    // "x\1y" becomes the pieces ("x", 1) and, after the loop, ("y", -1).
    pieces.push_back(Piece{replacement.substr(cursor, static_cast<std::size_t>(ref.start) - cursor), group});
    cursor = digitsEnd;
  }
  pieces.push_back(Piece{replacement.substr(cursor), -1});

  const std::vector<MatchObject> matches = allMatches(expression, subject);
  if (matches.empty())
    return subject;

  std::string result;
  std::size_t position = 0;
  unsigned long replaced = 0;
  for (const MatchObject& match : matches)
  {
    if (count != 0 && replaced == count)
      break;
    result.append(subject, position, static_cast<std::size_t>(match.start) - position);
    for (const Piece& piece : pieces)
    {
      result += piece.literal;
      if (piece.group == 0)
        result += span(subject, match.start, match.end);
      else if (piece.group > 0 && static_cast<std::size_t>(piece.group) <= match.groups.size())
      {
        // groups starts at group 1, hence the minus one; group 0 is the whole match, handled
        // above.
        const std::pair<int, int>& g = match.groups[static_cast<std::size_t>(piece.group) - 1];
        result += span(subject, g.first, g.second);
      }
    }
    position = static_cast<std::size_t>(match.end);
    ++replaced;
  }
  result.append(subject, position, std::string::npos);
  return result;
}

std::string remove_quotes(const std::string& text) { return korvCore::removeQuotes(text); }

void remove_quotes(std::vector<std::string>* texts)
{
  if (texts != nullptr)
    korvCore::removeQuotes(*texts);
}
}
