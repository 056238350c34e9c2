// The effect trigger: every effect it starts for a (platform, zone) pair ends
// exactly once, also across a replaced zone object and its own destruction.

#include <algorithm>

#include "geofilter/GeoFilterClient.h"
#include "geofilter/GeoFilterEnableState.h"
#include "plugins/zonwarden/EffectTrigger.h"
#include "plugins/zonwarden/tests/ZonwardenTestSupport.h"

namespace
{
using GeoAlerts::EffectTrigger;
using Lines = std::vector<std::string>;

class EffectTriggerTest : public zwTest::EngineTest
{
protected:
  std::shared_ptr<GeoAlerts::Effect> effect(const std::string& name)
  {
    return std::make_shared<zwTest::RecordingEffect>(name, &calls_);
  }

  Lines calls_;
  zwTest::FakePlatform alpha_{11, "Alpha"};
  zwTest::FakePlatform bravo_{12, "Bravo"};
  std::unique_ptr<UTILS::GeoFilter> harbor_{zwTest::circle("Harbor", 10, 20, 500)};
  std::unique_ptr<UTILS::GeoFilter> bay_{zwTest::circle("Bay", 11, 21, 500)};
};

TEST_F(EffectTriggerTest, AnEffectStartsOncePerPairAndEndsOnce)
{
  auto sound = effect("Sound");
  auto text = effect("Text");
  {
    EffectTrigger trigger;
    trigger.startAlert(alpha_, *harbor_, sound);
    trigger.startAlert(alpha_, *harbor_, sound);
    trigger.startAlert(alpha_, *harbor_, text);
    trigger.startAlert(bravo_, *harbor_, sound);
    EXPECT_EQ(calls_, (Lines{"Sound start Alpha Harbor", "Text start Alpha Harbor", "Sound start Bravo Harbor"}));
    calls_.clear();
    trigger.stopAlert(alpha_, *harbor_);
    std::sort(calls_.begin(), calls_.end());  // the order among a pair's effects is not defined
    EXPECT_EQ(calls_, (Lines{"Sound end Alpha Harbor", "Text end Alpha Harbor"}));
    calls_.clear();
    trigger.stopAlert(alpha_, *harbor_);
    trigger.stopAlert(alpha_, *bay_);
    EXPECT_EQ(calls_, Lines{});
    // Destroying the trigger ends what still runs.
  }
  EXPECT_EQ(calls_, Lines{"Sound end Bravo Harbor"});
}

TEST_F(EffectTriggerTest, StoppingOneEffectOfAZoneLeavesTheOthers)
{
  auto sound = effect("Sound");
  auto text = effect("Text");
  EffectTrigger trigger;
  trigger.startAlert(alpha_, *harbor_, sound);
  trigger.startAlert(alpha_, *harbor_, text);
  trigger.startAlert(bravo_, *harbor_, sound);
  trigger.startAlert(bravo_, *bay_, sound);
  calls_.clear();
  trigger.stopAlerts(*harbor_, sound);
  EXPECT_EQ(calls_.size(), 2u);
  EXPECT_NE(std::find(calls_.begin(), calls_.end(), "Sound end Alpha Harbor"), calls_.end());
  EXPECT_NE(std::find(calls_.begin(), calls_.end(), "Sound end Bravo Harbor"), calls_.end());
  // Bravo's pair on Harbor had only the sound: it is gone; Alpha's keeps the text.
  EXPECT_EQ(trigger.running().size(), 2u);
  EXPECT_EQ(trigger.running().count({&bravo_, harbor_.get()}), 0u);
  EXPECT_EQ(trigger.running().at({&alpha_, harbor_.get()}).size(), 1u);
  calls_.clear();
  trigger.stopAlerts(*harbor_, sound);
  EXPECT_EQ(calls_, Lines{});
}

TEST_F(EffectTriggerTest, AGlobalEffectOnTwoZonesRunsUntilBothEnd)
{
  auto text = std::make_shared<GeoAlerts::ScreenTextEffect>();
  EffectTrigger trigger;
  trigger.startAlert(alpha_, *harbor_, text);
  trigger.startAlert(alpha_, *bay_, text);
  trigger.stopAlert(alpha_, *harbor_);
  EXPECT_TRUE(text->isActive());
  EXPECT_EQ(overlayTexts().all().size(), 1u);
  trigger.stopAlert(alpha_, *bay_);
  EXPECT_FALSE(text->isActive());
  EXPECT_TRUE(overlayTexts().all().empty());
}

TEST_F(EffectTriggerTest, AReplacedZoneKeepsTheFlashPhaseAndRestartsTheOthers)
{
  const unsigned long id = platform("Alpha");
  zwTest::FakePlatform alpha(id, "Alpha");
  UTILS::GeoFilter* old = addZone(zwTest::circle("Harbor", 10, 20, 500, false, 0x00FF00FFu));
  auto flash = std::make_shared<GeoAlerts::FlashEffect>();
  auto blink = std::make_shared<GeoAlerts::BlinkEffect>();
  auto recorded = effect("Sound");
  EffectTrigger trigger;
  trigger.startAlert(alpha, *old, flash);
  trigger.startAlert(alpha, *old, blink);
  trigger.startAlert(alpha, *old, recorded);
  advance(0.5);
  ASSERT_EQ(old->getColor(), 0x00FF0000u);
  journal().clear();
  calls_.clear();

  std::unique_ptr<UTILS::GeoFilter> owned(zwTest::circle("Harbor", 10, 20, 800, false, old->getColor()));
  UTILS::GeoFilter* replacement = owned.get();
  trigger.swapZonePointers(alpha, old, replacement);
  // The blink went off and on again; the recorded effect ended for the old object
  // and started for the new one.
  const auto highlights = journal().withId(422);
  ASSERT_EQ(highlights.size(), 2u);
  EXPECT_EQ(highlights[0].sent.ints.at(1), 0);
  EXPECT_EQ(highlights[1].sent.ints.at(1), 1);
  EXPECT_TRUE(displays().of(id).circleHighlight);
  EXPECT_EQ(calls_, (Lines{"Sound end Alpha Harbor", "Sound start Alpha Harbor"}));
  // The flash goes on in its phase on the new object.
  ASSERT_EQ(flash->flashing().size(), 1u);
  EXPECT_EQ(flash->flashing()[0].zone, replacement);
  advance(0.5);
  EXPECT_EQ(replacement->getColor(), 0x00FF00FFu);
  advance(0.5);
  EXPECT_EQ(replacement->getColor(), 0x00FF0000u);

  EXPECT_EQ(trigger.running().count({&alpha, old}), 0u);
  calls_.clear();
  trigger.stopAlert(alpha, *replacement);
  EXPECT_EQ(calls_, Lines{"Sound end Alpha Harbor"});
  EXPECT_EQ(replacement->getColor(), 0x00FF00FFu);
  EXPECT_FALSE(displays().of(id).circleHighlight);
  EXPECT_EQ(timeouts().pendingCount(), 0u);
}

TEST_F(EffectTriggerTest, SwappingAPairThatDoesNotRunDoesNothing)
{
  EffectTrigger trigger;
  trigger.startAlert(alpha_, *harbor_, effect("Sound"));
  calls_.clear();
  trigger.swapZonePointers(bravo_, harbor_.get(), bay_.get());
  trigger.swapZonePointers(alpha_, bay_.get(), harbor_.get());
  trigger.swapZonePointers(alpha_, harbor_.get(), harbor_.get());
  EXPECT_EQ(calls_, Lines{});
  EXPECT_EQ(trigger.running().count({&alpha_, harbor_.get()}), 1u);
}

// Does for the trigger what the violation monitor does when alerts go.
class TriggerRelay : public zwTest::AlertLog
{
public:
  explicit TriggerRelay(EffectTrigger& trigger) : trigger_(trigger) {}
  void zoneEffectRemoved(const UTILS::GeoFilter* z, std::shared_ptr<GeoAlerts::Effect> e) override
  {
    trigger_.stopAlerts(*z, e);
  }

private:
  EffectTrigger& trigger_;
};

TEST_F(EffectTriggerTest, AZoneServiceDisconnectionLetsGoOfTheFlashingZones)
{
  PluginUtils::GeoFilterManagerService zones;
  ASSERT_TRUE(zones.connected());
  GeoFilterEnableState enableState;
  GeoAlerts::AlertManager alerts(zones, enableState);
  EffectTrigger trigger;
  alerts.addZoneAlertObserver(std::make_shared<TriggerRelay>(trigger));

  UTILS::GeoFilter* harbor = addZone(zwTest::circle("Harbor", 10, 20, 500, false, 0x00FF00FFu));
  auto flash = std::make_shared<GeoAlerts::FlashEffect>();
  ASSERT_EQ(alerts.addAlert(*harbor, flash), 0);
  trigger.startAlert(alpha_, *harbor, flash);
  advance(0.5);
  ASSERT_EQ(harbor->getColor(), 0x00FF0000u);  // the dark half

  // The service goes: every alert goes with it, the flash lets go of the zone
  // (giving it back its alpha while the zone is still there) and nothing is left
  // pending.
  ASSERT_EQ(zoneFamily().withdraw(), 0);
  EXPECT_TRUE(alerts.hotZones().empty());
  EXPECT_TRUE(flash->flashing().empty());
  EXPECT_TRUE(trigger.running().empty());
  EXPECT_EQ(flash->pendingTimeout(), nullptr);
  EXPECT_EQ(timeouts().pendingCount(), 0u);
  EXPECT_EQ(harbor->getColor(), 0x00FF00FFu);

  // The zones may now go without the alerts hearing of it; nothing touches them.
  zoneService().clearFilters();
  advance(2.0);
  EXPECT_EQ(timeouts().pendingCount(), 0u);
}
}
