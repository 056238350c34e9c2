#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDCONTEXTMENUS_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDCONTEXTMENUS_H

// Taking part in the host's user interface and following entity state: the
// host's right-click menus, bookmark events, hooked entities and entity-status
// changes. The host calls the callback objects on its main thread and only
// borrows them: the plug-in owns each and keeps it alive until it is removed.
// Statuses: 0 success, non-zero failure (1 without a host).

#include <map>
#include <string>
#include <vector>

class FunctorTwoParams__;

namespace PIGUI
{
class PIIcon;
}

namespace PIKorvid
{
// What the user clicked to open a menu; 0 is an entity in the view (the id
// argument names it). The other values are the host's.
enum WhatWasClicked : int
{
  CLICKED_ENTITY = 0
};

// The names of the host lists whose menus carry data.
constexpr const char* CLICKED_GUI_GOG_LIST_NAME = "voskkorvid/PIKorvid/ClickedGuiGogList/1.0";
constexpr const char* CLICKED_GUI_BOOKMARK_LIST_NAME = "voskkorvid/PIKorvid/ClickedGuiBookmarkList/1.0";

// Extra data of a menu opened on one of the host's lists.
class ContextMenuData
{
public:
  virtual ~ContextMenuData() {}
};

// The menu of the host's overlay list: the overlays selected there.
class GogContextMenuData : public ContextMenuData
{
public:
  std::vector<void*> gogs;
};

// Called while the host builds a right-click menu; `menu` is valid during the
// call only. An implementer overrides the forms it answers.
class ContextMenuCallback
{
public:
  virtual ~ContextMenuCallback() {}
  virtual void menuRequested(WhatWasClicked what, unsigned long id, void* menu) = 0;
};

class ContextMenuCallbackV2 : public ContextMenuCallback
{
public:
  using ContextMenuCallback::menuRequested;
  // The menu concerns several entities, with name/value data.
  virtual void menuRequested(WhatWasClicked what, const std::vector<unsigned long>& ids,
                             const std::map<std::string, std::string>& data, void* menu) = 0;
};

class ContextMenuCallbackV3 : public ContextMenuCallbackV2
{
public:
  using ContextMenuCallbackV2::menuRequested;
  // The menu of a named host list, with its data (may be null).
  virtual void menuRequested(const std::string& menuName, ContextMenuData* data, void* menu) = 0;
};

// Told when the user hooks or unhooks an entity.
class HookObserver
{
public:
  virtual ~HookObserver() {}
  virtual void hooked(unsigned long id) = 0;
  virtual void unhooked(unsigned long id) = 0;
};

// Told of entities whose state changed, with their new flag.
class EntityStatusCallback
{
public:
  virtual ~EntityStatusCallback() {}
  virtual void change(const std::map<unsigned long, bool>& statuses) = 0;
};

int registerContextMenuCallback(ContextMenuCallback* callback);
int removeContextMenuCallback(ContextMenuCallback* callback);
// Adds an item to the menu being built; the host calls `callback` when it is
// chosen. `order` places it; a null icon gives it none.
int addContextMenuItem(void* menu, const std::string& text, FunctorTwoParams__* callback, int order, PIGUI::PIIcon* icon,
                       bool enabled);
int addContextMenuSeparator(void* menu, int order);
// The new submenu's handle, usable like `menu`; null when none was made.
void* addContextMenuSubMenu(void* menu, const std::string& text, int order);

// A bookmark at scenario time `time`; its handle through `event`.
int addBookmarkEvent(double time, const std::string& category, const std::string& text, void** event);
int removeBookmarkEvent(void* event);
// Fills `events` with every bookmark's handle.
int getAllBookmarkEvents(std::vector<void*>* events);
int getBookmarkEventData(void* event, double* time, std::string* category, std::string* text);
int getBookmarkEvent(void* event, double* time, std::string* category, std::string* text);

// Fills `ids` with the hooked entities; left as it was without a host.
void getEntityHooks(std::vector<unsigned long>& ids);
int setEntityHooked(unsigned long id, bool hooked);
// False without a host.
bool isEntityHooked(unsigned long id);
int unhookAllEntities();
int registerHookObserver(HookObserver* observer);
int removeHookObserver(HookObserver* observer);

// The registration's handle; null when the callback was not registered.
void* regCBEntityStatus(EntityStatusCallback* callback);
int removeCBEntityStatus(void* registration);
}

#endif
