// The element tree: names, attributes, text pieces, children and positions.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pluginutils/XmlTree.h"

namespace
{
std::vector<std::string> childNames(const XML::XmlTree& tree)
{
  std::vector<std::string> names;
  for (const XML::XmlTree* child : tree.children())
    names.push_back(child->name());
  return names;
}

TEST(XmlTree, ChildrenInOrderAndFindChildGivesTheLastOfAName)
{
  XML::XmlTreeParser parser;
  ASSERT_EQ(0, parser.parseString("<r><item>1</item><other/><item>2</item></r>"));
  const XML::XmlTree& root = *parser.root();
  EXPECT_EQ("r", root.name());
  EXPECT_EQ((std::vector<std::string>{"item", "other", "item"}), childNames(root));
  ASSERT_NE(nullptr, root.findChild("item"));
  EXPECT_EQ("2", root.findChild("item")->text());
  EXPECT_EQ(root.children()[2], root.findChild("item"));
  EXPECT_EQ(nullptr, root.findChild("Item"));
}

TEST(XmlTree, AttributesInOrderAndCaseSensitiveLookup)
{
  XML::XmlTreeParser parser;
  ASSERT_EQ(0, parser.parseString("<r Type=\"circle\" name=\"a &amp; b\" type=\"x\"/>"));
  const XML::XmlTree& root = *parser.root();
  EXPECT_EQ((std::vector<XML::XmlTree::Attribute>{{"Type", "circle"}, {"name", "a & b"}, {"type", "x"}}),
            root.attributes());
  EXPECT_EQ("circle", root.attribute("Type"));
  EXPECT_EQ("x", root.attribute("type"));
  try
  {
    root.attribute("TYPE");
    ADD_FAILURE() << "no exception";
  }
  catch (const XML::XmlTree::AttributeNotFound& e)
  {
    EXPECT_STREQ("", e.what());
  }
}

struct TextCase
{
  const char* what;
  std::string document;
  bool skipWhitespace;
  std::string text;
};

TEST(XmlTree, TextOfAnElement)
{
  const std::vector<TextCase> cases = {
      {"pieces around a child are joined", "<r>one<c/>two</r>", true, "onetwo"},
      {"two lines joined when skipping", "<r>line1\nline2</r>", true, "line1line2"},
      {"two lines kept when not skipping", "<r>line1\nline2</r>", false, "line1\nline2"},
      {"CRLF read as one line end", "<r>line1\r\nline2</r>", false, "line1\nline2"},
      {"character reference to a carriage return", "<r>&#xD;</r>", true, "\r"},
      {"spaces and line feeds only", "<r>  \n  \n </r>", true, ""},
      {"space indentation is dropped", "<r>\n  <c/>\n  <c/>\n</r>", true, ""},
      {"tab indentation is kept", "<r>\n\t<c/>\n</r>", true, "\t"},
      {"inner spaces of a text kept", "<r> a b </r>", true, " a b "},
      {"CDATA text", "<r><![CDATA[a<b&c]]></r>", true, "a<b&c"},
      {"predefined entities expanded", "<r>&lt;&amp;&gt;&quot;&apos;</r>", true, "<&>\"'"},
      {"entities of the document's DTD are not expanded", "<!DOCTYPE r [<!ENTITY e \"zz\">]><r>a&e;b</r>", true,
       "ab"},
  };
  for (const TextCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    XML::XmlTreeParser parser(c.skipWhitespace);
    ASSERT_EQ(0, parser.parseString(c.document));
    EXPECT_EQ(c.text, parser.root()->text());
  }
}

TEST(XmlTree, LineAndColumnOfStartTags)
{
  XML::XmlTreeParser parser;
  ASSERT_EQ(0, parser.parseString("<?xml version=\"1.0\"?>\n<root>\n  <child/>\n</root>\n"));
  EXPECT_EQ(2, parser.root()->line());
  EXPECT_EQ(0, parser.root()->column());
  EXPECT_EQ(3, parser.root()->children()[0]->line());
  EXPECT_EQ(2, parser.root()->children()[0]->column());
}

TEST(XmlTree, FailedParseLeavesAPartialTreeThatIsFreed)
{
  XML::XmlTreeParser parser;
  EXPECT_EQ(1, parser.parseString("<r><a><b>text</b><c></r>"));
  ASSERT_NE(nullptr, parser.root());
  EXPECT_EQ((std::vector<std::string>{"a"}), childNames(*parser.root()));
  EXPECT_EQ((std::vector<std::string>{"b", "c"}), childNames(*parser.root()->children()[0]));
}

TEST(XmlTree, NoRootBeforeTheFirstStartTag)
{
  XML::XmlTreeParser parser;
  EXPECT_EQ(1, parser.parseString("<?xml version=\"1.0\"?>\n<!-- nothing -->"));
  EXPECT_EQ(nullptr, parser.root());
}
}
