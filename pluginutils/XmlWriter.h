#ifndef KORV_PLUGINUTILS_XMLWRITER_H
#define KORV_PLUGINUTILS_XMLWRITER_H

// Writes an indented XML document to a stream, one line per element: blocks are
// opened and closed explicitly, leaf elements are written whole with their
// value. Whatever the values hold, the document reads back (XmlTreeParser) with
// every value as written:
// - "<", "&" and tabs go into CDATA sections, "]]>" is split across sections;
// - line breaks become "&#xD;" (a carriage return when read back);
// - characters XML 1.0 cannot hold (control characters other than tab, line feed
//   and carriage return, U+FFFE, U+FFFF) are dropped;
// - bytes that are not well-formed UTF-8 are read as Windows-1252 (the suite's one
//   rule, korvCore::drawableUtf8: 0x92 is U+2019, 0x80 the euro sign) and converted.
// Names, the prefix and the raw attribute text are the caller's and are written
// as they stand.

#include <deque>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace XML
{
class XmlWriter
{
public:
  // out: not owned, never flushed or closed. indentStep: spaces per open block;
  // baseIndent: spaces in front of every line; writeComments: write non-empty
  // comments on a line of their own before the element; lineBreaksAsReferences:
  // a line break in a value becomes "&#xD;" (else one carriage-return byte);
  // convertToUtf8: values and comments pass through convertAsciiToUtf8_;
  // namePrefix: written before every element name (include the colon).
  explicit XmlWriter(std::ostream& out, int indentStep = 1, int baseIndent = 0, bool writeComments = false,
                     bool lineBreaksAsReferences = true, bool convertToUtf8 = true, std::string namePrefix = "");
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;
  // Closes every block still open, innermost first. Does not flush.
  virtual ~XmlWriter();

  // Adds an attribute to the next start tag; the value is escaped, cleaned and
  // converted like a value.
  void addAttribute(const std::string& name, const std::string& value);

  // The block's start tag, with the raw attribute text (when not empty) and the
  // pending attributes; opens the block.
  void startBlock(const std::string& name, const std::string& comment, const std::string& attributeText);
  // One whole element; an empty value gives "<name />".
  void writeTag(const std::string& name, const std::string& value, const std::string& comment,
                const std::string& attributeText);
  // Closes the innermost open block; does nothing when none is open.
  void endBlock();
  // A comment on a line of its own at the current indent, whatever writeComments says,
  // with its text as it stands between "<!--" and "-->": a comment read (what
  // XmlParser's comment handler is given) is written back as it was. A text no comment
  // can hold is cleaned and converted like a value, with a blank between two dashes and
  // after a last one.
  void writeComment(const std::string& text);

  // The text as XML 1.0 can hold it: the forbidden characters dropped and, when
  // converting, every byte that is not part of well-formed UTF-8 (overlong
  // forms, surrogates, code points above U+10FFFF, 0xC0, 0xC1, 0xF5 to 0xFF)
  // written as the UTF-8 form of its Windows-1252 character (U+FFFD for the five
  // bytes that code page leaves undefined).
  std::string convertAsciiToUtf8_(const std::string& text) const;
  // The same for a writer that converts: what a value of `text` is written as.
  static std::string convertedToUtf8(const std::string& text);

private:
  void writeIndent_(std::size_t openBlocks);
  void writeComment_(const std::string& comment);
  void writeStartTagOpening_(const std::string& name, const std::string& attributeText);
  void writeEndTag_(const std::string& name);

  std::deque<std::string> openBlocks_;  // innermost first
  std::ostream& out_;
  int baseIndent_;
  int indentStep_;
  bool writeComments_;
  bool lineBreaksAsReferences_;
  bool convertToUtf8_;
  std::string namePrefix_;
  std::vector<std::pair<std::string, std::string>> pendingAttributes_;
};
}

#endif
