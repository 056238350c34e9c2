// The smart range dialog on the test main's FOX application: its rows, the reference
// chooser and values, the range field and its timer, sorting, check boxes and the
// graphics they switch, the right-click menu, styles and the stored layout.

#include <cmath>
#include <cstring>
#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>
#include <fox-1.6/fxkeys.h>

#include "foxwidgets/FUCheckIconList.h"
#include "foxwidgets/FUListBox.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataEntities.h"
#include "plugins/proximap/SRTCache.h"
#include "plugins/proximap/SRTSelectPlatformsFrame.h"
#include "plugins/proximap/SmartRangeDialog.h"
#include "foxwidgets/tests/TextsWhole.h"
#include "plugins/proximap/tests/dialogs/DialogTestSupport.h"

using namespace FX;

namespace
{
using proximapTest::DEG;
using proximapTest::DialogTest;

const std::string D = "\xC2\xB0";  // the degree sign in UTF-8
// Length of a degree of latitude at the equator, where the reference stands: 1000 m north becomes
// 1000 / 110574 = 0.009044 degrees.
constexpr double METRES_PER_DEGREE_LATITUDE = 110574.0;

// Answers a popup menu: chooses its entry "Manage...".
foxtest::Responder::Answer chooseManage(std::string* seen)
{
  // The first menu command found among the popup's children is taken, whatever it is called; its
  // caption goes to seen, so the caller has to compare it with the text it expects.
  return [seen](FXWindow* modal) {
    for (FXWindow* child = modal->getFirst(); child != nullptr; child = child->getNext())
    {
      if (!child->isMemberOf(FXMETACLASS(FXMenuCommand)))
        continue;
      auto* command = static_cast<FXMenuCommand*>(child);
      *seen = command->getText().text();
      // The command's message is sent straight to its target, so the handler runs as after a
      // click, without pointer events. The popup is taken down first, as a handler may open a
      // window of its own.
      FXObject* target = command->getTarget();
      const FXSelector message = command->getSelector();
      static_cast<FXPopup*>(modal)->popdown();
      target->handle(command, FXSEL(SEL_COMMAND, message), nullptr);
      return;
    }
    // With no command in the menu the popup is still closed and seen stays as the caller passed
    // it, which makes the caller's comparison fail rather than leave the menu open.
    static_cast<FXPopup*>(modal)->popdown();
  };
}

// Fixture that owns one dialog at a time, built on the base class's tool and the shared main
// window. A test sets up platforms and settings, calls build(), and then drives the dialog by
// sending it the FOX messages its widgets would send.
class SmartRangeDialogTest : public DialogTest
{
protected:
  // The dialog was built with the tool's raw pointer, so it is deleted before the base class
  // cleans up. A test that deleted the dialog itself must have set the pointer to null, which
  // makes this delete harmless.
  void TearDown() override
  {
    delete dialog;
    dialog = nullptr;
    DialogTest::TearDown();
  }

  // Replaces any dialog built before, so widget pointers taken from the old one are invalid
  // afterwards. Calling it twice in a test shows what a new dialog takes over from the settings.
  SmartRangeDialog* build()
  {
    delete dialog;
    dialog = new SmartRangeDialog(foxtest::mainWindow(), tool.get());
    dialog->create();
    return dialog;
  }

  // The reference at (0, 0) and platforms north of it, as the cache holds them.
  void choose(std::uint64_t reference)
  {
    // The order matters: the fence is worked out for the reference just set, and the lists are
    // filled from that result. With the steps swapped the rows would show the state for the former
    // reference.
    settings().setReference(reference);
    tool->calculateFence();
    dialog->refreshLists();
  }
  // Imitates the list box's command message, which carries the row index in its pointer argument.
  // Row 0 disables the reference; candidates start at row 1. The chooser's own current item is not
  // touched here.
  void chooseRow(FXint index) { dialog->handle(dialog->referenceChooser(), FXSEL(SEL_COMMAND, SmartRangeDialog::ID_REF_TRACK), reinterpret_cast<void*>(static_cast<FXival>(index))); }
  // Places a platform due north of (0, 0) and returns its id. The speed is positive northwards, so
  // a negative one brings the platform towards a reference at the origin: -10 gives course 180.
  std::uint64_t north(const std::string& name, double metres, double alt = 0.0, double northSpeed = 0.0)
  {
    return platform(name, metres / METRES_PER_DEGREE_LATITUDE, 0.0, alt, 0.0, northSpeed);
  }
  // The label is updated before it is read, so a setting changed just before shows in the text
  // without running the event loop.
  std::string label(FXLabel* l)
  {
    update(l);
    return l->getText().text();
  }
  // Lets the dialog handle a right click as if the widget had reported it, with the widget's own
  // selector in the message. The answer has to be queued before the event is sent, because the
  // menu opens while the event is being handled.
  void rightClickOn(FXWindow* widget, std::string* seen)
  {
    responder.then(chooseManage(seen));
    FXEvent event;
    event.type = SEL_RIGHTBUTTONRELEASE;
    event.root_x = 100;
    event.root_y = 100;
    dialog->handle(widget, FXSEL(SEL_RIGHTBUTTONRELEASE, widget->getSelector()), &event);
  }

