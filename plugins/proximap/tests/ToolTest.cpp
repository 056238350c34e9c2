// The tool core: the fence and the watched set, the draw-flag filter, the listeners
// that recalculate at once, and the default settings file.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/Calculations.h"
#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/CategoryData.h"
#include "pluginutils/Manager.h"
#include "plugins/proximap/SRTGraphics.h"
#include "plugins/proximap/SRTSettings.h"
#include "plugins/proximap/SmartRangeTool.h"
#include "plugins/proximap/tests/ProximapTestSupport.h"

namespace
{
using proximapTest::DEG;
using proximapTest::ProximapTest;
using proximapTest::ScopedEnv;

// Runs a SmartRangeTool against the test host without its window or plug-in, and checks what it
// fences, caches, draws and saves. Tests place platforms around 45 N, 7 E, build the tool
// themselves and then change its settings, whose listeners may recalculate at once. Other changes
// show after an explicit call: calculateFence() remakes the fence, update() renews states and
// drawing, catchUp() finishes a run of removals. The outcome is read from the fenced ids, the
// cached platform states, the display's scene and the host's journal. The tool must be deleted
// while the host and the environment it was built under are still there.
class ToolTest : public ProximapTest
{
protected:
  void SetUp() override
  {
    ProximapTest::SetUp();
    // With the variable unset the tool has no default settings file, so a test starts from
    // built-in settings such as the 4000 m range, whatever the user's environment holds.
    home = std::make_unique<ScopedEnv>("KORVID_HOME", nullptr);
  }
  void TearDown() override
  {
    // The order matters: deleting the tool takes its lines and labels off the host's display and
    // may write the default settings file, so it goes before KORVID_HOME is given back and before
    // the host is torn down.
    tool.reset();
    home.reset();
    ProximapTest::TearDown();
  }

  // A platform `distance` metres from (45 N, 7 E) along the geodesic of `azimuthDeg`.
  std::uint64_t at(const std::string& name, double azimuthDeg, double distance)
  {
    double lat = 45.0 * DEG;
    double lon = 7.0 * DEG;
    // Distance 0 skips the geodesic and keeps the centre itself, which is how the tests place
    // their reference. The geodesic works in radians, platform() in degrees, hence the division on
    // return.
    if (distance > 0.0)
      korvCore::sodanoDirect(45.0 * DEG, 7.0 * DEG, 0.0, distance, azimuthDeg * DEG, &lat, &lon);
    return platform(name, lat / DEG, lon / DEG);
  }

  // Dereferences the tool, which is null until the test body builds it, so it must not be called
  // before that or after tool.reset().
  SRTSettings& settings() { return *tool->settings(); }
  // Answers which of the given ids have a state in the tool's cache. An id that is cached but not
  // passed in goes unnoticed, so a test lists the ones it expects to be absent too.
  std::set<std::uint64_t> cached(std::initializer_list<std::uint64_t> ids)
  {
    std::set<std::uint64_t> found;
    for (auto id : ids)
    {
      if (tool->getPlatform(id) != nullptr)
        found.insert(id);
    }
    return found;
  }

