// The range list and the options dialog over the stand-in host's range calculations.

#include <cmath>
#include <cstdlib>
#include <memory>

#include <fox-1.6/fxkeys.h>

#include "framework/common/PICommonCoreServices.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/display/PIDisplayServices.h"
#include "plugins/pairmeter/RangeOptionsDialog.h"
#include "plugins/pairmeter/RangePairDialog.h"
#include "plugins/pairmeter/TavenPrefs.h"
#include "plugins/pairmeter/TavenRangeDialog.h"
#include "plugins/pairmeter/tests/PairmeterTestSupport.h"
#include "standin/host/data/ScenarioClock.h"

using namespace FX;
using pairmeterTest::DEG;

namespace
{
using Cells = std::vector<std::string>;
// Each constant is one bit of calculationMask and also serves as the calculation asked of
// rangeCalculateValue.
constexpr std::uint64_t GROUND = 0x1;
constexpr std::uint64_t TRUE_AZIMUTH = 0x200;
constexpr std::uint64_t MAGNETIC_AZIMUTH = 0x2000000;
// Columns 0 and 1 hold the two entity names, so the calculations start at column 2.
constexpr int COL_GROUND = 2;
constexpr int COL_AZ_M = 8;
constexpr int COL_AZ_T = 9;
const std::string DEGREE = "\xC2\xB0";

// Owns the preferences and the range dialog that reads them through a raw pointer. A test sets its
// preferences first and then calls build(), or changes them later and asks the dialog to update.
class RangeDialogTest : public pairmeterTest::PairmeterTest
{
protected:
  void SetUp() override
  {
    PairmeterTest::SetUp();
    prefs = std::make_unique<TavenPrefs>(foxtest::app());
  }
  void TearDown() override
  {
    // The dialog goes first because it still points at the preferences, and both go before the
    // base class takes down its own set-up.
    dialog.reset();
    prefs.reset();
    PairmeterTest::TearDown();
  }
  void build()
  {
    dialog = std::make_unique<TavenRangeDialog>(foxtest::mainWindow(), prefs.get());
    dialog->create();
  }
  Cells row(int index) { return cells(dialog->list()->getItemText(index).text()); }
  // An end point `distance` metres from (lat, lon) at a true bearing (radians), on a
  // small enough scale for the local frame.
  std::uint64_t at(const std::string& name, double lat, double lon, double bearing, double distance)
  {
    // A degree of latitude is taken as 111000 m, so 2000 m due north adds about 0.018 degrees. A
    // degree of longitude shrinks with the cosine of the latitude: at 60 degrees the same distance
    // east needs twice the step.
    const double north = distance * std::cos(bearing) / 111000.0;
    const double east = distance * std::sin(bearing) / (111000.0 * std::cos(lat * DEG));
    return platform(name, lat + north, lon + east);
  }
  // Counts the range calculations asked of the host since the journal was last cleared.
  std::size_t rangeCalls() { return journal().withId(PICommon::SERVICE_RANGE_CALCULATION).size(); }

