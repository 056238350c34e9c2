// The category and name filters on the stand-in host, and their text form.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/display/PIKorvidPreferences.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/CategoryChecks.h"
#include "pluginutils/Manager.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using PUCategoryFilter::CategoryAndNameFilter;

// Shares one host and one CategoryManager among the filters of a test. A test makes platforms with
// platform(), builds filters on the manager, changes their checks or expression, and compares the
// names that passing() returns. The manager is not filled from the host here, so it learns a
// platform's value only when a test adds it or a filter's text names it.
class CategoryFilterTest : public korvStandin::HostFixture
{
protected:
  // Makes a platform and returns its id. An empty type adds no category data at all, which leaves
  // the platform to the "No Value" check of "Platform Type".
  unsigned long platform(const std::string& name, const std::string& type = "")
  {
    PIData::PIPlatformHeader header;
    header.name = name;
    const unsigned long id = PIData::createPlatform(&header, nullptr);
    EXPECT_NE(0u, id);
    if (!type.empty())
    {
      PIData::PICategoryDataPoint point;
      point.time = 0.0;
      point.category = "Platform Type";
      point.value = type;
      EXPECT_EQ(0, PIData::addCategoryData(id, &point));
    }
    return id;
  }

  // Keeps the order of the ids, so an expected list must name the platforms in the order they were
  // asked for. The names come from the header, so a platform shown by its alias is still listed by
  // its real name.
  std::vector<std::string> passing(const CategoryAndNameFilter& filter, const std::vector<unsigned long>& ids)
  {
    std::vector<std::string> names;
    for (unsigned long id : ids)
    {
      if (filter.doesPlatformMatch(id))
      {
        PIData::PIPlatformHeader header;
        PIData::getHeader(id, &header);
        names.push_back(header.name);
      }
    }
    return names;
  }

  CategoryManager manager;
};

// The expression is searched for anywhere in the name: "abc" finds "xxABCxx", while the anchor in
// "^F-1[0-9]" keeps "xF-15" out.
TEST_F(CategoryFilterTest, NameExpressions)
{
  const std::vector<unsigned long> ids = {platform("F-14"), platform("F-16C"), platform("F-22"), platform("xF-15"),
                                          platform("f-15"), platform("xxABCxx")};
  CategoryAndNameFilter filter(manager);
  // A filter with no expression and no checks lets all six platforms pass.
  EXPECT_EQ(6u, passing(filter, ids).size());
  struct Case
  {
    const char* regex;
    bool caseSensitive;
    std::vector<std::string> names;
  };
  // An expression that does not compile, such as "(", passes nothing rather than everything. "z*"
  // can match only zero characters in these names, and an empty match counts as none.
  const Case cases[] = {
      {"^F-1[0-9]", true, {"F-14", "F-16C"}},
      {"^F-1[0-9]", false, {"F-14", "F-16C", "f-15"}},
      {"abc", false, {"xxABCxx"}},
      {"abc", true, {}},
      {"(", false, {}},
      {"^", false, {}},  // only an empty match at the start
      {"z*", false, {}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.regex);
    // One filter serves all the rows, so each row sets both the expression and the flag; otherwise
    // the last row's setting would carry over.
    filter.setRegex(c.regex);
    filter.setCaseSensitive(c.caseSensitive);
    EXPECT_EQ(c.names, passing(filter, ids));
  }
}

TEST_F(CategoryFilterTest, UnknownPlatformFailsEvenWithAnEmptyExpression)
{
  CategoryAndNameFilter filter(manager);
  // The empty expression passes any name, so this false comes from the id having no platform
  // behind it.
  EXPECT_FALSE(filter.doesPlatformMatch(987654321));
}

TEST_F(CategoryFilterTest, AShownAliasIsTheNameTested)
{
  const unsigned long id = platform("Eagle 1");
  ASSERT_EQ(0, PIData::setObjectAlias(id, "Hawk"));
  CategoryAndNameFilter filter(manager);
  filter.setRegex("Hawk");
  // Setting an alias is not enough: until setUseAlias() turns it on, the real name "Eagle 1" is
  // the one tested.
  EXPECT_FALSE(filter.doesPlatformMatch(id));
  ASSERT_EQ(0, PIKorvid::setUseAlias(id, true));
  EXPECT_TRUE(filter.doesPlatformMatch(id));
  filter.setRegex("Eagle");
  // The alias replaces the real name in the test, it is not tried in addition to it.
  EXPECT_FALSE(filter.doesPlatformMatch(id));
}

