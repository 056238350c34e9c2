// The plug-in as the host loads it: libshapewright.so in the stand-in host, driven by
// client messages, its menu item and action, the GOG list's right-click menu and the
// dialog's widgets.

#include <algorithm>
#include <clocale>
#include <ctime>
#include <functional>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/binding/PIFunctionParams.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataServices.h"
#include "framework/display/PIKorvidContextMenus.h"
#include "core/tests/ScopedEnv.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"
#include "standin/host/CommandLine.h"
#include "standin/host/PluginLoader.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/gui/HostRegistry.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace pluginTestFile
{

namespace
{
using korvStandin::LoadedPlugin;
using korvStandin::WidgetKind;

// The dialog show request of the GUI services.
constexpr int SHOW_DIALOG_SERVICE = 115;

class PluginTest : public swTest::EditorTest
{
protected:
  // Opens the library from KORV_PLUGIN_DIR, or from the working directory when that is unset.
  // Startup is left to each test through startUp(), so a test can set the environment or the
  // camera before it. A failed open leaves plugin null, and the test body is then not run.
  void SetUp() override
  {
    EditorTest::SetUp();
    std::string error;
    const char* dir = std::getenv("KORV_PLUGIN_DIR");
    plugin = LoadedPlugin::open(std::string(dir != nullptr ? dir : ".") + "/libshapewright.so", error);
    ASSERT_TRUE(plugin) << error;
    plugin->initialize(host());
  }
  // Closes, cleans up and drops the plug-in before the base fixture takes down the host it was
  // initialized with. plugin is null here when SetUp failed or when the test dropped it itself. A
  // test that called close() but kept the pointer gets a second close() here.
  void TearDown() override
  {
    if (plugin)
    {
      plugin->close();
      plugin->cleanUp();
      plugin.reset();
    }
    EditorTest::TearDown();
  }
  int startUp()
  {
    korvStandin::ParsedArguments arguments({});
    return plugin->startUp(arguments);
  }
  // Kinds used in this file: 2, 3 and 16 are scenario resets, 4 removes an entity and 5 adds one.
  // The id goes in by pointer because 4 and 5 carry one, while the resets pass null.
  void event(int kind, std::uint64_t* id = nullptr) { plugin->listenToEvents(kind, id); }

  void* menuItem() { return driver().find(nullptr, WidgetKind::MenuItem, "Overlay Editor..."); }
  std::vector<void*> dialogs() { return driver().findAll(nullptr, WidgetKind::DialogBox, "Overlay Editor"); }
  // Null both when no dialog was made and when more than one exists, so a second dialog created by
  // mistake makes every lookup through this helper fail.
  void* dialog()
  {
    const std::vector<void*> all = dialogs();
    return all.size() == 1 ? all[0] : nullptr;
  }
  // An ASSERT in a void helper leaves only the helper. The test goes on, so what follows must
  // check the widgets it needs.
  void openDialog() { ASSERT_TRUE(driver().click(menuItem())) << driver().lastError(); }
  // The dialog can hold several option menus. The shape menu is told apart by its first choice,
  // "Add", which is a heading and not a shape.
  void* shapeMenu()
  {
    for (void* menu : driver().findAll(dialog(), WidgetKind::OptionMenu))
    {
      const auto& choices = driver().widget(menu)->choices;
      if (!choices.empty() && choices[0] == "Add")
        return menu;
    }
    return nullptr;
  }
  // The one list of a dialog.
  void* listOf(void* root)
  {
    const std::vector<void*> lists = driver().findAll(root, WidgetKind::List);
    return lists.size() == 1 ? lists[0] : nullptr;
  }
  void* shapeList() { return listOf(dialog()); }
  // Checks the attachment box of the current shape: the Select Platform dialog it opens,
  // or null when there is no box or no dialog.
  void* openSelectPlatform()
  {
    for (void* check : driver().findAll(dialog(), WidgetKind::CheckButton))
    {
      // Texts in this dialog are a caption, a tab and a longer description. This box has no
      // caption, hence the leading tab, and only the start of its description is compared. The
      // chooser is searched from the top because it is a dialog box of its own.
      if (driver().widget(check)->text.rfind("\tAttach the current GOG", 0) == 0)
        return driver().toggle(check) ? driver().find(nullptr, WidgetKind::DialogBox, "Select Platform") : nullptr;
    }
    return nullptr;
  }
  // Gives the texts in list order. A missing list and an empty one both give an empty vector, so a
  // test that expects no rows should know by other means that the dialog is there.
  std::vector<std::string> rows()
  {
    std::vector<std::string> out;
    void* list = shapeList();
    if (list != nullptr)
    {
      for (const auto& row : driver().widget(list)->rows)
        out.push_back(row.text);
    }
    return out;
  }
  // Picks the kind by its text and passes on its index, since the driver chooses by position. With
  // the menu "Add", "Free Draw", "Text", "Line", asking for "Line" chooses index 3.
  void add(const std::string& kind)
  {
    void* menu = shapeMenu();
    ASSERT_NE(nullptr, menu);
    const auto& choices = driver().widget(menu)->choices;
    for (std::size_t i = 0; i < choices.size(); ++i)
    {
      if (choices[i] == kind)
      {
        ASSERT_TRUE(driver().choose(menu, static_cast<int>(i))) << driver().lastError();
        return;
      }
    }
    FAIL() << "no " << kind;
  }
  // The text must be the whole one, caption, tab and description, as in "Close\tClose this
  // dialog".
  void* button(const std::string& text) { return driver().find(dialog(), WidgetKind::PushButton, text); }
  korvStandin::TimeoutSchedule& timeouts() { return host().family<korvStandin::CommonCoreFamily>()->timeouts(); }
  korvStandin::Actions& actions() { return host().family<korvStandin::CommonViewFamily>()->actions(); }
  // Loads a GOG file with the dialog's "..." and saves its shapes with "Save As..." under
  // `target` (the dialog opened first when it is not yet); the text saved.
  std::string loadAndSaveAs(const std::string& source, const std::string& target);

  std::unique_ptr<LoadedPlugin> plugin;
};

// Startup alone must register everything the host shows, yet build no dialog. The dialog's own
// contents are checked only after its action has been executed.
TEST_F(PluginTest, StartUpAddsTheMenuItemTheActionAndOneMenuObserver)
{
  EXPECT_EQ("OverlayEditor", plugin->name());
  EXPECT_TRUE(plugin->loadsIn(korvStandin::Application::Korvid));
  ASSERT_EQ(0, startUp());
  void* item = menuItem();
  ASSERT_NE(nullptr, item);
  const korvStandin::Widget* widget = driver().widget(item);
  ASSERT_NE(nullptr, widget->icon);
  EXPECT_EQ("png", widgets().icon(widget->icon)->format);
  EXPECT_EQ(16, widgets().icon(widget->icon)->width);
  EXPECT_EQ(16, widgets().icon(widget->icon)->height);
  const korvStandin::Actions::Action* action = actions().find("Overlay Editor Dialog");
  ASSERT_NE(nullptr, action);
  EXPECT_EQ("OverlayEditor", action->group);
  // The quick-draw actions in the same group.
  std::size_t grouped = 0;
  // Counts by group rather than by name, so the dialog's own action checked above is part of the
  // total of 20.
  for (const std::string& name : actions().names())
    grouped += actions().find(name)->group == "OverlayEditor" ? 1 : 0;
  EXPECT_EQ(20u, grouped);
  for (const char* name : {"Quick Free Draw", "Quick Circle Draw", "Remove All Quick Shapes", "Pick Attach Platform",
                           "Black Shape Color"})
    EXPECT_NE(nullptr, actions().find(name)) << name;
  EXPECT_EQ(1u, display().ui().menuCallbacks().size());
  EXPECT_TRUE(dialogs().empty());  // made on first demand
  // With no tool the mouse is left to the host.
  EXPECT_EQ(0, plugin->mouseEvent(korvStandin::MOUSE_LEFT_PRESS, 100, 500));
  // Drawing a frame with no tool chosen has no result to compare. The call has only to come back.
  plugin->preDraw(swTest::kViewWidth, swTest::kViewHeight);

  // The prototypes, in order, as the dialog's shape menu offers them.
  ASSERT_EQ(0, actions().execute("Overlay Editor Dialog"));
  ASSERT_NE(nullptr, shapeMenu());
  // Sixteen entries: the heading "Add" and then the fifteen kinds of shape. Both the wording and
  // the order are checked, and add() relies on the wording.
  const std::vector<std::string> expected{"Add",      "Free Draw", "Text",      "Line",      "Polygon", "Rectangle",
                                          "Triangle", "Circle",    "Ellipse",   "Arc",       "Cylinder", "Wedge",
                                          "Sphere",   "Hemisphere", "Ellipsoid", "Cone"};
  EXPECT_EQ(expected, driver().widget(shapeMenu())->choices);
  // The same icon handle, not merely an equal picture: menu item and dialog share one icon.
  EXPECT_EQ(widget->icon, driver().widget(dialog())->icon);
}

TEST_F(PluginTest, TheGogListMenuOffersSendToOverlayEditorOnlyForOverlays)
{
  ASSERT_EQ(0, startUp());
  // Only the address of this char is used, as an overlay handle. It is never registered with
  // display().gogs(), so the menu entry has to be offered from the handle alone, without looking
  // the overlay up.
  char overlay = 0;
  const korvStandin::Menu& menu = display().openGogListMenu({&overlay});
  ASSERT_EQ(1u, menu.entries.size());
  EXPECT_EQ("Send to Overlay Editor", menu.entries[0].text);
  EXPECT_EQ(400, menu.entries[0].order);
  EXPECT_TRUE(menu.entries[0].enabled);
  EXPECT_EQ(nullptr, menu.entries[0].icon);

  // Each case below spoils one condition for the entry: the right data under another list's name,
  // no data at all, data of the plain type without overlays, an empty selection, and an entity's
  // menu. None of them may add an entry.
  PIKorvid::GogContextMenuData data;
  data.gogs = {&overlay};
  EXPECT_TRUE(display().openListMenu(PIKorvid::CLICKED_GUI_BOOKMARK_LIST_NAME, &data).entries.empty());
  EXPECT_TRUE(display().openListMenu(PIKorvid::CLICKED_GUI_GOG_LIST_NAME, nullptr).entries.empty());
  PIKorvid::ContextMenuData other;
  EXPECT_TRUE(display().openListMenu(PIKorvid::CLICKED_GUI_GOG_LIST_NAME, &other).entries.empty());
  EXPECT_TRUE(display().openGogListMenu({}).entries.empty());
  EXPECT_TRUE(display().openEntityMenu(1).entries.empty());
}

TEST_F(PluginTest, TheMenuItemTwiceMakesOneDialogAndShowsItTwice)
{
  ASSERT_EQ(0, startUp());
  // Cleared after startup so that the count at the end covers only the show requests of the two
  // clicks.
  journal().clear();
  openDialog();
  ASSERT_EQ(1u, dialogs().size());
  // Close hides the dialog and keeps it. dialogs() still finds it, and the second click on the
  // menu item must show that same one again.
  ASSERT_TRUE(driver().click(button("Close\tClose this dialog")));
  EXPECT_TRUE(driver().widget(dialog())->hidden);
  openDialog();
  EXPECT_EQ(1u, dialogs().size());
  EXPECT_FALSE(driver().widget(dialog())->hidden);
  EXPECT_EQ(2u, journal().withId(SHOW_DIALOG_SERVICE).size());
}

TEST_F(PluginTest, ScenarioResetsClearTheDialogOnlyOnceItExists)
{
  ASSERT_EQ(0, startUp());
  // Before the dialog exists a reset has nothing to clear, and it must not create the dialog just
  // to empty it.
  for (int kind : {2, 3, 16})
    event(kind);
  EXPECT_TRUE(dialogs().empty());
  openDialog();
  // Two shapes are added afresh for each kind, because the reset before has emptied the list.
  // Without the check for two rows, a failed add would look like a successful reset.
  for (int kind : {2, 3, 16})
  {
    add("Circle");
    add("Line");
    ASSERT_EQ(2u, rows().size()) << kind;
    event(kind);
    EXPECT_TRUE(rows().empty()) << kind;
  }
  // Other events change nothing.
  add("Circle");
  event(13);
  EXPECT_EQ(1u, rows().size());
}

TEST_F(PluginTest, ScenarioResetsRemoveTheQuickShapesOnlyOnceTheDialogExists)
{
  namespace fs = std::filesystem;
  // The value is copied into a string before setenv, which may invalidate the pointer getenv
  // returned. The pointer itself is used later only to tell whether HOME was set.
  const char* home = std::getenv("HOME");
  const std::string savedHome = home != nullptr ? home : "";
  std::string pattern = (fs::temp_directory_path() / "korv-shapewright-XXXXXX").string();
  ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
  ::setenv("HOME", pattern.c_str(), 1);
  display().views().camera(display().currentViewport()).range = 1000.0;
  ASSERT_EQ(0, startUp());
  // Draws one circle as a user would: pick the tool, move to the start, press, drag, let a frame
  // be drawn, release at the other end. The right press then ends the drawing, so the next sketch
  // starts from the action again.
  auto sketchCircle = [this] {
    ASSERT_EQ(0, actions().execute("Quick Circle Draw"));
    plugin->mouseEvent(korvStandin::MOUSE_MOTION, 100, 500);
    plugin->mouseEvent(korvStandin::MOUSE_LEFT_PRESS, 100, 500);
    plugin->mouseEvent(korvStandin::MOUSE_MOTION, 300, 600);
    plugin->preDraw(swTest::kViewWidth, swTest::kViewHeight);
    plugin->mouseEvent(korvStandin::MOUSE_LEFT_RELEASE, 300, 600);
    plugin->mouseEvent(korvStandin::MOUSE_RIGHT_PRESS, 5, 5);  // drawing done
  };
  sketchCircle();
  EXPECT_EQ(1u, display().gogs().fileNames(false).size());
  // With no dialog made yet, a reset leaves the quick shape in place. Once openDialog() has run,
  // the next reset removes it, although the shape was drawn before the dialog existed.
  event(2);
  EXPECT_EQ(1u, display().gogs().fileNames(false).size());
  openDialog();
  event(3);
  EXPECT_TRUE(display().gogs().fileNames(false).empty());
  sketchCircle();
  EXPECT_EQ(1u, display().gogs().fileNames(false).size());
  event(16);
  EXPECT_TRUE(display().gogs().fileNames(false).empty());
  // A HOME that was not set is removed again instead of being left as an empty string, which
  // programs can treat differently.
  if (home != nullptr)
    ::setenv("HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
}

TEST_F(PluginTest, EntityRemovalPassesTheIdAndDetachesTheOverlay)
{
  const unsigned long alpha = platform("Alpha");
  ASSERT_EQ(0, startUp());
  openDialog();
  add("Circle");
  void* chooser = openSelectPlatform();
  ASSERT_NE(nullptr, chooser);
  // Alpha is the only platform made here, so it is row 0 of the chooser's list.
  ASSERT_TRUE(driver().selectRow(listOf(chooser), 0));
  ASSERT_TRUE(driver().click(
    driver().find(chooser, WidgetKind::PushButton, "OK\tAttach the current GOG to the selected platform")));
  ASSERT_EQ(1u, scenario().findAllByName(std::nullopt, "GOG Reference Point").size());
  // The label's handle is fetched while it still reads "Alpha" and kept from then on. After the
  // detachment its text is "--", and a search for "Alpha" would no longer find it.
  void* name = driver().findAll(dialog(), WidgetKind::Label, "Alpha").empty()
                 ? nullptr
                 : driver().findAll(dialog(), WidgetKind::Label, "Alpha")[0];
  ASSERT_NE(nullptr, name);

  // An id that belongs to no platform of this test: a removal elsewhere must leave the attachment
  // alone. Together with the matching id below, it shows that the plug-in compares the id it is
  // passed and does not detach on every event 4.
  std::uint64_t other = alpha + 1000;
  event(4, &other);
  EXPECT_EQ("Alpha", driver().widget(name)->text);
  std::uint64_t id = alpha;
  event(4, &id);
  EXPECT_EQ("--", driver().widget(name)->text);
  // A removal event may come without an id. There is nothing to compare afterwards; the call has
  // only to return.
  event(4, nullptr);
}

// A feed's burst of 50,000 new platforms while the Overlay Editor's Select Platform
// dialog is open: the platforms' events reach its list through the plug-in, which reads
// each new platform once, in one pass a moment after the burst, and never the whole
// list again; later passes read only what came since.
TEST_F(PluginTest, TheSelectPlatformListReadsEachPlatformOfABurstOnce)
{
  platform("Alpha");
  ASSERT_EQ(0, startUp());
  openDialog();
  add("Circle");
  void* chooser = openSelectPlatform();
  ASSERT_NE(nullptr, chooser);
  void* list = listOf(chooser);
  ASSERT_EQ(1u, driver().widget(list)->rows.size());

  constexpr int kBurst = 50000;
  std::vector<std::uint64_t> ids;
  // 7919 shares no factor with 50000, so the products modulo 50000 take every value from 0 to
  // 49999 once, out of order: k = 1 gives 7919 and k = 7 gives 55433 - 50000 = 5433. The names are
  // unique and arrive unsorted, so the sorted list checked below is the plug-in's work.
  for (int k = 0; k < kBurst; ++k)
    ids.push_back(platform("DIS " + std::to_string((k * 7919) % kBurst)));
  // Making the platforms goes through the host too, so the journal is emptied between that and the
  // events. The counts below then hold only the plug-in's own requests.
  journal().clear();
  for (std::uint64_t& id : ids)
    event(5, &id);
  EXPECT_EQ(0u, journal().withId(PIData::PI_SERVICE_GET_HEADER).size()) << "nothing before the pass";
  auto& core = *host().family<korvStandin::CommonCoreFamily>();
  // The pass hangs on a timeout, and the test's clock moves only when told to. Advancing 0.2
  // seconds makes it due, and runDueTimeouts() runs it.
  clock().advance(0.2);
  core.runDueTimeouts();
  // One header request for each new platform and no object list request. A count above 50000 would
  // mean that a platform was read twice or that Alpha, already in the list, was read again.
  EXPECT_EQ(static_cast<std::size_t>(kBurst), journal().withId(PIData::PI_SERVICE_GET_HEADER).size());
  EXPECT_EQ(0u, journal().withId(PIData::PI_SERVICE_OBJECT_LIST).size());
  const auto& rows = driver().widget(list)->rows;
  // The burst and Alpha make 50001 rows. In text order "Alpha" comes before every "DIS" name, and
  // "DIS 0" is the smallest of those.
  ASSERT_EQ(static_cast<std::size_t>(kBurst) + 1, rows.size());
  EXPECT_EQ("Alpha", rows.front().text);
  EXPECT_EQ("DIS 0", rows[1].text);
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.text < b.text; }));

  // The feed goes on: 100 time out, 100 more come; only the new ones are read.
  journal().clear();
  // The platform is removed from the host before the event tells of it. The variable holding the
  // new id is gone by the time the pass runs, so the plug-in has to take the id during the call
  // and not keep the pointer.
  for (int k = 0; k < 100; ++k)
  {
    PIData::removePlatformBeamOrGate(static_cast<unsigned long>(ids[static_cast<std::size_t>(k)]), true);
    event(4, &ids[static_cast<std::size_t>(k)]);
    std::uint64_t fresh = platform("New " + std::to_string(k));
    event(5, &fresh);
  }
  clock().advance(0.2);
  core.runDueTimeouts();
  // The 100 removals cost no header read, and the 50001 rows stay 50001 because as many platforms
  // left as came.
  EXPECT_EQ(100u, journal().withId(PIData::PI_SERVICE_GET_HEADER).size());
  EXPECT_EQ(0u, journal().withId(PIData::PI_SERVICE_OBJECT_LIST).size());
  EXPECT_EQ(static_cast<std::size_t>(kBurst) + 1, driver().widget(list)->rows.size());
}

