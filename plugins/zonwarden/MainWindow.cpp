/*
 * Builds and runs the alerts window. Both constructors go through one routine that creates the
 * icons, the pop-up menu, the tool bar and the four pages, and menu items and buttons send the
 * same command identifiers to the window. A page identifier becomes a switcher index by
 * subtraction, so identifiers, page constants and the order in which pages are created must agree.
 * File commands ask for a path, hand it to the facade and turn the outcome into a message box.
 * Host events only change the file mode banners, while host mouse events and redraws are passed on
 * to pages. The facade is kept as a plain pointer and must outlive the window.
 */
#include "plugins/zonwarden/MainWindow.h"

#include <ostream>

#include <fox-1.6/FXPNGIcon.h>

#include "core/String.h"
#include "foxwidgets/FUFileSelect.h"
#include "foxwidgets/FUWindowFit.h"
#include "framework/binding/Kelbrin.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataScenario.h"
#include "geofilter/GeoFilterEnableState.h"
#include "geofilter/RefusalBox.h"
#include "plugins/zonwarden/AlertsFacade.h"
#include "plugins/zonwarden/AlertsFrame.h"
#include "plugins/zonwarden/GeoAlertsIcons.h"
#include "plugins/zonwarden/HistoryFrame.h"
#include "plugins/zonwarden/WhitelistFrame.h"
#include "plugins/zonwarden/ZonesFrame.h"
#include "standin/notify/korvNotify.h"
#include "utils/FUHTMLLaunch.h"

using namespace FX;

namespace GeoAlerts
{
namespace
{
// Shared by the default directory setup and all three file dialogs, so opening and saving work
// from one remembered entry.
const char* const PREFS_FILE_REG_KEY = "LastGeoAlertsPrefsDir";
const char* const SETTINGS_GROUP = "GeoAlerts";
const char* const LASTTAB_SETTING_KEY = "Tab";
const char* const FILE_DIALOG_SECTION = "SETTINGS";
// One file type per line, with its wildcard in parentheses; the save dialogs use shorter lists of
// their own.
const char* const PREFS_FILE_PATTERN =
    "Geo Alerts Configuration Files (*.alert)\nTAVEN Preference Files (*.prefs)\nAll Files (*)";
// A FOX label shows the text before the tab and uses the rest as its tooltip, so the banner itself
// reads only "File Mode: Alerts Disabled".
const char* const FILEMODE_WARNING_TEXT =
    "File Mode: Alerts Disabled\tThe Geo Alerts Plug-in does not operate in File Mode.\nAlerts are disabled and will "
    "not activate in File Mode.";
const FXColor TRANSPARENT = FXRGB(0xc0, 0xc0, 0xc0);
const FXuint WINDOW_DECOR = DECOR_TITLE | DECOR_MAXIMIZE | DECOR_CLOSE | DECOR_BORDER | DECOR_RESIZE | DECOR_MENU;

// A function-local static is built on first use, so a launcher can be set at any time without
// depending on the order of static initialisation. It starts empty, which onCmdHelp takes as the
// default viewer.
MainWindow::Launcher& launcher()
{
  static MainWindow::Launcher current;
  return current;
}
}

// FXMAPFUNCS covers a closed range of identifiers, so the four page identifiers must stay
// contiguous, with ID_PAGE_ZONES first and ID_PAGE_HISTORY last. A new page belongs between those
// two, or the range ends here and in selectorToPage_ must move.
FXDEFMAP(MainWindow) MainWindowMap[] = {
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_OPEN, MainWindow::onCmdLoad),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_SAVE_AS, MainWindow::onCmdSave),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_SAVE_TAVEN, MainWindow::onCmdSaveTaven),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_HELP, MainWindow::onCmdHelp),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_ABOUT, MainWindow::onCmdAbout),
    FXMAPFUNCS(SEL_UPDATE, MainWindow::ID_PAGE_ZONES, MainWindow::ID_PAGE_HISTORY, MainWindow::onUpdPage),
    FXMAPFUNCS(SEL_COMMAND, MainWindow::ID_PAGE_ZONES, MainWindow::ID_PAGE_HISTORY, MainWindow::onCmdPage),
};

