// The application events the host sends its plug-ins: each when its cause happens,
// with the data the plug-ins read.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "framework/display/PIKorvidContextMenus.h"
#include "standin/host/Families.h"
#include "standin/host/testing/HostFixture.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace hostEventsTestFile
{

namespace
{
using namespace korvStandin;

// An event as a plug-in saw it: its number and what its data pointed at.
struct Heard
{
  int event;
  std::vector<std::uint64_t> ids;  // the id, or the set's ids; empty without data
  bool operator==(const Heard& o) const { return event == o.event && ids == o.ids; }
};

std::ostream& operator<<(std::ostream& out, const Heard& h)
{
  out << h.event << " {";
  for (std::uint64_t id : h.ids)
    out << ' ' << id;
  return out << " }";
}

class HostEvents : public HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    host().setReportGaps(false);
    host().addEventListener([this](int event, void* data) {
      Heard h{event, {}};
      if (data != nullptr && event == kEventPlatformsChanged)
      {
        for (std::uint64_t id : *static_cast<const std::set<std::uint64_t>*>(data))
          h.ids.push_back(id);
      }
      else if (data != nullptr)
        h.ids.push_back(*static_cast<const std::uint64_t*>(data));
      heard_.push_back(h);
    });
  }

  // What was heard since the last call.
  std::vector<Heard> heard()
  {
    std::vector<Heard> out;
    out.swap(heard_);
    return out;
  }

  unsigned long platform(const std::string& name)
  {
    PIData::PIPlatformHeader header;
    header.name = name;
    return PIData::createPlatform(&header, nullptr);
  }

  std::vector<Heard> heard_;
};

TEST_F(HostEvents, NewEntitiesAreAnnouncedByKind)
{
  const unsigned long p = platform("VIPER11");
  PIData::PIBeamHeader beamHeader;
  const unsigned long beam = PIData::createBeam(p, &beamHeader, nullptr, true);
  PIData::PIGateHeader gateHeader;
  const unsigned long gate = PIData::createGate(beam, &gateHeader, nullptr, true);
  PIData::PILaserHeader laserHeader;
  const unsigned long laser = PIData::createLaser(p, &laserHeader, 0);
  PIData::PILobHeader lobHeader;
  const unsigned long lob = PIData::createLob(p, &lobHeader);
  ASSERT_TRUE(p != 0 && beam != 0 && gate != 0 && laser != 0 && lob != 0);
  EXPECT_EQ(heard(), (std::vector<Heard>{{kEventPlatformAdded, {p}},
                                          {kEventBeamAdded, {beam}},
                                          {kEventGateAdded, {gate}},
                                          {kEventLaserAdded, {laser}},
                                          {kEventLobAdded, {lob}}}));
  // What hangs on an entity goes first, each with its own event.
  PIData::removePlatformBeamOrGate(beam, true);
  EXPECT_EQ(heard(), (std::vector<Heard>{{kEventEntityRemoved, {gate}}, {kEventEntityRemoved, {beam}}}));
  // A refused creation announces nothing.
  EXPECT_EQ(PIData::createBeam(999, &beamHeader, nullptr, true), 0u);
  EXPECT_TRUE(heard().empty());
}

TEST_F(HostEvents, HeadersAndFlushesAreAnnouncedForTheirEntity)
{
  const unsigned long p = platform("VIPER11");
  heard();
  PIData::PIPlatformHeader header;
  header.name = "VIPER11";
  header.iconName = "f16.ive";
  PIData::updateHeader(p, &header);
  EXPECT_EQ(heard(), (std::vector<Heard>{{kEventPlatformsChanged, {p}}}));
  EXPECT_EQ(PIData::flushEntityData(p, PIData::PI_FLUSH_RECURSIVE), 0);
  EXPECT_EQ(heard(), (std::vector<Heard>{{kEventDataFlushed, {p}}}));
  // Refused requests announce nothing.
  PIData::updateHeader(p + 100, &header);
  EXPECT_NE(PIData::flushEntityData(p + 100, PIData::PI_FLUSH_TSPI), 0);
  EXPECT_TRUE(heard().empty());
}

