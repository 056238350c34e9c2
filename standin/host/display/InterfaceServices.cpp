// Context menus (440), bookmarks (444), hooks (445), entity status (265,
// sub-operations 2 and 3) and heads-up windows (446), with what the user does to
// them.

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/display/PIDisplayServices.h"
#include "framework/display/PIKorvidContextMenus.h"
#include "framework/gui/PIFunctor.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/display/DisplayFamilyDetail.h"

namespace korvStandin
{
using namespace displayFamily;
using namespace PIKorvid;

namespace
{
const char* const kBookmarkKind = "bookmark event";
const char* const kStatusKind = "entity status registration";

// Compares the object address only, whichever plug-in registered it. The services use it to refuse
// duplicates, and the loops that call plug-ins use it to skip objects removed since the loop
// began.
bool hasObject(const std::vector<UserInterface::Registered>& list, void* object)
{
  return std::any_of(list.begin(), list.end(),
                     [object](const UserInterface::Registered& r) { return r.object == object; });
}

bool removeObject(std::vector<UserInterface::Registered>& list, void* object)
{
  const auto before = list.size();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [object](const UserInterface::Registered& r) { return r.object == object; }),
             list.end());
  return list.size() != before;
}

bool finite(std::initializer_list<double> values)
{
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// For example 120 becomes 100 and -5 becomes 0. A NaN would come out as 100, since the comparison
// in std::min fails for it, so callers check finite first.
double clampPercent(double v) { return std::max(0.0, std::min(100.0, v)); }
}

// The boundary between host and plug-in code: an exception ends here as a refusal naming the call,
// so the loops that call several plug-ins carry on with the next one.
void DisplayFamily::callPlugin_(const char* what, const std::function<void()>& call) const
{
  try
  {
    call();
  }
  catch (const std::exception& e)
  {
    refuse_(std::string("a plug-in's ") + what, std::string("it threw: ") + e.what());
  }
  catch (...)
  {
    refuse_(std::string("a plug-in's ") + what, "it threw");
  }
}

// Both stores keep raw pointers to objects the plug-in registered, so this belongs before those
// objects go away; a pointer left behind would be called at the next event.
void DisplayFamily::forgetPlugin(void* plugin)
{
  ui_.forgetPlugin(plugin);
  gogs_.forgetPlugin(plugin);
}

// --- what the user does -------------------------------------------------------

const Menu& DisplayFamily::openEntityMenu(EntityId id)
{
  Menu& menu = ui_.newMenu();
  // A copy, as a callback may register or remove others while it runs, which would invalidate
  // iterators of the live list. A callback added meanwhile is not asked for this menu.
  const std::vector<UserInterface::Registered> callbacks = ui_.menuCallbacks();
  for (const auto& r : callbacks)
  {
    if (!hasObject(ui_.menuCallbacks(), r.object))
      continue;
    auto* callback = static_cast<ContextMenuCallback*>(r.object);
    callPlugin_("menuRequested", [&] { callback->menuRequested(CLICKED_ENTITY, id, &menu); });
  }
  return menu;
}

// Asks only callbacks that implement the V2 interface, since the older call takes a single entity
// id and cannot carry a list or the data map.
const Menu& DisplayFamily::openEntitiesMenu(const std::vector<EntityId>& ids,
                                             const std::map<std::string, std::string>& data)
{
  Menu& menu = ui_.newMenu();
  const std::vector<UserInterface::Registered> callbacks = ui_.menuCallbacks();
  for (const auto& r : callbacks)
  {
    auto* callback = dynamic_cast<ContextMenuCallbackV2*>(static_cast<ContextMenuCallback*>(r.object));
    if (callback == nullptr || !hasObject(ui_.menuCallbacks(), r.object))
      continue;
    callPlugin_("menuRequested", [&] { callback->menuRequested(CLICKED_ENTITY, ids, data, &menu); });
  }
  return menu;
}

