#ifndef KORV_STANDIN_HOST_GUI_WIDGETMODEL_H
#define KORV_STANDIN_HOST_GUI_WIDGETMODEL_H

// The stand-in host's widgets: every host-drawn widget and icon a plug-in asked for,
// with the state a real host would keep for it. The gui family decodes the requests
// and calls this model; tests read it and drive it (WidgetDriver.h).
//
// Handles come from Host::objects(), so the binding family's destroy request (142)
// reaches the model: destroying a widget destroys its descendants with it, as a
// toolkit does, and forgets every reference to it.

#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class FunctorTwoParams__;
class PIObject;

namespace korvStandin
{
class HostObjects;

enum class WidgetKind
{
  Menu,
  MenuSeparator,
  MenuItem,
  ToolbarButton,
  VerticalFrame,
  HorizontalFrame,
  GroupBox,
  VerticalMatrix,
  HorizontalMatrix,
  Switcher,
  DialogBox,
  PushButton,
  TextField,
  Label,
  RadioButton,
  CheckButton,
  ColorWell,
  OptionMenu,
  Spinner,
  List,
  TabWidget,
  TabPage,
  ProgressDialog
};

const char* widgetKindName(WidgetKind kind);
// Kinds that hold other widgets (what a widget's parent may be).
bool isContainerKind(WidgetKind kind);
// Kinds whose text value is their caption (label, buttons, menu entries, titles).
bool isCaptionKind(WidgetKind kind);
// Check and radio buttons: the int value is the check state.
bool isToggleKind(WidgetKind kind);

// A list's column header.
struct ListColumn
{
  std::string header;
  int width = 0;
};

// A list row: one text per column, separated by tabs, and the plug-in's user data
// (kept and handed back, never read).
struct ListRow
{
  std::string text;
  void* data = nullptr;
  bool selected = false;
};

// A close observer registered with a dialog, with the dialog proxy it was
// registered through (what onClose receives).
struct CloseObserverEntry
{
  void* observer = nullptr;
  void* dialog = nullptr;
};

// List selection modes as the plug-ins send them (PIGUI::PIList::SelectionMode).
enum ListSelectionMode
{
  kNoSelection = 0,
  kSingleSelection = 1,
  kMultiSelection = 2,
  kExtendedSelection = 3,
  kContiguousSelection = 4
};

struct Widget
{
  void* handle = nullptr;
  WidgetKind kind = WidgetKind::Label;
  void* plugin = nullptr;  // the plug-in that created it
  void* parent = nullptr;  // null for a top-level widget
  std::vector<void*> children;  // in creation order
  std::array<int, 9> options{};  // the creation record's options block, block order
  std::string text;  // caption or title (creation text; the text value of caption kinds)
  int number = 0;    // creation int: columns, children per row, colour, header width
  std::vector<FunctorTwoParams__*> functors;  // creation callback first, then each bound one
  PIObject* proxy = nullptr;  // registered through service 100; the sender of its events
  bool hidden = false;
  bool enabled = true;
  bool checked = false;
  // A push button that the plug-in gave a state (checked or unchecked, or an int
  // value) is a toggle: a click flips its value between 1 and 0.
  bool toggles = false;
  bool focus = false;
  int valueInt = 0;
  double valueDouble = 0.0;
  std::string valueText;  // the text value of the kinds that are not caption kinds
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;  // 0: no limit set
  std::string styleSheet;
  void* icon = nullptr;  // a live icon handle or null
  std::vector<int> cursorOverrides;  // shapes begun on this widget and not yet ended

  // What each kind keeps beyond that.
  // Option menu: its options; `current` the index of the one shown (-1 while none).
  // Switcher, tab widget: `current` the page shown (-1 while none); the pages are the
  // children, a tab's title is its page's text and its icon the page's icon.
  std::vector<std::string> choices;
  int current = -1;
  std::vector<ListColumn> columns;  // list
  std::vector<ListRow> rows;        // list
  int selectionMode = kExtendedSelection;  // list
  int minimum = INT_MIN, maximum = INT_MAX;  // spinner range; the value stays inside
  std::string placeholder;  // text field
  std::vector<CloseObserverEntry> closeObservers;  // dialog, in registration order
  bool canBeDockable = false, dockable = false;    // dialog
  // Progress dialog: `text` its title, `number` and `flag` as created; `owner` the
  // window it was made for (a progress dialog is a top-level window of its own).
  void* owner = nullptr;
  bool flag = false;
  std::string label;
  int progress = 0;
  int progressMaximum = 0;
  bool cancelled = false;
  int eventRuns = 0;  // how often the plug-in let the host run its pending events
};

struct Icon
{
  void* handle = nullptr;
  std::string format;  // "gif", "png", "bmp", "jpeg", "ico"
  std::string file;    // the file it was loaded from; empty for bytes
  int width = 0;       // from the image header; 0 when the format does not say
  int height = 0;
  bool flag = false;   // the load flag, kept as sent
};

// The image formats the stand-in recognises by their leading bytes.
enum class ImageFormat
{
  Unknown,
  Gif,
  Png,
  Bmp,
  Jpeg,
  Ico
};

class WidgetModel
{
public:
  explicit WidgetModel(HostObjects& objects);
  WidgetModel(const WidgetModel&) = delete;
  WidgetModel& operator=(const WidgetModel&) = delete;

