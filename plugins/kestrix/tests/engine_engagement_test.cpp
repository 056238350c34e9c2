// The engagement engine against the stand-in host, with fake scenario and entity
// services: shots with their lines and weapon status, detonation markers with their
// names, expiry and removal, overlay messages.

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/kestrix/DISEnumerations.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/EngagementMessageEngine.h"
#include "plugins/kestrix/EntityStateEngine.h"
#include "plugins/kestrix/tests/EngineTest.h"
#include "standin/host/common_view/CommonViewFamily.h"

namespace
{
using DISPlugin::EngagementMessage;
using DISPlugin::EngagementMessageEngine;

// Entities by DIS unique id, with host ids the test chooses.
class FakeEntities : public DISPlugin::EntityServices
{
public:
  // Host id, callsign and force for one entity. Since pluginId starts at 0, an entry left at its
  // defaults looks the same as an entity that is not in the map.
  struct Entry
  {
    unsigned long pluginId = 0;
    std::string callsign;
    unsigned char force = 0;
  };
  // An unknown id yields an empty text instead of a failure. The engine therefore sees a missing
  // entity as "", and AShotWithAnUnknownEntity relies on that.
  std::string getCallsign(unsigned long id) const override
  {
    auto it = entries.find(id);
    return it == entries.end() ? "" : it->second.callsign;
  }
  // Returns 0 for an unknown entity, the same value detonationPlatform() uses for "no marker".
  unsigned long getPluginID(unsigned long id) const override
  {
    auto it = entries.find(id);
    return it == entries.end() ? 0 : it->second.pluginId;
  }
  unsigned char getForceID(unsigned long id) const override
  {
    auto it = entries.find(id);
    return it == entries.end() ? 0 : it->second.force;
  }
  std::map<unsigned long, Entry> entries;
};

// The two ids differ only in the third number. fire() and detonation() build event ids in the same
// shape, so event 10 or 20 would give the same value as kShooter or kTarget.
const std::uint64_t kShooter = DISPlugin::uniqueID(1, 3, 10, 12);
const std::uint64_t kTarget = DISPlugin::uniqueID(1, 3, 20, 12);

// Builds a shot from kShooter at kTarget. With the defaults, two calls differ only in time, so
// their texts are identical; AFlushSendsTheTextsAgain depends on this. The caller gets a raw
// pointer and passes it on through process().
EngagementMessage* fire(double time, std::uint64_t event = 17, float range = 1500.25f)
{
  auto* m = new EngagementMessage(DISPlugin::ENGAGEMENT_FIRE);
  m->label = "Fire:" + std::to_string(event);
  m->eventId = DISPlugin::uniqueID(1, 3, event, 12);
  m->firingEntityId = kShooter;
  m->targetEntityId = kTarget;
  m->warhead = 1000;
  m->range = range;
  m->platformPoint.position = PIData::PIPoint{6378137.0, 0.0, 0.0};
  m->platformPoint.time = time;
  PIData::PICategoryDataPoint message;
  // The time -1 is carried through to the host: the marker test reads such category points back
  // with the suffix "@-1", while "Event Type" carries the time of the record.
  message.time = -1.0;
  message.category = "Message";
  message.value = "Fire";
  m->categoryData.push_back(message);
  return m;
}

// Builds the detonation for the same pair and event number as fire(). Its event id then equals
// that of the shot, which is why the engine's bookkeeping is looked up by id and kind together.
EngagementMessage* detonation(double time, std::uint64_t event = 17)
{
  auto* m = new EngagementMessage(DISPlugin::ENGAGEMENT_DETONATION);
  m->label = "Det:" + std::to_string(event);
  m->eventId = DISPlugin::uniqueID(1, 3, event, 12);
  m->firingEntityId = kShooter;
  m->targetEntityId = kTarget;
  // The seven fields come back in this order in the marker's "DIS ET" text: "K:2 D:2 C:225 C:1 S:1
  // S:0 E:0".
  m->munitionType = DISPlugin::EntityTypeRecord(2, 2, 225, 1, 1, 0, 0);
  m->detonationResult = 1;
  m->warhead = 1000;
  m->platformPoint.position = PIData::PIPoint{6378137.0, 10.0, 20.0};
  m->platformPoint.time = time;
  PIData::PICategoryDataPoint warhead;
  warhead.time = -1.0;
  warhead.category = "Warhead";
  warhead.value = "HE";
  m->categoryData.push_back(warhead);
  return m;
}

class Engagements : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    engine_ = std::make_unique<EngagementMessageEngine>(scenario_, &entities_, prefs_);
    engine_->connect();
  }
  void TearDown() override
  {
    // The engine goes first, while the host it was connected to is still up.
    engine_.reset();
    HostFixture::TearDown();
  }
  // A platform in the stand-in for the entity.
  unsigned long platform(std::uint64_t id, const std::string& callsign, unsigned char force = 1)
  {
    PIData::PIPlatformHeader header;
    header.name = callsign;
    PIData::PIPlatformPoint point;
    point.position = PIData::PIPoint{6378137.0, 0.0, 0.0};
    point.time = 0.0;
    const unsigned long pluginId = PIData::createPlatform(&header, &point);
    entities_.entries[id] = {pluginId, callsign, force};
    return pluginId;
  }
  // Hands the records to the engine, which must leave the vector empty whatever the records were.
  // The tests keep no claim on the records afterwards and delete none of them.
  int process(std::vector<EngagementMessage*> records)
  {
    const int result = engine_->process(records);
    EXPECT_TRUE(records.empty());
    return result;
  }
  // Host id of the marker for an event, or 0 when the engine keeps no entry for it. Tests check
  // for 0 before using the id.
  unsigned long detonationPlatform(std::uint64_t event = 17)
  {
    auto it = engine_->detonations().find({DISPlugin::uniqueID(1, 3, event, 12), DISPlugin::ENGAGEMENT_DETONATION});
    return it == engine_->detonations().end() ? 0 : it->second.pluginId;
  }
  std::vector<std::string> lineTags(unsigned long id)
  {
    std::vector<std::string> tags;
    for (const auto& item : view().scenario().genericData(id))
    {
      // With a start position of 0, rfind matches only at the beginning of the tag, so this is a
      // prefix test. The tags stay in the order in which the host holds them.
      if (item.tag.rfind("KORVID_AnimatedLine", 0) == 0)
        tags.push_back(item.tag);
    }
    return tags;
  }
  kestrixTest::HostView view() { return kestrixTest::HostView(host()); }

  kestrixTest::FakeScenario scenario_;
  FakeEntities entities_;
  // Tests change these preferences after the engine has been built and expect the next call to
  // follow them, as with messageOverlay, which is switched on between two process() calls.
  DISPlugin::DISPrefs prefs_;
  // Declared after the services and preferences it is built from, so it would also be destroyed
  // before them if TearDown had not already reset it.
  std::unique_ptr<EngagementMessageEngine> engine_;
};