  std::unique_ptr<TavenPrefs> prefs;
  std::unique_ptr<TavenRangeDialog> dialog;
};

TEST_F(RangeDialogTest, WithNoCalculationsEveryRowShowsTheNamesAndDashes)
{
  const auto a = platform("A", 0.0, 0.0);
  const auto b = platform("B", 0.1, 0.0);
  build();
  // The repeated pair is dropped, while the reversed pair and an entity paired with itself count
  // as new. That leaves three rows: A-B, B-A and A-A.
  dialog->addNewPair(a, b);
  dialog->addNewPair(a, b);
  dialog->addNewPair(b, a);
  dialog->addNewPair(a, a);
  dialog->addNewPair(a, 987654);  // no name: not added
  ASSERT_EQ(3, dialog->list()->getNumItems());
  // 25 cells are the two names and 23 calculations.
  Cells expected(25, "---");
  expected[0] = "A";
  expected[1] = "B";
  EXPECT_EQ(expected, row(0));
  EXPECT_EQ("B", row(1)[0]);
  EXPECT_EQ("A", row(1)[1]);
  FXHeader* header = dialog->list()->getHeader();
  ASSERT_EQ(25, header->getNumItems());
  EXPECT_STREQ("Begin", header->getItemText(0).text());
  EXPECT_STREQ("RCS", header->getItemText(24).text());
  // A calculation that is not chosen keeps its column in the list, at width 0, so column indices
  // do not depend on the mask.
  for (int i = 0; i < 25; ++i)
    EXPECT_EQ(i < 2 ? 100 : 0, header->getItemSize(i)) << i;
}

TEST_F(RangeDialogTest, AnglesInDegreesAndRadiansAtTheChosenPrecision)
{
  const auto a = platform("A", 0.0, 0.0);
  const auto b = at("B", 0.0, 0.0, 0.5, 2000.0);
  // The expected text is built from the host's own result, so the test judges only the conversion
  // and the formatting.
  const double azimuth = PICommon::rangeCalculateValue(a, b, TRUE_AZIMUTH, PICommon::EARTHMODEL_WGS84);
  ASSERT_NEAR(0.5, azimuth, 0.01);
  prefs->calculationMask = TRUE_AZIMUTH;
  prefs->precision = 2;
  build();
  dialog->addNewPair(a, b);
  char expected[64];
  std::snprintf(expected, sizeof(expected), "%.2lf", azimuth / DEG);
  EXPECT_EQ(expected + DEGREE, row(0)[COL_AZ_T]);
  prefs->angleUnits = UTILS::UNITS_RADIANS;
  // updateList reads the units again, so a changed preference needs no new dialog.
  dialog->updateList();
  std::snprintf(expected, sizeof(expected), "%.2lf rad", azimuth);
  EXPECT_EQ(expected, row(0)[COL_AZ_T]);
  // The magnetic azimuth is not in the mask, so its cell stays at dashes even though the true one
  // is known.
  EXPECT_EQ("---", row(0)[COL_AZ_M]);
  EXPECT_EQ(100, dialog->list()->getHeader()->getItemSize(COL_AZ_T));
}

TEST_F(RangeDialogTest, MagneticAzimuthIsBroughtIntoOneTurnBothWays)
{
  prefs->calculationMask = MAGNETIC_AZIMUTH | TRUE_AZIMUTH;
  prefs->magneticStyle = 0;
  prefs->angleUnits = UTILS::UNITS_RADIANS;
  prefs->precision = 4;
  struct Row
  {
    double bearing;
    double variationDeg;
  };
  // In radians: 6.0 + 0.5236 passes a full turn and becomes about 0.2404; 0.1 - 0.5236 is negative
  // and becomes about 5.8596; 3.0 stays as it is.
  const Row rows[] = {{6.0, 30.0}, {0.1, -30.0}, {3.0, 0.0}};
  build();
  const auto a = platform("A", 0.0, 0.0);
  for (const Row& r : rows)
  {
    SCOPED_TRACE(r.bearing);
    const auto b = at("B" + std::to_string(r.bearing), 0.0, 0.0, r.bearing, 2000.0);
    prefs->magneticNorth = r.variationDeg;
    // Emptying the list makes the pair added next row 0 again.
    dialog->flushRangeList();
    dialog->addNewPair(a, b);
    const double azimuth = PICommon::rangeCalculateValue(a, b, TRUE_AZIMUTH, PICommon::EARTHMODEL_WGS84);
    // The user's variation is in degrees and the azimuth in radians, hence DEG. fmod keeps the
    // sign of its first argument, so a negative sum still needs a turn added.
    double expected = std::fmod(azimuth + r.variationDeg * DEG, 2.0 * M_PI);
    if (expected < 0.0)
      expected += 2.0 * M_PI;
    const std::string cell = row(0)[COL_AZ_M];
    // atof stops at the blank before "rad". Four decimals round by at most 0.00005, which the
    // tolerance covers.
    EXPECT_NEAR(expected, std::atof(cell.c_str()), 1e-4) << cell;
    EXPECT_GE(std::atof(cell.c_str()), 0.0);
    EXPECT_EQ(" rad", cell.substr(cell.size() - 4));
  }
  // 6.0 rad and 30 degrees: about 0.2404 rad.
  const auto c = at("C", 0.0, 0.0, 6.0, 2000.0);
  prefs->magneticNorth = 30.0;
  dialog->flushRangeList();
  dialog->addNewPair(a, c);
  // The tolerance is wider here because 0.2404 assumes a bearing of exactly 6.0, while at() places
  // the point with a flat approximation.
  EXPECT_NEAR(0.2404, std::atof(row(0)[COL_AZ_M].c_str()), 2e-3);
}

TEST_F(RangeDialogTest, TheHostsMagneticVarianceOrDashesWithoutOne)
{
  prefs->calculationMask = MAGNETIC_AZIMUTH;
  prefs->magneticStyle = 1;
  prefs->runningInKORVID = true;
  prefs->angleUnits = UTILS::UNITS_RADIANS;
  prefs->precision = 4;
  // The variance service answered by the test: 0.5 rad, or the host's "no value".
  double variance = 0.5;
  // The answer captures variance by reference, so assigning to it below changes what the next
  // updateList gets from the host.
  host().setTestAnswer(PIKorvid::PI_SERVICE_MAGNETIC_VARIANCE, -1,
                       [&variance](korvStandin::ServiceRequest& request) -> void* {
                         request.as<PI_DATA_CATCHALL>().doubles.at(0) = variance;
                         return nullptr;
                       });
  build();
  const auto a = platform("A", 0.0, 0.0);
  const auto b = at("B", 0.0, 0.0, 1.0, 2000.0);
  dialog->addNewPair(a, b);
  const double azimuth = PICommon::rangeCalculateValue(a, b, TRUE_AZIMUTH, PICommon::EARTHMODEL_WGS84);
  // The host's variance is already in radians and is added as it is, unlike the user's value in
  // degrees.
  EXPECT_NEAR(azimuth + 0.5, std::atof(row(0)[COL_AZ_M].c_str()), 1e-4) << row(0)[COL_AZ_M];
  // A sum one rounding step below 0 reads 0, not a whole turn.
  variance = std::nextafter(-azimuth, -10.0);
  dialog->updateList();
  // Adding 2 pi to so small a negative number rounds to 2 pi itself, which would print as 6.2832
  // rad; left alone, it would print as -0.0000.
  EXPECT_EQ("0.0000 rad", row(0)[COL_AZ_M]);
  variance = PIData::PI_INVALID_DOUBLE;
  dialog->updateList();
  // The host's "no value" number must not enter the sum, so the cell falls back to dashes.
  EXPECT_EQ("---", row(0)[COL_AZ_M]);
}

TEST_F(RangeDialogTest, GroundDistancesAndAzimuthsAgreeWithGeodSolve)
{
  prefs->calculationMask = GROUND | TRUE_AZIMUTH;
  prefs->precision = 3;
  build();
  int n = 0;
  // Each line holds latitude and longitude of the first point, the same for the second, the
  // distance in metres and the azimuth in degrees.
  for (const auto& fields : pairmeterTest::readCsv("pairs_geodsolve.csv"))
  {
    ASSERT_EQ(6u, fields.size());
    const double distance = std::atof(fields[4].c_str());
    const double azimuth = std::atof(fields[5].c_str());
    SCOPED_TRACE(fields[0] + "," + fields[1] + " " + fields[4]);
    const auto a = platform("a" + std::to_string(n), std::atof(fields[0].c_str()), std::atof(fields[1].c_str()));
    const auto b = platform("b" + std::to_string(n), std::atof(fields[2].c_str()), std::atof(fields[3].c_str()));
    const double ground = PICommon::rangeCalculateValue(a, b, GROUND, PICommon::EARTHMODEL_WGS84);
    const double az = PICommon::rangeCalculateValue(a, b, TRUE_AZIMUTH, PICommon::EARTHMODEL_WGS84) / DEG;
    EXPECT_NEAR(distance, ground, 1e-3);
    // Azimuths on either side of north are close although their numbers are not: 359.99995 and
    // 0.00001 differ by 359.99994, which the next line turns into 0.00006.
    double azError = std::fabs(az - azimuth);
    azError = std::min(azError, 360.0 - azError);
    EXPECT_LT(azError, 1e-4) << az << " vs " << azimuth;
    // Pairs pile up in the list, so the pair of line n is found in row n.
    dialog->addNewPair(a, b);
    char text[64];
    // The host answers in metres and the default distance unit is the nautical mile of 1852 m.
    std::snprintf(text, sizeof(text), "%.3lf nm", ground / 1852.0);
    EXPECT_EQ(text, row(n)[COL_GROUND]);
    std::snprintf(text, sizeof(text), "%.3lf", az);
    EXPECT_EQ(text + DEGREE, row(n)[COL_AZ_T]);
    ++n;
  }
  // Without this count an empty or shortened data file would pass, as the loop would simply check
  // less.
  EXPECT_EQ(7, n);
}

TEST_F(RangeDialogTest, APausedScenarioMakesNoHostCallsAfterTheFirstRefresh)
{
  const auto a = platform("A", 0.0, 0.0);
  const auto b = platform("B", 0.1, 0.0);
  prefs->calculationMask = GROUND | TRUE_AZIMUTH;
  build();
  dialog->show();
  dialog->addNewPair(a, b);
  // Drops the calls made while the dialog was built and the pair added, so the counts below belong
  // to the timer alone.
  journal().clear();
  // The timeout is delivered by hand, so the test neither waits for nor depends on a real timer.
  dialog->handle(dialog.get(), FXSEL(SEL_TIMEOUT, TavenRangeDialog::ID_TIMER), nullptr);
  EXPECT_EQ(3u, rangeCalls());  // the true azimuth of the row, then its two shown columns
  journal().clear();
  dialog->handle(dialog.get(), FXSEL(SEL_TIMEOUT, TavenRangeDialog::ID_TIMER), nullptr);
  dialog->handle(dialog.get(), FXSEL(SEL_TIMEOUT, TavenRangeDialog::ID_TIMER), nullptr);
  // The scenario time has not moved since the last refresh, so two more ticks ask the host for
  // nothing.
  EXPECT_EQ(0u, rangeCalls());
  // Moving the scenario time is enough to make the next tick calculate the whole row again.
  scenario().clock().setTime(5.0);
  dialog->handle(dialog.get(), FXSEL(SEL_TIMEOUT, TavenRangeDialog::ID_TIMER), nullptr);
  EXPECT_EQ(3u, rangeCalls());
  // Removing rows refreshes once more.
  dialog->list()->selectItem(0);
  dialog->removeSelectedItems();
  EXPECT_EQ(0, dialog->list()->getNumItems());
}

TEST_F(RangeDialogTest, RemovingAnEntityRemovesEveryRowNamingIt)
{
  const auto a = platform("A", 0.0, 0.0);
  const auto b = platform("B", 0.1, 0.0);
  const auto c = platform("C", 0.2, 0.0);
  build();
  dialog->addNewPair(a, b);
  dialog->addNewPair(c, a);
  dialog->addNewPair(b, c);
  // A begins one row and ends another; both must go, which leaves only B-C.
  dialog->removeEntity(a);
  ASSERT_EQ(1, dialog->list()->getNumItems());
  EXPECT_EQ("B", row(0)[0]);
  dialog->flushRangeList();
  EXPECT_EQ(0, dialog->list()->getNumItems());
}

TEST_F(RangeDialogTest, HiddenColumnsKeepTheirWidthsUnderTheirOwnIndex)
{
  prefs->calculationMask = GROUND;
  // Both widths are stored although only the ground column is shown: the header gives the hidden
  // one 0 and the preferences keep its 55.
  prefs->setColumnWidth(COL_GROUND, 77);
  prefs->setColumnWidth(COL_AZ_T, 55);
  build();
  FXHeader* header = dialog->list()->getHeader();
  EXPECT_EQ(77, header->getItemSize(COL_GROUND));
  EXPECT_EQ(0, header->getItemSize(COL_AZ_T));
  prefs->calculationMask = TRUE_AZIMUTH;
  // The header does not follow the mask by itself; this call swaps which of the two columns has a
  // width.
  dialog->updateHeaderSizes();
  EXPECT_EQ(0, header->getItemSize(COL_GROUND));
  EXPECT_EQ(55, header->getItemSize(COL_AZ_T));
  // A header resized by the user is kept; a width of 0 is not.
  header->setItemSize(COL_AZ_T, 66);
  // The header passes the column index itself in the message's data pointer, hence the cast.
  dialog->handle(header, FXSEL(SEL_CHANGED, TavenRangeDialog::ID_HEADER), reinterpret_cast<void*>(FXival(COL_AZ_T)));
  EXPECT_EQ(66, prefs->getColumnWidth(COL_AZ_T));
  // This column is hidden, so its 0 is not a width the user chose. Storing it would lose the 77
  // and bring the column back invisible.
  header->setItemSize(COL_GROUND, 0);
  dialog->handle(header, FXSEL(SEL_CHANGED, TavenRangeDialog::ID_HEADER), reinterpret_cast<void*>(FXival(COL_GROUND)));
  EXPECT_EQ(77, prefs->getColumnWidth(COL_GROUND));
  dialog->handle(dialog.get(), FXSEL(SEL_COMMAND, TavenRangeDialog::ID_RESET_COLUMNS), nullptr);
  EXPECT_EQ(100, header->getItemSize(COL_AZ_T));
}

TEST_F(RangeDialogTest, HelpWithoutItsFolderShowsTheLaunchersMessage)
{
  const char* old = std::getenv("KORVID_DIR");
  // Copied before the variable is removed, since the pointer from getenv may not outlast that.
  // Afterwards old only tells whether there was a value to restore.
  const std::string saved = old != nullptr ? old : "";
  ::unsetenv("KORVID_DIR");
  build();
  foxtest::Responder responder;
  // The answer is queued before the command because the message box is modal: handle returns only
  // once the box is closed.
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  dialog->handle(dialog.get(), FXSEL(SEL_COMMAND, TavenRangeDialog::ID_HELP), nullptr);
  ASSERT_EQ(1u, responder.seen().size());
  EXPECT_EQ("Range Data List Error", responder.seen()[0].title);
  EXPECT_NE(std::string::npos, responder.seen()[0].text.find("KORVID_DIR")) << responder.seen()[0].text;
  if (old != nullptr)
    ::setenv("KORVID_DIR", saved.c_str(), 1);
}

// Adds access to the options dialog, which belongs to the range dialog and is reached through it.
class OptionsTest : public RangeDialogTest
{
protected:
  RangeOptionsDialog* options()
  {
    // The range dialog is built at first use, so a test can set preferences before its first call
    // of options().
    if (!dialog)
      build();
    return dialog->optionsDialog();
  }
  // Sends the message a button of the dialog would send when pressed.
  void command(FXuint id) { options()->handle(options(), FXSEL(SEL_COMMAND, id), nullptr); }
};

TEST_F(OptionsTest, RefreshRatesBecomeIntervals)
{
  struct Row
  {
    double hz;
    int expected;
  };
  // 0, negative and not-a-number rates keep the interval in force.
  // 1.5 Hz is 666.7 ms: cut, not rounded.
  const Row rows[] = {{2.0, 500}, {3.0, 333}, {1.5, 666}, {0.5, 2000}, {2000.0, 1},
                      {1000.0, 1}, {0.0, 1},  {-4.0, 1},  {4.0, 250},  {std::nan(""), 250}};
  options()->show();
  // The rows share one preference and their order matters. The interval is 1000 / Hz, cut to whole
  // milliseconds and at least 1: 2000 Hz gives 0.5, hence 1. The 0 and -4 rows then keep that 1,
  // and the last row keeps the 250 left by 4 Hz.
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.hz);
    options()->setRefreshRateHz(row.hz);
    command(RangeOptionsDialog::ID_APPLY);
    EXPECT_EQ(row.expected, prefs->refreshRate);
  }
  prefs->refreshRate = 1000;
  options()->loadValues();
  // Loading goes the other way: 1000 / 1000 ms shows as 1 Hz.
  EXPECT_EQ(1.0, options()->refreshRateHz());
}

