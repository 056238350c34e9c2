#ifndef KORV_GEOFILTER_TESTS_HOST_GEOFILTERHOSTTEST_H
#define KORV_GEOFILTER_TESTS_HOST_GEOFILTERHOSTTEST_H

// Test support of the zone client and frames: the stand-in host (with its shared
// geo-filter service) bound to the framework, on the FOX application of the test
// main; listeners that write what they hear as text; zone makers.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geofilter/GeoFilterClasses.h"
#include "standin/host/geofilter/GeoFilterFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace geoHostTest
{
// Degrees to radians (FOX's fx.h defines PI as a macro, so the core constants
// cannot be included after it).
inline double rad(double degrees) { return degrees * 0.017453292519943295; }

// "added A", "removed A", "cleared", "pointer A->B", "updated B": names read when
// the event arrives (the zone may be gone afterwards).
inline std::string nameOf(const UTILS::GeoFilter* zone) { return zone != nullptr ? zone->getName() : "(null)"; }

class EventLog : public UTILS::GeoFilterManagerListener
{
public:
  void filterAdded(const UTILS::GeoFilter* zone) override { events.push_back("added " + nameOf(zone)); }
  void filterRemoved(const UTILS::GeoFilter* zone) override { events.push_back("removed " + nameOf(zone)); }
  void clearedAll() override { events.push_back("cleared"); }
  void filterPointerChange(const UTILS::GeoFilter* old, const UTILS::GeoFilter* replacement) override
  {
    events.push_back("pointer " + nameOf(old) + "->" + nameOf(replacement));
  }
  void filterUpdated(const UTILS::GeoFilter* zone) override { events.push_back("updated " + nameOf(zone)); }

  std::vector<std::string> events;
};

inline UTILS::GeoFilter* circle(const std::string& name, double latDeg = 10.0, double lonDeg = 20.0,
                                double radius = 500.0)
{
  auto* zone = new UTILS::GeoFilterCircleImpl(name);
  zone->setOrigin(rad(latDeg), rad(lonDeg), 0.0);
  zone->setRadius(radius);
  return zone;
}

class GeoFilterHostTest : public korvStandin::HostFixture
{
protected:
  korvStandin::GeoFilterFamily& geoFamily() { return *host().family<korvStandin::GeoFilterFamily>(); }
  korvStandin::GeoFilterService& service() { return geoFamily().service(); }

  // The service operations (sub-operation, int 0) of service 322 in the journal.
  std::vector<int> namedServiceCalls()
  {
    std::vector<int> out;
    for (const auto& entry : journal().withId(322))
      out.push_back(entry.sent.ints.empty() ? -1 : entry.sent.ints[0]);
    return out;
  }
};
}

#endif
