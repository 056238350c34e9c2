/*
 * Checks where the list places its rows, expand boxes and connecting lines, how it scrolls to an
 * item and what height it asks for. Rows are kept at 18 pixels whatever the font, so positions can
 * be worked out by hand as multiples of 18. Layout is done on demand: the tests ask for the
 * content height after changing the tree and read the positions only then.
 */
#include <memory>

#include "foxwidgets/FXCheckTreeList.h"
#include "foxwidgets/tests/CheckTreeSupport.h"
#include "foxwidgets/tests/RecordingDC.h"

namespace
{
using FXEX::FXCheckTreeItem;
using FXEX::FXCheckTreeList;
using foxtest::Recorder;
using foxtest::RecordingDC;
using foxtest::Stage;

// Rows 18 pixels high: every item carries an 18-pixel-high icon and no label (so
// the font's height plays no part).
class CheckTreeLayout : public ::testing::Test
{
protected:
  void SetUp() override { icon_.reset(foxtest::blankIcon(16, 18)); }
  // Fixes the size at 300 by 200, so that how many rows fit does not depend on the stage's window.
  FXCheckTreeList* make(FX::FXuint opts)
  {
    list_ = new FXCheckTreeList(stage_.window(), &target_, 3, opts | FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT, 0,
                                0, 300, 200);
    return list_;
  }
  // The name is ignored and only tells the reader which item is meant. One icon serves both
  // states, so opening an item does not change its size.
  FXCheckTreeItem* add(FXCheckTreeItem* parent, const char*)
  {
    return list_->appendItem(parent, "", icon_.get(), icon_.get());
  }