  // Owned by the fixture; null before build() and after deletion.
  SmartRangeDialog* dialog = nullptr;
  // Holds the queued answers to popups and counts those that came up without one.
  foxtest::Responder responder;
};

// Checks whole rows, tabs included, first with the default units and true angles, then with
// metres, MSL heights and magnetic angles.
TEST_F(SmartRangeDialogTest, RowsReadNameCourseSpeedAltitudeClosingBearingsAndRange)
{
  const auto ref = north("Ref", 0.0);
  // Gives each column a value that can be recognised: 10 m/s is 19.44 knots and reads 19, 100 m is
  // 328.084 feet, and 1000 m is 1.094 thousand yards. It flies south towards the reference, which
  // reads UD.
  const auto preset = north("Preset", 1000.0, 100.0, -10.0);
  // The empty name reads NOT SET. Moving away from the reference gives DD, and 2000 m reads 2.187.
  const auto fenced = north("", 2000.0, 0.0, 10.0);
  build();
  settings().presetList.insert(preset);
  choose(ref);
  tool->calculateFence();  // the reference is watched now
  dialog->refreshLists();
  EXPECT_EQ((std::vector<std::string>{"Preset\t180" + D + " T\t19\t328.084 HAE\tUD\t0" + D + " / 180" + D + " T\t1.094"}),
            rows(dialog->presetList()));
  ASSERT_EQ(1, dialog->autoList()->getNumItems());
  EXPECT_EQ("NOT SET\t0" + D + " T\t19\t0.000 HAE\tDD\t0" + D + " / 180" + D + " T\t2.187",
            rows(dialog->autoList())[0]);
  // An id that belongs to no platform gives a single plain text without any column separators.
  EXPECT_EQ(FXString("Track not found"), dialog->getListText(999999));

  settings().useMagVar = true;
  settings().useMslAlt = true;
  settings().precision = 2;
  // Code 20 shows metres for both units, so 1000 m and 100 m appear unconverted, with the two
  // decimals set above.
  settings().distanceUnits = 20;
  settings().altitudeUnits = 20;
  // The expected angles come from the tool's own conversion and are rounded to whole degrees, so
  // the test does not depend on the variance the host happens to give.
  const int course = static_cast<int>(std::lround(tool->toMagnetic(M_PI) / DEG));
  const int from = static_cast<int>(std::lround(tool->toMagnetic(0.0) / DEG));
  EXPECT_EQ("Preset\t" + std::to_string(course) + D + " M\t19\t100.00 MSL\tUD\t" + std::to_string(from) + D +
                " / " + std::to_string(course) + D + " M\t1000.00",
            std::string(dialog->getListText(preset).text()).substr(0));

  // A host that gives no magnetic variance: the magnetic angles show as unknown.
  host().serve(
      403, korvStandin::RecordKind::CatchAll, [](korvStandin::ServiceRequest&) -> void* { return nullptr; }, "test");
  // The missing variance takes effect with this update. The course and the bearings turn to
  // dashes, while speed, height and range, which need no variance, keep their values.
  tool->update();
  EXPECT_EQ("Preset\t---\t19\t100.00 MSL\tUD\t---\t1000.00", std::string(dialog->getListText(preset).text()));
  EXPECT_EQ("---", label(dialog->courseLabel()));
  (void)fenced;
}

TEST_F(SmartRangeDialogTest, WithoutAReferenceRelationTheLastThreeColumnsRead)
{
  // The height has three decimals to show the rounding: with two decimals 12.345 m reads 12.35.
  // The platform is at rest, so its course reads 0 and its speed 0.
  const auto a = north("A", 0.0, 12.345);
  build();
  // A cache entry without the source's point: the source is not a platform.
  tool->cache()->update(777777, {a}, false);
  settings().precision = 2;
  settings().useMslAlt = true;
  settings().altitudeUnits = 20;
  EXPECT_EQ(FXString(("A\t0" + D + " T\t0\t12.35 MSL\t---\t---\t---").c_str()), dialog->getListText(a));
}

TEST_F(SmartRangeDialogTest, AFencedPresetIsOnlyAPresetAndTheReferenceIsInNeitherList)
{
  // With the range at 4000 m, the platforms at 500 and 800 m lie inside the fence and the one at
  // 9000 m outside. The one at 500 m is also a preset and would show in both lists if presets were
  // not left out of the automatic one.
  const auto ref = north("Ref", 0.0);
  const auto both = north("Both", 500.0);
  const auto fenced = north("Fenced", 800.0);
  north("Far", 9000.0);
  build();
  settings().presetList.insert(both);
  choose(ref);
  tool->calculateFence();
  dialog->refreshLists();
  ASSERT_EQ(1, dialog->presetList()->getNumItems());
  EXPECT_EQ(FXString("Both"), dialog->presetList()->getItemText(0).section('\t', 0));
  ASSERT_EQ(1, dialog->autoList()->getNumItems());
  EXPECT_EQ(FXString("Fenced"), dialog->autoList()->getItemText(0).section('\t', 0));
  (void)fenced;
}

TEST_F(SmartRangeDialogTest, NewRowsAreCheckedAndDrawnExactlyWhenAutoEnableGraphicsIsOn)
{
  const auto ref = north("Ref", 0.0);
  const auto a = north("A", 500.0);
  build();
  choose(ref);
  tool->calculateFence();
  dialog->refreshLists();
  ASSERT_EQ(1, dialog->autoList()->getNumItems());
  EXPECT_TRUE(dialog->autoList()->isItemChecked(0));
  // A new row's check box and the platform's drawing flag are set together by the refresh; the
  // scene follows with the tool's next update.
  EXPECT_TRUE(tool->getPlatform(a)->drawAssociation);
  tool->update();
  EXPECT_EQ(1u, display().scene().lines().size());

  // Clearing the box switches the graphics off at once.
  dialog->autoList()->uncheckItem(0, TRUE);
  // The TRUE passed to uncheckItem makes the list notify its target, and that message is what lets
  // the dialog clear the flag without a refresh.
  EXPECT_FALSE(tool->getPlatform(a)->drawAssociation);
  tool->update();
  EXPECT_TRUE(display().scene().lines().empty());

  // B arrives after automatic enabling was turned off, so its row starts unchecked. A was cleared
  // by hand before, and this refresh must not check it again; hence both rows are looked at.
  const auto b = north("B", 600.0);
  settings().autoEnableGraphics = false;
  tool->calculateFence();
  dialog->refreshLists();
  ASSERT_EQ(2, dialog->autoList()->getNumItems());
  for (FXint i = 0; i < 2; ++i)
    EXPECT_FALSE(dialog->autoList()->isItemChecked(i));
  EXPECT_FALSE(tool->getPlatform(b)->drawAssociation);
}

TEST_F(SmartRangeDialogTest, CheckedPresetsAreDrawnAgainAfterTheReferenceWasDisabledAndChosenAgain)
{
  const auto ref = north("Ref", 0.0);
  const auto preset = north("Preset", 500.0);
  build();
  settings().referenceList.insert(ref);
  settings().presetList.insert(preset);
  refresh();
  // Row 1 is the only reference candidate, as row 0 holds the entry that disables the reference.
  chooseRow(1);
  tool->update();
  dialog->refreshLists();
  tool->update();
  ASSERT_EQ(1u, display().scene().lines().size());

  chooseRow(0);  // "REFERENCE TRACK DISABLED"
  EXPECT_EQ(0u, settings().reference());
  dialog->refreshLists();
  // The preset keeps its row although there is no reference to relate it to; only the text
  // changes. The row has to survive, since its check box decides whether the graphics return
  // later.
  EXPECT_EQ(FXString("Track not found"), dialog->presetList()->getItemText(0));
  tool->update();
  EXPECT_TRUE(display().scene().lines().empty());

  // No refreshLists() follows this choice before the tool's update, so choosing the row must
  // itself switch the graphics of checked presets on again.
  chooseRow(1);
  EXPECT_EQ(ref, settings().reference());
  ASSERT_TRUE(dialog->presetList()->isItemChecked(0));
  tool->update();
  EXPECT_EQ(1u, display().scene().lines().size());
}

TEST_F(SmartRangeDialogTest, TheChooserListsTheReferenceCandidatesAndUnknownIds)
{
  const auto ref = north("Ref", 0.0);
  const auto other = north("", 500.0);
  build();
  settings().referenceList.insert(ref);
  settings().referenceList.insert(other);
  // No platform was made with this id. It still gets a row, so the chooser's row numbers match the
  // entries of the reference list, one further down.
  settings().referenceList.insert(424242);
  FUListBox* chooser = dialog->referenceChooser();
  refresh();
  ASSERT_EQ(4, chooser->getNumItems());
  EXPECT_EQ(FXString("REFERENCE TRACK DISABLED"), chooser->getItemText(0));
  EXPECT_EQ(FXString("Ref"), chooser->getItemText(1));
  EXPECT_EQ(FXString("NOT SET"), chooser->getItemText(2));
  EXPECT_EQ(FXString("Unknown"), chooser->getItemText(3));
  // The drop-down shows as many rows as there are items, so the number has to follow when a
  // candidate comes or goes; it is checked again after the removal below.
  EXPECT_EQ(4, chooser->getNumVisible());
  EXPECT_EQ(0, chooser->getCurrentItem());

  settings().setReference(other);
  refresh();
  EXPECT_EQ(2, chooser->getCurrentItem());
  settings().referenceList.erase(424242);
  refresh();
  EXPECT_EQ(3, chooser->getNumItems());
  EXPECT_EQ(3, chooser->getNumVisible());
}

TEST_F(SmartRangeDialogTest, TheReferenceValuesShowCourseSpeedAndAltitude)
{
  // East at 10 m/s gives course 90 and a speed of 19.44 knots, shown as 19; 1000 m of height is
  // 3280.840 feet.
  const auto ref = platform("Ref", 0.0, 0.0, 1000.0, 10.0, 0.0);  // east at 10 m/s
  build();
  EXPECT_EQ("0" + D + " T", label(dialog->courseLabel()));
  choose(ref);
  EXPECT_EQ("90" + D + " T", label(dialog->courseLabel()));
  EXPECT_EQ("19", label(dialog->speedLabel()));
  EXPECT_EQ("3280.840 HAE", label(dialog->altitudeLabel()));
  settings().useMagVar = true;
  const int magnetic = static_cast<int>(std::lround(tool->toMagnetic(M_PI / 2.0) / DEG));
  EXPECT_EQ(std::to_string(magnetic) + D + " M", label(dialog->courseLabel()));
  // Without the reference's entry the kept values stay until the next refresh.
  settings().setReference(0);
  EXPECT_EQ("19", label(dialog->speedLabel()));
  dialog->refreshLists();
  EXPECT_EQ("0", label(dialog->speedLabel()));
}

TEST_F(SmartRangeDialogTest, TheTypedRangeIsAppliedTwoSecondsAfterTheLastKeyOrAtOnceOnEnter)
{
  build();
  settings().distanceUnits = 26;  // nautical miles
  FXTextField* field = dialog->rangeField();
  update(field);
  // The settings keep the range in metres and the field shows it in the chosen unit: 4000 / 1852 =
  // 2.15983. The tolerance allows for the digits lost in the text.
  EXPECT_NEAR(4000.0 / 1852.0, FXDoubleVal(field->getText()), 1e-5);
  field->setText("");
  FXEvent key = foxtest::keyEvent(SEL_KEYPRESS, '5', 0, "5");
  field->handle(field, FXSEL(SEL_KEYPRESS, 0), &key);
  EXPECT_EQ(FXString("5"), field->getText());
  // The key has changed the text but not the setting: the delay is a timer, which can fire only
  // once the event loop runs in pumpUntil().
  EXPECT_EQ(4000.0, settings().range);
  EXPECT_TRUE(foxtest::pumpUntil([this] { return settings().range != 4000.0; }, 4000));
  // 5 nautical miles times 1852 is 9260 m.
  EXPECT_NEAR(9260.0, settings().range, 1e-9);

  field->setText("");
  key = foxtest::keyEvent(SEL_KEYPRESS, '3', 0, "3");
  field->handle(field, FXSEL(SEL_KEYPRESS, 0), &key);
  // Enter arrives before the event loop has run, so the value 3 x 1852 = 5556 m can come only from
  // the key itself and not from the timer started by the digit.
  key = foxtest::keyEvent(SEL_KEYPRESS, KEY_Return, 0, "\r");
  field->handle(field, FXSEL(SEL_KEYPRESS, 0), &key);
  EXPECT_NEAR(5556.0, settings().range, 1e-9);
  field->setText("7");  // no timer left to apply it
  // Waits longer than the two seconds of the delay. Had Enter left the timer running, it would now
  // apply the 7 and set the range to 12964 m.
  foxtest::pumpUntil([] { return false; }, 2500);
  EXPECT_NEAR(5556.0, settings().range, 1e-9);
}

// Two platforms at rest, two closing and one opening, created out of range order, so that neither
// the order of creation nor the range alone gives the expected sequences.
TEST_F(SmartRangeDialogTest, ClosingStatesSortBeforeRestBothWaysAndEqualStatesByRange)
{
  const auto ref = north("Ref", 0.0);
  north("FarRest", 900.0);
  north("NearRest", 300.0);
  north("FarClosing", 800.0, 0.0, -5.0);
  north("NearClosing", 200.0, 0.0, -5.0);
  north("Opening", 500.0, 0.0, 5.0);
  build();
  choose(ref);
  tool->calculateFence();
  dialog->refreshLists();
  FUCheckIconList* list = dialog->autoList();
  auto names = [list] {
    std::vector<std::string> out;
    for (FXint i = 0; i < list->getNumItems(); ++i)
      out.push_back(list->getItemText(i).section('\t', 0).text());
    return out;
  };
  int column = 4;
  // The header sends its command with the column index in the pointer argument. A first click on
  // another column sorts it ascending; a second click on the same column turns the direction
  // round.
  dialog->handle(list->getHeader(), FXSEL(SEL_COMMAND, SmartRangeDialog::ID_AUTO_HEADER),
                 reinterpret_cast<void*>(static_cast<FXival>(column)));
  EXPECT_EQ(4, SmartRangeDialog::autoSortColumn_);
  EXPECT_FALSE(SmartRangeDialog::autoSortDescending_);
  EXPECT_EQ((std::vector<std::string>{"Opening", "NearClosing", "FarClosing", "NearRest", "FarRest"}), names());
  dialog->handle(list->getHeader(), FXSEL(SEL_COMMAND, SmartRangeDialog::ID_AUTO_HEADER),
                 reinterpret_cast<void*>(static_cast<FXival>(column)));
  EXPECT_TRUE(SmartRangeDialog::autoSortDescending_);
  // Turning the direction swaps only the opening and closing groups. The platforms at rest stay
  // last, and within a group the nearer one still comes first, 200 m before 800 m.
  EXPECT_EQ((std::vector<std::string>{"NearClosing", "FarClosing", "Opening", "NearRest", "FarRest"}), names());
  // Back to the default for the other tests.
  SmartRangeDialog::autoSortColumn_ = 6;
  SmartRangeDialog::autoSortDescending_ = false;
}

TEST_F(SmartRangeDialogTest, NumericColumnsCompareLeadingNumbersWithDashesAsZero)
{
  struct Row
  {
    int column;
    std::string a;
    std::string b;
    int ascending;  // sign of the comparison
  };
  // Each row pits number order against text order or tests an edge: 100 follows 20 although its
  // text sorts earlier, dashes count as 0 and so come before 0.5 but tie with 0, and the degree
  // sign after 359 is passed over.
  const Row rows[] = {
      {2, "x\t0\t100", "x\t0\t20", 1},
      {6, "x\t0\t0\t0\t0\t0\t---", "x\t0\t0\t0\t0\t0\t0.5", -1},
      {6, "x\t0\t0\t0\t0\t0\t---", "x\t0\t0\t0\t0\t0\t0", 0},
      {1, "x\t359" + D + " T", "x\t45" + D + " T", 1},
      {0, "Beta", "alpha", -1},  // bytes: upper case first
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.a);
    FXIconItem a(row.a.c_str());
    FXIconItem b(row.b.c_str());
    // The comparison function is static and takes nothing but two items, so column and direction
    // reach it through static members that must be set before each call.
    SmartRangeDialog::prepopSortColumn_ = row.column;
    SmartRangeDialog::prepopSortDescending_ = false;
    const FXint up = SmartRangeDialog::prepopListSortFunc(&a, &b);
    SmartRangeDialog::prepopSortDescending_ = true;
    const FXint down = SmartRangeDialog::prepopListSortFunc(&a, &b);
    // Only the sign of the result counts, so it is reduced to -1, 0 or 1. A tie must stay a tie
    // when the direction turns.
    EXPECT_EQ(row.ascending, up > 0 ? 1 : (up < 0 ? -1 : 0));
    EXPECT_EQ(-row.ascending, down > 0 ? 1 : (down < 0 ? -1 : 0));
  }
  // These members outlive the dialog, so the range column in ascending order is put back for tests
  // that run later.
  SmartRangeDialog::prepopSortColumn_ = 6;
  SmartRangeDialog::prepopSortDescending_ = false;
}

