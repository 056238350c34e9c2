#ifndef KORV_PLUGINUTILS_XMLPARSER_H
#define KORV_PLUGINUTILS_XMLPARSER_H

// The event-level XML reader: one Expat parser whose callbacks reach the virtual
// handlers of a derived class, fed from a byte stream in pieces of 8192 bytes.
//
// Two tolerances are built into the stream reading: a lone Latin-1 degree sign
// (the byte 0xB0) is handed to Expat as "&#176;", and a UTF-8 sequence is never
// split between two pieces (at most 4 bytes are held back for the next piece).
//
// No exception unwinds through Expat: an exception thrown by a handler stops the
// parse, and parse() rethrows it once Expat has returned.

#include <cstdint>
#include <exception>
#include <iosfwd>
#include <string>

#include <expat.h>

namespace XML
{
class XmlParser
{
public:
  // Progress report: (user data, fraction of the expected size read so far) ->
  // non-zero to cancel the parse.
  using ProgressCallback = int (*)(void* userData, double fraction);

  XmlParser(const XmlParser&) = delete;
  XmlParser& operator=(const XmlParser&) = delete;
  virtual ~XmlParser();

  // Reads the stream from its position to its end and hands it to Expat.
  // `size` is the expected byte count, used only for the progress fraction; 0
  // with a callback measures the stream (tellg/seekg). Returns 0 when Expat
  // accepted every piece and the parse was not cancelled, 1 otherwise (the error
  // stays readable through expatParser()). One parser reads one document: a
  // second parse continues the finished one and fails.
  virtual int parse(std::istream& in, ProgressCallback progress = nullptr, void* userData = nullptr,
                    std::uint64_t size = 0);
  // parse() of the text, without progress.
  virtual int parseString(const std::string& text);

  // The Expat parser, for the current line and column, and after a failed parse
  // the error code (XML_GetErrorCode), its text and its position.
  XML_Parser expatParser() const { return parser_; }

protected:
  // Creates the Expat parser (the document decides its encoding) and registers
  // every handler. Throws std::bad_alloc when Expat cannot allocate it.
  XmlParser();

  // The Expat callbacks, with Expat's user data removed, in Expat's order.
  virtual void startElementHandler_(const XML_Char* name, const XML_Char** attributes) = 0;
  virtual void endElementHandler_(const XML_Char* name) = 0;
  virtual void characterDataHandler_(const XML_Char* data, int length) = 0;
  virtual void processingInstructionHandler_(const XML_Char* target, const XML_Char* data) = 0;
  virtual void commentHandler_(const XML_Char* text) = 0;
  virtual void startCDataSectionHandler_() = 0;
  virtual void endCDataSectionHandler_() = 0;
  virtual void defaultHandler_(const XML_Char* text, int length) = 0;
  virtual void unparsedEntityDeclHandler_(const XML_Char* entityName, const XML_Char* base,
                                          const XML_Char* systemId, const XML_Char* publicId,
                                          const XML_Char* notationName) = 0;
  virtual void notationDeclHandler_(const XML_Char* notationName, const XML_Char* base,
                                    const XML_Char* systemId, const XML_Char* publicId) = 0;
  virtual void startNamespaceDeclHandler_(const XML_Char* prefix, const XML_Char* uri) = 0;
  virtual void endNamespaceDeclHandler_(const XML_Char* prefix) = 0;
  // The three answers go back to Expat: 0 stops the parse with Expat's error.
  virtual int notStandaloneHandler_() = 0;
  virtual int externalEntityRefHandler_(const XML_Char* context, const XML_Char* base,
                                        const XML_Char* systemId, const XML_Char* publicId) = 0;
  virtual int unknownEncodingHandler_(const XML_Char* name, XML_Encoding* info) = 0;

private:
  // Registered with Expat; each makes the one virtual call of the same name.
  static void XMLCALL staticStartElementHandler_(void* self, const XML_Char* name, const XML_Char** attributes);
  static void XMLCALL staticEndElementHandler_(void* self, const XML_Char* name);
  static void XMLCALL staticCharacterDataHandler_(void* self, const XML_Char* data, int length);
  static void XMLCALL staticProcessingInstructionHandler_(void* self, const XML_Char* target, const XML_Char* data);
  static void XMLCALL staticCommentHandler_(void* self, const XML_Char* text);
  static void XMLCALL staticStartCDataSectionHandler_(void* self);
  static void XMLCALL staticEndCDataSectionHandler_(void* self);
  static void XMLCALL staticDefaultHandler_(void* self, const XML_Char* text, int length);
  static void XMLCALL staticUnparsedEntityDeclHandler_(void* self, const XML_Char* entityName, const XML_Char* base,
                                                       const XML_Char* systemId, const XML_Char* publicId,
                                                       const XML_Char* notationName);
  static void XMLCALL staticNotationDeclHandler_(void* self, const XML_Char* notationName, const XML_Char* base,
                                                 const XML_Char* systemId, const XML_Char* publicId);
  static void XMLCALL staticStartNamespaceDeclHandler_(void* self, const XML_Char* prefix, const XML_Char* uri);
  static void XMLCALL staticEndNamespaceDeclHandler_(void* self, const XML_Char* prefix);
  static int XMLCALL staticNotStandaloneHandler_(void* self);
  static int XMLCALL staticExternalEntityRefHandler_(XML_Parser parser, const XML_Char* context,
                                                     const XML_Char* base, const XML_Char* systemId,
                                                     const XML_Char* publicId);
  static int XMLCALL staticUnknownEncodingHandler_(void* self, const XML_Char* name, XML_Encoding* info);

  // Runs one handler call; an exception it throws is kept and stops Expat.
  template <class Call>
  static void guarded_(void* self, Call&& call);
  template <class Call>
  static int guardedResult_(void* self, Call&& call);
  void stopWith_(std::exception_ptr error);

  // Hands one piece to Expat; false when Expat refused it.
  bool parsePiece_(const char* data, std::size_t length, bool final);

  XML_Parser parser_;
  // The first exception a handler threw during the current parse, else null.
  std::exception_ptr pendingError_;
  // The last byte of the previous piece (0 before the first), so that a 0xB0
  // opening a piece is judged like any other.
  unsigned char previousByte_ = 0;
};
}

#endif
