// The element tree: names, attributes, text pieces, children and positions.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pluginutils/XmlTree.h"

namespace
{
// Takes direct children only, so comparing the result with a list checks their number and order at
// once, but says nothing about deeper levels.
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
  // The next line dereferences this result, so a missing child has to end the test here. With two
  // children named "item", at index 0 and 2, the later one is returned.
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
  // XML names are case sensitive, so "Type" and "type" are two attributes and both are kept. The
  // entity in the second value is already expanded to a plain ampersand.
  EXPECT_EQ((std::vector<XML::XmlTree::Attribute>{{"Type", "circle"}, {"name", "a & b"}, {"type", "x"}}),
            root.attributes());
  EXPECT_EQ("circle", root.attribute("Type"));
  EXPECT_EQ("x", root.attribute("type"));
  try
  {
    // A lookup that fails throws instead of returning a default, so a caller must catch or know
    // that the attribute exists. The line after this one runs only if nothing was thrown.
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
  // With skipping on, a piece made up of spaces and line feeds is dropped, while a tab, a carriage
  // return or a visible character keeps its piece. So a line feed plus tab leaves the tab, and the
  // spaces in " a b " survive.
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
  // Lines count from 1 and columns from 0, both taken at the opening bracket of the start tag: the
  // child follows two spaces on the third line, which gives 3 and 2.
  EXPECT_EQ(2, parser.root()->line());
  EXPECT_EQ(0, parser.root()->column());
  EXPECT_EQ(3, parser.root()->children()[0]->line());
  EXPECT_EQ(2, parser.root()->children()[0]->column());
}

TEST(XmlTree, FailedParseLeavesAPartialTreeThatIsFreed)
{
  XML::XmlTreeParser parser;
  // The end tag of r arrives while c and a are still open, so parsing stops with 1. Elements join
  // the tree at their start tag, which is why the unclosed c is listed below.
  EXPECT_EQ(1, parser.parseString("<r><a><b>text</b><c></r>"));
  ASSERT_NE(nullptr, parser.root());
  EXPECT_EQ((std::vector<std::string>{"a"}), childNames(*parser.root()));
  EXPECT_EQ((std::vector<std::string>{"b", "c"}), childNames(*parser.root()->children()[0]));
}

// Many elements, nested deep and side by side, each with its own name, text and
// attribute; the sanitizer build checks that every one is freed with the parser.
TEST(XmlTree, ManyElementsDeepAndWide)
{
  constexpr int kDepth = 2000;
  constexpr int kWide = 3000;
  std::string document = "<r>";
  for (int i = 0; i < kDepth; ++i)
    document += "<d" + std::to_string(i) + " n=\"" + std::to_string(i) + "\">";
  for (int i = kDepth - 1; i >= 0; --i)
    document += "</d" + std::to_string(i) + ">";
  // These texts exceed the buffer a string usually holds inside itself, so each one also owns heap
  // memory that has to be released.
  for (int i = 0; i < kWide; ++i)
    document += "<w>text number " + std::to_string(i) + " long enough to leave the string itself</w>";
  document += "</r>";

  XML::XmlTreeParser parser;
  ASSERT_EQ(0, parser.parseString(document));
  const XML::XmlTree& root = *parser.root();
  // The whole nest hangs under one child, d0, so it adds 1 to the 3000 wide elements.
  ASSERT_EQ(static_cast<std::size_t>(1 + kWide), root.children().size());
  const XML::XmlTree* nested = root.children()[0];
  for (int i = 0; i < kDepth; ++i)
  {
    ASSERT_EQ("d" + std::to_string(i), nested->name());
    ASSERT_EQ(std::to_string(i), nested->attribute("n"));
    // The last level has no child to step into; stopping there leaves nested at d1999 for the
    // check after the loop.
    if (i + 1 < kDepth)
    {
      ASSERT_EQ(1u, nested->children().size());
      nested = nested->children()[0];
    }
  }
  EXPECT_TRUE(nested->children().empty());
  for (int i = 0; i < kWide; ++i)
    ASSERT_EQ("text number " + std::to_string(i) + " long enough to leave the string itself",
              root.children()[1 + i]->text());
  EXPECT_EQ(root.children()[kWide], root.findChild("w"));
}

TEST(XmlTree, NoRootBeforeTheFirstStartTag)
{
  XML::XmlTreeParser parser;
  // A declaration and a comment hold no element, so the parse fails and no root is made. Code that
  // uses root() after a failure must test it for null first.
  EXPECT_EQ(1, parser.parseString("<?xml version=\"1.0\"?>\n<!-- nothing -->"));
  EXPECT_EQ(nullptr, parser.root());
}
}
