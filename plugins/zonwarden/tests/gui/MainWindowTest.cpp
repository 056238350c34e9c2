// The alerts window: its pages, the page remembered in the FOX registry, the file
// mode banners, help and About, and the routing of mouse events.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/tests/FileSizeLimit.h"
#include "foxwidgets/FUListBox.h"
#include "foxwidgets/tests/TextsWhole.h"
#include "plugins/zonwarden/AlertManager.h"
#include "plugins/zonwarden/EffectRegistry.h"
#include "plugins/zonwarden/HistoryFrame.h"
#include "plugins/zonwarden/MainWindow.h"
#include "plugins/zonwarden/PlatformNamesWhitelist.h"
#include "plugins/zonwarden/WhitelistGroup.h"
#include "plugins/zonwarden/WhitelistFrame.h"
#include "plugins/zonwarden/ZonesFrame.h"
#include "plugins/zonwarden/tests/gui/ZonwardenGuiSupport.h"
#include "standin/host/data/DataFamily.h"
#include "standin/notify/korvNotify.h"

namespace
{
using GeoAlerts::MainWindow;

// The two commands that write a file, the name each is given and how its message box
// begins when the write fails.
struct SaveCommand
{
  FX::FXuint command;
  const char* name;
  const char* caption;
};
const SaveCommand kSaveCommands[] = {{MainWindow::ID_SAVE_AS, "mine.alert", "The configuration was not saved:\n"},
                                     {MainWindow::ID_SAVE_TAVEN, "zones.prefs", "The zones were not saved:\n"}};

std::string fileText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class MainWindowTest : public zwGui::GuiTest
{
protected:
  void TearDown() override
  {
    delete window_;
    window_ = nullptr;
    MainWindow::setLauncher(nullptr);
    GuiTest::TearDown();
  }
  void open()
  {
    window_ = new MainWindow(facade(), foxtest::mainWindow(), "Geo Alerts");
    window_->create();
  }
  // The window opened on a zone "Harbor" that has an alert; answers the zone.
  UTILS::GeoFilter* openWithAnAlert()
  {
    UTILS::GeoFilter* harbor = zone("Harbor", 10, 20);
    start();
    facade().alertManager()->addAlert(*harbor, facade().effectRegistry()->effect("Alarm Sound"));
    open();
    return harbor;
  }
  // The save answered as `responder` was told to (the file, the question to replace it,
  // then OK on the message box) and refused: the box names the command's failure, the
  // file and `reason`, and the file still holds `old`.
  static void expectARefusedSave(const foxtest::Responder& responder, const SaveCommand& c, const std::string& path,
                                 const std::string& reason, const std::string& old)
  {
    EXPECT_EQ(responder.pending(), 0u);
    EXPECT_EQ(responder.unexpected(), 0);
    ASSERT_EQ(responder.seen().size(), 3u);
    const std::string& said = responder.seen()[2].text;
    EXPECT_NE(said.find(c.caption), std::string::npos) << said;
    EXPECT_NE(said.find("cannot write \"" + path + "\": " + reason), std::string::npos) << said;
    EXPECT_EQ(fileText(path), old);
  }
  int storedTab() { return foxtest::app()->reg().readIntEntry("GeoAlerts", "Tab", -1); }
  void page(FX::FXuint id) { window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, id), nullptr); }

  MainWindow* window_ = nullptr;
};

TEST_F(MainWindowTest, AStoredTabSelectsItsPageUnlessThereAreNoZones)
{
  start();
  foxtest::app()->reg().writeIntEntry("GeoAlerts", "Tab", 2);
  open();
  window_->show();
  foxtest::app()->forceRefresh();
  EXPECT_EQ(window_->switcher()->getCurrent(), 0) << "no zones: back to the zones page";
  delete window_;

  zone("Harbor", 10, 20);
  for (int tab : {3, 2})
  {
    foxtest::app()->reg().writeIntEntry("GeoAlerts", "Tab", tab);
    open();
    foxtest::app()->forceRefresh();
    EXPECT_EQ(window_->switcher()->getCurrent(), tab);
    delete window_;
  }
  open();
  page(MainWindow::ID_PAGE_ALERTS);
  EXPECT_EQ(window_->switcher()->getCurrent(), MainWindow::PAGE_ALERTS);
  EXPECT_EQ(storedTab(), MainWindow::PAGE_ALERTS);
}

