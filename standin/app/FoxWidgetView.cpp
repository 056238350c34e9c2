#include "standin/app/FoxWidgetView.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fox-1.6/fx.h>
#include <fox-1.6/fxkeys.h>

#include "foxwidgets/FUFileLocalClass.h"
#include "foxwidgets/FUWindowFit.h"
#include "standin/host/gui/WidgetDriver.h"
#include "standin/host/gui/WidgetModel.h"

// Last: Xlib's macros clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace korvStandin
{
namespace
{
// The receiver of every FOX message of the view's widgets; it hands each on with
// its kind (the message id), the sender and the message's data.
FU_FILE_LOCAL_FOX_CLASS_BEGIN
class ViewTarget : public FX::FXObject
{
  FXDECLARE(ViewTarget)

public:
  enum
  {
    ID_CLICK = 1,
    ID_TOGGLE,
    ID_TEXT,
    ID_NUMBER,
    ID_COLOR,
    ID_CHOICE,
    ID_ROW,
    ID_TAB,
    ID_DIALOG,
    ID_CANCEL
  };
  typedef std::function<long(int id, FX::FXObject* sender, void* data)> Handler;

  explicit ViewTarget(Handler handler) : handler_(std::move(handler)) {}

  long onMessage(FX::FXObject* sender, FX::FXSelector sel, void* data)
  {
    return handler_ ? handler_(FXSELID(sel), sender, data) : 0;
  }

private:
  ViewTarget() = default;
  Handler handler_;
};
FU_FILE_LOCAL_FOX_CLASS_END

FXDEFMAP(ViewTarget) kViewTargetMap[] = {
    FXMAPFUNCS(FX::SEL_COMMAND, ViewTarget::ID_CLICK, ViewTarget::ID_CANCEL, ViewTarget::onMessage),
    FXMAPFUNC(FX::SEL_CLOSE, ViewTarget::ID_DIALOG, ViewTarget::onMessage),
    FXMAPFUNC(FX::SEL_CLOSE, ViewTarget::ID_CANCEL, ViewTarget::onMessage),
};
FXIMPLEMENT(ViewTarget, FX::FXObject, kViewTargetMap, ARRAYNUMBER(kViewTargetMap))

// A host-drawn dialog box: Escape while one of its drop-down lists (an option menu's
// choices) is open closes only that list, as a second press on the list's button
// does; FOX's dialog box would close itself.
FU_FILE_LOCAL_FOX_CLASS_BEGIN
class HostDialog : public FX::FXDialogBox
{
  FXDECLARE(HostDialog)

public:
  HostDialog(FX::FXWindow* owner, const FX::FXString& title, FX::FXint w, FX::FXint h)
      : FX::FXDialogBox(owner, title, FX::DECOR_ALL, 0, 0, w, h, 0, 0, 0, 0, 0, 0)
  {
  }

  long onKeyPress(FX::FXObject* sender, FX::FXSelector sel, void* ptr)
  {
    const auto* event = static_cast<const FX::FXEvent*>(ptr);
    FX::FXPopup* open = getApp()->getPopupWindow();
    if (event != nullptr && (event->code == FX::KEY_Escape || event->code == FX::KEY_Cancel) && open != nullptr &&
        open->shown() && isOwnerOf(open))
    {
      FX::FXWindow* owner = open->getGrabOwner();
      if (owner == nullptr || owner == open ||
          !owner->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_UNPOST), nullptr))
        open->popdown();
      return 1;
    }
    return FX::FXDialogBox::onKeyPress(sender, sel, ptr);
  }

private:
  HostDialog() = default;
};
FU_FILE_LOCAL_FOX_CLASS_END

FXDEFMAP(HostDialog) kHostDialogMap[] = {
    FXMAPFUNC(FX::SEL_KEYPRESS, 0, HostDialog::onKeyPress),
};
FXIMPLEMENT(HostDialog, FX::FXDialogBox, kHostDialogMap, ARRAYNUMBER(kHostDialogMap))

// Bits that make a FOX widget grey or hide itself unless something answers its
// updates, which nothing here does.
constexpr FX::FXuint kAutoGrayOrHide = 0x00800000 | 0x01000000;       // buttons, check and radio buttons
constexpr FX::FXuint kTextAutoGrayOrHide = 0x04000000 | 0x08000000;   // text fields
constexpr FX::FXuint kLayoutAndFrame = 0xFFFF;
constexpr FX::FXuint kFrameBits = FX::FRAME_SUNKEN | FX::FRAME_RAISED | FX::FRAME_THICK;

// The longest text a host-drawn widget shows (bytes): nothing past it could be seen
// on any screen, and FOX measures a row's text again for every letter it leaves out
// to make it fit its column, so that a text of many thousand names in one row would
// hold the host for minutes. A longer text ends in "..." (cut where a character
// starts); the model keeps it whole.
constexpr std::size_t kLongestShownText = 8192;

// A text as a widget shows it.
FX::FXString fx(const std::string& text)
{
  if (text.size() <= kLongestShownText)
    return FX::FXString(text.c_str());
  std::size_t cut = kLongestShownText;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return FX::FXString((text.substr(0, cut) + "...").c_str());
}
// A text field's value: whole, as the person edits it and the plug-in reads it back.
FX::FXString fxWhole(const std::string& text) { return FX::FXString(text.c_str()); }

// "label\ttip\thelp" as FOX's own widgets read it.
std::string part(const std::string& text, int index)
{
  std::size_t start = 0;
  for (int i = 0; i < index; ++i)
  {
    start = text.find('\t', start);
    if (start == std::string::npos)
      return std::string();
    ++start;
  }
  const std::size_t end = text.find('\t', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A check or radio button's box goes before its text unless the plug-in placed it
// (without a place FOX draws box and text over each other).
FX::FXuint boxBeforeText(FX::FXuint opts)
{
  const FX::FXuint places = FX::ICON_AFTER_TEXT | FX::ICON_BEFORE_TEXT | FX::ICON_ABOVE_TEXT | FX::ICON_BELOW_TEXT;
  return (opts & places) == 0 ? opts | FX::ICON_BEFORE_TEXT : opts;
}

// With a frame of its own when the plug-in asked for none.
FX::FXuint framed(FX::FXuint opts, FX::FXuint frame) { return (opts & kFrameBits) == 0 ? opts | frame : opts; }

// A rectangle on the screen, in pixels.
struct Area
{
  int x = 0, y = 0, width = 0, height = 0;
};

// Room kept free below and beside a window for what a window manager adds around it
// (title bar, borders), so that the decorated window lies on the screen too.
constexpr int kDecorationWidth = 16;
constexpr int kDecorationHeight = 40;
// A dialog made without a size opens no smaller than a usual small dialog.
constexpr int kLeastWidth = 320;
constexpr int kLeastHeight = 200;
// Each new window opens this far right of and below one already in its place.
constexpr int kCascadeStep = 32;
// The most entries an option menu's drop-down shows at once.
constexpr int kMostChoicesShown = 24;

// What a window manager put around a top-level window (its frame: the title bar above,
// the borders): how far the frame reaches past the window on each side. Not framed:
// a window not yet shown, or no window manager.
struct FrameSides
{
  bool framed = false;
  int left = 0, right = 0, top = 0, bottom = 0;
};

FrameSides frameOf(const FX::FXWindow* window)
{
  FrameSides sides;
  auto* display = static_cast<Display*>(window->getApp()->getDisplay());
  if (display == nullptr || window->id() == 0)
    return sides;
  const Window client = static_cast<Window>(window->id());
  Window frame = client;
  for (int depth = 0; depth < 8; ++depth)
  {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, frame, &root, &parent, &children, &count) == 0)
      return sides;
    if (children != nullptr)
      XFree(children);
    if (parent == root || parent == 0)
      break;
    frame = parent;
  }
  XWindowAttributes c{}, f{};
  if (frame == client || XGetWindowAttributes(display, client, &c) == 0 || XGetWindowAttributes(display, frame, &f) == 0)
    return sides;
  int clientX = 0, clientY = 0, frameX = 0, frameY = 0;
  Window child = 0;
  const Window root = DefaultRootWindow(display);
  XTranslateCoordinates(display, client, root, 0, 0, &clientX, &clientY, &child);
  XTranslateCoordinates(display, frame, root, 0, 0, &frameX, &frameY, &child);
  sides.framed = true;
  sides.left = std::max(0, clientX - frameX);
  sides.top = std::max(0, clientY - frameY);
  sides.right = std::max(0, frameX + f.width + 2 * f.border_width - clientX - c.width);
  sides.bottom = std::max(0, frameY + f.height + 2 * f.border_width - clientY - c.height);
  return sides;
}