  std::unique_ptr<ScopedEnv> home;
  std::unique_ptr<SmartRangeTool> tool;
  // A temporary folder that the tool knows nothing of until a test points an environment variable
  // at it.
  foxtest::TempDir dir;
};

TEST_F(ToolTest, AReferenceAlreadyWatchedFencesAtOnceAndANewOneAtTheNextCalculation)
{
  const auto ref = at("Ref", 0, 0);
  // The default range is 4000 m: 3999 m lies just inside and 4002 m just outside, which pins the
  // limit to within a few metres.
  const auto inside = at("Inside", 90, 3999.0);
  const auto outside = at("Outside", 90, 4002.0);
  tool = std::make_unique<SmartRangeTool>();
  settings().setReference(ref);  // not watched before: its state comes with this update
  EXPECT_TRUE(tool->fencedTracks().empty());
  EXPECT_EQ((std::set<std::uint64_t>{ref}), cached({ref, inside, outside}));
  tool->calculateFence();
  EXPECT_EQ((std::set<std::uint64_t>{ref, inside}), tool->fencedTracks());

  const auto other = at("Other", 0, 30000.0);
  // Both lie due north of the centre, at 30000 m and 31000 m, so they are 1000 m apart and in one
  // fence, while the old reference is 30 km away and must drop out.
  const auto nearOther = at("NearOther", 0, 31000.0);
  settings().presetList.insert(other);  // watched as a preset
  // No calculateFence() follows: the preset insertion has already given this platform a state, so
  // the change of reference can fence from it straight away.
  settings().setReference(other);
  EXPECT_EQ((std::set<std::uint64_t>{other, nearOther}), tool->fencedTracks());
}

TEST_F(ToolTest, TheWatchedSetJoinsFenceReferenceAndPresetsOnce)
{
  const auto ref = at("Ref", 0, 0);
  const auto inside = at("Inside", 10, 1000.0);
  const auto far = at("Far", 10, 50000.0);
  tool = std::make_unique<SmartRangeTool>();
  settings().setReference(ref);
  tool->calculateFence();
  settings().presetList.insert(far);
  // This one is already in the fence, so it is watched for two reasons; the far one is 50 km out
  // and is watched only as a preset.
  settings().presetList.insert(inside);
  EXPECT_EQ((std::set<std::uint64_t>{ref, inside, far}), cached({ref, inside, far}));
  EXPECT_EQ((std::set<std::uint64_t>{ref, inside}), tool->fencedTracks());
  settings().presetList.erase(far);  // hand-picked mode: recalculated at once
  EXPECT_EQ((std::set<std::uint64_t>{ref, inside}), cached({ref, inside, far}));
}

// A burst of removals (a DIS exercise timing out) as the host makes and tells them,
// the tool forgetting each: what is left, in any order, is what removals one by one
// leave, and the fence is made again once for the burst, not for each preset that
// went.
TEST_F(ToolTest, ABurstOfRemovalsLeavesWhatRemovalsOneByOneLeaveAndFencesOnce)
{
  // The fence lists are asked of the host as platform lists.
  host().journal().setEnabled(true);
  // Makes one platform list request and reads the service number from the newest journal entry, so
  // that later requests of this kind can be counted without writing the number down here.
  std::vector<unsigned long> listed;
  PIData::getPlatformList(&listed);
  const int listService = host().journal().back().serviceId;

  // The same platforms made again for each tool: the reference, 24 near it, 8 far.
  struct World
  {
    std::vector<std::uint64_t> ids;  // [0] the reference, [1, 25) near, [25, 33) far
    // An id that is not in this world gives ids.size(), here 33, so a stray or cleared id shows up
    // in the compared state as an index no platform has.
    std::size_t index(std::uint64_t id) const
    {
      return static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    }
  };
  int made = 0;
  const auto world = [&] {
    // Each a degree north of the last.
    World w;
    // One degree of latitude is about 111 km, far more than the 27 km the outermost platform lies
    // from its reference, so no world reaches into the fence of another.
    const double north = 45.0 + made;
    const std::string round = std::to_string(made++);
    const auto place = [&](const std::string& name, double azimuthDeg, double distance) {
      double lat = north * DEG, lon = 7.0 * DEG;
      if (distance > 0.0)
        korvCore::sodanoDirect(north * DEG, 7.0 * DEG, 0.0, distance, azimuthDeg * DEG, &lat, &lon);
      return platform(name + " " + round, lat / DEG, lon / DEG);
    };
    w.ids.push_back(place("Ref", 0, 0));
    // Near platforms lie 100 m to 2400 m out, inside the 4000 m range; the far ones start at 20000
    // m and can be watched only through a list.
    for (int k = 0; k < 24; ++k)
      w.ids.push_back(place("Near " + std::to_string(k), 15.0 * k, 100.0 + 100.0 * k));
    for (int k = 0; k < 8; ++k)
      w.ids.push_back(place("Far " + std::to_string(k), 45.0 * k, 20000.0 + 1000.0 * k));
    return w;
  };
  // Gives equal worlds equal tools, with overlapping roles so that removals touch every kind of
  // state: the reference list holds 0, 25, 27, 29 and 31, the presets are 1, 4, 7 up to 31, and
  // associations are asked for the odd near ones, 1 to 23.
  const auto toolOn = [&](const World& w) {
    auto t = std::make_unique<SmartRangeTool>();
    SRTSettings& s = *t->settings();
    s.referenceList.insert(w.ids[0]);
    for (std::size_t k = 25; k < 33; k += 2)
      s.referenceList.insert(w.ids[k]);
    s.setReference(w.ids[0]);
    for (std::size_t k = 1; k < 33; k += 3)
      s.presetList.insert(w.ids[k]);
    t->calculateFence();
    for (std::size_t k = 1; k < 25; k += 2)
      t->cache()->setDrawAssociationFlag(w.ids[k], true);
    t->update();
    return t;
  };
  // The state as indices of the world's platforms.
  const auto state = [&](const SmartRangeTool& t, const World& w) {
    // Ids differ between two worlds, so the state is written with indices; two tools in the same
    // condition then give equal texts, and a failure names the entry that differs.
    std::vector<std::string> out;
    for (const auto id : t.fencedTracks())
      out.push_back("fenced " + std::to_string(w.index(id)));
    for (const auto id : t.settings()->presetList)
      out.push_back("preset " + std::to_string(w.index(id)));
    for (const auto id : t.settings()->referenceList)
      out.push_back("reference list " + std::to_string(w.index(id)));
    out.push_back("reference " + std::to_string(w.index(t.settings()->reference())));
    for (const auto id : w.ids)
      if (t.getPlatform(id) != nullptr)
        out.push_back("cached " + std::to_string(w.index(id)));
    for (const auto& a : t.graphics()->associations())
      out.push_back("association " + std::to_string(w.index(a.first)));
    return out;
  };
  std::vector<std::size_t> going;
  // Keeps 1, 5, 9 up to 29 and removes the other 24. The reference is never removed, and some
  // presets (1, 13, 25) and reference list entries (0, 25, 29) survive, so the final state is not
  // empty.
  for (std::size_t k = 1; k < 33; ++k)
    if (k % 4 != 1)
      going.push_back(k);
  for (const unsigned seed : {1u, 2u, 3u})
  {
    SCOPED_TRACE(seed);
    std::vector<std::size_t> order = going;
    // The seeds are fixed, so a failing order can be run again.
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    const World a = world(), b = world();
    auto one = toolOn(a);
    auto burst = toolOn(b);
    const std::vector<std::string> before = state(*one, a);
    for (const std::size_t k : order)
    {
      // The slow way that serves as the yardstick: the tool catches up after each single removal,
      // before the next one happens.
      PIData::removePlatformBeamOrGate(a.ids[k], true);
      one->forgetPlatform(a.ids[k]);
      one->catchUp();
    }
    // The host's removals first (the tool asks the host nothing until it catches up).
    for (const std::size_t k : order)
      PIData::removePlatformBeamOrGate(b.ids[k], true);
    // Taken after the host's own removals, so the counts below cover just the requests made while
    // the tool forgets and catches up.
    const std::size_t lists = host().journal().size();
    for (const std::size_t k : order)
    {
      burst->forgetPlatform(b.ids[k]);
      EXPECT_EQ(nullptr, burst->getPlatform(b.ids[k])) << "its entry goes at once";
      EXPECT_EQ(0u, burst->graphics()->associations().count(b.ids[k])) << "and its association";
    }
    EXPECT_EQ(host().journal().countWithId(listService, lists), 0u) << "nothing done for each";
    EXPECT_TRUE(burst->catchUp());
    // The answer tells whether there was anything to do: the first call handles the whole burst
    // and leaves nothing for a second.
    EXPECT_FALSE(burst->catchUp()) << "once";
    EXPECT_EQ(host().journal().countWithId(listService, lists), 1u) << "the fence made again once";
    EXPECT_EQ(state(*one, a), state(*burst, b));
    // Guards against an empty success: two tools that both ignored the removals would also be
    // equal to each other.
    EXPECT_NE(state(*one, a), before);
    EXPECT_EQ(one->settings()->reference(), a.ids[0]);
    // Empties the scenario of both worlds, so that the next seed's platform lists do not carry
    // leftovers.
    for (const std::uint64_t id : a.ids)
      PIData::removePlatformBeamOrGate(id, true);
    for (const std::uint64_t id : b.ids)
      PIData::removePlatformBeamOrGate(id, true);
  }
}

TEST_F(ToolTest, TheAutoPopulateFilterKeepsPlatformsOutOfTheFenceButNotOutOfThePresets)
{
  const auto ref = at("Ref", 0, 0);
  const auto fighter = at("Fighter", 10, 1000.0);
  const auto tanker = at("Tanker", 20, 1000.0);
  tool = std::make_unique<SmartRangeTool>();
  // The pattern has to let the reference through as well, since it is expected in its own fence.
  // Fighter and Tanker are both 1000 m away, so the name alone separates them.
  settings().autoPopulateFilter->setRegex("^(Ref|Fighter)$");
  settings().setReference(ref);
  tool->calculateFence();
  EXPECT_EQ((std::set<std::uint64_t>{ref, fighter}), tool->fencedTracks());
  EXPECT_EQ(nullptr, tool->getPlatform(tanker));
  settings().presetList.insert(tanker);
  EXPECT_NE(nullptr, tool->getPlatform(tanker));
  EXPECT_EQ(0u, tool->fencedTracks().count(tanker));
}

TEST_F(ToolTest, APlatformTheHostDoesNotDrawIsNeverWatchedEvenAsPresetOrReference)
{
  const auto ref = at("Ref", 0, 0);
  const auto hidden = at("Hidden", 10, 1000.0);
  const auto preset = at("Preset", 10, 90000.0);
  tool = std::make_unique<SmartRangeTool>();
  settings().setReference(ref);
  tool->calculateFence();
  settings().presetList.insert(preset);
  // Both get a line from the reference, one being watched through the fence and the other, 90 km
  // away, as a preset.
  tool->cache()->setDrawAssociationFlag(hidden, true);
  tool->cache()->setDrawAssociationFlag(preset, true);
  tool->update();
  EXPECT_EQ(2u, display().scene().lines().size());

  setDrawFlag(hidden, false);
  setDrawFlag(preset, false);
  // Updates without fencing again: the states and lines go, while the fence keeps the result of
  // its last calculation.
  tool->update();
  EXPECT_EQ((std::set<std::uint64_t>{ref}), cached({ref, hidden, preset}));
  EXPECT_TRUE(display().scene().lines().empty());
  EXPECT_EQ(1u, tool->fencedTracks().count(hidden));  // still in range: only not watched

  setDrawFlag(ref, false);
  tool->update();
  EXPECT_EQ(nullptr, tool->getPlatform(ref));
  tool->calculateFence();  // no cached reference: no fence
  EXPECT_TRUE(tool->fencedTracks().empty());
}

TEST_F(ToolTest, WithoutAReferenceOnlyPresetsAreWatchedAndNothingIsDrawnOrCached)
{
  const auto preset = at("Preset", 0, 0);
  tool = std::make_unique<SmartRangeTool>();
  settings().presetList.insert(preset);
  // No reference was ever set, so there is nothing to measure from, and the preset does not get a
  // state even though it is in the list.
  tool->calculateFence();
  EXPECT_TRUE(tool->fencedTracks().empty());
  EXPECT_EQ(nullptr, tool->getPlatform(preset));  // source 0 empties the cache
  EXPECT_TRUE(display().scene().lines().empty());
}

TEST_F(ToolTest, FilteredPresetChangesOfTheHandPickedIdsAreSilent)
{
  const auto ref = at("Ref", 0, 0);
  const auto far = at("Far", 0, 90000.0);
  tool = std::make_unique<SmartRangeTool>();
  // A pattern that matches no platform name here, so the filtered list stays empty and any state
  // for the far platform could come only from the hand-picked ids.
  settings().presetList.filter()->setRegex("^nothing$");
  settings().setReference(ref);  // polls the filtered presets: none
  settings().presetList.setFiltering(true);
  // Goes into the hand-picked ids while the filtered ones are in force, so the effective presets
  // do not change and no listener has cause to act.
  settings().presetList.insert(far);
  EXPECT_EQ(nullptr, tool->getPlatform(far));
  settings().presetList.setFiltering(false);  // the mode change tells, and the fence follows
  EXPECT_NE(nullptr, tool->getPlatform(far));
}

TEST_F(ToolTest, TheDefaultSettingsFileIsReadWhenBuiltAndWrittenWhenDeleted)
{
  // Overrides the fixture's unset variable until the end of the test body, so the tool must also
  // be deleted within the body for its file to land in this folder.
  ScopedEnv korvidHome("KORVID_HOME", dir.path().c_str());
  const std::string file = dir.file("SmartRangeTool.prefs");
  EXPECT_EQ(file, SmartRangeTool::defaultSettingsFile());
  // Must be there before the tool is built, because the constructor reads it.
  dir.write("SmartRangeTool.prefs", "[SETTINGS]\nRange=1234.5\nPrecision=5\n");
  tool = std::make_unique<SmartRangeTool>();
  EXPECT_EQ(1234.5, settings().range);
  EXPECT_EQ(5, settings().precision);
  settings().range = 777.0;
  tool.reset();
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The line end in the searched text makes sure the number is written as 777 with no decimals or
  // further digits after it.
  EXPECT_NE(std::string::npos, text.find("Range=777\n")) << text;
}

TEST_F(ToolTest, WithoutKorvidHomeNoDefaultFileIsReadOrWritten)
{
  EXPECT_EQ("", SmartRangeTool::defaultSettingsFile());
  // A variable that is set but empty counts as not set, rather than giving a path at the root or
  // in the working folder.
  ScopedEnv empty("KORVID_HOME", "");
  EXPECT_EQ("", SmartRangeTool::defaultSettingsFile());
  // Points HOME at the empty folder, so that a fallback to the home folder would leave a file
  // there for the last check to find.
  ScopedEnv cwdHome("HOME", dir.path().c_str());
  tool = std::make_unique<SmartRangeTool>();
  EXPECT_EQ(4000.0, settings().range);
  tool.reset();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(ToolTest, DeletingTheToolRemovesItsLinesAndLabels)
{
  const auto ref = at("Ref", 0, 0);
  const auto a = at("A", 10, 1000.0);
  tool = std::make_unique<SmartRangeTool>();
  settings().setReference(ref);
  tool->calculateFence();
  tool->cache()->setDrawAssociationFlag(a, true);
  tool->update();
  // Stops the test if no label was drawn, as the checks after the deletion would then prove
  // nothing.
  ASSERT_EQ(1u, display().scene().landmarks().size());
  tool.reset();
  EXPECT_TRUE(display().scene().landmarks().empty());
  EXPECT_TRUE(display().scene().lines().empty());
}

TEST_F(ToolTest, SynchronisingFillsTheCategoryManagerFromTheScenario)
{
  const auto a = at("A", 0, 0);
  category(a, "Force", "Blue");
  tool = std::make_unique<SmartRangeTool>();
  int name = -1;
  int value = -1;
  // Building the tool does not fill the manager; the values come with the first synchronisation or
  // poll.
  EXPECT_FALSE(tool->categoryFilterManager()->categoryManager()->getCategoryNameAndValue("Force", "Blue", &name,
                                                                                          &value));
  tool->synchronizeCategoryManager();
  EXPECT_TRUE(tool->categoryFilterManager()->categoryManager()->getCategoryNameAndValue("Force", "Blue", &name,
                                                                                         &value));
}

TEST_F(ToolTest, PollingAddsWhatCameSinceTheLastPollAndKeepsWhatWent)
{
  const auto a = at("A", 0, 0);
  category(a, "Force", "Blue");
  tool = std::make_unique<SmartRangeTool>();
  CategoryManager& categories = *tool->categoryFilterManager()->categoryManager();
  int name = -1;
  int value = -1;
  tool->pollCategoryManager();
  EXPECT_TRUE(categories.getCategoryNameAndValue("Force", "Blue", &name, &value));
  category(a, "Force", "Red");
  tool->pollCategoryManager();
  EXPECT_TRUE(categories.getCategoryNameAndValue("Force", "Red", &name, &value));
  // Not cleared first: a value the scenario no longer has stays listed.
  std::vector<PIData::PICategoryDataPoint> points;
  // A removal takes the data point itself, so the platform's points are fetched and the one with
  // the value Red is picked out.
  PIData::retrieveAllCategoryData(a, &points);
  for (const PIData::PICategoryDataPoint& point : points)
  {
    if (point.value == "Red")
    {
      ASSERT_EQ(0, PIData::removeCategoryData(a, &point));
    }
  }
  tool->pollCategoryManager();
  EXPECT_TRUE(categories.getCategoryNameAndValue("Force", "Red", &name, &value));
}
}

TEST_F(ToolTest, ABurstsCategoryValuesGoOnceItIsOverAndTheFiltersMatchAsBefore)
{
  // Platforms that stay, of two forces, and a burst each with an entity id of its
  // own; the staying ones' ids sort after the burst's, so their ints go down.
  std::vector<std::uint64_t> staying;
  for (int k = 0; k < 6; ++k)
  {
    const auto id = at("Stay " + std::to_string(k), 60.0 * k, 500.0);
    category(id, "Force", k % 2 == 0 ? "Blue" : "Red");
    category(id, "Entity ID", "9:9:" + std::to_string(k));
    staying.push_back(id);
  }
  std::vector<std::uint64_t> burst;
  // As many platforms as the manager's bound on stale values, each bringing one entity id that no
  // other platform has.
  for (std::size_t k = 0; k < PUCategoryFilter::Manager::STALE_VALUES_BOUND; ++k)
  {
    // At 46 N they are about 111 km from the staying platforms, well outside the default range.
    const auto id = platform("Burst " + std::to_string(k), 46.0, 7.0);
    category(id, "Force", "Red");
    category(id, "Entity ID", "2:2:" + std::to_string(k));
    burst.push_back(id);
  }
  tool = std::make_unique<SmartRangeTool>();
  PUCategoryFilter::CategoryAndNameFilter& references = *settings().referenceList.filter();
  PUCategoryFilter::CategoryAndNameFilter& presets = *settings().presetList.filter();
  PUCategoryFilter::CategoryAndNameFilter& autoPopulate = *settings().autoPopulateFilter;
  // The frames' resynchronisation, which follows every fill.
  const auto fill = [&](bool poll) {
    if (poll)
      tool->pollCategoryManager();
    else
      tool->synchronizeCategoryManager();
    for (auto* f : {&references, &presets, &autoPopulate})
      f->synchronize();
  };
  // The filters need the scenario's values before the choices below can be made on them.
  fill(false);
  // The references: four staying platforms by their entity ids, as a saved
  // filter reads back; the presets: all but one staying platform and one of the
  // burst, as a person unchecks them in the frame; the auto-populate filter as
  // the frame made it.
  ASSERT_FALSE(references.loadFromString("Entity ID(1)~9:9:0(1)~9:9:1(1)~9:9:2(1)~9:9:4(1);;False"));
  references.synchronize();
  presets.checkValue("Entity ID", "9:9:3", false);
  presets.checkValue("Entity ID", "2:2:7", false);
  settings().referenceList.setFiltering(true);
  // Asks the filtered reference list to look at every platform the scenario has now, so it can be
  // repeated after the burst has gone and compared with the first answer.
  const auto polled = [&] {
    std::vector<std::uint64_t> ids;
    PIData::getPlatformList(&ids);
    settings().referenceList.pollScenario(ids);
    return std::set<std::uint64_t>(settings().referenceList.begin(), settings().referenceList.end());
  };
  // Looks at the staying platforms alone, since those are the ones that can be asked about both
  // before and after the burst.
  const auto matching = [&](const PUCategoryFilter::CategoryAndNameFilter& f) {
    std::vector<std::uint64_t> ids;
    for (const auto id : staying)
      if (f.doesPlatformMatch(id))
        ids.push_back(id);
    return ids;
  };
  const std::set<std::uint64_t> referencesBefore = polled();
  EXPECT_EQ((std::set<std::uint64_t>{staying[0], staying[1], staying[2], staying[4]}), referencesBefore);
  const std::string referencesText = references.saveToString();
  const std::vector<std::uint64_t> presetsBefore = matching(presets);
  const std::vector<std::uint64_t> autoBefore = matching(autoPopulate);
  // Five, because of the six staying platforms the one with entity id 9:9:3 was unchecked; the
  // auto-populate filter was left alone and matches all six.
  EXPECT_EQ(5u, presetsBefore.size());
  EXPECT_EQ(6u, autoBefore.size());

  CategoryManager& categories = *tool->categoryFilterManager()->categoryManager();
  int entityId = -1;
  ASSERT_TRUE(categories.getCategoryName("Entity ID", &entityId));
  for (const auto id : burst)
  {
    PIData::removePlatformBeamOrGate(id, true);
    tool->forgetPlatform(id);
    tool->categoryFilterManager()->scenarioEvent(4);
  }
  // A poll otherwise keeps values the scenario has lost, so this shows that the burst's values go
  // even without a full synchronisation.
  fill(true);
  // The staying platforms' ids and the one a person unchecked are left.
  EXPECT_EQ(7u, categories.getCategoryStrings(entityId)->values().size());
  int value = -1;
  // The unchecked 2:2:7 stays because a filter still holds a choice about it, while 2:2:8, which
  // nobody touched, is gone.
  EXPECT_TRUE(categories.getCategoryNameAndValue("Entity ID", "2:2:7", &entityId, &value));
  EXPECT_FALSE(categories.getCategoryNameAndValue("Entity ID", "2:2:8", &entityId, &value));
  // Values were dropped from the manager, yet the same platforms must match and the filter must
  // save to the same text, so a person's choices survive the burst.
  EXPECT_EQ(referencesBefore, polled());
  EXPECT_EQ(referencesText, references.saveToString());
  EXPECT_EQ(presetsBefore, matching(presets));
  EXPECT_EQ(autoBefore, matching(autoPopulate));
  // Nothing more goes at the next fills.
  fill(false);
  EXPECT_EQ(7u, categories.getCategoryStrings(entityId)->values().size());
}
