// The Alerts page: effects ticked per zone, the list of zones with alerts, and both
// lists following the alert manager and the zones.

#include "geofilter/GeoFilterClasses.h"
#include "geofilter/GeoFilterEnableState.h"
#include "plugins/zonwarden/AlertManager.h"
#include "plugins/zonwarden/AlertsFrame.h"
#include "plugins/zonwarden/Effect.h"
#include "plugins/zonwarden/EffectRegistry.h"
#include "plugins/zonwarden/Monitor.h"
#include "plugins/zonwarden/tests/gui/ZonwardenGuiSupport.h"

namespace
{
using GeoAlerts::AlertsFrame;
using Rows = std::vector<std::string>;

// Drives the page as a user would, mostly by sending widget messages to its handler, then compares
// the rows of both lists with the alert manager, the monitor and the zones. Zones and a platform
// are made first, then the plug-in is started and the page opened on its services. Changes also
// come from the other side, made directly on the manager or the zones, and the lists must follow.
// Rows are read straight after a change, while most checks of buttons and boxes wait for
// forceRefresh(), which runs the toolkit's update pass.
class AlertsFrameTest : public zwGui::GuiTest
{
protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    // The order of creation fixes the rows of the zone list: Reef 0, Bay 1, Cove 2. Reef is the
    // only keep-in zone.
    reef_ = zone("Reef", 11, 20, true);
    bay_ = zone("Bay", 12, 20);
    cove_ = zone("Cove", 13, 20);
    diver_ = platform("Diver", 13, 20);  // inside Cove
    start();
    open();
  }
  void open()
  {
    // The page is a child window, so the toolkit deletes it with its parent; a test that wants a
    // second page deletes the first itself.
    page_ = new AlertsFrame(*facade().alertManager(), *facade().filterManager(), *facade().effectRegistry(), parent(),
                            FX::LAYOUT_FILL);
    show();
  }
  void select(const std::string& name)
  {
    FX::FXIconList* list = page_->zoneList();
    for (FX::FXint i = 0; i < list->getNumItems(); ++i)
    {
      // The name follows a tab in the row text, as in "Yes\tCove", so the search includes the tab
      // and cannot match inside the first column. The first row that fits wins.
      if (std::string(list->getItemText(i).text()).find("\t" + name) != std::string::npos)
      {
        list->killSelection(TRUE);
        // Only the selection below notifies the page; moving the current item stays quiet, so the
        // page hears of one change.
        list->setCurrentItem(i, FALSE);
        list->selectItem(i, TRUE);
        return;
      }
    }
    // Records a failure but does not stop the test, which goes on with the old selection.
    ADD_FAILURE() << name;
  }
  // Clicks an effect's check box as a user does: it toggles, then tells the page.
  void click(const std::string& effect)
  {
    FX::FXCheckButton* box = page_->checkBox(effect);
    ASSERT_NE(box, nullptr) << effect;
    // setCheck() sends no message by itself, so the page has to be told in the next step.
    box->setCheck(!box->getCheck());
    // The message data is 1 even when the box has just been unticked, so it does not tell the new
    // state.
    page_->handle(box, FXSEL(FX::SEL_COMMAND, box->getSelector()), reinterpret_cast<void*>(1));
    foxtest::app()->forceRefresh();
  }
  void tick(const std::string& zoneName, const std::string& effect)
  {
    select(zoneName);
    // click() flips whatever the box shows, so the boxes must show this zone's effects first.
    foxtest::app()->forceRefresh();
    click(effect);
  }
  std::shared_ptr<GeoAlerts::Effect> effect(const std::string& name) { return facade().effectRegistry()->effect(name); }

  UTILS::GeoFilter* reef_ = nullptr;
  UTILS::GeoFilter* bay_ = nullptr;
  UTILS::GeoFilter* cove_ = nullptr;
  unsigned long diver_ = 0;
  AlertsFrame* page_ = nullptr;
};

TEST_F(AlertsFrameTest, NoColumnTitleIsCut)
{
  for (FX::FXIconList* list : {page_->zoneList(), page_->alertsList()})
  {
    FX::FXHeader* header = list->getHeader();
    // The item's width is what its title needs in the header's font, and the column must be at
    // least that wide.
    for (FX::FXint i = 0; i < header->getNumItems(); ++i)
      EXPECT_GE(list->getHeaderSize(i), header->getItem(i)->getWidth(header)) << header->getItemText(i).text();
  }
}