// Where a window is on the screen and how large it is.
Area placeOf(FX::FXWindow* window, FX::FXWindow* root)
{
  Area a;
  window->translateCoordinatesTo(a.x, a.y, root, 0, 0);
  a.width = window->getWidth();
  a.height = window->getHeight();
  return a;
}

// The part of `a` that lies in `b`; width or height 0 when none does.
Area intersection(const Area& a, const Area& b)
{
  Area out;
  out.x = std::max(a.x, b.x);
  out.y = std::max(a.y, b.y);
  out.width = std::max(0, std::min(a.x + a.width, b.x + b.width) - out.x);
  out.height = std::max(0, std::min(a.y + a.height, b.y + b.height) - out.y);
  return out;
}

// The nearest value to `wanted` from `low` to `high` (`low` when the range is empty).
int within(int wanted, int low, int high) { return std::max(low, std::min(wanted, high)); }

// Row texts of a list, as they were applied.
std::vector<std::string> rowTexts(const Widget& w)
{
  std::vector<std::string> out;
  for (const ListRow& r : w.rows)
    out.push_back(r.text);
  return out;
}

bool sameColumns(const std::vector<ListColumn>& a, const std::vector<ListColumn>& b)
{
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const ListColumn& x, const ListColumn& y) {
           return x.header == y.header && x.width == y.width;
         });
}

FX::FXuint selectionBits(int mode)
{
  switch (mode)
  {
  case kSingleSelection:
  case kNoSelection: return FX::ICONLIST_SINGLESELECT;
  case kMultiSelection: return FX::ICONLIST_MULTIPLESELECT;
  default: return FX::ICONLIST_EXTENDEDSELECT;
  }
}
}

namespace
{
// A host-drawn list: FOX's appendItem grows its store by one row at a time, which
// costs a list of many thousand rows more than the rows themselves; `fill` adds them
// at once.
class RowList : public FX::FXIconList
{
public:
  using FX::FXIconList::FXIconList;
  void fill(const std::vector<std::string>& texts)
  {
    std::vector<FX::FXObject*> made;
    made.reserve(texts.size());
    for (const std::string& t : texts)
      made.push_back(createItem(fx(t), nullptr, nullptr, nullptr));
    items.append(made.data(), static_cast<FX::FXint>(made.size()));
    recalc();
  }
};
}

struct FoxWidgetView::Impl
{
  struct Mirror
  {
    WidgetKind kind = WidgetKind::Label;
    void* parent = nullptr;           // the model parent; null for a top-level widget
    FX::FXWindow* window = nullptr;   // what is shown
    FX::FXComposite* inner = nullptr; // where the children go
    FX::FXWindow* extra = nullptr;    // deleted with it: a tab page's frame, a menu's pane
    FX::FXScrollWindow* scroller = nullptr;  // a dialog's: holds its content, scrolls it when the dialog is smaller
    FX::FXLabel* progressLabel = nullptr;
    FX::FXProgressBar* progressBar = nullptr;
    Widget applied;                   // the model's state as last applied
    bool fresh = true;                // nothing applied yet
    bool everShown = false;           // top-level windows: placed once
    int seenWidth = 0, seenHeight = 0; // top-level windows: the size last seen
    // Top-level windows: the size their content asked for when last looked at.
    int contentWidth = 0, contentHeight = 0;
    // Top-level windows: to be shown for the first time once they are on the display.
    bool showDue = false;
  };

  Impl(FX::FXApp* a, FX::FXMainWindow* m, FX::FXComposite* pane, FX::FXComposite* bar, WidgetModel& w)
      : app(a), main(m), menuPane(pane), toolbar(bar), model(w), driver(w)
  {
    target = new ViewTarget([this](int id, FX::FXObject* sender, void* data) { return onUser(id, sender, data); });
    model.trackTouched(true);
  }

  ~Impl()
  {
    model.trackTouched(false);
    // Top-level windows and the entries of the host's own bars first, then what is left.
    for (auto& entry : mirrors)
    {
      if (entry.second.parent == nullptr)
        destroy(entry.first);
    }
    mirrors.clear();
    delete target;
  }

  const Widget* widget(void* handle) const { return static_cast<const WidgetModel&>(model).find(handle); }

  void sync(bool lookAtDialogs = true);
  FX::FXWindow* showProgress(void* handle);
  bool make(void* handle, const Widget& w, std::vector<FX::FXWindow*>& made);
  // Brings the mirror up to date; false when it keeps something of the person's that
  // the model would change (the text typed into a field that has the focus).
  bool apply(Mirror& m, const Widget& w);
  void applyList(Mirror& m, const Widget& w);
  void destroy(void* handle);
  long onUser(int id, FX::FXObject* sender, void* data);
  void noteUserChange(Mirror& m, int id, FX::FXObject* sender, void* data);
  Area workArea() const;
  // Grows a top-level window to show what it holds (its content, a list's columns;
  // with `everyPage`, every page of its switchers and tab books too), never larger
  // than the work area, never smaller than it is.
  void fit(Mirror& m, bool everyPage);
  // Fits a shown top-level window whose content asks for more than when last looked
  // at (a text grew, a widget was shown); notes what it asks for now.
  void growIfFuller(Mirror& m);
  // After a change of the model: the top-level windows due to be shown appear, fitted
  // and placed; the shown ones (`made`: widgets were made) grow to what they hold.
  void fitShownDialogs(bool made);
  // Shows a top-level window on the display for the first time, fitted and placed.
  void showFirst(Mirror& m);
  void keepOnScreen(FX::FXTopWindow* top);
  void place(FX::FXTopWindow* top);
  void remember(Mirror& m, void* handle)
  {
    if (m.window != nullptr)
      byWindow[m.window] = handle;
    if (m.extra != nullptr)
      byWindow[m.extra] = handle;
  }

  FX::FXApp* app;
  FX::FXMainWindow* main;
  FX::FXComposite* menuPane;
  FX::FXComposite* toolbar;
  WidgetModel& model;
  WidgetDriver driver;
  ViewTarget* target = nullptr;
  std::map<void*, Mirror> mirrors;
  std::map<FX::FXObject*, void*> byWindow;
  std::uint64_t revision = ~std::uint64_t(0);
  std::uint64_t structureRevision = ~std::uint64_t(0);
  // Widgets whose mirror does not show all of the model yet (a text field the person
  // types in keeps its text): brought up to date again at the next sync.
  std::set<void*> lagging;
  std::set<void*> dialogs;  // the mirrors of dialogs and progress dialogs
  bool syncing = false;
  // What the dialogs' windows were last looked at after (sync with a count of events).
  unsigned long dialogEvents = 0;
  std::uint64_t dialogRevision = ~std::uint64_t(0);
  std::chrono::steady_clock::time_point nextDialogLook;
  // Brings up to date the mirrors of the widgets changed since the last sync, when the
  // tree stayed as it was: those, their parents and their siblings (the model may
  // change a radio button's siblings with it).
  void applyTouched();
  // Whether the window placed last is still open, and where its corner went.
  std::function<bool()> lastOpen;
  std::pair<int, int> lastCorner;
  // Windows of the other toolkit placed here, while they are open.
  struct Other
  {
    Area area;
    std::function<bool()> open;
  };
  std::vector<Other> others;
  // Where a new window of that size goes (`self`: the window itself, when it is one
  // of FOX's already); noted as the last corner.
  std::pair<int, int> spot(int width, int height, const FX::FXWindow* self);
  // What a menu entry shows of the key its text names (FoxWidgetView::setMenuKeys).
  FoxWidgetView::MenuKeys menuKeys;
  std::string menuKey(const Widget& w) const
  {
    const std::string key = part(w.text, 1);
    return menuKeys ? menuKeys(key, w.functors) : key;
  }
};

