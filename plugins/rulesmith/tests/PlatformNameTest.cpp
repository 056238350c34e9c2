// Platform names from category data: the call-sign generic data written for a
// platform over the spans in which its category data pass the filter.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/PIDataServices.h"
#include "pluginutils/CategoryData.h"
#include "pluginutils/Manager.h"
#include "plugins/rulesmith/PlatformConfigKeywords.h"
#include "plugins/rulesmith/PlatformName.h"
#include "plugins/rulesmith/tests/RulesmithTest.h"

namespace
{
using PlatformConfigPlugin::PlatformName;
// A multimap, because one category has an entry for each of its values. An entry pairs the value
// with whether it is checked.
typedef std::multimap<std::string, PlatformName::Entry> Selections;

class PlatformNameTest : public rulesTest::RulesmithTest
{
protected:
  // Categories and values are registered by hand, since these tests do not sync the filter manager
  // with the scenario. A value used in a test has to be listed here.
  void SetUp() override
  {
    RulesmithTest::SetUp();
    for (const char* side : {"Blue", "Red", "Green"})
      filters.categoryManager()->addAndGetCategoryNameAndValue("Side", side, nullptr, nullptr);
    for (const char* name : {"ALPHA", "BRAVO"})
      filters.categoryManager()->addAndGetCategoryNameAndValue("Callsign", name, nullptr, nullptr);
  }

  // The platform's call-sign data as "NAME@time", in the order written.
  std::vector<std::string> callSigns(unsigned long id)
  {
    std::vector<std::string> out;
    for (const auto& item : scenario().genericData(id))
    {
      if (item.tag == PlatformConfigPlugin::KORVID_GD_CALLSIGN)
      {
        // Call signs are expected without an end time, so each one holds until the next is
        // written.
        EXPECT_EQ(item.expireTime, -1.0);
        out.push_back(item.data + "@" + std::to_string(static_cast<int>(item.time)));
      }
    }
    return out;
  }

  // Applies a renamer on "Callsign" passing Blue (Red and Green listed, unchecked).
  void applyBlue(const std::vector<unsigned long>& ids)
  {
    // One renamer serves all the given platforms in turn, which lets a test find state carried
    // over from one to the next.
    PlatformName renamer(filters);
    renamer.setFilter("Callsign", Selections{{"Side", {"Blue", true}}, {"Side", {"Red", false}},
                                             {"Side", {"Green", false}}});
    for (unsigned long id : ids)
      renamer.apply(id);
  }