const Menu& DisplayFamily::openListMenu(const std::string& menuName, ContextMenuData* data)
{
  Menu& menu = ui_.newMenu();
  const std::vector<UserInterface::Registered> callbacks = ui_.menuCallbacks();
  for (const auto& r : callbacks)
  {
    auto* callback = dynamic_cast<ContextMenuCallbackV3*>(static_cast<ContextMenuCallback*>(r.object));
    if (callback == nullptr || !hasObject(ui_.menuCallbacks(), r.object))
      continue;
    callPlugin_("menuRequested", [&] { callback->menuRequested(menuName, data, &menu); });
  }
  return menu;
}

const Menu& DisplayFamily::openGogListMenu(const std::vector<void*>& gogs)
{
  // Lives on this stack frame, so callbacks may read it during the call but must not keep the
  // pointer; the returned menu outlives it.
  GogContextMenuData data;
  data.gogs = gogs;
  return openListMenu(CLICKED_GUI_GOG_LIST_NAME, &data);
}

// Runs the item's functor and tells whether a call was made. A separator, a submenu, a disabled
// item or one without a callback gives false; a callback that throws still gives true, as
// callPlugin_ absorbs the exception.
bool DisplayFamily::runItem_(const MenuEntry& item)
{
  if (item.kind != MenuEntry::Kind::Item || !item.enabled || item.callback == nullptr)
    return false;
  // Copied out of the entry, so the lambda holds no reference into the menu while plug-in code
  // runs.
  FunctorTwoParams__* callback = item.callback;
  callPlugin_("menu item", [callback] { callback->Call(nullptr, nullptr); });
  return true;
}

namespace
{
// Depth-first search over the shown entries: a match inside a submenu wins over one later in the
// outer menu. Disabled items match too, so the first hit may be one that runItem_ then declines.
const MenuEntry* findItem(const Menu& menu, const std::string& text)
{
  for (const MenuEntry* e : menu.shown())
  {
    if (e->kind == MenuEntry::Kind::Item && e->text == text)
      return e;
    if (e->subMenu)
    {
      if (const MenuEntry* found = findItem(*e->subMenu, text))
        return found;
    }
  }
  return nullptr;
}
}

bool DisplayFamily::chooseMenuItem(const std::string& text)
{
  const Menu* menu = ui_.menu();
  const MenuEntry* item = menu != nullptr ? findItem(*menu, text) : nullptr;
  return item != nullptr && runItem_(*item);
}

namespace
{
// Compares addresses and never reads through entry, so a pointer kept from an earlier menu can be
// tested. It walks entries, not shown(), so entries not shown count as well.
bool holds(const Menu& menu, const MenuEntry* entry)
{
  for (const MenuEntry& e : menu.entries)
  {
    if (&e == entry || (e.subMenu && holds(*e.subMenu, entry)))
      return true;
  }
  return false;
}
}

bool DisplayFamily::chooseMenuEntry(const MenuEntry* entry)
{
  const Menu* menu = ui_.menu();
  // The order matters: holds has to confirm that the entry is in the current menu before runItem_
  // reads its fields.
  return entry != nullptr && menu != nullptr && holds(*menu, entry) && runItem_(*entry);
}

// Picks the k-th item, counted from 0, at the top level. Separators and submenus are not counted
// but disabled items are: with item A, a separator, a submenu and item B, k = 1 runs B, and a k
// past the end gives false.
bool DisplayFamily::chooseMenuItem(std::size_t k)
{
  const Menu* menu = ui_.menu();
  if (menu == nullptr)
    return false;
  std::size_t index = 0;
  for (const MenuEntry* e : menu->shown())
  {
    if (e->kind != MenuEntry::Kind::Item)
      continue;
    if (index++ == k)
      return runItem_(*e);
  }
  return false;
}

bool DisplayFamily::hookEntity(EntityId id, bool hooked)
{
  if (!entityExists_(id))
    return false;
  setHooked_(id, hooked);
  return true;
}