  // Declared before the stage, so it is destroyed after it; the items only point to the icon and
  // do not own it.
  std::unique_ptr<FX::FXIcon> icon_;
  Stage stage_;
  Recorder target_;
  FXCheckTreeList* list_ = nullptr;
};

// A level is 17 pixels wide: an indent of 8 plus half of the 18-pixel parent row. Root boxes push
// the whole tree 12 pixels to the right.
TEST_F(CheckTreeLayout, LevelsAreIndentPlusHalfTheParentsHeightApart)
{
  for (bool rootBoxes : {false, true})
  {
    Stage stage;
    list_ = new FXCheckTreeList(stage.window(), nullptr, 0, rootBoxes ? FX::TREELIST_ROOT_BOXES : 0);
    FXCheckTreeItem* top = add(nullptr, "top");
    FXCheckTreeItem* child = add(top, "child");
    FXCheckTreeItem* grandchild = add(child, "grandchild");
    FXCheckTreeItem* second = add(nullptr, "second");
    list_->expandTree(top);
    list_->expandTree(child);
    EXPECT_EQ(list_->getContentHeight(), 4 * 18);
    const int x0 = rootBoxes ? 12 : 0;
    EXPECT_EQ(top->getX(), x0);
    EXPECT_EQ(child->getX(), x0 + 17);
    EXPECT_EQ(grandchild->getX(), x0 + 34);
    EXPECT_EQ(second->getX(), x0);
    EXPECT_EQ(second->getY(), 54);
    // All items are equally wide, so the deepest one reaches furthest to the right.
    EXPECT_EQ(list_->getContentWidth(), x0 + 34 + grandchild->getWidth(list_));

    // Collapsing keeps the descendants' positions; the row finder skips them.
    list_->collapseTree(top);
    EXPECT_EQ(list_->getContentHeight(), 2 * 18);
    EXPECT_EQ(child->getY(), 18);
    // second has moved up to Y 18, the value that the hidden child still holds, so a row finder
    // that did not skip collapsed branches would return the child.
    EXPECT_EQ(list_->getItemAt(0, 18), second);
    EXPECT_EQ(list_->getItemAt(0, 17), top);
    EXPECT_EQ(list_->getItemAt(0, 36), nullptr);
  }
}

TEST_F(CheckTreeLayout, ExpandBoxHitsAreANineByNineSquareLeftOfTheItem)
{
  make(FX::TREELIST_SHOWS_BOXES);
  FXCheckTreeItem* a = add(nullptr, "a");
  add(nullptr, "b");
  FXCheckTreeItem* c = add(nullptr, "c");
  FXCheckTreeItem* child = add(c, "child");
  // child needs a child of its own to have an expand box at all.
  add(child, "grandchild");
  list_->expandTree(c);
  list_->getContentHeight();
  ASSERT_EQ(child->getX(), 17);
  ASSERT_EQ(child->getY(), 54);
  // Box of `child`: centre (17 - 8 + 2, 54 + 9) = (11, 63).
  for (int x = 0; x < 30; ++x)
  {
    for (int y = 54; y < 72; ++y)
    {
      // The box reaches 4 pixels from its centre (11, 63) in each direction, which gives 7 to 15
      // and 59 to 67.
      const bool inBox = x >= 7 && x <= 15 && y >= 59 && y <= 67;
      const int code = list_->hitItem(child, x, y);
      if (inBox)
        EXPECT_EQ(code, 3) << x << "," << y;
      else
        EXPECT_NE(code, 3) << x << "," << y;
    }
  }
  // Without children and HASITEMS there is no box: the item's own parts.
  EXPECT_EQ(list_->hitItem(a, -5, 9), 0);
  a->setHasItems(true);
  EXPECT_EQ(list_->hitItem(a, -5, 9), 3);
  EXPECT_EQ(list_->hitItem(nullptr, 0, 0), 0);
  // Scrolled content: window points move with the position.
  EXPECT_EQ(list_->hitItem(child, 11, 63), 3);
}

// deep ends up in row 27, counted from 0, at Y 486, far below the 200 visible pixels. Its parents
// start collapsed, so they have to be expanded before scrolling can reach it.
TEST_F(CheckTreeLayout, MakeItemVisibleExpandsAncestorsQuietlyAndScrolls)
{
  make(0);
  FXCheckTreeItem* deep = nullptr;
  for (int i = 0; i < 30; ++i)
  {
    FXCheckTreeItem* top = add(nullptr, ("top " + std::to_string(i)).c_str());
    FXCheckTreeItem* mid = add(top, "mid");
    if (i == 25)
      deep = add(mid, "deep");
  }
  stage_.show();
  target_.clear();
  foxtest::watchItems(target_);
  list_->makeItemVisible(deep);
  EXPECT_TRUE(deep->getParent()->isExpanded());
  EXPECT_TRUE(deep->getParent()->getParent()->isExpanded());
  EXPECT_TRUE(target_.messages.empty()) << "no SEL_EXPANDED";
  EXPECT_TRUE(list_->isItemVisible(deep));
  EXPECT_FALSE(list_->isItemVisible(list_->getFirstItem()));
  list_->makeItemVisible(list_->getFirstItem());
  EXPECT_EQ(list_->getYPosition(), 0);
  // A null item is accepted here, unlike in isItemVisible(), where it is fatal.
  list_->makeItemVisible(nullptr);
}

TEST_F(CheckTreeLayout, DefaultHeightFollowsTheVisibleRows)
{
  make(0);
  const FX::FXint standard = list_->getDefaultHeight();
  list_->setNumVisible(15);
  // The list is empty, so the row height comes from the font plus 4 pixels and not from any item.
  // A count of 0 brings back the standard height.
  EXPECT_EQ(list_->getDefaultHeight(), 15 * (list_->getFont()->getFontHeight() + 4));
  list_->setNumVisible(0);
  EXPECT_EQ(list_->getDefaultHeight(), standard);
}

TEST_F(CheckTreeLayout, LinesAndBoxesByStyle)
{
  // topLevelMarks tells whether the top level gets boxes too, which happens only with the root box
  // style.
  struct Case
  {
    FX::FXuint style;
    bool boxes;
    bool lines;
    bool topLevelMarks;
  } cases[] = {
      {FX::TREELIST_SHOWS_BOXES, true, false, false},
      {FX::TREELIST_SHOWS_LINES, false, true, false},
      {FX::TREELIST_SHOWS_LINES | FX::TREELIST_SHOWS_BOXES | FX::TREELIST_ROOT_BOXES, true, true, true},
      {0, false, false, false},
  };
  for (const Case& c : cases)
  {
    Stage stage;
    list_ = new FXCheckTreeList(stage.window(), nullptr, 0, c.style);
    FXCheckTreeItem* top = add(nullptr, "top");
    FXCheckTreeItem* child = add(top, "child");
    add(child, "leaf");
    add(top, "last");
    list_->expandTree(top);
    list_->getContentHeight();
    RecordingDC dc(foxtest::app());
    list_->drawContents(dc, 0, 0, 300, 200);
    const auto boxes = dc.of("rect");
    // top and child have children, the other two items do not. That gives two boxes with root
    // boxes and otherwise only the one of child.
    const int expectedBoxes = c.boxes ? (c.topLevelMarks ? 2 : 1) : 0;
    EXPECT_EQ(static_cast<int>(boxes.size()), expectedBoxes) << std::hex << c.style;
    if (c.boxes)
    {
      // child at (x0 + 17, 18): its box is 9 x 9 around (x0 + 11, 27).
      const int x0 = c.topLevelMarks ? 12 : 0;
      // Rows are drawn from the top down, so the last box is child's. A rectangle of width 8
      // covers 9 pixels, from 4 before the centre to 4 after it.
      EXPECT_EQ(boxes.back().x, x0 + 11 - 4);
      EXPECT_EQ(boxes.back().y, 27 - 4);
      EXPECT_EQ(boxes.back().w, 8);
      EXPECT_EQ(boxes.back().color, list_->getLineColor());
    }
    // Connecting lines are recognised by their stippled fill; the box outlines are recorded as
    // "rect" and do not count here.
    int stippled = 0;
    for (const auto& op : dc.of("fill"))
      stippled += op.fill == FX::FILL_STIPPLED;
    EXPECT_EQ(stippled > 0, c.lines) << std::hex << c.style;
    // A child's row background covers the window's width from the content's left.
    bool rowFilled = false;
    for (const auto& op : dc.of("fill"))
      rowFilled = rowFilled || (op.x == 0 && op.y == 18 && op.h == 18 && op.color == list_->getBackColor());
    EXPECT_TRUE(rowFilled);
  }
}
}
