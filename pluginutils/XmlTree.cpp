#include "pluginutils/XmlTree.h"

#include <cstring>
#include <memory>

#include "core/String.h"

namespace XML
{
XmlTree::~XmlTree()
{
  // Children are detached into a work list and deleted once empty, so a
  // deeply nested document never recurses.
  std::vector<XmlTree*> pending;
  pending.swap(children_);
  while (!pending.empty())
  {
    XmlTree* node = pending.back();
    if (node->children_.empty())
    {
      pending.pop_back();
      delete node;
    }
    else
    {
      pending.insert(pending.end(), node->children_.begin(), node->children_.end());
      node->children_.clear();
    }
  }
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

XmlTreeParser::~XmlTreeParser() { delete root_; }

void XmlTreeParser::startElementHandler_(const XML_Char* name, const XML_Char** attributes)
{
  XML_Parser parser = expatParser();
  auto node = std::unique_ptr<XmlTree>(new XmlTree(static_cast<int>(XML_GetCurrentLineNumber(parser)),
                                                   static_cast<int>(XML_GetCurrentColumnNumber(parser))));
  std::size_t count = 0;
  while (attributes[2 * count] && attributes[2 * count + 1])
    ++count;
  node->attributes_.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    node->attributes_.emplace_back(attributes[2 * i], attributes[2 * i + 1]);
  node->name_ = name;

  XmlTree* const raw = node.get();
  if (openElements_.empty())
  {
    // Expat reports a single document element.
    delete root_;
    root_ = node.release();
  }
  else
  {
    XmlTree* parent = openElements_.back();
    parent->children_.push_back(raw);
    node.release();
    parent->childrenByName_[raw->name_] = raw;
  }
  openElements_.push_back(raw);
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
