// The platform attachment row and its platform dialog, driven through the
// stand-in's widgets and mouse events: platforms "alpha", "Bravo" and "Bravo".

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/PIButton.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITextField.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataServices.h"
#include "plugins/shapewright/AttachedGogGui.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"
#include "standin/host/common_core/CommonCoreFamily.h"

namespace
{
using OverlayEditor::AttachedGogGui;

// What the owner's functors heard: the attach data (-1 for null) and the pick ends.
struct Owner
{
  std::vector<long> attached;
  int pickEnded = 0;
  int onAttach(PIObject*, void* data)
  {
    attached.push_back(data != nullptr ? static_cast<long>(*static_cast<unsigned long*>(data)) : -1);
    return 1;
  }
  int onPickEnded(PIObject*, void* data)
  {
    EXPECT_EQ(nullptr, data);
    ++pickEnded;
    return 1;
  }
};

class AttachedGogGuiTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    alpha_ = platform("alpha");
    bravo1_ = platform("Bravo");
    bravo2_ = platform("Bravo");
    // Platform bravo2_ covers a rectangle of the view.
    display().user().pixels.platforms.push_back({korvStandin::PixelRect{300, 300, 400, 400}, bravo2_});
    editor_.reset(new PIGUI::PIDialogBox("Editor", nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    editor_->show();
    row_.reset(new AttachedGogGui(editor_.get(), manager(), makeCallbackFunctor(&owner_, &Owner::onAttach),
                                  makeCallbackFunctor(&owner_, &Owner::onPickEnded)));
  }
  void TearDown() override
  {
    row_.reset();
    manager().clearMouseTool();
    editor_.reset();
    EditorTest::TearDown();
  }
  void* handle(PIGUI::PIWindow* widget) { return widget->hostObject; }
  const korvStandin::Widget& list() { return *driver().widget(handle(row_->dialog().list())); }
  std::string name() { return driver().widget(handle(row_->nameLabel()))->text; }
  void* okButton() { return driver().find(handle(&row_->dialog()), korvStandin::WidgetKind::PushButton,
                                          "OK\tAttach the current GOG to the selected platform"); }

  unsigned long alpha_ = 0, bravo1_ = 0, bravo2_ = 0;
  Owner owner_;
  std::unique_ptr<PIGUI::PIDialogBox> editor_;
  std::unique_ptr<AttachedGogGui> row_;
};

TEST_F(AttachedGogGuiTest, RowsRunInByteOrderAndReportTheirOwnIds)
{
  ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
  EXPECT_TRUE(row_->dialog().isShown());
  EXPECT_EQ(&row_->dialog().platformTool(), manager().currentMouseTool());
  EXPECT_TRUE(row_->dialog().platformTool().isActive());
  EXPECT_EQ(1, row_->dialog().pickButton()->getValueInt());
  EXPECT_TRUE(row_->centerOnHost());
  ASSERT_EQ(3u, list().rows.size());
  EXPECT_EQ("Bravo", list().rows[0].text);
  EXPECT_EQ("Bravo", list().rows[1].text);
  EXPECT_EQ("alpha", list().rows[2].text);
  const unsigned long expected[] = {bravo1_, bravo2_, alpha_};
  for (int row = 0; row < 3; ++row)
  {
    ASSERT_TRUE(driver().selectRow(handle(row_->dialog().list()), row));
    EXPECT_EQ(expected[row], row_->dialog().selectedPlatform()) << row;
  }
}

TEST_F(AttachedGogGuiTest, APickSelectsTheRowAndOkAttaches)
{
  ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
  // OK with no row: the box is unchecked and nothing is called.
  ASSERT_TRUE(driver().click(okButton()));
  EXPECT_FALSE(row_->attachButton()->isChecked());
  EXPECT_FALSE(row_->dialog().isShown());
  EXPECT_TRUE(owner_.attached.empty());

  ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
  press(350, 350);
  release(350, 350);
  EXPECT_EQ(bravo2_, row_->dialog().selectedPlatform());
  EXPECT_TRUE(owner_.attached.empty());
  EXPECT_EQ(0u, row_->dialog().platformTool().selectedPlatform());
  ASSERT_TRUE(driver().click(okButton()));
  EXPECT_EQ((std::vector<long>{static_cast<long>(bravo2_)}), owner_.attached);
  EXPECT_FALSE(row_->dialog().isShown());
  EXPECT_EQ("Bravo", name());
  EXPECT_EQ(bravo2_, row_->attachedPlatform());

  // Unchecking detaches.
  ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
  EXPECT_EQ((std::vector<long>{static_cast<long>(bravo2_), -1}), owner_.attached);
  EXPECT_EQ("--", name());
}

TEST_F(AttachedGogGuiTest, ThePickToggleStartsAndEndsPicking)
{
  ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
  PIGUI::PIButton* pick = row_->dialog().pickButton();
  // The toggle button pressed as the user does: its value flips, then it tells the dialog.
  const auto press = [&](int value) {
    pick->setValue(value);
    ASSERT_EQ(1, driver().deliver(handle(pick), nullptr));
  };
  press(0);
  EXPECT_EQ(1, owner_.pickEnded);
  manager().clearMouseTool();
  press(1);
  EXPECT_EQ(&row_->dialog().platformTool(), manager().currentMouseTool());
  EXPECT_EQ(1, owner_.pickEnded);
}

TEST_F(AttachedGogGuiTest, AnAttachmentMadeElsewhereIsShownWithoutTheFunctor)
{
  row_->setAttachPlatform(alpha_);
  EXPECT_EQ("alpha", name());
  EXPECT_TRUE(row_->attachButton()->isChecked());
  row_->setAttachPlatform(987654);
  EXPECT_EQ("Unknown", name());
  row_->reset();
  EXPECT_EQ("--", name());
  EXPECT_FALSE(row_->attachButton()->isChecked());
  EXPECT_EQ(987654u, row_->attachedPlatform());
  row_->setAttachPlatform(0);
  EXPECT_EQ("--", name());
  EXPECT_TRUE(owner_.attached.empty());
}

TEST_F(AttachedGogGuiTest, APickOfAnUnlistedEntityLooksOnceMoreAndStops)
{
  ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
  // A platform created after the list was made is found after one refresh.
  const unsigned long late = platform("charlie");
  display().user().pixels.platforms.push_back({korvStandin::PixelRect{500, 500, 600, 600}, late});
  press(550, 550);
  release(550, 550);
  EXPECT_EQ(late, row_->dialog().selectedPlatform());
  EXPECT_EQ(4u, list().rows.size());
  // An entity the host never lists: the list is asked for twice, nothing is selected.
  display().user().pixels.platforms.push_back({korvStandin::PixelRect{700, 700, 800, 800}, 424242});
  ASSERT_TRUE(driver().selectRow(handle(row_->dialog().list()), 0));
  journal().clear();
  press(750, 750);
  release(750, 750);
  // The list of every kind of object goes through one service: platform lists
  // are the only ones asked for here.
  EXPECT_EQ(1u, journal().withId(PIData::PI_SERVICE_OBJECT_LIST).size());
  EXPECT_EQ(0u, row_->dialog().selectedPlatform());
  EXPECT_EQ(4u, list().rows.size());
}
}