TEST_F(SmartRangeDialogTest, ManageOpensThePageOfTheAreaRightClicked)
{
  build();
  dialog->show();
  struct Row
  {
    FXWindow* widget;
    SRTPrefsDialog::Pages page;
  };
  // The areas include a child of the reference part, a list and a list's header. The splitter and
  // the dialog itself belong to no list or reference area and lead to the general page.
  const Row rows[] = {
      {dialog->courseLabel(), SRTPrefsDialog::REFERENCE_TRACK_SETTINGS},
      {dialog->rangeField(), SRTPrefsDialog::REFERENCE_TRACK_SETTINGS},
      {dialog->autoList()->getHeader(), SRTPrefsDialog::AUTOMATIC_TRACK_FILTERS},
      {dialog->presetList(), SRTPrefsDialog::PRESET_TRACK_SETTINGS},
      {dialog->splitter(), SRTPrefsDialog::GENERAL_PREFERENCES},
      {dialog, SRTPrefsDialog::GENERAL_PREFERENCES},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.widget->getClassName());
    // Showing the dialog without reference candidates has already opened the preferences. They are
    // hidden before each click, so that finding them shown proves the menu opened them.
    dialog->prefsDialog()->hide();
    std::string seen;
    rightClickOn(row.widget, &seen);
    EXPECT_EQ("Manage...", seen);
    EXPECT_TRUE(dialog->prefsDialog()->shown());
    EXPECT_EQ(row.page, dialog->prefsDialog()->shutter()->getCurrent());
  }
  EXPECT_EQ(0, responder.unexpected());
}

