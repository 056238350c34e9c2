// Data objects and columns: the wrappers' requests and the stand-in's answers, the
// presets with no host, the application queries and the handler forwards.

#include <cmath>
#include <utility>
#include <vector>

#include "framework/plotting/PITavlixData.h"
#include "framework/plotting/PITavlixPlots.h"
#include "framework/plotting/tests/PlottingTest.h"

namespace plottingTest
{
using namespace PITavlix;
using PIData::PI_RETRIEVE_INTERPOLATE;
using PIData::PI_RETRIEVE_NEXT;
using PIData::PI_RETRIEVE_PREVIOUS;

namespace
{
// Shared by the lambdas that fill them and the expected pointer lists that name their addresses,
// so each case must reset the variable it uses before its call.
std::vector<unsigned long> gIds;
double gTime = 0.0;
UTILS::UnitType_t gUnit = kNoUnit;
std::vector<std::pair<double, double>> gSamples;

// getDataFromColumn's answer and the time it wrote (42 when untouched).
std::string valueAt(int column, double time, PIData::PIDataRetrievalMethod_t method, UTILS::UnitType_t unit)
{
  // A time of 42 in the answer means no sample was found, because the cases store samples only at
  // 10 and 20.
  gTime = 42.0;
  // The value is kept in a variable so that the call is over before gTime is read for the text.
  const double v = getDataFromColumn(1, column, time, method, unit, &gTime);
  return text(v) + " at " + text(gTime);
}

std::string samples()
{
  std::string out = "[";
  for (const auto& s : gSamples)
    out += "(" + text(s.first) + "," + text(s.second) + ")";
  return out + "]";
}
}

std::vector<RequestCase> dataObjectCases()
{
  // Used where a wrapper sends the address of its own copy of an id or a column number. Where the
  // caller's variable itself must reach the host, the cases use is() with the exact address
  // instead.
  const Ptr o = own();
  // The cases build on one another. Column 0 is in metres: 1.5 kilometres at time 10 is kept as
  // 1500, 2500 metres at time 20 as given, and the value in seconds at time 30 is refused. At time
  // 15 the previous sample is therefore 1500, the next one reads 2.5 in kilometres, and
  // interpolation gives 1500 + 1000 * 5 / 10 = 2000. The value -999999999 travels with each read
  // and is the answer when no sample fits.
  return {
      {"createDataObject", Request::createDataObject, [] { return text(createDataObject("Radar")); }, 502, {0}, {},
       {"Radar"}, {o}, "1", "0"},
      {"createDataObject without a name", Request::createDataObject, [] { return text(createDataObject("")); }, 502,
       {0}, {}, {""}, {o}, "0", "0"},
      {"setDataObjectName", Request::setDataObjectName, none([] { setDataObjectName(1, "Sonar"); }), 502, {5}, {},
       {"Sonar"}, {o}, "", ""},
      {"getDataObjectName", Request::getDataObjectName, [] { return getDataObjectName(1); }, 502, {6}, {}, {""}, {o},
       "Sonar", ""},
      {"getDataObjectName of an unknown id", Request::getDataObjectName, [] { return getDataObjectName(99); }, 502,
       {6}, {}, {""}, {o}, "", ""},
      {"getDataObjectList appends", Request::getDataObjectList,
       [] {
         // The list starts with a 7 to show that ids are appended after what it held. The returned
         // count covers the added ids only: 1, although the list then has two entries.
         gIds = {7};
         const int n = getDataObjectList(&gIds);
         return text(n) + " " + join(gIds);
       },
       502, {7, 0}, {}, {}, {is(&gIds)}, "1 [7,1]", "0 [7]"},
      {"createColumn", Request::createColumn, [] { return text(createColumn(1, "Range", kMetres)); }, 502, {1, 20},
       {}, {"Range"}, {o, o}, "0", "-1"},
      {"createColumn, a second", Request::createColumn, [] { return text(createColumn(1, "Bearing", kDegrees)); },
       502, {1, 11}, {}, {"Bearing"}, {o, o}, "1", "-1"},
      {"createColumn with no unit code", Request::createColumn,
       [] { return text(createColumn(1, "Odd", unit(999))); }, 502, {1, 999}, {}, {"Odd"}, {o, o}, "-1", "-1"},
      {"createColumn in an unknown data object", Request::createColumn,
       [] { return text(createColumn(5, "Range", kMetres)); }, 502, {1, 20}, {}, {"Range"}, {o, o}, "-1", "-1"},
      {"getColumnName", Request::getColumnName, [] { return getColumnName(1, 1); }, 502, {2}, {}, {""}, {o, o},
       "Bearing", ""},
      {"getNumColumns", Request::getNumColumns, [] { return text(getNumColumns(1)); }, 502, {11, 0}, {}, {}, {o},
       "2", "0"},
      {"getNumArrays", Request::getNumArrays, [] { return text(getNumArrays(1)); }, 502, {12, 0}, {}, {}, {o}, "0",
       "0"},
      {"addDataToColumn in kilometres", Request::addDataToColumn,
       none([] { addDataToColumn(1, 0, 10.0, 1.5, kKilometres); }), 502, {3, 21}, {10.0, 1.5}, {}, {o, o}, "", ""},
      {"addDataToColumn in metres", Request::addDataToColumn,
       none([] { addDataToColumn(1, 0, 20.0, 2500.0, kMetres); }), 502, {3, 20}, {20.0, 2500.0}, {}, {o, o}, "", ""},
      {"addDataToColumn in a unit of another kind is refused", Request::addDataToColumn,
       none([] { addDataToColumn(1, 0, 30.0, 7.0, kSeconds); }), 502, {3, 1}, {30.0, 7.0}, {}, {o, o}, "", ""},
      {"getDataFromColumn previous", Request::getDataFromColumn,
       [] { return valueAt(0, 15.0, PI_RETRIEVE_PREVIOUS, kMetres); }, 502, {4, 2, 20}, {15.0, -999999999.0}, {},
       {o, o, is(&gTime)}, "1500 at 10", "-999999999 at 42"},
      {"getDataFromColumn next, in kilometres", Request::getDataFromColumn,
       [] { return valueAt(0, 15.0, PI_RETRIEVE_NEXT, kKilometres); }, 502, {4, 1, 21}, {15.0, -999999999.0}, {},
       {o, o, is(&gTime)}, "2.5 at 20", "-999999999 at 42"},
      {"getDataFromColumn interpolated", Request::getDataFromColumn,
       [] { return valueAt(0, 15.0, PI_RETRIEVE_INTERPOLATE, kMetres); }, 502, {4, 0, 20}, {15.0, -999999999.0}, {},
       {o, o, is(&gTime)}, "2000 at 15", "-999999999 at 42"},
      {"getDataFromColumn before the first sample", Request::getDataFromColumn,
       [] { return valueAt(0, 5.0, PI_RETRIEVE_PREVIOUS, kMetres); }, 502, {4, 2, 20}, {5.0, -999999999.0}, {},
       {o, o, is(&gTime)}, "-999999999 at 42", "-999999999 at 42"},
      {"forceDataCollection", Request::forceDataCollection, [] { return text(forceDataCollection(1, 0)); }, 502,
       {8, 1}, {}, {}, {o, o}, "0", "1"},
      {"forceDataCollection of an unknown column", Request::forceDataCollection,
       [] { return text(forceDataCollection(1, 5)); }, 502, {8, 1}, {}, {}, {o, o}, "1", "1"},
      {"getColumnForDataTableCell", Request::getColumnForDataTableCell,
       [] { return text(getColumnForDataTableCell(3, 4)); }, 502, {9}, {}, {}, {o, o, o}, "-1", "-1"},
      {"getDataRangeFromColumn", Request::getDataRangeFromColumn,
       [] {
         // The range ends at 15, so the sample at 20 stays out and one pair remains, in the
         // column's own metres.
         gSamples.clear();
         const int status = getDataRangeFromColumn(1, 0, 0.0, 15.0, &gSamples);
         return text(status) + " " + samples();
       },
       502, {10, 1}, {0.0, 15.0}, {}, {o, o, is(&gSamples)}, "0 [(10,1500)]", "1 []"},
      {"getColumnUnitType", Request::getColumnUnitType,
       [] {
         // Neither column uses unit 5, so "unit 5" in the preset shows that the variable was not
         // written.
         gUnit = unit(5);
         const int status = getColumnUnitType(1, 1, &gUnit);
         return text(status) + " unit " + text(static_cast<int>(gUnit));
       },
       502, {13, 1}, {}, {}, {o, o, is(&gUnit)}, "0 unit 11", "1 unit 5"},
      {"setDataObjectColor", Request::setDataObjectColor, [] { return text(setDataObjectColor(1, 0xFF00FF00u)); },
       510, {0, static_cast<int>(0xFF00FF00u), 1}, {}, {}, {o}, "0", "1"},
      {"setDataObjectColor of an unknown id", Request::setDataObjectColor,
       [] { return text(setDataObjectColor(99, 1u)); }, 510, {0, 1, 1}, {}, {}, {o}, "1", "1"},
      {"getDataObjectColor", Request::getDataObjectColor, [] { return text(getDataObjectColor(1)); }, 510, {1, 0},
       {}, {}, {o}, "4278255360", "0"},
      {"setDataObjectIcon", Request::setDataObjectIcon, [] { return text(setDataObjectIcon(1, "radar.png")); }, 510,
       {2, 1}, {}, {"radar.png"}, {o}, "0", "1"},
      {"getDataObjectIcon", Request::getDataObjectIcon, [] { return getDataObjectIcon(1); }, 510, {3}, {}, {""},
       {o}, "radar.png", ""},
  };
}

TEST_F(PlottingTest, DataObjectAndColumnWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  // No data object may be created before this, since the first case expects id 1 and the later
  // ones use it.
  expectRequests(dataObjectCases());
  const korvStandin::DataObject* d = model().dataObject(1);
  ASSERT_NE(d, nullptr);
  // Only the samples at 10 and 20 count. The refused one gave the caller no sign, so the model has
  // to be asked.
  EXPECT_EQ(d->columns[0].samples.size(), 2u) << "the sample in seconds was refused";
  // Two collections were requested, but the one for column 5 named no existing column, which
  // leaves one for column 0.
  EXPECT_EQ(d->columns[0].collections, 1u);
}

TEST_F(PlottingTest, DataObjectAndColumnWrappersAnswerTheirPresetsWithNoHost) { expectPresets(dataObjectCases()); }

TEST_F(PlottingTest, TheHostGivesTheIdOfADataObjectThroughTheFull64Bits)
{
  // Ids above 32 bits reach the host whole: the id travels by address.
  korvStandin::DataObject& d = model().createDataObject("Wide");
  // This is 2 to the power 32, plus 1. Cut to 32 bits it would become 1, an id that looks
  // perfectly valid, so a lost upper half would show up as a wrong lookup.
  const unsigned long wide = 0x100000001ul;
  // The reference leads to the object stored in the model, so this renumbers it. From here on no
  // object has id 1, which the last check relies on.
  d.id = wide;
  EXPECT_EQ(getDataObjectName(wide), "Wide");
  EXPECT_EQ(getDataObjectName(1), "") << "the low 32 bits alone name nothing";
}

TEST_F(PlottingTest, SamplesArriveInTimeOrderWhateverOrderTheyAreAdded)
{
  const unsigned long id = createDataObject("Track");
  const int column = createColumn(id, "Speed", kMetresPerSecond);
  // Each value is twice its time, so a value alone tells which sample it came from. The unit is
  // the column's own, both here and in the reads below, so no conversion blurs the exact
  // comparisons.
  for (double t : {30.0, 10.0, 20.0})
    addDataToColumn(id, column, t, t * 2.0, kMetresPerSecond);
  std::vector<std::pair<double, double>> all;
  EXPECT_EQ(getDataRangeFromColumn(id, column, 0.0, 100.0, &all), 0);
  // The samples went in as 30, 10, 20 and must come out sorted by time, each still paired with its
  // own value.
  EXPECT_EQ(all, (std::vector<std::pair<double, double>>{{10.0, 20.0}, {20.0, 40.0}, {30.0, 60.0}}));

  struct Pick
  {
    PIData::PIDataRetrievalMethod_t method;
    double time;
    double value;
    double found;
  };
  // Time 20 falls exactly on a sample, which separates the inclusive methods (20 itself) from the
  // plain ones (30 or 10). First and last are asked with times at the opposite end, 99 and 0, to
  // show that the time is ignored. Interpolating at 25 gives 40 + 20 * 5 / 10 = 50 and reports the
  // requested time, whereas past the data the time of the last sample is reported.
  const Pick picks[] = {
      {PIData::PI_RETRIEVE_NEXT, 20.0, 60.0, 30.0},
      {PIData::PI_RETRIEVE_NEXT_INCLUSIVE, 20.0, 40.0, 20.0},
      {PIData::PI_RETRIEVE_PREVIOUS, 20.0, 20.0, 10.0},
      {PIData::PI_RETRIEVE_PREVIOUS_INCLUSIVE, 20.0, 40.0, 20.0},
      {PIData::PI_RETRIEVE_FIRST, 99.0, 20.0, 10.0},
      {PIData::PI_RETRIEVE_LAST, 0.0, 60.0, 30.0},
      {PIData::PI_RETRIEVE_INTERPOLATE, 25.0, 50.0, 25.0},
      {PIData::PI_RETRIEVE_INTERPOLATE, 40.0, 60.0, 30.0},  // after the data: the last sample
  };
  for (const Pick& p : picks)
  {
    // Reset in every round to a time no sample has, so a call that writes nothing cannot pass on
    // the result of the round before.
    double found = -1.0;
    EXPECT_EQ(getDataFromColumn(id, column, p.time, p.method, kMetresPerSecond, &found), p.value)
        << "method " << p.method << " at " << p.time;
    EXPECT_EQ(found, p.found) << "method " << p.method << " at " << p.time;
  }
}

TEST_F(PlottingTest, BadSamplesAndRequestsAreRefusedWithTheirReasons)
{
  const unsigned long id = createDataObject("Track");
  const int column = createColumn(id, "Speed", kMetresPerSecond);
  // The unit fits the column in both calls, so the only ground for refusal is the number itself:
  // first a time that is not a number, then an infinite value.
  addDataToColumn(id, column, std::nan(""), 1.0, kMetresPerSecond);
  addDataToColumn(id, column, 1.0, HUGE_VAL, kMetresPerSecond);
  double found = 0.0;
  // Method 8 is the first one past the accepted range of 0 to 7. The column is empty by now, so
  // the no-value answer alone would not prove that the method was rejected; the list of refusals
  // below does.
  EXPECT_EQ(getDataFromColumn(id, column, 1.0, static_cast<PIData::PIDataRetrievalMethod_t>(8), kMetresPerSecond,
                              &found),
            -999999999.0);
  EXPECT_EQ(model().dataObject(id)->columns[0].samples.size(), 0u);
  const std::vector<std::string> expected = {
      "addDataToColumn: time and value must be finite numbers",
      "addDataToColumn: time and value must be finite numbers",
      "getDataFromColumn: retrieval method 8 not in [0, 7]",
  };
  // The whole list is compared in order, so an additional refusal, for example from creating the
  // object or the column, would fail the test too.
  EXPECT_EQ(plotting().refusals(), expected);
}

TEST_F(PlottingTest, TheApplicationQueriesAnswerForTavlixAndTavlix10Only)
{
  struct Case
  {
    korvStandin::Application app;
    bool tavlix;
    bool tavlix10;
  };
  // The two queries exclude each other: Tavlix10 does not count as Tavlix, nor Tavlix as Tavlix10,
  // and both queries are false for the two Korvid applications.
  const Case cases[] = {
      {korvStandin::Application::Korvid, false, false},
      {korvStandin::Application::Tavlix, true, false},
      {korvStandin::Application::Korvid10, false, false},
      {korvStandin::Application::Tavlix10, false, true},
  };
  for (const Case& c : cases)
  {
    // The same bound host changes its application between rounds, so the queries must ask afresh
    // each time; an answer remembered from the first round would fail the second.
    host().setApplication(c.app);
    EXPECT_EQ(runningInTavlix(), c.tavlix) << korvStandin::applicationName(c.app);
    EXPECT_EQ(runningInTavlix10(), c.tavlix10) << korvStandin::applicationName(c.app);
  }
  // With no host bound there is no application to ask about, and both queries must answer false.
  unbind();
  {
    korvStandin::StderrCapture err;
    EXPECT_FALSE(runningInTavlix());
    EXPECT_FALSE(runningInTavlix10());
  }
  // Undoes the unbind above, so the test ends with the host bound as it was at the start.
  bind();
}

TEST_F(PlottingTest, TheHandlerRegistrationsForwardTheirArgumentsUnchanged)
{
  registerNetworkHandler("DIS");
  registerFileHandler("TLE files", "*.tle", 3u);
  // The two registrations are told apart in the journal by their service ids, 501 for network
  // handlers and 500 for file handlers.
  const auto network = journal().withId(501);
  const auto file = journal().withId(500);
  // The sizes are asserted, not merely expected, because the lines below index element 0. They
  // also show that each registration was sent exactly once.
  ASSERT_EQ(network.size(), 1u);
  ASSERT_EQ(file.size(), 1u);
  // A network handler has a single text, and it travels in the second text field; the first stays
  // empty. A file handler fills both, description first and pattern second.
  EXPECT_EQ(network[0].sent.text, "");
  EXPECT_EQ(network[0].sent.secondText, "DIS");
  EXPECT_EQ(file[0].sent.text, "TLE files");
  EXPECT_EQ(file[0].sent.secondText, "*.tle");
  EXPECT_EQ(file[0].sent.number, 3u);
}

TEST_F(PlottingTest, StandingInForKorvidThePlottingRequestsAreLeftUntouched)
{
  // Overrides the Tavlix setting that the fixture makes for every test.
  host().setApplication(korvStandin::Application::Korvid);
  // The answers 0 and -1 are the ones the wrappers give when no host is bound, although a host is
  // bound here.
  EXPECT_EQ(createDataObject("Radar"), 0ul);
  EXPECT_EQ(createPlot("Range", PLOTTYPE_SCATTER), -1);
  // The answers alone would not rule out that an object was created and only its id lost, so the
  // model itself must be empty as well.
  EXPECT_TRUE(model().dataObjects().empty());
  EXPECT_TRUE(model().plots().empty());
}
}
