// The plot and plot-pair setting commands against the stand-in plotting host, and
// their kind tables against the schema.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/unknown_field_set.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "RemoteApiLibrary/plotting/tests/PlottingTestSupport.h"
#include "RemoteApiLibrary/plotting/PlottingCommands.h"

namespace {

using namespace plottingTest;
using RemoteApiLibrary::SettingKinds;
using RemoteApiLibrary::SettingType;

// Checks the commands that read and write plot and pair settings, and the tables that give each
// setting its kind: text, boolean, colour, real or integer. The table tests need no host and
// compare the tables with the schema's enums. The command tests then show how the kind selects
// both the value field and the host request, how a batch ends at its first bad option, and how
// undeclared numbers are refused. This helper builds the reply for that last case.
std::string invalidValue(const std::string& field)
{
  return "response { returnCode: RETURN_INVALID_ARGUMENTS description: \"Command failed, invalid value for "
         "argument: " +
         field + "\" }";
}

// The declared numbers of an enum that have no row in the table.
std::set<int> missing(const SettingKinds& kinds, const google::protobuf::EnumDescriptor& type)
{
  std::set<int> out;
  // Goes through the schema, not the table, so a setting newly added to the enum without a row
  // shows up in the result.
  for (int i = 0; i < type.value_count(); ++i)
    if (kinds.find(type.value(i)->number()) == nullptr)
      out.insert(type.value(i)->number());
  return out;
}

std::map<SettingType, int> perKind(const SettingKinds& kinds)
{
  std::map<SettingType, int> out;
  // A kind without rows gets no entry in the map. Comparing whole maps therefore also catches a
  // row of an unexpected kind, not just a wrong count.
  for (std::size_t i = 0; i < kinds.size; ++i)
    ++out[kinds.rows[i].type];
  return out;
}

TEST(SettingKindTables, EveryDeclaredSettingButThreeHasOneKind)
{
  const SettingKinds& plot = RemoteApiLibrary::plotSettingKinds();
  const SettingKinds& pair = RemoteApiLibrary::pairSettingKinds();
  // The totals agree with the counts per kind below: 14 + 31 + 21 + 28 + 28 = 122 and 4 + 16 + 5 +
  // 3 + 13 = 41. Adding a row means changing both the total and the count of its kind.
  EXPECT_EQ(122u, plot.size);
  EXPECT_EQ(41u, pair.size);
  // Together with 199 for pairs these are the three declared settings without a kind. Commands
  // that name one are answered with "unknown option".
  EXPECT_EQ((std::set<int>{61, 62}), missing(plot, *RemoteApi::PITavlix::PlotSetting_descriptor()));
  EXPECT_EQ((std::set<int>{199}), missing(pair, *RemoteApi::PITavlix::PlotPairSetting_descriptor()));
  // Every row names a declared setting of its own.
  for (const SettingKinds* kinds : {&plot, &pair})
    for (std::size_t i = 0; i < kinds->size; ++i)
      EXPECT_EQ(&kinds->rows[i], kinds->find(kinds->rows[i].setting)) << kinds->rows[i].setting;
  const std::map<SettingType, int> plotKinds = {{SettingType::TEXT, 14}, {SettingType::BOOLEAN, 31},
                                                {SettingType::COLOR, 21}, {SettingType::REAL, 28},
                                                {SettingType::INTEGER, 28}};
  const std::map<SettingType, int> pairKinds = {{SettingType::TEXT, 4},
                                                {SettingType::BOOLEAN, 16},
                                                {SettingType::COLOR, 5},
                                                {SettingType::REAL, 3},
                                                {SettingType::INTEGER, 13}};
  EXPECT_EQ(plotKinds, perKind(plot));
  EXPECT_EQ(pairKinds, perKind(pair));
  // Numbers outside the tables must give null, since the commands use that to recognise an unknown
  // option.
  EXPECT_EQ(nullptr, plot.find(-1));
  EXPECT_EQ(nullptr, plot.find(124));
  EXPECT_EQ(nullptr, pair.find(19));
  EXPECT_EQ(nullptr, pair.find(200));
}

class SettingCommandsTest : public PlottingCommandTest {
protected:
  // Each test starts with plot 1, named "A", and pair 5 on it. The pair's x column is the default
  // time column, because these tests are only about settings.
  void SetUp() override
  {
    PlottingCommandTest::SetUp();
    send("piTavlix { createPlot { name: \"A\" suppliedId: 1 } }");
    send("piTavlix { createPlotPair { plotId: 1 xColumn { } suppliedId: 5 } }");
  }
  // Looks the plot up by name and dereferences the result, so a test may use this only while a
  // plot named "A" exists.
  const korvStandin::Plot& plotA()
  {
    return *model().plotNamed("A");
  }
  // Sends a command whose argument carries an undeclared value; answers the reply.
  void expectRefused(RemoteApi::Command command, const std::string& reply)
  {
    // Drops the requests that SetUp caused; otherwise the check for no requests would count them.
    journal().clear();
    const RemoteApi::Response r = send(command);
    EXPECT_EQ(std::vector<std::string>{}, requests());
    // The expected reply is parsed and printed again, so both sides have the same formatting and
    // only their content is compared.
    EXPECT_EQ(commandTest::textOf(commandTest::responseOf(reply)), commandTest::textOf(r));
  }
};

TEST_F(SettingCommandsTest, PlotSettingsOfEveryKind)
{
  // Requests follow the order of the options. Text has its own pair of requests, 505.3 to set and
  // 505.1 to read, while the other four kinds share 505.2 and 505.0. A batch without options
  // succeeds without a request, but an unknown plot is still refused. The colour 4278255360 is
  // 0xff00ff00, beyond a signed int, and must come back unchanged.
  runRows(inTavlix({
      {"piTavlix { setPlotOption { plotId: 1 options { opt: PLOTSET_X_LABEL valueString: \"Range\" } options { "
       "opt: PLOTSET_SHOWN valueBool: false } options { opt: PLOTSET_BGCOLOR valueColor: 4278255360 } options { "
       "opt: PLOTSET_WIDTH valueDouble: 0.25 } options { opt: PLOTSET_UNITS_X valueInt: -3 } } }",
       {"505.3", "505.2", "505.2", "505.2", "505.2"}, OK},
      {"piTavlix { getPlotOption { plotId: 1 settings: PLOTSET_X_LABEL settings: PLOTSET_SHOWN settings: "
       "PLOTSET_BGCOLOR settings: PLOTSET_WIDTH settings: PLOTSET_UNITS_X settings: PLOTSET_NAME } }",
       {"505.1", "505.0", "505.0", "505.0", "505.0", "505.1"},
       "piTavlix { plotOptions { opt: PLOTSET_X_LABEL valueString: \"Range\" } plotOptions { opt: PLOTSET_SHOWN "
       "valueBool: false } plotOptions { opt: PLOTSET_BGCOLOR valueColor: 4278255360 } plotOptions { opt: "
       "PLOTSET_WIDTH valueDouble: 0.25 } plotOptions { opt: PLOTSET_UNITS_X valueInt: -3 } plotOptions { opt: "
       "PLOTSET_NAME valueString: \"A\" } }"},
      // Only the value field of the setting's kind is read.
      {"piTavlix { setPlotOption { plotId: 1 options { opt: PLOTSET_SHOWN valueBool: true valueString: \"no\" "
       "valueDouble: 7 } } }",
       {"505.2"}, OK},
      {"piTavlix { getPlotOption { plotId: 1 settings: PLOTSET_SHOWN } }", {"505.0"},
       "piTavlix { plotOptions { opt: PLOTSET_SHOWN valueBool: true } }"},
      {"piTavlix { getPlotOption { plotId: 1 } }", {}, "piTavlix { }"},
      {"piTavlix { setPlotOption { plotId: 1 } }", {}, OK},
      {"piTavlix { setPlotOption { plotId: 9 options { opt: PLOTSET_SHOWN valueBool: true } } }", {}, INVALID_PLOT},
      {"piTavlix { getPlotOption { plotId: 9 settings: PLOTSET_SHOWN } }", {}, INVALID_PLOT},
  }));
  // The host keeps settings that are not text as doubles, so true is stored as 1.0.
  EXPECT_EQ(1.0, plotA().options.at(RemoteApi::PITavlix::PLOTSET_SHOWN));
  // The valueString sent along with the boolean must not have been stored as text.
  EXPECT_EQ(0u, plotA().texts.count(RemoteApi::PITavlix::PLOTSET_SHOWN));
}

TEST_F(SettingCommandsTest, ABatchStopsAtTheFirstBadOption)
{
  // Options are applied one by one and not rolled back, and the index in the message counts from
  // 0. An integer given for the real PLOTSET_HEIGHT is a mismatch; it is not converted. In the
  // third row the last option has no value at all, yet the error names option 1, so checking
  // stopped there. A failed read still returns the values read before the bad setting.
  runRows(inTavlix({
      // The value field of another kind: nothing is set.
      {"piTavlix { setPlotOption { plotId: 1 options { opt: PLOTSET_NAME valueDouble: 3 } } }", {},
       failed("Failed to complete SetPlotOption; argument mismatch with option 0")},
      {"piTavlix { setPlotOption { plotId: 1 options { opt: PLOTSET_WIDTH valueDouble: 0.5 } options { opt: "
       "PLOTSET_HEIGHT valueInt: 3 } options { opt: PLOTSET_X valueDouble: 0.1 } } }",
       {"505.2"}, failed("Failed to complete SetPlotOption; argument mismatch with option 1")},
      // A setting without a kind: those before it stay applied, those after are not looked at.
      {"piTavlix { setPlotOption { plotId: 1 options { opt: PLOTSET_Y valueDouble: 0.5 } options { opt: "
       "PLOTSET_TIMEAXIS_Y valueBool: true } options { opt: PLOTSET_HEIGHT } } }",
       {"505.2"}, failed("Failed to complete SetPlotOption; unknown option specified at 1")},
      {"piTavlix { getPlotOption { plotId: 1 settings: PLOTSET_SHOWN settings: PLOTSET_SCROLLTIME settings: "
       "PLOTSET_NAME } }",
       {"505.0"},
       failed("Failed to complete GetPlotOption; unknown option specified at 1") +
           " piTavlix { plotOptions { opt: PLOTSET_SHOWN valueBool: false } }"},
  }));
  // The name was sent with a valueDouble, so it must be unchanged.
  EXPECT_EQ("A", plotA().name);
  EXPECT_EQ(0.5, plotA().options.at(RemoteApi::PITavlix::PLOTSET_WIDTH));
  EXPECT_EQ(0.5, plotA().options.at(RemoteApi::PITavlix::PLOTSET_Y));
  // PLOTSET_X came after the mismatch in its batch, so the host must have no value for it, while
  // PLOTSET_WIDTH before it was kept.
  EXPECT_EQ(0u, plotA().options.count(RemoteApi::PITavlix::PLOTSET_X));
}

TEST_F(SettingCommandsTest, PairSettingsOfEveryKind)
{
  // The same rules as for plots, through the 506 requests. Pair 6 is refused even with no options
  // to set, so the pair id is checked before the options.
  runRows(inTavlix({
      {"piTavlix { setPairOption { pairId: 5 opt { opt: PAIRSET_ICON_NAME valueString: \"jet\" } opt { opt: "
       "PAIRSET_SHOWN valueBool: true } opt { opt: PAIRSET_LINECOLOR valueColor: 16711935 } opt { opt: "
       "PAIRSET_LINEWIDTH valueDouble: 1.5 } opt { opt: PAIRSET_DRAWORDER valueInt: 4 } } }",
       {"506.3", "506.2", "506.2", "506.2", "506.2"}, OK},
      {"piTavlix { getPairOption { pairId: 5 opt: PAIRSET_ICON_NAME opt: PAIRSET_SHOWN opt: PAIRSET_LINECOLOR opt: "
       "PAIRSET_LINEWIDTH opt: PAIRSET_DRAWORDER } }",
       {"506.1", "506.0", "506.0", "506.0", "506.0"},
       "piTavlix { pairOptions { opt: PAIRSET_ICON_NAME valueString: \"jet\" } pairOptions { opt: PAIRSET_SHOWN "
       "valueBool: true } pairOptions { opt: PAIRSET_LINECOLOR valueColor: 16711935 } pairOptions { opt: "
       "PAIRSET_LINEWIDTH valueDouble: 1.5 } pairOptions { opt: PAIRSET_DRAWORDER valueInt: 4 } }"},
      // The vertical flip has no kind.
      {"piTavlix { getPairOption { pairId: 5 opt: PAIRSET_SHOWN opt: PAIRSET_ICON_FLIPVERT } }", {"506.0"},
       failed("Failed to complete GetPairOption; unknown option specified at 1") +
           " piTavlix { pairOptions { opt: PAIRSET_SHOWN valueBool: true } }"},
      {"piTavlix { setPairOption { pairId: 5 opt { opt: PAIRSET_ICON_FLIPVERT valueBool: true } } }", {},
       failed("Failed to complete SetPairOption; unknown option specified at 0")},
      {"piTavlix { setPairOption { pairId: 5 opt { opt: PAIRSET_SHOWN valueInt: 0 } } }", {},
       failed("Failed to complete SetPairOption; argument mismatch with option 0")},
      {"piTavlix { getPairOption { pairId: 5 } }", {}, "piTavlix { }"},
      {"piTavlix { getPairOption { pairId: 6 opt: PAIRSET_SHOWN } }", {}, INVALID_PAIR},
      {"piTavlix { setPairOption { pairId: 6 } }", {}, INVALID_PAIR},
  }));
}

// Undeclared setting numbers are refused before any host call, not dropped.
TEST_F(SettingCommandsTest, UndeclaredSettingNumbersAreRefused)
{
  // The declared PLOTSET_SHOWN would cause a host request by itself. Expecting none shows that the
  // whole command is checked before the first setting is read.
  RemoteApi::Command plot = commandTest::commandOf("piTavlix { getPlotOption { plotId: 1 settings: PLOTSET_SHOWN } }");
  // A closed enum keeps undeclared numbers among the unknown fields when a message is parsed. The
  // test puts 124 there directly, under field number 2, the number of the settings field.
  plot.mutable_pitavlix()->mutable_getplotoption()->mutable_unknown_fields()->AddVarint(2, 124);
  expectRefused(plot, invalidValue("settings"));
  RemoteApi::Command pair = commandTest::commandOf("piTavlix { getPairOption { pairId: 5 opt: PAIRSET_SHOWN } }");
  pair.mutable_pitavlix()->mutable_getpairoption()->mutable_unknown_fields()->AddVarint(2, 19);  // the host's flip
  expectRefused(pair, invalidValue("opt"));
  RemoteApi::Command set = commandTest::commandOf("piTavlix { setPairOption { pairId: 5 opt { valueBool: true } } }");
  // The number goes into the nested option under field 1, its opt field. The option then has a
  // value but no declared setting, so the check has to look inside each option and not just at the
  // outer message.
  set.mutable_pitavlix()->mutable_setpairoption()->mutable_opt(0)->mutable_unknown_fields()->AddVarint(1, 19);
  expectRefused(set, invalidValue("opt"));
}

}  // namespace
