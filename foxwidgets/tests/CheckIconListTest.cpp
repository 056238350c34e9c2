/*
 * Checks the check-box rows of FUCheckIconList: their state and messages, mouse hits, drawing and
 * index checks. The fixture puts a two-column list on a stage and sends its messages to a
 * recorder. Behaviour is tested through calls and simulated clicks, while drawing is tested by
 * letting a row paint into a recording device context and reading back positions, colours and
 * text. The drawing tests ask for the content height first, so that the layout is up to date
 * before a row height is read.
 */
#include <memory>

#include "foxwidgets/FUCheckIconList.h"
#include "foxwidgets/tests/CheckTreeSupport.h"
#include "foxwidgets/tests/RecordingDC.h"

namespace
{
using foxtest::app;
using foxtest::Recorder;
using foxtest::RecordingDC;
using foxtest::Stage;

using Row = FUCheckIconListItem;

class CheckIconList : public ::testing::Test
{
protected:
  // The columns of 100 and 80 pixels add up to the width of 180 that the drawing tests pass to
  // draw(). The list is a child of the stage's window, and FOX windows delete their children, so
  // the fixture only borrows the pointer.
  FUCheckIconList* make(FX::FXuint opts = 0)
  {
    list_ = new FUCheckIconList(stage_.window(), &target_, 12, opts | FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT, 0,
                                0, 360, 200);
    list_->appendHeader("Name", nullptr, 100);
    list_->appendHeader("Value", nullptr, 80);
    return list_;
  }
  // The data pointer of these messages carries the row index itself, not an address, hence the
  // cast to an integer. FOX's icon list reports row selection with the same types, so a test has
  // to know which action it recorded.
  std::vector<std::pair<FX::FXuint, FX::FXival>> checks() const
  {
    std::vector<std::pair<FX::FXuint, FX::FXival>> out;
    for (const auto& m : target_.messages)
      if (m.type == FX::SEL_SELECTED || m.type == FX::SEL_DESELECTED)
        out.emplace_back(m.type, reinterpret_cast<FX::FXival>(m.data));
    return out;
  }

