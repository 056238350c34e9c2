// Category data over time: values in force, limiting, removals, comparisons
// and copies between managers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pluginutils/CategoryDataHistory.h"

namespace
{
// A history that frees its time maps.
struct History
{
  CategoryHistory data;
  // The time maps are not released by the history itself. Doing it in the destructor also covers a
  // test that leaves early on a failed ASSERT.
  ~History() { DeleteCategoryData(&data); }
  // Uses at() so that a category without data throws instead of being inserted with no time map
  // behind it.
  CategoryTimeValues& at(int category) { return *data.at(category); }
};

std::vector<double> times(const CategoryTimeValues& values)
{
  std::vector<double> out;
  for (const auto& entry : values)
    out.push_back(entry.first);
  return out;
}

TEST(CategoryHistory, ValueInForceAtATime)
{
  History h;
  ASSERT_TRUE(AddCategoryDataToGiven(0, 1, 10.0, &h.data, false));
  ASSERT_TRUE(AddCategoryDataToGiven(0, 2, 20.0, &h.data, false));
  struct Case
  {
    double time;
    bool found;
    int value;
    double entryTime;
  };
  // The value in force is that of the latest entry at or before the time: 19.5 still gives the
  // entry at 10.0, while 20.0 gives its own. Before the first entry the call fails, sets the value
  // to -1 and leaves the entry time untouched, which the starting values 77 and -5.0 make visible.
  for (const Case& c : {Case{9.99, false, -1, -5.0}, Case{10.0, true, 1, 10.0}, Case{19.5, true, 1, 10.0},
                        Case{20.0, true, 2, 20.0}, Case{1000.0, true, 2, 20.0}})
  {
    SCOPED_TRACE(c.time);
    int value = 77;
    double entryTime = -5.0;
    EXPECT_EQ(c.found, GetCategoryValueAtGivenTime(c.time, &h.data, 0, &value, &entryTime));
    EXPECT_EQ(c.value, value);
    EXPECT_EQ(c.entryTime, entryTime);
  }
  int value = 0;
  EXPECT_FALSE(GetCategoryValueAtGivenTime(10.0, &h.data, 5, &value, nullptr));
  EXPECT_FALSE(GetCategoryValueAtGivenTime(10.0, nullptr, 0, &value, nullptr));
  EXPECT_FALSE(GetCategoryValueAtGivenTime(10.0, &h.data, 0, nullptr, nullptr));

  // Category 3 starts at 50.0, so the snapshot for 15.0 leaves it out entirely. Each snapshot
  // entry holds the value together with the time it came into force.
  AddCategoryDataToGiven(3, 7, 50.0, &h.data, false);
  CurrentCategoryValues current;
  ASSERT_TRUE(GetCategoryDataAtGivenTime(15.0, &h.data, &current));
  EXPECT_EQ((CurrentCategoryValues{{0, {1, 10.0}}}), current);
  double when = 0.0;
  EXPECT_TRUE(GetCategoryValueAtGivenTime(&current, 0, &value, &when));
  EXPECT_EQ(1, value);
  EXPECT_EQ(10.0, when);
  EXPECT_FALSE(GetCategoryValueAtGivenTime(&current, -1, &value, &when));
}

TEST(CategoryHistory, AddingAtAnExistingTime)
{
  History h;
  EXPECT_TRUE(AddCategoryDataToGiven(0, 1, 10.0, &h.data, false));
  // The last argument decides whether an existing entry is replaced. With false the old value 1
  // stays and the call still returns true, so true does not prove that the value was stored.
  EXPECT_TRUE(AddCategoryDataToGiven(0, 2, 10.0, &h.data, false));
  EXPECT_EQ(1, h.at(0).at(10.0));
  EXPECT_TRUE(AddCategoryDataToGiven(0, 2, 10.0, &h.data, true));
  EXPECT_EQ(2, h.at(0).at(10.0));
  EXPECT_FALSE(AddCategoryDataToGiven(-1, 2, 10.0, &h.data, true));
  EXPECT_FALSE(AddCategoryDataToGiven(0, -1, 10.0, &h.data, true));
  EXPECT_FALSE(AddCategoryDataToGiven(0, 2, 10.0, nullptr, true));
}

TEST(CategoryHistory, LimitingByPoints)
{
  struct Case
  {
    std::vector<double> times;
    std::uint64_t points;
    std::vector<double> kept;
  };
  // An entry at -1.0 counts towards the limit but is never dropped. Six entries with a limit of 2
  // leave -1.0 and 5. With such a head and just one entry too many nothing is removed, so four
  // entries remain under a limit of 3.
  const std::vector<Case> cases = {
      {{1, 2, 3, 4, 5}, 3, {3, 4, 5}},
      {{1, 2, 3}, 3, {1, 2, 3}},
      {{-1.0, 1, 2, 3}, 3, {-1.0, 1, 2, 3}},  // E = 1: kept whole
      {{-1.0, 1, 2, 3, 4}, 3, {-1.0, 3, 4}},  // E = 2: the head is put back
      {{-1.0, 1, 2, 3, 4, 5}, 2, {-1.0, 5}},
  };
  for (const Case& c : cases)
  {
    CategoryTimeValues values;
    // Each value is derived from its time, so finding -10 at -1.0 proves that the head keeps its
    // own value and not merely its key.
    for (double t : c.times)
      values[t] = static_cast<int>(t * 10);
    LimitCategoryDataByPoints(&values, c.points);
    EXPECT_EQ(c.kept, times(values));
    if (c.times.front() == -1.0)
    {
      EXPECT_EQ(-10, values.at(-1.0));
    }
  }
  LimitCategoryDataByPoints(nullptr, 1);
}

TEST(CategoryHistory, LimitingByTimeKeepsTheCutOff)
{
  CategoryTimeValues values{{-1.0, 4}, {89.9, 1}, {90.0, 2}, {95.0, 3}};
  // The cut-off is 100 - 10 = 90: the entry at 90.0 stays and 89.9 goes. The entry at -1.0
  // survives although it is older than the cut-off.
  LimitCategoryDataByTime(&values, 10, 100.0);
  EXPECT_EQ((std::vector<double>{-1.0, 90.0, 95.0}), times(values));
  EXPECT_EQ(4, values.at(-1.0));
  CategoryTimeValues now{{99.0, 1}, {100.0, 2}};
  LimitCategoryDataByTime(&now, 0, 100.0);
  EXPECT_EQ((std::vector<double>{100.0}), times(now));
  CategoryTimeValues old{{1.0, 1}, {2.0, 2}};
  // The cut-off is 95 and both entries are older. The latest value is not saved as a special case,
  // so the map ends up empty and no value is in force.
  LimitCategoryDataByTime(&old, 5, 100.0);
  EXPECT_TRUE(old.empty());
}

TEST(CategoryHistory, LimitCategoryDataByType)
{
  History h;
  for (double t : {1.0, 2.0, 3.0, 4.0})
  {
    AddCategoryDataToGiven(0, 1, t, &h.data, false);
    AddCategoryDataToGiven(1, 1, t, &h.data, false);
  }
  // Neither of these two calls may remove anything: the first has a limit type that is neither
  // points nor seconds, the second has limiting switched off.
  LimitCategoryData(&h.data, 0, true, UTILS::DATA_LIMIT_TYPE_POINTS_OR_SECONDS, 1, 10.0);
  LimitCategoryData(&h.data, 0, false, UTILS::DATA_LIMIT_TYPE_POINTS, 1, 10.0);
  EXPECT_EQ(4u, h.at(0).size());
  LimitCategoryData(&h.data, 0, true, UTILS::DATA_LIMIT_TYPE_POINTS, 1, 10.0);
  EXPECT_EQ(1u, h.at(0).size());
  EXPECT_EQ(4u, h.at(1).size());
  // Without a category argument the limit applies to the whole history. At time 4.0 with 2 seconds
  // the cut-off is 2.0, so category 1 loses only its entry at 1.0.
  LimitCategoryData(&h.data, true, UTILS::DATA_LIMIT_TYPE_SECONDS, 2, 4.0);
  EXPECT_EQ((std::vector<double>{2, 3, 4}), times(h.at(1)));
  EXPECT_STREQ("PointsOrSeconds", UTILS::DATA_LIMIT_TYPE_STRINGS[UTILS::DATA_LIMIT_TYPE_POINTS_OR_SECONDS]);
}

TEST(CategoryHistory, RemovalsAndComparisons)
{
  CategoryManager m;
  History h;
  AddCategoryDataToGiven(0, 3, 10.0, &h.data, false);  // Aircraft
  AddCategoryDataToGiven(0, 1, 20.0, &h.data, false);  // Surface Ship
  AddCategoryDataToGiven(0, 3, 30.0, &h.data, false);
  EXPECT_TRUE(CategoryDataEqualTo(&h.data, 25.0, 0, 1));
  EXPECT_TRUE(CategoryDataEqualTo(&h.data, 25.0, "Platform Type", "Surface Ship", &m));
  EXPECT_FALSE(CategoryDataEqualTo(&h.data, 5.0, 0, 3));
  // The value must match as well as the time: the entry at 20.0 holds 1, so asking for 3 returns 1
  // and leaves it there. A return of 0 means the entry was removed.
  EXPECT_EQ(1, RemoveCategoryDataItem(0, 3, 20.0, &h.data));
  EXPECT_EQ(0, RemoveCategoryDataItem(0, 1, 20.0, &h.data));
  // Removes the entries at both 10.0 and 30.0 but leaves the category in place with an empty time
  // map; RemoveCategory takes the category out too.
  RemoveCategoryValue(&h.data, "Platform Type", "Aircraft", &m);
  EXPECT_TRUE(h.at(0).empty());
  RemoveCategory(&h.data, 0);
  EXPECT_TRUE(h.data.empty());

  CurrentCategoryValues a{{0, {3, 1.0}}, {2, {5, 2.0}}};
  const CurrentCategoryValues b{{0, {3, 7.0}}, {2, {5, 8.0}}};
  // Only categories and values are compared; the times differ on purpose.
  EXPECT_TRUE(CategoryDataEqual(a, b));
  EXPECT_TRUE(CategoryDataEqualTo(&a, "Platform Type", "Aircraft", &m));
  EXPECT_FALSE(CategoryDataEqualTo(&a, "Platform Type", "No Value", &m));
  RemoveCategoryValue(&a, 2, 4);
  EXPECT_EQ(2u, a.size());
  RemoveCategoryValue(&a, 2, 5);
  EXPECT_FALSE(CategoryDataEqual(a, b));
  // The true lets the copy replace existing entries: category 0 takes over the time 7.0 from b,
  // and the removed category 2 returns.
  CopyCategoryDataFromToSameCategoryManager(b, &a, true);
  EXPECT_EQ(b, a);
}

TEST(CategoryHistory, CopyBetweenManagersRemapsTheInts)
{
  CategoryManager source;
  source.addAndGetCategoryNameAndValue("Affinity", "Hostile", nullptr, nullptr);  // 1, 0
  CategoryManager target;
  // Clearing frees position 0, which the seeded "Platform Type" would otherwise hold, so the two
  // managers number their categories differently.
  target.clear();
  target.addAndGetCategoryNameAndValue("Affinity", "Friendly", nullptr, nullptr);  // 0, 0
  History from;
  AddCategoryDataToGiven(1, 0, 5.0, &from.data, false);   // Affinity Hostile
  AddCategoryDataToGiven(0, 13, 5.0, &from.data, false);  // Platform Type Contact
  AddCategoryDataToGiven(0, -2, 6.0, &from.data, false);  // Platform Type No Value
  History to;
  AddCategoryDataToGiven(0, 0, 1.0, &to.data, false);
  // Ints are translated through their names, and names the target lacks are added. Affinity goes
  // from 1 to 0, Hostile from 0 to 1 because Friendly already holds 0, and Contact from 13 to 0.
  // The reserved -2 has the same meaning in every manager and is copied unchanged.
  CopyCategoryDataFromTo(&from.data, &source, &to.data, &target);
  int category = -1;
  int value = -1;
  ASSERT_TRUE(target.getCategoryNameAndValue("Affinity", "Hostile", &category, &value));
  EXPECT_EQ(0, category);
  EXPECT_EQ(1, value);
  // The copy merges into the target: its own entry at 1.0 is still there beside the new one.
  EXPECT_EQ((CategoryTimeValues{{1.0, 0}, {5.0, 1}}), to.at(0));
  ASSERT_TRUE(target.getCategoryNameAndValue("Platform Type", "Contact", &category, &value));
  EXPECT_EQ(1, category);
  EXPECT_EQ(0, value);
  EXPECT_EQ((CategoryTimeValues{{5.0, 0}, {6.0, -2}}), to.at(1));

  testing::internal::CaptureStderr();
  CopyCategoryDataFromTo(&from.data, nullptr, &to.data, &target);
  EXPECT_EQ("ERRROR:  Unexpected NULL\n", testing::internal::GetCapturedStderr());
}
}