TEST_F(AlertsFrameTest, TickingEffectsMakesAnAlertsRow)
{
  EXPECT_EQ(rows(page_->zoneList()), (Rows{"Yes\tReef", "Yes\tBay", "Yes\tCove"}));
  EXPECT_TRUE(rows(page_->alertsList()).empty());
  tick("Reef", "Alarm Sound");
  // One tick gives two effects: History Log joins by itself, and it is listed last whatever the
  // order of ticking.
  EXPECT_EQ(rows(page_->alertsList()), (Rows{"Yes\tReef\tKeep In\tAlarm Sound, History Log"}));
  click("Screen Text");
  EXPECT_EQ(rows(page_->alertsList()), (Rows{"Yes\tReef\tKeep In\tAlarm Sound, Screen Text, History Log"}));
  EXPECT_TRUE(facade().alertManager()->zoneHasAlert(*reef_, effect("Screen Text")));
  // Shown as the zone's options.
  EXPECT_TRUE(page_->keepInButton()->getCheck());
  EXPECT_FALSE(page_->keepOutButton()->getCheck());
  EXPECT_TRUE(page_->checkBox("Alarm Sound")->getCheck());
  EXPECT_TRUE(page_->checkBox("History Log")->getCheck());
  EXPECT_FALSE(page_->checkBox("Flashing Zone")->getCheck());
  // Ticked after a later name, an effect still lists in order.
  click("Flashing Zone");
  EXPECT_EQ(rows(page_->alertsList()),
            (Rows{"Yes\tReef\tKeep In\tAlarm Sound, Flashing Zone, Screen Text, History Log"}));
}

TEST_F(AlertsFrameTest, TheHistoryBoxGoesOnlyWithTheLastOtherEffect)
{
  // History Log may stand alone, so it can be ticked first.
  tick("Reef", "History Log");
  click("Alarm Sound");
  ASSERT_EQ(rows(page_->alertsList()).size(), 1u);

  // While another effect is ticked: nothing changes, the tip shows at once.
  FX::FXCheckButton* history = page_->checkBox("History Log");
  // Done by hand because click() would refresh, and the tip has to be seen before the box is
  // checked again.
  history->setCheck(FALSE);
  page_->handle(history, FXSEL(FX::SEL_COMMAND, history->getSelector()), reinterpret_cast<void*>(0));
  EXPECT_TRUE(page_->toolTip()->shown());
  EXPECT_EQ(page_->toolTip()->getText(), history->getTipText());
  foxtest::app()->forceRefresh();
  EXPECT_TRUE(facade().alertManager()->zoneHasAlert(*reef_, effect("History Log")));
  EXPECT_TRUE(history->getCheck()) << "checked again by the next update";

  click("Alarm Sound");
  // History Log was ticked in its own right before Alarm Sound, so it stays. In the single-click
  // test it came along with Screen Text and goes with it.
  EXPECT_EQ(rows(page_->alertsList()), (Rows{"Yes\tReef\tKeep In\tHistory Log"}));
  click("History Log");
  EXPECT_FALSE(facade().alertManager()->zoneHasAlert(*reef_));
  EXPECT_TRUE(rows(page_->alertsList()).empty());
}

TEST_F(AlertsFrameTest, TheHistoryTipNamesTheLogFolder)
{
  const std::string tip = page_->checkBox("History Log")->getTipText().text();
  EXPECT_EQ(tip, "History is auto-checked if any other effect is also checked.\nTo remove, remove other effects "
                 "first.  Logs are saved at:\n" +
                     foxtest::home() + "/.config/Brenhold/logs");
  EXPECT_EQ(std::string(page_->checkBox("Alarm Sound")->getTipText().text()),
            "Enable or disable the effect for this zone.");
}

TEST_F(AlertsFrameTest, RemoveTakesEverySelectedRow)
{
  for (UTILS::GeoFilter* z : {reef_, bay_, cove_})
    facade().alertManager()->addAlert(*z, effect("Alarm Sound"));
  ASSERT_EQ(rows(page_->alertsList()).size(), 3u);
  // selectItem() adds to the selection without clearing the others, so all three rows end up
  // selected.
  for (FX::FXint i = 0; i < 3; ++i)
    page_->alertsList()->selectItem(i, FALSE);
  // The button is enabled by the update pass, not by the selection itself.
  foxtest::app()->forceRefresh();
  EXPECT_TRUE(page_->removeButton()->isEnabled());
  foxtest::press(page_->removeButton());
  EXPECT_TRUE(facade().alertManager()->hotZones().empty());
  EXPECT_TRUE(rows(page_->alertsList()).empty());
  foxtest::app()->forceRefresh();
  EXPECT_FALSE(page_->removeButton()->isEnabled());
}