TEST_F(SmartRangeDialogTest, WithoutReferenceCandidatesShowingOpensThePreferencesOnTheReferencePage)
{
  build();
  dialog->show(PLACEMENT_OWNER);
  EXPECT_TRUE(dialog->prefsDialog()->shown());
  EXPECT_EQ(SRTPrefsDialog::REFERENCE_TRACK_SETTINGS, dialog->prefsDialog()->shutter()->getCurrent());
  dialog->hide();
  EXPECT_FALSE(dialog->prefsDialog()->shown());

  // One candidate is enough to keep the preferences closed, even though no reference has been
  // chosen from the list.
  settings().referenceList.insert(north("Ref", 0.0));
  dialog->show();
  EXPECT_FALSE(dialog->prefsDialog()->shown());
}

// Escape closes an open drop-down list only: the reference chooser's list leaves the
// dialog and its preferences open, the preferences' list leaves the preferences open,
// each choice as it was. With no list open Escape closes the dialog, as FOX's does.
TEST_F(SmartRangeDialogTest, EscapeWithADropDownListOpenClosesOnlyTheList)
{
  build();
  dialog->show(PLACEMENT_OWNER);
  SRTPrefsDialog* prefs = dialog->prefsDialog();
  ASSERT_TRUE(prefs->shown());
  const struct
  {
    const char* what;
    FXDialogBox* window;
    FUListBox* box;
  } cases[] = {
      {"the reference chooser", dialog, dialog->referenceChooser()},
      {"the preferences' selection type", prefs, prefs->referenceFrame()->selectionType()},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    const FXint chosen = c.box->getCurrentItem();
    auto* button = static_cast<FXMenuButton*>(foxtest::findChild(c.box, FXMETACLASS(FXMenuButton)));
    ASSERT_NE(nullptr, button);
    // Posts the pane by message, as a press on the button does, so no pointer position is
    // involved.
    button->handle(button, FXSEL(SEL_COMMAND, FXWindow::ID_POST), nullptr);
    ASSERT_TRUE(c.box->isPaneShown());
    FXEvent escape = foxtest::keyEvent(SEL_KEYPRESS, KEY_Escape);
    // The key goes to the window and not to the open pane, so it is the window that has to find
    // the open list. The result 1 tells FOX that the key was used and needs no further handling.
    EXPECT_EQ(1, c.window->handle(c.window, FXSEL(SEL_KEYPRESS, 0), &escape));
    EXPECT_FALSE(c.box->isPaneShown());
    EXPECT_TRUE(dialog->shown());
    EXPECT_TRUE(prefs->shown());
    EXPECT_EQ(chosen, c.box->getCurrentItem());
  }
  // The same key once more with both lists closed: now the dialog closes and takes its preferences
  // with it.
  FXEvent escape = foxtest::keyEvent(SEL_KEYPRESS, KEY_Escape);
  dialog->handle(dialog, FXSEL(SEL_KEYPRESS, 0), &escape);
  EXPECT_FALSE(dialog->shown());
  EXPECT_FALSE(prefs->shown());
}

