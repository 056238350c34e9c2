// The select-platforms frame on the test main's FOX application: moving platforms
// between its two lists, switching between the category filter and the hand-picked
// platforms, and re-polling on filter changes.

#include <memory>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>

#include "foxwidgets/FUListBox.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/CategoryData.h"
#include "pluginutils/Manager.h"
#include "pluginutils/PlatformList.h"
#include "plugins/proximap/SRTIdList.h"
#include "plugins/proximap/SRTSelectPlatformsFrame.h"
#include "plugins/proximap/tests/dialogs/DialogTestSupport.h"

using namespace FX;

namespace
{
using proximapTest::ProximapTest;

// Tests the frame that moves platforms between a list of those available and a list of those
// selected, on top of a CompositeIdList that is either hand-picked or filled by a category filter.
// The tests send the frame the messages its widgets would send, then compare the id list with the
// rows shown. Changes also go the other way: the id list is altered directly and the frame has to
// follow. This listener counts the notifications, so that a switch of mode can be held to exactly
// one.
class Counter : public SRTAbstractIdList::Listener
{
public:
  void idListChanged(const SRTAbstractIdList&) override { ++count; }
  int count = 0;
};

class SelectPlatformsFrameTest : public proximapTest::DialogTest
{
protected:
  // The platforms are made before the frame, which fills its left list when it is built; later
  // ones appear after a refresh command. The id list is built on the manager's categories, so the
  // manager comes first.
  void SetUp() override
  {
    DialogTest::SetUp();
    a = platform("Alpha", 0.0, 0.0);
    b = platform("Bravo", 0.0, 0.0);
    c = platform("Charlie", 0.0, 0.0);
    manager = std::make_unique<PUCategoryFilter::Manager>();
    list = std::make_unique<CompositeIdList>(*manager->categoryManager());
    list->addListener(counter);
    stage = std::make_unique<foxtest::Stage>(600, 400);
    frame = new SRTSelectPlatformsFrame(stage->window(), list.get(), manager.get(), "Preset Tracks Selection By: ");
    stage->show();
    refresh();
  }
  // The stage goes first and takes the frame with it, since the frame works on the list and the
  // manager. The list goes before the manager whose categories it was built on.
  void TearDown() override
  {
    stage.reset();
    list.reset();
    manager.reset();
    DialogTest::TearDown();
  }

  std::vector<std::string> names(PUPlatformList::PlatformList* platforms)
  {
    std::vector<std::string> out;
    // An item's text holds its columns separated by tabs; the part before the first one is the
    // name.
    for (FXint i = 0; i < platforms->getNumItems(); ++i)
      out.push_back(platforms->getItemText(i).section('\t', 0).text());
    return out;
  }
  void press(FXuint id) { frame->handle(nullptr, FXSEL(SEL_COMMAND, id), nullptr); }
  // FOX's update of the button with `id`: whether the frame enables it.
  bool enabled(FXuint id)
  {
    // The frame's update handler enables or disables whoever sends the message, so a temporary
    // button receives the answer afresh, whatever state the frame's own arrow was last drawn in.
    FXButton probe(stage->window(), "probe");
    frame->handle(&probe, FXSEL(SEL_UPDATE, id), nullptr);
    return probe.isEnabled() == TRUE;
  }

