#ifndef KORV_PLUGINUTILS_TESTS_FOX_FOXHOSTTEST_H
#define KORV_PLUGINUTILS_TESTS_FOX_FOXHOSTTEST_H

// Test support of the plug-in utilities' FOX widgets: the stand-in host bound to
// the framework, on the FOX application of the test main, with helpers that fill
// the host's scenario.

#include <string>

#include <gtest/gtest.h>

#include <fox-1.6/fx.h>

#include "foxwidgets/tests/FoxTestHarness.h"
#include "framework/binding/PIApplication.h"
#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace puFoxTest
{
// Host application events as the entry object forwards them.
constexpr int EVENT_SCENARIO_CHANGED = 2;
constexpr int EVENT_SCENARIO_CLEARED = 3;
constexpr int EVENT_PLATFORM_REMOVED = 4;
constexpr int EVENT_PLATFORM_ADDED = 5;

inline PIApplicationEvents_t appEvent(int number) { return static_cast<PIApplicationEvents_t>(number); }

// How long a test waits for a FOX timer before it gives up (no timing is asserted).
constexpr int TIMER_DEADLINE_MS = 30000;

class FoxHostTest : public korvStandin::HostFixture
{
protected:
  korvStandin::Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }
  korvStandin::DisplayFamily& display() { return *host().family<korvStandin::DisplayFamily>(); }
  void startScenario() { scenario().initialize(korvStandin::ScenarioSource{}); }

  // A platform with a "Platform Type" (none when empty), `points` data points and
  // an original id.
  unsigned long platform(const std::string& name, const std::string& type = "", int points = 0,
                         unsigned long originalId = 0)
  {
    PIData::PIPlatformHeader header;
    header.name = name;
    header.originalId = originalId;
    const unsigned long id = PIData::createPlatform(&header, nullptr);
    EXPECT_NE(0u, id) << name;
    if (!type.empty())
      category(id, "Platform Type", type);
    for (int k = 0; k < points; ++k)
    {
      PIData::PIPlatformPoint point;
      point.position = PIData::PIPoint{0.0, 0.0, 0.0};
      point.time = 1.0 + k;
      EXPECT_EQ(0, PIData::addDataPoint(id, &point)) << name;
    }
    return id;
  }

  void category(unsigned long id, const std::string& name, const std::string& value)
  {
    PIData::PICategoryDataPoint point;
    point.time = 0.0;
    point.category = name;
    point.value = value;
    EXPECT_EQ(0, PIData::addCategoryData(id, &point));
  }
};
}

#endif
