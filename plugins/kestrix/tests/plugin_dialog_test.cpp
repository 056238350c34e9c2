// The DIS settings and statistics dialog in the stand-in host: its widget tree, the
// refresh and the enabled states by connection, and every handler driven through the
// widget driver as a user would (file choosers answered by script, help opened by a
// fake opener).
#include <cstdlib>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/binding/Kelbrin.h"
#include "framework/binding/PIBase.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/kestrix/DISDialog.h"
#include "plugins/kestrix/tests/PluginTest.h"
#include "standin/host/gui/WidgetTreeDump.h"

namespace
{
using kestrixTest::PluginFixture;
using kestrixTest::registry;
using korvStandin::WidgetKind;

// The search resumes past the inserted text, so a replacement that itself contains the search text
// is not replaced again. The search text must not be empty: an empty one is found at every
// position and the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Text fields and spinners of the dialog, in the order they are made.
enum Field
{
  // The values are used as indexes into the list of text fields that findAll returns, starting at
  // 0. A text field added in the middle of the dialog needs its entry at the same place here, or
  // the later names point at the wrong widgets.
  kIpField,
  kInterfaceField,
  kCurrentEntities,
  kPeakEntities,
  kTotalEntities,
  kTotalMessages,
  kTotalEmissions,
  kTotalZombies,
  kConfigField,
  kRuleField,
  kClassificationField,
  kReferenceYear,
  kReferenceLatitude,
  kReferenceLongitude,
  kReferenceAltitude,
  kOffsetTime,
  kUnknownModel,
  kGroundModel,
  kAirModel,
  kSurfaceModel,
  kSubsurfaceModel,
  kSpaceModel,
  kDetonationModel,
  kModelFileField,
  kModelFileStatus
};
enum Spinner
{
  // Spinners are looked up by their own widget kind, so their numbering starts at 0 again,
  // independent of the text fields.
  kPort,
  kTtl,
  kExerciseFilter,
  kDataLimit,
  kPublisherTimeout,
  kPlatformTimeout,
  kEmissionTimeout,
  kWeaponPersistence,
  kThreadTimer
};

// These strings go whole to driver_->find as the text of the widget, with their padding spaces and
// tab-separated parts. FileChooser also compares them to pick the preference that belongs to a
// button.
const char kConnect[] = "   Connect   \tConnect to an existing DIS feed\tConnect to an existing DIS feed";
const char kDisconnect[] = " Disconnect \tDisconnect from a DIS feed\tDisconnect from a DIS feed";
const char kClose[] = " Close \tHides the plug-in\tHides the plug-in";
const char kSave[] = " Save Options... \tSaves all loaded settings to the registry";
const char kLoad[] = " Load Options... \tLoads preconfigured options from the registry";
const char kReset[] = " Reset Options... \tResets to the default configuration of settings";
const char kConfig[] = " Config... \tLoads a user defined configuration file";
const char kRules[] = " Rules... \tLoads a KORVID rule file";
const char kModels[] = " Models... \tLoads a user defined DIS entity type to KORVID model mapping file";
const char kHelp[] = " Help ";
const char kAppend[] = "Append Data\tWhen enabled, data will be appended to the current scenario";
const char kOverlay[] = "Messages in Overlay\tDisplays fire and detonation messages on the overlay screen";
const char kVerbose[] = "Verbose\tWhen enabled, verbose status messages will be output to the console";
const char kRestamp[] = "Restamp Time\tWhen enabled data time will be restamped with time of arrival";

// Fixture that starts the plug-in and then leaves the dialog hidden; a test that needs it on
// screen calls show() first. Widgets are looked up afresh at each use, user input goes through
// driver_, and results are read back from the widget tree, the preferences or the engine.
class Dialog : public PluginFixture
{
protected:
  void SetUp() override
  {
    // The base fixture is set up first because start() and the helpers work on what it provides. A
    // fatal failure here keeps the test body from running.
    PluginFixture::SetUp();
    ASSERT_EQ(0, start());
  }

  // Runs the same action a user would choose. A failed ASSERT in a void helper such as this one
  // ends the helper, not the calling test.
  void show() { ASSERT_EQ(0, view().actions().execute("Show DIS")); }
  // The host's periodic callback.
  void refresh() { EXPECT_EQ(0, loader_->Callback()); }

