// Scenario properties and origin: one table of the wrappers against the stand-in
// host, the same table with no host, and what the host does with them.

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>

#include "framework/binding/PIServiceCall.h"
#include "framework/data/PIDataScenario.h"
#include "framework/data/PIDataServices.h"
#include "framework/data/tests/DataServicesTest.h"

namespace
{
using namespace dataTest;
using korvStandin::GeoOrigin;
using korvStandin::Scenario;
using korvStandin::ScenarioSource;
using korvStandin::TangentPlane;

// The answer of the latitude, longitude and wind getters when no host replies. Altitude and the
// tangent plane getters fall back to 0 instead, so their unanswered value looks like an ordinary
// one.
const double INV = PIData::PI_INVALID_DOUBLE;

// Creates the file anew on each call, so a row that loads it does not depend on another row having
// run before.
std::string readableFile()
{
  // The path is fixed once, so the call, the expected record and the effect check of a row all
  // name the same file.
  static const std::string path = ::testing::TempDir() + "korv_scenario_data_file.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the path is handed out.
  std::ofstream(path) << "data\n";
  return path;
}

// One wrapper call with what is expected of it in both settings, so the tests with and without a
// host share one table and cannot drift apart.
struct Row
{
  // Tells rows apart in failure messages. The service number cannot do that, because several
  // wrappers share one service.
  const char* name;
  int service;
  std::function<void(Scenario&)> arrange;  // host state before the call (may be empty)
  // Results are turned into text so that wrappers of different return types fit one column.
  // Setters return kNothing, which leaves their effect to be checked separately.
  std::function<std::string()> call;
  std::string answer;  // with the stand-in host
  std::string preset;  // with no host
  // Being set or not also selects the check made on the record: a full comparison when set,
  // otherwise only the test for null.
  std::optional<CatchAllSent> sent;  // catch-all services: the record sent
  // Read only when sent is empty; the catch-all rows carry false here as a filler.
  bool nullRecord;                   // bare services: whether the record is null
  std::function<void(const Scenario&)> effect;  // what the host keeps (may be empty)
};

// Bare services have a number per wrapper. Catch-all services bundle several, and the first int of
// the record picks the operation: for 252, 0 reads the altitude, 1 sets it, 2 sets the whole
// origin, 3 sets the tangent plane, 4 to 6 read its parts and 7 asks for the frame. The
// commitObject row counts on the entity created in its arrange step having id 1.
std::vector<Row> rows()
{
  using namespace PIData;
  // Names the column in the rows below: no catch-all record is expected, so the nullRecord flag
  // after it applies.
  auto bare = std::nullopt;
  return {
      {"getDescription", 201, [](Scenario& s) { s.setDescription("Feed"); }, [] { return show(getDescription()); },
       "\"Feed\"", "\"\"", bare, true, {}},
      {"setDescription", 202, {}, [] { setDescription("DIS feed"); return kNothing; }, kNothing, kNothing, bare,
       false, [](const Scenario& s) { EXPECT_EQ(s.description(), "DIS feed"); }},
      {"getClassification", 203, [](Scenario& s) { s.setClassification("UNCLASSIFIED"); },
       [] { return show(getClassification()); }, "\"UNCLASSIFIED\"", "\"\"", bare, true, {}},
      {"setClassification", 204, {}, [] { setClassification("SECRET"); return kNothing; }, kNothing, kNothing, bare,
       false, [](const Scenario& s) { EXPECT_EQ(s.classification(), "SECRET"); }},
      {"getClassificationColor", 205, [](Scenario& s) { s.setClassificationColor(0xFF00FF00u); },
       [] { return show(getClassificationColor()); }, "4278255360", "0", bare, false, {}},
      {"setClassificationColor", 206, {}, [] { setClassificationColor(0x12345678u); return kNothing; }, kNothing,
       kNothing, bare, false, [](const Scenario& s) { EXPECT_EQ(s.classificationColor(), 0x12345678u); }},
      {"getReferenceYear", 207, [](Scenario& s) { s.setReferenceYear(2024); }, [] { return show(getReferenceYear()); },
       "2024", "0", bare, false, {}},
      {"setReferenceYear", 208, {}, [] { setReferenceYear(1999); return kNothing; }, kNothing, kNothing, bare, false,
       [](const Scenario& s) { EXPECT_EQ(s.referenceYear(), 1999); }},
      {"getLatitudeOrigin", 209, [](Scenario& s) { s.setOrigin(GeoOrigin{0.5, -1.25, 12.0}); },
       [] { return show(getLatitudeOrigin()); }, "0.5", show(INV), bare, false, {}},
      {"setLatitudeOrigin", 210, {}, [] { setLatitudeOrigin(0.75); return kNothing; }, kNothing, kNothing, bare, false,
       [](const Scenario& s) { EXPECT_EQ(s.origin().latitude, 0.75); }},
      {"getLongitudeOrigin", 211, [](Scenario& s) { s.setOrigin(GeoOrigin{0.5, -1.25, 12.0}); },
       [] { return show(getLongitudeOrigin()); }, "-1.25", show(INV), bare, false, {}},
      {"setLongitudeOrigin", 212, {}, [] { setLongitudeOrigin(-2.5); return kNothing; }, kNothing, kNothing, bare,
       false, [](const Scenario& s) { EXPECT_EQ(s.origin().longitude, -2.5); }},
      {"getWindSpeed", 234, [](Scenario& s) { s.setWindSpeed(7.5); }, [] { return show(getWindSpeed()); }, "7.5",
       show(INV), bare, false, {}},
      {"setWindSpeed", 235, {}, [] { setWindSpeed(3.25); return kNothing; }, kNothing, kNothing, bare, false,
       [](const Scenario& s) { EXPECT_EQ(s.windSpeed(), 3.25); }},
      {"getWindDirection", 236, [](Scenario& s) { s.setWindDirection(1.5); }, [] { return show(getWindDirection()); },
       "1.5", show(INV), bare, false, {}},
      {"setWindDirection", 237, {}, [] { setWindDirection(0.125); return kNothing; }, kNothing, kNothing, bare, false,
       [](const Scenario& s) { EXPECT_EQ(s.windDirection(), 0.125); }},
      {"deleteScenario", 251, [](Scenario& s) { s.initialize(ScenarioSource{"old", 0, 0, false}); },
       [] { deleteScenario(); return kNothing; }, kNothing, kNothing, bare, true,
       [](const Scenario& s) { EXPECT_FALSE(s.initialized()); }},

      {"initializeScenario", 200, {}, [] { initializeScenario("239.1.2.3", 3000, PI_MULTICAST, true); return kNothing; },
       kNothing, kNothing, CatchAllSent{{3000, 0, 1}, {}, {"239.1.2.3"}, 0}, false,
       [](const Scenario& s) {
         // The three ints of a start are port, protocol and live flag, here 3000, 0 for multicast
         // and 1; the server name travels as the string.
         EXPECT_TRUE(s.initialized());
         EXPECT_EQ(s.source().filenameOrServer, "239.1.2.3");
         EXPECT_EQ(s.source().port, 3000);
         EXPECT_TRUE(s.source().live);
       }},
      {"initializeScenario empty", 200, {}, [] { initializeScenario("", 0, PI_MULTICAST, true); return kNothing; },
       kNothing, kNothing, CatchAllSent{{0, 0, 1}, {}, {""}, 0}, false, {}},
      {"initializeScenario high port", 200, {},
       [] { initializeScenario("scenario.asi", 65535, PI_UNICAST, false); return kNothing; }, kNothing, kNothing,
       CatchAllSent{{65535, 2, 0}, {}, {"scenario.asi"}, 0}, false,
       [](const Scenario& s) {
         // 65535 is the largest 16-bit port. It has to arrive unchanged, where a signed 16-bit
         // field on the way would turn it into -1.
         EXPECT_EQ(s.source().port, 65535);
         EXPECT_EQ(s.source().protocol, PI_UNICAST);
         EXPECT_FALSE(s.source().live);
       }},
      {"isScenarioInitialized", 200, [](Scenario& s) { s.initialize(ScenarioSource{}); },
       [] { return show(isScenarioInitialized()); }, "true", "false", CatchAllSent{{0}, {}, {}, 0}, false, {}},
      {"isScenarioInitialized not", 200, {}, [] { return show(isScenarioInitialized()); }, "false", "false",
       CatchAllSent{{0}, {}, {}, 0}, false, {}},

      {"getAltitudeOrigin", 252, [](Scenario& s) { s.setOrigin(GeoOrigin{0.5, -1.25, 12.0}); },
       [] { return show(getAltitudeOrigin()); }, "12", "0", CatchAllSent{{0}, {0.0}, {}, 0}, false, {}},
      {"setAltitudeOrigin", 252, {}, [] { setAltitudeOrigin(250.0); return kNothing; }, kNothing, kNothing,
       CatchAllSent{{1}, {250.0}, {}, 0}, false, [](const Scenario& s) { EXPECT_EQ(s.origin().altitude, 250.0); }},
      {"setOriginLLA", 252, {}, [] { setOriginLLA(0.1, 0.2, 30.0); return kNothing; }, kNothing, kNothing,
       CatchAllSent{{2}, {0.1, 0.2, 30.0}, {}, 0}, false,
       [](const Scenario& s) {
         // Three different values are used so that a mix-up in the order of the doubles would
         // show.
         EXPECT_EQ(s.origin().latitude, 0.1);
         EXPECT_EQ(s.origin().longitude, 0.2);
         EXPECT_EQ(s.origin().altitude, 30.0);
       }},
      {"setTangentPlaneOffsets", 252, {}, [] { setTangentPlaneOffsets(1.0, 2.0, 0.5); return kNothing; }, kNothing,
       kNothing, CatchAllSent{{3}, {1.0, 2.0, 0.5}, {}, 0}, false,
       [](const Scenario& s) {
         EXPECT_EQ(s.tangentPlane().x, 1.0);
         EXPECT_EQ(s.tangentPlane().y, 2.0);
         EXPECT_EQ(s.tangentPlane().angle, 0.5);
       }},
      {"getTangentPlaneOffsetX", 252, [](Scenario& s) { s.setTangentPlane(TangentPlane{4.0, 5.0, 6.0}); },
       [] { return show(getTangentPlaneOffsetX()); }, "4", "0", CatchAllSent{{4}, {0.0}, {}, 0}, false, {}},
      {"getTangentPlaneOffsetY", 252, [](Scenario& s) { s.setTangentPlane(TangentPlane{4.0, 5.0, 6.0}); },
       [] { return show(getTangentPlaneOffsetY()); }, "5", "0", CatchAllSent{{5}, {0.0}, {}, 0}, false, {}},
      {"getTangentPlaneAngle", 252, [](Scenario& s) { s.setTangentPlane(TangentPlane{4.0, 5.0, 6.0}); },
       [] { return show(getTangentPlaneAngle()); }, "6", "0", CatchAllSent{{6}, {0.0}, {}, 0}, false, {}},
      {"getScenarioCoordReferenceFrame", 252,
       [](Scenario& s) {
         // Origin and tangent plane are both filled because the frame gathers values from the two:
         // latitude 0.5 comes back as originLla.x and the offset 5.0 as tpYOffset.
         s.setOrigin(GeoOrigin{0.5, -1.25, 12.0});
         s.setTangentPlane(TangentPlane{4.0, 5.0, 6.0});
       },
       [] {
         PICoordReferenceFrame frame;
         frame.coordSystem = PI_COORDSYS_LLA;  // the caller's value stays unless the host fills it
         // The second int sent, 1, is the result preset. With no host it comes back untouched, so
         // the row reads 1, then the caller's own LLA code 3 and the frame's presets. The host
         // answers 0 and fills the frame, which changes the code to 4.
         const int result = getScenarioCoordReferenceFrame(&frame);
         return show(result) + " " + show(frame.coordSystem) + " " + show(frame.originLla.x) + " " +
                show(frame.tpYOffset);
       },
       "0 4 0.5 5", "1 3 -999999999 0", CatchAllSent{{7, 1}, {}, {}, 1}, false, {}},
      {"getScenarioFileName", 262, [](Scenario& s) { s.setFileName("run.asi"); },
       [] { return show(getScenarioFileName()); }, "\"run.asi\"", "\"\"", CatchAllSent{{0}, {}, {""}, 0}, false, {}},
      {"setScenarioFileName", 262, {}, [] { setScenarioFileName("new.asi"); return kNothing; }, kNothing, kNothing,
       CatchAllSent{{1}, {}, {"new.asi"}, 0}, false, [](const Scenario& s) { EXPECT_EQ(s.fileName(), "new.asi"); }},
      {"commitObject", 262,
       [](Scenario& s) { s.create(0, korvStandin::PlatformData{}); },
       [] { commitObject(1); return kNothing; }, kNothing, kNothing, CatchAllSent{{2}, {}, {}, 1}, false,
       [](const Scenario& s) { EXPECT_TRUE(s.entity(1)->committed()); }},
      {"loadDataFile", 417, {}, [] { return show(loadDataFile(readableFile())); }, "0", "-100",
       CatchAllSent{{0, -100}, {}, {readableFile()}, 0}, false,
       [](const Scenario& s) { EXPECT_EQ(s.loadedDataFiles(), std::vector<std::string>{readableFile()}); }},
      {"loadDataFile missing", 417, {}, [] { return show(loadDataFile("/nonexistent/korv.asi")); }, "1", "-100",
       CatchAllSent{{0, -100}, {}, {"/nonexistent/korv.asi"}, 0}, false,
       [](const Scenario& s) { EXPECT_TRUE(s.loadedDataFiles().empty()); }},
  };
}

class ScenarioServicesTest : public DataServicesTest
{
};

TEST_F(ScenarioServicesTest, EveryWrapperSendsItsRecordAndReadsTheHostsAnswer)
{
  // The callback looks at the sending side of each row: it takes the latest journal entry for the
  // service and compares the record with what the row expects.
  runArrangedRows(rows(), [this](const Row& row) {
    const korvStandin::JournalEntry* e = last(row.service);
    // ASSERT leaves only this lambda. It keeps the lines below from reading through a null entry.
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->served);
    if (row.sent)
      expectSent(row.service, *row.sent, row.name);
    else
      EXPECT_EQ(e->record == nullptr, row.nullRecord);
  });
}