bool FoxWidgetView::Impl::make(void* handle, const Widget& w, std::vector<FX::FXWindow*>& made)
{
  Mirror m;
  m.kind = w.kind;
  m.parent = w.parent;
  FX::FXComposite* parent = nullptr;
  if (w.parent != nullptr)
  {
    auto up = mirrors.find(w.parent);
    if (up == mirrors.end() || up->second.inner == nullptr)
      return false;  // the parent is not on the screen
    parent = up->second.inner;
  }
  const std::array<int, 9>& o = w.options;
  const int width = o[0], height = o[1], pl = o[2], pr = o[3], pt = o[4], pb = o[5], hs = o[6], vs = o[7];
  const FX::FXuint opts = static_cast<FX::FXuint>(o[8]);
  switch (w.kind)
  {
  case WidgetKind::VerticalFrame:
    m.window = m.inner = new FX::FXVerticalFrame(parent, opts, 0, 0, width, height, pl, pr, pt, pb, hs, vs);
    break;
  case WidgetKind::HorizontalFrame:
    m.window = m.inner = new FX::FXHorizontalFrame(parent, opts, 0, 0, width, height, pl, pr, pt, pb, hs, vs);
    break;
  case WidgetKind::GroupBox:
    m.window = m.inner = new FX::FXGroupBox(parent, fx(w.text), opts, 0, 0, width, height, pl, pr, pt, pb, hs, vs);
    break;
  case WidgetKind::VerticalMatrix:
  case WidgetKind::HorizontalMatrix:
  {
    const FX::FXuint byColumns = w.kind == WidgetKind::HorizontalMatrix ? FX::MATRIX_BY_COLUMNS : 0;
    m.window = m.inner = new FX::FXMatrix(parent, std::max(1, w.number), (opts & ~FX::MATRIX_BY_COLUMNS) | byColumns, 0,
                                          0, width, height, pl, pr, pt, pb, hs, vs);
    break;
  }
  case WidgetKind::Switcher:
    m.window = m.inner = new FX::FXSwitcher(parent, opts, 0, 0, width, height, pl, pr, pt, pb);
    break;
  case WidgetKind::TabWidget:
    m.window = new FX::FXTabBook(parent, target, ViewTarget::ID_TAB, opts, 0, 0, width, height, pl, pr, pt, pb);
    m.inner = static_cast<FX::FXComposite*>(m.window);
    break;
  case WidgetKind::TabPage:
  {
    auto* item = new FX::FXTabItem(static_cast<FX::FXTabBar*>(parent), fx(part(w.text, 0)));
    auto* frame = new FX::FXVerticalFrame(parent, FX::FRAME_THICK | FX::FRAME_RAISED | FX::LAYOUT_FILL);
    // A page inserted before others goes before the tab of the page now after it.
    const Widget* book = widget(w.parent);
    if (book != nullptr)
    {
      auto at = std::find(book->children.begin(), book->children.end(), handle);
      for (++at; at != book->children.end(); ++at)
      {
        auto next = mirrors.find(*at);
        if (next != mirrors.end() && next->second.window != nullptr)
        {
          item->reparent(parent, next->second.window);
          frame->reparent(parent, next->second.window);
          break;
        }
      }
    }
    m.window = item;
    m.extra = frame;
    m.inner = frame;
    break;
  }
  case WidgetKind::DialogBox:
  {
    // The plug-in's widgets go into a packer laid out as the dialog would lay them
    // out; the scroll window around it shows scroll bars only when the dialog is
    // smaller than its content (a screen too small for it, or the person's resize).
    auto* dialog = new HostDialog(main, fx(w.text), width, height);
    m.scroller = new FX::FXScrollWindow(dialog, FX::LAYOUT_FILL);
    m.inner = new FX::FXPacker(m.scroller, FX::LAYOUT_FILL, 0, 0, 0, 0, pl, pr, pt, pb, hs, vs);
    m.window = dialog;
    m.window->setTarget(target);
    m.window->setSelector(ViewTarget::ID_DIALOG);
    break;
  }
  case WidgetKind::ProgressDialog:
  {
    auto* dialog = new FX::FXDialogBox(main, fx(w.text), FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_CLOSE, 0, 0,
                                       320, 0, 10, 10, 10, 10, 6, 6);
    dialog->setTarget(target);
    dialog->setSelector(ViewTarget::ID_CANCEL);
    m.progressLabel = new FX::FXLabel(dialog, fx(w.label), nullptr, FX::LAYOUT_FILL_X | FX::JUSTIFY_LEFT);
    m.progressBar = new FX::FXProgressBar(dialog, nullptr, 0,
                                          FX::PROGRESSBAR_PERCENTAGE | FX::LAYOUT_FILL_X | FX::FRAME_SUNKEN |
                                              FX::FRAME_THICK);
    auto* cancel = new FX::FXButton(dialog, "&Cancel", nullptr, target, ViewTarget::ID_CANCEL,
                                    FX::BUTTON_NORMAL | FX::LAYOUT_RIGHT);
    byWindow[cancel] = handle;
    m.window = dialog;
    break;
  }
  case WidgetKind::PushButton:
    m.window = new FX::FXButton(parent, fx(w.text), nullptr, target, ViewTarget::ID_CLICK,
                                framed(opts & ~kAutoGrayOrHide, FX::FRAME_RAISED | FX::FRAME_THICK), 0, 0, width, height,
                                pl, pr, pt, pb);
    break;
  case WidgetKind::TextField:
    m.window = new FX::FXTextField(parent, std::max(1, w.number), target, ViewTarget::ID_TEXT,
                                   framed(opts & ~kTextAutoGrayOrHide, FX::FRAME_SUNKEN | FX::FRAME_THICK), 0, 0, width,
                                   height, pl, pr, pt, pb);
    break;
  case WidgetKind::Label:
    m.window = new FX::FXLabel(parent, fx(w.text), nullptr, opts, 0, 0, width, height, pl, pr, pt, pb);
    break;
  case WidgetKind::RadioButton:
    m.window = new FX::FXRadioButton(parent, fx(w.text), target, ViewTarget::ID_TOGGLE,
                                     boxBeforeText(opts & ~kAutoGrayOrHide), 0, 0, width, height, pl, pr, pt, pb);
    break;
  case WidgetKind::CheckButton:
    m.window = new FX::FXCheckButton(parent, fx(w.text), target, ViewTarget::ID_TOGGLE,
                                     boxBeforeText(opts & ~kAutoGrayOrHide), 0, 0, width, height, pl, pr, pt, pb);
    break;
  case WidgetKind::ColorWell:
    m.window = new FX::FXColorWell(parent, static_cast<FX::FXColor>(w.valueInt), target, ViewTarget::ID_COLOR,
                                   framed(opts, FX::FRAME_SUNKEN | FX::FRAME_THICK), 0, 0, width, height, pl, pr, pt, pb);
    break;
  case WidgetKind::OptionMenu:
  {
    auto* box = new FX::FXListBox(parent, target, ViewTarget::ID_CHOICE,
                                  framed(opts & kLayoutAndFrame, FX::FRAME_SUNKEN | FX::FRAME_THICK), 0, 0, width, height,
                                  pl, pr, pt, pb);
    box->setNumVisible(8);
    m.window = box;
    break;
  }
  case WidgetKind::Spinner:
    m.window = new FX::FXSpinner(parent, std::max(1, w.number), target, ViewTarget::ID_NUMBER,
                                 framed(opts & kLayoutAndFrame, FX::FRAME_SUNKEN | FX::FRAME_THICK), 0, 0, width, height,
                                 pl, pr, pt, pb);
    break;
  case WidgetKind::List:
    m.window = new RowList(parent, target, ViewTarget::ID_ROW,
                                  framed(opts & kLayoutAndFrame, FX::FRAME_SUNKEN | FX::FRAME_THICK) |
                                      FX::ICONLIST_DETAILED | selectionBits(w.selectionMode),
                                  0, 0, width, height);
    break;
  case WidgetKind::Menu:
  {
    FX::FXComposite* into = parent != nullptr ? parent : menuPane;
    if (into == nullptr)
      return false;
    auto* pane = new FX::FXMenuPane(main);
    m.window = new FX::FXMenuCascade(into, fx(w.text), nullptr, pane);
    m.inner = pane;
    m.extra = pane;
    break;
  }
  case WidgetKind::MenuItem:
  {
    FX::FXComposite* into = parent != nullptr ? parent : menuPane;
    if (into == nullptr)
      return false;
    // Made with its label only: FOX would bind the key its text names itself; the host's
    // hot keys run the actions, and the key is shown where it runs this entry's.
    m.window = new FX::FXMenuCommand(into, fx(part(w.text, 0)), nullptr, target, ViewTarget::ID_CLICK);
    break;
  }
  case WidgetKind::MenuSeparator:
  {
    FX::FXComposite* into = parent != nullptr ? parent : menuPane;
    if (into == nullptr)
      return false;
    m.window = new FX::FXMenuSeparator(into);
    break;
  }
  case WidgetKind::ToolbarButton:
    if (toolbar == nullptr || parent != nullptr)
      return false;
    m.window = new FX::FXButton(toolbar, fx(w.text), nullptr, target, ViewTarget::ID_CLICK,
                                FX::BUTTON_TOOLBAR | FX::FRAME_RAISED | FX::ICON_ABOVE_TEXT);
    break;
  }
  if (m.window == nullptr)
    return false;
  made.push_back(m.window);
  if (m.extra != nullptr && w.kind == WidgetKind::TabPage)
    made.push_back(m.extra);
  Mirror& stored = mirrors[handle] = m;
  remember(stored, handle);
  if (w.kind == WidgetKind::DialogBox || w.kind == WidgetKind::ProgressDialog)
    dialogs.insert(handle);
  return true;
}

