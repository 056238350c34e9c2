// The platform list on the stand-in host: rows of the host's platforms, host events
// handled after a short delay, filters, sorting by header, keys and refreshing.
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fox-1.6/fx.h>
#include <fox-1.6/fxkeys.h>

#include "framework/data/PIDataEntities.h"
#include "framework/display/PIKorvidPreferences.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/FilterDialog.h"
#include "pluginutils/Manager.h"
#include "pluginutils/PlatformList.h"
#include "pluginutils/tests/fox/FoxHostTest.h"

// Last: Xlib's macros clash with other headers.
#include <X11/Xlib.h>

namespace
{
using namespace FX;
using PUCategoryFilter::FilterFrame;
using PUPlatformList::PlatformList;
using puFoxTest::appEvent;

constexpr FXuint LIST_MESSAGE = 901;

struct SizeObserver : PlatformList::ListObserver
{
  std::vector<unsigned long> sizes;
  void onListSizeChanged(unsigned long size) override { sizes.push_back(size); }
};

struct EvenIdsOut : PUPlatformList::CustomFilter
{
  bool passesFilter(const unsigned long& id) override { return id % 2 != 0; }
};

struct ReverseNames : PUPlatformList::CustomSort
{
  int sort(const unsigned long&, const FXString& a, const unsigned long&, const FXString& b) const override
  {
    return a < b ? 1 : (b < a ? -1 : 0);
  }
};

// An icon list's marks and rows as text: "anchor current extent cursor viewable | rows",
// a row with "*" when selected and "^" when it has the focus.
template <class List>
std::string iconListState(const List& list, const std::vector<FXint>& marks)
{
  std::ostringstream out;
  for (FXint m : marks)
    out << m << ' ';
  out << (list.hasFocus() ? "focus" : "") << '|';
  for (FXint i = 0; i < list.getNumItems(); ++i)
    out << ' ' << list.getItemText(i).text() << (list.isItemSelected(i) ? "*" : "")
        << (list.getItem(i)->hasFocus() ? "^" : "");
  return out.str();
}

// A platform list and FOX's own icon list whose marks a test sets and reads.
struct MarkedPlatformList : PlatformList
{
  MarkedPlatformList(FXComposite* parent, FXuint mode)
      : PlatformList(parent, nullptr, false, false, nullptr, 0, ICONLIST_DETAILED | mode)
  {
  }
  std::vector<FXint> marks() const { return {anchor, current, extent, cursor, viewable}; }
  void setMarks(const std::vector<FXint>& m)
  {
    anchor = m[0];
    current = m[1];
    extent = m[2];
    cursor = m[3];
    viewable = m[4];
  }
  std::string state() const { return iconListState(*this, marks()); }
};

struct MarkedIconList : FXIconList
{
  MarkedIconList(FXComposite* parent, FXuint mode) : FXIconList(parent, nullptr, 0, ICONLIST_DETAILED | mode) {}
  std::vector<FXint> marks() const { return {anchor, current, extent, cursor, viewable}; }
  void setMarks(const std::vector<FXint>& m)
  {
    anchor = m[0];
    current = m[1];
    extent = m[2];
    cursor = m[3];
    viewable = m[4];
  }
  std::string state() const { return iconListState(*this, marks()); }
};

// A platform list whose rows' size reads as FOX's recompute gives it (it measures every
// row) and as the list gives it: "item width x item height, rows x columns".
struct SizedPlatformList : PlatformList
{
  SizedPlatformList(FXComposite* parent, FXuint mode)
      : PlatformList(parent, nullptr, false, false, nullptr, 0, ICONLIST_EXTENDEDSELECT | mode)
  {
  }
  std::string size() const
  {
    return std::to_string(itemWidth) + " x " + std::to_string(itemHeight) + ", " + std::to_string(nrows) + " x " +
           std::to_string(ncols);
  }
  std::string foxSize()
  {
    recompute();
    return size() + "; content " + std::to_string(FXIconList::getContentWidth()) + " x " +
           std::to_string(FXIconList::getContentHeight());
  }
  std::string ourSize()
  {
    recalc();
    const FXint height = getContentHeight();
    return size() + "; content " + std::to_string(getContentWidth()) + " x " + std::to_string(height);
  }
};

// A font that counts the times its height is asked for (FOX's measure of a row asks it).
struct CountingFont : FXFont
{
  CountingFont(FXApp* app, const FXString& face, FXuint size) : FXFont(app, face, size) {}
  FXint getFontHeight() const override
  {
    ++asked;
    return FXFont::getFontHeight();
  }
  mutable int asked = 0;
};

class PlatformListTest : public puFoxTest::FoxHostTest
{
protected:
  void SetUp() override
  {
    FoxHostTest::SetUp();
    stage = std::make_unique<foxtest::Stage>(500, 400);
    startScenario();
  }
  void TearDown() override
  {
    stage.reset();
    FoxHostTest::TearDown();
  }

  PlatformList* makeList(PUCategoryFilter::Manager* manager, bool originalId, bool points)
  {
    auto* list = new PlatformList(stage->window(), manager, originalId, points, &owner, LIST_MESSAGE,
                                  ICONLIST_DETAILED | ICONLIST_EXTENDEDSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    stage->show();
    return list;
  }

  static std::vector<std::string> rows(const PlatformList* list)
  {
    std::vector<std::string> out;
    for (FXint i = 0; i < list->getNumItems(); ++i)
      out.push_back(list->getItemText(i).text());
    return out;
  }

  // Waits for the event timer to fire (or gives up after the deadline).
  static bool eventsHandled(PlatformList* list)
  {
    return foxtest::pumpUntil(
        [list] {
          return !foxtest::app()->hasTimeout(list, PlatformList::ID_TIMEOUT_APP_EVENT) &&
                 !foxtest::app()->hasChore(list, PlatformList::ID_TIMEOUT_APP_EVENT);
        },
        puFoxTest::TIMER_DEADLINE_MS);
  }

  std::size_t commands(const PlatformList* list) const
  {
    std::size_t n = 0;
    for (const auto& m : owner.messages)
      n += (m.type == SEL_COMMAND && m.id == LIST_MESSAGE && m.sender == list && m.data == nullptr) ? 1 : 0;
    return n;
  }

  // A click on header column `column`, as the user makes it.
  static void clickHeader(PlatformList* list, FXint column)
  {
    FXHeader* header = list->getHeader();
    const FXint x = header->getItemOffset(column) + header->getItemSize(column) / 2;
    const FXint y = header->getHeight() / 2;
    FXEvent press = foxtest::buttonEvent(SEL_LEFTBUTTONPRESS, x, y);
    header->handle(header, FXSEL(SEL_LEFTBUTTONPRESS, 0), &press);
    FXEvent release = foxtest::buttonEvent(SEL_LEFTBUTTONRELEASE, x, y);
    header->handle(header, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &release);
  }

  foxtest::Recorder owner;
  std::unique_ptr<foxtest::Stage> stage;
};

TEST_F(PlatformListTest, ABurstOfAddEventsIsHandledInOnePass)
{
  PlatformList* list = makeList(nullptr, false, false);
  SizeObserver observer;
  list->addObserver(&observer);
  std::vector<unsigned long> ids;
  for (const char* name : {"J", "I", "H", "G", "F", "E", "D", "C", "B", "A"})
    ids.push_back(platform(name));
  for (unsigned long id : ids)
    list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_ADDED), &id);
  list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_ADDED), nullptr);  // no data: not queued
  list->listenToPIAppEvents(appEvent(13), nullptr);                               // not for the list
  EXPECT_EQ(0, list->getNumItems());  // nothing before the timer

  ASSERT_TRUE(eventsHandled(list));
  EXPECT_EQ((std::vector<unsigned long>{10}), observer.sizes);
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}), rows(list));
  EXPECT_EQ(ids[9], list->indexToID(0));
  EXPECT_EQ(0u, list->indexToID(list->getNumItems()));
  EXPECT_EQ(0u, list->indexToID(-1));

  // A second burst that adds nothing new tells nobody.
  list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_ADDED), &ids[0]);
  ASSERT_TRUE(eventsHandled(list));
  EXPECT_EQ(1u, observer.sizes.size());
  list->removeObserver(&observer);
}

