// Mouse, keyboard, focus, timer and query messages of the check-tree list.

#include "foxwidgets/FXCheckTreeList.h"

#include <fox-1.6/fx.h>
#include <fox-1.6/fxkeys.h>

namespace FXEX
{
namespace
{
void* asEventData(FXCheckTreeItem* item) { return static_cast<void*>(item); }
}

// The result doubles as a veto. Without a target, or with one that does not handle the message, it
// is 0 and the calling handler carries on; a 1 makes the press, key and left-release handlers
// return before their built-in work.
long FXCheckTreeList::passOn_(FX::FXuint type, void* ptr)
{
  return (target != nullptr && target->tryHandle(this, FXSEL(type, message), ptr)) ? 1 : 0;
}

long FXCheckTreeList::onSelected(FX::FXObject*, FX::FXSelector, void* ptr) { return passOn_(FX::SEL_SELECTED, ptr); }
long FXCheckTreeList::onDeselected(FX::FXObject*, FX::FXSelector, void* ptr)
{
  return passOn_(FX::SEL_DESELECTED, ptr);
}
long FXCheckTreeList::onOpened(FX::FXObject*, FX::FXSelector, void* ptr) { return passOn_(FX::SEL_OPENED, ptr); }
long FXCheckTreeList::onClosed(FX::FXObject*, FX::FXSelector, void* ptr) { return passOn_(FX::SEL_CLOSED, ptr); }
long FXCheckTreeList::onExpanded(FX::FXObject*, FX::FXSelector, void* ptr) { return passOn_(FX::SEL_EXPANDED, ptr); }
long FXCheckTreeList::onCollapsed(FX::FXObject*, FX::FXSelector, void* ptr)
{
  return passOn_(FX::SEL_COLLAPSED, ptr);
}
// The item can be null here, because clickAndCommand_ sends the click even when no item is
// current.
long FXCheckTreeList::onClicked(FX::FXObject*, FX::FXSelector, void* ptr) { return passOn_(FX::SEL_CLICKED, ptr); }
long FXCheckTreeList::onTripleClicked(FX::FXObject*, FX::FXSelector, void* ptr)
{
  return passOn_(FX::SEL_TRIPLECLICKED, ptr);
}
long FXCheckTreeList::onCommand(FX::FXObject*, FX::FXSelector, void* ptr) { return passOn_(FX::SEL_COMMAND, ptr); }

// The target is asked first, and if it handles the message the branch stays as it is. Return also
// ends up here, possibly with no current item, hence the null test.
long FXCheckTreeList::onDoubleClicked(FX::FXObject*, FX::FXSelector, void* ptr)
{
  if (passOn_(FX::SEL_DOUBLECLICKED, ptr))
    return 1;
  if (auto* item = static_cast<FXCheckTreeItem*>(ptr))
  {
    if (isItemExpanded(item))
      collapseTree(item, true);
    else
      expandTree(item, true);
  }
  return 0;
}

// onQueryTip answers only while this flag is up. Motion, button and key presses take it down, so
// the pointer has to rest for the whole delay before a tip can show.
long FXCheckTreeList::onTipTimer(FX::FXObject*, FX::FXSelector, void*)
{
  flags |= FLAG_TIP;
  return 1;
}

// Ends a typed prefix: "a" then "b" within the delay searches for "ab", but after the delay "b"
// starts a new search.
long FXCheckTreeList::onLookupTimer(FX::FXObject*, FX::FXSelector, void*)
{
  lookup = FX::FXString::null;
  return 1;
}

long FXCheckTreeList::onEnter(FX::FXObject* sender, FX::FXSelector sel, void* ptr)
{
  FX::FXWindow::onEnter(sender, sel, ptr);
  getApp()->addTimeout(this, ID_TIPTIMER, getApp()->getMenuPause());
  cursoritem = nullptr;
  return 1;
}

long FXCheckTreeList::onLeave(FX::FXObject* sender, FX::FXSelector sel, void* ptr)
{
  FX::FXWindow::onLeave(sender, sel, ptr);
  // Without this the timer could raise FLAG_TIP after the pointer has left the list.
  getApp()->removeTimeout(this, ID_TIPTIMER);
  cursoritem = nullptr;
  return 1;
}

long FXCheckTreeList::onFocusIn(FX::FXObject* sender, FX::FXSelector sel, void* ptr)
{
  FX::FXWindow::onFocusIn(sender, sel, ptr);
  if (currentitem != nullptr)
  {
    currentitem->setFocus(true);
    updateItem(currentitem);
  }
  return 1;
}

long FXCheckTreeList::onFocusOut(FX::FXObject* sender, FX::FXSelector sel, void* ptr)
{
  FX::FXWindow::onFocusOut(sender, sel, ptr);
  if (currentitem != nullptr)
  {
    currentitem->setFocus(false);
    updateItem(currentitem);
  }
  return 1;
}

long FXCheckTreeList::onQueryTip(FX::FXObject* sender, FX::FXSelector sel, void* ptr)
{
  if ((flags & FLAG_TIP) && !(options & FX::TREELIST_AUTOSELECT))
  {
    FX::FXint cx, cy;
    FX::FXuint buttons;
    getCursorPosition(cx, cy, buttons);
    if (FXCheckTreeItem* item = getItemAt(cx, cy))
    {
      FX::FXString tip = item->getText();
      // The sender gets the address of a local string, which is valid only for the duration of
      // this call.
      sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_SETSTRINGVALUE), static_cast<void*>(&tip));
      return 1;
    }
  }
  return 0;
}

