// The XML writer: layout, value encoding, comments, attributes, and documents
// that read back, checked against xmllint through a committed fixture.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pluginutils/XmlTree.h"
#include "pluginutils/XmlWriter.h"
#include "pluginutils/tests/PluginUtilsTest.h"

namespace
{
TEST(XmlWriter, BlocksAndLeavesAreIndentedByNesting)
{
  std::ostringstream out;
  {
    // The writer lives in an inner scope so that its destructor has finished before the stream is
    // read. Here both blocks are already closed by then, so it adds nothing.
    XML::XmlWriter writer(out);
    writer.startBlock("Outer", "", "");
    writer.writeTag("Value", "1", "", "");
    writer.startBlock("Inner", "", "");
    writer.writeTag("Empty", "", "", "");
    writer.endBlock();
    writer.endBlock();
  }
  EXPECT_EQ("<Outer>\n"
            " <Value>1</Value>\n"
            " <Inner>\n"
            "  <Empty />\n"
            " </Inner>\n"
            "</Outer>\n",
            out.str());
}

TEST(XmlWriter, DestructionClosesOpenBlocksInnermostFirst)
{
  std::ostringstream out;
  {
    // The arguments are the indent step, 2, and the starting indent, 1, so A, B and C stand at
    // columns 1, 3 and 5. A block without content keeps separate start and end tags, unlike an
    // empty value in writeTag.
    XML::XmlWriter writer(out, 2, 1);
    writer.startBlock("A", "", "");
    writer.startBlock("B", "", "");
    writer.startBlock("C", "", "");
  }
  EXPECT_EQ(" <A>\n   <B>\n     <C>\n     </C>\n   </B>\n </A>\n", out.str());
}

TEST(XmlWriter, EndBlockWithNothingOpenWritesNothing)
{
  std::ostringstream out;
  XML::XmlWriter writer(out);
  // A surplus endBlock is ignored, so callers cannot produce an end tag that has no start tag.
  writer.endBlock();
  EXPECT_EQ("", out.str());
}

struct ValueCase
{
  const char* what;
  std::string value;
  std::string written;   // between "<v>" and "</v>"
  std::string readBack;  // the value the tree parser reads
};

// Bytes that form valid UTF-8 pass unchanged. Where a sequence is broken, overlong, a surrogate or
// out of range, its bytes are read one by one as Windows-1252: E2 82 z becomes three separate
// characters. A byte undefined there becomes U+FFFD.
TEST(XmlWriter, ValuesAreWrittenSoTheyReadBack)
{
  // A CDATA section opens at a character that needs one and closes as soon as the text can go on
  // without it. Line breaks are written as a reference, because a reader turns a literal carriage
  // return into a line feed; references are not expanded inside a section, so it must close first.
  // In the last case the literal is split so that the hex escape does not swallow the b, and the
  // NUL is appended separately because a C string would end at it.
  const std::vector<ValueCase> cases = {
      {"plain", "abc def", "abc def", "abc def"},
      {"greater-than signs stay plain", ">>", ">>", ">>"},
      {"less-than between words", "a<b", "a<![CDATA[<]]>b", "a<b"},
      {"ampersand and less-than share a section", "a&<b", "a<![CDATA[&<]]>b", "a&<b"},
      {"tab in a section", "a\tb", "a<![CDATA[\t]]>b", "a\tb"},
      {"line feed as a reference", "l1\nl2", "l1&#xD;l2", "l1\rl2"},
      {"CRLF is one line break", "l1\r\nl2", "l1&#xD;l2", "l1\rl2"},
      {"lone carriage return", "l1\rl2", "l1&#xD;l2", "l1\rl2"},
      {"line break closes a section", "&\n&", "<![CDATA[&]]>&#xD;<![CDATA[&]]>", "&\r&"},
      {"exactly ]]>", "]]>", "]]<![CDATA[>]]>", "]]>"},
      {"]]> inside a section", "&]]>x", "<![CDATA[&]]]]>>x", "&]]>x"},
      {"]]> between words", "x]]>y", "x]]<![CDATA[>]]>y", "x]]>y"},
      {"a ] that starts no ]]>", "&]>", "<![CDATA[&]]>]>", "&]>"},
      {"Windows-1252 e-acute and a space", "\xE9 ", "\xC3\xA9 ", "\xC3\xA9 "},
      {"UTF-8 e-acute unchanged", "\xC3\xA9", "\xC3\xA9", "\xC3\xA9"},
      {"two Windows-1252 bytes", "\xE9\xE9", "\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"},
      {"lone continuation byte: Windows-1252's euro sign", "\x80", "\xE2\x82\xAC", "\xE2\x82\xAC"},
      // Windows-1252, not Latin-1: quotes, the euro sign and dashes, not C1 controls.
      {"Windows-1252 quote, euro sign and dash", "Pier\x92s \x80 5 \x96 Ost",
       "Pier\xE2\x80\x99s \xE2\x82\xAC 5 \xE2\x80\x93 Ost", "Pier\xE2\x80\x99s \xE2\x82\xAC 5 \xE2\x80\x93 Ost"},
      {"byte 0x9F is Y with diaeresis", "\x9F", "\xC5\xB8", "\xC5\xB8"},
      {"a byte Windows-1252 leaves undefined", "a\x81z", "a\xEF\xBF\xBDz", "a\xEF\xBF\xBDz"},
      {"lead byte at the end", "a\xC3", "a\xC3\x83", "a\xC3\x83"},
      {"three-byte UTF-8 unchanged", "\xE2\x82\xAC", "\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"four-byte UTF-8 unchanged", "\xF0\x9D\x84\x9E", "\xF0\x9D\x84\x9E", "\xF0\x9D\x84\x9E"},
      {"broken three-byte sequence", "\xE2\x82z", "\xC3\xA2\xE2\x80\x9Az", "\xC3\xA2\xE2\x80\x9Az"},
      {"overlong two-byte form", "\xC0\xB0", "\xC3\x80\xC2\xB0", "\xC3\x80\xC2\xB0"},
      {"overlong three-byte form", "\xE0\x80\x80", "\xC3\xA0\xE2\x82\xAC\xE2\x82\xAC",
       "\xC3\xA0\xE2\x82\xAC\xE2\x82\xAC"},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xEF\xBF\xBD\xE2\x82\xAC\xE2\x82\xAC",
       "\xC3\xB4\xEF\xBF\xBD\xE2\x82\xAC\xE2\x82\xAC"},
      {"byte 0xF8", "\xF8", "\xC3\xB8", "\xC3\xB8"},
      {"U+FFFE is no XML character", "\xEF\xBF\xBE", "\xC3\xAF\xC2\xBF\xC2\xBE", "\xC3\xAF\xC2\xBF\xC2\xBE"},
      {"control characters dropped", std::string("a\x01" "b\x1F" "c\x0B\x0C", 7) + std::string(1, '\0'), "abc", "abc"},
  };
  for (const ValueCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    std::ostringstream out;
    {
      XML::XmlWriter writer(out);
      writer.writeTag("v", c.value, "", "");
    }
    EXPECT_EQ("<v>" + c.written + "</v>\n", out.str());
    XML::XmlTreeParser parser;
    // Reading back shows that the output is well formed as well as equal to the expected bytes. A
    // failure here ends the whole test, not just this case.
    ASSERT_EQ(0, parser.parseString(out.str()));
    EXPECT_EQ(c.readBack, parser.root()->text());
  }
}

TEST(XmlWriter, ValueOfOnlyForbiddenCharactersIsAnEmptyElement)
{
  std::ostringstream out;
  {
    XML::XmlWriter writer(out);
    // Forbidden characters are gone before the writer decides between a value and the short form,
    // so this gives the same element as an empty value does.
    writer.writeTag("v", "\x01\x02", "", "");
  }
  EXPECT_EQ("<v />\n", out.str());
}

TEST(XmlWriter, LineBreaksAsCarriageReturnBytes)
{
  std::ostringstream out;
  {
    // The last argument selects raw carriage return bytes instead of references. The value has
    // three breaks, since the CR LF pair counts as one. An XML reader would turn these bytes into
    // line feeds, so the value would not read back with carriage returns.
    XML::XmlWriter writer(out, 1, 0, false, false);
    writer.writeTag("v", "a\r\nb\nc\rd", "", "");
  }
  EXPECT_EQ("<v>a\rb\rc\rd</v>\n", out.str());
}

TEST(XmlWriter, WithoutConversionHighBytesPassButControlsAreStillDropped)
{
  std::ostringstream out;
  {
    // With conversion off, the byte E9 goes out as it is, so the output is not valid UTF-8.
    // Dropping control characters does not depend on that switch.
    XML::XmlWriter writer(out, 1, 0, false, true, false);
    writer.writeTag("v", "caf\xE9\x01", "", "");
  }
  EXPECT_EQ("<v>caf\xE9</v>\n", out.str());
}

TEST(XmlWriter, CommentsStandAtTheElementsIndentationOrAreDropped)
{
  std::ostringstream on;
  std::ostringstream off;
  for (std::ostringstream* out : {&on, &off})
  {
    // Both streams get the same calls, and only the first has comments switched on. Neither run
    // calls endBlock: the destructor writes the end tag before the streams are compared.
    XML::XmlWriter writer(*out, 1, 0, out == &on);
    writer.startBlock("B", "block -- note", "");
    writer.writeTag("v", "1", "caf\xE9---", "");
  }
  // XML forbids two dashes in a row inside a comment, so they are parted by a blank. Comments
  // passed to startBlock and writeTag also get a blank at both ends, which writeComment does not
  // add.
  EXPECT_EQ("<!-- block - - note -->\n"
            "<B>\n"
            " <!-- caf\xC3\xA9- - - -->\n"
            " <v>1</v>\n"
            "</B>\n",
            on.str());
  EXPECT_EQ("<B>\n <v>1</v>\n</B>\n", off.str());
  XML::XmlTreeParser parser;
  EXPECT_EQ(0, parser.parseString(on.str()));
}

TEST(XmlWriter, AttributeTextIsRawAndPendingAttributesAreEscaped)
{
  std::ostringstream out;
  {
    XML::XmlWriter writer(out, 1, 0, false, true, true, "k:");
    // Pending attributes wait for the next start tag and are used up by it, so Zone carries both
    // and its children none. The prefix given to the constructor goes on element names, in start
    // and end tags alike, but not on attribute names.
    writer.addAttribute("xmlns:k", "urn:k");
    writer.addAttribute("label", "\"<a & b>\"");
    // This text is copied as it is, after the element name and before the pending attributes: the
    // caller supplies the quotes, and E9 is not converted. The element name in the next call keeps
    // its E9 byte too.
    writer.startBlock("Zone", "", "Type=\"caf\xE9\"");
    writer.writeTag("n\xE9", "x", "", "");
    writer.writeTag("Plain", "y", "", "");
  }
  EXPECT_EQ("<k:Zone Type=\"caf\xE9\" xmlns:k=\"urn:k\" label=\"&quot;&lt;a &amp; b&gt;&quot;\">\n"
            " <k:n\xE9>x</k:n\xE9>\n"
            " <k:Plain>y</k:Plain>\n"
            "</k:Zone>\n",
            out.str());
}

// The comments of a document, as the reader's comment handler is given them.
class CommentReader : public XML::XmlTreeParser
{
public:
  std::vector<std::string> comments;

protected:
  // The parser calls this with the text between the comment marks. The text is copied into a
  // string, since the pointer is good only during the call.
  void commentHandler_(const XML_Char* text) override { comments.emplace_back(text); }
};

// A comment read is written back as it stood between its marks, on a line of its own
// at the block's indent; what no comment can hold is made a text one can.
TEST(XmlWriter, ACommentReadIsWrittenBackAsItWas)
{
  const struct
  {
    const char* what;
    std::string text;     // between the marks
    std::string written;  // between the marks, where it differs
  } cases[] = {
      {"blanks at both ends", " a note ", ""},
      {"no blanks", "note", ""},
      {"empty", "", ""},
      {"lines and their indent", " first\n     second\n   ", ""},
      {"single dashes and markup", " a - b <c> & d ", ""},
      {"UTF-8", " caf\xC3\xA9 \xE2\x82\xAC ", ""},
      {"two dashes", "a--b", "a- -b"},
      {"a dash at the end", "end-", "end- "},
      {"Windows-1252", "caf\xE9", "caf\xC3\xA9"},
      {"a control character", "be\x07ll", "bell"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    // An empty written field means that the text comes back unchanged. A text ending in a dash
    // needs a blank after it, or the dash would run into the closing mark.
    const std::string expected = c.written.empty() ? c.text : c.written;
    std::ostringstream out;
    {
      XML::XmlWriter writer(out);
      writer.startBlock("B", "", "");
      writer.writeComment(c.text);
    }
    EXPECT_EQ("<B>\n <!--" + expected + "-->\n</B>\n", out.str());
    CommentReader reader;
    ASSERT_EQ(0, reader.parseString(out.str()));
    // Comparing whole lists also proves that exactly one comment was read.
    EXPECT_EQ(std::vector<std::string>{expected}, reader.comments);
  }
}

TEST(XmlWriter, PendingAttributeValueReadsBackAsGiven)
{
  std::ostringstream out;
  {
    XML::XmlWriter writer(out);
    // Unlike raw attribute text, this value is both escaped and converted to UTF-8. An empty value
    // does not stop writeTag from using the pending attribute.
    writer.addAttribute("label", "\"<a & b>\" caf\xE9");
    writer.writeTag("v", "", "", "");
  }
  XML::XmlTreeParser parser;
  ASSERT_EQ(0, parser.parseString(out.str()));
  EXPECT_EQ("\"<a & b>\" caf\xC3\xA9", parser.root()->attribute("label"));
}

// The document of the xmllint fixture: every hard value in one block.
struct Leaf
{
  std::string name;
  std::string value;
};

const std::vector<Leaf>& mixedLeaves()
{
  // Built on first use and kept until the program ends, so the returned reference stays valid. The
  // names are distinct, which matters because findChild returns the last match. A change here also
  // changes the document, so both fixture files must follow.
  static const std::vector<Leaf> leaves = {
      {"Markup", "a<b&c"},          {"CdataEnd", "x]]>y"},      {"LineBreak", "l1\r\nl2"},
      {"Latin1", "caf\xE9"},        {"Control", "be\x07ll"},    {"Tab", "col1\tcol2"},
      {"Overlong", "\xC0\xB0"},     {"Utf8", "\xE2\x82\xAC 5"}, {"Empty", ""},
  };
  return leaves;
}

std::string mixedDocument()
{
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  {
    XML::XmlWriter writer(out, 1, 0, true);
    writer.startBlock("Config", "", "version=\"1\"");
    // Config's start tag is already written, so this attribute lands on Leaves.
    writer.addAttribute("note", "\"quoted\" & <marked>");
    writer.startBlock("Leaves", "written -- by the writer test", "");
    for (const Leaf& leaf : mixedLeaves())
      writer.writeTag(leaf.name, leaf.value, "", "");
  }
  return out.str();
}

// Reads the committed reading of the fixture by xmllint: "name,hex of value".
std::vector<std::pair<std::string, std::string>> xmllintReading()
{
  std::vector<std::pair<std::string, std::string>> rows;
  std::ifstream in(puTest::dataFile("writer_mixed_values.csv"));
  std::string line;
  while (std::getline(in, line))
  {
    // Blank lines, notes starting with a number sign and the heading row carry no value.
    if (line.empty() || line[0] == '#' || line.rfind("name,", 0) == 0)
      continue;
    const std::size_t comma = line.find(',');
    std::string bytes;
    // Two hex digits make one byte, so 613c62 gives "a<b". Hex keeps line breaks and markup on a
    // single row. Nothing after the comma gives an empty value, and a single leftover character is
    // ignored.
    for (std::size_t i = comma + 1; i + 1 < line.size(); i += 2)
      bytes += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
    rows.emplace_back(line.substr(0, comma), bytes);
  }
  return rows;
}

TEST(XmlWriterFixture, MixedDocumentIsTheXmllintCheckedFixtureAndReadsBackLikeXmllint)
{
  const std::string written = mixedDocument();
  // Setting this variable to a directory writes the document there. The comparison below still
  // uses the committed file, and the reading by xmllint is not renewed here, so both have to be
  // updated when the document changes.
  if (const char* dump = std::getenv("KORV_PLUGINUTILS_WRITE_FIXTURES"))
    puTest::writeFile(std::string(dump) + "/writer_mixed.xml", written);
  EXPECT_EQ(puTest::readFile(puTest::dataFile("writer_mixed.xml")), written);

  XML::XmlTreeParser parser;
  ASSERT_EQ(0, parser.parseString(written));
  const XML::XmlTree* root = parser.root();
  EXPECT_EQ("Config", root->name());
  EXPECT_EQ(2, root->line());
  const XML::XmlTree* leaves = root->findChild("Leaves");
  ASSERT_NE(nullptr, leaves);
  EXPECT_EQ("\"quoted\" & <marked>", leaves->attribute("note"));

  const auto reading = xmllintReading();
  // The nine leaves have one row each, and one more row, "@note", holds the attribute. The count
  // keeps a short or missing reading from passing unnoticed.
  ASSERT_EQ(mixedLeaves().size() + 1, reading.size());
  for (const auto& row : reading)
  {
    SCOPED_TRACE(row.first);
    if (row.first == "@note")
    {
      EXPECT_EQ(row.second, leaves->attribute("note"));
      continue;
    }
    const XML::XmlTree* leaf = leaves->findChild(row.first);
    ASSERT_NE(nullptr, leaf);
    EXPECT_EQ(row.second, leaf->text());
  }
  // These values are written out so that the conversions stay pinned even if the fixture files are
  // replaced: CR LF reads as one carriage return, the control character is gone and E9 has become
  // UTF-8.
  EXPECT_EQ("l1\rl2", leaves->findChild("LineBreak")->text());
  EXPECT_EQ("bell", leaves->findChild("Control")->text());
  EXPECT_EQ("caf\xC3\xA9", leaves->findChild("Latin1")->text());
}
}