TEST_F(CategoryFilterTest, CategoryChecksOfPlatforms)
{
  const unsigned long aircraft = platform("A", "Aircraft");
  const unsigned long ship = platform("S", "Surface Ship");
  const unsigned long untyped = platform("U");
  const unsigned long blimp = platform("B", "Blimp");  // a value the manager does not know
  CategoryAndNameFilter filter(manager);
  // loadFromString() returns true on failure, hence the ASSERT_FALSE on a text that must load.
  ASSERT_FALSE(filter.loadFromString("Platform Type(1)~Aircraft(1)"));
  // Gives the values the manager knows but the text left out their checks. "Surface Ship" becomes
  // unchecked this way, and the ship fails below.
  filter.synchronize();
  // A pair the manager does not know passes.
  EXPECT_EQ((std::vector<std::string>{"A", "B"}), passing(filter, {aircraft, ship, untyped, blimp}));
  // The untyped platform has no value to look up, so this entry alone decides about it.
  filter.checkValue("Platform Type", "No Value", true);
  EXPECT_EQ((std::vector<std::string>{"A", "U", "B"}), passing(filter, {aircraft, ship, untyped, blimp}));
  // Once the manager knows the value, only the Unlisted Value check lets it pass.
  manager.addAndGetCategoryNameAndValue("Platform Type", "Blimp", nullptr, nullptr);
  // The filter has not synchronized since, so it has no check for "Blimp". With the value now
  // known and "Unlisted Value" not checked, the missing check counts as a failure.
  EXPECT_EQ((std::vector<std::string>{"A", "U"}), passing(filter, {aircraft, ship, untyped, blimp}));
  filter.checkValue("Platform Type", "Unlisted Value", true);
  EXPECT_EQ((std::vector<std::string>{"A", "U", "B"}), passing(filter, {aircraft, ship, untyped, blimp}));
}

// Differs from the test above in how the checks arise: here synchronize() makes them from the
// manager, not from a text.
TEST_F(CategoryFilterTest, AValueTheScenarioAddsAfterTheChecksWereMadeFails)
{
  manager.addAndGetCategoryNameAndValue("Platform Type", "Aircraft", nullptr, nullptr);
  const unsigned long aircraft = platform("A", "Aircraft");
  const unsigned long blimp = platform("B", "Blimp");
  CategoryAndNameFilter filter(manager);
  filter.synchronize();  // checks made from the manager: no "Unlisted Value" entry
  manager.addAndGetCategoryNameAndValue("Platform Type", "Blimp", nullptr, nullptr);
  // "Blimp" is known to the manager but has no check in the filter, and there is no "Unlisted
  // Value" entry to fall back on. A further synchronize() before this line would change what is
  // tested, since it gives new values a check.
  EXPECT_EQ((std::vector<std::string>{"A"}), passing(filter, {aircraft, blimp}));
}

// Covers the copy constructor and the assignment, each of which must carry over a category that is
// switched off as a whole.
TEST_F(CategoryFilterTest, CopiesKeepTheUncheckedCategories)
{
  manager.addAndGetCategoryNameAndValue("Platform Type", "Aircraft", nullptr, nullptr);
  manager.addAndGetCategoryNameAndValue("Affinity", "Hostile", nullptr, nullptr);
  CategoryAndNameFilter source(manager);
  source.synchronize();
  source.checkCategory("Affinity", false);
  const CategoryAndNameFilter copy(source);
  CategoryAndNameFilter assigned(manager);
  assigned = source;
  for (const CategoryAndNameFilter* filter : std::vector<const CategoryAndNameFilter*>{&copy, &assigned})
  {
    // The checks are compared as well as the text, because the text leaves entries out and two
    // different sets of checks could save alike.
    EXPECT_TRUE(CategoryChecksEqual(&source.categoryFilter().checks(), &filter->categoryFilter().checks()));
    EXPECT_EQ(source.saveToString(), filter->saveToString());
  }
}