TEST_F(OptionsTest, TypedRateTextThatIsNoNumberKeepsTheInterval)
{
  prefs->refreshRate = 250;
  options()->show();
  FXTextField* field = nullptr;
  // The field is found by its place in the window: the first text field among the siblings after
  // its label.
  for (FXWindow* w = findLabelled(options(), "Refresh Rate(Hz):")->getNext(); w != nullptr && field == nullptr;
       w = w->getNext())
    if (w->isMemberOf(FXMETACLASS(FXTextField)))
      field = static_cast<FXTextField*>(w);
  ASSERT_NE(nullptr, field);
  // The user types and presses Enter: the field tells its data target.
  field->setText("fast");
  // setText alone notifies nobody, so the command is sent to the field's target by hand. The
  // target reads "fast" as 0, which Apply then treats as no rate at all.
  field->getTarget()->handle(field, FXSEL(SEL_COMMAND, field->getSelector()), const_cast<char*>("fast"));
  EXPECT_EQ(0.0, options()->refreshRateHz());
  command(RangeOptionsDialog::ID_APPLY);
  EXPECT_EQ(250, prefs->refreshRate);
}

TEST_F(OptionsTest, UncheckAllThenOkStoresAnEmptyMaskAndHidesTheColumns)
{
  prefs->calculationMask = GROUND | TRUE_AZIMUTH;
  build();
  const auto a = platform("A", 0.0, 0.0);
  const auto b = platform("B", 0.1, 0.0);
  dialog->addNewPair(a, b);
  options()->show();
  EXPECT_TRUE(options()->calculationFlag(0));
  command(RangeOptionsDialog::ID_UNCHECK_ALL);
  EXPECT_EQ(GROUND | TRUE_AZIMUTH, prefs->calculationMask);  // only on Apply or OK
  command(RangeOptionsDialog::ID_OK_BUTTON);
  // OK stores the empty mask and also refreshes the list, so the column closes and its cell turns
  // to dashes without another call.
  EXPECT_EQ(0u, prefs->calculationMask);
  EXPECT_EQ(0, dialog->list()->getHeader()->getItemSize(COL_GROUND));
  EXPECT_EQ("---", row(0)[COL_GROUND]);
  options()->show();
  command(RangeOptionsDialog::ID_CHECK_ALL);
  command(RangeOptionsDialog::ID_APPLY);
  std::uint64_t all = 0;
  // Joins the bits the dialog offers. Check All must set exactly these, not every bit of the
  // 64-bit mask, and the count of 23 shows that no bit is listed twice.
  for (std::uint64_t bit : RangeOptionsDialog::CALCULATION_BITS)
    all |= bit;
  EXPECT_EQ(all, prefs->calculationMask);
  EXPECT_EQ(23, __builtin_popcountll(all));
}

