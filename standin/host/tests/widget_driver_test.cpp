// The widget driver acting as a user on push buttons: a plain button only runs its
// handler; a button the plug-in gave a state is a toggle that a click flips.

#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/PIButton.h"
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
}
