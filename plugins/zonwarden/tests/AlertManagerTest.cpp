// The alert manager on a zone manager of its own: alerts, hot and cold zones, and
// how it follows the zone manager and the zones' enable state.

#include <functional>

#include "geofilter/GeoFilterEnableState.h"
#include "geofilter/GeoFilterManagerLocal.h"
#include "plugins/zonwarden/tests/ZonwardenTestSupport.h"

namespace
{
using Lines = std::vector<std::string>;
using GeoAlerts::AlertManager;
using GeoAlerts::Effect;

// Runs an alert manager on a local zone manager and an enable state, and compares the text lines
// its observer logs, in order, with those expected. The zones Harbor and Bay are added once the
// manager and its observer are in place. Tests then either add and remove alerts on the manager
// itself, or change the zones and their enable state and see what the manager passes on. Many
// clear the log after their preparations, so that only the step under test is compared.
class AlertManagerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    manager_ = std::make_unique<AlertManager>(zones_, enableState_);
    log_ = std::make_shared<zwTest::AlertLog>();
    manager_->addZoneAlertObserver(log_);
    harbor_ = add("Harbor");
    bay_ = add("Bay");
  }
  // The pointer returned is only borrowed: the zone manager owns the zone and destroys the object
  // when it is replaced.
  UTILS::GeoFilter* add(const std::string& name)
  {
    UTILS::GeoFilter* zone = zwTest::circle(name, 10, 20, 500);
    EXPECT_EQ(zones_.addFilter(zone), 0);
    return zone;
  }
  // Each call makes a new effect, so two calls with the same name give two different objects; a
  // test of a repeated alert has to pass the same pointer twice.
  std::shared_ptr<Effect> effect(const std::string& name)
  {
    return std::make_shared<zwTest::RecordingEffect>(name, &effectCalls_);
  }
  std::vector<std::string> effectsOf(const UTILS::GeoFilter& zone)
  {
    std::vector<std::shared_ptr<Effect>> effects;
    manager_->effectsForZone(zone, effects);
    std::vector<std::string> names;
    for (const auto& e : effects)
      names.push_back(e->description());
    return names;
  }

  UTILS::GeoFilterManagerLocal zones_;
  GeoFilterEnableState enableState_;
  // Declared after the zone manager and the enable state, so it is destroyed before them and can
  // stop listening while both still exist.
  std::unique_ptr<AlertManager> manager_;
  std::shared_ptr<zwTest::AlertLog> log_;
  std::vector<std::string> effectCalls_;
  // Borrowed from zones_; once a test removes or replaces the zone, the pointer must not be used
  // until it is set again.
  UTILS::GeoFilter* harbor_ = nullptr;
  UTILS::GeoFilter* bay_ = nullptr;
};

TEST_F(AlertManagerTest, TheFirstAlertMakesAZoneHotAndTheLastOneCold)
{
  auto sound = effect("Sound");
  auto text = effect("Text");
  EXPECT_EQ(manager_->addAlert(*harbor_, sound), 0);
  EXPECT_EQ(manager_->addAlert(*harbor_, text), 0);
  // Going hot is told before the first alert is; Text finds the zone hot already and yields one
  // line only.
  EXPECT_EQ(log_->lines, (Lines{"hot Harbor", "added Harbor Sound", "added Harbor Text"}));
  EXPECT_TRUE(manager_->zoneHasAlert(*harbor_));
  EXPECT_TRUE(manager_->zoneHasAlert(*harbor_, text));
  EXPECT_FALSE(manager_->zoneHasAlert(*bay_));
  EXPECT_EQ(manager_->hotZones(), (std::set<const UTILS::GeoFilter*>{harbor_}));

  log_->lines.clear();
  EXPECT_EQ(manager_->removeAlert(*harbor_, sound), 0);
  EXPECT_EQ(log_->lines, (Lines{"removed Harbor Sound"}));
  EXPECT_TRUE(manager_->zoneHasAlert(*harbor_));
  EXPECT_EQ(manager_->removeAlert(*harbor_, text), 0);
  // The mirror of the start: cold comes after the last removal, where hot came before the first
  // addition.
  EXPECT_EQ(log_->lines, (Lines{"removed Harbor Sound", "removed Harbor Text", "cold Harbor"}));
  EXPECT_TRUE(manager_->hotZones().empty());
  // No effect is started or ended by the manager itself.
  EXPECT_TRUE(effectCalls_.empty());
}