  PUCategoryFilter::Manager filters;
};

TEST_F(PlatformNameTest, NamesAreWrittenWhileTheFilterPasses)
{
  // Sides and names are pairs of time and value; written is the expected call-sign data in the
  // form callSigns answers.
  struct Case
  {
    const char* name;
    std::vector<std::pair<double, std::string>> sides;
    std::vector<std::pair<double, std::string>> names;
    std::vector<std::string> written;
  };
  // A name is written when it starts while the filter passes, or when the filter starts passing
  // while the name is current. In "passes again at 70", ALPHA goes out at 10, BRAVO is held back
  // at 50 because the side is Red, and is written at 70. Changes at the same time count before the
  // name: at 20, Red to Blue lets ALPHA through and Blue to Red stops it.
  const Case cases[] = {
      {"passing throughout", {{0, "Blue"}}, {{10, "ALPHA"}, {50, "BRAVO"}}, {"ALPHA@10", "BRAVO@50"}},
      {"stops passing at 30", {{0, "Blue"}, {30, "Red"}}, {{10, "ALPHA"}, {50, "BRAVO"}}, {"ALPHA@10"}},
      {"passes again at 70",
       {{0, "Blue"}, {30, "Red"}, {70, "Blue"}},
       {{10, "ALPHA"}, {50, "BRAVO"}},
       {"ALPHA@10", "BRAVO@70"}},
      {"a name and a change at one time", {{0, "Red"}, {20, "Blue"}}, {{20, "ALPHA"}}, {"ALPHA@20"}},
      {"a name at the time the filter stops passing", {{0, "Blue"}, {20, "Red"}}, {{20, "ALPHA"}}, {}},
      {"a name before every change", {{30, "Red"}, {40, "Blue"}}, {{10, "ALPHA"}}, {"ALPHA@40"}},
      {"the same name twice", {{0, "Blue"}}, {{10, "ALPHA"}, {20, "ALPHA"}}, {"ALPHA@10"}},
      {"never passing", {{0, "Red"}}, {{10, "ALPHA"}}, {}},
      {"names given out of time order", {{0, "Blue"}}, {{50, "BRAVO"}, {10, "ALPHA"}}, {"ALPHA@10", "BRAVO@50"}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A platform of its own for each case keeps the data of earlier cases out of the result.
    const unsigned long id = platform(c.name);
    // Sides go in before names whatever their times, so the renamer has to bring the two series
    // together by time itself.
    for (const auto& side : c.sides)
      category(id, side.first, "Side", side.second);
    for (const auto& name : c.names)
      category(id, name.first, "Callsign", name.second);
    applyBlue({id});
    EXPECT_EQ(callSigns(id), c.written);
  }
}

// Old call signs must go before the first new one, since they share a tag, and only once, or the
// second write would cost the platform its first name.
TEST_F(PlatformNameTest, EarlierCallSignsGoOnceBeforeTheFirstWrite)
{
  const unsigned long id = platform("A");
  category(id, 0, "Side", "Blue");
  category(id, 10, "Callsign", "ALPHA");
  category(id, 50, "Callsign", "BRAVO");
  PIData::PIGenericDataPoint old;
  old.time = 0;
  old.expireTime = -1.0;
  old.tag = PlatformConfigPlugin::KORVID_GD_CALLSIGN;
  old.data = "OLD";
  ASSERT_EQ(0, PIData::createGenericData(id, &old));
  // The same point is stored again under another tag, to show that the deletion is limited to call
  // signs.
  old.tag = "Other";
  ASSERT_EQ(0, PIData::createGenericData(id, &old));

  // The setup creates objects as well, so the journal is cleared to leave only the renamer's
  // requests.
  journal().clear();
  applyBlue({id});
  EXPECT_EQ(callSigns(id), (std::vector<std::string>{"ALPHA@10", "BRAVO@50"}));
  EXPECT_EQ(scenario().genericData(id).front().tag, "Other");
  // One deletion, then the two writes.
  std::vector<int> ids;
  for (int service : journal().ids())
  {
    if (service == PIData::PI_SERVICE_DELETE_GENERIC_DATA || service == PIData::PI_SERVICE_CREATE_OBJECT)
      ids.push_back(service);
  }
  EXPECT_EQ(ids, (std::vector<int>{PIData::PI_SERVICE_DELETE_GENERIC_DATA, PIData::PI_SERVICE_CREATE_OBJECT,
                                   PIData::PI_SERVICE_CREATE_OBJECT}));
}

// The old call sign is deleted only when a new one is about to be written. Each platform here
// lacks names, side or both, so no write comes up and OLD@0 stays.
TEST_F(PlatformNameTest, PlatformsWithoutNamesOrFilterDataAreLeftAlone)
{
  const unsigned long noName = platform("no name");
  category(noName, 0, "Side", "Blue");
  const unsigned long noSide = platform("no side");
  category(noSide, 10, "Callsign", "ALPHA");
  const unsigned long nothing = platform("nothing");
  PIData::PIGenericDataPoint old;
  old.time = 0;
  old.expireTime = -1.0;
  old.tag = PlatformConfigPlugin::KORVID_GD_CALLSIGN;
  old.data = "OLD";
  for (unsigned long id : {noName, noSide, nothing})
    ASSERT_EQ(0, PIData::createGenericData(id, &old));
  applyBlue({noName, noSide, nothing});
  for (unsigned long id : {noName, noSide, nothing})
    EXPECT_EQ(callSigns(id), std::vector<std::string>{"OLD@0"});

  // No selection at all: no filter category, so nothing is touched.
  const unsigned long full = platform("full");
  // This platform has both a side and a name and would get ALPHA@10 with Blue checked, so the
  // empty result is due to the empty selection.
  category(full, 0, "Side", "Blue");
  category(full, 10, "Callsign", "ALPHA");
  PlatformName renamer(filters);
  renamer.setFilter("Callsign", Selections{});
  renamer.apply(full);
  EXPECT_TRUE(callSigns(full).empty());
}

// The renamer skips a name equal to the last one written, and that memory has to start anew for
// each platform. Both share ALPHA, so if it were kept, the second would get no call sign.
TEST_F(PlatformNameTest, EachPlatformStartsWithoutALastName)
{
  const unsigned long first = platform("first");
  const unsigned long second = platform("second");
  for (unsigned long id : {first, second})
  {
    category(id, 0, "Side", "Blue");
    category(id, 10, "Callsign", "ALPHA");
  }
  applyBlue({first, second});
  EXPECT_EQ(callSigns(first), std::vector<std::string>{"ALPHA@10"});
  EXPECT_EQ(callSigns(second), std::vector<std::string>{"ALPHA@10"});
}
}