TEST_F(ScenarioServicesTest, WithNoHostEveryWrapperReturnsItsPreset)
{
  // The same calls as with the host, this time compared with the preset column. For setters this
  // shows only that the call returns normally without a host.
  expectPresets(rows(), [](const Row& row) { return row.call(); });
}

TEST_F(ScenarioServicesTest, DescriptionIsEmptyWhenTheHostAnswersNull)
{
  // A handler registered by the test stands in for the host's own, which makes it possible to give
  // an answer of the test's choosing.
  host().serve(PIData::PI_SERVICE_GET_DESCRIPTION, korvStandin::RecordKind::Bare,
               [](korvStandin::ServiceRequest&) -> void* { return nullptr; }, "test");
  // The null has to be caught before a string is made of it, since constructing a std::string from
  // a null pointer is undefined.
  EXPECT_EQ(PIData::getDescription(), "");
}

// Unanswered loads read as a failure: the preset stays in place and is returned.
TEST_F(ScenarioServicesTest, LoadDataFileReturnsTheHostsAnswerOrTheUnansweredPreset)
{
  struct Case
  {
    // Empty means that the handler runs but leaves the answer slot alone, which must look the same
    // to the caller as no answer.
    std::optional<int> hostWrites;
    int expected;
  };
  // 0 has to pass through as a real answer and not be mistaken for a missing one, and -7 shows
  // that a negative code is not replaced by the preset. Only the untouched record gives -100.
  for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{-7, -7}, Case{std::nullopt, -100}})
  {
    host().serve(PIData::PI_SERVICE_LOAD_DATA_FILE, korvStandin::RecordKind::CatchAll,
                 [c](korvStandin::ServiceRequest& r) -> void* {
                   // Slot 1 carries the preset -100 on the way out and the answer on the way back.
                   // The pointer returned is null in all four cases, so the result can come only
                   // from the record.
                   if (c.hostWrites)
                     r.as<PI_DATA_CATCHALL>().ints[1] = *c.hostWrites;
                   return nullptr;
                 },
                 "test");
    EXPECT_EQ(PIData::loadDataFile("x"), c.expected);
  }
}

