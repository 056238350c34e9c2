// Fuzz entry point of the XML reader every XML file of the plug-ins goes through: any bytes,
// parsed into a tree, which is then walked (names, attributes, texts) to its last element.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "pluginutils/XmlTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  XML::XmlTreeParser parser;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try
  {
    parser.parse(in);
  }
  catch (const std::exception&)  // what the readers catch and report
  {
  }
  std::size_t seen = 0;
  std::vector<const XML::XmlTree*> pending;
  if (parser.root() != nullptr)
    pending.push_back(parser.root());
  while (!pending.empty())
  {
    const XML::XmlTree* node = pending.back();
    pending.pop_back();
    seen += node->name().size() + node->text().size() + node->attributes().size();
    node->findChild("x");
    for (const XML::XmlTree* child : node->children())
      pending.push_back(child);
  }
  return seen == static_cast<std::size_t>(-1);
}