TEST_F(PluginTest, CloseLeavesNoTimeoutAndWritesThePreferences)
{
  ASSERT_EQ(0, startUp());
  openDialog();
  add("Circle");
  // Adding a shape leaves one timeout waiting. That makes the zero after close() meaningful:
  // close() must cancel it, not just find none.
  EXPECT_EQ(1u, timeouts().pendingCount());
  ASSERT_EQ(0, plugin->close());
  EXPECT_EQ(0u, timeouts().pendingCount());
  EXPECT_TRUE(display().ui().menuCallbacks().empty());
  const auto& values = host().family<korvStandin::GuiFamily>()->registry().values();
  // Only the presence of each key in the registry is checked, not its value, so changed defaults
  // do not break this test.
  for (const char* key : {"RangeUnits", "AltitudeUnits", "AngleUnits", "GeodeticUnits", "Precision",
                          "OverlayEditorCoordinateSystem", "AutoDeleteGogFilesOnExit"})
    EXPECT_EQ(1u, values.count(key)) << key;
  // The plug-in is dropped first and the clock moved after. A timeout still registered would now
  // fire into an object that is gone. TearDown finds plugin null and skips its own close.
  plugin->cleanUp();
  plugin.reset();
  clock().advance(5.0);
  host().family<korvStandin::CommonCoreFamily>()->runDueTimeouts();
}
}

