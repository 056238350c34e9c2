/*
 * Checks single items: their size, hit codes, state flags, depth-first links, streaming and
 * drawing, and the fatal errors of the list's calls. Many items live on the stack and are never
 * inserted; the list then only lends them its font and colours. Drawing goes to a RecordingDC,
 * whose logged operations are compared by position, size and colour, and one test paints a real
 * image and reads the pixels back. The numbers share one row layout: a margin of 2, the icon, a
 * gap of 4, a box 13 wide, a gap of 2 and the label's band.
 */
#include <memory>

#include "foxwidgets/FXCheckTreeList.h"
#include "foxwidgets/tests/CheckTreeSupport.h"
#include "foxwidgets/tests/RecordingDC.h"

namespace
{
using FXEX::FXCheckTreeItem;
using FXEX::FXCheckTreeList;
using foxtest::app;
using foxtest::blankIcon;
using foxtest::RecordingDC;
using foxtest::Stage;

// Pins the bit values at compile time, so that a renumbered flag stops the build.
static_assert(FXCheckTreeItem::CHECKED == 0x200 && FXCheckTreeItem::CLOSEDICONOWNED == 0x100 &&
                  FXCheckTreeItem::HASITEMS == 0x20,
              "item state flags");
// These ids are combined with a message type into selectors; a changed number stops the build
// here.
static_assert(FXCheckTreeList::ID_TIPTIMER == 54 && FXCheckTreeList::ID_LOOKUPTIMER == 55, "list message ids");

// The list is never shown. It only has to exist, so that items can ask it for font and colours or
// be linked into it.
class CheckTreeItem : public ::testing::Test
{
protected:
  void SetUp() override { list_ = new FXCheckTreeList(stage_.window()); }
  FX::FXFont* font() { return list_->getFont(); }
  // Width of the band behind a label: the text plus a margin of 2 pixels on each side.
  FX::FXint textBox(const char* label) { return 4 + font()->getTextWidth(label, static_cast<FX::FXuint>(strlen(label))); }

