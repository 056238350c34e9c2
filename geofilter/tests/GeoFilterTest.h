/*
 * Gives the zone tests a path to their data tables and two list-backed targets to hand zones to.
 * ListService passes its zone calls on to the public ListManager inside it, so a test sets
 * refusals on that inner list and reads the names from it. A zone accepted by addFilter belongs to
 * the list and dies with it; a refused one stays with the caller. Replacing and hiding answer 1
 * and change nothing.
 */
#ifndef KORV_GEOFILTER_TESTS_GEOFILTERTEST_H
#define KORV_GEOFILTER_TESTS_GEOFILTERTEST_H

// Test support of the zones: the committed reference tables, a zone manager and
// a shared-service stand-in that keep zones in a list.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/GeoConstants.h"
#include "geofilter/GeoFilterClasses.h"
#include "standin/host/testing/CsvFixture.h"

namespace geoTest
{
inline double rad(double degrees) { return degrees * korvCore::DEG2RAD; }

inline std::string dataFile(const std::string& name)
{
  // Without the variable the path is relative, so the tests then have to start in the directory
  // that holds geofilter/tests/data.
  const char* dir = std::getenv("KORV_GEOFILTER_TESTDATA");
  return (std::filesystem::path(dir ? dir : "geofilter/tests/data") / name).string();
}

// The rows of a committed CSV table, without comments and the column line.
inline std::vector<std::vector<std::string>> readCsv(const std::string& name)
{
  return korvTest::readCsvRows(dataFile(name));
}

// Zones in a list; refuses the names it is told to refuse.
class ListManager : public UTILS::GeoFilterManager
{
public:
  std::set<std::string> refuse;

  int addFilter(UTILS::GeoFilter* zone) override
  {
    // Checked before the list takes ownership: on 1 the caller still has the zone to free. A name
    // put into refuse later leaves a held zone of that name in place.
    if (refuse.count(zone->getName()))
      return 1;
    zones_.emplace_back(zone);
    return 0;
  }
  void removeFilter(const UTILS::GeoFilter* zone) override
  {
    // Matches by address, not by name. Erasing the unique_ptr deletes the zone; an address that is
    // not held changes nothing.
    zones_.erase(std::remove_if(zones_.begin(), zones_.end(), [&](const auto& z) { return z.get() == zone; }),
                 zones_.end());
  }
  int replaceFilter(const UTILS::GeoFilter*, UTILS::GeoFilter*) override { return 1; }
  int setVisible(const UTILS::GeoFilter*, bool) override { return 1; }
  void addListener(UTILS::GeoFilterManagerListener*) override {}
  void removeListener(UTILS::GeoFilterManagerListener*) override {}
  void clearFilters() override { zones_.clear(); }
  std::vector<UTILS::GeoFilter*> getGeoFilters() const override
  {
    std::vector<UTILS::GeoFilter*> out;
    for (const auto& z : zones_)
      out.push_back(z.get());
    return out;
  }
  UTILS::GeoFilter* geoFilter(const std::string& name) const override
  {
    // addFilter does not look for names already held, so of two zones with one name the first
    // added is found.
    for (const auto& z : zones_)
    {
      if (z->getName() == name)
        return z.get();
    }
    return nullptr;
  }
  std::vector<std::string> names() const
  {
    std::vector<std::string> out;
    for (const auto& z : zones_)
      out.push_back(z->getName());
    return out;
  }

private:
  std::vector<std::unique_ptr<UTILS::GeoFilter>> zones_;
};

// The shared service as a list, counting clearFilters.
class ListService : public UTILS::GeoFilterInterface
{
public:
  ListManager zones;
  int clears = 0;

  UTILS::GeoFilter* createFilter(UTILS::GeoFilter::GeoFilterType_t type) override
  {
    return UTILS::GeoFilterFactory::createFilter(type);
  }
  int addFilter(UTILS::GeoFilter* zone) override { return zones.addFilter(zone); }
  void removeFilter(const UTILS::GeoFilter* zone) override { zones.removeFilter(zone); }
  int replaceFilter(const UTILS::GeoFilter*, UTILS::GeoFilter*) override { return 1; }
  int setVisible(const UTILS::GeoFilter*, bool) override { return 1; }
  void clearFilters() override
  {
    // Counted even when the list is empty, so a test can tell a cleared service from one left
    // alone.
    ++clears;
    zones.clearFilters();
  }
  std::vector<UTILS::GeoFilter*> getGeoFilters() const override { return zones.getGeoFilters(); }
  UTILS::GeoFilter* geoFilter(const std::string& name) const override { return zones.geoFilter(name); }
  void addListener(UTILS::GeoFilterServerListener*) override {}
  void removeListener(UTILS::GeoFilterServerListener*) override {}
};
}

#endif