TEST_F(OptionsTest, CancelChangesNothingAndShowingReloads)
{
  prefs->calculationMask = GROUND;
  options()->show();
  command(RangeOptionsDialog::ID_CHECK_ALL);
  options()->setRefreshRateHz(10.0);
  command(FXDialogBox::ID_CANCEL);
  EXPECT_EQ(GROUND, prefs->calculationMask);
  EXPECT_EQ(1000, prefs->refreshRate);
  // Showing the dialog loads the preferences again, so the ticks and the 10 Hz left by the
  // cancelled session are gone.
  options()->show();
  EXPECT_TRUE(options()->calculationFlag(0));
  EXPECT_FALSE(options()->calculationFlag(1));
  EXPECT_EQ(1.0, options()->refreshRateHz());
}

// Reset asks first: No, Escape or the box's close button keep the values.
TEST_F(OptionsTest, ResetAnsweredYesRestoresTheDefaultsButKeepsTheColumnWidths)
{
  prefs->precision = 8;
  prefs->setColumnWidth(4, 44);
  options()->show();
  // Each entry is one way to close the question without agreeing; its answer runs on the message
  // box once that is open.
  const struct
  {
    const char* what;
    foxtest::Responder::Answer answer;
  } keeping[] = {
      {"no", foxtest::click(FXMessageBox::ID_CLICKED_NO)},
      {"escape",
       [](FXWindow* box) {
         FXEvent key = foxtest::keyEvent(SEL_KEYPRESS, KEY_Escape);
         box->handle(box, FXSEL(SEL_KEYPRESS, 0), &key);
       }},
      {"the close button", [](FXWindow* box) { box->handle(box, FXSEL(SEL_CLOSE, 0), nullptr); }},
  };
  for (const auto& k : keeping)
  {
    SCOPED_TRACE(k.what);
    foxtest::Responder responder;
    responder.then(k.answer);
    command(RangeOptionsDialog::ID_DEFAULTS);
    // Nothing pending means the question did appear and was answered; nothing unexpected means no
    // second box followed.
    EXPECT_EQ(0u, responder.pending());
    EXPECT_EQ(0, responder.unexpected());
    EXPECT_EQ(8, prefs->precision);
  }
  {
    foxtest::Responder responder;
    responder.then(foxtest::click(FXMessageBox::ID_CLICKED_YES));
    command(RangeOptionsDialog::ID_DEFAULTS);
  }
  // Yes writes the defaults straight into the preferences, with no Apply or OK after it.
  EXPECT_EQ(3, prefs->precision);
  EXPECT_EQ(44, prefs->getColumnWidth(4));
}