namespace
{
// A host overlay under a handle the host gives out.
void* hostOverlay(korvStandin::DisplayFamily& display, korvStandin::Host& host, const std::string& name,
                  const std::string& text)
{
  korvStandin::GogOverlay overlay;
  overlay.fileName = name;
  overlay.text = text;
  // The handle comes from the host's object table, so the plug-in can look the overlay up later,
  // unlike the bare address used in the menu test above.
  void* handle = host.objects().allocate("gog overlay");
  display.gogs().add(handle, overlay);
  return handle;
}

std::string circle(const std::string& name)
{
  // The smallest block these tests need. The text after "3d name" is what the dialog shows as the
  // shape's row.
  return "version 2\nstart\ncircle\ncenterll 34.1 -117.2\nradius 100\n3d name " + name + "\nend\n";
}

TEST_F(PluginTest, SendToOverlayEditorMakesTheDialogAndKeepsTheLastOverlay)
{
  ASSERT_EQ(0, startUp());
  void* a = hostOverlay(display(), host(), "a.gog", circle("A"));
  void* b = hostOverlay(display(), host(), "b.gog", circle("B"));
  void* c = hostOverlay(display(), host(), "c.gog", circle("C"));
  display().openGogListMenu({a});
  display().openGogListMenu({a, b, c});  // the last click counts
  // Index 0 is the only entry of the menu opened last. It acts on c, the last handle of that
  // selection, and not on a from the earlier menu.
  ASSERT_TRUE(display().chooseMenuItem(std::size_t{0}));
  ASSERT_NE(nullptr, dialog());
  EXPECT_FALSE(driver().widget(dialog())->hidden);
  EXPECT_EQ(std::vector<std::string>{"C"}, rows());
  // The overlay taken into the editor is hidden in the host's display, so it is not drawn twice.
  // The others stay shown.
  EXPECT_TRUE(display().gogs().find(a)->shown);
  EXPECT_TRUE(display().gogs().find(b)->shown);
  EXPECT_FALSE(display().gogs().find(c)->shown);
  // Two menus over time: two functors, one dialog.
  display().openGogListMenu({b});
  ASSERT_TRUE(display().chooseMenuItem("Send to Overlay Editor"));
  EXPECT_EQ(1u, dialogs().size());
  EXPECT_EQ(std::vector<std::string>{"B"}, rows());
  // Sending b replaces c in the editor, and c has to become visible again, or it would vanish from
  // the display.
  EXPECT_TRUE(display().gogs().find(c)->shown);
}

// All fifteen kinds of shape, loaded through the dialog and saved under a new name,
// come back byte for byte; closing writes the preferences.
TEST_F(PluginTest, EveryShapeKindLoadsAndSavesByteIdentical)
{
  namespace fs = std::filesystem;
  // mkdtemp writes the final name over the X characters in place, so it needs a writable buffer
  // and not a literal.
  std::string pattern = (fs::temp_directory_path() / "korv-shapewright-XXXXXX").string();
  ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
  const std::string dir = pattern;
  const std::string source = swTest::dataFile("all_shapes.gog");
  const std::string copy = dir + "/all_shapes.gog";
  // The editor is given a copy, so that nothing it does can alter the test data.
  ASSERT_TRUE(fs::copy_file(source, copy));
  ASSERT_EQ(0, startUp());
  openDialog();
  auto& files = host().family<korvStandin::CommonViewFamily>()->fileDialogs();
  // The answer has to be queued before the click, because the file dialog asks for it while the
  // click is being handled. The same holds for every load and save here.
  files.scriptAnswer(copy);
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  EXPECT_GE(rows().size(), 15u);
  files.scriptAnswer(dir + "/again.gog");
  ASSERT_TRUE(driver().click(button("Save As...\tSave the current shapes to a new GOG file and load it in KORVID")));
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string original = read(copy);
  // A file that cannot be opened reads as an empty string. Without this check, two failed reads
  // would count as byte for byte equal.
  ASSERT_FALSE(original.empty());
  EXPECT_EQ(original, read(dir + "/again.gog"));
  EXPECT_TRUE(host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes().empty());

  ASSERT_EQ(0, plugin->close());
  const auto& values = host().family<korvStandin::GuiFamily>()->registry().values();
  EXPECT_EQ(1u, values.count("Precision"));
  EXPECT_EQ(0u, timeouts().pendingCount());
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// Loads, saves and reads back the result in one go, leaving the dialog open. Calls can follow one
// another in a test, which lets the same file be run through under two locales. A target that was
// not written gives an empty string.
std::string PluginTest::loadAndSaveAs(const std::string& source, const std::string& target)
{
  if (dialog() == nullptr)
    openDialog();
  auto& files = host().family<korvStandin::CommonViewFamily>()->fileDialogs();
  files.scriptAnswer(source);
  EXPECT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit"))) << driver().lastError();
  files.scriptAnswer(target);
  EXPECT_TRUE(driver().click(button("Save As...\tSave the current shapes to a new GOG file and load it in KORVID")))
      << driver().lastError();
  std::ifstream in(target, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The host's Qt application takes the locale of the environment: under a decimal-comma
// locale a GOG file's numbers (also those only the general reader takes: exponents, more
// than 15 digits) read as under "C", and its shapes are saved with decimal points.
TEST_F(PluginTest, AFileLoadsAndSavesTheSameUnderADecimalCommaLocale)
{
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "korv-shapewright-XXXXXX").string();
  ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
  const std::string dir = pattern;
  const std::string numbers = dir + "/numbers.gog";
  {
    // The stream lives in a block of its own, so the file is flushed and closed before the dialog
    // reads it.
    std::ofstream out(numbers);
    // Each form appears at least once: 2.5e3 and 3.695e1 have exponents, and 36.8500000000000001
    // and -75.9812345678901234 have 18 digits. A reader that stopped at the point under a
    // decimal-comma locale would take 36.85 as 36.
    out << "start\ncircle\n3d name Exponent\ncenterll 36.8500000000000001 -75.98\nrangeunits meters\n"
           "radius 2.5e3\nend\n"
           "start\nline\n3d name Digits\nll 36.85 -75.9812345678901234\nll 3.695e1 -7.58e1\nend\n";
  }
  const std::string allShapes = dir + "/all_shapes.gog";
  ASSERT_TRUE(fs::copy_file(swTest::dataFile("all_shapes.gog"), allShapes));
  ASSERT_EQ(0, startUp());

  const std::string numbersInC = loadAndSaveAs(numbers, dir + "/numbers_c.gog");
  const std::string allShapesInC = loadAndSaveAs(allShapes, dir + "/all_shapes_c.gog");
  // Copied at once, since a later setlocale call may overwrite the string that the returned
  // pointer refers to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(nullptr, std::setlocale(LC_ALL, "de_DE.UTF-8")) << "no de_DE.UTF-8 locale: run scripts/install-deps.sh";
  // all_shapes.gog was loaded last, so the result can equal numbersInC only if a load replaces the
  // shapes in the dialog instead of adding to them.
  const std::string numbersInDe = loadAndSaveAs(numbers, dir + "/numbers_de.gog");
  const std::string allShapesInDe = loadAndSaveAs(allShapes, dir + "/all_shapes_de.gog");
  std::setlocale(LC_ALL, previous.c_str());

  // These two values show that the exponents were understood: 2.5e3 is saved as 2500 and 3.695e1
  // as 36.95. Comparing the two locales alone would not show it, as both could be wrong in the
  // same way.
  EXPECT_NE(std::string::npos, numbersInC.find("radius 2500")) << numbersInC;
  EXPECT_NE(std::string::npos, numbersInC.find("36.95")) << numbersInC;
  EXPECT_EQ(numbersInC, numbersInDe);
  EXPECT_EQ(allShapesInC, allShapesInDe);
  EXPECT_TRUE(host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes().empty());
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}
}

namespace
{
namespace fs = std::filesystem;

using korvTest::ScopedEnv;

// A folder of its own, removed with what it holds.
struct Folder
{
  // When no folder can be made, path stays empty, and the destructor then finds nothing to remove.
  Folder()
  {
    std::string pattern = (fs::temp_directory_path() / "korv-shapewright-XXXXXX").string();
    if (mkdtemp(&pattern[0]) != nullptr)
      path = pattern;
  }
  ~Folder()
  {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string path;
};

// The files the editor kept in a folder, by name.
std::vector<std::string> keptFiles(const std::string& folder)
{
  // A folder that cannot be read gives an empty list through the error code, not an exception.
  // Other files there, such as saved.gog, are passed over by the prefix. Directory order is
  // unspecified, so the names are sorted to let two listings be compared.
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
  {
    const std::string name = entry.path().filename().string();
    if (name.rfind("overlay-editor-unsaved-", 0) == 0)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string contentsOf(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts the places where the part begins, overlapping ones included, since the search resumes one
// character later: "aa" is counted twice in "aaa".
int countOf(const std::string& text, const std::string& part)
{
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

std::string harbourGog()
{
  const char* source = std::getenv("KORV_SOURCE_DIR");
  return std::string(source != nullptr ? source : ".") + "/examples/gog/harbour.gog";
}

// Adds the steps of an editing session to the plug-in fixture: load, select, rename, move and
// save. The tests work on the four shapes of harbour.gog, edit some of them, and then send a
// scenario reset to see what is kept.
class UnsavedShapesTest : public PluginTest
{
protected:
  // Boxes pile up over the whole test, so tests compare the size before and after an event and
  // read the newest with back().
  const std::vector<korvStandin::UserFeedback::MessageBox>& boxes()
  {
    return host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  }
  korvStandin::FileDialogs& files() { return host().family<korvStandin::CommonViewFamily>()->fileDialogs(); }
  void load(const std::string& path)
  {
    files().scriptAnswer(path);
    ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit"))) << driver().lastError();
  }
  void saveAs(const std::string& path)
  {
    files().scriptAnswer(path);
    ASSERT_TRUE(driver().click(button("Save As...\tSave the current shapes to a new GOG file and load it in KORVID")))
        << driver().lastError();
  }
  void select(const std::string& name)
  {
    const std::vector<std::string> names = rows();
    const auto row = std::find(names.begin(), names.end(), name);
    ASSERT_NE(row, names.end()) << name;
    ASSERT_TRUE(driver().selectRow(shapeList(), static_cast<int>(row - names.begin())));
  }
  // The name field of the shape selected, which shows its name.
  void rename(const std::string& from, const std::string& to)
  {
    select(from);
    for (void* field : driver().findAll(dialog(), WidgetKind::TextField))
    {
      // Another text field may hold the same text, so the field must also be one the user can
      // reach at the moment. select() has to come first, as it brings the shape's values into the
      // fields.
      if (driver().widget(field)->valueText == from && driver().reachable(field))
      {
        ASSERT_TRUE(driver().typeText(field, to));
        return;
      }
    }
    FAIL() << "no name field showing " << from;
  }
  // The selected shape's first latitude field gets the text.
  void typeLatitude(const std::string& shape, const std::string& text)
  {
    select(shape);
    // A text field has no caption to search for, so it is found through its label: both are
    // children of the same parent, and the field comes directly after the label. The first such
    // label belongs to the shape's first latitude.
    std::vector<void*> labels = driver().findAll(dialog(), WidgetKind::Label, "Lat:\tLatitude in specified units");
    ASSERT_FALSE(labels.empty());
    const korvStandin::Widget* matrix = driver().widget(driver().widget(labels[0])->parent);
    const auto at = std::find(matrix->children.begin(), matrix->children.end(), labels[0]);
    ASSERT_TRUE(at + 1 != matrix->children.end());
    ASSERT_TRUE(driver().typeText(*(at + 1), text)) << driver().lastError();
  }
  enum class Edit
  {
    NONE,
    RENAME,
    MOVE,
    RENAME_AND_MOVE,
    DELETE,
    RENAME_THEN_SAVE_AS,
    SAVE_AS_THEN_RENAME,
    SAVE_AS_RENAME_SAVE,
  };
  // Carries out one case's edits on the harbour shapes that were just loaded. home_ must be set
  // before, since the saving cases write saved.gog there, each over the one before.
  void apply(Edit edit)
  {
    const std::string saved = home_ + "/saved.gog";
    switch (edit)
    {
    case Edit::NONE: break;
    case Edit::RENAME: rename("Channel", "Channel East"); break;
    // Degrees and minutes, parted by a comma: 48,5 is 48 + 5/60 = 48.08333, the number the kept
    // file must hold in decimal degrees.
    case Edit::MOVE: typeLatitude("Harbour Watch", "48,5"); break;
    case Edit::RENAME_AND_MOVE:
      // Two different shapes are touched, so two count as unsaved. Both changes on one shape would
      // count once.
      rename("Harbour", "Harbour Mouth");
      typeLatitude("Channel", "36.5");
      break;
    case Edit::DELETE:
      select("Anchorage");
      ASSERT_TRUE(driver().click(button("Delete\tRemove the selected shape")));
      break;
    case Edit::RENAME_THEN_SAVE_AS:
      rename("Channel", "Channel East");
      saveAs(saved);
      break;
    case Edit::SAVE_AS_THEN_RENAME:
      saveAs(saved);
      rename("Channel", "Channel East");
      break;
    // Save has no file dialog to answer: it writes to the file that Save As made current, and
    // after it the rename no longer counts as unsaved.
    case Edit::SAVE_AS_RENAME_SAVE:
      saveAs(saved);
      rename("Channel", "Channel East");
      ASSERT_TRUE(driver().click(button("Save\tSave the current shapes to the current GOG file and reload it in KORVID")));
      break;
    }
  }
  std::string home_;
};

// A new scenario (DIS Connect, TLE Connect, File > Open Scenario: events 2, 3 and 16)
// empties the editor; before that, shapes changed since they were loaded or saved are
// written whole into a new file in KORVID_HOME, and a box and a warning on stderr say
// where. Shapes as they were loaded or saved leave no file and say nothing.
TEST_F(UnsavedShapesTest, ANewScenarioKeepsTheShapesChangedSinceTheyWereLoadedOrSavedInANewFile)
{
  // Declared before the environment guard, so it is destroyed after it: KORVID_HOME is put back
  // first, and only then does the folder go.
  Folder home;
  ScopedEnv korvidHome("KORVID_HOME", home.path.c_str());
  ASSERT_EQ(0, startUp());
  openDialog();
  const std::string lead = "The new scenario cleared the Overlay Editor; its ";
  home_ = home.path;
  // The counts follow from the four shapes loaded. One renamed leaves 3 unchanged, and two touched
  // leave 2. A deletion changes none of the 3 that remain, so the message says why they are
  // unsaved. A save after the last edit means that nothing is kept, while an edit after the save
  // counts again.
  const struct
  {
    const char* what;
    int event;
    Edit edit;
    const char* said;  // after the lead; "PATH" stands for the kept file; null: nothing kept
    const char* kept;  // a line the kept file holds
  } cases[] = {
      {"as loaded", 2, Edit::NONE, nullptr, nullptr},
      {"renamed", 3, Edit::RENAME, "1 unsaved shape is in PATH, with the 3 unchanged ones.", "3d name Channel East"},
      {"moved", 16, Edit::MOVE, "1 unsaved shape is in PATH, with the 3 unchanged ones.", "centerll 48.08333"},
      {"renamed and moved", 2, Edit::RENAME_AND_MOVE, "2 unsaved shapes are in PATH, with the 2 unchanged ones.",
       "3d name Harbour Mouth"},
      {"one deleted", 3, Edit::DELETE, "3 shapes (unsaved since 1 was deleted) are in PATH.", "3d name Harbour Watch"},
      {"renamed, then saved", 16, Edit::RENAME_THEN_SAVE_AS, nullptr, nullptr},
      {"saved, then renamed", 2, Edit::SAVE_AS_THEN_RENAME, "1 unsaved shape is in PATH, with the 3 unchanged ones.",
       "3d name Channel East"},
      {"saved, renamed and saved again with Save", 3, Edit::SAVE_AS_RENAME_SAVE, nullptr, nullptr},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    load(harbourGog());
    ASSERT_EQ(4u, rows().size());
    apply(c.edit);
    // Files and boxes of earlier cases are still there, so both are noted before the event and
    // only the difference is judged.
    const std::size_t shown = boxes().size();
    const std::vector<std::string> before = keptFiles(home.path);
    // Capturing covers the event alone, so output from loading and editing cannot satisfy or spoil
    // the check.
    testing::internal::CaptureStderr();
    event(c.event);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(rows().empty());
    const std::vector<std::string> after = keptFiles(home.path);
    if (c.said == nullptr)
    {
      EXPECT_EQ(before, after);
      EXPECT_EQ(shown, boxes().size());
      EXPECT_EQ(std::string::npos, err.find(lead)) << err;
      continue;
    }
    ASSERT_EQ(before.size() + 1, after.size());
    std::string name;
    // The name holds the time of the event and cannot be known beforehand, so the new file is the
    // one absent from the earlier listing.
    for (const std::string& file : after)
    {
      if (std::find(before.begin(), before.end(), file) == before.end())
        name = file;
    }
    const std::string path = home.path + "/" + name;
    std::string said = lead + c.said;
    said.replace(said.find("PATH"), 4, path);
    ASSERT_EQ(shown + 1, boxes().size());
    EXPECT_EQ("Overlay Editor", boxes().back().title);
    EXPECT_EQ(said, boxes().back().message);
    EXPECT_NE(std::string::npos, err.find("WARN: " + said + "\n")) << err;
    const std::string kept = contentsOf(path);
    EXPECT_NE(std::string::npos, kept.find(c.kept)) << kept;
    // The comments outside the blocks go with them, as a save writes them.
    EXPECT_EQ(0u, kept.rfind("# A GOG overlay: one object per start/end block.", 0)) << kept;
    // The file loads back as the shapes were.
    load(path);
    // Each block ends in a line "end", so counting "\nend" gives the number of shapes written,
    // which must equal the rows loaded.
    EXPECT_EQ(static_cast<std::size_t>(countOf(kept, "\nend")), rows().size()) << kept;
    // Empties the editor for the next case. The shapes are as loaded, so this reset keeps no file,
    // and the total of 5 checked at the end depends on that.
    event(2);
  }
  // A shape loaded hidden (its block marked "off") is as it was loaded: nothing to keep.
  {
    const std::string hidden = home.path + "/hidden.gog";
    std::ofstream(hidden) << "start\ncircle\n3d name Dark\ncenterll 36.85 -75.98\nradius 5\noff\nend\n";
    load(hidden);
    ASSERT_EQ(std::vector<std::string>{"Dark"}, rows());
    const std::size_t shown = boxes().size();
    event(2);
    EXPECT_EQ(shown, boxes().size()) << boxes().back().message;
  }
  // One kept file for each scenario change that had something to keep, each of a name of
  // its own: the local time, and a number after it when that name was taken.
  const std::vector<std::string> kept = keptFiles(home.path);
  // Five cases in the table expect a message. The three others, the reloads and the hidden shape
  // must add nothing.
  EXPECT_EQ(5u, kept.size());
  for (const std::string& name : kept)
  {
    // The stamp is eight digits, a hyphen and six digits, 15 characters in all. Counting the
    // digits gives 14, so one is added for the hyphen, whose place at index 8 is checked
    // separately.
    const std::string stamp = name.substr(std::string("overlay-editor-unsaved-").size(), 15);
    EXPECT_EQ(15u, std::count_if(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; }) + 1)
        << name;
    EXPECT_EQ('-', stamp[8]) << name;
  }
}

// A kept file never replaces one there: a name of this second already taken gets a
// number after it. KORVID_HOME unset: HOME; a folder that cannot be written: the box
// says the shapes could not be kept and why (the editor is cleared all the same).
TEST_F(UnsavedShapesTest, AKeptFileTakesANameOfItsOwnAndAFailureIsTold)
{
  Folder home;
  // The plug-in is started once, and the variables change between the blocks below. The folder
  // must therefore be looked up at each reset and not remembered from startup.
  ASSERT_EQ(0, startUp());
  openDialog();
  {
    ScopedEnv korvidHome("KORVID_HOME", home.path.c_str());
    // The names of the next few seconds, taken.
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> planted;
    // The name depends on the second in which the reset comes, so the names of five seconds, from
    // now to now + 4, are taken. The load, the rename and the reset must finish within that time
    // for the clash to occur.
    for (int second = 0; second < 5; ++second)
    {
      const std::time_t at = now + second;
      std::tm local{};
      localtime_r(&at, &local);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
      planted.push_back(home.path + "/overlay-editor-unsaved-" + stamp + ".gog");
      std::ofstream(planted.back()) << "the person's own file\n";
    }
    load(harbourGog());
    rename("Channel", "Channel East");
    event(3);
    for (const std::string& file : planted)
      EXPECT_EQ("the person's own file\n", contentsOf(file)) << file;
    const std::vector<std::string> kept = keptFiles(home.path);
    // One file more than those planted, and exactly one with "-2" before the extension: the first
    // number tried after a taken name is 2.
    ASSERT_EQ(planted.size() + 1, kept.size());
    EXPECT_EQ(1, std::count_if(kept.begin(), kept.end(),
                               [](const std::string& name) { return name.find("-2.gog") != std::string::npos; }));
  }
  {
    ScopedEnv korvidHome("KORVID_HOME", nullptr);
    // HOME ends in a slash here, while the message expected below has a single slash before the
    // file name, so the plug-in must not double it.
    ScopedEnv userHome("HOME", (home.path + "/").c_str());
    const std::size_t before = keptFiles(home.path).size();
    load(harbourGog());
    rename("Harbour", "Harbour Mouth");
    event(2);
    EXPECT_EQ(before + 1, keptFiles(home.path).size());
    EXPECT_EQ(0u, boxes().back().message.find("The new scenario cleared the Overlay Editor; its 1 unsaved shape is in " +
                                              home.path + "/overlay-editor-unsaved-"))
        << boxes().back().message;
  }
  {
    // The folder is never created, so the write fails whoever runs the test. Taking away write
    // permission would not stop root.
    const std::string missing = home.path + "/gone";
    ScopedEnv korvidHome("KORVID_HOME", missing.c_str());
    load(harbourGog());
    rename("Harbour", "Harbour Mouth");
    testing::internal::CaptureStderr();
    event(16);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(rows().empty());
    const std::string said = boxes().back().message;
    // Compared only up to the time in the file name, which the test cannot foresee. The rest is
    // checked by the end of the name and by the line on stderr, which is an ERROR here and not a
    // WARN.
    EXPECT_EQ(0u, said.find("The new scenario cleared the Overlay Editor; its 1 unsaved shape could not be kept: "
                            "cannot write \"" +
                            missing + "/overlay-editor-unsaved-"))
        << said;
    // The reason in the words of the system's locale.
    EXPECT_NE(std::string::npos, said.find(".gog\": ")) << said;
    EXPECT_NE(std::string::npos, err.find("ERROR: " + said + "\n")) << err;
  }
}
}

}  // namespace pluginTestFile
