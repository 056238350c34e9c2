/*
 * Checks the unit menus and the distance list box: the unit code they hold, its label and
 * conversion factor, and the messages they send. Each test builds its widgets in its own Stage,
 * with a Recorder as the target where messages matter. A unit set from code notifies the target
 * only when asked, while a picked option goes through the menu's data target, which stores the
 * index and passes a command on. The factors turn metres, or metres per second, into the chosen
 * unit.
 */
#include <cmath>

#include "foxwidgets/FUUnitWidgets.h"
#include "foxwidgets/tests/FoxTestHarness.h"

namespace
{
using foxtest::Recorder;
using foxtest::Stage;

// An option's selector is ID_OPTION plus its index, so the build stops here if FOX numbers the
// identifier differently.
static_assert(FX::FXDataTarget::ID_OPTION == 10002, "FXDataTarget::ID_OPTION");

TEST(UnitMenus, StartAtTheirDefaultsAndMapCodesAndLabels)
{
  Stage stage;
  auto* angle = new FUAngleUnitsMenu(stage.window());
  auto* distance = new FUDistanceUnitsMenu(stage.window());
  auto* speed = new FUSpeedUnitsMenu(stage.window());
  EXPECT_STREQ(angle->getClassName(), "FUAngleUnitsMenu");
  // Tests for the direct base class; isMemberOf() would also accept a more distant one.
  EXPECT_TRUE(angle->getMetaClass()->getBaseClass() == FXMETACLASS(FX::FXOptionMenu));
  // The defaults are compared as plain numbers, so renumbering the unit codes would show up here.
  EXPECT_EQ(angle->getAngleUnits(), 11);
  EXPECT_EQ(distance->getDistanceUnits(), 20);
  EXPECT_EQ(speed->getSpeedUnits(), 40);
  EXPECT_STREQ(speed->getUnitsLabel().text(), "m/sec");

  distance->setDistanceUnits(UTILS::UNITS_NAUTICAL_MILES);
  EXPECT_EQ(distance->getDistanceUnits(), 26);
  EXPECT_STREQ(distance->getUnitsLabel().text(), "nm");
  // Compared exactly: 1/1852 is 0.00053995680..., so only the rounded constant passes, not a
  // computed quotient.
  EXPECT_EQ(distance->getConversionFactor(), 0.0005399568);
  distance->setDistanceUnits(UTILS::UNITS_MILES);
  EXPECT_STREQ(distance->getUnitsLabel().text(), "sm") << "the menu's own label";
  distance->setDistanceUnits(UTILS::UNITS_DEGREES);
  // 23 is the code of the miles set just before.
  EXPECT_EQ(distance->getDistanceUnits(), 23) << "an angle code changes nothing";
}

// The factors against the exact definitions (foot 0.3048 m, statute mile 1609.344 m,
// nautical mile 1852 m, data mile 1828.8 m, inch 0.0254 m, yard 0.9144 m, fathom
// 1.8288 m), to 4e-7 relative. dm/hr keeps the suite's established 1.9685916 (exact
// 3600/1828.8 = 1.9685039...): the one deviation.
TEST(UnitMenus, ConversionFactorsFollowTheExactDefinitions)
{
  Stage stage;
  auto* distance = new FUDistanceUnitsMenu(stage.window());
  auto* speed = new FUSpeedUnitsMenu(stage.window());
  // Units per metre: a foot is 0.3048 m, so a metre is 1 / 0.3048, or about 3.2808 feet.
  const std::pair<UTILS::UnitType_t, double> distances[] = {
      {UTILS::UNITS_MILLIMETERS, 1000.0},        {UTILS::UNITS_CENTIMETERS, 100.0},
      {UTILS::UNITS_INCHES, 1 / 0.0254},         {UTILS::UNITS_FEET, 1 / 0.3048},
      {UTILS::UNITS_YARDS, 1 / 0.9144},          {UTILS::UNITS_METERS, 1.0},
      {UTILS::UNITS_FATHOMS, 1 / 1.8288},        {UTILS::UNITS_KILOFEET, 1 / 304.8},
      {UTILS::UNITS_KILOYARDS, 1 / 914.4},       {UTILS::UNITS_KILOMETERS, 0.001},
      {UTILS::UNITS_MILES, 1 / 1609.344},        {UTILS::UNITS_DATA_MILES, 1 / 1828.8},
      {UTILS::UNITS_NAUTICAL_MILES, 1 / 1852.0},
  };
  for (const auto& d : distances)
  {
    distance->setDistanceUnits(d.first);
    // Stops the test on a mismatch, since a refused code leaves the former unit in place and the
    // factor below would be that unit's.
    ASSERT_EQ(distance->getDistanceUnits(), d.first);
    // Dividing first makes the tolerance relative, so 1000 for millimetres and 0.00054 for
    // nautical miles are held to the same precision.
    EXPECT_NEAR(distance->getConversionFactor() / d.second, 1.0, 4e-7) << distance->getUnitsLabel().text();
  }
  // Units per metre per second, so kilometres per hour is 3600 / 1000 = 3.6. Data miles per hour
  // is checked apart, as it would not meet the tolerance.
  const std::pair<UTILS::UnitType_t, double> speeds[] = {
      {UTILS::UNITS_FEET_PER_SECOND, 1 / 0.3048},    {UTILS::UNITS_YARDS_PER_SECOND, 1 / 0.9144},
      {UTILS::UNITS_METERS_PER_SECOND, 1.0},         {UTILS::UNITS_KILOMETERS_PER_SECOND, 0.001},
      {UTILS::UNITS_KILOMETERS_PER_HOUR, 3.6},       {UTILS::UNITS_MILES_PER_HOUR, 3600 / 1609.344},
      {UTILS::UNITS_KNOTS, 3600 / 1852.0},
  };
  for (const auto& s : speeds)
  {
    speed->setSpeedUnits(s.first);
    ASSERT_EQ(speed->getSpeedUnits(), s.first);
    EXPECT_NEAR(speed->getConversionFactor() / s.second, 1.0, 4e-7) << speed->getUnitsLabel().text();
  }
  speed->setSpeedUnits(UTILS::UNITS_DATA_MILES_PER_HOUR);
  EXPECT_EQ(speed->getConversionFactor(), 1.9685916) << "the deviation kept";
  // 1.9685916 / 1.9685039 is about 1 + 4.5e-5, over a hundred times the tolerance.
  EXPECT_GT(std::fabs(speed->getConversionFactor() / (3600 / 1828.8) - 1.0), 4e-7);
}

TEST(UnitMenus, SettingNotifiesOnlyWhenAsked)
{
  Stage stage;
  Recorder target;
  auto* speed = new FUSpeedUnitsMenu(stage.window(), &target, 31);
  auto* angle = new FUAngleUnitsMenu(stage.window(), true, &target, 32);
  // The speed menu does not take 45: the unit stays at 40, and nothing is sent although
  // notification was asked for.
  speed->setSpeedUnits(static_cast<UTILS::UnitType_t>(45), true);
  EXPECT_EQ(speed->getSpeedUnits(), 40);
  EXPECT_TRUE(target.messages.empty());

  angle->setAngleUnits(UTILS::UNITS_DEGREES_MINUTES, true);
  // Hiding an option does not stop code from choosing it. The command carries null data, so a
  // target has to ask the sender for the unit.
  EXPECT_EQ(angle->getUnitIndex(), 5) << "a hidden option";
  EXPECT_EQ(angle->getAngleUnits(), 12);
  ASSERT_EQ(target.messages.size(), 1u);
  EXPECT_EQ(target.messages[0].type, static_cast<FX::FXuint>(FX::SEL_COMMAND));
  EXPECT_EQ(target.messages[0].id, 32u);
  EXPECT_EQ(target.messages[0].data, nullptr);
  EXPECT_EQ(target.messages[0].sender, angle);
  int hidden = 0;
  for (FX::FXWindow* option = angle->getPopup()->getFirst(); option != nullptr; option = option->getNext())
    hidden += !option->shown();
  EXPECT_EQ(hidden, 2);
}

TEST(UnitMenus, PickingAnOptionReachesTheTargetThroughTheDataTarget)
{
  Stage stage;
  Recorder target;
  auto* distance = new FUDistanceUnitsMenu(stage.window(), &target, 33);
  stage.show();
  // The index counts from 0. The same 7 returns below as the offset from ID_OPTION and as the
  // menu's current option.
  FX::FXWindow* kf = distance->getPopup()->childAtIndex(7);
  ASSERT_NE(kf, nullptr);
  EXPECT_EQ(kf->getSelector(), static_cast<FX::FXSelector>(FX::FXDataTarget::ID_OPTION + 7));
  // What a click on the option sends.
  kf->getTarget()->handle(kf, FXSEL(FX::SEL_COMMAND, kf->getSelector()), nullptr);
  // The unit is already right when the message returns, before the event loop has run; the option
  // displayed follows later, hence the pumping below.
  EXPECT_EQ(distance->getDistanceUnits(), UTILS::UNITS_KILOFEET);
  ASSERT_FALSE(target.messages.empty());
  EXPECT_EQ(target.messages.back().type, static_cast<FX::FXuint>(FX::SEL_COMMAND));
  EXPECT_EQ(target.messages.back().id, 33u);
  // The sender is the data target, whereas setAngleUnits() with notification sends from the menu
  // itself. A handler must not cast the sender to a menu without knowing which way the command
  // came.
  EXPECT_EQ(target.messages.back().sender, distance->getDataTarget());
  // The GUI update shows the stored index.
  foxtest::pumpUntil([&] { return distance->getCurrentNo() == 7; }, 30000);
  EXPECT_EQ(distance->getCurrentNo(), 7);
}

TEST(UnitMenus, UpdateMenuShowsTheUnitAndMarksTheLabelsUnlessFocused)
{
  Stage stage;
  auto* distance = new FUDistanceUnitsMenu(stage.window());
  auto* label = new FX::FXLabel(stage.window(), "Range");
  auto* unit = new FX::FXLabel(stage.window(), "");
  FX::FXFont bold(foxtest::app(), "helvetica", 10, FX::FXFont::Bold);
  FX::FXFont normal(foxtest::app(), "helvetica", 10);
  stage.show();
  bold.create();
  normal.create();
  // The flag picks the bold font for both labels, and the unit label gets the abbreviation in
  // brackets with a dot.
  distance->updateMenu(label, true, UTILS::UNITS_KILOFEET, &bold, &normal, unit);
  EXPECT_EQ(distance->getDistanceUnits(), UTILS::UNITS_KILOFEET);
  EXPECT_STREQ(unit->getText().text(), "(kf.)");
  EXPECT_EQ(label->getFont(), &bold);
  EXPECT_EQ(unit->getFont(), &bold);
  distance->updateMenu(label, false, UTILS::UNITS_KILOFEET, &bold, &normal, unit);
  EXPECT_EQ(label->getFont(), &normal);

  stage.window()->setFocus();
  distance->setFocus();
  // Focus arrives through the event loop, so the test waits for it. The qualified call asks
  // FXWindow's own hasFocus(), not a version redefined further down.
  ASSERT_TRUE(foxtest::pumpUntil([&] { return distance->FX::FXWindow::hasFocus(); }));
  distance->updateMenu(label, true, UTILS::UNITS_METERS, &bold, &normal, unit);
  // While the menu has the focus, updateMenu() leaves the unit, the text and the fonts alone, so a
  // choice being made is not overwritten.
  EXPECT_EQ(distance->getDistanceUnits(), UTILS::UNITS_KILOFEET);
  EXPECT_STREQ(unit->getText().text(), "(kf.)");
  EXPECT_EQ(label->getFont(), &normal);
  distance->killFocus();
  // The two fonts were declared after the stage and are destroyed before it, so the labels must
  // stop pointing at them first.
  label->setFont(foxtest::app()->getNormalFont());
  unit->setFont(foxtest::app()->getNormalFont());
}

TEST(DistanceUnitsListBox, NamesOrAbbreviationsAndIntegerValueMessages)
{
  Stage stage;
  Recorder target;
  // The frame options also decide the item texts: sunken and thick gives full names and distance
  // options 0x1000, raised alone gives abbreviations and 0.
  auto* named = new FUDistanceUnitsListBox(stage.window(), &target, 40, FX::FRAME_SUNKEN | FX::FRAME_THICK);
  auto* abbreviated = new FUDistanceUnitsListBox(stage.window(), &target, 41, FX::FRAME_RAISED);
  EXPECT_STREQ(named->getClassName(), "FUDistanceUnitsListBox");
  EXPECT_TRUE(named->isMemberOf(FXMETACLASS(FUListBox)));
  ASSERT_EQ(named->getNumItems(), 13);
  EXPECT_STREQ(named->getItemText(0).text(), "Millimeters");
  EXPECT_STREQ(named->getItemText(12).text(), "Nautical Miles");
  EXPECT_STREQ(abbreviated->getItemText(0).text(), "mm");
  // The list box says "mi" where the menu's label for miles is "sm".
  EXPECT_STREQ(abbreviated->getItemText(10).text(), "mi");
  EXPECT_EQ(named->getNumVisible(), 13);
  EXPECT_EQ(named->getDistanceOptions(), 0x1000u);
  EXPECT_EQ(abbreviated->getDistanceOptions(), 0u);

  // Drops whatever was recorded while the boxes were built, so the check below covers the set
  // message alone.
  target.clear();
  FX::FXint yards = UTILS::UNITS_YARDS;
  EXPECT_EQ(named->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETINTVALUE), &yards), 1);
  EXPECT_STREQ(named->getItemText(named->getCurrentItem()).text(), "Yards");
  EXPECT_TRUE(target.messages.empty()) << "no notification";
  FX::FXint read = 0;
  // The value passed through the pointer is the unit code, not the item's index: yards reads back
  // as 22.
  EXPECT_EQ(named->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_GETINTVALUE), &read), 1);
  EXPECT_EQ(read, 22);
  named->setDistanceUnits(UTILS::UNITS_KNOTS);
  EXPECT_EQ(named->getDistanceUnits(), 22) << "a code it does not list changes nothing";
}
}