TEST_F(PlatformListTest, RemovingTheSelectedPlatformTellsTheTargetAfterTheDelay)
{
  PlatformList* list = makeList(nullptr, false, false);
  const unsigned long alpha = platform("Alpha");
  const unsigned long bravo = platform("Bravo");
  list->refreshList();
  ASSERT_EQ(0, list->select(alpha));
  EXPECT_EQ(1, list->select(987654));
  EXPECT_EQ((std::vector<unsigned long>{alpha}), list->getSelections());

  // An unselected row goes silently.
  PIData::removePlatformBeamOrGate(bravo, true);
  list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_REMOVED), const_cast<unsigned long*>(&bravo));
  ASSERT_TRUE(eventsHandled(list));
  EXPECT_EQ(0u, commands(list));
  EXPECT_EQ((std::vector<std::string>{"Alpha"}), rows(list));

  PIData::removePlatformBeamOrGate(alpha, true);
  list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_REMOVED), const_cast<unsigned long*>(&alpha));
  EXPECT_EQ(0u, commands(list));
  ASSERT_TRUE(foxtest::pumpUntil([&] { return commands(list) == 1; }, puFoxTest::TIMER_DEADLINE_MS));
  EXPECT_EQ(0, list->getNumItems());
  EXPECT_EQ(1, list->selectTopOfList());
}

TEST_F(PlatformListTest, ColumnsCarryTheOriginalIdAndThePointCount)
{
  PlatformList* list = makeList(nullptr, true, true);
  const unsigned long eagle = platform("Eagle", "", 3, 77);
  platform("Tab\tName", "", 0, 5);
  EXPECT_EQ((std::vector<int>{150, 75, 50}), list->getColumnWidths());
  list->setColumnWidths({160, 80, 55, 99});
  EXPECT_EQ((std::vector<int>{160, 80, 55}), list->getColumnWidths());
  list->refreshList();
  EXPECT_EQ((std::vector<std::string>{"Eagle\t77\t3", "Tab Name\t5\t0"}), rows(list));

  // The alias when the host shows it; a changed text replaces the row's.
  ASSERT_EQ(0, PIData::setObjectAlias(eagle, "Hawk"));
  ASSERT_EQ(0, PIKorvid::setUseAlias(eagle, true));
  list->refreshList();
  EXPECT_EQ((std::vector<std::string>{"Hawk\t77\t3", "Tab Name\t5\t0"}), rows(list));

  PlatformList* points = makeList(nullptr, false, true);
  EXPECT_EQ((std::vector<std::string>{"Name", "# Pts"}),
            (std::vector<std::string>{points->getHeaderText(0).text(), points->getHeaderText(1).text()}));
  points->setColumnWidths({});
  EXPECT_EQ((std::vector<int>{150, 50}), points->getColumnWidths());
}

TEST_F(PlatformListTest, ThePointCountHeaderSortsNumericallyAndFlips)
{
  PlatformList* list = makeList(nullptr, false, true);
  platform("A", "", 2);
  platform("B", "", 10);
  platform("C", "", 1);
  list->refreshList();
  EXPECT_EQ((std::vector<std::string>{"A\t2", "B\t10", "C\t1"}), rows(list));

  clickHeader(list, 1);
  EXPECT_EQ(1, list->sortColumn());
  EXPECT_EQ((std::vector<std::string>{"B\t10", "A\t2", "C\t1"}), rows(list));
  foxtest::app()->forceRefresh();  // FOX's update pass
  EXPECT_EQ(TRUE, list->getHeader()->getArrowDir(1));
  EXPECT_EQ(MAYBE, list->getHeader()->getArrowDir(0));

  clickHeader(list, 1);
  EXPECT_EQ((std::vector<std::string>{"C\t1", "A\t2", "B\t10"}), rows(list));
  foxtest::app()->forceRefresh();
  EXPECT_EQ(FALSE, list->getHeader()->getArrowDir(1));
}

TEST_F(PlatformListTest, TheNameHeaderFlipsTheDirectionItFinds)
{
  PlatformList* list = makeList(nullptr, true, false);
  platform("A", "", 0, 30);
  platform("B", "", 0, 10);
  platform("C", "", 0, 20);
  list->refreshList();
  clickHeader(list, 1);  // descending original ids
  EXPECT_EQ((std::vector<std::string>{"A\t30", "C\t20", "B\t10"}), rows(list));
  clickHeader(list, 0);  // the name, and the direction flips back to ascending
  EXPECT_EQ(0, list->sortColumn());
  EXPECT_FALSE(list->reverseSort());
  EXPECT_EQ((std::vector<std::string>{"A\t30", "B\t10", "C\t20"}), rows(list));
  clickHeader(list, 0);
  EXPECT_EQ((std::vector<std::string>{"C\t20", "B\t10", "A\t30"}), rows(list));
}

TEST_F(PlatformListTest, NamesDifferingInCaseSortUpperCaseFirst)
{
  PlatformList* list = makeList(nullptr, false, false);
  for (const char* name : {"beta", "alpha", "Alpha", "ALPHA"})
    platform(name);
  list->refreshList();
  EXPECT_EQ((std::vector<std::string>{"ALPHA", "Alpha", "alpha", "beta"}), rows(list));

  // A caller's sort; null brings the alphabetical one back.
  ReverseNames reverse;
  list->setSortFunction(&reverse);
  EXPECT_EQ(&reverse, list->getSortFunction());
  EXPECT_EQ((std::vector<std::string>{"ALPHA", "Alpha", "alpha", "beta"}), rows(list));  // not re-sorted yet
  list->sortItems();
  EXPECT_EQ((std::vector<std::string>{"beta", "alpha", "Alpha", "ALPHA"}), rows(list));
  list->setSortFunction(nullptr);
  list->sortItems();
  EXPECT_EQ((std::vector<std::string>{"ALPHA", "Alpha", "alpha", "beta"}), rows(list));
}