TEST_F(CategoryFilterTest, OnlyAircraftReadsBackAsOnlyAircraft)
{
  const unsigned long aircraft = platform("A", "Aircraft");
  const unsigned long ship = platform("S", "Surface Ship");
  CategoryAndNameFilter filter(manager);
  filter.synchronize();
  // This also unchecks the values below the category. Checking "Aircraft" afterwards switches the
  // category on again, which the text shows as "Platform Type(1)", so the two calls must stay in
  // this order.
  filter.checkCategory("Platform Type", false);
  filter.checkValue("Platform Type", "Aircraft", true);
  const std::string text = filter.saveToString();
  // The text is the checks, the expression and the case flag, joined by ";". The empty expression
  // leaves ";;", and without a checked "Unlisted Value" only the checked values are written.
  EXPECT_EQ("Platform Type(1)~Aircraft(1);;False", text);

  CategoryAndNameFilter read(manager);
  EXPECT_FALSE(read.loadFromString(text));
  read.synchronize();
  EXPECT_TRUE(read.doesPlatformMatch(aircraft));
  EXPECT_FALSE(read.doesPlatformMatch(ship));
  manager.addAndGetCategoryNameAndValue("Platform Type", "Zeppelin", nullptr, nullptr);
  // The new value takes the filter's "Unlisted Value" check. The text had none, so "Zeppelin"
  // becomes unchecked and the saved text stays the same.
  read.synchronize();
  const unsigned long zeppelin = platform("Z", "Zeppelin");
  EXPECT_FALSE(read.doesPlatformMatch(zeppelin));
  EXPECT_EQ(text, read.saveToString());
}

