#include "standin/app/HostMainWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fox-1.6/fx.h>

#include "core/FileWrite.h"
#include "core/String.h"
#include "foxwidgets/FUFileLocalClass.h"
#include "standin/app/FoxWidgetView.h"
#include "standin/host/Host.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/Accelerators.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/gui/GuiFamily.h"

namespace korvStandin
{
namespace
{
// Receives the Actions menu's commands and File > Open Scenario....
FU_FILE_LOCAL_FOX_CLASS_BEGIN
class MenuTarget : public FX::FXObject
{
  FXDECLARE(MenuTarget)

public:
  enum
  {
    ID_ACTION = 1,
    ID_OPEN_SCENARIO
  };
  MenuTarget(std::function<void(FX::FXObject*)> chosen, std::function<void()> openScenario)
      : chosen_(std::move(chosen)), openScenario_(std::move(openScenario))
  {
  }
  long onAction(FX::FXObject* sender, FX::FXSelector, void*)
  {
    if (chosen_)
      chosen_(sender);
    return 1;
  }
  long onOpenScenario(FX::FXObject*, FX::FXSelector, void*)
  {
    if (openScenario_ && !modalLoop())
      openScenario_();
    return 1;
  }
  // While a plug-in's modal dialog waits (the File menu stays open for Quit), Open
  // Scenario... waits too: a scenario changing under the dialog is not offered.
  long onUpdOpenScenario(FX::FXObject* sender, FX::FXSelector, void*)
  {
    sender->handle(this, FXSEL(FX::SEL_COMMAND, modalLoop() ? FX::FXWindow::ID_DISABLE : FX::FXWindow::ID_ENABLE),
                   nullptr);
    return 1;
  }
  static bool modalLoop()
  {
    return FX::FXApp::instance() != nullptr && FX::FXApp::instance()->getModality() != FX::MODAL_FOR_NONE;
  }

private:
  MenuTarget() = default;
  std::function<void(FX::FXObject*)> chosen_;
  std::function<void()> openScenario_;
};
FU_FILE_LOCAL_FOX_CLASS_END

FXDEFMAP(MenuTarget) kMenuTargetMap[] = {
    FXMAPFUNC(FX::SEL_COMMAND, MenuTarget::ID_ACTION, MenuTarget::onAction),
    FXMAPFUNC(FX::SEL_COMMAND, MenuTarget::ID_OPEN_SCENARIO, MenuTarget::onOpenScenario),
    FXMAPFUNC(FX::SEL_UPDATE, MenuTarget::ID_OPEN_SCENARIO, MenuTarget::onUpdOpenScenario),
};
FXIMPLEMENT(MenuTarget, FX::FXObject, kMenuTargetMap, ARRAYNUMBER(kMenuTargetMap))

FX::FXString fx(const std::string& text) { return FX::FXString(text.c_str()); }

// A plug-in's filter as FOX's pattern list: one "Name (patterns)" per line; Qt's
// ";;" separators are read as line ends.
FX::FXString patternList(std::string filter)
{
  for (std::size_t at = filter.find(";;"); at != std::string::npos; at = filter.find(";;", at))
    filter.replace(at, 2, "\n");
  return fx(filter.empty() ? std::string("All Files (*)") : filter + "\nAll Files (*)");
}

// The first text field inside a window, depth first (a file dialog's file name).
FX::FXTextField* firstTextField(FX::FXWindow* window)
{
  for (FX::FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
  {
    if (auto* field = dynamic_cast<FX::FXTextField*>(child))
      return field;
    if (FX::FXTextField* inner = firstTextField(child))
      return inner;
  }
  return nullptr;
}

// What the Actions menu shows of one action.
struct ActionEntry
{
  std::string name, group, keys;
  bool enabled, checked, shown;
  bool operator==(const ActionEntry& o) const
  {
    return std::tie(name, group, keys, enabled, checked, shown) ==
           std::tie(o.name, o.group, o.keys, o.enabled, o.checked, o.shown);
  }
};
}

struct HostMainWindow::Impl
{
  Impl(Host& h) : host(h), view(*h.family<CommonViewFamily>()) {}