// Changes the hooked list and, unless tell is false, informs the observers. A request for the
// state the entity already has ends early, so observers hear of real changes only, and an id is
// not added twice.
void DisplayFamily::setHooked_(EntityId id, bool hooked, bool tell)
{
  std::vector<EntityId>& list = ui_.hooked();
  const bool was = std::find(list.begin(), list.end(), id) != list.end();
  if (was == hooked)
    return;
  if (hooked)
    list.push_back(id);
  else
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
  if (!tell)
    return;
  // The list is already updated at this point, so an observer that asks for the hooks sees the new
  // state.
  const std::vector<UserInterface::Registered> observers = ui_.hookObservers();
  for (const auto& r : observers)
  {
    if (!hasObject(ui_.hookObservers(), r.object))
      continue;
    auto* observer = static_cast<HookObserver*>(r.object);
    callPlugin_(hooked ? "hooked" : "unhooked", [&] {
      if (hooked)
        observer->hooked(id);
      else
        observer->unhooked(id);
    });
  }
}

// Passes the same map to the registered callbacks. The loop checks the handle rather than the
// object, as one callback may be registered several times, with a handle for each. The calls
// follow the key order of the callback map, not the order of registration.
void DisplayFamily::fireEntityStatus(const std::map<unsigned long, bool>& statuses)
{
  const std::map<void*, UserInterface::Registered> callbacks = ui_.statusCallbacks();
  for (const auto& c : callbacks)
  {
    if (ui_.statusCallbacks().count(c.first) == 0)
      continue;
    auto* callback = static_cast<EntityStatusCallback*>(c.second.object);
    callPlugin_("entity status change", [&] { callback->change(statuses); });
  }
}

// --- services -----------------------------------------------------------------

