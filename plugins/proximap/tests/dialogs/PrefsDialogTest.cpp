// The preferences dialog on the test main's FOX application: every widget edits the
// settings at once and follows them back; settings files, recent files, the colour
// dialog, help and the track pages.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <fox-1.6/fx.h>

#include "foxwidgets/FUColorSelector.h"
#include "foxwidgets/FUColorWell.h"
#include "foxwidgets/FUUnitWidgets.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/FilterFrame.h"
#include "plugins/proximap/SRTPrefsDialog.h"
#include "plugins/proximap/SRTSelectPlatformsFrame.h"
#include "plugins/proximap/tests/dialogs/DialogTestSupport.h"

using namespace FX;

namespace
{
using proximapTest::DialogTest;
using proximapTest::ScopedEnv;

// Works the preferences dialog the way a user would and compares the tool's settings after each
// step. Widgets are found by their label text, commands are sent as FOX messages, and an update
// message makes a widget take over the current setting, so each direction is tested on its own.
// Steps that open a modal dialog queue their answer in the responder first, because the call
// returns only after that dialog has closed. The dialog edits the same settings object and filter
// that the tool uses, so a change in it can reach the fence.
class PrefsDialogTest : public DialogTest
{
protected:
  // The base fixture comes first: it builds the tool, whose settings and category filter manager
  // are handed to the dialog here. The owner window must exist too, as the dialog is built on it.
  void SetUp() override
  {
    DialogTest::SetUp();
    owner = std::make_unique<foxtest::Stage>();
    owner->show();
    prefs = new SRTPrefsDialog(owner->window(), tool.get(), &settings(), tool->categoryFilterManager());
    prefs->create();
  }
  // The dialog goes while its owner, the tool and the settings still stand, because its destructor
  // stores the track pages' choices in the settings. A test that has deleted the dialog itself
  // must have set `prefs` to null, which makes this delete do nothing.
  void TearDown() override
  {
    delete prefs;
    prefs = nullptr;
    owner.reset();
    DialogTest::TearDown();
  }

  // The cast is not checked: the first label, button or menu entry with this text must really be a
  // check button. A text that is not found gives null.
  FXCheckButton* check(const std::string& text) { return static_cast<FXCheckButton*>(findLabelled(prefs, text)); }
  FXButton* button(const std::string& text) { return static_cast<FXButton*>(findLabelled(prefs, text)); }
  // The widget right after the label `text` in its grid.
  FXWindow* after(const std::string& text)
  {
    FXWindow* label = findLabelled(prefs, text);
    return label != nullptr ? label->getNext() : nullptr;
  }
  // A user's click on a check button: it flips and tells its target.
  void click(FXCheckButton* box)
  {
    // setCheck() does not tell the target by itself, so the command is sent by hand, with the new
    // state as the message data just as FOX passes it. The box needs a target.
    box->setCheck(!box->getCheck());
    box->getTarget()->handle(box, FXSEL(SEL_COMMAND, box->getSelector()), reinterpret_cast<void*>(static_cast<FXival>(box->getCheck())));
  }

  std::unique_ptr<foxtest::Stage> owner;
  SRTPrefsDialog* prefs = nullptr;
  // Answers modal dialogs and keeps their titles and texts. Answers are queued with then() before
  // the message that opens the dialog; one queued afterwards would come too late.
  foxtest::Responder responder;
};

TEST_F(PrefsDialogTest, ChecksFollowTheSettingsAndWriteThemBack)
{
  struct Row
  {
    const char* text;
    // A pointer to member lets one loop read and write a different flag for each row.
    bool SRTSettings::*field;
  };
  const Row rows[] = {{"Draw lines for each association", &SRTSettings::drawLines},
                      {"Automatically enable graphics on new pairs", &SRTSettings::autoEnableGraphics},
                      {"Include Altitude Text", &SRTSettings::includeAltitude},
                      {"Include Vertical Datum Text", &SRTSettings::includeVerticalDatum},
                      {"Use Heading To Reference", &SRTSettings::useToRefHeading},
                      {"Use Magnetic Heading", &SRTSettings::useMagVar},
                      {"Use MSL Altitude", &SRTSettings::useMslAlt}};
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.text);
    FXCheckButton* box = check(row.text);
    ASSERT_NE(nullptr, box);
    const bool before = settings().*row.field;
    // The update comes before the click, since click() flips what the box shows. A box out of step
    // with the setting would send the old value again.
    update(box);
    EXPECT_EQ(before, box->getCheck() == TRUE);
    click(box);
    EXPECT_EQ(!before, settings().*row.field);
    settings().*row.field = before;  // changed elsewhere: shows at the next update
    update(box);
    EXPECT_EQ(before, box->getCheck() == TRUE);
  }
}