// Opened by the main window's lower-right corner, the dialog stays wholly on the screen
// with room for the window manager's frame; its preferences open beside it, not over it.
TEST_F(SmartRangeDialogTest, TheDialogAndItsPreferencesOpenOnTheScreenSideBySide)
{
  FXRootWindow* root = foxtest::app()->getRootWindow();
  const FXint screenWidth = root->getWidth();
  const FXint screenHeight = root->getHeight();
  FXWindow* main = PICommon::getMainWindow();
  ASSERT_NE(nullptr, main);
  // With the main window covering the screen, its lower-right corner is the screen's own, and a
  // dialog placed there without correction would run over the edge.
  main->position(0, 0, screenWidth, screenHeight);
  foxtest::app()->reg().deleteSection("WindowDimensions");  // the geometry earlier dialogs stored
  build();
  EXPECT_GE(dialog->getX(), 0);
  // The 40 pixels leave room for the frame, which FOX does not count in the window's width and
  // height.
  EXPECT_LE(dialog->getX() + dialog->getWidth() + 40, screenWidth);
  EXPECT_LE(dialog->getY() + dialog->getHeight() + 40, screenHeight);
  EXPECT_GT(dialog->getX(), screenWidth / 3) << "still by the lower-right corner";

  dialog->show();  // as the plug-in shows it: where it was placed
  const SRTPrefsDialog* prefs = dialog->prefsDialog();
  ASSERT_TRUE(prefs->shown());
  EXPECT_LE(prefs->getX() + prefs->getWidth(), dialog->getX()) << "on the dialog's left";
  EXPECT_GE(prefs->getY(), 0);
  EXPECT_LE(prefs->getY() + prefs->getHeight() + 40, screenHeight);
  dialog->hide();

  // No room on the left: on the right.
  dialog->move(10, 10);
  dialog->show();
  EXPECT_GE(prefs->getX(), dialog->getX() + dialog->getWidth());
  EXPECT_EQ(prefs->getY(), dialog->getY());
}

