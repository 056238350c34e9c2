// Icons: the load requests, what a load answers, the release of a replaced icon,
// and icons on the stand-in's widgets.

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "framework/binding/PIServiceCall.h"
#include "framework/gui/PIIcon.h"
#include "framework/gui/tests/GuiTestWidgets.h"

namespace
{
using guitest::Button;
using guitest::Dialog;
using guitest::GuiFixture;
using PIGUI::PIIcon;

const std::vector<int> kDefaultBlock = {0, 0, 2, 2, 2, 2, 2, 2, 0};

// The image files beside this test (made by data/make_icons.py).
std::string dataFile(const std::string& name)
{
  // getenv() gives null when the variable is not set. The path then starts at ".", so the tests
  // must be run from the source root.
  const char* root = std::getenv("KORV_SOURCE_DIR");
  return std::string(root ? root : ".") + "/framework/gui/tests/data/" + name;
}

std::vector<unsigned char> bytesOf(const std::string& name)
{
  // Binary mode keeps the bytes as they are on platforms that translate line ends. A missing file
  // raises no error here and gives an empty vector.
  std::ifstream in(dataFile(name), std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class IconTest : public GuiFixture
{
protected:
  // Request 158 also carries other icon operations, such as the {7} sent further down to put an
  // icon on a button. The result is a list of loads only where a test sends none of those.
  std::vector<korvStandin::JournalEntry> loads() { return journal().withId(158); }
};

TEST_F(IconTest, EachLoadSendsItsRecord)
{
  const std::vector<unsigned char> gif = bytesOf("icon24x12.gif");
  const std::vector<unsigned char> bmp = bytesOf("icon8x6.bmp");
  const std::vector<unsigned char> png = bytesOf("icon16x16.png");
  const std::string file = dataFile("icon16x16.png");
  // The casts only match the record's void* type; nothing is written. Comparing these addresses
  // shows that the caller's own array pointer is sent.
  void* g = const_cast<unsigned char*>(gif.data());
  void* b = const_cast<unsigned char*>(bmp.data());
  void* p = const_cast<unsigned char*>(png.data());

  struct Case
  {
    const char* name;
    std::function<void(PIIcon&)> call;
    std::vector<int> ints;
    std::vector<std::string> strings;
    std::vector<void*> pointers;
  };
  // The first int names the source, 2 for a file, 3 for GIF, 4 for BMP and 5 for PNG bytes, and
  // the second is the bool argument. A file load sends its name and no pointer, a byte load the
  // reverse.
  const std::vector<Case> cases = {
      {"file, true", [&](PIIcon& i) { i.loadByFilename(file, true); }, {2, 1}, {file}, {}},
      {"file, false", [&](PIIcon& i) { i.loadByFilename(file, false); }, {2, 0}, {file}, {}},
      {"GIF", [&](PIIcon& i) { i.loadGIFByArray(gif.data(), true); }, {3, 1}, {}, {g}},
      {"BMP", [&](PIIcon& i) { i.loadBMPByArray(bmp.data(), false); }, {4, 0}, {}, {b}},
      {"PNG", [&](PIIcon& i) { i.loadPNGByArray(png.data(), false); }, {5, 0}, {}, {p}},
      {"PNG, true", [&](PIIcon& i) { i.loadPNGByArray(png.data(), true); }, {5, 1}, {}, {p}},
  };
  // One icon serves the whole table, so later loads replace an earlier result. The 142 requests
  // this causes do not disturb the count below, because loads() picks out 158.
  PIIcon icon(nullptr);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    journal().clear();
    c.call(icon);
    const auto sent = loads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sent.ints, c.ints);
    EXPECT_EQ(sent[0].sent.strings, c.strings);
    EXPECT_EQ(sent[0].sent.pointers, c.pointers);
    EXPECT_TRUE(sent[0].sent.doubles.empty());
    EXPECT_EQ(sent[0].sent.options, kDefaultBlock);
  }
}

// A null name is not a failed load: no request is sent at all. A given name is loaded with true as
// the second argument, hence {2, 1}.
TEST_F(IconTest, TheConstructorLoadsAGivenFileAndSendsNothingForNull)
{
  journal().clear();
  PIIcon none(nullptr);
  EXPECT_TRUE(loads().empty());
  EXPECT_EQ(none.hostObject, nullptr);
  const std::string file = dataFile("icon24x12.gif");
  PIIcon named(file.c_str());
  ASSERT_EQ(loads().size(), 1u);
  EXPECT_EQ(loads()[0].sent.ints, (std::vector<int>{2, 1}));
  EXPECT_EQ(loads()[0].sent.strings, std::vector<std::string>{file});
  EXPECT_NE(named.hostObject, nullptr);
  EXPECT_TRUE(named.ownsHostObject);
}

TEST_F(IconTest, ALoadIsTrueWhenAnIconCameBackAndFalseWhenNoneDid)
{
  const std::vector<unsigned char> png = bytesOf("icon16x16.png");
  const std::vector<unsigned char> gif = bytesOf("icon24x12.gif");
  const std::vector<unsigned char> bmp = bytesOf("icon8x6.bmp");
  struct Case
  {
    const char* name;
    std::function<bool(PIIcon&)> load;
    bool loaded;
    const char* format;
    int width, height;
  };
  // The failing rows include valid images given to the loader of another format, such as PNG bytes
  // to the GIF loader: the format must match the method. dataFile("") yields the directory itself.
  const std::vector<Case> cases = {
      {"PNG file", [](PIIcon& i) { return i.loadByFilename(dataFile("icon16x16.png"), true); }, true, "png", 16, 16},
      {"GIF file", [](PIIcon& i) { return i.loadByFilename(dataFile("icon24x12.gif"), true); }, true, "gif", 24, 12},
      {"BMP file", [](PIIcon& i) { return i.loadByFilename(dataFile("icon8x6.bmp"), true); }, true, "bmp", 8, 6},
      {"PNG bytes", [&](PIIcon& i) { return i.loadPNGByArray(png.data(), false); }, true, "png", 16, 16},
      {"GIF bytes", [&](PIIcon& i) { return i.loadGIFByArray(gif.data(), true); }, true, "gif", 24, 12},
      {"BMP bytes", [&](PIIcon& i) { return i.loadBMPByArray(bmp.data(), true); }, true, "bmp", 8, 6},
      {"missing file", [](PIIcon& i) { return i.loadByFilename(dataFile("no_such.png"), true); }, false, "", 0, 0},
      {"not an image", [](PIIcon& i) { return i.loadByFilename(dataFile("not_an_image.txt"), true); }, false, "", 0, 0},
      {"a directory", [](PIIcon& i) { return i.loadByFilename(dataFile(""), true); }, false, "", 0, 0},
      {"empty name", [](PIIcon& i) { return i.loadByFilename("", true); }, false, "", 0, 0},
      {"PNG bytes as GIF", [&](PIIcon& i) { return i.loadGIFByArray(png.data(), true); }, false, "", 0, 0},
      {"GIF bytes as BMP", [&](PIIcon& i) { return i.loadBMPByArray(gif.data(), true); }, false, "", 0, 0},
      {"null bytes", [](PIIcon& i) { return i.loadPNGByArray(nullptr, false); }, false, "", 0, 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A fresh icon for each row, so a hostObject left by an earlier success cannot hide a failure.
    PIIcon icon;
    EXPECT_EQ(c.load(icon), c.loaded);
    // The return value and the handle must agree: true with an icon held, false with null.
    EXPECT_EQ(icon.hostObject != nullptr, c.loaded);
    if (!c.loaded)
      continue;
    const korvStandin::Icon* held = widgets().icon(icon.hostObject);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->format, c.format);
    EXPECT_EQ(std::make_pair(held->width, held->height), std::make_pair(c.width, c.height));
  }
}

// Replacing an icon must release the old host icon exactly once, whether or not the new load
// succeeds.
TEST_F(IconTest, LoadingAgainReleasesTheIconItReplaces)
{
  PIIcon icon(dataFile("icon16x16.png").c_str());
  void* first = icon.hostObject;
  ASSERT_NE(first, nullptr);
  journal().clear();
  EXPECT_TRUE(icon.loadByFilename(dataFile("icon24x12.gif"), true));
  void* second = icon.hostObject;
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  ASSERT_EQ(journal().withId(142).size(), 1u);
  EXPECT_EQ(journal().withId(142)[0].record, first);
  EXPECT_EQ(widgets().icon(first), nullptr);
  // A count of one shows that the first icon is really gone from the host and not merely forgotten
  // by the proxy.
  EXPECT_EQ(widgets().iconCount(), 1u);

  // A failed load leaves no icon, and the one it replaced is released too.
  journal().clear();
  // A caller cannot keep the old picture by ignoring a failed load: the second icon is released
  // and the count falls from one to zero.
  EXPECT_FALSE(icon.loadByFilename(dataFile("no_such.png"), true));
  EXPECT_EQ(icon.hostObject, nullptr);
  ASSERT_EQ(journal().withId(142).size(), 1u);
  EXPECT_EQ(journal().withId(142)[0].record, second);
  EXPECT_EQ(widgets().iconCount(), 0u);
}

TEST_F(IconTest, WidgetsShowALiveIconAndForgetItWhenItIsDestroyed)
{
  // Made with new so that it can be deleted while the dialog and the button that show it are still
  // alive.
  PIIcon* icon = new PIIcon(dataFile("icon16x16.png").c_str());
  Dialog dialog("With icon", icon->hostObject);
  EXPECT_EQ(widget(dialog.hostObject).icon, icon->hostObject);
  Button button(&dialog, "Button");
  // The request is sent directly: operation 7 with the button's handle first and the icon's
  // second.
  PICatchAllCall(158).ints({7}).pointers({button.hostObject, icon->hostObject}).send();
  EXPECT_EQ(widget(button.hostObject).icon, icon->hostObject);
  // Something that is not an icon is not put on a widget.
  PICatchAllCall(158).ints({7}).pointers({button.hostObject, dialog.hostObject}).send();
  // A handle that is not an icon leaves the earlier icon in place; it does not clear it.
  EXPECT_EQ(widget(button.hostObject).icon, icon->hostObject);

  journal().clear();
  void* h = icon->hostObject;
  delete icon;
  ASSERT_EQ(journal().withId(142).size(), 1u);
  EXPECT_EQ(journal().withId(142)[0].record, h);
  // Both widgets must drop the icon when it is destroyed, or they would keep a handle to something
  // that no longer exists.
  EXPECT_EQ(widget(dialog.hostObject).icon, nullptr);
  EXPECT_EQ(widget(button.hostObject).icon, nullptr);

  PICatchAllCall(158).ints({7}).pointers({button.hostObject, nullptr}).send();
  EXPECT_EQ(widget(button.hostObject).icon, nullptr);
}

TEST_F(IconTest, TheFoxIconIsHandedOutOnlyWithDirectAccess)
{
  int direct = 0;
  serveDirectAccess(direct);
  PIIcon icon(dataFile("icon16x16.png").c_str());
  EXPECT_EQ(icon.getFoxIcon(), nullptr);
  // The icon was loaded while access was off, and the same object hands out its host icon once the
  // value is 1.
  direct = 1;
  EXPECT_EQ(static_cast<void*>(icon.getFoxIcon()), icon.hostObject);
}

TEST_F(IconTest, WithoutAHostEveryLoadIsFalseAndHoldsNoIcon)
{
  // The bytes are real PNG data, so a false result below comes from the missing host and not from
  // an empty array.
  const std::vector<unsigned char> png = bytesOf("icon16x16.png");
  unbindCapturing();
  PIIcon icon(dataFile("icon16x16.png").c_str());
  EXPECT_EQ(icon.hostObject, nullptr);
  EXPECT_FALSE(icon.loadByFilename(dataFile("icon16x16.png"), true));
  EXPECT_FALSE(icon.loadGIFByArray(png.data(), true));
  EXPECT_FALSE(icon.loadBMPByArray(png.data(), true));
  EXPECT_FALSE(icon.loadPNGByArray(png.data(), false));
  EXPECT_EQ(icon.hostObject, nullptr);
  EXPECT_EQ(icon.getFoxIcon(), nullptr);
  // The icon is destroyed after the host is bound again, but it holds no host object by then.
  bindAgain();
}
}
