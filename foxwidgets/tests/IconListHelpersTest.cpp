/*
 * Checks the UTILS helpers behind a sortable list whose selected rows can be moved: header clicks,
 * row comparison, moves, the state of the move buttons and row visibility. The tests call the
 * helpers directly on a real FXIconList, then read labels, columns, selection and item data back
 * from it. The sort column and direction live in globals, which the header helper changes through
 * pointers and the list's sort function reads while sorting.
 */
#include "foxwidgets/FUFoxUtils.h"
#include "foxwidgets/tests/FoxTestHarness.h"

namespace
{
using foxtest::Recorder;
using foxtest::Stage;
using Strings = std::vector<std::string>;

// FXSEL packs the message type into the upper 16 bits and the id into the lower ones, so 0x210008
// is type 0x21 with id 8. UpdateHandlersEnableOnlyWhenARowCanMove compares against these plain
// numbers, and these checks tie them to the FOX names.
static_assert(FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_ENABLE) == 0x210008u, "ID_ENABLE command");
static_assert(FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_DISABLE) == 0x210007u, "ID_DISABLE command");

// The caller's sort state and the sort function that reads it.
int g_sortColumn = -1;
bool g_descending = false;
FX::FXint compareRows(const FX::FXIconItem* a, const FX::FXIconItem* b)
{
  // FOX passes a sort function two items and nothing else, so the column and direction have to
  // come from the globals.
  return UTILS::listCompareFunction(a, b, g_sortColumn, g_descending);
}

// The list is a child of the stage's window, which deletes it, so list_ is a plain pointer that no
// test frees.
class IconListHelpers : public ::testing::Test
{
protected:
  FX::FXIconList* make(const Strings& rows)
  {
    list_ = new FX::FXIconList(stage_.window(), nullptr, 0, FX::ICONLIST_EXTENDEDSELECT | FX::LAYOUT_FIX_WIDTH |
                                   FX::LAYOUT_FIX_HEIGHT, 0, 0, 300, 200);
    list_->appendHeader("A", nullptr, 80);
    list_->appendHeader("B", nullptr, 80);
    // Each row carries its starting index plus one as data: row 0 gets 1, not null, and "r2" gets
    // 3. A test can so tell whether the data moved with its row.
    for (std::size_t i = 0; i < rows.size(); ++i)
      list_->appendItem(rows[i].c_str(), nullptr, nullptr, reinterpret_cast<void*>(i + 1));
    return list_;
  }
  Strings labels() const
  {
    Strings out;
    for (FX::FXint i = 0; i < list_->getNumItems(); ++i)
      out.push_back(list_->getItemText(i).text());
    return out;
  }
  Strings column(int c) const
  {
    Strings out;
    // An item's text holds its cells separated by tabs; section picks one of them, so column 1 of
    // "x\t2" is "2".
    for (FX::FXint i = 0; i < list_->getNumItems(); ++i)
      out.push_back(list_->getItemText(i).section('\t', c).text());
    return out;
  }
  std::vector<int> selection() const
  {
    std::vector<int> out;
    for (FX::FXint i = 0; i < list_->getNumItems(); ++i)
      if (list_->isItemSelected(i))
        out.push_back(i);
    return out;
  }

  Stage stage_;
  FX::FXIconList* list_ = nullptr;
};