// The Preferences open as wide as their contents: on every page, each label, button and
// check button shown is as wide as its text needs (FOX cuts the others, "Include Vertical
// Datum Te..."), lies whole inside the window and needs no scrolling to be read; also
// where a narrower size was stored for the window, and after a larger dialog font.
TEST_F(SmartRangeDialogTest, ThePreferencesOpenWideEnoughForEveryText)
{
  FXRegistry& reg = foxtest::app()->reg();
  const std::pair<const char*, int> stored[] = {{"_x", 40}, {"_y", 40}, {"_w", 400}, {"_h", 550}};
  for (const auto& entry : stored)
    reg.writeIntEntry("WindowDimensions", (std::string("Smart_Range_Tool_Preferences") + entry.first).c_str(),
                      entry.second);
  for (int round = 0; round < 2; ++round)
  {
    SCOPED_TRACE(round == 0 ? "the stored size" : "a larger dialog font");
    // FOX gives font sizes in tenths of a point, so 180 is 18 points. The dialog is built again
    // after this, and the width must be worked out from the new font.
    if (round == 1)
      settings().setDialogFont("helvetica,180,bold");
    build();
    dialog->show();
    std::string seen;
    rightClickOn(dialog, &seen);
    ASSERT_EQ("Manage...", seen);
    SRTPrefsDialog* prefs = dialog->prefsDialog();
    ASSERT_TRUE(prefs->shown());
    for (const auto page : {SRTPrefsDialog::GENERAL_PREFERENCES, SRTPrefsDialog::REFERENCE_TRACK_SETTINGS,
                            SRTPrefsDialog::PRESET_TRACK_SETTINGS, SRTPrefsDialog::AUTOMATIC_TRACK_FILTERS,
                            SRTPrefsDialog::ABOUT})
    {
      SCOPED_TRACE(page);
      prefs->showPage(page);
      // Layout and pending events are finished before measuring, as a page just brought forward
      // may still have the positions of its last layout.
      prefs->layout();
      foxtest::pump();
      int checked = 0;
      const std::vector<std::string> faults = foxtest::textsNotWhole(prefs, &checked);
      // A page on which no text was found would pass without having been examined, so at least one
      // is required.
      EXPECT_GT(checked, 0);
      EXPECT_TRUE(faults.empty()) << foxtest::joined(faults);
    }
    dialog->hide();
  }
  EXPECT_EQ(0, responder.unexpected());
}