// The rows sort in the byte order of FOX's compare whatever their texts share: names
// alike in their first eight or sixteen bytes, names that end there, bytes past 127, an
// empty name; after a refresh, in passes merged into the rows, reversed by the header,
// and after a row's text changed (an alias shown).
TEST_F(PlatformListTest, RowsSortInTheByteOrderOfTheirTexts)
{
  const std::vector<std::string> names = {
      "DIS 1234", "DIS 12345", "DIS 1234\xC3\xA9", "DIS 12340", "DIS 123", "DIS 1234567890ABCDE",
      "DIS 1234567890ABCD", "DIS 1234567890ABCDF", "DIS 1234567890ABCDEF", "DIS 1234567890ABCDE0",
      "DIS 1234567890ABCDE\x7F", "DIS 1234567890ABCDE\x80", "\xFF", "\x7F", "\x01", "", "Z", "a", "DIS 1234 ",
      "DIS\xE2\x80\x8F" "1234", "DIS 1234567890ABC", "DIS 1234567890ABCDE~"};
  std::vector<unsigned long> ids;
  for (const std::string& name : names)
    ids.push_back(platform(name));
  std::vector<std::string> ascending = names;
  std::sort(ascending.begin(), ascending.end(),
            [](const std::string& a, const std::string& b) { return compare(a.c_str(), b.c_str()) < 0; });
  const std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
  {
    SCOPED_TRACE("a full refresh, then the header twice");
    PlatformList* list = makeList(nullptr, false, false);
    list->refreshList();
    EXPECT_EQ(ascending, rows(list));
    clickHeader(list, 0);
    EXPECT_EQ(descending, rows(list));
    clickHeader(list, 0);
    EXPECT_EQ(ascending, rows(list));
  }
  {
    SCOPED_TRACE("adds in passes of a few, each merged into the rows before");
    PlatformList* list = makeList(nullptr, false, false);
    std::vector<unsigned long> shuffled = ids;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    for (std::size_t k = 0; k < shuffled.size(); k += 3)
    {
      for (std::size_t j = k; j < std::min(k + 3, shuffled.size()); ++j)
        list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_ADDED), &shuffled[j]);
      ASSERT_TRUE(eventsHandled(list));
    }
    EXPECT_EQ(ascending, rows(list));
    SCOPED_TRACE("a row's text changed: its alias shown");
    const unsigned long renamed = ids[0];  // "DIS 1234"
    ASSERT_EQ(0, PIData::setObjectAlias(renamed, "DIS 1234567890ABCDE\x7F!"));
    ASSERT_EQ(0, PIKorvid::setUseAlias(renamed, true));
    list->refreshList();
    std::vector<std::string> now = names;
    now[0] = "DIS 1234567890ABCDE\x7F!";
    std::sort(now.begin(), now.end(),
              [](const std::string& a, const std::string& b) { return compare(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(now, rows(list));
  }
}

TEST_F(PlatformListTest, ControlASelectsEveryRow)
{
  PlatformList* list = makeList(nullptr, false, false);
  const unsigned long a = platform("A");
  const unsigned long b = platform("B");
  const unsigned long c = platform("C");
  list->refreshList();
  FXEvent plain = foxtest::keyEvent(SEL_KEYPRESS, KEY_a, 0, "a");
  list->handle(list, FXSEL(SEL_KEYPRESS, 0), &plain);
  EXPECT_LT(list->getSelections().size(), 3u);
  FXEvent control = foxtest::keyEvent(SEL_KEYPRESS, KEY_A, CONTROLMASK, "A");
  EXPECT_EQ(1, list->handle(list, FXSEL(SEL_KEYPRESS, 0), &control));
  EXPECT_EQ((std::vector<unsigned long>{a, b, c}), list->getSelections());
  EXPECT_EQ((std::vector<unsigned long>{a, b, c}), list->getPassingPlatforms());
  list->killSelection();
  EXPECT_TRUE(list->getSelections().empty());
}

// Whether any row is selected, as the list counts it, follows every way the person and
// the program change the selection, and agrees with the rows themselves.
TEST_F(PlatformListTest, WhetherAnyRowIsSelectedFollowsEveryChangeOfTheSelection)
{
  std::map<std::string, unsigned long> ids;
  for (const char* name : {"C", "A", "E", "B", "D"})
    ids[name] = platform(name);
  PlatformList* list = makeList(nullptr, false, false);
  list->refreshList();
  ASSERT_EQ(5, list->getNumItems());
  list->setFocus();
  // The middle of row `index` (below the rows for the row count) in the list's window.
  const auto rowAt = [list](FXint index) {
    for (FXint y = 0; y < list->getHeight(); ++y)
    {
      if (list->getItemAt(20, y) == index)
        return y + 2;
    }
    return list->getHeight() - 4;
  };
  const auto click = [list](FXint y, FXuint state) {
    FXEvent press = foxtest::buttonEvent(SEL_LEFTBUTTONPRESS, 20, y);
    press.state = state;
    list->handle(list, FXSEL(SEL_LEFTBUTTONPRESS, 0), &press);
    FXEvent release = foxtest::buttonEvent(SEL_LEFTBUTTONRELEASE, 20, y);
    release.state = state;
    list->handle(list, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &release);
  };
  const auto key = [list](FXint keysym, FXuint state) {
    FXEvent press = foxtest::keyEvent(SEL_KEYPRESS, keysym, state);
    list->handle(list, FXSEL(SEL_KEYPRESS, 0), &press);
    FXEvent release = foxtest::keyEvent(SEL_KEYRELEASE, keysym, state);
    list->handle(list, FXSEL(SEL_KEYRELEASE, 0), &release);
  };
  const auto gone = [list, &ids](const std::string& name) {
    PIData::removePlatformBeamOrGate(ids[name], true);
    list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_REMOVED), &ids[name]);
    ASSERT_TRUE(eventsHandled(list));
  };
  EvenIdsOut evenIdsOut;
  struct Step
  {
    const char* what;
    std::function<void()> act;
    bool selected;
  };
  const std::vector<Step> steps = {
      {"nothing yet", [] {}, false},
      {"a click on a row", [&] { click(rowAt(1), 0); }, true},
      {"a click below the rows", [&] { click(list->getHeight() - 4, 0); }, false},
      {"control-A", [&] { key(KEY_A, CONTROLMASK); }, true},
      {"the list's killSelection", [&] { list->killSelection(); }, false},
      {"down arrow", [&] { key(KEY_Down, 0); }, true},
      {"control-click on the selected row", [&] { click(rowAt(list->getCurrentItem()), CONTROLMASK); }, false},
      {"shift-click from the current row", [&] { click(rowAt(3), SHIFTMASK); }, true},
      {"the header sorting the rows", [&] { clickHeader(list, 0); }, true},
      {"deselect all",
       [&] { list->handle(list, FXSEL(SEL_COMMAND, FXIconList::ID_DESELECT_ALL), nullptr); },
       false},
      {"select (by id)", [&] { ASSERT_EQ(0, list->select(ids["B"])); }, true},
      {"the selected platform gone", [&] { gone("B"); }, false},
      {"a rubber band over the rows",
       [&] {
         FXEvent press = foxtest::buttonEvent(SEL_LEFTBUTTONPRESS, 5, list->getHeight() - 4);
         list->handle(list, FXSEL(SEL_LEFTBUTTONPRESS, 0), &press);
         FXEvent motion = foxtest::buttonEvent(SEL_MOTION, 60, rowAt(0) - 1);
         motion.state = LEFTBUTTONMASK;
         list->handle(list, FXSEL(SEL_MOTION, 0), &motion);
         FXEvent release = foxtest::buttonEvent(SEL_LEFTBUTTONRELEASE, 60, rowAt(0) - 1);
         list->handle(list, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &release);
       },
       true},
      {"a filter taking the rows of even ids out", [&] { list->addCustomFilter(&evenIdsOut); }, true},
      {"FOX's deselectItem of every row",
       [&] {
         for (FXint i = 0; i < list->getNumItems(); ++i)
           list->deselectItem(i);
       },
       false},
      {"FOX's toggleItem", [&] { list->toggleItem(0); }, true},
      {"every selected platform gone",
       [&] {
         for (unsigned long id : list->getSelections())
         {
           PIData::removePlatformBeamOrGate(id, true);
           list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_REMOVED), &id);
         }
         ASSERT_TRUE(eventsHandled(list));
       },
       false},
      {"select all again", [&] { list->handle(list, FXSEL(SEL_COMMAND, FXIconList::ID_SELECT_ALL), nullptr); },
       true},
      {"a row handed over, not selected", [&] { list->appendItem(new FXIconItem("X")); }, true},
      {"FOX's killSelection", [&] { list->FXIconList::killSelection(true); }, false},
      {"the row handed over selected", [&] { list->selectItem(list->getNumItems() - 1); }, true},
  };
  for (const Step& step : steps)
  {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(step.selected, list->hasSelection());
    EXPECT_EQ(!list->getSelections().empty(), list->hasSelection());
  }
  list->removeCustomFilter(&evenIdsOut);
}

TEST_F(PlatformListTest, TheAutomaticRefreshRunsUntilItIsSwitchedOff)
{
  PlatformList* list = makeList(nullptr, false, false);
  list->setAutoRefreshTimer(20);
  EXPECT_TRUE(foxtest::app()->hasTimeout(list, PlatformList::ID_TIMEOUT_REFRESH));
  platform("First");
  ASSERT_TRUE(foxtest::pumpUntil([&] { return list->getNumItems() == 1; }, puFoxTest::TIMER_DEADLINE_MS));
  platform("Second");
  ASSERT_TRUE(foxtest::pumpUntil([&] { return list->getNumItems() == 2; }, puFoxTest::TIMER_DEADLINE_MS));

  list->setAutoRefreshTimer(-5);
  EXPECT_FALSE(foxtest::app()->hasTimeout(list, PlatformList::ID_TIMEOUT_REFRESH));
  platform("Third");
  foxtest::pumpUntil([] { return false; }, 150);
  EXPECT_EQ(2, list->getNumItems());
  list->refreshList();  // a refresh by hand does not arm it again
  EXPECT_FALSE(foxtest::app()->hasTimeout(list, PlatformList::ID_TIMEOUT_REFRESH));
  EXPECT_EQ(3, list->getNumItems());
}