TEST_F(PrefsDialogTest, TheAltitudeAndDatumTextsAreOnlyOfferedWithLinesAndAltitude)
{
  FXCheckButton* altitude = check("Include Altitude Text");
  FXCheckButton* datum = check("Include Vertical Datum Text");
  struct Row
  {
    bool lines, altitude;
    bool altitudeEnabled, datumEnabled;
  };
  // Lines alone decide about the altitude box, lines and altitude together about the datum box. In
  // the second row altitude is off, yet its box stays enabled so that it can be switched on; in
  // the third altitude is still on, but without lines both are disabled.
  const Row rows[] = {{true, true, true, true}, {true, false, true, false}, {false, true, false, false},
                      {false, false, false, false}};
  for (const Row& row : rows)
  {
    settings().drawLines = row.lines;
    settings().includeAltitude = row.altitude;
    update(altitude);
    update(datum);
    EXPECT_EQ(row.altitudeEnabled, altitude->isEnabled() == TRUE);
    EXPECT_EQ(row.datumEnabled, datum->isEnabled() == TRUE);
  }
}

TEST_F(PrefsDialogTest, ThePrecisionSpinnerStaysWithinZeroToEight)
{
  auto* spinner = static_cast<FXSpinner*>(after("Precision:"));
  ASSERT_TRUE(spinner->isMemberOf(FXMETACLASS(FXSpinner)));
  FXint low = 0;
  FXint high = 0;
  spinner->getRange(low, high);
  EXPECT_EQ(0, low);
  EXPECT_EQ(8, high);
  // The spinner clamps to its range before it tells its target, so 12 arrives in the settings as 8
  // and -3 as 0.
  spinner->setValue(12, TRUE);
  EXPECT_EQ(8, settings().precision);
  spinner->setValue(-3, TRUE);
  EXPECT_EQ(0, settings().precision);
  settings().precision = 5;
  update(spinner);
  EXPECT_EQ(5, spinner->getValue());
}

TEST_F(PrefsDialogTest, UnitListBoxesExchangeUnitCodes)
{
  auto* range = static_cast<FUDistanceUnitsListBox*>(after("Range Units:"));
  auto* altitude = static_cast<FUDistanceUnitsListBox*>(after("Altitude Units:"));
  // A full refresh is needed here, as an update sent to the list box alone does not reach the list
  // inside its drop-down, through which the units are set.
  refresh();
  EXPECT_EQ(UTILS::UNITS_KILOYARDS, range->getDistanceUnits());
  EXPECT_EQ(UTILS::UNITS_FEET, altitude->getDistanceUnits());
  range->setDistanceUnits(UTILS::UNITS_NAUTICAL_MILES, true);
  // The settings hold plain numbers, so the codes are written out: a change in the numbering of
  // the units would show here.
  EXPECT_EQ(26, settings().distanceUnits);
  altitude->setDistanceUnits(UTILS::UNITS_METERS, true);
  EXPECT_EQ(20, settings().altitudeUnits);
}

