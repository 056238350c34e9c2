// The plug-in as the host loads it: libpairmeter.so in the stand-in host with the
// test main's FOX application as the host's toolkit, driven by client messages.

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/binding/PIFunctionParams.h"
#include "framework/binding/PIRecords.h"
#include "framework/data/PIDataEntities.h"
#include "plugins/pairmeter/RangeOptionsDialog.h"
#include "plugins/pairmeter/RangePairDialog.h"
#include "plugins/pairmeter/TavenRangeDialog.h"
#include "plugins/pairmeter/tests/PairmeterTestSupport.h"
#include "standin/host/CommandLine.h"
#include "standin/host/PluginLoader.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/HostRegistry.h"
#include "standin/host/gui/WidgetDriver.h"

using namespace FX;
using korvStandin::LoadedPlugin;

namespace
{
class PluginTest : public pairmeterTest::PairmeterTest
{
protected:
  void SetUp() override
  {
    PairmeterTest::SetUp();
    std::string error;
    plugin = LoadedPlugin::open(std::string(std::getenv("KORV_PLUGIN_DIR")) + "/libpairmeter.so", error);
    ASSERT_TRUE(plugin) << error;
    plugin->initialize(host());
  }
  void TearDown() override
  {
    if (plugin)
    {
      plugin->close();
      plugin->cleanUp();
      plugin.reset();
    }
    PairmeterTest::TearDown();
  }
  int startUp()
  {
    korvStandin::ParsedArguments arguments({});
    return plugin->startUp(arguments);
  }
  void event(int kind, std::uint64_t* id = nullptr)
  {
    PIFunctionParams_t params;
    params.numbers[PI_PARAM_EVENT_KIND] = static_cast<unsigned long>(kind);
    params.pointers[PI_PARAM_EVENT_DATA] = id;
    plugin->dispatch(PI_CLIENT_LISTEN_TO_EVENTS, &params);
  }
  korvStandin::WidgetModel& widgets() { return host().family<korvStandin::GuiFamily>()->widgets(); }
  void chooseMenuItem()
  {
    const auto items =
        korvStandin::WidgetDriver(widgets()).findAll(nullptr, korvStandin::WidgetKind::MenuItem, "Range Data List...");
    ASSERT_EQ(1u, items.size());
    ASSERT_TRUE(korvStandin::WidgetDriver(widgets()).click(items[0]));
  }
  FXTopWindow* window(const char* title)
  {
    for (FXWindow* w = foxtest::app()->getRootWindow()->getFirst(); w != nullptr; w = w->getNext())
      if (w->isMemberOf(FXMETACLASS(FXTopWindow)) && static_cast<FXTopWindow*>(w)->getTitle() == title)
        return static_cast<FXTopWindow*>(w);
    for (FXWindow* w = foxtest::mainWindow()->getFirst(); w != nullptr; w = w->getNext())
      if (w->isMemberOf(FXMETACLASS(FXTopWindow)) && static_cast<FXTopWindow*>(w)->getTitle() == title)
        return static_cast<FXTopWindow*>(w);
    return nullptr;
  }
  static FXWindow* findByClass(FXWindow* w, const char* name)
  {
    for (FXWindow* child = w->getFirst(); child != nullptr; child = child->getNext())
    {
      if (std::string(child->getClassName()) == name)
        return child;
      if (FXWindow* found = findByClass(child, name))
        return found;
    }
    return nullptr;
  }
  // The pair chooser ("Add Range Pair"), shown, with its begin and end lists; what
  // is not found is null.
  struct PairChooser
  {
    FXTopWindow* window = nullptr;
    FXList* begin = nullptr;
    FXList* end = nullptr;
  };
  PairChooser pairChooser()
  {
    PairChooser c;
    c.window = window("Add Range Pair");
    if (c.window == nullptr)
      return c;
    c.window->show();
    c.begin = static_cast<FXList*>(findByClass(c.window, "FXList"));
    if (c.begin == nullptr)
      return c;
    for (FXWindow* w = c.begin->getParent()->getParent()->getNext(); w != nullptr && c.end == nullptr;
         w = w->getNext())
      c.end = static_cast<FXList*>(findByClass(w, "FXList"));
    return c;
  }