void FoxWidgetView::Impl::applyList(Mirror& m, const Widget& w)
{
  auto* list = static_cast<RowList*>(m.window);
  if (m.fresh || !sameColumns(m.applied.columns, w.columns))
  {
    while (list->getNumHeaders() > 0)
      list->removeHeader(0);
    for (const ListColumn& c : w.columns)
      list->appendHeader(fx(c.header), nullptr, c.width > 0 ? c.width : 100);
    // A column opens at least as wide as its title (the host's lists show no sort
    // arrow).
    UTILS::fitColumnTitles(list, false);
  }
  if (m.fresh || m.applied.selectionMode != w.selectionMode)
    list->setListStyle((list->getListStyle() & ~FX::ICONLIST_MULTIPLESELECT) | selectionBits(w.selectionMode));
  const std::vector<std::string> texts = rowTexts(w);
  if (m.fresh || rowTexts(m.applied) != texts)
  {
    const int current = list->getCurrentItem();
    list->clearItems();
    list->fill(texts);
    if (current >= 0 && current < list->getNumItems())
      list->setCurrentItem(current);
  }
  for (int i = 0; i < static_cast<int>(w.rows.size()) && i < list->getNumItems(); ++i)
  {
    const bool selected = w.rows[static_cast<std::size_t>(i)].selected;
    if (selected != (list->isItemSelected(i) != 0))
    {
      if (selected)
        list->selectItem(i);
      else
        list->deselectItem(i);
    }
  }
}

// Whether nothing the screen shows of a widget changed since it was applied.
bool unchanged(const Widget& a, const Widget& w)
{
  const auto sameRows = [](const std::vector<ListRow>& x, const std::vector<ListRow>& y) {
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](const ListRow& p, const ListRow& q) {
             return p.text == q.text && p.selected == q.selected;
           });
  };
  return a.text == w.text && a.hidden == w.hidden && a.enabled == w.enabled && a.checked == w.checked &&
         a.toggles == w.toggles && a.valueText == w.valueText && a.valueInt == w.valueInt && a.minimum == w.minimum &&
         a.maximum == w.maximum && a.current == w.current && a.children == w.children && a.choices == w.choices &&
         a.selectionMode == w.selectionMode && a.label == w.label && a.progress == w.progress &&
         a.progressMaximum == w.progressMaximum && sameColumns(a.columns, w.columns) && sameRows(a.rows, w.rows);
}

