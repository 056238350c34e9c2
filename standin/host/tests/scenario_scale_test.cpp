// What lets the stand-in's scenario grow large at no more than the cost of the work:
// the entities hanging on each entity kept apart (lists, removal and flushes need no
// scan of the scenario), time series that drop their earliest points without moving
// the rest and say what changed, and the JSON dump written entity by entity.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "standin/host/HostClock.h"
#include "standin/host/data/Scenario.h"
#include "standin/host/data/ScenarioReport.h"

namespace
{
using korvStandin::EntityId;
using korvStandin::EntityKind;
using korvStandin::Scenario;

PIData::PIPlatformPoint at(double time, double x = 0.0)
{
  PIData::PIPlatformPoint p;
  p.time = time;
  p.position.x = x;
  return p;
}

PIData::PICategoryDataPoint point(double time, const std::string& name, const std::string& value)
{
  PIData::PICategoryDataPoint p;
  p.time = time;
  p.category = name;
  p.value = value;
  return p;
}

class ScenarioScale : public ::testing::Test
{
protected:
  ScenarioScale() : s(wall) { s.initialize(korvStandin::ScenarioSource{}); }
  EntityId platform(const std::string& name)
  {
    PIData::PIPlatformHeader h;
    h.name = name;
    return s.create(0, korvStandin::PlatformData{h, {}});
  }
  EntityId beam(EntityId on) { return s.create(on, korvStandin::BeamData{}); }
  EntityId gate(EntityId on) { return s.create(on, korvStandin::GateData{}); }
  // The category names and values gathered from every entity's category points.
  std::map<std::string, std::set<std::string>> gathered() const
  {
    std::map<std::string, std::set<std::string>> out;
    for (const auto& [id, e] : s.entities())
    {
      for (const PIData::PICategoryDataPoint& p : e.categoryData().points())
        out[p.category].insert(p.value);
    }
    return out;
  }

