/*
 * Holds the state of the widgets and icons under the handles that HostObjects allocates, and keeps
 * tree, selection, current page and values consistent with each other. Widgets are made in add_,
 * after the public creators have checked the parent, and leave through forget_, which runs when
 * HostObjects reports a destroyed object. The value functions choose by kind where a value lives:
 * in the caption, the current index, the selected rows or the stored number and text. Functors and
 * observers are stored here but not called. The find for changing counts as a change in revision_,
 * the const one does not.
 */
#include "standin/host/gui/WidgetModel.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/stat.h>

#include "core/FileRead.h"
#include "core/NumberText.h"
#include "framework/binding/PIRecords.h"
#include "standin/host/Host.h"

namespace korvStandin
{
namespace
{
// `container` lets a kind hold ordinary widgets; `caption` makes its text value the caption, so
// that setting the text renames the widget.
struct KindInfo
{
  WidgetKind kind;
  const char* name;
  bool container;
  bool caption;
};

// Each kind needs a row here. The tab widget is not marked as a container, so that mayHold refuses
// it ordinary children and pages come in through addTabPage alone.
const KindInfo kKinds[] = {
    {WidgetKind::Menu, "menu", false, true},
    {WidgetKind::MenuSeparator, "menu separator", false, false},
    {WidgetKind::MenuItem, "menu item", false, true},
    {WidgetKind::ToolbarButton, "toolbar button", false, true},
    {WidgetKind::VerticalFrame, "vertical frame", true, false},
    {WidgetKind::HorizontalFrame, "horizontal frame", true, false},
    {WidgetKind::GroupBox, "group box", true, true},
    {WidgetKind::VerticalMatrix, "vertical matrix", true, false},
    {WidgetKind::HorizontalMatrix, "horizontal matrix", true, false},
    {WidgetKind::Switcher, "switcher", true, false},
    {WidgetKind::DialogBox, "dialog box", true, true},
    {WidgetKind::PushButton, "push button", false, true},
    {WidgetKind::TextField, "text field", false, false},
    {WidgetKind::Label, "label", false, true},
    {WidgetKind::RadioButton, "radio button", false, true},
    {WidgetKind::CheckButton, "check button", false, true},
    {WidgetKind::ColorWell, "colour well", false, false},
    {WidgetKind::OptionMenu, "option menu", false, false},
    {WidgetKind::Spinner, "spinner", false, false},
    {WidgetKind::List, "list", false, false},
    {WidgetKind::TabWidget, "tab widget", false, false},
    {WidgetKind::TabPage, "tab page", true, true},
    {WidgetKind::ProgressDialog, "progress dialog", false, true},
};

// A kind without a row gets the first one, and would then be named and treated as a menu.
const KindInfo& info(WidgetKind kind)
{
  for (const KindInfo& k : kKinds)
  {
    if (k.kind == kind)
      return k;
  }
  return kKinds[0];
}

bool isMenuEntry(WidgetKind kind)
{
  return kind == WidgetKind::Menu || kind == WidgetKind::MenuItem || kind == WidgetKind::MenuSeparator;
}

// Kinds that may stand without a parent: top-level windows and the menu entries the
// host places in its own menus.
bool mayBeTopLevel(WidgetKind kind)
{
  // A menu separator is not in this list, so create refuses one without a menu.
  return kind == WidgetKind::DialogBox || kind == WidgetKind::ProgressDialog || kind == WidgetKind::Menu ||
         kind == WidgetKind::MenuItem || kind == WidgetKind::ToolbarButton;
}

// What a widget of kind `up` may hold: containers hold widgets, menus their entries,
// tab widgets only their pages (made through addTabPage).
bool mayHold(WidgetKind up, WidgetKind kind)
{
  // Decided before the container test, because a menu is no container: it takes entries, submenus
  // included, and nothing else.
  if (isMenuEntry(kind))
    return up == WidgetKind::Menu;
  if (kind == WidgetKind::TabPage || kind == WidgetKind::DialogBox || kind == WidgetKind::ProgressDialog)
    return false;
  return isContainerKind(up);
}

// For these kinds the children are the pages and `current` is an index into them.
bool isPagedKind(WidgetKind kind) { return kind == WidgetKind::Switcher || kind == WidgetKind::TabWidget; }

// Gives the first match among equal items and -1 for none, an index that inRange refuses.
template <class T>
int indexOf(const std::vector<T>& items, const T& item)
{
  auto it = std::find(items.begin(), items.end(), item);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

bool inRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

std::string handleText(void* handle)
{
  std::ostringstream s;
  s << handle;
  return s.str();
}

// Fifteen significant digits print 0.1 as 0.1; seventeen would show the binary remainder,
// 0.10000000000000001.
std::string numberText(double value)
{
  std::ostringstream s;
  s.precision(15);
  s << value;
  return s.str();
}

// The whole text as a number, blanks around it allowed.
bool parseNumber(const std::string& text, double& value)
{
  const char* begin = text.c_str();
  char* end = nullptr;
  // Cleared first, because a successful conversion does not reset errno and an old ERANGE would be
  // taken for this one.
  errno = 0;
  const double v = korvCore::cLocaleStrtod(begin, &end);
  if (end == begin || errno == ERANGE)
    return false;
  // "12 " reads as 12, while in "12px" the scan stops at the p and the whole text is refused.
  while (*end == ' ' || *end == '\t')
    ++end;
  if (*end != '\0' || !std::isfinite(v))
    return false;
  value = v;
  return true;
}

// Converting a double outside the range of int is undefined behaviour, so the limits are tested
// before the cast: 1e12 gives INT_MAX, NaN gives 0, and -2.9 is cut to -2.
int clampToInt(double value)
{
  if (std::isnan(value))
    return 0;
  if (value >= static_cast<double>(INT_MAX))
    return INT_MAX;
  if (value <= static_cast<double>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(value);
}

// Put together byte by byte, so the result does not depend on the machine's byte order or on
// alignment: 0x40 0x01 gives 320.
std::uint32_t le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::int32_t le32(const unsigned char* p)
{
  // The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 does
  // not fit an int.
  return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}
std::uint32_t be32(const unsigned char* p)
{
  return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// `length` is enough to recognise the format; `header` is how far readSize reads, so a caller with
// fewer bytes must not call it.
struct Signature
{
  ImageFormat format;
  const char* bytes;
  std::size_t length;
  std::size_t header;  // bytes read for the size, counted from the start
};

// Lengths are written out because the icon signature holds zero bytes, at which a string function
// would stop. Each header count ends with the last size field: for PNG the height starts at 16 + 4
// = 20 and ends at 24.
const Signature kSignatures[] = {
    {ImageFormat::Png, "\x89PNG\r\n\x1a\n", 8, 24},
    {ImageFormat::Gif, "GIF87a", 6, 10},
    {ImageFormat::Gif, "GIF89a", 6, 10},
    {ImageFormat::Bmp, "BM", 2, 26},
    {ImageFormat::Jpeg, "\xff\xd8\xff", 3, 3},
    {ImageFormat::Ico, "\x00\x00\x01\x00", 4, 8},
};

const Signature* matchSignature(const unsigned char* bytes, std::size_t available)
{
  for (const Signature& s : kSignatures)
  {
    // Byte by byte, so that memory past the first difference is never read.
    std::size_t i = 0;
    while (i < s.length && i < available && bytes[i] == static_cast<unsigned char>(s.bytes[i]))
      ++i;
    if (i == s.length)
      return &s;
  }
  return nullptr;
}

// Width and height from a header whose signature matched and which is complete.
void readSize(const Signature& s, const unsigned char* bytes, Icon& icon)
{
  switch (s.format)
  {
  case ImageFormat::Png:
    // The fields are unsigned 32-bit numbers; the cap keeps a huge one from turning negative as an
    // int.
    icon.width = static_cast<int>(std::min<std::uint32_t>(be32(bytes + 16), INT_MAX));
    icon.height = static_cast<int>(std::min<std::uint32_t>(be32(bytes + 20), INT_MAX));
    break;
  case ImageFormat::Gif:
    icon.width = static_cast<int>(le16(bytes + 6));
    icon.height = static_cast<int>(le16(bytes + 8));
    break;
  case ImageFormat::Bmp:
  {
    const std::int32_t w = le32(bytes + 18);
    const std::int32_t h = le32(bytes + 22);  // negative: rows stored top-down
    // INT32_MIN has no positive counterpart, so abs would overflow; it becomes 0. A height of -480
    // becomes 480.
    icon.width = w == INT32_MIN ? 0 : std::abs(w);
    icon.height = h == INT32_MIN ? 0 : std::abs(h);
    break;
  }
  case ImageFormat::Ico:
    // One byte cannot hold 256, so the format writes that size as 0. The size read is that of the
    // first image in the file.
    icon.width = bytes[6] == 0 ? 256 : bytes[6];
    icon.height = bytes[7] == 0 ? 256 : bytes[7];
    break;
  // JPEG has its size at no fixed offset, so width and height stay as Icon starts them.
  default: break;
  }
}
}

const char* widgetKindName(WidgetKind kind) { return info(kind).name; }
bool isContainerKind(WidgetKind kind) { return info(kind).container; }
bool isCaptionKind(WidgetKind kind) { return info(kind).caption; }
bool isToggleKind(WidgetKind kind) { return kind == WidgetKind::CheckButton || kind == WidgetKind::RadioButton; }

// The callback captures this object's address, so it serves this one model and not a copy of it.
WidgetModel::WidgetModel(HostObjects& objects) : objects_(objects)
{
  objects_.onDestroy([this](void* handle, const std::string& kind) { forget_(handle, kind); });
}

// The parent is checked before anything is allocated, so a refusal leaves no handle behind.
// `error` is written only on a refusal.
void* WidgetModel::create(WidgetKind kind, void* plugin, void* parent, const std::array<int, 9>& options,
                          const std::string& text, int number, FunctorTwoParams__* functor, std::string& error)
{
  if (parent == nullptr && !mayBeTopLevel(kind))
  {
    error = std::string("a ") + widgetKindName(kind) + " needs a parent";
    return nullptr;
  }
  if (parent != nullptr)
  {
    const Widget* up = find(parent);
    if (up == nullptr)
    {
      error = std::string("the parent ") + handleText(parent) + " of a new " + widgetKindName(kind) +
              " is not a live widget";
      return nullptr;
    }
    if (!mayHold(up->kind, kind))
    {
      error = std::string("a ") + widgetKindName(up->kind) + " cannot hold a " + widgetKindName(kind);
      return nullptr;
    }
  }
  Widget& w = add_(kind, plugin, parent, options, text, number);
  // Null functors are not stored, here or in bindFunctor, so whoever delivers an event can call
  // each entry unchecked.
  if (functor != nullptr)
    w.functors.push_back(functor);
  return w.handle;
}

// Expects a parent already checked by the caller: a handle that finds no widget puts the new one
// among the top-level widgets.
Widget& WidgetModel::add_(WidgetKind kind, void* plugin, void* parent, const std::array<int, 9>& options,
                          const std::string& text, int number)
{
  ++revision_;
  // Moves only when widgets or icons are destroyed or widgets are made, while revision_ also moves
  // with each find for changing.
  ++structureRevision_;
  void* handle = objects_.allocate(std::string("widget: ") + widgetKindName(kind));
  Widget& w = widgets_[handle];
  w.handle = handle;
  w.kind = kind;
  w.plugin = plugin;
  w.parent = parent;
  w.options = options;
  w.text = text;
  w.number = number;
  // Top-level windows appear when shown; everything else shows with its parent.
  w.hidden = kind == WidgetKind::DialogBox || kind == WidgetKind::ProgressDialog;
  // For a colour well `number` is the starting colour; setValueInt brings its integer, double and
  // text forms into line.
  if (kind == WidgetKind::ColorWell)
    setValueInt(w, number);
  if (kind == WidgetKind::Switcher)
    w.current = 0;  // the first page shows once there is one
  // A list's creation text and number are the header and width of its first column.
  if (kind == WidgetKind::List)
    appendColumn(w, text, number);
  if (Widget* up = find(parent))
    up->children.push_back(handle);
  else
    topLevels_.push_back(handle);
  return w;
}

// The caller may write through the pointer, so the change is counted in advance. While tracking is
// on, the handle is also noted in touched_.
Widget* WidgetModel::find(void* handle)
{
  ++revision_;
  auto it = widgets_.find(handle);
  if (it == widgets_.end())
    return nullptr;
  if (trackTouched_)
    touched_.insert(handle);
  return &it->second;
}

const Widget* WidgetModel::find(void* handle) const
{
  auto it = widgets_.find(handle);
  return it == widgets_.end() ? nullptr : &it->second;
}

// Parents come before their children, and siblings in order. Children are pushed in reverse so
// that the first is popped first: for A holding B and C, with D in B, the result is A, B, D, C.
// Null starts from all top-level widgets; an unknown root gives an empty list.
std::vector<void*> WidgetModel::subtree(void* root) const
{
  std::vector<void*> out;
  std::vector<void*> stack;
  if (root == nullptr)
    stack.assign(topLevels_.rbegin(), topLevels_.rend());
  else if (find(root) != nullptr)
    stack.push_back(root);
  while (!stack.empty())
  {
    void* h = stack.back();
    stack.pop_back();
    out.push_back(h);
    const Widget* w = find(h);
    stack.insert(stack.end(), w->children.rbegin(), w->children.rend());
  }
  return out;
}

bool WidgetModel::registerProxy(void* handle, PIObject* proxy)
{
  Widget* w = find(handle);
  if (w == nullptr)
    return false;
  w->proxy = proxy;
  return true;
}

void WidgetModel::forgetProxy(PIObject* proxy)
{
  // Null has to stop here: it would match observer entries registered with no dialog proxy and
  // remove them.
  if (proxy == nullptr)
    return;
  for (auto& entry : widgets_)
  {
    Widget& w = entry.second;
    if (w.proxy == proxy)
      w.proxy = nullptr;
    // A dialog proxy is gone: its observers can no longer be told about it.
    auto& list = w.closeObservers;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [proxy](const CloseObserverEntry& e) { return e.dialog == static_cast<void*>(proxy); }),
               list.end());
  }
}

bool WidgetModel::bindFunctor(void* handle, FunctorTwoParams__* functor)
{
  Widget* w = find(handle);
  if (w == nullptr)
    return false;
  if (functor != nullptr)
    w->functors.push_back(functor);
  return true;
}

void WidgetModel::setFocus(void* handle)
{
  Widget* w = find(handle);
  if (w == nullptr)
    return;
  // The old focus is cleared before the new one is set; the other way round, focusing the same
  // widget twice would leave it without focus.
  if (Widget* old = find(focused_))
    old->focus = false;
  w->focus = true;
  focused_ = handle;
}

// Kinds whose value is an index pass it to their own selection code, which ignores an index out of
// range. The others store the number in its integer, double and, unless they show a caption, text
// form.
void WidgetModel::setValueInt(Widget& w, int value)
{
  switch (w.kind)
  {
  case WidgetKind::OptionMenu: chooseOption(w, value); return;
  case WidgetKind::Switcher:
  case WidgetKind::TabWidget: setCurrentPage(w, value); return;
  case WidgetKind::List:
    if (inRange(value, w.rows.size()))
    {
      // Cleared here because selectRow drops the other rows only in single selection.
      deselectAll(w);
      selectRow(w, value, true);
    }
    return;
  case WidgetKind::Spinner: value = std::min(std::max(value, w.minimum), w.maximum); break;
  case WidgetKind::PushButton:
    // Giving a push button a value makes it a toggle from then on, and nothing here turns that off
    // again.
    w.toggles = true;
    w.checked = value != 0;
    break;
  default: break;
  }
  w.valueInt = value;
  w.valueDouble = value;
  if (!isCaptionKind(w.kind))
    w.valueText = std::to_string(value);
  if (isToggleKind(w.kind))
  {
    w.checked = value != 0;
    w.valueInt = w.checked ? 1 : 0;
  }
}

void WidgetModel::setValueDouble(Widget& w, double value)
{
  // Tested against zero before any rounding: 0.4 checks the button, while cutting it to an int
  // first would uncheck it.
  if (isToggleKind(w.kind))
    return setValueInt(w, value != 0.0 ? 1 : 0);
  switch (w.kind)
  {
  case WidgetKind::OptionMenu:
  case WidgetKind::Switcher:
  case WidgetKind::TabWidget:
  case WidgetKind::List:
  case WidgetKind::Spinner: return setValueInt(w, clampToInt(value));
  case WidgetKind::PushButton:
    setValueInt(w, clampToInt(value));
    // setValueInt stored the truncated number, so the exact one is put back: 2.5 leaves 2 as the
    // integer and 2.5 as the double.
    w.valueDouble = value;
    return;
  default: break;
  }
  w.valueDouble = value;
  w.valueInt = clampToInt(value);
  if (!isCaptionKind(w.kind))
    w.valueText = numberText(value);
}

void WidgetModel::setValueText(Widget& w, const std::string& value)
{
  // Only the caption changes; a check button keeps its check state.
  if (isCaptionKind(w.kind))
  {
    w.text = value;
    return;
  }
  switch (w.kind)
  {
  case WidgetKind::OptionMenu:
    // An unknown text gives -1, which chooseOption refuses, so the present choice stands. Of equal
    // options the first is taken.
    chooseOption(w, indexOf(w.choices, value));
    return;
  case WidgetKind::List:
    for (std::size_t i = 0; i < w.rows.size(); ++i)
    {
      if (w.rows[i].text == value)
        return setValueInt(w, static_cast<int>(i));
    }
    return;
  case WidgetKind::Switcher:
  case WidgetKind::TabWidget: return;
  case WidgetKind::Spinner:
  {
    double number = 0.0;
    // Text that is not a number leaves the spinner as it was; "7.9" is cut to 7 and then held
    // inside the range.
    if (parseNumber(value, number))
      setValueInt(w, clampToInt(number));
    return;
  }
  default: break;
  }
  w.valueText = value;
  double number = 0.0;
  // The text is kept as typed even when it is no number: "12 px" stays in the field while both
  // numbers become 0.
  if (!parseNumber(value, number))
    number = 0.0;
  w.valueDouble = number;
  w.valueInt = clampToInt(number);
}

void WidgetModel::setChecked(Widget& w, bool checked)
{
  w.checked = checked;
  if (isToggleKind(w.kind) || w.kind == WidgetKind::PushButton)
  {
    // As in setValueInt, checking a push button makes it a toggle, and unchecking does not undo
    // that.
    w.toggles = w.toggles || w.kind == WidgetKind::PushButton;
    w.valueInt = checked ? 1 : 0;
    w.valueDouble = w.valueInt;
  }
}

// Toggles, paged kinds, option menus and lists answer from their live state, not from valueInt,
// which their setters may leave untouched. A list with nothing selected gives -1.
int WidgetModel::valueInt(const Widget& w) const
{
  switch (w.kind)
  {
  case WidgetKind::CheckButton:
  case WidgetKind::RadioButton: return w.checked ? 1 : 0;
  case WidgetKind::OptionMenu:
  case WidgetKind::Switcher:
  case WidgetKind::TabWidget: return w.current;
  case WidgetKind::List: return firstSelected(w, 0);
  default: return w.valueInt;
  }
}

double WidgetModel::valueDouble(const Widget& w) const
{
  switch (w.kind)
  {
  case WidgetKind::OptionMenu:
  case WidgetKind::Switcher:
  case WidgetKind::TabWidget:
  case WidgetKind::List: return valueInt(w);
  default: return w.valueDouble;
  }
}

std::string WidgetModel::valueText(const Widget& w) const
{
  if (isCaptionKind(w.kind))
    return w.text;
  switch (w.kind)
  {
  case WidgetKind::OptionMenu: return inRange(w.current, w.choices.size()) ? w.choices[w.current] : std::string();
  case WidgetKind::List:
  {
    const ListRow* r = row(w, firstSelected(w, 0));
    return r != nullptr ? r->text : std::string();
  }
  case WidgetKind::TabWidget:
  {
    // A tab widget's text is the title of its current page, and empty when it has no page.
    const Widget* page = inRange(w.current, w.children.size()) ? find(w.children[w.current]) : nullptr;
    return page != nullptr ? page->text : std::string();
  }
  case WidgetKind::Switcher: return std::to_string(w.current);
  default: return w.valueText;
  }
}

// ---- option menus ----

int WidgetModel::appendOption(Widget& menu, const std::string& text)
{
  menu.choices.push_back(text);
  // The first option added to an empty menu becomes the chosen one; later ones leave the choice
  // alone.
  if (menu.current < 0)
    menu.current = 0;
  return static_cast<int>(menu.choices.size()) - 1;
}

bool WidgetModel::setOptionText(Widget& menu, int index, const std::string& text)
{
  if (!inRange(index, menu.choices.size()))
    return false;
  menu.choices[index] = text;
  return true;
}

bool WidgetModel::removeOption(Widget& menu, int index)
{
  if (!inRange(index, menu.choices.size()))
    return false;
  menu.choices.erase(menu.choices.begin() + index);
  // Keeps the same option chosen when an earlier one goes: with C chosen in A, B, C, removing A
  // moves current from 2 to 1. If the chosen option itself goes, the next takes its place, or the
  // previous one when it was last.
  if (index < menu.current || menu.current >= static_cast<int>(menu.choices.size()))
    --menu.current;
  if (menu.choices.empty())
    menu.current = -1;
  return true;
}

bool WidgetModel::chooseOption(Widget& menu, int index)
{
  if (!inRange(index, menu.choices.size()))
    return false;
  menu.current = index;
  return true;
}

// ---- lists ----

int WidgetModel::appendRow(Widget& list, const std::string& text, void* data)
{
  ListRow r;
  r.text = text;
  r.data = data;
  list.rows.push_back(std::move(r));
  return static_cast<int>(list.rows.size()) - 1;
}

bool WidgetModel::removeRow(Widget& list, int row)
{
  if (!inRange(row, list.rows.size()))
    return false;
  // The selection flag is part of the row and goes with it, so no index needs correcting as it
  // does for option menus.
  list.rows.erase(list.rows.begin() + row);
  return true;
}

// The pointer leads into the list's rows, so it must not be kept across adding or removing one.
const ListRow* WidgetModel::row(const Widget& list, int row) const
{
  return inRange(row, list.rows.size()) ? &list.rows[row] : nullptr;
}

bool WidgetModel::setRowText(Widget& list, int row, const std::string& text)
{
  if (!inRange(row, list.rows.size()))
    return false;
  list.rows[row].text = text;
  return true;
}

bool WidgetModel::setRowData(Widget& list, int row, void* data)
{
  if (!inRange(row, list.rows.size()))
    return false;
  list.rows[row].data = data;
  return true;
}

bool WidgetModel::selectRow(Widget& list, int row, bool selected)
{
  if (!inRange(row, list.rows.size()))
    return false;
  // Deselecting works in every mode; only selecting depends on the mode.
  if (!selected)
  {
    list.rows[row].selected = false;
    return true;
  }
  if (list.selectionMode == kNoSelection)
    return false;
  if (list.selectionMode == kSingleSelection)
    deselectAll(list);
  list.rows[row].selected = true;
  return true;
}

void WidgetModel::deselectAll(Widget& list)
{
  for (ListRow& r : list.rows)
    r.selected = false;
}

// A negative start means 0. Passing the last hit plus one gives the next selected row, which is
// how selectedRows walks the list.
int WidgetModel::firstSelected(const Widget& list, int start) const
{
  for (std::size_t i = static_cast<std::size_t>(std::max(start, 0)); i < list.rows.size(); ++i)
  {
    if (list.rows[i].selected)
      return static_cast<int>(i);
  }
  return -1;
}

std::vector<int> WidgetModel::selectedRows(const Widget& list) const
{
  std::vector<int> out;
  for (int i = firstSelected(list, 0); i >= 0; i = firstSelected(list, i + 1))
    out.push_back(i);
  return out;
}

void WidgetModel::appendColumn(Widget& list, const std::string& header, int width)
{
  ListColumn c;
  c.header = header;
  c.width = width;
  list.columns.push_back(std::move(c));
}

bool WidgetModel::removeColumn(Widget& list, int column)
{
  if (!inRange(column, list.columns.size()))
    return false;
  list.columns.erase(list.columns.begin() + column);
  return true;
}

void WidgetModel::setSelectionMode(Widget& list, int mode)
{
  list.selectionMode = mode;
  if (mode == kNoSelection)
    deselectAll(list);
  else if (mode == kSingleSelection)
  {
    // Found before the flags are cleared, since it is the one to keep: with rows 2 and 5 selected,
    // going to single selection leaves row 2.
    const int first = firstSelected(list, 0);
    deselectAll(list);
    if (first >= 0)
      list.rows[first].selected = true;
  }
}

// ---- spinners ----

bool WidgetModel::setRange(Widget& spinner, int minimum, int maximum)
{
  if (minimum > maximum)
    return false;
  spinner.minimum = minimum;
  spinner.maximum = maximum;
  // Stores the present value again to bring it into the new range: 50 becomes 20 when the range
  // shrinks to 0 to 20.
  setValueInt(spinner, spinner.valueInt);
  return true;
}

// ---- switchers and tab widgets ----

bool WidgetModel::setCurrentPage(Widget& container, int index)
{
  if (!isPagedKind(container.kind) || !inRange(index, container.children.size()))
    return false;
  container.current = index;
  return true;
}

void* WidgetModel::addTabPage(void* tabs, int index, const std::string& title, void* plugin, std::string& error)
{
  Widget* t = find(tabs);
  if (t == nullptr || t->kind != WidgetKind::TabWidget)
  {
    error = "the tab widget " + handleText(tabs) + " is not a live tab widget";
    return nullptr;
  }
  std::array<int, 9> options;
  // PI_OPT_COUNT must not exceed the nine elements of the array.
  std::copy(g_DefaultOpts, g_DefaultOpts + PI_OPT_COUNT, options.begin());
  // The pointer t is used again after this insertion, so widgets_ must be a container whose
  // entries stay in place when one is added.
  Widget& page = add_(WidgetKind::TabPage, plugin, tabs, options, title, 0);
  void* handle = page.handle;
  // add_ has put the new page at the end, so this is its own index. A negative index, or one at or
  // past it, leaves the page there.
  const int last = static_cast<int>(t->children.size()) - 1;
  if (inRange(index, t->children.size()) && index < last)
  {
    t->children.pop_back();
    t->children.insert(t->children.begin() + index, handle);
    // Keeps the same page in view: with current at 1, a page inserted at 1 moves current to 2.
    if (t->current >= index)
      ++t->current;
  }
  if (t->current < 0)
    t->current = 0;
  return handle;
}

bool WidgetModel::removeTabPage(Widget& tabs, int index)
{
  if (tabs.kind != WidgetKind::TabWidget || !inRange(index, tabs.children.size()))
    return false;
  // Destroying the page leads back through forget_, which takes it out of the children and
  // corrects the current page, so neither is done here.
  return objects_.destroy(tabs.children[index]);
}

// Called after the page left the children, with the index it had. With page 2 current, removing
// page 0 gives 1; removing the current last page falls back to the one before.
void WidgetModel::pageRemoved_(Widget& container, int index)
{
  if (index < container.current || container.current >= static_cast<int>(container.children.size()))
    --container.current;
  // An empty switcher rests at 0 and an empty tab widget at -1, the value by which addTabPage
  // knows to show the first page.
  if (container.children.empty())
    container.current = container.kind == WidgetKind::Switcher ? 0 : -1;
}

// ---- dialogs ----

void WidgetModel::addCloseObserver(Widget& dialog, void* observer, void* dialogProxy)
{
  // Duplicates are kept: an observer added twice has two entries, and removeCloseObserver drops
  // both.
  CloseObserverEntry e;
  e.observer = observer;
  e.dialog = dialogProxy;
  dialog.closeObservers.push_back(e);
}

void WidgetModel::removeCloseObserver(Widget& dialog, void* observer)
{
  auto& list = dialog.closeObservers;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [observer](const CloseObserverEntry& e) { return e.observer == observer; }),
             list.end());
}