bool FoxWidgetView::Impl::apply(Mirror& m, const Widget& w)
{
  if (!m.fresh && unchanged(m.applied, w))
    return true;
  const Widget& a = m.applied;
  const bool fresh = m.fresh;
  FX::FXWindow* win = m.window;
  bool typing = false;
  // Texts: label, tool tip and help of the kinds that show a caption.
  if (fresh || a.text != w.text)
  {
    switch (w.kind)
    {
    case WidgetKind::Label:
    case WidgetKind::PushButton:
    case WidgetKind::CheckButton:
    case WidgetKind::RadioButton:
    case WidgetKind::ToolbarButton:
    {
      auto* label = static_cast<FX::FXLabel*>(win);
      label->setText(fx(part(w.text, 0)));
      label->setTipText(fx(part(w.text, 1)));
      label->setHelpText(fx(part(w.text, 2)));
      break;
    }
    case WidgetKind::GroupBox: static_cast<FX::FXGroupBox*>(win)->setText(fx(w.text)); break;
    case WidgetKind::DialogBox:
    case WidgetKind::ProgressDialog:
      // A title has no tool tip: the text up to a tab.
      static_cast<FX::FXTopWindow*>(win)->setTitle(fx(part(w.text, 0)));
      break;
    case WidgetKind::TabPage: static_cast<FX::FXTabItem*>(win)->setText(fx(part(w.text, 0))); break;
    case WidgetKind::MenuItem:
    {
      auto* item = static_cast<FX::FXMenuCommand*>(win);
      item->setText(fx(part(w.text, 0)));
      item->setAccelText(fx(menuKey(w)));
      item->setHelpText(fx(part(w.text, 2)));
      break;
    }
    case WidgetKind::Menu: static_cast<FX::FXMenuCascade*>(win)->setText(fx(part(w.text, 0))); break;
    default: break;
    }
  }
  if (fresh || a.enabled != w.enabled)
  {
    if (w.enabled)
      win->enable();
    else
      win->disable();
    if (m.extra != nullptr && w.kind == WidgetKind::TabPage)
      w.enabled ? m.extra->enable() : m.extra->disable();
  }
  switch (w.kind)
  {
  case WidgetKind::PushButton:
    if (fresh || a.checked != w.checked || a.toggles != w.toggles)
      static_cast<FX::FXButton*>(win)->setState(w.toggles && w.checked ? FX::STATE_ENGAGED : FX::STATE_UP);
    break;
  case WidgetKind::CheckButton:
  case WidgetKind::RadioButton:
    if (fresh || a.checked != w.checked)
    {
      if (w.kind == WidgetKind::CheckButton)
        static_cast<FX::FXCheckButton*>(win)->setCheck(w.checked ? TRUE : FALSE);
      else
        static_cast<FX::FXRadioButton*>(win)->setCheck(w.checked ? TRUE : FALSE);
    }
    break;
  case WidgetKind::TextField:
    if (fresh || a.valueText != w.valueText)
    {
      auto* field = static_cast<FX::FXTextField*>(win);
      // The person's typing is not overwritten while the field has the focus: the
      // new text is put in once it has not.
      if (field->hasFocus() && !fresh && field->getText() != fxWhole(a.valueText))
        typing = true;
      else
        field->setText(fxWhole(w.valueText));
    }
    break;
  case WidgetKind::Spinner:
  {
    auto* spinner = static_cast<FX::FXSpinner*>(win);
    if (fresh || a.minimum != w.minimum || a.maximum != w.maximum)
      spinner->setRange(w.minimum, w.maximum);
    if (fresh || a.valueInt != w.valueInt || a.minimum != w.minimum || a.maximum != w.maximum)
      spinner->setValue(w.valueInt);
    break;
  }
  case WidgetKind::ColorWell:
    if (fresh || a.valueInt != w.valueInt)
      static_cast<FX::FXColorWell*>(win)->setRGBA(static_cast<FX::FXColor>(w.valueInt));
    break;
  case WidgetKind::OptionMenu:
  {
    auto* box = static_cast<FX::FXListBox*>(win);
    if (fresh || a.choices != w.choices)
    {
      box->clearItems();
      // A choice shows its label, up to a tab (FOX's "label\ttip" as on buttons): a
      // list box would draw the tab and the tip as they are.
      for (const std::string& c : w.choices)
        box->appendItem(fx(part(c, 0)));
      // The drop-down shows every choice, up to a screenful; more scroll.
      box->setNumVisible(std::max(1, std::min(static_cast<int>(w.choices.size()), kMostChoicesShown)));
    }
    if ((fresh || a.current != w.current || a.choices != w.choices) && w.current >= 0 &&
        w.current < box->getNumItems())
      box->setCurrentItem(w.current);
    break;
  }
  case WidgetKind::List: applyList(m, w); break;
  case WidgetKind::Switcher:
  case WidgetKind::TabWidget:
    if ((fresh || a.current != w.current || a.children != w.children) && w.current >= 0)
    {
      if (w.kind == WidgetKind::Switcher)
        static_cast<FX::FXSwitcher*>(win)->setCurrent(w.current);
      else
        static_cast<FX::FXTabBook*>(win)->setCurrent(w.current);
    }
    break;
  case WidgetKind::ProgressDialog:
    if (fresh || a.label != w.label)
      m.progressLabel->setText(fx(w.label));
    if (fresh || a.progressMaximum != w.progressMaximum || a.progress != w.progress)
    {
      m.progressBar->setTotal(static_cast<FX::FXuint>(std::max(0, w.progressMaximum)));
      m.progressBar->setProgress(static_cast<FX::FXuint>(std::max(0, w.progress)));
    }
    break;
  default: break;
  }
  // Shown or hidden: top-level windows appear at their owner the first time.
  if (fresh || a.hidden != w.hidden)
  {
    const bool topLevel = w.kind == WidgetKind::DialogBox || w.kind == WidgetKind::ProgressDialog;
    if (topLevel)
    {
      auto* top = static_cast<FX::FXTopWindow*>(win);
      if (!w.hidden)
      {
        // The first time: as large as what it holds (every page it may show) allows
        // on the screen, beside the windows open already; a window not on the display
        // yet is shown so once it and its widgets are. Later where the person left it,
        // grown by what it came to hold while hidden.
        if (m.everShown)
        {
          growIfFuller(m);
          top->show(FX::PLACEMENT_DEFAULT);
        }
        else if (top->id() != 0)
          showFirst(m);
        else
          m.showDue = true;
      }
      else
      {
        m.showDue = false;
        if (top->shown())
          top->hide();
      }
    }
    else if (w.kind != WidgetKind::Menu && w.kind != WidgetKind::MenuItem && w.kind != WidgetKind::MenuSeparator)
    {
      if (w.hidden)
        win->hide();
      else
        win->show();
      if (m.extra != nullptr && w.kind == WidgetKind::TabPage)
        w.hidden ? m.extra->hide() : m.extra->show();
      if (win->getParent() != nullptr)
        win->getParent()->recalc();
    }
  }
  const std::string typed = a.valueText;
  m.applied = w;
  if (typing)
    m.applied.valueText = typed;
  m.fresh = false;
  return !typing;
}

Area FoxWidgetView::Impl::workArea() const
{
  FX::FXWindow* root = app->getRootWindow();
  Area area{0, 0, root->getWidth(), root->getHeight()};
  // A window manager's work area leaves out its panels.
  auto* display = static_cast<Display*>(app->getDisplay());
  if (display == nullptr)
    return area;
  const Atom workarea = XInternAtom(display, "_NET_WORKAREA", True);
  if (workarea == 0)
    return area;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), workarea, 0, 4, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count >= 4)
  {
    const auto* values = reinterpret_cast<const long*>(data);
    const Area given{static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                     static_cast<int>(values[3])};
    const Area onScreen = intersection(given, area);
    if (onScreen.width > 0 && onScreen.height > 0)
      area = onScreen;
  }
  if (data != nullptr)
    XFree(data);
  return area;
}

void FoxWidgetView::Impl::fit(Mirror& m, bool everyPage)
{
  auto* top = static_cast<FX::FXTopWindow*>(m.window);
  // What it holds: a dialog's content (its scroll window would ask for little).
  FX::FXWindow* content = m.scroller != nullptr ? static_cast<FX::FXWindow*>(m.inner) : top;
  m.contentWidth = content->getDefaultWidth();
  m.contentHeight = content->getDefaultHeight();
  // Measured at the size it has, laid out: what its content, each scroll window's form
  // and each list's columns need beyond it. A window not on the display yet (its
  // widgets still to be made) asks for its content's size.
  int wantedWidth = m.contentWidth, wantedHeight = m.contentHeight;
  if (top->id() != 0)
  {
    UTILS::ContentShortfall need;
    if (everyPage)
      need = UTILS::pagesShortfall(top);
    else
    {
      top->layout();
      need = UTILS::contentShortfall(top);
    }
    wantedWidth = top->getWidth() + need.wider;
    wantedHeight = top->getHeight() + need.taller;
  }
  wantedWidth = std::max(wantedWidth, kLeastWidth);
  wantedHeight = std::max(wantedHeight, kLeastHeight);
  int width = std::max(top->getWidth(), wantedWidth);
  int height = std::max(top->getHeight(), wantedHeight);
  // Never larger than the screen: the content scrolls in what there is (with room for
  // the scroll bar beside it).
  const Area area = workArea();
  const int mostWidth = std::max(kLeastWidth, area.width - kDecorationWidth);
  const int mostHeight = std::max(kLeastHeight, area.height - kDecorationHeight);
  if (height > mostHeight)
  {
    height = mostHeight;
    if (m.scroller != nullptr && !m.scroller->verticalScrollBar()->shown())
      width = std::max(width, wantedWidth + m.scroller->verticalScrollBar()->getDefaultWidth());
  }
  width = std::min(width, mostWidth);
  if (width != top->getWidth() || height != top->getHeight())
  {
    top->resize(width, height);
    if (top->id() != 0)
      top->layout();
  }
  if (top->shown())
    keepOnScreen(top);
}

void FoxWidgetView::Impl::growIfFuller(Mirror& m)
{
  FX::FXWindow* content = m.scroller != nullptr ? static_cast<FX::FXWindow*>(m.inner) : m.window;
  const int width = content->getDefaultWidth(), height = content->getDefaultHeight();
  if (width > m.contentWidth || height > m.contentHeight)
    fit(m, false);
  m.contentWidth = width;
  m.contentHeight = height;
}

void FoxWidgetView::Impl::showFirst(Mirror& m)
{
  auto* top = static_cast<FX::FXTopWindow*>(m.window);
  m.showDue = false;
  fit(m, true);
  place(top);
  top->show(FX::PLACEMENT_DEFAULT);
  m.everShown = true;
}

void FoxWidgetView::Impl::fitShownDialogs(bool made)
{
  for (void* handle : dialogs)
  {
    auto entry = mirrors.find(handle);
    if (entry == mirrors.end() || entry->second.fresh)
      continue;
    Mirror& m = entry->second;
    if (m.showDue && m.window->id() != 0)
      showFirst(m);
    else if (!m.window->shown())
      continue;
    else if (made)
      fit(m, false);
    else
      growIfFuller(m);
  }
}

