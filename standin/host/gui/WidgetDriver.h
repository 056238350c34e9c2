#ifndef KORV_STANDIN_HOST_GUI_WIDGETDRIVER_H
#define KORV_STANDIN_HOST_GUI_WIDGETDRIVER_H

// Drives the stand-in's widgets as a user and the host would: find a widget by kind
// and text under a dialog, read its state, act on it and deliver its event.
//
// Delivering an event calls every functor bound to the widget (the one given at
// creation, then each bound with mapFunction, in that order) through the first of
// its two operations, operator() — or through Call when the driver is told so —
// with the proxy registered through service 100 as the sender (null when the
// widget registered none) and this data:
//
//   widget kind                              data
//   push button, toolbar button, menu item   null
//   check button, radio button               the new check state, 1 or 0: (void*)(intptr_t)state
//   text field                               the new text: a const char*, valid during the call
//   spinner                                  the new value: (void*)(intptr_t)value
//   colour well                              the new colour: (void*)(uintptr_t)colour
//   option menu                              the index of the option chosen: (void*)(intptr_t)index
//   list                                     the row index: (void*)(intptr_t)row
//   any other kind (dialog, containers,      null (they deliver no event of their own; a
//   label, menu, separator, tab widget)      functor bound to them is called with null)
//
// Closing a dialog calls, instead, each close observer registered with it, in
// registration order: onClose(the dialog proxy it was registered through). Cancelling
// a progress dialog calls nothing: the plug-in polls isCanceled().
//
// A user reaches only a widget that is enabled and shown, in a chain of enabled and
// shown parents, on the current page of every switcher and tab widget above it; the
// actions below refuse any other, change nothing and say why in lastError(). The
// functors and observers are the plug-in's: deliver no event after its clean-up.

#include <cstdint>
#include <string>
#include <vector>

#include "standin/host/gui/WidgetModel.h"

namespace korvStandin
{
enum class FunctorOperation
{
  First,  // operator()(sender, data)
  Second  // Call(sender, data)
};

class WidgetDriver
{
public:
  explicit WidgetDriver(WidgetModel& model) : model_(model) {}

  void callThrough(FunctorOperation op) { operation_ = op; }

  // Widgets of `kind` in `root`'s subtree (root included; everything when root is
  // null), in tree order; with a text, only those whose caption (caption kinds) or
  // text value (the others) equals it.
  std::vector<void*> findAll(void* root, WidgetKind kind) const;
  std::vector<void*> findAll(void* root, WidgetKind kind, const std::string& text) const;
  // The one such widget; null when there is none or more than one.
  void* find(void* root, WidgetKind kind, const std::string& text) const;
  const Widget* widget(void* handle) const { return model_.find(handle); }
  // Whether a user could reach the widget now (enabled and shown, with its parents).
  bool reachable(void* handle) const;

  // User actions; each delivers the widget's event with the data tabled above.
  // Push or toolbar button, menu item; a toggle push button (Widget::toggles) flips
  // its value first.
  bool click(void* handle);
  // Check button: flips. Radio button: sets, and unchecks the other radio buttons of
  // its parent (one choice of a group).
  bool toggle(void* handle);
  bool typeText(void* handle, const std::string& text);  // text field: replaces the text
  // Spinner value (kept inside the spinner's range: the handler gets the value the
  // spinner took), colour well colour.
  bool setNumber(void* handle, int value);
  bool pickColor(void* handle, std::uint32_t color);  // colour well
  // Option menu: option `index`; list: a click on row `index` (selectRow).
  bool choose(void* handle, int index);
  // A click on a list row selects it alone; with `extend` (a control-click, where the
  // selection mode allows more than one row) it adds the row to the selection.
  bool selectRow(void* handle, int row, bool extend = false);
  // Tab widget: the user picks tab `index` (no event: tab widgets deliver none).
  bool selectTab(void* handle, int index);
  // Dialog box: the user closes it: it is hidden, then its close observers are told.
  bool closeDialog(void* handle);
  // Progress dialog: the user presses cancel.
  bool cancelProgress(void* handle);

  // Delivers an event with `data` as it stands, whatever the widget's state; answers
  // how many functors ran (0 for an unknown widget).
  int deliver(void* handle, void* data);

  const std::string& lastError() const { return error_; }

private:
  bool refuse_(const std::string& why);
  bool act_(void* handle, std::initializer_list<WidgetKind> kinds, const char* action, Widget*& w);

  WidgetModel& model_;
  FunctorOperation operation_ = FunctorOperation::First;
  std::string error_;
};
}

#endif
