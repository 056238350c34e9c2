// Which served calls the host counts as changes of its models (Host::changes): a view
// of the scenario reads it again only after one, so a call that changes what is shown
// must count, and the frequent ones that only read or only touch timers need not.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "framework/binding/PIRecords.h"
#include "framework/common/PICommonCoreServices.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "framework/display/PIKorvidPreferences.h"
#include "standin/host/Host.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
// Adds nothing to HostFixture; it only gives the two tests below a suite name of their own.
class HostChangesTest : public korvStandin::HostFixture
{
};

// Runs a table of calls through the one host and compares the change counter around each. A row
// marked false is a strict demand: the counter must stay exactly where it was.
TEST_F(HostChangesTest, CallsThatMayChangeTheModelsCountAndReadsAndTimersDoNot)
{
  PIData::PIPlatformHeader header;
  header.name = "Alpha";
  PIData::PIPlatformPoint point;
  point.position = PIData::PIPoint{0.1, 0.2, 0.0};
  point.time = 0.0;
  point.frame.coordSystem = PIData::PI_COORDSYS_LLA;
  // Made before the table, so whatever the creation adds to the counter falls outside each row's
  // measurement. Without a valid id the rows that use it would prove nothing, hence the ASSERT.
  const unsigned long id = PIData::createPlatform(&header, &point);
  ASSERT_NE(id, 0u);

  struct Row
  {
    const char* what;
    std::function<void()> call;
    bool counts;
  };
  // The rows run in order on the same host and share its state. Those that use id come before the
  // start of a scenario, which may replace what the host holds; the rows after it don't need the
  // platform.
  const Row rows[] = {
      {"a timeout made", [] { PICommon::createTimeout(1000, nullptr); }, false},
      {"a timeout removed", [] { PICommon::removeTimeout(reinterpret_cast<void*>(0x77)); }, false},
      {"a header read",
       [id] {
         PIData::PIPlatformHeader h;
         PIData::getHeader(id, &h);
       },
       false},
      {"a data point read",
       [id] {
         PIData::PIPlatformPoint p;
         PIData::getDataPoint(id, 0.0, &p, PIData::PI_RETRIEVE_CURRENT, PIData::PI_DEFAULT_REFFRAME);
       },
       false},
      {"the clock's time read", [] { PIData::clockGetTime(); }, false},
      {"whether a scenario is started", [] { PIData::isScenarioInitialized(); }, false},
      {"the reference year read", [] { PIData::getReferenceYear(); }, false},
      {"whether a platform shows its alias", [id] { PIKorvid::getUseAlias(id); }, false},
      {"a platform's category values now",
       [id] {
         std::map<std::string, std::string> values;
         PIData::retrieveCurrentCategoryData(id, &values);
       },
       false},
      {"a data point added",
       [id, point] {
         // The captured point is const inside the lambda, so the later time is set on a copy.
         PIData::PIPlatformPoint p = point;
         p.time = 1.0;
         PIData::addDataPoint(id, &p);
       },
       true},
      {"a colour set", [id] { PIData::setColor(id, 0xFF0000FFu, 0.0); }, true},
      {"category data added",
       [id] {
         PIData::PICategoryDataPoint p;
         p.time = 0.0;
         p.category = "Force";
         p.value = "Friendly";
         PIData::addCategoryData(id, &p);
       },
       true},
      {"an alias shown", [id] { PIKorvid::setUseAlias(id, true); }, true},
      {"the clock set", [] { PIData::clockSetTime(5.0, 0.0); }, true},
      {"a redraw asked for", [] { PICommon::forceOpenGLRedraw(); }, true},
      {"a start of a scenario", [] { PIData::initializeScenario("next", 0, PIData::PI_UNICAST, false); }, true},
      {"an application event the host sends", [this] { host().sendEvent(korvStandin::kEventScenarioLoaded); },
       true},
      {"a plug-in forgotten", [this] { host().forgetPlugin(reinterpret_cast<void*>(0x99)); }, true},
  };
  for (const Row& row : rows)
  {
    // Read afresh for each row, so a change counted for one row can't make the next one pass or
    // fail.
    const std::uint64_t before = host().changes();
    row.call();
    // Only a difference matters, not its size: from 7 to 8 or to 9 both count, 7 to 7 does not.
    // EXPECT lets the remaining rows run after a mismatch, and the row's text names the culprit.
    EXPECT_EQ(host().changes() != before, row.counts) << row.what;
  }
}

TEST_F(HostChangesTest, ATestsAnswerCountsAndAServiceNobodyServesDoesNot)
{
  host().setReportGaps(false);
  std::uint64_t before = host().changes();
  PI_DATA_CATCHALL record;
  host().callService(nullptr, 99999, &record);
  EXPECT_EQ(host().changes(), before) << "not served";
  host().setTestAnswer(PICommon::SERVICE_TIMEOUTS, -1, [](korvStandin::ServiceRequest&) -> void* { return nullptr; });
  // Read again after the answer is installed, so only the call itself is measured. The same
  // createTimeout call must leave the counter alone in the table above, so a difference here comes
  // from the test's answer.
  before = host().changes();
  PICommon::createTimeout(1000, nullptr);
  EXPECT_NE(host().changes(), before) << "a test's answer may change anything";
  host().clearTestAnswers();
}
}