void FoxWidgetView::Impl::keepOnScreen(FX::FXTopWindow* top)
{
  const Area area = workArea();
  const Area now = placeOf(top, app->getRootWindow());
  const int x = within(now.x, area.x, area.x + area.width - now.width - kDecorationWidth);
  const int y = within(now.y, area.y, area.y + area.height - now.height - kDecorationHeight);
  if (x != now.x || y != now.y)
    top->move(top->getX() + x - now.x, top->getY() + y - now.y);
}

std::pair<int, int> FoxWidgetView::Impl::spot(int width, int height, const FX::FXWindow* self)
{
  FX::FXWindow* root = app->getRootWindow();
  const Area area = workArea();
  // With a window manager, the window's frame goes around it: its title bar below the
  // menus too, its borders on the screen (the window's own frame once it has one, else
  // one as the main window's); without one, room for a frame all the same.
  FrameSides frame = self != nullptr ? frameOf(self) : FrameSides{};
  if (!frame.framed)
    frame = frameOf(main);
  // The window's own origin goes within these, its frame around it on the screen.
  const int left = area.x + (frame.framed ? frame.left : 0);
  const int highest = area.y + (frame.framed ? frame.top : 0);
  const int right = area.x + area.width - width - (frame.framed ? frame.right : kDecorationWidth);
  const int bottom = area.y + area.height - height - (frame.framed ? frame.bottom : kDecorationHeight);
  // The windows of the program open now (the main window apart), with their frames:
  // its FOX windows and those of the other toolkit placed here that are still open.
  struct Open
  {
    Area area;
    FrameSides frame;
  };
  std::vector<Open> open;
  for (FX::FXWindow* other = root->getFirst(); other != nullptr; other = other->getNext())
  {
    if (other == self || other == main || !other->shown() || other->id() == 0 ||
        dynamic_cast<FX::FXTopWindow*>(other) == nullptr)
      continue;
    const FrameSides sides = frameOf(other);
    open.push_back(Open{placeOf(other, root), sides.framed ? sides : frame});
  }
  others.erase(std::remove_if(others.begin(), others.end(), [](const Other& o) { return !o.open(); }), others.end());
  for (const Other& o : others)
    open.push_back(Open{o.area, frame});
  // A spot is taken where another window has its corner or its middle.
  const auto taken = [&](int x, int y) {
    return std::any_of(open.begin(), open.end(), [&](const Open& o) {
      const Area& a = o.area;
      const bool corner = std::abs(a.x - x) < kCascadeStep && std::abs(a.y - y) < kCascadeStep;
      const bool middle = std::abs(a.x + a.width / 2 - (x + width / 2)) < kCascadeStep / 2 &&
                          std::abs(a.y + a.height / 2 - (y + height / 2)) < kCascadeStep / 2;
      return corner || middle;
    });
  };
  // Whether the window's frame there would cover the title bar another window's frame
  // has above it (that window could no longer be seen for what it is, nor moved).
  const auto coversTitleBar = [&](int x, int y) {
    const Area mine{x - frame.left, y - frame.top, width + frame.left + frame.right,
                    height + frame.top + frame.bottom};
    return std::any_of(open.begin(), open.end(), [&](const Open& o) {
      const Area bar{o.area.x - o.frame.left, o.area.y - o.frame.top, o.area.width + o.frame.left + o.frame.right,
                     o.frame.top};
      const Area both = intersection(mine, bar);
      return bar.height > 0 && both.width > 0 && both.height > 0;
    });
  };
  // A step right of and below the window placed last while it is open, else over the
  // middle of the main window; on from there while the spot is taken or would cover
  // another window's title bar; past the screen's edge, from its left edge again. Below
  // the main window's menu bar where the window fits there (its menus stay in reach); a
  // window wider or taller than the screen at its left or top edge. Where every spot
  // covers a title bar, the first one that is not taken.
  const Area owner = placeOf(main, root);
  int below = owner.y;
  for (FX::FXWindow* child = main->getFirst(); child != nullptr; child = child->getNext())
  {
    // Before the main window's first layout (a window shown as the run starts) the bar
    // has no height yet: the height it asks for is taken.
    if (dynamic_cast<FX::FXMenuBar*>(child) != nullptr && child->shown())
      below = std::max(below, placeOf(child, root).y + std::max(child->getHeight(), child->getDefaultHeight()));
  }
  const int top = within(below + frame.top, highest, bottom);
  const bool fitsAcross = right >= left, fitsDown = bottom >= highest;
  int x = 0, y = 0;
  if (lastOpen && lastOpen())
  {
    x = lastCorner.first + kCascadeStep;
    y = lastCorner.second + kCascadeStep;
  }
  else
  {
    x = within(owner.x + (owner.width - width) / 2, left, right);
    y = within(std::max(owner.y + (owner.height - height) / 2, top), top, bottom);
  }
  const auto beyond = [&] { return (fitsAcross && x > right) || (fitsDown && y > bottom); };
  constexpr int kMostSteps = 64;
  bool free = false, untaken = false;
  int firstX = x, firstY = y;
  for (int step = 0; step < kMostSteps && !free; ++step)
  {
    if (beyond())
    {
      x = left;
      y = top;
      continue;
    }
    if (!taken(x, y))
    {
      if (!untaken)
      {
        untaken = true;
        firstX = x;
        firstY = y;
      }
      free = !coversTitleBar(x, y);
      if (free)
        break;
    }
    x += kCascadeStep;
    y += kCascadeStep;
  }
  if (!free && untaken)
  {
    x = firstX;
    y = firstY;
  }
  x = fitsAcross ? within(x, left, right) : left;
  y = fitsDown ? within(y, highest, bottom) : highest;
  lastCorner = {x, y};
  return lastCorner;
}

void FoxWidgetView::Impl::place(FX::FXTopWindow* top)
{
  const std::pair<int, int> at = spot(top->getWidth(), top->getHeight(), top);
  top->move(at.first, at.second);
  // The window placed last may be gone: it is only compared, never used.
  FX::FXWindow* root = app->getRootWindow();
  const FX::FXWindow* placed = top;
  lastOpen = [root, placed] {
    for (FX::FXWindow* other = root->getFirst(); other != nullptr; other = other->getNext())
    {
      if (other == placed)
        return other->shown() != 0;
    }
    return false;
  };
}

void FoxWidgetView::Impl::noteUserChange(Mirror& m, int id, FX::FXObject* sender, void* data)
{
  // The screen shows what the person did; noted as applied, so that an answer of the
  // plug-in that puts the model back (a menu that returns to its first entry) reaches
  // the screen too.
  Widget& shown = m.applied;
  switch (id)
  {
  case ViewTarget::ID_TOGGLE:
    if (auto* check = dynamic_cast<FX::FXCheckButton*>(sender))
      shown.checked = check->getCheck() == TRUE;
    else if (auto* radio = dynamic_cast<FX::FXRadioButton*>(sender))
      shown.checked = radio->getCheck() == TRUE;
    break;
  case ViewTarget::ID_TEXT:
    if (data != nullptr)
      shown.valueText = static_cast<const char*>(data);
    else if (auto* field = dynamic_cast<FX::FXTextField*>(sender))
      shown.valueText = field->getText().text();
    break;
  case ViewTarget::ID_NUMBER:
    if (auto* spinner = dynamic_cast<FX::FXSpinner*>(sender))
      shown.valueInt = spinner->getValue();
    break;
  case ViewTarget::ID_COLOR: shown.valueInt = static_cast<int>(reinterpret_cast<FX::FXuval>(data)); break;
  case ViewTarget::ID_CHOICE:
  case ViewTarget::ID_TAB: shown.current = static_cast<int>(reinterpret_cast<FX::FXival>(data)); break;
  case ViewTarget::ID_ROW:
    if (auto* list = dynamic_cast<FX::FXIconList*>(sender))
    {
      for (int i = 0; i < static_cast<int>(shown.rows.size()) && i < list->getNumItems(); ++i)
        shown.rows[static_cast<std::size_t>(i)].selected = list->isItemSelected(i) == TRUE;
    }
    break;
  default: break;
  }
}