TEST_F(MainWindowTest, BannersShowOutsideLiveMode)
{
  start();
  host().family<korvStandin::DataFamily>()->scenario().clock().setMode(korvStandin::ClockMode::RealTime,
                                                                        korvStandin::ScenarioClock::kNoStartTime);
  open();
  EXPECT_TRUE(window_->topBanner()->shown());
  EXPECT_TRUE(window_->bottomBanner()->shown());
  host().family<korvStandin::DataFamily>()->scenario().clock().setMode(korvStandin::ClockMode::FreeWheel,
                                                                        korvStandin::ScenarioClock::kNoStartTime);
  window_->listenToEvents(static_cast<PIApplicationEvents_t>(2), nullptr);
  EXPECT_FALSE(window_->topBanner()->shown());
  window_->listenToEvents(static_cast<PIApplicationEvents_t>(15), nullptr);
  EXPECT_TRUE(window_->topBanner()->shown());
}

TEST_F(MainWindowTest, HelpNeedsKorvidDirAndAboutIsBuiltOnce)
{
  start();
  open();
  std::vector<std::string> launched;
  MainWindow::setLauncher([&launched](const std::string& url) {
    launched.push_back(url);
    return std::string();
  });
  {
    const char* old = std::getenv("KORVID_DIR");
    const std::string saved = old != nullptr ? old : "";
    ::unsetenv("KORVID_DIR");
    korvNotify::CaptureSink messages;
    window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_HELP), nullptr);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Could not find Geo Alerts documentation.");
    EXPECT_EQ(messages.messages()[0].severity, korvNotify::NOTIFY_ERROR);
    ::setenv("KORVID_DIR", "/opt/korvid", 1);
    window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_HELP), nullptr);
    if (old != nullptr)
      ::setenv("KORVID_DIR", saved.c_str(), 1);
    else
      ::unsetenv("KORVID_DIR");
  }
  EXPECT_EQ(launched, (std::vector<std::string>{"file:///opt/korvid/doc/KORVID/Geo_Alerts_Plugin.pdf"}));

  window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_ABOUT), nullptr);
  FX::FXDialogBox* about = window_->aboutBox();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(std::string(about->getTitle().text()), "About Geo Alerts Plug-in");
  window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_ABOUT), nullptr);
  EXPECT_EQ(window_->aboutBox(), about);
}

TEST_F(MainWindowTest, FileCommandsSaveAndLoadThroughTheirDialogs)
{
  UTILS::GeoFilter* harbor = openWithAnAlert();
  foxtest::TempDir dir;
  const std::string alert = dir.file("mine.alert");
  const std::string prefs = dir.file("zones.prefs");
  foxtest::Responder responder;
  responder.then(foxtest::chooseFile(alert));
  window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_SAVE_AS), nullptr);
  responder.then(foxtest::chooseFile(prefs));
  window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_SAVE_TAVEN), nullptr);
  EXPECT_EQ(responder.pending(), 0u);
  EXPECT_NE(fileText(alert).find("<EffectsList>Alarm Sound</EffectsList>"), std::string::npos);
  EXPECT_NE(fileText(prefs).find("Harbor"), std::string::npos);
  EXPECT_EQ(std::string(foxtest::app()->reg().readStringEntry("SETTINGS", "LastGeoAlertsPrefsDir", "")), dir.path());

  facade().alertManager()->clearAll();
  responder.then(foxtest::chooseFile(alert));
  window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_OPEN), nullptr);
  EXPECT_TRUE(facade().alertManager()->zoneHasAlert(*harbor));
}