// ---- progress dialogs ----

void* WidgetModel::createProgressDialog(void* plugin, void* owner, const std::string& title, const std::string& label,
                                        bool flag, int number, std::string& error)
{
  if (owner != nullptr && find(owner) == nullptr)
  {
    error = "the parent " + handleText(owner) + " of a new progress dialog is not a live widget";
    return nullptr;
  }
  std::array<int, 9> options;
  std::copy(g_DefaultOpts, g_DefaultOpts + PI_OPT_COUNT, options.begin());
  Widget& w = add_(WidgetKind::ProgressDialog, plugin, nullptr, options, title, number);
  // The owner is a reference, not a parent: the dialog is top-level, is absent from the owner's
  // subtree and is not taken down by forget_ with it.
  w.owner = owner;
  w.flag = flag;
  w.label = label;
  return w.handle;
}

ImageFormat WidgetModel::detectFormat(const unsigned char* bytes, std::size_t available)
{
  const Signature* s = bytes != nullptr ? matchSignature(bytes, available) : nullptr;
  return s != nullptr ? s->format : ImageFormat::Unknown;
}

const char* WidgetModel::formatName(ImageFormat format)
{
  switch (format)
  {
  case ImageFormat::Gif: return "gif";
  case ImageFormat::Png: return "png";
  case ImageFormat::Bmp: return "bmp";
  case ImageFormat::Jpeg: return "jpeg";
  case ImageFormat::Ico: return "ico";
  case ImageFormat::Unknown: break;
  }
  return "unknown";
}