TEST_F(Engagements, AShotWritesWhoShotWhomTheLineAndTheWeapon)
{
  const unsigned long shooter = platform(kShooter, "VIPER11", 1);
  const unsigned long target = platform(kTarget, "BANDIT1", 2);
  ASSERT_EQ(0, process({fire(100)}));
  EXPECT_EQ(1u, engine_->totalMessages());
  EXPECT_EQ("VIPER11", view().latestGeneric(target, "Shooter"));
  EXPECT_EQ("Fire", view().categories(target)["Message"]);
  EXPECT_EQ("BANDIT1", view().latestGeneric(shooter, "Target"));
  EXPECT_EQ("VIPER11 shot Fire:17 @ BANDIT1", view().latestGeneric(shooter, "Fire"));
  EXPECT_EQ("1500.25", view().latestGeneric(shooter, "Target Range"));
  EXPECT_EQ("Fire:17", view().latestGeneric(shooter, "Weapon"));
  EXPECT_EQ(UTILS::getDetonationWarheadStringDIS(1000), view().latestGeneric(shooter, "Warhead"));
  EXPECT_EQ("entityid=" + std::to_string(target) +
                ",stipple=0xFF00:0x00FF,color=0x00FFFFFF:0xFFFF0000,width=2,shiftsPerSecond=10",
            view().latestGeneric(shooter, "KORVID_AnimatedLine 1"));
  for (const auto& item : view().scenario().genericData(shooter))
  {
    if (item.tag == "KORVID_AnimatedLine 1")
    {
      // The expiry is a duration, not a point in time: the shot is at 100, yet the value is 10,
      // not 110.
      EXPECT_EQ(10.0, item.expireTime) << "the weapon persistence";
    }
  }
  // Nothing was made for the shot itself.
  EXPECT_EQ(2u, view().platforms().size());
}

