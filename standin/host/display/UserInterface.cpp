/*
 * Holds the state behind the user interface that plug-ins join and drops what one plug-in
 * registered. A menu is known to plug-ins by its address, so a handle is resolved by walking the
 * current menu tree, and replacing or dropping that menu raises a serial that tells holders theirs
 * is gone.
 */
#include "standin/host/display/UserInterface.h"

#include <algorithm>

namespace korvStandin
{
std::vector<const MenuEntry*> Menu::shown() const
{
  std::vector<const MenuEntry*> out;
  for (const MenuEntry& e : entries)
    out.push_back(&e);
  // The stable sort keeps entries of equal order as added: orders 1, 0, 1 show as the second,
  // first, then third entry.
  std::stable_sort(out.begin(), out.end(), [](const MenuEntry* a, const MenuEntry* b) { return a->order < b->order; });
  return out;
}

Menu& UserInterface::newMenu()
{
  menu_ = std::make_unique<Menu>();
  ++menuSerial_;
  return *menu_;
}

namespace
{
Menu* findIn(Menu* menu, void* handle)
{
  if (menu == nullptr)
    return nullptr;
  if (menu == handle)
    return menu;
  // The handle is compared but not read through, so a pointer to a dropped menu is not followed.
  for (MenuEntry& e : menu->entries)
  {
    if (Menu* found = findIn(e.subMenu.get(), handle))
      return found;
  }
  return nullptr;
}
}

Menu* UserInterface::findMenu(void* handle) { return handle == nullptr ? nullptr : findIn(menu_.get(), handle); }

void UserInterface::forgetPlugin(void* plugin)
{
  auto fromPlugin = [plugin](const Registered& r) { return r.plugin == plugin; };
  menuCallbacks_.erase(std::remove_if(menuCallbacks_.begin(), menuCallbacks_.end(), fromPlugin), menuCallbacks_.end());
  hookObservers_.erase(std::remove_if(hookObservers_.begin(), hookObservers_.end(), fromPlugin), hookObservers_.end());
  for (auto it = statusCallbacks_.begin(); it != statusCallbacks_.end();)
    it = it->second.plugin == plugin ? statusCallbacks_.erase(it) : std::next(it);
  // A menu's items call the plug-in's functors: the menu goes too.
  menu_.reset();
  ++menuSerial_;
}
}