// A load that fails or passes entries over says so in a message box naming the
// file and the lines; a clean load shows none.
TEST_F(MainWindowTest, LoadProblemsAreShownWithTheFileAndTheLines)
{
  openWithAnAlert();
  foxtest::TempDir dir;
  const std::string good = dir.file("good.alert");
  ASSERT_EQ(facade().saveXmlSettings(good), 0);
  const std::string empty = dir.write("empty.alert", "");
  const std::string cut = dir.write("cut.alert", "<?xml version=\"1.0\"?>\n<GeoAlertPluginConfiguration>\n<Alerts>\n");

  foxtest::Responder responder;
  responder.then(foxtest::chooseFile(good));
  window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_OPEN), nullptr);
  EXPECT_EQ(responder.seen().size(), 1u) << "the file dialog only";

  for (const std::string& path : {empty, cut})
  {
    responder.then(foxtest::chooseFile(path));
    responder.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
    window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_OPEN), nullptr);
  }
  EXPECT_EQ(responder.pending(), 0u);
  EXPECT_EQ(responder.unexpected(), 0);
  ASSERT_EQ(responder.seen().size(), 5u);
  EXPECT_EQ(responder.seen()[2].title, "Geo Alerts Configuration");
  EXPECT_NE(responder.seen()[2].text.find("While loading " + empty + ":\nNo zones or alerts in " + empty),
            std::string::npos)
      << responder.seen()[2].text;
  EXPECT_NE(responder.seen()[4].text.find("Could not load " + cut + ":\n"), std::string::npos)
      << responder.seen()[4].text;
  EXPECT_NE(responder.seen()[4].text.find("not well-formed XML at line 4"), std::string::npos)
      << responder.seen()[4].text;
}

// Through the window's Open and saves: a configuration's comment outside its blocks comes
// back with Save As, one in an entry is told in the load's box with its line; the zones'
// keyword text keeps its comment lines through Save TAVEN Prefs.
TEST_F(MainWindowTest, CommentsComeThroughTheWindowsOpenAndSaves)
{
  openWithAnAlert();
  foxtest::TempDir dir;
  const std::string plain = dir.file("plain.alert");
  ASSERT_EQ(facade().saveXmlSettings(plain), 0);
  std::string text = fileText(plain);
  text.insert(text.find("<GeoAlertPluginConfiguration>"), "<!-- the harbour watch -->\n");
  const std::string commented = dir.write("commented.alert", text);
  std::string inEntry = text;
  const std::size_t effects = inEntry.find("<EffectsList>");
  inEntry.insert(effects, "<!-- loud -->");
  const std::string inside = dir.write("inside.alert", inEntry);
  const std::string line = std::to_string(std::count(inEntry.begin(), inEntry.begin() + effects, '\n') + 1);
  const std::string zones = dir.write("zones.prefs", "# the cove, keep out\nGeoFilter 0 \"Cove\" Circle\n"
                                                     "GeoFilterBounds 0 0.5 -1.2 750\n");
  const std::string savedAlert = dir.file("saved.alert");
  const std::string savedZones = dir.file("saved.prefs");

  foxtest::Responder responder;
  responder.then(foxtest::chooseFile(commented));
  window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_OPEN), nullptr);
  responder.then(foxtest::chooseFile(savedAlert));
  window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_SAVE_AS), nullptr);
  ASSERT_EQ(responder.seen().size(), 2u) << "the two file dialogs only";
  EXPECT_EQ(fileText(savedAlert), text);

  responder.then(foxtest::chooseFile(inside));
  responder.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
  window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_OPEN), nullptr);
  ASSERT_EQ(responder.seen().size(), 4u);
  EXPECT_NE(responder.seen()[3].text.find("While loading " + inside + ":\nIgnoring a comment in <AlertEntry> at line " +
                                          line + ": a save keeps the comments outside the blocks alone"),
            std::string::npos)
      << responder.seen()[3].text;

  responder.then(foxtest::chooseFile(zones));
  window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_OPEN), nullptr);
  responder.then(foxtest::chooseFile(savedZones));
  window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_SAVE_TAVEN), nullptr);
  EXPECT_EQ(responder.seen().size(), 6u) << "the two file dialogs only";
  EXPECT_EQ(responder.pending(), 0u);
  EXPECT_EQ(responder.unexpected(), 0);
  EXPECT_NE(fileText(savedZones).find("\n# the cove, keep out\nGeoFilter 1 \"Cove\" Circle \n"), std::string::npos)
      << fileText(savedZones);
}