void DisplayFamily::serveUserInterface_(Host& host)
{
  serveCatchAll(host, PI_SERVICE_CONTEXT_MENU, [this](CatchAllArgs& a, void* plugin) {
    const int op = a.subOperation();
    // Handled before the status is written: here ints[1] holds the submenu's order and the answer
    // is a pointer, so writing 1 there would destroy the order.
    if (op == PI_MENU_ADD_SUBMENU)
    {
      // ints {4, order}, pointers {answer, menu}, strings {text}
      Menu* menu = ui_.findMenu(a.pointerAt(1));
      if (menu == nullptr || !a.hasInts(2) || !a.hasPointers(2))
        return refuse_("addContextMenuSubMenu", "not a menu being built");
      MenuEntry e;
      e.kind = MenuEntry::Kind::SubMenu;
      e.text = a.stringAt(0);
      e.order = a.intAt(1);
      e.subMenu = std::make_unique<Menu>();
      e.plugin = plugin;
      // Taken before the move. The Menu is on the heap and owned by the entry, so its address
      // stays good when the entry is moved and when the entries vector grows.
      Menu* sub = e.subMenu.get();
      menu->entries.push_back(std::move(e));
      a.setPointer(0, sub);
      return;
    }
    // From here ints[1] is the status: 1 until the operation has succeeded, then 0 at the end.
    // Every refusal returns early and leaves the 1.
    a.setInt(1, 1);
    switch (op)
    {
    case PI_MENU_REGISTER:
    case PI_MENU_REMOVE:
    {
      void* callback = a.pointerAt(0);
      if (op == PI_MENU_REGISTER)
      {
        if (callback == nullptr || hasObject(ui_.menuCallbacks(), callback))
          return refuse_("registerContextMenuCallback", "no callback, or one already registered");
        ui_.menuCallbacks().push_back(UserInterface::Registered{callback, plugin});
      }
      else if (!removeObject(ui_.menuCallbacks(), callback))
        return refuse_("removeContextMenuCallback", "not a registered callback");
      break;
    }
    case PI_MENU_ADD_ITEM:
    case PI_MENU_ADD_SEPARATOR:
    {
      // item: ints {2, answer, order, enabled}, pointers {menu, functor, icon}, strings {text}
      // separator: ints {3, answer, order}, pointers {menu}
      const bool item = op == PI_MENU_ADD_ITEM;
      Menu* menu = ui_.findMenu(a.pointerAt(0));
      if (menu == nullptr)
        return refuse_(item ? "addContextMenuItem" : "addContextMenuSeparator", "not a menu being built");
      if (item && (!a.hasInts(4) || a.pointerAt(1) == nullptr))
        return refuse_("addContextMenuItem", "needs an order, the enabled flag and a callback");
      if (!item && !a.hasInts(3))
        return refuse_("addContextMenuSeparator", "needs an order");
      MenuEntry e;
      e.kind = item ? MenuEntry::Kind::Item : MenuEntry::Kind::Separator;
      e.order = a.intAt(2);
      e.plugin = plugin;
      if (item)
      {
        e.text = a.stringAt(0);
        e.callback = static_cast<FunctorTwoParams__*>(a.pointerAt(1));
        e.icon = a.pointerAt(2);
        e.enabled = a.intAt(3) != 0;
      }
      menu->entries.push_back(std::move(e));
      break;
    }
    default: return refuse_("context menu service", operationText(a));
    }
    a.setInt(1, 0);
  });

  serveCatchAll(host, PI_SERVICE_BOOKMARKS, [this, &host](CatchAllArgs& a) {
    const int op = a.subOperation();
    a.setInt(1, 1);
    switch (op)
    {
    case PI_BOOKMARK_ADD:
    {
      // doubles {time}, strings {category, text}, pointers {&event}
      if (!a.hasDoubles(1) || !std::isfinite(a.doubleAt(0)) || !a.hasStrings(2))
        return refuse_("addBookmarkEvent", "needs a finite time, a category and a text");
      void* handle = host.objects().allocate(kBookmarkKind);
      // The map holds the data and the order list the sequence of adding; both must change
      // together, because the listing below reads only the second.
      ui_.bookmarks()[handle] = Bookmark{a.doubleAt(0), a.stringAt(0), a.stringAt(1)};
      ui_.bookmarkOrder().push_back(handle);
      writeAt<void*>(a, 0, handle);
      break;
    }
    case PI_BOOKMARK_REMOVE:
    {
      void* handle = a.pointerAt(0);
      // A null handle removes them all.
      std::vector<void*> going = handle == nullptr ? ui_.bookmarkOrder() : std::vector<void*>{handle};
      if (handle != nullptr && ui_.bookmarks().count(handle) == 0)
        return refuse_("removeBookmarkEvent", "not a bookmark");
      for (void* h : going)
      {
        ui_.bookmarks().erase(h);
        host.objects().destroy(h);
      }
      // The order list is pruned by looking up each handle in the map, which covers one and all
      // alike: with A, B, C and B removed, the map lacks B and the order becomes A, C.
      auto& order = ui_.bookmarkOrder();
      order.erase(std::remove_if(order.begin(), order.end(),
                                 [this](void* h) { return ui_.bookmarks().count(h) == 0; }),
                  order.end());
      break;
    }
    case PI_BOOKMARK_GET_ALL:
    {
      auto* list = static_cast<std::vector<void*>*>(a.pointerAt(0));
      if (list == nullptr)
        return refuse_("getAllBookmarkEvents", "no list to fill");
      // Appended: what the caller's list already held stays in front.
      list->insert(list->end(), ui_.bookmarkOrder().begin(), ui_.bookmarkOrder().end());
      break;
    }
    case PI_BOOKMARK_GET_DATA:
    case PI_BOOKMARK_GET:
    {
      // pointers {event, time, category, text}
      auto it = ui_.bookmarks().find(a.pointerAt(0));
      if (it == ui_.bookmarks().end())
        return refuse_("getBookmarkEvent", "not a bookmark");
      writeAt(a, 1, it->second.time);
      writeAt(a, 2, it->second.category);
      writeAt(a, 3, it->second.text);
      break;
    }
    default: return refuse_("bookmark service", operationText(a));
    }
    a.setInt(1, 0);
  });

  serveCatchAll(host, PI_SERVICE_HOOKS, [this](CatchAllArgs& a, void* plugin) {
    const int op = a.subOperation();
    // Both queries return before the status is written, as they have none. For the second one
    // ints[1] is the answer itself, where 1 means hooked, while below 1 means failure.
    if (op == PI_HOOK_GET_ALL)
    {
      auto* list = static_cast<std::vector<unsigned long>*>(a.pointerAt(0));
      if (list == nullptr)
        return refuse_("getEntityHooks", "no list to fill");
      list->assign(ui_.hooked().begin(), ui_.hooked().end());
      return;
    }
    if (op == PI_HOOK_IS_HOOKED)
    {
      const EntityId id = idAt(a, 0);
      a.setInt(1, std::find(ui_.hooked().begin(), ui_.hooked().end(), id) != ui_.hooked().end() ? 1 : 0);
      return;
    }
    a.setInt(1, 1);
    switch (op)
    {
    case PI_HOOK_SET:
      if (!a.hasInts(3) || !hookEntity(idAt(a, 0), a.intAt(2) != 0))
        return refuse_("setEntityHooked", "unknown entity " + std::to_string(idAt(a, 0)));
      break;
    case PI_HOOK_UNHOOK_ALL:
    {
      // A copy, since setHooked_ erases from the live list. An id that an observer unhooks
      // meanwhile is already out when its turn comes, and setHooked_ then does nothing.
      const std::vector<EntityId> hooked = ui_.hooked();
      for (EntityId id : hooked)
        setHooked_(id, false);
      break;
    }
    case PI_HOOK_REGISTER_OBSERVER:
      if (a.pointerAt(0) == nullptr || hasObject(ui_.hookObservers(), a.pointerAt(0)))
        return refuse_("registerHookObserver", "no observer, or one already registered");
      ui_.hookObservers().push_back(UserInterface::Registered{a.pointerAt(0), plugin});
      break;
    case PI_HOOK_REMOVE_OBSERVER:
      if (!removeObject(ui_.hookObservers(), a.pointerAt(0)))
        return refuse_("removeHookObserver", "not a registered observer");
      break;
    default: return refuse_("hook service", operationText(a));
    }
    a.setInt(1, 0);
  });

  serveCatchAllOperations(host, PIData::PI_SERVICE_PRE_AUTHORIZE,
                          {PI_ENTITY_STATUS_REGISTER, PI_ENTITY_STATUS_REMOVE},
                          [this, &host](CatchAllArgs& a, void* plugin) {
    if (a.subOperation() == PI_ENTITY_STATUS_REGISTER)
    {
      // pointers {answer, callback}
      if (!a.hasPointers(2) || a.pointerAt(1) == nullptr)
        return refuse_("regCBEntityStatus", "needs a callback and the answer slot");
      // No duplicate check: each registration gets a handle of its own, even for a callback
      // already registered, and that handle is needed to remove it.
      void* handle = host.objects().allocate(kStatusKind);
      ui_.statusCallbacks()[handle] = UserInterface::Registered{a.pointerAt(1), plugin};
      a.setPointer(0, handle);
      return;
    }
    a.setInt(1, 1);
    if (ui_.statusCallbacks().erase(a.pointerAt(0)) == 0)
      return refuse_("removeCBEntityStatus", "not a registration");
    host.objects().destroy(a.pointerAt(0));
    a.setInt(1, 0);
  });
}