void* WidgetModel::loadIconFile(const std::string& path, bool flag)
{
  // Opened as every file is read: a pipe or a device in its place is no icon, at once.
  korvCore::InputFile in(path);
  if (!in.isOpen())
    return nullptr;
  unsigned char header[32] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const std::size_t got = static_cast<std::size_t>(in.gcount());
  const Signature* s = matchSignature(header, got);
  if (s == nullptr)
    return nullptr;
  Icon icon;
  icon.format = formatName(s->format);
  icon.file = path;
  icon.flag = flag;
  // A file cut off after its signature is still an icon, only without a size read from it.
  if (got >= s->header)
    readSize(*s, header, icon);
  icon.handle = objects_.allocate("icon");
  void* handle = icon.handle;
  icons_[handle] = std::move(icon);
  return handle;
}

// Refuses data whose signature belongs to another format than the caller expects, even a known
// one.
void* WidgetModel::loadIconBytes(const unsigned char* bytes, ImageFormat expected, bool flag)
{
  if (bytes == nullptr)
    return nullptr;
  // The array is a complete image file: once its signature matched, its header is there.
  const Signature* s = matchSignature(bytes, SIZE_MAX);
  if (s == nullptr || s->format != expected)
    return nullptr;
  Icon icon;
  icon.format = formatName(s->format);
  icon.flag = flag;
  readSize(*s, bytes, icon);
  icon.handle = objects_.allocate("icon");
  void* handle = icon.handle;
  icons_[handle] = std::move(icon);
  return handle;
}