TEST_F(PlatformListTest, AFullRefreshFollowsTheHost)
{
  PlatformList* list = makeList(nullptr, false, false);
  SizeObserver observer;
  list->addObserver(&observer);
  const unsigned long a = platform("A");
  platform("B");
  list->refreshList();
  list->refreshList();
  EXPECT_EQ((std::vector<unsigned long>{2}), observer.sizes);

  PIData::PIPlatformHeader header;
  header.name = "Z";
  PIData::updateHeader(a, &header);
  list->refreshList();
  EXPECT_EQ((std::vector<std::string>{"B", "Z"}), rows(list));

  // A scenario event discards the events queued before it and refreshes.
  const unsigned long c = platform("C");
  list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_ADDED), const_cast<unsigned long*>(&c));
  scenario().clear();
  list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_SCENARIO_CLEARED), nullptr);
  ASSERT_TRUE(eventsHandled(list));
  EXPECT_TRUE(rows(list).empty());
  EXPECT_EQ((std::vector<unsigned long>{2, 0}), observer.sizes);
  list->removeObserver(&observer);
}

// A live feed adds a platform and removes it again within one burst of host events (a
// DIS entity heard once): by the time the burst is handled the host knows the id no
// more, and the list asks nothing about it (each question would be refused as "unknown
// entity"), through its filter or for its row text. A platform removed and one that
// stays, in the same burst, are handled as ever.
TEST_F(PlatformListTest, APlatformAddedAndRemovedWithinABurstIsNotAskedAbout)
{
  PUCategoryFilter::Manager manager;
  PlatformList* list = makeList(&manager, true, true);
  const unsigned long old = platform("Old");
  list->refreshList();
  ASSERT_EQ(1, list->getNumItems());
  std::ostringstream console;
  host().setConsole(&console);
  journal().clear();

  const unsigned long stays = platform("Stays");
  const unsigned long brief = platform("Brief");
  const unsigned long twice = platform("Twice");
  const auto event = [list](int kind, unsigned long id) {
    list->listenToPIAppEvents(appEvent(kind), &id);
  };
  for (unsigned long id : {brief, stays, twice, twice})
    event(puFoxTest::EVENT_PLATFORM_ADDED, id);
  for (unsigned long id : {brief, old, twice})
  {
    PIData::removePlatformBeamOrGate(id, true);
    event(puFoxTest::EVENT_PLATFORM_REMOVED, id);
  }
  ASSERT_TRUE(eventsHandled(list));
  EXPECT_EQ((std::vector<std::string>{"Stays\t0\t0"}), rows(list));
  EXPECT_EQ(std::string::npos, console.str().find("refused")) << console.str();
  for (const auto& entry : journal().entries())
    for (unsigned long gone : {brief, twice})
      EXPECT_NE(gone, entry.sent.id) << korvStandin::formatJournalEntry(entry);
  host().setConsole(nullptr);
  stage.reset();  // the list goes before its manager
}

// A live feed whose events never pause for 50 ms (platforms heard every few
// milliseconds) is still shown: the burst is handled at the latest half a second after
// its first event instead of being put off for as long as the feed lasts.
TEST_F(PlatformListTest, EventsThatNeverPauseAreShownWithinHalfASecond)
{
  PlatformList* list = makeList(nullptr, false, false);
  int sent = 0;
  for (; sent < 200 && list->getNumItems() == 0; ++sent)  // an event every 10 ms for 2 s
  {
    const unsigned long id = platform("P" + std::to_string(sent));
    list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_ADDED), const_cast<unsigned long*>(&id));
    foxtest::pumpUntil([] { return false; }, 10);
  }
  EXPECT_GT(list->getNumItems(), 0) << "nothing of " << sent << " platforms added 10 ms apart was shown";
  EXPECT_LT(sent, 200);
}

TEST_F(PlatformListTest, CustomFiltersKeepPlatformsOut)
{
  PlatformList* list = makeList(nullptr, false, false);
  std::vector<unsigned long> ids;
  for (const char* name : {"A", "B", "C", "D"})
    ids.push_back(platform(name));
  EvenIdsOut evens;
  list->addCustomFilter(&evens);
  list->addCustomFilter(&evens);
  EXPECT_EQ(2u, list->getCustomFilters().size());
  for (unsigned long id : list->getPassingPlatforms())
    EXPECT_EQ(1u, id % 2);
  EXPECT_EQ(2, list->getNumItems());
  list->removeCustomFilter(&evens);
  EXPECT_TRUE(list->getCustomFilters().empty());
  EXPECT_EQ(4, list->getNumItems());
}

TEST_F(PlatformListTest, TheFilterDialogFiltersAndRefreshesAtOnce)
{
  PUCategoryFilter::Manager manager;
  PlatformList* list = makeList(&manager, false, false);
  ASSERT_NE(nullptr, list->filterDialog());
  EXPECT_STREQ("Filter Platforms", list->filterDialog()->dialogBox()->getTitle().text());
  EXPECT_EQ(list, list->filterDialog()->dialogBox()->getOwner());
  EXPECT_NE(0u, list->filterDialog()->dialogBox()->id());  // created with the list
  platform("Alpha");
  platform("Bravo");
  list->refreshList();
  ASSERT_EQ(2, list->getNumItems());

  // Typing into the dialog's name field refreshes the list at once.
  FilterFrame* frame = list->filterDialog()->frame();
  FXTextField* field = nullptr;
  std::function<void(FXWindow*)> find = [&](FXWindow* w) {
    for (; w != nullptr && field == nullptr; w = w->getNext())
    {
      if (w->isMemberOf(FXMETACLASS(FXTextField)) && w->getSelector() == FilterFrame::ID_NAME_EXPRESSION)
        field = static_cast<FXTextField*>(w);
      else
        find(w->getFirst());
    }
  };
  find(frame->getFirst());
  ASSERT_NE(nullptr, field);
  for (const char* key : {"^", "A"})
  {
    FXEvent press = foxtest::keyEvent(SEL_KEYPRESS, key[0], 0, key);
    field->handle(field, FXSEL(SEL_KEYPRESS, 0), &press);
  }
  EXPECT_EQ((std::vector<std::string>{"Alpha"}), rows(list));

  // A platform the filter rejects gets no row when it is added.
  SizeObserver observer;
  list->addObserver(&observer);
  const unsigned long charlie = platform("Charlie");
  const unsigned long able = platform("Able");
  list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_ADDED), const_cast<unsigned long*>(&charlie));
  list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_ADDED), const_cast<unsigned long*>(&able));
  ASSERT_TRUE(eventsHandled(list));
  EXPECT_EQ((std::vector<std::string>{"Able", "Alpha"}), rows(list));
  EXPECT_EQ((std::vector<unsigned long>{2}), observer.sizes);
  list->removeObserver(&observer);

  // The entity state goes to the dialog.
  list->setEntityStateFilter(FilterFrame::NOT_ACTIVE);
  EXPECT_EQ(FilterFrame::NOT_ACTIVE, list->entityStateFilter());
  EXPECT_EQ(FilterFrame::NOT_ACTIVE, frame->entityStateFilter());
  list->refreshList();
  EXPECT_EQ(0, list->getNumItems());
  display().fireEntityStatus({{able, false}});
  list->refreshList();
  EXPECT_EQ((std::vector<std::string>{"Able"}), rows(list));

  // The scenario-clear event reaches the dialog's frame.
  list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_SCENARIO_CLEARED), nullptr);
  EXPECT_FALSE(frame->doesPlatformMatch(able));

  list->showFilter();
  EXPECT_TRUE(list->filterDialog()->dialogBox()->shown());
  list->hideFilter();
  EXPECT_FALSE(list->filterDialog()->dialogBox()->shown());

  // Another manager brings another dialog; the same manager changes nothing.
  PUCategoryFilter::FilterDialog* first = list->filterDialog();
  list->setFilterManager(&manager);
  EXPECT_EQ(first, list->filterDialog());
  PUCategoryFilter::Manager other;
  list->setFilterManager(&other);
  EXPECT_NE(nullptr, list->filterDialog());
  EXPECT_EQ(FilterFrame::ACTIVE_AND_NOT_ACTIVE, list->entityStateFilter());
  list->setFilterManager(nullptr);
  EXPECT_EQ(nullptr, list->filterDialog());
  stage.reset();  // the list goes before its managers
}

