/*
 * Forwards list operations to the host and keeps no copy of rows, texts, data pointers or headers.
 * Each call packs hostObject and its arguments into a record or catch-all call, then reads any
 * answer from there or from the returned pointer. Row and column indexes are passed on without a
 * range check. Getters signal a missing answer in different ways, so callers must know each one's
 * fallback. clearItems() is built from getNumItems() and removeItem().
 */
#include "framework/gui/PIList.h"

#include "framework/binding/PIRecords.h"
#include "framework/binding/PIServiceCall.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIGuiServices.h"

namespace PIGUI
{
PIList::PIList() : PIWindow(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

PIList::PIList(PICanvas* parent, const char* header, int headerWidth, int options, int width, int height)
    : PIWindow(options, width, height, 2, 2, 2, 2, 2, 2)
{
  // A refused parent must end the constructor here, since the next lines read its handle; the
  // proxy then has no host list.
  if (!acceptsParent_(parent, "PIList"))
    return;
  PI_DATA_POINTER_INT_AND_STRING record;
  record.pointer = parent->hostObject;
  record.intValue = headerWidth;
  if (header != nullptr)
    record.text = header;
  createHostWidget_(PI_GUI_CREATE_LIST, record, true);
}

PIList::~PIList() = default;

int PIList::appendItem(const std::string& text, void* data)
{
  // This service has no sub-operation: ints[0] is itself the answer slot, and the -1 sent in it
  // remains if the host writes nothing.
  return PICatchAllCall(PI_GUI_LIST_APPEND_ITEM).ints({-1}).strings({text}).pointers({hostObject, data}).send().intAt(
      0, -1);
}

void PIList::removeItem(int index)
{
  PI_DATA_POINTER_AND_INT record;
  record.pointer = hostObject;
  record.intValue = index;
  handle(PI_GUI_LIST_REMOVE_ITEM, &record);
}

int PIList::getNumItems() const
{
  PI_DATA_POINTER_AND_INT record;
  record.pointer = hostObject;
  // An unanswered count comes back as -1, not 0, so test for a count above zero rather than for
  // non-zero.
  record.intValue = -1;
  handle(PI_GUI_LIST_NUM_ITEMS, &record);
  return record.intValue;
}

int PIList::getSelectedItem(int start)
{
  PI_DATA_POINTER_AND_INT record;
  record.pointer = hostObject;
  record.intValue = start;
  // The pointer only says whether a row was found; the row is in the record. Without this test, a
  // search from 0 that finds nothing could return the 0 sent as start, which looks like a selected
  // first row.
  return handle(PI_GUI_LIST_GET_SELECTED, &record) != nullptr ? record.intValue : -1;
}

void PIList::setSelectedItem(int index)
{
  PI_DATA_POINTER_INT_AND_BOOL record;
  record.pointer = hostObject;
  record.intValue = index;
  record.boolValue = true;
  handle(PI_GUI_LIST_SET_SELECTED, &record);
}

void PIList::deselectAll() { handle(PI_GUI_LIST_DESELECT_ALL, hostObject); }

std::string PIList::getItemText(int index)
{
  PI_DATA_POINTER_INT_AND_STRING record;
  record.pointer = hostObject;
  record.intValue = index;
  // An empty result can mean an empty text or no answer; the two look the same to the caller.
  return handle(PI_GUI_LIST_GET_ITEM_TEXT, &record) != nullptr ? record.text : std::string();
}

void PIList::setItemText(int index, const std::string& text)
{
  PI_DATA_POINTER_INT_AND_STRING record;
  record.pointer = hostObject;
  record.intValue = index;
  record.text = text;
  handle(PI_GUI_LIST_SET_ITEM_TEXT, &record);
}

void* PIList::getItemData(int index)
{
  PI_DATA_POINTER_AND_INT record;
  record.pointer = hostObject;
  record.intValue = index;
  // The returned pointer is the data itself, so a row storing null cannot be told from a request
  // without an answer.
  return handle(PI_GUI_LIST_GET_ITEM_DATA, &record);
}

void PIList::setItemData(int index, void* data)
{
  PI_DATA_POINTER_POINTER_AND_INT record;
  record.pointer = hostObject;
  record.secondPointer = data;
  record.intValue = index;
  handle(PI_GUI_LIST_SET_ITEM_DATA, &record);
}

void PIList::appendHeader(const std::string& text, int width)
{
  PI_DATA_POINTER_INT_AND_STRING record;
  record.pointer = hostObject;
  record.intValue = width;
  record.text = text;
  handle(PI_GUI_LIST_APPEND_HEADER, &record);
}

void PIList::removeHeader(int index)
{
  PI_DATA_POINTER_AND_INT record;
  record.pointer = hostObject;
  record.intValue = index;
  handle(PI_GUI_LIST_REMOVE_HEADER, &record);
}

void PIList::setSelectionMode(SelectionMode mode)
{
  PICatchAllCall(PI_GUI_LIST_SELECTION_MODE).ints({PI_SELECTION_MODE_SET, static_cast<int>(mode)}).pointers({hostObject}).send();
}

PIList::SelectionMode PIList::getSelectionMode()
{
  // An unanswered request returns the mode whose numeric value is 0.
  return static_cast<SelectionMode>(
      PICatchAllCall(PI_GUI_LIST_SELECTION_MODE).ints({PI_SELECTION_MODE_GET, 0}).pointers({hostObject}).send().intAt(1, 0));
}

void PIList::clearItems()
{
  // At most as many removals as rows first counted, and none once a removal leaves
  // the count where it was: that host is not removing rows.
  int rows = getNumItems();
  // A count of -1 or 0 skips the loop. With three rows, row 0 is removed three times while the
  // count goes 2, 1, 0; a recount of -1 midway also ends it.
  for (int budget = rows; rows > 0 && budget > 0; --budget)
  {
    removeItem(0);
    const int remaining = getNumItems();
    if (remaining >= rows)
      break;
    rows = remaining;
  }
}

FX::FXIconList* PIList::getFoxList() { return static_cast<FX::FXIconList*>(foxHandle_()); }
}