// Save As and Save TAVEN Prefs with a whole path typed into the dialog, which opened in
// the remembered folder: after No to overwriting the file there, the dialog comes back
// with that path, and OK (then Yes) replaces that file, not one in the remembered folder.
TEST_F(MainWindowTest, AfterNoToOverwritingTheDialogComesBackWithThePathTyped)
{
  openWithAnAlert();
  foxtest::TempDir dir;
  ::mkdir(dir.file("remembered").c_str(), 0755);
  ::mkdir(dir.file("chosen").c_str(), 0755);
  for (const SaveCommand& c : kSaveCommands)
  {
    SCOPED_TRACE(c.name);
    foxtest::app()->reg().writeStringEntry("SETTINGS", "LastGeoAlertsPrefsDir", dir.file("remembered").c_str());
    const std::string path = dir.write(std::string("chosen/") + c.name, "old\n");
    foxtest::Responder responder;
    responder.then(foxtest::typeName(path, true));
    responder.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_NO));
    responder.then(foxtest::accept());  // OK on the dialog as it came back
    responder.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_YES));
    window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, c.command), nullptr);
    EXPECT_EQ(responder.pending(), 0u);
    EXPECT_EQ(responder.unexpected(), 0);
    ASSERT_EQ(responder.seen().size(), 4u);
    EXPECT_NE(responder.seen()[3].text.find(path), std::string::npos) << responder.seen()[3].text;
    EXPECT_NE(fileText(path).find("Harbor"), std::string::npos) << fileText(path);
    EXPECT_FALSE(FX::FXStat::exists(dir.file(std::string("remembered/") + c.name).c_str()));
  }
}

// A save that cannot complete (a full disk: a file size limit, with SIGXFSZ ignored
// as the host does; a name too long) keeps the old file and says so in a message box
// naming the file and the reason.
TEST_F(MainWindowTest, ASaveThatFailsKeepsTheFileAndSaysWhy)
{
  openWithAnAlert();
  foxtest::TempDir dir;
  for (const SaveCommand& c : kSaveCommands)
  {
    SCOPED_TRACE(c.name);
    const std::string old(500, 'o');
    const std::string path = dir.write(c.name, old);
    foxtest::Responder responder;
    responder.then(foxtest::chooseFile(path));
    responder.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_YES));  // replace it?
    responder.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
    {
      korvTest::FileSizeLimit full(100);
      ASSERT_TRUE(full.ok());
      window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, c.command), nullptr);
    }
    ASSERT_NO_FATAL_FAILURE(expectARefusedSave(responder, c, path, std::strerror(EFBIG), old));
  }

  // A name the file system cannot hold.
  const std::string tooLong = dir.file(std::string(300, 'n') + ".alert");
  foxtest::Responder responder;
  responder.then(foxtest::chooseFile(tooLong));
  responder.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
  window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, MainWindow::ID_SAVE_AS), nullptr);
  EXPECT_EQ(responder.pending(), 0u);
  ASSERT_EQ(responder.seen().size(), 2u);
  EXPECT_NE(responder.seen()[1].text.find("cannot write \"" + tooLong + "\": "), std::string::npos)
      << responder.seen()[1].text;
}

