// Global options, named settings and the overlay format.

#include <limits>

#include "framework/display/PIKorvidSettings.h"
#include "framework/display/tests/DisplayServicesTest.h"

namespace
{
using namespace displayTest;
using namespace PIKorvid;

// Options are passed by number, and that number travels as the second int of the record: reading
// this one sends {0, 15}, setting it sends {1, 15}. The option's value goes in the doubles, not
// the ints.
const KorvOptionName_t kLiveWindow = static_cast<KorvOptionName_t>(15);
const KorvOptionName_t kOther = static_cast<KorvOptionName_t>(3);

// Runs each settings wrapper twice from one table, once against the bound host and once with none.
// The later tests look at what the table cannot show in one row: how a stored double reads as an
// int or a bool, and that a named setting keeps the type it was first given.
class SettingsTest : public DisplayServicesTest
{
protected:
  // The rows run in order against one host, so a getter row reads what an earlier setter row
  // stored: "count" answers -7 only because the setter came first. Adding, moving or dropping a
  // row can change the answers of those after it.
  std::vector<WrapperCase> rows()
  {
    // A row gives the call, the service id, the record's ints, doubles, strings and pointers, then
    // the answer with a host and the answer without one. The first int picks the operation. Named
    // setters carry a preset status of 1 as their last int, while getters carry the caller's
    // default, as in {8, 5}. A color travels as a signed int, so 0xFF0000FF is sent as -16776961
    // and read back as 4278190335.
    return {
        {"getKorvOption never set", [] { return text(getKorvOption(kLiveWindow)); }, 423, RecordKind::CatchAll, {0, 15},
         {0.0}, {}, {}, "0", "0"},
        {"setKorvOption", none([] { setKorvOption(kLiveWindow, 86400.0); }), 423, RecordKind::CatchAll, {1, 15},
         {86400.0}, {}, {}, "", ""},
        {"getKorvOption", [] { return text(getKorvOption(kLiveWindow)); }, 423, RecordKind::CatchAll, {0, 15}, {0.0},
         {}, {}, "86400", "0"},
        {"setKorvOptionInt", none([] { setKorvOptionInt(kOther, -3); }), 423, RecordKind::CatchAll, {1, 3}, {-3.0}, {},
         {}, "", ""},
        {"getKorvOptionInt", [] { return text(getKorvOptionInt(kOther)); }, 423, RecordKind::CatchAll, {0, 3}, {0.0},
         {}, {}, "-3", "0"},
        {"setKorvOptionBool", none([] { setKorvOptionBool(kOther, true); }), 423, RecordKind::CatchAll, {1, 3}, {1.0},
         {}, {}, "", ""},
        {"getKorvOptionBool", [] { return text(getKorvOptionBool(kOther)); }, 423, RecordKind::CatchAll, {0, 3}, {0.0},
         {}, {}, "true", "false"},
        {"setSettingsValueStr", [] { return text(setSettingsValueStr("units", "metric")); }, 423, RecordKind::CatchAll,
         {2, 1}, {}, {"units", "metric"}, {}, "0", "1"},
        {"getSettingsValueStr", [] { return getSettingsValueStr("units", "none"); }, 423, RecordKind::CatchAll, {7}, {},
         {"units", "none"}, {}, "metric", "none"},
        {"setSettingsValueInt", [] { return text(setSettingsValueInt("count", -7)); }, 423, RecordKind::CatchAll,
         {3, -7, 1}, {}, {"count"}, {}, "0", "1"},
        {"getSettingsValueInt", [] { return text(getSettingsValueInt("count", 5)); }, 423, RecordKind::CatchAll, {8, 5},
         {}, {"count"}, {}, "-7", "5"},
        {"setSettingsValueDouble", [] { return text(setSettingsValueDouble("scale", 2.5)); }, 423, RecordKind::CatchAll,
         {4, 1}, {2.5}, {"scale"}, {}, "0", "1"},
        {"getSettingsValueDouble", [] { return text(getSettingsValueDouble("scale", 1.0)); }, 423, RecordKind::CatchAll,
         {9}, {1.0}, {"scale"}, {}, "2.5", "1"},
        {"setSettingsValueBool", [] { return text(setSettingsValueBool("grid", true)); }, 423, RecordKind::CatchAll,
         {5, 1, 1}, {}, {"grid"}, {}, "0", "1"},
        {"getSettingsValueBool", [] { return text(getSettingsValueBool("grid", false)); }, 423, RecordKind::CatchAll,
         {10, 0}, {}, {"grid"}, {}, "true", "false"},
        {"setSettingsValueColor", [] { return text(setSettingsValueColor("ink", 0xFF0000FFu)); }, 423,
         RecordKind::CatchAll, {6, -16776961, 1}, {}, {"ink"}, {}, "0", "1"},
        {"getSettingsValueColor", [] { return text(getSettingsValueColor("ink", 7u)); }, 423, RecordKind::CatchAll,
         {11, 7}, {}, {"ink"}, {}, "4278190335", "7"},
        {"setSettingsValueInt of a string setting", [] { return text(setSettingsValueInt("units", 1)); }, 423,
         RecordKind::CatchAll, {3, 1, 1}, {}, {"units"}, {}, "1", "1"},
        {"getSettingsValueInt of a string setting", [] { return text(getSettingsValueInt("units", 9)); }, 423,
         RecordKind::CatchAll, {8, 9}, {}, {"units"}, {}, "9", "9"},
        {"setSettingsValueStr without a name", [] { return text(setSettingsValueStr("", "x")); }, 423,
         RecordKind::CatchAll, {2, 1}, {}, {"", "x"}, {}, "1", "1"},
        {"doesSettingExist", [] { return text(doesSettingExist("grid")); }, 423, RecordKind::CatchAll, {12, 0}, {},
         {"grid"}, {}, "true", "false"},
        {"doesSettingExist of a missing setting", [] { return text(doesSettingExist("nope")); }, 423,
         RecordKind::CatchAll, {12, 0}, {}, {"nope"}, {}, "false", "false"},
        {"setKorvOverlayFormat", none([] { setKorvOverlayFormat(static_cast<PIKorvOverlayInfo_t>(6)); }), 421,
         RecordKind::CatchAll, {0, 6}, {}, {}, {}, "", ""},
        {"setKorvOverlayTimeFormat", none([] { setKorvOverlayTimeFormat(static_cast<PIKorvOverlayTimeFormat_t>(2)); }),
         421, RecordKind::CatchAll, {1, 2}, {}, {}, {}, "", ""},
        {"showHeadingCompass", none([] { showHeadingCompass(true); }), 421, RecordKind::CatchAll, {2, 1}, {}, {}, {},
         "", ""},
        {"showWindCompass", none([] { showWindCompass(false); }), 421, RecordKind::CatchAll, {3, 0}, {}, {}, {}, "",
         ""},
        {"getKorvOverlayFormat", [] { return text(static_cast<int>(getKorvOverlayFormat())); }, 421,
         RecordKind::CatchAll, {4}, {}, {}, {kAnyAddress}, "6", "0"},
        {"getKorvOverlayTimeFormat", [] { return text(static_cast<int>(getKorvOverlayTimeFormat())); }, 421,
         RecordKind::CatchAll, {5}, {}, {}, {kAnyAddress}, "2", "0"},
    };
  }
};

// Besides the records, this covers refusals: an int written to the string setting "units" gives
// status 1, and reading it as an int gives the default 9.
TEST_F(SettingsTest, WrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  expectRequests(rows());
  // The compass calls return nothing and have no getter row, so their effect is read from the
  // host's own overlay state.
  EXPECT_TRUE(display().settings().overlay().headingCompass);
  EXPECT_FALSE(display().settings().overlay().windCompass);
}

// With no host nothing is stored, so a getter gives its default even after the setter row: "count"
// answers 5, not -7, and the setters answer their preset 1.
TEST_F(SettingsTest, WrappersAnswerTheirPresetsWithNoHost) { expectPresets(rows()); }

// The int and bool calls use the same operations as the double ones, so an option holds one double
// and the other types are views of it.
TEST_F(SettingsTest, IntegerAndBooleanViewsOfAnOption)
{
  // In C++, converting NaN or an out-of-range double to int is undefined, so these values need
  // explicit handling before the cast.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Fractions are cut toward zero, so -2.9 reads as -2 and not -3. The bool view is true for any
  // value that differs from zero, which makes -0.0 false. The lowest int is spelled -2147483647 -
  // 1 because 2147483648 does not fit an int.
  const struct
  {
    double value;
    int asInt;
    bool asBool;
  } cases[] = {
      {2.9, 2, true},
      {-2.9, -2, true},
      {0.0, 0, false},
      {-0.0, 0, false},
      {2147483647.0, 2147483647, true},
      {1e12, 2147483647, true},  // beyond the int range: its nearest end
      {-1e12, -2147483647 - 1, true},
      {inf, 2147483647, true},
      {-inf, -2147483647 - 1, true},
      {nan, 0, true},  // NaN is no number to truncate; it still counts as set
  };
  for (const auto& c : cases)
  {
    // One option is overwritten in each round, so both views read the value just set.
    setKorvOption(kOther, c.value);
    EXPECT_EQ(getKorvOptionInt(kOther), c.asInt) << c.value;
    EXPECT_EQ(getKorvOptionBool(kOther), c.asBool) << c.value;
  }
}

TEST_F(SettingsTest, ASettingKeepsItsType)
{
  // The rest of the test needs "flag" stored as a bool, so a failure here ends it.
  ASSERT_EQ(setSettingsValueBool("flag", true), 0);
  // The refused writes run inside the capture because a refusal also prints a message, which is
  // checked below.
  const std::string said = console([] {
    EXPECT_EQ(setSettingsValueInt("flag", 0), 1);
    EXPECT_EQ(setSettingsValueColor("flag", 0u), 1);
    EXPECT_EQ(setSettingsValueStr("flag", "false"), 1);
    EXPECT_EQ(setSettingsValueDouble("flag", 0.0), 1);
  });
  EXPECT_NE(said.find("setting \"flag\" holds a value of type bool, not int"), std::string::npos) << said;
  // The refused writes carried 0, 0, "false" and 0.0, so any of them getting through as a bool
  // would show here. The default is false, so true can only come from the stored value.
  EXPECT_TRUE(getSettingsValueBool("flag", false));
  EXPECT_EQ(getSettingsValueStr("flag", "default"), "default") << "a getter of another type finds nothing";
  EXPECT_EQ(setSettingsValueBool("flag", false), 0) << "the same type may change its value";
  // The default is now true, so false proves the second write was stored.
  EXPECT_FALSE(getSettingsValueBool("flag", true));
}
}