TEST_F(IconListHelpers, HeaderClicksSortAsTextAndFlipTheDirection)
{
  make({"x\t2", "y\t10", "z\t1"});
  list_->setSortFunc(compareRows);
  // Column -1 matches no header, so the first click counts as a new column and sorts ascending.
  // The globals outlive a test, hence the reset.
  g_sortColumn = -1;
  g_descending = false;
  // The clicked column arrives as the value of the data pointer, not as an address. The cells
  // compare as text, which puts "10" before "2".
  UTILS::onCmdListHeader(list_, reinterpret_cast<void*>(1), &g_sortColumn, &g_descending);
  EXPECT_EQ(column(1), (Strings{"1", "10", "2"}));
  UTILS::onCmdListHeader(list_, reinterpret_cast<void*>(1), &g_sortColumn, &g_descending);
  EXPECT_TRUE(g_descending);
  EXPECT_EQ(column(1), (Strings{"2", "10", "1"}));
  // A click on another column starts ascending again, although the direction was descending before
  // it.
  UTILS::onCmdListHeader(list_, reinterpret_cast<void*>(0), &g_sortColumn, &g_descending);
  EXPECT_EQ(g_sortColumn, 0);
  EXPECT_FALSE(g_descending);
  EXPECT_EQ(column(0), (Strings{"x", "y", "z"}));

  // The arrow goes to the given column with its direction, and the other header falls back to
  // MAYBE, which shows no arrow.
  UTILS::onUpdListHeader(list_, 1, true);
  EXPECT_EQ(list_->getHeader()->getArrowDir(1), TRUE);
  EXPECT_EQ(list_->getHeader()->getArrowDir(0), MAYBE);
  UTILS::onUpdListHeader(list_, 0, false);
  EXPECT_EQ(list_->getHeader()->getArrowDir(0), FALSE);
  EXPECT_EQ(list_->getHeader()->getArrowDir(1), MAYBE);
}

TEST_F(IconListHelpers, CompareTakesTheColumnAsText)
{
  FX::FXIconItem a("p\t9"), b("q\t10"), lacking("r"), same("s\t9");
  // As text "9" comes after "10", because '9' is greater than '1', so comparing a with b gives 1.
  // Descending turns the sign round.
  EXPECT_EQ(UTILS::listCompareFunction(&a, &b, 1, false), 1) << "'10' before '9'";
  EXPECT_EQ(UTILS::listCompareFunction(&a, &b, 1, true), -1);
  EXPECT_EQ(UTILS::listCompareFunction(&a, &same, 1, false), 0);
  EXPECT_EQ(UTILS::listCompareFunction(&lacking, &a, 1, false), -1) << "a missing column is empty";
}

TEST_F(IconListHelpers, MovingTheSelectedRowsUpKeepsTheirOrderSelectionAndAnchor)
{
  make({"r0", "r1", "r2", "r3", "r4"});
  list_->selectItem(2);
  list_->selectItem(3);
  list_->setAnchorItem(3);
  // The block r2, r3 changes places with the row above it: r1 ends up below the block, and
  // selection and anchor drop by one index.
  UTILS::onCmdMoveItemsUp(list_);
  EXPECT_EQ(labels(), (Strings{"r0", "r2", "r3", "r1", "r4"}));
  EXPECT_EQ(selection(), (std::vector<int>{1, 2}));
  EXPECT_EQ(list_->getAnchorItem(), 2);
  EXPECT_EQ(list_->getItemData(1), reinterpret_cast<void*>(3)) << "data goes with the row";

  // This works on the selection that the move up left at rows 1 and 2, so it must restore the
  // starting order.
  UTILS::onCmdMoveItemsDown(list_);
  EXPECT_EQ(labels(), (Strings{"r0", "r1", "r2", "r3", "r4"}));
  EXPECT_EQ(selection(), (std::vector<int>{2, 3}));
}

TEST_F(IconListHelpers, ABlockAtTheEndStaysPut)
{
  make({"r0", "r1", "r2"});
  list_->selectItem(1);
  list_->selectItem(2);
  UTILS::onCmdMoveItemsDown(list_);
  EXPECT_EQ(labels(), (Strings{"r0", "r1", "r2"}));
  // selectItem adds to the selection in this list style, so the old rows must be cleared before
  // the next case.
  list_->killSelection();
  list_->selectItem(0);
  list_->selectItem(1);
  UTILS::onCmdMoveItemsUp(list_);
  EXPECT_EQ(labels(), (Strings{"r0", "r1", "r2"}));
  list_->killSelection();
  list_->selectItem(2);
  UTILS::onCmdMoveItemsDown(list_);
  EXPECT_EQ(labels(), (Strings{"r0", "r1", "r2"}));
}