  korvStandin::VirtualClock wall;
  Scenario s;
};

TEST_F(ScenarioScale, WhatHangsOnAnEntityIsListedRemovedAndFlushedWithIt)
{
  const EntityId a = platform("a"), b = platform("b");
  const EntityId beamA1 = beam(a), beamB = beam(b), beamA2 = beam(a);
  const EntityId gateA1 = gate(beamA1), gateA1b = gate(beamA1);
  const EntityId lob = s.create(a, korvStandin::LobData{});

  struct Row
  {
    EntityId host;
    korvStandin::KindFilter kind;
    std::vector<EntityId> listed;
  };
  const Row rows[] = {
      {a, std::nullopt, {beamA1, beamA2, lob}},
      {a, EntityKind::Beam, {beamA1, beamA2}},
      {a, EntityKind::Gate, {}},
      {beamA1, std::nullopt, {gateA1, gateA1b}},
      {b, std::nullopt, {beamB}},
      {gateA1, std::nullopt, {}},
      {999, std::nullopt, {}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(s.list(row.kind, row.host), row.listed) << "on " << row.host;

  // A flush of a platform with what hangs on it drops the points of all of them.
  for (EntityId id : {a, b})
    s.addPlatformPoint(id, at(1.0));
  s.entity(gateA1)->as<korvStandin::GateData>()->points.add(PIData::PIGatePoint{});
  ASSERT_TRUE(s.flush(a, true));
  EXPECT_EQ(s.entity(a)->pointCount(), 0u);
  EXPECT_EQ(s.entity(gateA1)->pointCount(), 0u);
  EXPECT_EQ(s.entity(b)->pointCount(), 1u);

  // Removing a beam takes its gates and leaves its platform's other entities listed.
  EXPECT_EQ(s.remove(beamA1), 3u);
  EXPECT_EQ(s.list(std::nullopt, a), (std::vector<EntityId>{beamA2, lob}));
  EXPECT_EQ(s.entity(gateA1b), nullptr);
  EXPECT_EQ(s.remove(a), 3u);
  EXPECT_EQ(s.list(std::nullopt, 0), (std::vector<EntityId>{b, beamB}));
  EXPECT_EQ(s.remove(a), 0u) << "removed twice";
  // An entity made after the removals hangs where it was made, and nowhere else.
  const EntityId beamB2 = beam(b);
  EXPECT_EQ(s.list(std::nullopt, b), (std::vector<EntityId>{beamB, beamB2}));
  s.clear();
  EXPECT_TRUE(s.list(std::nullopt, b).empty());
}

TEST_F(ScenarioScale, TheCategoryNamesAndValuesFollowTheCategoryDataAsItComesAndGoes)
{
  // After each step the names and values kept equal those gathered from every
  // entity's category points.
  const EntityId a = platform("a"), b = platform("b");
  const EntityId onA = beam(a);
  struct Step
  {
    const char* what;
    std::function<void()> make;
    std::size_t forceValues;  // values of "Force" after the step
  };
  const Step steps[] = {
      {"a value", [&] { s.addCategoryData(a, point(-1.0, "Force", "Friendly")); }, 1},
      {"the same value on another entity", [&] { s.addCategoryData(b, point(1.0, "Force", "Friendly")); }, 1},
      {"another value and name", [&] {
         s.addCategoryData(b, point(2.0, "Force", "Hostile"));
         s.addCategoryData(onA, point(2.0, "Kind", "Radar"));
       }, 2},
      {"one of two points of a value removed", [&] { s.removeCategoryData(b, point(1.0, "Force", "Friendly")); }, 2},
      {"a removal that removes nothing", [&] { s.removeCategoryData(b, point(9.0, "Force", "Hostile")); }, 2},
      {"the last point of a value removed", [&] { s.removeCategoryData(b, point(2.0, "Force", "Hostile")); }, 1},
      {"an entity removed with what hangs on it", [&] { s.remove(a); }, 0},
      {"values again, then the scenario cleared", [&] {
         s.addCategoryData(b, point(3.0, "Force", "Neutral"));
         s.clear();
       }, 0},
  };
  for (const Step& step : steps)
  {
    step.make();
    EXPECT_EQ(s.categoryNamesAndValues(), gathered()) << step.what;
    const auto force = s.categoryNamesAndValues().find("Force");
    EXPECT_EQ(force == s.categoryNamesAndValues().end() ? 0u : force->second.size(), step.forceValues) << step.what;
  }
}

// A burst of removals (a live feed's time-outs), in any order: the entities left, what
// hangs on them and the category index are those removals one by one leave, and the
// index is what the entities' points hold after every removal.
TEST_F(ScenarioScale, ABurstOfRemovalsInAnyOrderLeavesTheScenarioAsRemovalsOneByOne)
{
  for (const unsigned seed : {1u, 2u, 3u})
  {
    SCOPED_TRACE(seed);
    s.clear();
    s.initialize(korvStandin::ScenarioSource{});
    std::vector<EntityId> platforms;
    std::map<EntityId, std::vector<EntityId>> beams;
    for (int k = 0; k < 300; ++k)
    {
      const EntityId id = platform("p" + std::to_string(k));
      platforms.push_back(id);
      // Values shared by many, by a few, and each platform's own; some twice.
      s.addCategoryData(id, point(0.0, "Force", k % 2 == 0 ? "Friendly" : "Hostile"));
      s.addCategoryData(id, point(1.0, "Kind", "K" + std::to_string(k % 7)));
      s.addCategoryData(id, point(2.0, "Marking", "M" + std::to_string(k)));
      if (k % 5 == 0)
        s.addCategoryData(id, point(3.0, "Marking", "M" + std::to_string(k)));
      if (k % 3 == 0)
      {
        const EntityId b = beam(id);
        beams[id].push_back(b);
        s.addCategoryData(b, point(0.0, "Emitter", "E" + std::to_string(k % 4)));
      }
    }
    std::vector<EntityId> going;
    for (std::size_t k = 0; k < platforms.size(); ++k)
      if (k % 3 != 1)
        going.push_back(platforms[k]);
    std::shuffle(going.begin(), going.end(), std::mt19937(seed));
    std::size_t removed = 0;
    for (const EntityId id : going)
    {
      EXPECT_EQ(s.remove(id), 1 + beams[id].size());
      if (++removed % 37 == 0)
        EXPECT_EQ(s.categoryNamesAndValues(), gathered()) << "after " << removed;
    }
    EXPECT_EQ(s.categoryNamesAndValues(), gathered());
    std::vector<EntityId> left;
    for (std::size_t k = 0; k < platforms.size(); k += 3)
      left.push_back(platforms[k + 1]);
    EXPECT_EQ(s.list(EntityKind::Platform, 0), left);
    for (const EntityId id : left)
      EXPECT_EQ(s.list(std::nullopt, id), beams[id]);
    EXPECT_EQ(s.categoryNamesAndValues().at("Marking").size(), left.size());
    EXPECT_EQ(s.categoryNamesAndValues().at("Force"), (std::set<std::string>{"Friendly", "Hostile"}));
  }
}

// A plug-in's pre-authorisation callback, taking every point.
int takeEveryPoint(unsigned long, PIData::PIPlatformPoint*, void*) { return 0; }

// After a burst of removals the scenario gives back what its hash tables grew to (the
// entities that hang on others, the category index, the callbacks registered for each
// platform), and holds what it held.
TEST_F(ScenarioScale, AfterABurstOfRemovalsItsTablesShrinkAndItHoldsWhatItHeld)
{
  using korvStandin::DataCallbacks;
  std::vector<EntityId> platforms;
  std::vector<void*> registrations;
  for (int k = 0; k < 4000; ++k)
  {
    const EntityId id = platform("p" + std::to_string(k));
    platforms.push_back(id);
    s.addCategoryData(id, point(0.0, "Marking", "M" + std::to_string(k)));
    if (k % 2 == 0)
      beam(id);
    // As Geo Alerts registers one for each platform it watches.
    registrations.push_back(s.callbacks().add(DataCallbacks::Kind::PreAuthorize, id,
                                              reinterpret_cast<void*>(&takeEveryPoint), nullptr));
  }
  for (std::size_t k = 0; k < platforms.size(); ++k)
    if (k % 400 != 0)
    {
      s.callbacks().remove(DataCallbacks::Kind::PreAuthorize, registrations[k]);
      s.remove(platforms[k]);
    }
  const auto values = s.categoryNamesAndValues();
  const auto left = s.list(EntityKind::Platform, 0);
  ASSERT_EQ(left.size(), 10u);
  std::vector<std::vector<EntityId>> hanging;
  for (const EntityId id : left)
    hanging.push_back(s.list(std::nullopt, id));
  const std::size_t before = s.hashBuckets();
  const std::size_t callbacksBefore = s.callbacks().hashBuckets();
  ASSERT_GT(callbacksBefore, 4000u);
  s.shrinkAfterBurst();
  EXPECT_LT(s.hashBuckets() * 10, before);
  EXPECT_LT(s.callbacks().hashBuckets() * 10, callbacksBefore);
  EXPECT_EQ(s.callbacks().registrations().size(), left.size());
  for (const EntityId id : left)
    EXPECT_TRUE(s.callbacks().hasPreAuthorize(id));
  EXPECT_EQ(s.categoryNamesAndValues(), values);
  EXPECT_EQ(s.categoryNamesAndValues(), gathered());
  EXPECT_EQ(s.list(EntityKind::Platform, 0), left);
  for (std::size_t k = 0; k < left.size(); ++k)
    EXPECT_EQ(s.list(std::nullopt, left[k]), hanging[k]);
  // And takes more after it as before.
  const EntityId more = platform("more");
  s.addCategoryData(more, point(0.0, "Marking", "M0"));
  EXPECT_EQ(s.list(std::nullopt, beam(more)).size(), 0u);
  EXPECT_EQ(s.categoryNamesAndValues(), gathered());
}

TEST(TimeSeriesCounts, TheEarliestPointsGoWithoutMovingTheRestAndEachChangeIsCounted)
{
  korvStandin::TimeSeries<PIData::PIPlatformPoint> series;
  for (int t = 0; t < 100; ++t)
    series.add(at(t));
  const auto* kept = &series.at(99);
  EXPECT_EQ(series.keepLatest(90), 10u);
  EXPECT_EQ(&series.at(89), kept) << "nothing moved: the storage in front is given back later";
  EXPECT_EQ(series.size(), 90u);
  EXPECT_EQ(series.end() - series.begin(), 90);
  EXPECT_EQ(series.first()->time, 10.0);
  EXPECT_EQ(series.atOrBefore(9.5), nullptr) << "a dropped point is not found";
  EXPECT_EQ(series.atOrBefore(10.5)->time, 10.0);
  EXPECT_EQ(series.between(0.0, 15.0).first, series.begin());
  EXPECT_EQ(series.appended(), 100u);
  EXPECT_EQ(series.dropped(), 10u);
  EXPECT_EQ(series.edits(), 0u);
  // The whole list asked for: the points held, no more.
  ASSERT_EQ(series.points().size(), 90u);
  EXPECT_EQ(series.points().front().time, 10.0);
  EXPECT_EQ(series.first()->time, 10.0);

  // A live history: one point in, one out, for a long time; what is held stays 60
  // points in time order, and the earliest storage is given back now and then.
  for (int t = 100; t < 10000; ++t)
  {
    series.add(at(t));
    series.keepLatest(60);
  }
  ASSERT_EQ(series.size(), 60u);
  for (std::size_t i = 0; i < series.size(); ++i)
    ASSERT_EQ(series.at(i).time, 9940.0 + static_cast<double>(i));
  EXPECT_EQ(series.dropped() + series.size(), series.appended());

  struct Row
  {
    const char* change;
    void (*make)(korvStandin::TimeSeries<PIData::PIPlatformPoint>&);
    std::uint64_t edits;
  };
  const Row rows[] = {
      {"a point at the end", [](auto& s) { s.add(at(20000.0)); }, 0},
      {"a late point", [](auto& s) { s.add(at(9950.5)); }, 1},
      {"a removal of none", [](auto& s) { s.removeIf([](const PIData::PIPlatformPoint&) { return false; }); }, 1},
      {"a removal", [](auto& s) { s.removeIf([](const PIData::PIPlatformPoint& p) { return p.time > 15000.0; }); }, 2},
      {"clear", [](auto& s) { s.clear(); }, 3},
      {"clear of nothing", [](auto& s) { s.clear(); }, 3},
  };
  for (const Row& row : rows)
  {
    row.make(series);
    EXPECT_EQ(series.edits(), row.edits) << row.change;
  }
  EXPECT_TRUE(series.empty());
  EXPECT_EQ(series.first(), nullptr);
  series.add(at(1.0));
  EXPECT_EQ(series.size(), 1u);
  EXPECT_EQ(series.keepLatest(0), 1u);
  EXPECT_TRUE(series.empty());
}

// A late record after some were dropped from the front (fewer than the storage gives
// back at once, so they are still there): it joins the records kept, at its place
// among them, and no dropped record comes back.
TEST(TimeSeriesCounts, ALateRecordAfterADropJoinsTheRecordsKept)
{
  const struct
  {
    double time;
    std::vector<double> kept;
  } rows[] = {
      {4.5, {4.5, 5, 6, 7, 8, 9}},  // between the last dropped and the first kept
      {2.5, {2.5, 5, 6, 7, 8, 9}},  // earlier than some dropped ones
      {6.5, {5, 6, 6.5, 7, 8, 9}},  // among the kept
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.time);
    korvStandin::TimeSeries<PIData::PIPlatformPoint> series;
    for (int t = 0; t < 10; ++t)
      series.add(at(t));
    ASSERT_EQ(series.keepLatest(5), 5u);
    series.add(at(row.time, 1.0));
    ASSERT_EQ(series.size(), 6u);
    std::vector<double> times;
    for (const auto& p : series)
      times.push_back(p.time);
    EXPECT_EQ(times, row.kept);
    const PIData::PIPlatformPoint* found = series.atOrBefore(row.time);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->time, row.time);
  }
}

TEST_F(ScenarioScale, TheDumpWrittenEntityByEntityIsTheDumpOfTheWholeTree)
{
  const EntityId a = platform("alpha");
  platform(std::string("bad \xff name"));  // not UTF-8: written with a replacement character
  const EntityId on = beam(a);
  gate(on);
  for (int t = 0; t < 3; ++t)
    s.addPlatformPoint(a, at(t, 1.0 / 3.0));
  s.addGenericData(a, korvStandin::GenericDataItem{1.0, -1.0, "tag", "value"});
  const std::string text = korvStandin::dumpScenarioJson(s);
  const nlohmann::json tree = nlohmann::json::parse(text);
  EXPECT_EQ(text, tree.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  ASSERT_EQ(tree["entities"].size(), 4u);
  EXPECT_EQ(tree["entities"][0]["children"], nlohmann::json::array({on}));
  EXPECT_EQ(tree["entities"][0]["points"].size(), 3u);

  Scenario empty(wall);
  const std::string none = korvStandin::dumpScenarioJson(empty);
  EXPECT_EQ(none, nlohmann::json::parse(none).dump(2) + "\n");
  EXPECT_NE(none.find("\"entities\": []"), std::string::npos);
}
}