  std::unique_ptr<LoadedPlugin> plugin;
};

TEST_F(PluginTest, StartUpAddsTheMenuItemAndCloseWritesEveryKey)
{
  ASSERT_EQ(0, startUp());
  const auto items =
      korvStandin::WidgetDriver(widgets()).findAll(nullptr, korvStandin::WidgetKind::MenuItem, "Range Data List...");
  ASSERT_EQ(1u, items.size());
  const korvStandin::Widget* item = widgets().find(items[0]);
  ASSERT_NE(nullptr, item);
  ASSERT_NE(nullptr, item->icon);
  EXPECT_EQ(16, widgets().icon(item->icon)->width);
  EXPECT_EQ(nullptr, window("Range Data Dialog"));
  plugin->close();
  const auto& values = host().family<korvStandin::GuiFamily>()->registry().values();
  for (const char* key : {"CalculationMask", "AngleUnits", "DistanceUnits", "AltitudeUnits", "SpeedUnits", "Precision",
                          "EarthModel", "MagneticStyle", "MagneticNorth", "RangeRefreshRate", "ColumnWidth0",
                          "ColumnWidth24", "OnTopRangeData", "OnTopAddPair", "OnTopOptions", "FontDesc",
                          "ListForeground", "ListBackground", "WindowX", "WindowY", "WindowWidth", "WindowHeight"})
    EXPECT_EQ(1u, values.count(key)) << key;
  EXPECT_EQ("1000", values.at("RangeRefreshRate"));
  EXPECT_EQ("100", values.at("ColumnWidth24"));
  plugin->cleanUp();
  plugin.reset();
}

TEST_F(PluginTest, AChangedOnTopPreferenceRebuildsTheDialogWithAnEmptyList)
{
  std::uint64_t a = platform("A", 0.0, 0.0);
  std::uint64_t b = platform("B", 0.1, 0.0);
  host().family<korvStandin::GuiFamily>()->registry().setValue("OnTopRangeData", "0");
  ASSERT_EQ(0, startUp());
  chooseMenuItem();
  FXTopWindow* dialog = window("Range Data Dialog");
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(nullptr, dialog->getOwner());  // free-floating
  FXTopWindow* options = window("Range Options");
  ASSERT_NE(nullptr, options);
  // The options dialog's "Range Data Dialog" on-top check, then OK.
  FXCheckButton* onTop = nullptr;
  std::function<void(FXWindow*)> walk = [&](FXWindow* w) {
    for (FXWindow* child = w->getFirst(); child != nullptr; child = child->getNext())
    {
      if (child->isMemberOf(FXMETACLASS(FXCheckButton)) && static_cast<FXCheckButton*>(child)->getText() ==
                                                                 "Range Data Dialog")
        onTop = static_cast<FXCheckButton*>(child);
      walk(child);
    }
  };
  walk(options);
  ASSERT_NE(nullptr, onTop);
  options->show();
  onTop->setCheck(TRUE, TRUE);
  options->handle(options, FXSEL(SEL_COMMAND, RangeOptionsDialog::ID_OK_BUTTON), nullptr);
  // A pair in the old dialog, lost with it.
  const PairChooser found = pairChooser();
  ASSERT_NE(nullptr, found.end) << "the pair chooser and its two lists";
  FXTopWindow* chooser = found.window;
  FXList* begin = found.begin;
  FXList* end = found.end;
  ASSERT_EQ(2, begin->getNumItems());
  begin->selectItem(0);
  end->selectItem(1);
  chooser->handle(chooser, FXSEL(SEL_COMMAND, RangePairDialog::ID_ADD_PAIR), nullptr);
  EXPECT_EQ(1, static_cast<FXIconList*>(findByClass(dialog, "FXIconList"))->getNumItems());
  (void)a;
  (void)b;
  chooseMenuItem();
  FXTopWindow* rebuilt = window("Range Data Dialog");
  ASSERT_NE(nullptr, rebuilt);
  EXPECT_EQ(foxtest::mainWindow(), rebuilt->getOwner());
  auto* newRows = static_cast<FXIconList*>(findByClass(rebuilt, "FXIconList"));
  ASSERT_NE(nullptr, newRows);
  EXPECT_EQ(0, newRows->getNumItems());
}

TEST_F(PluginTest, EntityEventsReachTheListAndThePairChooser)
{
  std::uint64_t a = platform("A", 0.0, 0.0);
  std::uint64_t b = platform("B", 0.1, 0.0);
  std::uint64_t c = platform("C", 0.2, 0.0);
  ASSERT_EQ(0, startUp());
  event(4, &a);  // before the dialog: dropped
  chooseMenuItem();
  FXTopWindow* dialog = window("Range Data Dialog");
  ASSERT_NE(nullptr, dialog);
  EXPECT_TRUE(dialog->shown());
  auto* rows = static_cast<FXIconList*>(findByClass(dialog, "FXIconList"));
  ASSERT_NE(nullptr, rows);
  const PairChooser found = pairChooser();
  ASSERT_NE(nullptr, found.end) << "the pair chooser and its two lists";
  FXTopWindow* chooser = found.window;
  FXList* begin = found.begin;
  FXList* end = found.end;
  ASSERT_EQ(3, begin->getNumItems());  // A, B, C in id order
  // (A, B) and (C, A) through "Add Pair".
  const int pairs[][2] = {{0, 1}, {2, 0}};
  for (const auto& pair : pairs)
  {
    begin->killSelection();
    end->killSelection();
    begin->selectItem(pair[0]);
    end->selectItem(pair[1]);
    chooser->handle(chooser, FXSEL(SEL_COMMAND, RangePairDialog::ID_ADD_PAIR), nullptr);
  }
  ASSERT_EQ(2, rows->getNumItems());

  // Ignored: events that are not followed, above 14, or without their id.
  event(9, &b);
  event(15, &b);
  event(4, nullptr);
  EXPECT_EQ(2, rows->getNumItems());
  // Event 4 for an entity in two pairs removes both rows and, at the next update,
  // its items.
  event(4, &a);
  EXPECT_EQ(0, rows->getNumItems());
  foxtest::app()->forceRefresh();  // the GUI update pass
  EXPECT_EQ(2, begin->getNumItems());
  EXPECT_EQ(2, end->getNumItems());

  // Choosing the menu item again shows the same dialog.
  chooseMenuItem();
  EXPECT_EQ(dialog, window("Range Data Dialog"));

  begin->selectItem(0);
  end->selectItem(1);
  chooser->handle(chooser, FXSEL(SEL_COMMAND, RangePairDialog::ID_ADD_PAIR), nullptr);
  ASSERT_EQ(1, rows->getNumItems());
  // Event 3 empties the list and the chooser; event 2 reads the scenario again.
  event(3);
  EXPECT_EQ(0, begin->getNumItems());
  EXPECT_EQ(0, rows->getNumItems());
  event(2);  // every platform the scenario holds (the removal above was the event alone)
  EXPECT_EQ(3, begin->getNumItems());
  // A lob's header (event 14, the last followed) brings it to the chooser.
  std::uint64_t l = lob(a, "L");
  event(14, &l);
  foxtest::app()->forceRefresh();
  EXPECT_EQ(4, begin->getNumItems());
  (void)c;
}

// A platform the host removes (a DIS platform that timed out) takes its pairs with it,
// and nothing asks the host about it again: each such request would be refused as
// "unknown entity" on the host's console.
TEST_F(PluginTest, ARemovedPlatformsPairsGoAndItIsNeverAskedAboutAgain)
{
  std::uint64_t a = platform("A", 0.0, 0.0);
  std::uint64_t b = platform("B", 0.1, 0.0);
  std::uint64_t c = platform("C", 0.2, 0.0);
  host().addEventListener([this](int kind, void* data) {
    if (plugin)
      plugin->listenToEvents(kind, data);
  });
  std::ostringstream console;
  host().setConsole(&console);
  host().family<korvStandin::GuiFamily>()->registry().setValue("CalculationMask", "4294967295");
  ASSERT_EQ(0, startUp());
  chooseMenuItem();
  FXTopWindow* dialog = window("Range Data Dialog");
  ASSERT_NE(nullptr, dialog);
  auto* rows = static_cast<FXIconList*>(findByClass(dialog, "FXIconList"));
  const PairChooser found = pairChooser();
  ASSERT_NE(nullptr, found.end) << "the pair chooser and its two lists";
  FXTopWindow* chooser = found.window;
  FXList* begin = found.begin;
  FXList* end = found.end;
  for (const auto& pair : {std::pair<int, int>{0, 1}, std::pair<int, int>{1, 2}})
  {
    begin->killSelection();
    end->killSelection();
    begin->selectItem(pair.first);
    end->selectItem(pair.second);
    chooser->handle(chooser, FXSEL(SEL_COMMAND, RangePairDialog::ID_ADD_PAIR), nullptr);
  }
  ASSERT_EQ(2, rows->getNumItems());
  double t = 0.0;
  const auto refresh = [&] {
    for (int i = 0; i < 3; ++i)
    {
      scenario().clock().setTime(t += 1.0);
      dialog->handle(dialog, FXSEL(SEL_TIMEOUT, TavenRangeDialog::ID_TIMER), nullptr);
      chooser->handle(chooser, FXSEL(SEL_TIMEOUT, 0), nullptr);
      foxtest::app()->forceRefresh();
      foxtest::pump();
    }
  };
  refresh();
  EXPECT_EQ("", console.str());

  PIData::removePlatformBeamOrGate(a, true);
  refresh();
  ASSERT_EQ(1, rows->getNumItems());
  const std::vector<std::string> kept = cells(rows->getItemText(0).text());
  ASSERT_GE(kept.size(), 2u);
  EXPECT_EQ("B", kept[0]);
  EXPECT_EQ("C", kept[1]);
  EXPECT_EQ(2, begin->getNumItems());
  EXPECT_EQ(std::string::npos, console.str().find("unknown entity " + std::to_string(a))) << console.str();
  EXPECT_EQ("", console.str());
  (void)b;
  (void)c;
}

// Range Options opens large enough for every one of its pages: no page needs its
// scroll bars, and the buttons and the category tree keep their room.
TEST_F(PluginTest, RangeOptionsOpensLargeEnoughForEachOfItsPages)
{
  ASSERT_EQ(0, startUp());
  chooseMenuItem();
  FXTopWindow* options = window("Range Options");
  ASSERT_NE(nullptr, options);
  options->show();
  foxtest::pump();
  auto* switcher = static_cast<FXSwitcher*>(findByClass(options, "FXSwitcher"));
  ASSERT_NE(nullptr, switcher);
  EXPECT_GE(options->getWidth(), options->getDefaultWidth());
  EXPECT_GE(options->getHeight(), options->getDefaultHeight());
  int pages = 0;
  for (FXWindow* page = switcher->getFirst(); page != nullptr; page = page->getNext(), ++pages)
  {
    SCOPED_TRACE(pages);
    switcher->setCurrent(pages);
    options->layout();
    auto* scroll = static_cast<FXScrollWindow*>(page);
    ASSERT_NE(nullptr, scroll->contentWindow());
    EXPECT_LE(scroll->contentWindow()->getDefaultWidth(), scroll->getViewportWidth());
    EXPECT_LE(scroll->contentWindow()->getDefaultHeight(), scroll->getViewportHeight());
  }
  EXPECT_EQ(3, pages);
  // Within the screen all the same.
  EXPECT_LE(options->getWidth(), foxtest::app()->getRootWindow()->getWidth());
  EXPECT_LE(options->getHeight(), foxtest::app()->getRootWindow()->getHeight());
}

// examples/pairmeter/pairmeter.registry, the registry docs/pairmeter.md starts the
// stand-in with: a pair added through the chooser shows the five calculations it
// switches on, and only those.
TEST_F(PluginTest, TheExampleRegistryShowsItsCalculationsForAnAddedPair)
{
  const char* examples = std::getenv("KORV_EXAMPLES");
  ASSERT_NE(nullptr, examples);
  std::ifstream in(std::string(examples) + "/pairmeter/pairmeter.registry", std::ios::binary);
  ASSERT_TRUE(in.is_open());
  std::stringstream text;
  text << in.rdbuf();
  std::map<std::string, std::string> values;
  std::string error;
  ASSERT_TRUE(korvStandin::HostRegistry::parse(text.str(), values, error)) << error;
  for (const auto& value : values)
    host().family<korvStandin::GuiFamily>()->registry().setValue(value.first, value.second);

  // East at 100 m/s toward the second, 1 km up.
  platform("VIPER 1", 36.85, -75.98, 1000.0, 100.0);
  platform("DDG 51", 36.85, -75.95);
  ASSERT_EQ(0, startUp());
  chooseMenuItem();
  FXTopWindow* dialog = window("Range Data Dialog");
  ASSERT_NE(nullptr, dialog);
  auto* list = static_cast<FXIconList*>(findByClass(dialog, "FXIconList"));
  ASSERT_NE(nullptr, list);
  const PairChooser found = pairChooser();
  ASSERT_NE(nullptr, found.end) << "the pair chooser and its two lists";
  FXTopWindow* chooser = found.window;
  FXList* begin = found.begin;
  FXList* end = found.end;
  ASSERT_EQ(2, begin->getNumItems());
  ASSERT_EQ(2, end->getNumItems());
  begin->selectItem(0);
  end->selectItem(1);
  chooser->handle(chooser, FXSEL(SEL_COMMAND, RangePairDialog::ID_ADD_PAIR), nullptr);
  ASSERT_EQ(1, list->getNumItems());

  // The list refreshes on its own timer.
  std::vector<std::string> cells;
  ASSERT_TRUE(foxtest::pumpUntil([&] {
    cells = PairmeterTest::cells(list->getItemText(0).text());
    return cells.size() == 25 && cells[2] != TavenRangeDialog::NO_ENTRY;
  })) << list->getItemText(0).text();
  EXPECT_EQ("VIPER 1", cells[0]);
  EXPECT_EQ("DDG 51", cells[1]);
  // Gnd Dist, Slant Dist, Alt, Az(T) and Closing Vel; every other column is empty.
  const std::set<int> chosen = {2, 3, 4, 9, 21};
  for (int column = 2; column < 25; ++column)
  {
    SCOPED_TRACE(column);
    if (chosen.count(column) != 0)
      EXPECT_NE(TavenRangeDialog::NO_ENTRY, cells[column]);
    else
      EXPECT_EQ(TavenRangeDialog::NO_ENTRY, cells[column]);
  }
  // About 2.67 km, in nautical miles with the example's two decimals.
  EXPECT_NEAR(1.44, std::stod(cells[2]), 0.011);
  ASSERT_NE(std::string::npos, cells[2].find('.')) << cells[2];
  EXPECT_EQ(" nm", cells[2].substr(cells[2].find('.') + 3)) << cells[2];
}
}