TEST_F(Engagements, AnOpposingShooterAtTarget42DrawsTheExampleLine)
{
  const unsigned long shooter = platform(kShooter, "BANDIT1", 2);
  // Registers the target without creating a host platform, so that the id in the line's text is
  // exactly 42. The engine needs only a nonzero host id for the target to draw the line.
  entities_.entries[kTarget] = {42, "VIPER11", 1};
  ASSERT_EQ(0, process({fire(100)}));
  EXPECT_EQ("entityid=42,stipple=0xFF00:0x00FF,color=0x00FFFFFF:0xFF0000FF,width=2,shiftsPerSecond=10",
            view().latestGeneric(shooter, "KORVID_AnimatedLine 1"));
}

TEST_F(Engagements, LinesCountPerShooterAndStartOverAfterADisconnect)
{
  const unsigned long shooter = platform(kShooter, "VIPER11");
  platform(kTarget, "BANDIT1");
  // The count goes on across calls: two shots in one call take numbers 1 and 2, and the shot in
  // the next call takes 3.
  ASSERT_EQ(0, process({fire(100, 1), fire(101, 2)}));
  ASSERT_EQ(0, process({fire(102, 3)}));
  EXPECT_EQ((std::vector<std::string>{"KORVID_AnimatedLine 1", "KORVID_AnimatedLine 2", "KORVID_AnimatedLine 3"}),
            lineTags(shooter));
  engine_->disconnect();
  engine_->connect();
  ASSERT_EQ(0, process({fire(103, 4)}));
  // The host still holds the three earlier lines, so the restarted count shows only in the newest
  // tag, the last in the list.
  EXPECT_EQ("KORVID_AnimatedLine 1", lineTags(shooter).back());
}

TEST_F(Engagements, TheShootersForcePicksTheLineColour)
{
  struct Row
  {
    unsigned char force;
    const char* color;
  };
  const unsigned long target = platform(kTarget, "BANDIT1");
  // Forces 1 and 4 share one colour, 2 has its own, and 0 and 3 both fall to 0xFFFFFFFF.
  for (const Row row : {Row{1, "0xFFFF0000"}, Row{2, "0xFF0000FF"}, Row{0, "0xFFFFFFFF"}, Row{3, "0xFFFFFFFF"},
                        Row{4, "0xFFFF0000"}})
  {
    // Each row gets a new platform under the same DIS id. Its line is expected to be number 1 each
    // time without a disconnect, so the count belongs to the host platform and not to the DIS id.
    const unsigned long shooter = platform(kShooter, "VIPER11", row.force);
    ASSERT_EQ(0, process({fire(100)}));
    EXPECT_EQ("entityid=" + std::to_string(target) + ",stipple=0xFF00:0x00FF,color=0x00FFFFFF:" + row.color +
                  ",width=2,shiftsPerSecond=10",
              view().latestGeneric(shooter, "KORVID_AnimatedLine 1"))
        << "force " << int(row.force);
  }
}

TEST_F(Engagements, AShooterThatIsItsOwnTargetDrawsNoLine)
{
  const unsigned long shooter = platform(kShooter, "VIPER11");
  // The record still names two different DIS ids, but both now resolve to one host platform. The
  // line is left out while the texts are still written.
  entities_.entries[kTarget] = entities_.entries[kShooter];
  ASSERT_EQ(0, process({fire(100)}));
  EXPECT_TRUE(lineTags(shooter).empty());
  EXPECT_EQ("VIPER11 shot Fire:17 @ VIPER11", view().latestGeneric(shooter, "Fire"));
}

