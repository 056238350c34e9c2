// The violation monitor in the whole engine on the stand-in host: which platform
// violates which hot zone, why a violation starts or ends, and the effects it
// starts and stops.

#include <functional>

#include "plugins/zonwarden/PlatformNamesWhitelist.h"
#include "plugins/zonwarden/tests/ZonwardenTestSupport.h"

namespace
{
using GeoAlerts::Monitor;
using GeoAlerts::PlatformNamesWhitelist;
using Lines = std::vector<std::string>;

// Harbor: a circle of 500 m about 10°N 20°E. Inside is 10°N 20°E, outside 10.1°N.
const double IN_LAT = 10.0;
// A tenth of a degree of latitude is about 11 km, so this point lies outside every circle used
// here, the largest having a radius of 800 m.
const double OUT_LAT = 10.1;

// A move, an event or a change of alerts, whitelist or zones goes into the engine. The monitor
// tells its observer about violations and starts or stops effects. The observer and the recording
// effects write into the same lines_, so a test checks the order between the two kinds of message
// as well as their content.
class MonitorTest : public zwTest::EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    alphaId_ = platform("Alpha");
    engine_ = std::make_unique<zwTest::Engine>();
    engine_->monitor->addAlertObserver(std::make_shared<zwTest::ViolationLog>(&lines_));
    effect_ = std::make_shared<zwTest::RecordingEffect>("Siren", &lines_);
  }
  void TearDown() override
  {
    // The engine must go here. lines_ is declared after it and would be destroyed first, while
    // effects ended by the engine's destruction still write into it.
    engine_.reset();
    EngineTest::TearDown();
  }

public:
  // This and the members below are public because the steps in the case table reach them through a
  // MonitorTest reference, which protected access from the derived test class would not allow.
  UTILS::GeoFilter* harbor(bool keepIn)
  {
    return addZone(zwTest::circle("Harbor", 10, 20, 500, keepIn));
  }
  // Each point gets a later time than the one before, across all cases of a test.
  void moveAlpha(double lat) { point(alphaId_, zwTest::llaPoint(lat, 20, 0, ++time_)); }
  // Events 4 and 5 pass the address of a platform id as data; 3 and 13 concern all platforms and
  // pass none.
  void event(int code, void* data = nullptr)
  {
    engine_->collector->listenToEvents(static_cast<PIApplicationEvents_t>(code), data);
  }
  GeoAlerts::Platform& alpha() { return *engine_->platform("Alpha"); }

  unsigned long alphaId_ = 0;
  double time_ = 0;
  std::unique_ptr<zwTest::Engine> engine_;
  std::shared_ptr<zwTest::RecordingEffect> effect_;
  Lines lines_;
};