long FXCheckTreeList::onQueryHelp(FX::FXObject* sender, FX::FXSelector, void*)
{
  if (!help.empty() && (flags & FLAG_HELP))
  {
    sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_SETSTRINGVALUE), static_cast<void*>(&help));
    return 1;
  }
  return 0;
}

long FXCheckTreeList::onUngrabbed(FX::FXObject* sender, FX::FXSelector sel, void* ptr)
{
  FX::FXWindow::onUngrabbed(sender, sel, ptr);
  // Losing the grab can cut a gesture short with no button release, so its flags are dropped here;
  // otherwise later motion would still scroll, drag or select.
  flags &= ~(FLAG_DODRAG | FLAG_TRYDRAG | FLAG_CHANGED | FLAG_PRESSED | FLAG_SCROLLING);
  flags |= FLAG_UPDATE;
  stopAutoScroll();
  return 1;
}

long FXCheckTreeList::onRightBtnPress(FX::FXObject*, FX::FXSelector, void* ptr)
{
  auto* event = static_cast<FX::FXEvent*>(ptr);
  flags &= ~FLAG_TIP;
  handle(this, FXSEL(FX::SEL_FOCUS_SELF, 0), ptr);
  if (!isEnabled())
    return 0;
  grab();
  // FLAG_UPDATE stays off while the button is down, so GUI updates from the target do not alter
  // the list in mid-gesture. The release and onUngrabbed turn it on again.
  flags &= ~FLAG_UPDATE;
  if (passOn_(FX::SEL_RIGHTBUTTONPRESS, ptr))
    return 1;
  flags |= FLAG_SCROLLING;
  // Stores the press point relative to the content, so that onMotion can subtract it again. With
  // pos_y at -40 and a press at y 100, graby is 140; moving to y 110 sets the position to -30, and
  // the content follows the pointer by 10 pixels.
  grabx = event->win_x - pos_x;
  graby = event->win_y - pos_y;
  return 1;
}

long FXCheckTreeList::onRightBtnRelease(FX::FXObject*, FX::FXSelector, void* ptr)
{
  if (!isEnabled())
    return 0;
  ungrab();
  flags &= ~FLAG_SCROLLING;
  flags |= FLAG_UPDATE;
  passOn_(FX::SEL_RIGHTBUTTONRELEASE, ptr);
  return 1;
}

