/*
 * Writes indented XML to a stream as the calls come in. addAttribute queues attributes for the
 * next start tag, which startBlock or writeTag writes; openBlocks_ holds the names of the open
 * blocks, innermost first, and its size sets the indentation. Values and comments pass through
 * convertText before they are escaped or split, while element names, attribute names and
 * ready-made attribute text go out as given.
 */
#include "pluginutils/XmlWriter.h"

#include <ostream>

#include "core/String.h"

namespace XML
{
namespace
{
bool inRange(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

// Length of the well-formed UTF-8 sequence of a character XML 1.0 can hold that
// starts at text[i], or 0 when there is none (the byte is then Windows-1252's).
std::size_t utf8Length(const std::string& text, std::size_t i)
{
  const std::size_t left = text.size() - i;
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char b = at(0);
  if (inRange(b, 0xC2, 0xDF))
    return left >= 2 && inRange(at(1), 0x80, 0xBF) ? 2 : 0;
  if (inRange(b, 0xE0, 0xEF))
  {
    if (left < 3)
      return 0;
    const unsigned char low = b == 0xE0 ? 0xA0 : 0x80;   // no overlong form
    const unsigned char high = b == 0xED ? 0x9F : 0xBF;  // no surrogate
    if (!inRange(at(1), low, high) || !inRange(at(2), 0x80, 0xBF))
      return 0;
    // U+FFFE and U+FFFF are not XML characters.
    if (b == 0xEF && at(1) == 0xBF && at(2) >= 0xBE)
      return 0;
    return 3;
  }
  if (inRange(b, 0xF0, 0xF4))
  {
    if (left < 4)
      return 0;
    const unsigned char low = b == 0xF0 ? 0x90 : 0x80;   // no overlong form
    const unsigned char high = b == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    return inRange(at(1), low, high) && inRange(at(2), 0x80, 0xBF) && inRange(at(3), 0x80, 0xBF) ? 4 : 0;
  }
  // Left over are ASCII, stray continuation bytes, C0 and C1 (which could only start overlong
  // forms) and everything above F4.
  return 0;
}

// Control characters other than tab, line feed and carriage return.
bool isForbiddenControl(unsigned char b) { return b < 0x20 && b != '\t' && b != '\n' && b != '\r'; }

bool needsWork(const std::string& text, bool convert)
{
  for (const char c : text)
  {
    const unsigned char b = static_cast<unsigned char>(c);
    if (isForbiddenControl(b) || (convert && b >= 0x80))
      return true;
  }
  return false;
}

// The text as XML 1.0 holds it (see convertAsciiToUtf8_).
std::string convertText(const std::string& text, bool convert)
{
  if (!needsWork(text, convert))
    return text;
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (std::size_t i = 0; i < text.size();)
  {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    // Without conversion, bytes from 0x80 up pass unchanged and only the forbidden controls are
    // dropped.
    if (b < 0x80 || !convert)
    {
      if (!isForbiddenControl(b))
        out += static_cast<char>(b);
      ++i;
      continue;
    }
    // C3 A9 gives 2 and is copied as it stands. E9 before a blank gives 0, so that one byte is
    // converted and the blank is judged afresh.
    const std::size_t length = utf8Length(text, i);
    if (length > 0)
    {
      out.append(text, i, length);
      i += length;
      continue;
    }
    // The suite's one rule for text that is not UTF-8: the byte is Windows-1252's.
    out += korvCore::drawableUtf8(std::string(1, static_cast<char>(b)));
    ++i;
  }
  return out;
}

std::string escapeAttributeValue(const std::string& value)
{
  std::string out;
  out.reserve(value.size());
  for (const char c : value)
  {
    // Apostrophes can stay because writeStartTagOpening_ always puts the value in double quotes.
    switch (c)
    {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += c; break;
    }
  }
  return out;
}

// "--" cannot stand inside a comment: a blank goes between the two dashes.
std::string separateDashes(const std::string& comment)
{
  std::string out;
  out.reserve(comment.size());
  for (const char c : comment)
  {
    // Comparing with the output rather than the input handles longer runs: "a---b" becomes "a- -
    // -b".
    if (c == '-' && !out.empty() && out.back() == '-')
      out += ' ';
    out += c;
  }
  return out;
}

bool hasSpecialCharacter(const std::string& value)
{
  // A lone ']' needs no search, since "]]>" is found by its '>'.
  return value.find_first_of("><&\n\t\r") != std::string::npos;
}

constexpr char CDATA_OPEN[] = "<![CDATA[";
constexpr char CDATA_CLOSE[] = "]]>";
}

XmlWriter::XmlWriter(std::ostream& out, int indentStep, int baseIndent, bool writeComments,
                     bool lineBreaksAsReferences, bool convertToUtf8, std::string namePrefix)
  : out_(out),
    baseIndent_(baseIndent),
    indentStep_(indentStep),
    writeComments_(writeComments),
    lineBreaksAsReferences_(lineBreaksAsReferences),
    convertToUtf8_(convertToUtf8),
    namePrefix_(std::move(namePrefix))
{
}

// Closes the blocks still open, innermost first, so the stream must outlive the writer. An
// exception leaving a destructor would end the program.
XmlWriter::~XmlWriter()
{
  try
  {
    while (!openBlocks_.empty())
      endBlock();
  }
  catch (...)
  {
    // A stream set to throw keeps its error state; the writer has nothing to add.
  }
}

void XmlWriter::addAttribute(const std::string& name, const std::string& value)
{
  pendingAttributes_.emplace_back(name, escapeAttributeValue(convertAsciiToUtf8_(value)));
}

void XmlWriter::startBlock(const std::string& name, const std::string& comment, const std::string& attributeText)
{
  writeComment_(comment);
  writeStartTagOpening_(name, attributeText);
  // Pushed after the tag is written, so the tag stands at its parent's level; endBlock pops before
  // it indents, which puts the end tag in the same column.
  openBlocks_.push_front(name);
  out_ << ">\n";
}

void XmlWriter::writeTag(const std::string& name, const std::string& value, const std::string& comment,
                         const std::string& attributeText)
{
  writeComment_(comment);
  writeStartTagOpening_(name, attributeText);
  const std::string converted = convertAsciiToUtf8_(value);
  // Tested after conversion, so a value made only of forbidden controls also gives an empty
  // element.
  if (converted.empty())
  {
    out_ << " />\n";
    return;
  }
  if (!hasSpecialCharacter(converted))
  {
    out_ << '>' << converted;
    writeEndTag_(name);
    return;
  }

  std::string text = ">";
  text.reserve(converted.size() * 2);
  // Only the characters that need it go into a section, and neighbours share one: "a<b" becomes
  // "a<![CDATA[<]]>b".
  bool inCdata = false;
  const std::size_t n = converted.size();
  for (std::size_t i = 0; i < n;)
  {
    const char c = converted[i];
    if (c == '\r' || c == '\n')
    {
      // A reference is not recognised inside a CDATA section, so the section is closed first. CR,
      // LF and CR LF each count as one break: "a\r\nb" gives "a&#xD;b" with references.
      if (inCdata)
      {
        text += CDATA_CLOSE;
        inCdata = false;
      }
      text += lineBreaksAsReferences_ ? "&#xD;" : "\r";
      i += (c == '\r' && i + 1 < n && converted[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    // Must be tested before the branches below, which would treat ']' as an ordinary character.
    // "x]]>" gives "x]]<![CDATA[>]]>", and "<]]>" gives "<![CDATA[<]]]]>>".
    if (c == ']' && i + 2 < n && converted[i + 1] == ']' && converted[i + 2] == '>')
    {
      // "]]>" split: its ">" goes into a section of its own, or out of the open one.
      text += "]]";
      text += inCdata ? CDATA_CLOSE : CDATA_OPEN;
      text += '>';
      inCdata = !inCdata;
      i += 3;
      continue;
    }
    if (c == '\t' || c == '&' || c == '<')
    {
      if (!inCdata)
      {
        text += CDATA_OPEN;
        inCdata = true;
      }
    }
    else if (inCdata)
    {
      text += CDATA_CLOSE;
      inCdata = false;
    }
    text += c;
    ++i;
  }
  if (inCdata)
    text += CDATA_CLOSE;
  out_ << text;
  writeEndTag_(name);
}

void XmlWriter::endBlock()
{
  if (openBlocks_.empty())
    return;
  // The name is moved out first because pop_front destroys the entry.
  const std::string name = std::move(openBlocks_.front());
  openBlocks_.pop_front();
  writeIndent_(openBlocks_.size());
  out_ << "</" << namePrefix_ << name << ">\n";
}

// Unlike writeComment_, this ignores writeComments_, writes empty text too and adds no blanks
// around it.
void XmlWriter::writeComment(const std::string& text)
{
  std::string held = convertAsciiToUtf8_(text);
  if (held.find("--") != std::string::npos)
    held = separateDashes(held);
  // A final dash would run into the closing mark; "a-" is written as "<!--a- -->".
  if (!held.empty() && held.back() == '-')
    held += ' ';
  writeIndent_(openBlocks_.size());
  out_ << "<!--" << held << "-->\n";
}

std::string XmlWriter::convertAsciiToUtf8_(const std::string& text) const
{
  return convertText(text, convertToUtf8_);
}

std::string XmlWriter::convertedToUtf8(const std::string& text) { return convertText(text, true); }

void XmlWriter::writeIndent_(std::size_t openBlocks)
{
  // Signed arithmetic allows a negative base: with step 2 and base -2, one open block gives no
  // indentation and two give 2 blanks.
  const long long count = static_cast<long long>(openBlocks) * indentStep_ + baseIndent_;
  if (count > 0)
    out_ << std::string(static_cast<std::size_t>(count), ' ');
}

void XmlWriter::writeComment_(const std::string& comment)
{
  if (!writeComments_ || comment.empty())
    return;
  writeIndent_(openBlocks_.size());
  out_ << "<!-- " << separateDashes(convertAsciiToUtf8_(comment)) << " -->\n";
}

// Leaves the tag open for the caller to end with ">" or " />". The queue is emptied here, so
// queued attributes belong to one tag only; attributeText is not escaped, so it must arrive ready
// for XML.
void XmlWriter::writeStartTagOpening_(const std::string& name, const std::string& attributeText)
{
  writeIndent_(openBlocks_.size());
  out_ << '<' << namePrefix_ << name;
  if (!attributeText.empty())
    out_ << ' ' << attributeText;
  for (const auto& attribute : pendingAttributes_)
    out_ << ' ' << attribute.first << "=\"" << attribute.second << '"';
  pendingAttributes_.clear();
}

void XmlWriter::writeEndTag_(const std::string& name) { out_ << "</" << namePrefix_ << name << ">\n"; }
}