const Icon* WidgetModel::icon(void* handle) const
{
  auto it = icons_.find(handle);
  return it == icons_.end() ? nullptr : &it->second;
}

void WidgetModel::ungrabMouse(void* plugin)
{
  // A release without a grab is counted apart, so that grabs_ does not go below zero.
  if (grabs_ > 0)
    --grabs_;
  else
    ++unmatchedReleases_;
  if (grabbers_.empty())
    return;
  // Searching from the back finds this plug-in's latest grab; without one, the latest of anybody
  // is released. A reverse iterator's base points one element further on, hence the step by next
  // before base.
  auto own = std::find(grabbers_.rbegin(), grabbers_.rend(), plugin);
  grabbers_.erase(own != grabbers_.rend() ? std::next(own).base() : std::prev(grabbers_.end()));
}

// A handle that is not a live widget, null included, puts the shape on the host's own stack.
void WidgetModel::beginCursorOverride(void* handle, int shape)
{
  if (Widget* w = find(handle))
    w->cursorOverrides.push_back(shape);
  else
    hostCursorOverrides_.push_back(shape);
}

void WidgetModel::endCursorOverride(void* handle)
{
  // Chooses the stack by the same rule as beginCursorOverride; ending on an empty stack does
  // nothing.
  std::vector<int>& stack = find(handle) != nullptr ? find(handle)->cursorOverrides : hostCursorOverrides_;
  if (!stack.empty())
    stack.pop_back();
}

