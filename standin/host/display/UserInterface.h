#ifndef KORV_STANDIN_HOST_DISPLAY_USERINTERFACE_H
#define KORV_STANDIN_HOST_DISPLAY_USERINTERFACE_H

// The parts of the stand-in's user interface that plug-ins join: right-click
// menus built by the plug-ins' callbacks, bookmark events, hooked entities with
// their observers, entity-status callbacks and heads-up windows.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FunctorTwoParams__;

namespace PIKorvid
{
class ContextMenuCallback;
class HookObserver;
class EntityStatusCallback;
}

namespace korvStandin
{
typedef unsigned long EntityId;
struct Menu;

// One entry of a menu: an item, a separator or a submenu.
struct MenuEntry
{
  enum class Kind
  {
    Item,
    Separator,
    SubMenu
  };
  Kind kind = Kind::Item;
  std::string text;
  FunctorTwoParams__* callback = nullptr;  // items: the plug-in's functor
  void* icon = nullptr;                    // items: the icon's host handle
  bool enabled = true;
  int order = 0;
  std::unique_ptr<Menu> subMenu;           // submenus
  void* plugin = nullptr;                  // who added it
};

// A menu being built, or the last one built. Its address is the handle the
// plug-ins add to.
struct Menu
{
  std::vector<MenuEntry> entries;
  // Entries in the order the host shows them: by `order`, then as added.
  std::vector<const MenuEntry*> shown() const;
};

struct Bookmark
{
  double time = 0.0;
  std::string category;
  std::string text;
};

struct HudWindow
{
  double defaultX = 0.0, defaultY = 0.0;  // percent of the view
  double x = 0.0, y = 0.0;
  double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;  // pixels
};

class UserInterface
{
public:
  struct Registered
  {
    void* object;  // the plug-in's callback or observer
    void* plugin;
  };

  // --- context menus ------------------------------------------------------
  std::vector<Registered>& menuCallbacks() { return menuCallbacks_; }
  const std::vector<Registered>& menuCallbacks() const { return menuCallbacks_; }
  // The menu being built or last built; null before the first.
  Menu* menu() { return menu_.get(); }
  const Menu* menu() const { return menu_.get(); }
  // Starts a new, empty menu in place of the last one.
  Menu& newMenu();
  // Counts the menus begun and dropped: a menu shown to the person is still the
  // last one while this stays as it was when it was shown.
  std::uint64_t menuSerial() const { return menuSerial_; }
  // Whether `handle` is the current menu or one of its submenus.
  Menu* findMenu(void* handle);

  // --- bookmarks ------------------------------------------------------------
  std::map<void*, Bookmark>& bookmarks() { return bookmarks_; }
  const std::map<void*, Bookmark>& bookmarks() const { return bookmarks_; }
  std::vector<void*>& bookmarkOrder() { return bookmarkOrder_; }
  const std::vector<void*>& bookmarkOrder() const { return bookmarkOrder_; }

  // --- hooks and entity status ---------------------------------------------
  std::vector<EntityId>& hooked() { return hooked_; }
  const std::vector<EntityId>& hooked() const { return hooked_; }
  std::vector<Registered>& hookObservers() { return hookObservers_; }
  // Entity-status registrations by their handle.
  std::map<void*, Registered>& statusCallbacks() { return statusCallbacks_; }
  const std::map<void*, Registered>& statusCallbacks() const { return statusCallbacks_; }

  // --- heads-up windows -----------------------------------------------------
  std::map<std::string, HudWindow>& hudWindows() { return hudWindows_; }
  const std::map<std::string, HudWindow>& hudWindows() const { return hudWindows_; }

  // Drops every callback and observer a plug-in registered.
  void forgetPlugin(void* plugin);

private:
  std::vector<Registered> menuCallbacks_;
  std::unique_ptr<Menu> menu_;
  std::uint64_t menuSerial_ = 0;
  std::map<void*, Bookmark> bookmarks_;
  std::vector<void*> bookmarkOrder_;
  std::vector<EntityId> hooked_;
  std::vector<Registered> hookObservers_;
  std::map<void*, Registered> statusCallbacks_;
  std::map<std::string, HudWindow> hudWindows_;
};
}

#endif