TEST_F(MonitorTest, EveryReasonAViolationStartsOrEnds)
{
  const struct
  {
    const char* name;
    bool keepIn;
    double startLat;  // Alpha's point before the steps
    std::function<void(MonitorTest&, UTILS::GeoFilter*)> steps;
    // Holds only what the steps cause: lines from the first point and from adding the alert are
    // cleared before.
    Lines expected;
  } cases[] = {
      {"keep out: moving in, then out", false, OUT_LAT,
       [](MonitorTest& t, UTILS::GeoFilter*) {
         t.moveAlpha(IN_LAT);
         t.moveAlpha(IN_LAT);  // still inside: nothing new
         t.moveAlpha(OUT_LAT);
       },
       {"started Alpha Harbor Platform Moved", "Siren start Alpha Harbor", "ended Alpha Harbor Platform Moved",
        "Siren end Alpha Harbor"}},
      {"keep in: moving out, then in", true, IN_LAT,
       [](MonitorTest& t, UTILS::GeoFilter*) {
         t.moveAlpha(OUT_LAT);
         t.moveAlpha(IN_LAT);
       },
       {"started Alpha Harbor Platform Moved", "Siren start Alpha Harbor", "ended Alpha Harbor Platform Moved",
        "Siren end Alpha Harbor"}},
      {"whitelisted, then the whitelist removed", false, IN_LAT,
       [](MonitorTest& t, UTILS::GeoFilter* z) {
         auto entry = std::make_shared<PlatformNamesWhitelist>("Alpha", z);
         t.engine_->whitelist->addEntry(entry);
         t.moveAlpha(IN_LAT);  // approved: no violation
         // Alpha does not move again. Dropping the approval has to test it anew by itself, which
         // the reason "Whitelist Removed" shows.
         t.engine_->whitelist->removeEntry(entry);
       },
       {"ended Alpha Harbor Whitelisted", "Siren end Alpha Harbor", "started Alpha Harbor Whitelist Removed",
        "Siren start Alpha Harbor"}},
      {"the last alert removed, the first added", false, IN_LAT,
       [](MonitorTest& t, UTILS::GeoFilter* z) {
         t.engine_->alerts->removeAlert(*z);
         t.engine_->alerts->addAlert(*z, t.effect_);
       },
       // The effect is removed before the zone goes cold.
       {"Siren end Alpha Harbor", "ended Alpha Harbor Alert Removed", "started Alpha Harbor Alert Added",
        "Siren start Alpha Harbor"}},
      {"flushed, then moved in again", false, IN_LAT,
       [](MonitorTest& t, UTILS::GeoFilter*) {
         t.event(13);
         // The flush took Alpha's point away, so the same position counts as a fresh move and
         // starts a new violation.
         t.moveAlpha(IN_LAT);
       },
       {"ended Alpha Harbor Platform Flushed", "Siren end Alpha Harbor", "started Alpha Harbor Platform Moved",
        "Siren start Alpha Harbor"}},
      {"switched off, then on", false, IN_LAT,
       [](MonitorTest& t, UTILS::GeoFilter* z) {
         t.engine_->enableState->setEnableState(z, false);
         t.moveAlpha(IN_LAT);  // a switched-off zone is never violated
         // Switching on tests the platforms at once: the new violation has the reason "Zone
         // Updated" and needs no move.
         t.engine_->enableState->setEnableState(z, true);
       },
       {"ended Alpha Harbor Zone Updated", "Siren end Alpha Harbor", "started Alpha Harbor Zone Updated",
        "Siren start Alpha Harbor"}},
      {"the scenario deleted", false, IN_LAT, [](MonitorTest& t, UTILS::GeoFilter*) { t.event(3); },
       {"ended Alpha Harbor Platform Removed", "Siren end Alpha Harbor"}},
      {"the platform removed", false, IN_LAT,
       [](MonitorTest& t, UTILS::GeoFilter*) {
         unsigned long id = t.alphaId_;
         t.event(4, &id);
       },
       {"ended Alpha Harbor Platform Removed", "Siren end Alpha Harbor"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The old engine goes before the zones are cleared, so it does not react to their removal, and
    // each case starts with a new monitor that knows no violations.
    engine_.reset();
    zoneService().clearFilters();
    engine_ = std::make_unique<zwTest::Engine>();
    // The observer from SetUp belonged to the previous engine's monitor, so the new one needs its
    // own.
    engine_->monitor->addAlertObserver(std::make_shared<zwTest::ViolationLog>(&lines_));
    UTILS::GeoFilter* zone = harbor(c.keepIn);
    // The point comes before the alert, so adding the alert finds Alpha already in place. With a
    // keep-out zone and IN_LAT the violation runs before the steps begin; in the first two cases
    // none does.
    moveAlpha(c.startLat);
    ASSERT_EQ(engine_->alerts->addAlert(*zone, effect_), 0);
    lines_.clear();
    c.steps(*this, zone);
    EXPECT_EQ(lines_, c.expected);
    engine_.reset();  // ends what still runs
    lines_.clear();
  }
  // Numbers just outside the known reasons, below and above, give a text instead of an invalid
  // lookup.
  EXPECT_EQ(Monitor::indicatorToText(8), "Unknown");
  EXPECT_EQ(Monitor::indicatorToText(-1), "Unknown");
}

TEST_F(MonitorTest, AnAlertAddedToAViolatedZoneStartsOnceForEachEffect)
{
  UTILS::GeoFilter* zone = harbor(false);
  moveAlpha(IN_LAT);
  auto horn = std::make_shared<zwTest::RecordingEffect>("Horn", &lines_);
  engine_->alerts->addAlert(*zone, effect_);
  engine_->alerts->addAlert(*zone, horn);
  // The first alert starts the violation and Siren. The second finds it running, so Horn starts
  // without another "started" line.
  EXPECT_EQ(lines_, (Lines{"started Alpha Harbor Alert Added", "Siren start Alpha Harbor", "Horn start Alpha Harbor"}));
  lines_.clear();
  engine_->alerts->removeAlert(*zone, horn);
  EXPECT_EQ(lines_, (Lines{"Horn end Alpha Harbor"}));
  // Siren still keeps the zone hot, so losing Horn does not end the violation.
  EXPECT_EQ(engine_->monitor->getViolations(*zone).size(), 1u);

  // A replaced zone object keeps the violation, which moves to it.
  lines_.clear();
  // The new circle of 600 m still holds Alpha, so there is no reason for the violation to end.
  UTILS::GeoFilter* moved = zwTest::circle("Harbor", 10, 20, 600);
  ASSERT_EQ(zoneService().replaceFilter(zone, moved), 0);
  // The observer hears of a changed zone and not of an end and a start, while the effect is
  // restarted because it was started with the old object.
  EXPECT_EQ(lines_, (Lines{"zone Alpha Harbor->Harbor", "Siren end Alpha Harbor", "Siren start Alpha Harbor"}));
  EXPECT_EQ(engine_->monitor->getViolations(*moved).size(), 1u);
  EXPECT_EQ(engine_->monitor->hotZones(), (std::set<const UTILS::GeoFilter*>{moved}));
}

TEST_F(MonitorTest, AZoneWithoutAlertsIsNeverWatched)
{
  UTILS::GeoFilter* zone = harbor(false);
  auto entry = std::make_shared<PlatformNamesWhitelist>("Alpha", zone);
  engine_->whitelist->addEntry(entry);
  moveAlpha(IN_LAT);
  // A revoked approval re-tests hot zones only.
  engine_->whitelist->removeEntry(entry);
  // Alpha is inside and no longer approved, yet without an alert the zone is not hot and nothing
  // may start.
  moveAlpha(IN_LAT);
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(engine_->monitor->violations().empty());
}

TEST_F(MonitorTest, APlatformWithoutDataViolatesNothing)
{
  // Keep-in is the telling choice: a platform that merely counted as outside would violate this
  // zone at once.
  UTILS::GeoFilter* zone = harbor(true);
  engine_->alerts->addAlert(*zone, effect_);
  // Alpha has no point yet: the invalid point is outside every zone.
  EXPECT_TRUE(engine_->monitor->getViolations(*zone).empty());
  const unsigned long bravo = platform("Bravo");
  unsigned long id = bravo;
  // Bravo is newer than the engine, so it has to be announced and processed. Being taken in
  // without a point must not raise a violation either.
  event(5, &id);
  engine_->collector->processPendingPlatforms();
  EXPECT_TRUE(lines_.empty());

  moveAlpha(IN_LAT);
  EXPECT_TRUE(lines_.empty());
  point(bravo, zwTest::llaPoint(OUT_LAT, 20, 0, 1));
  EXPECT_EQ(lines_, (Lines{"started Bravo Harbor Platform Moved", "Siren start Bravo Harbor"}));
  // A flushed platform has no data again.
  lines_.clear();
  event(13);
  // Switching off and on tests the zone again, but after the flush neither platform has a point,
  // so only the lines of the flush appear.
  engine_->enableState->setEnableState(zone, false);
  engine_->enableState->setEnableState(zone, true);
  EXPECT_EQ(lines_, (Lines{"ended Bravo Harbor Platform Flushed", "Siren end Bravo Harbor"}));
}

TEST_F(MonitorTest, RemovingAWhitelistedZoneRaisesNothing)
{
  UTILS::GeoFilter* zone = harbor(false);
  // Shares Harbor's centre, so Alpha is inside both zones and only the two approvals hold the
  // violations back.
  UTILS::GeoFilter* reef = addZone(zwTest::circle("Reef", 10, 20, 800));
  engine_->alerts->addAlert(*zone, effect_);
  engine_->alerts->addAlert(*reef, effect_);
  engine_->whitelist->addEntry(std::make_shared<PlatformNamesWhitelist>("Alpha", zone));
  engine_->whitelist->addEntry(std::make_shared<PlatformNamesWhitelist>("Alpha", reef));
  moveAlpha(IN_LAT);
  EXPECT_TRUE(lines_.empty());

  // The approval goes together with the zone. Were it dropped while the zone still counted as hot,
  // Alpha would briefly violate a zone that is on its way out.
  zoneService().removeFilter(zone);
  EXPECT_TRUE(lines_.empty());
  EXPECT_EQ(engine_->alerts->hotZones(), (std::set<const UTILS::GeoFilter*>{reef}));
  // No approval may keep a pointer to the removed zone. Reef's alert and approval are untouched.
  for (const auto& approval : engine_->whitelist->watch().approvals())
    EXPECT_EQ(approval.second, reef);
}

TEST_F(MonitorTest, AZoneServiceDisconnectionLeavesNothingThatPointsAtAZone)
{
  UTILS::GeoFilter* zone = harbor(false);
  UTILS::GeoFilter* reef = addZone(zwTest::circle("Reef", 10, 20, 800, false, 0x00FF00FFu));
  const unsigned long bravo = platform("Bravo");
  unsigned long id = bravo;
  event(5, &id);
  engine_->collector->processPendingPlatforms();
  auto flash = std::make_shared<GeoAlerts::FlashEffect>();
  auto blink = std::make_shared<GeoAlerts::BlinkEffect>();
  auto text = std::make_shared<GeoAlerts::ScreenTextEffect>();
  for (UTILS::GeoFilter* z : {zone, reef})
  {
    engine_->alerts->addAlert(*z, flash);
    engine_->alerts->addAlert(*z, blink);
    engine_->alerts->addAlert(*z, text);
  }
  // Bravo is approved for Harbor only, so three pairs are in violation: Alpha with both zones and
  // Bravo with Reef.
  engine_->whitelist->addEntry(std::make_shared<PlatformNamesWhitelist>("Bravo", zone));
  moveAlpha(IN_LAT);
  point(bravo, zwTest::llaPoint(IN_LAT, 20, 0, 1));
  advance(0.5);  // the dark half of the flash
  // The three pairs give a size of 2, so violations() is grouped and does not hold one entry per
  // pair.
  ASSERT_EQ(engine_->monitor->violations().size(), 2u);
  ASSERT_FALSE(engine_->whitelist->watch().approvals().empty());
  ASSERT_EQ(overlayTexts().all().size(), 1u);

  // The service goes while the zone objects still exist, so effects can be ended on them, such as
  // the flash giving back its alpha.
  ASSERT_EQ(zoneFamily().withdraw(), 0);
  EXPECT_TRUE(engine_->monitor->violations().empty());
  EXPECT_TRUE(engine_->monitor->hotZones().empty());
  EXPECT_TRUE(engine_->monitor->effectTrigger().running().empty());
  EXPECT_TRUE(engine_->alerts->hotZones().empty());
  EXPECT_TRUE(engine_->whitelist->watch().approvals().empty());
  std::vector<std::shared_ptr<GeoAlerts::Whitelist>> entries;
  engine_->whitelist->entries(entries);
  EXPECT_TRUE(entries.empty());
  EXPECT_TRUE(flash->flashing().empty());
  EXPECT_EQ(timeouts().pendingCount(), 0u);
  EXPECT_EQ(overlayTexts().all().size(), 0u);
  // The text was started for three pairs, so it becomes inactive only if all three were ended.
  EXPECT_FALSE(text->isActive());

  // Now the zones themselves go and the engine is no longer told. A pointer left behind would be
  // used by the move, by the timeouts of the next two seconds or by the engine's destruction.
  zoneService().clearFilters();
  moveAlpha(IN_LAT);
  advance(2.0);
  engine_.reset();  // clean under the address sanitizer
}
}
