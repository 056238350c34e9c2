// The stream reader under the tree parser: pieces, the degree-sign tolerance,
// progress and cancellation, refusals, handler exceptions and hostile input.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/tests/ScopedLocale.h"
#include "pluginutils/XmlTree.h"
#include "pluginutils/tests/PluginUtilsTest.h"

namespace
{
// Feeds documents to the tree parser through streams, and checks the tree, the progress reports
// and the error left in the expat parser. The reader takes 8192 bytes at a time, so many documents
// are sized to put a certain byte just before or after that boundary. A parse answers 0 on success
// and 1 on refusal or cancellation, while an exception from a handler reaches the caller. Each
// document needs its own parser object.
const std::string DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A document "<r>" + text + "</r>" whose text puts `character` so that its first
// `before` bytes end exactly at byte 8192 of the stream.
std::string straddling(const std::string& character, std::size_t before, std::string* text)
{
  // These three bytes count towards the 8192. With `before` at 1 there are 8188 fillers, so the
  // character's first byte is the last of the first read and the rest arrives with the second.
  const std::string open = "<r>";
  *text = std::string(8192 - open.size() - before, 'a') + character + "z";
  return open + *text + "</r>";
}

TEST(XmlParserStream, Utf8CharacterAcrossTheReadBoundaryArrivesWhole)
{
  // The last entry is the degree sign in proper UTF-8. Split in two, its 0xB0 opens the second
  // piece and must not be mistaken for a lone Latin-1 degree sign.
  for (const std::string character : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E", "\xC2\xB0"})
  {
    // Tries every split inside the character: one for two bytes, two for three bytes, three for
    // four bytes.
    for (std::size_t before = 1; before < character.size(); ++before)
    {
      SCOPED_TRACE(testing::Message() << character.size() << "-byte character, " << before << " before the boundary");
      std::string text;
      std::istringstream in(straddling(character, before, &text));
      XML::XmlTreeParser parser;
      ASSERT_EQ(0, parser.parse(in));
      ASSERT_NE(nullptr, parser.root());
      EXPECT_EQ(text, parser.root()->text());
    }
  }
}

TEST(XmlParserStream, LastByteAloneAfterAFullReadIsTheFinalPiece)
{
  // 3 bytes of start tag, 8185 of text, 4 of end tag and a newline make 8193, so the second read
  // brings the newline alone.
  std::string doc = "<r>" + std::string(8193 - 3 - 4 - 1, 'x') + "</r>\n";
  ASSERT_EQ(8193u, doc.size());
  std::istringstream in(doc);
  XML::XmlTreeParser parser;
  EXPECT_EQ(0, parser.parse(in));
  EXPECT_EQ(8193u - 8, parser.root()->text().size());
}

TEST(XmlParserStream, LoneLatin1DegreeSignReadsAsTheDegreeCharacter)
{
  XML::XmlTreeParser parser;
  // A lone 0xB0 is not valid UTF-8, though it is the degree sign in Latin-1; the reader turns it
  // into 0xC2 0xB0. In element b the 0xC2 is already there, and the pair must stay as it is.
  ASSERT_EQ(0, parser.parseString(DECLARATION + "<r><a>\xB0</a><b>\xC2\xB0</b><c>20\xB0N</c></r>"));
  EXPECT_EQ("\xC2\xB0", parser.root()->findChild("a")->text());
  EXPECT_EQ("\xC2\xB0", parser.root()->findChild("b")->text());
  EXPECT_EQ("20\xC2\xB0N", parser.root()->findChild("c")->text());
}

TEST(XmlParserStream, LoneDegreeSignOpeningAPieceIsReplaced)
{
  // The byte before the boundary is ASCII, so 0xB0 is the first byte of the second piece.
  std::string text;
  const std::string doc = straddling("\xB0", 0, &text);
  std::istringstream in(doc);
  XML::XmlTreeParser parser;
  ASSERT_EQ(0, parser.parse(in));
  // The expected text is built anew because `text` holds the single raw byte, not the two bytes
  // that replace it.
  EXPECT_EQ(std::string(8192 - 3, 'a') + "\xC2\xB0" + "z", parser.root()->text());
}

struct ProgressLog
{
  std::vector<double> fractions;
  // The default of -1 matches no report, so nothing is cancelled.
  int cancelAt = -1;  // the report (from 0) that answers non-zero
};

int logProgress(void* user, double fraction)
{
  auto* log = static_cast<ProgressLog*>(user);
  log->fractions.push_back(fraction);
  // The fraction is logged first, so the report that cancels is counted too. With cancelAt at 0
  // the first report already answers 1.
  return static_cast<int>(log->fractions.size()) - 1 == log->cancelAt ? 1 : 0;
}

std::string documentOfSize(std::size_t size)
{
  // The 8 bytes are both tags and the newline. A size below 8 would wrap the unsigned subtraction.
  return "<r>" + std::string(size - 8, 'x') + "</r>\n";
}

TEST(XmlParserProgress, MeasuredFileReportsEachReadThenOne)
{
  puTest::TempDir dir;
  ASSERT_TRUE(dir.ok());
  puTest::writeFile(dir.file("p.xml"), documentOfSize(20000));
  std::ifstream in(dir.file("p.xml"), std::ios::binary);
  XML::XmlTreeParser parser;
  ProgressLog log;
  // A size of 0 has the parser measure the stream itself: the reads end at 8192, 16384 and 20000
  // of 20000 bytes.
  EXPECT_EQ(0, parser.parse(in, logProgress, &log, 0));
  EXPECT_EQ((std::vector<double>{8192.0 / 20000.0, 16384.0 / 20000.0, 1.0}), log.fractions);
}

TEST(XmlParserProgress, GivenSizeIsUsedAsItStands)
{
  std::istringstream in(documentOfSize(16384));
  XML::XmlTreeParser parser;
  ProgressLog log;
  // The given size is not checked against the stream, so fractions can pass 1: 8192 / 1000 is
  // 8.192.
  EXPECT_EQ(0, parser.parse(in, logProgress, &log, 1000));
  // An exact multiple of 8192 ends with a read of nothing, reported again.
  EXPECT_EQ((std::vector<double>{8.192, 16.384, 16.384}), log.fractions);
}

TEST(XmlParserProgress, CancelOnTheFirstReportParsesNothing)
{
  std::istringstream in(documentOfSize(20000));
  XML::XmlTreeParser parser;
  ProgressLog log;
  log.cancelAt = 0;
  EXPECT_EQ(1, parser.parse(in, logProgress, &log, 0));
  EXPECT_EQ(1u, log.fractions.size());
  // The first piece already holds the start tag, so the lack of a root shows that the report comes
  // before its piece is parsed.
  EXPECT_EQ(nullptr, parser.root());
  // A cancelled parse answers 1 like a refused one; the absence of an expat error is what tells
  // them apart.
  EXPECT_EQ(XML_ERROR_NONE, XML_GetErrorCode(parser.expatParser()));
}

struct Refusal
{
  const char* what;
  std::string document;
  XML_Error error;
};

TEST(XmlParserRefusals, EachAnswersOneAndLeavesTheErrorReadable)
{
  // The last case shows that the tolerance for 0xB0 does not extend to other stray continuation
  // bytes. For ascii, 0x7F is refused although it fits in seven bits.
  const std::vector<Refusal> cases = {
      {"unclosed element", "<r><a></r>", XML_ERROR_TAG_MISMATCH},
      {"document cut short", "<r><a>text", XML_ERROR_NO_ELEMENTS},
      {"external entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"e.xml\">]><r>&e;</r>",
       XML_ERROR_EXTERNAL_ENTITY_HANDLING},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"klingon\"?><r/>", XML_ERROR_UNKNOWN_ENCODING},
      {"ascii with 0x7F", "<?xml version=\"1.0\" encoding=\"ascii\"?><r>\x7F</r>", XML_ERROR_INVALID_TOKEN},
      {"ascii with 0xE9", "<?xml version=\"1.0\" encoding=\"ASCII\"?><r>caf\xE9</r>", XML_ERROR_INVALID_TOKEN},
      {"empty stream", "", XML_ERROR_NO_ELEMENTS},
      {"two roots", "<a/><b/>", XML_ERROR_JUNK_AFTER_DOC_ELEMENT},
      {"undeclared entity", "<r>&nope;</r>", XML_ERROR_UNDEFINED_ENTITY},
      {"bytes that are not UTF-8", "<r>\x80\x80</r>", XML_ERROR_INVALID_TOKEN},
  };
  for (const Refusal& c : cases)
  {
    SCOPED_TRACE(c.what);
    XML::XmlTreeParser parser;
    std::istringstream in(c.document);
    EXPECT_EQ(1, parser.parse(in));
    // The error is read from the expat parser after parse has returned, so the parser object must
    // still be alive.
    EXPECT_EQ(c.error, XML_GetErrorCode(parser.expatParser()));
    EXPECT_NE(nullptr, XML_ErrorString(XML_GetErrorCode(parser.expatParser())));
  }
}

// The name in any case, under every locale (the Turkish C library does not fold "ASCII").
TEST(XmlParserRefusals, AsciiInAnyCaseReadsSevenBitText)
{
  korvTest::underCAndTurkish([] {
    for (const char* name : {"ascii", "ASCII", "Ascii"})
    {
      XML::XmlTreeParser parser;
      // The tilde is 0x7E, the last character before the refused 0x7F.
      EXPECT_EQ(0, parser.parseString(std::string("<?xml version=\"1.0\" encoding=\"") + name + "\"?><r>a~</r>"))
          << name;
    }
  });
  XML::XmlTreeParser parser;
  ASSERT_EQ(0, parser.parseString("<?xml version=\"1.0\" encoding=\"ascii\"?><r>plain ~text</r>"));
  EXPECT_EQ("plain ~text", parser.root()->text());
}

TEST(XmlParserRefusals, SecondParseOfTheSameObjectFails)
{
  XML::XmlTreeParser parser;
  ASSERT_EQ(0, parser.parseString("<r/>"));
  // A parser that has finished a document does not start another, even after a success.
  EXPECT_EQ(1, parser.parseString("<r/>"));
}

// Throws from the handler named by `where` when it meets element "boom".
class ThrowingParser : public XML::XmlTreeParser
{
public:
  explicit ThrowingParser(std::string where) : where_(std::move(where)) {}
  std::vector<std::string> seen;

protected:
  void startElementHandler_(const XML_Char* name, const XML_Char** attributes) override
  {
    // Noted before the throw, so "boom" itself is in the list; only later elements must be absent.
    seen.emplace_back(name);
    if (where_ == "start" && std::strcmp(name, "boom") == 0)
      throw std::runtime_error("start boom");
    XmlTreeParser::startElementHandler_(name, attributes);
  }
  void characterDataHandler_(const XML_Char* data, int length) override
  {
    // Expat's text is not null-terminated, so the length has to be used. The comparison also needs
    // "boom" to arrive in one call.
    if (where_ == "text" && std::string(data, static_cast<std::size_t>(length)) == "boom")
      throw std::runtime_error("text boom");
    XmlTreeParser::characterDataHandler_(data, length);
  }
  int externalEntityRefHandler_(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) override
  {
    // Throws whatever `where_` says; among the cases below, only the third has an external entity
    // to trigger it.
    throw std::runtime_error("entity boom");
  }

private:
  std::string where_;
};

TEST(XmlParserExceptions, AHandlerExceptionStopsTheParseAndIsRethrown)
{
  const struct
  {
    const char* where;
    std::string document;
    const char* message;
  } cases[] = {
      {"start", "<r><a/><boom/><after/></r>", "start boom"},
      {"text", "<r><a>boom</a><after/></r>", "text boom"},
      {"entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"e.xml\">]><r>&e;<after/></r>", "entity boom"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.where);
    ThrowingParser parser(c.where);
    try
    {
      parser.parseString(c.document);
      // Reached only if parseString returns normally. It records a failure without leaving the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
      EXPECT_STREQ(c.message, e.what());
    }
    // Each document places "after" behind the point of the throw, so finding it would mean that
    // the parse had gone on.
    EXPECT_EQ(std::find(parser.seen.begin(), parser.seen.end(), "after"), parser.seen.end());
  }
}

// Yields `size` copies of one byte without holding them.
class RepeatedByteBuffer : public std::streambuf
{
public:
  RepeatedByteBuffer(char byte, std::size_t size) : left_(size) { block_.assign(65536, byte); }

protected:
  int_type underflow() override
  {
    if (left_ == 0)
      return traits_type::eof();
    // The same 64 KiB block is handed out again and again, cut short at the end if fewer bytes are
    // left.
    const std::size_t n = std::min(left_, block_.size());
    left_ -= n;
    setg(block_.data(), block_.data(), block_.data() + n);
    // The conversion keeps a byte value from being confused with end of file, since a plain char
    // may be negative.
    return traits_type::to_int_type(block_[0]);
  }

private:
  std::string block_;
  std::size_t left_;
};

TEST(XmlParserHostileInput, HundredMegabytesOfContinuationBytesFailInBoundedMemory)
{
  // The byte 0x80 can only continue a character, so a reader that held bytes back until a
  // character was complete would end up holding all 100 MiB.
  RepeatedByteBuffer bytes('\x80', 100u * 1024 * 1024);
  std::istream in(&bytes);
  XML::XmlTreeParser parser;
  ProgressLog log;
  EXPECT_EQ(1, parser.parse(in, logProgress, &log, 100u * 1024 * 1024));
  // Every read was made and reported: nothing piled up waiting for a lead byte.
  ASSERT_FALSE(log.fractions.empty());
  EXPECT_EQ(1.0, log.fractions.back());
  EXPECT_EQ(XML_ERROR_INVALID_TOKEN, XML_GetErrorCode(parser.expatParser()));
}

TEST(XmlParserHostileInput, DeepNestingParsesAndIsFreedWithoutRecursion)
{
  constexpr int DEPTH = 200000;
  std::string doc;
  // Each level takes 3 bytes to open and 4 to close, about 1.4 million bytes in all.
  doc.reserve(DEPTH * 7);
  for (int i = 0; i < DEPTH; ++i)
    doc += "<a>";
  doc += "deep";
  for (int i = 0; i < DEPTH; ++i)
    doc += "</a>";
  auto parser = std::make_unique<XML::XmlTreeParser>();
  ASSERT_EQ(0, parser->parseString(doc));
  int depth = 1;
  const XML::XmlTree* node = parser->root();
  // Walks down in a loop, since a recursive walk over 200000 levels could exhaust the stack. The
  // count starts at 1 for the root.
  while (!node->children().empty())
  {
    node = node->children().front();
    ++depth;
  }
  EXPECT_EQ(DEPTH, depth);
  EXPECT_EQ("deep", node->text());
  // Destroys the tree inside the test, as freeing nested nodes recursively could exhaust the stack
  // just as well.
  parser.reset();
}
}