  Stage stage_;
  FXCheckTreeList* list_ = nullptr;
};

// The width is 4, plus the icon and a gap of 4 if there is an icon, plus the text and 4 if there
// is a label. For the first item that makes 4 + 20 + 54 = 78.
TEST_F(CheckTreeItem, MeasuresIconCheckSpaceAndLabel)
{
  // Looks for a label exactly 50 pixels wide, so that the expected numbers hold for whatever font
  // is in use. An empty result means that none was found, and the test stops.
  const std::string fifty = foxtest::labelOfWidth(font(), 50);
  ASSERT_FALSE(fifty.empty()) << "no label 50 pixels wide in this font";
  // The item does not own its icons unless told to, so the test keeps them. They are declared
  // before the item and so outlive it.
  std::unique_ptr<FX::FXIcon> icon(blankIcon(16, 16));
  FXCheckTreeItem withIcon(fifty.c_str(), icon.get(), icon.get());
  EXPECT_EQ(withIcon.getWidth(list_), 78);
  EXPECT_EQ(withIcon.getHeight(list_), std::max(16, font()->getFontHeight() + 4));

  FXCheckTreeItem empty("");
  EXPECT_EQ(empty.getWidth(list_), 4);
  // An empty label adds no text line, so without icons nothing is left to give the row a height.
  EXPECT_EQ(empty.getHeight(list_), 0);

  // The wider and the taller of two different icons count.
  std::unique_ptr<FX::FXIcon> wide(blankIcon(30, 8));
  std::unique_ptr<FX::FXIcon> tall(blankIcon(10, 40));
  FXCheckTreeItem mixed("", wide.get(), tall.get());
  EXPECT_EQ(mixed.getWidth(list_), 4 + 30 + 4);
  EXPECT_EQ(mixed.getHeight(list_), 40);
  EXPECT_STREQ(withIcon.getClassName(), "FXCheckTreeItem");
  EXPECT_STREQ(list_->getClassName(), "FXCheckTreeList");
}

// The codes are 0 for nothing, 1 for the icon, 2 for the label and 4 for the check box. The list's
// own hit test adds 3 for the expand box.
TEST_F(CheckTreeItem, HitCodesAcrossTheRow)
{
  const std::string fifty = foxtest::labelOfWidth(font(), 50);
  ASSERT_FALSE(fifty.empty());
  std::unique_ptr<FX::FXIcon> icon(blankIcon(16, 16));
  FXCheckTreeItem item(fifty.c_str(), icon.get(), icon.get());
  const FX::FXint h = item.getHeight(list_);
  const FX::FXint y = h / 2;
  // Inclusive pixel ranges for a 16-pixel icon and a 50-pixel label: icon 2 to 17, box 22 to 34,
  // label 35 to 90. The label's band is drawn from 37, but the two pixels between box and band
  // already count as label.
  struct Span
  {
    int from, to, code;
  } spans[] = {{0, 1, 0}, {2, 17, 1}, {18, 21, 0}, {22, 34, 4}, {35, 90, 2}, {91, 140, 0}};
  for (const Span& s : spans)
    for (int x = s.from; x <= s.to; ++x)
      EXPECT_EQ(item.hitItem(list_, x, y), s.code) << "x " << x;

  // Above or below the label band nothing but the icon is hit.
  const FX::FXint th = font()->getFontHeight() + 4;
  // The band is centred in the row, so ty + th is the first pixel below it. The x values 25 and 40
  // would hit the box and the label inside the band.
  const FX::FXint ty = (h - th) / 2;
  EXPECT_EQ(item.hitItem(list_, 25, ty + th), 0);
  EXPECT_EQ(item.hitItem(list_, 40, ty + th), 0);

  // No label: no check box and no label to hit.
  FXCheckTreeItem bare("");
  for (int x = 0; x < 40; ++x)
    EXPECT_EQ(bare.hitItem(list_, x, 0), 0) << x;
  // Without icons the box starts at 2.
  FXCheckTreeItem plain("abc");
  EXPECT_EQ(plain.hitItem(list_, 1, th / 2), 0);
  EXPECT_EQ(plain.hitItem(list_, 2, th / 2), 4);
  EXPECT_EQ(plain.hitItem(list_, 14, th / 2), 4);
  EXPECT_EQ(plain.hitItem(list_, 15, th / 2), 2);
}

TEST_F(CheckTreeItem, SettersChangeOnlyTheirFlags)
{
  FXCheckTreeItem item("x");
  // Passes many more bits than the two ownership flags, among them the one for CHECKED. Only the
  // ownership flags may get through.
  item.setIconOwned(0x3ff);
  EXPECT_EQ(item.getState(), static_cast<FX::FXuint>(FXCheckTreeItem::OPENICONOWNED | FXCheckTreeItem::CLOSEDICONOWNED));
  item.setIconOwned(0);
  item.setChecked(true);
  item.setEnabled(false);
  item.setExpanded(true);
  // Compares the whole state and not single flags, so a setter that touched a foreign bit would be
  // noticed.
  EXPECT_EQ(item.getState(),
            static_cast<FX::FXuint>(FXCheckTreeItem::CHECKED | FXCheckTreeItem::DISABLED | FXCheckTreeItem::EXPANDED));
  item.setEnabled(true);
  item.setChecked(false);
  EXPECT_EQ(item.getState(), static_cast<FX::FXuint>(FXCheckTreeItem::EXPANDED));
}

// No item is expanded, so the links are shown to ignore expansion. Going down from a2 climbs out
// of the branch to b, and going up from b leads back to a2, the last item inside a.
TEST_F(CheckTreeItem, DepthFirstNeighbours)
{
  FXCheckTreeItem* a = list_->appendItem(nullptr, "a");
  FXCheckTreeItem* a1 = list_->appendItem(a, "a1");
  FXCheckTreeItem* a1x = list_->appendItem(a1, "a1x");
  FXCheckTreeItem* a2 = list_->appendItem(a, "a2");
  FXCheckTreeItem* b = list_->appendItem(nullptr, "b");
  const std::vector<FXCheckTreeItem*> order{a, a1, a1x, a2, b};
  for (std::size_t i = 0; i + 1 < order.size(); ++i)
  {
    EXPECT_EQ(order[i]->getBelow(), order[i + 1]);
    EXPECT_EQ(order[i + 1]->getAbove(), order[i]);
  }
  EXPECT_EQ(b->getBelow(), nullptr);
  EXPECT_EQ(a->getAbove(), nullptr);
  // Counts direct children only: a1 and a2, without a1x.
  EXPECT_EQ(a->getNumChildren(), 2);
}

// Saves a parent with one child to memory, loads it again and compares the two trees. The loaded
// items belong to no list.
TEST_F(CheckTreeItem, SaveAndLoadRestoreLinksLabelIconsAndStateButNotDataOrPosition)
{
  FX::FXIcon* icon = blankIcon(16, 16);
  // The data pointer is only a non-null mark and is never followed; after loading it must be null.
  FXCheckTreeItem* parent = list_->appendItem(nullptr, "parent", icon, icon, reinterpret_cast<void*>(7));
  FXCheckTreeItem* child = list_->appendItem(parent, "child");
  list_->checkItem(child);
  list_->expandTree(parent);
  // Gives the child a position other than 0, without which the later check that the loaded Y is 0
  // would prove nothing.
  list_->getContentHeight();
  ASSERT_NE(child->getY(), 0);

  FX::FXMemoryStream out;
  out.open(FX::FXStreamSave, nullptr);
  // The icon refers to the application and its visual: stream them as known objects,
  // not copies.
  out.addObject(app());
  out.addObject(app()->getDefaultVisual());
  out << parent;
  FX::FXuchar* bytes = nullptr;
  FX::FXuval size = 0;
  // Takes the buffer over from the stream, so the test has to free it. It does so only after the
  // loading stream, which reads straight from it, has been closed.
  out.takeBuffer(bytes, size);
  out.close();

  FX::FXMemoryStream in;
  in.open(FX::FXStreamLoad, size, bytes);
  // The same objects must be added in the same order as when saving, since the stream refers to
  // known objects by their number.
  in.addObject(app());
  in.addObject(app()->getDefaultVisual());
  FXCheckTreeItem* loaded = nullptr;
  in >> loaded;
  in.close();
  FXFREE(&bytes);
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->getText().text(), "parent");
  EXPECT_EQ(loaded->getState(), parent->getState());
  EXPECT_EQ(loaded->getData(), nullptr);
  ASSERT_NE(loaded->getOpenIcon(), nullptr);
  EXPECT_EQ(loaded->getOpenIcon(), loaded->getClosedIcon()) << "one icon, one reference";
  EXPECT_EQ(loaded->getOpenIcon()->getWidth(), 16);
  FXCheckTreeItem* loadedChild = loaded->getFirst();
  ASSERT_NE(loadedChild, nullptr);
  EXPECT_EQ(loadedChild->getParent(), loaded);
  EXPECT_EQ(loaded->getLast(), loadedChild);
  EXPECT_STREQ(loadedChild->getText().text(), "child");
  EXPECT_TRUE(loadedChild->isChecked());
  EXPECT_EQ(loadedChild->getY(), 0);
  // The test deletes the loaded objects itself. Both icon pointers of the parent name one object,
  // so it is deleted once, and the items do not own it.
  delete loaded->getOpenIcon();
  delete loadedChild;
  delete loaded;
  // The list's items still point to the icon, so they go first.
  list_->clearItems();
  delete icon;
}