// Selecting is split between press and release. The press adds to the selection at once but puts
// off removing anything, since a press on a selected item may be the start of a drag; `state`
// tells the release what was selected beforehand.
long FXCheckTreeList::onLeftBtnPress(FX::FXObject*, FX::FXSelector, void* ptr)
{
  auto* event = static_cast<FX::FXEvent*>(ptr);
  flags &= ~FLAG_TIP;
  handle(this, FXSEL(FX::SEL_FOCUS_SELF, 0), ptr);
  if (!isEnabled())
    return 0;
  grab();
  flags &= ~FLAG_UPDATE;
  if (passOn_(FX::SEL_LEFTBUTTONPRESS, ptr))
    return 1;
  if (options & FX::TREELIST_AUTOSELECT)
    return 1;
  FXCheckTreeItem* item = getItemAt(event->win_x, event->win_y);
  if (item == nullptr)
    return 1;
  const FX::FXint code = hitItem(item, event->win_x, event->win_y);
  // Expanding or collapsing leaves the current item alone and returns before FLAG_PRESSED is set,
  // so the release sends neither a click nor a command.
  if (code == 3)
  {
    if (isItemExpanded(item))
      collapseTree(item, true);
    else
      expandTree(item, true);
    return 1;
  }
  // Must come before the selection work, because the release handler acts on currentitem, not on
  // the item hit here.
  setCurrentItem(item, true);
  if (code == 4)
  {
    toggleCheckItem(item, true);
  }
  else
  {
    // Read before the switch below can select the item. True therefore means that it was selected
    // already, and the release may deselect it.
    state = item->isSelected();
    const bool enabled = item->isEnabled();
    switch (selectMode_())
    {
      case FX::TREELIST_SINGLESELECT:
      case FX::TREELIST_MULTIPLESELECT:
        if (enabled && !item->isSelected())
          selectItem(item, true);
        break;
      case FX::TREELIST_EXTENDEDSELECT:
        if (event->state & FX::SHIFTMASK)
        {
          // The range runs from the anchor to the pressed item. With no anchor yet, this item is
          // selected alone and becomes the anchor for the next range.
          if (anchoritem != nullptr)
          {
            if (anchoritem->isEnabled())
              selectItem(anchoritem, true);
            extendSelection(item, true);
          }
          else if (enabled)
          {
            selectItem(item, true);
            setAnchorItem(item);
          }
        }
        else if (event->state & FX::CONTROLMASK)
        {
          if (enabled && !item->isSelected())
            selectItem(item, true);
          setAnchorItem(item);
        }
        else
        {
          // An item that is already selected keeps the whole selection, so several items can be
          // dragged together. If no drag follows, the release reduces the selection to this item.
          if (enabled && !item->isSelected())
          {
            killSelection(true);
            selectItem(item, true);
          }
          setAnchorItem(item);
        }
        break;
      default:  // browse: setCurrentItem selected it
        break;
    }
  }
  // This only arms a drag; onMotion asks for SEL_BEGINDRAG once the event reports real movement.
  if (code != 0 && item->isSelected() && item->isDraggable())
    flags |= FLAG_TRYDRAG;
  flags |= FLAG_PRESSED;
  return 1;
}