  Stage stage_;
  Recorder target_;
  FUCheckIconList* list_ = nullptr;
};

// A call returns true only when it changes the state, and it sends a message only if it also asks
// for notification. Row 2 shows both: 0 to 1 is silent, 1 to 2 sends SEL_SELECTED, and toggling
// from 2 goes straight to 0 with SEL_DESELECTED.
TEST_F(CheckIconList, CheckOperationsAndTheirMessages)
{
  make();
  list_->appendItem("a");
  list_->appendItem("b");
  list_->appendItem("c");
  EXPECT_STREQ(list_->getClassName(), "FUCheckIconList");
  EXPECT_TRUE(list_->checkItem(0, true));
  EXPECT_FALSE(list_->checkItem(0, true));
  EXPECT_FALSE(list_->uncheckItem(1, true));
  EXPECT_TRUE(list_->toggleCheckItem(1, true));
  EXPECT_TRUE(list_->setItemCheck(1, 0, true));
  EXPECT_FALSE(list_->setItemCheck(1, 0, true));
  EXPECT_TRUE(list_->setItemCheck(2, 1, false));
  EXPECT_TRUE(list_->setItemCheck(2, 2, true));
  EXPECT_EQ(list_->isItemChecked(2), 2);
  EXPECT_FALSE(list_->checkItem(2, true)) << "state 2 counts as checked";
  EXPECT_TRUE(list_->toggleCheckItem(2, true));
  EXPECT_EQ(list_->isItemChecked(2), 0);
  const std::vector<std::pair<FX::FXuint, FX::FXival>> want{
      {FX::SEL_SELECTED, 0}, {FX::SEL_SELECTED, 1}, {FX::SEL_DESELECTED, 1},
      {FX::SEL_SELECTED, 2}, {FX::SEL_DESELECTED, 2}};
  EXPECT_EQ(checks(), want);
  EXPECT_FALSE(list_->isItemSelected(0)) << "checks leave the selection alone";
}

TEST_F(CheckIconList, RowsAreCheckRowsWithTheirInitialValues)
{
  make(CHECKICONLIST_NEWITEMS | CHECKICONLIST_RADIO);
  list_->appendItem("x", FXRGB(1, 2, 3));
  // The qualified call bypasses the list's own appendItem. The cast below would give null if the
  // base class had made a plain icon item.
  list_->FX::FXIconList::appendItem("y");
  auto* row = dynamic_cast<FUCheckIconListItem*>(list_->getItem(1));
  ASSERT_NE(row, nullptr) << "FOX's own appendItem makes a check row too";
  EXPECT_EQ(list_->getItemColor(0), 0xff000000u) << "the colour argument is ignored";
  EXPECT_TRUE(list_->getItemNewStatus(0));
  EXPECT_TRUE(row->getDrawAsRadio());
  list_->setItemColor(0, FXRGB(9, 9, 9));
  EXPECT_EQ(list_->getItemColor(0), FXRGB(9, 9, 9));

  // The width of 77 given to the constructor comes back as the default width, while a height of 0
  // falls back to that of the scroll area.
  auto* plain = new FUCheckIconList(stage_.window(), nullptr, 0, 0, 0, 0, 77, 0);
  plain->appendItem("z");
  EXPECT_FALSE(plain->getItemNewStatus(0));
  EXPECT_EQ(plain->getDefaultWidth(), 77);
  EXPECT_EQ(plain->getDefaultHeight(), plain->FX::FXScrollArea::getDefaultHeight());
}

TEST_F(CheckIconList, APressOnTheBoxTogglesTheCheckOnlyAndEndsTheNewStatus)
{
  make();
  std::unique_ptr<FX::FXIcon> mini(foxtest::blankIcon(16, 16));
  list_->appendItem("first\t1", 0, nullptr, mini.get());
  list_->appendItem("second\t2", 0, nullptr, mini.get());
  list_->setItemNewStatus(1, true);
  list_->selectItem(0);
  stage_.show();
  // The vertical middle of the second row: with a header of 20 and rows of 18 pixels, 20 + 18 + 9
  // = 47.
  const FX::FXint rowY = list_->getHeader()->getDefaultHeight() + list_->getItemHeight() + list_->getItemHeight() / 2;
  target_.clear();
  // Behind a 16 pixel mini icon the box starts at x 20 and is 13 wide, so an offset of 6 hits its
  // middle.
  foxtest::clickAt(list_, FX::FXPoint(20 + 6, static_cast<FX::FXshort>(rowY)));
  EXPECT_EQ(list_->isItemChecked(1), 1);
  EXPECT_FALSE(list_->getItemNewStatus(1));
  EXPECT_TRUE(list_->isItemSelected(0));
  EXPECT_FALSE(list_->isItemSelected(1));
  // The press makes row 1 current even though row 0 keeps the selection.
  EXPECT_EQ(list_->getCurrentItem(), 1);
  ASSERT_FALSE(checks().empty());
  EXPECT_EQ(checks().front(), (std::pair<FX::FXuint, FX::FXival>{FX::SEL_SELECTED, 1}));

  // A press on the text selects the row the usual way and leaves the check.
  foxtest::clickAt(list_, FX::FXPoint(60, static_cast<FX::FXshort>(rowY)));
  EXPECT_TRUE(list_->isItemSelected(1));
  EXPECT_FALSE(list_->isItemSelected(0));
  EXPECT_EQ(list_->isItemChecked(1), 1);
}

TEST_F(CheckIconList, BoxAndTextPositionsFollowTheMiniIcon)
{
  make();
  std::unique_ptr<FX::FXIcon> mini(foxtest::blankIcon(16, 16));
  list_->appendItem("with icon", 0, nullptr, mini.get());
  list_->appendItem("plain");
  list_->getContentHeight();
  const FX::FXint h = list_->getItemHeight();
  struct Case
  {
    // The text area starts 15 pixels after the box, 20 to 35 and 2 to 17, and the mini icon shifts
    // both by 18.
    FX::FXint row, box, text;
  } cases[] = {{0, 20, 35}, {1, 2, 17}};
  for (const Case& c : cases)
  {
    auto* row = static_cast<Row*>(list_->getItem(c.row));
    RecordingDC dc(app());
    row->draw(list_, dc, 0, 0, 180, h);
    const auto fills = dc.of("fill");
    ASSERT_GE(fills.size(), 9u);
    EXPECT_EQ(fills[0].x, c.box) << c.row;
    // Centres the 13 pixel box in the row: a height of 20 puts it at y 3.
    EXPECT_EQ(fills[0].y, (h - 13) / 2);
    const auto texts = dc.of("text");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].x, c.text + 2) << c.row;
    EXPECT_EQ(row->hitItem(list_, c.box, h / 2), 3);
    // Offset 13 is the first pixel past the box, so the hit code changes there from 3 to 2.
    EXPECT_EQ(row->hitItem(list_, c.box + 13, h / 2), 2);
  }
}