  std::uint64_t a = 0, b = 0, c = 0;
  std::unique_ptr<PUCategoryFilter::Manager> manager;
  std::unique_ptr<CompositeIdList> list;
  std::shared_ptr<Counter> counter = std::make_shared<Counter>();
  std::unique_ptr<foxtest::Stage> stage;
  // Owned by the stage's window, which deletes its children; the fixture must not delete it as
  // well.
  SRTSelectPlatformsFrame* frame = nullptr;
};

TEST_F(SelectPlatformsFrameTest, ArrowsMovePlatformsBetweenTheListsAtOnce)
{
  ASSERT_FALSE(list->isFiltering());
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Bravo", "Charlie"}), names(frame->existingList()));
  EXPECT_TRUE(names(frame->selectedList()).empty());
  EXPECT_FALSE(enabled(SRTSelectPlatformsFrame::ID_ADD));
  EXPECT_FALSE(enabled(SRTSelectPlatformsFrame::ID_REMOVE));

  // Rows 0 and 2 are Alpha and Charlie, so one press has to move two rows that are not neighbours
  // and leave Bravo between them.
  frame->existingList()->selectItem(0);
  frame->existingList()->selectItem(2);
  EXPECT_TRUE(enabled(SRTSelectPlatformsFrame::ID_ADD));
  press(SRTSelectPlatformsFrame::ID_ADD);
  EXPECT_TRUE(list->contains(a) && list->contains(c));
  EXPECT_EQ((std::vector<std::string>{"Bravo"}), names(frame->existingList()));
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Charlie"}), names(frame->selectedList()));

  frame->selectedList()->selectItem(1);
  press(SRTSelectPlatformsFrame::ID_REMOVE);
  EXPECT_FALSE(list->contains(c));
  EXPECT_EQ((std::vector<std::string>{"Bravo", "Charlie"}), names(frame->existingList()));

  // Double-clicks move one platform; a click beside the rows moves none.
  frame->handle(frame->existingList(), FXSEL(SEL_DOUBLECLICKED, SRTSelectPlatformsFrame::ID_EXISTING_LIST),
                reinterpret_cast<void*>(static_cast<FXival>(0)));
  // The message data is the row: row 0 of the left list, by now Bravo and Charlie, is Bravo.
  EXPECT_TRUE(list->contains(b));
  // The right list has two rows, so row 7 stands for a click below them and must change nothing.
  frame->handle(frame->selectedList(), FXSEL(SEL_DOUBLECLICKED, SRTSelectPlatformsFrame::ID_SELECTED_LIST),
                reinterpret_cast<void*>(static_cast<FXival>(7)));
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Bravo"}), names(frame->selectedList()));
  frame->handle(frame->selectedList(), FXSEL(SEL_DOUBLECLICKED, SRTSelectPlatformsFrame::ID_SELECTED_LIST),
                reinterpret_cast<void*>(static_cast<FXival>(0)));
  EXPECT_FALSE(list->contains(a));
}

// The arrows are drawn in the state they act in as soon as a selection changes, not
// at the host's next GUI update (no update pass runs here).
TEST_F(SelectPlatformsFrameTest, TheArrowsAreEnabledExactlyWhileTheirListHasASelection)
{
  FXButton* add = frame->addButton();
  FXButton* remove = frame->removeButton();
  ASSERT_NE(nullptr, add);
  ASSERT_NE(nullptr, remove);
  EXPECT_EQ("-->", std::string(add->getText().text()));
  EXPECT_EQ("<--", std::string(remove->getText().text()));
  EXPECT_FALSE(add->isEnabled());
  EXPECT_FALSE(remove->isEnabled());

  // A click on a row selects it and tells the frame.
  frame->existingList()->selectItem(1, TRUE);
  EXPECT_TRUE(add->isEnabled());
  EXPECT_FALSE(remove->isEnabled());
  frame->existingList()->deselectItem(1, TRUE);
  EXPECT_FALSE(add->isEnabled());
  frame->existingList()->selectItem(1, TRUE);
  foxtest::press(add);
  EXPECT_TRUE(list->contains(b));
  EXPECT_FALSE(add->isEnabled());  // the moved row took its selection along
  frame->selectedList()->selectItem(0, TRUE);
  EXPECT_TRUE(remove->isEnabled());
  foxtest::press(remove);
  EXPECT_FALSE(list->contains(b));
  EXPECT_FALSE(remove->isEnabled());

  // A change of the list from elsewhere (a settings file) rebuilds the rows: a
  // selection it removed disables its arrow.
  frame->existingList()->selectItem(0, TRUE);
  ASSERT_TRUE(add->isEnabled());
  list->insert(a);
  // Whether the rebuild keeps a selection is left open; what must hold is that the arrow is
  // disabled exactly when nothing is selected.
  EXPECT_EQ(frame->existingList()->getSelections().empty(), !add->isEnabled());
}

TEST_F(SelectPlatformsFrameTest, CategoryFilterSwitchesTheModeWithOneNotificationAndKeepsTheHandPicked)
{
  list->insert(b);
  // The insertion above has already been counted, so the count starts again and covers the switch
  // of mode alone.
  counter->count = 0;
  // The message data is the chosen item: 0 is the category filter and 1 the individual platforms,
  // the same numbers as the switcher's pages.
  frame->handle(frame->selectionType(), FXSEL(SEL_COMMAND, SRTSelectPlatformsFrame::ID_SELECTION_TYPE),
                reinterpret_cast<void*>(static_cast<FXival>(0)));
  EXPECT_TRUE(list->isFiltering());
  EXPECT_EQ(1, counter->count);
  EXPECT_EQ(0, frame->switcher()->getCurrent());
  // The frame turns the page at once, but the list box takes over its current item in FOX's update
  // pass.
  refresh();
  EXPECT_EQ(0, frame->selectionType()->getCurrentItem());

  // Changed elsewhere, the page follows at the next update.
  list->setFiltering(false);
  refresh();
  EXPECT_EQ(1, frame->switcher()->getCurrent());
  EXPECT_EQ(1, frame->selectionType()->getCurrentItem());

  // Choosing "Individual Platforms" shows the hand-picked ones again.
  list->setFiltering(true);
  frame->handle(frame->selectionType(), FXSEL(SEL_COMMAND, SRTSelectPlatformsFrame::ID_SELECTION_TYPE),
                reinterpret_cast<void*>(static_cast<FXival>(1)));
  EXPECT_FALSE(list->isFiltering());
  EXPECT_EQ(1, frame->switcher()->getCurrent());
  // Bravo was picked before the list was filtered, so the hand-picked ids outlast two rounds of
  // filtering.
  EXPECT_EQ((std::vector<std::string>{"Bravo"}), names(frame->selectedList()));
}

TEST_F(SelectPlatformsFrameTest, AChangeOfTheCategoryFilterPollsTheScenario)
{
  list->setFiltering(true);
  // The scenario has three platforms, yet nothing is listed so far; the filter message below
  // brings the poll that fills the list.
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(list->filter(), frame->categoryFilter()->filter());
  list->filter()->setRegex("^(Alpha|Charlie)$");
  frame->handle(frame->categoryFilter(), FXSEL(SEL_COMMAND, SRTSelectPlatformsFrame::ID_CATEGORY_FILTER), nullptr);
  EXPECT_EQ((std::vector<std::uint64_t>{a, c}), std::vector<std::uint64_t>(list->begin(), list->end()));
}

TEST_F(SelectPlatformsFrameTest, RefreshRebuildsOnlyTheLeftListAndFilterIsOfferedWithAManager)
{
  const auto d = platform("Delta", 0.0, 0.0);
  // Delta was made after the left list was filled, so it shows up with this command.
  press(SRTSelectPlatformsFrame::ID_REFRESH);
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Bravo", "Charlie", "Delta"}), names(frame->existingList()));
  EXPECT_TRUE(enabled(SRTSelectPlatformsFrame::ID_FILTER));
  (void)d;

  // Without a manager there are no categories to filter by, so the frame must disable the filter
  // button. The id list is the same one the fixture's frame uses.
  auto* bare = new SRTSelectPlatformsFrame(stage->window(), list.get(), nullptr, "No manager");
  FXButton probe(stage->window(), "probe");
  bare->handle(&probe, FXSEL(SEL_UPDATE, SRTSelectPlatformsFrame::ID_FILTER), nullptr);
  EXPECT_FALSE(probe.isEnabled());
  delete bare;
}

TEST_F(SelectPlatformsFrameTest, TheEntityStateChoiceIsThatOfTheLeftListsFilter)
{
  frame->setEntityStateFilter(PUCategoryFilter::FilterFrame::NOT_ACTIVE);
  EXPECT_EQ(PUCategoryFilter::FilterFrame::NOT_ACTIVE, frame->entityStateFilter());
}
}