  void buildMenuBar_();
  void buildBody_();
  void showStatus_();
  void rebuildActions_();
  std::vector<ActionEntry> actionEntries_() const;
  void showMessageBoxes_();
  std::optional<std::string> askForFile_(const FileDialogs::Request& request);
  void openScenario_();
  bool hotKey_(unsigned int code);

  Host& host;
  CommonViewFamily& view;
  FX::FXApp* app = nullptr;
  FX::FXMainWindow* main = nullptr;
  FX::FXComposite* toolbar = nullptr;    // the host's plug-in tool bar
  FX::FXMenuPane* pluginPane = nullptr;  // the host's plug-in menu pane
  // Made here:
  FX::FXMenuBar* menuBar = nullptr;
  FX::FXMenuPane* fileMenu = nullptr;
  FX::FXMenuTitle* fileTitle = nullptr;
  FX::FXMenuPane* actionsMenu = nullptr;
  std::vector<FX::FXMenuPane*> groupMenus;
  FX::FXComposite* body = nullptr;
  // The host's status text (what a plug-in shows there), below the body; always there,
  // so that the body keeps its size when a text comes or goes.
  FX::FXLabel* status = nullptr;
  std::string statusShown;
  MenuTarget* target = nullptr;
  std::map<FX::FXObject*, std::string> actionOf;
  std::vector<ActionEntry> actionsShown;
  std::uint64_t actionsRevision = ~std::uint64_t(0);
  // The message boxes on the screen, each with its message.
  std::vector<std::pair<FX::FXMessageBox*, std::string>> boxes;
  std::size_t boxesSeen = 0;
  std::unique_ptr<FoxWidgetView> widgets;
  std::string layoutFile;
  std::string layoutWritten;
  bool layoutFailed = false;
  // What the layout file was last worked out from, and when it may be next.
  bool layoutDirty = true;
  std::uint64_t layoutRevision = 0;
  unsigned long layoutEvents = 0;
  std::chrono::steady_clock::time_point nextLayout;
  std::size_t layoutsWorkedOut = 0;
  void writeLayout_();
};

void HostMainWindow::Impl::writeLayout_()
{
  if (layoutFile.empty())
    return;
  std::string text = widgets->layout();
  FX::FXWindow* root = app->getRootWindow();
  // x and y: where the window's origin is on the screen.
  const auto line = [&](const char* kind, const std::string& caption, FX::FXWindow* window, int x, int y,
                        const std::string& title) {
    text += std::string(kind) + '\t' + caption + '\t' + std::to_string(x) + '\t' + std::to_string(y) + '\t' +
            std::to_string(window->getWidth()) + '\t' + std::to_string(window->getHeight()) + '\t' + title + '\t' +
            (window->isEnabled() ? "enabled" : "disabled") + '\n';
  };
  // The titles of the main window's menu bar (without the underline marks), placed
  // from the bar's origin (one question to the X server).
  if (main->shown() && menuBar->id() != 0)
  {
    int barX = 0, barY = 0;
    menuBar->translateCoordinatesTo(barX, barY, root, 0, 0);
    for (FX::FXWindow* child = menuBar->getFirst(); child != nullptr; child = child->getNext())
    {
      auto* title = dynamic_cast<FX::FXMenuTitle*>(child);
      if (title == nullptr || !title->shown())
        continue;
      std::string caption = title->getText().text();
      caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
      line("menu title", caption, title, barX + title->getX(), barY + title->getY(), main->getTitle().text());
    }
  }
  // The status text, while there is one.
  if (main->shown() && status->id() != 0 && !statusShown.empty())
  {
    int x = 0, y = 0;
    status->translateCoordinatesTo(x, y, root, 0, 0);
    line("status text", statusShown, status, x, y, main->getTitle().text());
  }
  // The message boxes on the screen: their message (line breaks as blanks) as text.
  for (const auto& entry : boxes)
  {
    FX::FXMessageBox* box = entry.first;
    if (!box->shown() || box->id() == 0)
      continue;
    std::string message = entry.second;
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::replace(message.begin(), message.end(), '\t', ' ');
    int x = 0, y = 0;
    box->translateCoordinatesTo(x, y, root, 0, 0);
    line("message box", message, box, x, y, box->getTitle().text());
  }
  // Captions and titles as they are shown: a text that is not UTF-8 read by the one rule
  // of outside text (each stray byte as Windows-1252).
  text = korvCore::drawableUtf8(text);
  if (text == layoutWritten)
    return;
  // Whole or not at all: a tool reading it never meets half a file. A failure is told
  // once, and the file is tried again with the next change.
  std::string error;
  if (korvCore::writeFileWhole(layoutFile, text, error))
  {
    layoutWritten = text;
    layoutFailed = false;
    return;
  }
  if (!layoutFailed)
    host.reportProblem("--layout-file: " + error + " (said once)");
  layoutFailed = true;
  layoutWritten = text;
}

void HostMainWindow::Impl::buildMenuBar_()
{
  menuBar = new FX::FXMenuBar(main, FX::LAYOUT_SIDE_TOP | FX::LAYOUT_FILL_X);
  menuBar->create();
  // Above the host's tool bar.
  if (toolbar != nullptr)
    menuBar->reparent(main, toolbar);
  fileMenu = new FX::FXMenuPane(main);
  new FX::FXMenuCommand(fileMenu, "&Open Scenario...", nullptr, target, MenuTarget::ID_OPEN_SCENARIO);
  new FX::FXMenuSeparator(fileMenu);
  new FX::FXMenuCommand(fileMenu, "&Quit", nullptr, main, FX::FXTopWindow::ID_CLOSE);
  fileTitle = new FX::FXMenuTitle(menuBar, "&File", nullptr, fileMenu);
  if (pluginPane != nullptr)
    new FX::FXMenuTitle(menuBar, "&Plug-ins", nullptr, pluginPane);
  actionsMenu = new FX::FXMenuPane(main);
  new FX::FXMenuTitle(menuBar, "&Actions", nullptr, actionsMenu);
}

void HostMainWindow::Impl::buildBody_()
{
  // Before the body, which fills what is left.
  // A blank while there is no text: the line keeps its height.
  status = new FX::FXLabel(main, " ", nullptr, FX::LAYOUT_SIDE_BOTTOM | FX::LAYOUT_FILL_X | FX::JUSTIFY_LEFT |
                                                  FX::FRAME_SUNKEN);
  body = new FX::FXVerticalFrame(main, FX::LAYOUT_FILL | FX::FRAME_SUNKEN | FX::FRAME_THICK, 0, 0, 0, 0, 0, 0, 0, 0);
}

void HostMainWindow::Impl::showStatus_()
{
  CommonCoreFamily* core = host.family<CommonCoreFamily>();
  std::string text = core != nullptr ? core->statusLine().text() : std::string();
  // One line, drawn as it can be.
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  text = korvCore::drawableUtf8(text);
  if (text == statusShown)
    return;
  statusShown = text;
  status->setText(fx(text.empty() ? std::string(" ") : text));
  layoutDirty = true;
}

std::vector<ActionEntry> HostMainWindow::Impl::actionEntries_() const
{
  const Actions& actions = view.actions();
  const std::vector<Actions::Binding> bindings = actions.bindings();
  std::vector<ActionEntry> out;
  for (const std::string& name : actions.names())
  {
    const Actions::Action* a = actions.find(name);
    std::string keys;
    for (const Actions::Binding& b : bindings)
    {
      const std::string text = unparseAcceleratorCode(b.key);
      if (b.action == name && !text.empty())
        keys += (keys.empty() ? "" : ", ") + text;
    }
    out.push_back(ActionEntry{name, a->group, keys, a->enabled, a->checked, a->shown});
  }
  return out;
}

void HostMainWindow::Impl::rebuildActions_()
{
  // Worked out again only after a change of the actions.
  if (actionsRevision == view.actions().revision())
    return;
  actionsRevision = view.actions().revision();
  std::vector<ActionEntry> entries = actionEntries_();
  if (entries == actionsShown)
    return;
  actionsShown = entries;
  // Everything of the menu goes and is made again, group by group.
  while (actionsMenu->numChildren() > 0)
    delete actionsMenu->getFirst();
  for (FX::FXMenuPane* pane : groupMenus)
    delete pane;
  groupMenus.clear();
  actionOf.clear();
  std::map<std::string, std::vector<const ActionEntry*>> byGroup;
  for (const ActionEntry& e : entries)
  {
    if (e.shown)
      byGroup[e.group.empty() ? std::string("Other") : e.group].push_back(&e);
  }
  for (const auto& group : byGroup)
  {
    auto* pane = new FX::FXMenuPane(main);
    groupMenus.push_back(pane);
    for (const ActionEntry* e : group.second)
    {
      const FX::FXString text = fx(e->name + "\t" + e->keys);
      FX::FXWindow* entry = nullptr;
      if (e->checked)
      {
        auto* check = new FX::FXMenuCheck(pane, text, target, MenuTarget::ID_ACTION);
        check->setCheck(TRUE);
        entry = check;
      }
      else
        entry = new FX::FXMenuCommand(pane, text, nullptr, target, MenuTarget::ID_ACTION);
      if (!e->enabled)
        entry->disable();
      actionOf[entry] = e->name;
    }
    new FX::FXMenuCascade(actionsMenu, fx(group.first), nullptr, pane);
  }
  if (actionsMenu->id() != 0)
  {
    for (FX::FXMenuPane* pane : groupMenus)
      pane->create();
    actionsMenu->create();
    for (FX::FXWindow* child = actionsMenu->getFirst(); child != nullptr; child = child->getNext())
      child->create();
  }
}

void HostMainWindow::Impl::showMessageBoxes_()
{
  const auto& all = view.feedback().messageBoxes();
  for (; boxesSeen < all.size(); ++boxesSeen)
  {
    // Shown without holding the plug-in: the person reads it and closes it.
    auto* box = new FX::FXMessageBox(main, fx(all[boxesSeen].title), fx(all[boxesSeen].message), nullptr,
                                     FX::MBOX_OK | FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_CLOSE);
    box->create();
    // Beside the windows open already, not over them.
    box->resize(std::max(box->getWidth(), box->getDefaultWidth()),
                std::max(box->getHeight(), box->getDefaultHeight()));
    widgets->placeNewWindow(box);
    box->show(FX::PLACEMENT_DEFAULT);
    boxes.emplace_back(box, all[boxesSeen].message);
  }
  // Those closed are done with.
  for (auto it = boxes.begin(); it != boxes.end();)
  {
    if (!it->first->shown())
    {
      delete it->first;
      it = boxes.erase(it);
    }
    else
      ++it;
  }
}

std::optional<std::string> HostMainWindow::Impl::askForFile_(const FileDialogs::Request& request)
{
  FX::FXFileDialog dialog(main, fx(request.caption));
  switch (request.kind)
  {
  case FileDialogs::Kind::Load: dialog.setSelectMode(FX::SELECTFILE_EXISTING); break;
  case FileDialogs::Kind::Save: dialog.setSelectMode(FX::SELECTFILE_ANY); break;
  case FileDialogs::Kind::Directory: dialog.setSelectMode(FX::SELECTFILE_DIRECTORY); break;
  }
  if (request.kind != FileDialogs::Kind::Directory)
    dialog.setPatternList(patternList(request.filter));
  // A starting path that names a file (the name a save offers) opens in its folder with
  // the name in the file name field; else it is the folder to open in.
  const std::string start = request.startPath.empty() ? view.fileDialogs().storedDirectory(request.key, request.group)
                                                      : request.startPath;
  if (!start.empty())
  {
    if (request.kind == FileDialogs::Kind::Directory || FX::FXStat::isDirectory(fx(start)))
      dialog.setDirectory(fx(start));
    else
      dialog.setFilename(fx(start));
  }
  // The person types the name (or a whole path) at once.
  dialog.create();
  FX::FXTextField* name = firstTextField(&dialog);
  const unsigned long endedBefore = view.windows().modalLoopsEnded();
  const auto runEnded = [&] {
    if (view.windows().modalLoopsEnded() == endedBefore)
      return false;
    host.say("the file dialog \"" + request.caption + "\" answered cancelled: the run ended");
    return true;
  };
  for (;;)
  {
    if (name != nullptr)
      name->setFocus();
    if (!dialog.execute(FX::PLACEMENT_OWNER))
    {
      runEnded();
      return std::nullopt;
    }
    const std::string chosen =
        (request.kind == FileDialogs::Kind::Directory ? dialog.getDirectory() : dialog.getFilename()).text();
    if (chosen.empty())
      return std::nullopt;
    // A save that asks to be asked (its flag) replaces a file there only after Yes; No
    // goes back to the dialog, as it was.
    if (request.kind != FileDialogs::Kind::Save || !request.flag || !FX::FXStat::exists(fx(chosen)))
      return chosen;
    const FX::FXuint answer = FX::FXMessageBox::question(&dialog, FX::MBOX_YES_NO, "Replace File",
                                                         "%s exists. Replace it?",
                                                         korvCore::drawableUtf8(FX::FXPath::name(fx(chosen)).text()).c_str());
    if (runEnded())
      return std::nullopt;
    if (answer == FX::MBOX_CLICKED_YES)
      return chosen;
  }
}

void HostMainWindow::Impl::openScenario_()
{
  // Asked as the plug-ins' file dialogs ask (a standing answer of the command line
  // answers it too).
  FileDialogs::Request request;
  request.kind = FileDialogs::Kind::Load;
  request.caption = "Open Scenario";
  request.key = "OpenScenario";
  request.group = "korvid-standin";
  request.filter = "Scenario files (*.json)";
  const std::string path = view.fileDialogs().show(request);
  if (path.empty())
    return;
  std::string error;
  DataFamily* data = host.family<DataFamily>();
  if (data != nullptr && data->openScenarioFile(path, error))
    return;
  std::cerr << "korvid-standin: Open Scenario: " << error << std::endl;
  FX::FXMessageBox::error(main, FX::MBOX_OK, "Open Scenario", "%s", error.c_str());
}

bool HostMainWindow::Impl::hotKey_(unsigned int code)
{
  Actions& actions = view.actions();
  if (actions.pressKey(code) == 0)
    return true;
  // A character typed with Shift ("{", "?") is bound as the character itself.
  const unsigned int key = code & 0xFFFF;
  if ((code >> 16) == kAccelShift && key >= 0x21 && key <= 0x7E)
    return actions.pressKey(key) == 0;
  return false;
}

HostMainWindow::HostMainWindow(Host& host) : impl_(std::make_unique<Impl>(host))
{
  Impl& m = *impl_;
  HostWindows& windows = m.view.windows();
  m.app = static_cast<FX::FXApp*>(windows.application());
  m.main = dynamic_cast<FX::FXMainWindow*>(static_cast<FX::FXWindow*>(windows.mainWindow()));
  m.toolbar = static_cast<FX::FXComposite*>(windows.pluginToolbar());
  m.pluginPane = static_cast<FX::FXMenuPane*>(windows.pluginMenuPane());
  m.target = new MenuTarget(
      [this](FX::FXObject* sender) {
        auto found = impl_->actionOf.find(sender);
        if (found != impl_->actionOf.end())
          impl_->view.actions().execute(found->second);
      },
      [this] { impl_->openScenario_(); });
  m.buildMenuBar_();
  m.buildBody_();
  m.menuBar->create();
  m.fileMenu->create();
  m.actionsMenu->create();
  m.status->create();
  m.body->create();
  m.main->recalc();
  m.widgets = std::make_unique<FoxWidgetView>(m.app, m.main, m.pluginPane, m.toolbar,
                                              host.family<GuiFamily>()->widgets());
  // A plug-in's menu entry shows the key its text names only where that key opens it
  // (two plug-ins may name one key; it runs the action bound to it).
  m.widgets->setMenuKeys([this](const std::string& key, const std::vector<FunctorTwoParams__*>& callbacks) {
    return impl_->view.actions().menuKeyShown(key, callbacks);
  });
  windows.setKeyHandler([this](unsigned int code) { return impl_->hotKey_(code); });
  // A plug-in's own window that opens where no one placed it opens as the host's
  // dialogs do: over the main window, cascaded, not over its menus.
  windows.setShownHandler([this](void* top) { impl_->widgets->placeShownWindow(top); });
  // File > Quit ends the run also while a plug-in's modal dialog or box is open.
  windows.reachWhileModal(m.fileTitle);
  m.view.fileDialogs().setPerson([this](const FileDialogs::Request& r) { return impl_->askForFile_(r); });
  m.boxesSeen = m.view.feedback().messageBoxes().size();
  update();
}

HostMainWindow::~HostMainWindow()
{
  Impl& m = *impl_;
  m.view.windows().setKeyHandler(nullptr);
  m.view.windows().setShownHandler(nullptr);
  m.view.windows().reachWhileModal(nullptr);
  m.view.fileDialogs().setPerson(nullptr);
  m.widgets.reset();
  for (auto& box : m.boxes)
    delete box.first;
  delete m.menuBar;  // its titles go with it
  delete m.status;
  delete m.body;
  delete m.fileMenu;
  while (m.actionsMenu->numChildren() > 0)
    delete m.actionsMenu->getFirst();
  delete m.actionsMenu;
  for (FX::FXMenuPane* pane : m.groupMenus)
    delete pane;
  delete m.target;
  if (m.main != nullptr)
    m.main->recalc();
}

void HostMainWindow::update()
{
  impl_->widgets->sync(impl_->view.windows().eventsHandled());
  if (impl_->view.actions().revision() != impl_->actionsRevision)
    impl_->widgets->refreshMenuKeys();
  impl_->rebuildActions_();
  impl_->showStatus_();
  const std::size_t boxes = impl_->boxes.size();
  impl_->showMessageBoxes_();
  if (impl_->boxes.size() != boxes)
    impl_->layoutDirty = true;
}

void HostMainWindow::reportLayout()
{
  Impl& m = *impl_;
  if (m.layoutFile.empty())
    return;
  // Ten times a second at most: worked out, the layout asks the X server where each
  // window is.
  constexpr std::chrono::milliseconds kLayoutInterval{100};
  const std::uint64_t revision = m.host.family<GuiFamily>()->widgets().revision();
  const unsigned long events = m.view.windows().eventsHandled();
  if (revision != m.layoutRevision || events != m.layoutEvents)
  {
    m.layoutDirty = true;
    m.layoutRevision = revision;
    m.layoutEvents = events;
  }
  const auto now = std::chrono::steady_clock::now();
  if (!m.layoutDirty || now < m.nextLayout)
    return;
  m.layoutDirty = false;
  m.nextLayout = now + kLayoutInterval;
  ++m.layoutsWorkedOut;
  m.writeLayout_();
}

std::size_t HostMainWindow::layoutsWorkedOut() const { return impl_->layoutsWorkedOut; }
bool HostMainWindow::layoutWriteFailed() const { return impl_->layoutFailed; }

void HostMainWindow::setLayoutFile(const std::string& path)
{
  impl_->layoutFile = path;
  impl_->layoutWritten.clear();
  impl_->layoutDirty = true;
}

FoxWidgetView& HostMainWindow::widgets() { return *impl_->widgets; }
void HostMainWindow::placeOtherWindow(int width, int height, std::function<bool()> open, int& x, int& y)
{
  impl_->widgets->placeOtherWindow(width, height, std::move(open), x, y);
}
void* HostMainWindow::body() { return impl_->body; }
void* HostMainWindow::menuBar() { return impl_->menuBar; }
}