// Each step adds or removes one setting to show which colour wins: the new-item highlight over the
// selection, the selection over the normal text colour, and the row's own colour over the latter
// while coloured text is on.
TEST_F(CheckIconList, ColoursOfNewSelectedAndColouredRows)
{
  make();
  list_->appendItem("row");
  list_->getContentHeight();
  const FX::FXint h = list_->getItemHeight();
  auto* row = static_cast<Row*>(list_->getItem(0));
  // Paints into a fresh recorder on each call, so the result reflects the current settings. at(0)
  // throws if no text was drawn, which fails the test.
  auto textColour = [&]() {
    RecordingDC dc(app());
    row->draw(list_, dc, 0, 0, 180, h);
    return dc.of("text").at(0).color;
  };
  list_->setItemColor(0, FXRGB(0, 128, 0));
  EXPECT_EQ(textColour(), FXRGB(0, 128, 0));
  list_->setColoredText(false);
  EXPECT_EQ(textColour(), list_->getTextColor());
  list_->selectItem(0);
  EXPECT_EQ(textColour(), list_->getSelTextColor());
  list_->setItemNewStatus(0, true);
  EXPECT_EQ(textColour(), FXRGB(255, 255, 255));
  list_->setHiliteNewItems(false);
  EXPECT_EQ(textColour(), list_->getSelTextColor());
}

TEST_F(CheckIconList, ColumnTextIsCutWithAnEllipsisOrLeftOut)
{
  make();
  FX::FXFont* font = list_->getFont();
  const FX::FXint ew = font->getTextWidth("...", 3);
  const FX::FXint wWidth = font->getTextWidth("W", 1);
  // Column 0 (100 pixels, 19 of them taken by the box): room for a few characters.
  list_->appendItem("WWWWWWWWWWWWWWWWWWWW\tx");
  // Column 1 made too narrow for one character and "...".
  list_->setHeaderSize(1, 4 + wWidth - 1);
  list_->appendItem("a\tWWW");
  list_->getContentHeight();
  const FX::FXint h = list_->getItemHeight();
  RecordingDC dc(app());
  static_cast<Row*>(list_->getItem(0))->draw(list_, dc, 0, 0, 180, h);
  const auto texts = dc.of("text");
  ASSERT_GE(texts.size(), 2u);
  const FX::FXint space = 100 - 19;
  // The cut text has to leave room for 4 pixels of padding and the dots: if "..." is 9 wide, 81 -
  // 4 - 9 leaves 68 pixels.
  EXPECT_LE(font->getTextWidth(texts[0].text.c_str(), static_cast<FX::FXuint>(texts[0].text.size())), space - 4 - ew);
  EXPECT_EQ(texts[1].text, "...");
  // The dots follow directly after the cut text: with 60 pixels of text they start at 17 + 60 + 2
  // = 79.
  EXPECT_EQ(texts[1].x, 17 + font->getTextWidth(texts[0].text.c_str(), static_cast<FX::FXuint>(texts[0].text.size())) + 2);
  RecordingDC narrow(app());
  static_cast<Row*>(list_->getItem(1))->draw(list_, narrow, 0, 0, 180, h);
  const auto narrowTexts = narrow.of("text");
  // After the padding, column 1 is one pixel narrower than a single "W", so not even the dots are
  // drawn and "a" from column 0 is the only text.
  ASSERT_EQ(narrowTexts.size(), 1u) << "the too narrow column draws nothing";
  EXPECT_EQ(narrowTexts[0].text, "a");
}

// EXPECT_DEATH runs each block in a child process and matches its error output, so the lists built
// here never affect the other tests. The cases cover an index past the end, 5 with three rows, and
// a negative one on an empty list.
TEST(CheckIconListDeath, IndexOutOfRangeIsFatal)
{
  EXPECT_DEATH(
      {
        FUCheckIconList list(foxtest::mainWindow());
        list.appendItem("a");
        list.appendItem("b");
        list.appendItem("c");
        list.checkItem(5);
      },
      "FUCheckIconList::checkItem: index out of range\\.");
  EXPECT_DEATH(
      {
        FUCheckIconList list(foxtest::mainWindow());
        list.isItemChecked(-1);
      },
      "FUCheckIconList::isItemChecked: index out of range\\.");
}
}