TEST_F(OptionsTest, OutsideTheDisplayHostMagneticNorthIsUserDefined)
{
  prefs->runningInKORVID = false;
  prefs->magneticStyle = 1;
  prefs->magneticNorth = 12.5;
  options()->show();
  // Without the display host the menu is fixed on entry 0, the user's value, whatever style is
  // stored.
  EXPECT_FALSE(options()->magneticStyleMenu()->isEnabled());
  EXPECT_EQ(0, options()->magneticStyleMenu()->getCurrentNo());
  // The field's text and enabled state are checked only after an update has been run on it.
  update(options()->magneticField());
  EXPECT_STREQ("12.50000", options()->magneticField()->getText().text());
  EXPECT_TRUE(options()->magneticField()->isEnabled());
  options()->magneticField()->setText("-3.25");
  // Setting the text does not notify the dialog, so the field's command is sent by hand; otherwise
  // OK would not learn of -3.25.
  options()->handle(options()->magneticField(), FXSEL(SEL_COMMAND, RangeOptionsDialog::ID_MAGNETIC_NORTH), nullptr);
  command(RangeOptionsDialog::ID_OK_BUTTON);
  // The stored style stays 1 although the menu showed 0, so the choice made for the display host
  // survives an OK given outside it.
  EXPECT_EQ(1, prefs->magneticStyle);
  EXPECT_EQ(-3.25, prefs->magneticNorth);
}