TEST_F(AlertManagerTest, RepeatsAndAbsentAlertsAnswerOneAndSendNothing)
{
  auto sound = effect("Sound");
  manager_->addAlert(*harbor_, sound);
  log_->lines.clear();
  EXPECT_EQ(manager_->addAlert(*harbor_, sound), 1);
  EXPECT_EQ(manager_->removeAlert(*bay_, sound), 1);
  EXPECT_EQ(manager_->removeAlert(*bay_), 1);
  // A null effect is refused with the same answer as a repeat, 1, and does not reach the zone's
  // list.
  EXPECT_EQ(manager_->addAlert(*harbor_, nullptr), 1);
  EXPECT_EQ(log_->lines, Lines{});
  EXPECT_EQ(effectsOf(*harbor_), Lines{"Sound"});
}

TEST_F(AlertManagerTest, AnObserverSeesTheNewEffectWhileTheZoneGoesHot)
{
  class Asker : public zwTest::AlertLog
  {
  public:
    AlertManager* manager = nullptr;
    std::size_t seen = 0;
    // Calls back into the manager from within addAlert. A count of 1 means the effect was stored
    // before the observers were told; 0 would mean they were told too early or not at all.
    void zoneWentHot(const UTILS::GeoFilter* z) override
    {
      std::vector<std::shared_ptr<Effect>> effects;
      manager->effectsForZone(*z, effects);
      seen = effects.size();
    }
  };
  auto asker = std::make_shared<Asker>();
  asker->manager = manager_.get();
  manager_->addZoneAlertObserver(asker);
  manager_->addAlert(*harbor_, effect("Sound"));
  EXPECT_EQ(asker->seen, 1u);
}

TEST_F(AlertManagerTest, RemovingAndClearingTellEachAlertAndEachZoneOnce)
{
  // The additions alternate between the zones, yet the lines expected from clearAll are grouped:
  // both Harbor alerts and its cold line, then Bay's.
  manager_->addAlert(*harbor_, effect("Sound"));
  manager_->addAlert(*bay_, effect("Flash"));
  manager_->addAlert(*harbor_, effect("Text"));
  manager_->addAlert(*bay_, effect("Blink"));
  log_->lines.clear();
  manager_->clearAll();
  EXPECT_EQ(log_->lines, (Lines{"removed Harbor Sound", "removed Harbor Text", "cold Harbor", "removed Bay Flash",
                                "removed Bay Blink", "cold Bay"}));
  EXPECT_TRUE(manager_->hotZones().empty());

  manager_->addAlert(*harbor_, effect("Sound"));
  manager_->addAlert(*harbor_, effect("Text"));
  log_->lines.clear();
  EXPECT_EQ(manager_->removeAlert(*harbor_), 0);
  EXPECT_EQ(log_->lines, (Lines{"removed Harbor Sound", "removed Harbor Text", "cold Harbor"}));
}

TEST_F(AlertManagerTest, AReplacedZoneKeepsItsAlertsInTheirOrder)
{
  manager_->addAlert(*harbor_, effect("Sound"));
  manager_->addAlert(*harbor_, effect("Text"));
  manager_->addAlert(*harbor_, effect("Flash"));
  log_->lines.clear();
  UTILS::GeoFilter* newHarbor = zwTest::circle("Harbor", 11, 21, 600);
  ASSERT_EQ(zones_.replaceFilter(harbor_, newHarbor), 0);  // the old object is gone now
  // Both objects are named Harbor, so this shows only that the pointer change precedes the update;
  // the checks on newHarbor show that the alerts moved to the new address.
  EXPECT_EQ(log_->lines, (Lines{"pointer Harbor->Harbor", "updated Harbor"}));
  EXPECT_TRUE(manager_->zoneHasAlert(*newHarbor));
  EXPECT_EQ(manager_->hotZones(), (std::set<const UTILS::GeoFilter*>{newHarbor}));
  EXPECT_EQ(effectsOf(*newHarbor), (Lines{"Sound", "Text", "Flash"}));

  // A cold zone that is replaced sends nothing.
  log_->lines.clear();
  ASSERT_EQ(zones_.replaceFilter(bay_, zwTest::circle("Bay", 1, 2, 3)), 0);
  EXPECT_EQ(log_->lines, Lines{});
}

