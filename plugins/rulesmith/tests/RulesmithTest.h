#ifndef KORV_PLUGINS_RULESMITH_TESTS_RULESMITHTEST_H
#define KORV_PLUGINS_RULESMITH_TESTS_RULESMITHTEST_H

// Test support of the platform configuration: the stand-in host bound to the
// framework linked into the test, with short ways to make platforms and their
// category data and to read what the plug-in sent (debug lines, rule requests,
// entity preferences).

#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/tests/ScopedLocale.h"
#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/display/PIDisplayServices.h"
#include "pluginutils/CategoryData.h"
#include "pluginutils/Manager.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace rulesTest
{
using korvTest::ScopedLocale;

// The Turkish locale: the C library's toupper('i') is 'i' and tolower('I') is 'I'
// there, so a keyword or colour folded through it is not found.
constexpr const char* kTurkish = "tr_TR.UTF-8";

class RulesmithTest : public korvStandin::HostFixture
{
protected:
  // With a scenario loaded, whose category data the filter managers read.
  void SetUp() override
  {
    HostFixture::SetUp();
    scenario().initialize(korvStandin::ScenarioSource{});
  }

  korvStandin::DisplayFamily& display() { return *host().family<korvStandin::DisplayFamily>(); }
  korvStandin::Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }
  korvStandin::CommonCoreFamily& core() { return *host().family<korvStandin::CommonCoreFamily>(); }
  korvStandin::CommonViewFamily& view() { return *host().family<korvStandin::CommonViewFamily>(); }
  korvStandin::GuiFamily& gui() { return *host().family<korvStandin::GuiFamily>(); }

  // A new platform with that name; 0 (and a failure) when the host refused it.
  unsigned long platform(const std::string& name, const std::string& icon = "UnknownV.png")
  {
    PIData::PIPlatformHeader header;
    header.name = name;
    header.iconName = icon;
    const unsigned long id = PIData::createPlatform(&header, nullptr);
    EXPECT_NE(0u, id) << name;
    return id;
  }

  void category(unsigned long id, double time, const std::string& name, const std::string& value)
  {
    PIData::PICategoryDataPoint point;
    point.time = time;
    point.category = name;
    point.value = value;
    EXPECT_EQ(0, PIData::addCategoryData(id, &point));
  }

  // The debug lines written so far, and forgetting them.
  std::vector<std::string> debugLines()
  {
    std::vector<std::string> lines;
    for (const auto& line : core().notifications().debugLines())
      lines.push_back(line.text);
    return lines;
  }
  void clearDebug() { core().notifications().clear(); }

  // The preference-rule requests in order: "add <text>" and "remove <id>".
  std::vector<std::string> ruleRequests()
  {
    std::vector<std::string> out;
    for (const auto& entry : journal().withId(PIKorvid::PI_SERVICE_PREF_RULES))
    {
      const auto& ints = entry.sent.ints;
      if (ints.empty())
        continue;
      if (ints[0] == PIKorvid::PI_RULE_ADD && !entry.sent.strings.empty())
        out.push_back("add " + entry.sent.strings[0]);
      else if (ints[0] == PIKorvid::PI_RULE_REMOVE && ints.size() > 1)
        out.push_back("remove " + std::to_string(static_cast<unsigned int>(ints[1])));
      else
        out.push_back("other " + std::to_string(ints[0]));
    }
    return out;
  }

  // The entity-preference writes in order, as "field=value".
  std::vector<std::string> preferenceWrites()
  {
    std::vector<std::string> out;
    for (const auto& entry : journal().withId(PIKorvid::PI_SERVICE_PREFERENCES))
    {
      if (entry.sent.ints.size() > 0 && entry.sent.ints[0] == PIKorvid::PI_PREF_SET && entry.sent.strings.size() > 1)
        out.push_back(entry.sent.strings[0] + "=" + entry.sent.strings[1]);
    }
    return out;
  }
};
}

#endif