FXIMPLEMENT(MainWindow, FUDialogBox, MainWindowMap, ARRAYNUMBER(MainWindowMap))

void MainWindow::setLauncher(Launcher launcher_) { launcher() = std::move(launcher_); }

MainWindow::MainWindow(AlertsFacade& facade, FXWindow* owner, const FXString& title)
    : FUDialogBox(owner, title, WINDOW_DECOR, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4), facade_(&facade)
{
  constructUserInterface_(facade);
}

MainWindow::MainWindow(AlertsFacade& facade, FXApp* app, const FXString& title)
    : FUDialogBox(app, title, WINDOW_DECOR, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4), facade_(&facade)
{
  constructUserInterface_(facade);
}

// FOX windows do not delete the icons they show, and the menu pane and the About box are shells
// rather than children of this window, so all of them are deleted here. The About box and the menu
// go before the icons they borrow. An About box that was never opened is null, which delete
// accepts.
MainWindow::~MainWindow()
{
  // The zone page goes with the window: the enable state must not keep it.
  if (facade_ != nullptr && zones_ != nullptr)
    facade_->geoFilterEnableState()->setGeoFilterFrame(nullptr);
  delete about_;
  delete menu_;
  delete whiteFlagIcon_;
  delete alertsIcon_;
  delete shapesIcon_;
  delete historyIcon_;
  delete helpIcon_;
  delete folderIcon_;
  delete saveIcon_;
  delete menuIcon_;
}