TEST_F(SmartRangeDialogTest, AResizedColumnAndTheSplitKeepTheirSizeWhenTheDialogIsRebuilt)
{
  build();
  FUCheckIconList* list = dialog->presetList();
  list->setHeaderSize(2, 77);
  // The list was resized from code, so the message a person's drag would cause is sent by hand,
  // with the column index as its data. The handler stores the width in the settings.
  dialog->handle(list->getHeader(), FXSEL(SEL_CHANGED, SmartRangeDialog::ID_PREPOP_HEADER),
                 reinterpret_cast<void*>(static_cast<FXival>(2)));
  EXPECT_EQ(77, settings().presetColumnWidths[2]);
  dialog->handle(list->getHeader(), FXSEL(SEL_CHANGED, SmartRangeDialog::ID_PREPOP_HEADER),
                 reinterpret_cast<void*>(static_cast<FXival>(9)));  // no such column: ignored
  dialog->autoList()->setHeaderSize(6, 33);
  dialog->handle(dialog->autoList()->getHeader(), FXSEL(SEL_CHANGED, SmartRangeDialog::ID_AUTO_HEADER),
                 reinterpret_cast<void*>(static_cast<FXival>(6)));
  EXPECT_EQ(33, settings().autoColumnWidths[6]);
  dialog->splitter()->setSplit(0, 61);
  dialog->handle(dialog->splitter(), FXSEL(SEL_COMMAND, SmartRangeDialog::ID_LIST_SPLITTER), nullptr);
  EXPECT_EQ(61, settings().listSplit);

  // The new dialog has only the settings to go by, so equal sizes show that both writing and
  // reading back work.
  build();
  EXPECT_EQ(77, dialog->presetList()->getHeaderSize(2));
  EXPECT_EQ(33, dialog->autoList()->getHeaderSize(6));
  EXPECT_EQ(61, dialog->splitter()->getSplit(0));
}

// The columns open wide enough for their titles and cells, and fill the list; once a
// column is sized by hand, the list keeps the person's sizes.
TEST_F(SmartRangeDialogTest, ColumnsFitTheirTextAndFillTheListUntilSizedByHand)
{
  const auto r = north("Ref", 0.0);
  // The long name, the distance and the height make cells wider than their titles, so fitting to
  // the titles alone would not be enough.
  const auto p = north("A Platform With A Long Name 1234", 225000.0, 12000.0, 250.0);
  settings().presetList.insert(p);
  settings().precision = 3;
  build();
  dialog->resize(900, 300);
  dialog->show(PLACEMENT_OWNER);
  choose(r);
  dialog->layout();
  dialog->refreshLists();
  FUCheckIconList* list = dialog->presetList();
  ASSERT_EQ(1, list->getNumItems());
  FXint total = 0;
  for (FXint c = 0; c < list->getNumHeaders(); ++c)
  {
    SCOPED_TRACE(c);
    const FXString cell = list->getItemText(0).section('\t', c);
    // The first column needs 15 pixels beyond its text, as the check box shares the cell with it.
    EXPECT_GT(list->getHeaderSize(c), list->getFont()->getTextWidth(cell) + (c == 0 ? 15 : 0)) << cell.text();
    EXPECT_GE(list->getHeaderSize(c), list->getHeader()->getItem(c)->getWidth(list->getHeader()));
    total += list->getHeaderSize(c);
  }
  EXPECT_GE(total, list->getViewportWidth());
  EXPECT_LE(total, list->getViewportWidth() + 1) << "no more than the list's width when it can";

  // By hand: kept as the person left it.
  list->setHeaderSize(1, 20);
  dialog->handle(list->getHeader(), FXSEL(SEL_CHANGED, SmartRangeDialog::ID_PREPOP_HEADER),
                 reinterpret_cast<void*>(static_cast<FXival>(1)));
  dialog->refreshLists();
  // 20 pixels is too narrow for the contents, so a refresh that still fitted the columns would
  // widen it again.
  EXPECT_EQ(20, list->getHeaderSize(1));
}

TEST_F(SmartRangeDialogTest, StyleChangesOfTheSettingsReachTheListsAtOnce)
{
  build();
  // No update or refresh follows these setters; the dialog must hear of each change from the
  // settings themselves.
  settings().setDialogTextColor(0x11223344);
  settings().setDialogBackgroundColor(0x55667788);
  EXPECT_EQ(SRTSettings::toFoxColor(0x11223344), dialog->autoList()->getTextColor());
  EXPECT_EQ(SRTSettings::toFoxColor(0x55667788), dialog->presetList()->getBackColor());
  EXPECT_EQ(SRTSettings::toFoxColor(0x55667788), dialog->rangeField()->getBackColor());
  settings().setDialogFont("courier,120");
  EXPECT_EQ(FXString("courier"), dialog->autoList()->getFont()->getName());
  EXPECT_EQ(dialog->autoList()->getFont(), dialog->courseLabel()->getFont());
  // Gone with the dialog: the settings tell nobody any more.
  delete dialog;
  dialog = nullptr;
  // If the dialog were still registered with the settings, this call would reach a deleted object.
  settings().setDialogTextColor(0x01010101);
}