long FXCheckTreeList::onLeftBtnRelease(FX::FXObject*, FX::FXSelector, void* ptr)
{
  auto* event = static_cast<FX::FXEvent*>(ptr);
  if (!isEnabled())
    return 0;
  // The gesture flags are cleared before the target is told of the release, yet the steps below
  // still depend on how the gesture stood, so they use this copy.
  const FX::FXuint before = flags;
  ungrab();
  stopAutoScroll();
  flags &= ~(FLAG_PRESSED | FLAG_TRYDRAG | FLAG_DODRAG);
  flags |= FLAG_UPDATE;
  if (passOn_(FX::SEL_LEFTBUTTONRELEASE, ptr))
    return 1;
  // Ends presses on empty space, on the expander, or taken by the target. Auto-select lists pass
  // although their press never sets FLAG_PRESSED, because they choose the item by pointer motion.
  if (!(before & FLAG_PRESSED) && !(options & FX::TREELIST_AUTOSELECT))
    return 1;
  // A finished drag returns before the deferred deselection, so the dragged items stay selected
  // and no click is reported.
  if (before & FLAG_DODRAG)
  {
    handle(this, FXSEL(FX::SEL_ENDDRAG, 0), ptr);
    return 1;
  }
  if (currentitem != nullptr && currentitem->isEnabled())
  {
    switch (selectMode_())
    {
      case FX::TREELIST_SINGLESELECT:
      case FX::TREELIST_MULTIPLESELECT:
        if (state)
          deselectItem(currentitem, true);
        break;
      case FX::TREELIST_EXTENDEDSELECT:
        if (event->state & FX::CONTROLMASK)
        {
          if (state)
            deselectItem(currentitem, true);
        }
        else if (!(event->state & FX::SHIFTMASK))
        {
          // With A, B and C selected, a plain click on B changes nothing at the press; here A and
          // C are dropped and B stays. An item first selected by the press has `state` false and
          // needs nothing more.
          if (state)
          {
            killSelection(true);
            selectItem(currentitem, true);
          }
        }
        break;
      default:
        break;
    }
  }
  makeItemVisible(currentitem);
  setAnchorItem(currentitem);
  if (event->click_count == 1)
    handle(this, FXSEL(FX::SEL_CLICKED, 0), asEventData(currentitem));
  else if (event->click_count == 2)
    handle(this, FXSEL(FX::SEL_DOUBLECLICKED, 0), asEventData(currentitem));
  else if (event->click_count == 3)
    handle(this, FXSEL(FX::SEL_TRIPLECLICKED, 0), asEventData(currentitem));
  // currentitem is read again after the click handlers have run, so if one of them moved it, the
  // command carries the new item.
  if (currentitem != nullptr && currentitem->isEnabled())
    handle(this, FXSEL(FX::SEL_COMMAND, 0), asEventData(currentitem));
  return 1;
}

void FXCheckTreeList::followPointer_(FX::FXint x, FX::FXint y)
{
  FXCheckTreeItem* item = getItemAt(x, y);
  // Motion within the current row or over empty space does nothing, which avoids repeating the
  // selection work for each pointer event.
  if (item != nullptr && item != currentitem)
  {
    setCurrentItem(item, true);
    if (selectMode_() == FX::TREELIST_EXTENDEDSELECT)
    {
      // Without this reset, a sweep that began on a selected item would lose its range on release,
      // where a true `state` reduces the selection to the current item.
      state = false;
      extendSelection(item, true);
    }
  }
}

// The modes are tested in order of precedence: scrolling, a running drag, an armed drag, plain
// hovering, then sweeping over items with the button down or in auto-select mode.
long FXCheckTreeList::onMotion(FX::FXObject*, FX::FXSelector, void* ptr)
{
  auto* event = static_cast<FX::FXEvent*>(ptr);
  FXCheckTreeItem* oldcursor = cursoritem;
  const FX::FXuint flg = flags;
  flags &= ~FLAG_TIP;
  getApp()->removeTimeout(this, ID_TIPTIMER);
  if (flags & FLAG_SCROLLING)
  {
    setPosition(event->win_x - grabx, event->win_y - graby);
    return 1;
  }
  if (flags & FLAG_DODRAG)
  {
    // When auto-scrolling takes over, onAutoScroll sends SEL_DRAGGED instead, so nothing is sent
    // from here.
    if (startAutoScroll(event, true))
      return 1;
    handle(this, FXSEL(FX::SEL_DRAGGED, 0), ptr);
    return 1;
  }
  if ((flags & FLAG_TRYDRAG) && event->moved)
  {
    // Cleared before asking, so each press offers a drag once. If the offer is declined, later
    // motion moves on to followPointer_.
    flags &= ~FLAG_TRYDRAG;
    if (handle(this, FXSEL(FX::SEL_BEGINDRAG, 0), ptr))
      flags |= FLAG_DODRAG;
    return 1;
  }
  if (!(flags & FLAG_PRESSED) && !(options & FX::TREELIST_AUTOSELECT))
  {
    getApp()->addTimeout(this, ID_TIPTIMER, getApp()->getMenuPause());
    cursoritem = getItemAt(event->win_x, event->win_y);
    // Reports a change when the pointer reached another item or when a tip was allowed before this
    // motion; `flg` still holds FLAG_TIP, which was cleared above.
    return (cursoritem != oldcursor || (flg & FLAG_TIP)) ? 1 : 0;
  }
  if (startAutoScroll(event, false))
    return 1;
  followPointer_(event->win_x, event->win_y);
  return 1;
}

