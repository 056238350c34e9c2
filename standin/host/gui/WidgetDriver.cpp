/*
 * Plays the user's part on the widget model: looks widgets up, changes them as a click or typed
 * text would, and calls the functors bound to them. An action first passes act_, which checks the
 * handle, the kind and whether a user could reach the widget, and a refusal leaves its reason in
 * error_. Then the model is changed, and deliver runs the handlers last, so that they read the new
 * state. A handler may destroy the widget, so a Widget pointer taken before a delivery is not used
 * after it.
 */
#include "standin/host/gui/WidgetDriver.h"

#include <algorithm>

#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIFunctor.h"

namespace korvStandin
{
namespace
{
// The number travels in the pointer value itself: a handler casts it back and must not dereference
// it.
void* asData(std::intptr_t value) { return reinterpret_cast<void*>(value); }
}

std::vector<void*> WidgetDriver::findAll(void* root, WidgetKind kind) const
{
  std::vector<void*> out;
  for (void* h : model_.subtree(root))
  {
    if (model_.find(h)->kind == kind)
      out.push_back(h);
  }
  return out;
}

// The text compared is the model's valueText, so an option menu is found by its chosen option and
// a list by its first selected row.
std::vector<void*> WidgetDriver::findAll(void* root, WidgetKind kind, const std::string& text) const
{
  std::vector<void*> out;
  for (void* h : findAll(root, kind))
  {
    if (model_.valueText(*model_.find(h)) == text)
      out.push_back(h);
  }
  return out;
}

// An ambiguous text counts as not found: two buttons "OK" under one root give null, not the first
// of them.
void* WidgetDriver::find(void* root, WidgetKind kind, const std::string& text) const
{
  const std::vector<void*> all = findAll(root, kind, text);
  return all.size() == 1 ? all.front() : nullptr;
}

bool WidgetDriver::reachable(void* handle) const
{
  const Widget* w = model_.find(handle);
  if (w == nullptr)
    return false;
  // The widget itself is tested first, then each parent; the walk ends at a widget whose parent
  // handle finds nothing.
  for (; w != nullptr; w = model_.find(w->parent))
  {
    if (w->hidden || !w->enabled)
      return false;
    // A page that is not the current one of its switcher or tab widget is not shown.
    const Widget* up = model_.find(w->parent);
    if (up != nullptr && (up->kind == WidgetKind::Switcher || up->kind == WidgetKind::TabWidget))
    {
      // The position among the children is the page number: a widget on page 1 is out of reach
      // while current is 0.
      const auto at = std::find(up->children.begin(), up->children.end(), w->handle);
      if (at - up->children.begin() != up->current)
        return false;
    }
  }
  return true;
}

bool WidgetDriver::refuse_(const std::string& why)
{
  error_ = why;
  return false;
}

// Sets w even when it refuses, so callers use w only after a true result. The kind is checked
// before reachability, so a wrong kind is named even on a hidden widget.
bool WidgetDriver::act_(void* handle, std::initializer_list<WidgetKind> kinds, const char* action, Widget*& w)
{
  w = model_.find(handle);
  if (w == nullptr)
    return refuse_(std::string("cannot ") + action + ": no such widget");
  if (std::find(kinds.begin(), kinds.end(), w->kind) == kinds.end())
    return refuse_(std::string("cannot ") + action + " a " + widgetKindName(w->kind));
  if (!reachable(handle))
    return refuse_(std::string("cannot ") + action + " the " + widgetKindName(w->kind) + " \"" +
                   model_.valueText(*w) + "\": it or a parent is hidden or disabled");
  error_.clear();
  return true;
}

bool WidgetDriver::click(void* handle)
{
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::PushButton, WidgetKind::ToolbarButton, WidgetKind::MenuItem}, "click", w))
    return false;
  // A toggle push button flips before its handler reads it.
  if (w->kind == WidgetKind::PushButton && w->toggles)
    model_.setValueInt(*w, model_.valueInt(*w) != 0 ? 0 : 1);
  // True means the click was made, not that a handler ran: a button without functors is clicked
  // too.
  deliver(handle, nullptr);
  return true;
}

bool WidgetDriver::toggle(void* handle)
{
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::CheckButton, WidgetKind::RadioButton}, "toggle", w))
    return false;
  // Picking a radio button that is already set leaves it set and still delivers its event with 1.
  const bool state = w->kind == WidgetKind::RadioButton ? true : !w->checked;
  model_.setChecked(*w, state);
  // The radio buttons of one parent are one choice: the one picked unchecks the others,
  // as a toolkit's radio group does (without events of their own). What a plug-in sets
  // itself stays as it set it.
  if (w->kind == WidgetKind::RadioButton)
  {
    const Widget* parent = model_.find(w->parent);
    // The group is the direct children of one parent; radio buttons in a frame nested beside them
    // form a group of their own.
    const std::vector<void*> siblings = parent != nullptr ? parent->children : std::vector<void*>{};
    for (void* other : siblings)
    {
      Widget* s = other != handle ? model_.find(other) : nullptr;
      if (s != nullptr && s->kind == WidgetKind::RadioButton && s->checked)
        model_.setChecked(*s, false);
    }
  }
  deliver(handle, asData(state ? 1 : 0));
  return true;
}

