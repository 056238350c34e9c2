// The category dictionary: seeding, adding, lookups, removal with renumbering,
// renaming and copies.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pluginutils/CategoryData.h"

namespace
{
// An absent category gives an empty vector instead of a null access, so a wrong int shows up as a
// failed comparison and not as a crash.
std::vector<std::string> values(const CategoryManager& m, int category)
{
  const CategoryStrings* strings = m.getCategoryStrings(category);
  return strings ? strings->values() : std::vector<std::string>{};
}

// A manager with no seeded category and categories A, B, C holding values.
CategoryManager threeCategories()
{
  CategoryManager m;
  // Dropping the seeded category lets A, B and C take the ints 0, 1 and 2. Each value carries its
  // category's letter, so "Bz" found under the wrong category is noticed at once.
  m.clear();
  for (const char* name : {"A", "B", "C"})
  {
    for (const char* value : {"x", "y", "z"})
      EXPECT_TRUE(m.addAndGetCategoryNameAndValue(name, std::string(name) + value, nullptr, nullptr));
  }
  return m;
}

TEST(CategoryManager, SeededPlatformTypes)
{
  CategoryManager m;
  int category = -1;
  int value = -1;
  ASSERT_TRUE(m.getCategoryNameAndValue("Platform Type", "Contact", &category, &value));
  EXPECT_EQ(0, category);
  // The fourteen seeded values have the ints 0 to 13, with Contact last. The texts for -2 and -3
  // are answered without being stored, while -1 and 14 fall outside the range and give an empty
  // string.
  EXPECT_EQ(13, value);
  EXPECT_EQ(14u, values(m, 0).size());
  EXPECT_EQ("Surface Ship", m.getCategoryValueString(0, 1));
  EXPECT_EQ("No Value", m.getCategoryValueString(0, -2));
  EXPECT_EQ("Unlisted Value", m.getCategoryValueString("Platform Type", -3));
  EXPECT_EQ("", m.getCategoryValueString(0, -1));
  EXPECT_EQ("", m.getCategoryValueString(0, 14));
  EXPECT_EQ("", m.getCategoryValueString(1, 0));
  m.clear();
  EXPECT_FALSE(m.getCategoryName("Platform Type", &category));
  EXPECT_FALSE(m.getCategoryNameAndValue("Platform Type", "Contact", &category, &value));
  EXPECT_EQ(0u, m.size());
}

TEST(CategoryManager, AddingAndLookingUp)
{
  CategoryManager m;
  int category = -1;
  int value = -1;
  // Reserved texts answer their ints and add nothing.
  EXPECT_TRUE(m.addAndGetCategoryValue(0, "No Value", &value));
  EXPECT_EQ(-2, value);
  EXPECT_TRUE(m.addAndGetCategoryValue(0, "Unlisted Value", &value));
  EXPECT_EQ(-3, value);
  // Both the strings and the set of ints are counted, because an addition would have to show in
  // both.
  EXPECT_EQ(14u, values(m, 0).size());
  EXPECT_EQ(14u, m.categoryLists().at(0)->size());
  // A new category with an empty value is added all the same.
  EXPECT_FALSE(m.addAndGetCategoryNameAndValue("Affinity", "", &category, &value));
  EXPECT_TRUE(m.getCategoryName("Affinity", &category));
  EXPECT_EQ(1, category);
  // Existing name and value give their ints and add nothing.
  EXPECT_TRUE(m.addAndGetCategoryNameAndValue("Platform Type", "Aircraft", &category, &value));
  EXPECT_EQ(0, category);
  EXPECT_EQ(3, value);
  EXPECT_EQ(2u, m.size());
  // Refusals.
  EXPECT_FALSE(m.addAndGetCategoryName("", &category));
  EXPECT_FALSE(m.addAndGetCategoryValue(7, "x", &value));
  EXPECT_FALSE(m.getCategoryName("Platform Type", nullptr));
  EXPECT_FALSE(m.getCategoryNameAndValue("Platform Type", "", &category, &value));
  EXPECT_FALSE(m.getCategoryNameAndValue("Platform Type", "Blimp", &category, &value));
  // A reserved text is found even in a category that has no values of its own.
  EXPECT_TRUE(m.getCategoryNameAndValue("Affinity", "No Value", &category, &value));
  EXPECT_EQ(-2, value);
  int c = -1;
  const std::map<std::string, int>* ints = m._getCategoryValueInts("Platform Type", &c);
  ASSERT_NE(nullptr, ints);
  EXPECT_EQ(0, c);
  EXPECT_EQ(13, ints->at("Contact"));
  EXPECT_EQ(nullptr, m._getCategoryValueInts("Nope", &c));
}

TEST(CategoryManager, RemovingAValueRenumbersTheLaterOnes)
{
  CategoryManager m = threeCategories();
  // Removing "By" moves "Bz" from 2 to 1 and closes the gap in the set of ints. An int kept from
  // before the removal no longer names the same value, so stored category data does not stay valid
  // by itself.
  m.removeCategoryValue(1, 1);
  EXPECT_EQ((std::vector<std::string>{"Bx", "Bz"}), values(m, 1));
  EXPECT_EQ((std::set<int>{0, 1}), *m.categoryLists().at(1));
  int category = -1;
  int value = -1;
  ASSERT_TRUE(m.getCategoryNameAndValue("B", "Bz", &category, &value));
  EXPECT_EQ(1, value);
  m.removeCategoryValue(2, 2);
  EXPECT_EQ((std::vector<std::string>{"Cx", "Cy"}), values(m, 2));
  EXPECT_EQ((std::set<int>{0, 1}), *m.categoryLists().at(2));
  // Negative values and absent categories change nothing.
  m.removeCategoryValue(0, -2);
  m.removeCategoryValue(9, 0);
  EXPECT_EQ(3u, values(m, 0).size());
}

TEST(CategoryManager, RemovingACategoryRenumbersPositionsAndNames)
{
  CategoryManager m = threeCategories();
  // B moves from 1 to 0 and C from 2 to 1. Each keeps its strings and value ints; only the
  // category ints shift, and the old last key 2 must disappear from the lists.
  m.removeCategory(0);
  ASSERT_EQ(2u, m.size());
  int category = -1;
  ASSERT_TRUE(m.getCategoryName("B", &category));
  EXPECT_EQ(0, category);
  ASSERT_TRUE(m.getCategoryName("C", &category));
  EXPECT_EQ(1, category);
  EXPECT_EQ("B", m.getCategoryNameString(0));
  EXPECT_EQ("C", m.getCategoryNameString(1));
  EXPECT_EQ((std::vector<std::string>{"Cx", "Cy", "Cz"}), values(m, 1));
  EXPECT_EQ((std::set<int>{0, 1, 2}), *m.categoryLists().at(1));
  EXPECT_EQ(0u, m.categoryLists().count(2));
  EXPECT_FALSE(m.getCategoryName("A", &category));

  CategoryManager last = threeCategories();
  // Removing the last category moves nothing, so the ones before it must keep their ints and
  // values.
  last.removeCategory(2);
  EXPECT_EQ(2u, last.size());
  EXPECT_EQ((std::vector<std::string>{"Bx", "By", "Bz"}), values(last, 1));
  EXPECT_EQ((std::set<int>{0, 1, 2}), *last.categoryLists().at(1));
}

TEST(CategoryManager, Renaming)
{
  CategoryManager m = threeCategories();
  EXPECT_TRUE(m.renameCategory(1, "Bee"));
  int category = -1;
  ASSERT_TRUE(m.getCategoryName("Bee", &category));
  EXPECT_EQ(1, category);
  EXPECT_FALSE(m.getCategoryName("B", &category));
  // A name already in use is refused, even when it is the category's own current name.
  EXPECT_FALSE(m.renameCategory(1, "Bee"));
  EXPECT_FALSE(m.renameCategory(1, "A"));
  EXPECT_FALSE(m.renameCategory(1, ""));

  EXPECT_TRUE(m.renameCategoryValue(1, 0, "Bee x"));
  int value = -1;
  ASSERT_TRUE(m.getCategoryNameAndValue("Bee", "Bee x", &category, &value));
  EXPECT_EQ(0, value);
  EXPECT_EQ("Bee x", m.getCategoryValueString(1, 0));
  EXPECT_FALSE(m.renameCategoryValue(1, 0, "By"));
  testing::internal::CaptureStderr();
  // A reserved value cannot be renamed. An int that names nothing is reported on stderr as well as
  // refused, unlike a name that is taken or empty.
  EXPECT_FALSE(m.renameCategoryValue(1, -2, "Nothing"));
  EXPECT_EQ("ERROR:  Unexpected value.\n", testing::internal::GetCapturedStderr());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(m.renameCategory(5, "Five"));
  EXPECT_EQ("ERROR:  Unexpected value.\n", testing::internal::GetCapturedStderr());
}

TEST(CategoryManager, EmptyValueTextIsReportedAndKept)
{
  CategoryStrings strings("S");
  testing::internal::CaptureStderr();
  strings.appendValueString("");
  EXPECT_EQ("ERROR:  Unexpected empty string.\n", testing::internal::GetCapturedStderr());
  EXPECT_EQ(1u, strings.values().size());
}

TEST(CategoryManager, CopiesAreDeepAndIndependent)
{
  CategoryManager source = threeCategories();
  CategoryManager assigned;
  assigned = source;
  const CategoryManager copied(source);
  // Both copies exist before the source changes. If they shared its strings, they would now see
  // the renumbering or "Bnew" in B.
  source.removeCategory(0);
  source.addAndGetCategoryNameAndValue("B", "Bnew", nullptr, nullptr);
  for (const CategoryManager* m : std::vector<const CategoryManager*>{&assigned, &copied})
  {
    ASSERT_EQ(3u, m->size());
    EXPECT_EQ("A", m->getCategoryNameString(0));
    EXPECT_EQ((std::vector<std::string>{"Bx", "By", "Bz"}), values(*m, 1));
    int category = -1;
    int value = -1;
    EXPECT_TRUE(m->getCategoryNameAndValue("C", "Cz", &category, &value));
    EXPECT_EQ(2, category);
    EXPECT_EQ(2, value);
  }
  CategoryManager& self = assigned;
  // An assignment that cleared its own lists before copying would empty the manager here.
  assigned = self;
  EXPECT_EQ(3u, assigned.size());
  EXPECT_EQ("Bz", assigned.getCategoryValueString(1, 2));
}
}