TEST_F(CategoryFilterTest, TextFormRoundTrips)
{
  // With "Unlisted Value" checked the text lists the exceptions: synchronize() checks the other
  // known platform types and they are not written, while "Submarine(0)" is.
  const std::string text = "Platform Type(1)~Unlisted Value(1)~No Value(1)~Submarine(0);^F-1[0-9];True";
  CategoryAndNameFilter filter(manager);
  EXPECT_FALSE(filter.loadFromString(text));
  filter.synchronize();
  EXPECT_EQ(text, filter.saveToString());
  CategoryAndNameFilter read(manager);
  EXPECT_FALSE(read.loadFromString(text));
  read.synchronize();
  EXPECT_TRUE(CategoryChecksEqual(&filter.categoryFilter().checks(), &read.categoryFilter().checks()));
  EXPECT_EQ("^F-1[0-9]", read.regex());
  EXPECT_TRUE(read.isCaseSensitive());

  struct Case
  {
    const char* what;
    std::string text;
    bool failed;
    std::string regex;
    bool caseSensitive;
  };
  // The first ";" ends the checks and the last one starts the flag, so "a;b;True" after the checks
  // gives the expression "a;b" and the flag True. With a single ";" the rest is all expression.
  // Any flag text other than exactly "True", even with a leading space, means false.
  const Case cases[] = {
      {"expression with a ;", "Platform Type(1)~Aircraft(1);a;b;True", false, "a;b", true},
      {"two ; in the expression", "Platform Type(1)~Aircraft(1);a;b;c;False", false, "a;b;c", false},
      {"no flag: the flag stays", "Platform Type(1)~Aircraft(1);x", false, "x", true},
      {"flag not exactly True", "Platform Type(1)~Aircraft(1);y; True", false, "y", false},
      {"a new filter's text fails", " ;;False", true, "keep", true},
      {"empty text fails", "", true, "keep", true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    CategoryAndNameFilter f(manager);
    // Values unlike those of a new filter, so that a row shows whether a load left the expression
    // and the flag alone. A failed load must change neither.
    f.setRegex("keep");
    f.setCaseSensitive(true);
    EXPECT_EQ(c.failed, f.loadFromString(c.text));
    EXPECT_EQ(c.regex, f.regex());
    EXPECT_EQ(c.caseSensitive, f.isCaseSensitive());
    if (!c.failed)
    {
      // The expected text is the row's own checks, up to its first ";", with the expression and
      // flag as read. A row without a flag therefore saves one: "...;x" becomes "...;x;True".
      EXPECT_EQ(c.text.substr(0, c.text.find(';')) + ";" + c.regex + ";" + (c.caseSensitive ? "True" : "False"),
                f.saveToString());
    }
  }
}

// loadFromStringWithoutChecks() accepts a blank or empty check part, which loadFromString()
// refuses, but still fails on a text without any ";".
TEST_F(CategoryFilterTest, ATextWithoutChecksReadsBackItsExpression)
{
  struct Case
  {
    const char* what;
    std::string text;
    bool failed;
    std::string regex;
    bool caseSensitive;
  };
  const Case cases[] = {
      {"what a filter without checks saves", " ;^F-1[0-9];True", false, "^F-1[0-9]", true},
      {"empty check text, no flag", ";x", false, "x", true},
      {"with checks, as the plain reader", "Platform Type(1)~Aircraft(1);a;b;False", false, "a;b", false},
      {"no expression at all fails", "", true, "keep", true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    CategoryAndNameFilter f(manager);
    f.setRegex("keep");
    f.setCaseSensitive(true);
    EXPECT_EQ(c.failed, f.loadFromStringWithoutChecks(c.text));
    EXPECT_EQ(c.regex, f.regex());
    EXPECT_EQ(c.caseSensitive, f.isCaseSensitive());
  }
  CategoryAndNameFilter saved(manager);
  // This filter was never synchronized and has no checks, so it saves " ;^Z;False", the form that
  // only this reader takes back.
  saved.setRegex("^Z");
  CategoryAndNameFilter read(manager);
  ASSERT_FALSE(read.loadFromStringWithoutChecks(saved.saveToString()));
  EXPECT_EQ(saved.saveToString(), read.saveToString());
}

TEST_F(CategoryFilterTest, AssignedFiltersAreIndependent)
{
  // A second manager, so that the assignment joins filters whose managers hold different
  // categories.
  CategoryManager other;
  other.addAndGetCategoryNameAndValue("Affinity", "Hostile", nullptr, nullptr);
  CategoryAndNameFilter source(other);
  source.synchronize();
  source.setRegex("abc");
  CategoryAndNameFilter target(manager);
  target = source;
  // The other filter's manager was copied into this filter's manager.
  int category = -1;
  EXPECT_TRUE(manager.getCategoryName("Affinity", &category));
  EXPECT_EQ("abc", target.regex());
  // Changes the source after the assignment; the target's expression and category checks must not
  // move with it.
  source.checkAll(false);
  source.setRegex("def");
  EXPECT_EQ("abc", target.regex());
  // Category 0 is "Platform Type"; its check is still on in the target although the source has
  // just unchecked everything.
  EXPECT_TRUE(target.categoryFilter().checks().at(0).first);
  const CategoryAndNameFilter copy(target);
  EXPECT_EQ(target.saveToString(), copy.saveToString());
}
}

// The filter manager's fill without clearing lets the values of platforms that
// went go once they are many, and the filters' checks follow.
class StaleValuesTest : public CategoryFilterTest
{
protected:
  static constexpr std::size_t BOUND = PUCategoryFilter::Manager::STALE_VALUES_BOUND;
  // The seeded platform types the scenario does not list count as unlisted.
  static constexpr std::size_t SEEDED = 14;

  // Starts each test with an empty scenario, since the tests count values exactly and a leftover
  // platform would shift the totals. The base class goes first because host() is used right after
  // it.
  void SetUp() override
  {
    CategoryFilterTest::SetUp();
    host().family<korvStandin::DataFamily>()->scenario().initialize(korvStandin::ScenarioSource{});
  }

  // A platform holding `count` values of "Entity ID", `prefix` and a number each,
  // one after the other.
  unsigned long holder(const std::string& prefix, std::size_t from, std::size_t count)
  {
    // All the values hang on one platform, so removing that platform makes all of them stale at
    // once. The times 0, 1, 2 and so on make the last value the current one, yet a fill lists the
    // earlier ones too.
    const unsigned long id = platform(prefix + std::to_string(from));
    for (std::size_t k = 0; k < count; ++k)
    {
      PIData::PICategoryDataPoint point;
      point.time = static_cast<double>(k);
      point.category = ENTITY_ID;
      point.value = entityId(prefix, from + k);
      EXPECT_EQ(0, PIData::addCategoryData(id, &point));
    }
    return id;
  }
  // Pads the number to five digits: 7 with "G" gives "G00007". The min() keeps the unsigned
  // subtraction from wrapping round when the number has more than five digits.
  static std::string entityId(const std::string& prefix, std::size_t n)
  {
    std::string digits = std::to_string(n);
    return prefix + std::string(5 - std::min<std::size_t>(5, digits.size()), '0') + digits;
  }
  // A platform whose current "Entity ID" is the text.
  unsigned long holding(const std::string& value)
  {
    const unsigned long id = platform(value);
    PIData::PICategoryDataPoint point;
    point.time = 0.0;
    point.category = ENTITY_ID;
    point.value = value;
    EXPECT_EQ(0, PIData::addCategoryData(id, &point));
    return id;
  }
  std::size_t entityIds() const
  {
    int category = -1;
    const CategoryManager& m = *filters.categoryManager();
    // A manager that has not met the category yet counts as holding no values.
    return m.getCategoryName(ENTITY_ID, &category) ? m.getCategoryStrings(category)->values().size() : 0;
  }
  bool knows(const std::string& value) const
  {
    int category = -1;
    int valueInt = -1;
    return filters.categoryManager()->getCategoryNameAndValue(ENTITY_ID, value, &category, &valueInt) && valueInt >= 0;
  }
  // The filter's check of an "Entity ID" value, found by its text; -1 without one.
  int checkOf(const CategoryAndNameFilter& filter, const std::string& value) const
  {
    // The checks are keyed by the manager's ints, which change when values are removed. Looking
    // the int up by text on each call keeps the answer right after a renumbering.
    int category = -1;
    int valueInt = -1;
    if (!filters.categoryManager()->getCategoryNameAndValue(ENTITY_ID, value, &category, &valueInt))
      return -1;
    const auto& checks = filter.categoryFilter().checks();
    const auto entry = checks.find(category);
    // A category may have an entry without a map of value checks, so the pointer is tested before
    // it is followed.
    if (entry == checks.end() || entry->second.second == nullptr)
      return -1;
    const auto check = entry->second.second->find(valueInt);
    return check == entry->second.second->end() ? -1 : check->second;
  }

  static constexpr const char* ENTITY_ID = "Entity ID";
  // Has a CategoryManager of its own, apart from the fixture's `manager`. Filters must be built on
  // *filters.categoryManager() for its fills to reach them.
  PUCategoryFilter::Manager filters;
};

TEST_F(StaleValuesTest, ValuesOfGonePlatformsGoOncePastTheBoundAndStayBelowIt)
{
  struct Case
  {
    const char* what;
    std::size_t gone;
    std::size_t staying;
    bool dropped;
    // A platform without category data stays: the host gives no categories,
    // yet it holds an entity.
    bool bareLeft = false;
  };
  // Unlisted values go when they number at least BOUND and at least as many as the listed ones.
  // After the removal the unlisted ones are c.gone + SEEDED: the first row gives BOUND - 1 and
  // keeps them, the second gives BOUND and drops them. In the last two rows they are BOUND + 14,
  // against BOUND + 15 listed (kept) and BOUND + 14 listed (dropped).
  const Case cases[] = {
      {"one unlisted value below the bound", BOUND - SEEDED - 1, 1, false},
      {"at the bound", BOUND - SEEDED, 1, true},
      {"at the bound, no platform left", BOUND - SEEDED, 0, true},
      {"at the bound, no categories but a platform left", BOUND - SEEDED, 0, false, true},
      {"past the bound, fewer than the scenario lists", BOUND, BOUND + SEEDED + 1, false},
      {"past the bound, as many as the scenario lists", BOUND, BOUND + SEEDED, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Clears the platforms of the row before, which would otherwise count as listed values in this
    // one.
    host().family<korvStandin::DataFamily>()->scenario().initialize(korvStandin::ScenarioSource{});
    // A new manager for each row; the name hides the fixture's `manager` inside the loop.
    PUCategoryFilter::Manager manager;
    const CategoryManager& m = *manager.categoryManager();
    const unsigned long gone = holder("G", 0, c.gone);
    if (c.staying > 0)
      holder("L", 0, c.staying);
    if (c.bareLeft)
      platform("bare");
    // This fill teaches the manager the values while their platform still exists. Without it
    // nothing would be stale at the second fill. The argument false asks for a fill that does not
    // clear first.
    manager.syncListsToScenario(false);
    PIData::removePlatformBeamOrGate(gone, true);
    manager.syncListsToScenario(false);
    int category = -1;
    ASSERT_TRUE(m.getCategoryName(ENTITY_ID, &category));  // categories stay
    EXPECT_EQ(c.staying + (c.dropped ? 0 : c.gone), m.getCategoryStrings(category)->values().size());
    // The manager keeps the values in two places, and both must shrink together.
    EXPECT_EQ(c.staying + (c.dropped ? 0 : c.gone), m.categoryLists().at(category)->size());
    int value = -1;
    EXPECT_EQ(!c.dropped, m.getCategoryNameAndValue(ENTITY_ID, entityId("G", c.gone - 1), &category, &value));
    if (c.staying > 0)
    {
      // The values left are numbered 0 .. m-1 in their order.
      ASSERT_TRUE(m.getCategoryNameAndValue(ENTITY_ID, entityId("L", c.staying - 1), &category, &value));
      EXPECT_EQ(static_cast<int>(m.getCategoryStrings(category)->values().size()) - 1, value);
    }
    // The seeded values stay.
    ASSERT_TRUE(m.getCategoryName("Platform Type", &category));
    EXPECT_EQ(SEEDED, m.getCategoryStrings(category)->values().size());
    // A fill that finds nothing more to let go keeps everything.
    const std::size_t held = m.getCategoryStrings(0)->values().size() + entityIds();
    // After a drop only the seeded types are unlisted, far below the bound; in the other rows the
    // counts are the same as at the last fill.
    manager.syncListsToScenario(false);
    EXPECT_EQ(held, m.getCategoryStrings(0)->values().size() + entityIds());
  }
}

// A value whose check differs from the filter's "Unlisted Value" check must survive its platform,
// or the filter's saved text would lose it.
TEST_F(StaleValuesTest, ChecksFollowTheirValuesAndAValueCheckedOtherwiseStays)
{
  CategoryManager& m = *filters.categoryManager();
  const unsigned long gone = holder("G", 0, BOUND);
  // The burst is numbered first, so values met later get higher ints that must drop when the burst
  // goes.
  filters.syncListsToScenario(false);
  // Two filters on the manager, made after the burst's values (so that their
  // ints go down): one passes only L00001 and G00005 (its "Unlisted Value"
  // unchecked), the other everything but G00006.
  CategoryAndNameFilter only(m);
  ASSERT_FALSE(only.loadFromString("Entity ID(1)~L00001(1)~G00005(1)"));
  CategoryAndNameFilter allBut(m);
  ASSERT_FALSE(allBut.loadFromString("Entity ID(1)~Unlisted Value(1)~G00006(0)"));
  // A filter as a frame makes it: everything checked, no "Unlisted Value" entry.
  CategoryAndNameFilter fresh(m);
  const std::vector<unsigned long> staying = {holding("L00000"), holding("L00001"), holding("L00002")};
  // The fill comes first because each filter's synchronize() takes its values from the manager.
  const auto synchronize = [&] {
    filters.syncListsToScenario(false);
    for (CategoryAndNameFilter* f : {&only, &allBut, &fresh})
      f->synchronize();
  };
  synchronize();
  const std::string onlyText = only.saveToString();
  const std::string allButText = allBut.saveToString();
  // Searches for a part of the text, as synchronize() may have added other categories around it.
  // The values do not keep the order of the loaded text, where L00001 came first.
  EXPECT_NE(std::string::npos, onlyText.find("Entity ID(1)~G00005(1)~L00001(1);;False")) << onlyText;
  EXPECT_NE(std::string::npos, allButText.find("Entity ID(1)~Unlisted Value(1)~G00006(0);;False")) << allButText;
  const std::vector<std::string> onlyPassing = passing(only, staying);
  const std::vector<std::string> allButPassing = passing(allBut, staying);
  const std::vector<std::string> freshPassing = passing(fresh, staying);
  EXPECT_EQ(std::vector<std::string>{"L00001"}, onlyPassing);
  EXPECT_EQ(3u, allButPassing.size());
  EXPECT_EQ(3u, freshPassing.size());
  int category = -1;
  int before = -1;
  // Remembers the int while the whole burst still stands before it.
  ASSERT_TRUE(m.getCategoryNameAndValue(ENTITY_ID, "L00002", &category, &before));

  PIData::removePlatformBeamOrGate(gone, true);
  synchronize();
  // The checked-otherwise values and the listed ones are all that is left.
  EXPECT_EQ(5u, entityIds());
  // The five are L00000 to L00002, which platforms hold, plus G00005, checked in `only`, and
  // G00006, unchecked in `allBut`. G00007 has the default check in each filter, so nothing is lost
  // with it.
  EXPECT_TRUE(knows("G00005"));
  EXPECT_TRUE(knows("G00006"));
  EXPECT_FALSE(knows("G00007"));
  int after = -1;
  ASSERT_TRUE(m.getCategoryNameAndValue(ENTITY_ID, "L00002", &category, &after));
  EXPECT_LT(after, before);  // renumbered
  EXPECT_EQ(1, checkOf(only, "G00005"));
  EXPECT_EQ(0, checkOf(allBut, "G00006"));
  // The unchecked entry of a listed value moved to its new int along with the checked one.
  EXPECT_EQ(0, checkOf(only, "L00002"));
  EXPECT_EQ(1, checkOf(only, "L00001"));
  EXPECT_EQ(onlyText, only.saveToString());
  EXPECT_EQ(allButText, allBut.saveToString());
  EXPECT_EQ(onlyPassing, passing(only, staying));
  EXPECT_EQ(allButPassing, passing(allBut, staying));
  EXPECT_EQ(freshPassing, passing(fresh, staying));

  // A value that comes back is a new value: each filter's "Unlisted Value" check.
  const unsigned long back = holding("G00007");
  // Unknown to the manager until the next fill, it passes as any new value does.
  EXPECT_TRUE(only.doesPlatformMatch(back));
  synchronize();
  // G00007 lost its old check when it was dropped, so each filter decides afresh: 0 in `only`, 1
  // in `allBut` and, with no "Unlisted Value" entry, 1 in `fresh`.
  EXPECT_EQ(0, checkOf(only, "G00007"));
  EXPECT_EQ(1, checkOf(allBut, "G00007"));
  EXPECT_EQ(1, checkOf(fresh, "G00007"));
  EXPECT_FALSE(only.doesPlatformMatch(back));
  EXPECT_TRUE(allBut.doesPlatformMatch(back));
  EXPECT_TRUE(fresh.doesPlatformMatch(back));
}

// The manager reaches its filters through registrations, so copying, assigning and destroying
// filters must each keep those in order.
TEST_F(StaleValuesTest, CopiesFollowAndAGoneFilterOrManagerIsLetGo)
{
  CategoryManager& m = *filters.categoryManager();
  const unsigned long gone = holder("G", 0, BOUND);
  filters.syncListsToScenario(false);
  // The filter's value comes after the burst's: its int goes down.
  auto original = std::make_unique<CategoryAndNameFilter>(m);
  ASSERT_FALSE(original->loadFromString("Entity ID(1)~L00001(1)"));
  const CategoryAndNameFilter copy(*original);
  CategoryAndNameFilter assigned(m);
  assigned = *original;
  // The copy and the assigned filter must be registered in their own right, not through the
  // original.
  original.reset();  // its registration goes with it
  // Filters that come and go in any order leave the others registered.
  std::vector<std::unique_ptr<CategoryAndNameFilter>> others;
  for (int k = 0; k < 6; ++k)
    others.push_back(std::make_unique<CategoryAndNameFilter>(m));
  // Leaves numbers 3 and 5, with gaps before and between them. Both are given checks next, to show
  // that they still follow the removal.
  for (const int k : {0, 1, 2, 4})
    others[static_cast<std::size_t>(k)].reset();
  ASSERT_FALSE(others[3]->loadFromString("Entity ID(1)~L00000(1)"));
  ASSERT_FALSE(others[5]->loadFromString("Entity ID(1)~L00001(1)"));
  const std::vector<unsigned long> staying = {holding("L00000"), holding("L00001")};
  filters.syncListsToScenario(false);
  PIData::removePlatformBeamOrGate(gone, true);
  filters.syncListsToScenario(false);
  EXPECT_EQ(2u, entityIds());
  for (const CategoryAndNameFilter* f : std::vector<const CategoryAndNameFilter*>{&copy, &assigned})
  {
    // No filter synchronizes in this test: the checks were moved to the new ints by the removal
    // itself. That is also why the text holds no category but the loaded one.
    EXPECT_EQ("Entity ID(1)~L00001(1);;False", f->saveToString());
    EXPECT_EQ(std::vector<std::string>{"L00001"}, passing(*f, staying));
  }
  EXPECT_EQ(std::vector<std::string>{"L00000"}, passing(*others[3], staying));
  EXPECT_EQ(std::vector<std::string>{"L00001"}, passing(*others[5], staying));
  // A filter may outlive a manager it no longer uses.
  auto own = std::make_unique<CategoryManager>();
  auto orphan = std::make_unique<CategoryAndNameFilter>(*own);
  // The manager goes first on purpose; destroying the filter afterwards must not reach into it.
  own.reset();
  orphan.reset();
}

// Removes values and categories by direct calls instead of a fill, and checks after each step that
// the filter still means the same.
TEST_F(CategoryFilterTest, ChecksFollowEveryRemovalOfTheirManager)
{
  for (const char* value : {"Hostile", "Neutral", "Friendly"})
    manager.addAndGetCategoryNameAndValue("Affinity", value, nullptr, nullptr);
  manager.addAndGetCategoryNameAndValue("Colour", "Red", nullptr, nullptr);
  CategoryAndNameFilter filter(manager);
  // A backquote separates the categories and "~" the values. "Affinity" passes only "Friendly",
  // while "Colour" passes everything but "Red", so the two cover both kinds of default.
  ASSERT_FALSE(filter.loadFromString("Affinity(1)~Friendly(1)`Colour(1)~Unlisted Value(1)~Red(0)"));
  filter.synchronize();
  const std::string text = filter.saveToString();
  int affinity = -1;
  int value = -1;
  ASSERT_TRUE(manager.getCategoryNameAndValue("Affinity", "Hostile", &affinity, &value));
  struct Step
  {
    const char* what;
    std::function<void()> remove;
  };
  // The lambdas hold `affinity` and `value` by reference and run in this order on one manager,
  // each building on the removals before it.
  const Step steps[] = {
      {"one value", [&] { manager.removeCategoryValue(affinity, value); }},
      {"several at once, with ints out of range and twice",
       [&] {
         int neutral = -1;
         // Looked up again here because the first step has already renumbered the values.
         ASSERT_TRUE(manager.getCategoryNameAndValue("Affinity", "Neutral", &affinity, &neutral));
         // Ints outside the range are skipped and the repeated one counts once, so four entries
         // remove one value.
         EXPECT_EQ(1u, manager.removeCategoryValues(affinity, {neutral, 99, -3, neutral}));
       }},
      {"the category before theirs", [&] { manager.removeCategory(0); }},  // "Platform Type"
  };
  for (const Step& step : steps)
  {
    SCOPED_TRACE(step.what);
    step.remove();
    // The checks of the categories that stay, as the text shows them.
    const auto kept = [](const std::string& t) {
      // Cuts off what stands before "Affinity", as the last step takes "Platform Type" out of the
      // text. If "Affinity" is missing the whole text is returned, and the comparison shows the
      // loss.
      const std::size_t at = t.find("Affinity");
      return at == std::string::npos ? t : t.substr(at);
    };
    EXPECT_EQ(kept(text), kept(filter.saveToString()));
    // Both friendly; the manager does not know blue, red is unchecked.
    const unsigned long blue = platform("B");
    // New platforms at each step, so that the filter looks their values up through the ints as
    // they are now.
    const unsigned long red = platform("R");
    for (const auto& [id, colour] : {std::make_pair(blue, "Blue"), std::make_pair(red, "Red")})
    {
      PIData::PICategoryDataPoint point;
      point.category = "Affinity";
      point.value = "Friendly";
      ASSERT_EQ(0, PIData::addCategoryData(id, &point));
      point.category = "Colour";
      point.value = colour;
      ASSERT_EQ(0, PIData::addCategoryData(id, &point));
    }
    EXPECT_TRUE(filter.doesPlatformMatch(blue));
    // A check left on an old int would miss "Red" and let this platform pass.
    EXPECT_FALSE(filter.doesPlatformMatch(red));
  }
  ASSERT_TRUE(manager.getCategoryNameAndValue("Affinity", "Friendly", &affinity, &value));
  // "Affinity" moved from 1 to 0 when the category before it went, and "Friendly" is the only
  // value left in it.
  EXPECT_EQ(0, affinity);
  EXPECT_EQ(0, value);
}
