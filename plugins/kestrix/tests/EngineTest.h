#ifndef KORV_KESTRIX_TESTS_ENGINETEST_H
#define KORV_KESTRIX_TESTS_ENGINETEST_H

// Test support for the conversion engines: scenario services that count what the
// engines ask, records built field by field, and what the stand-in host holds of an
// entity (points, header, category and generic data).

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/kestrix/DISRecords.h"
#include "plugins/kestrix/DISUtilities.h"
#include "plugins/kestrix/ScenarioServices.h"
#include "plugins/kestrix/tests/KestrixTest.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace kestrixTest
{
// Scenario time = seconds past the hour + `offset`; every call is kept. The time of
// an id in `failing` cannot be had (the request throws).
class FakeScenario : public DISPlugin::ScenarioServices
{
public:
  double getPduTime(double secondsPastHour, unsigned long disId, bool absolute) override
  {
    timeRequests.push_back(disId);
    if (failing.count(disId) != 0)
      throw std::runtime_error("no time for this entity");
    return secondsPastHour + offset;
  }
  void removeRollover(unsigned long disId) override { removedRollovers.push_back(disId); }
  void processScenarioData(double time) override { scenarioData.push_back(time); }

  double offset = 0.0;
  std::set<unsigned long> failing;
  std::vector<unsigned long> timeRequests;
  std::vector<unsigned long> removedRollovers;
  std::vector<double> scenarioData;
};

// A DIS unique id: exercise 1, application 3, the entity number, site 12.
inline std::uint64_t entityId(unsigned entity) { return DISPlugin::uniqueID(1, 3, entity, 12); }

struct EntityStateFields
{
  unsigned entity = 1;
  std::string callsign = "VIPER11";
  double time = 100.0;  // seconds past the hour
  std::uint8_t deadReckoning = 4;
  std::uint8_t force = 1;
  DISPlugin::EntityTypeRecord type{1, 2, 225, 1, 1, 3, 0};
  std::uint32_t appearance = 0;
  bool valid = true;
  double x = 6378137.0;
};

inline DISPlugin::IncomingESPDU* entityState(const EntityStateFields& f)
{
  auto* r = new DISPlugin::IncomingESPDU;
  r->uniqueId = entityId(f.entity);
  r->callsign = f.callsign;
  r->deadReckoningAlgorithm = f.deadReckoning;
  r->forceId = f.force;
  r->entityType = f.type;
  r->appearance = f.appearance;
  r->valid = f.valid;
  r->platformPoint.position = PIData::PIPoint{f.x, 0.0, 0.0};
  r->platformPoint.orientation = PIData::PIPoint{0.1, 0.2, 0.3};
  r->platformPoint.velocity = PIData::PIPoint{1.0, 2.0, 3.0};
  r->platformPoint.time = f.time;
  PIData::PICategoryDataPoint site;
  site.time = -1.0;
  site.category = "Site ID";
  site.value = "12";
  r->categoryData.push_back(site);
  return r;
}

// What the stand-in host holds.
class HostView
{
public:
  explicit HostView(korvStandin::Host& host) : host_(host) {}

  korvStandin::Scenario& scenario() { return host_.family<korvStandin::DataFamily>()->scenario(); }
  const korvStandin::Entity* entity(unsigned long id) { return scenario().entity(id); }
  std::vector<unsigned long> platforms() { return scenario().list(korvStandin::EntityKind::Platform); }
  std::vector<unsigned long> beams() { return scenario().list(korvStandin::EntityKind::Beam); }
  std::size_t pointCount(unsigned long id)
  {
    const korvStandin::Entity* e = entity(id);
    return e == nullptr ? 0 : e->pointCount();
  }
  const PIData::PIPlatformHeader& platformHeader(unsigned long id)
  {
    return entity(id)->as<korvStandin::PlatformData>()->header;
  }
  // The latest value of each category.
  std::map<std::string, std::string> categories(unsigned long id)
  {
    const korvStandin::Entity* e = entity(id);
    return e == nullptr ? std::map<std::string, std::string>() : e->categoryValuesAt(1e300);
  }
  // Every category point, as "name=value@time".
  std::vector<std::string> categoryPoints(unsigned long id)
  {
    std::vector<std::string> out;
    if (const korvStandin::Entity* e = entity(id))
    {
      for (const auto& p : e->categoryData().points())
        out.push_back(p.category + "=" + p.value + "@" + number(p.time));
    }
    return out;
  }
  // Every generic-data item, as "tag=data@time/expire".
  std::vector<std::string> genericData(unsigned long id)
  {
    std::vector<std::string> out;
    for (const korvStandin::GenericDataItem& item : scenario().genericData(id))
      out.push_back(item.tag + "=" + item.data + "@" + number(item.time) + "/" + number(item.expireTime));
    return out;
  }
  // The latest data of a generic-data tag; "(none)" when it has none.
  std::string latestGeneric(unsigned long id, const std::string& tag)
  {
    std::string found = "(none)";
    for (const korvStandin::GenericDataItem& item : scenario().genericData(id))
    {
      if (item.tag == tag)
        found = item.data;
    }
    return found;
  }
  std::size_t calls(int serviceId) { return host_.journal().withId(serviceId).size(); }
  // Creations (service 248) of one object type: 1 platforms, 2 beams, 16 generic data.
  std::size_t creations(int objectType)
  {
    std::size_t n = 0;
    for (const korvStandin::JournalEntry& e : host_.journal().withId(248))
      n += e.sent.objectType == objectType ? 1 : 0;
    return n;
  }

  static std::string number(double v)
  {
    std::ostringstream s;
    s << v;
    return s.str();
  }

private:
  korvStandin::Host& host_;
};
}

#endif