TEST_F(PlatformListTest, AListWithoutAFilterManagerHasNoDialog)
{
  PlatformList* list = makeList(nullptr, false, false);
  EXPECT_EQ(nullptr, list->filterDialog());
  EXPECT_EQ(FilterFrame::ACTIVE_AND_NOT_ACTIVE, list->entityStateFilter());
  list->showFilter();
  list->hideFilter();
  list->setEntityStateFilter(FilterFrame::ACTIVE);
  EXPECT_EQ(FilterFrame::ACTIVE_AND_NOT_ACTIVE, list->entityStateFilter());
  // Only the manager is kept: the dialog comes with a list built on one.
  PUCategoryFilter::Manager manager;
  list->setFilterManager(&manager);
  EXPECT_EQ(nullptr, list->filterDialog());
  EXPECT_STREQ("PlatformList", list->getClassName());
}

TEST_F(PlatformListTest, NoScenarioEmptiesTheList)
{
  PlatformList* list = makeList(nullptr, false, false);
  platform("A");
  list->refreshList();
  ASSERT_EQ(1, list->getNumItems());
  scenario().clear();
  list->refreshList();
  EXPECT_EQ(0, list->getNumItems());
}
}

// The rows of a burst of removals all go in one pass at its end; what the list shows
// afterwards is what removing them one by one in the burst's order showed: the rows
// that stay in their order, the selection of the rows that stay, one word to the
// target when a selected row went, the observers told once. A platform removed and
// added again in the burst gets a new row; one added twice gets one row.
TEST_F(PlatformListTest, RemovalsInAnyOrderAddsAndReAddsInOneBurst)
{
  enum Kind
  {
    ADD = puFoxTest::EVENT_PLATFORM_ADDED,
    REMOVE = puFoxTest::EVENT_PLATFORM_REMOVED,
    GONE = 100  // removed from the host, then told
  };
  struct Case
  {
    const char* what;
    std::vector<std::string> selected;
    std::vector<std::pair<Kind, std::string>> events;  // "G" and "H" are new
    std::vector<std::string> rows;
    std::vector<std::string> selectedAfter;
    std::size_t commands;
    std::vector<unsigned long> sizes;
  };
  const std::vector<Case> cases = {
      {"from the top", {"E"}, {{GONE, "A"}, {GONE, "B"}, {GONE, "C"}}, {"D", "E", "F"}, {"E"}, 0, {3}},
      {"from the bottom up", {}, {{GONE, "F"}, {GONE, "E"}, {GONE, "D"}}, {"A", "B", "C"}, {}, 0, {3}},
      {"scattered, a selected one among them",
       {"B", "C"},
       {{GONE, "E"}, {GONE, "A"}, {GONE, "C"}},
       {"B", "D", "F"},
       {"B"},
       1,
       {3}},
      {"two selected ones: one word", {"A", "F"}, {{GONE, "F"}, {GONE, "A"}}, {"B", "C", "D", "E"}, {}, 1, {4}},
      {"every row", {"C"}, {{GONE, "D"}, {GONE, "B"}, {GONE, "F"}, {GONE, "A"}, {GONE, "E"}, {GONE, "C"}},
       {}, {}, 1, {0}},
      {"a removal told twice", {}, {{GONE, "B"}, {REMOVE, "B"}}, {"A", "C", "D", "E", "F"}, {}, 0, {5}},
      {"adds and removals mixed",
       {"D"},
       {{ADD, "H"}, {GONE, "B"}, {ADD, "G"}, {GONE, "F"}, {ADD, "H"}},
       {"A", "C", "D", "E", "G", "H"},
       {"D"},
       0,
       {}},
      {"removed and added again: a new row",
       {"C"},
       {{REMOVE, "C"}, {ADD, "C"}, {ADD, "C"}, {ADD, "A"}},
       {"A", "B", "C", "D", "E", "F"},
       {},
       1,
       {}},
      {"added, then removed again", {}, {{ADD, "C"}, {REMOVE, "C"}}, {"A", "B", "D", "E", "F"}, {}, 0, {5}},
      {"removed before any add, added and removed again: gone",
       {},
       {{REMOVE, "C"}, {ADD, "G"}, {ADD, "C"}, {GONE, "C"}},
       {"A", "B", "D", "E", "F", "G"},
       {},
       0,
       {}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    stage = std::make_unique<foxtest::Stage>(500, 400);
    scenario().clear();
    startScenario();
    owner.messages.clear();
    std::map<std::string, unsigned long> ids;
    for (const char* name : {"C", "A", "F", "B", "E", "D"})
      ids[name] = platform(name);
    PlatformList* list = makeList(nullptr, false, false);
    list->refreshList();
    for (const std::string& name : c.selected)
      ASSERT_EQ(0, list->select(ids[name]));
    SizeObserver observer;
    list->addObserver(&observer);
    for (const auto& [kind, name] : c.events)
    {
      if (ids.count(name) == 0)
        ids[name] = platform(name);
      if (kind == GONE)
        PIData::removePlatformBeamOrGate(ids[name], true);
      unsigned long id = ids[name];
      list->listenToPIAppEvents(appEvent(kind == ADD ? ADD : REMOVE), &id);
    }
    ASSERT_TRUE(eventsHandled(list));
    EXPECT_EQ(c.rows, rows(list));
    std::vector<std::string> selected;
    for (unsigned long id : list->getSelections())
    {
      for (const auto& [name, known] : ids)
        if (known == id)
          selected.push_back(name);
    }
    EXPECT_EQ(c.selectedAfter, selected);
    EXPECT_EQ(c.commands, commands(list));
    EXPECT_EQ(c.sizes, observer.sizes);
    for (FXint i = 0; i < list->getNumItems(); ++i)
      EXPECT_EQ(ids[rows(list)[static_cast<std::size_t>(i)]], list->indexToID(i));
    list->removeObserver(&observer);
  }
}

// A row the list did not make (appended through FOX's own calls, without a record) goes
// with the next pass that removes a row, as the rows of platforms gone do.
TEST_F(PlatformListTest, ARowWithoutARecordGoesWithTheNextRemoval)
{
  std::map<std::string, unsigned long> ids;
  for (const char* name : {"C", "A", "B"})
    ids[name] = platform(name);
  PlatformList* list = makeList(nullptr, false, false);
  list->refreshList();
  list->appendItem("X");
  ASSERT_EQ((std::vector<std::string>{"A", "B", "C", "X"}), rows(list));
  PIData::removePlatformBeamOrGate(ids["B"], true);
  list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_REMOVED), &ids["B"]);
  ASSERT_TRUE(eventsHandled(list));
  EXPECT_EQ((std::vector<std::string>{"A", "C"}), rows(list));
  EXPECT_EQ(ids["C"], list->indexToID(1));
  // The next removal tells the rows apart by their address again.
  list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_REMOVED), &ids["A"]);
  ASSERT_TRUE(eventsHandled(list));
  EXPECT_EQ((std::vector<std::string>{"C"}), rows(list));
}