void FoxWidgetView::Impl::destroy(void* handle)
{
  Mirror& m = mirrors[handle];
  // The panes of the menus inside a menu are windows of their own.
  if (m.kind == WidgetKind::Menu)
  {
    for (auto& entry : mirrors)
    {
      if (entry.second.kind == WidgetKind::Menu && entry.second.parent == handle && entry.second.extra != nullptr)
      {
        delete entry.second.extra;
        entry.second.extra = nullptr;
        entry.second.inner = nullptr;
        destroy(entry.first);
      }
    }
  }
  for (FX::FXWindow* w : {m.window, m.extra})
  {
    if (w == nullptr)
      continue;
    // Forget this window and every window inside it.
    for (auto it = byWindow.begin(); it != byWindow.end();)
    {
      auto* object = static_cast<FX::FXWindow*>(it->first);
      it = object == w || w->containsChild(object) ? byWindow.erase(it) : std::next(it);
    }
  }
  FX::FXWindow* parent = m.window != nullptr ? m.window->getParent() : nullptr;
  delete m.window;
  delete m.extra;
  m.window = nullptr;
  m.extra = nullptr;
  m.inner = nullptr;
  if (parent != nullptr && parent != app->getRootWindow())
    parent->recalc();
}

void FoxWidgetView::Impl::sync(bool lookAtDialogs)
{
  if (syncing)
    return;
  syncing = true;
  if (lookAtDialogs)
  {
    for (void* handle : dialogs)
    {
      auto entry = mirrors.find(handle);
      if (entry == mirrors.end())
        continue;
      Mirror& m = entry->second;
      if (m.fresh || m.showDue)
        continue;
      if (!m.window->shown())
      {
        // A dialog the person closed in FOX's own way (Escape, its default button) is
        // closed in the model too.
        const Widget* w = m.kind == WidgetKind::DialogBox && !m.applied.hidden ? widget(handle) : nullptr;
        if (w != nullptr && !w->hidden)
          driver.closeDialog(handle);
        continue;
      }
      // A dialog made larger than fits where it is (by a tool, or a window manager that
      // lets its frame go past the screen's edge) moves to lie on the screen.
      const bool grown = m.window->getWidth() > m.seenWidth || m.window->getHeight() > m.seenHeight;
      m.seenWidth = m.window->getWidth();
      m.seenHeight = m.window->getHeight();
      if (grown && m.window->id() != 0)
        keepOnScreen(static_cast<FX::FXTopWindow*>(m.window));
    }
  }
  if (model.revision() == revision)
  {
    syncing = false;
    return;
  }
  if (model.structureRevision() == structureRevision)
  {
    applyTouched();
    // A text that grew, a widget shown: the dialog grows to show it.
    fitShownDialogs(false);
    revision = model.revision();
    syncing = false;
    return;
  }
  model.takeTouched();
  lagging.clear();
  // Gone from the model: gone from the screen. A widget inside another one that
  // goes is deleted with it.
  std::vector<void*> gone;
  for (const auto& entry : mirrors)
  {
    if (widget(entry.first) == nullptr)
      gone.push_back(entry.first);
  }
  for (void* handle : gone)
  {
    Mirror& m = mirrors[handle];
    const bool parentGoesToo = m.parent != nullptr && std::find(gone.begin(), gone.end(), m.parent) != gone.end();
    if (!parentGoesToo)
      destroy(handle);
  }
  for (void* handle : gone)
  {
    mirrors.erase(handle);
    dialogs.erase(handle);
  }
  for (auto it = byWindow.begin(); it != byWindow.end();)
    it = std::find(gone.begin(), gone.end(), it->second) != gone.end() ? byWindow.erase(it) : std::next(it);

  // New in the model: made, parents first; then everything is brought up to date.
  std::vector<FX::FXWindow*> made;
  for (void* handle : static_cast<const WidgetModel&>(model).subtree(nullptr))
  {
    const Widget* w = widget(handle);
    if (mirrors.count(handle) == 0)
      make(handle, *w, made);
    auto it = mirrors.find(handle);
    if (it != mirrors.end() && !apply(it->second, *w))
      lagging.insert(handle);
  }
  for (FX::FXWindow* w : made)
  {
    // Made inside a window that exists on the display: made on it too (a window
    // made inside a new one is made with it).
    if (w->id() == 0 && w->getParent() != nullptr && w->getParent()->id() != 0)
    {
      w->create();
      if (w->getParent() != app->getRootWindow())
        w->getParent()->recalc();
    }
  }
  for (auto& entry : mirrors)
  {
    Mirror& m = entry.second;
    // A switcher or tab book is made (and brought up to date) before the pages made with
    // it, and FOX shows no page it does not hold yet: the page of the model is shown once
    // they are there.
    if (!made.empty() && m.applied.current >= 0)
    {
      if (m.kind == WidgetKind::Switcher)
      {
        auto* switcher = static_cast<FX::FXSwitcher*>(m.window);
        if (switcher->getCurrent() != m.applied.current)
          switcher->setCurrent(m.applied.current);
      }
      else if (m.kind == WidgetKind::TabWidget)
      {
        auto* tabs = static_cast<FX::FXTabBook*>(m.window);
        if (tabs->getCurrent() != m.applied.current)
          tabs->setCurrent(m.applied.current);
      }
    }
    if (m.extra != nullptr && m.kind == WidgetKind::Menu && m.extra->id() == 0 && m.window->id() != 0)
      m.extra->create();
  }
  // A shown dialog that got more to hold grows to show it, as far as the screen allows.
  fitShownDialogs(!made.empty());
  revision = model.revision();
  structureRevision = model.structureRevision();
  syncing = false;
}

void FoxWidgetView::Impl::applyTouched()
{
  std::set<void*> due;
  due.swap(lagging);
  for (void* handle : model.takeTouched())
  {
    due.insert(handle);
    const Widget* w = widget(handle);
    if (w == nullptr || w->parent == nullptr)
      continue;
    due.insert(w->parent);
    if (const Widget* up = widget(w->parent))
      due.insert(up->children.begin(), up->children.end());
  }
  for (void* handle : due)
  {
    const Widget* w = widget(handle);
    auto it = mirrors.find(handle);
    if (w != nullptr && it != mirrors.end() && !apply(it->second, *w))
      lagging.insert(handle);
  }
}

FX::FXWindow* FoxWidgetView::Impl::showProgress(void* handle)
{
  const Widget* w = widget(handle);
  if (w == nullptr || w->kind != WidgetKind::ProgressDialog)
    return nullptr;
  auto it = mirrors.find(handle);
  if (it == mirrors.end())
  {
    // Not in the middle of a sync, which goes through the mirrors.
    std::vector<FX::FXWindow*> made;
    if (syncing || !make(handle, *w, made))
      return nullptr;
    for (FX::FXWindow* window : made)
    {
      if (window->id() == 0)
        window->create();
    }
    it = mirrors.find(handle);
  }
  apply(it->second, *w);
  return it->second.window;
}