  void* field(Field which) { return driver_->findAll(dialog(), WidgetKind::TextField).at(which); }
  void* spinner(Spinner which) { return driver_->findAll(dialog(), WidgetKind::Spinner).at(which); }
  void* colorWell() { return driver_->findAll(dialog(), WidgetKind::ColorWell).at(0); }
  void* list() { return driver_->findAll(dialog(), WidgetKind::List).at(0); }
  void* switcher() { return driver_->findAll(dialog(), WidgetKind::Switcher).at(0); }
  void* button(const std::string& text) { return driver_->find(dialog(), WidgetKind::PushButton, text); }
  void* checkButton(const std::string& text) { return driver_->find(dialog(), WidgetKind::CheckButton, text); }

  // The page (switcher child) that holds a widget; -1 outside the pages.
  int pageOf(void* handle)
  {
    // Climbs the parent links until the widget at hand is a direct child of the switcher; its
    // index among the children is the page number. A widget nested several levels deep thus gives
    // the same page as its group box.
    void* sw = switcher();
    for (void* w = handle; w != nullptr; w = widget(w).parent)
    {
      if (widget(w).parent == sw)
      {
        const auto& pages = widget(sw).children;
        for (std::size_t i = 0; i < pages.size(); ++i)
          if (pages[i] == w)
            return static_cast<int>(i);
      }
    }
    // The climb ran out of parents without meeting the switcher, so the widget lies outside the
    // pages and needs no row selected to be reached.
    return -1;
  }
  // Shows the widget's page as a user would, through the category list.
  void reach(void* handle)
  {
    // The page number doubles as the list row, which holds because the rows and the switcher's
    // children are in the same order. EachCategoryRowShowsItsPage checks that pairing.
    const int page = pageOf(handle);
    if (page >= 0)
    {
      ASSERT_TRUE(driver_->selectRow(list(), page)) << driver_->lastError();
    }
  }
  void click(const std::string& text)
  {
    void* b = button(text);
    // The null check comes before reach(), which looks the widget up by this handle.
    ASSERT_NE(nullptr, b) << text;
    reach(b);
    ASSERT_TRUE(driver_->click(b)) << driver_->lastError();
  }
  void toggle(const std::string& text)
  {
    // Check buttons are a separate widget kind from push buttons, so button() would not find them.
    void* b = checkButton(text);
    ASSERT_NE(nullptr, b) << text;
    reach(b);
    ASSERT_TRUE(driver_->toggle(b)) << driver_->lastError();
  }
  void type(Field which, const std::string& text)
  {
    reach(field(which));
    ASSERT_TRUE(driver_->typeText(field(which), text)) << driver_->lastError();
  }
  void setNumber(Spinner which, int value)
  {
    reach(spinner(which));
    ASSERT_TRUE(driver_->setNumber(spinner(which), value)) << driver_->lastError();
  }
  // Reads what the widget holds, not the preference behind it, so a test can tell a changed
  // preference from a refreshed display.
  std::string text(Field which) { return gui().widgets().valueText(widget(field(which))); }
  int number(Spinner which) { return gui().widgets().valueInt(widget(spinner(which))); }
  bool enabled(void* handle) { return widget(handle).enabled; }
};

TEST_F(Dialog, TheTreeIsTheOneOfTheLayoutTables)
{
  // The expected tree is a text file with placeholders for the two version strings. Filling them
  // in at run time keeps the file valid when a version changes.
  std::ifstream in(kestrixTest::dataPath("dialog/dis_dialog.txt"));
  ASSERT_TRUE(in.good());
  std::stringstream expected;
  expected << in.rdbuf();
  std::string tree = expected.str();
  tree = replaced(tree, "@FULL_SW_VERSION@", Kelbrin::fullSWVersion());
  tree = replaced(tree, "@API_VERSION@", PIBase::versionString());
  // The tree is compared as built, before the dialog is shown or refreshed, so no preference or
  // counter value has been filled in by a refresh.
  EXPECT_EQ(tree, korvStandin::dumpWidgetTree(gui().widgets(), dialog()));
}

TEST_F(Dialog, EachCategoryRowShowsItsPage)
{
  show();
  const std::vector<std::string> groups = {"Network Settings", "Statistics",     "Application Settings",
                                           "DIS Settings",     "Model Settings", "About"};
  ASSERT_EQ(6u, widget(list()).rows.size());
  ASSERT_EQ(6u, widget(switcher()).children.size());
  // The rows are visited out of order and neighbours differ, so a selection that did nothing would
  // leave the previous page current and fail.
  for (int row : {3, 0, 5, 1, 4, 2})
  {
    ASSERT_TRUE(driver_->selectRow(list(), row)) << driver_->lastError();
    EXPECT_EQ(row, widget(switcher()).current);
    void* page = widget(switcher()).children[row];
    // The first child of a page carries the group title, which proves that the page belongs to the
    // row, not just that the index matches.
    EXPECT_EQ(groups[row], widget(widget(page).children.at(0)).text);
  }
  // A click that leaves no row selected selects row 0 again.
  gui().widgets().deselectAll(*const_cast<korvStandin::Widget*>(driver_->widget(list())));
  // A value of -1 means that no row is selected. It is checked first, because otherwise the
  // handler below might find a row still selected and the test would prove nothing.
  ASSERT_EQ(-1, gui().widgets().valueInt(widget(list())));
  // Runs the list's handler directly, since selectRow would select a row and so could not produce
  // this state.
  driver_->deliver(list(), nullptr);
  EXPECT_EQ(0, gui().widgets().valueInt(widget(list())));
  EXPECT_EQ(0, widget(switcher()).current);
}

TEST_F(Dialog, TheRefreshShowsThePreferencesAndTheStateWhileNotConnected)
{
  // Nothing shows until the first refresh while shown.
  refresh();
  EXPECT_EQ("", text(kIpField));
  show();
  // Zero seconds is the start of the Unix epoch, which the offset field below shows as Jan 1 1970
  // 00:00:00.00.
  prefs().offsetTime = 0.0;
  // The preference is a floating-point number but the spinner holds an int: 899.9 shows as 899,
  // where rounding would give 900.
  prefs().platformTimeout = 899.9;
  prefs().defaultAirModel = "f-16.opt";
  refresh();
  EXPECT_EQ("127.0.0.1", text(kIpField));
  EXPECT_EQ(port_, number(kPort));
  EXPECT_EQ(899, number(kPlatformTimeout)) << "truncated";
  EXPECT_EQ(60, number(kPublisherTimeout));
  EXPECT_EQ(5, number(kThreadTimer));
  EXPECT_EQ("f-16.opt", text(kAirModel));
  EXPECT_EQ("UNCLASSIFIED", text(kClassificationField));
  EXPECT_EQ("Jan 1 1970 00:00:00.00", text(kOffsetTime));
  EXPECT_EQ("0", text(kCurrentEntities));

  // The connection settings can be edited while there is no connection. The offset, classification
  // and reference fields are enabled here too because restamping and appending are still off.
  for (void* w : {field(kIpField), spinner(kPort), field(kInterfaceField), spinner(kTtl), button(kConnect),
                  button(kReset), button(kLoad), button(kConfig), field(kOffsetTime), field(kClassificationField),
                  colorWell(), field(kReferenceYear), field(kReferenceAltitude), field(kGroundModel),
                  checkButton(kRestamp), checkButton(kAppend), button(kSave), button(kRules), button(kModels)})
    EXPECT_TRUE(enabled(w)) << widget(w).text;
  // The counter fields display values and take no input, and Disconnect has nothing to act on yet.
  for (void* w : {button(kDisconnect), field(kCurrentEntities), field(kTotalZombies)})
    EXPECT_FALSE(enabled(w)) << widget(w).text;

  // With Restamp Time and Append Data on, the offset and the scenario fields go.
  prefs().useTimeOfArrival = true;
  prefs().appendScenario = true;
  refresh();
  for (void* w : {field(kOffsetTime), field(kClassificationField), colorWell(), field(kReferenceYear),
                  field(kReferenceLatitude), field(kReferenceLongitude), field(kReferenceAltitude)})
    EXPECT_FALSE(enabled(w));
}

TEST_F(Dialog, TheRefreshShowsTheCountersAndTheStateWhileConnected)
{
  show();
  click(kConnect);
  // When the connection fails, engine() is null and the text of the first message box is printed
  // as the reason.
  ASSERT_NE(nullptr, engine()) << (messageBoxes().empty() ? "" : messageBoxes()[0].second);
  // No refresh() has run since the click, so the connect handler itself must disable these two.
  EXPECT_FALSE(enabled(checkButton(kRestamp)));
  EXPECT_FALSE(enabled(checkButton(kAppend)));
  // Two entities arrive first, then a shot and a radar emission one second later. The shot counts
  // as a message and the radar as an emission, so the entity counters stay at 2.
  sendAndTick({liveTest::viper(100.0), liveTest::bandit(100.0)});
  sendAndTick({liveTest::shot(101.0), liveTest::radar(101.0)});
  refresh();
  EXPECT_EQ("2", text(kCurrentEntities));
  EXPECT_EQ("2", text(kPeakEntities));
  EXPECT_EQ("2", text(kTotalEntities));
  EXPECT_EQ("1", text(kTotalMessages));
  EXPECT_EQ("1", text(kTotalEmissions));
  EXPECT_EQ("0", text(kTotalZombies));
  for (void* w : {field(kReferenceYear), field(kReferenceLatitude), field(kReferenceLongitude),
                  field(kReferenceAltitude), field(kOffsetTime), field(kIpField), spinner(kPort), spinner(kTtl),
                  field(kInterfaceField), button(kConnect), button(kReset), button(kLoad), button(kConfig),
                  checkButton(kRestamp), checkButton(kAppend)})
    EXPECT_FALSE(enabled(w)) << widget(w).text;
  // These stay usable during a connection: saving, rules, model mappings, the classification and
  // the timeouts can change while data arrives.
  for (void* w : {button(kDisconnect), button(kSave), button(kRules), button(kModels), field(kClassificationField),
                  colorWell(), spinner(kPlatformTimeout), checkButton(kVerbose), field(kSpaceModel)})
    EXPECT_TRUE(enabled(w)) << widget(w).text;

  // Close hides the dialog and keeps receiving.
  click(kClose);
  EXPECT_TRUE(widget(dialog()).hidden);
  EXPECT_NE(nullptr, engine());
  show();
  click(kDisconnect);
  EXPECT_EQ(nullptr, engine());
  // Checked before the refresh, so the disconnect handler must enable the button again by itself.
  // The counter and the Connect button are checked after it.
  EXPECT_TRUE(enabled(checkButton(kRestamp)));
  refresh();
  // With the engine gone the counters fall back to 0 rather than keeping the last values.
  EXPECT_EQ("0", text(kCurrentEntities));
  EXPECT_TRUE(enabled(button(kConnect)));
}

TEST_F(Dialog, ShowingTheDialogShowsTheCurrentCountsAtOnce)
{
  // Connected and receiving while the dialog is hidden: no periodic refresh fills it.
  ASSERT_EQ(0, view().actions().execute("Start DIS"));
  ASSERT_NE(nullptr, engine()) << (messageBoxes().empty() ? "" : messageBoxes()[0].second);
  sendAndTick({liveTest::viper(100.0), liveTest::bandit(100.0)});
  sendAndTick({liveTest::shot(101.0), liveTest::radar(101.0)});
  refresh();
  EXPECT_EQ("", text(kCurrentEntities)) << "nothing is refreshed while hidden";

  show();  // the "Show DIS" action, with no periodic callback after it
  EXPECT_EQ("2", text(kCurrentEntities));
  EXPECT_EQ("2", text(kTotalEntities));
  EXPECT_EQ("1", text(kTotalMessages));
  EXPECT_EQ("1", text(kTotalEmissions));
  EXPECT_EQ("127.0.0.1", text(kIpField));
  EXPECT_FALSE(enabled(button(kConnect)));

  // Hidden and shown again: the counts of the traffic since.
  click(kClose);
  // One more shot while hidden takes the message total from 1 to 2, which shows that hiding the
  // dialog does not stop the count.
  sendAndTick({liveTest::shot(102.0, 18)});
  show();
  EXPECT_EQ("2", text(kTotalMessages));

  // Choosing the Statistics page shows the current counts as well.
  sendAndTick({liveTest::shot(103.0, 19)});
  // Row 1 is the Statistics page. No periodic callback runs between the shot and the check, so
  // selecting the row must itself bring the total from 2 to 3.
  ASSERT_TRUE(driver_->selectRow(list(), 1)) << driver_->lastError();
  EXPECT_EQ("3", text(kTotalMessages));
}

TEST_F(Dialog, AnInvalidAddressIsRefusedWithAMessageBox)
{
  show();
  refresh();
  const std::vector<std::pair<std::string, bool>> addresses = {
      {"10.1.1.300", false}, {"", false}, {"not an address", false}, {"10.1.1.30", true}, {"239.1.2.3", true}};
  for (const auto& [address, accepted] : addresses)
  {
    // Taken anew for each address, so a refused entry is compared with the value in force just
    // before it, and its message box is counted from there.
    const std::string before = prefs().ipAddress;
    const std::size_t boxes = messageBoxes().size();
    type(kIpField, address);
    if (accepted)
    {
      EXPECT_EQ(address, prefs().ipAddress);
      EXPECT_EQ(boxes, messageBoxes().size());
      continue;
    }
    EXPECT_EQ(before, prefs().ipAddress) << address;
    ASSERT_EQ(boxes + 1, messageBoxes().size()) << address;
    EXPECT_EQ(std::make_pair(std::string("Error"), std::string("Invalid IP address")), messageBoxes().back());
  }
}

TEST_F(Dialog, SettingsReachTheRunningEngineAtOnce)
{
  show();
  refresh();
  setNumber(kPlatformTimeout, 30);
  EXPECT_EQ(30.0, prefs().platformTimeout) << "not connected: the preference only";
  click(kConnect);
  ASSERT_NE(nullptr, engine());
  refresh();
  setNumber(kPlatformTimeout, 31);
  setNumber(kEmissionTimeout, 40);
  setNumber(kExerciseFilter, 7);
  toggle(kVerbose);
  EXPECT_EQ(31.0, prefs().platformTimeout);
  // The parser holds its own timeout, so the preference and the parser are checked separately: a
  // handler that set just the preference would pass the line above and fail here.
  EXPECT_EQ(31.0, engine()->parser().platformTimeout());
  EXPECT_EQ(40.0, engine()->parser().emissionTimeout());
  EXPECT_EQ(7, engine()->parser().exerciseIdFilter());
  EXPECT_TRUE(engine()->parser().debugFlag());
  // The scenario's classification changes at once while connected.
  host().journal().clear();
  type(kClassificationField, "SECRET");
  ASSERT_TRUE(driver_->pickColor(colorWell(), 0xFF0000FFu)) << driver_->lastError();
  EXPECT_EQ("SECRET", prefs().classification);
  EXPECT_EQ(0xFF0000FFu, prefs().classificationColor);
  // The journal was cleared just before the two edits, so one entry of each id must come from
  // them; a repeated notification would make the count 2.
  EXPECT_EQ(1u, host().journal().withId(204).size());
  EXPECT_EQ(1u, host().journal().withId(206).size());
}

TEST_F(Dialog, EachSettingLandsInItsPreference)
{
  show();
  refresh();
  // 65535 is the highest port number that fits in 16 bits, so the spinner's range must reach it.
  setNumber(kPort, 65535);
  setNumber(kTtl, 32);
  setNumber(kDataLimit, 1000);
  setNumber(kPublisherTimeout, 120);
  setNumber(kWeaponPersistence, 25);
  setNumber(kThreadTimer, 10);
  // An empty interface is a valid setting and is stored, unlike an empty address, which is
  // refused, and an empty default model, which is ignored.
  type(kInterfaceField, "");
  toggle(kOverlay);
  type(kReferenceLatitude, "12.5");
  EXPECT_EQ(65535, prefs().port);
  EXPECT_EQ(32, prefs().ttl);
  EXPECT_EQ(1000.0, prefs().platformDataLimit);
  EXPECT_EQ(120.0, prefs().publisherTimeout);
  EXPECT_EQ(25u, prefs().weaponPersistence);
  EXPECT_EQ(10u, prefs().threadTimer);
  EXPECT_EQ("", prefs().networkInterface);
  EXPECT_TRUE(prefs().messageOverlay);
  refresh();
  // A refresh writes the preferences back into the widgets, so the port would jump back here if
  // the handler had not stored it.
  EXPECT_EQ(65535, number(kPort));

  // Restamp Time and Append Data disable their fields at once.
  toggle(kRestamp);
  EXPECT_TRUE(prefs().useTimeOfArrival);
  EXPECT_FALSE(enabled(field(kOffsetTime)));
  toggle(kAppend);
  EXPECT_TRUE(prefs().appendScenario);
  // No refresh() follows the toggle, so the check button's own handler must disable these.
  for (void* w : {field(kClassificationField), colorWell(), field(kReferenceYear), field(kReferenceAltitude)})
    EXPECT_FALSE(enabled(w));

  // A cleared default model keeps the old one.
  type(kSurfaceModel, "ship.opt");
  EXPECT_EQ("ship.opt", prefs().defaultSurfaceModel);
  // Clearing the field reaches the handler, which keeps ship.opt rather than storing an empty
  // model name.
  type(kSurfaceModel, "");
  EXPECT_EQ("ship.opt", prefs().defaultSurfaceModel);
}

TEST_F(Dialog, TheOffsetTimeIsReadInTheMonthDayForm)
{
  show();
  refresh();
  type(kOffsetTime, "Apr 5 2024 10:00:02.50");
  // The text is read as UTC: Apr 5 2024 00:00 is 1712275200, ten hours add 36000 and the seconds
  // add 2.5. The half second is exact in binary, so a plain equality check works.
  EXPECT_EQ(1712311202.5, prefs().offsetTime);
  testing::internal::CaptureStderr();
  type(kOffsetTime, "yesterday");
  EXPECT_EQ("Unable to parse the DIS offset time string: yesterday\n", testing::internal::GetCapturedStderr());
  // A text that cannot be parsed is reported on stderr and leaves the previous offset in force.
  EXPECT_EQ(1712311202.5, prefs().offsetTime);
  refresh();
  // The field still held the refused text; the refresh rewrites it from the preference, in the
  // same form that the parser reads.
  EXPECT_EQ("Apr 5 2024 10:00:02.50", text(kOffsetTime));
}

TEST_F(Dialog, TheAppendWatchDisconnectsWhenTheHostStopsPlayingLive)
{
  PIData::initializeScenario("host", 1, PIData::PINetworkProtocol_t(2), true);
  // The simulation clock mode is what counts as playing live here. It is set before the connection
  // is made, so the first callback finds nothing to stop.
  PIData::clockSetMode(PIData::PI_CLOCKMODE_SIMULATION, 0.0);
  prefs().appendScenario = true;
  ASSERT_EQ(0, view().actions().execute("Start DIS"));
  ASSERT_NE(nullptr, engine());
  refresh();
  EXPECT_NE(nullptr, engine()) << "still live";
  // Changing the clock mode alone does not disconnect; the next periodic callback sees it and
  // does.
  PIData::clockSetMode(PIData::PI_CLOCKMODE_REALTIME, 0.0);
  // The watch has to run in the callback even when the dialog is hidden, although the refresh of
  // the widgets is skipped then. The test makes sure it is in that state.
  ASSERT_TRUE(widget(dialog()).hidden);
  refresh();
  EXPECT_EQ(nullptr, engine()) << "disconnected while the dialog is hidden";
  // Disconnecting must also remove the timeouts it had registered, or one could fire after the
  // engine is gone.
  EXPECT_EQ(0u, pendingTimeouts());
}

TEST_F(Dialog, OptionsAreSavedLoadedAndReset)
{
  show();
  refresh();
  // Set directly in the preferences and not typed, so Save must take its values from the
  // preferences and not from the widgets.
  prefs().classification = "SAVED";
  click(kSave);
  EXPECT_EQ("SAVED", registry(host()).value("DIS_Classification"));
  prefs().classification = "CHANGED";
  click(kLoad);
  EXPECT_EQ("SAVED", prefs().classification);
  // No refresh() is called after the click, so Load has to update the fields itself; the same
  // holds for Reset below.
  EXPECT_EQ("SAVED", text(kClassificationField)) << "refreshed";
  prefs().entityModels["K:1D:2C:225C:1S:1S:3E:0"] = "f-16";
  click(kReset);
  EXPECT_EQ("UNCLASSIFIED", prefs().classification);
  EXPECT_EQ("UNCLASSIFIED", text(kClassificationField));
  // Reset restores the settings but leaves the entity mappings alone, so a loaded mapping file
  // survives it.
  EXPECT_EQ(1u, prefs().entityModels.size()) << "the mappings stay";
}

// One row per chooser button: the widget text that finds it, then what the file dialog must be
// asked with.
struct ChooserCase
{
  const char* button;
  const char* caption;
  const char* key;
  // Set for choosers of a default model, whose request must also carry the model file filter.
  bool modelChooser;
};

// Runs the same test for each row of the table while keeping the Dialog helpers.
class FileChooser : public Dialog, public ::testing::WithParamInterface<ChooserCase>
{
};

TEST_P(FileChooser, AsksWithItsCaptionAndTakesOnlyAReadableFile)
{
  const ChooserCase& c = GetParam();
  kestrixTest::TempDir dir;
  // The content is a valid configuration line, so the Config case can show that the file was read
  // and applied. In the other cases the test looks just at the path that was stored.
  const std::string readable = dir.write("file.txt", "DIS_Classification FROM CHOOSER\n");
  show();
  refresh();
  // Copied into a std::string so that the comparisons below look at the characters, not at the
  // pointers.
  const std::string button = c.button;
  // Reads the preference that the button under test changes. A button that is not one of the three
  // named falls through to the ground model, so another model chooser in the table would need its
  // own branch.
  const auto value = [&]() -> std::string {
    if (button == kConfig)
      return prefs().classification;
    if (button == kRules)
      return prefs().ruleFile;
    if (button == kModels)
      return prefs().modelFile;
    return prefs().defaultGroundModel;
  };
  const std::string before = value();

  auto& dialogs = view().fileDialogs();
  // The answer has to be scripted before the click, because the handler asks for the file during
  // the click.
  dialogs.scriptCancel();
  click(button);
  EXPECT_EQ(before, value()) << "cancelled";
  // This name is not created in the directory, so the chooser returns a path that cannot be read
  // and the handler must drop it.
  dialogs.scriptAnswer(dir.path("missing.txt"));
  click(button);
  EXPECT_EQ(before, value()) << "unreadable";
  dialogs.scriptAnswer(readable);
  click(button);
  if (button == kConfig)
    EXPECT_EQ("FROM CHOOSER", value());
  else
    EXPECT_EQ(readable, value());
  // The cancelled and the unreadable attempts count too: the dialog must have been asked once per
  // click, with the same caption, key and group.
  ASSERT_EQ(3u, dialogs.requests().size());
  for (const auto& request : dialogs.requests())
  {
    EXPECT_EQ(c.caption, request.caption);
    EXPECT_EQ(c.key, request.key);
    EXPECT_EQ("SETTINGS", request.group);
    EXPECT_FALSE(request.flag);
    if (c.modelChooser)
    {
      EXPECT_NE(std::string::npos, request.filter.find("KORVID Model Files (*.opt,"));
    }
  }
}

// The last case spells out its button text because there is no constant for it; value() reaches
// the ground model through its final return.
INSTANTIATE_TEST_SUITE_P(
    Table, FileChooser,
    ::testing::Values(ChooserCase{kConfig, "Open Configuration File", "LastDISConfigDir", false},
                      ChooserCase{kRules, "Open Rule File", "LastRuleConfigDir", false},
                      ChooserCase{kModels, "Open DIS Model Mapping File", "LastDISModelConfigDir", false},
                      ChooserCase{"Ground Model...\tDefault KORVID model to associate to a platform based on the DIS "
                                  "domain",
                                  "Select a Default Ground Model", "LastModelConfigDir", true}));

TEST_F(Dialog, TheFileFieldsLoadWhatIsTyped)
{
  kestrixTest::TempDir dir;
  const std::string cfg = dir.write("site.cfg", "DIS_Classification TYPED\n");
  const std::string models = dir.write("models.dis", "DIS 1.2.225.1.1.3.0 f-16\n");
  show();
  refresh();
  type(kConfigField, cfg);
  EXPECT_EQ("TYPED", prefs().classification);
  EXPECT_EQ("TYPED", text(kClassificationField)) << "refreshed";
  type(kModelFileField, models);
  // The seven numbers of the file's type, 1.2.225.1.1.3.0, appear in the same order in the key,
  // each behind its letter: K:1, D:2, C:225, C:1, S:1, S:3, E:0 once the separators are read that
  // way.
  EXPECT_EQ("f-16", prefs().entityModels.at("K:1D:2C:225C:1S:1S:3E:0"));
  // A typed rule file is stored even if it does not exist, whereas the Rules chooser drops a file
  // it cannot read.
  type(kRuleField, "/no/such.rul");
  EXPECT_EQ("/no/such.rul", prefs().ruleFile) << "taken as typed";
}

// The Models page says what the model mapping file did: a file refused or not read is
// never shown as if loaded.
TEST_F(Dialog, TheModelsPageTellsWhatTheMappingFileDid)
{
  kestrixTest::TempDir dir;
  // Two valid lines here, none in the second file, and one valid and one bad line in the third, to
  // bring out the loaded, refused and partly loaded messages.
  const std::string good = dir.write("good.dis", "DIS 1.2.225.1.1.3.0 f-16\nDIS 1.1.225.0.0.0.0 tank\n");
  const std::string other = dir.write("other.dis", "this is no mapping file\nnor is this\n");
  const std::string partly = dir.write("partly.dis", "DIS 1.2.225.1.1.3.0 f-15\nnonsense\n");
  show();
  refresh();
  EXPECT_EQ("", text(kModelFileStatus));
  EXPECT_FALSE(enabled(field(kModelFileStatus)));
  ::testing::internal::CaptureStderr();
  type(kModelFileField, good);
  EXPECT_EQ("Loaded 2 mappings", text(kModelFileStatus));
  type(kModelFileField, other);
  // A refused file must not empty the table: the 2 mappings from the first file stay, and the
  // message says so.
  EXPECT_EQ("Refused: no mapping line (\"DIS <type> <model>\") in the file (2 mappings held are kept)",
            text(kModelFileStatus));
  type(kModelFileField, dir.path("missing.dis"));
  EXPECT_EQ("Not loaded: no such file (2 mappings held are kept)", text(kModelFileStatus));
  // The path of the directory itself, which exists but is not a file, so it must get a message of
  // its own.
  type(kModelFileField, dir.path());
  EXPECT_EQ("Not loaded: it is a folder, not a file (2 mappings held are kept)", text(kModelFileStatus));
  type(kModelFileField, partly);
  // The count is that of the new file, not a sum with the 2 held before. One valid line gives the
  // singular "mapping", and the other line is reported as skipped.
  EXPECT_EQ("Loaded 1 mapping, 1 line skipped", text(kModelFileStatus));
  type(kModelFileField, "");
  // Clearing the path clears the status too, so the message of the previous file does not linger.
  EXPECT_EQ("", text(kModelFileStatus));
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(enabled(field(kModelFileStatus))) << "shown, never typed in";
}

// Help opens the document with the desktop's opener, as one argument, through no shell.
TEST_F(Dialog, HelpOpensTheDocumentWithoutAShell)
{
  kestrixTest::TempDir dir;
  const std::string log = dir.path("opened.txt");
  // The opener writes its arguments aside and then moves them into place: the log
  // appears whole, never half written.
  const std::string opener =
      dir.write("xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log + ".part'; done\nmv '" +
                                log + ".part' '" + log + "'\n");
  // The opener must be executable, or the search through PATH would not run it.
  ASSERT_EQ(0, ::chmod(opener.c_str(), 0755));
  // Kept so that PATH can be put back at the end, as the change affects the whole process. getenv
  // returns null for an unset variable, which a std::string must not be built from.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);
  // The directory name holds spaces, a semicolon and a $( ) form. A shell given this text would
  // run the touch commands and create the files "injected" and "sub"; passed as a plain argument
  // it stays a name.
  const std::string korvidDir = dir.path() + "/k;touch " + dir.path("injected") + ";$(touch " + dir.path("sub") + ")";
  ::setenv("KORVID_DIR", korvidDir.c_str(), 1);
  show();
  click(kHelp);
  // The opener runs as a separate process, so its log may appear some time after the click
  // returns.
  ASSERT_TRUE(liveTest::waitFor([&] { return std::ifstream(log).good(); }));
  std::ifstream in(log);
  std::stringstream opened;
  opened << in.rdbuf();
  // The opener writes one line per argument, so a path split at its spaces would give several
  // lines instead of this single one.
  EXPECT_EQ("file://" + korvidDir + "/doc/DIS/KORVID_DIS_Plugin.pdf\n", opened.str());
  // These two files exist only if some shell interpreted the directory name.
  EXPECT_FALSE(std::ifstream(dir.path("injected")).good());
  EXPECT_FALSE(std::ifstream(dir.path("sub")).good());

  ::unsetenv("KORVID_DIR");
  testing::internal::CaptureStderr();
  // Without KORVID_DIR there is no path to build, so the click must end in the error text on
  // stderr.
  click(kHelp);
  EXPECT_EQ("Error Loading Documentation: Environment variable KORVID_DIR is not defined, unable to find "
            "KORVID_DIS_Plugin.pdf\n",
            testing::internal::GetCapturedStderr());
  ::setenv("PATH", oldPath.c_str(), 1);
}
}
