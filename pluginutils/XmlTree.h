#ifndef KORV_PLUGINUTILS_XMLTREE_H
#define KORV_PLUGINUTILS_XMLTREE_H

// An XML document as a tree of elements, and the parser that builds it.

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pluginutils/XmlParser.h"

namespace XML
{
class XmlTreeParser;

// One element: its name, attributes, text and children, and where its start tag
// stands. Nodes are made only by XmlTreeParser and are read-only for everyone
// else; a tree lives as long as the parser that built it.
class XmlTree
{
public:
  using Attribute = std::pair<std::string, std::string>;

  // Raised by attribute() when the element has no attribute of that name.
  class AttributeNotFound : public std::exception
  {
  public:
    explicit AttributeNotFound(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
  };

  XmlTree(const XmlTree&) = delete;
  XmlTree& operator=(const XmlTree&) = delete;

  const std::string& name() const { return name_; }
  // All character data directly inside the element, pieces between children
  // included, never trimmed.
  const std::string& text() const { return text_; }
  // Expat's line (from 1) and column (from 0) when the start tag was reported.
  int line() const { return line_; }
  int column() const { return column_; }
  // In document order.
  const std::vector<Attribute>& attributes() const { return attributes_; }
  // The value of the first attribute of exactly this name (case-sensitive).
  // Throws AttributeNotFound (with an empty message) when there is none.
  std::string attribute(const std::string& name) const;
  // In document order.
  const std::vector<XmlTree*>& children() const { return children_; }
  // The last child of that name, or null.
  const XmlTree* findChild(const std::string& name) const;

private:
  friend class XmlTreeParser;
  XmlTree(int line, int column) : line_(line), column_(column) {}
  ~XmlTree() = default;

  int line_;
  int column_;
  std::string name_;
  std::vector<Attribute> attributes_;
  std::vector<XmlTree*> children_;  // held by the parser
  std::string text_;
  std::map<std::string, XmlTree*, std::less<>> childrenByName_;  // the last child of each name
};

// Builds an XmlTree from one document. Policy of every reader in the system: a
// document that is not standalone is read; external entities are never loaded
// (the parse fails); besides the encodings Expat knows, "ascii" (any case) is
// read as 7-bit text; any other encoding fails.
class XmlTreeParser : public XmlParser
{
public:
  // skipWhitespaceText: drop every piece of character data made only of spaces
  // and line feeds (Expat delivers each line end as a piece of its own, so line
  // feeds inside a text are dropped too).
  explicit XmlTreeParser(bool skipWhitespaceText = true);
  ~XmlTreeParser() override;

  // The document element, null when no start tag was seen. Valid until the
  // parser is destroyed. After a failed parse it holds what was read so far.
  const XmlTree* root() const { return root_; }

protected:
  void startElementHandler_(const XML_Char* name, const XML_Char** attributes) override;
  void endElementHandler_(const XML_Char* name) override;
  void characterDataHandler_(const XML_Char* data, int length) override;
  void processingInstructionHandler_(const XML_Char* target, const XML_Char* data) override;
  void commentHandler_(const XML_Char* text) override;
  void startCDataSectionHandler_() override;
  void endCDataSectionHandler_() override;
  void defaultHandler_(const XML_Char* text, int length) override;
  void unparsedEntityDeclHandler_(const XML_Char* entityName, const XML_Char* base, const XML_Char* systemId,
                                  const XML_Char* publicId, const XML_Char* notationName) override;
  void notationDeclHandler_(const XML_Char* notationName, const XML_Char* base, const XML_Char* systemId,
                            const XML_Char* publicId) override;
  void startNamespaceDeclHandler_(const XML_Char* prefix, const XML_Char* uri) override;
  void endNamespaceDeclHandler_(const XML_Char* prefix) override;
  int notStandaloneHandler_() override;
  int externalEntityRefHandler_(const XML_Char* context, const XML_Char* base, const XML_Char* systemId,
                                const XML_Char* publicId) override;
  int unknownEncodingHandler_(const XML_Char* name, XML_Encoding* info) override;

private:
  // A new element, kept with every other one in blocks that live as long as the
  // parser: one allocation for many elements, and the tree is freed without
  // recursion, however deeply it nests.
  XmlTree* newElement_(int line, int column);

  XmlTree* root_ = nullptr;
  std::vector<XmlTree*> openElements_;  // root first, innermost last
  bool skipWhitespaceText_;
  std::vector<std::unique_ptr<unsigned char[]>> blocks_;  // of ELEMENTS_PER_BLOCK elements' room
  std::size_t usedInLastBlock_ = 0;
};
}

#endif