TEST_F(Engagements, AShotWithAnUnknownEntity)
{
  // Unknown shooter: the target learns of the shot, nothing else.
  const unsigned long target = platform(kTarget, "BANDIT1");
  ASSERT_EQ(0, process({fire(100)}));
  // An empty text here means that "Shooter" was sent with no name. Had it not been sent, the view
  // would answer "(none)", as it does for "Fire" below.
  EXPECT_EQ("", view().latestGeneric(target, "Shooter"));
  EXPECT_EQ("Fire", view().categories(target)["Message"]);
  EXPECT_EQ(1u, engine_->totalMessages());
  // Unknown target: "Target" with an empty text on the shooter, no status, no line.
  entities_.entries.clear();
  const unsigned long shooter = platform(kShooter, "VIPER11");
  ASSERT_EQ(0, process({fire(101)}));
  EXPECT_EQ("", view().latestGeneric(shooter, "Target"));
  EXPECT_EQ("(none)", view().latestGeneric(shooter, "Fire"));
  EXPECT_TRUE(lineTags(shooter).empty());
}

struct RangeRow
{
  float range;
  const char* text;  // "(none)": not sent
};

// Texts carry six significant digits: 123456.7 becomes "123457" and 1234567 becomes "1.23457e+06".
// Zero is sent. NaN compares false with every number, so a check written as "skip when below zero"
// would let it through and fail the last row.
TEST_F(Engagements, TheTargetRangeIsSentWhenItIsNotNegative)
{
  const RangeRow rows[] = {{-1.0f, "(none)"},      {0.0f, "0"},          {1500.25f, "1500.25"},
                           {123456.7f, "123457"}, {1234567.0f, "1.23457e+06"},
                           {std::numeric_limits<float>::quiet_NaN(), "(none)"}};
  std::uint64_t event = 0;
  for (const RangeRow& row : rows)
  {
    // A fresh shooter for each row keeps "(none)" meaningful; on a reused platform the view would
    // still find the range of an earlier row.
    entities_.entries.clear();
    const unsigned long shooter = platform(kShooter, "VIPER11");
    platform(kTarget, "BANDIT1");
    ASSERT_EQ(0, process({fire(100, ++event, row.range)}));
    EXPECT_EQ(row.text, view().latestGeneric(shooter, "Target Range")) << row.range;
    // Checked in every row to show that an unsent range holds back only itself and not the rest of
    // the weapon status.
    EXPECT_EQ("Fire:" + std::to_string(event), view().latestGeneric(shooter, "Weapon"));
  }
}

// The persistence of 10 s shows up as a second point: the detonation at 1000 is written at 1000
// and again at 1010 in the same place.
TEST_F(Engagements, ADetonationMakesAMarkerThatPersists)
{
  const unsigned long shooter = platform(kShooter, "VIPER11");
  platform(kTarget, "BANDIT1");
  ASSERT_EQ(0, process({detonation(1000)}));
  const unsigned long marker = detonationPlatform();
  ASSERT_NE(0u, marker);
  const PIData::PIPlatformHeader& header = view().platformHeader(marker);
  EXPECT_EQ("Det:17", header.name);
  EXPECT_EQ("explosion_0.png", header.iconName);
  EXPECT_EQ(DISPlugin::uniqueID(1, 3, 17, 12), header.originalId);
  EXPECT_EQ(600, view().entity(marker)->attributes().historyPoints);
  const auto& points = view().entity(marker)->as<korvStandin::PlatformData>()->points.points();
  ASSERT_EQ(2u, points.size());
  EXPECT_EQ(1000.0, points[0].time);
  EXPECT_EQ(1010.0, points[1].time) << "the same place after the persistence";
  EXPECT_EQ(points[0].position.y, points[1].position.y);
  EXPECT_EQ((std::vector<std::string>{"Data Format=DIS@-1", "Message=Detonation@-1", "Warhead=HE@-1",
                                      "Event Type=U@1000"}),
            view().categoryPoints(marker));
  EXPECT_EQ("VIPER11", view().latestGeneric(marker, "Shooter"));
  EXPECT_EQ("BANDIT1", view().latestGeneric(marker, "Target"));
  EXPECT_EQ("K:2 D:2 C:225 C:1 S:1 S:0 E:0", view().latestGeneric(marker, "DIS ET"));
  EXPECT_EQ("Det:17 from VIPER11; " + UTILS::getDetonationResultStringDIS(1) + " to BANDIT1",
            view().latestGeneric(shooter, "Detonation"));
  EXPECT_EQ(1u, engine_->totalMessages());
}

