// The widget driver acting as a user on push buttons: a plain button only runs its
// handler; a button the plug-in gave a state is a toggle that a click flips. On radio
// buttons: the one picked unchecks the others of its parent, as one choice.

#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIFunctor.h"
#include "standin/host/Families.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using korvStandin::WidgetKind;

class PushButtons : public korvStandin::HostFixture
{
protected:
  // What the plug-in's handler read from its button, at each click.
  int onClick(PIObject*, void*)
  {
    seen.push_back(button->getValueInt());
    return 1;
  }

  void SetUp() override
  {
    HostFixture::SetUp();
    dialog = new PIGUI::PIDialogBox("Select Platform", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
    button = new PIGUI::PIButton(dialog, "Pick\tAllow mouse to pick", makeCallbackFunctor(this, &PushButtons::onClick),
                                 0, 60, 20, 2, 2, 2, 2);
    dialog->show();
    driver = std::make_unique<korvStandin::WidgetDriver>(host().family<korvStandin::GuiFamily>()->widgets());
  }

  void TearDown() override
  {
    delete dialog;
    HostFixture::TearDown();
  }

  PIGUI::PIDialogBox* dialog = nullptr;
  PIGUI::PIButton* button = nullptr;
  std::unique_ptr<korvStandin::WidgetDriver> driver;
  std::vector<int> seen;
};

TEST_F(PushButtons, APlainButtonOnlyRunsItsHandler)
{
  ASSERT_TRUE(driver->click(button->hostObject));
  ASSERT_TRUE(driver->click(button->hostObject));
  EXPECT_EQ(seen, (std::vector<int>{0, 0}));
}

TEST_F(PushButtons, AButtonGivenAValueIsAToggleThatAClickFlips)
{
  // shapewright's Pick: set on when its dialog opens; a click switches picking off.
  button->setValue(1);
  ASSERT_TRUE(driver->click(button->hostObject));
  EXPECT_EQ(button->getValueInt(), 0);
  EXPECT_FALSE(driver->widget(button->hostObject)->checked);
  ASSERT_TRUE(driver->click(button->hostObject));
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_TRUE(driver->widget(button->hostObject)->checked);
}

TEST_F(PushButtons, AButtonGivenACheckStateIsAToggleToo)
{
  // shapewright's Edit and Stop: checked and unchecked by the editor.
  button->uncheck();
  ASSERT_TRUE(driver->click(button->hostObject));
  button->check();
  ASSERT_TRUE(driver->click(button->hostObject));
  EXPECT_EQ(seen, (std::vector<int>{1, 0}));
  // A disabled toggle cannot be clicked and keeps its value.
  button->setValue(1);
  button->disable();
  EXPECT_FALSE(driver->click(button->hostObject));
  EXPECT_EQ(button->getValueInt(), 1);
  EXPECT_EQ(seen.size(), 2u);
}

// Radio buttons made without handlers of their own (rulesmith's colour and name
// choices): a pick unchecks the others of its parent; other groups, check buttons and
// what the plug-in sets itself stay as they are.
class RadioButtons : public korvStandin::HostFixture
{
protected:
  int onPick(PIObject*, void*)
  {
    std::vector<bool> checked;
    for (PIGUI::PIRadioButton* r : {red, blue, green})
      checked.push_back(r->isChecked());
    seen.push_back(checked);
    return 1;
  }

  void SetUp() override
  {
    HostFixture::SetUp();
    dialog = new PIGUI::PIDialogBox("Platform Configuration", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
    auto* colours = new PIGUI::PIVerticalFrame(dialog, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    red = new PIGUI::PIRadioButton(colours, "Red", makeCallbackFunctor(this, &RadioButtons::onPick), 0, 0, 0, 0, 0,
                                   0, 0);
    blue = new PIGUI::PIRadioButton(colours, "Blue", makeCallbackFunctor(this, &RadioButtons::onPick), 0, 0, 0, 0, 0,
                                    0, 0);
    allData = new PIGUI::PICheckButton(colours, "All Data", nullptr, 0, 0, 0, 0, 0, 0, 0);
    green = new PIGUI::PIRadioButton(colours, "Green", nullptr, 0, 0, 0, 0, 0, 0, 0);
    auto* names = new PIGUI::PIVerticalFrame(dialog, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    domain = new PIGUI::PIRadioButton(names, "Domain", nullptr, 0, 0, 0, 0, 0, 0, 0);
    dialog->show();
    driver = std::make_unique<korvStandin::WidgetDriver>(host().family<korvStandin::GuiFamily>()->widgets());
  }

  void TearDown() override
  {
    delete dialog;
    HostFixture::TearDown();
  }

  PIGUI::PIDialogBox* dialog = nullptr;
  PIGUI::PIRadioButton *red = nullptr, *blue = nullptr, *green = nullptr, *domain = nullptr;
  PIGUI::PICheckButton* allData = nullptr;
  std::unique_ptr<korvStandin::WidgetDriver> driver;
  std::vector<std::vector<bool>> seen;  // red, blue, green as each handler saw them
};

TEST_F(RadioButtons, APickUnchecksTheOthersOfItsGroupOnly)
{
  domain->check();
  allData->check();
  ASSERT_TRUE(driver->toggle(red->hostObject));
  ASSERT_TRUE(driver->toggle(blue->hostObject));
  EXPECT_FALSE(red->isChecked());
  EXPECT_TRUE(blue->isChecked());
  // The handler of the pick sees the group as it is after it.
  EXPECT_EQ(seen, (std::vector<std::vector<bool>>{{true, false, false}, {false, true, false}}));
  ASSERT_TRUE(driver->toggle(green->hostObject));
  EXPECT_FALSE(blue->isChecked());
  EXPECT_TRUE(green->isChecked());
  EXPECT_EQ(seen.size(), 2u) << "an unchecked button's handler is not run";
  // Picked again: it stays the choice.
  ASSERT_TRUE(driver->toggle(green->hostObject));
  EXPECT_TRUE(green->isChecked());
  EXPECT_TRUE(domain->isChecked()) << "another group";
  EXPECT_TRUE(allData->isChecked()) << "a check button of the same frame";

  // What the plug-in sets stays as set, two at once too (an editor that checks one
  // for a while); the person's next pick makes one choice again.
  red->check();
  EXPECT_TRUE(red->isChecked());
  EXPECT_TRUE(green->isChecked());
  ASSERT_TRUE(driver->toggle(blue->hostObject));
  EXPECT_FALSE(red->isChecked());
  EXPECT_FALSE(green->isChecked());
  EXPECT_TRUE(blue->isChecked());
}
}