void DisplayFamily::serveHud_(Host& host)
{
  serveCatchAll(host, PI_SERVICE_HUD_WINDOWS, [this](CatchAllArgs& a) {
    const int op = a.subOperation();
    a.setInt(1, 1);
    auto& windows = ui_.hudWindows();
    const std::string name = a.stringAt(0);
    // The window named in strings[0]; refused when unknown.
    auto window = [&](const char* what) -> HudWindow* {
      // Refuses by itself, so the cases below just return on null.
      auto it = windows.find(name);
      if (a.hasStrings(1) && it != windows.end())
        return &it->second;
      refuse_(what, "unknown heads-up window \"" + name + "\"");
      return nullptr;
    };
    switch (op)
    {
    case PI_HUD_REGISTER:
    {
      if (name.empty() || windows.count(name) != 0)
        return refuse_("registerHudWindow", "needs a name not yet registered");
      if (!a.hasDoubles(2) || !finite({a.doubleAt(0), a.doubleAt(1)}))
        return refuse_("registerHudWindow", "needs a finite position");
      HudWindow w;
      // The clamped position is also the default that a reset returns to: registering at (130, -4)
      // gives (100, 0) for both.
      w.defaultX = w.x = clampPercent(a.doubleAt(0));
      w.defaultY = w.y = clampPercent(a.doubleAt(1));
      windows[name] = w;
      break;
    }
    case PI_HUD_REMOVE:
      if (window("removeHudWindow") == nullptr)
        return;
      windows.erase(name);
      break;
    case PI_HUD_GET_ALL:
    {
      auto* list = static_cast<std::vector<std::string>*>(a.pointerAt(0));
      if (list == nullptr)
        return refuse_("getAllHudWindows", "no list to fill");
      for (const auto& w : windows)
        list->push_back(w.first);
      break;
    }
    case PI_HUD_GET_POSITION:
    {
      const HudWindow* w = window("getHudWindowPosition");
      if (w == nullptr)
        return;
      writeAt(a, 0, w->x);
      writeAt(a, 1, w->y);
      break;
    }
    case PI_HUD_SET_POSITION:
    {
      HudWindow* w = window("setHudWindowPosition");
      if (w == nullptr)
        return;
      if (!a.hasDoubles(2) || !finite({a.doubleAt(0), a.doubleAt(1)}))
        return refuse_("setHudWindowPosition", "needs a finite position");
      // The defaults are left alone, so a later reset undoes this move.
      w->x = clampPercent(a.doubleAt(0));
      w->y = clampPercent(a.doubleAt(1));
      break;
    }
    case PI_HUD_RESET_POSITION:
    {
      HudWindow* w = window("resetHudWindowPosition");
      if (w == nullptr)
        return;
      w->x = w->defaultX;
      w->y = w->defaultY;
      break;
    }
    case PI_HUD_RESET_ALL_POSITIONS:
      for (auto& w : windows)
      {
        w.second.x = w.second.defaultX;
        w.second.y = w.second.defaultY;
      }
      break;
    case PI_HUD_GET_SIZE:
    {
      const HudWindow* w = window("getHudWindowSize");
      if (w == nullptr)
        return;
      writeAt(a, 0, w->left);
      writeAt(a, 1, w->bottom);
      writeAt(a, 2, w->right);
      writeAt(a, 3, w->top);
      break;
    }
    case PI_HUD_SET_SIZE:
    {
      HudWindow* w = window("setHudWindowSize");
      if (w == nullptr)
        return;
      const double l = a.doubleAt(0), b = a.doubleAt(1), r = a.doubleAt(2), t = a.doubleAt(3);
      // Equal edges pass, so a window may have no width or height. The test comes before the
      // assignment, so a refused size changes nothing.
      if (!a.hasDoubles(4) || !finite({l, b, r, t}) || l > r || b > t)
        return refuse_("setHudWindowSize", "needs finite edges with left <= right and bottom <= top");
      w->left = l, w->bottom = b, w->right = r, w->top = t;
      break;
    }
    default: return refuse_("heads-up window service", operationText(a));
    }
    a.setInt(1, 0);
  });
}
}