TEST_F(OptionsTest, TheWorldMagneticModelDisablesTheUserValue)
{
  prefs->magneticStyle = 1;
  options()->show();
  EXPECT_TRUE(options()->magneticStyleMenu()->isEnabled());
  EXPECT_EQ(1, options()->magneticStyleMenu()->getCurrentNo());
  update(options()->magneticField());
  // With style 1 the value comes from the host, so the user's field is closed to input.
  EXPECT_FALSE(options()->magneticField()->isEnabled());
}

TEST_F(OptionsTest, TheTreeRaisesItsPagesAndTheFontLabelNamesTheFont)
{
  options()->show();
  FXTreeList* tree = nullptr;
  // The tree sits inside a frame, so the first child of each sibling after the label is examined.
  for (FXWindow* w = findLabelled(options(), "Category")->getNext(); w != nullptr; w = w->getNext())
    if (w->getFirst() != nullptr && w->getFirst()->isMemberOf(FXMETACLASS(FXTreeList)))
      tree = static_cast<FXTreeList*>(w->getFirst());
  ASSERT_NE(nullptr, tree);
  const char* pages[] = {"Units", "Application", "Calculations"};
  // The page numbers follow the switcher's order, not the tree's. Calculations comes last, so page
  // 0 has to be raised again and cannot pass just by being the first one shown.
  const int expected[] = {1, 2, 0};
  for (int i = 0; i < 3; ++i)
  {
    FXTreeItem* item = tree->findItem(pages[i]);
    ASSERT_NE(nullptr, item);
    // The tree hands over the chosen item as the message data, and the dialog picks the page from
    // it.
    options()->handle(tree, FXSEL(SEL_COMMAND, RangeOptionsDialog::ID_TREE_LIST), item);
    EXPECT_EQ(expected[i], options()->switcher()->getCurrent());
  }
  FXFont* font = options()->listFont();
  char text[256];
  // FOX gives font sizes in tenths of a point, so 120 is shown as 12.0.
  std::snprintf(text, sizeof(text), "%s %.1f", font->getName().text(), font->getSize() / 10.0);
  EXPECT_STREQ(text, options()->fontLabel()->getText().text());
}
}