// The rows of a burst go together, without FOX's removeItem; the icon list's marks
// (anchor, current, extent, cursor, the row made visible), the selection and the focus
// end as FOX's removeItem one row at a time leaves them, in either selection mode.
TEST_F(PlatformListTest, ABurstOfRemovalsLeavesTheListAsFoxsRemovalsOneByOne)
{
  constexpr int ROWS = 8;
  std::vector<std::string> names;
  std::vector<unsigned long> ids;
  for (int i = 0; i < ROWS; ++i)
  {
    names.push_back(std::string(1, static_cast<char>('A' + i)));
    ids.push_back(platform(names.back()));
  }
  unsigned int seed = 7;
  const auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned int>(n));
  };
  std::unique_ptr<foxtest::Stage> foxStage;
  int focused = 0;
  for (FXuint mode : {ICONLIST_EXTENDEDSELECT, ICONLIST_BROWSESELECT})
  {
    for (int round = 0; round < 120; ++round)
    {
      stage = std::make_unique<foxtest::Stage>(500, 400);
      foxStage = std::make_unique<foxtest::Stage>(500, 400);
      auto* ours = new MarkedPlatformList(stage->window(), mode);
      auto* fox = new MarkedIconList(foxStage->window(), mode);
      stage->show();
      foxStage->show();
      ours->refreshList();
      for (const std::string& name : names)
        fox->appendItem(name.c_str());
      ASSERT_EQ(ROWS, ours->getNumItems());
      // Marks anywhere on the rows or none; a few rows selected; the current row focused.
      std::vector<FXint> marks;
      for (int k = 0; k < 5; ++k)
        marks.push_back(next(ROWS + 1) - 1);
      ours->setMarks(marks);
      fox->setMarks(marks);
      for (int i = 0; i < ROWS; ++i)
      {
        if (next(3) == 0)
        {
          ours->selectItem(i, false);
          fox->selectItem(i, false);
        }
        if (i == marks[1])
        {
          ours->getItem(i)->setFocus(TRUE);
          fox->getItem(i)->setFocus(TRUE);
        }
      }
      ASSERT_EQ(fox->state(), ours->state());

      std::vector<int> order(ROWS);
      for (int i = 0; i < ROWS; ++i)
        order[static_cast<std::size_t>(i)] = i;
      for (int i = ROWS - 1; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(next(i + 1))]);
      order.resize(static_cast<std::size_t>(1 + next(ROWS)));
      // Half the rounds with the lists focused, as the window system tells it.
      const bool withFocus = round % 2 == 1;
      FXEvent focusIn{};
      focusIn.type = SEL_FOCUSIN;
      if (withFocus)
        fox->handle(fox, FXSEL(SEL_FOCUSIN, 0), &focusIn);
      for (int row : order)
      {
        for (FXint i = 0; i < fox->getNumItems(); ++i)
          if (fox->getItemText(i) == names[static_cast<std::size_t>(row)].c_str())
          {
            fox->removeItem(i, false);
            break;
          }
      }
      const std::string expected = fox->state();
      if (withFocus)
      {
        ours->handle(ours, FXSEL(SEL_FOCUSIN, 0), &focusIn);
        focused += ours->hasFocus() && expected.find("focus") != std::string::npos ? 1 : 0;
      }
      for (int row : order)
      {
        unsigned long id = ids[static_cast<std::size_t>(row)];
        ours->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_REMOVED), &id);
      }
      // The timer's handler at once: no layout or pointer event between (they would
      // move the marks themselves).
      foxtest::app()->removeTimeout(ours, PlatformList::ID_TIMEOUT_APP_EVENT);
      ours->handle(ours, FXSEL(SEL_TIMEOUT, PlatformList::ID_TIMEOUT_APP_EVENT), nullptr);
      ASSERT_EQ(expected, ours->state()) << "mode " << mode << ", round " << round << ", marks " << marks[0] << " "
                                         << marks[1] << " " << marks[2] << " " << marks[3] << " " << marks[4];
    }
  }
  EXPECT_GT(focused, 0) << "no round had the lists focused";
}

// FOX's icon list measures every row (its text's width and its height) each time it is
// laid out, after every pass of a burst; the platform list's rows give their size as
// FOX's measure would, in the detailed mode without measuring them, and otherwise by
// FOX's measure: rows with and without a text, a small icon given and taken, a font of
// another size, the icon modes, a row made elsewhere.
TEST_F(PlatformListTest, TheRowsSizeIsFoxsMeasureOfEveryRow)
{
  struct Case
  {
    const char* what;
    FXuint mode;
    std::vector<std::string> names;  // the platforms' names
    std::function<void(SizedPlatformList&, FXIcon*, FXFont*)> change;
  };
  const auto nothing = [](SizedPlatformList&, FXIcon*, FXFont*) {};
  const std::vector<Case> cases = {
      {"no rows", ICONLIST_DETAILED, {}, nothing},
      {"rows with texts", ICONLIST_DETAILED, {"alpha", "bravo", "charlie"}, nothing},
      {"a row without a text among them", ICONLIST_DETAILED, {"alpha", "", "charlie"}, nothing},
      {"rows without texts", ICONLIST_DETAILED, {"", ""}, nothing},
      {"a row's text taken", ICONLIST_DETAILED, {"alpha", "bravo"},
       [](SizedPlatformList& list, FXIcon*, FXFont*) {
         list.setItemText(0, "");
         list.setItemText(1, "");
       }},
      {"a row's text given", ICONLIST_DETAILED, {"", ""},
       [](SizedPlatformList& list, FXIcon*, FXFont*) { list.setItemText(1, "bravo"); }},
      {"a small icon given", ICONLIST_DETAILED, {"alpha", "bravo"},
       [](SizedPlatformList& list, FXIcon* icon, FXFont*) { list.setItemMiniIcon(1, icon); }},
      {"a small icon given and taken", ICONLIST_DETAILED, {"alpha", "bravo"},
       [](SizedPlatformList& list, FXIcon* icon, FXFont*) {
         list.setItemMiniIcon(1, icon);
         list.setItemMiniIcon(1, nullptr);
       }},
      {"a row with a small icon removed", ICONLIST_DETAILED, {"alpha", "bravo"},
       [](SizedPlatformList& list, FXIcon* icon, FXFont*) {
         list.setItemMiniIcon(1, icon);
         unsigned long id = list.indexToID(1);
         list.listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_REMOVED), &id);
         foxtest::app()->removeTimeout(&list, PlatformList::ID_TIMEOUT_APP_EVENT);
         list.handle(&list, FXSEL(SEL_TIMEOUT, PlatformList::ID_TIMEOUT_APP_EVENT), nullptr);
         ASSERT_EQ(1, list.getNumItems());
       }},
      {"a larger font", ICONLIST_DETAILED, {"alpha", "", "charlie"},
       [](SizedPlatformList& list, FXIcon*, FXFont* font) { list.setFont(font); }},
      {"a wider header", ICONLIST_DETAILED, {"alpha"},
       [](SizedPlatformList& list, FXIcon*, FXFont*) { list.setHeaderSize(0, 333); }},
      {"small icons", ICONLIST_MINI_ICONS, {"alpha", "", "a much longer name"}, nothing},
      {"big icons", ICONLIST_BIG_ICONS, {"alpha", "", "a much longer name"}, nothing},
      {"spacing by the widest", ICONLIST_DETAILED | ICONLIST_AUTOSIZE, {"alpha", "a much longer name"}, nothing},
      {"a row made elsewhere", ICONLIST_DETAILED, {"alpha"},
       [](SizedPlatformList& list, FXIcon*, FXFont*) { list.appendItem(new FXIconItem("")); }},
  };
  FXColor pixels[16 * 24] = {};
  FXIcon icon(foxtest::app(), pixels, 0, 0, 16, 24);
  icon.create();
  FXFont larger(foxtest::app(), "helvetica", 24);
  larger.create();
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    stage = std::make_unique<foxtest::Stage>(500, 400);
    scenario().clear();
    startScenario();
    for (const std::string& name : c.names)
      platform(name);
    auto* list = new SizedPlatformList(stage->window(), c.mode);
    stage->show();
    list->refreshList();
    ASSERT_EQ(static_cast<FXint>(c.names.size()), list->getNumItems());
    c.change(*list, &icon, &larger);
    const std::string ours = list->ourSize();
    EXPECT_EQ(list->foxSize(), ours);
    list->setFont(stage->window()->getApp()->getNormalFont());
    stage.reset();
  }
}

// The list is laid out after every pass of a burst: in the detailed mode the layout
// measures no row (FOX's measures every row, each asking the font for its height: at
// 200,000 rows, 200,000 rows and texts read from all over the memory at every pass).
TEST_F(PlatformListTest, ALayoutMeasuresNoRow)
{
  CountingFont font(foxtest::app(), "helvetica", 12);
  font.create();
  PlatformList* list = makeList(nullptr, true, false);
  list->setFont(&font);
  std::vector<unsigned long> ids;
  for (int k = 0; k < 50; ++k)
    ids.push_back(platform("P" + std::to_string(k)));
  for (unsigned long id : ids)
    list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_ADDED), &id);
  ASSERT_TRUE(eventsHandled(list));
  ASSERT_EQ(50, list->getNumItems());
  font.asked = 0;
  list->recalc();
  list->layout();
  EXPECT_EQ(50 * (font.getFontHeight() + 4), list->getContentHeight());
  EXPECT_LE(font.asked, 2);
  list->setFont(stage->window()->getApp()->getNormalFont());
}