  // ---- widgets ----
  // Creates a widget under `parent` (null for a top-level one). Refuses, with a
  // reason in `error` and a null answer, a parent that is not a live container (a
  // menu for menu entries) and a missing parent where the kind needs one. Tab pages
  // are made by addTabPage and progress dialogs by createProgressDialog; dialogs are
  // never children.
  void* create(WidgetKind kind, void* plugin, void* parent, const std::array<int, 9>& options,
               const std::string& text, int number, FunctorTwoParams__* functor, std::string& error);
  // Finding a widget to change it (the non-const form) counts as a change: see revision.
  Widget* find(void* handle);
  const Widget* find(void* handle) const;
  // Goes up whenever a widget or icon is made, destroyed or looked up to be changed,
  // so that a view of the model (the host's windows) knows when to look again.
  std::uint64_t revision() const { return revision_; }
  // Goes up whenever a widget or icon is made or destroyed (the tree changed).
  std::uint64_t structureRevision() const { return structureRevision_; }
  // With `on`, the model keeps the widgets looked up to be changed since the last
  // takeTouched (a view then brings only those up to date while the tree stays).
  void trackTouched(bool on)
  {
    trackTouched_ = on;
    touched_.clear();
  }
  // The widgets looked up to be changed since the last call (some may be gone since).
  std::vector<void*> takeTouched()
  {
    std::vector<void*> out(touched_.begin(), touched_.end());
    touched_.clear();
    return out;
  }
  std::size_t widgetCount() const { return widgets_.size(); }
  // Top-level widgets in creation order.
  const std::vector<void*>& topLevels() const { return topLevels_; }
  // `root` and its descendants in tree order (depth first, children in creation
  // order); every widget, top-levels in creation order, when root is null.
  std::vector<void*> subtree(void* root) const;

  bool registerProxy(void* handle, PIObject* proxy);
  // A plug-in object is gone: no widget names it as its proxy (sender) any more.
  void forgetProxy(PIObject* proxy);
  bool bindFunctor(void* handle, FunctorTwoParams__* functor);
  void setFocus(void* handle);
  void* focused() const { return focused_; }

  // Values. Int and double writes also set the other number and, for kinds that are
  // not caption kinds, the text; a text write sets the numbers when it reads as one.
  // Toggles keep their int value and check state the same; a push button given a
  // check state or a number becomes a toggle (Widget::toggles), checked while its
  // value is not 0. Kinds with a choice hold
  // it as their value: an option menu the current option (int: its index, text: its
  // text), a list its first selected row (int: the row, -1 for none; text: the row's
  // text), a switcher or tab widget the current page (int: its index; a tab widget's
  // text: its title). Writes to them choose, and a write naming no option, row or
  // page changes nothing. A spinner's value stays inside its range.
  void setValueInt(Widget& w, int value);
  void setValueDouble(Widget& w, double value);
  void setValueText(Widget& w, const std::string& value);
  void setChecked(Widget& w, bool checked);
  int valueInt(const Widget& w) const;
  double valueDouble(const Widget& w) const;
  std::string valueText(const Widget& w) const;

  // ---- option menus ----
  // The new option's index; the first option becomes the current one.
  int appendOption(Widget& menu, const std::string& text);
  bool setOptionText(Widget& menu, int index, const std::string& text);
  // The current option stays the same option where it can; removing it makes the
  // one after it (or the new last) current.
  bool removeOption(Widget& menu, int index);
  bool chooseOption(Widget& menu, int index);

