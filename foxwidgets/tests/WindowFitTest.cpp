// Windows grown to show what they hold whole, within the screen, never shrunk; list
// columns as wide as their titles.

#include <string>
#include <vector>

#include "foxwidgets/FUWindowFit.h"
#include "foxwidgets/tests/FoxTestHarness.h"
#include "foxwidgets/tests/TextsWhole.h"

namespace
{
using foxtest::app;
using foxtest::mainWindow;
using foxtest::pump;

const char* const kLongText = "A label much longer than the small window it is put in can show";

// Records the commands a pager sends its target.
class Told : public FX::FXObject
{
public:
  // Answers 1, meaning handled, to every message without a message map. Update messages pass
  // through here too and are not counted.
  long handle(FX::FXObject*, FX::FXSelector selector, void*) override
  {
    if (FXSELTYPE(selector) == FX::SEL_COMMAND)
      ++commands;
    return 1;
  }
  int commands = 0;
};

class WindowFit : public ::testing::Test
{
protected:
  // Deleting the dialog deletes its widgets as well. A test that deletes it earlier must set
  // `window` to null, which makes this delete do nothing instead of freeing the dialog twice.
  void TearDown() override
  {
    delete window;
    pump();
  }
  // A dialog of the given size, made before its contents are added.
  FX::FXDialogBox* dialog(int width, int height)
  {
    // Overwrites the pointer without deleting the former dialog, so a test that makes several
    // deletes each one first.
    window = new FX::FXDialogBox(mainWindow(), "Fit", FX::DECOR_ALL, 0, 0, width, height);
    return window;
  }
  // Creation comes first because text is measured with created fonts. The last layout() places the
  // widgets at once, so a measurement straight afterwards sees their final sizes.
  void open()
  {
    window->create();
    window->show();
    pump();
    window->layout();
  }
  // A list of three columns 150 wide and `rows` rows.
  static FX::FXIconList* wideList(FX::FXComposite* parent, int rows)
  {
    // Three columns of 150 make a content width of 450, the figure the pager test relies on.
    auto* list = new FX::FXIconList(parent, nullptr, 0, FX::ICONLIST_DETAILED | FX::LAYOUT_FILL);
    for (const char* title : {"First", "Second", "Third"})
      list->appendHeader(title, nullptr, 150);
    for (int i = 0; i < rows; ++i)
      list->appendItem(("row " + std::to_string(i) + "\tb\tc").c_str());
    return list;
  }
  // A form of twenty long labels in a scroll window.
  static void scrolledForm(FX::FXComposite* parent)
  {
    // A scroll window does not ask its parent for the full size of its contents, so the growth has
    // to look inside it.
    auto* scroll = new FX::FXScrollWindow(parent, FX::LAYOUT_FILL);
    auto* form = new FX::FXVerticalFrame(scroll, FX::LAYOUT_FILL);
    for (int i = 0; i < 20; ++i)
      new FX::FXLabel(form, kLongText);
  }
  FX::FXDialogBox* window = nullptr;
};

TEST_F(WindowFit, AWindowGrowsToWhatItsWidgetsNeedAndIsNeverShrunk)
{
  struct Case
  {
    const char* what;
    int width, height;
    // A plain function pointer, so scrolledForm and the lambdas without captures both fit.
    void (*fill)(FX::FXComposite*);
    // The directions in which the window must grow. The 500 rows of the list do not count as
    // missing height, since a list may scroll down, but its 450 pixels of columns do count as
    // width.
    bool wider, taller;
  } cases[] = {
      {"labels squeezed", 80, 60, [](FX::FXComposite* p) { new FX::FXLabel(p, kLongText); }, true, false},
      {"a form in a scroll window", 120, 80, scrolledForm, true, true},
      {"a list's columns, not its rows", 200, 150, [](FX::FXComposite* p) { wideList(p, 500); }, true, false},
      {"room to spare", 900, 700, scrolledForm, false, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    c.fill(dialog(c.width, c.height));
    open();
    // Measured before growing, so a case whose contents already fitted cannot pass as one that
    // grew.
    const UTILS::ContentShortfall before = UTILS::contentShortfall(window);
    EXPECT_EQ(c.wider, before.wider > 0);
    EXPECT_EQ(c.taller, before.taller > 0);
    EXPECT_EQ(c.wider || c.taller, UTILS::growToShowContents(window));
    EXPECT_GE(window->getWidth(), c.width);
    EXPECT_GE(window->getHeight(), c.height);
    EXPECT_EQ(c.taller, window->getHeight() > c.height) << window->getHeight();
    const UTILS::ContentShortfall after = UTILS::contentShortfall(window);
    EXPECT_EQ(0, after.wider);
    EXPECT_EQ(0, after.taller);
    // A second measure that does not use contentShortfall(): it walks the widgets and compares
    // them with their own fonts.
    EXPECT_TRUE(foxtest::textsNotWhole(window).empty()) << foxtest::joined(foxtest::textsNotWhole(window));
    EXPECT_FALSE(UTILS::growToShowContents(window)) << "a second time changes nothing";
    delete window;
    window = nullptr;
  }
}

// What a page not shown now holds counts as well: the window opens wide enough for
// every page, the page shown stays the one shown, and the pager's target is told
// nothing.
TEST_F(WindowFit, EveryPageOfASwitcherTabBookOrShutterCounts)
{
  for (const char* kind : {"switcher", "tab book", "shutter"})
  {
    SCOPED_TRACE(kind);
    Told told;
    dialog(160, 120);
    FX::FXComposite* first = nullptr;
    FX::FXComposite* second = nullptr;
    FX::FXWindow* pager = nullptr;
    if (std::string(kind) == "switcher")
    {
      auto* switcher = new FX::FXSwitcher(window, FX::LAYOUT_FILL);
      switcher->setTarget(&told);
      first = new FX::FXVerticalFrame(switcher);
      second = new FX::FXVerticalFrame(switcher);
      pager = switcher;
    }
    else if (std::string(kind) == "tab book")
    {
      auto* book = new FX::FXTabBook(window, &told, 0, FX::LAYOUT_FILL);
      new FX::FXTabItem(book, "One");
      first = new FX::FXVerticalFrame(book);
      new FX::FXTabItem(book, "Two");
      second = new FX::FXVerticalFrame(book);
      pager = book;
    }
    else
    {
      auto* shutter = new FX::FXShutter(window, &told, 0, FX::LAYOUT_FILL);
      // A shutter item brings its own button and scrolled area, so the page's widgets go into its
      // content frame.
      first = (new FX::FXShutterItem(shutter, "One"))->getContent();
      second = (new FX::FXShutterItem(shutter, "Two"))->getContent();
      pager = shutter;
    }
    new FX::FXLabel(first, "short");
    // The wide list goes on the page that is not shown, beside a short label on the first, so the
    // growth from 160 to at least 450 has to come from the hidden page.
    wideList(second, 3);
    open();
    EXPECT_TRUE(UTILS::growToShowContents(window));
    EXPECT_GE(window->getWidth(), 450);
    int current = -1;
    // The pagers have no common base class with getCurrent(), so the types are tried in turn; a
    // tab book is a kind of tab bar.
    if (auto* s = dynamic_cast<FX::FXSwitcher*>(pager))
      current = s->getCurrent();
    else if (auto* t = dynamic_cast<FX::FXTabBar*>(pager))
      current = t->getCurrent();
    else
      current = static_cast<FX::FXShutter*>(pager)->getCurrent();
    EXPECT_EQ(0, current);
    EXPECT_TRUE(first->shown() || std::string(kind) == "shutter");
    EXPECT_EQ(0, told.commands);
    delete window;
    window = nullptr;
    pump();
  }
}

TEST_F(WindowFit, AWindowGrowsNoFurtherThanTheScreenAndStaysOnIt)
{
  int mostWidth = 0, mostHeight = 0;
  UTILS::screenRoom(mainWindow(), mostWidth, mostHeight);
  ASSERT_GT(mostWidth, 400);
  FX::FXWindow* root = app()->getRootWindow();
  // The room is the screen less an allowance for the frame, so the window manager's borders and
  // title have space too.
  EXPECT_EQ(root->getWidth() - UTILS::WINDOW_FRAME_ALLOWANCE, mostWidth);
  EXPECT_EQ(root->getHeight() - UTILS::WINDOW_FRAME_ALLOWANCE, mostHeight);

  // Needing more than the screen: as large as the room, moved back onto the screen.
  dialog(300, 200);
  open();
  // Leaves the 300 x 200 dialog 10 pixels from the right and bottom edges, where growing without
  // moving would push it off the screen.
  window->move(root->getWidth() - 310, root->getHeight() - 210);
  // Asks for far more than there is, so both sizes stop at the room given.
  EXPECT_TRUE(UTILS::growWindow(window, UTILS::ContentShortfall{5000, 5000}, mostWidth, mostHeight));
  EXPECT_EQ(mostWidth, window->getWidth());
  EXPECT_EQ(mostHeight, window->getHeight());
  EXPECT_LE(window->getX() + window->getWidth(), root->getWidth());
  EXPECT_LE(window->getY() + window->getHeight(), root->getHeight());
  EXPECT_GE(window->getX(), 0);
  EXPECT_GE(window->getY(), 0);

  // Larger than the room already: kept as it is.
  window->resize(mostWidth + 20, 300);
  // Width and height are treated apart: the width is already 20 over the room and stays, while the
  // height grows from 300 by 50 to 350. That alone makes the result true.
  EXPECT_TRUE(UTILS::growWindow(window, UTILS::ContentShortfall{50, 50}, mostWidth, mostHeight));
  EXPECT_EQ(mostWidth + 20, window->getWidth());
  EXPECT_EQ(350, window->getHeight());
  // With nothing missing in either direction, growWindow() reports no change even though the
  // window is wider than the room.
  EXPECT_FALSE(UTILS::growWindow(window, UTILS::ContentShortfall{}, mostWidth, mostHeight));
}

TEST_F(WindowFit, NothingIsMeasuredOnAWindowNotCreated)
{
  // open() is left out on purpose here: the label needs far more than 20 pixels, yet the shortfall
  // must read 0 until the window is created.
  new FX::FXLabel(dialog(20, 20), kLongText);
  EXPECT_EQ(0, UTILS::contentShortfall(window).wider);
  EXPECT_FALSE(UTILS::growToShowContents(window));
  EXPECT_EQ(20, window->getWidth());
}

TEST_F(WindowFit, ColumnsNarrowerThanTheirTitlesAreWidenedAndWiderOnesKept)
{
  auto* list = new FX::FXIconList(dialog(400, 200), nullptr, 0, FX::ICONLIST_DETAILED | FX::LAYOUT_FILL);
  // 20 pixels is too narrow for "Enable" and 200 is more than "Name" needs, so one column must
  // change and the other must not.
  list->appendHeader("Enable", nullptr, 20);
  list->appendHeader("Name", nullptr, 200);
  open();
  FX::FXHeader* header = list->getHeader();
  FX::FXFont* font = header->getFont();
  const int enable = UTILS::columnTitleWidth(header, 0);
  EXPECT_GE(enable, font->getTextWidth("Enable") + font->getFontHeight()) << "room for the sort arrow";
  // The third argument leaves out the sort arrow's room, which is exactly one font height.
  EXPECT_EQ(enable - font->getFontHeight(), UTILS::columnTitleWidth(header, 0, false));
  // Only columns 0 and 1 exist; an index past the end or below zero gives width 0.
  EXPECT_EQ(0, UTILS::columnTitleWidth(header, 2));
  EXPECT_EQ(0, UTILS::columnTitleWidth(header, -1));
  UTILS::fitColumnTitles(list);
  // The column becomes exactly as wide as the title with its arrow, not merely wide enough.
  EXPECT_EQ(enable, list->getHeaderSize(0));
  EXPECT_EQ(200, list->getHeaderSize(1));
}
}
