#ifndef KORV_CORE_TOKENIZER_H
#define KORV_CORE_TOKENIZER_H

// Cutting words and quoted strings out of a line, stripping enclosing quotes
// and splitting name=value tokens. Positions are byte offsets from 0; the
// not-found position is std::string::npos. Nothing here keeps state or reports.

#include <cstddef>
#include <string>
#include <vector>

namespace korvCore {

// The word starting at `start`, up to (not including) the next blank or tab;
// `end` receives the index of that blank or tab, or the text's length. A start
// on a blank gives the empty word. Throws std::out_of_range when start is
// beyond the text's length.
std::string extractWord(const std::string& text, std::size_t& end, std::size_t start);

// Like extractWord, but a double-quoted part belongs to the word (quotes kept):
// "\"a b\" c" gives "\"a b\"", and abc"d e"fg gives abc"d e". An unclosed
// quote runs to the end of the text. Throws std::out_of_range when start is
// beyond the text's length.
std::string extractWordWithQuotes(const std::string& text, std::size_t& end, std::size_t start);

// The text that closes a string opened at `pos`: "'" for a single quote, three
// double quotes when exactly three start there, one double quote for any other
// double quote, else (or at/after the end) the empty text.
std::string getTerminateForStringPos(const std::string& text, std::size_t pos);

// With an empty terminator: the position of the first white-space character
// (STR_WHITE_SPACE_CHARS) at or after start. Otherwise: the position just after
// the next terminator at or after start; a single double-quote terminator
// preceded by an odd number of backslashes is escaped and skipped. npos when
// nothing is found.
std::size_t getFirstCharPosAfterString(const std::string& text, std::size_t start,
                                       const std::string& terminator);

// Strips pairs of the enclosing quote character (the first character, ' or ")
// from both ends while both ends carry it. Other texts come back unchanged.
std::string removeQuotes(const std::string& text);
void removeQuotes(std::vector<std::string>& texts);

// Splits "name=value" at the first '='. On success the name is the text before
// it as written, the value removeQuotes of the rest, and the result is empty.
// Without '=' the outputs are left alone and the result is an error message.
std::string getNameAndValueFromToken(const std::string& token, std::string& name,
                                     std::string& value);

}  // namespace korvCore

#endif