long FoxWidgetView::Impl::onUser(int id, FX::FXObject* sender, void* data)
{
  auto found = byWindow.find(sender);
  if (found == byWindow.end())
    return 0;
  void* handle = found->second;
  const Widget* w = widget(handle);
  if (w == nullptr)
    return 1;
  auto mirror = mirrors.find(handle);
  if (mirror != mirrors.end() && !mirror->second.fresh)
    noteUserChange(mirror->second, id, sender, data);
  switch (id)
  {
  case ViewTarget::ID_CLICK: driver.click(handle); break;
  case ViewTarget::ID_TOGGLE:
    // FOX flipped its own button already; the model flips now and the handler runs.
    driver.toggle(handle);
    break;
  case ViewTarget::ID_TEXT:
  {
    const char* text = static_cast<const char*>(data);
    driver.typeText(handle, text != nullptr ? text : static_cast<FX::FXTextField*>(sender)->getText().text());
    break;
  }
  case ViewTarget::ID_NUMBER: driver.setNumber(handle, static_cast<FX::FXSpinner*>(sender)->getValue()); break;
  case ViewTarget::ID_COLOR:
    driver.pickColor(handle, static_cast<std::uint32_t>(reinterpret_cast<FX::FXuval>(data)));
    break;
  case ViewTarget::ID_CHOICE: driver.choose(handle, static_cast<int>(reinterpret_cast<FX::FXival>(data))); break;
  case ViewTarget::ID_ROW:
  {
    auto* list = static_cast<FX::FXIconList*>(sender);
    const int row = static_cast<int>(reinterpret_cast<FX::FXival>(data));
    int selected = 0;
    for (int i = 0; i < list->getNumItems(); ++i)
      selected += list->isItemSelected(i) ? 1 : 0;
    // A click that left other rows selected (control-click) adds to the selection.
    const bool extend = selected > 1 || (selected == 1 && list->isItemSelected(row) == FALSE);
    if (row >= 0)
      driver.selectRow(handle, row, extend);
    break;
  }
  case ViewTarget::ID_TAB: driver.selectTab(handle, static_cast<int>(reinterpret_cast<FX::FXival>(data))); break;
  case ViewTarget::ID_DIALOG: driver.closeDialog(handle); break;
  case ViewTarget::ID_CANCEL: driver.cancelProgress(handle); break;
  default: return 0;
  }
  return 1;
}

FoxWidgetView::FoxWidgetView(void* app, void* mainWindow, void* menuPane, void* toolbar, WidgetModel& model)
    : impl_(std::make_unique<Impl>(static_cast<FX::FXApp*>(app), static_cast<FX::FXMainWindow*>(mainWindow),
                                   static_cast<FX::FXComposite*>(menuPane), static_cast<FX::FXComposite*>(toolbar),
                                   model))
{
}

FoxWidgetView::~FoxWidgetView() = default;

void FoxWidgetView::sync() { impl_->sync(); }

void FoxWidgetView::sync(unsigned long eventsHandled)
{
  Impl& m = *impl_;
  const auto now = std::chrono::steady_clock::now();
  const bool look = eventsHandled != m.dialogEvents || m.model.revision() != m.dialogRevision || now >= m.nextDialogLook;
  if (look)
  {
    m.dialogEvents = eventsHandled;
    m.dialogRevision = m.model.revision();
    m.nextDialogLook = now + std::chrono::milliseconds(100);
  }
  m.sync(look);
}
void* FoxWidgetView::showProgress(void* handle) { return impl_->showProgress(handle); }

void* FoxWidgetView::windowOf(void* handle) const
{
  auto it = impl_->mirrors.find(handle);
  return it == impl_->mirrors.end() ? nullptr : it->second.window;
}

void* FoxWidgetView::innerOf(void* handle) const
{
  auto it = impl_->mirrors.find(handle);
  if (it == impl_->mirrors.end())
    return nullptr;
  return it->second.inner != nullptr ? static_cast<FX::FXWindow*>(it->second.inner) : it->second.window;
}

std::size_t FoxWidgetView::shownCount() const { return impl_->mirrors.size(); }

void FoxWidgetView::setMenuKeys(MenuKeys keys)
{
  impl_->menuKeys = std::move(keys);
  refreshMenuKeys();
}

void FoxWidgetView::refreshMenuKeys()
{
  for (auto& entry : impl_->mirrors)
  {
    const Widget* w = impl_->widget(entry.first);
    if (w == nullptr || w->kind != WidgetKind::MenuItem || entry.second.window == nullptr)
      continue;
    auto* item = static_cast<FX::FXMenuCommand*>(entry.second.window);
    const FX::FXString key = fx(impl_->menuKey(*w));
    if (item->getAccelText() != key)
      item->setAccelText(key);
  }
}

void FoxWidgetView::placeNewWindow(void* topWindow)
{
  if (auto* top = dynamic_cast<FX::FXTopWindow*>(static_cast<FX::FXWindow*>(topWindow)))
    impl_->place(top);
}

bool FoxWidgetView::placeShownWindow(void* topWindow)
{
  auto* top = dynamic_cast<FX::FXTopWindow*>(static_cast<FX::FXWindow*>(topWindow));
  if (top == nullptr || top == impl_->main || top->getParent() != impl_->app->getRootWindow() ||
      impl_->byWindow.count(top) != 0)
    return false;
  // Where a window that no one placed lands: the screen's top left corner (within what
  // a window manager puts around it).
  const Area area = impl_->workArea();
  const Area now = placeOf(top, impl_->app->getRootWindow());
  if (now.x - area.x > kDecorationWidth || now.y - area.y > kDecorationHeight)
    return false;
  impl_->place(top);
  return true;
}

void FoxWidgetView::placeOtherWindow(int width, int height, std::function<bool()> open, int& x, int& y)
{
  const std::pair<int, int> at = impl_->spot(width, height, nullptr);
  x = at.first;
  y = at.second;
  impl_->others.push_back(Impl::Other{Area{x, y, width, height}, open});
  impl_->lastOpen = std::move(open);
}

std::string FoxWidgetView::layout() const
{
  std::string out;
  FX::FXWindow* root = impl_->app->getRootWindow();
  // What of each window can be seen, worked out once per window: a top-level window's
  // place comes from the X server, a window inside it is where FOX put it in its
  // parent, cut to what of the parent can be seen.
  struct Sight
  {
    bool shown = false;
    Area whole, part;
  };
  std::map<FX::FXWindow*, Sight> sights;
  std::function<const Sight&(FX::FXWindow*)> seen = [&](FX::FXWindow* w) -> const Sight& {
    auto known = sights.find(w);
    if (known != sights.end())
      return known->second;
    Sight sight;
    FX::FXWindow* up = w->getParent();
    if (w->id() != 0 && w->shown() && up != nullptr)
    {
      if (up == root)
      {
        sight.shown = true;
        sight.whole = sight.part = placeOf(w, root);
      }
      else
      {
        const Sight& outer = seen(up);
        sight.shown = outer.shown;
        sight.whole = Area{outer.whole.x + w->getX(), outer.whole.y + w->getY(), w->getWidth(), w->getHeight()};
        sight.part = intersection(sight.whole, outer.part);
      }
    }
    return sights.emplace(w, sight).first->second;
  };
  for (void* handle : static_cast<const WidgetModel&>(impl_->model).subtree(nullptr))
  {
    auto it = impl_->mirrors.find(handle);
    const Widget* w = impl_->widget(handle);
    if (it == impl_->mirrors.end() || w == nullptr || it->second.window == nullptr)
      continue;
    FX::FXWindow* win = it->second.window;
    // Seen: shown, in windows that are all shown, and not wholly outside one of them
    // (scrolled out of sight); only the part inside them counts.
    const Sight& sight = seen(win);
    if (!sight.shown || sight.part.width <= 0 || sight.part.height <= 0)
      continue;
    FX::FXWindow* top = win;
    while (top->getParent() != nullptr && top->getParent() != root)
      top = top->getParent();
    const Area& place = sight.part;
    std::string title;
    if (auto* shell = dynamic_cast<FX::FXTopWindow*>(top))
      title = shell->getTitle().text();
    std::string text = part(impl_->model.valueText(*w), 0);
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    for (char& c : text)
    {
      if (c == '\n' || c == '\t')
        c = ' ';
    }
    out += std::string(widgetKindName(w->kind)) + '\t' + text + '\t' + std::to_string(place.x) + '\t' +
           std::to_string(place.y) + '\t' + std::to_string(place.width) + '\t' + std::to_string(place.height) + '\t' +
           title + '\t' +
           (w->enabled ? "enabled" : "disabled") + (w->checked ? ",checked" : "") + '\n';
  }
  return out;
}
}
