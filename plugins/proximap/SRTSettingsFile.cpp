/*
 * Turns a FOX settings object into the text of a settings file, and such text back into a map from
 * section to key to value. Writing runs from unparse through appendValue, which quotes a value
 * where needed; reading runs from parse, which cuts the text into lines, through parseLine to
 * unquoted. The current section lives in parse and is passed by reference from line to line, so
 * lines must be handled in file order. A line that does not fit is put in a list and reading goes
 * on. An escape added to appendValue must also be one that unquoted undoes.
 */
#include "plugins/proximap/SRTSettingsFile.h"

#include <cstddef>

#include <fox-1.6/fx.h>

#include "core/String.h"

namespace srtSettingsFile
{
namespace
{
const char HEX_DIGITS[] = "0123456789ABCDEF";

// Callers cast to unsigned char first: where plain char is signed, a byte from 0x80 up is negative
// and would pass the test c < 0x20.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
// What C's isspace answers in the "C" locale.
bool isBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool needsQuotes(const std::string& value)
{
  // KEY= already reads back as an empty value, so no quotes are needed.
  if (value.empty())
    return false;
  // Bare spaces at either end would be lost, because parseLine skips blanks before a value and
  // drops spaces after it.
  if (value.front() == ' ' || value.back() == ' ')
    return true;
  for (const char ch : value)
  {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\'' || c == '\\')
      return true;
  }
  return false;
}

void appendValue(std::string& out, const std::string& value)
{
  if (!needsQuotes(value))
  {
    out += value;
    return;
  }
  out += '"';
  for (const char ch : value)
  {
    const auto c = static_cast<unsigned char>(ch);
    switch (c)
    {
    case '\n': out += "\\n"; break;
    case '\t': out += "\\t"; break;
    case '\r': out += "\\r"; break;
    case '\a': out += "\\a"; break;
    case '\b': out += "\\b"; break;
    case '\v': out += "\\v"; break;
    case '\f': out += "\\f"; break;
    case '\\': out += "\\\\"; break;
    case '"': out += "\\\""; break;
    case '\'': out += "\\'"; break;
    default:
      if (c < 0x20 || c >= 0x7F)
      {
        // Two digits are written each time and unquoted takes at most two, so a following letter
        // stays separate: byte 0xE9 and then "a" gives \xE9a, which reads back as those two bytes.
        out += "\\x";
        out += HEX_DIGITS[c >> 4];
        out += HEX_DIGITS[c & 15];
      }
      else
        out += ch;
    }
  }
  out += '"';
}

int hexValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// A quoted value (`text` starts at its quote) as FOX unquotes it: up to the closing
// quote or the end, escapes replaced; a NUL that an escape makes ends the value.
std::string unquoted(const std::string& text)
{
  std::string out;
  std::size_t i = 1;
  while (i < text.size() && text[i] != '"')
  {
    char c = text[i++];
    if (c == '\\')
    {
      // A lone backslash at the very end is dropped.
      if (i >= text.size())
        break;
      const char e = text[i++];
      switch (e)
      {
      case 'n': c = '\n'; break;
      case 't': c = '\t'; break;
      case 'r': c = '\r'; break;
      case 'a': c = '\a'; break;
      case 'b': c = '\b'; break;
      case 'v': c = '\v'; break;
      case 'f': c = '\f'; break;
      case 'x':
      {
        int value = 0;
        int digits = 0;
        while (digits < 2 && i < text.size() && hexValue(text[i]) >= 0)
        {
          value = value * 16 + hexValue(text[i++]);
          ++digits;
        }
        c = digits == 0 ? 'x' : static_cast<char>(value);
        break;
      }
      default:
        // One to three octal digits: \101 is (1 * 8 + 0) * 8 + 1 = 65, the letter A. Other
        // characters stand for themselves, which covers the backslash and both quotes.
        if (e >= '0' && e <= '7')
        {
          int value = e - '0';
          for (int digits = 1; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++digits)
            value = value * 8 + (text[i++] - '0');
          c = static_cast<char>(value);
        }
        else
          c = e;
      }
    }
    if (c == '\0')
      break;
    out += c;
  }
  return out;
}

// One line (without its line end, cut at a NUL as FOX's C strings are).
void parseLine(const std::string& line, int number, std::string& section, bool& inSection, Sections& sections,
               std::vector<BadLine>& bad)
{
  std::size_t p = 0;
  while (p < line.size() && isBlank(static_cast<unsigned char>(line[p])))
    ++p;
  if (p == line.size() || line[p] == '#' || line[p] == ';')
    return;
  if (line[p] == '[')
  {
    const std::size_t close = line.find(']', p + 1);
    std::size_t stop = p + 1;
    while (stop < line.size() && line[stop] != ']' && !isControl(static_cast<unsigned char>(line[stop])))
      ++stop;
    // The two differ when a control character comes before the first ']', which spoils the name
    // just as a missing bracket does.
    if (close == std::string::npos || stop != close)
    {
      bad.push_back(BadLine{number, line, "a section name needs its closing ']'"});
      return;
    }
    section = line.substr(p + 1, close - p - 1);
    // Makes the entry even if no setting follows, so an empty section still shows in the result; a
    // section named twice keeps its earlier keys.
    sections[section];
    inSection = true;
    return;
  }
  if (!inSection)
  {
    bad.push_back(BadLine{number, line, "a setting must follow a section name such as [SETTINGS]"});
    return;
  }
  std::size_t keyEnd = p;
  while (keyEnd < line.size() && line[keyEnd] != '=' && !isControl(static_cast<unsigned char>(line[keyEnd])))
    ++keyEnd;
  if (keyEnd == line.size() || line[keyEnd] != '=')
  {
    bad.push_back(BadLine{number, line, "it is no KEY=VALUE line"});
    return;
  }
  std::size_t keyLast = keyEnd;
  while (keyLast > p && line[keyLast - 1] == ' ')
    --keyLast;
  const std::string key = line.substr(p, keyLast - p);

  std::size_t v = keyEnd + 1;
  while (v < line.size() && isBlank(static_cast<unsigned char>(line[v])))
    ++v;
  // The cut at a control character comes before quotes are looked at, so a raw tab ends a quoted
  // value too; appendValue writes it as \t.
  std::size_t valueEnd = v;
  while (valueEnd < line.size() && !isControl(static_cast<unsigned char>(line[valueEnd])))
    ++valueEnd;
  std::string value = line.substr(v, valueEnd - v);
  if (!value.empty() && value.front() == '"')
    value = unquoted(value);
  else
  {
    while (!value.empty() && value.back() == ' ')
      value.pop_back();
  }
  // The last of several lines with the same key wins.
  sections[section][key] = value;
}

}