long FXCheckTreeList::onAutoScroll(FX::FXObject* sender, FX::FXSelector sel, void* ptr)
{
  auto* event = static_cast<FX::FXEvent*>(ptr);
  // The base class scrolls first, so the lookup below finds the item that is under the pointer
  // after the move.
  FX::FXScrollArea::onAutoScroll(sender, sel, ptr);
  if (flags & FLAG_DODRAG)
  {
    handle(this, FXSEL(FX::SEL_DRAGGED, 0), ptr);
    return 1;
  }
  if ((flags & FLAG_PRESSED) || (options & FX::TREELIST_AUTOSELECT))
  {
    // The pointer is usually outside the viewport here, so it is clamped to the nearest edge to
    // hit a row there. With viewport_h 200, y 230 becomes 199 and y -15 becomes 0.
    FX::FXint xx = event->win_x;
    FX::FXint yy = event->win_y;
    if (xx < 0)
      xx = 0;
    else if (xx >= viewport_w)
      xx = viewport_w - 1;
    if (yy < 0)
      yy = 0;
    else if (yy >= viewport_h)
      yy = viewport_h - 1;
    followPointer_(xx, yy);
    return 1;
  }
  return 0;
}

long FXCheckTreeList::onKeyRelease(FX::FXObject*, FX::FXSelector, void* ptr)
{
  auto* event = static_cast<FX::FXEvent*>(ptr);
  if (!isEnabled())
    return 0;
  if (passOn_(FX::SEL_KEYRELEASE, ptr))
    return 1;
  switch (event->code)
  {
    case FX::KEY_Shift_L:
    case FX::KEY_Shift_R:
    case FX::KEY_Control_L:
    case FX::KEY_Control_R:
    case FX::KEY_Alt_L:
    case FX::KEY_Alt_R:
      // Modifier keys can change what a drag means without any pointer movement, so the drag
      // handler is called again.
      if (flags & FLAG_DODRAG)
        handle(this, FXSEL(FX::SEL_DRAGGED, 0), ptr);
      return 1;
    default:
      return 0;
  }
}

void FXCheckTreeList::clickAndCommand_()
{
  handle(this, FXSEL(FX::SEL_CLICKED, 0), asEventData(currentitem));
  if (currentitem != nullptr && currentitem->isEnabled())
    handle(this, FXSEL(FX::SEL_COMMAND, 0), asEventData(currentitem));
}