TEST_F(PrefsDialogTest, AColourDraggedInTheColourDialogReachesTheSettingAtEachChange)
{
  auto* well = static_cast<FUColorWell*>(after("Stipple Color 1:"));
  ASSERT_TRUE(well->isMemberOf(FXMETACLASS(FUColorWell)));
  update(well);
  EXPECT_EQ(SRTSettings::toFoxColor(settings().stipple1Color), well->getRGBA());
  std::vector<unsigned int> seen;
  // Runs while the colour dialog is open. Each change is followed by a look at the setting, before
  // the dialog is accepted, which proves that the colour does not wait for the OK button.
  responder.then([this, &seen](FXWindow* modal) {
    auto* dialog = static_cast<FUColorDialog*>(modal);
    for (FXColor color : {FXRGBA(10, 20, 30, 255), FXRGBA(40, 50, 60, 255)})
    {
      dialog->handle(dialog->getColorSelector(), FXSEL(SEL_CHANGED, FUColorDialog::ID_COLORSELECTOR),
                     reinterpret_cast<void*>(static_cast<FXuval>(color)));
      seen.push_back(settings().stipple1Color);
    }
    // Ends the modal run; without it the double-click below would not return.
    dialog->handle(dialog, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
  });
  well->handle(well, FXSEL(SEL_DOUBLECLICKED, 0), nullptr);
  // The setting holds red in the highest byte and alpha in the lowest: 10, 20, 30, 255 become 0A,
  // 14, 1E, FF. FOX orders its colours differently on some platforms, hence toFoxColor() in the
  // check above.
  EXPECT_EQ((std::vector<unsigned int>{0x0A141EFFu, 0x28323CFFu}), seen);
  EXPECT_EQ(0x28323CFFu, settings().stipple1Color);

  // The dialog colours go through their setters.
  auto* text = static_cast<FUColorWell*>(after("Text Color:"));  // the graphics' text colour comes first
  // An alpha of 4 shows that the fourth byte is carried over too and not forced to opaque.
  text->setRGBA(FXRGBA(1, 2, 3, 4), TRUE);
  EXPECT_EQ(0x01020304u, settings().textColor);
  auto* background = static_cast<FUColorWell*>(after("Background Color:"));
  background->setRGBA(FXRGBA(5, 6, 7, 8), TRUE);
  EXPECT_EQ(0x05060708u, settings().dialogBackgroundColor());
}

TEST_F(PrefsDialogTest, AlwaysOnTopGoesThroughTheSetterThatTellsTheListeners)
{
  FXCheckButton* top = check("Always On Top");
  update(top);
  EXPECT_TRUE(top->getCheck());
  // The box was brought up to date first and is checked, so this click sends "off".
  click(top);
  EXPECT_FALSE(settings().windowOnTop());
}

TEST_F(PrefsDialogTest, TheDialogFontLabelShowsTheSettingsFontAsFaceAndSize)
{
  FXLabel* label = prefs->dialogFontLabel();
  FXFont font(foxtest::app(), settings().dialogFont().c_str());
  // FOX gives font sizes in tenths of a point, so a size of 90 is shown as "9.0" after the face
  // name.
  EXPECT_EQ(font.getName() + " " + FXStringVal(font.getSize() / 10.0, 1, FALSE), label->getText());
  responder.then(foxtest::cancel());  // the font dialog, cancelled: nothing changes
  const std::string before = settings().dialogFont();
  prefs->handle(button("Choose..."), FXSEL(SEL_COMMAND, SRTPrefsDialog::ID_DIALOG_FONT), nullptr);
  EXPECT_EQ(before, settings().dialogFont());
  ASSERT_EQ(1u, responder.seen().size());
  EXPECT_EQ("Select List Font", responder.seen()[0].title);
}

TEST_F(PrefsDialogTest, SavingXWritesXSrtAndListsItFirstAmongRecentFiles)
{
  foxtest::TempDir dir;
  responder.then(foxtest::chooseFile(dir.file("x")));
  prefs->handle(button("Save Settings..."), FXSEL(SEL_COMMAND, SRTPrefsDialog::ID_SAVE_SETTINGS), nullptr);
  EXPECT_TRUE(std::filesystem::exists(dir.file("x.srt")));
  // Recent files are counted from 1, with the newest first. The name has the added extension, as
  // the file on disk does.
  EXPECT_EQ(FXString(dir.file("x.srt").c_str()), prefs->recentFiles().getFile(1));

  // Moves the range away from the saved 4000, so that loading has something visible to restore.
  settings().range = 1.0;
  responder.then(foxtest::chooseFile(dir.file("x.srt")));
  prefs->handle(button("Load Settings..."), FXSEL(SEL_COMMAND, SRTPrefsDialog::ID_LOAD_SETTINGS), nullptr);
  EXPECT_EQ(4000.0, settings().range);

  // A cancelled dialog does nothing.
  responder.then(foxtest::cancel());
  prefs->handle(button("Save Settings..."), FXSEL(SEL_COMMAND, SRTPrefsDialog::ID_SAVE_SETTINGS), nullptr);
  // No dialog appeared without a queued answer, so neither the saving and loading nor the
  // cancelled dialog led to an error box.
  EXPECT_EQ(0, responder.unexpected());
}

TEST_F(PrefsDialogTest, ARecentFileDeletedMeanwhileIsReportedAndStaysListed)
{
  foxtest::TempDir dir;
  const std::string path = dir.write("gone.srt", "[SETTINGS]\nRange=10\n");
  prefs->recentFiles().appendFile(path.c_str());
  // Deleted after it was listed, so the menu entry points to nothing when it is chosen.
  std::remove(path.c_str());
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  prefs->recentFiles().handle(nullptr, FXSEL(SEL_COMMAND, FXRecentFiles::ID_FILE_1), nullptr);
  ASSERT_EQ(1u, responder.seen().size());
  EXPECT_EQ("Error Dialog", responder.seen()[0].title);
  EXPECT_EQ("The selected file (" + path + ") could not be found.", responder.seen()[0].text);
  EXPECT_EQ(FXString(path.c_str()), prefs->recentFiles().getFile(1));
  EXPECT_EQ(4000.0, settings().range);

  // One that exists is loaded.
  const std::string here = dir.write("here.srt", "[SETTINGS]\nRange=12\n");
  // Appending puts the file at the front, so ID_FILE_1 now means this file and no longer the
  // deleted one.
  prefs->recentFiles().appendFile(here.c_str());
  prefs->recentFiles().handle(nullptr, FXSEL(SEL_COMMAND, FXRecentFiles::ID_FILE_1), nullptr);
  EXPECT_EQ(12.0, settings().range);
}

TEST_F(PrefsDialogTest, ARecentFileThatIsNoSettingsFileIsNamedInAnErrorBox)
{
  foxtest::TempDir dir;
  // The file can be read and even has a Range entry, but under another section. The range must
  // therefore stay at 4000 and not become 10.
  const std::string other = dir.write("other.srt", "[OTHER]\nRange=10\n");
  prefs->recentFiles().appendFile(other.c_str());
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  ::testing::internal::CaptureStderr();
  prefs->recentFiles().handle(nullptr, FXSEL(SEL_COMMAND, FXRecentFiles::ID_FILE_1), nullptr);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(1u, responder.seen().size());
  EXPECT_EQ("Smart Range Tool Error", responder.seen()[0].title);
  EXPECT_EQ("Cannot load the settings file " + other +
                ":\nit holds no [SETTINGS] section: no Smart Range Tool settings file.\nThe settings stay as they were.",
            responder.seen()[0].text);
  // The same reason goes to stderr as a single line, while the box breaks it over three.
  EXPECT_EQ("Smart Range Tool: cannot load the settings file " + other +
                ": it holds no [SETTINGS] section: no Smart Range Tool settings file; the settings stay as they were.\n",
            err);
  EXPECT_EQ(4000.0, settings().range);
}

TEST_F(PrefsDialogTest, TheNoRecentFilesEntryShowsExactlyWhileTheListIsEmpty)
{
  // FXRecentFiles keeps its list in the application's registry, which the tests share, so entries
  // of another test may still be there.
  prefs->recentFiles().clear();
  FXWindow* none = findLabelled(prefs->recentFilesMenu(), "(No Recent Files)");
  FXWindow* clear = findLabelled(prefs->recentFilesMenu(), "Clear recent files");
  ASSERT_NE(nullptr, none);
  ASSERT_NE(nullptr, clear);
  // The entries show or hide themselves in answer to update messages, so the menu is updated after
  // each change of the list before it is looked at.
  updateAll(prefs->recentFilesMenu());
  updateAll(prefs->recentFilesMenu());
  EXPECT_TRUE(none->shown());
  EXPECT_FALSE(clear->shown());
  EXPECT_FALSE(none->isEnabled());
  prefs->recentFiles().appendFile("/tmp/some.srt");
  updateAll(prefs->recentFilesMenu());
  updateAll(prefs->recentFilesMenu());
  EXPECT_FALSE(none->shown());
  EXPECT_TRUE(clear->shown());
  // Leaves the shared list empty for the tests that follow. The path was never opened, just
  // listed.
  prefs->recentFiles().clear();
}

TEST_F(PrefsDialogTest, HelpWithoutItsFolderShowsTheLaunchersMessage)
{
  // Without this variable the help folder cannot be located, so the launcher reports an error
  // instead of opening anything.
  ScopedEnv noDir("KORVID_DIR", nullptr);
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  prefs->handle(button("Help..."), FXSEL(SEL_COMMAND, SRTPrefsDialog::ID_HELP), nullptr);
  ASSERT_EQ(1u, responder.seen().size());
  EXPECT_EQ("Smart Range Tool Error", responder.seen()[0].title);
  EXPECT_NE(std::string::npos, responder.seen()[0].text.find("KORVID_DIR")) << responder.seen()[0].text;
}

TEST_F(PrefsDialogTest, PagesFollowShowPageAndTheAutomaticFilterEditsTheSettingsFilter)
{
  for (SRTPrefsDialog::Pages page : {SRTPrefsDialog::ABOUT, SRTPrefsDialog::PRESET_TRACK_SETTINGS,
                                     SRTPrefsDialog::GENERAL_PREFERENCES})
  {
    prefs->showPage(page);
    EXPECT_EQ(page, prefs->shutter()->getCurrent());
  }
  // The frame holds the settings' own filter and no copy, so setting the regex on the settings
  // below is the same as editing it in the frame.
  EXPECT_EQ(settings().autoPopulateFilter, prefs->autoFilterFrame()->filter());

  // A change of the filter recalculates the fence at once.
  const auto ref = platform("Ref", 0.0, 0.0);
  // 0.001 degrees of latitude is about 111 m, well within the 4000 m range, so only the filter can
  // take this platform out of the fence.
  const auto near = platform("Near", 0.001, 0.0);
  settings().setReference(ref);
  tool->calculateFence();
  ASSERT_EQ(1u, tool->fencedTracks().count(near));
  settings().autoPopulateFilter->setRegex("^Ref$");
  // Stands for the frame telling the dialog of an edit. The test does not call calculateFence()
  // again, so the new fence comes from this message.
  prefs->handle(prefs->autoFilterFrame(), FXSEL(SEL_COMMAND, SRTPrefsDialog::ID_AUTO_FILTER), nullptr);
  EXPECT_EQ(0u, tool->fencedTracks().count(near));
}

TEST_F(PrefsDialogTest, TheTrackPagesStartFromAndStoreTheirEntityStateChoices)
{
  // The fixture's dialog goes before the settings are changed: its destructor stores its own
  // choices and would overwrite them. The new dialog reads them when it is built.
  delete prefs;
  settings().referenceTrackFilter = PUCategoryFilter::FilterFrame::NOT_ACTIVE;
  settings().presetTrackFilter = PUCategoryFilter::FilterFrame::ACTIVE_AND_NOT_ACTIVE;
  prefs = new SRTPrefsDialog(owner->window(), tool.get(), &settings(), tool->categoryFilterManager());
  prefs->create();
  EXPECT_EQ(PUCategoryFilter::FilterFrame::NOT_ACTIVE, prefs->referenceFrame()->entityStateFilter());
  EXPECT_EQ(PUCategoryFilter::FilterFrame::ACTIVE_AND_NOT_ACTIVE, prefs->presetFrame()->entityStateFilter());
  prefs->presetFrame()->setEntityStateFilter(PUCategoryFilter::FilterFrame::ACTIVE);
  // Deleting the dialog is what stores the choices. The reference page was not touched and must
  // write back the value it started from.
  delete prefs;
  prefs = nullptr;
  EXPECT_EQ(PUCategoryFilter::FilterFrame::NOT_ACTIVE, settings().referenceTrackFilter);
  EXPECT_EQ(PUCategoryFilter::FilterFrame::ACTIVE, settings().presetTrackFilter);
}
}