TEST_F(ScenarioServicesTest, TheHostRefusesBadStartsAndYearsAndKeepsItsState)
{
  PIData::setReferenceYear(2020);
  // Years run from 1 to 9999. 0 and 10000 lie just outside, and a refused year leaves 2020 in
  // place instead of falling back to the default.
  PIData::setReferenceYear(0);
  PIData::setReferenceYear(10000);
  EXPECT_EQ(PIData::getReferenceYear(), 2020);

  // These records are built by hand to reach the host's own checks. 70000 is beyond the largest
  // port, 65535.
  PICatchAllCall(PIData::PI_SERVICE_SCENARIO_START).ints({70000, 0, 1}).strings({"x"}).send();
  // The port is fine this time, but 5 is not a protocol the host accepts.
  PICatchAllCall(PIData::PI_SERVICE_SCENARIO_START).ints({3000, 5, 1}).strings({"x"}).send();
  // The live flag is missing. A start carries three ints and the query for the initialised state
  // one, so two fit neither.
  PICatchAllCall(PIData::PI_SERVICE_SCENARIO_START).ints({3000, 0}).strings({"x"}).send();
  EXPECT_FALSE(PIData::isScenarioInitialized());
}

TEST_F(ScenarioServicesTest, StartingAScenarioReplacesTheOldOneAndDeletingEmptiesIt)
{
  PIData::initializeScenario("a.asi", 0, PIData::PI_MULTICAST, false);
  PIData::setDescription("first");
  PIData::PIPlatformHeader header;
  // The entity goes straight into the host's model, because the test needs only something that the
  // next start has to remove.
  scenario().create(0, korvStandin::PlatformData{header, {}});
  PIData::setReferenceYear(2001);

  // No delete comes in between: the second start alone has to drop the description, the entity and
  // the year 2001 left by the first scenario.
  PIData::initializeScenario("b.asi", 0, PIData::PI_MULTICAST, false);
  EXPECT_TRUE(PIData::isScenarioInitialized());
  EXPECT_EQ(PIData::getDescription(), "");
  EXPECT_EQ(scenario().count(), 0u);
  EXPECT_EQ(PIData::getReferenceYear(), Scenario::kDefaultReferenceYear);

  PIData::deleteScenario();
  EXPECT_FALSE(PIData::isScenarioInitialized());
}
}
