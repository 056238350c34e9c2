// The entity strings manager: repeats suppressed, refused writes offered again,
// against the stand-in host's journal and with a recording subclass.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "pluginutils/EntityStringsManager.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using PUEntityStrings::EntityStringsManager;

// Checks which strings reach the host when the same entity data is sent again and again. Some
// tests send category data to the host and count what its journal holds; the others replace the
// two write hooks with a recorder, so the exact writes and their order can be compared. A send
// answers true when a point was written and false when it was held back or refused. What the
// manager remembers from one send decides the next, so the calls within a test depend on their
// order.
constexpr int CATEGORY_SERVICE = 247;

class EntityStringsHostTest : public korvStandin::HostFixture
{
protected:
  unsigned long platform(const std::string& name)
  {
    PIData::PIPlatformHeader header;
    header.name = name;
    return PIData::createPlatform(&header, nullptr);
  }
  std::size_t categoryCalls() { return journal().withId(CATEGORY_SERVICE).size(); }
};

TEST_F(EntityStringsHostTest, RepeatsAreNotSentUntilTheEntityIsForgotten)
{
  const unsigned long id = platform("alpha");
  EntityStringsManager strings;
  // Cleared after the platform is made, so the counts below cover the sends alone.
  journal().clear();
  EXPECT_TRUE(strings.sendCD(id, 1.0, "Type", "Ship"));
  EXPECT_EQ(1u, categoryCalls());
  EXPECT_FALSE(strings.sendCD(id, 2.0, "Type", "Ship"));
  EXPECT_EQ(1u, categoryCalls());
  // Dropping the entity's memory does not touch the host's data: the point sent at 1.0 is still
  // there when the points are read back.
  strings.removeEntity(id);
  EXPECT_TRUE(strings.sendCD(id, 3.0, "Type", "Ship"));
  EXPECT_EQ(2u, categoryCalls());
  std::vector<PIData::PICategoryDataPoint> points;
  PIData::retrieveAllCategoryData(id, &points);
  // Two points for three sends, since the repeat at 2.0 never reached the host.
  ASSERT_EQ(2u, points.size());
  EXPECT_EQ("Ship", points.back().value);
}

TEST_F(EntityStringsHostTest, APointTheHostRefusedIsOfferedAgain)
{
  EntityStringsManager strings;
  const unsigned long first = platform("alpha");
  // The host numbers its entities in order: the next one is not known yet.
  EXPECT_FALSE(strings.sendCD(first + 1, 1.0, "Type", "Ship"));
  const unsigned long second = platform("bravo");
  // Guards the premise: the id refused above must be the one the second platform got, or the later
  // success would prove nothing about a refused value.
  ASSERT_EQ(first + 1, second);
  journal().clear();
  // Once the entity exists the same value is written.
  EXPECT_TRUE(strings.sendCD(second, 1.0, "Type", "Ship"));
  EXPECT_EQ(1u, categoryCalls());
  EXPECT_FALSE(strings.sendCD(second, 2.0, "Type", "Ship"));
  EXPECT_EQ(1u, categoryCalls());
}

// Records every write; refuses while `refuse` is set.
class RecordingStrings : public EntityStringsManager
{
public:
  std::vector<std::string> written;
  bool refuse = false;

protected:
  int writeCD_(unsigned long id, const PIData::PICategoryDataPoint* point) override
  {
    // Recorded before the answer is given, so refused writes appear in the list too. An entry
    // reads like "1 Type=Ship".
    written.push_back(std::to_string(id) + " " + point->category + "=" + point->value);
    // A non-zero answer counts as a refusal, and sendCD then returns false.
    return refuse ? 1 : 0;
  }
  int writeGD_(unsigned long id, const PIData::PIGenericDataPoint* point) override
  {
    // The colon sets generic entries apart from category entries, which use an equals sign.
    written.push_back(std::to_string(id) + " " + point->tag + ":" + point->data);
    return refuse ? 1 : 0;
  }
};

TEST(EntityStrings, ChangesAreWrittenRepeatsAreNot)
{
  RecordingStrings s;
  EXPECT_TRUE(s.sendCD(1, 0.0, "Type", "Ship"));
  EXPECT_FALSE(s.sendCD(1, 5.0, "Type", "Ship"));
  EXPECT_TRUE(s.sendCD(1, 6.0, "Type", "Sub"));
  // Only the latest value is remembered. Ship was sent before, but Sub has replaced it, so Ship
  // counts as a change again.
  EXPECT_TRUE(s.sendCD(1, 7.0, "Type", "Ship"));
  EXPECT_TRUE(s.sendCD(2, 7.0, "Type", "Ship"));
  EXPECT_EQ((std::vector<std::string>{"1 Type=Ship", "1 Type=Sub", "1 Type=Ship", "2 Type=Ship"}), s.written);
}