TEST_F(HostEvents, LiveModeStartsAndEndsWithTheClockOfAnInitialisedScenario)
{
  // Without a scenario, no clock mode is live.
  PIData::clockSetMode(PIData::PI_CLOCKMODE_FREEWHEEL, -1.0);
  EXPECT_TRUE(heard().empty());
  PIData::initializeScenario("dis", 3000, PIData::PI_MULTICAST, true);
  // The mode stays with the new scenario only where the host keeps it: the stand-in
  // starts each scenario in step mode.
  EXPECT_EQ(heard(), (std::vector<Heard>{{kEventScenarioLoaded, {}}}));
  PIData::clockSetMode(PIData::PI_CLOCKMODE_FREEWHEEL, -1.0);
  PIData::clockSetMode(PIData::PI_CLOCKMODE_SIMULATION, -1.0);  // still live: nothing new
  PIData::clockSetMode(PIData::PI_CLOCKMODE_STEP, -1.0);
  PIData::clockSetMode(PIData::PI_CLOCKMODE_REALTIME, -1.0);
  PIData::clockSetMode(PIData::PI_CLOCKMODE_FREEWHEEL, -1.0);
  EXPECT_EQ(heard(), (std::vector<Heard>{{kEventLiveStarted, {}}, {kEventLiveEnded, {}}, {kEventLiveStarted, {}}}));
  // Deleting the scenario ends everything with one event.
  PIData::deleteScenario();
  EXPECT_EQ(heard(), (std::vector<Heard>{{kEventScenarioDeleting, {}}}));
  PIData::initializeScenario("dis", 3000, PIData::PI_MULTICAST, true);
  PIData::clockSetMode(PIData::PI_CLOCKMODE_FREEWHEEL, -1.0);
  EXPECT_EQ(heard(), (std::vector<Heard>{{kEventScenarioLoaded, {}}, {kEventLiveStarted, {}}}));
}

// A hook observer that writes what it hears into the same log as the events.
class HookRecorder : public PIKorvid::HookObserver
{
public:
  explicit HookRecorder(std::vector<std::string>& log) : log_(log) {}
  void hooked(unsigned long id) override { log_.push_back("hooked " + std::to_string(id)); }
  void unhooked(unsigned long id) override { log_.push_back("unhooked " + std::to_string(id)); }

private:
  std::vector<std::string>& log_;
};

// An entity that goes leaves the hooks; the plug-ins hear of it as its removal, not as
// an unhook (an observer told "unhooked" would ask about an entity that is gone); a
// scenario that goes takes the hooks along.
TEST_F(HostEvents, AnEntityThatGoesLeavesTheHooksAndIsToldAsRemoved)
{
  std::vector<std::string> log;
  host().addEventListener([&log](int event, void* data) {
    if (event == kEventEntityRemoved)
      log.push_back("removed " + std::to_string(*static_cast<const std::uint64_t*>(data)));
  });
  HookRecorder observer(log);
  ASSERT_EQ(PIKorvid::registerHookObserver(&observer), 0);
  const unsigned long a = platform("A"), b = platform("B"), c = platform("C");
  for (unsigned long id : {a, b, c})
    ASSERT_EQ(PIKorvid::setEntityHooked(id, true), 0);
  log.clear();
  PIData::removePlatformBeamOrGate(a, true);
  PIData::removePlatformBeamOrGate(b, true);
  std::vector<unsigned long> hooks;
  PIKorvid::getEntityHooks(hooks);
  EXPECT_EQ(hooks, std::vector<unsigned long>{c});
  EXPECT_EQ(log, (std::vector<std::string>{"removed " + std::to_string(a), "removed " + std::to_string(b)}));
  // An entity that was not hooked goes without a word to the observers.
  log.clear();
  const unsigned long d = platform("D");
  PIData::removePlatformBeamOrGate(d, true);
  EXPECT_EQ(log, std::vector<std::string>{"removed " + std::to_string(d)});
  // The scenario goes: the last hook with it.
  log.clear();
  PIData::deleteScenario();
  PIKorvid::getEntityHooks(hooks);
  EXPECT_TRUE(hooks.empty());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(PIKorvid::removeHookObserver(&observer), 0);
}

TEST_F(HostEvents, ANewScenarioReplacesTheOldOneWithBothEvents)
{
  PIData::initializeScenario("first", 3000, PIData::PI_MULTICAST, true);
  platform("VIPER11");
  heard();
  PIData::initializeScenario("second", 3001, PIData::PI_MULTICAST, true);
  EXPECT_EQ(heard(), (std::vector<Heard>{{kEventScenarioDeleting, {}}, {kEventScenarioLoaded, {}}}));
}
}

}  // namespace hostEventsTestFile