TEST_F(AlertsFrameTest, TheListsFollowTheZonesAndTheirStates)
{
  facade().alertManager()->addAlert(*bay_, effect("Flashing Zone"));
  facade().alertManager()->addAlert(*reef_, effect("Alarm Sound"));
  facade().geoFilterEnableState()->setEnableState(bay_, false);
  // Disabling a zone changes only its first column; its alerts stay listed.
  EXPECT_EQ(rows(page_->zoneList()), (Rows{"Yes\tReef", "No\tBay", "Yes\tCove"}));
  EXPECT_EQ(rows(page_->alertsList()),
            (Rows{"No\tBay\tKeep Out\tFlashing Zone, History Log", "Yes\tReef\tKeep In\tAlarm Sound, History Log"}));

  // A click on an alerts row selects its zone.
  page_->handle(page_->alertsList(), FXSEL(FX::SEL_COMMAND, AlertsFrame::ID_ALERTS_LIST), reinterpret_cast<void*>(0));
  // Bay is row 0 in the alerts list but row 1 in the zone list, so the page must match by zone and
  // not by row number.
  EXPECT_EQ(page_->selectedZones(), (std::vector<const UTILS::GeoFilter*>{bay_}));
  EXPECT_EQ(page_->zoneList()->getCurrentItem(), 1);
  foxtest::app()->forceRefresh();
  EXPECT_TRUE(page_->checkBox("Flashing Zone")->getCheck());
  EXPECT_TRUE(page_->keepOutButton()->getCheck());

  // Deleting the selected zone takes its rows and leaves nothing to edit.
  facade().filterManager()->removeFilter(bay_);
  EXPECT_EQ(rows(page_->zoneList()), (Rows{"Yes\tReef", "Yes\tCove"}));
  EXPECT_EQ(rows(page_->alertsList()), (Rows{"Yes\tReef\tKeep In\tAlarm Sound, History Log"}));
  EXPECT_TRUE(page_->selectedZones().empty());
  foxtest::app()->forceRefresh();
  EXPECT_FALSE(page_->keepInButton()->isEnabled());
  EXPECT_FALSE(page_->checkBox("Alarm Sound")->isEnabled());
}

// The new type shows at once, and the zone is tested again at once: the platform
// inside it sends no further point.
TEST_F(AlertsFrameTest, KeepInOrOutSetsTheZonesFlag)
{
  facade().alertManager()->addAlert(*cove_, effect("Alarm Sound"));
  // Diver is inside Cove, a keep-out zone, so the new alert starts with one violation.
  ASSERT_EQ(facade().monitor()->getViolations(*cove_).size(), 1u);
  select("Cove");
  foxtest::app()->forceRefresh();
  EXPECT_TRUE(page_->keepOutButton()->getCheck());
  page_->keepInButton()->setCheck(TRUE);
  page_->handle(page_->keepInButton(), FXSEL(FX::SEL_COMMAND, AlertsFrame::ID_KEEP_IN), reinterpret_cast<void*>(1));
  EXPECT_TRUE(cove_->getInsideRegion());
  // No refresh has run since the message, so the page itself cleared the other button.
  EXPECT_FALSE(page_->keepOutButton()->getCheck());
  EXPECT_EQ(rows(page_->alertsList()), (Rows{"Yes\tCove\tKeep In\tAlarm Sound, History Log"}));
  // Being inside is now allowed, so the violation ends although Diver has not moved.
  EXPECT_TRUE(facade().monitor()->getViolations(*cove_).empty());

  page_->keepOutButton()->setCheck(TRUE);
  page_->handle(page_->keepOutButton(), FXSEL(FX::SEL_COMMAND, AlertsFrame::ID_KEEP_OUT), reinterpret_cast<void*>(1));
  EXPECT_FALSE(cove_->getInsideRegion());
  EXPECT_EQ(rows(page_->alertsList()), (Rows{"Yes\tCove\tKeep Out\tAlarm Sound, History Log"}));
  EXPECT_EQ(facade().monitor()->getViolations(*cove_).size(), 1u);
}

