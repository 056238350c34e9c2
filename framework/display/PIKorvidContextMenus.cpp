/*
 * Turns menu, bookmark, hook and entity-status calls into host requests. Most go through status(),
 * which presets a failure and returns what the host leaves in its place; calls that also send text
 * or return a handle build their request themselves. Objects, handles and output variables travel
 * as untyped pointers, so their order in the list is what tells the host which is which.
 * Registrations are not recorded here: the caller keeps the callback, or the handle it was given,
 * for the later removal.
 */
#include "framework/display/PIKorvidContextMenus.h"

#include "framework/display/PIDisplayCall.h"
#include "framework/gui/PIIcon.h"

namespace PIKorvid
{
using detail::flag;

namespace
{
// ints {operation, 1, extra...}: the status in ints[1].
int status(PIServerFunctions_t service, int operation, std::initializer_list<int> extra,
           std::initializer_list<void*> pointers)
{
  // The extra values start at ints[2]: a separator with order 5 goes out as {operation, 1, 5}.
  PICatchAllCall call(service);
  return call.ints({operation, 1}).ints(extra).pointers(pointers).send().intAt(1, 1);
}

int bookmarkData(int operation, void* event, double* time, std::string* category, std::string* text)
{
  // Both bookmark reads use this pointer order and differ in the operation alone. The event is
  // input; the other three are where the host writes.
  return status(PI_SERVICE_BOOKMARKS, operation, {}, {event, time, category, text});
}
}

int registerContextMenuCallback(ContextMenuCallback* callback)
{
  // The conversion to void* starts from ContextMenuCallback*, so a V2 or V3 object is sent as its
  // base address. Removal converts the same way, and the same object gives the same address.
  return status(PI_SERVICE_CONTEXT_MENU, PI_MENU_REGISTER, {}, {callback});
}

int removeContextMenuCallback(ContextMenuCallback* callback)
{
  return status(PI_SERVICE_CONTEXT_MENU, PI_MENU_REMOVE, {}, {callback});
}

int addContextMenuItem(void* menu, const std::string& text, FunctorTwoParams__* callback, int order,
                       PIGUI::PIIcon* icon, bool enabled)
{
  // The icon goes as its host handle, not as the proxy.
  PICatchAllCall call(PI_SERVICE_CONTEXT_MENU);
  // The icon is read while the request is built, so a non-null one must still exist here.
  return call.ints({PI_MENU_ADD_ITEM, 1, order, flag(enabled)})
      .pointers({menu, callback, icon != nullptr ? icon->hostObject : nullptr})
      .strings({text})
      .send()
      .intAt(1, 1);
}

int addContextMenuSeparator(void* menu, int order)
{
  return status(PI_SERVICE_CONTEXT_MENU, PI_MENU_ADD_SEPARATOR, {order}, {menu});
}

void* addContextMenuSubMenu(void* menu, const std::string& text, int order)
{
  // pointers[0] starts null to receive the new handle, which puts the parent menu in pointers[1].
  // There is no status slot; a null result is the failure.
  return PICatchAllCall(PI_SERVICE_CONTEXT_MENU)
      .ints({PI_MENU_ADD_SUBMENU, order})
      .pointers({nullptr, menu})
      .strings({text})
      .send()
      .pointerAt(0);
}

int addBookmarkEvent(double time, const std::string& category, const std::string& text, void** event)
{
  // Here event is the address of the caller's handle variable, for the host to fill;
  // removeBookmarkEvent takes the handle itself.
  return PICatchAllCall(PI_SERVICE_BOOKMARKS)
      .ints({PI_BOOKMARK_ADD, 1})
      .doubles({time})
      .strings({category, text})
      .pointers({event})
      .send()
      .intAt(1, 1);
}

int removeBookmarkEvent(void* event) { return status(PI_SERVICE_BOOKMARKS, PI_BOOKMARK_REMOVE, {}, {event}); }

int getAllBookmarkEvents(std::vector<void*>* events)
{
  return status(PI_SERVICE_BOOKMARKS, PI_BOOKMARK_GET_ALL, {}, {events});
}

int getBookmarkEventData(void* event, double* time, std::string* category, std::string* text)
{
  return bookmarkData(PI_BOOKMARK_GET_DATA, event, time, category, text);
}

int getBookmarkEvent(void* event, double* time, std::string* category, std::string* text)
{
  return bookmarkData(PI_BOOKMARK_GET, event, time, category, text);
}

void getEntityHooks(std::vector<unsigned long>& ids)
{
  PICatchAllCall(PI_SERVICE_HOOKS).ints({PI_HOOK_GET_ALL}).pointers({&ids}).send();
}

int setEntityHooked(unsigned long id, bool hooked)
{
  // The id goes as the address of this parameter, which is valid until the function returns.
  return status(PI_SERVICE_HOOKS, PI_HOOK_SET, {flag(hooked)}, {&id});
}

bool isEntityHooked(unsigned long id)
{
  // Preset to 0 rather than to a failure, so no answer reads as not hooked.
  return PICatchAllCall(PI_SERVICE_HOOKS).ints({PI_HOOK_IS_HOOKED, 0}).pointers({&id}).send().intAt(1, 0) != 0;
}

int unhookAllEntities() { return status(PI_SERVICE_HOOKS, PI_HOOK_UNHOOK_ALL, {}, {}); }

int registerHookObserver(HookObserver* observer)
{
  return status(PI_SERVICE_HOOKS, PI_HOOK_REGISTER_OBSERVER, {}, {observer});
}

int removeHookObserver(HookObserver* observer)
{
  return status(PI_SERVICE_HOOKS, PI_HOOK_REMOVE_OBSERVER, {}, {observer});
}

void* regCBEntityStatus(EntityStatusCallback* callback)
{
  // The handle arrives in pointers[0]. Keep it: removeCBEntityStatus takes this handle, not the
  // callback, unlike the menu and hook removals.
  return PICatchAllCall(PIData::PI_SERVICE_PRE_AUTHORIZE)
      .ints({PI_ENTITY_STATUS_REGISTER})
      .pointers({nullptr, callback})
      .send()
      .pointerAt(0);
}

int removeCBEntityStatus(void* registration)
{
  return status(PIData::PI_SERVICE_PRE_AUTHORIZE, PI_ENTITY_STATUS_REMOVE, {}, {registration});
}
}
