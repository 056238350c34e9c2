// The category and name filters on the stand-in host, and their text form.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/display/PIKorvidPreferences.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/CategoryChecks.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using PUCategoryFilter::CategoryAndNameFilter;

// The one manager is shared by the filters a test builds on it, so what a test adds to the manager
// afterwards can change the verdict of a filter that already exists.
class CategoryFilterTest : public korvStandin::HostFixture
{
protected:
  // Returns the id of a new platform. With a type, a category point at time 0.0 is added; with the
  // default empty type the platform gets no category data, which is how the tests make a platform
  // whose type counts as "No Value". The checks use EXPECT because ASSERT cannot be used in a
  // function that returns a value.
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

  // Keeps the order of ids, so the expected lists must name platforms in the order they are
  // passed. The names come from the header, not from the alias.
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

TEST_F(CategoryFilterTest, NameExpressions)
{
  const std::vector<unsigned long> ids = {platform("F-14"), platform("F-16C"), platform("F-22"), platform("xF-15"),
                                          platform("f-15"), platform("xxABCxx")};
  CategoryAndNameFilter filter(manager);
  // With neither an expression nor checks set, the filter holds no platform back.
  EXPECT_EQ(6u, passing(filter, ids).size());
  struct Case
  {
    const char* regex;
    bool caseSensitive;
    std::vector<std::string> names;
  };
  // The expression is searched for within the name, not matched against the whole of it:
  // "^F-1[0-9]" accepts "F-16C" despite the trailing C, but "xF-15" fails on the anchor and "f-15"
  // needs the case-insensitive run. An expression that cannot be compiled, "(", matches nothing
  // instead of throwing.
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
    // The same filter serves all cases, so both settings are given each time; otherwise a case
    // would inherit the previous one's flag.
    filter.setRegex(c.regex);
    filter.setCaseSensitive(c.caseSensitive);
    EXPECT_EQ(c.names, passing(filter, ids));
  }
}

TEST_F(CategoryFilterTest, UnknownPlatformFailsEvenWithAnEmptyExpression)
{
  CategoryAndNameFilter filter(manager);
  // No platform was created under this id. A filter in this state lets existing platforms through,
  // so the refusal comes from the missing platform and not from the expression.
  EXPECT_FALSE(filter.doesPlatformMatch(987654321));
}

TEST_F(CategoryFilterTest, AShownAliasIsTheNameTested)
{
  const unsigned long id = platform("Eagle 1");
  // Setting an alias is not enough: "Hawk" starts to match only after setUseAlias turns it on, and
  // from then on the real name "Eagle 1" is no longer tested.
  ASSERT_EQ(0, PIData::setObjectAlias(id, "Hawk"));
  CategoryAndNameFilter filter(manager);
  filter.setRegex("Hawk");
  EXPECT_FALSE(filter.doesPlatformMatch(id));
  ASSERT_EQ(0, PIKorvid::setUseAlias(id, true));
  EXPECT_TRUE(filter.doesPlatformMatch(id));
  filter.setRegex("Eagle");
  EXPECT_FALSE(filter.doesPlatformMatch(id));
}

TEST_F(CategoryFilterTest, CategoryChecksOfPlatforms)
{
  const unsigned long aircraft = platform("A", "Aircraft");
  const unsigned long ship = platform("S", "Surface Ship");
  const unsigned long untyped = platform("U");
  const unsigned long blimp = platform("B", "Blimp");  // a value the manager does not know
  CategoryAndNameFilter filter(manager);
  // The load functions return true on failure, so false here means the text was read.
  ASSERT_FALSE(filter.loadFromString("Platform Type(1)~Aircraft(1)"));
  // After this the ship fails because "Surface Ship" is known to the manager but not checked, and
  // the untyped platform fails because "No Value" is not checked either.
  filter.synchronize();
  // A pair the manager does not know passes.
  EXPECT_EQ((std::vector<std::string>{"A", "B"}), passing(filter, {aircraft, ship, untyped, blimp}));
  filter.checkValue("Platform Type", "No Value", true);
  EXPECT_EQ((std::vector<std::string>{"A", "U", "B"}), passing(filter, {aircraft, ship, untyped, blimp}));
  // Once the manager knows the value, only the Unlisted Value check lets it pass.
  manager.addAndGetCategoryNameAndValue("Platform Type", "Blimp", nullptr, nullptr);
  // No synchronize is needed for the change to count: the filter looks the value up in the manager
  // while matching, so B drops out as soon as "Blimp" is known there.
  EXPECT_EQ((std::vector<std::string>{"A", "U"}), passing(filter, {aircraft, ship, untyped, blimp}));
  filter.checkValue("Platform Type", "Unlisted Value", true);
  EXPECT_EQ((std::vector<std::string>{"A", "U", "B"}), passing(filter, {aircraft, ship, untyped, blimp}));
}

TEST_F(CategoryFilterTest, AValueTheScenarioAddsAfterTheChecksWereMadeFails)
{
  manager.addAndGetCategoryNameAndValue("Platform Type", "Aircraft", nullptr, nullptr);
  const unsigned long aircraft = platform("A", "Aircraft");
  const unsigned long blimp = platform("B", "Blimp");
  CategoryAndNameFilter filter(manager);
  filter.synchronize();  // checks made from the manager: no "Unlisted Value" entry
  // The checks now lack an entry for a value the manager knows. With no "Unlisted Value" check to
  // fall back on, B fails although nobody unchecked "Blimp".
  manager.addAndGetCategoryNameAndValue("Platform Type", "Blimp", nullptr, nullptr);
  EXPECT_EQ((std::vector<std::string>{"A"}), passing(filter, {aircraft, blimp}));
}