// The list sorts its rows itself (a merge sort; FOX's is a shell sort): the rows end in
// the order of FOX's sort with the same comparison, the current row stays current and
// the other marks stay where they were, as FOX leaves them.
TEST_F(PlatformListTest, SortingLeavesTheRowsAndMarksAsFoxsSort)
{
  const std::vector<std::string> names = {"delta", "Alpha", "echo", "bravo", "Charlie", "alpha", "foxtrot", "golf"};
  for (const std::string& name : names)
    platform(name);
  std::unique_ptr<foxtest::Stage> foxStage = std::make_unique<foxtest::Stage>(500, 400);
  auto* ours = new MarkedPlatformList(stage->window(), ICONLIST_EXTENDEDSELECT);
  auto* fox = new MarkedIconList(foxStage->window(), ICONLIST_EXTENDEDSELECT);
  stage->show();
  foxStage->show();
  ours->refreshList();  // ascending
  std::vector<std::string> ascending = names;
  std::sort(ascending.begin(), ascending.end());
  for (const std::string& name : ascending)
    fox->appendItem(name.c_str());
  fox->setSortFunc([](const FXIconItem* a, const FXIconItem* b) { return compare(b->getText(), a->getText()); });
  for (FXint currentRow : {-1, 0, 3, 7})
  {
    const std::vector<FXint> marks = {2, currentRow, 5, 1, 6};
    ours->setMarks(marks);
    fox->setMarks(marks);
    ASSERT_EQ(fox->state(), ours->state());
    clickHeader(ours, 0);  // descending
    fox->sortItems();
    EXPECT_EQ(fox->state(), ours->state()) << "current row " << currentRow;
    // Back to ascending on both.
    clickHeader(ours, 0);
    fox->setSortFunc([](const FXIconItem* a, const FXIconItem* b) { return compare(a->getText(), b->getText()); });
    fox->sortItems();
    EXPECT_EQ(fox->state(), ours->state()) << "current row " << currentRow;
    fox->setSortFunc([](const FXIconItem* a, const FXIconItem* b) { return compare(b->getText(), a->getText()); });
  }
}

// Long bursts of removals and refreshes that find many rows gone leave the rows that
// stay, each still found by its platform: the list then follows further events for them.
TEST_F(PlatformListTest, ManyRowsGoingAtOnceLeaveTheRestFollowingTheHost)
{
  constexpr int PLATFORMS = 300;
  std::vector<unsigned long> ids;
  std::map<unsigned long, std::string> nameOf;
  for (int k = 0; k < PLATFORMS; ++k)
  {
    const std::string name = "P" + std::to_string(1000 + (k * 7919) % 1000);
    ids.push_back(platform(name));
    nameOf[ids.back()] = name;
  }
  const auto expected = [&](const std::vector<unsigned long>& listed) {
    std::vector<std::string> names;
    for (unsigned long id : listed)
      names.push_back(nameOf[id]);
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto send = [](PlatformList* list, int event, std::vector<unsigned long> which) {
    for (unsigned long& id : which)
      list->listenToPIAppEvents(appEvent(event), &id);
    return eventsHandled(list);
  };
  struct Filter : PUPlatformList::CustomFilter
  {
    std::set<unsigned long> out;
    bool passesFilter(const unsigned long& id) override { return out.count(id) == 0; }
  } filter;
  PlatformList* list = makeList(nullptr, false, false);
  list->addCustomFilter(&filter);
  std::vector<unsigned long> shuffled = ids;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(17));
  std::vector<unsigned long> gone(shuffled.begin(), shuffled.begin() + 200);
  std::vector<unsigned long> staying(shuffled.begin() + 200, shuffled.end());

  SCOPED_TRACE("200 of 300 removed in one burst");
  ASSERT_TRUE(send(list, puFoxTest::EVENT_PLATFORM_REMOVED, gone));
  EXPECT_EQ(expected(staying), rows(list));
  SCOPED_TRACE("the rows left still follow their platforms' removals, the others come back");
  ASSERT_TRUE(send(list, puFoxTest::EVENT_PLATFORM_REMOVED, {staying[0], staying[1]}));
  ASSERT_TRUE(send(list, puFoxTest::EVENT_PLATFORM_ADDED, gone));
  std::vector<unsigned long> listed(staying.begin() + 2, staying.end());
  listed.insert(listed.end(), gone.begin(), gone.end());
  EXPECT_EQ(expected(listed), rows(list));

  SCOPED_TRACE("a refresh finding 150 rows gone (and the two removed by events back: the host has them)");
  filter.out.insert(shuffled.begin(), shuffled.begin() + 150);
  list->refreshList();
  listed.assign(shuffled.begin() + 150, shuffled.end());
  EXPECT_EQ(expected(listed), rows(list));
  ASSERT_TRUE(send(list, puFoxTest::EVENT_PLATFORM_REMOVED, {listed[0]}));
  listed.erase(listed.begin());
  EXPECT_EQ(expected(listed), rows(list));

  SCOPED_TRACE("a refresh finding every row gone, then platforms back");
  filter.out.insert(ids.begin(), ids.end());
  list->refreshList();
  EXPECT_TRUE(rows(list).empty());
  filter.out.clear();
  ASSERT_TRUE(send(list, puFoxTest::EVENT_PLATFORM_ADDED, {ids[3], ids[4]}));
  EXPECT_EQ(expected({ids[3], ids[4]}), rows(list));
  ASSERT_TRUE(send(list, puFoxTest::EVENT_PLATFORM_REMOVED, {ids[3]}));
  EXPECT_EQ(expected({ids[4]}), rows(list));
  for (FXint i = 0; i < list->getNumItems(); ++i)
    EXPECT_EQ(nameOf[list->indexToID(i)], rows(list)[static_cast<std::size_t>(i)]);
  list->removeCustomFilter(&filter);
}

// New rows merged into the sorted ones leave the current row current, wherever it is
// and wherever the new rows go.
TEST_F(PlatformListTest, NewRowsMergedInKeepTheCurrentRow)
{
  for (FXint currentRow : {-1, 0, 1, 2, 3})
  {
    SCOPED_TRACE("current row " + std::to_string(currentRow));
    stage = std::make_unique<foxtest::Stage>(500, 400);
    scenario().clear();
    startScenario();
    for (const char* name : {"H", "B", "F", "D"})
      platform(name);
    auto* list = new MarkedPlatformList(stage->window(), ICONLIST_EXTENDEDSELECT);
    stage->show();
    list->refreshList();
    list->setCurrentItem(currentRow);
    const std::string before = currentRow >= 0 ? list->getItemText(currentRow).text() : "";
    for (const char* name : {"I", "A", "E", "C", "G", "A2"})
    {
      unsigned long id = platform(name);
      list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_ADDED), &id);
    }
    ASSERT_TRUE(eventsHandled(list));
    EXPECT_EQ((std::vector<std::string>{"A", "A2", "B", "C", "D", "E", "F", "G", "H", "I"}), rows(list));
    const FXint current = list->getCurrentItem();
    EXPECT_EQ(before, current >= 0 ? list->getItemText(current).text() : "");
  }
}