  // ---- lists ----
  int appendRow(Widget& list, const std::string& text, void* data);
  bool removeRow(Widget& list, int row);
  const ListRow* row(const Widget& list, int row) const;
  bool setRowText(Widget& list, int row, const std::string& text);
  bool setRowData(Widget& list, int row, void* data);
  // Selects (or deselects) a row as the selection mode allows: single selection
  // keeps one row selected, no selection none; the others add to the selection.
  bool selectRow(Widget& list, int row, bool selected);
  void deselectAll(Widget& list);
  // The first selected row at or after `start`, -1 when none.
  int firstSelected(const Widget& list, int start) const;
  std::vector<int> selectedRows(const Widget& list) const;
  void appendColumn(Widget& list, const std::string& header, int width);
  bool removeColumn(Widget& list, int column);
  // Any int is kept; a mode of single or no selection trims the selection to match.
  void setSelectionMode(Widget& list, int mode);

  // ---- spinners ----
  // Refuses a range whose minimum is above its maximum; the value is clamped into it.
  bool setRange(Widget& spinner, int minimum, int maximum);

  // ---- switchers and tab widgets ----
  bool setCurrentPage(Widget& container, int index);
  // A new tab page of `tabs` at `index` (appended when index is out of range), with
  // `title`; the first page becomes the current one. Null and a reason in `error`
  // when `tabs` is not a live tab widget.
  void* addTabPage(void* tabs, int index, const std::string& title, void* plugin, std::string& error);
  // Destroys the page at `index` with its widgets.
  bool removeTabPage(Widget& tabs, int index);

  // ---- dialogs ----
  void addCloseObserver(Widget& dialog, void* observer, void* dialogProxy);
  // Every registration of `observer` with this dialog.
  void removeCloseObserver(Widget& dialog, void* observer);

  // ---- progress dialogs ----
  // A hidden top-level progress window made for `owner` (null, or a live widget).
  void* createProgressDialog(void* plugin, void* owner, const std::string& title, const std::string& label,
                             bool flag, int number, std::string& error);

  // ---- icons ----
  void* loadIconFile(const std::string& path, bool flag);
  // `bytes` is the start of a complete image file of `expected` format; only its
  // header is read, and only after the format's signature matched.
  void* loadIconBytes(const unsigned char* bytes, ImageFormat expected, bool flag);
  const Icon* icon(void* handle) const;
  std::size_t iconCount() const { return icons_.size(); }
  static ImageFormat detectFormat(const unsigned char* bytes, std::size_t available);
  static const char* formatName(ImageFormat format);

  // ---- mouse and cursor ----
  // `plugin`: who asks (null when unknown); the view sends mouse events to the
  // plug-ins holding grabs first.
  void grabMouse(void* plugin = nullptr)
  {
    ++grabs_;
    ++grabRequests_;
    grabbers_.push_back(plugin);
  }
  // A release without a grab is accepted and counted. Ends the latest grab of
  // `plugin` (or the latest grab, when it holds none).
  void ungrabMouse(void* plugin = nullptr);
  int mouseGrabs() const { return grabs_; }
  // Who holds the grabs, one entry per grab, the earliest first.
  const std::vector<void*>& mouseGrabbers() const { return grabbers_; }
  int grabRequests() const { return grabRequests_; }
  int unmatchedReleases() const { return unmatchedReleases_; }
  void beginCursorOverride(void* handle, int shape);
  void endCursorOverride(void* handle);
  // Overrides begun with a null or unknown widget handle.
  const std::vector<int>& hostCursorOverrides() const { return hostCursorOverrides_; }

  // Where the main window sits on the screen: coordinates translated from the main
  // window are offset by it.
  void setMainWindowOrigin(int x, int y) { origin_ = {x, y}; }
  std::pair<int, int> translateFromMainWindow(int x, int y) const { return {x + origin_.first, y + origin_.second}; }

  // Requests that named a handle the model does not know (a destroyed widget).
  std::size_t unknownHandleRequests() const { return unknownHandles_; }
  void countUnknownHandle() { ++unknownHandles_; }

private:
  void forget_(void* handle, const std::string& kind);
  Widget& add_(WidgetKind kind, void* plugin, void* parent, const std::array<int, 9>& options, const std::string& text,
               int number);
  // A page (child) at `index` of a switcher or tab widget is gone.
  void pageRemoved_(Widget& container, int index);

  HostObjects& objects_;
  std::map<void*, Widget> widgets_;
  std::map<void*, Icon> icons_;
  std::vector<void*> topLevels_;
  void* focused_ = nullptr;
  int grabs_ = 0;
  int grabRequests_ = 0;
  std::vector<void*> grabbers_;
  int unmatchedReleases_ = 0;
  std::vector<int> hostCursorOverrides_;
  std::pair<int, int> origin_{0, 0};
  std::size_t unknownHandles_ = 0;
  std::uint64_t revision_ = 0;
  std::uint64_t structureRevision_ = 0;
  bool trackTouched_ = false;
  std::set<void*> touched_;
};
}

#endif