// A burst of removals as the plug-in hears them (the host removes a platform, the tool
// forgets it, the dialog is told): a short list loses each row at once, a long one
// closes up the rows of the burst in one pass right after it. Either way, in any
// order, the rows that stay are those a refresh shows, in their order, and the
// current row ends where FOX's removals one by one would leave it.
TEST_F(SmartRangeDialogTest, ABurstOfRemovalsLeavesTheRowsRemovalsOneByOneLeave)
{
  // Lies above the limit for removal at once, so the automatic list takes the delayed path while
  // the 12 presets take the immediate one.
  const int fenced = SmartRangeDialog::ROWS_REMOVED_AT_ONCE + 88;
  const auto ref = north("Ref", 0.0);
  std::vector<std::uint64_t> presets, near;
  for (int k = 0; k < 12; ++k)
    presets.push_back(north("Preset " + std::to_string(k), 9000.0 + k));
  for (int k = 0; k < fenced; ++k)
    near.push_back(north("Near " + std::to_string(k), 100.0 + 5.0 * k));
  build();
  for (const auto id : presets)
    settings().presetList.insert(id);
  choose(ref);
  tool->calculateFence();
  dialog->refreshLists();
  FUCheckIconList* autoRows = dialog->autoList();
  FUCheckIconList* presetRows = dialog->presetList();
  ASSERT_EQ(fenced, autoRows->getNumItems());
  ASSERT_EQ(12, presetRows->getNumItems());
  const std::vector<std::string> before = rows(autoRows);

  std::vector<std::uint64_t> going;
  for (int k = 0; k < fenced; k += 3)
    going.push_back(near[static_cast<std::size_t>(k)]);
  // The two loops overlap: index 15 is both 5 x 3 and 14 + 1, so its id is in the burst twice, and
  // the second removal must leave the rows alone.
  for (int k = 0; k < fenced; k += 7)
    going.push_back(near[static_cast<std::size_t>(k) + 1]);
  for (std::size_t k = 0; k < presets.size(); k += 2)
    going.push_back(presets[k]);
  // The fixed seed keeps the order of removal the same from run to run, so a failure can be
  // repeated.
  std::mt19937 random(11);
  std::shuffle(going.begin(), going.end(), random);
  std::set<std::string> goneNames;
  // The names are collected while the tool still holds the platforms; once forgotten they can no
  // longer be looked up by id.
  for (const auto id : going)
    goneNames.insert(tool->getPlatform(id)->name);
  const auto goes = [&](const std::string& row) { return goneNames.count(row.substr(0, row.find('\t'))) != 0; };
  // The current row: one that goes, after one that stays.
  FXint current = 1;
  // The search starts at 1 because it also reads the row before. A row that stays in front lets
  // the later check tell moving on to the next row from stepping back to the previous one.
  while (!(goes(before[static_cast<std::size_t>(current)]) && !goes(before[static_cast<std::size_t>(current) - 1])))
    ++current;
  autoRows->setCurrentItem(current);
  const std::string currentText = before[static_cast<std::size_t>(current)];

  int presetsLeft = presetRows->getNumItems();
  for (std::uint64_t id : going)
  {
    const bool preset = settings().presetList.contains(id);
    PIData::removePlatformBeamOrGate(id, true);
    tool->forgetPlatform(id);
    // The event carries the address of the id as its data, which is why the loop works on its own
    // copy of each id.
    dialog->listenToPIAppEvents(static_cast<PIApplicationEvents_t>(4), &id);
    if (preset)
    {
      EXPECT_EQ(--presetsLeft, presetRows->getNumItems()) << "a short list loses the row at once";
    }
  }
  EXPECT_EQ(fenced, autoRows->getNumItems()) << "a long list closes up after the burst";
  // One row fewer is enough to end the wait: the list closes up in a single pass, so the
  // comparisons below already see the final rows.
  ASSERT_TRUE(foxtest::pumpUntil([&] { return autoRows->getNumItems() < fenced; }, 3000));

  // What removals one by one would leave: the rows before, less those that went.
  std::vector<std::string> wanted;
  FXint wantedCurrent = -1;
  for (std::size_t i = 0; i < before.size(); ++i)
  {
    if (goes(before[i]))
      continue;
    // The current row moves to the first row that stays at or after its old place. In range order
    // rows 0, 1, 3, 6 and 8 go, so the current one is 3; row 4 replaces it, and as only row 2
    // stands before that, its new index is 1.
    if (wantedCurrent < 0 && static_cast<FXint>(i) >= current)
      wantedCurrent = static_cast<FXint>(wanted.size());
    wanted.push_back(before[i]);
  }
  EXPECT_EQ(wanted, rows(autoRows));
  EXPECT_NE(currentText, rows(autoRows)[static_cast<std::size_t>(autoRows->getCurrentItem())]);
  EXPECT_EQ(wantedCurrent, autoRows->getCurrentItem());
  // A refresh finds nothing to change.
  tool->catchUp();
  const std::vector<std::string> presetsAfter = rows(presetRows);
  // The full refresh serves as the reference result: if it changed a row or the order, the
  // removals would have left something different from what the tool holds.
  dialog->refreshLists();
  EXPECT_EQ(wanted, rows(autoRows));
  EXPECT_EQ(presetsAfter, rows(presetRows));
  EXPECT_EQ(6, presetRows->getNumItems());
}

TEST_F(SmartRangeDialogTest, TheListsRefreshThemselvesEverySecond)
{
  const auto ref = north("Ref", 0.0);
  build();
  choose(ref);
  EXPECT_EQ(0, dialog->presetList()->getNumItems());
  // Added after the last explicit refresh, so the row can appear only through the dialog's own
  // timer, which runs while pumpUntil() handles events.
  settings().presetList.insert(north("Late", 100.0));
  EXPECT_TRUE(foxtest::pumpUntil([this] { return dialog->presetList()->getNumItems() == 1; }, 3000));
}
}
