// Service ids shared by the data and display services: each family serves its own
// sub-operations, and a sub-operation nobody serves is reported once.

#include <fstream>

#include <nlohmann/json.hpp>

#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataScenario.h"
#include "framework/display/PIKorvidFiles.h"
#include "framework/display/PIKorvidPreferences.h"
#include "framework/display/PIKorvidViews.h"
#include "framework/display/tests/DisplayServicesTest.h"
#include "standin/host/data/ScenarioReport.h"

namespace
{
using namespace displayTest;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class SharedIdsTest : public DisplayServicesTest
{
};

TEST_F(SharedIdsTest, EachSubOperationGoesToTheFamilyThatServesIt)
{
  // One service id can be split between families, so the id alone does not decide who answers:
  // 264/1 goes to data and 264/2 to display.
  const struct
  {
    int id, subOperation;
    const char* family;
  } table[] = {
      {264, 0, "data"}, {264, 1, "data"},    {264, 2, "display"}, {264, 6, "display"}, {265, 0, "data"},
      {265, 1, "data"},
      {265, 2, "display"}, {265, 3, "display"}, {417, 0, "data"}, {417, 1, "display"},
      {417, 3, "display"}, {417, 6, "display"},
  };
  for (const auto& row : table)
  {
    EXPECT_EQ(host().operationFamily(row.id, row.subOperation), row.family) << row.id << "/" << row.subOperation;
  }
  EXPECT_EQ(host().operationFamily(417, 7), "");
  EXPECT_EQ(host().operationFamily(418, 0), "") << "an id served whole has no sub-operation table";
  // An id whose operations are split still counts as served as a whole.
  EXPECT_TRUE(host().serves(264));

  // Both families' requests on one id reach their own models.
  TempDir dir;
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // load opens the file.
  std::ofstream(dir.file("data.asi")) << "x\n";
  EXPECT_EQ(PIData::loadDataFile(dir.file("data.asi")), 0);
  EXPECT_EQ(PIKorvid::saveBookmarksFile(dir.file("marks.txt")), 0);
  // One entry in each model shows that neither request ended up with the other family.
  EXPECT_EQ(scenario().loadedDataFiles().size(), 1u);
  EXPECT_EQ(display().files().written.size(), 1u);
}

TEST_F(SharedIdsTest, ASubOperationNobodyServesIsReportedOnceAndLeavesTheRecord)
{
  // Gap reports are switched on for this test only and switched off again at its end.
  host().setReportGaps(true);
  korvStandin::StderrCapture err;
  for (int i = 0; i < 3; ++i)
  {
    PI_DATA_CATCHALL record;
    // The first int is the operation, so this asks for 42; the 1 after it must come back
    // unchanged.
    record.ints = {42, 1};
    EXPECT_EQ(handle(417, &record), nullptr);
    EXPECT_EQ(record.ints, (std::vector<int>{42, 1}));
  }
  // A record without ints has no operation to read and is reported as -1.
  PI_DATA_CATCHALL empty;
  handle(417, &empty);
  const std::string said = err.text();
  // The whole captured text is compared, so a second line for operation 42 would fail the test.
  EXPECT_EQ(said,
            "korvid-standin: service 417 operation 42 is not served by the stand-in host\n"
            "korvid-standin: service 417 operation -1 is not served by the stand-in host\n");
  // Only the message is limited to one; the count still rises with each of the three calls.
  EXPECT_EQ(host().unservedOperations().at({417, 42}), 3u);
  const auto calls = journal().withId(417);
  // Three calls of operation 42 and one with the empty record.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_FALSE(calls[0].served);
  EXPECT_TRUE(host().unservedCalls().empty()) << "the id itself is served";

  // A record that is no catch-all is refused before any family sees it.
  PI_DATA_POINTER_AND_INT wrong;
  EXPECT_EQ(handle(417, &wrong), nullptr);
  EXPECT_EQ(host().refusedRecords(), 1u);
  host().setReportGaps(false);
}

TEST_F(SharedIdsTest, TheScenarioDumpHoldsTheDisplayFamily)
{
  // The camera moves before the view is created, because the view takes its position from the
  // camera: the 0.25 given here returns below as the longitude of "home".
  PIKorvid::setCameraCenterPos(0.5, 0.25, 0.0);
  PIKorvid::createView("home");
  ASSERT_EQ(PIKorvid::setPreference(platform, "drawCircleHilight", "true"), 0);
  TempDir dir;
  std::string error;
  ASSERT_TRUE(korvStandin::reportScenario(host(), dir.file("dump.json"), error)) << error;
  std::ifstream in(dir.file("dump.json"));
  // With exceptions turned off, bad JSON gives a discarded value, which the next line checks.
  const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  // The dump is const, so operator[] cannot add a missing key and needs the keys read here to
  // exist.
  const nlohmann::json& d = dump["display"];
  EXPECT_EQ(d["cameras"]["MainView"]["latRad"], 0.5);
  EXPECT_EQ(d["views"]["home"]["lonRad"], 0.25);
  // Entity ids are object keys in the dump, so the number has to be turned into a string.
  EXPECT_EQ(d["entities"][std::to_string(platform)]["preferences"]["drawCircleHilight"], "true");
  EXPECT_EQ(dump["entities"].size(), 3u) << "the scenario stays where it was";
}
}
