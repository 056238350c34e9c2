// Check sets: setting, synchronising, matching, the check text and its reader.
#include <string>

#include <gtest/gtest.h>

#include "pluginutils/CategoryChecks.h"

namespace
{
// A check set that frees its value maps.
struct Checks
{
  mCategoryValuesCheck set;
  Checks() = default;
  Checks(const Checks&) = delete;
  // The set holds its value maps by raw pointer, so they are freed here; a copy would free the
  // same maps a second time, which is why copying is deleted.
  ~Checks() { DeleteCategoryChecks(&set); }
  // Throws std::out_of_range for a category the set lacks, so a missing entry fails the test
  // instead of being added as operator[] would do.
  const ValueChecksMap& values(int category) const { return *set.at(category).second; }
};

// "Platform Type" synchronised from a seeded manager: -2, -3 and 0..13 true.
void seed(const CategoryManager& m, Checks& c) { SynchronizeCategoryLists(&m.categoryLists(), &c.set, true, true); }

TEST(CategoryCheckText, ExamplesOfTheSeededCategory)
{
  CategoryManager m;
  struct Case
  {
    const char* what;
    void (*edit)(Checks&, const CategoryManager&);
    std::string text;
  };
  // The expected texts leave out what the listed entries imply. With Submarine alone false, the
  // thirteen other values are not named, because "Unlisted Value(1)" covers them; with Aircraft
  // alone true, the false entries are the ones left out. A single blank stands for a set with
  // nothing to write.
  const Case cases[] = {
      {"only Submarine false",
       [](Checks& c, const CategoryManager& m) { SetCheckCategoryValue(&c.set, "Platform Type", "Submarine", &m, false); },
       "Platform Type(1)~Unlisted Value(1)~No Value(1)~Submarine(0)"},
      {"only Aircraft true",
       [](Checks& c, const CategoryManager& m) {
         SetCheckAllCategorysValues(&c.set, "Platform Type", &m, false);
         SetCheckCategoryValue(&c.set, "Platform Type", "Aircraft", &m, true);
         // Recomputes the category's own check from its values; the one true value, Aircraft,
         // makes it 1 in the expected text.
         SetCategoryCheckBasedOnValueChecks(&c.set, "Platform Type", &m);
       },
       "Platform Type(1)~Aircraft(1)"},
      {"all true", [](Checks&, const CategoryManager&) {}, " "},
      {"category unchecked", [](Checks& c, const CategoryManager&) { c.set.at(0).first = false; }, " "},
      {"all false", [](Checks& c, const CategoryManager&) { SetCheckAll(&c.set, false); c.set.at(0).first = true; },
       " "},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    Checks checks;
    // Each case starts from a newly seeded set, so no edit carries over to the next one.
    seed(m, checks);
    c.edit(checks, m);
    EXPECT_EQ(c.text, GetCategoryChecksString(&checks.set, &m, "`", "~"));
  }
  Checks empty;
  EXPECT_EQ(" ", GetCategoryChecksString(&empty.set, &m, "`", "~"));
  EXPECT_EQ(" ", GetCategoryChecksString(nullptr, &m, "`", "~"));
}

TEST(CategoryCheckText, ReaderEdgeCases)
{
  CategoryManager m;
  {
    // A blank text: its only token is too short; true, nothing changed.
    Checks c;
    EXPECT_TRUE(AddCategoryChecksFromString(" ", &c.set, &m, "`", "~"));
    EXPECT_TRUE(c.set.empty());
    // Neither text yields a token: one is empty, the other consists of separators. That returns
    // false, unlike the blank above, which is a token.
    EXPECT_FALSE(AddCategoryChecksFromString("", &c.set, &m, "`", "~"));
    EXPECT_FALSE(AddCategoryChecksFromString("``", &c.set, &m, "`", "~"));
  }
  {
    // Value tokens are trimmed, headers are not; short tokens are skipped.
    Checks c;
    // "`" divides categories and "~" divides a header from its values. " B(0) " is trimmed to B,
    // while " D(1)" keeps its blank in the name. The blank after "E(1)" shifts what is read from
    // the end of the token: the name becomes "E(" and the check false.
    EXPECT_TRUE(AddCategoryChecksFromString("A(1)~ B(0) ~x`C(0)``` D(1)`E(1) ", &c.set, &m, "`", "~"));
    int a = -1;
    int b = -1;
    // The reader has added the unknown names to the manager, which chose their ids. ASSERT stops
    // the test here, since looking up the id -1 below would throw.
    ASSERT_TRUE(m.getCategoryNameAndValue("A", "B", &a, &b));
    EXPECT_TRUE(c.set.at(a).first);
    EXPECT_EQ((ValueChecksMap{{b, false}}), c.values(a));
    int category = -1;
    ASSERT_TRUE(m.getCategoryName("C", &category));
    EXPECT_FALSE(c.set.at(category).first);
    EXPECT_TRUE(c.values(category).empty());
    ASSERT_TRUE(m.getCategoryName(" D", &category));
    EXPECT_TRUE(c.set.at(category).first);
    ASSERT_TRUE(m.getCategoryName("E(", &category));
    EXPECT_FALSE(c.set.at(category).first);
  }
  {
    // A category named twice: the second sets the check again and merges values.
    Checks c;
    // The first group gives Aircraft true and Buoy false; the second turns Buoy true, adds No
    // Value (-2) and leaves Aircraft alone. The last header decides the category's check.
    EXPECT_TRUE(AddCategoryChecksFromString("Platform Type(1)~Aircraft(1)~Buoy(0)`Platform Type(0)~Buoy(1)~No Value(1)",
                                            &c.set, &m, "`", "~"));
    EXPECT_FALSE(c.set.at(0).first);
    EXPECT_EQ((ValueChecksMap{{-2, true}, {3, true}, {8, true}}), c.values(0));
  }
}

TEST(CategoryChecks, SynchronisingAddsNoValueUncheckedToKnownCategories)
{
  CategoryManager m;
  Checks c;
  EXPECT_TRUE(AddCategoryChecksFromString("Platform Type(1)~Aircraft(1)", &c.set, &m, "`", "~"));
  m.addAndGetCategoryNameAndValue("Affinity", "Hostile", nullptr, nullptr);
  // The last argument is false here, and neither category gains a -3 entry; seed() passes true and
  // gets one.
  SynchronizeCategoryLists(&m.categoryLists(), &c.set, true, false);
  // Known category: -2 false, values it lacked take the Unlisted check (true without -3).
  EXPECT_FALSE(c.values(0).at(-2));
  EXPECT_TRUE(c.values(0).at(3));
  EXPECT_TRUE(c.values(0).at(1));
  EXPECT_EQ(0u, c.values(0).count(-3));
  // New category: everything true.
  EXPECT_TRUE(c.set.at(1).first);
  EXPECT_EQ((ValueChecksMap{{-2, true}, {0, true}}), c.values(1));
  // A category gone from the manager leaves the set.
  m.removeCategory(1);
  SynchronizeCategoryLists(&m.categoryLists(), &c.set, true, false);
  EXPECT_EQ(1u, c.set.size());
}

TEST(CategoryChecks, MatchingCurrentValues)
{
  Checks c;
  c.set[0] = {true, new ValueChecksMap{{3, true}, {1, false}}};
  // Its false value 0 would reject an entity if the category were checked.
  c.set[1] = {false, new ValueChecksMap{{0, false}}};
  struct Case
  {
    const char* what;
    CurrentCategoryValues current;
    bool match;
  };
  const Case cases[] = {
      {"listed, checked", {{0, {3, 0.0}}}, true},
      {"listed, unchecked", {{0, {1, 0.0}}}, false},
      {"unlisted without -3", {{0, {7, 0.0}}}, false},
      {"no value without -2", {}, false},
      {"unchecked category plays no part", {{0, {3, 0.0}}, {1, {0, 0.0}}}, true},
  };
  for (const Case& k : cases)
  {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(k.match, CategoryDataMatch(&c.set, &k.current));
  }
  (*c.set[0].second)[-2] = true;
  (*c.set[0].second)[-3] = true;
  const CurrentCategoryValues none;
  // An entity without a value for category 0 is now decided by the -2 entry, and the unlisted
  // value 7 below by -3; both failed before these entries existed.
  EXPECT_TRUE(CategoryDataMatch(&c.set, &none));
  const CurrentCategoryValues other{{0, {7, 0.0}}};
  EXPECT_TRUE(CategoryDataMatch(&c.set, &other));
  EXPECT_FALSE(CategoryDataMatch(nullptr, &other));
}

TEST(CategoryChecks, CopyCompareAndManagerTransfer)
{
  CategoryManager m;
  Checks a;
  seed(m, a);
  SetCheckCategoryValue(&a.set, 0, 5, false);
  Checks b;
  CopyCategoryChecks(&a.set, &b.set, false);
  EXPECT_TRUE(CategoryChecksEqual(&a.set, &b.set));
  // Changes b alone. Had the copy shared its value maps with a, both sets would still compare
  // equal.
  SetCheckCategoryValue(&b.set, 0, 5, true);
  EXPECT_FALSE(CategoryChecksEqual(&a.set, &b.set));
  EXPECT_TRUE(CategoryChecksEqual(nullptr, nullptr));
  EXPECT_FALSE(CategoryChecksEqual(&a.set, nullptr));
  EXPECT_TRUE(ValuesChecksEqual(nullptr, nullptr));

  CategoryManager target;
  // A new manager already holds the seeded category, so it is emptied to make the counts below
  // come from the transfer.
  target.clear();
  AddCategoriesAndValuesToManager(&a.set, &m, &target);
  EXPECT_EQ(1u, target.size());
  // The set has sixteen entries, but -2 and -3 are not transferred as values; the unchecked value
  // 5 is.
  EXPECT_EQ(14u, target.getCategoryStrings(0)->values().size());

  CategoryListsMap lists;
  AddCategoryValuePair(&lists, 2, 4);
  // Repeating a pair adds nothing: the list made by the first call still has one value.
  AddCategoryValuePair(&lists, 2, 4);
  EXPECT_EQ(1u, lists.at(2)->size());
  // A category present with a null list is reported on stderr, whereas an absent one, like 2
  // above, gets a new list.
  lists[3] = nullptr;
  testing::internal::CaptureStderr();
  AddCategoryValuePair(&lists, 3, 1);
  EXPECT_EQ("Unexpected NULL.\n", testing::internal::GetCapturedStderr());
  // The map holds raw pointers and does not free its lists.
  delete lists[2];
}
}