std::string unparse(const FX::FXSettings& settings)
{
  std::string out;
  for (FX::FXint s = settings.first(); s < settings.size(); s = settings.next(s))
  {
    const FX::FXStringDict* group = settings.data(static_cast<FX::FXuint>(s));
    if (group == nullptr)
      continue;
    bool opened = false;
    for (FX::FXint e = group->first(); e < group->size(); e = group->next(e))
    {
      const auto pos = static_cast<FX::FXuint>(e);
      // Entries without the mark are left out, and the header waits for the first marked one, so a
      // section with none leaves no text.
      if (!group->mark(pos))
        continue;
      if (!opened)
      {
        out += '[';
        out += settings.key(static_cast<FX::FXuint>(s));
        out += "]\n";
        opened = true;
      }
      out += group->key(pos);
      out += '=';
      const char* value = group->data(pos);
      appendValue(out, value != nullptr ? value : "");
      out += '\n';
    }
    if (opened)
      out += '\n';
  }
  return out;
}

void parse(const std::string& text, Sections& sections, std::vector<BadLine>& bad)
{
  std::string section;
  bool inSection = false;
  std::size_t start = 0;
  const std::string mark = korvCore::UTF8_BYTE_ORDER_MARK;
  if (text.compare(0, mark.size(), mark) == 0)
    start = mark.size();
  int number = 0;
  while (start < text.size())
  {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    // Empty and comment lines count too, so a BadLine number is the line's place in the file, from
    // 1.
    ++number;
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const std::size_t nul = line.find('\0');
    parseLine(nul == std::string::npos ? line : line.substr(0, nul), number, section, inSection, sections, bad);
    // After a last line with no line feed this is one past the size, which also ends the loop.
    start = end + 1;
  }
}

std::string notTextReason(const std::string& text)
{
  // Text of any 8-bit encoding is taken (a name a person typed in Latin-1 too).
  if (text.find('\0') != std::string::npos)
    return "it holds binary data (NUL bytes), not text";
  return "";
}
}