// A burst longer than a pass is handled in passes one right after the other (here a
// pass reads the clock every 64 events and ends at once): each pass shows what it
// handled, sorted, and the last leaves the list as one pass would have.
TEST_F(PlatformListTest, ALongBurstIsHandledInPassesRightAfterEachOther)
{
  PlatformList* list = makeList(nullptr, false, false);
  list->setLongestPass(std::chrono::milliseconds(0));
  SizeObserver observer;
  list->addObserver(&observer);
  std::vector<unsigned long> ids;
  std::vector<std::string> names;
  for (int k = 0; k < 300; ++k)
  {
    names.push_back("P" + std::to_string(1000 + (k * 7919) % 1000));
    ids.push_back(platform(names.back()));
  }
  for (unsigned long id : ids)
    list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_ADDED), &id);
  // The first pass: 64 events, its rows sorted; the rest comes at once after.
  foxtest::app()->removeTimeout(list, PlatformList::ID_TIMEOUT_APP_EVENT);
  list->handle(list, FXSEL(SEL_TIMEOUT, PlatformList::ID_TIMEOUT_APP_EVENT), nullptr);
  EXPECT_EQ(64, list->getNumItems());
  std::vector<std::string> shown = rows(list);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_TRUE(foxtest::app()->hasChore(list, PlatformList::ID_TIMEOUT_APP_EVENT));
  EXPECT_FALSE(foxtest::app()->hasTimeout(list, PlatformList::ID_TIMEOUT_APP_EVENT));
  // A removal that comes meanwhile is handled after what was queued before it.
  const unsigned long gone = ids[200];
  PIData::removePlatformBeamOrGate(gone, true);
  list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_REMOVED), const_cast<unsigned long*>(&gone));
  ASSERT_TRUE(eventsHandled(list));
  EXPECT_GT(observer.sizes.size(), 2u);
  std::vector<std::string> expected;
  for (std::size_t k = 0; k < names.size(); ++k)
    if (k != 200)
      expected.push_back(names[k]);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, rows(list));
  EXPECT_EQ(static_cast<unsigned long>(expected.size()), observer.sizes.back());
  list->removeObserver(&observer);
}

// A click that comes while a long burst is handled in passes is handled before the
// next pass: the passes wait while the window system's input does, so a person's click
// or key waits for one pass at most (each pass may take a tenth of a second), not for
// one more pass at every event it brings.
TEST_F(PlatformListTest, InputThatComesDuringALongBurstIsHandledBeforeItsNextPass)
{
  PlatformList* list = makeList(nullptr, false, false);
  foxtest::Recorder clicks;
  auto* button = new FXButton(stage->window(), "Other", nullptr, &clicks, 7);
  stage->show();
  list->setLongestPass(std::chrono::milliseconds(0));
  std::vector<unsigned long> ids;
  for (int k = 0; k < 300; ++k)
    ids.push_back(platform("P" + std::to_string(k)));
  for (unsigned long id : ids)
    list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_ADDED), &id);
  foxtest::app()->removeTimeout(list, PlatformList::ID_TIMEOUT_APP_EVENT);
  list->handle(list, FXSEL(SEL_TIMEOUT, PlatformList::ID_TIMEOUT_APP_EVENT), nullptr);
  ASSERT_EQ(64, list->getNumItems());

  // A click on another window as the X server brings it, then FOX's loop a step at a
  // time while input waits.
  auto* display = static_cast<Display*>(foxtest::app()->getDisplay());
  for (const int type : {ButtonPress, ButtonRelease})
  {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = static_cast<Window>(button->id());
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.x = event.xbutton.y = 3;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    ASSERT_NE(0, XSendEvent(display, event.xbutton.window, False, NoEventMask, &event));
  }
  XSync(display, False);
  ASSERT_GT(XEventsQueued(display, QueuedAlready), 0);
  for (int step = 0; step < 100 && XEventsQueued(display, QueuedAfterReading) > 0; ++step)
    foxtest::app()->runOneEvent(false);
  const std::vector<FXuint> got = clicks.types();
  EXPECT_NE(std::find(got.begin(), got.end(), static_cast<FXuint>(SEL_LEFTBUTTONPRESS)), got.end()) << "the click";
  EXPECT_EQ(64, list->getNumItems()) << "no pass before the click was handled";
  ASSERT_TRUE(eventsHandled(list));
  EXPECT_EQ(300, list->getNumItems());
}

// Rows that sort equal keep the order they came in, however they were sorted: by a full
// refresh (the host's order), by a burst handled in one pass or in passes whose new rows
// are merged into the sorted ones (the events' order), and by a header click in either
// direction (the order before the click). Sorts that do not keep it keep it on short
// lists all the same: the lists here are long.
TEST_F(PlatformListTest, RowsThatSortEqualKeepTheirOrderInLongLists)
{
  constexpr int PLATFORMS = 240;
  const std::vector<std::string> names = {"Kilo", "Alpha", "Mike", "Echo"};
  // Ids in the host's order; each name's platforms in the order they were made.
  std::vector<unsigned long> ids;
  std::map<unsigned long, std::string> nameOf;
  for (int k = 0; k < PLATFORMS; ++k)
  {
    const std::string& name = names[static_cast<std::size_t>((k * 7 + k / 5) % 4)];
    ids.push_back(platform(name));
    nameOf[ids.back()] = name;
  }
  std::vector<unsigned long> shuffled = ids;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  // The rows a stable sort of `order` by name gives.
  const auto byName = [&](std::vector<unsigned long> order, bool reverse) {
    std::stable_sort(order.begin(), order.end(), [&](unsigned long a, unsigned long b) {
      return reverse ? nameOf[b] < nameOf[a] : nameOf[a] < nameOf[b];
    });
    return order;
  };
  const auto shown = [](const PlatformList* list) {
    std::vector<unsigned long> out;
    for (FXint i = 0; i < list->getNumItems(); ++i)
      out.push_back(list->indexToID(i));
    return out;
  };
  const auto burst = [&](PlatformList* list, const std::vector<unsigned long>& order) {
    for (unsigned long id : order)
      list->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_ADDED), &id);
    return eventsHandled(list);
  };

  {
    SCOPED_TRACE("a full refresh");
    PlatformList* list = makeList(nullptr, false, false);
    list->refreshList();
    EXPECT_EQ(byName(ids, false), shown(list));
    SCOPED_TRACE("a click on the name's header, and another");
    clickHeader(list, 0);
    EXPECT_EQ(byName(ids, true), shown(list));
    clickHeader(list, 0);
    EXPECT_EQ(byName(ids, false), shown(list));
  }
  {
    SCOPED_TRACE("a burst in one pass");
    PlatformList* list = makeList(nullptr, false, false);
    ASSERT_TRUE(burst(list, shuffled));
    EXPECT_EQ(byName(shuffled, false), shown(list));
  }
  {
    SCOPED_TRACE("a burst in passes of 64 events, each merged into the rows before");
    PlatformList* list = makeList(nullptr, false, false);
    list->setLongestPass(std::chrono::milliseconds(0));
    ASSERT_TRUE(burst(list, shuffled));
    EXPECT_EQ(byName(shuffled, false), shown(list));
  }
  {
    SCOPED_TRACE("a few rows merged into many, then many into few");
    PlatformList* list = makeList(nullptr, false, false);
    std::vector<unsigned long> first(shuffled.begin(), shuffled.begin() + 200);
    std::vector<unsigned long> few(shuffled.begin() + 200, shuffled.begin() + 206);
    std::vector<unsigned long> rest(shuffled.begin() + 206, shuffled.end());
    ASSERT_TRUE(burst(list, first));
    ASSERT_TRUE(burst(list, few));
    ASSERT_TRUE(burst(list, rest));
    EXPECT_EQ(byName(shuffled, false), shown(list));
  }
  {
    SCOPED_TRACE("the point count's header: rows of one count stay in the order of their names");
    scenario().clear();
    startScenario();
    std::vector<std::pair<int, std::string>> made;
    for (int k = 0; k < PLATFORMS / 2; ++k)
    {
      const std::string name = "P" + std::to_string(1000 + (k * 37) % 1000);
      made.emplace_back(k % 3, name);
      platform(name, "", k % 3);
    }
    PlatformList* list = makeList(nullptr, false, true);
    list->refreshList();
    std::sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<std::pair<int, std::string>> expected = made;
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    clickHeader(list, 1);  // descending
    std::vector<std::string> want;
    for (const auto& [points, name] : expected)
      want.push_back(name + "\t" + std::to_string(points));
    EXPECT_EQ(want, rows(list));
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    clickHeader(list, 1);  // ascending
    want.clear();
    for (const auto& [points, name] : expected)
      want.push_back(name + "\t" + std::to_string(points));
    EXPECT_EQ(want, rows(list));
  }
}
