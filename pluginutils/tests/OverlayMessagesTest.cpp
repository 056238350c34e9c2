// Overlay messages moved into the scenario's data table on the stand-in host.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/common/PIActions.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataTable.h"
#include "framework/gui/PIFunctor.h"
#include "pluginutils/OverlayMessages.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/data/DataTableFamily.h"
#include "standin/host/data/Scenario.h"
#include "standin/host/data/TableStore.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using PUOverlayMessages::OverlayMessageManager;

// Counts the runs of a host action.
class Counter : public FunctorTwoParams__
{
public:
  int calls = 0;
  // Both ways of invoking the functor count, so the tests do not depend on which one the host
  // uses.
  int operator()(PIObject*, void*) override { return ++calls; }
  int Call(PIObject*, void*) override { return ++calls; }
};

class OverlayMessagesTest : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    // The base class goes first because scenario() reaches its data through host().
    HostFixture::SetUp();
    scenario().initialize(korvStandin::ScenarioSource{});
  }
  korvStandin::Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }
  korvStandin::DataTableFamily& tables() { return *host().family<korvStandin::DataTableFamily>(); }

  // Looks the table up afresh on each call. The tests take a null result to mean that no such
  // table exists.
  const korvStandin::Table* table()
  {
    const korvStandin::TableStore& store = scenario().tables();
    return store.table(store.find(0, "Overlay Messages"));
  }

  // "time|sender|channel|message" per row of the table.
  std::vector<std::string> rows()
  {
    std::vector<std::string> out;
    const korvStandin::Table* t = table();
    if (!t)
      return out;
    for (const korvStandin::TableRow& row : t->rows())
    {
      // The cast cuts off the fraction, so a row at 10.000001 shows as "10" and is told from the
      // row at 10 only by its texts.
      std::string line = std::to_string(static_cast<int>(row.time));
      for (long column = 0; column < 3; ++column)
      {
        const korvStandin::TableValue* value = row.cell(column);
        // An empty cell shows as "?". A cell holding something other than a string makes std::get
        // throw, which fails the test.
        line += "|" + (value ? std::get<std::string>(*value) : std::string("?"));
      }
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(OverlayMessagesTest, MessagesOfOneTimeShareARow)
{
  OverlayMessageManager messages;
  messages.addMessage("S3", "C3", "late", 30.0);
  messages.addMessage("A", "1", "x", 10.0);
  messages.addMessage("B", "2", "y", 10.0);
  messages.addMessage("S2", "C2", "mid", 20.0);
  messages.addMessage("S", "C", "apart", 10.000001);
  // Five messages but four distinct times. Times are not rounded together: 10.000001 gets an entry
  // of its own beside 10.
  ASSERT_EQ(4u, messages.queue().size());
  messages.transferMessages();
  EXPECT_TRUE(messages.queue().empty());
  ASSERT_NE(nullptr, table());
  EXPECT_EQ(table()->id(), messages.tableId());
  ASSERT_EQ(3u, table()->columns().size());
  for (std::size_t i = 0; i < 3; ++i)
  {
    EXPECT_EQ((std::vector<std::string>{"Sender", "Channel", "Message"})[i], table()->columns()[i].name);
    EXPECT_EQ(11, table()->columns()[i].storageType);
    EXPECT_EQ(0, table()->columns()[i].unit);
  }
  // Rows come out in time order although the messages were added as 30, 10, 10, 20, 10.000001.
  // Messages of one time are joined column by column with ".;." in the order they were added, so A
  // and B keep the same place in all three columns.
  EXPECT_EQ((std::vector<std::string>{"10|A.;.B|1.;.2|x.;.y", "10|S|C|apart", "20|S2|C2|mid", "30|S3|C3|late"}),
            rows());
  // A second transfer finds the same table.
  messages.addMessage("D", "4", "z", 40.0);
  messages.transferMessages();
  EXPECT_EQ(1u, scenario().tables().tables().size());
  // The four rows of the first transfer stay and one is added.
  EXPECT_EQ(5u, rows().size());
}

TEST_F(OverlayMessagesTest, LoadActionRunsOnceInSimulationModeOnly)
{
  Counter counter;
  ASSERT_EQ(0, PICommon::createAction("Tools", "Load Overlay Messages", &counter));
  OverlayMessageManager messages;
  struct Case
  {
    PIData::PIClockMode_t mode;
    int runs;
  };
  // Freewheel runs the action just as simulation does; realtime and step do not. One manager
  // serves all four rounds, so only the counter is reset between them.
  for (const Case& c : {Case{PIData::PI_CLOCKMODE_SIMULATION, 1}, Case{PIData::PI_CLOCKMODE_FREEWHEEL, 1},
                        Case{PIData::PI_CLOCKMODE_REALTIME, 0}, Case{PIData::PI_CLOCKMODE_STEP, 0}})
  {
    SCOPED_TRACE(c.mode);
    PIData::clockSetMode(c.mode, 0.0);
    // Without this check, a mode that was not taken over could pass for a correct count of zero.
    ASSERT_EQ(c.mode, PIData::clockGetMode());
    counter.calls = 0;
    messages.addMessage("A", "1", "x", 1.0);
    // The second time makes a second row, which shows that the action runs once per transfer and
    // not once per row.
    messages.addMessage("B", "1", "y", 2.0);
    messages.transferMessages();
    EXPECT_EQ(c.runs, counter.calls);
    messages.transferMessages();  // an empty queue runs nothing
    EXPECT_EQ(c.runs, counter.calls);
  }
}

TEST_F(OverlayMessagesTest, ARefusedTableIsReportedAndTriedAgain)
{
  // Refusing the units and refusing the table itself must end alike: the same text on stderr, an
  // id of -1 and no table left behind.
  for (const bool refuseUnits : {false, true})
  {
    SCOPED_TRACE(refuseUnits ? "units refused" : "table refused");
    OverlayMessageManager messages;
    if (refuseUnits)
      tables().refuseNextColumnUnits();
    else
      tables().refuseNextTableCreation();
    messages.addMessage("A", "1", "x", 1.0);
    testing::internal::CaptureStderr();
    messages.transferMessages();
    EXPECT_NE(std::string::npos,
              testing::internal::GetCapturedStderr().find("createOverlayDataTable EXC caught:  Unable to create data table\n"));
    EXPECT_EQ(-1, messages.tableId());
    // The queue is emptied even though the transfer failed, so message A is lost and only B
    // appears in the rows after the second attempt.
    EXPECT_TRUE(messages.queue().empty());
    EXPECT_EQ(nullptr, table());
    messages.addMessage("B", "2", "y", 2.0);
    messages.transferMessages();
    EXPECT_NE(-1, messages.tableId());
    EXPECT_EQ((std::vector<std::string>{"2|B|2|y"}), rows());
    // Removing the table also resets the id to -1, and the next round starts without a table.
    EXPECT_EQ(1, messages.removeOverlayDataTable());
    EXPECT_EQ(-1, messages.tableId());
    EXPECT_EQ(nullptr, table());
  }
}

TEST_F(OverlayMessagesTest, NoScenarioNoTable)
{
  scenario().clear();
  OverlayMessageManager messages;
  // With the scenario cleared, creating the table answers 1.
  EXPECT_EQ(1, messages.createOverlayDataTable());
  messages.addMessage("A", "1", "x", 1.0);
  // Messages can still be queued and dropped without any table.
  messages.clearMessages();
  EXPECT_TRUE(messages.queue().empty());
}
}
