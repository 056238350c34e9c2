/*
 * Builds the element tree from the parser's events. A start tag creates a node, links it to the
 * innermost open element and pushes it on openElements_; character data goes to the top of that
 * stack, and an end tag pops it. Nodes live in blocks owned by the parser, and the pointers
 * between them own nothing.
 */
#include "pluginutils/XmlTree.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/String.h"

namespace XML
{
namespace
{
constexpr std::size_t ELEMENTS_PER_BLOCK = 256;
}

std::string XmlTree::attribute(const std::string& name) const
{
  for (const Attribute& a : attributes_)
  {
    if (a.first == name)
      return a.second;
  }
  throw AttributeNotFound("");
}

const XmlTree* XmlTree::findChild(const std::string& name) const
{
  const auto it = childrenByName_.find(name);
  return it == childrenByName_.end() ? nullptr : it->second;
}

XmlTreeParser::XmlTreeParser(bool skipWhitespaceText) : skipWhitespaceText_(skipWhitespaceText) {}

// The blocks are raw bytes, so releasing them runs no XmlTree destructor; each element is
// destroyed by hand first. With 300 elements, block 0 has 256 to destroy and the last block 44.
XmlTreeParser::~XmlTreeParser()
{
  for (std::size_t b = 0; b < blocks_.size(); ++b)
  {
    XmlTree* elements = reinterpret_cast<XmlTree*>(blocks_[b].get());
    const std::size_t used = b + 1 == blocks_.size() ? usedInLastBlock_ : ELEMENTS_PER_BLOCK;
    for (std::size_t i = 0; i < used; ++i)
      elements[i].~XmlTree();
  }
}

XmlTree* XmlTreeParser::newElement_(int line, int column)
{
  if (blocks_.empty() || usedInLastBlock_ == ELEMENTS_PER_BLOCK)
  {
    // operator new[] of bytes gives storage aligned for any ordinary type.
    static_assert(alignof(XmlTree) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "elements need a stricter alignment");
    blocks_.emplace_back(new unsigned char[ELEMENTS_PER_BLOCK * sizeof(XmlTree)]);
    usedInLastBlock_ = 0;
  }
  // Element addresses stay fixed: when blocks_ grows, it moves the pointers to the blocks, not the
  // blocks. root_, openElements_ and the child lists rely on this.
  void* room = blocks_.back().get() + usedInLastBlock_ * sizeof(XmlTree);
  XmlTree* element = new (room) XmlTree(line, column);
  // Counted only after construction, so the destructor never visits a slot without an element.
  ++usedInLastBlock_;
  return element;
}

void XmlTreeParser::startElementHandler_(const XML_Char* name, const XML_Char** attributes)
{
  XML_Parser parser = expatParser();
  XmlTree* const node = newElement_(static_cast<int>(XML_GetCurrentLineNumber(parser)),
                                    static_cast<int>(XML_GetCurrentColumnNumber(parser)));
  std::size_t count = 0;
  // Expat passes names and values alternately, ended by a null pointer.
  while (attributes[2 * count] && attributes[2 * count + 1])
    ++count;
  node->attributes_.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    node->attributes_.emplace_back(attributes[2 * i], attributes[2 * i + 1]);
  // Must be set before the node is linked below, since childrenByName_ takes its key from it.
  node->name_ = name;

  if (openElements_.empty())
  {
    // Expat reports a single document element.
    root_ = node;
  }
  else
  {
    XmlTree* parent = openElements_.back();
    parent->children_.push_back(node);
    parent->childrenByName_[node->name_] = node;
  }
  openElements_.push_back(node);
}

void XmlTreeParser::endElementHandler_(const XML_Char*)
{
  if (!openElements_.empty())
    openElements_.pop_back();
}

void XmlTreeParser::characterDataHandler_(const XML_Char* data, int length)
{
  if (openElements_.empty() || length <= 0)
    return;
  if (skipWhitespaceText_)
  {
    int blanks = 0;
    for (int i = 0; i < length; ++i)
    {
      // Tabs count as content: a piece of two blanks and a tab has 2 blanks out of 3 characters
      // and is kept whole.
      if (data[i] == ' ' || data[i] == '\n')
        ++blanks;
    }
    if (blanks == length)
      return;
  }
  openElements_.back()->text_.append(data, static_cast<std::size_t>(length));
}

void XmlTreeParser::processingInstructionHandler_(const XML_Char*, const XML_Char*) {}
void XmlTreeParser::commentHandler_(const XML_Char*) {}
// The content of a CDATA section still arrives through characterDataHandler_, so it joins the
// element's text and only the section's borders are lost.
void XmlTreeParser::startCDataSectionHandler_() {}
void XmlTreeParser::endCDataSectionHandler_() {}
void XmlTreeParser::defaultHandler_(const XML_Char*, int) {}
void XmlTreeParser::unparsedEntityDeclHandler_(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*,
                                               const XML_Char*)
{
}
void XmlTreeParser::notationDeclHandler_(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {}
void XmlTreeParser::startNamespaceDeclHandler_(const XML_Char*, const XML_Char*) {}
void XmlTreeParser::endNamespaceDeclHandler_(const XML_Char*) {}

int XmlTreeParser::notStandaloneHandler_() { return 1; }

int XmlTreeParser::externalEntityRefHandler_(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
{
  return 0;
}

int XmlTreeParser::unknownEncodingHandler_(const XML_Char* name, XML_Encoding* info)
{
  if (!name || korvCore::caseCompare(name, "ascii") != 0)
    return XML_STATUS_ERROR;
  // 0x7F and above keep Expat's preset, which marks them invalid.
  for (int b = 0; b < 0x7F; ++b)
    info->map[b] = b;
  return XML_STATUS_OK;
}
}