struct NamesRow
{
  const char* name;
  bool shooterKnown, targetKnown;
  const char* shooter;  // the marker's "Shooter", "(none)" when not sent
  const char* target;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NamesRow. It makes a failing case print its name.
void PrintTo(const NamesRow& row, std::ostream* out) { *out << row.name; }

// Each name goes out when its own entity is known.
const NamesRow kNames[] = {
    {"both known", true, true, "VIPER11", "BANDIT1"},
    {"shooter known", true, false, "VIPER11", "(none)"},
    {"target known", false, true, "(none)", "BANDIT1"},
    {"neither known", false, false, "(none)", "(none)"},
};

class DetonationNames : public Engagements, public ::testing::WithParamInterface<NamesRow>
{
};

// Unlike a shot, where an unknown target still sends "Target" with an empty text, a detonation
// leaves out the name of an unknown entity. The marker, its "DIS ET" and its "U" do not depend on
// either entity.
TEST_P(DetonationNames, FollowTheirOwnEntity)
{
  const NamesRow& row = GetParam();
  if (row.shooterKnown)
    platform(kShooter, "VIPER11");
  if (row.targetKnown)
    platform(kTarget, "BANDIT1");
  ASSERT_EQ(0, process({detonation(1000)}));
  const unsigned long marker = detonationPlatform();
  ASSERT_NE(0u, marker);
  EXPECT_EQ(row.shooter, view().latestGeneric(marker, "Shooter"));
  EXPECT_EQ(row.target, view().latestGeneric(marker, "Target"));
  EXPECT_NE("(none)", view().latestGeneric(marker, "DIS ET"));
  EXPECT_EQ("U", view().categories(marker)["Event Type"]);
}

INSTANTIATE_TEST_SUITE_P(Table, DetonationNames, ::testing::ValuesIn(kNames));

TEST_F(Engagements, ARepeatedDetonationMovesItsMarker)
{
  platform(kShooter, "VIPER11");
  ASSERT_EQ(0, process({detonation(1000)}));
  const unsigned long marker = detonationPlatform();
  ASSERT_EQ(0, process({detonation(1005)}));
  EXPECT_EQ(marker, detonationPlatform());
  EXPECT_EQ(1u + 1u, view().platforms().size());
  // The second record restarts the persistence: 1005 + 10 = 1015. Each record also adds its own
  // pair of points, 1000 and 1010, then 1005 and 1015, which gives the four below.
  EXPECT_EQ(1015.0, engine_->detonations().begin()->second.expireTime);
  EXPECT_EQ(4u, view().pointCount(marker));
  // "U" again only after an "X".
  std::size_t updates = 0;
  for (const std::string& p : view().categoryPoints(marker))
    updates += p.rfind("Event Type=U", 0) == 0 ? 1 : 0;
  EXPECT_EQ(1u, updates);
  // Just past the expiry at 1015, so the marker gets its "X" but stays in the bookkeeping. The
  // record at 1020 can therefore bring the same platform back with a new "U".
  engine_->removeZombies(1016.0);
  EXPECT_EQ("X", view().categories(marker)["Event Type"]);
  ASSERT_EQ(0, process({detonation(1020)}));
  EXPECT_EQ("U", view().categories(marker)["Event Type"]);
  // Another event makes another marker.
  ASSERT_EQ(0, process({detonation(1021, 18)}));
  EXPECT_NE(marker, detonationPlatform(18));
  // Every record counts, repeats included: those at 1000, 1005, 1020 and 1021.
  EXPECT_EQ(4u, engine_->totalMessages());
}

TEST_F(Engagements, AMarkerExpiresAfterThePersistenceAndGoesAPlatformTimeOutLater)
{
  // Needed for the "Removed 1 detonations" notice checked at the end.
  prefs_.debugOutput = true;
  ASSERT_EQ(0, process({detonation(1000)}));
  const unsigned long marker = detonationPlatform();
  // Half-second steps are exact in binary, so the loop ends at exactly 1009.5. The next call, at
  // 1010, shows that the expiry time itself already counts as expired.
  for (double t = 1000.0; t <= 1009.5; t += 0.5)
    engine_->removeZombies(t);
  EXPECT_EQ("U", view().categories(marker)["Event Type"]);
  engine_->removeZombies(1010.0);
  EXPECT_EQ("X", view().categories(marker)["Event Type"]);
  EXPECT_EQ("Event Type=X@1010", view().categoryPoints(marker).back());
  // Removal sweeps run every 60 s: the first at or after 1910 removes it.
  for (double t = 1010.0; t < 1910.0; t += 5.0)
    engine_->removeZombies(t);
  EXPECT_NE(nullptr, view().entity(marker));
  // Removal is due at 1910, which is the expiry at 1010 plus a time-out of 900 s. The sweep that
  // notices it may come up to 60 s later, so the loop allows 65 s and stops as soon as the marker
  // is gone.
  for (double t = 1910.0; t < 1975.0 && view().entity(marker) != nullptr; t += 5.0)
    engine_->removeZombies(t);
  EXPECT_EQ(nullptr, view().entity(marker));
  EXPECT_TRUE(engine_->detonations().empty());
  EXPECT_EQ(std::vector<std::string>{"Removed 1 detonations\n"}, kestrixTest::notices(host(), 4));
}

TEST_F(Engagements, RemovalSweepsRunEveryPlatformTimeOutUpToAMinute)
{
  struct Row
  {
    double platformTimeout;
    double period;
  };
  // The sweep period is the platform time-out, capped at 60 s: 30 gives 30 and 600 gives 60.
  for (const Row row : {Row{30.0, 30.0}, Row{600.0, 60.0}})
  {
    prefs_.platformTimeout = row.platformTimeout;
    // The second row goes back to 5000 after the first has run past 5090. It gets its three sweeps
    // only because the disconnect and this connect start the sweep timing over.
    engine_->connect();
    // A marker that is due for removal at every sweep from now on.
    std::uint64_t event = 100;
    engine_->removeZombies(5000.0);  // the first sweep runs at once
    host().journal().clear();
    std::size_t sweeps = 0;
    // A sweep runs once the next check time has passed.
    for (double t = 5000.5; t <= 5000.0 + 3.0 * row.period + 1.5; t += 0.5)
    {
      // With a time-out of 30 at t = 5000.5 the record is dated 4950.5, expires at 4960.5 and was
      // due for removal at 4990.5. A new event each time means every sweep has something to
      // remove.
      ASSERT_EQ(0, process({detonation(t - row.platformTimeout - 20.0, ++event)}));
      // Taken after process() so that only entries written by removeZombies() count. A sweep that
      // removes many markers adds many entries but still counts as one.
      const std::size_t before = host().journal().withId(253).size();
      engine_->removeZombies(t);
      sweeps += host().journal().withId(253).size() > before ? 1 : 0;
    }
    EXPECT_EQ(3u, sweeps) << "platform time-out " << row.platformTimeout;
    engine_->disconnect();
  }
}

TEST_F(Engagements, ARefusedMarkerLeavesNoBookkeeping)
{
  // Only the next platform is refused. The same event arrives again below and must get a marker;
  // an entry left over from the refusal would make it look like a repeat of an existing one.
  host().family<korvStandin::DataFamily>()->refuseNextPlatform();
  ASSERT_EQ(0, process({detonation(1000)}));
  EXPECT_TRUE(engine_->detonations().empty());
  EXPECT_EQ(1u, engine_->totalMessages());
  ASSERT_EQ(0, process({detonation(1001)}));
  EXPECT_NE(0u, detonationPlatform());
}

TEST_F(Engagements, OverlayMessagesOfOneTimeShareARow)
{
  PIData::initializeScenario("127.0.0.1", 3000, PIData::PI_MULTICAST, true);
  platform(kShooter, "VIPER11");
  platform(kTarget, "BANDIT1");
  ASSERT_EQ(0, process({fire(100), detonation(100)}));
  EXPECT_EQ(0u, view().scenario().tables().rowCount()) << "off by default";
  prefs_.messageOverlay = true;
  // The two records at 200 merge into one row and the shot at 210 gets its own, hence two rows.
  // The parts are joined with ".;." in the same order in each column.
  ASSERT_EQ(0, process({fire(200, 5), detonation(200, 5), fire(210, 6)}));
  const long id = view().scenario().tables().find(0, "Overlay Messages");
  ASSERT_NE(0, id);
  const korvStandin::Table* table = view().scenario().tables().table(id);
  ASSERT_EQ(2u, table->rows().size());
  const korvStandin::TableRow& row = table->rows()[0];
  EXPECT_EQ(200.0, row.time);
  const auto text = [&](const char* column) {
    // std::get throws if the cell does not hold a string, so this also checks the column's type.
    return std::get<std::string>(*row.cell(table->findColumn(column)));
  };
  EXPECT_EQ("Fire.;.Det", text("Sender"));
  EXPECT_EQ("HIE.;.HIE", text("Channel"));
  EXPECT_EQ("VIPER11 shot Fire:5 @ BANDIT1.;.Det:5 from VIPER11; " + UTILS::getDetonationResultStringDIS(1) +
                " to BANDIT1",
            text("Message"));
}

TEST_F(Engagements, NullAndInvalidRecordsAreSkippedAndDeleted)
{
  platform(kShooter, "VIPER11");
  EngagementMessage* invalid = detonation(1000);
  invalid->valid = false;
  // The cast gives a record that is neither a shot nor a detonation.
  EngagementMessage* other = new EngagementMessage(static_cast<DISPlugin::DISEngagementMessageTypeEnum>(7));
  EXPECT_EQ(0, process({nullptr, invalid, other, nullptr}));
  EXPECT_EQ(0u, engine_->totalMessages());
  EXPECT_TRUE(engine_->detonations().empty());
  // Null and invalid records are dropped before the engine asks for a time; the unknown kind is
  // recognised only after that.
  EXPECT_EQ(1u, scenario_.timeRequests.size()) << "only the record of an unknown kind asks for its time";
}

// The engine holds back texts that have not changed since they were last sent, and a flush makes
// it forget them. Lines are written for every shot.
TEST_F(Engagements, AFlushSendsTheTextsAgain)
{
  const unsigned long shooter = platform(kShooter, "VIPER11");
  platform(kTarget, "BANDIT1");
  ASSERT_EQ(0, process({fire(100)}));
  const std::size_t before = view().genericData(shooter).size();
  ASSERT_EQ(0, process({fire(101)}));
  EXPECT_EQ(before + 1u, view().genericData(shooter).size()) << "only the new line";
  engine_->processFlush(shooter);
  ASSERT_EQ(0, process({fire(102)}));
  // If the first shot wrote n items, line included, the second adds 1 and the third, after the
  // flush, writes all n again: n + 1 + n.
  EXPECT_EQ(before + 1u + before, view().genericData(shooter).size());
  // Passing 0 has the same effect on this shooter as naming it, so another n items follow.
  engine_->processFlush(0);
  ASSERT_EQ(0, process({fire(103)}));
  EXPECT_EQ(before + 1u + 2u * before, view().genericData(shooter).size());
}
}