TEST(EntityStrings, GenericDataIgnoresTimeAndExpiry)
{
  RecordingStrings s;
  EXPECT_TRUE(s.sendGD(1, 0.0, -1.0, "Model", "F-16"));
  EXPECT_FALSE(s.sendGD(1, 3.0, 10.0, "Model", "F-16"));
  // Unlike a category value, an empty generic value is written. An empty tag, as in the next call,
  // is not.
  EXPECT_TRUE(s.sendGD(1, 3.0, 10.0, "Model", ""));
  EXPECT_FALSE(s.sendGD(1, 3.0, 10.0, "", "x"));
  EXPECT_EQ((std::vector<std::string>{"1 Model:F-16", "1 Model:"}), s.written);
}

TEST(EntityStrings, EmptyTextsAreNotWrittenButAnEmptyValueIsRemembered)
{
  RecordingStrings s;
  EXPECT_TRUE(s.sendCD(1, 0.0, "Type", "Ship"));
  EXPECT_FALSE(s.sendCD(1, 1.0, "", "Ship"));
  // Nothing is written, yet the empty value replaces Ship in the memory; that is why the same Ship
  // goes out again at 2.0.
  EXPECT_FALSE(s.sendCD(1, 1.0, "Type", ""));
  EXPECT_TRUE(s.sendCD(1, 2.0, "Type", "Ship"));
  EXPECT_EQ((std::vector<std::string>{"1 Type=Ship", "1 Type=Ship"}), s.written);
}

TEST(EntityStrings, RefusedWritesAreForgottenToThePreviousValue)
{
  RecordingStrings s;
  EXPECT_TRUE(s.sendCD(1, 0.0, "Type", "Ship"));
  s.refuse = true;
  EXPECT_FALSE(s.sendCD(1, 1.0, "Type", "Sub"));
  // Color had no earlier value to go back to, so after the refusal it is unknown again and Red is
  // sent as new.
  EXPECT_FALSE(s.sendCD(1, 1.0, "Color", "Red"));
  s.refuse = false;
  // Still remembered as Ship: Ship is not sent again, Sub and Red are.
  EXPECT_FALSE(s.sendCD(1, 2.0, "Type", "Ship"));
  EXPECT_TRUE(s.sendCD(1, 2.0, "Type", "Sub"));
  EXPECT_TRUE(s.sendCD(1, 2.0, "Color", "Red"));
  std::vector<unsigned long> ids;
  // hasCD lists entities whose remembered value differs from the one given. Entity 1 now remembers
  // Sub, so asking for Ship yields 1.
  s.hasCD("Type", "Ship", ids);
  EXPECT_EQ((std::vector<unsigned long>{1}), ids);
}

TEST(EntityStrings, FilterOffWritesEveryPoint)
{
  RecordingStrings s;
  s.sendCD(1, 0.0, "Type", "Ship");
  s.setFilter(false);
  EXPECT_FALSE(s.filter());
  EXPECT_TRUE(s.sendCD(1, 1.0, "Type", "Ship"));
  // Values are remembered even while the filter is off: entity 2 is first seen here, and its
  // repeat is held back once the filter is on.
  EXPECT_TRUE(s.sendCD(2, 1.0, "Type", "Ship"));
  s.setFilter(true);
  EXPECT_FALSE(s.sendCD(1, 2.0, "Type", "Ship"));
  EXPECT_FALSE(s.sendCD(2, 2.0, "Type", "Ship"));
  EXPECT_EQ(3u, s.written.size());
}

TEST(EntityStrings, HasListsEntitiesRememberingAnotherValue)
{
  RecordingStrings s;
  s.sendCD(1, 0.0, "Type", "Ship");
  s.sendCD(2, 0.0, "Type", "Sub");
  s.sendCD(3, 0.0, "Color", "Red");
  s.sendGD(2, 0.0, -1.0, "Model", "A");
  s.sendGD(3, 0.0, -1.0, "Model", "");
  // The 99 put in beforehand shows that results are appended and the caller's list is not emptied.
  std::vector<unsigned long> ids = {99};
  s.hasCD("Type", "Ship", ids);
  EXPECT_EQ((std::vector<unsigned long>{99, 2}), ids);
  ids.clear();
  s.hasCD("Type", "", ids);
  EXPECT_TRUE(ids.empty());
  // An empty value is a real value for generic data: entity 3 remembers "" and matches, entity 2
  // remembers "A" and is listed. The category query above finds nothing for an empty value.
  s.hasGD("Model", "", ids);
  EXPECT_EQ((std::vector<unsigned long>{2}), ids);
  s.clearAll();
  ids.clear();
  s.hasCD("Type", "Ship", ids);
  EXPECT_TRUE(ids.empty());
  // An id that was never sent must be accepted without disturbing the manager.
  s.removeEntity(12345);
  EXPECT_TRUE(s.sendCD(1, 9.0, "Type", "Ship"));
}
}