TEST_F(CategoryFilterTest, CopiesKeepTheUncheckedCategories)
{
  manager.addAndGetCategoryNameAndValue("Platform Type", "Aircraft", nullptr, nullptr);
  manager.addAndGetCategoryNameAndValue("Affinity", "Hostile", nullptr, nullptr);
  CategoryAndNameFilter source(manager);
  source.synchronize();
  // Unchecking comes after synchronize, which is what creates the "Affinity" entry from the
  // manager.
  source.checkCategory("Affinity", false);
  const CategoryAndNameFilter copy(source);
  CategoryAndNameFilter assigned(manager);
  assigned = source;
  // Pointers let the copy-constructed and the assigned filter go through the same expectations
  // without making further copies.
  for (const CategoryAndNameFilter* filter : std::vector<const CategoryAndNameFilter*>{&copy, &assigned})
  {
    // The checks are compared directly as well as through the text, because the text can leave out
    // unchecked values.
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
  // The order matters: unchecking the category first clears its values, and checking one value
  // afterwards turns the category itself on again, as the "Platform Type(1)" in the text shows.
  filter.checkCategory("Platform Type", false);
  filter.checkValue("Platform Type", "Aircraft", true);
  const std::string text = filter.saveToString();
  // Only the checked value is written here. The empty part between the two semicolons is the unset
  // expression, and "False" is the case flag.
  EXPECT_EQ("Platform Type(1)~Aircraft(1);;False", text);

  CategoryAndNameFilter read(manager);
  EXPECT_FALSE(read.loadFromString(text));
  read.synchronize();
  EXPECT_TRUE(read.doesPlatformMatch(aircraft));
  EXPECT_FALSE(read.doesPlatformMatch(ship));
  manager.addAndGetCategoryNameAndValue("Platform Type", "Zeppelin", nullptr, nullptr);
  // A value that arrives later must stay unchecked when it is synchronized: Zeppelin fails, and
  // the saved text does not change.
  read.synchronize();
  const unsigned long zeppelin = platform("Z", "Zeppelin");
  EXPECT_FALSE(read.doesPlatformMatch(zeppelin));
  EXPECT_EQ(text, read.saveToString());
}

TEST_F(CategoryFilterTest, TextFormRoundTrips)
{
  // With "Unlisted Value" checked, the unchecked "Submarine" has to be written out, since leaving
  // it out would let it pass. The other seeded types do not appear in the saved text even after
  // synchronize.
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
  // The first semicolon ends the checks and the last one starts the flag; what lies between is the
  // expression, so ";a;b;True" gives "a;b". With a single semicolon there is no flag and the
  // earlier setting stays. Any flag text other than exactly "True", even " True", reads as false.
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
    // These preset values show what a load leaves alone: a failed one must change neither the
    // expression nor the flag.
    f.setRegex("keep");
    f.setCaseSensitive(true);
    EXPECT_EQ(c.failed, f.loadFromString(c.text));
    EXPECT_EQ(c.regex, f.regex());
    EXPECT_EQ(c.caseSensitive, f.isCaseSensitive());
    if (!c.failed)
    {
      // Saving writes the flag even when the input had none, so "Platform Type(1)~Aircraft(1);x"
      // comes back with ";True" added, the flag being the preset one.
      EXPECT_EQ(c.text.substr(0, c.text.find(';')) + ";" + c.regex + ";" + (c.caseSensitive ? "True" : "False"),
                f.saveToString());
    }
  }
}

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
  // Unlike loadFromString, this reader accepts a blank or empty check part, so a filter that has
  // only an expression can be restored. Text without a semicolon, such as the empty one, still
  // fails and leaves the presets.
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
  saved.setRegex("^Z");
  CategoryAndNameFilter read(manager);
  ASSERT_FALSE(read.loadFromStringWithoutChecks(saved.saveToString()));
  EXPECT_EQ(saved.saveToString(), read.saveToString());
}

TEST_F(CategoryFilterTest, AssignedFiltersAreIndependent)
{
  CategoryManager other;
  other.addAndGetCategoryNameAndValue("Affinity", "Hostile", nullptr, nullptr);
  CategoryAndNameFilter source(other);
  source.synchronize();
  source.setRegex("abc");
  CategoryAndNameFilter target(manager);
  // Assignment reaches beyond the filter itself: it changes the manager the target was built on,
  // and so affects whatever else uses that manager.
  target = source;
  // The other filter's manager was copied into this filter's manager.
  int category = -1;
  EXPECT_TRUE(manager.getCategoryName("Affinity", &category));
  EXPECT_EQ("abc", target.regex());
  source.checkAll(false);
  source.setRegex("def");
  EXPECT_EQ("abc", target.regex());
  // Category 0 is the seeded "Platform Type". Its check is still on, so unchecking everything in
  // the source did not reach the target.
  EXPECT_TRUE(target.categoryFilter().checks().at(0).first);
  const CategoryAndNameFilter copy(target);
  EXPECT_EQ(target.saveToString(), copy.saveToString());
}
}