// A live feed adds platforms by the thousand: a shown list takes them in one refresh a
// moment after the first of a burst (not one refresh each), and a hidden one when it
// is shown. A refresh brings the rows there up to date in place, with no row selected.
TEST_F(AttachedGogGuiTest, ABurstOfNewPlatformsIsListedInOneRefresh)
{
  auto& core = *host().family<korvStandin::CommonCoreFamily>();
  row_->platformsAdded();  // hidden: nothing to do now
  EXPECT_EQ(0u, journal().withId(PIData::PI_SERVICE_OBJECT_LIST).size());
  ASSERT_TRUE(driver().toggle(handle(row_->attachButton())));
  ASSERT_EQ(3u, list().rows.size());
  ASSERT_TRUE(driver().selectRow(handle(row_->dialog().list()), 2));

  journal().clear();
  for (const char* name : {"delta", "Echo", "charlie"})
  {
    platform(name);
    row_->platformsAdded();
  }
  EXPECT_EQ(0u, journal().withId(PIData::PI_SERVICE_OBJECT_LIST).size()) << "nothing before the moment passed";
  clock().advance(0.2);
  core.runDueTimeouts();
  EXPECT_EQ(1u, journal().withId(PIData::PI_SERVICE_OBJECT_LIST).size());
  std::vector<std::string> texts;
  for (const auto& r : list().rows)
    texts.push_back(r.text);
  EXPECT_EQ((std::vector<std::string>{"Bravo", "Bravo", "Echo", "alpha", "charlie", "delta"}), texts);
  EXPECT_EQ(0u, row_->dialog().selectedPlatform());
  ASSERT_TRUE(driver().selectRow(handle(row_->dialog().list()), 3));
  EXPECT_EQ(alpha_, row_->dialog().selectedPlatform());

  // Fewer platforms: the extra rows go from the end.
  PIData::removePlatformBeamOrGate(bravo1_, true);
  row_->dialog().refreshPlatformList();
  texts.clear();
  for (const auto& r : list().rows)
    texts.push_back(r.text);
  EXPECT_EQ((std::vector<std::string>{"Bravo", "Echo", "alpha", "charlie", "delta"}), texts);
  ASSERT_TRUE(driver().selectRow(handle(row_->dialog().list()), 0));
  EXPECT_EQ(bravo2_, row_->dialog().selectedPlatform());
}