// A file the person may not write (read-only bits) chosen in Save As or Save TAVEN
// Prefs: the file dialog names it and the reason and comes back, so that another name
// may be chosen; cancelled, the file is as it was. A file that becomes write-protected
// after the dialog took it is refused by the writer all the same, and the message box
// names the file and the reason. Permissions bind no root: zonwarden_gui_tests_unprivileged
// runs this as another user.
TEST_F(MainWindowTest, AWriteProtectedFileIsNotReplacedUnprivileged)
{
  if (foxtest::runningAsRoot())
    GTEST_SKIP() << "permissions do not hold for root (zonwarden_gui_tests_unprivileged runs this)";
  openWithAnAlert();
  foxtest::TempDir dir;
  for (const SaveCommand& c : kSaveCommands)
  {
    SCOPED_TRACE(c.name);
    const std::string old = "the person's own file\n";
    const std::string path = dir.write(c.name, old);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    {
      foxtest::Responder responder;
      responder.then(foxtest::chooseFile(path));
      responder.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
      responder.then(foxtest::cancel());
      window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, c.command), nullptr);
      EXPECT_EQ(responder.pending(), 0u);
      EXPECT_EQ(responder.unexpected(), 0);
      ASSERT_EQ(responder.seen().size(), 3u);
      EXPECT_EQ(responder.seen()[1].title, "File Write Error");
      EXPECT_NE(responder.seen()[1].text.find("Unable to overwrite file due to insufficient access privileges: " +
                                              path),
                std::string::npos)
          << responder.seen()[1].text;
      EXPECT_EQ(fileText(path), old);
    }
    // Writable when the dialog took it, write-protected by the time it is written.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    foxtest::Responder responder;
    responder.then(foxtest::chooseFile(path));
    const foxtest::Responder::Answer yes = foxtest::click(FX::FXMessageBox::ID_CLICKED_YES);
    responder.then([&path, yes](FX::FXWindow* modal) {  // replace it?
      ::chmod(path.c_str(), 0444);
      yes(modal);
    });
    responder.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
    window_->handle(nullptr, FXSEL(FX::SEL_COMMAND, c.command), nullptr);
    ASSERT_NO_FATAL_FAILURE(expectARefusedSave(responder, c, path, "it is write-protected", old));
  }
}

// Key symbols (X11's, as FOX's events carry them).
const FX::FXint KEY_RETURN = 0xff0d;
const FX::FXint KEY_TAB = 0xff09;

// The zone form of the window as a person types into it (keys into the field, then
// Return or Tab to the next field): the line under the volume's fields follows the
// field last typed. Its latitude's line speaks of the latitude (after a longitude
// typed as degrees and minutes), and a text refused over a reading says why instead.
TEST_F(MainWindowTest, TheZoneFormsLineFollowsTheFieldTyped)
{
  start();
  open();
  window_->show();
  page(MainWindow::ID_PAGE_ZONES);
  GeoAlerts::ZonesFrame* zones = window_->zonesPage();
  ASSERT_NE(zones, nullptr);
  zones->shapeBox()->setCurrentItem(FUGeoFilterFrame::SHAPE_VOLUME);
  zones->handle(zones->shapeBox(), FXSEL(FX::SEL_COMMAND, FUGeoFilterFrame::ID_SHAPE),
                reinterpret_cast<void*>(static_cast<FX::FXival>(FUGeoFilterFrame::SHAPE_VOLUME)));
  foxtest::pump();
  const auto typeInto = [&](FX::FXuint id, const std::string& text, FX::FXint endKey) {
    auto* field = zwGui::child<FX::FXTextField>(zones, id);
    ASSERT_NE(field, nullptr) << id;
    field->setFocus();
    field->selectAll();
    for (const char c : text)
    {
      const char typed[2] = {c, '\0'};
      FX::FXEvent press = foxtest::keyEvent(FX::SEL_KEYPRESS, static_cast<unsigned char>(c), 0, typed);
      field->handle(field, FXSEL(FX::SEL_KEYPRESS, 0), &press);
      FX::FXEvent release = foxtest::keyEvent(FX::SEL_KEYRELEASE, static_cast<unsigned char>(c), 0, typed);
      field->handle(field, FXSEL(FX::SEL_KEYRELEASE, 0), &release);
    }
    FX::FXEvent end = foxtest::keyEvent(FX::SEL_KEYPRESS, endKey, 0, endKey == KEY_RETURN ? "\r" : "\t");
    field->getShell()->handle(field, FXSEL(FX::SEL_KEYPRESS, 0), &end);
    foxtest::app()->forceRefresh();
    foxtest::pump();
  };
  const auto line = [&] { return std::string(zones->readingLabel(FUGeoFilterFrame::SHAPE_VOLUME)->getText().text()); };
  typeInto(FUGeoFilterFrame::ID_VOL_LON, "75,30 W", KEY_RETURN);
  EXPECT_EQ(line(), "Lon 75,30 W is 75\xC2\xB0 30' 00.00\" W");
  typeInto(FUGeoFilterFrame::ID_VOL_LAT, "36 51 N", KEY_TAB);
  EXPECT_EQ(line(), "Lat 36 51 N is 36\xC2\xB0 51' 00.00\" N");
  typeInto(FUGeoFilterFrame::ID_VOL_LAT, "36,85", KEY_RETURN);
  EXPECT_EQ(line(), "Latitude \"36,85\" is not an angle: minutes 85 are not below 60 (a comma separates degrees, "
                    "minutes and seconds; a decimal is written with a point).");
  EXPECT_EQ(std::string(zwGui::child<FX::FXTextField>(zones, FUGeoFilterFrame::ID_VOL_LAT)->getText().text()), "36,85")
      << "the text stays as typed";
  typeInto(FUGeoFilterFrame::ID_VOL_LAT, "36.85", KEY_TAB);
  EXPECT_EQ(line(), "") << "read as typed";
}