void WidgetModel::forget_(void* handle, const std::string& kind)
{
  (void)kind;
  // Every object the host destroys comes here (timeouts too): only an icon's or a
  // widget's end changes the model.
  if (icons_.count(handle) == 0 && widgets_.count(handle) == 0)
    return;
  ++revision_;
  ++structureRevision_;
  if (icons_.erase(handle) != 0)
  {
    // Several widgets may show the same icon, so each is searched and none keeps the dead handle.
    for (auto& entry : widgets_)
    {
      if (entry.second.icon == handle)
        entry.second.icon = nullptr;
    }
    return;
  }
  auto it = widgets_.find(handle);
  if (it == widgets_.end())
    return;
  // Copied because the entry is erased before they are used. Erasing it first also means that a
  // child destroyed below no longer finds this parent and leaves its list alone.
  const std::vector<void*> children = it->second.children;
  void* parent = it->second.parent;
  widgets_.erase(it);
  if (focused_ == handle)
    focused_ = nullptr;
  if (Widget* up = find(parent))
  {
    // Taken before the removal, since pageRemoved_ needs the place the page had.
    const int index = indexOf(up->children, handle);
    up->children.erase(std::remove(up->children.begin(), up->children.end(), handle), up->children.end());
    if (isPagedKind(up->kind) && index >= 0)
      pageRemoved_(*up, index);
  }
  // Progress dialogs outlive the widget they named as owner, so their reference to it is cleared.
  for (auto& entry : widgets_)
  {
    if (entry.second.owner == handle)
      entry.second.owner = nullptr;
  }
  topLevels_.erase(std::remove(topLevels_.begin(), topLevels_.end(), handle), topLevels_.end());
  // The host takes the children down with their parent.
  for (void* child : children)
    objects_.destroy(child);
}
}