TEST_F(IconListHelpers, UpdateHandlersEnableOnlyWhenARowCanMove)
{
  // A selection that touches the first row cannot go up, and one that touches the last cannot go
  // down. With {0, 2} in three rows both ends are touched, so both moves are off.
  struct Case
  {
    Strings rows;
    std::vector<int> selected;
    bool up, down;
  } cases[] = {
      {{}, {}, false, false},
      {{"a", "b", "c"}, {}, false, false},
      {{"a", "b", "c"}, {1}, true, true},
      {{"a", "b", "c"}, {0}, false, true},
      {{"a", "b", "c"}, {2}, true, false},
      {{"a", "b", "c"}, {0, 2}, false, false},
  };
  for (const Case& c : cases)
  {
    Stage stage;
    list_ = new FX::FXIconList(stage.window());
    for (const std::string& r : c.rows)
      list_->appendItem(r.c_str());
    for (int i : c.selected)
      list_->selectItem(i);
    Recorder button;
    // The handler answers 1 and sends the button an enable or disable command with the list as
    // sender; the Recorder stands in for the button.
    EXPECT_EQ(UTILS::onUpdMoveItemsUp(list_, &button), 1);
    EXPECT_EQ(UTILS::onUpdMoveItemsDown(list_, &button), 1);
    ASSERT_EQ(button.messages.size(), 2u);
    EXPECT_EQ(FXSEL(button.messages[0].type, button.messages[0].id),
              c.up ? 0x210008u : 0x210007u);
    EXPECT_EQ(FXSEL(button.messages[1].type, button.messages[1].id),
              c.down ? 0x210008u : 0x210007u);
    EXPECT_EQ(button.messages[0].sender, list_);
    EXPECT_EQ(button.messages[0].data, nullptr);
  }
}

TEST_F(IconListHelpers, DetailRowsAreVisibleExactlyWhenTheyShowBelowTheHeader)
{
  Strings rows;
  for (int i = 0; i < 60; ++i)
    rows.push_back("row " + std::to_string(i) + "\tx");
  make(rows);
  stage_.show();
  const FX::FXint hh = list_->getHeader()->getDefaultHeight();
  const FX::FXint ih = list_->getItemHeight();
  // The middle position cuts through a row: at seven rows and 5 pixels, row 7 starts 5 pixels
  // above the header's lower edge and still counts as visible, while row 6 ends above that edge
  // and does not.
  for (FX::FXint scroll : {0, -ih * 7 - 5, -ih * 20})
  {
    list_->setPosition(0, scroll);
    // The position is read back because the list may limit a scroll request to its content.
    const FX::FXint py = list_->getYPosition();
    const FX::FXint bottom = hh + list_->getViewportHeight();
    int shown = 0;
    for (FX::FXint i = 0; i < list_->getNumItems(); ++i)
    {
      const FX::FXint top = py + hh + i * ih;
      const bool seen = top + ih > hh && top < bottom;
      EXPECT_EQ(UTILS::isItemVisible(list_, i), seen) << "row " << i << " scrolled " << py;
      shown += seen;
    }
    // Guards against a loop that passes merely because no row was in view.
    EXPECT_GT(shown, 3);
  }
}

TEST_F(IconListHelpers, IconViewVisibility)
{
  Strings rows;
  for (int i = 0; i < 200; ++i)
    rows.push_back("i" + std::to_string(i));
  make(rows);
  list_->setListStyle(FX::ICONLIST_MINI_ICONS | FX::ICONLIST_COLUMNS);
  stage_.show();
  EXPECT_TRUE(UTILS::isItemVisible(list_, 0));
  EXPECT_FALSE(UTILS::isItemVisible(list_, 199));
  // Scrolling to the last item pushes the first out of view, so both answers must swap.
  list_->makeItemVisible(199);
  EXPECT_TRUE(UTILS::isItemVisible(list_, 199));
  EXPECT_FALSE(UTILS::isItemVisible(list_, 0));
}

// The list is empty, so even index 0 is out of range. It is built inside the death statement and
// so exists only in the child process.
TEST(IconListHelpersDeath, VisibilityOfARowOutOfRangeIsFatal)
{
  EXPECT_DEATH(
      {
        FX::FXIconList list(foxtest::mainWindow());
        UTILS::isItemVisible(&list, 0);
      },
      "FXIconList::isItemVisible: index out of range\\.");
}
}