// Shared end of the navigation keys. A null item, as from Down on the last row, leaves the current
// item and the selection alone, but click and command are still sent for the current item.
void FXCheckTreeList::moveTo_(FXCheckTreeItem* item, FX::FXuint modifiers)
{
  lookup = FX::FXString::null;
  if (item != nullptr)
  {
    setCurrentItem(item, true);
    makeItemVisible(item);
    if (selectMode_() == FX::TREELIST_EXTENDEDSELECT && item->isEnabled())
    {
      // The anchor stays put with Shift, so repeated Shift+Down keeps extending from the same
      // item. With Control neither branch runs: only the current item moves, and selection and
      // anchor are kept.
      if (modifiers & FX::SHIFTMASK)
      {
        if (anchoritem != nullptr)
        {
          selectItem(anchoritem, true);
          extendSelection(item, true);
        }
        else
        {
          selectItem(item, true);
          setAnchorItem(item);
        }
      }
      else if (!(modifiers & FX::CONTROLMASK))
      {
        killSelection(true);
        selectItem(item, true);
        setAnchorItem(item);
      }
    }
  }
  clickAndCommand_();
}

long FXCheckTreeList::onKeyPress(FX::FXObject*, FX::FXSelector, void* ptr)
{
  auto* event = static_cast<FX::FXEvent*>(ptr);
  flags &= ~FLAG_TIP;
  if (!isEnabled())
    return 0;
  if (passOn_(FX::SEL_KEYPRESS, ptr))
    return 1;
  FXCheckTreeItem* item = currentitem != nullptr ? currentitem : firstitem;
  const bool autoselect = (options & FX::TREELIST_AUTOSELECT) != 0;
  // The next item of the sibling walk: next sibling, else an ancestor's next sibling.
  auto siblingWalk = [](FXCheckTreeItem* it) -> FXCheckTreeItem* {
    // In a tree of A with children A1 and A2, followed by B, A2 leads up to A and on to B, while B
    // gives null. Children are not visited, so callers deal with open items first.
    while (it != nullptr && it->next == nullptr)
      it = it->parent;
    return it != nullptr ? it->next : nullptr;
  };
  switch (event->code)
  {
    case FX::KEY_Page_Up:
    case FX::KEY_KP_Page_Up:
      lookup = FX::FXString::null;
      // pos_y is zero or negative, as the content moves up when scrolling down. From -500 with a
      // page of 200, Page Up goes to -300 and Page Down to -700. The current item does not change.
      setPosition(pos_x, pos_y + vertical->getPage());
      return 1;
    case FX::KEY_Page_Down:
    case FX::KEY_KP_Page_Down:
      lookup = FX::FXString::null;
      setPosition(pos_x, pos_y - vertical->getPage());
      return 1;
    case FX::KEY_Up:
    case FX::KEY_KP_Up:
      if (item != nullptr)
      {
        // The row above is the deepest last descendant of the previous sibling, going down only
        // through open items, or else the parent. Auto-select treats every item as open.
        if (item->prev != nullptr)
        {
          item = item->prev;
          while (item->first != nullptr && (autoselect || item->isExpanded()))
            item = item->last;
        }
        else if (item->parent != nullptr)
        {
          item = item->parent;
        }
      }
      moveTo_(item, event->state);
      return 1;
    case FX::KEY_Down:
    case FX::KEY_KP_Down:
      if (item != nullptr)
      {
        if (item->first != nullptr && (autoselect || item->isExpanded()))
          item = item->first;
        else
          item = siblingWalk(item);
      }
      moveTo_(item, event->state);
      return 1;
    case FX::KEY_Left:
    case FX::KEY_KP_Left:
      if (item != nullptr)
      {
        // An open branch is collapsed first and stays current; a second press goes to the parent,
        // or from a root item to the previous root.
        if (!autoselect && item->isExpanded() && (item->hasItems() || item->first != nullptr))
          collapseTree(item, true);
        else if (item->parent != nullptr)
          item = item->parent;
        else if (item->prev != nullptr)
          item = item->prev;
      }
      moveTo_(item, event->state);
      return 1;
    case FX::KEY_Right:
    case FX::KEY_KP_Right:
      if (item != nullptr)
      {
        // An open item leads to its first child, a closed one with children is expanded and stays
        // current, and a leaf moves on as Down would.
        if (autoselect || item->isExpanded())
          item = item->first != nullptr ? item->first : siblingWalk(item);
        else if (item->hasItems() || item->first != nullptr)
          expandTree(item, true);
        else
          item = siblingWalk(item);
      }
      moveTo_(item, event->state);
      return 1;
    case FX::KEY_Home:
    case FX::KEY_KP_Home:
      moveTo_(firstitem, event->state);
      return 1;
    case FX::KEY_End:
    case FX::KEY_KP_End:
      item = lastitem;
      while (item != nullptr && item->first != nullptr && (autoselect || item->isExpanded()))
        item = item->last;
      moveTo_(item, event->state);
      return 1;
    case FX::KEY_space:
    case FX::KEY_KP_Space:
      lookup = FX::FXString::null;
      if (item != nullptr && item->isEnabled())
      {
        // Without modifiers, Space changes the selection and the check box together. Control and
        // Shift change the selection only, and browse mode changes neither.
        switch (selectMode_())
        {
          case FX::TREELIST_SINGLESELECT:
          case FX::TREELIST_MULTIPLESELECT:
            toggleItem(item, true);
            toggleCheckItem(item, true);
            break;
          case FX::TREELIST_EXTENDEDSELECT:
            if (event->state & FX::SHIFTMASK)
            {
              if (anchoritem != nullptr)
              {
                selectItem(anchoritem, true);
                extendSelection(item, true);
              }
              else
              {
                selectItem(item, true);
              }
            }
            else if (event->state & FX::CONTROLMASK)
            {
              toggleItem(item, true);
            }
            else
            {
              killSelection(true);
              selectItem(item, true);
              toggleCheckItem(item, true);
            }
            break;
          default:
            break;
        }
        setAnchorItem(item);
      }
      clickAndCommand_();
      return 1;
    case FX::KEY_Return:
    case FX::KEY_KP_Enter:
      lookup = FX::FXString::null;
      // Handled as a double click, so Return also expands or collapses the item unless the target
      // takes the message.
      handle(this, FXSEL(FX::SEL_DOUBLECLICKED, 0), asEventData(currentitem));
      if (currentitem != nullptr && currentitem->isEnabled())
        handle(this, FXSEL(FX::SEL_COMMAND, 0), asEventData(currentitem));
      return 1;
    case FX::KEY_Shift_L:
    case FX::KEY_Shift_R:
    case FX::KEY_Control_L:
    case FX::KEY_Control_R:
    case FX::KEY_Alt_L:
    case FX::KEY_Alt_R:
      if (flags & FLAG_DODRAG)
        handle(this, FXSEL(FX::SEL_DRAGGED, 0), ptr);
      return 1;
    default:
    {
      if (event->state & (FX::CONTROLMASK | FX::ALTMASK))
        return 0;
      // The cast matters for text beyond ASCII: byte 0xC3 is 195 unsigned but -61 as a signed
      // char, and would be rejected as a control character. Empty text counts as 0 and is left
      // unhandled.
      const unsigned char firstByte = static_cast<unsigned char>(event->text.empty() ? 0 : event->text[0]);
      if (firstByte < 32)
        return 0;
      // The prefix grows with each key and the timer is armed again. If nothing matches, the text
      // stays in the prefix and the current item does not move, but click and command are still
      // sent.
      lookup.append(event->text);
      getApp()->addTimeout(this, ID_LOOKUPTIMER, getApp()->getTypingSpeed());
      FXCheckTreeItem* found =
          findItem(lookup, currentitem, FX::SEARCH_FORWARD | FX::SEARCH_WRAP | FX::SEARCH_PREFIX);
      if (found != nullptr)
      {
        setCurrentItem(found, true);
        makeItemVisible(found);
        if (selectMode_() == FX::TREELIST_EXTENDEDSELECT && found->isEnabled())
        {
          killSelection(true);
          selectItem(found, true);
        }
        setAnchorItem(found);
      }
      clickAndCommand_();
      return 1;
    }
  }
}
}