// The six segments of the check mark, relative to the box's corner.
const FX::FXSegment CHECK_MARK[6] = {{3, 5, 5, 7}, {3, 6, 5, 8}, {3, 7, 5, 9}, {5, 7, 9, 3}, {5, 8, 9, 4}, {5, 9, 9, 5}};

// The item is drawn into a row 20 high at (30, 40). Being disabled changes three colours: the
// inside of the box, the check mark and the label.
TEST_F(CheckTreeItem, ACheckedDisabledItemDrawsItsBoxAndMarkInTheApplicationsColours)
{
  FXCheckTreeItem item("Label");
  item.setChecked(true);
  item.setEnabled(false);
  const FX::FXint x = 30, y = 40, h = 20;
  RecordingDC dc(app());
  item.draw(list_, dc, x, y, 100, h);
  // Corner of the 13-pixel box, centred in the row: here (32, 43), as (20 - 13) / 2 rounds down to
  // 3.
  const FX::FXint bx = x + 2, by = y + (h - 13) / 2;
  // Offsets from the box's corner, in the order in which the rectangles are drawn. The fills are
  // compared by index, so reordering the drawing code breaks the test even if the picture stays
  // the same.
  struct Rect
  {
    int dx, dy, w, h;
    FX::FXColor color;
  } want[] = {
      {0, 0, 12, 1, app()->getShadowColor()},  {0, 0, 1, 12, app()->getShadowColor()},
      {1, 1, 10, 1, app()->getBorderColor()},  {1, 1, 1, 10, app()->getBorderColor()},
      {0, 12, 13, 1, app()->getHiliteColor()}, {12, 0, 1, 13, app()->getHiliteColor()},
      {1, 11, 11, 1, app()->getBaseColor()},   {11, 1, 1, 11, app()->getBaseColor()},
      {2, 2, 9, 9, app()->getBaseColor()},  // disabled: base interior
  };
  const auto fills = dc.of("fill");
  ASSERT_EQ(fills.size(), 9u) << "box only: an unselected label fills nothing";
  for (std::size_t i = 0; i < 9; ++i)
  {
    EXPECT_EQ(fills[i].x, bx + want[i].dx) << i;
    EXPECT_EQ(fills[i].y, by + want[i].dy) << i;
    EXPECT_EQ(fills[i].w, want[i].w) << i;
    EXPECT_EQ(fills[i].h, want[i].h) << i;
    EXPECT_EQ(fills[i].color, want[i].color) << i;
  }
  // The box spans x + 2 .. x + 14.
  EXPECT_EQ(fills[4].x, x + 2);
  EXPECT_EQ(fills[5].x, x + 14);

  const auto marks = dc.of("segments");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].color, app()->getShadowColor());
  ASSERT_EQ(marks[0].segments.size(), 6u);
  for (int i = 0; i < 6; ++i)
  {
    EXPECT_EQ(marks[0].segments[i].x1, bx + CHECK_MARK[i].x1) << i;
    EXPECT_EQ(marks[0].segments[i].y1, by + CHECK_MARK[i].y1) << i;
    EXPECT_EQ(marks[0].segments[i].x2, bx + CHECK_MARK[i].x2) << i;
    EXPECT_EQ(marks[0].segments[i].y2, by + CHECK_MARK[i].y2) << i;
  }
  const auto texts = dc.of("text");
  ASSERT_EQ(texts.size(), 1u);
  // The margin of 2, the box of 13, the gap of 2 and the label's own margin of 2 make 19.
  EXPECT_EQ(texts[0].x, x + 19);
  EXPECT_EQ(texts[0].text, "Label");
  EXPECT_EQ(texts[0].color, FX::makeShadowColor(list_->getBackColor()));
}