bool WidgetDriver::typeText(void* handle, const std::string& text)
{
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::TextField}, "type into", w))
    return false;
  model_.setValueText(*w, text);
  // The handler reads the text the field holds now; a copy keeps it valid even if
  // the handler changes the field.
  const std::string held = model_.valueText(*w);
  deliver(handle, const_cast<char*>(held.c_str()));
  return true;
}

bool WidgetDriver::setNumber(void* handle, int value)
{
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::Spinner, WidgetKind::ColorWell}, "set a number on", w))
    return false;
  model_.setValueInt(*w, value);
  // With a range of 0 to 10, a request for 25 stores 10, and the handler gets 10.
  const int taken = model_.valueInt(*w);  // a spinner keeps the value inside its range
  // A colour with its top bit set is negative as an int. Going through uint32_t keeps the sign
  // from filling the upper half of a 64-bit pointer.
  if (w->kind == WidgetKind::ColorWell)
    deliver(handle, reinterpret_cast<void*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(taken))));
  else
    deliver(handle, asData(taken));
  return true;
}

bool WidgetDriver::pickColor(void* handle, std::uint32_t color)
{
  // Checked here as well as in setNumber, which would also accept a spinner.
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::ColorWell}, "pick a colour in", w))
    return false;
  return setNumber(handle, static_cast<int>(color));
}

bool WidgetDriver::choose(void* handle, int index)
{
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::OptionMenu, WidgetKind::List}, "choose in", w))
    return false;
  // selectRow repeats the check, words its own refusals and delivers the event, so nothing is
  // delivered here.
  if (w->kind == WidgetKind::List)
    return selectRow(handle, index);
  if (!model_.chooseOption(*w, index))
    return refuse_("cannot choose option " + std::to_string(index) + " of " + std::to_string(w->choices.size()));
  deliver(handle, asData(index));
  return true;
}

bool WidgetDriver::selectRow(void* handle, int row, bool extend)
{
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::List}, "select a row in", w))
    return false;
  if (row < 0 || static_cast<std::size_t>(row) >= w->rows.size())
    return refuse_("cannot select row " + std::to_string(row) + " of " + std::to_string(w->rows.size()));
  if (w->selectionMode == kNoSelection)
    return refuse_("cannot select a row in a list without selection");
  // In single selection `extend` has no effect and the click replaces the selection. Elsewhere,
  // extending onto row 3 with row 1 selected leaves both selected.
  const bool many = w->selectionMode != kSingleSelection;
  if (!(extend && many))
    model_.deselectAll(*w);
  model_.selectRow(*w, row, true);
  deliver(handle, asData(row));
  return true;
}

bool WidgetDriver::selectTab(void* handle, int index)
{
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::TabWidget}, "select a tab in", w))
    return false;
  if (!model_.setCurrentPage(*w, index))
    return refuse_("cannot select tab " + std::to_string(index) + " of " + std::to_string(w->children.size()));
  return true;
}

bool WidgetDriver::closeDialog(void* handle)
{
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::DialogBox}, "close", w))
    return false;
  // Hidden before the observers run, so that one asking for the dialog's state finds it closed.
  w->hidden = true;
  // An observer may delete the dialog or unregister observers: work on a copy, tell
  // only those still registered, and stop once the dialog is gone.
  const std::vector<CloseObserverEntry> observers = w->closeObservers;
  for (const CloseObserverEntry& e : observers)
  {
    const Widget* now = model_.find(handle);
    if (now == nullptr)
      break;
    // Read afresh for each entry, since the previous onClose may have changed the list. Observer
    // and proxy must both match, because one observer can be registered through several proxies.
    const auto& current = now->closeObservers;
    const bool still = std::any_of(current.begin(), current.end(), [&e](const CloseObserverEntry& c) {
      return c.observer == e.observer && c.dialog == e.dialog;
    });
    if (still)
      static_cast<PIGUI::PIDialogBox::CloseObserver*>(e.observer)->onClose(static_cast<PIGUI::PIDialogBox*>(e.dialog));
  }
  return true;
}

bool WidgetDriver::cancelProgress(void* handle)
{
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::ProgressDialog}, "cancel", w))
    return false;
  w->cancelled = true;
  return true;
}

int WidgetDriver::deliver(void* handle, void* data)
{
  const Widget* w = model_.find(handle);
  if (w == nullptr)
    return 0;
  // A handler may destroy the widget or bind more functors: work on copies, and
  // stop once the widget is gone.
  const std::vector<FunctorTwoParams__*> functors = w->functors;
  // Read once, so every functor of this event gets the same sender even if a handler registers
  // another proxy.
  PIObject* sender = w->proxy;
  int ran = 0;
  for (FunctorTwoParams__* f : functors)
  {
    // If the first of three functors destroys the widget, the other two are skipped and the answer
    // is 1.
    if (model_.find(handle) == nullptr)
      break;
    if (operation_ == FunctorOperation::First)
      (*f)(sender, data);
    else
      f->Call(sender, data);
    ++ran;
  }
  return ran;
}
}