// The icons come first because the menu and the buttons take their pointers, and the menu comes
// before the tool bar because the menu button needs it. The stored page and the banner state are
// applied last, when the switcher and both labels exist.
void MainWindow::constructUserInterface_(AlertsFacade& facade)
{
  FXApp* app = getApp();
  whiteFlagIcon_ = new FXPNGIcon(app, Icons::white_flag, TRANSPARENT);
  alertsIcon_ = new FXPNGIcon(app, Icons::alerts, TRANSPARENT);
  shapesIcon_ = new FXPNGIcon(app, Icons::shapes, TRANSPARENT);
  historyIcon_ = new FXPNGIcon(app, Icons::history, TRANSPARENT);
  helpIcon_ = new FXPNGIcon(app, Icons::help, TRANSPARENT);
  folderIcon_ = new FXPNGIcon(app, Icons::folder, TRANSPARENT);
  saveIcon_ = new FXPNGIcon(app, Icons::save, TRANSPARENT);
  menuIcon_ = new FXPNGIcon(app, Icons::menu_bars, TRANSPARENT);
  setIcon(alertsIcon_);
  setMiniIcon(alertsIcon_);

  // Runs before any file dialog can open, with the same section and key that the dialogs use.
  UTILS::setDefaultRegDirectory(this, FILE_DIALOG_SECTION, PREFS_FILE_REG_KEY, "KORVID_HOME", "", false);

  menu_ = new FXMenuPane(this);
  // In FOX the part after the tab is shown as the shortcut and parsed as an accelerator.
  new FXMenuCommand(menu_, "&Open...\tCtl-O", folderIcon_, this, ID_OPEN);
  new FXMenuCommand(menu_, "&Save As...\tCtl-S", saveIcon_, this, ID_SAVE_AS);
  new FXMenuCommand(menu_, "Save TAVEN Prefs...\tCtl-P", nullptr, this, ID_SAVE_TAVEN);
  new FXMenuSeparator(menu_);
  // The menu lists Alerts before Whitelist while the page numbers have them the other way round.
  // That is harmless, as a page is found by its identifier and not by its place in the menu.
  new FXMenuCheck(menu_, "&Zones", this, ID_PAGE_ZONES);
  new FXMenuCheck(menu_, "&Alerts", this, ID_PAGE_ALERTS);
  new FXMenuCheck(menu_, "&Whitelist", this, ID_PAGE_WHITELIST);
  new FXMenuCheck(menu_, "&History", this, ID_PAGE_HISTORY);
  new FXMenuSeparator(menu_);
  new FXMenuCommand(menu_, "Help...", nullptr, this, ID_HELP);
  new FXMenuCommand(menu_, "&About...", helpIcon_, this, ID_ABOUT);

  auto* column = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  topBanner_ = new FXLabel(column, FILEMODE_WARNING_TEXT, nullptr, ICON_BEFORE_TEXT | LAYOUT_FILL_X);
  topBanner_->setBackColor(FXRGB(255, 64, 64));
  auto* toolbar = new FXHorizontalFrame(column, LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2);
  // Nothing stands before the tab, so the button shows only its icon and the text becomes the
  // tooltip.
  new FXButton(toolbar, "\tOpen configuration file", folderIcon_, this, ID_OPEN, BUTTON_TOOLBAR | FRAME_RAISED);
  new FXButton(toolbar, "\tSave configuration to file", saveIcon_, this, ID_SAVE_AS, BUTTON_TOOLBAR | FRAME_RAISED);
  new FXVerticalSeparator(toolbar);
  const FXuint pageButton = BUTTON_TOOLBAR | FRAME_RAISED | ICON_BEFORE_TEXT;
  new FXButton(toolbar, "Zones\tDefine geographic zones", shapesIcon_, this, ID_PAGE_ZONES, pageButton);
  new FXButton(toolbar, "Alerts\tAssociate alerts to zones", alertsIcon_, this, ID_PAGE_ALERTS, pageButton);
  new FXButton(toolbar, "Whitelist\tApprove platforms in zones", whiteFlagIcon_, this, ID_PAGE_WHITELIST, pageButton);
  new FXButton(toolbar, "History\tView alert activation history", historyIcon_, this, ID_PAGE_HISTORY, pageButton);
  new FXMenuButton(toolbar, "\tCustomize and Control Geo Alerts Plug-in", menuIcon_, menu_,
                   MENUBUTTON_TOOLBAR | MENUBUTTON_DOWN | MENUBUTTON_ATTACH_RIGHT | FRAME_RAISED | LAYOUT_RIGHT);

  switcher_ = new FXSwitcher(column, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 2, 2);
  // The switcher numbers its children in order of creation: zones 0, whitelist 1, alerts 2,
  // history 3. This must match the PAGE_ constants, so a page created out of order would open
  // under the wrong button.
  zones_ = new ZonesFrame(facade.whitelist(), facade.filterManager(), switcher_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  facade.geoFilterEnableState()->setGeoFilterFrame(zones_);
  whitelist_ = new WhitelistFrame(*facade.filterManager(), *facade.whitelist(), *facade.categoryManager(), switcher_,
                                  LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // No pointer is kept to this page or the next, since no host event is routed to them; the
  // switcher owns them as their parent.
  new AlertsFrame(*facade.alertManager(), *facade.filterManager(), *facade.effectRegistry(), switcher_,
                  LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new HistoryFrame(*facade.monitor(), *facade.dataCollector(), switcher_, LAYOUT_FILL_X | LAYOUT_FILL_Y,
                   facade.runHistory());
  bottomBanner_ = new FXLabel(column, FILEMODE_WARNING_TEXT, nullptr, ICON_BEFORE_TEXT | LAYOUT_FILL_X);
  bottomBanner_->setBackColor(FXRGB(255, 64, 64));

  // A missing entry gives the zones page, and so does a number out of range: a stored 7 becomes 0,
  // so the switcher is never given an index without a page.
  const FXint stored = app->reg().readIntEntry(SETTINGS_GROUP, LASTTAB_SETTING_KEY, PAGE_ZONES);
  switcher_->setCurrent(stored >= PAGE_ZONES && stored <= PAGE_HISTORY ? stored : PAGE_ZONES);

  // Both banners are created visible, so this call changes something only in live mode, where it
  // hides them.
  showFileModeBanner_(!inLiveMode_());
  forceRefresh();
}

void MainWindow::create()
{
  FUDialogBox::create();
  UTILS::growToShowContents(this);
}

void MainWindow::show()
{
  zones_->activate(true);
  FUDialogBox::show();
}

void MainWindow::hide()
{
  zones_->activate(false);
  FXTopWindow::hide();
}

// The scenario is checked before the clock is asked, and without a scenario the answer is false.
// Of the clock modes, only 2 and 3 count as live.
bool MainWindow::inLiveMode_()
{
  if (!PIData::isScenarioInitialized())
    return false;
  const int mode = PIData::clockGetMode();
  return mode == 2 || mode == 3;
}

void MainWindow::showFileModeBanner_(bool show)
{
  // The banners are switched together, so the state of the top one stands for both, and a repeated
  // request costs no new layout.
  if (topBanner_ == nullptr || bottomBanner_ == nullptr || (topBanner_->shown() != FALSE) == show)
    return;
  // FOX's show and hide messages also mark the layout for recalculation, which a bare show() or
  // hide() would not do; the pages then take up or give back the banner's space.
  const FXSelector command = FXSEL(SEL_COMMAND, show ? ID_SHOW : ID_HIDE);
  topBanner_->handle(this, command, nullptr);
  bottomBanner_->handle(this, command, nullptr);
}

void MainWindow::listenToEvents(PIApplicationEvents_t event, void*)
{
  // Events 2, 3 and 5 read the mode again, while event 15 shows the banners without asking for it.
  switch (static_cast<int>(event))
  {
  case 2:
  case 3:
  case 5:
    showFileModeBanner_(!inLiveMode_());
    break;
  case 15:
    showFileModeBanner_(true);
    break;
  default:
    break;
  }
}

void MainWindow::drawOnRefresh(int first, int second) { zones_->drawOnRefresh(first, second); }

// Only the page in front gets the event, and only if it is the zones or the whitelist page; with
// alerts or history in front the answer is 0.
int MainWindow::handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event)
{
  switch (switcher_->getCurrent())
  {
  case PAGE_ZONES:
    return zones_->handleMouseEvent(type, event);
  case PAGE_WHITELIST:
    return whitelist_->handleMouseEvent(type, event);
  default:
    return 0;
  }
}

int MainWindow::selectorToPage_(FXSelector sel)
{
  const FXuint id = FXSELID(sel);
  // The range is checked before the subtraction because the identifiers are unsigned and a lower
  // one would wrap around. Inside the range, ID_PAGE_WHITELIST minus ID_PAGE_ZONES gives 1, which
  // is PAGE_WHITELIST.
  if (id < ID_PAGE_ZONES || id > ID_PAGE_HISTORY)
    return -1;
  return static_cast<int>(id - ID_PAGE_ZONES);
}

// FOX sends SEL_UPDATE from each page button and menu item, and the handler answers by sending
// state messages back to that sender. Whitelist and alerts need at least one zone, so without
// zones their controls are disabled.
long MainWindow::onUpdPage(FXObject* sender, FXSelector sel, void*)
{
  const int page = selectorToPage_(sel);
  if (page == PAGE_WHITELIST || page == PAGE_ALERTS)
  {
    if (facade_->hasZones())
      sender->handle(this, FXSEL(SEL_COMMAND, ID_ENABLE), nullptr);
    else
    {
      sender->handle(this, FXSEL(SEL_COMMAND, ID_DISABLE), nullptr);
      // When the last zone goes while one of these pages is in front, the window falls back to the
      // zones page. The registry is not written here, so the user's last chosen page stays stored.
      if (switcher_->getCurrent() == PAGE_WHITELIST || switcher_->getCurrent() == PAGE_ALERTS)
        switcher_->setCurrent(PAGE_ZONES, FALSE);
    }
  }
  // Asks the switcher again, after the possible fallback above, so a control whose page was just
  // left is unchecked in the same pass.
  sender->handle(this, FXSEL(SEL_COMMAND, switcher_->getCurrent() == page ? ID_CHECK : ID_UNCHECK), nullptr);
  return 1;
}

long MainWindow::onCmdPage(FXObject*, FXSelector sel, void*)
{
  const int page = selectorToPage_(sel);
  if (page < 0)
    return 1;
  switcher_->setCurrent(page);
  getApp()->reg().writeIntEntry(SETTINGS_GROUP, LASTTAB_SETTING_KEY, page);
  // The zones page is active only while it is in front, and the whitelist page gives up the mouse
  // whenever another page is chosen.
  zones_->activate(page == PAGE_ZONES);
  if (page != PAGE_WHITELIST)
    whitelist_->releaseMouse();
  return 1;
}

namespace
{
// At most this many diagnostic lines in a message box; the rest are on standard error.
const std::size_t MOST_LINES_SHOWN = 15;

// The first lines of a diagnostic text, with a count of those left out.
std::string firstLines(const std::string& text)
{
  std::string shown;
  std::size_t lines = 0;
  std::size_t start = 0;
  while (start < text.size())
  {
    std::size_t end = text.find('\n', start);
    // The last line may lack a line break; it then ends with the text.
    if (end == std::string::npos)
      end = text.size();
    if (lines < MOST_LINES_SHOWN)
      shown += text.substr(start, end - start) + "\n";
    // Lines are counted even when they are not copied, which gives the remainder: a text of 17
    // lines shows 15 and then "... and 2 more".
    ++lines;
    start = end + 1;
  }
  if (lines > MOST_LINES_SHOWN)
    shown += "... and " + std::to_string(lines - MOST_LINES_SHOWN) + " more (see the standard error output)\n";
  return shown;
}
}

// A cancelled dialog or an empty path ends the command with nothing loaded. Otherwise there are
// three outcomes: a failure is always reported, with a stock sentence if there are no diagnostics;
// a success with diagnostics shows them; a success without any stays silent.
long MainWindow::onCmdLoad(FXObject*, FXSelector, void*)
{
  std::string path;
  if (!UTILS::FURegGetReadableFile(&path, this, PREFS_FILE_REG_KEY, PREFS_FILE_PATTERN,
                                   "Load Geo Alerts Configuration", nullptr, FILE_DIALOG_SECTION, nullptr, 0) ||
      path.empty())
    return 1;
  const int result = facade_->loadSettings(path);
  const std::string& said = facade_->loadDiagnostics();
  if (result != 0)
    UTILS::showRefusal(this, "Geo Alerts Configuration",
                       "Could not load " + path + ":\n" +
                           firstLines(said.empty() ? std::string("the file could not be read\n") : said));
  else if (!said.empty())
    UTILS::showRefusal(this, "Geo Alerts Configuration", "While loading " + path + ":\n" + firstLines(said), true);
  return 1;
}

long MainWindow::onCmdSave(FXObject*, FXSelector, void*)
{
  std::string path;
  if (!UTILS::FURegGetWritableFile(this, &path, PREFS_FILE_REG_KEY,
                                   "Geo Alerts Configuration Files (*.alert)\nAll Files (*)", true,
                                   "Save Geo Alerts Configuration", nullptr, FILE_DIALOG_SECTION, nullptr, true) ||
      path.empty())
    return 1;
  std::string error;
  // Any result other than 0 means that the save failed, and the error text filled in by the facade
  // is shown.
  if (facade_->saveXmlSettings(path, &error) != 0)
    UTILS::showRefusal(this, "Geo Alerts Configuration",
                       "The configuration was not saved:\n" + error + "\nA file that was there is kept as it was.");
  return 1;
}

long MainWindow::onCmdSaveTaven(FXObject*, FXSelector, void*)
{
  std::string path;
  if (!UTILS::FURegGetWritableFile(this, &path, PREFS_FILE_REG_KEY, "TAVEN Preference Files (*.prefs)\nAll Files (*)",
                                   true, "Save Zones in TAVEN Preference Format", nullptr, FILE_DIALOG_SECTION,
                                   nullptr, true) ||
      path.empty())
    return 1;
  std::string error;
  // A result other than 0 has two meanings, told apart by the error text. With a text, nothing was
  // saved; with an empty text, the file was written but some zones were left out, so the message
  // must not claim a failure.
  if (facade_->saveTavenSettings(path, &error) == 0)
    return 1;
  if (!error.empty())
    UTILS::showRefusal(this, "Save Zones",
                       "The zones were not saved:\n" + error + "\nA file that was there is kept as it was.");
  else
    UTILS::showRefusal(this, "Save Zones",
                       path + " was written without the zones whose names the keyword text cannot carry\n"
                              "(a double quote, a line break or a backslash at the end): see the host's messages.",
                       true);
  return 1;
}

long MainWindow::onCmdHelp(FXObject*, FXSelector, void*)
{
  const char* dir = std::getenv("KORVID_DIR");
  // Checked before the URL is put together, because appending a null pointer to a string is
  // undefined.
  if (dir == nullptr)
  {
    korvNotify::notify(korvNotify::NOTIFY_ERROR) << "Could not find Geo Alerts documentation." << std::endl;
    return 1;
  }
  const std::string url = std::string("file://") + dir + "/doc/KORVID/Geo_Alerts_Plugin.pdf";
  // A launcher set through setLauncher takes precedence. Either way an empty answer means success.
  const std::string error = launcher() ? launcher()(url) : UTILS::LaunchHtmlFile(url);
  if (!error.empty())
    korvNotify::notify(korvNotify::NOTIFY_ERROR) << "Unable to load Geo Alerts documentation: " << error << std::endl;
  return 1;
}

void MainWindow::createHelpAbout_()
{
  about_ = new FXDialogBox(this, "About Geo Alerts Plug-in", DECOR_TITLE | DECOR_CLOSE | DECOR_BORDER, 0, 0, 0, 0, 10,
                           10, 10, 10, 4, 4);
  new AboutFrame(about_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  about_->setIcon(helpIcon_);
  about_->setMiniIcon(helpIcon_);
  // The box is made while the application is already running, so its window must be created
  // explicitly before it can be shown.
  about_->create();
}

long MainWindow::onCmdAbout(FXObject*, FXSelector, void*)
{
  // Built on first use and then kept, so later calls show the same box again, at the cursor.
  if (about_ == nullptr)
    createHelpAbout_();
  about_->show(PLACEMENT_CURSOR);
  return 1;
}

// ---------------------------------------------------------------------------
FXIMPLEMENT(AboutFrame, FXVerticalFrame, nullptr, 0)

AboutFrame::AboutFrame(FXComposite* parent, FXuint options)
    : FXVerticalFrame(parent, options, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4)
{
  // This frame has an icon of its own, which its destructor deletes because the label only borrows
  // it.
  icon_ = new FXPNGIcon(getApp(), Icons::alerts32, TRANSPARENT);
  const std::string text = "Geo Alerts Plug-in\nDefine keep-in and keep-out zones with custom alerts.\n\n" +
                           Kelbrin::compileDate() + "\nDeveloped by " + Kelbrin::companyName() + ".";
  new FXLabel(this, text.c_str(), icon_, ICON_BEFORE_TEXT | LAYOUT_CENTER_X | LAYOUT_CENTER_Y, 0, 0, 0, 0, 2, 2, 2, 2);
}

AboutFrame::~AboutFrame() { delete icon_; }
}
