/*
 * Feeds a byte stream to Expat piece by piece and turns Expat's C callbacks into virtual calls.
 * parse() fills a buffer, utf8Cut picks the end of the piece, and parsePiece_ rewrites lone degree
 * bytes and calls XML_Parse, during which the static functions reach the object through the
 * registered pointer. The held-back bytes, previousByte_ and pendingError_ carry over between
 * pieces. A handler's exception goes through guarded_ or guardedResult_ into pendingError_, which
 * parse() checks after each piece.
 */
#include "pluginutils/XmlParser.h"

#include <cstring>
#include <istream>
#include <new>
#include <sstream>
#include <vector>

namespace XML
{
namespace
{
// Bytes read from the stream per piece.
constexpr std::size_t READ_SIZE = 8192;
// At most this many bytes of an unfinished UTF-8 sequence wait for the next piece.
constexpr std::size_t MAX_CARRY = 4;
// A lone Latin-1 degree sign and what Expat is given instead.
constexpr unsigned char DEGREE_BYTE = 0xB0;
constexpr char DEGREE_REFERENCE[] = "&#176;";

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Where a full piece is cut so that no UTF-8 sequence is split: just after the
// last byte below 0x80, or just before the last lead byte, looked for among the
// last MAX_CARRY bytes. When those are all continuation bytes nothing is held
// back: they cannot finish a sequence, and Expat judges them as they stand.
std::size_t utf8Cut(const unsigned char* piece, std::size_t length)
{
  const std::size_t stop = length > MAX_CARRY ? length - MAX_CARRY : 0;
  // A piece of 8192 bytes ending in E2 82 is tested at 8191 (continuation), then at 8190 (lead
  // byte), and 8190 is returned, so two bytes wait. The bound `stop` keeps the wait within the
  // MAX_CARRY bytes that the buffer reserves.
  for (std::size_t i = length; i > stop && i > 1;)
  {
    --i;
    const unsigned char b = piece[i];
    if (b < 0x80)
      return i + 1;
    // A complete sequence at the end is held back too, as its length is not checked; it simply
    // opens the next piece.
    if (!isContinuation(b))
      return i;
  }
  return length;
}
}

// Registering `this` before the derived part exists works because no callback runs until XML_Parse
// is called. XML_ParserCreate does no namespace processing, so names arrive as written, prefix
// included.
XmlParser::XmlParser() : parser_(XML_ParserCreate(nullptr))
{
  if (!parser_)
    throw std::bad_alloc();
  XML_SetElementHandler(parser_, staticStartElementHandler_, staticEndElementHandler_);
  XML_SetCharacterDataHandler(parser_, staticCharacterDataHandler_);
  XML_SetProcessingInstructionHandler(parser_, staticProcessingInstructionHandler_);
  XML_SetCommentHandler(parser_, staticCommentHandler_);
  XML_SetCdataSectionHandler(parser_, staticStartCDataSectionHandler_, staticEndCDataSectionHandler_);
  // Setting a default handler this way also turns off the expansion of internal entities in
  // content: Expat passes such a reference to this handler instead of its text.
  XML_SetDefaultHandler(parser_, staticDefaultHandler_);
  XML_SetUnparsedEntityDeclHandler(parser_, staticUnparsedEntityDeclHandler_);
  XML_SetNotationDeclHandler(parser_, staticNotationDeclHandler_);
  XML_SetNamespaceDeclHandler(parser_, staticStartNamespaceDeclHandler_, staticEndNamespaceDeclHandler_);
  XML_SetNotStandaloneHandler(parser_, staticNotStandaloneHandler_);
  XML_SetExternalEntityRefHandler(parser_, staticExternalEntityRefHandler_);
  XML_SetUnknownEncodingHandler(parser_, staticUnknownEncodingHandler_, this);
  XML_SetUserData(parser_, this);
}

XmlParser::~XmlParser() { XML_ParserFree(parser_); }

int XmlParser::parse(std::istream& in, ProgressCallback progress, void* userData, std::uint64_t size)
{
  double total = static_cast<double>(size);
  if (progress && size == 0)
  {
    // Measures what is left from the current position, then returns there so that reading starts
    // where the caller left the stream.
    const std::istream::pos_type start = in.tellg();
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    in.seekg(start);
    total = static_cast<double>(end - start);
  }
  const double scale = total != 0.0 ? 1.0 / total : 0.0;

  int result = 0;
  double counter = 0.0;
  std::vector<char> buffer(MAX_CARRY + READ_SIZE);
  std::size_t carry = 0;
  bool full = false;
  do
  {
    in.read(buffer.data() + carry, static_cast<std::streamsize>(READ_SIZE));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    // A short read marks the end of the input. When the size is an exact multiple of 8192, one
    // more round reads 0 bytes and hands Expat the held-back bytes, or an empty piece, as the
    // final one.
    full = got == READ_SIZE;
    if (progress)
    {
      counter += static_cast<double>(got);
      // Progress counts bytes read, not parsed: a cancel here leaves the piece just read unparsed.
      if (progress(userData, scale * counter) != 0)
        return 1;
    }
    const std::size_t length = carry + got;
    const std::size_t cut = full ? utf8Cut(reinterpret_cast<const unsigned char*>(buffer.data()), length) : length;
    // A refused piece does not end the loop: the stream is read on, progress is still reported,
    // and the result stays 1 whatever later pieces return.
    if (!parsePiece_(buffer.data(), cut, !full))
      result = 1;
    if (pendingError_)
    {
      // The member is cleared before the rethrow, because guarded_ and guardedResult_ skip every
      // handler while it is set.
      std::exception_ptr error = pendingError_;
      pendingError_ = nullptr;
      std::rethrow_exception(error);
    }
    carry = length - cut;
    std::memmove(buffer.data(), buffer.data() + cut, carry);
  } while (full);
  return result;
}

int XmlParser::parseString(const std::string& text)
{
  std::stringstream in(text, std::ios::in | std::ios::out);
  return parse(in, nullptr, nullptr, 0);
}

bool XmlParser::parsePiece_(const char* data, std::size_t length, bool final)
{
  // Lone degree signs: a 0xB0 that does not follow a byte of 0x80 or above.
  std::string replaced;
  // Everything before data[copied] is already in `replaced`. Since a replacement sets it to at
  // least 1, 0 also means that the piece can go to Expat as it is.
  std::size_t copied = 0;
  for (const char* hit = static_cast<const char*>(std::memchr(data, DEGREE_BYTE, length)); hit;)
  {
    const std::size_t at = static_cast<std::size_t>(hit - data);
    const unsigned char before = at > 0 ? static_cast<unsigned char>(data[at - 1]) : previousByte_;
    // In "20", B0, "C" the byte before is '0', so Expat gets "20&#176;C". In the UTF-8 form C2 B0
    // the byte before is C2, and the pair stays untouched.
    if (before < 0x80)
    {
      replaced.append(data + copied, at - copied);
      replaced.append(DEGREE_REFERENCE);
      copied = at + 1;
    }
    hit = static_cast<const char*>(std::memchr(hit + 1, DEGREE_BYTE, length - at - 1));
  }
  // Must come before `data` is redirected to the replacement text: after a piece ending in a lone
  // B0 the remembered byte has to be B0, not the ';' of the reference. An empty piece keeps the
  // earlier value.
  if (length > 0)
    previousByte_ = static_cast<unsigned char>(data[length - 1]);
  if (copied > 0)
  {
    replaced.append(data + copied, length - copied);
    data = replaced.data();
    length = replaced.size();
  }
  return XML_Parse(parser_, data, static_cast<int>(length), final ? XML_TRUE : XML_FALSE) != XML_STATUS_ERROR;
}

void XmlParser::stopWith_(std::exception_ptr error)
{
  pendingError_ = std::move(error);
  // XML_FALSE makes the stop final rather than a suspension, so XML_Parse returns an error and the
  // parse cannot be resumed.
  XML_StopParser(parser_, XML_FALSE);
}

template <class Call>
void XmlParser::guarded_(void* self, Call&& call)
{
  XmlParser* parser = static_cast<XmlParser*>(self);
  // Expat may still deliver some callbacks after XML_StopParser. Skipping them keeps the first
  // exception and spares the derived class events after its failure.
  if (parser->pendingError_)
    return;
  try
  {
    call(parser);
  }
  catch (...)
  {
    parser->stopWith_(std::current_exception());
  }
}

// Like guarded_, for callbacks whose answer Expat reads. XML_STATUS_ERROR is 0, the answer with
// which all three of them refuse to go on.
template <class Call>
int XmlParser::guardedResult_(void* self, Call&& call)
{
  XmlParser* parser = static_cast<XmlParser*>(self);
  if (parser->pendingError_)
    return XML_STATUS_ERROR;
  try
  {
    return call(parser);
  }
  catch (...)
  {
    parser->stopWith_(std::current_exception());
    return XML_STATUS_ERROR;
  }
}

void XmlParser::staticStartElementHandler_(void* self, const XML_Char* name, const XML_Char** attributes)
{
  guarded_(self, [&](XmlParser* p) { p->startElementHandler_(name, attributes); });
}

void XmlParser::staticEndElementHandler_(void* self, const XML_Char* name)
{
  guarded_(self, [&](XmlParser* p) { p->endElementHandler_(name); });
}

// Expat's text is not null-terminated, so `length` is the only bound, and one run of text may
// arrive in several calls.
void XmlParser::staticCharacterDataHandler_(void* self, const XML_Char* data, int length)
{
  guarded_(self, [&](XmlParser* p) { p->characterDataHandler_(data, length); });
}

void XmlParser::staticProcessingInstructionHandler_(void* self, const XML_Char* target, const XML_Char* data)
{
  guarded_(self, [&](XmlParser* p) { p->processingInstructionHandler_(target, data); });
}

void XmlParser::staticCommentHandler_(void* self, const XML_Char* text)
{
  guarded_(self, [&](XmlParser* p) { p->commentHandler_(text); });
}

void XmlParser::staticStartCDataSectionHandler_(void* self)
{
  guarded_(self, [&](XmlParser* p) { p->startCDataSectionHandler_(); });
}

void XmlParser::staticEndCDataSectionHandler_(void* self)
{
  guarded_(self, [&](XmlParser* p) { p->endCDataSectionHandler_(); });
}

void XmlParser::staticDefaultHandler_(void* self, const XML_Char* text, int length)
{
  guarded_(self, [&](XmlParser* p) { p->defaultHandler_(text, length); });
}

void XmlParser::staticUnparsedEntityDeclHandler_(void* self, const XML_Char* entityName, const XML_Char* base,
                                                 const XML_Char* systemId, const XML_Char* publicId,
                                                 const XML_Char* notationName)
{
  guarded_(self, [&](XmlParser* p) { p->unparsedEntityDeclHandler_(entityName, base, systemId, publicId, notationName); });
}

void XmlParser::staticNotationDeclHandler_(void* self, const XML_Char* notationName, const XML_Char* base,
                                           const XML_Char* systemId, const XML_Char* publicId)
{
  guarded_(self, [&](XmlParser* p) { p->notationDeclHandler_(notationName, base, systemId, publicId); });
}

void XmlParser::staticStartNamespaceDeclHandler_(void* self, const XML_Char* prefix, const XML_Char* uri)
{
  guarded_(self, [&](XmlParser* p) { p->startNamespaceDeclHandler_(prefix, uri); });
}

void XmlParser::staticEndNamespaceDeclHandler_(void* self, const XML_Char* prefix)
{
  guarded_(self, [&](XmlParser* p) { p->endNamespaceDeclHandler_(prefix); });
}

int XmlParser::staticNotStandaloneHandler_(void* self)
{
  return guardedResult_(self, [&](XmlParser* p) { return p->notStandaloneHandler_(); });
}

// Expat passes its own handle here; the object is that parser's user data.
int XmlParser::staticExternalEntityRefHandler_(XML_Parser parser, const XML_Char* context, const XML_Char* base,
                                               const XML_Char* systemId, const XML_Char* publicId)
{
  return guardedResult_(XML_GetUserData(parser), [&](XmlParser* p) {
    return p->externalEntityRefHandler_(context, base, systemId, publicId);
  });
}

// The object arrives as the encoding-handler data.
int XmlParser::staticUnknownEncodingHandler_(void* self, const XML_Char* name, XML_Encoding* info)
{
  return guardedResult_(self, [&](XmlParser* p) { return p->unknownEncodingHandler_(name, info); });
}
}
