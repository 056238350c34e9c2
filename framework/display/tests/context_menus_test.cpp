// Context menus, bookmarks, hooks and entity status.

#include <fstream>

#include "framework/binding/PIObject.h"
#include "framework/display/PIKorvidContextMenus.h"
#include "framework/display/PIKorvidFiles.h"
#include "framework/display/tests/DisplayServicesTest.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIIcon.h"

namespace
{
using namespace displayTest;
using namespace PIKorvid;

// A plug-in object whose menu items count how often they ran.
class Handlers
{
public:
  // Both handlers ignore their arguments and return the new count, so a test proves that a functor
  // ran by reading kills or sends on the object it was bound to.
  int onCmdKill(PIObject*, void*) { return ++kills; }
  int onCmdSend(PIObject*, void*) { return ++sends; }
  int kills = 0, sends = 0;
};

// Offers "Kill" on a clicked platform (the configuration rules' menu).
class EntityMenu : public ContextMenuCallback
{
public:
  explicit EntityMenu(Handlers& h) : handlers(h) {}
  // The id is logged before the filter. A click on nothing (id 0) therefore still shows in seen,
  // although it adds no item.
  void menuRequested(WhatWasClicked what, unsigned long id, void* menu) override
  {
    seen.push_back(id);
    if (what != CLICKED_ENTITY || id == 0)
      return;
    // The functor is bound to the address of handlers, so the Handlers object must outlive any
    // choice made from the menu.
    auto* f = makeCallbackFunctor(&handlers, &Handlers::onCmdKill);
    status = addContextMenuItem(menu, "Kill", f, 150, nullptr, true);
  }
  Handlers& handlers;
  std::vector<unsigned long> seen;
  // Starts at a value that is neither the 0 nor the 1 the tests expect from the wrapper, so a 0
  // later proves that the item was really added.
  int status = -5;
};

// Offers "Send to Overlay Editor" on the overlay list (the overlay editor's menu).
class GogListMenu : public ContextMenuCallbackV3
{
public:
  explicit GogListMenu(Handlers& h) : handlers(h) {}
  void menuRequested(WhatWasClicked, unsigned long, void*) override { ++firstForm; }
  // Adds the number of ids, not the number of calls: one menu opened for two entities raises
  // secondForm by 2.
  void menuRequested(WhatWasClicked, const std::vector<unsigned long>& ids, const std::map<std::string, std::string>&,
                     void*) override
  {
    secondForm += static_cast<int>(ids.size());
  }
  // Any other list name returns before the menu is touched, which is why the bookmark list's menu
  // stays empty in the test below.
  void menuRequested(const std::string& menuName, ContextMenuData* data, void* menu) override
  {
    if (menuName != CLICKED_GUI_GOG_LIST_NAME)
      return;
    // The cast gives null when data is null or of another type. In that case selected is emptied,
    // so no selection from an earlier menu survives.
    auto* gogData = dynamic_cast<GogContextMenuData*>(data);
    selected = gogData != nullptr ? gogData->gogs : std::vector<void*>();
    // Entries are added with orders 390, 500 and 100. The test sees them as 100, 390, 500, so the
    // shown order comes from these numbers and not from the order of the calls.
    addContextMenuSeparator(menu, 390);
    void* sub = addContextMenuSubMenu(menu, "More", 500);
    auto* f = makeCallbackFunctor(&handlers, &Handlers::onCmdSend);
    // The item goes to the handle of the submenu, so the top menu ends with three entries, not
    // four. The disabled item shares this functor; a wrongly accepted choice of it would show up
    // as an extra send.
    addContextMenuItem(sub, "Send to Overlay Editor", f, 400, nullptr, true);
    addContextMenuItem(menu, "Disabled", f, 100, nullptr, false);
  }
  Handlers& handlers;
  int firstForm = 0, secondForm = 0;
  std::vector<void*> selected;
};

// Events are kept as text in one list, so a single comparison checks the kind, the id and the
// order of the calls.
class HookLog : public HookObserver
{
public:
  void hooked(unsigned long id) override { events.push_back("hooked " + std::to_string(id)); }
  void unhooked(unsigned long id) override { events.push_back("unhooked " + std::to_string(id)); }
  std::vector<std::string> events;
};

// Keeps each delivered map whole, so a test can tell one call with two entities from two calls
// with one each.
class StatusLog : public EntityStatusCallback
{
public:
  void change(const std::map<unsigned long, bool>& statuses) override { changes.push_back(statuses); }
  std::vector<std::map<unsigned long, bool>> changes;
};

// The address of this variable stands in for a menu handle. It belongs to no open menu, so the
// rows that use it expect a refusal: status 1, or null for a submenu.
int gMenuToken = 0;
int gEntry = 0;
// Only the pointer value matters here, for comparison with the sent record. It points at an int
// and must never be called as a functor.
FunctorTwoParams__* const gFunctor = reinterpret_cast<FunctorTwoParams__*>(&gEntry);
// The results live at namespace scope because the expected records name their addresses and the
// row lambdas run after rows() has returned. They also carry handles from one row to the next.
void* gEvent = nullptr;
std::vector<void*> gEvents;
double gTime = 0.0;
std::string gCategory, gText;
std::vector<unsigned long> gHooks;
HookLog gHookLog;
StatusLog gStatusLog;
void* gRegistration = nullptr;

class ContextMenusTest : public DisplayServicesTest
{
protected:
  // Each row holds a name, the call with its result as text, the request id and record kind, then
  // the expected integers, doubles, strings and pointers. The last two texts are the answer with a
  // host and the answer without one. Rows depend on order: the bookmark rows use the event added
  // first, and the hook rows need the observer and the hooked platform from the rows before them.
  std::vector<WrapperCase> rows()
  {
    const unsigned long p = platform;
    void* menu = &gMenuToken;
    return {
        {"registerContextMenuCallback", [] { return text(registerContextMenuCallback(nullptr)); }, 440,
         RecordKind::CatchAll, {0, 1}, {}, {}, {nullptr}, "1", "1"},
        {"removeContextMenuCallback", [] { return text(removeContextMenuCallback(nullptr)); }, 440, RecordKind::CatchAll,
         {1, 1}, {}, {}, {nullptr}, "1", "1"},
        {"addContextMenuItem outside a menu", [menu] { return text(addContextMenuItem(menu, "Kill", gFunctor, 150, nullptr, true)); },
         440, RecordKind::CatchAll, {2, 1, 150, 1}, {}, {"Kill"}, {menu, gFunctor, nullptr}, "1", "1"},
        {"addContextMenuSeparator outside a menu", [menu] { return text(addContextMenuSeparator(menu, 7)); }, 440,
         RecordKind::CatchAll, {3, 1, 7}, {}, {}, {menu}, "1", "1"},
        {"addContextMenuSubMenu outside a menu", [menu] { return text(addContextMenuSubMenu(menu, "More", 7)); }, 440,
         RecordKind::CatchAll, {4, 7}, {}, {"More"}, {nullptr, menu}, "0", "0"},
        {"addBookmarkEvent",
         [] {
           // Cleared first, so a non-null handle can only come from this call. The handle is then
           // used by the bookmark rows that follow.
           gEvent = nullptr;
           const int status = addBookmarkEvent(12.5, "ops", "contact", &gEvent);
           return texts(status, gEvent != nullptr);
         },
         444, RecordKind::CatchAll, {0, 1}, {12.5}, {"ops", "contact"}, {&gEvent}, "0 true", "1 false"},
        {"getAllBookmarkEvents",
         [] {
           // With a host the list holds 1 entry, the bookmark added by the previous row.
           gEvents.clear();
           const int status = getAllBookmarkEvents(&gEvents);
           return texts(status, gEvents.size());
         },
         444, RecordKind::CatchAll, {2, 1}, {}, {}, {&gEvents}, "0 1", "1 0"},
        {"getBookmarkEventData",
         [] {
           gTime = 0.0;
           // The dashes survive when no host answers, giving "1 0 - -"; an answered call replaces
           // them with "ops" and "contact".
           gCategory = gText = "-";
           const int status = getBookmarkEventData(gEvent, &gTime, &gCategory, &gText);
           return texts(status, gTime, gCategory, gText);
         },
         444, RecordKind::CatchAll, {3, 1}, {}, {}, {kAnyAddress, &gTime, &gCategory, &gText}, "0 12.5 ops contact",
         "1 0 - -"},
        {"getBookmarkEvent",
         [] {
           // Only the time is reset and compared. The two strings may still hold what the previous
           // row left in them.
           gTime = 0.0;
           const int status = getBookmarkEvent(gEvent, &gTime, &gCategory, &gText);
           return texts(status, gTime);
         },
         444, RecordKind::CatchAll, {4, 1}, {}, {}, {kAnyAddress, &gTime, &gCategory, &gText}, "0 12.5", "1 0"},
        {"removeBookmarkEvent", [] { return text(removeBookmarkEvent(gEvent)); }, 444, RecordKind::CatchAll, {1, 1}, {},
         {}, {kAnyAddress}, "0", "1"},
        {"removeBookmarkEvent again", [] { return text(removeBookmarkEvent(gEvent)); }, 444, RecordKind::CatchAll,
         {1, 1}, {}, {}, {kAnyAddress}, "1", "1"},
        {"registerHookObserver", [] { return text(registerHookObserver(&gHookLog)); }, 445, RecordKind::CatchAll,
         {4, 1}, {}, {}, {&gHookLog}, "0", "1"},
        {"setEntityHooked", [p] { return text(setEntityHooked(p, true)); }, 445, RecordKind::CatchAll, {1, 1, 1}, {}, {},
         {kAnyAddress}, "0", "1"},
        {"isEntityHooked", [p] { return text(isEntityHooked(p)); }, 445, RecordKind::CatchAll, {2, 0}, {}, {},
         {kAnyAddress}, "true", "false"},
        {"setEntityHooked of an unknown entity", [] { return text(setEntityHooked(999, true)); }, 445,
         RecordKind::CatchAll, {1, 1, 1}, {}, {}, {kAnyAddress}, "1", "1"},
        {"getEntityHooks",
         [] {
           // Two made-up ids show how the vector is treated. The host's answer replaces them,
           // leaving 1 hook (the platform); appending would give 3. With no host both stay, so the
           // size is 2.
           gHooks = {7, 8};
           getEntityHooks(gHooks);
           return text(gHooks.size());
         },
         445, RecordKind::CatchAll, {0}, {}, {}, {&gHooks}, "1", "2"},
        {"unhookAllEntities", [] { return text(unhookAllEntities()); }, 445, RecordKind::CatchAll, {3, 1}, {}, {}, {},
         "0", "1"},
        {"removeHookObserver", [] { return text(removeHookObserver(&gHookLog)); }, 445, RecordKind::CatchAll, {5, 1},
         {}, {}, {&gHookLog}, "0", "1"},
        {"regCBEntityStatus",
         [] {
           // The registration is kept for the two removal rows: the first removal answers 0, and
           // the second answers 1 because the handle is already spent.
           gRegistration = regCBEntityStatus(&gStatusLog);
           return text(gRegistration != nullptr);
         },
         265, RecordKind::CatchAll, {2}, {}, {}, {nullptr, &gStatusLog}, "true", "false"},
        {"removeCBEntityStatus", [] { return text(removeCBEntityStatus(gRegistration)); }, 265, RecordKind::CatchAll,
         {3, 1}, {}, {}, {kAnyAddress}, "0", "1"},
        {"removeCBEntityStatus again", [] { return text(removeCBEntityStatus(gRegistration)); }, 265,
         RecordKind::CatchAll, {3, 1}, {}, {}, {kAnyAddress}, "1", "1"},
    };
  }
};

TEST_F(ContextMenusTest, WrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  // The log is global and may hold events from another test in the same process.
  gHookLog = HookLog();
  expectRequests(rows());
  // Just two events are expected: the refused hook of entity 999 leaves none, and the unhook
  // arrives because the observer is removed only after unhookAllEntities.
  EXPECT_EQ(gHookLog.events,
            (std::vector<std::string>{"hooked " + std::to_string(platform), "unhooked " + std::to_string(platform)}));
  EXPECT_TRUE(display().ui().statusCallbacks().empty());
}

TEST_F(ContextMenusTest, WrappersAnswerTheirPresetsWithNoHost)
{
  // Handles from a test that had a host could remain in these globals, so they are dropped before
  // the rows pass them on.
  gEvent = gRegistration = nullptr;
  expectPresets(rows());
}

TEST_F(ContextMenusTest, APluginsMenuItemRunsItsFunctorWhenChosen)
{
  Handlers handlers;
  EntityMenu entityMenu(handlers);
  ASSERT_EQ(registerContextMenuCallback(&entityMenu), 0);
  EXPECT_EQ(registerContextMenuCallback(&entityMenu), 1) << "once only";

  const korvStandin::Menu& menu = display().openEntityMenu(platform);
  EXPECT_EQ(entityMenu.seen, std::vector<unsigned long>{platform});
  EXPECT_EQ(entityMenu.status, 0);
  ASSERT_EQ(menu.entries.size(), 1u);
  EXPECT_EQ(menu.entries[0].text, "Kill");
  EXPECT_EQ(menu.entries[0].order, 150);
  // The item is chosen first by its index and then by its text. Both ways run the same functor, so
  // kills goes from 1 to 2, while index 1 is past the single entry.
  EXPECT_TRUE(display().chooseMenuItem(0));
  EXPECT_EQ(handlers.kills, 1);
  EXPECT_TRUE(display().chooseMenuItem("Kill"));
  EXPECT_EQ(handlers.kills, 2);
  EXPECT_FALSE(display().chooseMenuItem(1));
  EXPECT_FALSE(display().chooseMenuItem("Nothing"));

  // The menu handle was good only while the menu was built.
  auto* f = makeCallbackFunctor(&handlers, &Handlers::onCmdKill);
  // openEntityMenu returns a const reference, but the wrapper takes a plain pointer as its handle,
  // hence the cast.
  EXPECT_EQ(addContextMenuItem(const_cast<korvStandin::Menu*>(&menu), "Late", f, 1, nullptr, true), 0)
      << "the last menu stays open to additions until the next opens";
  // The empty result also shows that opening a menu starts a new one, since the previous menu held
  // "Kill" and "Late".
  display().openEntityMenu(0);
  EXPECT_EQ(display().ui().menu()->entries.size(), 0u) << "no item for a click on nothing";

  ASSERT_EQ(removeContextMenuCallback(&entityMenu), 0);
  display().openEntityMenu(platform);
  // The two calls are the click on the platform and the click on nothing; the third opening adds
  // no entry.
  EXPECT_EQ(entityMenu.seen.size(), 2u) << "a removed callback is not asked";
}

TEST_F(ContextMenusTest, TheOverlayListMenuReachesOnlyCallbacksOfTheThirdForm)
{
  Handlers handlers;
  EntityMenu plain(handlers);
  GogListMenu overlayEditor(handlers);
  ASSERT_EQ(registerContextMenuCallback(&plain), 0);
  ASSERT_EQ(registerContextMenuCallback(&overlayEditor), 0);

  int a = 0, b = 0;
  // The addresses of a and b serve as opaque overlay handles. They only need to be distinct and to
  // arrive in the same order.
  const korvStandin::Menu& menu = display().openGogListMenu({&a, &b});
  EXPECT_TRUE(plain.seen.empty());
  EXPECT_EQ(overlayEditor.selected, (std::vector<void*>{&a, &b}));
  ASSERT_EQ(menu.entries.size(), 3u);
  // Shown by order: the disabled item (100), the separator (390), the submenu (500).
  const auto shown = menu.shown();
  EXPECT_EQ(shown[0]->text, "Disabled");
  EXPECT_EQ(shown[1]->kind, korvStandin::MenuEntry::Kind::Separator);
  EXPECT_EQ(shown[2]->text, "More");
  EXPECT_FALSE(display().chooseMenuItem("Disabled"));
  EXPECT_TRUE(display().chooseMenuItem("Send to Overlay Editor")) << "found in the submenu";
  EXPECT_EQ(handlers.sends, 1);

  display().openEntitiesMenu({platform, beam}, {{"k", "v"}});
  EXPECT_EQ(overlayEditor.secondForm, 2);
  EXPECT_TRUE(plain.seen.empty()) << "the first form hears only single clicks";
  display().openEntityMenu(beam);
  EXPECT_EQ(overlayEditor.firstForm, 1);
  // The null data is never examined, because GogListMenu rejects the list name first.
  display().openListMenu(CLICKED_GUI_BOOKMARK_LIST_NAME, nullptr);
  EXPECT_EQ(display().ui().menu()->entries.size(), 0u);
  // Both callbacks are locals of this test, so they are unregistered before they go out of scope.
  removeContextMenuCallback(&plain);
  removeContextMenuCallback(&overlayEditor);
}

TEST_F(ContextMenusTest, AnItemWithAnIconSendsTheIconsHostHandle)
{
  PIGUI::PIIcon icon;  // no image: an icon proxy given a host handle by hand
  // No object lies behind this address, so the icon is marked as not owning it.
  icon.hostObject = reinterpret_cast<void*>(0x5150);
  icon.ownsHostObject = false;
  PIGUI::PIIcon* asIcon = &icon;
  // Earlier requests are dropped so that the only record with id 440 is the one sent below. The
  // status is ignored: the menu token is no open menu, but the request is sent all the same.
  journal().clear();
  addContextMenuItem(&gMenuToken, "With icon", gFunctor, 3, asIcon, true);
  const auto calls = journal().withId(440);
  ASSERT_EQ(calls.size(), 1u);
  // The pointers go in the order menu, functor, icon. The third must be the icon's host handle,
  // not the address of the icon object.
  EXPECT_EQ(calls[0].sent.pointers[2], reinterpret_cast<void*>(0x5150));
}

TEST_F(ContextMenusTest, HooksAndEntityStatusReachTheirObservers)
{
  HookLog log;
  StatusLog status;
  ASSERT_EQ(registerHookObserver(&log), 0);
  void* registration = regCBEntityStatus(&status);
  ASSERT_NE(registration, nullptr);

  // hookEntity acts from the host's side, while setEntityHooked goes through the plug-in wrapper.
  // Both reach the same observer, and the repeated hook succeeds without adding an event.
  EXPECT_TRUE(display().hookEntity(beam, true));
  EXPECT_TRUE(display().hookEntity(beam, true)) << "no change, no event";
  EXPECT_EQ(setEntityHooked(platform, true), 0);
  std::vector<unsigned long> hooks;
  getEntityHooks(hooks);
  EXPECT_EQ(hooks, (std::vector<unsigned long>{beam, platform}));
  EXPECT_EQ(unhookAllEntities(), 0);
  EXPECT_EQ(log.events, (std::vector<std::string>{"hooked " + std::to_string(beam), "hooked " + std::to_string(platform),
                                                  "unhooked " + std::to_string(beam),
                                                  "unhooked " + std::to_string(platform)}));

  // One firing delivers both entities in a single map, so changes grows by 1, not by 2.
  display().fireEntityStatus({{platform, true}, {beam, false}});
  ASSERT_EQ(status.changes.size(), 1u);
  EXPECT_EQ(status.changes[0], (std::map<unsigned long, bool>{{platform, true}, {beam, false}}));
  ASSERT_EQ(removeCBEntityStatus(registration), 0);
  display().fireEntityStatus({{platform, false}});
  EXPECT_EQ(status.changes.size(), 1u);

  // A plug-in that goes away leaves no callback behind.
  ASSERT_NE(regCBEntityStatus(&status), nullptr);
  // The hook observer was never removed in this test, so forgetting the plug-in has to clear it
  // together with the status callback registered just above.
  display().forgetPlugin(pluginHandle());
  EXPECT_TRUE(display().ui().statusCallbacks().empty());
  EXPECT_TRUE(display().ui().hookObservers().empty());
}

TEST_F(ContextMenusTest, ANullHandleRemovesEveryBookmarkAndTheBookmarksFileListsThem)
{
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(addBookmarkEvent(1.0, "a", "first", &first), 0);
  ASSERT_EQ(addBookmarkEvent(2.25, "b", "tab\there", &second), 0);
  EXPECT_NE(first, second);
  // A time that is not a number is refused, so the file below lists two bookmarks and not three.
  EXPECT_EQ(addBookmarkEvent(std::nan(""), "c", "no time", &first), 1);
  TempDir dir;
  ASSERT_EQ(saveBookmarksFile(dir.file("marks.txt")), 0);
  std::ifstream in(dir.file("marks.txt"));
  // Stream buffer iterators keep all whitespace, which the exact comparison needs. The extra
  // parentheses stop the line from being parsed as a function declaration. Fields are separated by
  // tabs, so the tab inside the second text must appear as a backslash and a t.
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Times with a decimal point under every locale.
  EXPECT_EQ(content, "# korvid-standin bookmarks\n1\ta\tfirst\n2.25\tb\ttab\\there\n");
  // A null handle means every bookmark, so one call empties a list of two.
  ASSERT_EQ(removeBookmarkEvent(nullptr), 0);
  std::vector<void*> left;
  ASSERT_EQ(getAllBookmarkEvents(&left), 0);
  EXPECT_TRUE(left.empty());
}
}