// The History page as the window shows it: every column as wide as its widest cell
// (the times with their seconds, the alert's type, a long platform name), from the
// rows that came before the window was opened and as rows come; a column the person
// sized keeps its width.
TEST_F(MainWindowTest, TheHistoryColumnsShowTheirTextsWhole)
{
  const unsigned long boat = platform("Harbour Patrol Boat With A Long Name 7", 10.1, 20);
  UTILS::GeoFilter* harbor = zone("Harbor", 10, 20);
  start();
  facade().alertManager()->addAlert(*harbor, facade().effectRegistry()->effect("History Log"));
  move(boat, 10, 20);  // before the window: a row of the run's history
  open();
  window_->show();
  page(MainWindow::ID_PAGE_HISTORY);
  move(boat, 10.1, 20);
  foxtest::pump();
  auto* history = static_cast<GeoAlerts::HistoryFrame*>(
      foxtest::findChild(window_, FXMETACLASS(GeoAlerts::HistoryFrame)));
  ASSERT_NE(history, nullptr);
  FX::FXIconList* list = history->list();
  ASSERT_EQ(list->getNumItems(), 2);
  const auto everyCellWhole = [&](const char* when) {
    for (FX::FXint row = 0; row < list->getNumItems(); ++row)
    {
      for (FX::FXint c = 0; c < list->getNumHeaders(); ++c)
      {
        const FX::FXString cell = list->getItemText(row).section('\t', c);
        EXPECT_GE(list->getHeaderSize(c), list->getFont()->getTextWidth(cell) + 8)
            << when << ": row " << row << ", column " << c << " \"" << cell.text() << "\"";
      }
    }
  };
  everyCellWhole("opened");
  // The person narrows the Platform column: it stays so as rows come.
  list->getHeader()->setItemSize(2, 40);
  move(boat, 10, 20);
  move(boat, 10.1, 20);
  EXPECT_EQ(list->getHeaderSize(2), 40);
  list->getHeader()->setItemSize(2, 400);
  everyCellWhole("more rows");
}

