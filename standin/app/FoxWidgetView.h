#ifndef KORV_STANDIN_APP_FOXWIDGETVIEW_H
#define KORV_STANDIN_APP_FOXWIDGETVIEW_H

// The host-drawn widgets on the screen: every widget of the stand-in's widget model
// shown as a real FOX widget, kept in step with the model both ways.
//
// Model to screen (sync): dialogs become FOX dialog boxes of the main window, with
// their frames, matrices, group boxes, switchers, tab books, buttons, check and
// radio buttons, labels, text fields, spinners, colour wells, option menus (list
// boxes) and lists (icon lists with their column headers); progress dialogs become
// dialogs with a label, a bar and a Cancel button; menu items, menus and separators
// without a parent go into the host's Plug-ins menu, toolbar buttons onto its tool
// bar. The plug-ins' layout values and FOX option bits are used as they were sent
// (bits that would make a widget grey itself out are left off). Texts split at tabs
// into label, tool tip and help text, as FOX's own widgets do. Icons are not drawn.
// A dialog opens as large as what it holds (on every page of its switchers and tab
// widgets, its lists' columns side by side, each column at least as wide as its
// title), but never larger than the screen's work area: its content scrolls in what
// there is. When what a shown dialog holds grows (a longer text, a widget shown, or
// while it was hidden), it grows with it; it never shrinks by itself. Each dialog
// shown for the first time opens, at that size, over the main window, or a step right
// and down from a window of the program open there already (cascaded), wholly on the
// screen.
//
// Screen to model: what the person does (a click, a toggle, Enter or leaving a
// text field, a spinner step, a colour, a choice, a row, a tab, closing a dialog,
// Cancel of a progress dialog, a menu command) goes through the widget driver
// (WidgetDriver.h) exactly as a test's action would: the model changes and the
// plug-in's handlers run. A user action the driver refuses changes nothing, and the
// next sync puts the screen back as the model has it.
//
// Header free of FOX: the windows are passed as untyped pointers (FX::FXApp*,
// FX::FXMainWindow*, FX::FXComposite* for the menu pane and the tool bar).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FunctorTwoParams__;

namespace korvStandin
{
class WidgetModel;

class FoxWidgetView
{
public:
  // menuPane: where parentless menu entries go; toolbar: where toolbar buttons go.
  FoxWidgetView(void* app, void* mainWindow, void* menuPane, void* toolbar, WidgetModel& model);
  // Deletes every FOX widget it made.
  ~FoxWidgetView();
  FoxWidgetView(const FoxWidgetView&) = delete;
  FoxWidgetView& operator=(const FoxWidgetView&) = delete;

  // Brings the screen in step with the model: makes, changes and deletes FOX widgets.
  // Quick when the model did not change since the last call. Never call it from
  // inside a handler of one of its widgets (it may delete that widget).
  void sync();
  // The same from the host's loop, which turns it often (a plug-in may poll a socket a
  // hundred times a second), with the count of window events the toolkit handled so
  // far: the dialogs' windows (closed in FOX's own way, grown past the screen) are
  // looked at after window events, a change of the model, and ten times a second.
  void sync(unsigned long eventsHandled);
  // Brings one progress dialog on the screen in step with the model (made when it is
  // not there yet), and nothing else: while a plug-in's long work waits in the dialog,
  // no other widget is made, changed or deleted. The dialog's FOX window
  // (FX::FXWindow*); null when `handle` is no progress dialog.
  void* showProgress(void* handle);

  // The FOX window shown for a model widget (FX::FXWindow*; for a tab page its tab,
  // for a menu its cascade entry); null when none.
  void* windowOf(void* handle) const;
  // The FOX window that holds a model widget's children, when it differs (a tab
  // page's frame, a menu's pane); else windowOf.
  void* innerOf(void* handle) const;
  // How many model widgets are on the screen.
  std::size_t shownCount() const;
  // Where each widget a person can see is, one line per widget in tree order, for
  // tools that drive the windows: kind, caption or text value (up to its first
  // tab, blanks around it left out), x, y, width and height on the screen of the part
  // of it that can be seen (a widget scrolled wholly out of sight is left out), the
  // title of its window, and its state ("enabled" or "disabled", then ",checked" when
  // checked), separated by tabs.
  std::string layout() const;
  // What a menu entry shows of the hot key its text names after its first tab, given
  // that text and the entry's callbacks (by default the text as it is): the host shows
  // a key only on the entry whose action it runs. refreshMenuKeys shows it again on
  // every entry (after the hot keys changed).
  typedef std::function<std::string(const std::string& keyText, const std::vector<FunctorTwoParams__*>& callbacks)>
      MenuKeys;
  void setMenuKeys(MenuKeys keys);
  void refreshMenuKeys();
  // Places a top-level window of the program (FX::FXTopWindow*) that is about to be
  // shown for the first time, as dialogs are placed (see above).
  void placeNewWindow(void* topWindow);
  // A top-level FOX window of the process that the host did not draw (a plug-in's own
  // window), just shown: when it lies in the screen's top left corner, where a window
  // that no one placed lands, it is placed as the host's dialogs are. True when moved.
  bool placeShownWindow(void* topWindow);
  // Where a new window of another toolkit (a Qt plug-in's) of that size goes, as a
  // new dialog would; `open` answers later whether it is still open.
  void placeOtherWindow(int width, int height, std::function<bool()> open, int& x, int& y);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
}

#endif