// The two icons differ in width so that the one actually drawn can be told apart. With the open
// icon the box starts at 2 + 16 + 4 = 22, the selection band at 37 and the text at 39.
TEST_F(CheckTreeItem, AnEnabledSelectedFocusedItemWithAnIcon)
{
  std::unique_ptr<FX::FXIcon> open(blankIcon(16, 16));
  std::unique_ptr<FX::FXIcon> closed(blankIcon(10, 16));
  FXCheckTreeItem item("Lbl", open.get(), closed.get());
  item.setChecked(true);
  item.setSelected(true);
  item.setFocus(true);
  item.setOpened(true);
  const FX::FXint x = 0, y = 0, h = 24;
  RecordingDC dc(app());
  item.draw(list_, dc, x, y, 100, h);
  const auto icons = dc.of("icon");
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].x, 2);
  EXPECT_EQ(icons[0].w, 16) << "the open icon while opened";
  const auto fills = dc.of("fill");
  // Nine fills make up the box and the tenth is the selection band, which is read as fills[9]
  // below.
  ASSERT_GE(fills.size(), 10u);
  EXPECT_EQ(fills[0].x, 22) << "box after the icon shown";
  EXPECT_EQ(fills[8].color, list_->getBackColor()) << "enabled: back colour interior";
  const FX::FXint th = font()->getFontHeight() + 4;
  EXPECT_EQ(fills[9].x, 37);
  EXPECT_EQ(fills[9].y, (h - th) / 2);
  EXPECT_EQ(fills[9].w, textBox("Lbl"));
  EXPECT_EQ(fills[9].color, list_->getSelBackColor());
  EXPECT_EQ(dc.of("segments")[0].color, list_->getTextColor());
  const auto texts = dc.of("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].x, 39);
  EXPECT_EQ(texts[0].y, (h - th) / 2 + font()->getFontAscent() + 2);
  EXPECT_EQ(texts[0].color, list_->getSelTextColor());
  const auto focus = dc.of("rect");
  ASSERT_EQ(focus.size(), 1u);
  EXPECT_EQ(focus[0].x, 38);
  // An outline of width w covers w + 1 pixels. Starting at 38, it stays one pixel inside the band
  // on both sides.
  EXPECT_EQ(focus[0].w, textBox("Lbl") - 3);
  EXPECT_EQ(focus[0].fill, FX::FILL_OPAQUESTIPPLED);

  // Closed: the narrower closed icon moves the box (the hit test keeps the wider).
  item.setOpened(false);
  RecordingDC closedDc(app());
  item.draw(list_, closedDc, x, y, 100, h);
  // The box is now drawn at 16, while 22 still counts as the box because the hit test reckons with
  // the 16-pixel icon.
  EXPECT_EQ(closedDc.of("fill")[0].x, 2 + 10 + 4);
  EXPECT_EQ(item.hitItem(list_, 22, h / 2), 4);
}