// The window opens wide and tall enough for every page's texts and column titles (the
// zone list's "Enable" was cut, the History columns ran past the window's edge), also
// over a smaller size kept from an earlier run.
TEST_F(MainWindowTest, EveryPageShowsItsTextsWholeWhenTheWindowOpens)
{
  zone("Harbor", 10, 20);
  start();
  const std::pair<const char*, int> stored[] = {{"_x", 40}, {"_y", 40}, {"_w", 300}, {"_h", 400}};
  for (const auto& entry : stored)
    foxtest::app()->reg().writeIntEntry("WindowDimensions", (std::string("Geo_Alerts") + entry.first).c_str(),
                                        entry.second);
  open();
  window_->show();
  foxtest::pump();
  for (const FX::FXuint id : {MainWindow::ID_PAGE_ZONES, MainWindow::ID_PAGE_ALERTS, MainWindow::ID_PAGE_WHITELIST,
                              MainWindow::ID_PAGE_HISTORY})
  {
    page(id);
    window_->layout();
    foxtest::pump();
    SCOPED_TRACE(window_->switcher()->getCurrent());
    int checked = 0;
    const std::vector<std::string> faults = foxtest::textsNotWhole(window_, &checked);
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(faults.empty()) << foxtest::joined(faults);
  }
}

TEST_F(MainWindowTest, MouseEventsGoToTheCurrentPageOnly)
{
  zone("Harbor", 10, 20);
  start();
  open();
  window_->show();
  alignas(8) unsigned char eventBytes[64] = {};
  const auto& event = *reinterpret_cast<const PIGUI::PIMouseEvent*>(eventBytes);
  const auto press = static_cast<PIGUI::PIMouseEventType_t>(0);
  page(MainWindow::ID_PAGE_WHITELIST);
  window_->whitelistPage()->handle(nullptr, FXSEL(FX::SEL_COMMAND, GeoAlerts::WhitelistFrame::ID_PICK_PLATFORM),
                                   nullptr);
  EXPECT_EQ(window_->handleMouseEvent(press, event), 1);
  page(MainWindow::ID_PAGE_HISTORY);
  EXPECT_FALSE(window_->whitelistPage()->picking()) << "switching pages releases the grab";
  EXPECT_EQ(window_->handleMouseEvent(press, event), 0);
  EXPECT_FALSE(window_->zonesPage()->active());
  page(MainWindow::ID_PAGE_ZONES);
  EXPECT_TRUE(window_->zonesPage()->active());
}
}
namespace
{
// The Whitelist page's list of entries, in the window at the size it opens with, shows
// a row for each entry (at least three rows' room, at most eight rows and then a
// scroll bar); the editors above give the room up.
TEST_F(MainWindowTest, TheWhitelistEntriesShowARowEach)
{
  const UTILS::GeoFilter* harbor = zone("Harbor", 10, 20);
  start();
  for (const int entries : {1, 5, 8, 12})
  {
    SCOPED_TRACE(entries);
    facade().whitelist()->clearAll();
    for (int i = 0; i < entries; ++i)
      facade().whitelist()->addEntry(
          std::make_shared<GeoAlerts::PlatformNamesWhitelist>("Boat " + std::to_string(i), harbor));
    open();
    window_->resize(window_->getDefaultWidth(), window_->getDefaultHeight());
    window_->show();
    page(MainWindow::ID_PAGE_WHITELIST);
    foxtest::app()->forceRefresh();
    foxtest::app()->runWhileEvents();
    FX::FXIconList* list = window_->whitelistPage()->entryList();
    ASSERT_EQ(list->getNumItems(), entries);
    const FX::FXint rows = std::min(entries, GeoAlerts::WhitelistFrame::MAX_ENTRY_ROWS);
    const FX::FXint shown = list->getViewportHeight();  // below the header
    EXPECT_GE(shown, rows * list->getItemHeight()) << "rows shown: " << shown / list->getItemHeight();
    EXPECT_EQ(list->verticalScrollBar()->shown() != 0, entries > GeoAlerts::WhitelistFrame::MAX_ENTRY_ROWS);
    EXPECT_LE(window_->getHeight(), window_->getDefaultHeight()) << "the window is no taller for it";
    delete window_;
    window_ = nullptr;
  }
}
}