TEST_F(AlertManagerTest, ARemovedZoneLosesItsAlerts)
{
  manager_->addAlert(*harbor_, effect("Sound"));
  manager_->addAlert(*bay_, effect("Text"));
  log_->lines.clear();
  zones_.removeFilter(harbor_);
  EXPECT_EQ(log_->lines, (Lines{"removed Harbor Sound", "cold Harbor"}));
  EXPECT_EQ(manager_->hotZones().size(), 1u);
}

TEST_F(AlertManagerTest, ClearingEveryZoneRemovesEveryAlert)
{
  manager_->addAlert(*harbor_, effect("Sound"));
  manager_->addAlert(*bay_, effect("Text"));
  log_->lines.clear();
  zones_.clearFilters();
  EXPECT_EQ(log_->lines, (Lines{"removed Harbor Sound", "cold Harbor", "removed Bay Text", "cold Bay"}));
  EXPECT_TRUE(manager_->hotZones().empty());
}

// The switched-off zones follow the zone manager with no zone frame attached: a
// removed zone's address is forgotten (a zone created there later is not born
// switched off), and a replaced zone stays switched off on its new object.
TEST_F(AlertManagerTest, TheEnableStateFollowsTheZoneManager)
{
  using Zones = std::set<const UTILS::GeoFilter*>;
  struct Case
  {
    const char* name;
    std::function<Zones()> change;  // changes the zones; answers the zones then switched off
  };
  // The lambdas read harbor_ and bay_ when they run, so each works on the zones its own pass of
  // the loop has just added.
  const Case cases[] = {
      {"removed", [&] { zones_.removeFilter(harbor_); return Zones{bay_}; }},
      {"cleared", [&] { zones_.clearFilters(); return Zones{}; }},
      {"replaced",
       [&] {
         UTILS::GeoFilter* newHarbor = zwTest::circle("Harbor", 11, 21, 600);
         EXPECT_EQ(zones_.replaceFilter(harbor_, newHarbor), 0);
         return Zones{newHarbor, bay_};
       }},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    zones_.clearFilters();
    harbor_ = add("Harbor");
    bay_ = add("Bay");
    enableState_.setEnableState(harbor_, false);
    enableState_.setEnableState(bay_, false);
    EXPECT_EQ(enableState_.disabledFilters(), c.change());
  }
}

TEST_F(AlertManagerTest, ChangesOfHotZonesAreTold)
{
  manager_->addAlert(*harbor_, effect("Sound"));
  log_->lines.clear();
  enableState_.setEnableState(harbor_, false);
  enableState_.setEnableState(bay_, false);
  zones_.setVisible(harbor_, false);  // the manager reports a definition change
  zones_.setVisible(bay_, false);
  // Four changes give two lines: one for Harbor's enable state and one for its visibility. Bay has
  // no alerts, so its two changes are not passed on.
  EXPECT_EQ(log_->lines, (Lines{"updated Harbor", "updated Harbor"}));
}

TEST_F(AlertManagerTest, ObserversAreRegisteredOnceAndTheVectorIsEmptiedFirst)
{
  // SetUp has registered log_ already; a second entry would double each line expected below.
  manager_->addZoneAlertObserver(log_);
  manager_->addAlert(*harbor_, effect("Sound"));
  EXPECT_EQ(log_->lines, (Lines{"hot Harbor", "added Harbor Sound"}));
  manager_->removeZoneAlertObserver(log_);
  manager_->removeZoneAlertObserver(std::make_shared<zwTest::AlertLog>());
  manager_->clearAll();
  EXPECT_EQ(log_->lines.size(), 2u);

  // Starts with an entry so that a list merely appended to would show; Bay has no alerts, so the
  // result must be empty.
  std::vector<std::shared_ptr<Effect>> effects{effect("Old")};
  manager_->effectsForZone(*bay_, effects);
  EXPECT_TRUE(effects.empty());
}

TEST_F(AlertManagerTest, TheManagerStopsListeningWhenDestroyed)
{
  manager_->addAlert(*harbor_, effect("Sound"));
  manager_.reset();
  zones_.removeFilter(harbor_);
  enableState_.setEnableState(bay_, false);
  // Both lines date from before the reset: destruction itself sends no removed or cold lines, and
  // the later changes of zone and enable state are not logged.
  EXPECT_EQ(log_->lines, (Lines{"hot Harbor", "added Harbor Sound"}));
}
}