TEST_F(AlertsFrameTest, HeaderClicksSortAndTheOrderOutlivesTheWindow)
{
  for (UTILS::GeoFilter* z : {reef_, bay_, cove_})
    facade().alertManager()->addAlert(*z, effect("Alarm Sound"));
  // The message data carries the index of the clicked column.
  const auto clickHeader = [this](int column) {
    page_->handle(page_->alertsList()->getHeader(), FXSEL(FX::SEL_COMMAND, AlertsFrame::ID_ALERTS_HEADER),
                  reinterpret_cast<void*>(static_cast<FX::FXival>(column)));
  };
  // Cuts out the text between the first and second tab. In "Yes\tBay\tKeep Out" the tabs are at 3
  // and 7, so three characters from position 4 give "Bay".
  const auto zones = [this] {
    Rows names;
    for (const std::string& row : rows(page_->alertsList()))
      names.push_back(row.substr(row.find('\t') + 1, row.find('\t', row.find('\t') + 1) - row.find('\t') - 1));
    return names;
  };
  // The sort order is static, shared by all pages. Starting from another column makes the first
  // click on column 1 choose it in ascending order; a second click on the same column reverses it.
  AlertsFrame::sortColumn_ = 0;
  clickHeader(1);
  EXPECT_EQ(zones(), (Rows{"Bay", "Cove", "Reef"}));
  clickHeader(1);
  EXPECT_EQ(zones(), (Rows{"Reef", "Cove", "Bay"}));
  EXPECT_TRUE(AlertsFrame::sortDescending_);

  // A new window keeps the order chosen.
  delete page_;
  open();
  page_->alertsList()->sortItems();
  EXPECT_EQ(zones(), (Rows{"Reef", "Cove", "Bay"}));
  // Static values outlive the test, so later tests would otherwise inherit the descending order.
  AlertsFrame::sortColumn_ = 1;
  AlertsFrame::sortDescending_ = false;
}
}

namespace
{
// One click on a zone's row shows its options at once, ready to use, and a tick
// shows at once too (a host may run the toolkit's update pass late).
TEST_F(AlertsFrameTest, ASingleClickOnAZoneShowsItsOptions)
{
  facade().alertManager()->addAlert(*bay_, effect("Screen Text"));
  foxtest::app()->forceRefresh();
  // With no zone selected there is nothing to edit, although Bay already has an alert.
  ASSERT_FALSE(page_->keepInButton()->isEnabled());
  FX::FXIconList* list = page_->zoneList();
  FX::FXint y = 0;
  // Walks down pixel by pixel until the point lies on row 1, Bay, so the test does not depend on
  // the font or the header's height.
  while (y < list->getHeight() && list->getItemAt(4, y) != 1)
    ++y;
  ASSERT_LT(y, list->getHeight());
  FX::FXEvent press = foxtest::buttonEvent(FX::SEL_LEFTBUTTONPRESS, 4, y);
  // Press and release go through the list's own mouse handling, unlike select(), so the page is
  // told just as it is by a real click.
  list->handle(list, FXSEL(FX::SEL_LEFTBUTTONPRESS, 0), &press);
  FX::FXEvent release = foxtest::buttonEvent(FX::SEL_LEFTBUTTONRELEASE, 4, y);
  list->handle(list, FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &release);
  ASSERT_EQ(page_->selectedZones(), (std::vector<const UTILS::GeoFilter*>{bay_}));

  // No refresh comes between the click and these checks, so the page must set the options itself
  // on selection.
  for (FX::FXWindow* option : std::vector<FX::FXWindow*>{page_->keepInButton(), page_->keepOutButton(),
                                                          page_->checkBox("Alarm Sound"), page_->checkBox("Screen Text"),
                                                          page_->checkBox("History Log")})
    EXPECT_TRUE(option->isEnabled()) << option->getClassName();
  EXPECT_TRUE(page_->keepOutButton()->getCheck());
  EXPECT_FALSE(page_->keepInButton()->getCheck());
  EXPECT_TRUE(page_->checkBox("Screen Text")->getCheck());
  EXPECT_TRUE(page_->checkBox("History Log")->getCheck()) << "with another effect";
  EXPECT_FALSE(page_->checkBox("Alarm Sound")->getCheck());

  // Untick the last other effect: the history box follows at once.
  click("Screen Text");
  // History Log had come with Screen Text, so no effect is left on the zone.
  EXPECT_FALSE(facade().alertManager()->zoneHasAlert(*bay_));
  EXPECT_FALSE(page_->checkBox("History Log")->getCheck());

  // Another zone: its own options.
  y = 0;
  while (y < list->getHeight() && list->getItemAt(4, y) != 0)
    ++y;
  press = foxtest::buttonEvent(FX::SEL_LEFTBUTTONPRESS, 4, y);
  list->handle(list, FXSEL(FX::SEL_LEFTBUTTONPRESS, 0), &press);
  release = foxtest::buttonEvent(FX::SEL_LEFTBUTTONRELEASE, 4, y);
  list->handle(list, FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &release);
  // Row 0 is Reef, the keep-in zone, and again no refresh has run since the click.
  EXPECT_TRUE(page_->keepInButton()->getCheck()) << "Reef keeps platforms in";
}
}