// Paints into a real image, which also covers what the recorded operations cannot show: which
// colour is left on top where they overlap. The label is empty, so only the box is drawn.
TEST_F(CheckTreeItem, PaintedPixelsOfACheckedBox)
{
  FXCheckTreeItem item("");
  item.setChecked(true);
  FX::FXImage image(app(), nullptr, FX::IMAGE_KEEP | FX::IMAGE_OWNED, 20, 20);
  image.create();
  {
    FX::FXDCWindow dc(&image);
    // A colour that the box is not expected to use, so that untouched pixels can be recognised.
    dc.setForeground(FXRGB(255, 0, 255));
    dc.fillRectangle(0, 0, 20, 20);
    item.draw(list_, dc, 0, 0, 20, 20);
  }
  // Fetches the painted pixels back into the image's own buffer, from which getPixel() reads. The
  // window DC is closed by its scope before that.
  image.restore();
  const int bx = 2, by = (20 - 13) / 2;
  EXPECT_EQ(image.getPixel(bx, by), app()->getShadowColor());
  EXPECT_EQ(image.getPixel(bx + 1, by + 1), app()->getBorderColor());
  EXPECT_EQ(image.getPixel(bx + 12, by + 12), app()->getHiliteColor());
  EXPECT_EQ(image.getPixel(bx + 11, by + 5), app()->getBaseColor());
  EXPECT_EQ(image.getPixel(bx + 2, by + 2), list_->getBackColor());
  // The point (4, 7) lies on the segment from (3, 6) to (5, 8), and (7, 5) on the one from (5, 7)
  // to (9, 3).
  EXPECT_EQ(image.getPixel(bx + 4, by + 7), list_->getTextColor()) << "on the check mark";
  EXPECT_EQ(image.getPixel(bx + 7, by + 5), list_->getTextColor()) << "on the check mark";
  EXPECT_EQ(image.getPixel(bx + 14, by), FXRGB(255, 0, 255)) << "nothing past the box";
}

// Fatal misuse ends the program through fxerror with the class name.
TEST(CheckTreeDeath, NullItemsAreFatalWithTheOperationsName)
{
  // The messages name the inner operation that finds the null, not always the method called:
  // insertItem() reports addItemBefore and appendItem() reports addItemLast. The casts of nullptr
  // choose the overloads that take an item and not a label.
  struct Case
  {
    std::function<void(FXCheckTreeList*)> call;
    const char* message;
  } cases[] = {
      {[](FXCheckTreeList* l) { l->getItemText(nullptr); }, "FXCheckTreeList::getItemText: item is NULL"},
      {[](FXCheckTreeList* l) { l->insertItem(nullptr, static_cast<FXCheckTreeItem*>(nullptr)); },
       "FXCheckTreeList::addItemBefore: item is NULL"},
      {[](FXCheckTreeList* l) { l->insertItem(nullptr, new FXCheckTreeItem("x")); },
       "FXCheckTreeList::addItemBefore: other item is NULL"},
      {[](FXCheckTreeList* l) { l->appendItem(nullptr, static_cast<FXCheckTreeItem*>(nullptr)); },
       "FXCheckTreeList::addItemLast: item is NULL"},
      {[](FXCheckTreeList* l) { l->isItemOpened(nullptr); }, "FXCheckTreeList::isItemOpen: item is NULL"},
      {[](FXCheckTreeList* l) { l->expandTree(nullptr); }, "FXCheckTreeList::expandTree: tree is NULL"},
      {[](FXCheckTreeList* l) { l->collapseTree(nullptr); }, "FXCheckTreeList::collapseTree: tree is NULL"},
      {[](FXCheckTreeList* l) { l->toggleCheckItem(nullptr); }, "FXCheckTreeList::toggleCheckItem: item is NULL"},
      {[](FXCheckTreeList* l) { l->isItemVisible(nullptr); }, "FXCheckTreeList::isItemVisible: item is NULL"},
      {[](FXCheckTreeList* l) { l->setFont(nullptr); }, "FXCheckTreeList::setFont: NULL font specified"},
  };
  for (const Case& c : cases)
  {
    // The statement runs in a child process, so the list is built inside it and the test program
    // survives the exit. The message is matched as a regular expression against the error output.
    EXPECT_DEATH(
        {
          FXCheckTreeList list(foxtest::mainWindow());
          c.call(&list);
        },
        c.message);
  }
}
}
